// The personal information window (see operator_info_form.h).
#include "portal/modules/admin/operator_info_form.h"

#include <QEvent>
#include <QFile>
#include <QRegularExpressionValidator>

#include <algorithm>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "portal/modules/admin/admin_common.h"
#include "portal/modules/admin/role_word.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/login/session.h"

namespace keelhub {
namespace {

// Shows the logged-in operator's record in a form and writes the edited copy back. The constructor
// builds the widgets, reads the settings and loads record_; the first showEvent fills the edits
// from it. Typing in the phone edit sets phoneChanged_, from which CodeRequired and CodeRow decide
// whether a text-message code is wanted. btn_verifyphoneClick asks for that code and starts the
// wait that tmr1Timer counts down through sendTime_ and wait_. tbtnSaveClick runs Checked,
// confirms the code, saves, and replaces record_ after the save has succeeded.
constexpr int kSmsGatewayUnavailable = 80412123;
// Seconds: both the upper limit of the wait between two code requests and the value used when the
// service names none.
constexpr int kLongestWait = 60;
constexpr const char* kPasswordChangeFunc = "01003-01-02-00-00";
const char* const kPhonePlaceholder = "请输入手机号";

std::string InfoSubAppParam(const char* key, const char* def) {
    std::string app;
    basalt::GetCurSubAppCode(app);
    return basalt::GetSubAppIndividuationParam(app, key, def);
}

QLabel* InfoLabel(QWidget* parent, const char* text, int x, int y, int w = 90) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setGeometry(x, y, w, 24);
    return l;
}

QLineEdit* InfoEdit(QWidget* parent, const char* name, int y, int maxLength, int w = 220) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(130, y, w, 24);
    e->setMaxLength(maxLength);
    return e;
}

QLabel* Mark(QWidget* parent, int y) {
    auto* l = new QLabel("*", parent);
    l->setGeometry(118, y, 10, 24);
    l->setStyleSheet("color: red;");
    return l;
}

// The region lines; with a static area code only the first line and the
// lines of that area stay.
QStringList CantonLines() {
    QStringList lines;
    QFile file(QString::fromStdString(basalt::GetAppPath() + "AppComs/Dmzd/CantonCode.dat"));
    // Without the file the list stays empty, the combo box has no current text, and a save then
    // writes an empty region code.
    if (!file.open(QIODevice::ReadOnly)) return lines;
    const QByteArray bytes = file.readAll();
    std::string text(bytes.constData(), static_cast<size_t>(bytes.size()));
    // The bytes are converted only when they are not valid UTF-8, so a file in either encoding
    // ends up as UTF-8 text.
    if (!winsys::IsValidUtf8(text)) text = winsys::GbkToUtf8(text);
    for (const QString& l : QString::fromStdString(text).split('\n')) {
        const QString line = QString(l).remove('\r');
        if (!line.trimmed().isEmpty()) lines << line;
    }
    const QString area = QString::fromStdString(basalt::GetOrvixStaticParam("Areacode", ""));
    if (!area.isEmpty())
        for (int i = static_cast<int>(lines.size()) - 1; i >= 1; --i)
            if (!lines[i].startsWith(area)) lines.removeAt(i);
    return lines;
}

}  // namespace

