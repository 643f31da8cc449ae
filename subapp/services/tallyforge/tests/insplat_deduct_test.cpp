// The automatic deduction of downloaded health insurance policies against
// the regular-wage manager: the income row's QTSYJKBX raised by both
// policies of its payee, its tax computed again, the schedule records
// written with the taxpayer id filled just before, a second run deducting
// nothing, and other companies' rows left alone.
#include <gtest/gtest.h>

#include "contracts/services/tax_item_wage.h"
#include "subapp/services/payerforge/tests/log_tail.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/insplat_deduct.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tests/tally_mgr_fixture.h"
#include "subapp/services/tallyforge/wage_regular_manager.h"

namespace insplatdeducttest {
namespace {

using namespace tallyforge::insplat;
using winsys::Currency;

Currency D(const char* s) { return *Currency::Parse(s); }

class InsplatDeduct : public tallytest::TallyMgrTest {
protected:
    void SetUp() override {
        TallyMgrTest::SetUp();
        if (HasFatalFailure()) return;
        auto service = tallyforge::GetTaxService();
        ASSERT_TRUE(service);
        wage_ = svc::Ref<svc::ITaxItemManager>(service->GetTaxZCGZXJManager());
        wageMgr_ = dynamic_cast<tallyforge::TTaxItemManager*>(wage_.get());
        ASSERT_TRUE(wageMgr_);
        // 1001 earns 10,000 in the month: (10,000 - 5,000) × 10 % - 210 = 290.
        svc::Ref<svc::ITaxItem> item;
        ASSERT_EQ(wageMgr_->NewTaxItem(item, "0101"), 0) << wageMgr_->GetLastError()->GetErrorMsg();
        ASSERT_EQ(wageMgr_->UpdateNsrInfo("1001", item.get(), true), 0);
        item->SetSRE_CJ(D("10000"));
        item->SetFYKCBZ(D("5000"));
        ASSERT_EQ(item->CalcTax(""), 0) << item->GetLastError()->GetErrorMsg();
        auto list = wageMgr_->CreateTaxItems();
        list->AddTaxItem(item.get());
        ASSERT_EQ(wageMgr_->SaveObjects(list.get(), "SAVETYPE=INSERT;", nullptr), 0)
            << wageMgr_->GetLastError()->GetErrorMsg();
        ASSERT_EQ(WageColumn("YNSE"), "290");
    }
    void TearDown() override {
        wageMgr_ = nullptr;
        wage_ = nullptr;
        TallyMgrTest::TearDown();
    }
    std::string WageColumn(const char* column) {
        return Scalar(std::string("SELECT ") + column + " + 0.0 FROM ZCGZXJMXB WHERE KJYWRID=7 AND NSRID='1001'");
    }
    // A stored policy of 张三 without taxpayer id, as a download leaves it
    // when the taxpayer was added afterwards.
    ZbxPolicy Stored(const std::string& lsid, const std::string& sysbm, const char* amount) {
        ZbxPolicy p;
        p.LSID = lsid;
        p.XM = "张三";
        p.ZZLX = "10";
        p.ZZHM = "110101199001011234";
        p.SYSBM = sysbm;
        p.NDBF = D("2400");
        p.YDBF = D("200");
        p.BQKCJE = D(amount);
        p.BDSXRQ = "2018-01-01";
        return p;
    }

