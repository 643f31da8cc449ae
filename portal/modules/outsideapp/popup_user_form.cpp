#include "portal/modules/outsideapp/popup_user_form.h"

#include <QShowEvent>

#include "platform/basalt/runtime.h"
#include "platform/lumaskin/controls.h"
#include "platform/winsys/text.h"

namespace keelhub {

Tfrm_PopupUser::Tfrm_PopupUser(bool editMode, const TUserLoginparms& user, bool portalUserChoice,
                               const T3rdPartConfig* config, QWidget* owner)
    : kit::Tfrm_CustomDlgNew(owner), record_(user), editMode_(editMode) {
    setObjectName(QStringLiteral("frm_PopupUser"));
    SetClientSize(420, 290);
    SetSysTitle(config ? QString::fromStdString("请输入[" + config->apppartname + "]的用户名和密码")
                       : QStringLiteral("请输入用户代码和密码"));
    RealignBody();
    int top = 16;
    auto row = [&](const char* caption, QWidget* field) {
        auto* l = new QLabel(QString::fromUtf8(caption), pnl_client);
        l->setGeometry(20, top, 130, 24);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setGeometry(156, top, 230, 24);
        top += 34;
    };
    cbxUser = new QComboBox(pnl_client);
    cbxUser->setObjectName(QStringLiteral("cbxUser"));
    cbxUser->setEnabled(portalUserChoice);
    row("门户用户代码：", cbxUser);
    auto edit = [&](const char* name, const char* caption) {
        auto* e = new QLineEdit(pnl_client);
        e->setObjectName(QString::fromUtf8(name));
        e->setMaxLength(20);
        row(caption, e);
        return e;
    };
    edtUserCode = edit("edtUserCode", "子系统用户代码：");
    edtUserName = edit("edtUserName", "子系统用户名称：");
    edtUserPwd = edit("edtUserPwd", "子系统用户密码：");
    edtUserPwd->setEchoMode(QLineEdit::Password);
    cbxLoginAction = new QComboBox(pnl_client);
    cbxLoginAction->setObjectName(QStringLiteral("cbxLoginAction"));
    cbxLoginAction->addItem(QStringLiteral("默认"));
    cbxLoginAction->setEnabled(false);
    row("子系统登录方式：", cbxLoginAction);
    auto* descTitle = new QLabel(QStringLiteral("填写说明："), pnl_client);
    descTitle->setGeometry(20, top, 100, 20);
    lbl_desc1 = new QLabel(pnl_client);
    lbl_desc1->setObjectName(QStringLiteral("lbl_desc1"));
    lbl_desc1->setGeometry(40, top + 20, 360, 18);
    lbl_desc2 = new QLabel(pnl_client);
    lbl_desc2->setObjectName(QStringLiteral("lbl_desc2"));
    lbl_desc2->setGeometry(40, top + 38, 360, 18);
    std::string info = config ? config->info : std::string();
    const std::vector<std::string> lines = winsys::Split(winsys::ReplaceAll(info, "#13", "\n"), '\n');
    if (!lines.empty()) lbl_desc1->setText(QString::fromStdString(lines[0]));
    if (lines.size() > 1) lbl_desc2->setText(QString::fromStdString(lines[1]));
    if (config && config->HasWebLoginActions()) {
        cbxLoginAction->clear();
        for (const std::string& c : config->webActions.captions) cbxLoginAction->addItem(QString::fromStdString(c));
        cbxLoginAction->setEnabled(true);
        cbxLoginAction->setCurrentIndex(0);
    }
    cbxUser->addItem(QString::fromStdString(record_.CZY_DM));
    cbxUser->setCurrentIndex(0);
    if (!record_.A3RD_DM.empty()) edtUserCode->setText(QString::fromStdString(record_.A3RD_DM));
    if (!record_.A3RD_MC.empty()) edtUserName->setText(QString::fromStdString(record_.A3RD_MC));
    if (editMode_) {
        edtUserPwd->setText(QString::fromStdString(record_.A3RD_PWD));
        cbxUser->setEnabled(false);
        edtUserCode->setEnabled(false);
    }
    sBtnSave = new lumaskin::TModalSpeedButton(pnl_bottom);
    sBtnSave->setObjectName(QStringLiteral("sBtnSave"));
    sBtnSave->setText(QStringLiteral("确定"));
    sBtnSave->setGeometry(220, 8, 80, 28);
    sBtnSave->setDefault(true);
    sBtnCancel = new lumaskin::TModalSpeedButton(pnl_bottom);
    sBtnCancel->setObjectName(QStringLiteral("sBtnCancel"));
    sBtnCancel->setText(QStringLiteral("取消"));
    sBtnCancel->setGeometry(310, 8, 80, 28);
    connect(sBtnSave, &QPushButton::clicked, this, [this] { sBtnSaveClick(); });
    connect(sBtnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

void Tfrm_PopupUser::showEvent(QShowEvent* e) {
    kit::Tfrm_CustomDlgNew::showEvent(e);
    (edtUserCode->isEnabled() ? edtUserCode : edtUserPwd)->setFocus();
}

void Tfrm_PopupUser::sBtnSaveClick() {
    auto say = [this](const char* text) {
        LastMessage = QString::fromUtf8(text);
        basalt::InfoMsgBox(text);
    };
    if (cbxUser->currentText().trimmed().isEmpty()) return say("门户用户代码必须填写。");
    if (edtUserCode->text().trimmed().isEmpty()) {
        say("子系统用户代码必须填写。");
        edtUserCode->setFocus();
        return;
    }
    record_.CZY_DM = cbxUser->currentText().trimmed().toStdString();
    record_.A3RD_DM = edtUserCode->text().trimmed().toStdString();
    record_.A3RD_MC = edtUserName->text().trimmed().toStdString();
    record_.A3RD_PWD = edtUserPwd->text().toStdString();
    record_.loginMode = cbxLoginAction->currentText().trimmed().toStdString();
    accept();
}

bool ShowPopupUser(bool editMode, TUserLoginparms& user, bool portalUserChoice, const T3rdPartConfig* config) {
    auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_PopupUser>(editMode, user, portalUserChoice, config);
    const bool ok = form->ShowModal() == QDialog::Accepted;
    if (ok) user = form->Record();
    kit::Tfrm_CustomDlgNew::Destroy(form);
    return ok;
}

}  // namespace keelhub
