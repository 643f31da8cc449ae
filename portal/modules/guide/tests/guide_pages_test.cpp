// The guide offscreen: page order per edition and mode, the company page's
// registration together with its portal row (apostrophe names, a failing row
// store, a tax number already taken), the person page when the text-message
// gateway is down, the password change, the close control every guide shows,
// and the exports' buffers.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/basalt/skin.h"
#include "platform/winsys/text.h"
#include "portal/modules/forms/input_dialog.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/company/orvix_account_imp.h"
#include "portal/modules/guide/guide_agent_info.h"
#include "portal/modules/guide/guide_comp_info.h"
#include "portal/modules/guide/guide_entry.h"
#include "portal/modules/guide/guide_tax_person.h"
#include "portal/modules/guide/guide_tax_person_brisavel.h"
#include "portal/modules/guide/guide_unit_main.h"
#include "portal/modules/login/login_state.h"
#include "portal/modules/guide/tests/guide_test_env.h"

namespace keelhub {

// The account service with a text-message gateway the test controls and a
// record of the persons it was asked to add.
class GuideSmsAccount : public TOrvixAccountInterfaceImp {
public:
    // The folder goes in twice, as the DBFileDir parameter and as InitDB's own arguments. The
    // tests pass the fixture's directory with a trailing slash, so the service works on the same
    // installation as the page under test.
    explicit GuideSmsAccount(const std::string& folder) : TOrvixAccountInterfaceImp(QUORLIN_MODULE) {
        std::string params = portal::SetFuncParamsValue("", "DBFileDir", folder);
        InitDB(params, folder, folder);
    }
    // Answers in place of the real service, which is not called here, so no code is created.
    // YZMYHQ is written on success and on failure; the result message is added for a non-zero
    // result. The reply carries no code, so a code showing up in the page's edit would have been
    // made up by the page.
    int GetMobileYZM(std::string& params) override {
        params = portal::SetFuncParamsValue(params, "YZMYHQ", yzmyhq);
        if (smsResult != 0) params = portal::SetFuncParamsValue(params, "ResultMsgStr", "网关不可用");
        return smsResult;
    }
    // The copy is taken before the call is passed on, because the base method gets the string by
    // reference and may change it. The list thus holds what the page sent, and an add that fails
    // is recorded as well.
    int AddAccounting(std::string& params) override {
        added.push_back(params);
        return TOrvixAccountInterfaceImp::AddAccounting(params);
    }
    // Returned unchanged by GetMobileYZM; 0 stands for a message that was accepted.
    int smsResult = 0;
    // Kept as text, so that a test can also answer with an empty value, as the countdown test
    // does.
    std::string yzmyhq = "60";
    // One entry per AddAccounting call, in the order of the calls; its size shows how many times a
    // page tried to add a person.
    std::vector<std::string> added;
};

}  // namespace keelhub

namespace {

using namespace keelhub;

// GoogleTest builds a new fixture for each test, so record_ and info_ start fresh. Tests that save
// persons in a loop declare a TGuideRecord per round instead, so that a userID from one round
// cannot satisfy the next.
class GuidePagesTest : public guidetest::GuideEnv {
protected:
    // The agency edition with its agency registered and named in the guide's
    // record; the agency's record (its QYID empty when it failed).
    TUnitInfo RegisterAgencyEdition() {
        // The edition is set through a free function and not on a page, so it has to be in place
        // before the registration below and before a page is built.
        basalt::SetAppVerTypeCode("100");
        TUnitInfo agency;
        agency.QYSBH = "91330200MA2AG0001X";
        agency.QYMC = "联合税务代理";
        std::string params;
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // Callers therefore test the returned QYID for empty before they go on.
        EXPECT_TRUE(TCompanyMgr().RegisterUnit(TRegisterKind::Agent, agency, params, false)) << params;
        // A page reads its agency from the record it is given, so a page built on record_
        // afterwards registers its companies under this one.
        record_.Reg.Agency.QYID = agency.QYID;
        record_.Reg.Agency.QYSBH = agency.QYSBH;
        return agency;
    }
    void SetUp() override {
        GuideEnv::SetUp();
        // The region list must exist before a page fills its combo box. The tests lean on this
        // order: index 1 is the city 3201, while index 0 is a province that has a city under it.
        dir_.write("AppComs/Dmzd/CantonCode.dat", "32    江苏省\r\n3201  南京市\r\n33    浙江省\r\n");
        Individuation("autoReg=1\r\n");
    }
    TConrtolParams Params(const std::string& text) { return LoadGuideParams(text); }
    // An empty answer means that the account service knows no company with this number; the tests
    // for rollback and undo compare with "".
    std::string AccountQyid(const std::string& nsrsbh) { return GetQyidByNsrsbh(nsrsbh, false); }
    // Every file of the installation as text, to look for secrets in clear.
    bool AnyFileContains(const std::string& text) {
        // Directories are passed over and files are read in binary mode, so the bytes are searched
        // just as they lie on disk. The first match ends the walk.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.path())) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            if (s.str().find(text) != std::string::npos) return true;
        }
        return false;
    }

    // The pages write their results here: the company's QYID, number and region code, and the
    // person's userID. Undoing a page empties its id again.
    TGuideRecord record_;
    TGuideInfo info_;
};

// Mode 0 puts the clerk's page before the company's, mode 1 the company's page first. Both modes
// give two pages, and the guide opens on the first with no way back.
TEST_F(GuidePagesTest, FirstRegistrationPagesFollowTheMode) {
    struct Case {
        const char* mode;
        const char* first;
        const char* second;
    } cases[] = {{"0", "办税员信息", "企业信息"}, {"1", "企业信息", "维护个人用户信息"}};
    for (const Case& c : cases) {
        // The mode is written before the guide is built, and each round uses a new guide, so
        // nothing of the previous order remains.
        Individuation(std::string("autoReg=1\r\nRegGuideMode=") + c.mode + "\r\n");
        Tfrm_UnitMain guide;
        ASSERT_EQ(guide.BuildPages(Params("guideType=0")), 2) << c.mode;
        EXPECT_EQ(guide.PageCaption(0), c.first);
        EXPECT_EQ(guide.PageCaption(1), c.second);
        EXPECT_EQ(guide.lblCaption->text().toStdString(), c.first);
        EXPECT_EQ(guide.btnNext->text().toStdString(), "下一步>");
        EXPECT_TRUE(guide.btnPrior->isHidden());
        EXPECT_FALSE(guide.Page(0)->isHidden());
        EXPECT_TRUE(guide.Page(1)->isHidden());
        EXPECT_EQ(guide.windowTitle().toStdString(), "Mirova － 向导");
    }
    // The personal-user page completes the company page's registration.
    Individuation("RegGuideMode=1\r\n");
    Tfrm_UnitMain guide;
    guide.BuildPages(Params("guideType=0"));
    // The cast also checks the page type: with mode 1 the person's page is a TTaxPersonBrisavel,
    // whereas the walk in the next test finds a plain TTaxPerson in front.
    auto* personal = dynamic_cast<TTaxPersonBrisavel*>(guide.Page(1));
    ASSERT_NE(personal, nullptr);
    // Both pointers must name the same object. The person's page finishes what the company page
    // holds, so a page of its own would work on empty data.
    EXPECT_EQ(personal->CompanyPage, guide.Page(0));
}