    svc::Ref<svc::ITaxItemManager> wage_;
    tallyforge::TTaxItemManager* wageMgr_ = nullptr;
};

TEST_F(InsplatDeduct, BothPoliciesOfAPayeeRaiseItsIncomeRowRecomputeTheTaxAndWriteTheSchedulesOnce) {
    std::vector<ZbxPolicy> chosen = {Stored("L1", "201800000000000011", "100"),
                                     Stored("L2", "201800000000000021", "100")};
    std::string message;
    ASSERT_EQ(SaveZbxPolicies(kAgent, "201812", chosen, message), 0) << message;
    // Another company's policy without taxpayer id stays as it is.
    Exec("INSERT INTO SYJKBXMXB_ZBX(KJYWRID, SDYF, LSID, NSRID, ZZLX, ZZHM) VALUES(8, '201812', 'L8', '', '10', "
         "'110101199001011234')");

    DeductResult result;
    ASSERT_EQ(ImportToDKDJ(chosen, "0101", result, message), 0) << message << result.report;
    EXPECT_EQ(result.passed, 2);
    EXPECT_EQ(result.failed, 0);
    EXPECT_NE(result.report.find("本次需自动扣除2人，其中成功2人，失败0人。"), std::string::npos);
    EXPECT_EQ(WageColumn("QTSYJKBX"), "200");
    // (10,000 - 5,000 - 200) × 10 % - 210 = 270.
    EXPECT_EQ(WageColumn("YNSE"), "270");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB WHERE KJYWRID=7 AND SDYF='201812' AND BBLB='SB0603' AND "
                     "NSRID='1001' AND SJLY=0"),
              "2");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB WHERE NSRID='' OR NSRID IS NULL"), "0");
    EXPECT_EQ(Scalar("SELECT LSID FROM SYJKBXMXB WHERE SYSBM='201800000000000011'"), "L1");
    EXPECT_EQ(Scalar("SELECT NSRID FROM SYJKBXMXB_ZBX WHERE LSID='L8'"), "");

    // A second run deducts nothing and changes nothing.
    DeductResult again;
    ASSERT_EQ(ImportToDKDJ(chosen, "0101", again, message), 0) << message;
    EXPECT_EQ(again.passed, 0);
    EXPECT_EQ(again.failed, 2);
    EXPECT_NE(again.report.find("已在[正常工资薪金]所得项目中税前扣除[商业健康保险]200.00，无需进行商业健康险税优抵扣。"),
              std::string::npos)
        << again.report;
    EXPECT_EQ(WageColumn("QTSYJKBX"), "200");
    EXPECT_EQ(WageColumn("YNSE"), "270");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB"), "2");
}

TEST_F(InsplatDeduct, AFailedScheduleWriteLeavesTheIncomeRowUntouched) {
    std::vector<ZbxPolicy> chosen = {Stored("L1", "201800000000000011", "100")};
    std::string message;
    ASSERT_EQ(SaveZbxPolicies(kAgent, "201812", chosen, message), 0) << message;
    Exec("CREATE TRIGGER insplat_refuse_schedule BEFORE INSERT ON SYJKBXMXB BEGIN SELECT RAISE(ABORT, 'refused'); END");
    DeductResult result;
    payertest::LogTail log;
    EXPECT_EQ(ImportToDKDJ(chosen, "0101", result, message), -1);
    EXPECT_EQ(message, "执行数据库操作失败，请联系服务商。");
    // The log names the statement that failed, and why.
    EXPECT_NE(log.Text().find("[TZBXSYJKBXManager.ImportToSYJKMXB] SQL ERROR:INSERT INTO SYJKBXMXB("), std::string::npos)
        << log.Text();
    EXPECT_NE(log.Text().find("refused"), std::string::npos) << log.Text();
    EXPECT_EQ(WageColumn("QTSYJKBX"), "0");
    EXPECT_EQ(WageColumn("YNSE"), "290");
}