Tfrm_OperatorInfo::Tfrm_OperatorInfo(QWidget* parent) : TAdminPage(parent) {
    setObjectName("frm_OperatorInfo");
    setWindowTitle(QString::fromUtf8("基本信息"));
    resize(560, 420);
    tbtnSave = AddToolButton("保存", 4);
    tbtnSave->setObjectName("tbtnSave");
    QWidget* page = pnlClient;
    auto* note = new QLabel(QString::fromUtf8("请如实填写下面的个人基本信息，这些信息将有助于更好为您服务。"), page);
    note->setGeometry(20, 10, 500, 24);
    InfoLabel(page, "用户代码： ", 30, 44);
    lbl_user = InfoLabel(page, "", 130, 44, 220);
    lbl_user->setObjectName("lbl_user");
    lbl1 = InfoLabel(page, RoleWordMerged(RoleWord()) ? "岗位：" : "角色：", 30, 76);
    lbl_js = InfoLabel(page, "", 130, 76, 220);
    lbl_js->setObjectName("lbl_js");
    InfoLabel(page, "姓名： ", 30, 108);
    Mark(page, 108);
    edtBsymc = InfoEdit(page, "edtBsymc", 108, 30);
    InfoLabel(page, "手机： ", 30, 140);
    lblPhoneMark = Mark(page, 140);
    edt_Phone = InfoEdit(page, "edt_Phone", 140, 11);
    // Digits, "," and "-" only.
    edt_Phone->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9,\\-]*"), edt_Phone));
    // eventFilter needs this to see the edit's focus changes, which put the hint in and take it
    // out.
    edt_Phone->installEventFilter(this);
    btn_verifyphone = new QPushButton(QString::fromUtf8("获取验证码"), page);
    btn_verifyphone->setObjectName("btn_verifyphone");
    btn_verifyphone->setGeometry(360, 140, 100, 24);
    btn_verifyphone->setAutoDefault(false);
    lblYzm = InfoLabel(page, "验证码： ", 30, 172);
    lblYzmMark = Mark(page, 172);
    edt_yzm = InfoEdit(page, "edt_yzm", 172, 6, 100);
    lblGayWayErrTips = new QLabel(page);
    lblGayWayErrTips->setObjectName("lblGayWayErrTips");
    lblGayWayErrTips->setGeometry(240, 166, 300, 36);
    lblGayWayErrTips->setStyleSheet("color: red;");
    lblGayWayErrTips->setWordWrap(true);
    lblGayWayErrTips->hide();
    Label7 = new QLabel(QString::fromUtf8("<a href=\"#\">修改用户登录密码</a>"), page);
    Label7->setObjectName("Label7");
    Label7->setGeometry(130, 210, 160, 24);
    // Kept and written back, not shown.
    edtSfzh = InfoEdit(page, "edtSfzh", 250, 18);
    edtSfzh->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9A-Za-z@\\-]*"), edtSfzh));
    cbxCantonCode = new QComboBox(page);
    edtBsyBGDZ = InfoEdit(page, "edtBsyBGDZ", 290, 200);
    for (QWidget* w : {static_cast<QWidget*>(edtSfzh), static_cast<QWidget*>(cbxCantonCode),
                       static_cast<QWidget*>(edtBsyBGDZ)})
        w->hide();
    tmr1 = new QTimer(this);
    // Two ticks a second, so a slightly late tick does not make the countdown skip a number.
    tmr1->setInterval(500);

    // Version type "50" overrides both parameters: the phone is then verified and may not be
    // empty. For other types each parameter decides, and both count as "1" when not set.
    verifyPhone_ = InfoSubAppParam("VerifyPhone", "1") == "1" || basalt::GetAppVerTypeCode() == "50";
    allowEmptyPhone_ = InfoSubAppParam("AllowEmptyPhone", "1") == "1" && basalt::GetAppVerTypeCode() != "50";
    codeType_ = static_cast<int>(winsys::StrToInt64Def(InfoSubAppParam("PhoneVerifyType", "0"), 0));
    cbxCantonCode->addItems(CantonLines());
    if (cbxCantonCode->count() > 0) cbxCantonCode->setCurrentIndex(0);
    ClearRecord(record_);
    // Without company information an empty QYID is passed on. The record is loaded here but not
    // put into the edits until showEvent.
    const portal::TDataVO* company = basalt::GetCompanyInfoVO();
    TOperatorMgr().GetOperatorInfo(basalt::GetCurUserInfo().userName, record_,
                                   company ? company->getStringParameter("QYID", "") : std::string());

    connect(tbtnSave, &QPushButton::clicked, this, [this] { tbtnSaveClick(); });
    connect(btn_verifyphone, &QPushButton::clicked, this, [this] { btn_verifyphoneClick(); });
    connect(tmr1, &QTimer::timeout, this, [this] { tmr1Timer(); });
    // textEdited reports typing but not setText, so filling the edit or showing the hint does not
    // mark the number as changed.
    connect(edt_Phone, &QLineEdit::textEdited, this, [this] { PhoneEdited(); });
    connect(Label7, &QLabel::linkActivated, this, [] {
        portal::TParamsBuffer buffer("", portal::kExportBufferSize);
        if (!buffer.Data() || !basalt::ExecuteFunc(nullptr, kPasswordChangeFunc, buffer.Data(), portal::kExportBufferSize))
            basalt::InfoMsgBox("密码修改未能打开：功能点[" + std::string(kPasswordChangeFunc) + "]无法执行。");
    });
    for (QLineEdit* e : {edtBsymc, edt_Phone, edt_yzm})
        connect(e, &QLineEdit::returnPressed, this, [this] { tbtnSaveClick(); });
}

