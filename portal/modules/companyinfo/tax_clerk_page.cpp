// The tax clerk's page (see tax_clerk_page.h).
#include "portal/modules/companyinfo/tax_clerk_page.h"

#include <QEvent>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <algorithm>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_list_mgr.h"
#include "portal/modules/companyinfo/companyinfo_common.h"
#include "portal/modules/proc/shell_window.h"
#include "portal/modules/company/orvix_account.h"
#include "portal/modules/guide/guide_lists.h"

namespace keelhub {

namespace {

// CurrentPhone reads this text as an empty field. The validator pattern of edt_Phone repeats it,
// so the two have to stay alike.
constexpr const char* kPhoneHint = "请输入手机号";
// Both the upper limit and the fallback, in seconds, for the wait before another code can be
// requested.
constexpr int kMaxCountdown = 60;

QLineEdit* ClerkField(QWidget* page, int row, const char* caption, const char* name, bool required) {
    return PageField(page, row, caption, name, required, 100, 200);
}

}  // namespace

Tfrm_Bsyxxsz::Tfrm_Bsyxxsz(QWidget* parent) : TAdminPage(parent), clock_([] { return QDateTime::currentDateTime(); }) {
    setObjectName("frm_Bsyxxsz");
    setWindowTitle(QString::fromUtf8("办税员信息"));
    resize(560, 420);
    tbtnSave = AddToolButton("保存", 8);
    tbtnSave->setObjectName("tbtnSave");
    connect(tbtnSave, &QPushButton::clicked, this, [this] { tbtnSaveClick(); });
    pgcMain = new QTabWidget(pnlClient);
    pgcMain->setGeometry(4, 4, 540, 360);
    auto* page = new QWidget;
    page->setObjectName("tsBasic");
    pgcMain->addTab(page, QString::fromUtf8("  基本信息  "));
    auto* heading = new QLabel(QString::fromUtf8("请如实填写办税员的信息，这些信息将帮助您完成注册。"), page);
    heading->setGeometry(20, 16, 480, 24);
    edtBsymc = ClerkField(page, 0, "办税员姓名： ", "edtBsymc", true);
    edtSfzh = ClerkField(page, 1, "身份证号： ", "edtSfzh", true);
    // Empty text is acceptable to this pattern too. That matters for Enter, because QLineEdit
    // emits returnPressed only for text its validator accepts.
    edtSfzh->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9@-]*"), edtSfzh));
    auto* lblCanton = new QLabel(QString::fromUtf8("所在地： "), page);
    // Controls placed by hand sit at 56 + 34 * row: the region in row 2 at 124, the code button in
    // row 4 at 192, the code in row 5 at 226 and the error line in row 6 at 260. The ClerkField
    // calls leave rows 2, 5 and 6 free for them.
    lblCanton->setGeometry(20, 56 + 2 * 34, 100, 24);
    lblCanton->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cbxCantonCode = new QComboBox(page);
    cbxCantonCode->setObjectName("cbxCantonCode");
    cbxCantonCode->setGeometry(124, 56 + 2 * 34, 200, 24);
    edtBsyBGDZ = ClerkField(page, 3, "办公地址： ", "edtBsyBGDZ", true);
    edt_Phone = ClerkField(page, 4, "手机： ", "edt_Phone", false);
    edt_Phone->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromUtf8("([0-9,\\-]*|请输入手机号)")), edt_Phone));
    edt_Phone->installEventFilter(this);
    btn_verifyphone = new QPushButton(QString::fromUtf8("获取验证码"), page);
    btn_verifyphone->setObjectName("btn_verifyphone");
    btn_verifyphone->setGeometry(340, 56 + 4 * 34, 100, 24);
    btn_verifyphone->setAutoDefault(false);
    connect(btn_verifyphone, &QPushButton::clicked, this, [this] { btn_verifyphoneClick(); });
    lblYzm = new QLabel(QString::fromUtf8("验证码： "), page);
    lblYzm->setGeometry(20, 56 + 5 * 34, 100, 24);
    lblYzm->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edt_yzm = new QLineEdit(page);
    edt_yzm->setObjectName("edt_yzm");
    edt_yzm->setGeometry(124, 56 + 5 * 34, 200, 24);
    edt_yzm->setMaxLength(6);
    lblYzmMark = new QLabel("*", page);
    lblYzmMark->setObjectName("lblYzmMark");
    lblYzmMark->setStyleSheet("color: red;");
    lblYzmMark->setGeometry(330, 56 + 5 * 34, 10, 24);
    lblGayWayErrTips = new QLabel(page);
    lblGayWayErrTips->setObjectName("lblGayWayErrTips");
    lblGayWayErrTips->setGeometry(124, 56 + 6 * 34, 400, 24);
    lblGayWayErrTips->setStyleSheet("color: #C00000;");
    lblGayWayErrTips->hide();
    edtCount = ClerkField(page, 7, "户数：", "edtCount", false);
    edtCount->setReadOnly(true);
    tmr1 = new QTimer(this);
    tmr1->setInterval(1000);
    connect(tmr1, &QTimer::timeout, this, [this] { tmr1Timer(); });
    connect(edt_Phone, &QLineEdit::textChanged, this, [this] { PhoneChanged(); });
    for (QLineEdit* e : {edtBsymc, edtSfzh, edtBsyBGDZ, edt_Phone, edt_yzm})
        connect(e, &QLineEdit::returnPressed, this, [this] { tbtnSaveClick(); });

    // Creation: the verification settings, the regions, the person.
    verifyType_ = winsys::StrToIntDef(PortalIndividuation("PhoneVerifyType", "0"), 0);
    // Verification is off only when the version type is "50" and VerifyPhone_MULCOMP is set to
    // something other than "1". A missing setting reads as "1" and keeps it on.
    verifyFlag_ = !(basalt::GetAppVerTypeCode() == "50" && PortalIndividuation("VerifyPhone_MULCOMP", "1") != "1");
    for (const std::string& line : LoadCantonLines(basalt::GetAppPath() + "AppComs/Dmzd/CantonCode.dat",
                                                   basalt::GetOrvixStaticParam("Areacode", "")))
        cbxCantonCode->addItem(InfoQ(line));
    if (cbxCantonCode->count() > 0) cbxCantonCode->setCurrentIndex(0);
    // The person is borrowed from the company's bag and not deleted here. Without a company
    // person_ stays null: the page opens with empty fields and tbtnSaveClick refuses.
    if (portal::TDataVO* company = basalt::GetCompanyInfoVO())
        person_ = company->getObjectAs<TBaseAgencyMgr>("GRDLXX");

    // Show: the person's values.
    if (person_) {
        edtBsymc->setText(InfoQ(person_->GetName()));
        edtSfzh->setText(InfoQ(person_->GetCode()));
        edtBsyBGDZ->setText(InfoQ(person_->GetAddress()));
        // Set before the number goes into edt_Phone below, since textChanged runs PhoneChanged,
        // which compares the field with storedPhone_.
        storedPhone_ = person_->GetPhone();
        const std::string region = person_->GetRegion();
        if (!region.empty()) {
            // The stored region is looked for inside the list lines, because a line holds more
            // than the code that RegionCode cuts out of it. Without a match the selection stays as
            // it was.
            const int at = cbxCantonCode->findText(InfoQ(region), Qt::MatchContains);
            if (at >= 0) cbxCantonCode->setCurrentIndex(at);
        }
        edtCount->setText(QString::number(person_->GetCompanyCount()));
        edt_Phone->setText(InfoQ(storedPhone_));
    }
    ShowHint();
    // An empty stored number emits no textChanged, and ShowHint blocks the signal, so the
    // visibility of the code controls is settled here in every case.
    PhoneChanged();
}

