// The login dialog: construction and layout from the skin, the three login
// modes, placeholders and key filters, the remembered and automatic login,
// and the checks of its login buttons. Passwords stay in the edits and the
// digest in the record; neither is logged.
#include "portal/modules/login/login_form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QWindow>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/portal_side.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/vcl/qt_color.h"
#include "platform/winsys/keyboard.h"
#include "platform/winsys/text.h"
#include "platform/basalt/skin.h"
#include "platform/vcl/controls.h"
#include "portal/kit/skin_windows.h"
#include "portal/kit/kit_skin.h"
#include "portal/modules/login/login_messages.h"
#include "portal/modules/login/login_runner.h"
#include "portal/modules/login/login_state.h"
#include "portal/modules/login/session.h"
#include "portal/modules/onlinelogin/online_login_factory.h"

namespace keelhub {
namespace {

constexpr char kPwdPlaceholder[] = "密码";
constexpr char kYZMPlaceholder[] = "手机验证码";
constexpr int kLoginEventBase = QEvent::User + 100;

std::function<void(Tfrm_Login*)>& LoginFormCreatedHook() {
    static std::function<void(Tfrm_Login*)> hook;
    return hook;
}

QString FormQ(const std::string& s) { return QString::fromStdString(s); }
std::string FormS(const QString& s) { return s.toStdString(); }

void FormSetGeometry(QWidget* w, const TLoginRect& r) { w->setGeometry(r.left, r.top, r.width, r.height); }

QPixmap FormPicture(const std::string& folder, const std::string& name) {
    const std::string path = ResolveSkinPicture(folder, name);
    return path.empty() ? QPixmap() : QPixmap(FormQ(path));
}

// Pictures of a skin button by state: normal, hover, pressed, disabled,
// each drawn over the whole button. A state whose picture is not named or
// not found keeps the picture it had.
void SetButtonPictures(QPushButton* button, const std::string& folder, const std::string& img,
                       const std::string& hoverImg, const std::string& downImg, const std::string& disableImg,
                       const QString& textColor = QString()) {
    static const char* const kKeys[] = {"skinImg", "skinHoverImg", "skinDownImg", "skinDisableImg"};
    static const char* const kStates[] = {"", ":hover", ":pressed", ":disabled"};
    const std::string* names[] = {&img, &hoverImg, &downImg, &disableImg};
    for (int i = 0; i < 4; ++i) {
        const std::string path = ResolveSkinPicture(folder, *names[i]);
        if (!path.empty()) button->setProperty(kKeys[i], QString::fromStdString(path));
    }
    if (!textColor.isEmpty()) button->setProperty("skinTextColor", textColor);
    QString sheet;
    for (int i = 0; i < 4; ++i) {
        const QString path = button->property(kKeys[i]).toString();
        if (path.isEmpty()) continue;
        // The text colour of the skin is meant for its pictures; a button
        // without one keeps the style's colour, so its caption stays legible.
        QString rule = QString("border-image:url(\"%1\");").arg(path);
        if (i == 0 && button->property("skinTextColor").isValid())
            rule += "color:" + button->property("skinTextColor").toString() + ";";
        sheet += QString("QPushButton%1{%2}").arg(kStates[i], rule);
    }
    button->setStyleSheet(sheet);
}

void SetButtonFontSize(QPushButton* button, int size) {
    QFont f = button->font();
    f.setPointSize(size);
    button->setFont(f);
}

std::string FormMainAppParam(const std::string& key, const std::string& def) {
    return basalt::GetSubAppIndividuationParam(GetMainAppCode(), key, def);
}

// The resting default-password tip may be set in red to catch the eye; the
// outcome tips keep the login view's hint colour.
void SetTipColor(QLabel* label, bool defaultPasswordTip, uint32_t hintColor) {
    QString color = vcl::ToQColor(hintColor).name();
    if (defaultPasswordTip) color = FormMainAppParam("PwdTipRedColor", "") == "1" ? "#ff0000" : "#000000";
    label->setStyleSheet(QString("color:%1").arg(color));
}

}  // namespace

void SetLoginFormCreatedHook(std::function<void(Tfrm_Login*)> hook) { LoginFormCreatedHook() = std::move(hook); }

Tfrm_Login::Tfrm_Login(QWidget* owner, std::shared_ptr<IOrvixAccountInterFace> account)
    : QDialog(owner), account_(account ? std::move(account) : GetOrvixAccountImp()) {
    setObjectName("frm_Login");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(QApplication::applicationName().isEmpty() ? QString("Mirova") : QApplication::applicationName());
    ClearRecord(Record);
    // The tick count of the shell's start-up timings (a monotonic
    // millisecond counter that wraps at 32 bits): the login stage is
    // measured from the program's start tick to this one.
    const auto tick = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now().time_since_epoch())
                                                .count());
    basalt::GetMainFrameDataVO()->setIntParameter("LoginTime", static_cast<int32_t>(tick));
    // The start-up splash gives way to the form.
    basalt::CloseSplash();
    BuildControls();
    Shadow = new kit::TFormShadow(this);
    Shadow->SetTargetForm(this);
    InitLoginView();
    handle_ = kit::RegisterSkinWindow("Tfrm_Login", [this](uint32_t msg, winsys::WPARAM, winsys::LPARAM) {
        if (msg != uint32_t(vcl::WM_PORTAL_SKINCHANGED)) return winsys::LRESULT{0};
        ApplySkinScheme();
        return winsys::LRESULT{1};
    });
}

Tfrm_Login::~Tfrm_Login() {
    Shadow->SetShadowActive(false);
    Shadow->SetTargetForm(nullptr);
    kit::UnregisterSkinWindow(handle_);
    tmFormInit->stop();
    tmrGetYZM->stop();
}

