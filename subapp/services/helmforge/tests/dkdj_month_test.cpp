// The withholding-system manager's change of the income month: the month's
// record of the report becomes current, the taxpayers follow the month, and
// a month that cannot be entered leaves the declaration state as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contracts/services/dkdj_manager.h"
#include "contracts/services/sb_info.h"
#include "subapp/services/helmforge/tests/managers_fixture.h"
#include "subapp/services/helmforge/tests/null_tax_nsr_manager.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace mgrtest {

// Records the months it is moved to; fails a chosen month.
class MonthNsrManager final : public NullTaxNsrManager {
    SVC_CLASS(MonthNsrManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxNsrManager)
public:
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error; }
    int ChangeSDYF(const std::string& month) override {
        months.push_back(month);
        if (month != failingMonth) return 0;
        error->SetError(1, "人员月份切换失败");
        return -1;
    }
    svc::Ref<svc::IErrorInfo> error = svcbase::CreateErrorInfo();
    std::vector<std::string> months;
    std::string failingMonth;
};
inline const svcbase::PropList& MonthNsrManager::StaticProps() { return Inherited::StaticProps(); }

}  // namespace mgrtest

namespace {

using namespace mgrtest;

class IncomeMonth : public ManagersTest {
protected:
    void SetUp() override {
        ManagersTest::SetUp();
        nsr = new MonthNsrManager();
        nsrRef = svc::Ref<svc::ITaxNsrManager>(nsr);
        factory_->RegisterService(svc::ITaxNsrManager::kIID, static_cast<svc::IInterface*>(nsr));
        Declaration("202403", "SB0603", 1);
        Declaration("202404", "SB0603", 1);
        Declaration("202404", "SB0603", 2);
        Declaration("202405", "SB0636", 1);
        sb = globalvars::GetSBInfo();
        sb->SetSDYF("202403");
        sb->SetCurDeclareInfo(sb->GetDeclareInfos()->GetDeclareInfo(
            sb->GetDeclareInfos()->IndexOfSDYFBBLB("202403", "SB0603")).get());
        ASSERT_TRUE(sb->GetCurDeclareInfo());
        m = Create<svc::IDKDJManager>();
        ASSERT_TRUE(m);
    }
    void TearDown() override {
        m.reset();
        sb.reset();
        nsrRef.reset();
        ManagersTest::TearDown();
    }
    void Declaration(const std::string& month, const std::string& report, int sbcs) {
        Exec("INSERT INTO SBZB(KJYWRID, WYSBH, BBLB, SDYF, KJYF, SBCS) VALUES(7, ?, ?, ?, ?, ?)",
             {Wysbh(month, report, sbcs), report, month, month, int64_t(sbcs)});
    }
    static std::string Wysbh(const std::string& month, const std::string& report, int sbcs) {
        return "W" + month + report + std::to_string(sbcs);
    }
    std::string CurrentRecord() {
        auto info = sb->GetCurDeclareInfo();
        return info ? info->GetWYSBH() : "<none>";
    }

    MonthNsrManager* nsr = nullptr;
    svc::Ref<svc::ITaxNsrManager> nsrRef;
    svc::Ref<svc::ISBInfo> sb;
    svc::Ref<svc::IDKDJManager> m;
};

TEST_F(IncomeMonth, TheMonthsLatestRecordOfTheReportBecomesCurrentAndTaxpayersFollow) {
    ASSERT_EQ(m->SetSDYF("202404", "sb0603", nullptr, ""), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(sb->GetSDYF(), "202404");
    EXPECT_EQ(CurrentRecord(), Wysbh("202404", "SB0603", 2));
    EXPECT_EQ(nsr->months, std::vector<std::string>{"202404"});
}

TEST_F(IncomeMonth, TheCurrentMonthAgainReselectsTheRecordWithoutMovingTaxpayers) {
    sb->SetCurDeclareInfo(nullptr);
    ASSERT_EQ(m->SetSDYF("202403", "SB0603", nullptr, ""), 0);
    EXPECT_EQ(CurrentRecord(), Wysbh("202403", "SB0603", 1));
    EXPECT_TRUE(nsr->months.empty());
}

TEST_F(IncomeMonth, AMonthThatCannotBeEnteredLeavesTheDeclarationStateAsItWas) {
    struct Case {
        const char* what;
        std::string month, report, failing;
        int code;
        std::string text;
        std::vector<std::string> taxpayerMonths;
    } cases[] = {
        {"no record of the report", "202405", "SB0603", "", 2002043,
         "未找到当前正在编辑的所得月份[2024年05月]的扣缴所得税报告表申报信息，请检查。", {}},
        {"no record at all", "202412", "SB0603", "", 2002043,
         "未找到当前正在编辑的所得月份[2024年12月]的扣缴所得税报告表申报信息，请检查。", {}},
        {"taxpayers cannot follow", "202404", "SB0603", "202404", 1, "人员月份切换失败", {"202404", "202403"}},
    };
    for (const Case& c : cases) {
        nsr->months.clear();
        nsr->failingMonth = c.failing;
        m->GetLastError()->Clear();
        EXPECT_EQ(m->SetSDYF(c.month, c.report, nullptr, ""), -1) << c.what;
        EXPECT_EQ(m->GetLastError()->GetErrorCode(), c.code) << c.what;
        EXPECT_EQ(m->GetLastError()->GetErrorMsg(), c.text) << c.what;
        EXPECT_EQ(sb->GetSDYF(), "202403") << c.what;
        EXPECT_EQ(CurrentRecord(), Wysbh("202403", "SB0603", 1)) << c.what;
        EXPECT_EQ(nsr->months, c.taxpayerMonths) << c.what;
    }
}

}  // namespace
