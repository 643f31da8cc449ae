// The password change (see password_change.h).
#include "portal/modules/admin/password_change.h"

#include <QKeyEvent>

#include "contracts/values/data_vo.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "portal/modules/admin/admin_common.h"
#include "portal/modules/admin/password_rule.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/login/login_state.h"
#include "portal/modules/login/session.h"
#include "portal/modules/proc/shell_window.h"

namespace keelhub {
namespace {

// Changes the logged-in operator's password and provides the page for it. ChangeOwnPassword runs
// the checks and the change and returns a TPwdChange; ShowPwdRefusal turns most refusals into a
// message and puts the focus on the edit to correct, and SavePassword deals with what is left.
// When offered, a second tab holds the remembered and automatic login. The button and the Enter
// key both lead to tbtnSaveClick, which saves the tab in front.
constexpr uint32_t kConfigCenterCloseMsg = 2048;

QLineEdit* PwdEdit(QWidget* parent, int y) {
    auto* e = new QLineEdit(parent);
    e->setGeometry(150, y, 180, 24);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(20);
    return e;
}

}  // namespace

TPwdChange ChangeOwnPassword(const std::string& oldPassword, const std::string& newPassword,
                             const std::string& repeat, std::string& message) {
    const std::string code = AdminUser("CZY_DM");
    auto account = GetOrvixAccountImp();
    std::string oldDigest, newDigest;
    // Passwords leave this function only as digests; the plain new one is needed here for the
    // comparison and the rule.
    account->GetMD5Str(oldPassword, oldDigest);
    // The account service compares; a wrong old password goes no further.
    TPrivilegeMgr privileges;
    // The login check doubles as the test of the old password: a cleared record with just the
    // account and the old digest is enough. kind is required by the call and not used afterwards.
    TOperatorInfo record;
    ClearRecord(record);
    record.base.account.Set(code);
    record.base.password.Set(oldDigest);
    uint8_t kind = 0;
    if (!privileges.CheckLogin(record, kind)) return TPwdChange::WrongOld;
    // The repeat is compared before the rule is applied, so "abc" with "abd" gives Differ, while
    // "abc" typed twice goes on to the rule and gives Weak.
    if (newPassword != repeat) return TPwdChange::Differ;
    if (!PasswordFitsRule(newPassword)) return TPwdChange::Weak;
    account->GetMD5Str(newPassword, newDigest);
    if (!privileges.ChangePassword(code, {}, oldDigest, newDigest, message)) return TPwdChange::ServiceFailed;
    // The service has already accepted the new password at this point, so ReloadFailed means that
    // only the reading of the user data failed.
    if (!privileges.InitGlobalUserInfo(code)) return TPwdChange::ReloadFailed;
    return TPwdChange::Ok;
}

// True means the refusal has been shown and the caller should stop; false leaves the result to the
// caller.
bool ShowPwdRefusal(TPwdChange r, const std::string& message, const std::string& weakText, QLineEdit* oldEdit,
                    QLineEdit* newEdit, QLineEdit* repeatEdit) {
    switch (r) {
        case TPwdChange::WrongOld:
            basalt::InforMsgA(104028, "", "", 0);
            oldEdit->clear();
            oldEdit->setFocus();
            return true;
        case TPwdChange::Differ:
        case TPwdChange::Weak:
            // Both cases empty the two new-password edits and differ only in the message. The old
            // password has passed its check by then and stays.
            if (r == TPwdChange::Differ) basalt::InforMsgA(104029, "", "", 0);
            else basalt::InfoMsgBox(weakText);
            newEdit->clear();
            repeatEdit->clear();
            newEdit->setFocus();
            return true;
        case TPwdChange::ServiceFailed:
            // The edits keep their text, so the same change can be tried again without retyping.
            basalt::InfoMsgBox("修改密码失败:" + message);
            return true;
        case TPwdChange::ReloadFailed:
        case TPwdChange::Ok:
            break;
    }
    return false;
}

Tfrm_OperatorModifyPwdInner::Tfrm_OperatorModifyPwdInner(winsys::HWND configCenter, QWidget* parent)
    : TAdminPage(parent), configCenter_(configCenter) {
    setObjectName("frm_OperatorModifyPwdInner");
    setWindowTitle(QString::fromUtf8("密码修改"));
    resize(436, 324);
    // The page has its own confirm button below the tabs in place of the tool bar.
    pnlToolBar->hide();
    pgcMain = new QTabWidget(pnlClient);
    pgcMain->setObjectName("pgcMain");
    pgcMain->setGeometry(0, 0, 436, 250);
    tbPwd = new QWidget;
    tbPwd->setObjectName("tbPwd");
    pgcMain->addTab(tbPwd, QString::fromUtf8("密码修改"));
    tbOther = new QWidget;
    tbOther->setObjectName("tbOther");
    pgcMain->addTab(tbOther, QString::fromUtf8("其他"));
    auto* heading = new QLabel(QString::fromUtf8("自动登录信息设置"), tbOther);
    heading->setGeometry(30, 20, 200, 24);
    chkAutoLogin = new QCheckBox(QString::fromUtf8("自动登录"), tbOther);
    chkAutoLogin->setObjectName("chkAutoLogin");
    chkAutoLogin->setGeometry(50, 56, 120, 24);
    chkRemember = new QCheckBox(QString::fromUtf8("记住密码"), tbOther);
    chkRemember->setObjectName("chkRemember");
    chkRemember->setGeometry(50, 90, 120, 24);
    // Logging in automatically needs the password remembered.
    connect(chkAutoLogin, &QCheckBox::toggled, this, [this](bool on) {
        if (on) chkRemember->setChecked(true);
    });
    // Together with the handler above this keeps one rule: automatic login is never on with the
    // password not remembered. The two do not call each other endlessly, because toggled is
    // emitted only when the state really changes.
    connect(chkRemember, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) chkAutoLogin->setChecked(false);
    });
    auto label = [this](const char* text, int y) {
        auto* l = new QLabel(QString::fromUtf8(text), tbPwd);
        l->setGeometry(30, y, 120, 24);
        return l;
    };
    label("用户代码：", 20);
    lblUserID = new QLabel(QString::fromStdString(AdminUser("CZY_DM")), tbPwd);
    lblUserID->setGeometry(150, 20, 180, 24);
    label("姓名：", 50);
    std::string name = winsys::Trim(AdminUser("XM"));
    // A name of blanks counts as empty after the trim, and CZY_MC is shown instead.
    if (name.empty()) name = winsys::Trim(AdminUser("CZY_MC"));
    lblUserName = new QLabel(QString::fromStdString(name), tbPwd);
    lblUserName->setGeometry(150, 50, 180, 24);
    label("请输入原密码：", 90);
    edtOldPwd = PwdEdit(tbPwd, 90);
    edtOldPwd->setObjectName("edtOldPwd");
    label("请输入新密码：", 124);
    edtNewPwd = PwdEdit(tbPwd, 124);
    edtNewPwd->setObjectName("edtNewPwd");
    label("请再次输入密码：", 158);
    edtReNewPwd = PwdEdit(tbPwd, 158);
    edtReNewPwd->setObjectName("edtReNewPwd");
    auto* rule = new QLabel(QString::fromUtf8("(至少８个字符，含字母、数字、特殊字符中的至少两种)"), tbPwd);
    rule->setGeometry(30, 190, 380, 24);
    btnBtnConfirm = new QPushButton(QString::fromUtf8("确定"), pnlClient);
    btnBtnConfirm->setObjectName("btnBtnConfirm");
    btnBtnConfirm->setGeometry(340, 258, 80, 28);
    btnBtnConfirm->setDefault(true);
    connect(btnBtnConfirm, &QPushButton::clicked, this, [this] { tbtnSaveClick(); });
    for (QLineEdit* e : {edtOldPwd, edtNewPwd, edtReNewPwd})
        connect(e, &QLineEdit::returnPressed, this, [this] { tbtnSaveClick(); });
}

