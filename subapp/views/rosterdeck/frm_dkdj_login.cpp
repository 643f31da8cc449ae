// The company login dialog.
#include "subapp/views/rosterdeck/frm_dkdj_login.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <atomic>
#include <memory>

#include "platform/basalt/runtime.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "portal/kit/kit_skin.h"
#include "subapp/views/rosterdeck/form_parts.h"
#include "subapp/views/rosterdeck/frm_reset_password.h"
#include "subapp/views/rosterdeck/ref_object.h"
#include "subapp/views/rosterdeck/roster_services.h"
#include "subapp/views/rosterdeck/view_hooks.h"

namespace rosterdeck {
namespace {

// Asks for the filer's password in a self-drawn modal window and keeps the login button disabled
// while a lock runs. The widgets only pass input on and show results: logic_ decides each attempt
// and holds the lock, and tmrLogin drives it with one Tick a second. FormShow loads the remembered
// state and picks up a running lock; done runs FormClose before the base closes, which lets the
// next showing load afresh. TLoginView and ShowLogInViewDialog create a dialog for a single call
// and free it afterwards.
QString Q(const std::string& s) { return QString::fromStdString(s); }

QLabel* Picture(QWidget* parent, const char* name, const QRect& r, const QString& style) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(r);
    l->setStyleSheet(style);
    return l;
}

}  // namespace

