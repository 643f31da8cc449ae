// The login dialog's real-name page: the personal-user, mobile and unit-user
// sub-pages, their online logins (the unit user's with the CA device
// events), the server's link pages and the bookkeeping after a server login.
// Passwords go to the online login only; none is logged.
#include <QButtonGroup>
#include <QFocusEvent>
#include <QPointer>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/login/login_form.h"

#include <algorithm>
#include <iterator>
#include "portal/modules/login/login_messages.h"
#include "portal/modules/login/login_state.h"
#include "portal/modules/login/session.h"
#include "portal/modules/onlinelogin/online_login_factory.h"

namespace keelhub {
namespace {

constexpr char kRealNamePwdTip[] = "请输入您的密码";
constexpr char kRealNameNoCADriver[] = "请先安装CA证书驱动程序。";

TRealNameLoginSource& RealNameLoginSource() {
    static TRealNameLoginSource source;
    return source;
}

svc::Ref<IOnlineLogin> RealNamePageLogin(uint8_t loginType) {
    if (RealNameLoginSource()) return RealNameLoginSource()(loginType);
    svc::Ref<IOnlineLogin> login;
    LoginSingletonFactory().GetLoginInstance(loginType, login);
    return login;
}

std::string RealNameText(const QLineEdit* e) { return winsys::Trim(e->text().toStdString()); }

// Runs a link handler with its begin/end lines; an exception is logged and
// swallowed.
template <class F>
void RealNameLinkRun(const char* name, F&& body) {
    const std::string n = std::string("Tfrm_Login.") + name;
    basalt::WriteDebugLog("begin " + n + " ");
    try {
        body();
        basalt::WriteDebugLog("end " + n);
    } catch (const std::exception& e) {
        basalt::WriteLog(n + " err :" + e.what());
    }
}

struct RealNameSplashCloser {
    ~RealNameSplashCloser() { basalt::CloseSplash(); }
};

}  // namespace

void SetRealNameLoginSource(TRealNameLoginSource source) { RealNameLoginSource() = std::move(source); }

void Tfrm_Login::BuildRealNamePages() {
    auto radio = [this](const char* name, const char* caption, int left) {
        auto* r = new QRadioButton(QString::fromUtf8(caption), tsAuthLogin);
        r->setObjectName(name);
        r->setGeometry(left, 4, 90, 22);
        return r;
    };
    rbUser = radio("rbUser", "个人用户", 20);
    rbMobile = radio("rbMobile", "手机号", 110);
    rbCertificate = radio("rbCertificate", "单位用户", 200);
    auto* group = new QButtonGroup(tsAuthLogin);
    for (QRadioButton* r : {rbUser, rbMobile, rbCertificate}) group->addButton(r);

    RealNameControlPage = new QStackedWidget(tsAuthLogin);
    RealNameControlPage->setObjectName("RealNameControlPage");
    RealNameControlPage->setGeometry(0, 30, 300, 230);
    tsUser = new QWidget;
    tsUser->setObjectName("tsUser");
    tsMobile = new QWidget;
    tsMobile->setObjectName("tsMobile");
    tsCertificate = new QWidget;
    tsCertificate->setObjectName("tsCertificate");
    for (QWidget* w : {tsUser, tsMobile, tsCertificate}) RealNameControlPage->addWidget(w);

    auto edit = [](QWidget* parent, const char* name, const char* tip, int top) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        e->setPlaceholderText(QString::fromUtf8(tip));
        e->setGeometry(20, top, 224, 30);
        return e;
    };
    auto link = [](QWidget* parent, const char* name, const char* caption, int left, int top) {
        auto* l = new QLabel(QString::fromUtf8(caption), parent);
        l->setObjectName(name);
        l->setGeometry(left, top, 110, 18);
        l->setCursor(Qt::PointingHandCursor);
        return l;
    };
    auto button = [](QWidget* parent, const char* name, const char* caption, QRect r) {
        auto* b = new QPushButton(QString::fromUtf8(caption), parent);
        b->setObjectName(name);
        b->setGeometry(r);
        return b;
    };
    edtName_GRYH = edit(tsUser, "edtName_GRYH", "用户名\\手机\\邮箱", 0);
    edtPwd_GRYH = edit(tsUser, "edtPwd_GRYH", kRealNamePwdTip, 40);
    edtPwd_GRYH->setEchoMode(QLineEdit::Password);
    edtPersonYZM = edit(tsUser, "edtPersonYZM", "请输入验证码", 80);
    edtPersonYZM->setGeometry(20, 80, 130, 30);
    pnlLocalYZM = new QWidget(tsUser);
    pnlLocalYZM->setObjectName("pnlLocalYZM");
    pnlLocalYZM->setGeometry(154, 80, 90, 30);
    for (int i = 0; i < 4; ++i) {
        imgNum[i]->setParent(pnlLocalYZM);
        imgNum[i]->setGeometry(i * 22, 1, 20, 28);
    }
    btnPersonYZM = button(tsUser, "btnPersonYZM", "获取验证码", QRect(154, 80, 90, 30));
    btnPersonYZM->hide();
    btnLogin_GRYH = button(tsUser, "btnLogin_GRYH", "登录", QRect(20, 120, 224, 36));
    lblUnlocker = link(tsUser, "lblUnlocker", "用户解锁", 20, 164);
    lblGetPWD = link(tsUser, "lblGetPWD", "忘记密码?", 100, 164);
    btnReg = button(tsUser, "btnReg", "注册", QRect(190, 160, 54, 24));