void Tfrm_Bsyxxsz::showEvent(QShowEvent* e) {
    TAdminPage::showEvent(e);
    // The focus starts on the name, so the phone field keeps its hint until the user goes there.
    edtBsymc->setFocus();
}

bool Tfrm_Bsyxxsz::eventFilter(QObject* o, QEvent* e) {
    if (o == edt_Phone && e->type() == QEvent::FocusIn && edt_Phone->text() == QString::fromUtf8(kPhoneHint)) {
        edt_Phone->clear();
        edt_Phone->setStyleSheet("");
    } else if (o == edt_Phone && e->type() == QEvent::FocusOut) {
        ShowHint();
    }
    return TAdminPage::eventFilter(o, e);
}

void Tfrm_Bsyxxsz::ShowHint() {
    if (edt_Phone->text().trimmed().isEmpty()) {
        // The hint stands for an empty field, so writing it must not count as an edit and run
        // PhoneChanged.
        const QSignalBlocker quiet(edt_Phone);
        edt_Phone->setText(QString::fromUtf8(kPhoneHint));
        edt_Phone->setStyleSheet("color: grey;");
    } else if (edt_Phone->text() != QString::fromUtf8(kPhoneHint)) {
        edt_Phone->setStyleSheet("");
    }
}

std::string Tfrm_Bsyxxsz::CurrentPhone() const {
    const std::string text = winsys::Trim(edt_Phone->text().toStdString());
    return text == kPhoneHint ? std::string() : text;
}

