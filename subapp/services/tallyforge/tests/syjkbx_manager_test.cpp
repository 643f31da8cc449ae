// The commercial health insurance manager: the policy check, the limits of
// the dictionary, the month's totals joined with saved policies and the
// carry-over that stores only complete schedules, saves that examine every statement and
// touch one company's rows only, the search for policies without income
// rows, the two imports with their reports and the export form.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "contracts/services/excel_service.h"
#include "contracts/services/sub_app_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/syjkbx_manager.h"
#include "subapp/services/tallyforge/syylbx_templates.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"

namespace syjkbxtest {
namespace {

using winsys::Currency;
// The parse result is dereferenced without a test, so s must be an amount that Parse accepts.
Currency M(const char* s) { return *Currency::Parse(s); }
// An 18-character policy code of 2018 ending in 1.
std::string Code(int n) {
    char buf[32];
    // %013d pads n with zeros to 13 digits, so 4 + 13 + 1 characters give the 18 that the policy
    // check asks for. Code(25) is 2018, then 0000000000025, then 1. Different n give different
    // codes, which the tests use to tell policies apart. The 32 bytes hold the text and its
    // terminator for any int that is not negative.
    std::snprintf(buf, sizeof buf, "2018%013d1", n);
    return buf;
}

// The tests work as agent 7 in income month 201812; agent 8 exists to show that its rows are
// neither read nor changed. Income and Policy write database rows, while Person and Record build
// objects in memory that reach the database only through a save of the manager.
class SyjkbxTest : public tallytest::TallyDbTest {
protected:
    // The base SetUp has to run first, because root_, the database and AddPerson come from it.
    // When an ASSERT here fails, gtest skips the test body, so the bodies may use card_ and
    // manager_ without testing them again.
    void SetUp() override {
        TallyDbTest::SetUp();
        namespace fs = std::filesystem;
        // The parent folders must exist before the copy: a recursive copy creates the target
        // folder itself but not the folders above it.
        fs::create_directories(root_ + "DKDJ/Misc/Template");
        // Each test gets its own copy of the templates under root_, so nothing it does there
        // touches the laid-out installation. overwrite_existing keeps the copy from throwing when
        // a file of the same name is already present.
        fs::copy(svctest::LaidOutInstallation() + "DKDJ/Misc/Template", root_ + "DKDJ/Misc/Template",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The code of the card type is looked up by its name, and an empty result stops the test.
        // Otherwise the people would be added with a blank card type and later failures would be
        // hard to read.
        card_ = svcbase::GetZZLXCodeDict()->NameToCode("居民身份证");
        ASSERT_FALSE(card_.empty());
        // A person added without a fifth value belongs to agent 7. 1001 and 8001 share card type,
        // card number and name and differ in id and company, which the tests on separating
        // companies rely on.
        AddPerson({"1001", card_, "110101199001011234", "张三"});
        AddPerson({"1002", card_, "110101199002021234", "李四"});
        AddPerson({"8001", card_, "110101199001011234", "张三", 8});   // the same person at agent 8
        manager_ = tallyforge::GetSYJKBXManager();
        ASSERT_TRUE(manager_);
    }
    // The reference is dropped before the base takes its environment down. Members of a fixture
    // are destroyed only after TearDown, so without this line the manager would still be held
    // while its surroundings go away.
    void TearDown() override {
        manager_ = nullptr;
        TallyDbTest::TearDown();
    }
    // Adds one income row with the fixed item 0101 and an income of 10000; syjkbx is the insurance
    // amount that the manager adds up per person. The table decides the report kind: ZCGZXJMXB
    // feeds SB0603 and TSHYGZXJB feeds SB0611. A table name cannot be a bound parameter, so it is
    // joined into the statement and must be a literal of the test.
    void Income(int agent, const std::string& nsrid, const char* syjkbx, const char* table = "ZCGZXJMXB",
                const std::string& month = "201812") {
        Exec(std::string("INSERT INTO ") + table + "(KJYWRID, NSRID, SDXM, SDYF, SRE, QTSYJKBX) VALUES(?,?,'0101',?,10000,?)",
             {int64_t(agent), nsrid, month, std::string(syjkbx)});
    }
    // Stores a policy of kind SB0603 directly, past the manager's checks. amount goes into both
    // the monthly premium and the deducted amount. The period is December 2018 whatever month is
    // given, and sjly is the data source that the removal by source selects on.
    void Policy(int agent, const std::string& nsrid, const std::string& month, const std::string& code,
                const char* amount, int sjly = 0) {
        Exec("INSERT INTO SYJKBXMXB(KJYWRID, SYSBM, SDYF, NSRID, QSRQ, ZZRQ, BBLB, BZ, NDBF, YDBF, BQKCJE, BDSXRQ, "
             "SJLY) VALUES(?,?,?,?,'2018-12-01','2018-12-31','SB0603','',2400,?,?,'2018-01-01',?)",
             {int64_t(agent), code, month, nsrid, std::string(amount), std::string(amount), int64_t(sjly)});
    }
    // Scalar hands back text, so callers compare with "2" and not with 2. The count covers one
    // company and one month, across all its people.
    std::string Count(int agent, const char* month = "201812") {
        return Scalar("SELECT COUNT(*) FROM SYJKBXMXB WHERE KJYWRID=? AND SDYF=?", {int64_t(agent), std::string(month)});
    }
    // Builds a taxpayer in memory and stores nothing. The defaults are the details of 1001; giving
    // another nsrid alone changes the id and leaves name and card number as they are.
    svc::Ref<svc::INsrItem> Person(const std::string& nsrid, const std::string& name = "张三",
                                   const std::string& zzhm = "110101199001011234") {
        auto nsr = nsraccess::TaxNsrManager()->NewNsrItem();
        nsr->SetNSRID(nsrid);
        nsr->SetXM(name);
        nsr->SetZZLX(card_);
        nsr->SetZZHM(zzhm);
        return nsr;
    }
    // Builds a record that passes the policy check when code comes from Code. The yearly premium
    // of 9999 is far above the monthly amounts used here, so the rule that the monthly premium may
    // not exceed the yearly one stays out of the way. Monthly premium and deducted amount are both
    // set to amount.
    svc::Ref<svc::ISYJKBXItem> Record(const std::string& code, const char* amount, const std::string& nsrid = "1001",
                                      const char* bblb = "SB0603") {
        auto r = manager_->NewItem();
        r->SetNsrItem(Person(nsrid).get());
        r->SetSYSBM(code);
        r->SetSDYF("201812");
        r->SetBBLB(bblb);
        r->SetNDBF(M("9999"));
        r->SetYDBF(M(amount));
        r->SetBQKCJE(M(amount));
        r->SetBDSXRQ(svcbase::EncodeDate(2018, 1, 1));
        r->SetQSRQ(svcbase::EncodeDate(2018, 12, 1));
        r->SetZZRQ(svcbase::EncodeDate(2018, 12, 31));
        return r;
    }
    // When a call leaves a report, the last error carries the code kReportFile and its message is
    // the path of the file, not a text for the user. This also happens after calls that return 0,
    // such as the imports. The file is in GBK and is converted so that it can be searched with the
    // UTF-8 literals of this source. Read it right after the call in question, as the last error
    // belongs to the latest one.
    std::string ReportText() {
        auto err = manager_->GetLastError();
        EXPECT_EQ(err->GetErrorCode(), svc::err::kReportFile) << err->GetErrorMsg();
        return winsys::GbkToUtf8(svcbase::ReadFileToString(err->GetErrorMsg()));
    }

    // The dictionary code of the resident identity card, used wherever a person is stored or
    // built.
    std::string card_;
    svc::Ref<svc::ISYJKBXManager> manager_;
};

// Rows with an empty field name are expected to pass with 0, the others to fail with -1 and to
// name the field at fault. Each failing row departs from a valid one in a single point, so the
// message can be traced to one rule.
TEST_F(SyjkbxTest, PolicyCheckTable) {
    // Kept in a named string because the table stores the pointer from c_str(), which must stay
    // valid until the loop has ended.
    const std::string reserved = "税优识别码不能包含特殊字符'（','’','‘','<','>','&','\"','）','；','''等。";
    struct Case {
        // A std::string and not a pointer, since Code returns a temporary whose characters would
        // be gone when the loop reads them.
        std::string code;
        const char *ndbf, *ydbf, *bqkcje;
        bool dated;
        const char *field, *message;
    } cases[] = {
        {Code(1), "100", "100", "100", true, "", ""},
        {"", "100", "100", "100", true, "SYSBM", "税优识别码不能为空。"},
        {"201400000000000011", "100", "100", "100", true, "SYSBM", "税优识别码不符合规则，请修改。"},
        {"201500000000000011", "100", "100", "100", true, "", ""},
        {"20150000000000011", "100", "100", "100", true, "SYSBM", "税优识别码不符合规则，请修改。"},    // 17
        {"2015000000000000011", "100", "100", "100", true, "SYSBM", "税优识别码不符合规则，请修改。"},  // 19
        {"201500000000000012", "100", "100", "100", true, "SYSBM", "税优识别码不符合规则，请修改。"},
        {"2015000000000001张1", "100", "100", "100", true, "SYSBM", "税优识别码不符合规则，请修改。"},  // 19 GBK bytes
        {"2015000000000&0011", "100", "100", "100", true, "SYSBM", reserved.c_str()},
        {Code(1), "100", "100", "100", false, "BDSXRQ", "保单生效日期不能为空，请补充。"},
        {Code(1), "0", "100", "100", true, "NDBF", "项目[年度保费]不能小于等于零！"},
        {Code(1), "9999999999900", "100", "100", true, "", ""},
        {Code(1), "9999999999900.01", "100", "100", true, "NDBF", "项目[年度保费]数据超过了最大范围，请检查！"},
        {Code(1), "100", "100", "-1", true, "BQKCJE", "项目[本期扣除金额]不能小于等于零！"},
        {Code(1), "100", "100.01", "100", true, "YDBF", "月度保费不能大于年度保费，请修改。"},
    };
    // The limits lie exactly between neighbouring rows. Year 2014 is refused and 2015 accepted; a
    // yearly premium of 9999999999900 passes and one cent more does not; a monthly premium equal
    // to the yearly 100 passes and 100.01 fails. The code with a Chinese character has 18
    // characters but 19 bytes in GBK, so its length is measured in bytes.
    for (const auto& c : cases) {
        auto r = Record(c.code, "100");
        r->SetNDBF(M(c.ndbf));
        r->SetYDBF(M(c.ydbf));
        r->SetBQKCJE(M(c.bqkcje));
        // A date of 0 counts as no date at all, which is how the row without an effective date is
        // made.
        if (!c.dated) r->SetBDSXRQ(0);
        // Declared anew for each row, so a passing check must leave both empty and no text of the
        // row before can hide a wrong result.
        std::string field, message;
        EXPECT_EQ(r->Verify(field, message), std::string(c.field).empty() ? 0 : -1) << c.code;
        EXPECT_EQ(field, c.field) << c.code;
        EXPECT_EQ(message, c.message) << c.code;
    }
}

// CheckAddObject has three answers: 0 accepts, 1 warns and leaves the decision to the user, -1
// refuses. The limit itself still passes: 200 gives 0 and 250 gives 1 for SB0603.
TEST_F(SyjkbxTest, CheckAddObjectWarnsAboveTheDictionaryLimit) {
    std::string message, field;
    EXPECT_EQ(manager_->CheckAddObject(Record(Code(1), "200").get(), message, field), 0) << message;
    EXPECT_EQ(manager_->CheckAddObject(Record(Code(1), "250").get(), message, field), 1);
    EXPECT_EQ(message, "姓名：张三  证照类型：居民身份证  证照号码：110101199001011234 你填写的【商业健康保险费】超过上限"
                       "[200.00]元，请确认是否已正确填写？");
    // The limit depends on the report kind. For SB0611 it is 2400, so 2400 passes and 2400.01
    // brings the warning with that figure.
    EXPECT_EQ(manager_->CheckAddObject(Record(Code(1), "2400", "1001", "SB0611").get(), message, field), 0);
    EXPECT_EQ(manager_->CheckAddObject(Record(Code(1), "2400.01", "1001", "SB0611").get(), message, field), 1);
    EXPECT_NE(message.find("[2400.00]"), std::string::npos);
    // A code another person holds in the month is refused; the same person
    // at another company is no other holder.
    Policy(8, "8001", "201812", Code(7), "100");
    EXPECT_EQ(manager_->CheckAddObject(Record(Code(7), "100").get(), message, field), 0) << message;
    // 1002 has another card number, so the code counts as taken. The stored policy holds just an
    // NSRID; the name in the refusal comes from the person record added in SetUp.
    Policy(7, "1002", "201812", Code(9), "100");
    EXPECT_EQ(manager_->CheckAddObject(Record(Code(9), "100").get(), message, field), -1);
    EXPECT_EQ(message, "税优识别码[" + Code(9) + "]已经被姓名[李四]使用，不允许重复添加，请修改。");
}

// VerifyObject returns false for a refusal and true for both a clean pass and a warning. To tell
// the last two apart a caller has to read the last error, which is empty after a clean pass.
TEST_F(SyjkbxTest, VerifyObjectTakesItsLimitFromTheDictionaryAndChecksTheSchedule) {
    auto s = manager_->NewSummaryItem(Person("1001").get(), "SB0603");
    std::string field;
    // A total of 250 with no records behind it is an unfinished schedule and is refused as such.
    s->SetBXHJ(M("250"));
    EXPECT_FALSE(manager_->VerifyObject(s.get(), field, false));
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "商业健康保险附表未填写完整，请补充完整后再进行申报。");
    // 150 + 100 equals the total of 250, so the schedule is complete and what remains is the limit
    // of 200, which yields the warning.
    s->GetItems()->Add(Record(Code(1), "150").get());
    s->GetItems()->Add(Record(Code(2), "100").get());
    EXPECT_TRUE(manager_->VerifyObject(s.get(), field, false));   // a warning only
    EXPECT_EQ(field, "BQKCJE");
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "当前月份商业保险之和超过200.00");
    // The second record now repeats the code of the first, and a code may occur once in a
    // schedule. This outweighs the warning about the limit: the call returns false.
    s->GetItems()->GetSYJKBXItem(1)->SetSYSBM(winsys::AsciiLower(Code(1)));
    EXPECT_FALSE(manager_->VerifyObject(s.get(), field, false));
    EXPECT_EQ(field, "SYSBM2");
    // The codes must differ again before the total is spoiled, or the refusal would still be about
    // the duplicate. A difference of one cent between 249.99 and 250 is enough for the refusal.
    s->GetItems()->GetSYJKBXItem(1)->SetSYSBM(Code(2));
    s->SetBXHJ(M("249.99"));
    EXPECT_FALSE(manager_->VerifyObject(s.get(), field, false));
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "总商业健康保险费与商业健康保险附表中本期扣除总金额不一致，请修改。");
    // Specific-industry wages: FTYFS months of the monthly limit.
    auto t = manager_->NewSummaryItem(Person("1001").get(), "SB0611");
    // Three months at 200 allow 600, which is just what the schedule holds. The empty last error
    // shows that the limit was raised and that nothing of the refusal before is left over.
    t->SetFTYFS(3);
    t->SetBXHJ(M("600"));
    t->GetItems()->Add(Record(Code(3), "600", "1001", "SB0611").get());
    EXPECT_TRUE(manager_->VerifyObject(t.get(), field, false));
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "");
}