void Tfrm_OperatorInfo::showEvent(QShowEvent* e) {
    TAdminPage::showEvent(e);
    // The text of lbl_user serves as the "already filled" mark, so showing the page again keeps
    // what the operator has typed.
    if (!lbl_user->text().isEmpty()) return;  // filled once
    lbl_user->setText(AdminQ(AdminUser("CZY_DM")));
    lbl_js->setText(AdminQ(AdminUser("JSM_MC")));
    std::string name = record_.person.name.Get();
    if (name.empty()) name = record_.base.accountName.Get();
    edtBsymc->setText(AdminQ(name));
    edtSfzh->setText(AdminQ(record_.person.IDCard.Get()));
    const QString region = AdminQ(record_.person.regionCode.Get());
    // Takes the first entry that contains the stored code; if none does, the first entry set by
    // the constructor stays selected.
    for (int i = 0; !region.isEmpty() && i < cbxCantonCode->count(); ++i)
        if (cbxCantonCode->itemText(i).contains(region)) {
            cbxCantonCode->setCurrentIndex(i);
            break;
        }
    edtBsyBGDZ->setText(AdminQ(record_.person.address.Get()));
    // Trimmed like the result of Phone(), so that PhoneEdited compares the two on equal terms.
    savedPhone_ = winsys::Trim(record_.person.mobile.Get());
    edt_Phone->setText(AdminQ(savedPhone_));
    if (savedPhone_.empty()) ShowPlaceholder();
    phoneChanged_ = false;
    // Must follow the filling of the phone edit, because CodeRow looks at whether the phone is
    // empty.
    CodeRow(false);
    edtBsymc->setFocus();
}

// Imitates a placeholder with real text in the edit: focus removes the hint, and leaving the edit
// blank brings it back. The event is still passed on, so the edit handles its focus as usual.
bool Tfrm_OperatorInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edt_Phone && event->type() == QEvent::FocusIn && placeholder_) {
        placeholder_ = false;
        edt_Phone->clear();
        edt_Phone->setStyleSheet("color: black;");
    } else if (watched == edt_Phone && event->type() == QEvent::FocusOut && edt_Phone->text().trimmed().isEmpty()) {
        ShowPlaceholder();
    }
    return TAdminPage::eventFilter(watched, event);
}

// The hint holds characters the validator does not accept, so the validator is taken off for
// setText and a new one is set afterwards. From here on edt_Phone->text() returns the hint, which
// is why other code must read the number through Phone().
void Tfrm_OperatorInfo::ShowPlaceholder() {
    const QSignalBlocker quiet(edt_Phone);
    edt_Phone->setValidator(nullptr);
    edt_Phone->setText(QString::fromUtf8(kPhonePlaceholder));
    edt_Phone->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9,\\-]*"), edt_Phone));
    edt_Phone->setStyleSheet("color: grey;");
    placeholder_ = true;
}

std::string Tfrm_OperatorInfo::Phone() const {
    return placeholder_ ? std::string() : winsys::Trim(edt_Phone->text().toStdString());
}

// An empty number is valid only where allowEmptyPhone_ permits it. Otherwise the length alone
// decides: 11 characters pass, 10 do not; the edit's validator limits which characters can be
// typed.
bool Tfrm_OperatorInfo::PhoneValid() const {
    if (PhoneEmpty()) return allowEmptyPhone_;
    return Phone().size() == 11;
}

// Removing the number needs no code where an empty phone is allowed, since there is nothing to
// confirm; any other change does while verifyPhone_ is on.
bool Tfrm_OperatorInfo::CodeRequired() const {
    return verifyPhone_ && phoneChanged_ && !(PhoneEmpty() && allowEmptyPhone_);
}