    edtName_DWYH = edit(tsCertificate, "edtName_DWYH", "", 0);
    edtName_DWYH->setReadOnly(true);
    edtPwd_DWYH = edit(tsCertificate, "edtPwd_DWYH", kRealNamePwdTip, 40);
    edtPwd_DWYH->setEchoMode(QLineEdit::Password);
    btnLogin_DWYH = button(tsCertificate, "btnLogin_DWYH", "登 录", QRect(20, 80, 224, 36));
    lblCA = link(tsCertificate, "lblCA", "请插入CA证书或安装证书文件", 20, 124);
    lblCA->setGeometry(20, 124, 224, 18);
    imgCATip = new QLabel(tsCertificate);
    imgCATip->setObjectName("imgCATip");
    imgCATip->setGeometry(0, 124, 18, 18);
    lblLoadCAHelp = link(tsCertificate, "lblLoadCAHelp", "证书操作手册下载", 20, 150);
    lblResetCAPsw = link(tsCertificate, "lblResetCAPsw", "证书密码重置", 140, 150);

    edtMobileNo = edit(tsMobile, "edtMobileNo", "手机号", 0);
    edtMobilePwd = edit(tsMobile, "edtMobilePwd", kRealNamePwdTip, 40);
    edtMobilePwd->setEchoMode(QLineEdit::Password);
    edtMobileYZM = edit(tsMobile, "edtMobileYZM", "手机验证码", 80);
    edtMobileYZM->setGeometry(20, 80, 130, 30);
    PNGImageButtonEx1 = button(tsMobile, "PNGImageButtonEx1", "获取验证码", QRect(154, 80, 90, 30));
    btnMobileLogin = button(tsMobile, "btnMobileLogin", "登录", QRect(20, 120, 224, 36));
    connect(PNGImageButtonEx1, &QPushButton::clicked, this, [this] { btnGetYZMClick(); });
    connect(btnMobileLogin, &QPushButton::clicked, this, [this] { sBtnLoginClick(); });

    // The real-name edits' own tip and text colours.
    for (QLineEdit* e : {edtName_GRYH, edtPwd_GRYH, edtPersonYZM, edtName_DWYH, edtPwd_DWYH})
        SetLoginEditLook(e, qRgb(0xC8, 0xC8, 0xC8), qRgb(0x33, 0x33, 0x33));

    connect(rbUser, &QRadioButton::clicked, this, [this] { rbUserClick(); });
    connect(rbMobile, &QRadioButton::clicked, this, [this] { rbMobileClick(); });
    connect(rbCertificate, &QRadioButton::clicked, this, [this] { rbCertificateClick(); });
    connect(btnLogin_GRYH, &QPushButton::clicked, this, [this] { btnLogin_GRYHClick(); });
    connect(btnLogin_DWYH, &QPushButton::clicked, this, [this] { btnLogin_DWYHClick(); });
    connect(btnPersonYZM, &QPushButton::clicked, this, [this] { btnPersonYZMClick(); });
    connect(btnReg, &QPushButton::clicked, this, [this] { btnRegClick(); });
    for (QObject* o : {static_cast<QObject*>(edtPwd_GRYH), static_cast<QObject*>(edtPwd_DWYH), static_cast<QObject*>(lblUnlocker),
                       static_cast<QObject*>(lblGetPWD), static_cast<QObject*>(lblCA),
                       static_cast<QObject*>(lblLoadCAHelp), static_cast<QObject*>(lblResetCAPsw),
                       static_cast<QObject*>(lblFindUser), static_cast<QObject*>(lblFindPwd)})
        o->installEventFilter(this);
    // A code hard to read is drawn anew by clicking any of its digits.
    for (QLabel* digit : imgNum) digit->installEventFilter(this);
    connect(btnAuthNameReg, &QPushButton::clicked, this, [this] { btnAuthNameRegClick(); });
}