// Init sorts the month's taxpayers by report kind and reads the policies that QueryObjects then
// searches. The rows are laid out so that one is wanted and the others differ in company, month or
// income table.
TEST_F(SyjkbxTest, InitKeepsTheCompanysPoliciesAndTheMonthsTaxpayers) {
    Income(7, "1001", "100");
    Income(8, "8001", "100");
    Income(7, "1002", "100", "TSHYGZXJB");
    Policy(7, "1001", "201812", Code(1), "100");
    Policy(7, "1001", "201811", Code(2), "100");
    Policy(8, "8001", "201812", Code(3), "100");
    ASSERT_EQ(manager_->Init(), 0) << manager_->GetLastError()->GetErrorMsg();
    svc::Ref<svc::INsrItems> wage, industry;
    // Both references start empty and are filled by the call, so they are asserted before use.
    manager_->GetNsrInfosByBBLB("SB0603", wage);
    manager_->GetNsrInfosByBBLB("SB0611", industry);
    ASSERT_TRUE(wage && industry);
    ASSERT_EQ(wage->GetCount(), 1);
    EXPECT_EQ(wage->GetNsrItem(0)->GetNSRID(), "1001");
    ASSERT_EQ(industry->GetCount(), 1);
    EXPECT_EQ(industry->GetNsrItem(0)->GetNSRID(), "1002");
    auto cond = manager_->NewQueryCondition();
    auto found = manager_->NewItems();
    // A condition without month and report kind is an error and not a search for everything.
    EXPECT_EQ(manager_->QueryObjects(cond.get(), found.get(), nullptr), -1);   // month and kind are needed
    cond->SetSDYF("201812");
    cond->SetBBLB("SB0603");
    ASSERT_EQ(manager_->QueryObjects(cond.get(), found.get(), nullptr), 0);
    // Of the three stored policies, Code(2) drops out by its month 201811 and Code(3) by its
    // company, leaving Code(1).
    ASSERT_EQ(found->GetCount(), 1);   // agent 8's policy of the same person is not among them
    EXPECT_EQ(found->GetSYJKBXItem(0)->GetSYSBM(), Code(1));
}

