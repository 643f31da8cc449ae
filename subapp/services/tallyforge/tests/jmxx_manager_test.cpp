// The reduction manager against a real withholding database: the month's
// preparation and its default author's-remuneration details, the deletion
// of details whose income row has gone (only for the prepared month and the
// current company), the quota check, the check of a list of records, the
// schedule import with its report, and the export.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "contracts/services/excel_service.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/sub_app_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/jmxx_items.h"
#include "subapp/services/tallyforge/jmxx_manager.h"
#include "subapp/services/tallyforge/jmxx_templates.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"

namespace tallytest {
namespace {

using winsys::Currency;
// Amounts in the tests are compared as Currency values, so "60" and "60.00" read from a column
// count as equal. The text must parse, since the result is unwrapped without a check.
Currency JmMoney(const char* t) { return Currency::Parse(t).value(); }

// Three reduction items with one nature code each. The number and the order matter: the template
// tests expect exactly these three pairs in this order, and the progress view's maximum of 3 comes
// from here. A fourth pair would change both.
const char* kJmxxDictJson = R"({"jmxxLb":[
  {"jmsxdm":"SXA031999999","jmsxmc":"稿酬所得减征","jmxzLb":[{"jmxzdm":"0005129999","jmxzmc":"稿酬减征"}]},
  {"jmsxdm":"SXA031900042","jmsxmc":"残疾、孤老、烈属减征个人所得税","jmxzLb":[{"jmxzdm":"0005013604","jmxzmc":"残疾减征"}]},
  {"jmsxdm":"SXA031900001","jmsxmc":"其他减免","jmxzLb":[{"jmxzdm":"0001","jmxzmc":"其他性质"}]}]})";

// Covers the income item codes the tests use. The import test turns 0401 into its name through
// this dictionary, so removing an entry makes rows unreadable rather than merely unnamed.
const char* kJmxxSdxmJson = R"({"sdxxLb":[{"sdxmbm":"0101","sdxmmc":"正常工资薪金所得"},
  {"sdxmbm":"0106","sdxmmc":"特定行业工资薪金所得"},{"sdxmbm":"0401","sdxmmc":"劳务报酬所得"},
  {"sdxmbm":"0501","sdxmmc":"稿酬所得"},{"sdxmbm":"0601","sdxmmc":"特许权使用费所得"}]})";

// Each test gets a database with two companies (kAgent, which is 7, and 8), two persons for the
// first and one of those same persons for the second. The helpers write rows straight into the
// tables, past the manager, so a test can set up states the manager itself would not leave behind,
// such as a detail without an income row.
class JmxxTest : public TallyDbTest {
protected:
    // The order matters: dictionary rows go into the database before the dictionaries are loaded
    // from it, and persons go in before the taxpayer manager reads them. The manager under test is
    // made last, when everything it looks up is in place.
    void SetUp() override {
        TallyDbTest::SetUp();
        // A fatal assertion inside the base SetUp returns only from that function. Without this
        // check the rest would run on a half-built environment and hide the first failure.
        if (HasFatalFailure()) return;
        // Dictionaries of no particular company.
        Exec("INSERT INTO PZB_NEW(KJYWRID, LXID, GZXX, GXSJ) VALUES(0, 'jmxxGz', ?, '2018-12-01')",
             {std::string(kJmxxDictJson)});
        Exec("INSERT INTO PZB_NEW(KJYWRID, LXID, GZXX, GXSJ) VALUES(0, 'sdxxGz', ?, '2018-12-01')",
             {std::string(kJmxxSdxmJson)});
        // Both dictionaries are reloaded here because the rows above were inserted behind their
        // backs.
        svcbase::GetJMXXCodeDict()->LoadDict("");
        ASSERT_EQ(svcbase::GetSDXMCodeDict()->UpdateDict(0), 0);
        // The export template as the installation ships it.
        std::filesystem::create_directories(root_ + "DKDJ/Misc/Template");
        // copy_file does not create directories, hence the call before it. Overwriting is allowed
        // so that a template already in place does not make the setup throw.
        std::filesystem::copy_file(svctest::LaidOutInstallation() + "DKDJ/Misc/Template/" +
                                       tallyforge::kJmxxExportTemplate,
                                   globalvars::GetSubAppInfo()->GetTemplatesPath() + tallyforge::kJmxxExportTemplate,
                                   std::filesystem::copy_options::overwrite_existing);
        // The same person works for both companies.
        AddPerson({"10_A'1", "10", "110101199001011234", "张三"});
        // The first person's id carries an apostrophe, so each statement that handles it must bind
        // or escape it; this one is the plain counterpart.
        AddPerson({"10_B2", "10", "110101199002021234", "李四"});
        // Same id and document number as the first person, but under company 8. A query that
        // forgets the company filter would therefore match this person's rows too.
        Person other{"10_A'1", "10", "110101199001011234", "张三"};
        other.kjywrid = 8;
        AddPerson(other);
        // The taxpayer manager comes from a shared accessor, so it is emptied and filled again
        // from the persons just inserted. Nsr() relies on this.
        auto nsrm = nsraccess::TaxNsrManager();
        ASSERT_TRUE(nsrm);
        nsrm->Clear();
        ASSERT_EQ(nsrm->Init(0, nullptr), 0) << nsrm->GetLastError()->GetErrorMsg();
        mgr = svc::Ref<tallyforge::TJMXXManager>(new tallyforge::TJMXXManager());
    }
    // The manager is released while the base fixture's environment still stands; only then is that
    // taken down.
    void TearDown() override {
        mgr = nullptr;
        TallyDbTest::TearDown();
    }
    // Writes one income row. JMSE is the reduction the details must add up to, YNSE the amount
    // that bounds the default detail of item 0501. For FGZXJB rows wyid is the key that a detail's
    // FGZXJID points to; wage rows pass an empty one. The table name is pasted into the statement,
    // so pass literals only.
    void Income(const char* table, int agent, const std::string& wyid, const std::string& nsrid, const char* sdxm,
                const char* jmse, const char* ynse, const char* month = "201812") {
        Exec(std::string("INSERT INTO ") + table + "(KJYWRID, WYID, NSRID, SDXM, SDYF, JMSE, YNSE, CBBZ) "
             "VALUES(?, ?, ?, ?, ?, ?, ?, 0)",
             {int64_t(agent), wyid, nsrid, std::string(sdxm), std::string(month), std::string(jmse), std::string(ynse)});
    }
    // Writes one stored reduction detail. It belongs to an income row when company, person, month,
    // item and fg agree with that row; leaving one of them different is how the tests make a
    // detail without an income row. Rows of the specific-industry report go to TSHYJMSXB instead
    // of the default table.
    void Detail(int agent, const std::string& nsrid, const char* sdxm, const std::string& fg, const char* jmsx,
                const char* jmxz, const char* jmse, const char* month = "201812", const char* table = "KJSDSJMSXB") {
        Exec(std::string("INSERT INTO ") + table + "(KJYWRID, NSRID, SDYF, SDXM, FGZXJID, JMSXDM, JMXZDM, JMSE) "
             "VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
             {int64_t(agent), nsrid, std::string(month), std::string(sdxm), fg, std::string(jmsx), std::string(jmxz),
              std::string(jmse)});
    }
    // Counts in KJSDSJMSXB only, so details in TSHYJMSXB do not show up. The condition is raw SQL:
    // an apostrophe in an id has to be doubled, as in '10_A''1'.
    int Count(const std::string& where, dormath::Params p = {}) {
        return std::stoi(Scalar("SELECT COUNT(*) FROM KJSDSJMSXB WHERE " + where, std::move(p)));
    }
    svc::Ref<svc::INsrItem> Nsr(const std::string& nsrid) {
        svc::Ref<svc::INsrItem> n;
        nsraccess::TaxNsrManager()->GetNsrItemByNsrid(nsrid, n);
        return n;
    }
    // Builds a record in memory for kAgent and 201812; nothing is stored until a test saves it.
    // The record's own amount and those of its details are set independently, which lets a test
    // give a record of 100 a single detail of 60.
    svc::Ref<svc::IJMRecord> Record(const std::string& nsrid, const char* sdxm, const std::string& fg, const char* jmse,
                                    std::initializer_list<std::tuple<const char*, const char*, const char*>> details) {
        auto r = mgr->NewJMRecord();
        r->SetKJYWRID(kAgent);
        r->SetNsrItem(Nsr(nsrid).get());
        r->SetSDXM(sdxm);
        r->SetSDYF("201812");
        r->SetFGZXJID(fg);
        r->SetJMSE(JmMoney(jmse));
        for (auto& [x, y, a] : details) {
            // A new item has to be added to the record's list explicitly; creating it through the
            // record is followed by Add in each round.
            auto d = r->NewJMSXItem();
            d->SetJMSX(x);
            d->SetJMXZ(y);
            d->SetJMSE(JmMoney(a));
            r->GetJMSXItems()->Add(d.get());
        }
        return r;
    }
    // With error code 2 the message is not a text but the path of a report file. The file is GBK,
    // read in binary so that its \r\n line ends survive, and converted to UTF-8 for comparison
    // with the literals. It serves a failed check as well as a successful import, because both
    // leave their report this way.
    std::string ReportText() {
        auto e = mgr->GetLastError();
        EXPECT_EQ(e->GetErrorCode(), 2) << e->GetErrorMsg();
        std::ifstream in(e->GetErrorMsg(), std::ios::binary);
        std::string gbk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return winsys::GbkToUtf8(gbk);
    }