// Through the registered manager, as the view calls it: a write refused
// after the checks (the income row's save, the schedule record) undoes the
// deduction, no schedule record stands for an amount the income row lacks,
// and the manager tells why in place of the report that counts the payee
// as deducted; nothing of the payee is logged.
TEST_F(InsplatDeduct, AWriteRefusedAfterTheChecksIsToldInPlaceOfTheReportAndLogsNoPayee) {
    std::vector<ZbxPolicy> chosen = {Stored("L1", "201800000000000011", "100")};
    std::string message;
    ASSERT_EQ(SaveZbxPolicies(kAgent, "201812", chosen, message), 0) << message;
    auto manager = svcbase::GetZBXSYJKBXManager();
    ASSERT_TRUE(manager);
    auto cond = manager->NewQueryCondition();
    cond->SetBDZT("00");
    svc::Ref<svc::IZBXSYJKBXItems> items;
    ASSERT_EQ(manager->LoadObjects(items, cond.get(), nullptr), 0) << manager->GetLastError()->GetErrorMsg();
    ASSERT_EQ(items->GetCount(), 1);
    const struct {
        const char* what;
        const char* trigger;
        const char* told;
    } cases[] = {
        {"the schedule record", "CREATE TRIGGER refuse BEFORE INSERT ON SYJKBXMXB BEGIN SELECT RAISE(ABORT, 'no'); END",
         "执行数据库操作失败，请联系服务商。"},
        // The income-item manager's save writes no row and still answers 0.
        {"the income row", "CREATE TRIGGER refuse BEFORE UPDATE ON ZCGZXJMXB BEGIN SELECT RAISE(ABORT, 'no'); END",
         "更新纳税人[张三]的[正常工资薪金]明细数据出错，请检查！"},
    };
    for (const auto& c : cases) {
        Exec(c.trigger);
        payertest::LogTail log;
        EXPECT_EQ(manager->ImportToDKDJ(items.get(), "0101", nullptr), -1) << c.what;
        const std::string told = manager->GetLastError()->GetErrorMsg();
        EXPECT_EQ(told, c.told) << c.what;
        EXPECT_EQ(told.find("本次需自动扣除"), std::string::npos) << c.what << ": " << told;
        EXPECT_EQ(log.Text().find("张三"), std::string::npos) << c.what << "\n" << log.Text();
        EXPECT_EQ(WageColumn("QTSYJKBX"), "0") << c.what;
        EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB"), "0") << c.what;
        Exec("DROP TRIGGER refuse");
    }
}

TEST_F(InsplatDeduct, TheManagerReportsAFailedScheduleWriteAsAFailedStatementNotAsItsCounts) {
    std::vector<ZbxPolicy> chosen = {Stored("L1", "201800000000000011", "100")};
    std::string message;
    ASSERT_EQ(SaveZbxPolicies(kAgent, "201812", chosen, message), 0) << message;
    Exec("CREATE TRIGGER insplat_refuse_schedule BEFORE INSERT ON SYJKBXMXB BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto manager = svcbase::GetZBXSYJKBXManager();
    ASSERT_TRUE(manager);
    svc::Ref<svc::IZBXSYJKBXItems> items;
    ASSERT_EQ(manager->LoadObjects(items, nullptr, nullptr), 0) << manager->GetLastError()->GetErrorMsg();
    ASSERT_EQ(items->GetCount(), 1);
    EXPECT_EQ(manager->ImportToDKDJ(items.get(), "0101", nullptr), -1);
    EXPECT_EQ(manager->GetLastError()->GetErrorCode(), svc::err::kDatabase);
    EXPECT_EQ(manager->GetLastError()->GetErrorMsg(), "执行数据库操作失败，请联系服务商。");
    EXPECT_EQ(WageColumn("QTSYJKBX"), "0");
}

TEST_F(InsplatDeduct, AnIncomeItemNoManagerHasFailsEveryPolicy) {
    std::vector<ZbxPolicy> chosen = {Stored("L1", "201800000000000011", "100")};
    std::string message;
    ASSERT_EQ(SaveZbxPolicies(kAgent, "201812", chosen, message), 0) << message;
    DeductResult result;
    // Restricted-share transfers have their own manager outside the list.
    EXPECT_EQ(ImportToDKDJ(chosen, "0904", result, message), -1);
    EXPECT_EQ(result.failed, 1);
    EXPECT_NE(result.report.find("无需进行商业健康险税优抵扣。"), std::string::npos);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SYJKBXMXB"), "0");
}

}  // namespace
}  // namespace insplatdeducttest
