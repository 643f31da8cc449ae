// Tfrm_Login, the skinned operator login dialog: the main page (local or
// real-name mode), the local login page, the real-name pages, the mode
// buttons, the remembered and automatic login, the verification codes and
// the password check of its login buttons.
#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>

#include "contracts/portal/tavrin_device.h"
#include "platform/winsys/window.h"
#include "portal/kit/shadow_frame.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/login/login_view_info.h"
#include "portal/modules/login/operator_info.h"
#include "portal/modules/onlinelogin/online_login.h"

namespace keelhub {

class IOnlineLoginSeam;

// Window messages the form posts to itself.
inline constexpr int kLoginMsgAutoLogin = 2033;
inline constexpr int kLoginMsgShowGuide = 2034;
inline constexpr int kLoginMsgLocalFocus = 2035;
inline constexpr int kLoginMsgLocalPwdFocused = 2036;

// The value the portable companion device's installation writes under
// EXECDEVICETYPE of the static configuration.
inline constexpr const char* kTavrinDeviceMarker = portal::tavrin::kDeviceTypeMarker;
// True when the installation runs from the portable companion device.
bool IsRunOnTavrinDevice();

// The companion device's library as the login form uses it: the removal
// notice (0 when the library accepted it) and the device's control window
// (buffer: a parameter string). The module's device area sets them; unset,
// the form says the device library is missing.
struct TLoginTavrinDevice {
    std::function<int(void* appWindow, std::function<void(const std::string&)> onRemoved)> udiskMonit;
    std::function<int(void* appWindow, char* buffer, size_t size)> controlShow;
};
void SetLoginTavrinDevice(TLoginTavrinDevice device);
// Registers the device's removal notice for the application window through
// the device library above: on removal the notice shows the text it gets
// (or says that the device was pulled out) and ends the program with -1.
// False, after a debug line under the caller's name, without the library.
bool RegisterTavrinRemovalNotice(void* appWindow, const std::string& caller);

// A field picture's two states (1 normal, 2 focused) and the current one.
void SetLoginFieldPictures(QLabel* picture, const QPixmap& normal, const QPixmap& focused);
int LoginFieldState(const QLabel* picture);
// Colours of an edit's placeholder and of its typed text.
void SetLoginEditLook(QLineEdit* edit, QRgb placeholder, QRgb typed);

class Tfrm_Login : public QDialog {
    Q_OBJECT
public:
    // account: the account service (default GetOrvixAccountImp()).
    explicit Tfrm_Login(QWidget* owner = nullptr, std::shared_ptr<IOrvixAccountInterFace> account = nullptr);
    ~Tfrm_Login() override;
    // The main panel's picture: the application's loginImg, else the edition's picture the
    // skin names, else the edition's default picture in the skin folder.
    void LoadBackground();