    // New for each test. What Init prepares stays in this object, so the month and the company
    // range of the last Init govern the later calls.
    svc::Ref<tallyforge::TJMXXManager> mgr;
};

// The expected amounts fit the smaller of the row's reduction and 30 percent of YNSE: with 200 the
// bound is 60, so 100 becomes 60; with 500 it is 150, so 100 stays; 60 against a bound of 60 stays
// 60.
TEST_F(JmxxTest, InitGivesAuthorRemunerationItsDefaultDetailOncePerIncomeRow) {
    struct Case {
        const char *jmse, *ynse, *expected;
    };
    for (const Case& c : {Case{"100", "200", "60"}, Case{"100", "500", "100"}, Case{"60", "200", "60"}}) {
        SCOPED_TRACE(std::string(c.jmse) + "/" + c.ynse);
        // Only the income row is removed between cases. The detail of the case before is still
        // stored under the same W'1, so Init must bring it from 60 to 100 in the second case
        // instead of keeping it or adding a second one.
        Exec("DELETE FROM FGZXJB");
        Income("FGZXJB", kAgent, "W'1", "10_A'1", "0501", c.jmse, c.ynse);
        // The second round runs Init on its own result: a default detail that is already there
        // must not be doubled.
        for (int round = 0; round < 2; ++round) {
            ASSERT_EQ(mgr->Init("201812", ""), 0) << mgr->GetLastError()->GetErrorMsg();
            EXPECT_EQ(Count("1=1"), 1);
            EXPECT_EQ(Scalar("SELECT JMSXDM || '/' || JMXZDM || '/' || FGZXJID || '/' || NSRID FROM KJSDSJMSXB"),
                      "SXA031999999/0005129999/W'1/10_A'1");
            EXPECT_EQ(Currency::Parse(Scalar("SELECT JMSE FROM KJSDSJMSXB")).value(), JmMoney(c.expected));
        }
    }
    // "AutoCreateJMRecord=0" prepares the snapshot only.
    Exec("DELETE FROM KJSDSJMSXB");
    // The income row of the last case still exists, so without the parameter this Init would
    // create its detail again.
    ASSERT_EQ(mgr->Init("201812", "AutoCreateJMRecord=0;"), 0);
    EXPECT_EQ(Count("1=1"), 0);
}

