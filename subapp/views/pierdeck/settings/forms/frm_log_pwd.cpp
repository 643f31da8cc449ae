/*
 * Runs the login password page, its confirmation dialog and the field that refuses pasting. The
 * page has two layouts: a set layout with two rows while no password check is in force, and a
 * change layout that adds the old password row. Ticking the box stores nothing; DoSave does, and a
 * stored password moves the page to the change layout. Unticking an active check goes through the
 * dialog and settings::SwitchOffLoginPassword, then returns to the set layout. Page and dialog
 * work on the same ICZYManager.
 */
#include "subapp/views/pierdeck/settings/forms/frm_log_pwd.h"

#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

#include "contracts/services/error_info.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/views/pierdeck/settings/forms/settings_pages.h"
#include "subapp/views/pierdeck/settings/login_password.h"
#include "subapp/views/pierdeck/shell_bindings.h"

namespace pierdeck {

namespace {

// The line is dropped silently when the global service is not available.
void LogPwdLog(const std::string& text) {
    if (auto hub = globalvars::GetGlobalVars()) hub->WriteDKDJLog(text);
}

// The distance by which the new password rows move when the old password row is hidden or shown.
// In the set layout the fields go from y 52 and 92 to 20 and 60, and the panel shrinks from 132 to
// 100.
constexpr int kRowShift = 32;

}  // namespace

// --- TNoPasteEdit ---

TNoPasteEdit::TNoPasteEdit(QWidget* parent) : QLineEdit(parent) { setAcceptDrops(false); }

void TNoPasteEdit::keyPressEvent(QKeyEvent* e) {
    // Shift+Insert is tested on its own so that it is blocked even where the platform's paste
    // bindings leave it out. Accepting the event also keeps it from going on to the parent widget.
    if (e->matches(QKeySequence::Paste) ||
        (e->key() == Qt::Key_Insert && (e->modifiers() & Qt::ShiftModifier))) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// The standard menu contains a paste entry, so it is not opened at all.
void TNoPasteEdit::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

void TNoPasteEdit::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) return e->accept();
    QLineEdit::mousePressEvent(e);
}

// Where the platform has a mouse selection, QLineEdit pastes it when the middle button is
// released. Press and release are both swallowed, so the base class sees neither half of the
// click.
void TNoPasteEdit::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::MiddleButton) return e->accept();
    QLineEdit::mouseReleaseEvent(e);
}

// The size counts UTF-16 units: a commit of "a" passes, one of "ab" is dropped whole. Text still
// being composed has an empty commit string and passes too.
void TNoPasteEdit::inputMethodEvent(QInputMethodEvent* e) {
    // Typed characters come one by one; a block at once is a paste.
    if (e->commitString().size() > 1) return e->accept();
    QLineEdit::inputMethodEvent(e);
}

// --- Tfrm_CancelLogSet ---

Tfrm_CancelLogSet::Tfrm_CancelLogSet(svc::ICZYManager* czy, QWidget* owner) : QDialog(owner), czy_(czy) {
    setObjectName(QStringLiteral("frm_CancelLogSet"));
    setWindowTitle(QStringLiteral("取消启用登录密码"));
    setFixedSize(439, 222);
    auto* caption = new QLabel(QStringLiteral("登录密码："), this);
    caption->setGeometry(40, 50, 90, 28);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edtPwd = new QLineEdit(this);
    MakePasswordEdit(edtPwd, "edtPwd");
    edtPwd->setGeometry(136, 50, 240, 28);
    lblWarn = new QLabel(this);
    lblWarn->setObjectName(QStringLiteral("lblWarn"));
    lblWarn->setGeometry(136, 84, 260, 24);
    lblWarn->setStyleSheet(QStringLiteral("QLabel { color: red; }"));
    btnSaveSBMS = new QPushButton(QStringLiteral("确认"), this);
    btnSaveSBMS->setObjectName(QStringLiteral("btnSaveSBMS"));
    btnSaveSBMS->setGeometry(110, 160, 90, 30);
    btnSaveSBMS->setDefault(true);
    btnCloseSBMS = new QPushButton(QStringLiteral("取消"), this);
    btnCloseSBMS->setObjectName(QStringLiteral("btnCloseSBMS"));
    btnCloseSBMS->setGeometry(236, 160, 90, 30);
    connect(btnSaveSBMS, &QPushButton::clicked, this, [this] { btnSaveSBMSClick(); });
    connect(btnCloseSBMS, &QPushButton::clicked, this, [this] { btnCloseSBMSClick(); });
    edtPwd->setFocus();
}

