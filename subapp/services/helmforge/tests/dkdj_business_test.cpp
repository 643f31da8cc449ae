// The withholding-system manager's business start and income-month change:
// the month's SB0603 record is made once, the taxpayers start (twice when
// there are none), the item managers reset; a month change that fails
// part-way leaves the tables and the declaration state as they were.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "contracts/services/dkdj_manager.h"
#include "contracts/services/sb_info.h"
#include "subapp/services/helmforge/tests/managers_fixture.h"
#include "platform/winsys/log.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/testing/null_tax_nsr_manager.h"

namespace mgrtest {

// A taxpayer manager whose month move writes a row (so a rollback shows),
// with chosen failures.
class BusinessNsrManager final : public svctest::NullTaxNsrManager {
    // Stands in for the taxpayer manager. The month calls note their argument before anything can
    // fail, so a test can tell "was not asked" from "was asked and refused".
    SVC_CLASS(BusinessNsrManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxNsrManager)
public:
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error; }
    int ChangeSDYF(const std::string& month) override {
        months.push_back(month);
        // failingMonth starts empty, so months pass until a test names one. With failingMonth
        // "202405" a move to 202405 sets the error and returns -1, while 202404 still succeeds.
        if (month != failingMonth) return 0;
        error->SetError(1, "人员月份切换失败");
        return -1;
    }
    // Moves the change records. The row goes through the shared connection and carries the fixed
    // NSRID 'moved', so a test can count what is left of it after a failed change.
    int ChangeBLSDYF(const std::string& month) override {
        blMonths.push_back(month);
        auto cmd = globalvars::GetDKDJConnection()->NewCommand();
        return cmd->ExecSQL("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF) VALUES(7, 'moved', ?)", {month}) ? 0 : -1;
    }
    int Init(int, svc::IProgressView*) override {
        ++inits;
        return 0;
    }
    void Clear() override { ++clears; }
    // No list at all stands for "no taxpayers", the state in which the business start calls Init a
    // second time.
    svc::Ref<svc::INsrItems> GetAllNsrItems() override { return nullptr; }
    svc::Ref<svc::IErrorInfo> error = svcbase::CreateErrorInfo();
    std::vector<std::string> months, blMonths;
    std::string failingMonth;
    int inits = 0, clears = 0;
};
// The class adds no properties of its own and hands on the inherited list.
inline const svcbase::PropList& BusinessNsrManager::StaticProps() { return Inherited::StaticProps(); }

}  // namespace mgrtest

namespace {

using namespace mgrtest;

class BusinessMonth : public ManagersTest {
protected:
    // Both fake services are registered and the month is set before the manager is created, so the
    // manager finds them from its first call on.
    void SetUp() override {
        ManagersTest::SetUp();
        nsr = new BusinessNsrManager();
        // Holds a reference for the whole test, because the tests read the counters through the
        // raw pointer nsr.
        nsrRef = svc::Ref<svc::ITaxNsrManager>(nsr);
        factory_->RegisterService(svc::ITaxNsrManager::kIID, static_cast<svc::IInterface*>(nsr));
        tax = new FakeTaxService();
        RegisterTaxService(tax);
        // Company 7 starts with one SB0603 record, for 202403 and with the number W202403. The
        // tests compare their record counts and the current declaration with this row.
        Exec("INSERT INTO SBZB(KJYWRID, WYSBH, BBLB, SDYF, KJYF, SBCS) VALUES(7, 'W202403', 'SB0603', '202403', "
             "'202403', 1)");
        sb = globalvars::GetSBInfo();
        sb->SetSDYF("202403");
        m = Create<svc::IDKDJManager>();
        ASSERT_TRUE(m);
    }
    // The manager goes first, then the objects it works with, and the base class clears up last.
    void TearDown() override {
        m.reset();
        sb.reset();
        nsrRef.reset();
        ManagersTest::TearDown();
    }
    // The count comes back as text, so it is compared with "1" or "0". It is bound to company 7
    // and SB0603 and would show a second record for the month as "2".
    std::string Records(const std::string& month) {
        return Scalar("SELECT COUNT(*) FROM SBZB WHERE KJYWRID=7 AND BBLB='SB0603' AND SDYF=?", {month});
    }