// The four details differ from each other in one respect at a time, and only the second one may
// go. The first keeps its income row, the third is of a month Init has not prepared, the fourth is
// of company 8.
TEST_F(JmxxTest, DetailsWhoseIncomeRowHasGoneAreRemovedOnlyForThePreparedMonthAndCompany) {
    Income("ZCGZXJMXB", kAgent, "", "10_A'1", "0101", "30", "300");
    Detail(kAgent, "10_A'1", "0101", "", "SXA031900001", "0001", "30");              // still has its income row
    Detail(kAgent, "10_B2", "0101", "", "SXA031900001", "0001", "20");               // income row gone
    Detail(kAgent, "10_A'1", "0101", "", "SXA031900001", "0001", "10", "201811");    // a month not prepared
    Detail(8, "10_A'1", "0101", "", "SXA031900001", "0001", "40");                   // the other company's
    ASSERT_EQ(mgr->Init("201812", ""), 0) << mgr->GetLastError()->GetErrorMsg();

    svc::Ref<svc::IJMSXItems> items;
    // No income rows are prepared for 201811, so every detail of that month would look orphaned.
    // The manager must report none and delete none for it; otherwise a call with the wrong month
    // would wipe good data.
    ASSERT_EQ(mgr->LoadNeedDelJMSX("201811", items, "", nullptr), 0);
    EXPECT_EQ(items->Count(), 0);
    ASSERT_EQ(mgr->DeleteUseLessData("201811"), 0);
    EXPECT_EQ(Count("SDYF='201811'"), 1);

    ASSERT_EQ(mgr->LoadNeedDelJMSX("201812", items, "", nullptr), 0);
    ASSERT_EQ(items->Count(), 1);
    EXPECT_EQ(items->GetItem(0)->GetNsrItem()->GetNSRID(), "10_B2");
    // The check removes the one row of agent 7 whose income row has gone.
    EXPECT_TRUE(mgr->CheckFilled("201812", ""));
    // Four details less the one removed. The check still passes because the remaining wage row of
    // 30 is covered by its detail of 30.
    EXPECT_EQ(Count("1=1"), 3);
    // Nothing is left to delete after the check, and that counts as success, not as an error.
    ASSERT_EQ(mgr->DeleteUseLessData("201812"), 0);
    EXPECT_EQ(Count("NSRID='10_B2'"), 0);
    EXPECT_EQ(Count("KJYWRID=8"), 1);
    EXPECT_EQ(Count("KJYWRID=7 AND SDYF='201812'"), 1);

    svc::Ref<svc::IJMSXItems> all;
    ASSERT_EQ(mgr->LoadAllJMSXBySDYF("201812", all, "", nullptr), 0);
    ASSERT_EQ(all->Count(), 1);
    EXPECT_EQ(all->GetItem(0)->GetKJYWRID(), kAgent);
}

// Both companies get the same set: a filled wage row, a detail without income row and an unfilled
// row of item 0601. Each list should thus hold one entry per company, and the agents in it show
// how far the load reached.
TEST_F(JmxxTest, AnInitForAllCompaniesWidensTheLaterLoadsUntilTheNextInit) {
    for (int agent : {kAgent, 8}) {
        Income("ZCGZXJMXB", agent, "", "10_A'1", "0101", "30", "300");
        Detail(agent, "10_A'1", "0101", "", "SXA031900001", "0001", "30");
        Detail(agent, "10_B2", "0101", "", "SXA031900001", "0001", "20");   // income row gone
        Income("FGZXJB", agent, "T" + std::to_string(agent), "10_A'1", "0601", "15", "150");
    }
    // Sorted, but with duplicates kept, so comparing with the expected vector checks the number of
    // items as well as their companies, whatever order they were loaded in.
    auto agentsOf = [](auto& list) {
        std::vector<int> out;
        for (int i = 0; i < list->Count(); ++i) out.push_back(list->GetItem(i)->GetKJYWRID());
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<int> both{kAgent, 8}, ours{kAgent};
    // The wide Init comes first on purpose: the plain one after it must narrow the loads again,
    // which the reverse order would not show.
    for (const auto& [params, expected] : {std::pair<const char*, std::vector<int>>{"AllCompany=1;", both},
                                           std::pair<const char*, std::vector<int>>{"", ours}}) {
        SCOPED_TRACE(params);
        ASSERT_EQ(mgr->Init("201812", params), 0) << mgr->GetLastError()->GetErrorMsg();
        svc::Ref<svc::IJMSXItems> items;
        ASSERT_EQ(mgr->LoadAllJMSXBySDYF("201812", items, "SB0603", nullptr), 0);
        EXPECT_EQ(agentsOf(items), expected);
        ASSERT_EQ(mgr->LoadFilledJMSX("201812", items, "", nullptr), 0);
        EXPECT_EQ(agentsOf(items), expected);
        // Neither Init nor the loads delete the orphaned details, which is why the second round
        // still finds the one of the current company.
        ASSERT_EQ(mgr->LoadNeedDelJMSX("201812", items, "", nullptr), 0);
        EXPECT_EQ(agentsOf(items), expected);
        auto cond = mgr->NewJMSXQueryCondition();
        cond->SetSDYF_Q("201812");
        cond->SetSDYF_Z("201812");
        ASSERT_EQ(mgr->LoadJMSX(cond.get(), items, nullptr), 0);
        // This query returns stored details whether or not their income row exists: two per
        // company, so 4 in the wide round and 2 in the plain one.
        EXPECT_EQ(agentsOf(items).size(), expected.size() * 2);
        svc::Ref<svc::ISSXDItems> treaties;
        ASSERT_EQ(mgr->LoadAllSSXD("201812", treaties, "", nullptr), 0);
        EXPECT_EQ(agentsOf(treaties), expected);
        // No treaty rows are stored at all; the unfilled 0601 rows are not candidates for
        // deletion.
        ASSERT_EQ(mgr->LoadNeedDelSSXD("201812", treaties, "", nullptr), 0);
        EXPECT_EQ(treaties->Count(), 0);
    }
}

// Two kinds of failure are told apart by the error code. Code 1 comes with a plain message when an
// income row has no detail; code 2 comes with a report file when details exist but their sum
// differs from the income row's amount.
TEST_F(JmxxTest, CheckFilledNamesUnfilledRowsAndDisagreeingTotals) {
    Income("ZCGZXJMXB", kAgent, "", "10_A'1", "0101", "300", "900");
    ASSERT_EQ(mgr->Init("201812", ""), 0);
    EXPECT_FALSE(mgr->CheckFilled("201812", ""));
    EXPECT_EQ(mgr->GetLastError()->GetErrorCode(), 1);
    EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(), "减免事项附表未填写完整，请完成后再进行申报。");
    Detail(kAgent, "10_A'1", "0101", "", "SXA031900001", "0001", "200");
    Detail(kAgent, "10_A'1", "0101", "", "SXA031900042", "0005013604", "90");
    // 200 and 90 make 290 against an income row of 300. The details were stored after Init, so the
    // check has to read them afresh rather than from what Init prepared.
    EXPECT_FALSE(mgr->CheckFilled("201812", "SB0603"));
    std::string text = ReportText();
    // rfind with position 0 succeeds only at the very start, so this tests that the report begins
    // with the heading.
    EXPECT_EQ(text.rfind("减免信息校验错误，原因如下：\r\n证照类型[", 0), 0u) << text;
    EXPECT_NE(text.find("证照号码[110101199001011234] 姓名[张三] 原因：["), std::string::npos) << text;
    // Raising 90 to 100 closes the gap: 200 + 100 = 300.
    Exec("UPDATE KJSDSJMSXB SET JMSE=100 WHERE JMSE=90");
    EXPECT_TRUE(mgr->CheckFilled("201812", ""));
    // The specific-industry report has none of this month's rows.
    EXPECT_TRUE(mgr->CheckFilled("201812", "SB0611"));
}