void Tfrm_OperatorModifyPwdInner::showEvent(QShowEvent* e) {
    TAdminPage::showEvent(e);
    bool rememberShown = false, autoShown = false;
    OfferedRememberFlags(rememberShown, autoShown);
    // With neither option offered the second tab is hidden, which leaves the password as the only
    // thing to save.
    pgcMain->setTabVisible(pgcMain->indexOf(tbOther), rememberShown || autoShown);
    if (rememberShown || autoShown) {
        bool remember = false, automatic = false;
        std::string code, password;
        // Only the two flags are used here; code and password are read because the call returns
        // them as well.
        ReadRememberedLogin(remember, automatic, code, password, false);
        chkRemember->setVisible(rememberShown);
        chkAutoLogin->setVisible(autoShown);
        // The order matters because the toggle handlers run during these calls. If the stored
        // flags are remember off and automatic on, setting automatic last ticks both boxes; the
        // other way round, clearing remember would switch automatic off again.
        chkRemember->setChecked(remember);
        chkAutoLogin->setChecked(automatic);
    }
    // Each showing starts on the password tab, whichever tab was in front before.
    pgcMain->setCurrentWidget(tbPwd);
    edtOldPwd->setFocus();
}

void Tfrm_OperatorModifyPwdInner::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) close();
    else TAdminPage::keyPressEvent(e);
}

