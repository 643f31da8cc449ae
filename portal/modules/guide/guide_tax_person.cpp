// The person page of the guide: posts, the verification code and its
// countdown, the checks, and adding or changing the person in the account
// service. When the text-message gateway is down the page says so and the
// number is stored unverified; no code is ever made up.
#include "portal/modules/guide/guide_tax_person.h"

#include <QRegularExpressionValidator>
#include <nlohmann/json.hpp>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_account.h"

namespace keelhub {
namespace {

// Shows and saves one person of the guide. The constructor builds the widgets, InitFrame decides
// which of them the switches allow, LoadData fills them, CheckData tests the entries and SaveData
// adds or changes the account user. InitFrame has to run before LoadData, which selects from the
// post list it fills, and before CheckData, which skips hidden fields. The userID in
// RegInfo->Reg.TaxPerson decides between adding, changing and deleting. A failed text-message
// gateway sets gatewayDown_, which waives the code in the display, the checks and the request
// alike, unless ForceVerifyYZM is set.
QString PersonQ(const std::string& s) { return QString::fromStdString(s); }
std::string PersonS(const QString& s) { return s.toStdString(); }

QLabel* PersonLabel(QWidget* parent, const char* text, int x, int y, int w = 90) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setGeometry(x, y, w, 24);
    return l;
}

QLabel* PersonStar(QWidget* parent, int x, int y) {
    auto* l = new QLabel("*", parent);
    l->setStyleSheet("color: red");
    l->setGeometry(x, y, 10, 24);
    return l;
}

// Gives an empty text when there is no user record, so callers treat a missing record and a
// missing value alike.
std::string PersonUserValue(const char* key) {
    const portal::TDataVO* user = basalt::GetUserInfoVO();
    return user ? user->getStringParameter(key, "") : std::string();
}

// Does nothing when there is no user record.
void PersonSetUserValue(const char* key, const std::string& value) {
    if (portal::TDataVO* user = basalt::GetUserInfoVO()) user->setStringParameter(key, value);
}

}  // namespace