// A failing check must still clean up. The unfilled 0401 row makes it return false, yet the
// orphaned detail has to be gone afterwards.
TEST_F(JmxxTest, CheckFilledRemovesTheDetailsOfAnIncomeRowThatHasGoneAlsoWhenItFails) {
    Income("ZCGZXJMXB", kAgent, "", "10_A'1", "0101", "300", "900");
    Income("ZCGZXJMXB", kAgent, "", "10_B2", "0101", "50", "900");
    Detail(kAgent, "10_A'1", "0101", "", "SXA031900001", "0001", "300");
    Detail(kAgent, "10_B2", "0101", "", "SXA031900001", "0001", "50");
    ASSERT_EQ(mgr->Init("201812", ""), 0);
    EXPECT_TRUE(mgr->CheckFilled("201812", ""));
    EXPECT_EQ(Count("1=1"), 2);
    // 10_B2's income row is deleted and an unfilled one appears.
    Exec("DELETE FROM ZCGZXJMXB WHERE NSRID = '10_B2'");
    Income("FGZXJB", kAgent, "W2", "10_A'1", "0401", "70", "900");
    // The income tables were changed directly, so the month is prepared again before the check;
    // the check works against the prepared income rows.
    ASSERT_EQ(mgr->Init("201812", ""), 0);
    EXPECT_FALSE(mgr->CheckFilled("201812", ""));
    EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(), "减免事项附表未填写完整，请完成后再进行申报。");
    // No deletion was called here, and Init alone leaves such details in place, so it is the check
    // that removed it.
    EXPECT_EQ(Count("NSRID='10_B2'"), 0);
    EXPECT_EQ(Count("NSRID='10_A''1'"), 1);
}

// The first item has details of two persons, 100 + 50 = 150.00, the second a single one of 10.00.
// The 0601 row appears in neither line, since it belongs to the treaty side.
TEST_F(JmxxTest, TotalsPerReductionItemAndPerTreaty) {
    Income("ZCGZXJMXB", kAgent, "", "10_A'1", "0101", "100", "900");
    Income("ZCGZXJMXB", kAgent, "", "10_B2", "0101", "60", "900");
    Income("FGZXJB", kAgent, "T1", "10_A'1", "0601", "80", "800");
    Detail(kAgent, "10_A'1", "0101", "", "SXA031900001", "0001", "100");
    Detail(kAgent, "10_B2", "0101", "", "SXA031900001", "0001", "50");
    Detail(kAgent, "10_B2", "0101", "", "SXA031900042", "0005013604", "10");
    ASSERT_EQ(mgr->Init("201812", ""), 0);
    svc::Ref<svc::IStringList> lines;
    ASSERT_EQ(mgr->JMSXHJ("201812", lines, ""), 0);
    ASSERT_EQ(lines->Count(), 2);
    // The blank after "JMSEHJ=" is part of the line for reduction items; the treaty line further
    // down has none. Whoever parses these lines meets both forms.
    EXPECT_EQ(lines->Get(0), "JMSXDM=SXA031900001;JMXZDM=0001;JMRS=2;JMSEHJ= 150.00;");
    EXPECT_EQ(lines->Get(1), "JMSXDM=SXA031900042;JMXZDM=0005013604;JMRS=1;JMSEHJ= 10.00;");

    svc::Ref<svc::ISSXDItems> treaties;
    ASSERT_EQ(mgr->LoadUnFilledSSXD("201812", treaties, "SB0603", nullptr), 0);
    ASSERT_EQ(treaties->Count(), 1);
    auto t = treaties->GetItem(0);
    // The unfilled treaty item takes its amount from the income row of 80, not from any stored
    // treaty row.
    EXPECT_EQ(t->GetJMSE(), JmMoney("80"));
    // Saving the same item twice must leave one row holding the second value. The quotes inside
    // the treaty text also have to pass through the statement unchanged.
    for (const char* xdnr : {"11", "10"}) {   // the second save updates the row
        t->SetXDNR(xdnr);
        t->SetSSXDMCJTK("中日协定第'10'条");
        ASSERT_EQ(mgr->SaveSSXD(t.get()), 0) << mgr->GetLastError()->GetErrorMsg();
    }
    // The three values run together: one row, code 10 and then the text, hence "110" at the front.
    // A second row would start it with 2, a lost update would give "111".
    EXPECT_EQ(Scalar("SELECT COUNT(*) || XDNRDM || SSXDMCJTK FROM SSXDSXB"), "110中日协定第'10'条");
    ASSERT_EQ(mgr->SSXDHJ("201812", lines, ""), 0);
    ASSERT_EQ(lines->Count(), 1);
    EXPECT_EQ(lines->Get(0), "XDNRDM=10;XDGJDM=156;SSXDMCJTK=中日协定第'10'条;JMRS=1;JMSEHJ=80.00;");
    // The specific-industry report has no treaty items.
    ASSERT_EQ(mgr->SSXDHJ("201812", lines, "SB0611"), 0);
    // The list held one line before the call, so a count of zero shows that it is replaced and not
    // appended to.
    EXPECT_EQ(lines->Count(), 0);
}