bool Tfrm_Login::RealNameEvent(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusIn && o == edtPwd_GRYH) {
        edtPwd_GRYHEnter();
        return false;
    }
    if (e->type() == QEvent::FocusIn && o == edtPwd_DWYH) {
        // Only a focus the user gave starts the corner click (the click
        // itself must not start another).
        auto reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            QMetaObject::invokeMethod(this, [this] { ClickFormCorner(); }, Qt::QueuedConnection);
        return false;
    }
    if (e->type() != QEvent::MouseButtonRelease) return false;
    if (o == lblUnlocker) lblUnlockerClick();
    else if (o == lblGetPWD) lblGetPWDClick();
    else if (o == lblCA) lblCAClick();
    else if (o == lblLoadCAHelp) lblLoadCAHelpClick();
    else if (o == lblResetCAPsw) lblResetCAPswClick();
    else if (o == lblFindUser) lblFindUserClick();
    else if (o == lblFindPwd) lblFindPwdClick();
    else if (std::find(std::begin(imgNum), std::end(imgNum), o) != std::end(imgNum)) GenerateJTYZM();
    else return false;
    return true;
}

void Tfrm_Login::rbUserClick() {
    if (!rbUser->isChecked()) return;
    RealNameControlPage->setCurrentWidget(tsUser);
    RealNameControlPageChange();
}

void Tfrm_Login::rbMobileClick() {
    if (!rbMobile->isChecked()) return;
    RealNameControlPage->setCurrentWidget(tsMobile);
    RealNameControlPageChange();
}

void Tfrm_Login::rbCertificateClick() {
    if (!rbCertificate->isChecked()) return;
    RealNameControlPage->setCurrentWidget(tsCertificate);
    RealNameControlPageChange();
}

void Tfrm_Login::RealNameControlPageChange() {
    QWidget* page = RealNameControlPage->currentWidget();
    if (page == tsUser) {
        PageLogin = RealNamePageLogin(kLoginTypeDSGRCQ);
    } else if (page == tsCertificate) {
        PageLogin = RealNamePageLogin(kLoginTypeCACQ);
        const bool ready = PageLogin && PageLogin->initLogin();
        lblCA->setVisible(!ready);
        imgCATip->setVisible(!ready);
        if (ready) {
            if (auto ca = svc::QueryIntf<ICAOnlineLogin>(PageLogin)) {
                // The listener calls back on the main thread for as long as
                // the login lives; the form may be gone by then.
                QPointer<Tfrm_Login> self(this);
                ca->SetCAEvents([self] { if (self) self->GetCAInEvent(); },
                                [self] { if (self) self->GetCAOutEvent(); });
            }
        }
    }
}

void Tfrm_Login::GetCAInEvent() {
    basalt::WriteDebugLog("Tfrm_Login.GetCAInEvent");
    try {
        if (PageLogin && PageLogin->initLogin()) {
            lblCA->hide();
            imgCATip->hide();
            std::string name;
            if (auto ca = svc::QueryIntf<ICAOnlineLogin>(PageLogin)) ca->GetCANsrmc(name);
            edtName_DWYH->setText(QString::fromStdString(name));
        }
    } catch (const std::exception& e) {
        basalt::WriteLog(std::string("[Tfrm_Login.GetCAInEvent]") + e.what());
    }
    basalt::WriteDebugLog("Tfrm_Login.GetCAInEvent");
}

void Tfrm_Login::GetCAOutEvent() {
    RealNameLinkRun("GetCAOutEvent", [this] {
        lblCA->show();
        imgCATip->show();
        edtName_DWYH->clear();
    });
}

