// The forced password change (see forced_password.h).
#include "portal/modules/admin/forced_password.h"

#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "portal/modules/admin/admin_common.h"
#include "portal/modules/admin/password_change.h"
#include "portal/modules/admin/password_rule.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/login/session.h"
#include "portal/modules/proc/shell_window.h"

namespace keelhub {
namespace {

constexpr int kForcedAttempts = 3;

QLineEdit* ForcedEdit(QWidget* parent, const char* name, int y) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(150, y, 170, 24);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(20);
    return e;
}

}  // namespace

Tfrm_ModifyPwd::Tfrm_ModifyPwd(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner) {
    setObjectName("frm_ModifyPwd");
    SetSysTitle(QString::fromUtf8("修改密码"));
    setWindowTitle(QString::fromUtf8("修改密码"));
    SetClientSize(440, 330);
    auto label = [this](const char* text, int x, int y, int w) {
        auto* l = new QLabel(QString::fromUtf8(text), pnl_client);
        l->setGeometry(x, y, w, 24);
        return l;
    };
    auto* note = label("经检测您的密码过于简单，请重新设置密码！密码规则如下：\n 1.  密码长度不能小于 8 位。\n"
                       " 2.  密码中必须包含字母，数字，特殊字符中的至少两种组合。\n若连继三次修改密码均失败，则本软件将自动退出。",
                       20, 8, 400);
    note->setGeometry(20, 8, 400, 80);
    note->setWordWrap(true);
    note->setStyleSheet("color: rgb(200,0,0);");
    label("用户代码：", 30, 96, 120);
    lblUserID = label("", 150, 96, 200);
    lblUserID->setObjectName("lblUserID");
    lblUserID->setText(AdminQ(AdminUser("CZY_DM")));
    label("姓名：", 30, 126, 120);
    lblUserName = label("", 150, 126, 200);
    lblUserName->setObjectName("lblUserName");
    lblUserName->setText(AdminQ(AdminUser("CZY_MC")));
    label("请输入原密码：", 30, 160, 120);
    edtOldPwd = ForcedEdit(pnl_client, "edtOldPwd", 160);
    label("(0-20个字符)", 326, 160, 100);
    label("请输入新密码：", 30, 194, 120);
    edtNewPwd = ForcedEdit(pnl_client, "edtNewPwd", 194);
    label("(至少８个字符)", 326, 194, 100);
    label("请再次输入密码：", 30, 228, 120);
    edtReNewPwd = ForcedEdit(pnl_client, "edtReNewPwd", 228);
    label("(至少８个字符)", 326, 228, 100);
    sBtnSave = new QPushButton(QString::fromUtf8("确定"), pnl_bottom);
    sBtnSave->setObjectName("sBtnSave");
    sBtnSave->setGeometry(330, 8, 80, 28);
    sBtnSave->setDefault(true);
    connect(sBtnSave, &QPushButton::clicked, this, [this] { sBtnSaveClick(); });
    edtOldPwd->setFocus();
}

bool Tfrm_ModifyPwd::sBtnSaveClick() {
    std::string message;
    const std::string newPassword = edtNewPwd->text().toStdString();
    const TPwdChange r =
        ChangeOwnPassword(edtOldPwd->text().toStdString(), newPassword, edtReNewPwd->text().toStdString(), message);
    if (ShowPwdRefusal(r, message, "密码强度校验不通过，请检查！", edtOldPwd, edtNewPwd, edtReNewPwd)) return false;
    if (r == TPwdChange::ReloadFailed) {
        // Stored, but the user data could not be read again: the old
        // digest must not stay in them.
        if (portal::TDataVO* user = basalt::GetUserInfoVO())
            user->setStringParameter("PWD", AccountPasswordDigest(newPassword));
    }
    KeepTypedLoginPassword(newPassword);
    basalt::InforMsgA(104030, "", "", 0);
    portal::DLLSendMsgStr(kLoginRecordMsg, "");
    accept();
    return true;
}

bool DoCheckPwdRun(const TForcedPwdAttempt& attempt) {
    if (AdminUser("Need_chkPwd") != "1") return true;
    if (PasswordFitsRule(TypedLoginPassword())) return true;
    for (int i = 0; i < kForcedAttempts; ++i) {
        bool ok = false;
        if (attempt) {
            ok = attempt();
        } else {
            auto* dialog = kit::Tfrm_CustomDlgNew::Create<Tfrm_ModifyPwd>(nullptr);
            ok = dialog->ShowModal() == QDialog::Accepted;
            kit::Tfrm_CustomDlgNew::Destroy(dialog);
        }
        if (ok) return true;
    }
    return false;
}

}  // namespace keelhub