// SB0603 has the two details of the first wage row plus one unfilled item for the second, 3 items
// in 2 records. SB0611 has the single 0106 detail from its own table. An empty kind gives the sum
// of both, and an unknown kind gives empty lists with a success code.
TEST_F(JmxxTest, LoadersSplitByReportKindAndGroupDetailsIntoRecords) {
    Income("ZCGZXJMXB", kAgent, "", "10_A'1", "0101", "300", "900");
    Income("TSHYGZXJB", kAgent, "", "10_B2", "0106", "40", "400");
    Income("ZCGZXJMXB", kAgent, "", "10_B2", "0101", "25", "400");
    Detail(kAgent, "10_A'1", "0101", "", "SXA031900001", "0001", "200");
    Detail(kAgent, "10_A'1", "0101", "", "SXA031900042", "0005013604", "100");
    Detail(kAgent, "10_B2", "0106", "", "SXA031900001", "0001", "40", "201812", "TSHYJMSXB");
    ASSERT_EQ(mgr->Init("201812", ""), 0);
    struct Case {
        const char* bblb;
        int all, filled, unfilled, records;
    };
    for (const Case& c : {Case{"SB0603", 3, 2, 1, 2}, Case{"SB0611", 1, 1, 0, 1}, Case{"", 4, 3, 1, 3},
                          Case{"SB0699", 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.bblb);
        svc::Ref<svc::IJMSXItems> all, filled, unfilled;
        svc::Ref<svc::IJMRecords> records;
        ASSERT_EQ(mgr->LoadAllJMSXBySDYF("201812", all, c.bblb, nullptr), 0);
        ASSERT_EQ(mgr->LoadFilledJMSX("201812", filled, c.bblb, nullptr), 0);
        ASSERT_EQ(mgr->LoadUnFilledJMSX("201812", unfilled, c.bblb, nullptr), 0);
        ASSERT_EQ(mgr->LoadAllRecord("201812", records, c.bblb, nullptr), 0);
        EXPECT_EQ(all->Count(), c.all);
        EXPECT_EQ(filled->Count(), c.filled);
        EXPECT_EQ(unfilled->Count(), c.unfilled);
        EXPECT_EQ(records->Count(), c.records);
    }
    svc::Ref<svc::IJMRecords> records;
    ASSERT_EQ(mgr->LoadAllRecord("201812", records, "SB0603", nullptr), 0);
    // The order of the records is relied on here: the filled row comes first and the unfilled one
    // second.
    auto first = records->GetItem(0);
    EXPECT_EQ(first->GetNsrItem()->GetNSRID(), "10_A'1");
    EXPECT_EQ(first->GetJMSE(), JmMoney("300"));
    EXPECT_EQ(first->GetJMSXItems()->Count(), 2);
    // The unfilled row carries its income row's amount and no codes.
    auto open = records->GetItem(1)->GetJMSXItems()->GetItem(0);
    EXPECT_EQ(open->GetJMSX(), "");
    EXPECT_EQ(open->GetJMSE(), JmMoney("25"));
    // A condition on the name keeps that taxpayer's items only.
    auto cond = mgr->NewJMSXQueryCondition();
    cond->SetSDYF_Q("201812");
    cond->SetSDYF_Z("201812");
    // The surname alone is enough to match, so this is a partial comparison. It finds the person's
    // filled 0106 item and the unfilled 0101 item.
    cond->SetXM("李");
    svc::Ref<svc::IJMSXItems> some;
    ASSERT_EQ(mgr->LoadAllJMSX(cond.get(), some, "", nullptr), 0);
    EXPECT_EQ(some->Count(), 2);
}

// Company 8 has a detail with the same person, item, month and W1. Only the company tells the two
// apart, so a delete without it would empty the other company's row too.
TEST_F(JmxxTest, SavingARecordReplacesOnlyThatCompanysDetails) {
    Income("FGZXJB", kAgent, "W1", "10_A'1", "0401", "100", "800");
    Detail(kAgent, "10_A'1", "0401", "W1", "SXA031900001", "0001", "100");
    Detail(8, "10_A'1", "0401", "W1", "SXA031900001", "0001", "100");
    auto r = Record("10_A'1", "0401", "W1", "100",
                    {{"SXA031900001", "0001", "60"}, {"SXA031900042", "0005013604", "40"}});
    // One stored detail of 100 is replaced by two of 60 and 40; had the save only added, there
    // would be 3.
    ASSERT_EQ(mgr->SaveJMSX(r.get()), 0) << mgr->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Count("KJYWRID=7"), 2);
    EXPECT_EQ(Count("KJYWRID=8"), 1);
    // A record without details clears its income row.
    auto empty = Record("10_A'1", "0401", "W1", "100", {});
    // Saving no details is a valid request and not an error: the old details go and none are
    // written.
    ASSERT_EQ(mgr->SaveJMSX(empty.get()), 0);
    EXPECT_EQ(Count("KJYWRID=7"), 0);
    EXPECT_EQ(Count("KJYWRID=8"), 1);
}

// The form without a table accepts a detail of amount 0, while the form with a table wants an
// amount. Both return false for "none found" and for "query failed"; the last error is what
// separates the two, with a different message in each form.
TEST_F(JmxxTest, DetailsExistForTheMonthAndAFailedQueryOfAGivenTableSaysSo) {
    Detail(kAgent, "10_A'1", "0401", "W1", "SXA031900001", "0001", "0");
    EXPECT_FALSE(mgr->CheckJMXXExist(""));
    EXPECT_TRUE(mgr->CheckJMXXExist("0401"));
    EXPECT_FALSE(mgr->CheckJMXXExist("0401", "KJSDSJMSXB"));   // only a detail with an amount counts
    Exec("UPDATE KJSDSJMSXB SET JMSE=5");
    EXPECT_TRUE(mgr->CheckJMXXExist("0401", "KJSDSJMSXB"));
    EXPECT_FALSE(mgr->CheckJMXXExist("0401", ""));
    // Dropping the table forces the failure, so it has to come after all checks that need the
    // data.
    Exec("DROP TABLE KJSDSJMSXB");
    EXPECT_FALSE(mgr->CheckJMXXExist("0401", "KJSDSJMSXB"));
    EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(), "查询失败。");
    EXPECT_FALSE(mgr->CheckJMXXExist("0401"));
    EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(), "查询减免事项表失败。");
}