// Each widget has the page or one of its panels as parent, so Qt deletes them with the page and
// the plain pointers own nothing. The signals are connected only after the widgets their handlers
// touch exist.
TTaxPerson::TTaxPerson(QWidget* owner, TGuideRecord* regInfo, const TConrtolParams& params, TGuideInfo* guideInfo,
                       std::shared_ptr<IOrvixAccountInterFace> account)
    : TBaseGuideFrame(owner, regInfo, params, guideInfo, std::move(account)) {
    setObjectName("TaxPerson");
    lblName = PersonLabel(this, "姓  名： ", 20, 10);
    edtName = new QLineEdit(this);
    edtName->setObjectName("edtName");
    edtName->setGeometry(115, 10, 220, 26);
    edtName->setMaxLength(30);
    lblMobile = PersonLabel(this, "手  机： ", 20, 44);
    edtMobile = new QLineEdit(this);
    edtMobile->setObjectName("edtMobile");
    edtMobile->setGeometry(115, 44, 220, 26);
    edtMobile->setMaxLength(11);
    edtMobile->setPlaceholderText(QString::fromUtf8(kGuidePhonePlaceholder));
    edtMobile->setValidator(new QRegularExpressionValidator(QRegularExpression("[-,0-9]*"), edtMobile));
    lblMobileStar = PersonStar(this, 340, 44);
    btnGetYZM = new QPushButton(QString::fromUtf8("获取验证码"), this);
    btnGetYZM->setObjectName("btnGetYZM");
    btnGetYZM->setGeometry(355, 44, 100, 26);
    lblYZM = PersonLabel(this, "验证码： ", 20, 78);
    edtYZM = new QLineEdit(this);
    edtYZM->setObjectName("edtYZM");
    edtYZM->setGeometry(115, 78, 220, 26);
    edtYZM->setMaxLength(6);
    lblYZMStar = PersonStar(this, 340, 78);
    lblCzyDmCaption = PersonLabel(this, "用户代码： ", 20, 112);
    lblCzyDm = PersonLabel(this, "", 115, 112, 220);
    lblRoleCaption = PersonLabel(this, "角  色： ", 20, 146);
    lblRole = PersonLabel(this, "", 115, 146, 220);
    lblPost = PersonLabel(this, "岗  位： ", 20, 180);
    cmbPost = new QComboBox(this);
    cmbPost->setObjectName("cmbPost");
    cmbPost->setGeometry(115, 180, 220, 26);
    cmbPost->setMaxVisibleItems(20);
    lblPostStar = PersonStar(this, 340, 180);
    pnlApp = new QWidget(this);
    pnlApp->setGeometry(0, 214, 486, 60);
    chkKTZT = new QCheckBox(QString::fromUtf8("使用移动电子税务局(手机App)"), pnlApp);
    chkKTZT->setGeometry(20, 2, 300, 24);
    lblAppPwd = PersonLabel(pnlApp, "App初始密码： ", 20, 30, 100);
    edtAppPwd = new QLineEdit(pnlApp);
    edtAppPwd->setGeometry(125, 30, 120, 26);
    edtAppPwd->setMaxLength(6);
    edtAppPwd->setEchoMode(QLineEdit::Password);
    edtAppPwd->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edtAppPwd));
    pnlJSSJXX = new QWidget(this);
    pnlJSSJXX->setGeometry(0, 276, 486, 28);
    chkJSSJXX = new QCheckBox(QString::fromUtf8("接收税务机关发送的业务提醒"), pnlJSSJXX);
    chkJSSJXX->setGeometry(20, 2, 300, 24);
    lblHint1 = PersonLabel(this, "", 20, 306, 450);
    lblHint2 = PersonLabel(this, "", 20, 326, 450);
    lblServiceTip = PersonLabel(this, "如需获取软件升级、重要事项提醒等服务，请您验证手机号码。", 20, 306, 450);
    lblPhoneTip = PersonLabel(this, "为了更好的为您服务，请留下您的常用手机号码。", 115, 70, 360);
    lblGatewayTip = PersonLabel(this, "无法获取验证码，请继续进行下面的操作，\r\n系统将正常完成处理！", 20, 99, 400);
    lblGatewayTip->setFixedHeight(40);
    lblGatewayTip->hide();
    tmrCountDown = new QTimer(this);
    // Two ticks a second keep the displayed seconds close to the clock; the remaining time is
    // worked out from the start time, not by counting ticks.
    tmrCountDown->setInterval(500);
    connect(tmrCountDown, &QTimer::timeout, this, [this] { tmrCountDownTimer(); });
    connect(btnGetYZM, &QPushButton::clicked, this, [this] { btnGetYZMClick(); });
    // Runs for typed and for programmatic changes alike, so the numbers set by InitFrame and
    // LoadData also bring the code controls up to date.
    connect(edtMobile, &QLineEdit::textChanged, this, [this] { RefreshCodeControls(); });
    connect(chkKTZT, &QCheckBox::toggled, this, [this] { UpdateAppPwdVisible(); });

    // PostsShown depends on this value, so it has to be read before InitFrame runs. The same label
    // is captioned as post when posts are merged and as role otherwise.
    MergePost = basalt::GetSysConfigParam("individuation", "MergePost", "1") == "1";
    lblRoleCaption->setText(QString::fromUtf8(MergePost ? "岗  位：" : "角  色："));
}

// The panel is tested as well because hiding a parent does not set the child's own hidden flag.
// CheckData and both save paths ask edtAppPwd->isHidden() to learn whether a password is expected,
// so the field itself must be hidden.
void TTaxPerson::UpdateAppPwdVisible() {
    const bool show = !pnlApp->isHidden() && chkKTZT->isChecked() && Params.DisplayAppInitPWD;
    lblAppPwd->setVisible(show);
    edtAppPwd->setVisible(show);
}

// The placeholder and the prompt text count as no number, so neither can be saved as one.
bool TTaxPerson::IsPhoneEmpty() const {
    const std::string t = winsys::Trim(PersonS(edtMobile->text()));
    return t.empty() || t == kGuidePhonePlaceholder || PersonS(edtMobile->text()) == "请输入正确的手机号码";
}

// An empty number passes only where AllowEmptyPhone permits it; any other entry must be 11
// characters long after trimming.
bool TTaxPerson::IsPhoneValid() const {
    if (IsPhoneEmpty() && Params.AllowEmptyPhone) return true;
    return QString::fromStdString(winsys::Trim(PersonS(edtMobile->text()))).size() == 11;
}

