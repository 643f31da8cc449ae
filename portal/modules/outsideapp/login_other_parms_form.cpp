// The other login items of an outside application's configuration.
#include "portal/modules/outsideapp/login_other_parms_form.h"

#include <QLabel>
#include <QShowEvent>

#include "platform/lumaskin/controls.h"

namespace keelhub {

Tfrm_LoginOtherParms::Tfrm_LoginOtherParms(T3rdPartConfig& config, QWidget* owner)
    : kit::Tfrm_CustomDlgNew(owner), config_(config) {
    setObjectName(QStringLiteral("frm_LoginOtherParms"));
    setWindowTitle(QStringLiteral("登陆界面其他项目设置"));
    SetClientSize(460, 330);
    SetSysTitle(QStringLiteral("登录界面其他项目设置"));
    RealignBody();
    auto caption = [this](const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, pnl_client);
        l->setGeometry(left, top, width, 24);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    for (int k = 0; k < 3; ++k) {
        const int top = 12 + k * 100;
        const QString n = QString::number(k + 1);
        caption(QStringLiteral("项目名称%1：").arg(k + 1), 10, top, 100);
        edtName[k] = new QLineEdit(pnl_client);
        edtName[k]->setObjectName(QStringLiteral("edtName") + n);
        edtName[k]->setMaxLength(50);
        edtName[k]->setGeometry(114, top, 320, 24);
        caption(QStringLiteral("数据格式："), 10, top + 30, 100);
        edtFormat[k] = new QLineEdit(pnl_client);
        edtFormat[k]->setObjectName(QStringLiteral("edtFormat") + n);
        edtFormat[k]->setMaxLength(20);
        edtFormat[k]->setGeometry(114, top + 30, 110, 24);
        caption(QStringLiteral("来源："), 230, top + 30, 60);
        cbxType[k] = new QComboBox(pnl_client);
        cbxType[k]->setObjectName(QStringLiteral("cbxType") + n);
        cbxType[k]->addItems({QStringLiteral("预先设置"), QStringLiteral("系统自动"), QStringLiteral("手工录入")});
        cbxType[k]->setGeometry(294, top + 30, 140, 24);
        caption(QStringLiteral("预设内容："), 10, top + 60, 100);
        edtValue[k] = new QLineEdit(pnl_client);
        edtValue[k]->setObjectName(QStringLiteral("edtValue") + n);
        edtValue[k]->setMaxLength(50);
        edtValue[k]->setGeometry(114, top + 60, 320, 24);
        connect(cbxType[k], &QComboBox::activated, this, [this, k] { TypeChanged(k); });
    }
    btnSave = new lumaskin::TModalSpeedButton(pnl_bottom);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setText(QStringLiteral("保存"));
    btnSave->setGeometry(270, 8, 80, 28);
    btnSave->setDefault(true);
    btnCancel = new lumaskin::TModalSpeedButton(pnl_bottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setText(QStringLiteral("取消"));
    btnCancel->setGeometry(360, 8, 80, 28);
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    for (int k = 0; k < 3; ++k) {
        const TOtherLoginparm& p = config_.otherParams[k];
        edtName[k]->setText(QString::fromStdString(p.name));
        edtFormat[k]->setText(QString::fromStdString(p.format));
        cbxType[k]->setCurrentIndex(p.type >= 0 && p.type <= 2 ? p.type : 0);
        edtValue[k]->setText(QString::fromStdString(p.value));
        edtValue[k]->setEnabled(cbxType[k]->currentIndex() == 0);
    }
}

void Tfrm_LoginOtherParms::showEvent(QShowEvent* e) {
    kit::Tfrm_CustomDlgNew::showEvent(e);
    edtName[0]->setFocus();
}

void Tfrm_LoginOtherParms::TypeChanged(int item) {
    const bool preset = cbxType[item]->currentIndex() == 0;
    edtValue[item]->setEnabled(preset);
    if (!preset) edtValue[item]->clear();
}

void Tfrm_LoginOtherParms::btnSaveClick() {
    for (int k = 0; k < 3; ++k)
        config_.otherParams[k] = {edtName[k]->text().trimmed().toStdString(), edtFormat[k]->text().toStdString(),
                                  edtValue[k]->text().trimmed().toStdString(), cbxType[k]->currentIndex()};
    accept();
}

bool ShowLoginOtherParms(T3rdPartConfig& config) {
    auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_LoginOtherParms>(config);
    const bool ok = form->ShowModal() == QDialog::Accepted;
    kit::Tfrm_CustomDlgNew::Destroy(form);
    return ok;
}

}  // namespace keelhub