void Tfrm_Login::BuildControls() {
    Image321 = new QWidget(this);
    Image321->setObjectName("Image321");
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, Image321);
        l->setObjectName(name);
        return l;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(Image321);
        e->setObjectName(name);
        return e;
    };
    auto button = [this](QWidget* parent, const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, parent);
        b->setObjectName(name);
        return b;
    };
    lbl_config = label("lbl_config", "网络设置");
    lbl_config->setCursor(Qt::PointingHandCursor);
    btn_cfg_sys = button(Image321, "btn_cfg_sys", "");
    btn_cfg_sys->setToolTip("设置");
    btn_cfg_sys->hide();
    lblTavrin = label("lblTavrin", "");
    lblTavrin->setCursor(Qt::PointingHandCursor);
    lblTavrin->hide();
    pnl_web = new QWidget(Image321);
    pnl_web->setObjectName("pnl_web");
    pnl_web->hide();
    img_user = label("img_user", "");
    img_pwd = label("img_pwd", "");
    edtOperatorID = edit("edtOperatorID");
    edtOperatorPwd = edit("edtOperatorPwd");
    edtOperatorPwd->setEchoMode(QLineEdit::Password);
    cbxOperatorId = new QComboBox(Image321);
    cbxOperatorId->setObjectName("cbxOperatorId");
    cbxOperatorId->hide();
    cbxOperatorId->setEnabled(false);
    imgbtn_login = button(Image321, "imgbtn_login", "登   录");
    imgbtn_login->setEnabled(false);
    imgbtn_cancle = button(Image321, "imgbtn_cancle", "取消");
    btn_close = button(Image321, "btn_close", "×");
    btn_close->setToolTip("关闭");
    btn_min = button(Image321, "btn_min", "-");
    btn_min->setToolTip("最小化");
    lbl_jz = label("lbl_jz", "监制");
    lbl_kfs = label("lbl_kfs", "开发商");
    lblCaps = label("lblCaps", "提醒：您的 CapsLock键是打开的！");
    lblCaps->hide();
    btnRealNameAuth = button(Image321, "btnRealNameAuth", "实名登录");
    btnLocalLogin = button(Image321, "btnLocalLogin", "本地登录");
    btnCALogin = button(Image321, "btnCALogin", "CA登录");
    btnGetYZM = button(Image321, "btnGetYZM", "获取验证码");
    edtYZM = edit("edtYZM");
    edtYZM->setPlaceholderText(kYZMPlaceholder);
    btnAuthNameReg = button(Image321, "btnAuthNameReg", "在线注册");
    lblFindUser = label("lblFindUser", "找回用户名");
    lblFindPwd = label("lblFindPwd", "找回密码");
    chkRemember = new QCheckBox("记住密码", Image321);
    chkRemember->setObjectName("chkRemember");
    chkAutoLogin = new QCheckBox("自动登录", Image321);
    chkAutoLogin->setObjectName("chkAutoLogin");

    LoginControlPage = new QStackedWidget(Image321);
    LoginControlPage->setObjectName("LoginControlPage");
    tsAuthLogin = new QWidget;
    tsAuthLogin->setObjectName("tsAuthLogin");
    tsLocalLogin = new QWidget;
    tsLocalLogin->setObjectName("tsLocalLogin");
    LoginControlPage->addWidget(tsAuthLogin);
    LoginControlPage->addWidget(tsLocalLogin);
    edtLocalOperatorID = new QLineEdit(tsLocalLogin);
    edtLocalOperatorID->setObjectName("edtLocalOperatorID");
    edtLocalOperatorID->setGeometry(20, 20, 224, 30);
    edtLocalOperatorPwd = new QLineEdit(tsLocalLogin);
    edtLocalOperatorPwd->setObjectName("edtLocalOperatorPwd");
    edtLocalOperatorPwd->setEchoMode(QLineEdit::Password);
    edtLocalOperatorPwd->setGeometry(20, 70, 224, 30);
    chkLocaRemember = new QCheckBox("记住密码", tsLocalLogin);
    chkLocaRemember->setObjectName("chkLocaRemember");
    chkLocaRemember->setGeometry(20, 110, 100, 20);
    btnLogin = button(tsLocalLogin, "btnLogin", "登   录");
    btnLogin->setGeometry(20, 140, 224, 36);
    lblCapsLocal = new QLabel(tsLocalLogin);
    lblCapsLocal->setObjectName("lblCapsLocal");
    lblCapsLocal->setGeometry(20, 180, 280, 20);
    lblCapsLocal->hide();
    imgLocalUser = new QLabel(tsLocalLogin);
    imgLocalUser->setObjectName("imgLocalUser");
    imgLocalUser->setGeometry(18, 18, 228, 34);
    imgLocalPwd = new QLabel(tsLocalLogin);
    imgLocalPwd->setObjectName("imgLocalPwd");
    imgLocalPwd->setGeometry(18, 68, 228, 34);
    imgLocalUser->lower();
    imgLocalPwd->lower();
    imgMobileYZM = new QLabel(Image321);
    imgMobileYZM->setObjectName("imgMobileYZM");
    imgMobileYZM->hide();
    for (QLabel* l : {imgLocalUser, imgLocalPwd, imgMobileYZM}) SetLoginFieldPictures(l, QPixmap(), QPixmap());
    for (int i = 0; i < 4; ++i) {
        imgNum[i] = new QLabel(tsAuthLogin);
        imgNum[i]->setObjectName(QString("imgNum%1").arg(i + 1));
        imgNum[i]->setGeometry(20 + i * 22, 160, 20, 28);
    }
    LoginControlPage->hide();
    BuildRealNamePages();
    CapsBalloon = new QLabel("大写锁定打开", Image321);
    CapsBalloon->setObjectName("CapsBalloon");
    CapsBalloon->setStyleSheet("background:#FFFFE1;color:#333333;border:1px solid #767676;padding:2px");
    CapsBalloon->hide();

    tmFormInit = new QTimer(this);
    tmFormInit->setSingleShot(true);
    tmFormInit->setInterval(1);
    tmrGetYZM = new QTimer(this);
    tmrGetYZM->setInterval(1000);

    for (QLineEdit* e : {edtOperatorID, edtOperatorPwd, edtLocalOperatorID, edtLocalOperatorPwd, edtYZM, edtMobileNo,
                         edtMobilePwd, edtMobileYZM})
        e->installEventFilter(this);
    // Tips in grey, typed text in the window text colour.
    for (QLineEdit* e : {edtOperatorID, edtOperatorPwd, edtLocalOperatorID, edtLocalOperatorPwd, edtYZM, edtMobileNo,
                         edtMobilePwd, edtMobileYZM})
        SetLoginEditLook(e, qRgb(0x9A, 0x9A, 0x9A), palette().color(QPalette::WindowText).rgb());
    for (QWidget* w : {static_cast<QWidget*>(Image321), static_cast<QWidget*>(lbl_config),
                       static_cast<QWidget*>(lblTavrin)})
        w->installEventFilter(this);
    connect(btn_cfg_sys, &QPushButton::clicked, this, [this] { btn_cfg_sysClick(); });
    for (QLineEdit* e : {edtOperatorID, edtLocalOperatorID, edtMobileNo}) e->setAttribute(Qt::WA_InputMethodEnabled, false);

    connect(imgbtn_login, &QPushButton::clicked, this, [this] { sBtnLoginClick(); });
    connect(btnLogin, &QPushButton::clicked, this, [this] { btnLoginClick(); });
    connect(imgbtn_cancle, &QPushButton::clicked, this, [this] { reject(); });
    connect(btn_close, &QPushButton::clicked, this, [this] { reject(); });
    connect(btn_min, &QPushButton::clicked, this, [this] { showMinimized(); });
    connect(btnRealNameAuth, &QPushButton::clicked, this, [this] { btnRealNameAuthClick(); });
    connect(btnLocalLogin, &QPushButton::clicked, this, [this] { btnLocalLoginClick(); });
    connect(btnCALogin, &QPushButton::clicked, this, [this] { btnCALoginClick(); });
    connect(btnGetYZM, &QPushButton::clicked, this, [this] { btnGetYZMClick(); });
    connect(chkRemember, &QCheckBox::clicked, this, [this] { chkRememberClick(); });
    connect(chkAutoLogin, &QCheckBox::clicked, this, [this] { chkAutoLoginClick(); });
    connect(cbxOperatorId, &QComboBox::currentTextChanged, this, [this] { cbxOperatorIdChange(); });
    connect(edtOperatorID, &QLineEdit::textChanged, this, [this] { RefreshPasswordTip(); });
    connect(edtOperatorPwd, &QLineEdit::textChanged, this, [this] { RefreshPasswordTip(); });
    connect(tmFormInit, &QTimer::timeout, this, [this] {
        imgbtn_login->setEnabled(true);
        FocusFirstEmptyInput();
    });
    connect(tmrGetYZM, &QTimer::timeout, this, [this] { tmrGetYZMTimer(); });
}

