// The tax-deferred pension insurance manager: the deduction limit, the
// record check, the month's totals joined with saved policies, saving and
// deleting one company's rows only, carry-over storing complete schedules, the checks
// of a summary, the import report, the export form and the registration.
#include <gtest/gtest.h>

#include <filesystem>

#include "contracts/services/excel_service.h"
#include "platform/winsys/text.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/syylbx_manager.h"
#include "subapp/services/tallyforge/syylbx_templates.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"

namespace syylbxtest {
namespace {

using winsys::Currency;
// s must be an amount that Parse accepts, because the result is used without a test.
Currency M(const char* s) { return *Currency::Parse(s); }

// The tests run as agent 7 in income month 201812 unless SetAgent or SetMonth says otherwise.
// Income and Policy write rows directly, Record builds an object in memory, and Load wraps the
// call most tests depend on.
class SyylbxTest : public tallytest::TallyDbTest {
protected:
    // The base comes first because root_, the database and AddPerson are its own. A failed ASSERT
    // in here keeps the test body from running with an empty card_ or manager_.
    void SetUp() override {
        TallyDbTest::SetUp();
        namespace fs = std::filesystem;
        // The copy creates the last folder but not its parents, so they are made beforehand. The
        // export and import tests then work with templates below the test's own root.
        fs::create_directories(root_ + "DKDJ/Misc/Template");
        fs::copy(svctest::LaidOutInstallation() + "DKDJ/Misc/Template", root_ + "DKDJ/Misc/Template",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        card_ = svcbase::GetZZLXCodeDict()->NameToCode("居民身份证");
        ASSERT_FALSE(card_.empty());
        // The same person works for agent 7 (1001) and agent 8 (8001).
        AddPerson({"1001", card_, "110101199001011234", "张三"});
        AddPerson({"1002", card_, "110101199002021234", "李四"});
        AddPerson({"8001", card_, "110101199001011234", "张三", 8});
        manager_ = tallyforge::GetSYYLBXManager();
        ASSERT_TRUE(manager_);
    }
    // The manager is released before the base cleans up, since members of a fixture live on until
    // after TearDown.
    void TearDown() override {
        manager_ = nullptr;
        TallyDbTest::TearDown();
    }
    // Adds one income row; sre is the income and syylbx the pension insurance amount on it. The
    // income matters here because the deduction limit is a share of it. The table name is joined
    // into the statement, as a name cannot be bound, so pass a literal.
    void Income(int agent, const std::string& nsrid, const char* sre, const char* syylbx,
                const std::string& month = "201812", const char* table = "ZCGZXJMXB", const char* sdxm = "0101") {
        Exec(std::string("INSERT INTO ") + table + "(KJYWRID, NSRID, SDXM, SDYF, SRE, QTSYYLBX) VALUES(?,?,?,?,?,?)",
             {int64_t(agent), nsrid, std::string(sdxm), month, std::string(sre), std::string(syylbx)});
    }
    // Stores a policy past the manager's checks. bqkcje fills both the monthly premium and the
    // deducted amount, the yearly premium is 0, and the deduction period starts and ends in the
    // given month. The check code 1234 meets the rule of four digits.
    void Policy(int agent, const std::string& nsrid, const std::string& month, const char* account,
                const char* bqkcje, const char* bblb = "SB0603") {
        Exec("INSERT INTO SYYLBXMXB(KJYWRID, NSRID, SDYF, BBLB, SYYLZHBH, SBKCYF_Q, SBKCYF_Z, BSJYM, NDBF, YDBF, "
             "BQKCJE, SJLY) VALUES(?,?,?,?,?,?,?,'1234','0',?,?,0)",
             {int64_t(agent), nsrid, month, std::string(bblb), std::string(account), month, month,
              std::string(bqkcje), std::string(bqkcje)});
    }
    // Counts all months of the company, so a test with policies in several months has to ask with
    // its own statement.
    std::string Count(int agent) {
        return Scalar("SELECT COUNT(*) FROM SYYLBXMXB WHERE KJYWRID=?", {int64_t(agent)});
    }
    // Loads with an empty condition, which means the current agent and month. recent switches the
    // carry-over of earlier policies on, and that can write to the database. only receives the
    // people who have policies but no income rows.
    svc::Ref<svc::ISYYLBXSummaryItems> Load(bool recent = false, svc::Ref<svc::ISYYLBXSummaryItems>* only = nullptr) {
        svc::Ref<svc::ISYYLBXQueryCondition> cond;
        svc::Ref<svc::ISYYLBXSummaryItems> list, detailOnly;
        EXPECT_EQ(manager_->LoadObjects(cond, list, detailOnly, nullptr, recent), 0)
            << manager_->GetLastError()->GetErrorMsg();
        if (only) *only = detailOnly;
        return list;
    }
    // The period is not set here, because NewItem fills it from the current month. The yearly
    // premium stays untouched, which the record check allows for SB0603. The result has no person,
    // so tests that need one in the record add it themselves.
    svc::Ref<svc::ISYYLBXItem> Record(const char* account, const char* code, const char* ydbf, const char* bqkcje) {
        auto r = manager_->NewItem("SB0603");
        r->SetSYYLZHBH(account);
        r->SetBSJYM(code);
        r->SetYDBF(M(ydbf));
        r->SetBQKCJE(M(bqkcje));
        return r;
    }
    // The message of the last error is a file path when its code is kReportFile. The file is in
    // GBK and is converted to match the literals of this source. Call it before the next call to
    // the manager.
    std::string ReportText() {
        auto err = manager_->GetLastError();
        EXPECT_EQ(err->GetErrorCode(), svc::err::kReportFile);
        return winsys::GbkToUtf8(svcbase::ReadFileToString(err->GetErrorMsg()));
    }

    std::string card_;
    svc::Ref<svc::ISYYLBXManager> manager_;
};

// The limit is the smallest of a ceiling, 6 % of the income and the premiums paid. SB0603 looks at
// the monthly premium with a ceiling of 1000, SB0611 at the yearly one with 12000. With ignore
// set, the ceiling alone counts.
TEST_F(SyylbxTest, LimitFollowsReportKindIncomeAndPremiums) {
    struct Case {
        const char* bblb;
        bool ignore;
        const char *income, *monthly, *annual, *limit;
    } cases[] = {
        {"SB0603", false, "10000", "800", "0", "600.00"},      // 6 % of the income
        {"SB0603", false, "10000", "500", "0", "500.00"},      // the premiums paid
        {"SB0603", false, "30000", "2000", "0", "1000.00"},    // the monthly ceiling
        {"SB0603", true, "10000", "0", "0", "1000.00"},        // a single income row's check
        {"SB0611", false, "300000", "0", "15000", "12000.00"}, // the yearly ceiling
        {"SB0611", false, "100000", "0", "15000", "6000.00"},
        {"SB0611", true, "300000", "0", "0", "12000.00"},
        {"SB9999", false, "10000", "0", "0", "1000.00"},
    };
    // For 30000 the share would be 1800 and the premium is 2000, so the ceiling of 1000 wins. For
    // 300000 in SB0611 the share is 18000 and the premium 15000, so 12000 wins. The unknown kind
    // SB9999 gets the monthly ceiling.
    for (const auto& c : cases)
        EXPECT_EQ(manager_->GetSyylbxSx(c.bblb, c.ignore, M(c.income), M(c.monthly), M(c.annual)), M(c.limit))
            << c.bblb << " " << c.income << " " << c.monthly << " " << c.annual;
}

// The report kind decides which premium must be filled: the monthly one for SB0603, the yearly one
// for SB0611, and neither for SB0699. Zero counts as empty and has another message than a negative
// amount.
TEST_F(SyylbxTest, RecordCheckTable) {
    struct Case {
        const char *bblb, *account, *first, *last, *code, *ndbf, *ydbf, *bqkcje, *field, *message;
    } cases[] = {
        {"SB0603", "ZH01", "201812", "201812", "1234", "0", "100", "100", "", ""},
        {"SB0603", "", "201812", "201812", "1234", "0", "100", "100", "SYYLZHBH", "【税延养老账户编码】不能为空。"},
        {"SB0603", "ZH01", "201812", "201812", "123", "0", "100", "100", "BSJYM", "【报税校验码】必须为四位数字。"},
        {"SB0603", "ZH01", "201812", "201812", "1234", "0", "0", "100", "YDBF", "【月度保费】不能为空。"},
        {"SB0611", "ZH01", "201801", "201812", "1234", "0", "100", "100", "NDBF", "【年度保费】不能为空。"},
        {"SB0699", "ZH01", "201812", "201812", "1234", "0", "0", "100", "", ""},
        {"SB0603", "ZH01", "201812", "201812", "1234", "0", "100", "0", "BQKCJE", "【本期扣除金额】不能为空。"},
        // Negative figures and impossible months are refused.
        {"SB0603", "ZH01", "201812", "201812", "1234", "0", "-100", "100", "YDBF", "【月度保费】不能小于零。"},
        {"SB0603", "ZH01", "201812", "201812", "1234", "0", "100", "-100", "BQKCJE", "【本期扣除金额】不能小于零。"},
        {"SB0603", "ZH01", "201813", "201813", "1234", "0", "100", "100", "SBKCYF_Q",
         "申报扣除月份格式不正确，请填写格式如：201801"},
        {"SB0603", "ZH01", "201812", "201811", "1234", "0", "100", "100", "SBKCYF_Q",
         "申报扣除月份起不能大于申报扣除月份止。"},
    };
    for (const auto& c : cases) {
        // NewItem presets the period, so both months are overwritten below, even with the
        // impossible 201813.
        auto r = manager_->NewItem(c.bblb);
        r->SetSYYLZHBH(c.account);
        r->SetSBKCYF_Q(c.first);
        r->SetSBKCYF_Z(c.last);
        r->SetBSJYM(c.code);
        r->SetNDBF(M(c.ndbf));
        r->SetYDBF(M(c.ydbf));
        r->SetBQKCJE(M(c.bqkcje));
        // Fresh strings for each row: a passing record must leave both empty.
        std::string field, message;
        // The expected result follows from the table: no field named means 0, otherwise -1.
        int expected = std::string(c.field).empty() ? 0 : -1;
        EXPECT_EQ(r->Verify(field, message, ""), expected) << c.message;
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(message, c.message);
    }
    // An account code of 50 characters passes, 51 do not.
    auto r = Record("", "1234", "100", "100");
    std::string field, message;
    // The longest account code allowed; the next character tips it over.
    r->SetSYYLZHBH(std::string(50, 'A'));
    EXPECT_EQ(r->Verify(field, message, ""), 0);
    r->SetSYYLZHBH(std::string(51, 'A'));
    EXPECT_EQ(r->Verify(field, message, ""), -1);
    EXPECT_EQ(message, "【税延养老账户编码】长度不能超过50。");
}

// For SB0611 a record covers a whole year. Which year depends on the income month: in December it
// is the current one, in January 2019 the year that has just ended.
TEST_F(SyylbxTest, NewItemOfSpecificIndustryCoversTheAnnualPeriod) {
    auto r = manager_->NewItem("SB0611");
    EXPECT_EQ(r->GetSBKCYF_Q(), "201801");   // income month 201812: its own year
    EXPECT_EQ(r->GetSBKCYF_Z(), "201812");
    // The month must change before NewItem, which reads it when the record is created. The record
    // made earlier is not reused.
    SetMonth("201901");
    r = manager_->NewItem("SB0611");
    EXPECT_EQ(r->GetSBKCYF_Q(), "201801");   // other months: the year before
}

// SetUp does not call Init, so the load has no month to work on. It answers with an error and not
// with an empty list.
TEST_F(SyylbxTest, LoadBeforeInitFails) {
    svc::Ref<svc::ISYYLBXQueryCondition> cond;
    svc::Ref<svc::ISYYLBXSummaryItems> list, only;
    EXPECT_EQ(manager_->LoadObjects(cond, list, only, nullptr, false), -1);
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "税延养老保险未初始化。");
}

// Shows how income totals and policies are joined: 1001 has both, 1002 has income only, 1003 has a
// policy only. Agent 8 has a full pair of its own that must stay out.
TEST_F(SyylbxTest, LoadWithoutConditionCoversTheCurrentAgentOnly) {
    Income(7, "1001", "10000", "600");
    Income(7, "1001", "0", "0");   // rows without pension insurance do not count
    Income(8, "8001", "20000", "900");
    // Insurance on labour income from another table counts as well, and the person gets a summary
    // like the others.
    Income(7, "1002", "3000", "100", "201812", "FGZXJB", "0401");
    Policy(7, "1001", "201812", "ZH-A", "600");
    Policy(8, "8001", "201812", "ZH-B", "900");
    Policy(7, "1003", "201812", "ZH-C", "50");   // no income rows: detail only
    AddPerson({"1003", card_, "110101199003031234", "王五"});
    ASSERT_EQ(manager_->Init("201812", 7), 0) << manager_->GetLastError()->GetErrorMsg();
    svc::Ref<svc::ISYYLBXSummaryItems> only;
    auto list = Load(false, &only);
    ASSERT_EQ(list->GetCount(), 2);
    auto s = list->GetSummaryItem(0);
    EXPECT_EQ(s->GetNSRInfo()->GetNSRID(), "1001");
    // The summary carries the company it was read for, which a later save can use.
    EXPECT_EQ(s->GetKJYWRID(), 7);
    // 10000 is the income of agent 7. With agent 8's rows of the same person it would be 30000.
    EXPECT_EQ(s->GetSRE(), M("10000"));
    EXPECT_EQ(s->GetBXHJ(), M("600"));
    ASSERT_EQ(s->GetSYYLBXItems()->GetCount(), 1);
    EXPECT_EQ(s->GetSYYLBXItems()->GetSYYLBXItem(0)->GetSYYLZHBH(), "ZH-A");
    auto labour = list->GetSummaryItem(1);
    EXPECT_EQ(labour->GetNSRInfo()->GetNSRID(), "1002");
    EXPECT_EQ(labour->GetSRE(), M("3000"));
    // The policies are missing and the load ran without the carry-over, so the list stays empty.
    // With recent set, a blank record would stand here.
    EXPECT_EQ(labour->GetSYYLBXItems()->GetCount(), 0);
    ASSERT_EQ(only->GetCount(), 1);
    EXPECT_EQ(only->GetSummaryItem(0)->GetNSRInfo()->GetNSRID(), "1003");
    // Without income rows there is no insurance total to compare with, so it is zero.
    EXPECT_EQ(only->GetSummaryItem(0)->GetBXHJ(), Currency());
}

// Both companies use NSRID 1001, so a save or delete that went by taxpayer and month alone would
// hit agent 8's row as well.
TEST_F(SyylbxTest, SaveAndDeleteLeaveTheOtherCompanyUntouched) {
    Policy(8, "1001", "201812", "ZH-B", "900");   // agent 8 even holds the same taxpayer id
    auto s = manager_->NewSummaryItem();
    s->SetKJYWRID(7);
    s->SetNSRInfo(nsraccess::TaxNsrManager()->NewNsrItem().get());
    // The id is set through the summary's own reference to the taxpayer after it has been
    // attached.
    s->GetNSRInfo()->SetNSRID("1001");
    s->GetSYYLBXItems()->Add(Record("ZH-A", "1234", "500", "500").get());
    // The quote would end a text literal in SQL, and the amount has more than two decimals. Both
    // have to arrive in the table unchanged.
    s->GetSYYLBXItems()->Add(Record("O'ZH", "4321", "100", "100.1234").get());
    ASSERT_EQ(manager_->SaveObject(s.get(), "", nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Count(7), "2");
    // Adding 0 makes SQLite return a number, so the comparison does not depend on how the amount
    // was written.
    EXPECT_EQ(Scalar("SELECT BQKCJE+0 FROM SYYLBXMXB WHERE KJYWRID=7 AND SYYLZHBH='ZH-A'"), "500");
    // A quote stays part of the value; amounts keep four decimals.
    EXPECT_EQ(Scalar("SELECT BQKCJE FROM SYYLBXMXB WHERE KJYWRID=7 AND SYYLZHBH=?", {std::string("O'ZH")}), "100.1234");
    // The same summary serves for the delete, which removes both policies of the person for agent
    // 7.
    ASSERT_EQ(manager_->SaveObject(s.get(), "SAVETYPE=DELETE;", nullptr), 0);
    EXPECT_EQ(Count(7), "0");
    EXPECT_EQ(Count(8), "1");
    EXPECT_EQ(Scalar("SELECT SYYLZHBH FROM SYYLBXMXB WHERE KJYWRID=8"), "ZH-B");
}

// The first summary can be saved and the second cannot. A count of 0 after the failed call means
// that nothing of the first one was kept.
TEST_F(SyylbxTest, SaveObjectsIsAllOrNothing) {
    auto list = manager_->NewSummaryItems();
    auto good = manager_->NewSummaryItem();
    good->SetNSRInfo(nsraccess::TaxNsrManager()->NewNsrItem().get());
    good->GetNSRInfo()->SetNSRID("1001");
    good->GetSYYLBXItems()->Add(Record("ZH-A", "1234", "500", "500").get());
    list->Add(good.get());
    auto broken = manager_->NewSummaryItem();   // no taxpayer: cannot be saved
    list->Add(broken.get());
    EXPECT_EQ(manager_->SaveObjects(list.get(), "", nullptr), -1);
    EXPECT_EQ(Count(7), "0");
    // The index counts from 0, so this takes out the summary without a taxpayer, and the remaining
    // one is saved.
    list->Delete(1);
    EXPECT_EQ(manager_->SaveObjects(list.get(), "", nullptr), 0);
    // The summary never named a company; its row is stored for the current agent 7.
    EXPECT_EQ(Count(7), "1");
}

// 1001 has policies in three earlier months, and the newest of them, 201811, is the one taken
// over. 1002 has none and gets an empty record. What is offered is also stored when it equals the
// month's total.
TEST_F(SyylbxTest, LoadWithRecentOffersEarlierPoliciesAndStoresTheCompleteOnes) {
    Income(7, "1001", "10000", "600");
    Income(7, "1002", "10000", "300");
    Policy(7, "1001", "201810", "ZH-OLD", "999");
    Policy(7, "1001", "201811", "ZH-NEW", "600");
    Policy(7, "1001", "201712", "ZH-ANCIENT", "600");   // beyond twelve months
    ASSERT_EQ(manager_->Init("201812", 7), 0);
    auto list = Load(true);
    ASSERT_EQ(list->GetCount(), 2);
    auto s = list->GetSummaryItem(0);
    // One policy and not two: months are not mixed, so ZH-OLD from 201810 is left out once 201811
    // has been found.
    ASSERT_EQ(s->GetSYYLBXItems()->GetCount(), 1);
    auto r = s->GetSYYLBXItems()->GetSYYLBXItem(0);
    EXPECT_EQ(r->GetSYYLZHBH(), "ZH-NEW");
    // Start of the period and income month are moved to 201812, though the source row names 201811
    // for both.
    EXPECT_EQ(r->GetSBKCYF_Q(), "201812");
    EXPECT_EQ(r->GetSDYF(), "201812");
    // No earlier policy: one empty record to fill.
    auto other = list->GetSummaryItem(1);
    ASSERT_EQ(other->GetSYYLBXItems()->GetCount(), 1);
    EXPECT_EQ(other->GetSYYLBXItems()->GetSYYLBXItem(0)->GetSYYLZHBH(), "");
    // The complete carried-over schedule is stored for the income month; the
    // empty one is not.
    EXPECT_EQ(Scalar("SELECT group_concat(NSRID || ' ' || SYYLZHBH || ' ' || SBKCYF_Q || ' ' || SBKCYF_Z || ' ' || "
                     "BQKCJE, '; ') FROM SYYLBXMXB WHERE SDYF='201812'"),
              "1001 ZH-NEW 201812 201812 600");
    // The source row stays where it was: the policy is copied and not moved.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYYLBXMXB WHERE SDYF='201811'"), "1");
    // Loading again finds it stored and carries nothing twice.
    list = Load(true);
    // 1001 now has a row in the month and is not carried over again; 1002 still has nothing that
    // could be stored.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYYLBXMXB WHERE SDYF='201812'"), "1");
}

// VerifyObject answers -1 for a refusal, 0 for a pass and 1 for a warning. The faults are removed
// one at a time, in the order in which the check meets them.
TEST_F(SyylbxTest, VerifyObjectChecksCompletenessDuplicatesTotalAndLimit) {
    auto s = manager_->NewSummaryItem();
    s->SetNSRInfo(nsraccess::TaxNsrManager()->NewNsrItem().get());
    s->GetNSRInfo()->SetXM("张三");
    s->GetNSRInfo()->SetZZHM("110101199001011234");
    s->SetSRE(M("10000"));
    std::string field;
    EXPECT_EQ(manager_->VerifyObject(s.get(), field, ""), -1);
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "税延养老保险附表未填写完整，请补充完整后再进行申报。");
    // The two account codes differ in case only and share the check code 1234, which makes them
    // the same policy.
    s->GetSYYLBXItems()->Add(Record("zh-a", "1234", "800", "300").get());
    s->GetSYYLBXItems()->Add(Record("ZH-A", "1234", "800", "300").get());
    // Equal to 300 + 300, so the total is right and the refusal must come from the duplicate.
    s->SetBXHJ(M("600"));
    EXPECT_EQ(manager_->VerifyObject(s.get(), field, ""), -1);
    EXPECT_EQ(field, "SYYLZHBH+BSJYM");
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "【行2】税延养老账户编号/报税校验码【ZH-A,1234】已存在，请勿重复添加。");
    // A different account ends the duplicate, so the comparison of the totals can be reached.
    s->GetSYYLBXItems()->GetSYYLBXItem(1)->SetSYYLZHBH("ZH-B");
    // One cent less than the sum of 600 is already refused.
    s->SetBXHJ(M("599.99"));
    EXPECT_EQ(manager_->VerifyObject(s.get(), field, ""), -1);
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "本期扣除金额之和与总税延养老保险费不一致，请检查。");
    s->SetBXHJ(M("600"));
    // The limit is 600 and the total is 600: reaching the limit is allowed.
    EXPECT_EQ(manager_->VerifyObject(s.get(), field, ""), 0);   // min(1000, 600, 1600)
    // 6 % of 9000 is 540, now the smallest of the three figures, while 600 is deducted. This gives
    // a warning and does not block the user.
    s->SetSRE(M("9000"));
    EXPECT_EQ(manager_->VerifyObject(s.get(), field, ""), 1);   // limit 540.00: a warning
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(),
              "【张三：110101199001011234】本月税延养老保险扣除上限为540.00，您填写的值已超上限，请注意。");
}