// Decides whether the button, the code field, its label and its star are shown. With VerifyPhone
// and AllowEmptyPhone both on they stay hidden while the number is empty and appear with the first
// digit typed. ForceVerifyYZM shows them in every case, even after a gateway failure.
void TTaxPerson::RefreshCodeControls() {
    bool show = Params.ForceVerifyYZM || (Params.VerifyPhone && !(Params.AllowEmptyPhone && IsPhoneEmpty()));
    // Without a gateway no code can come; the number is kept unverified.
    if (gatewayDown_ && !Params.ForceVerifyYZM) show = false;
    btnGetYZM->setVisible(show);
    lblYZM->setVisible(show);
    edtYZM->setVisible(show);
    lblYZMStar->setVisible(show);
    if (!gatewayDown_) lblGatewayTip->hide();
}

// Visibility is tested with isHidden, which reads the widget's own flag. isVisible would be false
// for every child until the page itself is on screen, and the choices made here would be lost on
// the later tests.
void TTaxPerson::InitFrame() {
    LoadPosts();
    lblServiceTip->setVisible(basalt::GetSysConfigParam("individuation", "DisplayJSYZTX", "0") == "1");
    const bool app = Params.DisplayKTZT && Params.Edition == "10";
    const bool remind = Params.DisplayJSSJXX && Params.Edition == "10";
    pnlApp->setVisible(app);
    pnlJSSJXX->setVisible(remind);
    const std::string hintApp = basalt::GetSysConfigParam(
        "individuation", "Hint_KTZT", "若您勾选了\"使用移动电子税务局(手机App)\"，将可免费使用税局手机营业厅，建议勾选。");
    const std::string hintRemind = basalt::GetSysConfigParam(
        "individuation", "Hint_JSSJXX", "若您勾选了\"接收税务机关发送的业务提醒\"，将可及时免费获取最新的税局通知，建议勾选。");
    // The hints move up to leave no gap: with both panels shown the first line is about the app
    // and the second about reminders; with reminders alone that text takes the first line and the
    // second is blank.
    lblHint1->setText(PersonQ(app ? hintApp : remind ? hintRemind : std::string()));
    lblHint2->setText(PersonQ(app && remind ? hintRemind : std::string()));
    // The service tip sits at the same place as the first hint, so the hints give way whenever it
    // is shown.
    lblHint1->setVisible(!lblServiceTip->isHidden() ? false : (app || remind));
    lblHint2->setVisible(!lblServiceTip->isHidden() ? false : (app || remind));
    if (!lblServiceTip->isHidden())
        lblServiceTip->setText(PersonQ(basalt::GetSysConfigParam(
            "individuation", "Hint_JSYZTSXX", "如需获取软件升级、重要事项提醒等服务，请您验证手机号码。")));

    const bool button = Params.VerifyPhone || Params.ForceVerifyYZM;
    btnGetYZM->setVisible(button);
    // The star beside the number is set only in this branch and the next, while
    // RefreshCodeControls below settles the code controls again by its own rule, including the
    // gateway state.
    if (Params.AllowEmptyPhone && IsPhoneEmpty() && !Params.ForceVerifyYZM) {
        btnGetYZM->hide();
        lblMobileStar->hide();
        lblYZM->hide();
        edtYZM->hide();
        lblYZMStar->hide();
    } else {
        lblYZM->setVisible(button);
        edtYZM->setVisible(button);
        lblYZMStar->setVisible(button);
        lblMobileStar->setVisible(button || !Params.AllowEmptyPhone);
    }
    // Edition 50 requires a number whatever the other switches say, as CheckData does, so the star
    // is shown even if the branch above hid it.
    if (Params.Edition == "50") lblMobileStar->show();
    const bool posts = PostsShown();
    lblPost->setVisible(posts);
    cmbPost->setVisible(posts);
    lblPostStar->setVisible(posts);
    lblGatewayTip->hide();
    RefreshCodeControls();
    lblPhoneTip->setVisible(basalt::GetSysConfigParam("individuation", "DisplayPhoneHint", "0") == "1");
    if (!lblPhoneTip->isHidden())
        lblPhoneTip->setText(PersonQ(basalt::GetSysConfigParam("individuation", "PhoneHintText",
                                                               "为了更好的为您服务，请留下您的常用手机号码。")));
    // Offers the name and number kept with the company as a first entry. A later LoadData replaces
    // the name with the user's own, but replaces the number only if the user record has one.
    if (Params.ForceVerifyYZM && (Params.GuideType == 2 || Params.GuideType == 3)) {
        if (portal::TDataVO* company = basalt::GetCompanyInfoVO()) {
            if (auto* personal = company->getObjectAs<TBaseAgencyMgr>("GRDLXX")) {
                edtName->setText(PersonQ(personal->GetName()));
                edtMobile->setText(PersonQ(personal->GetPhone()));
            }
        }
    }
    UpdateAppPwdVisible();
}