void Tfrm_Login::InitLoginView() {
    std::string appCode, file;
    FindSkinConfigFile(appCode, file);
    SkinFolder = appCode.empty() ? basalt::GetAppPath() : basalt::GetSubAppPath(appCode);
    WaitSeconds = VerificationWaitSeconds();
    const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
    UserTip = basalt::GetSubAppIndividuationParam(micro ? micro->appCode : std::string(), "defaultLoginUserTips",
                                                  "用户名");
    TLoginCheckSizes sizes;
    sizes.rememberWidth = chkRemember->sizeHint().width();
    sizes.rememberHeight = chkRemember->sizeHint().height();
    ViewInfo = LoadLoginViewInfo(file, IsMulLoginModeEnabled(), SkinFolder, sizes);
    LoginTime = QDateTime::currentDateTime();
    LoginMode = static_cast<uint8_t>(SkinInt(basalt::GetSysConfigParam("individuation", "LoginMode", "0"), 0));

    LoadBackground();
    lblCaps->setStyleSheet(QString("color:%1").arg(vcl::ToQColor(ViewInfo.hintFontColor).name()));
    lblCapsLocal->setStyleSheet(lblCaps->styleSheet());
    lbl_config->setStyleSheet(QString("color:%1").arg(vcl::ToQColor(ViewInfo.configFontColor).name()));
    lbl_jz->setText(FormQ(ViewInfo.captionProducer));
    lbl_kfs->setText(FormQ(ViewInfo.captionDeveloper));
    for (QLabel* l : {lbl_jz, lbl_kfs}) {
        QFont f = l->font();
        f.setPointSize(ViewInfo.captionFontSize);
        l->setFont(f);
        l->setStyleSheet(QString("color:%1").arg(vcl::ToQColor(ViewInfo.captionFontColor).name()));
    }
    setFixedSize(ViewInfo.formWidth, ViewInfo.formHeight);
    Image321->setGeometry(0, 0, ViewInfo.formWidth, ViewInfo.formHeight);
    btn_close->setGeometry(ViewInfo.formWidth - 30, 4, 24, 24);
    btn_min->setGeometry(ViewInfo.formWidth - 56, 4, 24, 24);
    lbl_config->setGeometry(12, ViewInfo.formHeight - 26, 80, 20);
    lbl_jz->setGeometry(12, ViewInfo.formHeight - 50, 260, 20);
    lbl_kfs->setGeometry(280, ViewInfo.formHeight - 50, 260, 20);
    imgbtn_cancle->hide();
    PlaceField(img_user, edtOperatorID, ViewInfo.user);
    PlaceField(img_pwd, edtOperatorPwd, ViewInfo.pwd);
    FormSetGeometry(imgbtn_login, ViewInfo.login.bounds);
    lblCaps->setGeometry(ViewInfo.login.bounds.left + 4, ViewInfo.login.bounds.top - 20 - 4, 320, 20);
    chkRemember->setVisible(ViewInfo.showRememberLogin && !ViewInfo.mulLoginMode);
    chkAutoLogin->setVisible(ViewInfo.showAutoLogin && !ViewInfo.mulLoginMode);
    chkRemember->move(ViewInfo.rememberLeft, ViewInfo.rememberTop);
    chkAutoLogin->move(ViewInfo.autoLeft, ViewInfo.autoTop);
    LoginControlPage->setVisible(ViewInfo.pageVisible);
    FormSetGeometry(LoginControlPage, ViewInfo.pageBounds);
    LoadLoginButtonImages(imgbtn_login, ViewInfo.login);
    LoadLoginButtonImages(btnLogin, ViewInfo.login);
    edtOperatorID->setEnabled(true);
    edtOperatorPwd->setEnabled(true);
    lbl_config->setVisible(winsys::SameText(GetSysSkinConfigParam("loginview", "showNetwork", "1"), "1"));
    PasswordTip = GetDefaultLoginPwdTips();
    ApplyDeviceAndWebView();
    edtOperatorID->setPlaceholderText(FormQ(UserTip));
    edtLocalOperatorID->setPlaceholderText(FormQ(UserTip));
    edtOperatorPwd->setPlaceholderText(PasswordTip.empty() ? QString(kPwdPlaceholder) : FormQ(PasswordTip));
    edtLocalOperatorPwd->setPlaceholderText(edtOperatorPwd->placeholderText());
    LoadAccountList();
    cbxOperatorId->clear();
    for (const TOperatorBaseInfo& a : Accounts) cbxOperatorId->addItem(FormQ(a.account.Get()));
    FailureCount = 0;
    ApplyLoginMode();
    if (ViewInfo.pageVisible) {
        // The real-name page starts on the personal user with a fresh code.
        rbUser->setChecked(true);
        rbUserClick();
        GenerateJTYZM();
        LoginControlPage->setCurrentWidget(LoginMode == 1 ? tsAuthLogin : tsLocalLogin);
        usingLocalPage_ = LoginMode != 1;
    }
}

void Tfrm_Login::LoadBackground() {
    const std::string kind = basalt::GetAppVerTypeCode();
    const TLoginViewInfo defaults;
    auto pick = [&kind](const TLoginViewInfo& v) {
        return kind == "50" ? v.mulLoginImg : kind == "100" ? v.agencyLoginImg : v.normalLoginImg;
    };
    const std::string loginImg = FormMainAppParam("loginImg", "");
    QPixmap p = FormPicture(SkinFolder, loginImg);
    if (p.isNull()) p = FormPicture(SkinFolder, pick(ViewInfo));
    // A skin naming a picture it does not hold falls back to the skin folder's picture of that
    // name by default, not to no picture at all.
    if (p.isNull()) p = FormPicture(SkinFolder, pick(defaults));
    if (!p.isNull()) background_ = p;
}

void Tfrm_Login::PlaceField(QLabel* picture, QLineEdit* edit, const TLoginFieldDef& def) {
    FormSetGeometry(picture, def.bounds);
    QPixmap p = FormPicture(SkinFolder, def.img);
    QPixmap focused = FormPicture(SkinFolder, def.focusImg);
    if (!p.isNull()) p = p.scaled(def.bounds.width, def.bounds.height);
    if (!focused.isNull()) focused = focused.scaled(def.bounds.width, def.bounds.height);
    SetLoginFieldPictures(picture, p, focused);
    edit->setGeometry(def.bounds.left + def.margin, def.bounds.top + 2, def.bounds.width - def.margin - 1,
                      def.bounds.height - 4);
    edit->raise();
}

void Tfrm_Login::ApplyButtonDef(const TButtonDef& def, QPushButton* button) {
    button->setVisible(def.visible);
    if (!def.visible) return;
    FormSetGeometry(button, def.bounds);
    if (!def.caption.empty()) button->setText(FormQ(def.caption));
    QFont f = button->font();
    if (!def.fontName.empty()) f.setFamily(FormQ(def.fontName));
    f.setPointSize(def.fontSize);
    button->setFont(f);
    SetButtonPictures(button, SkinFolder, def.img, def.focusImg, def.downImg, def.disableImg,
                      vcl::ToQColor(def.fontColor).name());
}

void Tfrm_Login::LoadLoginButtonImages(QPushButton* button, const TLoginButtonDef& def) {
    SetButtonPictures(button, SkinFolder, def.img, def.focusImg, def.downImg, std::string());
}

void Tfrm_Login::StyleFindLink(QLabel* link, const TLoginLinkDef& def) {
    link->move(def.left, def.top);
    if (!def.caption.empty()) link->setText(FormQ(def.caption));
    QFont f = link->font();
    if (!ViewInfo.findPwdFontName.empty()) f.setFamily(FormQ(ViewInfo.findPwdFontName));
    f.setPointSize(def.fontSize);
    f.setUnderline(def.underline);
    link->setFont(f);
    link->setStyleSheet(QString("color:%1").arg(vcl::ToQColor(def.fontColor).name()));
    link->adjustSize();
    link->setVisible(def.visible);
}

// The chosen mode's button shows its focused picture as its resting one,
// the other two their own resting pictures.
void Tfrm_Login::ShowSelectedModeButton() {
    const struct {
        QPushButton* button;
        const TButtonDef* def;
        uint8_t mode;
    } buttons[] = {{btnLocalLogin, &ViewInfo.btnLocalLogin, 0},
                   {btnRealNameAuth, &ViewInfo.btnRealNameAuth, 1},
                   {btnCALogin, &ViewInfo.btnCALogin, 2}};
    for (const auto& b : buttons) {
        if (!b.def->visible) continue;
        SetButtonPictures(b.button, SkinFolder, b.mode == LoginMode ? b.def->focusImg : b.def->img, std::string(),
                          std::string(), std::string());
    }
}