    // Published parts (names of the form's design).
    QWidget* Image321;
    QLabel* lbl_config;
    QPushButton* btn_cfg_sys;
    QLabel* lblTavrin;
    QWidget* pnl_web;
    QLabel* img_user;
    QLabel* img_pwd;
    QLineEdit* edtOperatorID;
    QLineEdit* edtOperatorPwd;
    QComboBox* cbxOperatorId;
    QPushButton* imgbtn_login;
    QPushButton* imgbtn_cancle;
    QPushButton* btn_close;
    QPushButton* btn_min;
    QLabel* lbl_jz;
    QLabel* lbl_kfs;
    QLabel* lblCaps;
    QPushButton* btnRealNameAuth;
    QPushButton* btnLocalLogin;
    QPushButton* btnCALogin;
    QPushButton* btnGetYZM;
    QLineEdit* edtYZM;
    QPushButton* btnAuthNameReg;
    QLabel* lblFindUser;
    QLabel* lblFindPwd;
    QCheckBox* chkRemember;
    QCheckBox* chkAutoLogin;
    QStackedWidget* LoginControlPage;
    QWidget* tsAuthLogin;
    QWidget* tsLocalLogin;
    QLineEdit* edtLocalOperatorID;
    QLineEdit* edtLocalOperatorPwd;
    QCheckBox* chkLocaRemember;
    QPushButton* btnLogin;
    QLabel* lblCapsLocal;
    QLabel* imgLocalUser;
    QLabel* imgLocalPwd;
    QLabel* imgMobileYZM;
    QLabel* imgNum[4];
    QTimer* tmFormInit;
    QTimer* tmrGetYZM;
    // Real-name page: its three sub-pages and their controls.
    QRadioButton* rbUser;
    QRadioButton* rbMobile;
    QRadioButton* rbCertificate;
    QStackedWidget* RealNameControlPage;
    QWidget* tsUser;
    QWidget* tsMobile;
    QWidget* tsCertificate;
    // The mobile sub-page works like the main page's real-name mode: mobile
    // number, password and SMS code, with the main page's handlers.
    QLineEdit* edtMobileNo;
    QLineEdit* edtMobilePwd;
    QLineEdit* edtMobileYZM;
    QPushButton* PNGImageButtonEx1;
    QPushButton* btnMobileLogin;
    QLineEdit* edtName_GRYH;
    QLineEdit* edtPwd_GRYH;
    QLineEdit* edtPersonYZM;
    QWidget* pnlLocalYZM;
    QPushButton* btnPersonYZM;
    QPushButton* btnLogin_GRYH;
    QLabel* lblUnlocker;
    QLabel* lblGetPWD;
    QPushButton* btnReg;
    QLineEdit* edtName_DWYH;
    QLineEdit* edtPwd_DWYH;
    QPushButton* btnLogin_DWYH;
    QLabel* lblCA;
    QLabel* imgCATip;
    QLabel* lblLoadCAHelp;
    QLabel* lblResetCAPsw;
    // The balloon that warns of Caps Lock at the password edit.
    QLabel* CapsBalloon;
    // The form's drop shadow (shown where the display can blend it).
    kit::TFormShadow* Shadow;

    // State.
    TLoginViewInfo ViewInfo;
    std::string SkinFolder;
    std::string UserTip = "用户名";
    std::string PasswordTip;
    int WaitSeconds = 60;
    uint8_t LoginMode = 0;
    bool CallerAllowsAutoLogin = false;
    int FailureCount = 0;
    TOperatorBaseInfoList Accounts;
    TOperatorInfo Record{};
    std::string OperatorCode;
    QDateTime LoginTime;
    std::string PictureCode;
    QDateTime YZMRequestTime;
    bool Loading = false;
    // The online login of the current real-name sub-page (none before one
    // was chosen), the user the SMS channel was last asked for, and whether
    // the server sends that user SMS codes.
    svc::Ref<IOnlineLogin> PageLogin;
    std::string LastQueriedUser;
    bool SmsChannel = false;
    // Caps Lock as last seen from the keys typed (a letter's case against
    // Shift, and the Caps Lock key itself).
    bool CapsLockOn = false;
    // The companion device label is shown (and its guide offered).
    bool CompanionLabelFlag = false;
    bool TavrinWatchRegistered = false;
    // The page of the web panel and how it is shown ("shell", "webengine",
    // "none" without a display); empty before it was shown.
    std::string WebPanelUrl;
    std::string WebPanelKind;
    int CornerClicks = 0;

    // Handlers.
    void FormShow();
    void sBtnLoginClick();
    void btnLoginClick();
    void btnRealNameAuthClick();
    void btnLocalLoginClick();
    void btnCALoginClick();
    void btnGetYZMClick();
    void tmrGetYZMTimer();
    void GenerateJTYZM();
    void chkRememberClick();
    void chkAutoLoginClick();
    void cbxOperatorIdChange();
    // Key filter of the user-name fields: true when the character passes.
    static bool UserNameKeyAllowed(QChar c);
    // Real-name sub-pages.
    void rbUserClick();
    void rbMobileClick();
    void rbCertificateClick();
    void RealNameControlPageChange();
    void GetCAInEvent();
    void GetCAOutEvent();
    void edtPwd_GRYHEnter();
    void btnLogin_GRYHClick();
    void btnPersonYZMClick();
    void btnLogin_DWYHClick();
    void lblUnlockerClick();
    void lblGetPWDClick();
    void btnRegClick();
    void lblCAClick();
    void lblLoadCAHelpClick();
    void lblResetCAPswClick();
    void btnAuthNameRegClick();
    void lblFindUserClick();
    void lblFindPwdClick();
    void FindPasswordCallback(int kind, const std::string& text);
    // After a server login: the company list handed to the portal, the
    // operator record chosen and the mode remembered. False (nothing
    // accepted) when no local operator answers to the server's user.
    bool CompleteOnlineLogin(const std::string& modeName, bool withUserName);