TEST_F(GuidePagesTest, FirstRegistrationWalksClerkThenCompanyAndFinishes) {
    Tfrm_UnitMain guide;
    // SetUp names no mode, and the clerk's page comes first then. The count is asserted because
    // both pages are fetched right below.
    ASSERT_EQ(guide.BuildPages(Params("guideType=0")), 2);
    auto* clerk = dynamic_cast<TTaxPerson*>(guide.Page(0));
    auto* company = dynamic_cast<Tframe_CompInfo*>(guide.Page(1));
    ASSERT_TRUE(clerk && company);
    // A check failure keeps the guide on the page with the page's message.
    clerk->edtName->clear();
    // NextPage checks the current page, saves it and moves on. With the name empty the check
    // fails, so the index stays 0 and nothing is saved.
    guide.NextPage();
    EXPECT_EQ(guide.CurrentIndex(), 0);
    EXPECT_TRUE(Said("请输入姓名！"));
    clerk->edtName->setText(QString::fromUtf8("王小二"));
    clerk->edtMobile->setText("13800000000");
    clerk->edtYZM->setText("123456");
    guide.NextPage();
    // The messages are joined for the failure text, so a run that stops on this page tells which
    // check held it back.
    std::string said;
    for (const auto& m : messages_) said += m + "|";
    ASSERT_EQ(guide.CurrentIndex(), 1) << said;
    EXPECT_EQ(guide.lblCaption->text().toStdString(), "企业信息");
    EXPECT_FALSE(guide.btnPrior->isHidden());
    EXPECT_EQ(guide.btnNext->text().toStdString(), "下一步>");
    // The id is filled by the save of the clerk's page; this is what the step back below has to
    // clear.
    const std::string userID = guide.Record().Reg.TaxPerson.userID;
    ASSERT_FALSE(userID.empty());

    // Back reverts the clerk page: its user goes, its save count drops.
    guide.PriorPage();
    // PriorPage does more than turn the page: it undoes the save. Without that, going forward
    // again would leave two users for one person.
    EXPECT_EQ(guide.CurrentIndex(), 0);
    EXPECT_EQ(clerk->SaveCount, 0);
    EXPECT_TRUE(guide.Record().Reg.TaxPerson.userID.empty());
    // A saved page empties its code edit: the code is asked for again.
    EXPECT_EQ(clerk->edtYZM->text(), QString());
    clerk->edtYZM->setText("654321");
    guide.NextPage();
    ASSERT_EQ(guide.CurrentIndex(), 1);

    // This is the last page, so its save also ends the guide. The question about another company
    // gets the fixture's default answer, No, and the dialog finishes as accepted.
    company->edtNsrsbh->setText("91320100MA1X00009Z");
    company->edtNsrmc->setText(QString::fromUtf8("O'Neil 商贸"));
    company->cbbCantonCode->setCurrentIndex(1);
    guide.NextPage();
    EXPECT_EQ(guide.result(), QDialog::Accepted);
    // The same QYID must lead to the company in the account service and to its row in the portal
    // table; the two checks below follow it to both places.
    const std::string qyid = guide.Record().Reg.Company.QYID;
    EXPECT_EQ(AccountQyid("91320100MA1X00009Z"), qyid);
    EXPECT_EQ(Scalar("SELECT QYMC FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), "O'Neil 商贸");
}

// The hint buttons of the company and agency pages: the module's balloon
// titled "填写提示" below the button's middle for a minute, closed by a
// click on the page; the company page notes that the full name is meant.
TEST_F(GuidePagesTest, HintButtonsShowTheFillInBalloonBelowThemForAMinute) {
    // Both variables are captured by reference in the hooks, so the hooks must be taken out before
    // this test ends.
    std::vector<basalt::BalloonRequest> shown;
    int closed = 0;
    basalt::SetBalloonHooks([&](const basalt::BalloonRequest& r) { shown.push_back(r); }, [&] { ++closed; });
    // The pages stand alone here, without a guide around them, so the test calls Prepare itself.
    Tframe_CompInfo company(nullptr, &record_, Params("guideType=1"), &info_);
    company.Prepare();
    TAgentInfo agency(nullptr, &record_, Params("guideType=1"), &info_);
    agency.Prepare();
    EXPECT_EQ(company.lblNsrmcFull->text().toStdString(), "(单位全称)");
    // CORVANE_KEEP_PICTURES keeps the page with its name and industry rows.
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep) {
        company.resize(486, 320);
        company.pnlNameRegion->show();
        company.pnlIndustry->show();
        company.grab().save(QString::fromUtf8(keep) + "/guide_company_page.png");
    }
    struct Case {
        QWidget* page;
        QPushButton* button;
        const char* text;
    } cases[] = {
        {&company, company.btnNsrsbhHint,
         "有税务登记证的填写税务登记证号，没有做过税务登记的填写6位\r\n区域代码+组织机构代码（即扣缴税款登记证号），个体工商户请\r\n填写业主身份证号。"},
        {&company, company.btnHyHint, "请正确选择您企业所属的行业，系统将依据您选择的行业为您精准推送各种服务内容。"},
        {&agency, agency.btnCodeHint, "代理机构代码由软件开发商提供。\r\n若有问题请咨询——"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Emptied per round, so the count of 1 belongs to this click alone.
        shown.clear();
        c.button->click();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].heading, "填写提示");
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].displayTimeMs, 60000);
        // The expected point is half the width across and one pixel beyond the row just under the
        // button. For a button 20 wide and 20 high that is (10, 21) in its own coordinates, then
        // turned into screen coordinates.
        const QPoint below = c.button->mapToGlobal(QPoint(c.button->width() / 2, c.button->height() + 1));
        EXPECT_EQ(QPoint(shown[0].x, shown[0].y), below);
        // The test asks for more closes than before and not for exactly one, so it does not matter
        // if a balloon is closed more than once.
        const int before = closed;
        // The event goes straight to the page at a point near its corner. sendEvent does no search
        // for a child under the point, so it is the page's own handling of the press that is
        // tested.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), c.page->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(c.page, &press);
        EXPECT_GT(closed, before) << "a click on the page closes it";
    }
    // The balloon's own time is kept for its other callers.
    BalloonPopupObj()->PopupHint("提示", 1, 2);
    EXPECT_EQ(shown.back().displayTimeMs, 5000);
    // The lambdas refer to locals of this test and would dangle once it returns. The drawing is
    // then installed again, so tests that follow do not run on empty hooks.
    basalt::SetBalloonHooks(nullptr, nullptr);
    InstallBalloonDrawing();
}