    BusinessNsrManager* nsr = nullptr;
    FakeTaxService* tax = nullptr;
    svc::Ref<svc::ITaxNsrManager> nsrRef;
    svc::Ref<svc::ISBInfo> sb;
    svc::Ref<svc::IDKDJManager> m;
};

TEST_F(BusinessMonth, AMonthWithItsRecordIsEnteredWithoutTouchingTaxpayersOrRecords) {
    ASSERT_EQ(m->ChangeSDYF("202403", "SB0603"), 0) << m->GetLastError()->GetErrorMsg();
    // An empty blMonths shows that the change records were not moved, as 202403 already has its
    // record.
    EXPECT_TRUE(nsr->blMonths.empty());
    EXPECT_EQ(Records("202403"), "1");
    EXPECT_EQ(sb->GetSDYF(), "202403");
}

TEST_F(BusinessMonth, ANewMonthGetsItsRecordAndTheTaxpayersFollow) {
    ASSERT_EQ(m->ChangeSDYF("202404", "SB0603"), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(nsr->blMonths, std::vector<std::string>{"202404"});
    EXPECT_EQ(Records("202404"), "1");
    EXPECT_EQ(sb->GetSDYF(), "202404");
    ASSERT_TRUE(sb->GetCurDeclareInfo());
    EXPECT_EQ(sb->GetCurDeclareInfo()->GetSDYF(), "202404");
}

// Both cases start from 202403 and try to enter 202405. The first is stopped by a trigger on SBZB,
// the second by the taxpayer manager, and the error text tells which step gave up.
TEST_F(BusinessMonth, AChangeThatFailsPartWayUndoesWhatItDid) {
    struct Case {
        const char* what;
        bool refuseRecord;      // the new record cannot be stored
        std::string failingMonth;  // the taxpayers cannot follow into it
        std::string text;
    } cases[] = {
        {"record refused", true, "", "创建申报记录失败！"},
        {"month refused", false, "202405", "修改系统所得月份失败！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The trigger of the first case is still there when the second begins, so that case has to
        // drop it, or the record would be refused again and hide the month failure.
        if (c.refuseRecord)
            Exec("CREATE TRIGGER refuse_sbzb BEFORE INSERT ON SBZB BEGIN SELECT RAISE(ABORT, 'refused'); END");
        else
            Exec("DROP TRIGGER IF EXISTS refuse_sbzb");
        nsr->failingMonth = c.failingMonth;
        EXPECT_EQ(m->ChangeSDYF("202405", "SB0603"), -1);
        EXPECT_EQ(m->GetLastError()->GetErrorMsg(), c.text);
        // ChangeBLSDYF writes the 'moved' row on the shared connection. A count of 0 means that it
        // was either not reached or rolled back with the rest.
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM NSRJCXXBDB WHERE NSRID='moved'"), "0");
        EXPECT_EQ(Records("202405"), "0");
        EXPECT_EQ(sb->GetSDYF(), "202403");
    }
}

TEST_F(BusinessMonth, TheSubApplicationsStartResetsEveryItemManagerOnceUntilItIsReleased) {
    auto tdhy = svc::Ref<FakeTaxManager>(new FakeTaxManager("特定行业工资薪金", "0201"));
    auto xsg = svc::Ref<FakeTaxManager>(new FakeTaxManager("限售股转让所得", "0904"));
    tax->tdhy = svc::Ref<svc::ITaxItemManager>(tdhy.get());
    tax->xsg = svc::Ref<svc::ITaxItemManager>(xsg.get());
    // Takes the counters of the listed managers first, then those of the two set in their own
    // slots, so that one comparison covers both groups.
    auto resets = [&] {
        std::vector<int> out;
        for (auto& manager : tax->GetTaxItemManagers())
            out.push_back(dynamic_cast<FakeTaxManager*>(manager.get())->resets);
        out.push_back(tdhy->resets);
        out.push_back(xsg->resets);
        return out;
    };
    // The 2 stands for tdhy and xsg. With three listed managers the expected vector would hold
    // five equal counters.
    const size_t count = tax->GetTaxItemManagers().size() + 2;
    std::string start = "STARTTYPE=0;";
    ASSERT_EQ(m->InitSubApp(start, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(resets(), std::vector<int>(count, 1));
    // A second start does nothing; after the release the start resets again.
    ASSERT_EQ(m->InitSubApp(start, nullptr), 0);
    EXPECT_EQ(resets(), std::vector<int>(count, 1));
    // The release makes the manager forget that it was started, which is why the next start brings
    // the counters from 1 to 2.
    ASSERT_EQ(m->FreeDLLProc(), 0);
    ASSERT_EQ(m->InitSubApp(start, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(resets(), std::vector<int>(count, 2));
}

TEST_F(BusinessMonth, TheBusinessStartMakesTheMonthsRecordOnceAndResetsEveryItemManager) {
    ASSERT_EQ(m->InitDKDJBusinessInfo(3, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    // Without taxpayers the start runs twice, the change records moved to the month between.
    EXPECT_EQ(nsr->inits, 2);
    // Init ran twice but the move is noted once, so it belongs to the step between the two runs
    // and not to each of them.
    EXPECT_EQ(nsr->blMonths, std::vector<std::string>{"202403"});
    EXPECT_EQ(Records("202403"), "1");
    ASSERT_TRUE(sb->GetCurDeclareInfo());
    EXPECT_EQ(sb->GetCurDeclareInfo()->GetWYSBH(), "W202403");
    for (auto& manager : tax->GetTaxItemManagers())
        EXPECT_EQ(dynamic_cast<FakeTaxManager*>(manager.get())->resets, 1) << manager->GetItemCaption();

    // 202406 has no record yet. The first start makes it, and the second has to find it, so the
    // count stays at "1".
    sb->SetSDYF("202406");
    ASSERT_EQ(m->InitDKDJBusinessInfo(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Records("202406"), "1");
    ASSERT_EQ(m->InitDKDJBusinessInfo(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Records("202406"), "1");
}

// What the service library's log holds now (earlier runs stay in it).
std::string BusinessLog() {
    std::ifstream f(winsys::LogFilePath("Tollbury"), std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// The business start of an ordinary start tells the company it starts, the
// same block the sub-application's start writes.
TEST_F(BusinessMonth, TheBusinessStartWritesTheCompanysDebugBlock) {
    auto agent = globalvars::GetKjywrInfo();
    ASSERT_TRUE(agent);
    agent->SetKJYWRMC("调试公司");
    agent->SetKJYWRBM("91310000DEBUG0001");
    agent->SetSWDJZH("310000DEBUG0001");
    // The length before the start marks where this test's own lines begin, so the same text from
    // an earlier run can't satisfy the search.
    const size_t before = BusinessLog().size();
    svcbase::GetDebugger()->SetDebugOn(true);
    const int result = m->InitDKDJBusinessInfo(0, nullptr);
    // Debugging is switched off before the result is asserted, since a failing ASSERT leaves the
    // test at once and would leave it on for later tests.
    svcbase::GetDebugger()->SetDebugOn(false);
    ASSERT_EQ(result, 0) << m->GetLastError()->GetErrorMsg();
    const std::string log = BusinessLog().substr(before);
    // The company lines come from the three setters above. The month line comes from the 202403 of
    // SetUp, written out as 2024年03月.
    for (const char* line : {"当前企业信息:", "扣缴义务人名称：调试公司", "扣缴义务人编码：91310000DEBUG0001",
                             "税务登记证号：310000DEBUG0001", "是否上市：False", "是否特定行业：False",
                             "所得月份：2024年03月"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

}  // namespace