// The call goes through all summaries and collects a line for each one above its limit. The first
// summary sits exactly on its limit of 600, the second one cent above 12000.
TEST_F(SyylbxTest, VerifySyylbxSxTestsEachSummaryAgainstItsRealLimit) {
    auto list = manager_->NewSummaryItems();
    auto within = manager_->NewSummaryItem();
    within->SetNSRInfo(nsraccess::TaxNsrManager()->NewNsrItem().get());
    within->SetSRE(M("10000"));
    within->SetBXHJ(M("600"));
    within->GetSYYLBXItems()->Add(Record("ZH-A", "1234", "800", "600").get());
    list->Add(within.get());
    EXPECT_EQ(manager_->VerifySyylbxSx(list.get(), nullptr), 0);
    auto beyond = manager_->NewSummaryItem();
    beyond->SetNSRInfo(nsraccess::TaxNsrManager()->NewNsrItem().get());
    beyond->GetNSRInfo()->SetXM("李四");
    // The kind switches to the yearly ceiling. The summary has no policies, yet the limit is
    // reported as 12000.00, so missing premiums do not pull it down to zero.
    beyond->SetBBLB("SB0611");
    beyond->SetSRE(M("300000"));
    beyond->SetBXHJ(M("12000.01"));
    list->Add(beyond.get());
    EXPECT_EQ(manager_->VerifySyylbxSx(list.get(), nullptr), -1);
    std::string text = manager_->GetLastError()->GetErrorMsg();
    // The space after the colon is for the card number, which this taxpayer does not have.
    EXPECT_NE(text.find("【李四：】本月税延养老保险扣除上限为12000.00"), std::string::npos) << text;
    // The first summary has neither name nor number, so a line about it would start with an empty
    // name before the colon. That is the pattern searched for.
    EXPECT_EQ(text.find("【："), std::string::npos) << "the summary within its limit is not named: " << text;
}