bool Tfrm_OperatorModifyPwdInner::tbtnSaveClick() {
    return pgcMain->currentWidget() == tbOther ? SaveOther() : SavePassword();
}

bool Tfrm_OperatorModifyPwdInner::SaveOther() {
    // The password typed at this login, never kept anywhere but in memory,
    // is what "记住密码" stores (enciphered by the remembered login).
    const bool store = chkRemember->isVisibleTo(this) && chkRemember->isChecked();
    // Ticking automatic login can also tick a chkRemember that is not offered. The visibility test
    // in store covers this: the flag is passed on, but with store false and an empty password.
    // isVisibleTo is meaningful here because this method runs only with tbOther in front.
    SaveRememberedLogin(chkRemember->isChecked(), chkAutoLogin->isChecked(), store, basalt::GetCurUserInfo().userName,
                        store ? TypedLoginPassword() : std::string(), false);
    basalt::InfoMsgBox("保存信息成功");
    return true;
}

bool Tfrm_OperatorModifyPwdInner::SavePassword() {
    std::string message;
    const TPwdChange r = ChangeOwnPassword(edtOldPwd->text().toStdString(), edtNewPwd->text().toStdString(),
                                           edtReNewPwd->text().toStdString(), message);
    if (ShowPwdRefusal(r, message, "密码强度校验不通过，请检查！密码长度不能小于 8 位，且须包含字母、数字、特殊字符中的至少两种。",
                       edtOldPwd, edtNewPwd, edtReNewPwd))
        return false;
    // ShowPwdRefusal returns false for this result as well as for Ok, so it has to be caught
    // before the success steps below.
    if (r == TPwdChange::ReloadFailed) {
        basalt::InfoMsgBox("系统错误：[70018503]\r\n修改密码失败：数据库操作出错。", 0x10);
        basalt::Error("1", "[70018503]修改密码失败：数据库操作出错。");
        return false;
    }
    // Emptied only on success, so that no password stays in the page after the change.
    for (QLineEdit* e : {edtOldPwd, edtNewPwd, edtReNewPwd}) e->clear();
    basalt::InforMsgA(104030, "", "", 0);
    // By the operator's code: the shown name is the person's own.
    basalt::Info("1", "修改" + lblUserID->text().toStdString() + "用户密码。");
    portal::DLLSendMsgStr(kLoginRecordMsg, "");
    // A handle of 0 means that no window waits for the news. It is sent last, after the change has
    // been reported and logged.
    if (configCenter_) winsys::SendMessage(configCenter_, kConfigCenterCloseMsg, 0, 0);
    return true;
}

Tfrm_OperatorModifyPwdInner* CreateModifyPwdForm(winsys::HWND configCenter) {
    auto* form = new Tfrm_OperatorModifyPwdInner(configCenter);
    // The second construction step has to follow the constructor, so create the page through this
    // function. It gets no parent, and thus none that would delete it.
    form->CompleteConstruction();
    return form;
}

}  // namespace keelhub