// AllCompany is a choice the manager remembers. InitEx and VerifyDirtyData both set it from their
// parameters, and a call without it sets it back to the current company. Code that widens one call
// therefore changes what later calls of Init and LoadObjectsEx read.
TEST_F(SyjkbxTest, AnAllCompanyCallWidensTheReadingAndLoadingThatFollowUntilAPlainOne) {
    AddPerson({"8002", card_, "110101199005051234", "钱七", 8});   // a person of agent 8 only
    Income(7, "1001", "100");
    Income(8, "8002", "100");
    Policy(7, "1001", "201812", Code(1), "100");
    Policy(8, "8002", "201812", Code(2), "100");
    // Takes its argument by value, so the caller's list keeps its order. Sorting makes the
    // comparison independent of the order in which the rows come back.
    auto sorted = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    // The companies of the policies and of the month's taxpayers Init reads.
    auto read = [&] {
        // Init has no parameter for the choice, so what it reads shows the choice left by the call
        // before it.
        EXPECT_EQ(manager_->Init(), 0);
        auto cond = manager_->NewQueryCondition();
        cond->SetSDYF("201812");
        cond->SetBBLB("SB0603");
        auto found = manager_->NewItems();
        EXPECT_EQ(manager_->QueryObjects(cond.get(), found.get(), nullptr), 0);
        std::vector<int> agents;
        for (int i = 0; i < found->GetCount(); ++i) agents.push_back(found->GetSYJKBXItem(i)->GetKJYWRID());
        svc::Ref<svc::INsrItems> wage;
        manager_->GetNsrInfosByBBLB("SB0603", wage);
        // Each company has one policy and one taxpayer with income, so equal counts mean that both
        // readings were widened or narrowed together.
        EXPECT_EQ(wage ? wage->GetCount() : 0, static_cast<int>(agents.size()));
        return sorted(agents);
    };
    // The companies of the schedules loaded against the totals.
    auto loaded = [&] {
        // Works on the state that the last InitEx left and does not initialise again itself.
        svc::Ref<svc::ISYJKBXSummaryItems> list, without;
        EXPECT_EQ(manager_->LoadObjectsEx(nullptr, list, without, nullptr, false), 0);
        std::vector<int> agents;
        for (int i = 0; list && i < list->GetCount(); ++i) agents.push_back(list->GetSummaryItem(i)->GetKJYWRID());
        // Both people have income rows in the month, so no schedule may land in the list of
        // policies without income.
        EXPECT_EQ(without->GetCount(), 0);
        return sorted(agents);
    };
    const std::vector<int> both{7, 8}, ours{7};
    // The wide and the plain call follow each other on the same manager; starting with the plain
    // one would not show that the wide choice is taken back.
    ASSERT_EQ(manager_->InitEx("201812", "AllCompany=1;"), 0);
    EXPECT_EQ(loaded(), both);
    EXPECT_EQ(read(), both);
    ASSERT_EQ(manager_->InitEx("201812", ""), 0);
    EXPECT_EQ(loaded(), ours);
    EXPECT_EQ(read(), ours);
    // The dirty-data search sets the choice the same way.
    manager_->VerifyDirtyData("SB0603", false, "AllCompany=1;");
    EXPECT_EQ(read(), both);
    manager_->VerifyDirtyData("SB0603", false, "");
    EXPECT_EQ(read(), ours);
}