// Every early return leaves the list with just the prompt entry, so index 0 means that no post is
// chosen. SelectPost, SelectedPostID and CheckData rely on this.
void TTaxPerson::LoadPosts() {
    const bool synced = SyncPostsFromFile();
    posts_.clear();
    cmbPost->clear();
    cmbPost->addItem(QString::fromUtf8("请选择岗位"));
    if (!PostsShown()) return;
    std::string company;
    // After a successful sync the list is requested with an empty company ID; otherwise the ID
    // comes from the record of the edition in use.
    if (!synced) {
        if (Params.Edition == "10") company = RegInfo->Reg.Company.QYID;
        if (Params.Edition == "100") company = RegInfo->Reg.Agency.QYID;
    }
    std::string list, params;
    if (Account().GetPostList(company, list, params) != 0) return;
    // With exceptions switched off, unreadable text yields a discarded value, which is not an
    // array and ends the loading.
    auto array = nlohmann::json::parse(list, nullptr, false);
    if (!array.is_array()) return;
    for (const auto& item : array) {
        if (!item.is_object()) continue;
        // Numbers are accepted as well as texts: a PostID of 7 and one of "7" both become "7", and
        // a missing key becomes an empty text.
        auto text = [&](const char* key) {
            auto it = item.find(key);
            if (it == item.end()) return std::string();
            return it->is_string() ? it->get<std::string>() : it->dump();
        };
        TPostlist post{text("PostID"), text("PostName")};
        posts_.push_back(post);
        // posts_ keeps the unavailable posts too; only the list offered to the user leaves them
        // out, and only after a sync.
        if (synced && text("IsAvaliable") != "1") continue;
        cmbPost->addItem(PersonQ(post.PostName), PersonQ(post.PostID));
    }
}

// Compares the whole text with the ID stored at each entry. An empty or unknown ID falls back to
// the prompt, so CheckData asks for a post again if the list is shown.
void TTaxPerson::SelectPost(const std::string& postID) {
    int at = cmbPost->findData(PersonQ(postID));
    cmbPost->setCurrentIndex(postID.empty() || at < 0 ? 0 : at);
}

std::string TTaxPerson::SelectedPostID() const {
    return cmbPost->currentIndex() > 0 ? PersonS(cmbPost->currentData().toString()) : std::string();
}

void TTaxPerson::LoadData() {
    lblCzyDm->setText(PersonQ(PersonUserValue("CZY_DM")));
    lblRole->setText(PersonQ(PersonUserValue("JSM_MC")));
    TTaxPersonInfo& person = RegInfo->Reg.TaxPerson;
    // Guide types 2 and 3 work on the user already signed in, so the record is filled from the
    // user values and userID decides later whether SaveData changes or adds.
    if (Params.GuideType == 2 || Params.GuideType == 3) {
        person.userID = PersonUserValue("USERID");
        person.PostIDList = PersonUserValue("POSTID");
        person.OrgIDList = PersonUserValue("ORGID");
        person.mobile = PersonUserValue("DHHM");
        person.xm = PersonUserValue("XM");
        if (person.xm.empty()) person.xm = PersonUserValue("CZY_MC");
        SelectPost(person.PostIDList);
        // In a type 2 guide a post that was found in the list is locked; it can be chosen only
        // while the prompt is still selected. Type 3 leaves it open.
        cmbPost->setEnabled(Params.GuideType == 3 || cmbPost->currentIndex() <= 0);
        edtName->setText(PersonQ(person.xm));
        // An empty stored number must not wipe out one that InitFrame has already entered.
        if (!person.mobile.empty()) edtMobile->setText(PersonQ(person.mobile));
        LoadAppStates(person.userID, PersonUserValue("MAINID"));
        // A missing value also differs from "0", so the two boxes are then locked as well. They
        // keep the ticks LoadAppStates has just set.
        if (PersonUserValue("CZY_LB") != "0") {
            chkKTZT->setEnabled(false);
            chkJSSJXX->setEnabled(false);
        }
        return;
    }
    const portal::TDataVO* frame = basalt::GetMainFrameDataVO();
    const std::string bsy = frame ? frame->getStringParameter("DLCS_BSY", "") : std::string();
    if (!bsy.empty()) {
        edtMobile->setText(PersonQ(bsy));
        // bsy can be non-empty only if frame exists, so frame needs no second null test here.
        const std::string name = frame->getStringParameter("DLCS_BSYMC", "");
        if (!name.empty()) edtName->setText(PersonQ(name));
    } else if (GetTaxPersonInfo("", "", person)) {
        edtMobile->setText(PersonQ(person.mobile));
        edtName->setText(PersonQ(person.xm));
        SelectPost(person.PostIDList);
    }
}

