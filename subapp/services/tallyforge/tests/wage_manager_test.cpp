// The regular-wage manager against a real database: a changed wage row
// updates the person's annual-bonus row in the same transaction, an
// inserted one does not, a wage row a bonus depends on cannot be deleted,
// and the payroll check and vouchers stay within the current agent's rows.
#include <gtest/gtest.h>

#include <fstream>

#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/tax_bonus_items.h"
#include "contracts/services/tax_item_wage.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tests/tally_mgr_fixture.h"
#include "subapp/services/tallyforge/tests/wage_syylbx_stand_in.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/wage_foreign_item.h"
#include "subapp/services/tallyforge/wage_regular_manager.h"
#include "subapp/services/tallyforge/wage_voucher_manager.h"

namespace tallytest {
namespace {

using winsys::Currency;

Currency WageMoney(const char* text) { return Currency::Parse(text).value(); }

// The annual-bonus list's columns, for the tests only.
std::string WageBonusColumnsXml() {
    struct C {
        const char *caption, *prop;
        int type;
        bool key, unique;
    };
    const C cols[] = {
        {"扣缴义务人", "KJYWRID", 1, true, false}, {"姓名", "XM", 0, false, false},
        {"证照类型", "ZZLX", 0, false, false},     {"证照号码", "ZZHM", 0, false, false},
        {"纳税人", "NSRID", 0, true, true},        {"所得项目", "SDXM", 0, true, true},
        {"所得期间起", "QSRQ", 6, true, true},     {"所得期间止", "ZZRQ", 6, true, true},
        {"所得月份", "SDYF", 0, true, false},      {"申报标志", "CBBZ", 1, true, false},
        {"收入额", "SRE_CJ", 3, false, false},     {"收入", "SRE", 3, false, false},
        {"当月工资", "DYGZ", 3, false, false},     {"当月工资减除费用", "DYGZJCFY", 3, false, false},
        {"减除费用", "FYKCBZ", 3, false, false},   {"应纳税所得额", "YNSSDE", 3, false, false},
        {"税率", "SL", 3, false, false},           {"应纳税额", "YNSE", 3, false, false},
        {"应补税额", "SJYNSE", 3, false, false},
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Columns>\n";
    for (const auto& c : cols)
        xml += std::string("  <Column Caption=\"") + c.caption + "\" PropName=\"" + c.prop + "\" FieldName=\"" +
               c.prop + "\" ColumnType=\"" + std::to_string(c.type) + "\" FieldType=\"" + std::to_string(c.type) +
               "\" FieldKey=\"" + (c.key ? "1" : "0") + "\" IsUnique=\"" + (c.unique ? "1" : "0") +
               "\" Visible=\"1\" IsImport=\"1\" IsExport=\"1\" Width=\"10\"/>\n";
    return xml + "</Columns>\n";
}

class WageManagerTest : public TallyMgrTest {
protected:
    void SetUp() override {
        TallyMgrTest::SetUp();
        if (HasFatalFailure()) return;
        WriteColumns("QNYCXSR", WageBonusColumnsXml());
        auto service = tallyforge::GetTaxService();
        ASSERT_TRUE(service);
        wage_ = svc::Ref<svc::ITaxItemManager>(service->GetTaxZCGZXJManager());
        bonus_ = svc::Ref<svc::ITaxItemManager>(service->GetTaxQNYCXJJManager());
        ASSERT_TRUE(wage_ && bonus_);
        wageMgr_ = dynamic_cast<tallyforge::TTaxZCGZXJManager*>(wage_.get());
        bonusMgr_ = dynamic_cast<tallyforge::TTaxItemManager*>(bonus_.get());
        ASSERT_TRUE(wageMgr_ && bonusMgr_);
    }
    void TearDown() override {
        wageMgr_ = nullptr;
        bonusMgr_ = nullptr;
        wage_ = nullptr;
        bonus_ = nullptr;
        TallyMgrTest::TearDown();
    }

    svc::Ref<svc::ITaxItem> Row(tallyforge::TTaxItemManager* m, const char* code, const std::string& nsrid,
                                const char* income) {
        svc::Ref<svc::ITaxItem> item;
        EXPECT_EQ(m->NewTaxItem(item, code), 0) << m->GetLastError()->GetErrorMsg();
        if (!item) return item;
        EXPECT_EQ(m->UpdateNsrInfo(nsrid, item.get(), true), 0) << m->GetLastError()->GetErrorMsg();
        item->SetSRE_CJ(WageMoney(income));
        item->SetFYKCBZ(WageMoney("5000"));
        return item;
    }
    int Save(tallyforge::TTaxItemManager* m, svc::ITaxItem* item, const char* type) {
        auto list = m->CreateTaxItems();
        list->AddTaxItem(item);
        return m->SaveObjects(list.get(), std::string("SAVETYPE=") + type + ";", nullptr);
    }
    // Person's bonus of 36,000 with the month's wage of 3,000: 1,020.00.
    svc::Ref<svc::ITaxItem> SavedBonus(const std::string& nsrid) {
        auto b = Row(bonusMgr_, "0103", nsrid, "36000");
        auto q = svc::QueryIntf<svc::ITaxItemQNYCXJJ>(b.get());
        EXPECT_TRUE(q);
        if (!q) return b;
        q->SetDYGZ(WageMoney("3000"));
        q->SetDYGZJCFY(WageMoney("5000"));
        EXPECT_EQ(b->CalcTax(""), 0) << b->GetLastError()->GetErrorMsg();
        EXPECT_EQ(b->GetYNSE(), WageMoney("1020"));
        EXPECT_EQ(Save(bonusMgr_, b.get(), "INSERT"), 0) << bonusMgr_->GetLastError()->GetErrorMsg();
        return b;
    }
    std::string BonusColumn(const std::string& nsrid, const std::string& column) {
        return Scalar("SELECT " + column + " FROM QNYCXSR WHERE KJYWRID=? AND NSRID=?", {int64_t(kAgent), nsrid});
    }
    std::string WageIncome(const std::string& nsrid) {
        return Scalar("SELECT SRE_CJ FROM ZCGZXJMXB WHERE KJYWRID=? AND NSRID=? AND SDXM='0101'", {int64_t(kAgent), nsrid});
    }

    svc::Ref<svc::ITaxItemManager> wage_, bonus_;
    tallyforge::TTaxZCGZXJManager* wageMgr_ = nullptr;
    tallyforge::TTaxItemManager* bonusMgr_ = nullptr;
};

// Issue case: wage 3,000 and bonus 36,000 at 1,020.00; the wage becomes
// 6,000, so the bonus's month is no longer short (E = 0): 1,080.00.
TEST_F(WageManagerTest, UpdatedWageRecomputesTheBonusRowInTheSameSave) {
    auto w = Row(wageMgr_, "0101", "1001", "3000");
    ASSERT_EQ(w->CalcTax(""), 0) << w->GetLastError()->GetErrorMsg();
    ASSERT_EQ(Save(wageMgr_, w.get(), "INSERT"), 0) << wageMgr_->GetLastError()->GetErrorMsg();
    SavedBonus("1001");
    wageMgr_->ClearData();  // as a reload does: the dependency is checked again

    w->SetSRE_CJ(WageMoney("6000"));
    ASSERT_EQ(w->CalcTax(""), 0);
    ASSERT_EQ(Save(wageMgr_, w.get(), "UPDATE"), 0) << wageMgr_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(WageIncome("1001"), "6000");
    EXPECT_EQ(BonusColumn("1001", "DYGZ"), "6000");
    EXPECT_EQ(BonusColumn("1001", "DYGZJCFY"), "5000");
    EXPECT_EQ(BonusColumn("1001", "FYKCBZ"), "5000");
    EXPECT_EQ(BonusColumn("1001", "YNSE"), "1080");
}

TEST_F(WageManagerTest, FailingBonusSaveLeavesTheWageRowUnchanged) {
    auto w = Row(wageMgr_, "0101", "1001", "3000");
    ASSERT_EQ(w->CalcTax(""), 0);
    ASSERT_EQ(Save(wageMgr_, w.get(), "INSERT"), 0);
    SavedBonus("1001");
    wageMgr_->ClearData();
    Exec("CREATE TRIGGER wage_test_refuse BEFORE UPDATE ON QNYCXSR BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    w->SetSRE_CJ(WageMoney("6000"));
    ASSERT_EQ(w->CalcTax(""), 0);
    EXPECT_NE(Save(wageMgr_, w.get(), "UPDATE"), 0);
    EXPECT_EQ(WageIncome("1001"), "3000");
    EXPECT_EQ(BonusColumn("1001", "DYGZ"), "3000");
    EXPECT_NE(wageMgr_->GetLastError()->GetErrorMsg().find("全年一次性奖金收入"), std::string::npos)
        << wageMgr_->GetLastError()->GetErrorMsg();
}

TEST_F(WageManagerTest, InsertedWageRowTriggersNoBonusUpdate) {
    SavedBonus("1002");
    wageMgr_->ClearData();
    auto w = Row(wageMgr_, "0101", "1002", "6000");
    ASSERT_EQ(w->CalcTax(""), 0);
    ASSERT_EQ(Save(wageMgr_, w.get(), "INSERT"), 0) << wageMgr_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(WageIncome("1002"), "6000");
    EXPECT_EQ(BonusColumn("1002", "DYGZ"), "3000");
    EXPECT_EQ(BonusColumn("1002", "YNSE"), "1020");
}

TEST_F(WageManagerTest, WageRowWithABonusCannotBeDeleted) {
    auto w = Row(wageMgr_, "0101", "1001", "3000");
    auto other = Row(wageMgr_, "0101", "1003", "4000");
    ASSERT_EQ(w->CalcTax(""), 0);
    ASSERT_EQ(other->CalcTax(""), 0);
    ASSERT_EQ(Save(wageMgr_, w.get(), "INSERT"), 0);
    ASSERT_EQ(Save(wageMgr_, other.get(), "INSERT"), 0);
    SavedBonus("1001");
    wageMgr_->ClearData();

    auto list = wageMgr_->CreateTaxItems();
    list->AddTaxItem(w.get());
    list->AddTaxItem(other.get());
    wageMgr_->SaveObjects(list.get(), "SAVETYPE=DELETE;", nullptr);
    auto e = wageMgr_->GetLastError();
    std::ifstream in(e->GetErrorMsg(), std::ios::binary);
    std::string report = winsys::GbkToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_NE(report.find("系统存在与[201812]工资薪金相关的[全年一次性奖金收入]明细数据，不能删除。"), std::string::npos)
        << report;
    EXPECT_EQ(WageIncome("1001"), "3000");  // refused: both rows stay
    EXPECT_EQ(BonusColumn("1001", "SRE_CJ"), "36000");
    EXPECT_EQ(WageIncome("1003"), "<none>");  // another person's row goes
}

// The month's whole deletion is refused while bonus rows depend on it.
TEST_F(WageManagerTest, MonthDeletionRefusedWhileBonusRowsDependOnIt) {
    auto w = Row(wageMgr_, "0101", "1001", "3000");
    ASSERT_EQ(w->CalcTax(""), 0);
    ASSERT_EQ(Save(wageMgr_, w.get(), "INSERT"), 0);
    SavedBonus("1001");
    EXPECT_EQ(wageMgr_->SaveObjects(nullptr, "SAVETYPE=DELFFYF;", nullptr), -1);
    EXPECT_EQ(wageMgr_->GetLastError()->GetErrorCode(), 2002030);
    EXPECT_EQ(WageIncome("1001"), "3000");
}

// Another agent's payroll of the month does not count, and the month is
// bound, never part of the statement.
TEST_F(WageManagerTest, PayrollCheckSeesOnlyTheCurrentAgent) {
    Exec("INSERT INTO NSGL_GZXJB(KJYWRID, NSRID, SDYF) VALUES(8, '9001', '201812')");
    EXPECT_EQ(wageMgr_->NSGL_GXHSSalaryIsEmpty("201812"), 0);
    EXPECT_EQ(wageMgr_->NSGL_GXHSSalaryIsEmpty("201812' OR '1'='1"), 0);
    Exec("INSERT INTO NSGL_GZXJB(KJYWRID, NSRID, SDYF) VALUES(7, '1001', '201812')");
    EXPECT_EQ(wageMgr_->NSGL_GXHSSalaryIsEmpty("201812"), -1);
    EXPECT_EQ(wageMgr_->NSGL_GXHSSalaryIsEmpty("201811"), 0);
}

TEST_F(WageManagerTest, VoucherRemovalTakesOnlyThatRowsVouchers) {
    Exec("INSERT INTO CQWJRPZXXB(KJYWRID, NSRID, SDYF, SDXM, WJMC) VALUES(7, '1001', '201812', '0102', 'a.jpg'),"
         "(7, '1001', '201811', '0102', 'b.jpg'), (7, '1002', '201812', '0102', 'c.jpg'),"
         "(8, '1001', '201812', '0102', 'd.jpg')");
    svc::Ref<tallyforge::TTaxItemWJRYGZXJ> item(new tallyforge::TTaxItemWJRYGZXJ());
    item->SetKJYWRID(7);
    item->SetNSRID("1001");
    item->SetSDYF("201812");
    svc::Ref<tallyforge::TCqwjrPzxxManager> pz(new tallyforge::TCqwjrPzxxManager());
    ASSERT_EQ(pz->DeleteTaxItemPzxx(item.get()), 0) << pz->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Scalar("SELECT group_concat(WJMC) FROM (SELECT WJMC FROM CQWJRPZXXB ORDER BY WJMC)"), "b.jpg,c.jpg,d.jpg");
}

// Verification reports the housing fund above the ceiling in the
// tax-management mode but leaves the row as entered.
TEST_F(WageManagerTest, VerifyLeavesTheRowUnchanged) {
    auto hub = globalvars::GetGlobalVars();
    hub->GetSysConfig()->SetCheckZFGJJSX(true);
    basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "97");  // the tax-management mode
    ASSERT_TRUE(hub->GetSubAppInfo()->GetSFNSGLRJ());
    auto w = Row(wageMgr_, "0101", "1001", "30000");
    auto z = svc::QueryIntf<svc::ITaxItemZCGZXJ>(w.get());
    ASSERT_TRUE(z);
    Currency ceiling = svcbase::GetZHCSCodeDict()->GetZYKCGJJBySDYF("201812").RoundTo(2, winsys::Rounding::HalfUp);
    z->SetZFGJJ(ceiling + WageMoney("100"));
    ASSERT_EQ(w->CalcTax(""), 0);
    const Currency tax = w->GetYNSE();
    std::string field;
    EXPECT_EQ(w->Verify(field, ""), 1) << w->GetLastError()->GetErrorMsg();
    EXPECT_EQ(field, "ZFGJJ");
    EXPECT_NE(w->GetLastError()->GetErrorMsg().find("系统将按照上限值为您扣除"), std::string::npos);
    EXPECT_EQ(z->GetZFGJJ(), ceiling + WageMoney("100"));
    EXPECT_EQ(w->GetYNSE(), tax);
    EXPECT_EQ(z->GetZYKCZFGJJ(), ceiling);  // the computation deducts only the ceiling
}

}  // namespace
}  // namespace tallytest