TEST_F(GuidePagesTest, CompanyPageStoresAnApostropheNameWithItsAccountCompany) {
    Tframe_CompInfo page(nullptr, &record_, Params("guideType=1"), &info_);
    page.Prepare();
    page.edtNsrsbh->setText("91320100MA1X00001A");
    page.edtNsrmc->setText(QString::fromUtf8("O'Neil 商贸"));
    page.cbbCantonCode->setCurrentIndex(1);
    std::string message;
    // CheckData comes before SaveData, the order the guide follows. Both report through message,
    // which is why it is printed when an assertion fails.
    ASSERT_TRUE(page.CheckData(message)) << message;
    ASSERT_TRUE(page.SaveData(message)) << message;
    const std::string qyid = record_.Reg.Company.QYID;
    ASSERT_FALSE(qyid.empty());
    EXPECT_EQ(AccountQyid("91320100MA1X00001A"), qyid);
    // The id is bound as a parameter and the name is read back exactly as typed, so an apostrophe
    // that broke the statement or was stored doubled would be noticed.
    EXPECT_EQ(Scalar("SELECT QYMC FROM Orvix_QYKZXX WHERE QYID=?", {qyid}), "O'Neil 商贸");
    // Index 1 of the list from SetUp; the record gets the code, not the caption.
    EXPECT_EQ(record_.Reg.Company.XZQHDM, "3201");
    // Another company is offered; the answer here is No, so the page ends.
    EXPECT_TRUE(Said("企业已经添加成功，您还要继续添加企业吗？"));
    EXPECT_FALSE(page.StayOnPage);
}

// In the agency edition "企业已经添加成功，您还要继续添加企业吗？" answered 是
// keeps the page, emptied, for the next client company: the number typed
// next is registered under the agency like the first.
TEST_F(GuidePagesTest, InTheAgencyEditionYesToAnotherCompanyKeepsThePageForTheNextNumber) {
    const TUnitInfo agency = RegisterAgencyEdition();
    // The helper cannot stop the test by itself, so a failed registration is caught here, before
    // the pages rely on the agency.
    ASSERT_FALSE(agency.QYID.empty());
    yesNoAnswer_ = 6;  // 是
    Tframe_CompInfo page(nullptr, &record_, Params("guideType=1"), &info_);
    page.Prepare();
    std::string message;
    // One page object serves both rounds. keyClicks adds to the text already there, so if the
    // first save had not emptied the field, the second round would check
    // 91320100MA1X00011A91320100MA1X00012B.
    for (const std::string nsrsbh : {"91320100MA1X00011A", "91320100MA1X00012B"}) {
        SCOPED_TRACE(nsrsbh);
        messages_.clear();
        // Reset by hand, so that a true value below can come only from this round's save.
        page.StayOnPage = false;
        page.edtNsrsbh->setFocus();
        QTest::keyClicks(page.edtNsrsbh, QString::fromStdString(nsrsbh));
        page.edtNsrmc->setFocus();
        // The name takes the number from position 14 on: 91320100MA1X00011A gives "Client 011A".
        // The two companies thus differ in name too.
        QTest::keyClicks(page.edtNsrmc, QString::fromStdString("Client " + nsrsbh.substr(14)));
        page.cbbCantonCode->setCurrentIndex(1);
        ASSERT_TRUE(page.CheckData(message)) << message;
        ASSERT_TRUE(page.SaveData(message)) << message;
        EXPECT_TRUE(Said("企业已经添加成功，您还要继续添加企业吗？"));
        EXPECT_TRUE(page.StayOnPage) << "是 keeps the page";
        EXPECT_TRUE(page.edtNsrsbh->text().isEmpty()) << "for the next number";
        EXPECT_FALSE(AccountQyid(nsrsbh).empty()) << "registered";
    }
    std::string json, p;
    // The agency's list comes from the account service, so finding both numbers shows that they
    // were linked to the agency and not merely stored.
    ASSERT_EQ(GetOrvixAccountImp()->GetAgentCompanyList(agency.QYID, json, p), 0) << p;
    EXPECT_NE(json.find("91320100MA1X00011A"), std::string::npos) << json;
    EXPECT_NE(json.find("91320100MA1X00012B"), std::string::npos) << json;
}

// 是 to another company keeps the page; 否 to the next one lets the guide
// go on, whatever was answered before.
TEST_F(GuidePagesTest, NoAfterAnEarlierYesLetsTheGuideGoOn) {
    ASSERT_FALSE(RegisterAgencyEdition().QYID.empty());
    Tframe_CompInfo page(nullptr, &record_, Params("guideType=1"), &info_);
    page.Prepare();
    std::string message;
    // The order matters: first 6, yes, then 7, no. The other way round, a flag left standing from
    // the earlier answer would go unnoticed.
    const std::vector<std::pair<std::string, int>> answers = {{"91320100MA1X00021A", 6}, {"91320100MA1X00022B", 7}};
    for (const auto& [nsrsbh, answer] : answers) {
        SCOPED_TRACE(nsrsbh);
        yesNoAnswer_ = answer;
        messages_.clear();
        page.edtNsrsbh->setFocus();
        QTest::keyClicks(page.edtNsrsbh, QString::fromStdString(nsrsbh));
        page.edtNsrmc->setFocus();
        QTest::keyClicks(page.edtNsrmc, QString::fromStdString("Client " + nsrsbh.substr(14)));
        page.cbbCantonCode->setCurrentIndex(1);
        ASSERT_TRUE(page.CheckData(message)) << message;
        ASSERT_TRUE(page.SaveData(message)) << message;
        EXPECT_TRUE(Said("企业已经添加成功，您还要继续添加企业吗？"));
        // StayOnPage is not reset between the rounds here, so the second save has to clear it
        // itself. Otherwise the yes of round one would hold the guide on the page for good.
        EXPECT_EQ(page.StayOnPage, answer == 6);
    }
}

// A tax number typed with small letters: answered 是, the company is stored
// in capitals and the field shows the number as stored.
TEST_F(GuidePagesTest, ASmallLetterNumberTurnedToCapitalsShowsAsStored) {
    // 是 to the capitals, 否 to adding another company.
    basalt::SetTextMessagePresenter([this](const std::string& text, int) {
        // This presenter stands in for the fixture's, which has one answer for yes-no questions,
        // while this save asks two that need different ones. It therefore has to record the texts
        // itself.
        messages_.push_back(text);
        return text.find("小写字母") != std::string::npos ? 6 : 7;
    });
    Tframe_CompInfo page(nullptr, &record_, Params("guideType=1"), &info_);
    page.Prepare();
    // The letters m, a, x and e are small. The digits stay as they are, so the stored number must
    // read 91320100MA1X00005E.
    page.edtNsrsbh->setText("91320100ma1x00005e");
    page.edtNsrmc->setText(QString::fromUtf8("小写商贸"));
    page.cbbCantonCode->setCurrentIndex(1);
    std::string message;
    ASSERT_TRUE(page.CheckData(message)) << message;
    ASSERT_TRUE(page.SaveData(message)) << message;
    EXPECT_TRUE(std::any_of(messages_.begin(), messages_.end(), [](const std::string& m) {
        return m.find("您的税号中含有小写字母") != std::string::npos;
    }));
    // The capitals have to reach three places: the record, the account service and the edit. An
    // edit left in small letters would show a number other than the registered one.
    EXPECT_EQ(record_.Reg.Company.QYSBH, "91320100MA1X00005E");
    EXPECT_FALSE(AccountQyid("91320100MA1X00005E").empty());
    EXPECT_EQ(page.edtNsrsbh->text().toStdString(), "91320100MA1X00005E");
}