// An empty or refused password returns with the dialog still open and confirmed_ false; -1 is the
// one result of CheckPassword taken as a refusal. confirmed_ is set before accept() because the
// page reads it once exec() has returned.
void Tfrm_CancelLogSet::btnSaveSBMSClick() {
    const std::string pwd = TrimmedText(edtPwd);
    if (pwd.empty()) return SettingsSay("登录密码不能为空！");
    if (czy_->CheckPassword(pwd) == -1) return SettingsSay(czy_->GetLastError()->GetErrorMsg());
    lblWarn->clear();
    confirmed_ = true;
    accept();
}

void Tfrm_CancelLogSet::btnCloseSBMSClick() { reject(); }

void Tfrm_CancelLogSet::reject() {
    if (!confirmed_ && !TrimmedText(edtPwd).empty() &&
        globalvars::GetUIService()->ShowQuestion("界面数据有修改，是否需要保存？", 0) == svc::kAnswerYes) {
        btnSaveSBMSClick();
        // A successful save has already closed the dialog through accept(), so going on would turn
        // its result into a rejection. If the password was refused, control falls through and the
        // dialog closes unconfirmed.
        if (confirmed_) return;
    }
    QDialog::reject();
}

// --- Tfrm_LogPwdMgr ---

Tfrm_LogPwdMgr::Tfrm_LogPwdMgr(QWidget* owner) : viewfw::Tfrm_DKDJCustomForm(owner) {
    setObjectName(QStringLiteral("frm_LogPwdMgr"));
    setWindowTitle(QStringLiteral("登录密码设置"));
    resize(720, 360);
    btnSave = new viewfw::TITSSpeedButton(pnlToolBar);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("保存"));
    btnSave->setGeometry(8, kToolButtonTop, 80, 28);
    btnSave->OnClick = [this](QObject*) { btnSaveClick(); };

    chkLogPwd = new QCheckBox(QStringLiteral("启用登录密码"), pnlClient);
    chkLogPwd->setObjectName(QStringLiteral("chkLogPwd"));
    chkLogPwd->setGeometry(24, 16, 200, 24);
    connect(chkLogPwd, &QCheckBox::clicked, this, [this] { chkLogPwdClick(); });
    plovapnlFrame = new kit::TPlovaPanel(pnlClient);
    plovapnlFrame->setObjectName(QStringLiteral("plovapnlFrame"));
    // Within the parameter centre's page area (640 wide).
    plovapnlFrame->setGeometry(16, 48, 608, 132);
    // Label and hint are passed by reference because the lambda creates them and stores them in
    // the page's members. The edit must already exist, as it is only positioned here.
    auto row = [this](QLabel*& label, const char* caption, QLineEdit* edit, QLabel*& hint, int y) {
        label = new QLabel(QString::fromUtf8(caption), plovapnlFrame);
        label->setGeometry(16, y, 130, 28);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit->setGeometry(150, y, 200, 28);
        hint = new QLabel(QString::fromUtf8(kPasswordRuleHint), plovapnlFrame);
        hint->setGeometry(356, y - 4, 246, 36);
        hint->setWordWrap(true);
        hint->setStyleSheet(QStringLiteral("QLabel { color: #999999; }"));
    };
    edtYMM = new QLineEdit(plovapnlFrame);
    MakePasswordEdit(edtYMM, "edtYMM");
    row(lbl1, "请输入原密码：", edtYMM, lblHint1, 12);
    edtXMM = new QLineEdit(plovapnlFrame);
    MakePasswordEdit(edtXMM, "edtXMM");
    row(lbl2, "请输入新密码：", edtXMM, lblHint2, 52);
    edtQRMM = new TNoPasteEdit(plovapnlFrame);
    MakePasswordEdit(edtQRMM, "edtQRMM");
    row(lbl3, "请确认新密码：", edtQRMM, lblHint3, 92);
    for (QLineEdit* e : {edtYMM, edtXMM, static_cast<QLineEdit*>(edtQRMM)})
        connect(e, &QLineEdit::returnPressed, this, [this] { DoSave(); });

    czy_ = GetCZYManager();
    // The password is read after exec() while the dialog object is still alive. An empty result
    // can stand for "not confirmed" because the dialog never confirms an empty password.
    ConfirmCurrentPassword = [this]() -> std::string {
        Tfrm_CancelLogSet dlg(czy_.get(), this);
        dlg.exec();
        return dlg.Confirmed() ? TrimmedText(dlg.edtPwd) : std::string();
    };
    const bool on = czy_ && czy_->GetSFQY();
    // The rows are built in the change layout, matching the initial setLayout_ of false, so a
    // switch is needed only when no password check is in force.
    if (!on) UseSetLayout(true);
    SetChecked(on);
    (on ? edtYMM : static_cast<QWidget*>(chkLogPwd))->setFocus();
}