// The quota of 470.00 a month gives 470 × 12 = 5640.00 a year. Item 0401 is measured against the
// month together with the stored 300, so 170 just fits and 170.01 does not. Item 0106 is measured
// against the year, and the 300 on the wage row is evidently left out: 5640 + 300 would already be
// over.
TEST_F(JmxxTest, QuotaOfTheReductionForTheDisabledHoldsMonthlyAndYearly) {
    auto info = globalvars::GetSubAppInfo();
    info->WriteSysConfig("SysConfig", "NeedSetJMSE", "TRUE");
    // These two settings name the item and nature code the quota applies to. They must match the
    // codes in the records below, or no limit would be checked.
    info->WriteSysConfig("SysConfig", "CJLSGLJMSXDM", "SXA031900042");
    info->WriteSysConfig("SysConfig", "CJLSGLJMXZDM", "0005013604");
    svctest::PlatformScript platform;
    ASSERT_TRUE(platform);
    platform->SetAnswer("GetRegionCode", "3101");   // area 31: 470.00 a month from 201701
    // 300.00 already stored on the person's wage row of the month.
    Detail(kAgent, "10_A'1", "0101", "", "SXA031900042", "0005013604", "300");
    struct Case {
        const char *sdxm, *amount;
        bool passes;
        const char* message;
    };
    const Case cases[] = {
        {"0401", "170", true, ""},
        {"0401", "170.01", false,
         "【姓名:张三】的[残疾、孤老、烈属减征个人所得税]减免事项汇总减免税额超过每月定额[470.00]元"},
        {"0106", "5640", true, ""},
        {"0106", "5640.01", false,
         "【姓名:张三】的[残疾、孤老、烈属减征个人所得税]减免事项汇总减免税额超过年定额[5640.00]元"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sdxm) + " " + c.amount);
        // The last error is kept in the manager, so it is cleared to be sure that the message
        // compared belongs to this case.
        mgr->GetLastError()->Clear();
        // The item code is given in lower case while the setting has it in upper case. The limit
        // still has to apply, so the codes are compared without regard to case.
        auto r = Record("10_A'1", c.sdxm, "W1", c.amount, {{"sxa031900042", "0005013604", c.amount}});
        EXPECT_EQ(mgr->Verify(r.get()), c.passes ? 0 : -1);
        if (!c.passes) {
            EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(), c.message);
        }
    }
    // The row's own stored details are replaced, not added: 300 on the wage row itself.
    auto own = Record("10_A'1", "0101", "", "470", {{"SXA031900042", "0005013604", "470"}});
    // 470.00 is exactly the quota. Added to the 300 already stored on this row it would be 770.00
    // and fail.
    EXPECT_EQ(mgr->Verify(own.get()), 0);
}

// The first two records share an income row and the total of 100, and each brings part of the
// details, so they merge into one with 60 + 40. The third names the same row with a total of 120;
// its details agree with its own total, but it contradicts the others and is dropped. The fourth
// has another row and is untouched.
TEST_F(JmxxTest, RecordsOfOneIncomeRowAreMergedAndOnlyTheDisagreeingOneIsRemoved) {
    auto list = mgr->NewJMRecords();
    auto r0 = Record("10_A'1", "0401", "W1", "100", {{"SXA031900001", "0001", "60"}});
    auto r1 = Record("10_A'1", "0401", "W1", "100", {{"SXA031900042", "0005013604", "40"}});
    auto r2 = Record("10_A'1", "0401", "W1", "120", {{"SXA031900001", "0001", "120"}});
    auto r3 = Record("10_B2", "0401", "W2", "50", {{"SXA031900001", "0001", "50"}});
    for (auto* r : {r0.get(), r1.get(), r2.get(), r3.get()}) list->Add(r);
    std::string msg;
    mgr->VerifyJMRecords(list, msg);
    // The numbers in the message are positions in the list counted from 0, as they were before
    // anything was removed. The record is reported once against each earlier one it disagrees
    // with.
    EXPECT_EQ(msg, "第2条减免税额[120.00]和第0条减免税额[100.00]汇总额不相等\r\n"
                   "第2条减免税额[120.00]和第1条减免税额[100.00]汇总额不相等");
    ASSERT_EQ(list->Count(), 2);
    // The comparison is by pointer: the merge goes into the first record itself, so references a
    // caller already holds see the added detail.
    EXPECT_EQ(list->GetItem(0).get(), r0.get());
    EXPECT_EQ(list->GetItem(1).get(), r3.get());
    EXPECT_EQ(r0->GetJMSXItems()->Count(), 2);
    EXPECT_EQ(r0->JMSEHJ(), JmMoney("100"));
}

// Both income rows have the same person, item and month, so only the amount can lead a line to its
// row: 50 to W-50 and 100 to W-100. A match by person and item alone would put both on one row.
TEST_F(JmxxTest, ImportMatchesRowsToTheRightIncomeRowAndReportsEveryRow) {
    Income("FGZXJB", kAgent, "W-100", "10_A'1", "0401", "100", "800");
    Income("FGZXJB", kAgent, "W-50", "10_A'1", "0401", "50", "400");
    ASSERT_EQ(mgr->Init("201812", ""), 0);
    auto excel = globalvars::GetExcelService();
    excel->Reset();
    auto cells = excel->GetSheet()->GetCells();
    // Cells are addressed by column first and then row, both from 0.
    for (int c = 0; c < 8; ++c) cells->SetCellText(c, 0, tallyforge::kJmxxImportHeaders[static_cast<size_t>(c)]);
    auto row = [&](int r, const char* item, const char* amount) {
        // The document type in this array is only a filler; it is overwritten below with the name
        // the dictionary gives for code 10.
        const char* v[] = {"扣缴所得税报告表", "张三", "居民身份证", "110101199001011234", item, "其他减免", "0001", amount};
        for (int c = 0; c < 8; ++c) cells->SetCellText(c, r, v[c]);
    };
    std::string sdxmName = svcbase::GetSDXMCodeDict()->CodeToName("0401");
    std::string zzlxName = svcbase::GetZZLXCodeDict()->CodeToName("10");
    // An empty name would make the lines fail for a reason this test is not about, so it stops
    // here instead.
    ASSERT_FALSE(sdxmName.empty());
    row(1, sdxmName.c_str(), "50");
    row(3, sdxmName.c_str(), "100");   // row 2 is left empty
    row(4, sdxmName.c_str(), "-1");
    for (int r : {1, 3, 4}) cells->SetCellText(2, r, zzlxName);
    std::string file = dir.file("jm.xlsx");
    ASSERT_TRUE(excel->SaveToFile(file)) << excel->GetErrorText();

    svc::Ref<svc::IJMRecords> r0603, r0611;
    // The import returns 0 although one line is wrong. The bad line is left out of the result
    // lists and described in the report only.
    ASSERT_EQ(mgr->ImportJMSXsFromFile(file, r0603, r0611, nullptr), 0) << mgr->GetLastError()->GetErrorMsg();
    std::string report = ReportText();
    // The empty line neither ends the reading nor counts as read, which leaves three lines, two of
    // them good.
    EXPECT_NE(report.find("共读取[3]条信息，其中[2]条信息正确，可以导入。"), std::string::npos) << report;
    // The report counts lines from 1 as a spreadsheet shows them, so the cell row 4 written above
    // appears as 5.
    EXPECT_NE(report.find("行:5 【减免税额】不能小于零。"), std::string::npos) << report;
    ASSERT_EQ(r0603->Count(), 2);
    EXPECT_EQ(r0611->Count(), 0);
    EXPECT_EQ(r0603->GetItem(0)->GetFGZXJID(), "W-50");
    EXPECT_EQ(r0603->GetItem(0)->GetJMSE(), JmMoney("50"));
    EXPECT_EQ(r0603->GetItem(1)->GetFGZXJID(), "W-100");
    // Saving them writes one detail per income row, each the right amount.
    ASSERT_EQ(mgr->SaveJMRecords(r0603, ""), 0) << mgr->GetLastError()->GetErrorMsg();
    // Adding 0 turns the stored amount into a number, so its text form does not matter. The keys
    // sort as text, which puts W-100 before W-50.
    EXPECT_EQ(Scalar("SELECT group_concat(FGZXJID || '=' || (JMSE+0), ',') FROM (SELECT * FROM KJSDSJMSXB "
                     "WHERE SDXM='0401' ORDER BY FGZXJID)"),
              "W-100=100,W-50=50");
}