// This check reads income and policies itself and needs no Init before it; month, kind and company
// are given as arguments.
TEST_F(SyylbxTest, VerifyDeclareDataWritesTheFailingSummariesToAReport) {
    Income(7, "1001", "10000", "600");
    Income(8, "8001", "10000", "600");   // another company's month is not checked
    // 1001 has an insurance amount of 600 and no policy, so the declaration is not ready and the
    // answer is -1.
    ASSERT_EQ(manager_->VerifyDeclareData("201812", "SB0603", 7, nullptr), -1);
    std::string text = ReportText();
    EXPECT_NE(text.find("税延养老保险数据校验失败，详细错误信息如下："), std::string::npos);
    EXPECT_NE(text.find("证照类型【居民身份证】证照号码【110101199001011234】 姓名【张三】：【扣缴所得税报告表】中"
                        "税延养老保险附表未填写完整"),
              std::string::npos)
        << text;
    // With a policy of 600 the total fits and also equals the limit of 6 % of 10000. Agent 8 still
    // has no policy, and the result is 0 all the same.
    Policy(7, "1001", "201812", "ZH-A", "600");
    EXPECT_EQ(manager_->VerifyDeclareData("201812", "SB0603", 7, nullptr), 0);
}

// The table name has to equal a known income table, because it becomes part of the statement. A
// known name with more text behind it is no match and is not run.
TEST_F(SyylbxTest, IncomeTableComesOnlyFromTheSystemsOwnList) {
    Income(7, "1001", "10000", "600");
    EXPECT_TRUE(manager_->CheckSYYLBXByGZXJ("0101", "ZCGZXJMXB"));
    // The table is known, but there is no row of the income item 0102.
    EXPECT_FALSE(manager_->CheckSYYLBXByGZXJ("0102", "ZCGZXJMXB"));
    EXPECT_FALSE(manager_->CheckSYYLBXByGZXJ("0101", ""));
    EXPECT_FALSE(manager_->CheckSYYLBXByGZXJ("0101", "ZCGZXJMXB WHERE 1=1; DROP TABLE SYYLBXMXB; --"));
    EXPECT_NE(Scalar("SELECT COUNT(*) FROM SYYLBXMXB"), "<none>");
    EXPECT_FALSE(manager_->CheckSYYLBXExist("SB0603"));
    Policy(7, "1001", "201812", "ZH-A", "600");
    EXPECT_TRUE(manager_->CheckSYYLBXExist("SB0603"));
    // The stored policy belongs to agent 7, so the same question has another answer as soon as the
    // current company changes.
    SetAgent(8, "91310000MA1TEST08");
    EXPECT_FALSE(manager_->CheckSYYLBXExist("SB0603"));
}