void Tfrm_LogPwdMgr::SetChecked(bool on) {
    // Keeps the box's signals quiet while code sets it, for instance when the tick is put back
    // after a cancelled switch-off.
    const QSignalBlocker block(chkLogPwd);
    chkLogPwd->setChecked(on);
}

// The old password row is left out because the set layout hides it and the change layout always
// needs it. The save button follows the rows, so it is disabled while the box is unticked in the
// set layout.
void Tfrm_LogPwdMgr::EnableRows(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(lbl2), static_cast<QWidget*>(lbl3), static_cast<QWidget*>(lblHint2),
                       static_cast<QWidget*>(lblHint3), static_cast<QWidget*>(edtXMM),
                       static_cast<QWidget*>(edtQRMM), static_cast<QWidget*>(btnSave)})
        w->setEnabled(on);
}

void Tfrm_LogPwdMgr::UseSetLayout(bool set) {
    // The moves below are relative, so applying the same layout twice would shift the rows by
    // another 32 pixels.
    if (set == setLayout_) return;
    setLayout_ = set;
    const int dy = set ? -kRowShift : kRowShift;
    for (QWidget* w : {static_cast<QWidget*>(lbl1), static_cast<QWidget*>(edtYMM), static_cast<QWidget*>(lblHint1)})
        w->setVisible(!set);
    for (QWidget* w : {static_cast<QWidget*>(lbl2), static_cast<QWidget*>(edtXMM), static_cast<QWidget*>(lblHint2),
                       static_cast<QWidget*>(lbl3), static_cast<QWidget*>(edtQRMM), static_cast<QWidget*>(lblHint3)})
        w->move(w->x(), w->y() + dy);
    plovapnlFrame->resize(plovapnlFrame->width(), plovapnlFrame->height() + dy);
    lbl2->setText(set ? QStringLiteral("请输入登录密码：") : QStringLiteral("请输入新密码："));
    lbl3->setText(set ? QStringLiteral("请确认登录密码：") : QStringLiteral("请确认新密码："));
    // Entering the set layout disables the rows until the box is ticked; entering the change
    // layout makes them usable at once.
    EnableRows(!set);
}

void Tfrm_LogPwdMgr::chkLogPwdClick() {
    // The box has already changed when clicked arrives, so this is the new state. Ticking only
    // opens the rows, and the check is stored when DoSave succeeds.
    if (chkLogPwd->isChecked()) {
        SettingsSay("系统已为您启用登录密码验证功能，请先设置登录密码，保存成功后，您下次需输入密码，验证通过后方可进入系统。");
        LogPwdLog("启用登录密码验证功能。");
        EnableRows(true);
        edtXMM->setFocus();
        return;
    }
    // No check is in force yet, so the tick was only pending and can be taken back without asking
    // for a password.
    if (!czy_->GetSFQY()) {
        for (QLineEdit* e : {edtYMM, edtXMM, static_cast<QLineEdit*>(edtQRMM)}) e->clear();
        EnableRows(false);
        return;
    }
    const std::string confirmed = ConfirmCurrentPassword();
    // The click has already removed the tick, so it must be put back when the user does not
    // confirm. The same applies below when the switch-off itself is refused.
    if (confirmed.empty()) return SetChecked(true);
    std::string message;
    if (!settings::SwitchOffLoginPassword(czy_.get(), confirmed, message)) {
        SetChecked(true);
        return SettingsSay(message);
    }
    SettingsSay("登录密码验证功能已取消，请注意系统使用安全！");
    LogPwdLog("取消登录密码验证功能。");
    for (QLineEdit* e : {edtYMM, edtXMM, static_cast<QLineEdit*>(edtQRMM)}) e->clear();
    UseSetLayout(true);
}

void Tfrm_LogPwdMgr::DoSave() {
    const bool oldShown = !setLayout_;
    // The old password field is passed even when hidden; oldShown tells the callee which layout
    // the values came from. The second row's caption goes along because its wording differs
    // between the layouts.
    const settings::LoginPwdSave r = settings::SaveLoginPassword(
        czy_.get(), oldShown, TrimmedText(edtYMM), TrimmedText(edtXMM), TrimmedText(edtQRMM), lbl2->text().toStdString());
    SettingsSay(r.message);
    if (r.focus == settings::LoginPwdFocus::Old) edtYMM->setFocus();
    if (r.focus == settings::LoginPwdFocus::New) edtXMM->setFocus();
    // When nothing was stored the typed texts stay, so the user can correct them in the field that
    // was just focused.
    if (!r.passwordStored) return;
    for (QLineEdit* e : {edtYMM, edtXMM, static_cast<QLineEdit*>(edtQRMM)}) e->clear();
    // After the first password is stored the old password row appears, so the next save is a
    // change that asks for it.
    if (setLayout_) UseSetLayout(false);
    chkLogPwd->setEnabled(true);
}

}  // namespace pierdeck