void Tfrm_Login::LoadAccountList() {
    std::string json, params;
    if (!account_ || account_->GetAccountList(json, params) != 0) return;
    try {
        nlohmann::json list = nlohmann::json::parse(json);
        if (!list.is_array()) return;
        Accounts.clear();
        for (const auto& item : list) {
            TOperatorBaseInfo entry;
            ClearRecord(entry);
            auto text = [&](const char* key) {
                return item.contains(key) && item[key].is_string() ? item[key].get<std::string>() : std::string();
            };
            entry.account.Set(text("account"));
            entry.password.Set(text("password"));
            entry.enabled = text("status") == "1";
            entry.systemUser = text("accountType") == "0";
            Accounts.push_back(entry);
        }
    } catch (...) {
        // An unreadable list leaves the one the form had.
    }
}

bool Tfrm_Login::FindAccount(const std::string& code, TOperatorBaseInfo& entry) const {
    for (const TOperatorBaseInfo& a : Accounts) {
        if (winsys::SameText(a.account.Get(), code)) {
            entry = a;
            return true;
        }
    }
    return false;
}

bool Tfrm_Login::GetFirstSysOperator(TOperatorInfo& record) const {
    for (const TOperatorBaseInfo& a : Accounts) {
        if (a.systemUser) {
            record.base = a;
            return true;
        }
    }
    return false;
}

bool Tfrm_Login::UserNameKeyAllowed(QChar c) {
    const char16_t u = c.unicode();
    if (u == 8 || u == 13 || u == 27 || u == ' ' || u == '#' || u == '$' || u == '.') return true;
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

bool Tfrm_Login::eventFilter(QObject* o, QEvent* e) {
    if (RealNameEvent(o, e)) return true;
    LoginEditFocusEvent(o, e);
    if (o == Image321 && e->type() == QEvent::MouseButtonPress) {
        Image321MouseDown(static_cast<QMouseEvent*>(e));
        return true;
    }
    if ((o == lbl_config || o == lblTavrin) && (e->type() == QEvent::Enter || e->type() == QEvent::Leave)) {
        auto* l = static_cast<QLabel*>(o);
        QFont f = l->font();
        f.setBold(e->type() == QEvent::Enter);
        f.setUnderline(e->type() == QEvent::Enter);
        l->setFont(f);
        return false;
    }
    if (o == lbl_config && e->type() == QEvent::MouseButtonRelease) {
        btn_cfg_sysClick();
        return true;
    }
    if (o == lblTavrin && e->type() == QEvent::MouseButtonRelease) {
        ShowTavrinControl();
        return true;
    }
    auto* editObj = qobject_cast<QLineEdit*>(o);
    if (editObj && e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_CapsLock) {
        CapsLockKeyReleased();
        return true;
    }
    if (editObj && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // The form sees Caps Lock in every field, not only in the password.
        if (k->key() == Qt::Key_CapsLock) {
            CapsLockKeyPressed();
            return true;
        }
        if (editObj == edtOperatorPwd || editObj == edtLocalOperatorPwd || editObj == edtPwd_GRYH ||
            editObj == edtPwd_DWYH || editObj == edtMobilePwd) {
            const QString t = k->text();
            if (t.size() == 1 && t.at(0).unicode() < 128 && t.at(0).isLetter()) {
                // A capital without Shift, or a small letter with it, means
                // Caps Lock is on.
                CapsLockOn = t.at(0).isUpper() != k->modifiers().testFlag(Qt::ShiftModifier);
                CheckCapsLock();
            }
        }
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if ((editObj == edtOperatorPwd || editObj == edtMobilePwd) && enter) {
            if (imgbtn_login->isEnabled()) sBtnLoginClick();
            return true;
        }
        if (editObj == edtLocalOperatorPwd && enter) {
            if (btnLogin->isEnabled()) btnLoginClick();
            return true;
        }
        if (editObj == edtOperatorID || editObj == edtLocalOperatorID || editObj == edtYZM || editObj == edtMobileNo ||
            editObj == edtMobileYZM) {
            const QString t = k->text();
            if (!t.isEmpty() && !UserNameKeyAllowed(t.at(0))) return true;
        }
    }
    if (editObj && e->type() == QEvent::InputMethod &&
        (editObj == edtOperatorID || editObj == edtLocalOperatorID || editObj == edtYZM || editObj == edtMobileNo ||
         editObj == edtMobileYZM))
        return true;
    return QDialog::eventFilter(o, e);
}

void Tfrm_Login::ApplySkinScheme() {
    const basalt::SkinScheme& skin = basalt::CurrentSkin();
    QFont f = font();
    f.setPointSize(skin.giSysFontSize);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, vcl::ToQColor(skin.gclSysFontColor));
    p.setColor(QPalette::Window, vcl::ToQColor(skin.gclModuleBackColor));
    setPalette(p);
    basalt::SetSkinSchemeCtrls(this);
}

void Tfrm_Login::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (e->key() == Qt::Key_CapsLock) {
        CapsLockKeyPressed();
        return;
    }
    QDialog::keyPressEvent(e);
}

void Tfrm_Login::PostToSelf(int message) {
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(kLoginEventBase + message)));
}

void Tfrm_Login::customEvent(QEvent* e) {
    const int message = static_cast<int>(e->type()) - kLoginEventBase;
    if (message == kLoginMsgAutoLogin) {
        // The automatic login does not wait for the button to be enabled.
        sBtnLoginClick();
    } else if (message == kLoginMsgLocalFocus) {
        FocusLocalPassword();
    } else if (message == kLoginMsgLocalPwdFocused) {
        LocalPasswordFocused();
    } else if (message == kLoginMsgShowGuide) {
        ShowTavrinLoginGuide();
    }
}

void Tfrm_Login::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!shown_) {
        shown_ = true;
        FormShow();
        // Shown from a program in front (the shell's start-up, a second
        // start), the form comes in front itself.
        QTimer::singleShot(0, this, [this] {
            FormActivate();
            activateWindow();
        });
    }
}

void Tfrm_Login::FormActivate() {
    if (!isVisible()) return;
    if (windowState() & Qt::WindowMinimized) setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
}

// Coming back to the program (activated again or restored from the task
// bar) puts the caret back into the local page's password.
void Tfrm_Login::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        QTimer::singleShot(0, this, [this] {
            if (isActiveWindow()) FormActivate();
        });
        RefocusLocalPage();
    } else if (e->type() == QEvent::WindowStateChange) {
        auto* change = static_cast<QWindowStateChangeEvent*>(e);
        if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized)) RefocusLocalPage();
    }
}

void Tfrm_Login::RefocusLocalPage() {
    if (LoginControlPage->isVisibleTo(this) && LoginControlPage->currentWidget() == tsLocalLogin)
        PostToSelf(kLoginMsgLocalFocus);
}

void Tfrm_Login::FormShow() {
    if (ViewInfo.mulLoginMode) {
        switch (SkinInt(GetLoginUserConfigParam("LoginInfo", "SelLoginMode", "0"), 0)) {
            case 0: btnLocalLoginClick(); break;
            case 1: btnRealNameAuthClick(); break;
            case 2: btnCALoginClick(); break;
            default: break;
        }
    }
    Shadow->SetShadowActive(true);
    tmFormInit->start();
    LoadRememberedLogin();
    PostToSelf(kLoginMsgShowGuide);
    TimerAsycTimer();
    FocusFirstEmptyInput();
    if (LoginMode == 0 && LoginControlPage->isVisible()) PostToSelf(kLoginMsgLocalFocus);
    basalt::WriteDebugLog("Tfrm_Login.FormShow");
}

