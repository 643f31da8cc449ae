// The company dialogs offscreen: the add-or-modify dialog's duplicate check
// (a company keeps its own number), the information form's write-back, and
// the management page's list, search and refusal to delete the current
// company.
#include <gtest/gtest.h>
#include <cstdlib>
#include <functional>
#include <map>
#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QLabel>
#include <QGridLayout>

#include <QCursor>
#include <cstdio>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/tests/balloon_recorder.h"

#include "portal/common/guide_hook.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/guide/company_add_form.h"
#include "portal/modules/guide/company_info_form.h"
#include "portal/modules/guide/company_manage_form.h"
#include "portal/modules/guide/guide_unit_main.h"
#include "portal/modules/guide/guide_entry.h"
#include "portal/modules/guide/tests/guide_test_env.h"

namespace {

using namespace keelhub;

// Fixture for the company dialogs. A test picks an edition with SetAppVerTypeCode, puts companies
// in the database through Register, then drives a dialog or the management page by calling its
// methods directly, without an event loop. Results are read back from the widgets, from the
// database through Scalar, and from what the base environment recorded: texts in messages_,
// message numbers in numbered_. yesNoAnswer_ must be set before a call that asks yes or no. Hooks
// and runners installed by a test are process-wide and hold references to its locals, so tests
// take them out again once the calls are made.
class CompanyFormsTest : public guidetest::GuideEnv {
protected:
    // The edition is set after the base set-up, and a test that needs several companies in the
    // list switches to "50" before it builds the page.
    void SetUp() override {
        GuideEnv::SetUp();
        basalt::SetAppVerTypeCode("10");
    }
    // Registers a company through the real manager and returns the id that RegisterUnit left in
    // unit.QYID. The check does not stop the test; on failure it prints the parameters and the
    // manager's error text, and the caller goes on with whatever id is there.
    std::string Register(const std::string& nsrsbh, const std::string& name) {
        TCompanyMgr mgr;
        TUnitInfo unit;
        unit.QYSBH = nsrsbh;
        unit.QYMC = name;
        std::string params;
        EXPECT_TRUE(mgr.RegisterUnit(TRegisterKind::Company, unit, params, false)) << params << mgr.ErrorText();
        return unit.QYID;
    }
    // Two companies of the operator with the real-name column on, and the
    // tax server's query answered from `answer` (asked codes into `asked`).
    basalt::FunctionRunner RealNameServer(std::string& answer, std::vector<std::string>& asked) {
        basalt::SetAppVerTypeCode("50");  // lists every company of the operator
        Individuation("ShowSMXX=1\r\n");
        basalt::SetSubAppPath("01", dir_.str() + "/sub01/");
        dir_.write("sub01/SysConfig.ini", "[individuation]\r\nSMXXSearchFunccode=56001-18\r\n");
        // The first company becomes the current one, the second is just registered. The answer
        // file marks the first Y with one entry and the second N without any, so a test can tell
        // both states apart.
        company_.setStringParameter("QYID", Register("91110000AAAAAAAA01", "甲公司"));
        Register("91110000BBBBBBBB02", "乙公司");
        dir_.write("answer.xml",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><taxML><smrzxxGrid><smrzxxGridlb>"
                   "<nsrsbh>91110000AAAAAAAA01</nsrsbh><smrzxx><smrzbz>Y</smrzbz><bdrmc>张三丰</bdrmc>"
                   "<bdrsf>办税员</bdrsf><bdrsjhm>13812345678</bdrsjhm></smrzxx></smrzxxGridlb>"
                   "<smrzxxGridlb><nsrsbh>91110000BBBBBBBB02</nsrsbh><smrzxx><smrzbz>N</smrzbz></smrzxx>"
                   "</smrzxxGridlb></smrzxxGrid></taxML>");
        // The reply does not carry the XML itself: outfiles names the path of answer.xml, and the
        // page has to follow it to read the real names.
        answer = "ResultCode=0;outfiles=<Packages><Package><Files><File>" + dir_.file("answer.xml") +
                 "</File></Files></Package></Packages>";
        basalt::FunctionRunner runner;
        // Both captures are references, so `answer` and `asked` must outlive every installed copy
        // of the runner. In return, a test can change `answer` later and the same runner gives the
        // new reply.
        runner.execute = [&answer, &asked](void*, const std::string& code, char* buffer, size_t size) {
            // The buffer holds the request on entry and the reply on exit, so qqbh has to be read
            // before snprintf overwrites it.
            asked.push_back(code + "|" + portal::GetFuncParamsValue(buffer, "qqbh"));
            std::snprintf(buffer, size, "%s", answer.c_str());
            return true;
        };
        basalt::SetFunctionRunner(runner);
        return runner;
    }
    // Reads the stored record afresh, so a dialog built from it starts from what earlier saves
    // left behind.
    portal::TCompanyMainInfo Record(const std::string& qyid) {
        portal::TCompanyMainInfo info{};
        TCompanyMgr mgr;
        EXPECT_TRUE(mgr.GetCompanyMainInfo(qyid, info));
        return info;
    }
};

TEST_F(CompanyFormsTest, ModifyingKeepsTheOwnTaxNumberButNotAnothers) {
    const std::string a = Register("91110000AAAAAAAA01", "O'Neil 商贸");
    Register("91110000BBBBBBBB02", "别家公司");
    // Four saves on the same company: its own number with a phone of digits, dash and brackets
    // passes; another company's number is refused by name; a blank number is refused; a phone with
    // a space in it is refused. The last two expect no text in messages_.
    struct Case {
        const char* nsrsbh;
        const char* phone;
        bool saved;
        const char* said;
    } cases[] = {
        {"91110000AAAAAAAA01", "010-6666(8)", true, ""},
        {"91110000BBBBBBBB02", "", false, "该单位[91110000BBBBBBBB02]已经存在。"},
        {"  ", "", false, ""},
        {"91110000AAAAAAAA01", "010 6666", false, ""},
    };
    for (const Case& c : cases) {
        messages_.clear();
        numbered_.clear();
        // The dialog is built anew for each case from the current record, so a refused entry
        // cannot leak into the next one.
        Tfrm_CompanyAdd form(Tfrm_CompanyAdd::Mode::Modify, Record(a));
        EXPECT_EQ(form.SysTitle().toStdString(), "单位修改");
        EXPECT_FALSE(form.edtQymc->isEnabled());
        form.edtQysbh->setText(QString::fromUtf8(c.nsrsbh));
        form.edtlxdh->setText(QString::fromUtf8(c.phone));
        form.sBtnSaveClick();
        EXPECT_EQ(form.result() == QDialog::Accepted, c.saved) << c.nsrsbh << " " << c.phone;
        if (std::string(c.said).empty())
            EXPECT_TRUE(messages_.empty()) << messages_.front();
        else
            EXPECT_TRUE(Said(c.said));
    }
    // Checked after all four cases: the name with its apostrophe is unchanged, and the phone is
    // still the one from the first, accepted case, which shows that the three refused saves wrote
    // nothing over it.
    EXPECT_EQ(Scalar("SELECT QYMC FROM Orvix_QYKZXX WHERE QYID=?", {a}), "O'Neil 商贸");
    EXPECT_EQ(Scalar("SELECT QYDHHM FROM Orvix_QYKZXX WHERE QYID=?", {a}), "010-6666(8)");
}

// The two tax groups showed eleven of their twenty fields: every one shows
// now with its stored value, and the form still fits the screen.
TEST_F(CompanyFormsTest, InformationFormShowsEveryFieldOfBothTaxGroups) {
    const std::string a = Register("91110000AAAAAAAA01", "O'Neil 商贸");
    // Nearly every column gets its own text with a G- or D- prefix, so a field bound to the wrong
    // column or to the other group's table shows up in the comparison.
    Exec("INSERT INTO Orvix_QYGSXX(QYID, NSRSBH, NSRBM, DJZCLX_DM, NSRZT, ZDH, KKYH, YHZH, JKBZ, XYDJ, SSSWJG_DM, "
         "SSDLJG, NSRLX) VALUES(?, 'G-NSRSBH', 'G-NSRBM', 'G-ZCLX', 'G-ZT', 'G-ZDH', 'G-KKYH', 'G-YHZH', '0', 'G-XYDJ', "
         "'G-SWJG', 'G-DLJG', 'G-NSRLX')",
         {a});
    Exec("INSERT INTO Orvix_QYDSXX(QYID, ZGSWJGMC, GSGBZE, DJZCLXMC, KJYWRBM, NSRSBH, HYMC) VALUES(?, 'D-SWJG', '12.5', "
         "'D-JJLX', 'D-KJYWRBM', 'D-NSRSBH', 'D-HYMC')",
         {a});
    Tfrm_CompanyInfo form(a, true);
    // The form has to be shown before its frame height is measured further down.
    form.show();
    // Collects a group's grid as label text to field text. Columns are taken in pairs, label at c
    // and field at c + 1, and a field that is not a line edit is entered as "(list)". A missing
    // grid gives an empty map, which then fails the comparison.
    auto shown = [&form](QGroupBox* group) {
        std::map<std::string, std::string> fields;
        auto* grid = qobject_cast<QGridLayout*>(group->layout());
        EXPECT_TRUE(grid) << group->title().toStdString();
        if (!grid) return fields;
        for (int r = 0; r < grid->rowCount(); ++r)
            for (int c = 0; c + 1 < grid->columnCount(); c += 2) {
                auto* l = grid->itemAtPosition(r, c);
                auto* f = grid->itemAtPosition(r, c + 1);
                if (!l || !f) continue;
                auto* label = qobject_cast<QLabel*>(l->widget());
                auto* edit = qobject_cast<QLineEdit*>(f->widget());
                if (label) fields[label->text().toStdString()] = edit ? edit->text().toStdString() : "(list)";
            }
        return fields;
    };
    const auto gs = shown(form.grpGs);
    // Thirteen fields here and seven in the other group make the twenty. The stored flag '0' is
    // shown as 否, and the industry is a list, not a line edit.
    const std::map<std::string, std::string> wantGs{
        {"纳税人识别号：", "G-NSRSBH"}, {"纳税人编码：", "G-NSRBM"}, {"注册类型：", "G-ZCLX"}, {"纳税人状态：", "G-ZT"},
        {"是否重点户：", "G-ZDH"},     {"开户银行：", "G-KKYH"},    {"银行帐号：", "G-YHZH"}, {"监控标志：", "否"},
        {"信用等级：", "G-XYDJ"},      {"主管税务机关：", "G-SWJG"}, {"代理机构：", "G-DLJG"}, {"纳税人类型：", "G-NSRLX"},
        {"所属行业：", "(list)"}};
    EXPECT_EQ(gs, wantGs);
    const auto ds = shown(form.grpDs);
    // The amount stored as 12.5 is shown with two decimals as 12.50, and the one NSRSBH column
    // fills two fields, the registration number and the taxpayer number.
    const std::map<std::string, std::string> wantDs{
        {"主管税务机关：", "D-SWJG"},       {"公司股本总额：", "12.50"},     {"经济类型：", "D-JJLX"},
        {"扣缴义务人编码：", "D-KJYWRBM"}, {"税务登记证号：", "D-NSRSBH"}, {"纳税人识别号：", "D-NSRSBH"},
        {"所属行业：", "D-HYMC"}};
    EXPECT_EQ(ds, wantDs);
    // The limit is 768 - 40 = 728 pixels, window frame included.
    EXPECT_LE(form.frameGeometry().height(), 768 - 40) << "the whole form fits the screen";
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
        form.grab().save(QString::fromUtf8(keep) + "/company_info_form.png");
}

TEST_F(CompanyFormsTest, InformationFormWritesTheChangedFieldsAndNothingWithoutChange) {
    const std::string a = Register("91110000AAAAAAAA01", "O'Neil 商贸");
    {
        Tfrm_CompanyInfo form(a, false);
        ASSERT_FALSE(form.LoadFailed());
        // No Orvix_QYGSXX row was inserted for this company, so the form reports no such data and
        // hides the group.
        EXPECT_FALSE(form.HasGs());
        EXPECT_TRUE(form.grpGs->isHidden());
        EXPECT_EQ(form.edtQymc->text().toStdString(), "O'Neil 商贸");
        EXPECT_FALSE(form.IsModified());
        // Saving an untouched form still closes it as accepted, but without a numbered message.
        form.btnSaveClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_TRUE(numbered_.empty());
    }
    {
        Tfrm_CompanyInfo form(a, false);
        form.edtEmail->setText("bad@");
        form.btnSaveClick();
        // Rejected is also the result of a dialog that has not been closed yet, so this says that
        // the save did not accept. The emptied address field on the next line is the sign that the
        // bad entry was caught.
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(form.edtEmail->text(), QString());
        form.edtYydz->setText(QString::fromUtf8("北京'路 1 号"));
        form.edtYzbm->setText("100000");
        // The same form is saved again: the cleared e-mail no longer stands in the way, and the
        // apostrophe in the address must reach the database unharmed.
        form.btnSaveClick();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_EQ(Scalar("SELECT YYDZ FROM Orvix_QYKZXX WHERE QYID=?", {a}), "北京'路 1 号");
    EXPECT_EQ(Scalar("SELECT YZBM FROM Orvix_QYKZXX WHERE QYID=?", {a}), "100000");
}

// A multi-company edition: the single-company edition lists its one company
// only.
TEST_F(CompanyFormsTest, ManagementPageListsSearchesAndKeepsTheCurrentCompany) {
    basalt::SetAppVerTypeCode("50");
    const std::string a = Register("91110000AAAAAAAA01", "O'Neil 商贸");
    const std::string b = Register("91110000BBBBBBBB02", "别家公司");
    company_.setStringParameter("QYID", a);
    Tfrm_CompanyManage page;
    page.LoadAndSearch();
    ASSERT_EQ(page.RowCount(), 2);
    EXPECT_EQ(page.tvCompany->topLevelItemCount(), 2);
    EXPECT_FALSE(page.btnDelete->isEnabled());  // nothing focused yet

    // Part of the name is enough to find the company, and the apostrophe in it must not break the
    // search.
    page.edtFindQymc->setText(QString::fromUtf8("O'Neil"));
    page.Search();
    ASSERT_EQ(page.RowCount(), 1);
    EXPECT_EQ(page.tvCompany->topLevelItem(0)->text(1).toStdString(), "O'Neil 商贸");
    page.tvCompany->setCurrentItem(page.tvCompany->topLevelItem(0));
    EXPECT_TRUE(page.btnDelete->isEnabled());
    page.DeleteCompanyOf();
    // Deleting the current company ends in message 106007, and the lookup after it still finds the
    // id.
    EXPECT_EQ(numbered_.back(), "106007");
    EXPECT_EQ(GetQyidByNsrsbh("91110000AAAAAAAA01", false), a);

    // Reset clears the search fields but the rows come back with the Search that follows; without
    // it the list would still be judged by the old name.
    page.Reset();
    page.Search();
    ASSERT_EQ(page.RowCount(), 2) << page.edtFindNsrsbh->text().toStdString() << "|"
                                  << page.edtFindQymc->text().toStdString();
    // The test does not rely on the order of the rows and finds the other company by its number in
    // column 0.
    int other = page.tvCompany->topLevelItem(0)->text(0) == "91110000BBBBBBBB02" ? 0 : 1;
    page.tvCompany->setCurrentItem(page.tvCompany->topLevelItem(other));
    yesNoAnswer_ = 7;  // No: nothing happens
    page.DeleteCompanyOf();
    EXPECT_EQ(page.RowCount(), 2);
    // With Yes (6) the deletion goes through: message 106009, one row left, no id for the number
    // and no row in Orvix_QYKZXX.
    yesNoAnswer_ = 6;
    page.DeleteCompanyOf();
    EXPECT_EQ(numbered_.back(), "106009");
    EXPECT_EQ(page.RowCount(), 1);
    EXPECT_EQ(GetQyidByNsrsbh("91110000BBBBBBBB02", false), "");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM Orvix_QYKZXX WHERE QYID=?", {b}), "0");
}

// Companies taken from the tax server's list: the page lists the server's
// companies and offers no add, delete or edit of them.
TEST_F(CompanyFormsTest, ManagementPageOverTheServersListOffersNoAddDeleteOrEdit) {
    basalt::SetAppVerTypeCode("50");
    Register("91110000AAAAAAAA01", "本地公司");
    // NsrRegMode=1 together with the onLineLoinQyList parameter makes the page list the server's
    // companies. The local company registered above must not appear, so two rows are expected, not
    // three.
    SysConfig("[SysCofig]\r\nNsrRegMode=1\r\n");
    frame_.setStringParameter("onLineLoinQyList",
                              R"([{"sQYSBH":"91110000SVR0000001","sQYMC":"服务端甲"},{"sQYSBH":"91110000SVR0000002","sQYMC":"服务端乙"}])");
    Tfrm_CompanyManage page;
    page.LoadAndSearch();
    EXPECT_TRUE(page.ServerList());
    ASSERT_EQ(page.RowCount(), 2);
    // rfind from position 0 is a starts-with test, and the prefix belongs to the server's numbers
    // alone.
    EXPECT_EQ(page.tvCompany->topLevelItem(0)->text(0).toStdString().rfind("91110000SVR", 0), 0u);
    for (QPushButton* b : {page.btnAdd, page.btnDelete, page.btnModify}) EXPECT_TRUE(b->isHidden()) << b->text().toStdString();
    int offered = 0;
    // Each visible action counts as 1, so the sum is the number of menu entries offered.
    for (QAction* a : page.pmList->actions()) offered += a->isVisible();
    EXPECT_EQ(offered, 1) << "only 查看所选企业信息";
    // A row is selected and the answer is Yes, so neither a missing selection nor a No can be the
    // reason that the delete does nothing. Calling the methods directly shows that hiding the
    // buttons is not the sole barrier.
    page.tvCompany->setCurrentItem(page.tvCompany->topLevelItem(0));
    yesNoAnswer_ = 6;
    page.DeleteCompanyOf();
    page.AddCompany();
    EXPECT_EQ(page.RowCount(), 2);
    EXPECT_TRUE(numbered_.empty());
    frame_.delParameter("onLineLoinQyList");
}

TEST_F(CompanyFormsTest, ManagementPageRealNameQueryFillsTheColumnAndAFailedRunKeepsNothing) {
    std::string answer;
    std::vector<std::string> asked;
    // A copy of the runner is kept so that it can be installed a second time for the refused
    // query.
    const basalt::FunctionRunner runner = RealNameServer(answer, asked);

    Tfrm_CompanyManage page;
    page.LoadAndSearch();
    ASSERT_TRUE(page.RealNameColumnShown());
    ASSERT_EQ(page.tvCompany->topLevelItemCount(), 2);
    page.SearchRealNames();
    basalt::SetFunctionRunner({});
    // One request serves both companies. The function code is the one set as SMXXSearchFunccode in
    // SysConfig.ini, and qqbh is GS.TY18.
    EXPECT_EQ(asked, std::vector<std::string>{"56001-18|GS.TY18"});
    EXPECT_TRUE(Said("实名查询成功.")) << (messages_.empty() ? "" : messages_.back());
    for (int i = 0; i < 2; ++i) {
        const std::string nsrsbh = page.tvCompany->topLevelItem(i)->text(0).toStdString();
        EXPECT_EQ(page.tvCompany->topLevelItem(i)->text(2).toStdString(),
                  nsrsbh == "91110000AAAAAAAA01" ? "已实名" : "未实名");
    }

    // The server refuses: the message names its reason and the column stays.
    answer = "ResultCode=1;TaskParams=ResultMsgStr=忙";
    basalt::SetFunctionRunner(runner);
    page.SearchRealNames();
    basalt::SetFunctionRunner({});
    EXPECT_TRUE(Said("查询服务端实名状态出错，ResultMsgStr:[忙]")) << (messages_.empty() ? "" : messages_.back());
    // The names from the first query are still held after the refused one.
    EXPECT_EQ(RealNameStatusText(page.RealNames(), "91110000AAAAAAAA01"), "已实名");
}

TEST_F(CompanyFormsTest, ManagementPageRealNameCellShowsItsEntriesInTheBalloonBelowTheCursor) {
    std::string answer;
    std::vector<std::string> asked;
    RealNameServer(answer, asked);
    Tfrm_CompanyManage page;
    page.LoadAndSearch();
    page.SearchRealNames();
    basalt::SetFunctionRunner({});
    basalttest::BalloonRecorder balloons;
    // References into the recorder, so the two names follow its state as the clicks below add to
    // it.
    const std::vector<basalt::BalloonRequest>& shown = balloons.shown;
    const int& closed = balloons.closed;
    int withEntry = -1;
    for (int i = 0; i < page.tvCompany->topLevelItemCount(); ++i)
        if (page.tvCompany->topLevelItem(i)->text(0) == "91110000AAAAAAAA01") withEntry = i;
    ASSERT_GE(withEntry, 0);
    // The balloon is placed from the real mouse position, not from the cell, so the position is
    // read just before the click and expected 10 pixels lower.
    const QPoint cursor = QCursor::pos();
    // The signal is emitted directly; column 2 is the real-name column.
    emit page.tvCompany->itemClicked(page.tvCompany->topLevelItem(withEntry), 2);
    ASSERT_EQ(shown.size(), 1u);
    // Name and phone are masked: a three-character name loses its middle one, and an eleven-digit
    // phone keeps its first three and last four digits, 3 + 4 stars + 4.
    EXPECT_EQ(shown[0].heading, "办税员：张*丰 138****5678");
    EXPECT_EQ(shown[0].iconKind, 2);
    EXPECT_EQ(shown[0].x, cursor.x());
    EXPECT_EQ(shown[0].y, cursor.y() + 10);
    // A company without entries, and any other column, closes it.
    emit page.tvCompany->itemClicked(page.tvCompany->topLevelItem(1 - withEntry), 2);
    emit page.tvCompany->itemClicked(page.tvCompany->topLevelItem(withEntry), 0);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(closed, 2);
}

TEST_F(CompanyFormsTest, ManagementPageWithoutSelectionAsksForOne) {
    Tfrm_CompanyManage page;
    page.LoadAndSearch();
    page.DeleteCompanyOf();
    page.ViewSelected();
    // Delete and view each give message 106004 when no row is selected, and neither goes further.
    EXPECT_EQ(numbered_, (std::vector<std::string>{"106004", "106004"}));
}

// The multi-company edition with its own add function: 新增 runs that
// function (not the guide) and lists what it added.
TEST_F(CompanyFormsTest, ManagementPageOfTheMultiCompanyEditionAddsThroughItsOwnFunction) {
    basalt::SetAppVerTypeCode("50");
    Individuation("MulGuidAddCompanyFunccode=77001-02\r\n");
    Register("91110000AAAAAAAA01", "甲公司");
    std::vector<std::string> ran;
    // Static because the hook is a lambda without captures, which can reach a static local but not
    // an automatic one.
    static bool guideShown = false;
    portal::SetShowGuideHook([](intptr_t, std::string&, std::string&) {
        guideShown = true;
        return portal::GuideAnswer::Cancelled;
    });
    basalt::FunctionRunner runner;
    // Stands in for the add function: it notes the code and the isGuide parameter, then registers
    // a second company as the real function would, and returns 0.
    runner.executeEx = [&](const std::string&, const std::string& code, char* buffer, size_t) {
        ran.push_back(code + "|" + portal::GetFuncParamsValue(buffer, "isGuide"));
        Register("91110000BBBBBBBB02", "乙公司");
        return 0;
    };
    basalt::SetFunctionRunner(runner);
    // A guide window the page opened itself is cancelled at once.
    SetGuideModalRunner([](Tfrm_UnitMain&) { return false; });
    Tfrm_CompanyManage page;
    page.LoadAndSearch();
    ASSERT_EQ(page.RowCount(), 1);
    page.AddCompany();
    SetGuideModalRunner(nullptr);
    basalt::SetFunctionRunner({});
    portal::SetShowGuideHook(nullptr);
    EXPECT_FALSE(guideShown);
    EXPECT_EQ(ran, std::vector<std::string>{"77001-02|0"});
    // The second row shows that the page read its list again after the function returned.
    EXPECT_EQ(page.RowCount(), 2);
    EXPECT_TRUE(page.btnAdd->isEnabled());
}

// Elsewhere 新增 runs the guide for one more company, and a company it
// added is listed and announced.
TEST_F(CompanyFormsTest, ManagementPageAddsOneMoreCompanyThroughTheGuide) {
    basalt::SetAppVerTypeCode("50");
    Register("91110000AAAAAAAA01", "甲公司");
    static std::string asked;
    // addOne keeps a pointer to this test's fixture even after the test has ended, since it is
    // static. The hook that calls it therefore has to be removed before then.
    static std::function<std::string()> addOne;
    addOne = [this] { return Register("91110000BBBBBBBB02", "乙公司"); };
    portal::SetShowGuideHook([](intptr_t, std::string& params, std::string&) {
        asked = portal::GetFuncParamsValue(params, "guideType");
        // The id of the new company goes back through the params reference as newqyid, next to the
        // Ok answer. The page is then expected to list the company and announce it with 106017.
        params = portal::SetFuncParamsValue(params, "newqyid", addOne());
        return portal::GuideAnswer::Ok;
    });
    SetGuideModalRunner([](Tfrm_UnitMain&) { return false; });
    Tfrm_CompanyManage page;
    page.LoadAndSearch();
    page.AddCompany();
    SetGuideModalRunner(nullptr);
    portal::SetShowGuideHook(nullptr);
    EXPECT_EQ(asked, "1");
    EXPECT_EQ(page.RowCount(), 2);
    EXPECT_EQ(numbered_, std::vector<std::string>{"106017"});
}

// The page's list has the common look: odd rows light grey (16119285) on
// white, the header light blue (16773860).
TEST_F(CompanyFormsTest, ManagementPageListPaintsOddRowsGreyAndItsHeaderLightBlue) {
    basalt::SetAppVerTypeCode("50");
    Register("91110000AAAAAAAA01", "甲公司");
    Register("91110000BBBBBBBB02", "乙公司");
    Tfrm_CompanyManage page;
    page.resize(800, 560);
    page.LoadAndSearch();
    page.show();
    // Handles the pending show and layout events, so that the rows have their final places before
    // the picture is taken.
    QApplication::processEvents();
    ASSERT_EQ(page.tvCompany->topLevelItemCount(), 2);
    // A selected or current row could be painted in the highlight colour, which would hide the row
    // colour under test.
    page.tvCompany->clearSelection();
    page.tvCompany->setCurrentItem(nullptr);
    const QImage shot = page.tvCompany->grab().toImage();
    // Row rectangles are in viewport coordinates while the picture covers the whole list with its
    // header, hence mapTo. The factor devicePixelRatio turns the point into picture pixels on
    // scaled screens.
    auto colourAt = [&](const QRect& r) {
        // A point of the row right of its texts.
        const QPoint p = page.tvCompany->viewport()->mapTo(page.tvCompany, QPoint(r.right() - 20, r.center().y()));
        return shot.pixelColor(p * shot.devicePixelRatio()).name().toStdString();
    };
    const QRect row0 = page.tvCompany->visualItemRect(page.tvCompany->topLevelItem(0));
    const QRect row1 = page.tvCompany->visualItemRect(page.tvCompany->topLevelItem(1));
    EXPECT_EQ(colourAt(row0), "#ffffff");
    EXPECT_EQ(colourAt(row1), "#f5f5f5");
    const QHeaderView* header = page.tvCompany->header();
    // Half the width of the first column and 3 pixels from the top, a point above the caption's
    // text.
    const QPoint inHeader = header->mapTo(page.tvCompany, QPoint(header->sectionSize(0) / 2, 3));
    // The colour number has red in its lowest byte: 16773860 is hex FFF2E4, read backwards as red
    // E4, green F2, blue FF.
    EXPECT_EQ(shot.pixelColor(inHeader * shot.devicePixelRatio()).name().toStdString(), "#e4f2ff");
    if (const char* keep = std::getenv("CORVANE_KEEP_PICTURES"); keep && *keep)
        page.grab().save(QString::fromUtf8(keep) + "/company_manage_page.png");
}

// Resting the mouse on a real-name cell shows its entries as a click does;
// resting it on another column closes the balloon.
TEST_F(CompanyFormsTest, ManagementPageRealNameCellShowsItsEntriesWhenTheMouseRestsOnIt) {
    std::string answer;
    std::vector<std::string> asked;
    RealNameServer(answer, asked);
    Tfrm_CompanyManage page;
    page.resize(800, 560);
    page.LoadAndSearch();
    page.SearchRealNames();
    basalt::SetFunctionRunner({});
    page.show();
    QApplication::processEvents();
    // Created after the query and the showing of the page, so it counts just what the two rests
    // below cause.
    basalttest::BalloonRecorder balloons;
    int withEntry = -1;
    for (int i = 0; i < page.tvCompany->topLevelItemCount(); ++i)
        if (page.tvCompany->topLevelItem(i)->text(0) == "91110000AAAAAAAA01") withEntry = i;
    ASSERT_GE(withEntry, 0);
    // Sends the tooltip event straight to the viewport in place of a real hover. sendEvent returns
    // after the event is handled, so the recorder can be checked at once. The page must be visible
    // and laid out for the cell to have a usable rectangle.
    auto rest = [&](int row, int column) {
        const QRect cell = page.tvCompany->visualRect(page.tvCompany->model()->index(row, column));
        QHelpEvent e(QEvent::ToolTip, cell.center(), page.tvCompany->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(page.tvCompany->viewport(), &e);
    };
    const QPoint cursor = QCursor::pos();
    rest(withEntry, 2);
    ASSERT_EQ(balloons.shown.size(), 1u);
    EXPECT_EQ(balloons.shown[0].heading, "办税员：张*丰 138****5678");
    // The height follows the real cursor, although the event carries the position of the cell.
    EXPECT_EQ(balloons.shown[0].y, cursor.y() + 10);
    rest(withEntry, 1);
    EXPECT_EQ(balloons.shown.size(), 1u);
    EXPECT_EQ(balloons.closed, 1);
}

}  // namespace