void Tfrm_OperatorInfo::CodeRow(bool show) {
    btn_verifyphone->setVisible(show);
    const bool hideAll = allowEmptyPhone_ && PhoneEmpty();
    if (hideAll) btn_verifyphone->hide();
    // isVisibleTo gives the button's state relative to this page, so the result is right even
    // while the page itself is not on the screen. The marks, the label and the code edit then
    // follow the button.
    const bool row = btn_verifyphone->isVisibleTo(this) && !hideAll;
    for (QWidget* w : {static_cast<QWidget*>(lblPhoneMark), static_cast<QWidget*>(lblYzmMark),
                       static_cast<QWidget*>(lblYzm), static_cast<QWidget*>(edt_yzm)})
        w->setVisible(row);
}

void Tfrm_OperatorInfo::PhoneEdited() {
    // Compared with the saved number at each edit, so typing the old number back clears the flag
    // and hides the code row again.
    phoneChanged_ = Phone() != savedPhone_;
    CodeRow(verifyPhone_ && phoneChanged_);
    lblGayWayErrTips->hide();
}

void Tfrm_OperatorInfo::btn_verifyphoneClick() {
    // PhoneValid accepts an empty number where that is allowed, but no code can be sent to one,
    // hence the second test.
    if (!PhoneValid() || PhoneEmpty()) {
        basalt::InfoMsgBox("请填入正确的手机号码");
        edt_Phone->setFocus();
        return;
    }
    std::string params = portal::SetFuncParamsValue("", "mobile", Phone());
    params = portal::SetFuncParamsValue(params, "YZMType", std::to_string(codeType_));
    // params carries the request in and the answer out: the code's values and the error text are
    // read from the same string afterwards.
    const int result = GetOrvixAccountImp()->GetMobileYZM(params);
    if (result == 0) {
        lblGayWayErrTips->hide();
        codeValue_ = portal::GetFuncParamsValue(params, "YZMValue");
        // An answer of 30 gives a wait of 30 seconds, 120 is cut to 60, and a missing or
        // unreadable value becomes 60. Zero or less ends the wait at the first tick.
        const int given = static_cast<int>(winsys::StrToInt64Def(portal::GetFuncParamsValue(params, "YZMYHQ"), kLongestWait));
        wait_ = std::min(given, kLongestWait);
        sendTime_ = QDateTime::currentDateTime();
        tmr1->start();
        // Stays disabled until tmr1Timer finds the wait over or a save succeeds.
        btn_verifyphone->setEnabled(false);
        return;
    }
    if (result == kSmsGatewayUnavailable) {
        // No code can come: the new number cannot be confirmed, so it is
        // not saved until a code arrives.
        edt_yzm->clear();
        // phoneChanged_ is left as it is and the code edit is now empty, so Checked keeps refusing
        // the save while CodeRequired holds.
        lblGayWayErrTips->setText(QString::fromUtf8("无法获取验证码：短信网关暂时无法发送，\n新的手机号码需验证后才能保存，请稍后再试。"));
        lblGayWayErrTips->show();
        basalt::InfoMsgBox("无法获取验证码：短信网关暂时无法发送。新的手机号码需验证后才能保存，请稍后再试。");
        return;
    }
    basalt::InfoMsgBox(portal::GetFuncParamsValue(params, "ResultMsgStr"));
}

// Works from the clock and not from a count of ticks, so delayed ticks do not lengthen the wait.
// With wait_ 60 and 12 seconds gone the button shows 48; max keeps a late tick from showing a
// negative number.
void Tfrm_OperatorInfo::tmr1Timer() {
    const int elapsed = static_cast<int>(sendTime_.secsTo(QDateTime::currentDateTime()));
    btn_verifyphone->setText(AdminQ(FillWords("剩余%s秒", {std::to_string(std::max(wait_ - elapsed, 0))})));
    if (elapsed >= wait_) {
        tmr1->stop();
        btn_verifyphone->setText(QString::fromUtf8("获取验证码"));
        btn_verifyphone->setEnabled(true);
    }
}