TFrmDKDJLogin::TFrmDKDJLogin(QWidget* owner, TLoginLock::Clock clock)
    : Tfrm_DKDJCustomDlg(owner), logic_(std::move(clock)) {
    setObjectName(QStringLiteral("FrmDKDJLogin"));
    setWindowTitle(QStringLiteral("代扣代缴登录"));
    SetSysTitle(QStringLiteral("代扣代缴登录"));
    // The dialog draws its own head: the title picture moves the window and
    // its close button sits on it.
    pnl_Titile->hide();
    pnl_bottom->hide();
    SetClientSize(482, 359);
    RealignBody();
    QWidget* body = pnl_client;

    img1 = Picture(body, "img1", QRect(0, 0, 482, 130),
                   QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #2F7BD6, stop:1 #1B5FB4);"));
    img2 = Picture(body, "img2", QRect(0, 130, 482, 229), QStringLiteral("background: #FFFFFF;"));
    // Image1 covers the same 482 by 130 pixels as img1. As the later sibling it lies on top, and
    // its transparent background lets the gradient through behind the caption.
    Image1 = Picture(body, "Image1", QRect(0, 0, 482, 130), QStringLiteral("color: white; background: transparent;"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setText(QStringLiteral("代扣代缴登录"));
    QFont title = Image1->font();
    title.setPointSize(20);
    title.setBold(true);
    Image1->setFont(title);

    btn_Close = new QPushButton(QStringLiteral("×"), body);
    btn_Close->setObjectName(QStringLiteral("btn_Close"));
    btn_Close->setGeometry(446, 6, 28, 24);
    btn_Close->setFlat(true);
    btn_Close->setStyleSheet(QStringLiteral("color: white; font-size: 16px; border: none;"));
    btn_Close->setFocusPolicy(Qt::NoFocus);
    btn_Min = new QPushButton(QStringLiteral("-"), body);
    btn_Min->setObjectName(QStringLiteral("btn_Min"));
    btn_Min->setGeometry(414, 6, 28, 24);
    btn_Min->hide();

    Label1 = new QLabel(QStringLiteral("密码登录"), body);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(60, 146, 200, 22);
    edt_PassWord = new TPasswordEdit(body);
    edt_PassWord->setObjectName(QStringLiteral("edt_PassWord"));
    edt_PassWord->setGeometry(60, 176, 362, 34);
    edt_PassWord->setPlaceholderText(QStringLiteral("请输入登录密码"));
    lbl_PwdError = new QLabel(body);
    lbl_PwdError->setObjectName(QStringLiteral("lbl_PwdError"));
    lbl_PwdError->setGeometry(60, 212, 362, 16);
    lbl_PwdError->hide();
    chkJZMM = new viewfw::TITSCheckBox(body);
    chkJZMM->setText(QStringLiteral("记住密码"));
    chkJZMM->setObjectName(QStringLiteral("chkJZMM"));
    chkJZMM->setGeometry(60, 228, 120, 22);
    // It sits on the white body picture, its caption beside the box.
    chkJZMM->SetTransparent(true);
    chkJZMM->RightJustify = false;
    // A QLabel emits linkActivated only for an anchor in its text, so the href is there to make
    // the caption clickable and its target is not used.
    lbl_ResetPassword = new QLabel(QStringLiteral("<a href=\"#\">忘记登录密码？</a>"), body);
    lbl_ResetPassword->setObjectName(QStringLiteral("lbl_ResetPassword"));
    lbl_ResetPassword->setGeometry(312, 228, 110, 22);
    lbl_ResetPassword->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btn_Login = new viewfw::TITSSpeedButton(body);
    btn_Login->setObjectName(QStringLiteral("btn_Login"));
    btn_Login->SetCaption(QStringLiteral("登 录"));
    btn_Login->SetButtonKind(viewfw::mbkOK);
    btn_Login->setGeometry(60, 266, 362, 40);
    lbl_NetConfig = new QLabel(QStringLiteral("<a href=\"#\">网络设置</a>"), body);
    lbl_NetConfig->setObjectName(QStringLiteral("lbl_NetConfig"));
    lbl_NetConfig->setGeometry(60, 320, 120, 22);
    // Kept before any count-down can overwrite it; tmrLoginTimer and lbl_ResetPasswordClick put
    // this text back.
    loginCaption_ = btn_Login->Caption();

    tmrLogin = new QTimer(this);
    tmrLogin->setObjectName(QStringLiteral("tmrLogin"));
    tmrLogin->setInterval(1000);

    btn_Login->OnClick = [this](QObject*) { btn_LoginClick(); };
    connect(btn_Close, &QPushButton::clicked, this, [this] { btn_CloseClick(); });
    connect(btn_Min, &QPushButton::clicked, this, [this] { btn_MinClick(); });
    connect(lbl_ResetPassword, &QLabel::linkActivated, this, [this] { lbl_ResetPasswordClick(); });
    connect(lbl_NetConfig, &QLabel::linkActivated, this, [this] { lbl_NetConfigClick(); });
    connect(tmrLogin, &QTimer::timeout, this, [this] { tmrLoginTimer(); });
    for (QLabel* l : {Image1, img1, img2}) l->installEventFilter(this);
    edt_PassWord->installEventFilter(this);
    setTabOrder(edt_PassWord, chkJZMM);
    setTabOrder(chkJZMM, btn_Login);
}

void TFrmDKDJLogin::FormShow() {
    // Once per showing: a window shown again while a lock counts down must
    // neither take the count-down for the caption nor read the lock again.
    if (showing_) return;
    showing_ = true;
    basalt::CloseSplash();
    closed_ = false;
    std::string images = winsys::IncludeTrailingSlash(globalvars::GetSubAppInfo()->GetImagesPath());
    QString picture = Q(winsys::ToNativePath(images + "login_2.png"));
    if (!images.empty() && QFile::exists(picture)) {
        QPixmap p(picture);
        // setPixmap replaces the caption text set in the constructor, so that text stays as the
        // heading when the file is missing or cannot be decoded. Keeping the aspect ratio may
        // leave the picture smaller than 482 by 130.
        if (!p.isNull()) Image1->setPixmap(p.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    auto state = logic_.Show();
    chkJZMM->setChecked(state.remember);
    edt_PassWord->setText(Q(state.password));
    edt_PassWord->setFocus();
    edt_PassWord->setCursorPosition(edt_PassWord->text().size());
    // A lock still running when the dialog opens takes effect at once, not after the next failed
    // attempt.
    if (state.locked) ShowLocked();
}

// Sets the first caption itself, as the timer fires only after a full second and the button would
// show its plain caption until then.
void TFrmDKDJLogin::ShowLocked() {
    btn_Login->setEnabled(false);
    btn_Login->SetCaption(Q(TLoginLock::CountdownCaption(logic_.Lock().SecondsLeft())));
    tmrLogin->start();
}

// The typed text goes to the logic untrimmed, along with the state of the check box. Only LoggedIn
// closes the dialog; the other outcomes keep it open.
void TFrmDKDJLogin::btn_LoginClick() {
    std::string message;
    auto outcome = logic_.Login(edt_PassWord->text().toStdString(), chkJZMM->isChecked(), message);
    switch (outcome) {
    case TDKDJLoginLogic::Outcome::LoggedIn:
        done(QDialog::Accepted);
        return;
    case TDKDJLoginLogic::Outcome::Locked:
        return;
    case TDKDJLoginLogic::Outcome::Wrong:
        globalvars::GetUIService()->ShowMessage(message);
        edt_PassWord->setFocus();
        // With the whole entry selected, the next key typed replaces the wrong password.
        edt_PassWord->selectAll();
        return;
    case TDKDJLoginLogic::Outcome::LockedNow:
        globalvars::GetUIService()->ShowMessage(message);
        ShowLocked();
        return;
    }
}

// Tick reports whether the lock has ended. Until then only the caption changes; at the end the
// timer stops, so Tick is not called again until another lock starts it.
void TFrmDKDJLogin::tmrLoginTimer() {
    bool ended = logic_.Tick();
    if (!ended) {
        btn_Login->SetCaption(Q(TLoginLock::CountdownCaption(logic_.Lock().SecondsLeft())));
        return;
    }
    tmrLogin->stop();
    btn_Login->SetCaption(loginCaption_);
    btn_Login->setEnabled(true);
}

// Reached through done, and guarded by closed_ so that a second call changes nothing. Clearing
// showing_ lets the next FormShow load the state again.
void TFrmDKDJLogin::FormClose() {
    if (closed_) return;
    closed_ = true;
    showing_ = false;
    // An active timer means that a lock is still counting down, and only then is the logic told of
    // the closing. The test has to come before stop(), after which isActive() is false.
    if (tmrLogin->isActive()) logic_.Close();
    tmrLogin->stop();
    if (auto service = DKDJCompanyManager()) service->SetLoginView(nullptr);
}

void TFrmDKDJLogin::done(int r) {
    FormClose();
    Tfrm_DKDJCustomDlg::done(r);
}

void TFrmDKDJLogin::lbl_NetConfigClick() { parts::ShowNetworkSettings(); }

void TFrmDKDJLogin::lbl_ResetPasswordClick() {
    if (!ShowResetPassword(this)) return;
    // The reset told the clerk to log in with the new password now.
    logic_.PasswordReset();
    tmrLogin->stop();
    btn_Login->SetCaption(loginCaption_);
    btn_Login->setEnabled(true);
}

void TFrmDKDJLogin::btn_CloseClick() { done(QDialog::Rejected); }

void TFrmDKDJLogin::btn_MinClick() { showMinimized(); }

// A left press on any of the three pictures moves the window, as the usual title panel is hidden.
// The press is consumed even when the window is minimized or maximized and no move starts.
bool TFrmDKDJLogin::eventFilter(QObject* o, QEvent* e) {
    if ((o == Image1 || o == img1 || o == img2) && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (!isMinimized() && !isMaximized()) pnl_TitileMouseDown();
        return true;
    }
    if (o == edt_PassWord && e->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(e)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad. Both are consumed even
        // while the button is disabled, so the key does not reach the dialog's own handling.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter logs in as the button does, and not while it is locked.
            if (btn_Login->isEnabled()) btn_LoginClick();
            return true;
        }
    }
    return Tfrm_DKDJCustomDlg::eventFilter(o, e);
}

// ---- the login view and the company manager's routine ----

namespace {

class TLoginView final : public TRefObject<svc::IDKDJLoginView> {
public:
    bool ShowLogin() override {
        svcbase::MethodTrace t("TFrmDKDJLogin.ShowLongin");
        try {
            // The unique_ptr frees the dialog on return and on an exception, although it has an
            // owner; a deleted QWidget removes itself from its parent, so it is not freed twice.
            std::unique_ptr<TFrmDKDJLogin> dlg(new TFrmDKDJLogin(kit::ApplicationWindow()));
            return dlg->ShowModal() == QDialog::Accepted;
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TFrmDKDJLogin.ShowLongin]") + e.what());
            return false;
        }
    }
};

}  // namespace

svc::Ref<svc::IDKDJLoginView> NewLoginView() { return svc::Ref<svc::IDKDJLoginView>(new TLoginView()); }

// Exceptions are not caught here, unlike in TLoginView::ShowLogin, and reach the caller.
bool ShowLogInViewDialog() {
    std::unique_ptr<TFrmDKDJLogin> dlg(new TFrmDKDJLogin(kit::ApplicationWindow()));
    if (!CZYManager()->GetSFQY()) return true;
    return dlg->ShowModal() == QDialog::Accepted;
}

}  // namespace rosterdeck