void TTaxPerson::btnGetYZMClick() {
    RefreshCodeControls();
    if (!IsPhoneValid()) {
        GuideInfoBox("请填入正确的11位手机号码");
        edtMobile->setFocus();
        return;
    }
    // The reply is read back from the same string that carried the request: the countdown length
    // on success, the message text on failure.
    std::string params = portal::SetFuncParamsValue("", "mobile", winsys::Trim(PersonS(edtMobile->text())));
    params = portal::SetFuncParamsValue(params, "YZMType", std::to_string(Params.PhoneVerifyType));
    const int result = Account().GetMobileYZM(params);
    if (result == 0) {
        // The wait is capped at 60 seconds and is 60 when the reply gives no usable number: "30"
        // gives 30, "90" gives 60 and an empty text gives 60.
        countdownLength_ = std::min(GuideParamInt(portal::GetFuncParamsValue(params, "YZMYHQ"), 60), 60);
        countdownStart_ = QDateTime::currentDateTime();
        tmrCountDown->start();
        // The button stays disabled until StopCountdown, so no second code can be requested from
        // it during the wait.
        btnGetYZM->setEnabled(false);
        return;
    }
    if (result == kSmsGatewayUnavailable) {
        GuideInfoBox("当前短信网关不可用，请联系服务提供商。");
        if (!Params.ForceVerifyYZM) {
            // Go on without a code: the number is stored as not verified.
            gatewayDown_ = true;
            edtYZM->clear();
            RefreshCodeControls();
            lblGatewayTip->move(lblYZM->x(), lblYZM->y() + 21);
            lblGatewayTip->show();
        }
        return;
    }
    GuideInfoBox(portal::GetFuncParamsValue(params, "ResultMsgStr"));
}

// With a length of 60 and 12 seconds gone the button shows 48. Once the elapsed time reaches the
// length the button is released instead of showing 0.
void TTaxPerson::tmrCountDownTimer() {
    const int elapsed = static_cast<int>(countdownStart_.secsTo(QDateTime::currentDateTime()));
    if (elapsed >= countdownLength_) {
        StopCountdown();
        return;
    }
    btnGetYZM->setText(QString::fromUtf8("剩余%1秒").arg(countdownLength_ - elapsed));
}

// Used both when the time runs out and after a successful save; a length of 0 is what
// CountdownLength reports as idle.
void TTaxPerson::StopCountdown() {
    tmrCountDown->stop();
    countdownLength_ = 0;
    btnGetYZM->setText(QString::fromUtf8("获取验证码"));
    btnGetYZM->setEnabled(true);
}