    // Routines other parts use.
    void ApplyLoginMode();
    void FillOperatorForMode();
    void FocusFirstEmptyInput();
    void ShowLoginTip(int kind);
    void ShowLocalLoginTip(int kind);
    void RefreshPasswordTip();
    void CheckCapsLock();
    // At opening: Caps Lock state from the keyboard, then the caret.
    void TimerAsycTimer();
    // Caps Lock pressed in any field of the form.
    void CapsLockKeyPressed();
    void CapsLockKeyReleased();
    void btn_cfg_sysClick();
    void Image321MouseDown(QMouseEvent* e);
    void WatchTavrinRemoval();
    static void TavrinRemovedCallback(const std::string& text);
    void ShowTavrinLoginGuide();
    bool ShowTavrinControl();
    void ClickFormCorner();
    void SetRoundRegion(int cornerSize);
    bool IsRememberEffective() const;
    bool IsAutoLoginEffective() const;
    void LoadRememberedLogin();
    void SaveRememberedLoginState();
    bool FindAccount(const std::string& code, TOperatorBaseInfo& entry) const;
    bool GetFirstSysOperator(TOperatorInfo& record) const;
    bool CheckServerDate();
    void SaveLoginMode();
    void LoadAccountList();

    // The picture of the form as it is drawn now.
    QImage Render();
    // The host changed its skin (message 1303 to Handle()): the host's system
    // font and module colour, then its skin over every control.
    void ApplySkinScheme();
    // The form's window; the shell's skin-changed message reaches it.
    winsys::HWND Handle() const { return handle_; }
    // Colour of the one-pixel frame around the form.
    static QRgb FrameColor() { return qRgb(0x1E, 0x8A, 0xD0); }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void customEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    winsys::HWND handle_ = 0;
    void BuildControls();
    void InitLoginView();
    void PlaceField(QLabel* picture, QLineEdit* edit, const TLoginFieldDef& def);
    void ApplyButtonDef(const TButtonDef& def, QPushButton* button);
    void LoadLoginButtonImages(QPushButton* button, const TLoginButtonDef& def);
    void StyleFindLink(QLabel* link, const TLoginLinkDef& def);
    void ShowSelectedModeButton();
    bool LocalPasswordCheck(QLineEdit* user, QLineEdit* pwd, bool localPage);
    void OnlineCheck();
    void PostToSelf(int message);
    void BuildRealNamePages();
    // Focus and clicks of the real-name controls; true when consumed.
    bool RealNameEvent(QObject* o, QEvent* e);
    // Placeholder and picture state of the edits on focus; never consumes.
    bool LoginEditFocusEvent(QObject* o, QEvent* e);
    void ApplyDeviceAndWebView();
    void ShowWebPanelPage();
    void LocalPasswordFocused();
    void FocusLocalPassword();
    void RefocusLocalPage();
    // Each time the form becomes active: in front of every window, restored
    // when minimised.
    void FormActivate();
    // The user, password and code edits of the real-name login in use: the
    // mobile sub-page's while it shows, else the main page's.
    bool MobilePageActive() const;
    QLineEdit* OnlineUserEdit() const;
    QLineEdit* OnlinePwdEdit() const;
    QLineEdit* OnlineYZMEdit() const;

    std::shared_ptr<IOrvixAccountInterFace> account_;
    QPixmap background_;
    bool shown_ = false;
    bool painted_ = false;
    bool usingLocalPage_ = false;
};

// Shows the form modally (the runner's default opener).
bool ShowLoginFormModal(TOperatorInfo& record, bool formAuto);
// Called with each login form right after it is built and before it shows
// (tests drive the modal form through it); empty for none.
void SetLoginFormCreatedHook(std::function<void(Tfrm_Login*)> hook);
// Where the real-name sub-pages get the online login of a login type
// (default: the module's LoginSingletonFactory); empty restores it.
using TRealNameLoginSource = std::function<svc::Ref<IOnlineLogin>(uint8_t loginType)>;
void SetRealNameLoginSource(TRealNameLoginSource source);

}  // namespace keelhub