void Tfrm_Login::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!background_.isNull())
        p.drawPixmap(rect(), background_);
    else
        p.fillRect(rect(), QColor(0xF4, 0xF7, 0xFB));
    p.setPen(QColor(FrameColor()));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!painted_) {
        painted_ = true;
        // Once this first paint has gone to the screen: the moment the start
        // is measured to, on the system's monotonic clock that a starting
        // process can read too.
        QTimer::singleShot(0, this, [] {
            timespec now{};
            ::clock_gettime(CLOCK_MONOTONIC, &now);
            char text[96];
            std::snprintf(text, sizeof text, "Tfrm_Login.OnScreen [monotonic %.3f ms]",
                          double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6);
            basalt::WriteDebugLog(text);
        });
    }
}

QImage Tfrm_Login::Render() {
    QImage image(size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    render(&image);
    return image;
}

void Tfrm_Login::btnRealNameAuthClick() {
    LoginMode = 1;
    ApplyLoginMode();
    ShowSelectedModeButton();
    edtOperatorPwd->setPlaceholderText(kPwdPlaceholder);
    edtYZM->clear();
    if (LoginControlPage->isVisible()) LoginControlPage->setCurrentWidget(tsAuthLogin);
    usingLocalPage_ = false;
}

void Tfrm_Login::btnLocalLoginClick() {
    LoginMode = 0;
    if (LoginControlPage->isVisible()) LoginControlPage->setCurrentWidget(tsLocalLogin);
    ApplyLoginMode();
    ShowSelectedModeButton();
    edtOperatorPwd->setPlaceholderText(kPwdPlaceholder);
    edtOperatorPwd->clear();
    usingLocalPage_ = LoginControlPage->isVisible();
    if (LoginControlPage->isVisible()) PostToSelf(kLoginMsgLocalFocus);
}

void Tfrm_Login::btnCALoginClick() {
    LoginMode = 2;
    ApplyLoginMode();
}

void Tfrm_Login::ApplyLoginMode() {
    setUpdatesEnabled(false);
    if (!ViewInfo.mulLoginMode) {
        chkRemember->setVisible(ViewInfo.showRememberLogin);
        chkAutoLogin->setVisible(ViewInfo.showAutoLogin);
        for (QWidget* w : std::initializer_list<QWidget*>{btnRealNameAuth, btnLocalLogin, btnCALogin, imgMobileYZM,
                                                          edtYZM, btnGetYZM, btnAuthNameReg, lblFindUser})
            w->hide();
        StyleFindLink(lblFindPwd, ViewInfo.findPwd);
    } else {
        ApplyButtonDef(ViewInfo.btnRealNameAuth, btnRealNameAuth);
        ApplyButtonDef(ViewInfo.btnLocalLogin, btnLocalLogin);
        ApplyButtonDef(ViewInfo.btnCALogin, btnCALogin);
        chkRemember->hide();
        chkAutoLogin->hide();
        if (LoginMode == 0) {
            edtOperatorID->setMaxLength(20);
            edtOperatorPwd->setMaxLength(20);
            // The default-password tip itself is shown by RefreshPasswordTip.
            if (FormMainAppParam("showPwdTips", "0") != "1" || IsHaveGuide()) lblCaps->hide();
            for (QWidget* w : std::initializer_list<QWidget*>{imgMobileYZM, edtYZM, btnGetYZM, btnAuthNameReg,
                                                              lblFindUser, lblFindPwd})
                w->hide();
            FormSetGeometry(imgbtn_login, ViewInfo.login.bounds);
            SetButtonFontSize(imgbtn_login, ViewInfo.login.fontSize);
            LoadLoginButtonImages(imgbtn_login, ViewInfo.login);
            PlaceField(img_user, edtOperatorID, ViewInfo.user);
            PlaceField(img_pwd, edtOperatorPwd, ViewInfo.pwd);
        } else if (LoginMode == 1) {
            edtOperatorID->setMaxLength(32767);
            edtOperatorPwd->setMaxLength(32767);
            if (FormMainAppParam("showPwdOnLineTips", "0") == "1")
                ShowLoginTip(5);
            else
                lblCaps->hide();
            ApplyButtonDef(ViewInfo.btnGetYZM, btnGetYZM);
            ApplyButtonDef(ViewInfo.btnAuthNameReg, btnAuthNameReg);
            imgMobileYZM->setVisible(ViewInfo.yzmVisible);
            edtYZM->setVisible(ViewInfo.yzmVisible);
            edtYZM->setEnabled(ViewInfo.yzmVisible);
            if (ViewInfo.yzmVisible) {
                const TLoginRect& r = ViewInfo.yzm.bounds;
                FormSetGeometry(imgMobileYZM, r);
                QPixmap p = FormPicture(SkinFolder, ViewInfo.yzm.img);
                QPixmap focused = FormPicture(SkinFolder, ViewInfo.yzm.focusImg);
                if (!p.isNull()) p = p.scaled(r.width, r.height);
                if (!focused.isNull()) focused = focused.scaled(r.width, r.height);
                if (!p.isNull() || !focused.isNull()) SetLoginFieldPictures(imgMobileYZM, p, focused);
                edtYZM->setGeometry(r.left + ViewInfo.yzm.margin, r.top + 4, r.width - ViewInfo.yzm.margin - 1,
                                    r.height - 6);
                edtYZM->raise();
            }
            FormSetGeometry(imgbtn_login, ViewInfo.realNameLogin.bounds);
            SetButtonFontSize(imgbtn_login, ViewInfo.realNameLogin.fontSize);
            LoadLoginButtonImages(imgbtn_login, ViewInfo.realNameLogin);
            StyleFindLink(lblFindUser, ViewInfo.findUser);
            StyleFindLink(lblFindPwd, ViewInfo.findPwd);
            PlaceField(img_user, edtOperatorID, ViewInfo.userNormal);
            PlaceField(img_pwd, edtOperatorPwd, ViewInfo.pwdNormal);
        }
        if (LoginMode <= 1) {
            edtOperatorID->setEnabled(true);
            edtOperatorPwd->setEnabled(true);
        }
    }
    if (!ViewInfo.mulLoginMode) {
        // The local mode takes operator codes of at most 20 characters; the
        // online mode's user names (mobile numbers, e-mail addresses) have no
        // such limit.
        const int limit = LoginMode == 0 ? 20 : 32767;
        edtOperatorID->setMaxLength(limit);
        edtOperatorPwd->setMaxLength(limit);
    }
    RefreshPasswordTip();
    setUpdatesEnabled(true);
    FillOperatorForMode();
}

void Tfrm_Login::FillOperatorForMode() {
    // Only a showing form moves the caret; while it is being built the
    // first paint's focus rule decides.
    const bool showing = isVisible();
    auto focusIfPossible = [showing](QLineEdit* edit) {
        if (showing && edit->isVisible() && edit->isEnabled()) edit->setFocus();
    };
    if (LoginMode == 0) {
        edtOperatorID->clear();
        const std::string prev = GetPrevOperatorID("admin");
        int index = cbxOperatorId->findText(FormQ(prev), Qt::MatchFixedString);
        if (index < 0 && cbxOperatorId->count() > 0) index = 0;
        if (index >= 0) {
            cbxOperatorId->setCurrentIndex(index);
            edtOperatorID->setText(cbxOperatorId->itemText(index));
            edtLocalOperatorID->setText(cbxOperatorId->itemText(index));
            if (showing) edtOperatorID->selectAll();
            if (showing && LoginControlPage->isVisible()) edtLocalOperatorID->selectAll();
        }
        focusIfPossible(edtOperatorPwd);
        focusIfPossible(edtLocalOperatorPwd);
    } else if (LoginMode == 1) {
        edtOperatorID->clear();
        const std::string prev = GetOnlinePrevOperatorID(GetPrevOperatorID(""));
        if (!prev.empty() && !winsys::SameText(prev, "admin") && !winsys::SameText(prev, "001")) {
            edtOperatorID->setText(FormQ(prev));
            focusIfPossible(edtOperatorPwd);
        }
        if (edtOperatorID->text().isEmpty()) focusIfPossible(edtOperatorID);
    }
}

// The tips are placeholders here: an edit "holds its tip" when it is empty
// (the tip shows) or holds the tip's very text.
void Tfrm_Login::FocusFirstEmptyInput() {
    if (!isVisible()) return;
    const QString user = edtOperatorID->text();
    const QString pwd = edtOperatorPwd->text();
    const bool userUnset = user.isEmpty() || user == FormQ(UserTip);
    const bool pwdUnset = pwd.isEmpty() || (!PasswordTip.empty() && pwd == FormQ(PasswordTip));
    if (userUnset && pwdUnset && !PasswordTip.empty() && UserTip != "用户名") {
        // Both fields show their own tips, and no caret hides either.
        edtOperatorID->clearFocus();
        edtOperatorPwd->clearFocus();
        edtOperatorID->update();
        edtOperatorPwd->update();
        return;
    }
    const bool canFocus = edtOperatorID->isEnabled() && edtOperatorID->isVisible() &&
                          edtOperatorID->focusPolicy() != Qt::NoFocus;
    if (PasswordTip.empty() && !(userUnset && LoginMode == 1 && canFocus)) return;
    if (!canFocus) return;
    edtOperatorID->setFocus();
    edtOperatorID->deselect();
    edtOperatorID->setCursorPosition(int(edtOperatorID->text().size()));
}

void Tfrm_Login::cbxOperatorIdChange() {
    edtOperatorPwd->clear();
    TOperatorBaseInfo entry;
    if (FindAccount(winsys::Trim(FormS(cbxOperatorId->currentText())), entry))
        edtOperatorID->setText(FormQ(entry.account.Get()));
}

void Tfrm_Login::chkRememberClick() {
    if (!chkRemember->isChecked()) {
        chkAutoLogin->setChecked(false);
        return;
    }
    const std::string tip = basalt::GetSubAppSysConfigParam(GetMainAppCode(), "individuation", "CheckRemTips", "");
    if (!Loading && !tip.empty()) LoginInfoBox(tip);
}

void Tfrm_Login::chkAutoLoginClick() {
    if (chkAutoLogin->isChecked()) chkRemember->setChecked(true);
}

bool Tfrm_Login::IsAutoLoginEffective() const {
    return chkAutoLogin->isVisibleTo(const_cast<Tfrm_Login*>(this)) && chkAutoLogin->isChecked() &&
           CallerAllowsAutoLogin;
}

bool Tfrm_Login::IsRememberEffective() const {
    return IsAutoLoginEffective() ||
           (chkRemember->isVisibleTo(const_cast<Tfrm_Login*>(this)) && chkRemember->isChecked());
}

void Tfrm_Login::LoadRememberedLogin() {
    Loading = true;
    bool remember = false, automatic = false;
    std::string code, password;
    // The selected company's taxpayer number may be the account: the user
    // name is then fixed and its own remembered login read.
    const bool nsrAsAccount =
        basalt::GetSubAppSysConfigParam(GetMainAppCode(), "individuation", "LoadNsrAsAccout", "0") == "1";
    if (nsrAsAccount) {
        code = basalt::GetMainFrameDataVO()->getStringParameter("SelectQYSBH", "");
        edtOperatorID->setText(FormQ(code));
        edtOperatorID->setReadOnly(!code.empty());
        ReadRememberedLogin(remember, automatic, code, password, true);
    } else {
        ReadRememberedLogin(remember, automatic, code, password, false);
    }
    if (chkRemember->isVisibleTo(this)) {
        chkRemember->setChecked(remember);
        chkAutoLogin->setChecked(automatic);
        if (IsRememberEffective() && !code.empty()) {
            edtOperatorID->setText(FormQ(code));
            edtOperatorPwd->setText(FormQ(password));
            if (IsAutoLoginEffective())
                PostToSelf(kLoginMsgAutoLogin);
            else
                edtOperatorPwd->selectAll();
        }
    }
    if (chkLocaRemember->isVisibleTo(this)) {
        chkLocaRemember->setChecked(remember);
        if (remember && !code.empty()) {
            edtLocalOperatorID->setText(FormQ(code));
            edtLocalOperatorPwd->setText(FormQ(password));
            edtLocalOperatorPwd->selectAll();
        }
    }
    Loading = false;
}

void Tfrm_Login::SaveRememberedLoginState() {
    // The password is stored only when the user asked to be remembered; an
    // unticked box clears what an earlier login may have left.
    if (usingLocalPage_ && chkLocaRemember->isVisibleTo(this)) {
        const bool remember = chkLocaRemember->isChecked();
        SaveRememberedLogin(remember, false, true, winsys::Trim(FormS(edtLocalOperatorID->text())),
                            remember ? FormS(edtLocalOperatorPwd->text()) : std::string(), false);
        return;
    }
    if (chkRemember->isVisibleTo(this)) {
        const bool remember = IsRememberEffective();
        SaveRememberedLogin(chkRemember->isChecked(), chkAutoLogin->isChecked(), true,
                            remember ? winsys::Trim(FormS(edtOperatorID->text())) : std::string(),
                            remember ? FormS(edtOperatorPwd->text()) : std::string(), false);
    }
}

void Tfrm_Login::SaveLoginMode() {
    basalt::GetMainFrameDataVO()->setStringParameter("LoginMode", std::to_string(LoginMode));
    SetLoginUserConfigParam("LoginInfo", "SelLoginMode", std::to_string(LoginMode));
}

void Tfrm_Login::ShowLoginTip(int kind) {
    if (ViewInfo.capsLeft == -1 && ViewInfo.capsTop == -1)
        lblCaps->move(edtOperatorPwd->x() - 8, edtOperatorPwd->y() + edtOperatorPwd->height() + 2);
    else
        lblCaps->move(ViewInfo.capsLeft, ViewInfo.capsTop);
    SetTipColor(lblCaps, kind == 5, ViewInfo.hintFontColor);
    lblCaps->setVisible(true);
    switch (kind) {
        case 0: lblCaps->setText(FormQ(LoginMessageText(104003))); break;
        case 1: lblCaps->setText(FormQ(LoginMessageText(104007))); break;
        case 2: lblCaps->setText(FormQ(LoginMessageText(110014))); break;
        case 3: lblCaps->setText(FormQ(LoginMessageText(104002))); break;
        case 4:
            lblCaps->setText(UserTip != "用户名" ? FormQ("请输入" + UserTip) : FormQ(LoginMessageText(104001)));
            break;
        case 5: {
            std::string tip = FormMainAppParam("defaultLoginPwdTips", "");
            if (LoginMode == 1) tip = FormMainAppParam("defaultOnLineLoginPwdTips", tip);
            if (tip.empty()) tip = "默认登录密码：" + FormMainAppParam("defaultPwd", "708192");
            lblCaps->setText(FormQ(tip));
            break;
        }
        default: break;
    }
}

void Tfrm_Login::ShowLocalLoginTip(int kind) {
    SetTipColor(lblCapsLocal, kind == 5, ViewInfo.hintFontColor);
    lblCapsLocal->setVisible(true);
    static const int kTexts[] = {104003, 104007, 104003, 104002, 104001};
    if (kind >= 0 && kind <= 4) {
        lblCapsLocal->setText(FormQ(LoginMessageText(kTexts[kind])));
    } else if (kind == 5) {
        std::string tip = FormMainAppParam("defaultLoginPwdTips", "");
        if (tip.empty()) tip = "默认登录密码：" + FormMainAppParam("defaultPwd", "708192");
        lblCapsLocal->setText(FormQ(tip));
    }
}

// The keyboard's own Caps Lock state where the display tells it; false when
// it cannot, so the key events keep telling.
static bool AskCapsLock(bool& on) {
    const winsys::CapsLockState caps = winsys::CapsLockStatus(QGuiApplication::platformName() == QLatin1String("xcb"));
    if (caps == winsys::CapsLockState::Unknown) return false;
    on = caps == winsys::CapsLockState::On;
    return true;
}

void Tfrm_Login::CapsLockKeyPressed() {
    // The display has turned the light over by the time the key arrives.
    if (!AskCapsLock(CapsLockOn)) CapsLockOn = !CapsLockOn;
    CheckCapsLock();
}

void Tfrm_Login::CapsLockKeyReleased() {
    // The keyboard unlocks Caps Lock when the key comes up, not when it
    // goes down: ask again.
    if (AskCapsLock(CapsLockOn)) CheckCapsLock();
}

void Tfrm_Login::keyReleaseEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_CapsLock) {
        CapsLockKeyReleased();
        return;
    }
    QDialog::keyReleaseEvent(e);
}