class SyylbxIoTest : public SyylbxTest {
protected:
    // Writes the headings of the import template into row 0 and the records from row 1 on. spoil
    // adds a letter to the heading in column 5, which is enough to make the file a foreign one.
    // The service is reset before and after, so no cells are left for the next workbook.
    std::string Workbook(const std::vector<std::vector<std::string>>& rows, bool spoil = false) {
        auto excel = globalvars::GetExcelService();
        excel->Reset();
        auto cells = excel->GetSheet()->GetCells();
        const auto& h = tallyforge::SyylbxImportTemplate().header;
        for (size_t c = 0; c < h.size(); ++c) cells->SetCellText(int(c), 0, h[c] + (spoil && c == 5 ? "x" : ""));
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) cells->SetCellText(int(c), int(r + 1), rows[r][c]);
        std::string file = dir.file("syylbx.xlsx");
        EXPECT_TRUE(excel->SaveToFile(file)) << excel->GetErrorText();
        excel->Reset();
        return file;
    }
    // The twelve columns in the order of the template. The period is fixed to 201812 and the
    // yearly premium is left empty, which is allowed for this report kind.
    static std::vector<std::string> Row(const char* zzhm, const char* account, const char* code, const char* ydbf,
                                        const char* bqkcje, const char* name = "张三") {
        return {"扣缴所得税报告表", "1", name, "居民身份证", zzhm, account, "201812", "201812", code, "", ydbf, bqkcje};
    }
};