TEST_F(JmxxTest, ImportRefusesAWorkbookThatIsNotTheTemplate) {
    auto excel = globalvars::GetExcelService();
    excel->Reset();
    // A single heading, and without the asterisk that the template's first cell carries; the other
    // seven are absent.
    excel->GetSheet()->GetCells()->SetCellText(0, 0, "报表类别");
    std::string file = dir.file("wrong.xlsx");
    ASSERT_TRUE(excel->SaveToFile(file));
    svc::Ref<svc::IJMRecords> a, b;
    // Unlike an import with faulty lines, this refusal returns -1 and puts the message itself, not
    // a report path, into the last error.
    EXPECT_EQ(mgr->ImportJMSXsFromFile(file, a, b, nullptr), -1);
    EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(), "您选择的文件非系统模板，请下载系统导入模板进行减免事项填写。");
}

TEST_F(JmxxTest, ExportFillsTheTemplateAndAFailedSaveIsAFailure) {
    Income("ZCGZXJMXB", kAgent, "", "10_A'1", "0101", "30", "300");
    Income("ZCGZXJMXB", kAgent, "", "10_B2", "0101", "20", "300");
    Detail(kAgent, "10_A'1", "0101", "", "SXA031900001", "0001", "30");
    Detail(kAgent, "10_B2", "0101", "", "SXA031900001", "0001", "20");
    ASSERT_EQ(mgr->Init("201812", ""), 0);
    svc::Ref<svc::IJMSXItems> items;
    svc::Ref<svc::ISSXDItems> treaties;
    ASSERT_EQ(mgr->LoadAllData("201812", items, treaties, "SB0603", nullptr), 0);
    ASSERT_EQ(items->Count(), 2);

    std::string file = dir.file("out.xlsx");
    ASSERT_EQ(mgr->ExportObjects(items.get(), treaties.get(), file, "SB0603"), 0) << mgr->GetLastError()->GetErrorMsg();
    auto excel = globalvars::GetExcelService();
    // The export may have left its sheet in this shared service. Resetting before opening makes
    // sure the cells below are read from the saved file.
    excel->Reset();
    ASSERT_TRUE(excel->OpenFile(file));
    auto cells = excel->GetSheet()->GetCells();
    // The period is spelled out from the month 201812, including its last day, the 31st.
    EXPECT_EQ(cells->GetCellText(0, 3).rfind("税款所属期：2018年12月01至2018年12月31日", 0), 0u) << cells->GetCellText(0, 3);
    // One summary line (row 7), the total row (8) with both details, and
    // the detail lines after the headings.
    EXPECT_EQ(cells->GetCellText(2, 7), "其他减免");
    // Two details share one item, so the summary has a single line counting 2. The total row
    // repeats that count and adds 30 + 20 = 50.00. The detail lines start at row 11 and are
    // numbered from 1.
    EXPECT_EQ(cells->GetCellText(7, 7), "2");
    EXPECT_EQ(cells->GetCellText(7, 8), "2");
    EXPECT_EQ(cells->GetCellText(8, 8), "50.00");
    EXPECT_EQ(cells->GetCellText(1, 11), "1");
    EXPECT_EQ(cells->GetCellText(8, 12), "20.00");
    excel->Reset();
    // Another spreadsheet reader sees the same workbook.
    // Merged: the summary column from the summary's first row to the total,
    // each summary line's name and each detail line's reduction item.
    std::string script = dir.write("read_jm.py", "import openpyxl\nws = openpyxl.load_workbook(r'" + file +
                                                     "').active\nprint(ws.cell(row=9, column=8).value, "
                                                     "ws.cell(row=9, column=9).value)\n"
                                                     "print(' '.join(sorted(str(r) for r in ws.merged_cells.ranges)))\n");
    std::string out = dir.file("read_jm.out");
    // Needs python3 with openpyxl on the machine. Error output goes into the same file, so a
    // failure shows the script's own message.
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' > '" + out + "' 2>&1").c_str()), 0)
        << testkit::ScratchDir::read(out);
    // openpyxl counts rows and columns from 1, so its row 9, column 8 is the cell (7, 8) read
    // above. The merged ranges are sorted as text to give a stable order.
    EXPECT_EQ(testkit::ScratchDir::read(out), "2 50.00\nA6:A9 C8:G8 F12:H12 F13:H13\n");

    // The target directory does not exist, so the workbook cannot be written; that has to reach
    // the caller as -1.
    EXPECT_EQ(mgr->ExportObjects(items.get(), treaties.get(), dir.file("missing/dir/out.xlsx"), "SB0603"), -1);
    EXPECT_EQ(mgr->ExportObjects(mgr->NewJMSXItems().get(), mgr->NewSSXDItems().get(), file, ""), -1);
    EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(), "减免事项和税收协定列表均为0。");
}

// The return value says failure, yet a file is left at the chosen path. Callers must not take the
// file's existence as a sign that something was exported.
TEST_F(JmxxTest, AnExportOfNothingStillLeavesTheUnfilledTemplateInTheChosenFile) {
    std::string file = dir.file("nothing.xlsx");
    EXPECT_EQ(mgr->ExportObjects(mgr->NewJMSXItems().get(), mgr->NewSSXDItems().get(), file, "SB0603"), -1);
    EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(), "减免事项和税收协定列表均为0。");
    ASSERT_TRUE(std::filesystem::exists(file));
    auto excel = globalvars::GetExcelService();
    excel->Reset();
    ASSERT_TRUE(excel->OpenFile(globalvars::GetSubAppInfo()->GetTemplatesPath() + tallyforge::kJmxxExportTemplate));
    std::vector<std::string> want;
    // The area compared is the first nine columns down to the row kJmxxExpDetailRow, cell text
    // only. Formatting is not compared.
    for (int r = 0; r <= tallyforge::kJmxxExpDetailRow; ++r)
        for (int c = 0; c < 9; ++c) want.push_back(excel->GetSheet()->GetCells()->GetCellText(c, r));
    excel->Reset();
    ASSERT_TRUE(excel->OpenFile(file));
    std::vector<std::string> got;
    for (int r = 0; r <= tallyforge::kJmxxExpDetailRow; ++r)
        for (int c = 0; c < 9; ++c) got.push_back(excel->GetSheet()->GetCells()->GetCellText(c, r));
    excel->Reset();
    EXPECT_EQ(got, want);
}