void Tfrm_Login::TimerAsycTimer() {
    // No key has been pressed yet: only the keyboard can tell.
    AskCapsLock(CapsLockOn);
    CheckCapsLock();
    // The caret goes into the password, unless the focus rule wants the
    // user name.
    if (edtOperatorPwd->isEnabled() && edtOperatorPwd->isVisible() && edtOperatorPwd->focusPolicy() != Qt::NoFocus)
        edtOperatorPwd->setFocus();
    FocusFirstEmptyInput();
}

void Tfrm_Login::CheckCapsLock() {
    if (!CapsLockOn) {
        CapsBalloon->hide();
        return;
    }
    QWidget* at = QApplication::focusWidget();
    if (at != edtLocalOperatorPwd && at != edtPwd_GRYH && at != edtPwd_DWYH) at = edtOperatorPwd;
    const QPoint corner = at->mapTo(Image321, QPoint(0, at->height()));
    CapsBalloon->adjustSize();
    CapsBalloon->move(std::max(0, corner.x() - 20), corner.y() + 2);
    CapsBalloon->raise();
    CapsBalloon->show();
}

void Tfrm_Login::RefreshPasswordTip() {
    if (LoginMode == 0) {
        // Typing takes any tip away, the outcome of the last check too; the
        // resting tip comes back where the application asks for it.
        QLabel* label = LoginControlPage->isVisible() ? lblCapsLocal : lblCaps;
        if (FormMainAppParam("showPwdTips", "0") != "1" || IsHaveGuide()) {
            label->hide();
        } else if (LoginControlPage->isVisible()) {
            ShowLocalLoginTip(5);
        } else {
            ShowLoginTip(5);
        }
    } else if (LoginMode == 1) {
        if (FormMainAppParam("showPwdOnLineTips", "0") != "1" && FormMainAppParam("showPwdTips", "0") != "1") {
            lblCaps->hide();
        } else {
            ShowLoginTip(5);
        }
    }
}