// Stops at the first failed test, with its text in message and the focus on the field concerned.
// Hidden posts and passwords and a disabled number field are not tested, since the user could not
// correct them.
bool TTaxPerson::CheckData(std::string& message) {
    auto fail = [&](const char* text, QWidget* focus) {
        message = text;
        focus->setFocus();
        return false;
    };
    if (winsys::Trim(PersonS(edtName->text())).empty()) return fail("请输入姓名！", edtName);
    if (!cmbPost->isHidden() && cmbPost->currentIndex() <= 0) return fail("请选择正确的岗位！", cmbPost);
    if (edtMobile->isEnabled()) {
        const bool verify = Params.VerifyPhone || Params.ForceVerifyYZM;
        if ((verify || !Params.AllowEmptyPhone) && !IsPhoneValid()) return fail("请输入正确的11位手机号码！", edtMobile);
        if (Params.Edition == "50" &&
            (IsPhoneEmpty() || QString::fromStdString(winsys::Trim(PersonS(edtMobile->text()))).size() != 11))
            return fail("请输入正确的11位手机号码！", edtMobile);
        // With VerifyPhone on, an empty number needs no code if AllowEmptyPhone is on, whereas
        // ForceVerifyYZM always needs one. The waiver mirrors the gateway case in
        // RefreshCodeControls, so the user is not asked for a code in a field that is hidden.
        const bool codeNeeded = verify && (!IsPhoneEmpty() || !Params.AllowEmptyPhone || Params.ForceVerifyYZM);
        const bool codeWaived = gatewayDown_ && !Params.ForceVerifyYZM;
        if (codeNeeded && !codeWaived && edtYZM->text().trimmed().isEmpty()) return fail("请输入6位验证码！", edtYZM);
    }
    if (!edtAppPwd->isHidden()) {
        if (edtAppPwd->text().isEmpty()) return fail("请输入APP初始密码！", edtAppPwd);
        if (edtAppPwd->text().size() != 6) return fail("APP初始密码必须为6位数字！", edtAppPwd);
    }
    message.clear();
    return true;
}

// Has to agree with CheckData on when a code is needed. "SyncType" is "2" when verification is
// off, when an allowed empty number was left, or when the gateway is down; otherwise it is "0" and
// the code goes along. ForceVerifyYZM rules out all three exceptions. A disabled number field adds
// neither key.
std::string TTaxPerson::AddSyncParams(std::string params) const {
    if (!edtMobile->isEnabled()) return params;
    const bool noVerify = (!Params.VerifyPhone && !Params.ForceVerifyYZM) ||
                          (IsPhoneEmpty() && Params.AllowEmptyPhone && !Params.ForceVerifyYZM) ||
                          (gatewayDown_ && !Params.ForceVerifyYZM);
    if (noVerify) return portal::SetFuncParamsValue(params, "SyncType", "2");
    params = portal::SetFuncParamsValue(params, "SyncType", "0");
    return portal::SetFuncParamsValue(params, "Sjyzm", PersonS(edtYZM->text()));
}

// Moves the entries into the shared record before a request is built. A prompt text in the number
// field becomes an empty number, and a combo box on its prompt becomes an empty post.
void TTaxPerson::FillPersonFromEdits() {
    TTaxPersonInfo& person = RegInfo->Reg.TaxPerson;
    person.IDCard.clear();
    person.regionCode.clear();
    person.address.clear();
    person.xm = winsys::Trim(PersonS(edtName->text()));
    person.mobile = IsPhoneEmpty() ? std::string() : winsys::Trim(PersonS(edtMobile->text()));
    person.PostIDList = SelectedPostID();
}

bool TTaxPerson::SaveData(std::string& message) {
    bool ok = false;
    if (Params.GuideType != 2 && Params.GuideType != 3) {
        ok = AddTaxPerson(message);
    } else if (!RegInfo->Reg.TaxPerson.userID.empty()) {
        ok = UpdateTaxPerson(message);
    } else {
        // A type 2 or 3 guide has no company or agency page that could have set the ID, so it is
        // taken from the caller's parameters before AddTaxPerson reads it from the record.
        const std::string id = portal::GetFuncParamsValue(Params.Params, "ID");
        if (Params.Edition == "10") RegInfo->Reg.Company.QYID = id;
        if (Params.Edition == "100") RegInfo->Reg.Agency.QYID = id;
        ok = AddTaxPerson(message);
    }
    // Only success ends the countdown and clears the code, so after a failure the user can correct
    // an entry and save again with the same code.
    if (ok) {
        StopCountdown();
        edtYZM->clear();
    }
    return ok;
}