TEST_F(JmxxTest, SavingCheckedRecordsAndReadingTheImportsAmountsShowTheClerkTheirProgress) {
    Income("ZCGZXJMXB", kAgent, "", "10_A'1", "0101", "30", "300");
    Income("ZCGZXJMXB", kAgent, "", "10_B2", "0101", "20", "300");
    ASSERT_EQ(mgr->Init("201812", ""), 0);
    // The script that records what is shown has to be in place before the save, or the captions
    // would be missed.
    svctest::UIScript ui;
    ASSERT_TRUE(ui);
    auto records = mgr->NewJMRecords();
    records->Add(Record("10_A'1", "0101", "", "30", {{"SXA031900001", "0001", "30"}}).get());
    records->Add(Record("10_B2", "0101", "", "20", {{"SXA031900001", "0001", "20"}}).get());
    ASSERT_EQ(mgr->SaveJMRecords(records, ""), 0) << mgr->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Count("SDYF='201812' AND SDXM='0101'"), 2);
    auto shown = ui->Shown();
    // Only the presence of each step is checked, not its order or how often it appears.
    for (const char* step : {"caption|正在保存[1/2]", "caption|正在保存[2/2]", "close"})
        EXPECT_NE(std::find(shown.begin(), shown.end(), step), shown.end()) << step << " not in the record";
    // The record is emptied so that what is found afterwards can only come from the next load.
    ui->ClearShown();
    svc::Ref<svc::IJMSXItems> side;
    ASSERT_EQ(mgr->DOGetJMSXLSBItems(side, nullptr), 0) << mgr->GetLastError()->GetErrorMsg();
    EXPECT_EQ(side->Count(), 2);
    shown = ui->Shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "show|正在加载减免事项数据。|2|进度"), shown.end());
}

TEST_F(JmxxTest, TemplateCarriesTheValidCodePairsBesideTheSchedule) {
    std::string tpl = svctest::LaidOutInstallation() + "DKDJ/Misc/Template/" + tallyforge::kJmxxImportTemplate;
    std::string target = dir.file("template.xlsx");
    ASSERT_EQ(mgr->ExportTemplate(tpl, target, nullptr), 0) << mgr->GetLastError()->GetErrorMsg();
    auto excel = globalvars::GetExcelService();
    excel->Reset();
    ASSERT_TRUE(excel->OpenFile(target));
    auto cells = excel->GetSheet()->GetCells();
    // The first and last headings are still there, which shows that the code pairs were written
    // beside the schedule and not over it.
    EXPECT_EQ(cells->GetCellText(0, 0), "*报表类别");
    EXPECT_EQ(cells->GetCellText(7, 0), "*减免税额");
    const char* pairs[][4] = {{"SXA031999999", "稿酬所得减征", "0005129999", "稿酬减征"},
                              {"SXA031900042", "残疾、孤老、烈属减征个人所得税", "0005013604", "残疾减征"},
                              {"SXA031900001", "其他减免", "0001", "其他性质"}};
    // The pairs keep the order of the dictionary, in the columns item code, item name, nature
    // code, nature name.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(cells->GetCellText(tallyforge::kJmxxLookupCol + c, tallyforge::kJmxxLookupRow + r), pairs[r][c]);
    excel->Reset();
    // A template that is not there: failure, and no half-made target.
    std::string other = dir.file("other.xlsx");
    // The target must not appear when the source is missing, or the clerk would find an unusable
    // file under the chosen name.
    EXPECT_EQ(mgr->ExportTemplate(dir.file("none.xlsx"), other, nullptr), -1);
    EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(), "减免事项附表模板下载失败，请重试！");
    EXPECT_FALSE(std::filesystem::exists(other));
}

// Here the captions and positions are compared as whole vectors, so order matters and a repeated
// or extra step fails. The position starts at 0 and moves by one for each pair up to 3, and the
// display must be closed at the end.
TEST_F(JmxxTest, TheTemplatesPairsAreWrittenUnderADisplayOfTheirOwnThatCountsThem) {
    std::string tpl = svctest::LaidOutInstallation() + "DKDJ/Misc/Template/" + tallyforge::kJmxxImportTemplate;
    RecordingProgressView view;
    ASSERT_EQ(mgr->ExportTemplate(tpl, dir.file("template.xlsx"), &view), 0) << mgr->GetLastError()->GetErrorMsg();
    EXPECT_EQ(view.captions, (std::vector<std::string>{"正在下载减免事项附表模板...", "正在获取减免事项对照有效信息...",
                                                       "正在写入减免事项对照有效信息...", "正在写入文件，请稍等"}));
    EXPECT_EQ(view.max, 3);   // the three valid pairs of the dictionary
    EXPECT_EQ(view.positions, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FALSE(view.showing);
}

// Company 8 has a far earlier declaration than company 7. If its row were read, the list would run
// back to 201501 instead of ending at 201809.
TEST_F(JmxxTest, MonthListReadsOnlyTheCurrentCompanysDeclarations) {
    Exec("INSERT INTO SBZB(KJYWRID, SDYF, BBLB) VALUES(7, '201809', 'SB0603'), (8, '201501', 'SB0603')");
    svc::Ref<svc::IStringList> months;
    mgr->JMXXSDYFList(months);
    ASSERT_TRUE(months);
    // From the current withholding month down to the company's earliest.
    ASSERT_GE(months->Count(), 4);
    // Months are six-digit text, so comparing them as strings gives the order in time. The list
    // starts at the later of the current withholding month and 201812, and from there to 201809
    // are at least four months.
    std::string kjyf = globalvars::GetSBInfo()->GetKJYF();
    EXPECT_EQ(months->Get(0), std::max(kjyf, std::string("201812")));
    EXPECT_EQ(months->Get(months->Count() - 1), "201809");
    // 201508 lies between the two companies' first months, so it would be in the list only if the
    // other company's declaration had been counted.
    EXPECT_EQ(months->IndexOf("201508"), -1);
}

}  // namespace
}  // namespace tallytest