bool Tfrm_Login::CheckServerDate() {
    if (FormMainAppParam("checkServerTime", "1") != "1") return true;
    const double server = basalt::GetCorvaneServTime();
    if (server <= 0) return true;  // no server answer: nothing to compare with
    const QDate serverDate = QDate(1899, 12, 30).addDays(static_cast<qint64>(server));
    if (serverDate == QDate::currentDate()) {
        LoginTime = QDateTime(serverDate, QTime(0, 0)).addMSecs(static_cast<qint64>((server - static_cast<qint64>(server)) * 86400000.0));
        return true;
    }
    LoginInfoBox("当前服务器时间为" + FormS(serverDate.toString("yyyy年MM月dd日")) + "，\n本机时间为" +
                 FormS(QDate::currentDate().toString("yyyy年MM月dd日")) + "，请修改本机时间。");
    return false;
}

bool Tfrm_Login::LocalPasswordCheck(QLineEdit* user, QLineEdit* pwd, bool localPage) {
    TOperatorBaseInfo entry;
    if (!FindAccount(winsys::Trim(FormS(user->text())), entry)) {
        localPage ? ShowLocalLoginTip(3) : ShowLoginTip(3);
        if (user->isEnabled()) user->setFocus();
        return false;
    }
    TOperatorInfo record;
    ClearRecord(record);
    record.base = entry;
    // The field answers an empty text while it shows its placeholder; a
    // typed text is checked as typed.
    const std::string plain = FormS(pwd->text());
    record.base.password.Set(AccountPasswordDigest(plain));
    uint8_t kind = kLoginKindOther;
    bool ok = false;
    {
        TPrivilegeMgr mgr(account_);
        ok = mgr.CheckLogin(record, kind);
    }
    if (!ok) {
        ++FailureCount;
        if (FailureCount >= 3) {
            SetLoginEndsProgram(true);
            LoginInforMsg(104005);
            done(QDialog::Rejected);
            return false;
        }
        if (kind == 0 || kind == 2) {
            pwd->clear();
            if (pwd->isEnabled()) pwd->setFocus();
        }
        if (kind != 3) localPage ? ShowLocalLoginTip(kind) : ShowLoginTip(kind);
        return false;
    }
    SaveRememberedLoginState();
    if (localPage && cbxOperatorId->findText(user->text().trimmed(), Qt::MatchFixedString) < 0)
        cbxOperatorId->addItem(user->text().trimmed());
    Record = record;
    OperatorCode = record.base.account.Get();
    const bool dateOk = CheckServerDate();
    if (dateOk) {
        SetPrevOperatorID(OperatorCode);
        SetLoginUserConfigParam("LoginInfo", "AuthMode", "");
        basalt::GetMainFrameDataVO()->setStringParameter("AuthLoginCZY", "");
    }
    // The typed password is not kept in the user data; only that it must be
    // checked again on a password change. It stays in memory for the forced
    // change after login.
    basalt::GetUserInfoVO()->setStringParameter("Need_chkPwd", "1");
    KeepTypedLoginPassword(plain);
    // A date-time, as the main window's clock check reads it.
    basalt::GetMainFrameDataVO()->setDateTimeParameter(
        "LoginDateTime", static_cast<double>(QDate(1899, 12, 30).daysTo(LoginTime.date())) +
                             LoginTime.time().msecsSinceStartOfDay() / 86400000.0);
    basalt::WriteDebugLog("===LoginServTime===> 当前登录的时间为:" + FormS(LoginTime.toString("yyyy-MM-dd HH:mm:ss")));
    if (dateOk) done(QDialog::Accepted);
    return dateOk;
}

void Tfrm_Login::sBtnLoginClick() {
    imgbtn_login->setEnabled(false);
    struct Reenable {
        QPushButton* b;
        ~Reenable() { b->setEnabled(true); }
    } reenable{imgbtn_login};
    QLineEdit* userEdit = LoginMode == 1 ? OnlineUserEdit() : edtOperatorID;
    const std::string user = winsys::Trim(FormS(userEdit->text()));
    if (user.empty()) {
        ShowLoginTip(4);
        if (userEdit->isEnabled()) userEdit->setFocus();
        return;
    }
    SaveLoginMode();
    if (LoginMode == 0) {
        usingLocalPage_ = false;
        LocalPasswordCheck(edtOperatorID, edtOperatorPwd, false);
    } else if (LoginMode == 1) {
        OnlineCheck();
    }
}

void Tfrm_Login::btnLoginClick() {
    if (winsys::Trim(FormS(edtLocalOperatorID->text())).empty()) {
        ShowLocalLoginTip(4);
        if (edtLocalOperatorID->isEnabled()) edtLocalOperatorID->setFocus();
        return;
    }
    SaveLoginMode();
    usingLocalPage_ = true;
    LocalPasswordCheck(edtLocalOperatorID, edtLocalOperatorPwd, true);
}