bool Tfrm_Bsyxxsz::ValidPhone() const {
    const std::string phone = CurrentPhone();
    return !phone.empty() && phone.size() == 11;
}

void Tfrm_Bsyxxsz::PhoneChanged() {
    const std::string phone = CurrentPhone();
    // A person without a stored number counts as changed even while the field is empty. With
    // verification on, such a person cannot be saved before a number and its code are entered.
    phoneChanged_ = phone != storedPhone_ || storedPhone_.empty();
    const bool ask = CodeAsked();
    // Hiding leaves the text in edt_yzm as it is; tbtnSaveClick reads it only while CodeAsked()
    // holds.
    for (QWidget* w : std::initializer_list<QWidget*>{btn_verifyphone, lblYzm, edt_yzm, lblYzmMark}) w->setVisible(ask);
    lblGayWayErrTips->hide();
}

bool Tfrm_Bsyxxsz::btn_verifyphoneClick() {
    if (!ValidPhone()) {
        basalt::InfoMsgBox("请填入正确的手机号码");
        edt_Phone->setFocus();
        return false;
    }
    std::string params = portal::SetFuncParamsValue("", "mobile", CurrentPhone());
    params = portal::SetFuncParamsValue(params, "YZMType", std::to_string(verifyType_));
    const int result = GetOrvixAccountImp()->GetMobileYZM(params);
    if (result == 0) {
        codeValue_ = portal::GetFuncParamsValue(params, "YZMValue");
        // The wait comes from the reply, held between 1 and 60: "30" gives 30, "300" gives 60, and
        // "0", a negative or an unreadable value gives 60.
        const int given = winsys::StrToIntDef(portal::GetFuncParamsValue(params, "YZMYHQ"), kMaxCountdown);
        countdown_ = std::min(given > 0 ? given : kMaxCountdown, kMaxCountdown);
        // tmr1Timer measures from this moment, so it is taken before the timer starts.
        requested_ = clock_();
        lblGayWayErrTips->hide();
        btn_verifyphone->setEnabled(false);
        btn_verifyphone->setText(QString::fromUtf8("剩余%1秒").arg(countdown_));
        tmr1->start();
        return true;
    }
    if (result == kSmsGatewayDown) {
        // No code can reach the number now: the number stays unchanged
        // until a code arrives, nothing is saved without one.
        lblGayWayErrTips->setText(QString::fromUtf8("暂时无法获取验证码，请稍后重新获取。"));
        lblGayWayErrTips->show();
        return false;
    }
    // For other failures the reason is read from the same parameter string that went into the
    // call.
    basalt::InfoMsgBox(portal::GetFuncParamsValue(params, "ResultMsgStr"));
    return false;
}

void Tfrm_Bsyxxsz::tmr1Timer() {
    // The time left comes from the clock and not from counting ticks, so late or lost ticks do not
    // stretch the wait. With a wait of 60 and 12 seconds passed the button shows 48.
    const qint64 passed = requested_.secsTo(clock_());
    if (passed >= countdown_) {
        tmr1->stop();
        ResetCodeButton();
        return;
    }
    btn_verifyphone->setText(QString::fromUtf8("剩余%1秒").arg(countdown_ - passed));
}