// SetUp fetches the manager but does not initialise it, so this load meets it without a month to
// load. The call must fail with a message and not return empty lists that look like a month
// without insurance.
TEST_F(SyjkbxTest, LoadBeforeInitExFails) {
    svc::Ref<svc::ISYJKBXSummaryItems> a, b;
    EXPECT_EQ(manager_->LoadObjects(nullptr, a, b, nullptr), -1);
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "商业健康保险未初始化。");
}

// One person per outcome: 1001 adds up and is stored, 1002 falls short and is shown, 1004 has no
// earlier policy, 1003 has a policy but no income. 8001 belongs to the other company and must not
// turn up at all.
TEST_F(SyjkbxTest, LoadStoresCarriedOverPoliciesOnlyWhenTheyAddUpToTheIncomeTotal) {
    AddPerson({"1003", card_, "110101199003031234", "王五"});
    AddPerson({"1004", card_, "110101199004041234", "赵六"});
    Income(7, "1001", "200");
    Income(7, "1002", "200");
    Income(7, "1004", "120");
    Income(8, "8001", "200");
    Policy(7, "1001", "201811", Code(1), "100");   // adds up to 200: stored for 201812
    Policy(7, "1001", "201811", Code(2), "100");
    Policy(7, "1002", "201810", Code(3), "80");    // 160 of 200: shown, not stored
    Policy(7, "1002", "201810", Code(4), "80");
    Policy(7, "1003", "201812", Code(5), "50");    // no income rows this month
    Policy(8, "8001", "201811", Code(6), "200");   // another company's person: not loaded
    ASSERT_EQ(manager_->InitEx("201812", ""), 0) << manager_->GetLastError()->GetErrorMsg();
    svc::Ref<svc::ISYJKBXSummaryItems> list, without;
    ASSERT_EQ(manager_->LoadObjects(nullptr, list, without, nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    // The entries stand in the order 1001, 1002, 1004, and the blocks below pick them by index.
    // 1003 goes to the second list.
    ASSERT_EQ(list->GetCount(), 3);

    auto stored = list->GetSummaryItem(0);
    EXPECT_EQ(stored->GetNsrItem()->GetNSRID(), "1001");
    EXPECT_EQ(stored->GetBXHJ(), M("200"));
    ASSERT_EQ(stored->GetItems()->GetCount(), 2);
    EXPECT_EQ(stored->GetSYJKBXF(), M("200"));
    // The copy was read from 201811 and has been moved to the month being loaded.
    EXPECT_EQ(stored->GetItems()->GetSYJKBXItem(0)->GetSDYF(), "201812");
    EXPECT_EQ(Scalar("SELECT group_concat(SYSBM || ' ' || QSRQ || ' ' || ZZRQ || ' ' || BQKCJE, '; ') FROM "
                     "(SELECT * FROM SYJKBXMXB WHERE KJYWRID = 7 AND NSRID = '1001' AND SDYF = '201812' ORDER BY SYSBM)"),
              Code(1) + " 2018-12-01 2018-12-31 100; " + Code(2) + " 2018-12-01 2018-12-31 100");

    auto shown = list->GetSummaryItem(1);   // does not add up: the copies stay for the clerk
    EXPECT_EQ(shown->GetNsrItem()->GetNSRID(), "1002");
    ASSERT_EQ(shown->GetItems()->GetCount(), 2);
    // The amounts are copied as they were, 80 and 80, and are not stretched to reach the total of
    // 200.
    EXPECT_EQ(shown->GetItems()->GetSYJKBXItem(1)->GetBQKCJE(), M("80"));
    // The sum of the schedule stays zero although two copies worth 160 are shown; compare 200 for
    // the stored schedule above.
    EXPECT_EQ(shown->GetSYJKBXF(), Currency());
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB WHERE NSRID = '1002' AND SDYF = '201812'"), "0");

    auto blank = list->GetSummaryItem(2);   // no earlier policy: one blank record of the total, not stored
    // The blank record already carries the whole total of 120, so the clerk has to add the policy
    // details.
    ASSERT_EQ(blank->GetItems()->GetCount(), 1);
    EXPECT_EQ(blank->GetItems()->GetSYJKBXItem(0)->GetBQKCJE(), M("120"));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB WHERE NSRID = '1004'"), "0");

    ASSERT_EQ(without->GetCount(), 1);
    EXPECT_EQ(without->GetSummaryItem(0)->GetNsrItem()->GetNSRID(), "1003");
    // Two carried-over policies of 1001 and the existing one of 1003 make three.
    EXPECT_EQ(Count(7), "3");
    EXPECT_EQ(Count(7, "201811"), "2");   // the earlier month keeps its rows
    // Agent 8's policy would add up to its total of 200 too; that it was not carried over shows
    // that the load writes for the current company alone.
    EXPECT_EQ(Count(8), "0");

    // Loading again finds the stored schedule and carries nothing twice.
    ASSERT_EQ(manager_->LoadObjects(nullptr, list, without, nullptr), 0);
    EXPECT_EQ(Count(7), "3");
    // The caller saving the carried-over schedule replaces the month's rows.
    ASSERT_EQ(manager_->SaveObject(list->GetSummaryItem(0).get(), "", nullptr), 0);
    EXPECT_EQ(Count(7), "3");
}

// The dirty-data search looks for policies whose person has no income row in the month. No income
// is added in this test, so each policy here is dirty in its own company.
TEST_F(SyjkbxTest, SaveDeleteAndDirtyDataLeaveTheOtherCompanyUntouched) {
    Policy(8, "8001", "201812", Code(1), "100");       // agent 8: no income rows, dirty there
    Policy(7, "1001", "201812", Code(2), "100");       // agent 7: dirty too
    // The schedule holds Code(3) while Code(2) is stored. One remaining row for agent 7 shows that
    // the save replaced the old row instead of adding to it.
    auto s = manager_->NewSummaryItem(Person("1001").get(), "SB0603");
    s->GetItems()->Add(Record(Code(3), "100").get());
    ASSERT_EQ(manager_->SaveObject(s.get(), "", nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Count(7), "1");
    EXPECT_EQ(Count(8), "1");
    // With false the search reports what it finds, returns -1 and deletes nothing.
    EXPECT_EQ(manager_->VerifyDirtyData("SB0603", false, ""), -1);
    std::string text = ReportText();
    EXPECT_NE(text.find("证照类型[居民身份证]证照号码[110101199001011234]找不到该人员对应的扣缴所得税报告表明细数据"),
              std::string::npos)
        << text;
    // With true the policies found are deleted and the answer is 0. Agent 8's equally dirty row
    // survives because the parameters do not ask for all companies.
    EXPECT_EQ(manager_->VerifyDirtyData("SB0603", true, ""), 0);
    EXPECT_EQ(Count(7), "0");
    EXPECT_EQ(Count(8), "1");
    // A later plain call is not widened by an earlier all-company one.
    EXPECT_EQ(manager_->VerifyDirtyData("SB0603", false, "AllCompany=1;"), -1);
    Policy(7, "1002", "201812", Code(4), "100");
    // The schedule is empty: a delete goes by person and month and needs no records to name the
    // policies.
    ASSERT_EQ(manager_->SaveObject(manager_->NewSummaryItem(Person("1002").get(), "SB0603").get(),
                                   "SAVETYPE=DELETE;", nullptr),
              0);
    EXPECT_EQ(Count(7), "0");
    EXPECT_EQ(Count(8), "1");
    EXPECT_EQ(manager_->VerifyDirtyData("SB0603", true, ""), 0);   // nothing dirty is no failure
    EXPECT_EQ(Count(8), "1");
}

// The triggers let a chosen statement fail in the middle of a save, which shows whether the result
// of each statement is looked at and whether the earlier ones are taken back.
TEST_F(SyjkbxTest, SavesExamineEveryStatementAndWriteAllOrNothing) {
    Policy(7, "1001", "201812", Code(1), "100");
    Policy(7, "1001", "201812", Code(2), "100");
    // RAISE(ABORT) undoes just the statement that fired it; changes made before it in the same
    // transaction remain until someone rolls back. A save that went on after the error would
    // therefore leave the first record changed.
    Exec("CREATE TRIGGER syjkbx_refuse BEFORE UPDATE ON SYJKBXMXB WHEN NEW.BZ = 'boom' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto items = manager_->NewItems();
    // The record that succeeds comes first on purpose, so that there is something to undo when the
    // second is refused.
    items->Add(Record(Code(1), "80").get());
    auto second = Record(Code(2), "80");
    second->SetBZ("boom");
    items->Add(second.get());
    std::string params = "SAVETYPE=UPDATE;";
    EXPECT_EQ(manager_->SaveObjects(items.get(), params, nullptr), -1);
    // 200 is the untouched 100 + 100. A half-done save would give 80 + 100 = 180.
    EXPECT_EQ(Scalar("SELECT SUM(BQKCJE) FROM SYJKBXMXB WHERE KJYWRID=7"), "200");
    // The list holds the same object and not a copy, so clearing the remark here also changes what
    // the next save sends.
    second->SetBZ("");
    ASSERT_EQ(manager_->SaveObjects(items.get(), params, nullptr), 0);
    // A successful save leaves a report too, with the counts of new, changed and deleted records.
    EXPECT_NE(ReportText().find("共处理[2]条信息，其中新增[0]条，修改[2]条，删除[0]条。"), std::string::npos);
    EXPECT_EQ(Scalar("SELECT SUM(BQKCJE) FROM SYJKBXMXB WHERE KJYWRID=7"), "160");
    // Several schedules: one failing insert keeps every one of them out.
    Exec("CREATE TRIGGER syjkbx_refuse_insert BEFORE INSERT ON SYJKBXMXB WHEN NEW.SYSBM = '" + Code(9) +
         "' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // The schedule that can be saved stands before the one whose insert the trigger refuses.
    auto list = manager_->NewSummaryItems();
    auto a = manager_->NewSummaryItem(Person("1001").get(), "SB0603");
    a->GetItems()->Add(Record(Code(8), "100").get());
    auto b = manager_->NewSummaryItem(Person("1002", "李四", "110101199002021234").get(), "SB0603");
    b->GetItems()->Add(Record(Code(9), "100", "1002").get());
    list->Add(a.get());
    list->Add(b.get());
    EXPECT_EQ(manager_->SaveObject_SummaryItems(list.get(), "", nullptr), -1);
    // Still Code(1) and Code(2). Saving the first schedule replaces the rows of 1001, so both its
    // delete and its insert must have been undone.
    EXPECT_EQ(Count(7), "2");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB WHERE SYSBM=?", {Code(8)}), "0");
}

// A stored policy gets its LSID from the downloaded policies in SYJKBXMXB_ZBX by its code, and
// only while the setting ShowZBXSYJKBX is 1. The serial in the record itself is ignored.
TEST_F(SyjkbxTest, AStoredPolicyTakesThePlatformSerialOfItsCodeOnlyWhileThePlatformIsInUse) {
    // Downloaded policies: one whose code holds Code(2) inside a longer one.
    auto platform = [&](const std::string& code, const char* serial) {
        Exec("INSERT INTO SYJKBXMXB_ZBX(KJYWRID, SDYF, LSID, NSRID, XM, GJ, ZZLX, ZZHM, SYSBM, NDBF, YDBF, NDKDKBF, "
             "YDKDKBF, BQKCJE, BDSXRQ, SJXGSJ, BDZT) VALUES(7, '201812', ?, '1001', '张三', '156', ?, "
             "'110101199001011234', ?, 2400, 200, 2400, 200, 200, '2018-01-01', '', '01')",
             {std::string(serial), card_, code});
    };
    // This code contains Code(2) and is inserted first, so a search by part of the code would find
    // L-longer before L-2. The codes must be compared whole.
    platform("9" + Code(2), "L-longer");
    platform(Code(1), "L-1");
    platform(Code(2), "L-2");
    auto stored = [&](const std::string& code) {
        return Scalar("SELECT LSID FROM SYJKBXMXB WHERE SYSBM=?", {code});
    };
    struct Case {
        const char* shown;
        std::string code;
        const char* serial;
    } cases[] = {{"1", Code(1), "L-1"}, {"1", Code(2), "L-2"}, {"1", Code(3), ""}, {"0", Code(1), ""}};
    // Code(1) and Code(2) find their own serials, Code(3) was never downloaded and stays empty,
    // and with the setting at 0 even Code(1) stays empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " " + c.code);
        // Emptied before each save so that the serial read back belongs to the row just written.
        Exec("DELETE FROM SYJKBXMXB");
        globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "ShowZBXSYJKBX", c.shown);
        // A serial the record brings along is not what is stored.
        auto record = Record(c.code, "100");
        // The value must not survive the save, neither where a serial is found nor where none is.
        record->SetLSID("carried");
        auto items = manager_->NewItems();
        items->Add(record.get());
        std::string params = "SAVETYPE=INSERT;";
        ASSERT_EQ(manager_->SaveObjects(items.get(), params, nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
        EXPECT_EQ(stored(c.code), c.serial);
        // A schedule saved from the editor goes the same way.
        Exec("DELETE FROM SYJKBXMXB");
        // This record carries no serial at all, so a non-empty result can come only from the
        // downloaded policies.
        auto summary = manager_->NewSummaryItem(Person("1001").get(), "SB0603");
        summary->GetItems()->Add(Record(c.code, "100").get());
        ASSERT_EQ(manager_->SaveObject(summary.get(), "", nullptr), 0);
        EXPECT_EQ(stored(c.code), c.serial);
    }
}

// The policies of agent 7 have the sources 1, 2 and 3. DELSJLY=2,3 removes both named values, and
// source 1 stays. Agent 8 has a row of source 2 to show that the company limits the removal as
// well.
TEST_F(SyjkbxTest, DeleteByDataSourceRemovesOnlyThatRangeOfTheCompany) {
    Policy(7, "1001", "201812", Code(1), "100", 1);
    Policy(7, "1001", "201812", Code(2), "100", 2);
    Policy(7, "1001", "201812", Code(3), "100", 3);
    Policy(8, "8001", "201812", Code(4), "100", 2);
    std::string params = "SAVETYPE=DELETEBySJLY;DELSJLY=2,3;";
    // This save type works without records, so a null list is allowed.
    ASSERT_EQ(manager_->SaveObjects(nullptr, params, nullptr), 0);
    EXPECT_EQ(Count(7), "1");
    EXPECT_EQ(Count(8), "1");
    // Without DELSJLY the request names no sources and is refused, here through the entry point
    // for schedules.
    EXPECT_EQ(manager_->SaveObject_SummaryItems(nullptr, "SAVETYPE=DELETEBySJLY;", nullptr), -1);
}

// The save's progress moves to each record's row; the removal by data
// source shows its progress too, and both close it.
TEST_F(SyjkbxTest, SavingMovesTheProgressPerRecordAndTheRemovalByDataSourceShowsIt) {
    // Three records give three steps, enough to tell a progress per record from a single jump to
    // the end.
    auto items = manager_->NewItems();
    for (int i = 1; i <= 3; ++i) items->Add(Record(Code(i), "100").get());
    tallytest::RecordingProgressView view;
    std::string params = "SAVETYPE=INSERT;";
    ASSERT_EQ(manager_->SaveObjects(items.get(), params, &view), 0) << manager_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(view.captions, std::vector<std::string>{"正在保存商业保险信息，请稍等"});
    // The maximum is the number of records and the positions count from 1, so the last position
    // equals the maximum.
    EXPECT_EQ(view.max, 3);
    EXPECT_EQ(view.positions, (std::vector<int>{1, 2, 3}));
    // The view must be closed when the save returns; otherwise the progress would stay on the
    // screen.
    EXPECT_FALSE(view.showing);

    tallytest::RecordingProgressView removal;
    // There are no records to count in a removal, so its maximum is a fixed 100.
    params = "SAVETYPE=DELETEBySJLY;DELSJLY=0,9;";
    ASSERT_EQ(manager_->SaveObjects(nullptr, params, &removal), 0);
    EXPECT_EQ(removal.captions, std::vector<std::string>{"正在保存商业保险信息，请稍等"});
    EXPECT_EQ(removal.max, 100);
    EXPECT_FALSE(removal.showing);
}

// The table name becomes part of a statement, so it has to equal one of the known income tables.
// An empty name and a known name with further SQL behind it both give false, although a fitting
// income row exists.
TEST_F(SyjkbxTest, IncomeTableComesOnlyFromTheSystemsOwnList) {
    Income(7, "1001", "100");
    EXPECT_TRUE(manager_->CheckSYJKBXByGZXJ("0101", "ZCGZXJMXB"));
    EXPECT_FALSE(manager_->CheckSYJKBXByGZXJ("0101", ""));
    EXPECT_FALSE(manager_->CheckSYJKBXByGZXJ("0101", "ZCGZXJMXB WHERE 1=1 --"));
    // An income row with an insurance amount is not enough: this asks for stored policies, and the
    // answer changes once one is inserted.
    EXPECT_FALSE(manager_->CheckSYJKBXExist("SB0603"));
    Policy(7, "1001", "201812", Code(1), "100");
    EXPECT_TRUE(manager_->CheckSYJKBXExist("SB0603"));
}

class SyjkbxIoTest : public SyjkbxTest {
protected:
    // Writes an import file in the layout of the given template. The headings come from the
    // template itself, so they match what the import expects, and a row shorter than the heading
    // leaves its last cells empty. Resetting the spreadsheet service at both ends keeps cells of
    // one workbook out of the next.
    std::string Workbook(const tallyforge::InsureTemplate& tpl, const std::vector<std::vector<std::string>>& rows) {
        auto excel = globalvars::GetExcelService();
        excel->Reset();
        auto cells = excel->GetSheet()->GetCells();
        for (size_t c = 0; c < tpl.header.size(); ++c) cells->SetCellText(int(c), tpl.headerRow, tpl.header[c]);
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                cells->SetCellText(int(c), tpl.firstDataRow + int(r), rows[r][c]);
        std::string file = dir.file("syjkbx.xlsx");
        EXPECT_TRUE(excel->SaveToFile(file)) << excel->GetErrorText();
        excel->Reset();
        return file;
    }
};

// Four rows, two of them good: the third has an amount with a comma and the fourth a person
// without insurance on the income rows. A bad row is reported and skipped and does not stop the
// import, so the call returns 0.
TEST_F(SyjkbxIoTest, TenColumnImportReportsEveryRowAndMergesIntoSchedules) {
    Income(7, "1001", "200");
    // The month must be initialised first, because the rows are matched with its income totals.
    ASSERT_EQ(manager_->InitEx("201812", ""), 0);
    const char* id = "110101199001011234";
    auto row = [&](const std::string& code, const char* amount, const char* zzhm, const char* name = "张三") {
        // The amount fills the last two columns, the monthly premium and the deducted amount.
        return std::vector<std::string>{"扣缴所得税报告表", "1", name, "居民身份证", zzhm, code, "2018-01-01", "2400",
                                        amount, amount};
    };
    std::string file = Workbook(tallyforge::SyjkbxImportExTemplate(),
                                {row(Code(1), "120", id), row(Code(2), "80", id), row(Code(2), "1,000", id),
                                 row(Code(3), "50", "110101199002021234", "李四")});
    svc::Ref<svc::ISYJKBXSummaryItems> list;
    ASSERT_EQ(manager_->ImportObjectsEx("", file, nullptr, list), 0) << manager_->GetLastError()->GetErrorMsg();
    std::string text = ReportText();
    EXPECT_NE(text.find("共读取[4]条信息，其中[2]条信息正确，可以导入。"), std::string::npos) << text;
    // The report counts sheet rows from 1 with the heading as row 1, so the third record is row 4.
    EXPECT_NE(text.find("行:4 \r\n本期扣除金额必须是数字。"), std::string::npos) << text;
    EXPECT_NE(text.find("无需填写商业健康保险附表"), std::string::npos) << text;
    ASSERT_EQ(list->GetCount(), 1);
    // The good rows of one person are merged into one schedule: 120 + 80 = 200, which equals the
    // income total.
    EXPECT_EQ(list->GetSummaryItem(0)->GetSYJKBXF(), M("200"));
    // The import hands back the schedules without storing them; the rows exist only after the
    // caller's save.
    ASSERT_EQ(manager_->SaveObject_SummaryItems(list.get(), "", nullptr), 0);
    EXPECT_EQ(Count(7), "2");
}

// The three rows differ in one thing each: a full row, one without effective date, and one for
// 1002, who has no income row in the month.
TEST_F(SyjkbxIoTest, SevenColumnRowTakesTheEffectiveDateFromItsOwnColumn) {
    Income(7, "1001", "200");
    const char* id = "110101199001011234";
    std::string file = Workbook(tallyforge::SyjkbxImportTemplate(),
                                {{"1", "居民身份证", id, Code(1), "2400", "100", "100", "2018-03-01"},
                                 {"2", "居民身份证", id, Code(2), "2400", "100", "100", ""},
                                 {"3", "居民身份证", "110101199002021234", Code(3), "2400", "100", "100", "2018-03-01"}});
    // The caller supplies the list that the import fills.
    svc::Ref<svc::ISYJKBXItems> items = manager_->NewItems();
    ASSERT_EQ(manager_->ImportObjects("SB0603", file, nullptr, items), 0) << manager_->GetLastError()->GetErrorMsg();
    std::string text = ReportText();
    EXPECT_NE(text.find("共读取[3]条信息，其中[1]条信息正确，可以导入。"), std::string::npos) << text;
    // The second record is sheet row 4 here, since data starts one row lower than in the
    // ten-column layout.
    EXPECT_NE(text.find("行:4 \r\n保单生效日期不能为空，请补充。"), std::string::npos) << text;
    EXPECT_NE(text.find("系统无法检索当前企业[扣缴所得税报告表]对应的纳税人信息"), std::string::npos) << text;
    ASSERT_EQ(items->GetCount(), 1);
    // A date other than the 2018-01-01 used elsewhere, so a value taken from the wrong place would
    // be noticed.
    EXPECT_EQ(svcbase::FormatDateTime("yyyy-MM-dd", items->GetSYJKBXItem(0)->GetBDSXRQ()), "2018-03-01");
}

TEST_F(SyjkbxIoTest, ExportFillsTheFormAndAFailedWriteIsAFailure) {
    auto items = manager_->NewItems();
    // More records than the form has lines for, so the export must insert rows and fill them like
    // the others.
    for (int i = 0; i < 25; ++i) items->Add(Record(Code(i + 1), "100").get());
    std::string file = dir.file("jk.xlsx");
    ASSERT_EQ(manager_->ExportObjectsToFile(file, items.get(), nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    auto excel = globalvars::GetExcelService();
    excel->Reset();
    ASSERT_TRUE(excel->OpenFile(file));
    auto cells = excel->GetSheet()->GetCells();
    // Cells are addressed as column, row, both from 0. The period stands in the second row of the
    // form.
    EXPECT_NE(cells->GetCellText(0, 1).find("2018年12月01日至2018年12月31日"), std::string::npos)
        << cells->GetCellText(0, 1);
    EXPECT_EQ(cells->GetCellText(0, 6), "1");
    // Records start at row 6, so the 25th is at 6 + 24 = 30.
    EXPECT_EQ(cells->GetCellText(4, 30), Code(25));   // 25 records: six rows were inserted
    EXPECT_EQ(cells->GetCellText(5, 30), "2018-01-01");
    EXPECT_EQ(cells->GetCellText(8, 30), "100");
    excel->Reset();
    // Another spreadsheet reader sees the amounts as numbers.
    std::string script = dir.write("read.py", R"(import openpyxl
ws = openpyxl.load_workbook(r")" + file + R"(").active
print(ws.cell(row=31, column=5).value, ws.cell(row=31, column=9).value, isinstance(ws.cell(row=31, column=9).value, (int, float)))
)");
    // The script counts rows and columns from 1: its row 31 and columns 5 and 9 are row 30 and
    // columns 4 and 8 above. Its error output goes to the same file, so a failed run shows its
    // reason in the test message.
    std::string out = dir.file("read.out");
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script + "' > '" + out + "' 2>&1").c_str()), 0)
        << testkit::ScratchDir::read(out);
    // True means that the amount is a number in the file and not text that looks like one.
    EXPECT_EQ(testkit::ScratchDir::read(out), Code(25) + " 100 True\n");
    // The folder does not exist, so the file cannot be written, and this must come back as -1 with
    // a message.
    EXPECT_EQ(manager_->ExportObjectsToFile(dir.file("none/jk.xlsx"), items.get(), nullptr), -1);
    EXPECT_NE(manager_->GetLastError()->GetErrorMsg().find("写文件失败"), std::string::npos);
    auto empty = manager_->NewItems();
    EXPECT_EQ(manager_->PrintObjects(empty.get(), nullptr), -1);
    EXPECT_EQ(manager_->GetLastError()->GetErrorMsg(), "没有可处理的数据！");
}

TEST_F(SyjkbxIoTest, ExportLeavesAMissingEffectiveDateEmpty) {
    auto items = manager_->NewItems();
    // Two values count as no date: 0 and the smallest date. Both must leave the cell empty instead
    // of printing a date nobody entered.
    const double dates[] = {0, svcbase::kMinDateTime};
    for (int i = 0; i < 3; ++i) {
        auto r = Record(Code(i + 1), "100");
        // The third record keeps the date set by Record and shows that real dates are still
        // written.
        if (i < 2) r->SetBDSXRQ(dates[i]);
        items->Add(r.get());
    }
    std::string file = dir.file("dates.xlsx");
    ASSERT_EQ(manager_->ExportObjectsToFile(file, items.get(), nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    auto excel = globalvars::GetExcelService();
    excel->Reset();
    ASSERT_TRUE(excel->OpenFile(file));
    auto cells = excel->GetSheet()->GetCells();
    EXPECT_EQ(cells->GetCellText(5, 6), "");
    EXPECT_EQ(cells->GetCellText(5, 7), "");
    EXPECT_EQ(cells->GetCellText(5, 8), "2018-01-01");
    excel->Reset();
}

TEST_F(SyjkbxIoTest, PrintHandsThePoliciesToTheReportPrinter) {
    auto items = manager_->NewItems();
    for (int i = 1; i <= 3; ++i) items->Add(Record(Code(i), "100").get());
    svctest::PlatformScript script;
    ASSERT_TRUE(script);
    // The script answers in place of the platform's printer. An answer of 1 means printed; another
    // text is taken as the reason for the failure.
    script->SetAnswer("PrintReport", "1");
    ASSERT_EQ(manager_->PrintObjects(items.get(), nullptr), 0) << manager_->GetLastError()->GetErrorMsg();
    script->SetAnswer("PrintReport", "打印机未就绪");
    EXPECT_EQ(manager_->PrintObjects(items.get(), nullptr), -1);
    EXPECT_EQ(manager_->GetLastError()->GetErrorCode(), 2002024);
    // The failed print is recorded as well, hence two calls. The size is asserted before an
    // element is read.
    auto calls = script->Calls();
    ASSERT_EQ(calls.size(), 2u);
    // The call carries the report form, the data file, the printer settings, the period with the
    // company's details, and last the number of policies, 3.
    EXPECT_EQ(calls[0], "PrintReport|rpt_sybx.rav|rpt_sybx.xml|PrinterSet_sybx.xml|ssqq=2018年12月01日;"
                        "ssqz=2018年12月31日;kjywrmc=;nsrsbh=|3");
}

}  // namespace
}  // namespace syjkbxtest