void Tfrm_Login::OnlineCheck() {
    std::string yzm;
    QLineEdit* yzmEdit = OnlineYZMEdit();
    // The mobile page is the SMS-code login: its code is always asked for.
    if (ViewInfo.yzmVisible || MobilePageActive()) {
        if (!OnlineYZMSent()) {
            LoginInfoBox("请您先获取手机验证码！");
            yzmEdit->setFocus();
            return;
        }
        yzm = winsys::Trim(FormS(yzmEdit->text()));
        if (yzm.empty()) {
            LoginInfoBox("手机验证码不允许为空！");
            yzmEdit->setFocus();
            return;
        }
    }
    const std::string user = winsys::Trim(FormS(OnlineUserEdit()->text()));
    basalt::SplashStatus("正在进行服务端登录校验，请稍候。");
    TOnlineOutcome outcome = RunOnlineLogin(user, FormS(OnlinePwdEdit()->text()), yzm);
    basalt::CloseSplash();
    if (outcome.code != 0) {
        basalt::WriteLog("OnlineLogin.Login Errcode:" + std::to_string(outcome.code) + ";LastErr:" + outcome.error);
        LoginInfoBox(outcome.error.empty() ? "服务端登录校验失败。" : outcome.error);
        DoCallUpgradeControl();
        return;
    }
    if (basalt::GetSysConfigParam("individuation", "CheckSvrNsrsbh", "1") == "1") {
        if (outcome.companyCount <= 0) {
            LoginInfoBox("当前账号未绑定企业信息，请先绑定企业，再重新登录。");
            DoCallUpgradeControl();
            return;
        }
        portal::TDataVO* frame = basalt::GetMainFrameDataVO();
        frame->setStringParameter("onLineLoinQyList", outcome.companyJson);
        WriteStrToFile(basalt::GetAppPath() + "Data/loginQylist.json", outcome.companyJson);
        frame->setIntParameter("onLineLoinQyCount", outcome.companyCount);
        basalt::WriteDebugLog("onLineLoinQyList:" + outcome.companyJson);
    }
    SetOnlinePrevOperatorID(user);
    // The server's user works as the local operator of that name; it never
    // becomes the installation's system account.
    TOperatorInfo record;
    ClearRecord(record);
    bool found = false;
    {
        TPrivilegeMgr mgr(account_);
        found = mgr.Operators().GetOperatorInfo(user, record) && !record.base.systemUser;
    }
    FreeOnlineLogin();
    if (!found) {
        LoginInfoBox("获取操作员信息出错，可能该操作员不存在！");
        return;
    }
    Record = record;
    OperatorCode = record.base.account.Get();
    SetLoginUserConfigParam("LoginInfo", "AuthMode", "");
    basalt::GetMainFrameDataVO()->setStringParameter("AuthLoginCZY", "");
    // A server login is remembered per user name only where the application
    // asks for it.
    if (chkRemember->isVisibleTo(this) &&
        basalt::GetSubAppSysConfigParam(GetMainAppCode(), "individuation", "SaveSvrloginCookie", "0") == "1") {
        const bool store = IsRememberEffective();
        SaveRememberedLogin(chkRemember->isChecked(), chkAutoLogin->isChecked(), store, user,
                            store ? FormS(OnlinePwdEdit()->text()) : std::string(), true);
    }
    // The server's user name for whoever asks later; the password is not
    // kept in the frame's data.
    basalt::GetMainFrameDataVO()->setStringParameter("SMXXAccount", user);
    done(QDialog::Accepted);
}

void Tfrm_Login::btnGetYZMClick() {
    QLineEdit* userEdit = OnlineUserEdit();
    if (winsys::Trim(FormS(userEdit->text())).empty()) {
        ShowLoginTip(4);
        if (userEdit->isEnabled()) userEdit->setFocus();
        return;
    }
    btnGetYZM->setEnabled(false);
    PNGImageButtonEx1->setEnabled(false);
    std::string error;
    bool sent = false;
    basalt::SplashStatus("正在获取手机验证码，请稍候。");
    // A request that throws still closes the status window and gives the
    // buttons back; it counts as a failed request.
    try {
        sent = RequestOnlineYZM(winsys::Trim(FormS(userEdit->text())), winsys::Trim(FormS(OnlinePwdEdit()->text())),
                                error);
    } catch (const std::exception& e) {
        basalt::WriteLog(std::string("[btnGetYZMClick]") + e.what());
        sent = false;
        error.clear();
    }
    basalt::CloseSplash();
    btnGetYZM->setEnabled(true);
    PNGImageButtonEx1->setEnabled(true);
    if (!sent) {
        LoginInfoBox(error.empty() ? "手机验证码获取失败！" : error);
        return;
    }
    LoginInfoBox("手机验证码获取成功！");
    YZMRequestTime = QDateTime::currentDateTime();
    WaitSeconds = VerificationWaitSeconds();
    btnGetYZM->setEnabled(false);
    PNGImageButtonEx1->setEnabled(false);
    tmrGetYZM->start();
}

void Tfrm_Login::tmrGetYZMTimer() {
    const qint64 elapsed = YZMRequestTime.secsTo(QDateTime::currentDateTime());
    // The personal-user page counts on its own button while it shows.
    const bool person = LoginControlPage->isVisible() && btnPersonYZM->isVisibleTo(LoginControlPage);
    QPushButton* counting = person ? btnPersonYZM : btnGetYZM;
    counting->setText(QString("剩余%1秒").arg(WaitSeconds - elapsed));
    // The mobile page's code button counts with the main page's.
    if (!person) PNGImageButtonEx1->setText(counting->text());
    if (elapsed < WaitSeconds) return;
    tmrGetYZM->stop();
    if (person)
        counting->setText("获取验证码");
    else
        counting->setText(ViewInfo.btnGetYZM.caption.empty() ? QString("获取验证码") : FormQ(ViewInfo.btnGetYZM.caption));
    counting->setEnabled(true);
    if (!person) {
        PNGImageButtonEx1->setText("获取验证码");
        PNGImageButtonEx1->setEnabled(true);
    }
}

void Tfrm_Login::GenerateJTYZM() {
    basalt::WriteDebugLog("begin Tfrm_Login.GenerateJTYZM ");
    try {
        std::string code;
        const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
        const std::string folder = basalt::GetSubAppPath(micro ? micro->appCode : std::string());
        for (int i = 0; i < 4; ++i) {
            // Digits 0 to 8: the installation ships no picture of a 9.
            const int digit = static_cast<int>(QRandomGenerator::global()->bounded(9));
            code += static_cast<char>('0' + digit);
            for (const char* ext : {".png", ".jpg"}) {
                QPixmap p = FormPicture(folder, std::string("Image/jtyzm_") + static_cast<char>('0' + digit) + ext);
                if (!p.isNull()) {
                    imgNum[i]->setPixmap(p);
                    break;
                }
            }
        }
        PictureCode = code;
    } catch (const std::exception& e) {
        basalt::WriteLog(std::string("Tfrm_Login.GenerateJTYZM err :") + e.what());
    }
    basalt::WriteDebugLog("end Tfrm_Login.GenerateJTYZM");
}

bool ShowLoginFormModal(TOperatorInfo& record, bool formAuto) {
    // A caller without a widget application (a console program) cannot be
    // shown a form: the login fails instead of ending the process.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        basalt::WriteDebugLog("[OpenLoginform]程序没有图形界面，无法显示登录窗口");
        return false;
    }
    Tfrm_Login form(nullptr);
    // At a re-login the main window stands behind the form: the form belongs
    // to it, so that its minimise button takes the whole program to the task
    // bar (the window manager minimises and restores the two together).
    if (QWidget* main = kit::ApplicationWindow(); main && main->isVisible()) {
        form.winId();
        if (form.windowHandle() && main->windowHandle()) form.windowHandle()->setTransientParent(main->windowHandle());
    }
    form.CallerAllowsAutoLogin = formAuto;
    if (LoginFormCreatedHook()) LoginFormCreatedHook()(&form);
    const bool ok = form.exec() == QDialog::Accepted;
    if (ok) record = form.Record;
    return ok;
}

}  // namespace keelhub