void Tfrm_Bsyxxsz::ResetCodeButton() {
    btn_verifyphone->setText(QString::fromUtf8("获取验证码"));
    btn_verifyphone->setEnabled(true);
}

std::string Tfrm_Bsyxxsz::RegionCode() const {
    const std::string line = cbxCantonCode->currentText().toStdString();
    return line.empty() ? std::string() : CantonCodeOf(line, 4);
}

bool Tfrm_Bsyxxsz::tbtnSaveClick() {
    if (pgcMain->currentIndex() != 0) return false;
    if (winsys::Trim(edtBsymc->text().toStdString()).empty()) {
        basalt::InfoMsgBox("办税员姓名不能为空！");
        edtBsymc->setFocus();
        return false;
    }
    // Taken once, so the checks below and the PhoneYZM parameter follow the same decision.
    const bool ask = CodeAsked();
    if (ask && !ValidPhone()) {
        basalt::InfoMsgBox("请填写正确的手机号码！");
        edt_Phone->setFocus();
        return false;
    }
    if (ask && winsys::Trim(edt_yzm->text().toStdString()).empty()) {
        basalt::InfoMsgBox("请输入6位验证码！");
        edt_yzm->setFocus();
        return false;
    }
    if (!person_) {
        basalt::InfoMsgBox("办税员基础信息设置失败。");
        return false;
    }
    // The new values go into the shared person object before Save() can refuse them. The old ones
    // are kept so that a refusal puts the object back and other users of the company's bag do not
    // see unsaved data.
    const std::string oldCode = person_->GetCode(), oldPhone = person_->GetPhone(), oldName = person_->GetName(),
                      oldAddress = person_->GetAddress(), oldRegion = person_->GetRegion();
    person_->SetName(edtBsymc->text().toStdString());
    person_->SetCode(edtSfzh->text().toStdString());
    person_->SetRegion(RegionCode());
    person_->SetAddress(edtBsyBGDZ->text().toStdString());
    person_->SetPhone(CurrentPhone());
    // The code rides along as a parameter for this one Save() and is cleared on both ways out, so
    // a later save cannot send it again.
    person_->SetParam("PhoneYZM", ask ? winsys::Trim(edt_yzm->text().toStdString()) : std::string());
    if (!person_->Save()) {
        std::string reason;
        // The reason is available only from the implementation class; with any other
        // implementation the general message is shown.
        if (auto* impl = dynamic_cast<TBaseAgencyMgrImpl*>(person_)) reason = impl->ErrorText();
        person_->SetCode(oldCode);
        person_->SetPhone(oldPhone);
        person_->SetName(oldName);
        person_->SetAddress(oldAddress);
        person_->SetRegion(oldRegion);
        person_->SetParam("PhoneYZM", "");
        basalt::InfoMsgBox(reason.empty() ? std::string("办税员基础信息设置失败。") : "办税员基础信息设置失败:" + reason);
        return false;
    }
    person_->SetParam("PhoneYZM", "");
    if (PublishMainEntityName(true, edtBsymc->text().toStdString())) portal::DLLSendMsg(kRefreshStatusBarMsg);
    // The signed-in user's copy has to follow. The phone confirmation reads DHHM from it to decide
    // whether the number is a placeholder, and fills its dialog from XM and DHHM.
    if (portal::TDataVO* user = basalt::GetUserInfoVO()) {
        user->setStringParameter("XM", edtBsymc->text().toStdString());
        user->setStringParameter("DHHM", CurrentPhone());
    }
    basalt::InfoMsgBox("办税员基础信息设置成功！");
    // The code has been used, so a running countdown ends at once and the button is free for the
    // next change.
    tmr1->stop();
    ResetCodeButton();
    codeValue_.clear();
    edt_yzm->clear();
    // The saved number becomes the one to compare with; PhoneChanged then hides the code controls
    // again unless that number is empty.
    storedPhone_ = person_->GetPhone();
    PhoneChanged();
    return true;
}

// The page is created without a parent, and CompleteConstruction runs only after the constructor
// has finished. A page made with the constructor alone has not had that second step.
Tfrm_Bsyxxsz* CreateTaxClerkPage() {
    auto* page = new Tfrm_Bsyxxsz();
    page->CompleteConstruction();
    return page;
}

}  // namespace keelhub