// Returns the text to show for the first failed check, with the focus set to its edit, or an empty
// string when the form may be saved.
std::string Tfrm_OperatorInfo::Checked() {
    if (winsys::Trim(edtBsymc->text().toStdString()).empty()) {
        edtBsymc->setFocus();
        return "姓名不能为空！";
    }
    // An unchanged number is not tested, so a stored one of another length does not block a change
    // of name.
    if (verifyPhone_ && phoneChanged_ && !PhoneValid()) {
        edt_Phone->setFocus();
        return "请填写正确的手机号码！";
    }
    // Tests only that something was typed; whether the code is right is settled by CheckMobileYZM
    // in tbtnSaveClick.
    if (CodeRequired() && winsys::Trim(edt_yzm->text().toStdString()).empty()) {
        edt_yzm->setFocus();
        return "请输入6位验证码！";
    }
    return {};
}

bool Tfrm_OperatorInfo::tbtnSaveClick() {
    const std::string refused = Checked();
    if (!refused.empty()) {
        basalt::InfoMsgBox(refused);
        return false;
    }
    // Edits go into a copy, so a refused code or a failed save leaves record_ as loaded, and
    // fields without an edit here are written back with their loaded values.
    TOperatorInfo record = record_;
    const std::string name = edtBsymc->text().toStdString();
    record.base.accountName.Set(name);
    record.person.name.Set(name);
    record.person.IDCard.Set(edtSfzh->text().toStdString());
    const std::string region = cbxCantonCode->currentText().toStdString();
    // Keeps the first four bytes of the entry, so "330100 x" is stored as "3301". An empty choice
    // or an entry that begins with "－" stores no region.
    record.person.regionCode.Set(region.empty() || region.rfind("－", 0) == 0 ? std::string() : region.substr(0, 4));
    record.person.address.Set(edtBsyBGDZ->text().toStdString());
    record.person.mobile.Set(Phone());
    std::string message;
    if (CodeRequired()) {
        // The code is checked with the service that sent it before the
        // number is stored.
        const std::string code = winsys::Trim(edt_yzm->text().toStdString());
        std::string check = portal::SetFuncParamsValue("", "mobile", Phone());
        check = portal::SetFuncParamsValue(check, "mobileYzm", code);
        if (GetOrvixAccountImp()->CheckMobileYZM(check) != 0) {
            basalt::InfoMsgBox(FillWords("个人基础信息设置失败，详细错误为：%s",
                                         {portal::GetFuncParamsValue(check, "ResultMsgStr")}));
            edt_yzm->setFocus();
            return false;
        }
        // The confirmed code also travels with the save; message then comes back with the
        // service's error text if the save fails.
        message = portal::SetFuncParamsValue(message, "PhoneYZM", code);
    }
    TPrivilegeMgr privileges;
    if (!privileges.Operators().SaveOperator(record, {}, false, message)) {
        basalt::InfoMsgBox(FillWords("个人基础信息设置失败，详细错误为：%s",
                                     {portal::GetFuncParamsValue(message, "ResultMsgStr")}));
        return false;
    }
    // Reached only after a successful save, so record_ and the global user information do not get
    // values the service refused.
    record_ = record;
    privileges.SetGlobalUserInfo(record_, false);
    basalt::InfoMsgBox("个人基础信息设置成功！");
    // Ends a countdown still running, so that a code for another number can be requested at once.
    tmr1->stop();
    btn_verifyphone->setText(QString::fromUtf8("获取验证码"));
    btn_verifyphone->setEnabled(true);
    codeValue_.clear();
    edt_yzm->clear();
    // The number just saved becomes the one PhoneEdited compares with, so the next change needs a
    // code of its own.
    savedPhone_ = record_.person.mobile.Get();
    phoneChanged_ = false;
    CodeRow(false);
    return true;
}

Tfrm_OperatorInfo* CreateOperatorInfoForm() {
    auto* form = new Tfrm_OperatorInfo(nullptr);
    // Has to follow the constructor, so create the form through this function and not with new
    // alone. The form has no parent that would delete it.
    form->CompleteConstruction();
    return form;
}

}  // namespace keelhub