TEST_F(GuidePagesTest, FailingRowStoreLeavesNoAccountCompanyBehind) {
    // The trigger makes each insert into the portal table fail while reads still work. CheckData
    // can therefore pass and the failure comes in the middle of SaveData.
    Exec("CREATE TRIGGER guide_row_store_down BEFORE INSERT ON Orvix_QYKZXX "
         "BEGIN SELECT RAISE(ABORT, 'row store down'); END");
    Tframe_CompInfo page(nullptr, &record_, Params("guideType=1"), &info_);
    page.Prepare();
    page.edtNsrsbh->setText("91320100MA1X00002B");
    page.edtNsrmc->setText(QString::fromUtf8("O'Neil 商贸"));
    page.cbbCantonCode->setCurrentIndex(1);
    std::string message;
    ASSERT_TRUE(page.CheckData(message)) << message;
    // Registration has two parts, the account company and the portal row. When the row fails, the
    // other part must be gone as well; a company left behind would block the same number at the
    // next try.
    EXPECT_FALSE(page.SaveData(message));
    EXPECT_FALSE(message.empty());
    // The record must not keep an id for a company that does not exist, since an undo or a
    // following page would act on it.
    EXPECT_TRUE(record_.Reg.Company.QYID.empty());
    EXPECT_EQ(AccountQyid("91320100MA1X00002B"), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYKZXX"), "0");
}

TEST_F(GuidePagesTest, ATaxNumberAlreadyRegisteredIsRefusedAndTheOtherCompanyKept) {
    TCompanyMgr mgr;
    TUnitInfo other;
    other.QYSBH = "91320100MA1X00003C";
    other.QYMC = "先到的公司";
    std::string params;
    // Registered through the manager and not through a page, so the page has no part in this
    // company and no claim to it.
    ASSERT_TRUE(mgr.RegisterUnit(TRegisterKind::Company, other, params, false)) << params << mgr.ErrorText();

    Tframe_CompInfo page(nullptr, &record_, Params("guideType=1"), &info_);
    page.Prepare();
    page.edtNsrsbh->setText("91320100MA1X00003C");
    page.edtNsrmc->setText(QString::fromUtf8("后到的公司"));
    page.cbbCantonCode->setCurrentIndex(1);
    std::string message;
    EXPECT_FALSE(page.CheckData(message));
    EXPECT_EQ(message, "纳税人识别号已存在！");
    // SaveCompany is called directly, although the check has failed, to show that it refuses a
    // taken number on its own. The number could be taken between the check and the save.
    EXPECT_FALSE(page.SaveCompany(message, false));
    EXPECT_EQ(message, "纳税人识别号已存在！");
    // The guide reverts a failed page: the company that was there stays.
    page.UndoData(message);
    // Undo may remove just what this page registered, which here is nothing. An undo that went by
    // the typed number would delete the first company.
    EXPECT_EQ(AccountQyid("91320100MA1X00003C"), other.QYID);
    EXPECT_EQ(Scalar("SELECT QYMC FROM Orvix_QYKZXX WHERE QYID=?", {other.QYID}), "先到的公司");
}

TEST_F(GuidePagesTest, GoingBackRemovesTheCompanyThePageRegistered) {
    Tframe_CompInfo page(nullptr, &record_, Params("guideType=1"), &info_);
    page.Prepare();
    page.edtNsrsbh->setText("91320100MA1X00004D");
    page.edtNsrmc->setText(QString::fromUtf8("回退公司"));
    page.cbbCantonCode->setCurrentIndex(1);
    std::string message;
    ASSERT_TRUE(page.SaveData(message)) << message;
    ASSERT_FALSE(AccountQyid("91320100MA1X00004D").empty());
    // Here the page did register the company, so the same undo removes it from the account service
    // and clears the id in the record.
    EXPECT_TRUE(page.UndoData(message));
    EXPECT_EQ(AccountQyid("91320100MA1X00004D"), "");
    EXPECT_TRUE(record_.Reg.Company.QYID.empty());
    // The save with the same number succeeds because the undo has freed it; a leftover would be
    // refused as already existing. The record then holds the id of the new registration.
    ASSERT_TRUE(page.SaveData(message)) << message;  // saved anew
    EXPECT_EQ(AccountQyid("91320100MA1X00004D"), record_.Reg.Company.QYID);
}

TEST_F(GuidePagesTest, CompanyPageChecksInOrder) {
    // The settings are written before the page is built: the region has to be one without further
    // regions under it, and a name may have 4 characters.
    SysConfig("[individuation]\r\nMustLeafXzqh=1\r\n[SysCofig]\r\nqymclength=4\r\n");
    Tframe_CompInfo page(nullptr, &record_, Params("guideType=1"), &info_);
    page.Prepare();
    // Each row passes the checks of the rows before it and fails at the next, which fixes their
    // order. A number of one blank counts as empty. The length goes by characters, not bytes: five
    // are too long, four pass, though they take 12 bytes in UTF-8. The hint text also has four, so
    // it is refused for what it says and not for its length.
    struct Case {
        const char* nsrsbh;
        const char* name;
        int region;
        const char* message;
    } cases[] = {
        {" ", "A", 1, "纳税人识别号不能为空！"},
        {"X1", "", 1, "单位名称不能为空！"},
        {"X1", "单位全称", 1, "请填写单位名称！"},
        {"X1", "五个字名称", 1, "单位名称太长！"},
        {"X1", "四字名称", 0, "行政区划代码必须精确到地市县级！"},
        {"X1", "四字名称", 2, ""},
    };
    for (const Case& c : cases) {
        page.edtNsrsbh->setText(QString::fromUtf8(c.nsrsbh));
        page.edtNsrmc->setText(QString::fromUtf8(c.name));
        page.cbbCantonCode->setCurrentIndex(c.region);
        std::string message;
        // The result must be true exactly when the expected message is empty, so a refusal without
        // a text fails as well.
        EXPECT_EQ(page.CheckData(message), std::string(c.message).empty()) << c.message;
        EXPECT_EQ(message, c.message);
    }
}

TEST_F(GuidePagesTest, AppPasswordTravelsOnlyAsDigestAndIsNowhereInClear) {
    Individuation("autoReg=1\r\nVerifyPhone_MULCOMP=0\r\n");
    Tframe_CompInfo page(nullptr, &record_, Params("guideType=1"), &info_);
    page.Prepare();
    // Ticking the box brings up the password edit; the assertion below makes sure that the
    // password is really part of what gets checked.
    page.chkKTZT->setChecked(true);
    ASSERT_FALSE(page.edtAppPwd->isHidden());
    page.edtNsrsbh->setText("91320100MA1X00005E");
    page.edtNsrmc->setText(QString::fromUtf8("密码公司"));
    page.cbbCantonCode->setCurrentIndex(1);
    std::string message;
    // Five digits, one short of the required six; the same value with a 0 added passes.
    page.edtAppPwd->setText("13579");
    EXPECT_FALSE(page.CheckData(message));
    EXPECT_EQ(message, "APP初始密码必须为6位数字！");
    page.edtAppPwd->setText("135790");
    ASSERT_TRUE(page.CheckData(message)) << message;
    ASSERT_TRUE(page.SaveData(message)) << message;
    // Searched after the save, when the files have been written. The digest is looked for as well,
    // because it too must not lie readable in the installation.
    EXPECT_FALSE(AnyFileContains("135790"));
    EXPECT_FALSE(AnyFileContains(AccountPasswordDigest("135790")));
}

TEST_F(GuidePagesTest, GatewayDownShowsTheFailureAndNeverMakesUpACode) {
    // The page takes the service as its last argument, so this test can make the gateway fail
    // without touching the configuration. Both rounds share the one object and its list of added
    // persons.
    auto account = std::make_shared<GuideSmsAccount>(dir_.str() + "/");
    account->smsResult = kSmsGatewayUnavailable;
    // The optional round runs first and saves one person. The forced round ends at the check and
    // adds none, so the count of 1 is not disturbed.
    for (bool forced : {false, true}) {
        messages_.clear();
        TGuideRecord record;
        TTaxPerson page(nullptr, &record, Params(forced ? "guideType=0;ForceVerifyYZM=1" : "guideType=0"), &info_,
                        account);
        page.Prepare();
        page.edtName->setText(QString::fromUtf8("王小二"));
        page.edtMobile->setText("13800000000");
        ASSERT_FALSE(page.btnGetYZM->isHidden());
        page.btnGetYZMClick();
        EXPECT_TRUE(Said("当前短信网关不可用，请联系服务提供商。")) << forced;
        EXPECT_EQ(page.edtYZM->text(), QString()) << forced;
        EXPECT_FALSE(page.tmrCountDown->isActive());
        std::string message;
        if (forced) {
            // With ForceVerifyYZM=1 the code stays required. None can be had while the gateway is
            // down, so the page refuses to go on and does not let the person through unverified.
            EXPECT_FALSE(page.CheckData(message));
            EXPECT_EQ(message, "请输入6位验证码！");
            continue;
        }
        // Without the forced setting the page gives way: the code edit disappears, a note takes
        // its place and the person can be saved.
        EXPECT_TRUE(page.edtYZM->isHidden());
        EXPECT_FALSE(page.lblGatewayTip->isHidden());
        ASSERT_TRUE(page.CheckData(message)) << message;
        ASSERT_TRUE(page.SaveData(message)) << message;
        ASSERT_EQ(account->added.size(), 1u);
        // The number is stored as not verified; no code goes with it.
        EXPECT_EQ(portal::GetFuncParamsValue(account->added[0], "SyncType"), "2");
        EXPECT_EQ(portal::GetFuncParamsValue(account->added[0], "Sjyzm"), "");
        EXPECT_FALSE(record.Reg.TaxPerson.userID.empty());
    }
}

TEST_F(GuidePagesTest, AccountServiceGatewayDownReachesThePageAsAFailure) {
    // The account component itself answers: no code is made up on the way.
    const std::string outbox = dir_.file("SmsOutbox");
    struct Case {
        bool gatewayUp;
        bool forced;
    } cases[] = {{false, false}, {false, true}, {true, false}};
    for (const Case& c : cases) {
        messages_.clear();
        // Whatever an earlier round left is removed first, so a file found in the folder comes
        // from this round's message.
        std::filesystem::remove_all(outbox);
        if (c.gatewayUp) std::filesystem::create_directories(outbox);
        // The path is configured in all three rounds; whether the folder exists decides if the
        // gateway counts as up.
        SysConfig("[SmsGateway]\r\nOutbox=" + outbox + "\r\n");
        TGuideRecord record;
        // No account is passed, so the page uses the regular service, and the failure has to
        // travel all the way from there.
        TTaxPerson page(nullptr, &record, Params(c.forced ? "guideType=0;ForceVerifyYZM=1" : "guideType=0"), &info_);
        page.Prepare();
        page.edtName->setText(QString::fromUtf8("王小二"));
        page.edtMobile->setText("13800000000");
        page.btnGetYZMClick();
        EXPECT_EQ(page.edtYZM->text(), QString()) << c.gatewayUp << c.forced;
        if (c.gatewayUp) {
            EXPECT_TRUE(messages_.empty());
            EXPECT_TRUE(page.tmrCountDown->isActive());
            // A message handed to the gateway leaves something in the folder. Together with the
            // running countdown it shows a real send, while the code edit stays empty for the user
            // to fill.
            EXPECT_FALSE(std::filesystem::is_empty(outbox));
            continue;
        }
        EXPECT_TRUE(Said("当前短信网关不可用，请联系服务提供商。")) << c.forced;
        EXPECT_FALSE(page.tmrCountDown->isActive());
        EXPECT_NE(page.edtYZM->text(), QString("708192"));
        std::string message;
        if (c.forced) {
            EXPECT_FALSE(page.CheckData(message));
            EXPECT_EQ(message, "请输入6位验证码！");
            continue;
        }
        EXPECT_TRUE(page.edtYZM->isHidden());
        EXPECT_FALSE(page.lblGatewayTip->isHidden());
        ASSERT_TRUE(page.CheckData(message)) << message;
        ASSERT_TRUE(page.SaveData(message)) << message;
        std::string user = portal::SetFuncParamsValue("", "userID", record.Reg.TaxPerson.userID);
        // The string works both ways: it goes in with the userID and comes back with the user's
        // data, from which the mobile number is read. This shows that the person was stored, even
        // without a verified code.
        ASSERT_EQ(GetOrvixAccountImp()->GetUser(user), 0) << user;
        EXPECT_EQ(portal::GetFuncParamsValue(user, "mobile"), "13800000000");
    }
}

TEST_F(GuidePagesTest, CodeCountdownIsAtMostSixtySeconds) {
    auto account = std::make_shared<GuideSmsAccount>(dir_.str() + "/");
    // Three replies: 300 is cut down to 60, an empty reply falls back to 60, and 30 is taken as it
    // is.
    for (auto [reply, length] : std::vector<std::pair<std::string, int>>{{"300", 60}, {"", 60}, {"30", 30}}) {
        account->yzmyhq = reply;
        TTaxPerson page(nullptr, &record_, Params("guideType=0"), &info_, account);
        page.Prepare();
        page.edtMobile->setText("13800000000");
        page.btnGetYZMClick();
        EXPECT_EQ(page.CountdownLength(), length) << reply;
        // The button stays off while the countdown runs, so a second message cannot be requested
        // from the page in the meantime.
        EXPECT_FALSE(page.btnGetYZM->isEnabled());
        EXPECT_TRUE(page.tmrCountDown->isActive());
    }
}

TEST_F(GuidePagesTest, FailedPasswordChangeFailsTheSave) {
    basalt::SetAppVerTypeCode("10");
    struct Case {
        std::string storedDigest;  // what the user data believes the password is
        // The account's real password is empty in both cases. In the first, the user data holds
        // the digest of "wrong" and "wrong" is typed, so CheckData passes and the account service
        // refuses during SaveData. In the second, all three agree. The success comes last because
        // it changes the account's password.
        bool saved;
    } cases[] = {{AccountPasswordDigest("wrong"), false}, {AccountPasswordDigest(""), true}};
    for (const Case& c : cases) {
        messages_.clear();
        user_.setStringParameter("PWD", c.storedDigest);
        // A post must exist before the page loads its list; otherwise the combo box would hold no
        // choice beyond index 0.
        std::string post = "PostID=01;PostName=办税员";
        GetOrvixAccountImp()->AddPost(post);
        TGuideRecord record;
        TTaxPersonBrisavel page(nullptr, &record, Params("guideType=3"), &info_);
        page.Prepare();
        page.ShowPersonInfo();
        page.TogglePasswordChange();
        ASSERT_TRUE(page.PasswordChangeShown());
        page.edtName->setText(QString::fromUtf8("管理员"));
        ASSERT_GT(page.cmbPost->count(), 1);
        page.cmbPost->setCurrentIndex(1);
        page.edtMobile->setText("13800000000");
        // The account takes a person's change only with the code it sent to the number.
        const std::string outbox = dir_.str() + "/outbox";
        std::filesystem::create_directories(outbox);
        SysConfig("[SmsGateway]\r\nOutbox=" + outbox + "\r\n");
        // The string is request and reply in one: the service puts the code it has sent into it,
        // and the test types that code as the user would.
        std::string sent = "mobile=13800000000;YZMType=0;";
        ASSERT_EQ(GetOrvixAccountImp()->GetMobileYZM(sent), 0) << sent;
        page.edtYZM->setText(QString::fromStdString(portal::GetFuncParamsValue(sent, "YZMValue")));
        page.edtOldPwd->setText(c.saved ? "" : "wrong");
        page.edtLoginPwd->setText("n3w-pass");
        page.edtConfirmPwd->setText("n3w-pass");
        std::string message;
        ASSERT_TRUE(page.CheckData(message)) << message;
        EXPECT_EQ(page.SaveData(message), c.saved) << message;
        // The user data takes over the new digest only when the account has accepted the change.
        // After a refusal it keeps the old one, so the two sides do not drift apart through a
        // failed save.
        EXPECT_EQ(user_.getStringParameter("PWD", ""), c.saved ? AccountPasswordDigest("n3w-pass") : c.storedDigest);
        EXPECT_EQ(Said("修改密码成功！"), c.saved);
    }
    EXPECT_FALSE(AnyFileContains("n3w-pass"));
    // "记住密码" was not ticked: no password is kept for the next login.
    EXPECT_EQ(GetLoginUserConfigParam("LoginInfo", "Pwd", ""), "");
}

// The personal-user page: at a first registration a note says what the
// login password is for; the password change of the own data names its new
// password rows.
TEST_F(GuidePagesTest, ThePersonalPagesPasswordRowsHaveTheirCaptions) {
    const char* keep = std::getenv("CORVANE_KEEP_PICTURES");
    {
        TGuideRecord record;
        TTaxPersonBrisavel page(nullptr, &record, Params("guideType=0"), &info_);
        page.Prepare();
        page.ShowPersonInfo();
        page.resize(486, 360);
        // isVisible is true only for a widget whose parents are shown too, so the page has to be
        // shown before the captions can be tested.
        page.show();
        EXPECT_TRUE(page.lblLoginNote->isVisible());
        EXPECT_EQ(page.lblLoginNote->text().toStdString(), "您可以按此用户名及密码登录本系统");
        if (keep && *keep) page.grab().save(QString::fromUtf8(keep) + "/guide_personal_first_registration.png");
    }
    TGuideRecord record;
    TTaxPersonBrisavel page(nullptr, &record, Params("guideType=3"), &info_);
    page.Prepare();
    page.ShowPersonInfo();
    page.resize(486, 360);
    page.show();
    page.TogglePasswordChange();
    ASSERT_TRUE(page.PasswordChangeShown());
    EXPECT_FALSE(page.lblLoginNote->isVisible());
    const struct {
        QLabel* label;
        QLineEdit* edit;
        const char* caption;
    } rows[] = {{page.lblNewPwd, page.edtLoginPwd, "请输入新密码： "},
                {page.lblNewConfirmPwd, page.edtConfirmPwd, "请输入确认密码： "}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caption);
        EXPECT_TRUE(r.label->isVisible());
        EXPECT_EQ(r.label->text().toStdString(), r.caption);
        // Coordinates in Qt are relative to the parent, so the comparisons of y and x below mean
        // something only if caption and edit share one.
        EXPECT_EQ(r.label->parentWidget(), r.edit->parentWidget()) << "the caption stands in the change panel";
        EXPECT_EQ(r.label->y(), r.edit->y());
        // right() is the last pixel column of the caption, so the caption ends before its edit
        // starts.
        EXPECT_LE(r.label->geometry().right(), r.edit->x());
    }
    if (keep && *keep) page.grab().save(QString::fromUtf8(keep) + "/guide_personal_password_change.png");
}

