// The two Jiangxi password dialogs; the requests behind them are in
// jx_password.cpp.
#include "portal/modules/onlinelogin/jx_password_dialogs.h"

#include <QRegularExpressionValidator>

#include "platform/winsys/text.h"
#include "portal/kit/kit_message_presenter.h"
#include "portal/kit/progress_windows.h"
#include "portal/modules/onlinelogin/jx_password.h"

namespace keelhub {
namespace {

void JxShowBox(const std::string& text) { kit::ShowMessageBox(text, 0x40); }

}  // namespace

Tfrm_GetSBPWdJX::Tfrm_GetSBPWdJX(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frm_GetSBPWdJX"));
    SetSysTitle(QStringLiteral("找回密码"));
    SetClientSize(416, 234);
    RealignBody();
    lbl2 = new QLabel(QStringLiteral("请输入企业法人证件号码："), pnl_client);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lbl2->setGeometry(24, 20, 170, 24);
    edtSbmm = new QLineEdit(pnl_client);
    edtSbmm->setObjectName(QStringLiteral("edtSbmm"));
    edtSbmm->setGeometry(196, 20, 196, 24);
    edtSbmm->setMaxLength(20);
    // Digits, and an "X" as the last character of an identity number.
    edtSbmm->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{0,19}[0-9Xx]?$")), edtSbmm));
    lbl1 = new QLabel(QStringLiteral("温馨提示：\r\n      1、登录密码为您原来的申报密码；\r\n"
                                     "      2、证件号码为税务登记时登记的身份证、护照等证件的号码。\r\n"),
                      pnl_client);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setStyleSheet(QStringLiteral("color: red;"));
    lbl1->setWordWrap(true);
    lbl1->setGeometry(24, 56, 370, 90);
    btn_cx = new QPushButton(QStringLiteral("查找"), pnl_bottom);
    btn_cx->setObjectName(QStringLiteral("btn_cx"));
    btn_cx->setGeometry(236, 10, 75, 28);
    btncancel = new QPushButton(QStringLiteral("取消"), pnl_bottom);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    btncancel->setGeometry(320, 10, 75, 28);
    ShowText = JxShowBox;
    OpenChangeDialog = [](const std::string& taxNumber) { ShowChangeSBPwdDialog(taxNumber); };
    connect(btn_cx, &QPushButton::clicked, this, [this] { btn_cxClick(); });
    connect(btncancel, &QPushButton::clicked, this, [this] { btncancelClick(); });
}

void Tfrm_GetSBPWdJX::btn_cxClick() {
    std::string id = winsys::Trim(edtSbmm->text().toStdString());
    if (id.empty()) {
        ShowText("请输入证件号码！");
        edtSbmm->setFocus();
        return;
    }
    btn_cx->setEnabled(false);
    std::string message;
    int answer = QuerySBPassword(TaxNumber, id, message);
    ShowText(message);
    btn_cx->setEnabled(true);
    if (answer == 2 && OpenChangeDialog) OpenChangeDialog(TaxNumber);
}

Tfrm_getqysbmm::Tfrm_getqysbmm(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner) {
    setObjectName(QStringLiteral("frm_getqysbmm"));
    SetSysTitle(QStringLiteral("申报密码"));
    SetClientSize(407, 204);
    RealignBody();
    auto makeRow = [this](QLabel*& label, QLineEdit*& edit, QLabel*& hint, const QString& caption, int top,
                          const char* labelName, const char* editName, const char* hintName) {
        label = new QLabel(caption, pnl_client);
        label->setObjectName(QString::fromLatin1(labelName));
        label->setGeometry(40, top, 80, 24);
        edit = new QLineEdit(pnl_client);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setGeometry(124, top, 170, 24);
        edit->setMaxLength(20);
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
        hint = new QLabel(QStringLiteral("(8个字符)"), pnl_client);
        hint->setObjectName(QString::fromLatin1(hintName));
        hint->setGeometry(300, top, 80, 24);
    };
    makeRow(lblNew, edt_newmm, lbl3, QStringLiteral("新的密码："), 30, "lblNew", "edt_newmm", "lbl3");
    makeRow(lblOK, edt_qrmm, lbl4, QStringLiteral("确认密码："), 74, "lblOK", "edt_qrmm", "lbl4");
    btn_cx = new QPushButton(QStringLiteral("确定"), pnl_bottom);
    btn_cx->setObjectName(QStringLiteral("btn_cx"));
    btn_cx->setGeometry(310, 10, 75, 28);
    ShowText = JxShowBox;
    connect(btn_cx, &QPushButton::clicked, this, [this] { btn_cxClick(); });
}

void Tfrm_getqysbmm::btn_cxClick() {
    std::string newPassword = edt_newmm->text().toStdString();
    std::string confirmation = edt_qrmm->text().toStdString();
    std::string message;
    TJxPwdField field = CheckNewPassword(newPassword, confirmation, message);
    if (field != TJxPwdField::None) {
        ShowText(message);
        (field == TJxPwdField::NewPassword ? edt_newmm : edt_qrmm)->setFocus();
        return;
    }
    std::vector<std::string> messages;
    bool changed = false;
    {
        // Closed again on every path when it goes out of scope.
        kit::custompbar::TProcBar bar("正在修改密码信息……", "");
        bar.Start(100, 0);
        bar.Step("正在修改密码信息，请稍候……", 40, "");
        changed = ChangeSBPassword(TaxNumber, winsys::Trim(confirmation), messages);
    }
    for (const auto& m : messages)
        if (!m.empty()) ShowText(m);
    if (changed) close();
}

void ShowJxFindPasswordDialog(const std::string& taxNumber) {
    auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_GetSBPWdJX>();
    form->TaxNumber = taxNumber;
    form->ShowModal();
    kit::Tfrm_CustomDlgNew::Destroy(form);
}

bool ShowChangeSBPwdDialog(const std::string& taxNumber) {
    auto* form = kit::Tfrm_CustomDlgNew::Create<Tfrm_getqysbmm>();
    form->TaxNumber = taxNumber;
    bool ok = form->ShowModal() == QDialog::Accepted;
    kit::Tfrm_CustomDlgNew::Destroy(form);
    return ok;
}

}  // namespace keelhub