// Six rows, of which the first and the fourth are good. The others fail for four different
// reasons, and each shows up in the report under its own text.
TEST_F(SyylbxIoTest, ImportReportsEveryRowAndMergesIntoSummaries) {
    Income(7, "1001", "10000", "600");
    // The import compares the rows with the month's income totals, so the month has to be
    // initialised first.
    ASSERT_EQ(manager_->Init("201812", 7), 0);
    const char* id = "110101199001011234";
    std::string file = Workbook({
        Row(id, "ZH-A", "1234", "800", "400"),
        Row(id, "ZH-A", "-123", "800", "200"),            // a sign is no digit
        Row(id, "ZH-B", "4321", "800", "1,000"),          // a thousands comma is no number
        Row(id, "ZH-B", "4321", "800", "200"),
        Row("110101199002021234", "ZH-C", "5555", "800", "100", "李四"),   // no pension insurance on his rows
        Row("999", "ZH-D", "5555", "800", "100", "赵六"),                  // not a taxpayer
    });
    svc::Ref<svc::ISYYLBXSummaryItems> list;
    // The result is 0 although four rows were refused. What happened to them is told by the report
    // alone.
    ASSERT_EQ(manager_->ImportObjects("", file, list, nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    std::string text = ReportText();
    EXPECT_NE(text.find("共读取[6]条信息，其中[2]条信息正确，可以导入。"), std::string::npos) << text;
    // Sheet rows count from 1 and the heading is row 1, so the second record is row 3. Its code
    // -123 has four characters but not four digits.
    EXPECT_NE(text.find("行:3 \r\n【张三:110101199001011234】【报税校验码】必须都为数字，无法导入。"), std::string::npos) << text;
    EXPECT_NE(text.find("行:4 \r\n【张三:110101199001011234】本期扣除金额必须是数字。"), std::string::npos) << text;
    EXPECT_NE(text.find("对应的纳税人未在扣缴所得税报告表中填写税延养老保险费"), std::string::npos) << text;
    // The two people are told apart: 1002 exists but has no insurance on the income rows, while
    // card number 999 belongs to nobody.
    EXPECT_NE(text.find("【赵六:999】在系统中不存在，无法导入"), std::string::npos) << text;
    ASSERT_EQ(list->GetCount(), 1);
    auto items = list->GetSummaryItem(0)->GetSYYLBXItems();
    ASSERT_EQ(items->GetCount(), 2);
    // 400 + 200 from the two good rows of 1001, merged into one summary.
    EXPECT_EQ(list->GetSummaryItem(0)->GetSYYLBXF(), M("600"));
    // The caller saves what the import returns.
    ASSERT_EQ(manager_->SaveObjects(list.get(), "", nullptr), 0);
    EXPECT_EQ(Count(7), "2");
}

// A file whose headings differ from the template is turned down as a whole, even though its one
// record has the right layout.
TEST_F(SyylbxIoTest, ForeignHeaderIsRefusedBeforeAnyRow) {
    std::string file = Workbook({Row("110101199001011234", "ZH-A", "1234", "800", "400")}, true);
    svc::Ref<svc::ISYYLBXSummaryItems> list;
    EXPECT_EQ(manager_->ImportObjects("", file, list, nullptr), -1);
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "您选择的文件非系统模板，请下载系统导入模板进行收入信息填写。");
    // A file that is not there is a failure too and not an import of zero rows.
    EXPECT_EQ(manager_->ImportObjects("", dir.file("missing.xlsx"), list, nullptr), -1);
}

TEST_F(SyylbxIoTest, ExportFillsTheFormAndAFailedWriteIsAFailure) {
    auto items = manager_->NewItems();
    // 21 records are more than the form offers lines for, so rows must be inserted and the last
    // record still has to land in its place.
    for (int i = 0; i < 21; ++i) {
        auto r = Record(("ZH-" + std::to_string(i)).c_str(), "1234", "800", "600");
        // The name and card columns are filled from the person in the record, so each record gets
        // one.
        auto nsr = nsraccess::TaxNsrManager()->NewNsrItem();
        nsr->SetXM("张三");
        nsr->SetZZLX(card_);
        nsr->SetZZHM("110101199001011234");
        r->SetNsrItem(nsr.get());
        items->Add(r.get());
    }
    std::string file = dir.file("out.xlsx");
    ASSERT_EQ(manager_->ExportObjects(file, items.get(), nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    // After a success the last error holds a message for the user, so a text in it does not by
    // itself mean failure.
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "导出成功！");
    auto excel = globalvars::GetExcelService();
    excel->Reset();
    ASSERT_TRUE(excel->OpenFile(file));
    auto cells = excel->GetSheet()->GetCells();
    EXPECT_NE(cells->GetCellText(0, 1).find("2018年12月01日至2018年12月31日"), std::string::npos);
    EXPECT_EQ(cells->GetCellText(0, 7), "1");
    // The record holds the code of the card type; the form shows its name.
    EXPECT_EQ(cells->GetCellText(2, 7), "居民身份证");
    // Records start at row 7, so the 21st is at 7 + 20 = 27.
    EXPECT_EQ(cells->GetCellText(4, 27), "ZH-20");   // 21 records: two rows were inserted
    EXPECT_EQ(cells->GetCellText(5, 7), "2018年12月");
    EXPECT_EQ(cells->GetCellText(9, 27), "600");
    excel->Reset();
    // Another spreadsheet reader sees the amounts as numbers.
    std::string script = dir.write("read.py", R"(import openpyxl
ws = openpyxl.load_workbook(r")" + file + R"(").active
print(ws.cell(row=8, column=5).value, ws.cell(row=28, column=5).value, ws.cell(row=28, column=10).value)
)");
    // The script counts from 1, so its rows 8 and 28 are rows 7 and 27 here, the first and the
    // last record, and its column 10 is column 9.
    std::string out = dir.file("read.out");
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' > '" + out + "' 2>&1").c_str()), 0)
        << testkit::ScratchDir::read(out);
    // The amount comes out as 600 without decimals or quotes, read from the file by a program that
    // has nothing to do with the service.
    EXPECT_EQ(testkit::ScratchDir::read(out), "ZH-0 ZH-20 600\n");
    // The target folder does not exist. The failed write must reach the caller as -1.
    EXPECT_EQ(manager_->ExportObjects(dir.file("no/such/folder/out.xlsx"), items.get(), nullptr), -1);
    EXPECT_NE(manager_->GetLastError()->GetErrorMsg().find("写文件失败"), std::string::npos);
    auto empty = manager_->NewItems();
    // An empty list is refused before a form is written; export and print have different messages
    // for it.
    EXPECT_EQ(manager_->ExportObjects(file, empty.get(), nullptr), -1);
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "没有可导出信息。");
    EXPECT_EQ(manager_->PrintObjects(empty.get(), nullptr), -1);
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "没有可处理的数据！");
}