// The own-data page: "登录信息" above the separator, "个人信息" under it. A
// click on "修改密码" opens the change panel; the remember boxes go 11 px
// under it, the separator 13 px under them and the person's rows follow by
// the same amount; a second click puts everything back.
TEST_F(GuidePagesTest, ThePasswordChangeMovesTheBoxesTheSeparatorAndThePersonRows) {
    std::string code, skin;
    // The call yields the path of the configuration file even where the file is not there yet; the
    // test creates the folder and writes it. This has to happen before the page is built, as the
    // settings decide whether the remember boxes appear.
    FindSkinConfigFile(code, skin);
    ASSERT_FALSE(skin.empty());
    std::filesystem::create_directories(std::filesystem::path(skin).parent_path());
    std::ofstream(skin) << "[loginview]\nShowRememberLogin=1\nShowAutoLogin=1\n";
    TGuideRecord record;
    TTaxPersonBrisavel page(nullptr, &record, Params("guideType=3"), &info_);
    page.Prepare();
    page.ShowPersonInfo();
    page.resize(486, 420);
    page.show();
    ASSERT_TRUE(page.chkRemember->isVisible() && page.chkAutoLogin->isVisible());
    EXPECT_EQ(page.lblLoginSection->text().toStdString(), "登录信息");
    EXPECT_EQ(page.lblPersonSection->text().toStdString(), "个人信息");
    EXPECT_TRUE(page.lblLoginSection->isVisible() && page.lblPersonSection->isVisible() &&
                page.bvlSeparator->isVisible());
    // The login section, the separator, then the person.
    EXPECT_LT(page.lblLoginSection->y(), page.lblCzyDm->y());
    EXPECT_LT(page.lblCzyDm->y(), page.chkRemember->y());
    EXPECT_LT(page.chkRemember->geometry().bottom(), page.bvlSeparator->y());
    EXPECT_LT(page.bvlSeparator->geometry().bottom(), page.lblPersonSection->y());
    EXPECT_LT(page.lblPersonSection->geometry().bottom(), page.edtName->y());
    EXPECT_LT(page.edtMobile->geometry().bottom(), page.cmbPost->y());

    // Widgets of the person's part, below the separator. They must move by one common distance, so
    // their spacing is kept.
    const std::vector<QWidget*> below = {page.lblPersonSection, page.edtName, page.edtMobile, page.btnGetYZM,
                                         page.edtYZM, page.cmbPost, page.lblPost};
    auto tops = [&] {
        std::vector<int> y;
        for (QWidget* w : below) y.push_back(w->y());
        return y;
    };
    const std::vector<int> closed = tops();
    const int closedBoxes = page.chkRemember->y();
    const int closedSeparator = page.bvlSeparator->y();
    EXPECT_EQ(closedBoxes, 123);
    EXPECT_EQ(page.chkAutoLogin->y(), closedBoxes);
    // With boxes 17 px high, for instance, the separator stands at 123 + 17 + 13 = 153.
    EXPECT_EQ(closedSeparator, closedBoxes + page.chkRemember->height() + 13);
    const char* keep = std::getenv("CORVANE_KEEP_PICTURES");
    if (keep && *keep) page.grab().save(QString::fromUtf8(keep) + "/guide_personal_own_data_closed.png");

    auto click = [&] {
        const QPoint at = page.lblChangePwd->rect().center();
        QTest::mouseClick(page.lblChangePwd, Qt::LeftButton, Qt::NoModifier, at);
    };
    ASSERT_TRUE(page.lblChangePwd->isVisible());
    click();
    ASSERT_TRUE(page.PasswordChangeShown());
    const QRect panel = page.pnlChangePwd->geometry();
    // For example, a panel at y 120 with height 90 puts the boxes at 120 + 90 + 11 = 221. With
    // boxes 17 px high the separator then goes to 221 + 17 + 13 = 251.
    EXPECT_EQ(page.chkRemember->y(), panel.y() + panel.height() + 11);
    EXPECT_EQ(page.chkAutoLogin->y(), page.chkRemember->y());
    EXPECT_EQ(page.bvlSeparator->y(), page.chkRemember->y() + page.chkRemember->height() + 13);
    // The distance is measured on the separator and then expected of the rows below it. With the
    // example numbers it is 251 - 153 = 98, the same as the boxes' move from 123 to 221.
    const int shift = page.bvlSeparator->y() - closedSeparator;
    EXPECT_GT(shift, 0);
    const std::vector<int> open = tops();
    for (size_t i = 0; i < below.size(); ++i)
        EXPECT_EQ(open[i], closed[i] + shift) << below[i]->objectName().toStdString();
    if (keep && *keep) page.grab().save(QString::fromUtf8(keep) + "/guide_personal_own_data_open.png");

    click();
    // The page must return to the positions taken down before the first click; moves that merely
    // added up would let the rows wander with repeated clicks.
    EXPECT_FALSE(page.PasswordChangeShown());
    EXPECT_EQ(page.chkRemember->y(), closedBoxes);
    EXPECT_EQ(page.chkAutoLogin->y(), closedBoxes);
    EXPECT_EQ(page.bvlSeparator->y(), closedSeparator);
    EXPECT_EQ(tops(), closed);
}

