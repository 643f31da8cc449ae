// The mobile number confirmation (see phone_confirm.h).
#include "portal/modules/companyinfo/phone_confirm.h"

#include <QEvent>
#include <QRegularExpressionValidator>
#include <sstream>

#include "contracts/services/interface.h"
#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/company_service.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/companyinfo/companyinfo_common.h"
#include "platform/ciphers/cfg_file.h"

namespace keelhub {

namespace {

// Number() reads this text as an empty field. The validator pattern of edtPhone spells it out
// again as an alternative, so a new wording has to go into both.
constexpr const char* kPhonePlaceholder = "请输入手机号码";
// Seconds a sent code stays usable. It feeds the countdown on the button and the single-shot timer
// that lifts clickLock_; the refusal text in btnGetValidCodeClick has the 60 written out.
constexpr int kCodeLife = 60;

// A missing user object gives the same empty string as a missing value, so callers need no null
// check.
std::string UserValue(const char* key) {
    const portal::TDataVO* user = basalt::GetUserInfoVO();
    return user ? user->getStringParameter(key, "") : std::string();
}

// An empty string passes, so both callers test for emptiness first.
bool AllDigits(const std::string& s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Closes of the dialog this month.
void CountClose() {
    // A missing or unreadable counter counts as 0, so the first close stores 1. RunPhoneVerify
    // sets it back to 0 in a new month and shows nothing once it has reached 3.
    const int n = winsys::StrToIntDef(GetUserConfigParam("sjyz", "sjyzNumber", "0"), 0);
    SetUserConfigParam("sjyz", "sjyzNumber", std::to_string(n + 1));
}

// The counting sits in a subclass so that only the dialog opened by RunPhoneVerify uses up one of
// the month's showings; a plain Tfrm_ConfirmPhone counts nothing.
class TCountedConfirmPhone : public Tfrm_ConfirmPhone {
public:
    using Tfrm_ConfirmPhone::Tfrm_ConfirmPhone;
    // In Qt both accept() and reject() end in done(), and closing the window goes through
    // reject(). Saving, postponing and the window's close button therefore each add one.
    void done(int r) override {
        CountClose();
        Tfrm_ConfirmPhone::done(r);
    }
};

}  // namespace

Tfrm_ConfirmPhone::Tfrm_ConfirmPhone(QWidget* owner) : kit::Tfrm_CustomDlgNew(owner) {
    setObjectName("frm_ConfirmPhone");
    SetSysTitle(QString::fromUtf8("数据安全设置——确认手机号"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    SetClientSize(420, 220);
    auto* note = new QLabel(
        QString::fromUtf8("下方为注册预留的手机号，为了您的办税数据安全，请确认或修改为您真实手机号。"), pnl_client);
    note->setWordWrap(true);
    note->setGeometry(20, 10, 380, 40);
    auto* lblPhone = new QLabel(QString::fromUtf8("手机号："), pnl_client);
    lblPhone->setGeometry(20, 62, 80, 24);
    edtPhone = new QLineEdit(pnl_client);
    edtPhone->setObjectName("edtPhone");
    edtPhone->setGeometry(100, 62, 180, 24);
    // The pattern lets in digits, nothing at all, or the whole placeholder that eventFilter
    // writes. The length is left to the two button handlers.
    edtPhone->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromUtf8("([0-9]*|请输入手机号码)")), edtPhone));
    edtPhone->installEventFilter(this);
    btnGetValidCode = new QPushButton(QString::fromUtf8("获取验证码"), pnl_client);
    btnGetValidCode->setObjectName("btnGetValidCode");
    btnGetValidCode->setGeometry(290, 62, 100, 24);
    // Push buttons in a Qt dialog are auto-default, so Enter would press this one while it has the
    // focus. Enter belongs to btnSave.
    btnGetValidCode->setAutoDefault(false);
    lblValidCode = new QLabel(QString::fromUtf8("验证码："), pnl_client);
    lblValidCode->setGeometry(20, 96, 80, 24);
    edtValidCode = new QLineEdit(pnl_client);
    edtValidCode->setObjectName("edtValidCode");
    edtValidCode->setGeometry(100, 96, 180, 24);
    edtValidCode->setMaxLength(6);
    btnSave = new QPushButton(QString::fromUtf8("保存"), pnl_client);
    btnSave->setObjectName("btnSave");
    btnSave->setGeometry(100, 150, 90, 28);
    btnSave->setDefault(true);
    btnCancel = new QPushButton(QString::fromUtf8("稍后再修改"), pnl_client);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setGeometry(210, 150, 100, 28);
    btnCancel->setAutoDefault(false);
    tmrValidate = new QTimer(this);
    tmrValidate->setInterval(1000);
    tmrClick = new QTimer(this);
    tmrClick->setInterval(kCodeLife * 1000);
    tmrClick->setSingleShot(true);
    connect(btnGetValidCode, &QPushButton::clicked, this, [this] { btnGetValidCodeClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(tmrValidate, &QTimer::timeout, this, [this] { tmrValidateTimer(); });
    connect(tmrClick, &QTimer::timeout, this, [this] { clickLock_ = false; });
    connect(edtPhone, &QLineEdit::textChanged, this, [this] { PhoneChanged(); });

    // orgPhone_ has to be filled before edtPhone: setText emits textChanged, and PhoneChanged
    // compares the field with orgPhone_.
    orgPhone_ = UserValue("DHHM");
    userName_ = UserValue("XM");
    userID_ = UserValue("USERID");
    operatorCode_ = UserValue("CZY_DM");
    edtPhone->setText(QString::fromStdString(orgPhone_));
    edtPhone->selectAll();
    edtPhone->setFocus();
    // With an empty registered number the setText above changes nothing and emits nothing, so the
    // code controls get their first visibility from this call.
    PhoneChanged();
}

std::string Tfrm_ConfirmPhone::Number() const {
    const std::string text = winsys::Trim(edtPhone->text().toStdString());
    return text == kPhonePlaceholder ? std::string() : text;
}

void Tfrm_ConfirmPhone::PhoneChanged() {
    // Typing the registered number back hides the code controls again. btnSaveClick takes their
    // visibility as its test for a changed number.
    const bool changed = Number() != orgPhone_;
    for (QWidget* w : std::initializer_list<QWidget*>{btnGetValidCode, lblValidCode, edtValidCode}) w->setVisible(changed);
}

bool Tfrm_ConfirmPhone::eventFilter(QObject* o, QEvent* e) {
    if (o == edtPhone && e->type() == QEvent::FocusIn && edtPhone->text() == QString::fromUtf8(kPhonePlaceholder)) {
        edtPhone->clear();
        edtPhone->setStyleSheet("");
    } else if (o == edtPhone && e->type() == QEvent::FocusOut && edtPhone->text().trimmed().isEmpty()) {
        // To Number() the placeholder is still an empty field, so nothing has changed and
        // PhoneChanged need not run.
        const QSignalBlocker quiet(edtPhone);
        edtPhone->setText(QString::fromUtf8(kPhonePlaceholder));
        edtPhone->setStyleSheet("color: #CCCCCC;");
    }
    return kit::Tfrm_CustomDlgNew::eventFilter(o, e);
}

bool Tfrm_ConfirmPhone::btnGetValidCodeClick() {
    const std::string number = Number();
    if (number.empty() || number.size() != 11 || !AllDigits(number)) {
        basalt::InfoMsgBox(number.empty() ? "手机号码不能为空。" : "手机号码输入不正确，请重新输入。");
        edtPhone->setFocus();
        return false;
    }
    if (clickLock_) {
        basalt::InfoMsgBox("60秒内只能获取一次验证码。");
        return false;
    }
    // Runs from the request on, whether or not it succeeds. clickLock_ is set only on success, so
    // after a failure the user may ask again at once.
    tmrClick->start();
    basalt::SplashStatus("正在获取验证码，请稍候...");
    std::string params = portal::SetFuncParamsValue("", "mobile", number);
    params = portal::SetFuncParamsValue(params, "YZMType", "0");
    int result = kSmsGatewayDown;
    try {
        result = GetOrvixAccountImp()->GetMobileYZM(params);
    } catch (...) {
        // An exception becomes a nonzero result, so the splash is still closed and the failure is
        // reported below instead of leaving the click handler.
        result = -1;
    }
    basalt::CloseSplash();
    if (result == 0) {
        // countdown_ is also the life of the code: btnSaveClick refuses to save once it is back at
        // 0.
        countdown_ = kCodeLife;
        clickLock_ = true;
        tmrValidate->start();
        btnGetValidCode->setEnabled(false);
        btnGetValidCode->setStyleSheet("color: #878787;");
        btnGetValidCode->setText(QString::fromUtf8("剩余%1秒").arg(countdown_));
        return true;
    }
    countdown_ = 0;
    if (result == kSmsGatewayDown) {
        basalt::InfoMsgBox("获取验证码错误，请下次获取。");
        reject();
    } else {
        basalt::InfoMsgBox("验证码获取失败，请稍后重试。", 0x10);
    }
    return false;
}

void Tfrm_ConfirmPhone::tmrValidateTimer() {
    // From 60 the first tick shows 59; the sixtieth reaches 0, stops the timer and frees the
    // button.
    --countdown_;
    if (countdown_ > 0) {
        btnGetValidCode->setText(QString::fromUtf8("剩余%1秒").arg(countdown_));
        return;
    }
    countdown_ = 0;
    tmrValidate->stop();
    btnGetValidCode->setEnabled(true);
    btnGetValidCode->setStyleSheet("color: #F4A41E;");
    btnGetValidCode->setText(QString::fromUtf8("获取验证码"));
}

bool Tfrm_ConfirmPhone::btnSaveClick() {
    // isVisibleTo tells whether the field would show together with the dialog, so the test also
    // works before the dialog is on screen. Hidden means the number is still the registered one.
    if (!edtValidCode->isVisibleTo(this)) {
        basalt::InfoMsgBox("请确认或修改为您的真实手机号。");
        return false;
    }
    const std::string number = Number();
    if (number.empty() || number.size() != 11 || !AllDigits(number)) {
        basalt::InfoMsgBox(number.empty() ? "手机号码不能为空。" : "手机号码输入不正确，请重新输入。");
        edtPhone->setFocus();
        return false;
    }
    const std::string code = winsys::Trim(edtValidCode->text().toStdString());
    if (code.empty()) {
        basalt::InfoMsgBox("请输入验证码。");
        edtValidCode->setFocus();
        return false;
    }
    // Only the age of the code is judged here. The code travels with the number to the service,
    // and any nonzero result counts as a refusal that leaves the dialog open.
    if (countdown_ <= 0) {
        basalt::InfoMsgBox("验证码已经过期，请重新获取。");
        return false;
    }
    std::string params;
    auto service = svc::Ref<ICompanyInterface>::Attach(NewCompanyMgrService());
    const int result = service->ModifyBsyUser(userID_, number, code, userName_, operatorCode_, "", params);
    if (result == 0) {
        basalt::InfoMsgBox("手机号码认证成功。");
        accept();
        return true;
    }
    basalt::InfoMsgBox("手机号码认证失败。", 0x10);
    basalt::WriteDebugLog("ModifyBsyUser Err iRet:" + std::to_string(result) + ",Param:" + params);
    return false;
}

bool IsPlaceholderPhone(const std::string& phone) {
    const std::string file = basalt::GetAppPath() + "Configs/Phone.app";
    std::string plain, message;
    try {
        if (ciphers::LoadEncryptedCfgFile(file, plain, message) != 1) {
            // A missing list is an ordinary case and is not logged. It is recognised by its exact
            // message text, which has to match what LoadEncryptedCfgFile reports.
            if (message != "该文件不存在！") basalt::WriteDebugLog("解密文件失败 File:" + file + ",err:" + message);
            return false;
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("解密文件失败 LoadEncryptConfig Err: ") + e.what());
        return false;
    }
    // Without this an empty number would match a blank line of the list.
    if (phone.empty()) return false;
    std::istringstream lines(plain);
    std::string line;
    while (std::getline(lines, line)) {
        // getline stops at the line feed, so a list with Windows line ends leaves a carriage
        // return that would make the comparison fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (winsys::SameText(line, phone)) return true;
    }
    return false;
}

bool RunPhoneVerify(const QDate& today, const std::function<void(Tfrm_ConfirmPhone&)>& show) {
    // Tested first, so for a user with an ordinary number the "sjyz" settings are neither read nor
    // written.
    if (!IsPlaceholderPhone(UserValue("DHHM"))) return false;
    const std::string day = today.toString("yyyy-MM-dd").toStdString();
    std::string last = GetUserConfigParam("sjyz", "sjyzTime", "2016-01-01");
    if (last != day) {
        SetUserConfigParam("sjyz", "sjyzTime", day);
        // The first seven characters are year and month. A new day in the same month keeps the
        // count of closes; a new month starts it again at 0.
        if (last.substr(0, 7) != day.substr(0, 7)) SetUserConfigParam("sjyz", "sjyzNumber", "0");
        last = GetUserConfigParam("sjyz", "sjyzTime", "2016-01-01");
    }
    // Characters 8 and 9 of yyyy-MM-dd are the day: a text ending in "-18" gives 18, the first day
    // that passes. A text shorter than ten characters gives 0, and no dialog is shown.
    const int dayOfMonth = winsys::StrToIntDef(last.size() >= 10 ? last.substr(8, 2) : std::string(), 0);
    const int closes = winsys::StrToIntDef(GetUserConfigParam("sjyz", "sjyzNumber", "0"), 0);
    if (dayOfMonth <= 17 || closes >= 3) return false;
    TCountedConfirmPhone dialog;
    // An empty function means the ordinary modal run. The result true says that the dialog was
    // shown, not that a number was saved.
    if (show)
        show(dialog);
    else
        dialog.ShowModal();
    return true;
}

}  // namespace keelhub