bool TTaxPerson::AddTaxPerson(std::string& message) {
    TTaxPersonInfo& person = RegInfo->Reg.TaxPerson;
    // A userID is left here by an earlier save or by an attempt that failed after the user was
    // created. That user is deleted first, so saving the page again does not add a second one.
    if (!person.userID.empty()) {
        DeleteAccountUser(person.userID, true);
        person.userID.clear();
    }
    FillPersonFromEdits();
    SetAppInitStatus(Params.GuideType == 3 ? "正在保存，请稍候..." : "正在操作，请稍候...");
    const std::string account = PersonS(lblCzyDm->text());
    std::string params = portal::SetFuncParamsValue("", "mobile", person.mobile);
    params = portal::SetFuncParamsValue(params, "PostIDList", person.PostIDList);
    params = portal::SetFuncParamsValue(params, "xm", person.xm);
    params = portal::SetFuncParamsValue(params, "account", account);
    params = AddSyncParams(params);
    std::string qyid;
    int result = 0;
    // The edition decides the owner and the service call: 10 adds a user to the company, 100 a
    // user to the agency, and 50 uses AddAccounting with an empty qyid.
    if (Params.Edition == "10") {
        qyid = RegInfo->Reg.Company.QYID;
        params = portal::SetFuncParamsValue(params, "qyid", qyid);
        params = portal::SetFuncParamsValue(params, "personType", "1");
        result = Account().AddUser(params);
    } else if (Params.Edition == "50") {
        params = portal::SetFuncParamsValue(params, "qyid", "");
        params = portal::SetFuncParamsValue(params, "personType", "0");
        result = Account().AddAccounting(params);
    } else if (Params.Edition == "100") {
        qyid = RegInfo->Reg.Agency.QYID;
        params = portal::SetFuncParamsValue(params, "qyid", qyid);
        params = portal::SetFuncParamsValue(params, "personType", "2");
        result = Account().AddUser(params);
    } else {
        // For any other edition nothing is created and the step counts as done; the status display
        // still has to be closed on this path.
        CloseAppInitStatus();
        return true;
    }
    CloseAppInitStatus();
    if (result != 0) {
        message = portal::GetFuncParamsValue(params, "ResultMsgStr");
        if (message.empty()) message = "增加用户信息出现异常:[" + std::to_string(result) + "]";
        return false;
    }
    // Stored before the account is changed, so if that call fails the new user's ID is still
    // known. The next AddTaxPerson deletes that user, and so does UndoData in a type 0 guide.
    person.userID = portal::GetFuncParamsValue(params, "userID");
    std::string change = portal::SetFuncParamsValue("", "account", account);
    change = portal::SetFuncParamsValue(change, "userID", person.userID);
    change = portal::SetFuncParamsValue(change, "accountName", person.xm);
    if (Account().ChangeAccountInfo(change) != 0) {
        message = "增加用户信息出现异常:[" + portal::GetFuncParamsValue(change, "ResultMsgStr") + "]";
        return false;
    }
    // The signed-in user's values change only after both service calls have succeeded, so a failed
    // save leaves them as they were.
    PersonSetUserValue("USERID", person.userID);
    PersonSetUserValue("POSTID", person.PostIDList);
    PersonSetUserValue("DHHM", person.mobile);
    PersonSetUserValue("XM", person.xm);
    PersonSetUserValue("CZY_MC", person.xm);
    SaveAppStates(person.userID, qyid);
    return true;
}

bool TTaxPerson::UpdateTaxPerson(std::string& message) {
    TTaxPersonInfo& person = RegInfo->Reg.TaxPerson;
    FillPersonFromEdits();
    SetAppInitStatus(Params.GuideType == 3 ? "正在保存，请稍候..." : "正在操作，请稍候...");
    std::string params = portal::SetFuncParamsValue("", "userID", person.userID);
    params = portal::SetFuncParamsValue(params, "qyid", PersonUserValue("MAINID"));
    params = portal::SetFuncParamsValue(params, "mobile", person.mobile);
    // The key is left out when no post is selected, as on a page that hides the posts, so no blank
    // post is sent.
    if (!person.PostIDList.empty()) params = portal::SetFuncParamsValue(params, "PostIDList", person.PostIDList);
    params = portal::SetFuncParamsValue(params, "xm", person.xm);
    params = AddSyncParams(params);
    // The extra key goes only with a request that carries a code, so AddSyncParams must have run
    // before.
    if (portal::GetFuncParamsValue(params, "SyncType") == "0" && Params.ForceVerifyYZM)
        params = portal::SetFuncParamsValue(params, "ForceVerifyPhone", "1");
    // The request carries what GetMD5Str puts in digest, not the text of the field.
    if (Params.Edition == "10" && !pnlApp->isHidden() && chkKTZT->isChecked() && !edtAppPwd->isHidden()) {
        std::string digest;
        Account().GetMD5Str(PersonS(edtAppPwd->text()), digest);
        params = portal::SetFuncParamsValue(params, "initPWD", digest);
    }
    const int result = Account().ChangeUserInfo(params);
    CloseAppInitStatus();
    if (result != 0) {
        message = portal::GetFuncParamsValue(params, "ResultMsgStr");
        if (message.empty()) message = "修改用户信息失败！";
        return false;
    }
    std::string change = portal::SetFuncParamsValue("", "account", PersonS(lblCzyDm->text()));
    change = portal::SetFuncParamsValue(change, "accountName", person.xm);
    change = portal::SetFuncParamsValue(change, "mainID", PersonUserValue("MAINID"));
    Account().ChangeAccountInfo(change);
    PersonSetUserValue("POSTID", person.PostIDList);
    PersonSetUserValue("DHHM", person.mobile);
    PersonSetUserValue("XM", person.xm);
    PersonSetUserValue("CZY_MC", person.xm);
    return true;
}