TEST_F(GuidePagesTest, WrongOldPasswordStopsBeforeSaving) {
    basalt::SetAppVerTypeCode("10");
    // The user data holds the digest of another password than the one typed below. The page can
    // therefore refuse by itself in CheckData, before the account service is asked.
    user_.setStringParameter("PWD", AccountPasswordDigest("right"));
    TTaxPersonBrisavel page(nullptr, &record_, Params("guideType=3"), &info_);
    page.Prepare();
    page.ShowPersonInfo();
    page.TogglePasswordChange();
    page.edtOldPwd->setText("wrong");
    std::string message;
    EXPECT_FALSE(page.CheckData(message));
    EXPECT_EQ(message, "您输入的用户原密码不正确，请重新输入！");
}

// The modal guide of the entries, driven by the test.
bool g_guideFinishes = false;
// Takes the place of the dialog's modal loop, which would wait for a user. Returning true reports
// a finished guide without visiting a page, so the record stays without a company.
bool GuideTestRunner(Tfrm_UnitMain& guide) {
    if (!g_guideFinishes) {
        guide.CancelGuide();
        return false;
    }
    return true;
}

// The caller tells a save from a cancel by "Modifyed" alone: both answer 0.
TEST_F(GuidePagesTest, CancelledOwnDataGuideLeavesTheBufferAndStillAnswersZero) {
    SetGuideModalRunner(&GuideTestRunner);
    // The buffer is input and output at once: the parameters go in, and the answer of a finished
    // guide replaces them.
    char buffer[64] = "MainCode=X";
    g_guideFinishes = false;
    EXPECT_EQ(EditUserInfoBuffer(0, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "MainCode=X");
    g_guideFinishes = true;
    EXPECT_EQ(EditUserInfoBuffer(0, buffer, sizeof buffer), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(buffer, "Modifyed"), "1");
    EXPECT_EQ(portal::GetFuncParamsValue(buffer, "guideType"), "3");
    // The runner is taken out again, so a guide opened by another test does not end at once.
    SetGuideModalRunner(nullptr);
}

TEST_F(GuidePagesTest, GuideAnswerIsWrittenOnlyWithinTheCallersBuffer) {
    SetGuideModalRunner(&GuideTestRunner);
    g_guideFinishes = true;
    // The guard lies right behind the buffer. Filled with 'G', it shows a write that runs past the
    // 40 bytes.
    struct Guarded {
        char buffer[40];
        char guard[16];
    } g;
    std::memset(&g, 'G', sizeof g);
    // 17 characters plus 20 make 37, or 38 with the terminator, which fits in 40. Adding
    // ";newqyid=" takes 9 more, and 47 bytes do not fit.
    const std::string params = "guideType=1;Note=" + std::string(20, 'n');
    std::memcpy(g.buffer, params.c_str(), params.size() + 1);
    // The answer would need room for ";newqyid=": it is refused, not cut.
    EXPECT_FALSE(ShowGuideProcBuffer(0, g.buffer, sizeof g.buffer));
    EXPECT_EQ(std::string(g.guard, sizeof g.guard), std::string(16, 'G'));
    // strnlen stops at the buffer's size, so the test itself does not read into the guard if the
    // terminator should be gone.
    EXPECT_EQ(std::string(g.buffer, ::strnlen(g.buffer, sizeof g.buffer)).find("newqyid"), std::string::npos);

    char roomy[128];
    std::memcpy(roomy, params.c_str(), params.size() + 1);
    // The same parameters with room enough: the answer keeps what the caller passed and adds
    // newqyid, here without relying on a registered company.
    EXPECT_TRUE(ShowGuideProcBuffer(0, roomy, sizeof roomy));
    EXPECT_EQ(portal::GetFuncParamsValue(roomy, "Note"), std::string(20, 'n'));
    EXPECT_NE(std::string(roomy).find("newqyid="), std::string::npos);
    SetGuideModalRunner(nullptr);
}

TEST_F(GuidePagesTest, EveryGuideShowsACloseControlAtItsTopRightThatCancels) {
    basalt::SetAppVerTypeCode("100");
    yesNoAnswer_ = 7;  // no: the guide stays
    std::vector<std::string>& asked = messages_;
    for (const char* text : {"guideType=0", "guideType=1", "guideType=3"}) {
        asked.clear();
        Tfrm_UnitMain guide;
        ASSERT_GT(guide.BuildPages(Params(text)), 0) << text;
        guide.show();
        QApplication::processEvents();
        // The topmost visible button at the window's top right corner.
        QWidget* at = guide.childAt(guide.width() - 5 - 13, 5 + 13);
        while (at && at->parentWidget() != &guide) at = at->parentWidget();
        ASSERT_NE(at, nullptr) << text << ": nothing closes the guide";
        EXPECT_TRUE(at->isVisible()) << text;
        EXPECT_TRUE(at == guide.sbtn_Close || at == guide.btnClose) << text << ": " << at->objectName().toStdString();
        const QPoint centre = at->rect().center();
        // A Qt button reports its click on the release that follows a press on it, so both events
        // are needed.
        QMouseEvent press(QEvent::MouseButtonPress, centre, at->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, centre, at->mapToGlobal(centre), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(at, &press);
        QApplication::sendEvent(at, &release);
        QApplication::processEvents();
        // The two registration guides ask once and, answered with no, stay open. The own-data
        // guide asks nothing and is gone.
        if (std::string(text) == "guideType=3") {
            EXPECT_TRUE(asked.empty()) << "the own-data guide closes without a question";
            EXPECT_FALSE(guide.isVisible());
        } else {
            ASSERT_EQ(asked.size(), 1u) << text;
            EXPECT_TRUE(guide.isVisible()) << text;
        }
    }
}

TEST_F(GuidePagesTest, EveryGuideOpensWithTheFocusInItsFirstFieldAndReturnGoesForward) {
    for (const char* edition : {"100", "50", "10"}) {
        basalt::SetAppVerTypeCode(edition);
        for (const char* text : {"guideType=0", "guideType=1"}) {
            Tfrm_UnitMain guide;
            // Some editions have no page for a type, such as edition 10 with guideType=1; there is
            // nothing to focus then.
            if (guide.BuildPages(Params(text)) == 0) continue;
            guide.show();
            QApplication::processEvents();
            // The window's own focusWidget is asked, since it works even when the window is not
            // the active one, as can happen offscreen.
            QWidget* focus = guide.focusWidget();
            ASSERT_NE(focus, nullptr) << edition << " " << text;
            EXPECT_TRUE(guide.CurrentPage()->isAncestorOf(focus))
                << edition << " " << text << ": focus on " << focus->objectName().toStdString();
            EXPECT_EQ(qobject_cast<QAbstractButton*>(focus), nullptr) << edition << " " << text;
            // Return takes the guide forward, never to 取消.
            EXPECT_TRUE(guide.btnNext->isDefault());
            // In a QDialog an autoDefault button becomes the default once it has the focus. If 取消
            // were one, Return could cancel the guide from there.
            EXPECT_FALSE(guide.btnCancel->autoDefault());
            if (auto* agency = qobject_cast<TAgentInfo*>(guide.CurrentPage())) {
                EXPECT_EQ(focus, agency->edtAgentCode);
                // isVisibleTo asks whether the widget would show if the page did, so the pair is
                // compared independently of the windows around it.
                EXPECT_EQ(agency->lblCantonCode->isVisibleTo(agency), agency->cbbCantonCode->isVisibleTo(agency))
                    << "the region caption stands only over its list";
            }
        }
    }
}

TEST_F(GuidePagesTest, TheOneLineCodeCaptionStandsLevelWithItsField) {
    Tframe_CompInfo page(nullptr, &record_, Params("guideType=1"), &info_);
    page.Prepare();
    // A caption of two lines has another height and place, so the comparison below holds just for
    // the one-line form.
    ASSERT_FALSE(page.lblNsrsbh->text().contains('\n'));
    const QRect field = page.edtNsrsbh->geometry();
    const QRect caption = page.lblNsrsbh->geometry();
    // The centres may differ by 2 px, which leaves room for rounding when the heights of caption
    // and field are not equal.
    EXPECT_LE(std::abs(caption.center().y() - field.center().y()), 2)
        << "caption " << caption.y() << "+" << caption.height() << ", field " << field.y() << "+" << field.height();
}

TEST_F(GuidePagesTest, TabFromTheCodeGoesToTheNameNotToTheHintButton) {
    basalt::SetAppVerTypeCode("100");
    Tfrm_UnitMain guide;
    ASSERT_GT(guide.BuildPages(Params("guideType=0")), 0);
    guide.show();
    QApplication::processEvents();
    // In edition 100 a first registration opens with the agency's page; the cast gives null if
    // another page came first.
    auto* agency = qobject_cast<TAgentInfo*>(guide.CurrentPage());
    ASSERT_NE(agency, nullptr);
    ASSERT_EQ(guide.focusWidget(), agency->edtAgentCode);
    // The key is sent to the edit itself, where Qt turns Tab into a move along the focus chain.
    // The hint button stands next to the edit and must not catch it.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(agency->edtAgentCode, &tab);
    QApplication::processEvents();
    EXPECT_EQ(guide.focusWidget(), agency->edtAgentName)
        << "focus on " << (guide.focusWidget() ? guide.focusWidget()->objectName().toStdString() : "none");
    // Return still goes forward from there.
    EXPECT_TRUE(guide.btnNext->isDefault());
}

TEST_F(GuidePagesTest, NoPageForTheTypeLeavesTheBufferAndAnswersTrue) {
    basalt::SetAppVerTypeCode("10");
    char buffer[64] = "guideType=1";
    // Edition 10 has no page for guideType=1, so no dialog is run and no runner is needed. This
    // counts as success, unlike the false given for a buffer that is too small.
    EXPECT_TRUE(ShowGuideProcBuffer(0, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "guideType=1");
}

}  // namespace