void Tfrm_Login::edtPwd_GRYHEnter() {
    if (!PageLogin) return;
    const std::string user = RealNameText(edtName_GRYH);
    if (user == LastQueriedUser || user.empty()) return;
    LastQueriedUser = user;
    basalt::SplashStatus("正在获取用户信息，请稍后");
    try {
        RealNameSplashCloser closer;
        bool flag = false;
        if (PageLogin->QueryYZMChannel(user, 0, "", flag)) {
            SmsChannel = flag;
            pnlLocalYZM->setVisible(!flag);
            btnPersonYZM->setVisible(flag);
        } else {
            basalt::WriteLog(PageLogin->GetErrMsg());
        }
    } catch (const std::exception& e) {
        basalt::WriteLog(std::string("Tfrm_Login.edtPwd_GRYHEnter err :") + e.what());
    }
    edtPwd_GRYH->setFocus();
    ClickFormCorner();
}

void Tfrm_Login::btnLogin_GRYHClick() {
    if (!PageLogin) return;
    const std::string user = RealNameText(edtName_GRYH);
    const std::string pwd = RealNameText(edtPwd_GRYH);
    if (user.empty() || pwd.empty()) {
        LoginInfoBox("请输入用户名和密码。");
        return;
    }
    if (!SmsChannel && RealNameText(edtPersonYZM) != PictureCode) {
        LoginInfoBox("验证码输入错误，请确认。");
        return;
    }
    PageLogin->SetYZM(edtPersonYZM->text().toStdString());
    basalt::SplashStatus("正在进行服务端登录校验，请稍候。");
    RealNameSplashCloser closer;
    if (PageLogin->Login(user, pwd) != 0) {
        LoginInfoBox(PageLogin->GetErrMsg());
        DoCallUpgradeControl();
        return;
    }
    TSharedCompanyList companies = PageLogin->GetCompanyList();
    if (!companies || companies->empty()) {
        LoginInfoBox("当前账号未绑定企业信息，请先绑定企业，再重新登录。");
        DoCallUpgradeControl();
        return;
    }
    if (CompleteOnlineLogin("GRYH", true)) done(QDialog::Accepted);
}

void Tfrm_Login::btnPersonYZMClick() {
    basalt::WriteDebugLog("btnPersonYZMClick");
    const std::string user = RealNameText(edtName_GRYH);
    const std::string pwd = RealNameText(edtPwd_GRYH);
    if (user.empty() || pwd.empty()) {
        LoginInfoBox("请输入用户名和密码。");
        return;
    }
    if (!PageLogin) return;
    btnPersonYZM->setEnabled(false);
    bool sent = false;
    try {
        basalt::SplashStatus("正在获取手机验证码，请稍候。");
        RealNameSplashCloser closer;
        sent = PageLogin->GetYZM(user, pwd);
    } catch (const std::exception& e) {
        basalt::WriteLog(std::string("[btnPersonYZMClick]") + e.what());
    }
    btnPersonYZM->setEnabled(true);
    if (!sent) {
        const std::string error = PageLogin->GetErrMsg();
        LoginInfoBox(error.empty() ? "手机验证码获取失败！" : error);
    } else {
        LoginInfoBox("手机验证码获取成功！");
        YZMRequestTime = QDateTime::currentDateTime();
        // The personal user's code always waits thirty seconds.
        WaitSeconds = 30;
        btnPersonYZM->setEnabled(false);
        tmrGetYZM->start();
    }
    basalt::WriteDebugLog("btnPersonYZMClick");
}

void Tfrm_Login::btnLogin_DWYHClick() {
    if (!PageLogin) return;
    const std::string pwd = RealNameText(edtPwd_DWYH);
    if (pwd.empty()) {
        LoginInfoBox("请输入您的密码。");
        return;
    }
    if (!PageLogin->initLogin()) {
        LoginInfoBox(kRealNameNoCADriver);
        return;
    }
    if (PageLogin->Login("", pwd) != 0) {
        LoginInfoBox(PageLogin->GetErrMsg());
        DoCallUpgradeControl();
        return;
    }
    // The unit user needs no company in the list.
    if (CompleteOnlineLogin("DWYH", false)) done(QDialog::Accepted);
}

void Tfrm_Login::lblUnlockerClick() {
    if (PageLogin) PageLogin->OpenUnlockPage();
}

void Tfrm_Login::lblGetPWDClick() {
    if (PageLogin) PageLogin->OpenResetPwdPage();
}

void Tfrm_Login::btnRegClick() {
    if (PageLogin) PageLogin->OpenRegisterPage();
}

void Tfrm_Login::lblCAClick() {
    RealNameLinkRun("lblCAClick", [this] {
        if (PageLogin) PageLogin->doBeforeLogin();
    });
}