// Only ticks boxes and never clears one, so an app that is absent or has another status leaves its
// box as it was. The entry "00002" with status "1" ticks chkKTZT, which through its toggled signal
// also shows the password row where that is allowed.
void TTaxPerson::LoadAppStates(const std::string& userID, const std::string& qyid) {
    if (Params.Edition != "10" || (!Params.DisplayKTZT && !Params.DisplayJSSJXX)) return;
    std::string params = portal::SetFuncParamsValue("", "userID", userID);
    params = portal::SetFuncParamsValue(params, "qyid", qyid);
    std::string list;
    if (Account().GetAccountAppList(list, params) != 0) return;
    auto array = nlohmann::json::parse(list, nullptr, false);
    if (!array.is_array()) return;
    for (const auto& item : array) {
        if (!item.is_object()) continue;
        const std::string app = item.value("appid", std::string());
        const std::string status = item.contains("status") && item["status"].is_string()
                                       ? item["status"].get<std::string>()
                                       : std::string();
        if (app == "00002" && status == "1" && Params.DisplayKTZT) chkKTZT->setChecked(true);
        if (app == "00003" && status == "1" && Params.DisplayJSSJXX) chkJSSJXX->setChecked(true);
    }
}

bool TTaxPerson::SaveAppStates(const std::string& userID, const std::string& qyid) {
    if (Params.Edition != "10") return true;
    // The list always begins with "00001"; with both boxes shown and ticked it becomes
    // "00001|00002|00003". A box on a hidden panel does not count even if it is ticked.
    std::string apps = "00001";
    if (!pnlApp->isHidden() && chkKTZT->isChecked()) apps += "|00002";
    if (!pnlJSSJXX->isHidden() && chkJSSJXX->isChecked()) apps += "|00003";
    std::string params = portal::SetFuncParamsValue("", "userID", userID);
    params = portal::SetFuncParamsValue(params, "qyid", qyid);
    params = portal::SetFuncParamsValue(params, "appIdList", apps);
    int result = Account().BatchAccountAppUpdate(params);
    // A password field that is not hidden implies a shown panel, so "00002" is already in the list
    // sent above when the password follows in a request of its own.
    if (chkKTZT->isChecked() && !edtAppPwd->isHidden()) {
        std::string digest;
        Account().GetMD5Str(PersonS(edtAppPwd->text()), digest);
        std::string z = portal::SetFuncParamsValue("", "userID", userID);
        z = portal::SetFuncParamsValue(z, "qyid", qyid);
        z = portal::SetFuncParamsValue(z, "ZTPassword", digest);
        result = Account().SetZTPassword(z);
    }
    return result == 0;
}

// Only a type 0 guide takes its user back; in the other types the user stays. Clearing userID
// makes a second call harmless and lets a later save start with a fresh user.
bool TTaxPerson::UndoData(std::string& message) {
    TTaxPersonInfo& person = RegInfo->Reg.TaxPerson;
    if (Params.GuideType == 0 && !person.userID.empty()) {
        DeleteAccountUser(person.userID, true);
        person.userID.clear();
    }
    message.clear();
    return true;
}

}  // namespace keelhub