// The period passed to the printer follows the records: December for SB0603, the whole of 2018 for
// SB0611.
TEST_F(SyylbxIoTest, PrintHandsThePoliciesWithTheirPeriodToTheReportPrinter) {
    auto items = manager_->NewItems();
    for (const char* account : {"ZH-A", "ZH-B"}) items->Add(Record(account, "1234", "800", "600").get());
    svctest::PlatformScript script;
    ASSERT_TRUE(script);
    // The script takes the place of the platform. The answer 1 stands for success, and another
    // text comes back as the error message.
    script->SetAnswer("PrintReport", "1");
    ASSERT_EQ(manager_->PrintObjects(items.get(), nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    auto yearly = manager_->NewItems();
    // NewItem alone is enough here, since it presets the period of the year that the call is
    // examined for.
    yearly->Add(manager_->NewItem("SB0611").get());
    ASSERT_EQ(manager_->PrintObjects(yearly.get(), nullptr), 0);
    script->SetAnswer("PrintReport", "打印机未就绪");
    EXPECT_EQ(manager_->PrintObjects(items.get(), nullptr), -1);
    EXPECT_EQ(manager_->GetLastError()->GetErrorCode(), 2002024);
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "打印机未就绪");
    auto calls = script->Calls();
    // All three prints are recorded, the failed one included. The size is asserted first because
    // the elements are read by index.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "PrintReport|rpt_syylbx.rav|rpt_syylbx.xml|PrinterSet.xml|ssqq=2018年12月01日;"
                        "ssqz=2018年12月31日;kjywrmc=;nsrsbh=|2");
    // rfind with position 0 looks only at the start of the text, so this compares the beginning of
    // the call and leaves the rest open.
    EXPECT_EQ(calls[1].rfind("PrintReport|rpt_syylbx.rav|rpt_syylbx.xml|PrinterSet.xml|ssqq=2018年01月01日;"
                             "ssqz=2018年12月31日;", 0),
              0u)
        << calls[1];
}

}  // namespace
}  // namespace syylbxtest