void Tfrm_Login::lblLoadCAHelpClick() {
    RealNameLinkRun("lblLoadCAHelpClick", [this] {
        if (PageLogin) PageLogin->OpenCAHelpPage();
    });
}

void Tfrm_Login::lblResetCAPswClick() {
    RealNameLinkRun("lblResetCAPswClick", [this] {
        lblResetCAPsw->setEnabled(false);
        struct Enable {
            QLabel* l;
            ~Enable() { l->setEnabled(true); }
        } enable{lblResetCAPsw};
        if (!PageLogin) return;
        if (!PageLogin->initLogin())
            LoginInfoBox(kRealNameNoCADriver);
        else if (!PageLogin->OpenChangeCAPwdPage())
            LoginInfoBox(PageLogin->GetErrMsg());
    });
}

void Tfrm_Login::btnAuthNameRegClick() {
    RealNameLinkRun("btnAuthNameRegClick", [] {
        if (auto login = GetPrivilegeOnlineLogin()) login->OpenRegisterPage();
    });
}

void Tfrm_Login::lblFindUserClick() {
    RealNameLinkRun("lblFindUserClick", [] {
        if (auto login = GetPrivilegeOnlineLogin()) login->OpenFindUserPage();
    });
}

void Tfrm_Login::lblFindPwdClick() {
    // Not while a login of the main page is running.
    if (imgbtn_login->isVisible() && !imgbtn_login->isEnabled()) return;
    RealNameLinkRun("lblFindPwdClick", [this] {
        auto login = GetPrivilegeOnlineLogin();
        if (!login) return;
        if (auto params = svc::QueryIntf<IOnlineLoginParams>(login)) {
            const std::string user = RealNameText(edtOperatorID);
            const std::string pwd = edtOperatorPwd->text().toStdString();
            QPointer<Tfrm_Login> self(this);
            if (!params->SetLoginParams(user, pwd, [self](int kind, const std::string& text, int) {
                    if (self) self->FindPasswordCallback(kind, text);
                }))
                return;
        }
        login->OpenFindPwdPage();
    });
}

void Tfrm_Login::FindPasswordCallback(int kind, const std::string& text) {
    if (kind != 1) return;
    LoginInfoBox(text);
    if (edtOperatorID->isEnabled()) edtOperatorID->setFocus();
}

bool Tfrm_Login::CompleteOnlineLogin(const std::string& modeName, bool withUserName) {
    const std::string json = PageLogin->GetCompanyListJson();
    portal::TDataVO* frame = basalt::GetMainFrameDataVO();
    frame->setStringParameter("onLineLoinQyList", json);
    WriteStrToFile(basalt::GetAppPath() + "Data/loginQylist.json", json);
    TSharedCompanyList companies = PageLogin->GetCompanyList();
    frame->setIntParameter("onLineLoinQyCount", companies ? static_cast<int32_t>(companies->size()) : 0);
    const std::string serverUser = PageLogin->GetLoginUserName();
    frame->setStringParameter("AuthLoginCZY", withUserName ? serverUser : std::string());
    basalt::WriteDebugLog("onLineLoinQyList:" + json);
    // The server's user works as the local operator of that name; it never
    // becomes the installation's system account.
    TOperatorInfo record;
    ClearRecord(record);
    bool found = false;
    if (!serverUser.empty()) {
        TPrivilegeMgr mgr(account_);
        found = mgr.Operators().GetOperatorInfo(serverUser, record) && !record.base.systemUser;
    }
    if (!found) {
        LoginInfoBox("获取操作员信息出错，可能该操作员不存在！");
        return false;
    }
    Record = record;
    OperatorCode = record.base.account.Get();
    SaveLoginMode();
    SetLoginUserConfigParam("LoginInfo", "AuthMode", modeName);
    return true;
}

}  // namespace keelhub

namespace keelhub {

bool Tfrm_Login::MobilePageActive() const {
    return LoginControlPage->isVisibleTo(this) && LoginControlPage->currentWidget() == tsAuthLogin &&
           RealNameControlPage->currentWidget() == tsMobile;
}

QLineEdit* Tfrm_Login::OnlineUserEdit() const { return MobilePageActive() ? edtMobileNo : edtOperatorID; }
QLineEdit* Tfrm_Login::OnlinePwdEdit() const { return MobilePageActive() ? edtMobilePwd : edtOperatorPwd; }
QLineEdit* Tfrm_Login::OnlineYZMEdit() const { return MobilePageActive() ? edtMobileYZM : edtYZM; }

}  // namespace keelhub
