// The regular-wage manager against a real database: a changed wage row
// updates the person's annual-bonus row in the same transaction, an
// inserted one does not, a wage row a bonus depends on cannot be deleted,
// and the payroll check and vouchers stay within the current agent's rows.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "contracts/services/sub_app_info.h"
#include "platform/testkit/made_persons.h"
#include "platform/winsys/log.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/tax_bonus_items.h"
#include "contracts/services/tax_item_wage.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/shared_objects.h"
#include "subapp/services/svcbase/testing/thread_noting_view.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tests/tally_mgr_fixture.h"
#include "subapp/services/tallyforge/tests/wage_syylbx_stand_in.h"
#include "subapp/services/tallyforge/tallyforge_access.h"
#include "subapp/services/tallyforge/tax_error_info.h"
#include "subapp/services/tallyforge/wage_foreign_item.h"
#include "subapp/services/tallyforge/wage_regular_manager.h"
#include "subapp/services/tallyforge/wage_voucher_manager.h"

namespace tallytest {
namespace {

using winsys::Currency;

// The result is unwrapped at once, so the text must be an amount that Currency can parse; the
// callers pass plain literals such as "5000".
Currency WageMoney(const char* text) { return Currency::Parse(text).value(); }

// The annual-bonus list's columns, for the tests only.
std::string WageBonusColumnsXml() {
    // The column's name serves as both PropName and FieldName, and its type is written as both
    // ColumnType and FieldType, so a list whose property and table column differ can't be
    // described with this struct.
    struct C {
        const char *caption, *prop;
        int type;
        bool key, unique;
    };
    // Every unique column is a key column too, but not the other way round: KJYWRID, SDYF and CBBZ
    // are key only, while NSRID, SDXM, QSRQ and ZZRQ are both. The NSRID entry, for example,
    // yields FieldKey="1" IsUnique="1" and the XM entry "0" for both.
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
    // The captions and names go into the attributes without escaping, so an entry must not contain
    // a quote, an ampersand or an angle bracket.
    for (const auto& c : cols)
        xml += std::string("  <Column Caption=\"") + c.caption + "\" PropName=\"" + c.prop + "\" FieldName=\"" +
               c.prop + "\" ColumnType=\"" + std::to_string(c.type) + "\" FieldType=\"" + std::to_string(c.type) +
               "\" FieldKey=\"" + (c.key ? "1" : "0") + "\" IsUnique=\"" + (c.unique ? "1" : "0") +
               "\" Visible=\"1\" IsImport=\"1\" IsExport=\"1\" Width=\"10\"/>\n";
    return xml + "</Columns>\n";
}

class WageManagerTest : public TallyMgrTest {
protected:
    // Derived fixtures call this first and then build on wageMgr_ and bonusMgr_; the bonus columns
    // are written before either manager is fetched.
    void SetUp() override {
        TallyMgrTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // for here before going on without a database or service.
        if (HasFatalFailure()) return;
        WriteColumns("QNYCXSR", WageBonusColumnsXml());
        auto service = tallyforge::GetTaxService();
        ASSERT_TRUE(service);
        wage_ = svc::Ref<svc::ITaxItemManager>(service->GetTaxZCGZXJManager());
        bonus_ = svc::Ref<svc::ITaxItemManager>(service->GetTaxQNYCXJJManager());
        ASSERT_TRUE(wage_ && bonus_);
        // The tests need members of the concrete classes, such as ClearData and
        // NSGL_GXHSSalaryIsEmpty. The cast pointers are plain ones that hold no reference, so they
        // are valid only as long as wage_ and bonus_ are set.
        wageMgr_ = dynamic_cast<tallyforge::TTaxZCGZXJManager*>(wage_.get());
        bonusMgr_ = dynamic_cast<tallyforge::TTaxItemManager*>(bonus_.get());
        ASSERT_TRUE(wageMgr_ && bonusMgr_);
    }
    // The plain pointers go before the references they point into, and the references go before
    // the base class takes down what the managers stand on.
    void TearDown() override {
        wageMgr_ = nullptr;
        bonusMgr_ = nullptr;
        wage_ = nullptr;
        bonus_ = nullptr;
        TallyMgrTest::TearDown();
    }

    // Makes an item through the manager, fills in the person and sets the income with a deduction
    // of 5,000. It neither computes nor saves: the caller sets further amounts, then calls
    // CalcTax, then Save. A failed step is reported as a non-fatal failure.
    svc::Ref<svc::ITaxItem> Row(tallyforge::TTaxItemManager* m, const char* code, const std::string& nsrid,
                                const char* income) {
        svc::Ref<svc::ITaxItem> item;
        EXPECT_EQ(m->NewTaxItem(item, code), 0) << m->GetLastError()->GetErrorMsg();
        // The EXPECT above doesn't end the function, so an empty reference is returned here
        // instead of being used below.
        if (!item) return item;
        EXPECT_EQ(m->UpdateNsrInfo(nsrid, item.get(), true), 0) << m->GetLastError()->GetErrorMsg();
        item->SetSRE_CJ(WageMoney(income));
        item->SetFYKCBZ(WageMoney("5000"));
        return item;
    }
    // Saves one row without a progress view. The type becomes the option text, so "UPDATE" gives
    // "SAVETYPE=UPDATE;". A result other than 0 means failure, with the reason in the manager's
    // last error.
    int Save(tallyforge::TTaxItemManager* m, svc::ITaxItem* item, const char* type) {
        auto list = m->CreateTaxItems();
        list->AddTaxItem(item);
        return m->SaveObjects(list.get(), std::string("SAVETYPE=") + type + ";", nullptr);
    }
    // Person's bonus of 36,000 with the month's wage of 3,000: 1,020.00.
    svc::Ref<svc::ITaxItem> SavedBonus(const std::string& nsrid) {
        // The month's wage is 2,000 short of the 5,000 deduction, and that shortfall comes off the
        // bonus: 36,000 - 2,000 = 34,000, and 3 % of it is 1,020.
        auto b = Row(bonusMgr_, "0103", nsrid, "36000");
        auto q = svc::QueryIntf<svc::ITaxItemQNYCXJJ>(b.get());
        EXPECT_TRUE(q);
        if (!q) return b;
        // The month's wage is set on the bonus item itself and not read from a wage row, so a
        // bonus can be saved for a person who has no wage row yet.
        q->SetDYGZ(WageMoney("3000"));
        q->SetDYGZJCFY(WageMoney("5000"));
        EXPECT_EQ(b->CalcTax(""), 0) << b->GetLastError()->GetErrorMsg();
        EXPECT_EQ(b->GetYNSE(), WageMoney("1020"));
        EXPECT_EQ(Save(bonusMgr_, b.get(), "INSERT"), 0) << bonusMgr_->GetLastError()->GetErrorMsg();
        return b;
    }
    // The column name is joined into the statement because a name can't be bound as a parameter;
    // the agent and person are bound. There is no condition on the month, so a test should keep
    // just one bonus row per person.
    std::string BonusColumn(const std::string& nsrid, const std::string& column) {
        return Scalar("SELECT " + column + " FROM QNYCXSR WHERE KJYWRID=? AND NSRID=?", {int64_t(kAgent), nsrid});
    }
    std::string WageIncome(const std::string& nsrid) {
        return Scalar("SELECT SRE_CJ FROM ZCGZXJMXB WHERE KJYWRID=? AND NSRID=? AND SDXM='0101'", {int64_t(kAgent), nsrid});
    }

    // These references keep the managers alive for the plain pointers below.
    svc::Ref<svc::ITaxItemManager> wage_, bonus_;
    tallyforge::TTaxZCGZXJManager* wageMgr_ = nullptr;
    tallyforge::TTaxItemManager* bonusMgr_ = nullptr;
};

// Issue case: wage 3,000 and bonus 36,000 at 1,020.00; the wage becomes
// 6,000, so the bonus's month is no longer short (E = 0): 1,080.00.
TEST_F(WageManagerTest, UpdatedWageRecomputesTheBonusRowInTheSameSave) {
    // The wage row is saved before the bonus, so this INSERT has no bonus to touch and the later
    // UPDATE is the only save that can change it.
    auto w = Row(wageMgr_, "0101", "1001", "3000");
    ASSERT_EQ(w->CalcTax(""), 0) << w->GetLastError()->GetErrorMsg();
    ASSERT_EQ(Save(wageMgr_, w.get(), "INSERT"), 0) << wageMgr_->GetLastError()->GetErrorMsg();
    SavedBonus("1001");
    wageMgr_->ClearData();  // as a reload does: the dependency is checked again

    // The same item is changed and saved again. It is computed once more before the save, so that
    // the stored tax belongs to the new income.
    w->SetSRE_CJ(WageMoney("6000"));
    ASSERT_EQ(w->CalcTax(""), 0);
    ASSERT_EQ(Save(wageMgr_, w.get(), "UPDATE"), 0) << wageMgr_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(WageIncome("1001"), "6000");
    // The bonus row was saved with 3,000 here, and nothing in the test touches it after that, so
    // 6,000 can only have come from the wage save.
    EXPECT_EQ(BonusColumn("1001", "DYGZ"), "6000");
    EXPECT_EQ(BonusColumn("1001", "DYGZJCFY"), "5000");
    EXPECT_EQ(BonusColumn("1001", "FYKCBZ"), "5000");
    // With a wage of 6,000 against a deduction of 5,000 nothing is short, so the whole bonus is
    // taxed: 36,000 * 3 % = 1,080 in place of 1,020.
    EXPECT_EQ(BonusColumn("1001", "YNSE"), "1080");
}

// The wage update and the bonus update have to stand or fall together: when the second is refused,
// the first is taken back too.
TEST_F(WageManagerTest, FailingBonusSaveLeavesTheWageRowUnchanged) {
    auto w = Row(wageMgr_, "0101", "1001", "3000");
    ASSERT_EQ(w->CalcTax(""), 0);
    ASSERT_EQ(Save(wageMgr_, w.get(), "INSERT"), 0);
    SavedBonus("1001");
    wageMgr_->ClearData();
    // The trigger refuses updates of the bonus table only. The statement on the wage table isn't
    // hindered by it, so an unchanged wage row afterwards shows that the save was undone as a
    // whole. It is created after SavedBonus, which needs its insert to go through.
    Exec("CREATE TRIGGER wage_test_refuse BEFORE UPDATE ON QNYCXSR BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    w->SetSRE_CJ(WageMoney("6000"));
    ASSERT_EQ(w->CalcTax(""), 0);
    EXPECT_NE(Save(wageMgr_, w.get(), "UPDATE"), 0);
    EXPECT_EQ(WageIncome("1001"), "3000");
    EXPECT_EQ(BonusColumn("1001", "DYGZ"), "3000");
    // The save was asked of the wage manager, yet its message has to name the annual bonus, so
    // that the user can tell which row stopped it.
    EXPECT_NE(wageMgr_->GetLastError()->GetErrorMsg().find("全年一次性奖金收入"), std::string::npos)
        << wageMgr_->GetLastError()->GetErrorMsg();
}

// The order is turned round here: the bonus is stored first, with a month's wage of 3,000, and
// then the wage row comes in with 6,000. The differing amounts matter, since with equal ones an
// unwanted bonus update wouldn't show.
TEST_F(WageManagerTest, InsertedWageRowTriggersNoBonusUpdate) {
    SavedBonus("1002");
    wageMgr_->ClearData();
    auto w = Row(wageMgr_, "0101", "1002", "6000");
    ASSERT_EQ(w->CalcTax(""), 0);
    ASSERT_EQ(Save(wageMgr_, w.get(), "INSERT"), 0) << wageMgr_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(WageIncome("1002"), "6000");
    // Had the insert updated the bonus, this would be 6000 and the tax below 1080.
    EXPECT_EQ(BonusColumn("1002", "DYGZ"), "3000");
    EXPECT_EQ(BonusColumn("1002", "YNSE"), "1020");
}

// One deletion holds a refused row and a free one, which shows that the check works row by row:
// person 1001 has a bonus and stays, person 1003 has none and goes.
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
    // The result isn't checked here; the outcome is read from the report and from the tables.
    wageMgr_->SaveObjects(list.get(), "SAVETYPE=DELETE;", nullptr);
    auto e = wageMgr_->GetLastError();
    // For a save of several rows the error message holds the path of a report file and not the
    // text itself. The report is in GBK and is converted before it is compared with the UTF-8
    // literals of this file.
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
    // No list is passed: this save type works on the month as a whole. Unlike the deletion by rows
    // above, it is refused outright with -1 and an error code.
    EXPECT_EQ(wageMgr_->SaveObjects(nullptr, "SAVETYPE=DELFFYF;", nullptr), -1);
    EXPECT_EQ(wageMgr_->GetLastError()->GetErrorCode(), 2002030);
    EXPECT_EQ(WageIncome("1001"), "3000");
}

// Another agent's payroll of the month does not count, and the month is
// bound, never part of the statement.
TEST_F(WageManagerTest, PayrollCheckSeesOnlyTheCurrentAgent) {
    // The current agent is 7, so this row for agent 8 must leave the answer at 0, which stands for
    // an empty payroll. Once agent 7 has a row the answer turns to -1.
    Exec("INSERT INTO NSGL_GZXJB(KJYWRID, NSRID, SDYF) VALUES(8, '9001', '201812')");
    EXPECT_EQ(wageMgr_->NSGL_GXHSSalaryIsEmpty("201812"), 0);
    // If the month were joined into the statement, this text would close the literal and make the
    // condition true for agent 8's row, giving -1. As a bound value it is merely a month that no
    // row has.
    EXPECT_EQ(wageMgr_->NSGL_GXHSSalaryIsEmpty("201812' OR '1'='1"), 0);
    Exec("INSERT INTO NSGL_GZXJB(KJYWRID, NSRID, SDYF) VALUES(7, '1001', '201812')");
    EXPECT_EQ(wageMgr_->NSGL_GXHSSalaryIsEmpty("201812"), -1);
    // Agent 7 now has a row for 201812 only, so the month before still counts as empty.
    EXPECT_EQ(wageMgr_->NSGL_GXHSSalaryIsEmpty("201811"), 0);
}

// Each voucher that has to survive differs from the item in just one respect, so a condition left
// out of the deletion would show as a missing file name.
TEST_F(WageManagerTest, VoucherRemovalTakesOnlyThatRowsVouchers) {
    // a.jpg matches the item in agent, person and month; b.jpg differs in the month, c.jpg in the
    // person and d.jpg in the agent.
    Exec("INSERT INTO CQWJRPZXXB(KJYWRID, NSRID, SDYF, SDXM, WJMC) VALUES(7, '1001', '201812', '0102', 'a.jpg'),"
         "(7, '1001', '201811', '0102', 'b.jpg'), (7, '1002', '201812', '0102', 'c.jpg'),"
         "(8, '1001', '201812', '0102', 'd.jpg')");
    svc::Ref<tallyforge::TTaxItemWJRYGZXJ> item(new tallyforge::TTaxItemWJRYGZXJ());
    item->SetKJYWRID(7);
    item->SetNSRID("1001");
    item->SetSDYF("201812");
    svc::Ref<tallyforge::TCqwjrPzxxManager> pz(new tallyforge::TCqwjrPzxxManager());
    ASSERT_EQ(pz->DeleteTaxItemPzxx(item.get()), 0) << pz->GetLastError()->GetErrorMsg();
    // The file names are sorted in the inner query so that the joined text can be compared as a
    // whole.
    EXPECT_EQ(Scalar("SELECT group_concat(WJMC) FROM (SELECT WJMC FROM CQWJRPZXXB ORDER BY WJMC)"), "b.jpg,c.jpg,d.jpg");
}

// Verification in the tax-management mode tells of the housing fund above
// the ceiling, lowers it to the ceiling and computes the row again.
TEST_F(WageManagerTest, VerifyInTheTaxManagementModeCapsTheHousingFund) {
    auto hub = globalvars::GetGlobalVars();
    hub->GetSysConfig()->SetCheckZFGJJSX(true);
    // The ceiling is derived from this average wage: 6,000 * 3 * 12 % = 2,160, the amount asserted
    // below.
    SetAverageWage("6000");
    basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "97");  // the tax-management mode
    // Makes sure that the run mode has taken effect, since the capping under test belongs to this
    // mode.
    ASSERT_TRUE(hub->GetSubAppInfo()->GetSFNSGLRJ());
    auto w = Row(wageMgr_, "0101", "1001", "30000");
    auto z = svc::QueryIntf<svc::ITaxItemZCGZXJ>(w.get());
    ASSERT_TRUE(z);
    // Rounded to cents, because the amounts are compared exactly further down.
    Currency ceiling = svcbase::GetZHCSCodeDict()->GetZYKCGJJBySDYF("201812").RoundTo(2, winsys::Rounding::HalfUp);
    ASSERT_EQ(ceiling, WageMoney("2160"));
    // 2,160 + 100 = 2,260, so the row starts 100 above the ceiling.
    z->SetZFGJJ(ceiling + WageMoney("100"));
    ASSERT_EQ(w->CalcTax(""), 0);
    // Taken before Verify, which changes the row and computes it again; it serves as the yardstick
    // afterwards.
    const Currency tax = w->GetYNSE();
    std::string field;
    // Verify returns 1 for a warning and puts the property concerned into field, while 0 means
    // that it has nothing to tell.
    EXPECT_EQ(w->Verify(field, ""), 1) << w->GetLastError()->GetErrorMsg();
    EXPECT_EQ(field, "ZFGJJ");
    EXPECT_NE(w->GetLastError()->GetErrorMsg().find("系统将按照上限值为您扣除"), std::string::npos);
    EXPECT_EQ(z->GetZFGJJ(), ceiling) << "the row kept the amount above the ceiling before";
    EXPECT_EQ(w->GetYNSE(), tax);  // the computation deducted only the ceiling already
    EXPECT_EQ(z->GetZYKCZFGJJ(), ceiling);
    // Checked again, the row is within the ceiling.
    EXPECT_EQ(w->Verify(field, ""), 0) << w->GetLastError()->GetErrorMsg();
}

// A progress window over the import, noting how often it was given its
// figure before it is given the sheet's row count (while the workbook
// itself is read).
class ReadNotingView final : public svctest::ThreadNotingView {
public:
    explicit ReadNotingView(int rows) : rows_(rows) {}
    // Only the first call with exactly the expected row count is noted, so maxima given for other
    // stages don't disturb the figure. The row count has to be known to the test beforehand for
    // this to work.
    void SetMax(int max) override {
        if (max == rows_ && setsBeforeRows < 0) setsBeforeRows = sets.load();
    }
    // Stays at -1 if the row count is never given, so the test's demand for more than 0 catches
    // that case as well as a read without any progress.
    int setsBeforeRows = -1;

private:
    int rows_;
};

// A workbook of many rows takes long to read: the window is kept alive by
// its progress view meanwhile (from the window's thread only), and the
// rows are checked as before: the company's three persons taken, the
// others refused.
TEST_F(WageManagerTest, AWorkbookIsReadWithTheProgressWindowGivenItsFigure) {
    // None of these made persons belongs to the company, so each of their rows is to be refused;
    // they are there to make the read long enough to notice.
    constexpr int kStrangers = 20000;
    auto excel = globalvars::GetExcelService();
    excel->Reset();
    auto cells = excel->GetSheet()->GetCells();
    const char* captions[4] = {"姓名", "证照类型", "证照号码", "收入额"};
    // SetCellText takes the column first and then the row. Row 0 holds the headings, so person i
    // goes into row i + 1.
    for (int c = 0; c < 4; ++c) cells->SetCellText(c, 0, captions[c]);
    for (int i = 0; i < kStrangers; ++i) {
        cells->SetCellText(0, i + 1, testkit::MadePersonName(i));
        cells->SetCellText(1, i + 1, "居民身份证");
        cells->SetCellText(2, i + 1, testkit::MadeIdNumber(i));
        cells->SetCellText(3, i + 1, std::to_string(5000 + i));
    }
    const char* known[3][3] = {{"张三", "110101199001011234", "10000"},
                               {"李四", "110101199002021234", "8000"},
                               {"王五", "110101199003031234", "6000"}};
    // The known persons come last, in rows 20001 to 20003, so the import has to get through all
    // the refused rows to reach them.
    for (int k = 0; k < 3; ++k) {
        cells->SetCellText(0, kStrangers + 1 + k, known[k][0]);
        cells->SetCellText(1, kStrangers + 1 + k, "居民身份证");
        cells->SetCellText(2, kStrangers + 1 + k, known[k][1]);
        cells->SetCellText(3, kStrangers + 1 + k, known[k][2]);
    }
    std::string file = dir.file("many.xlsx");
    ASSERT_TRUE(excel->SaveToFile(file)) << excel->GetErrorText();
    // The sheet is emptied once the workbook is on disk, so the filled cells don't linger in the
    // shared service during the import.
    excel->Reset();
    auto info = wageMgr_->CreateImportInfo();
    info->SetFileName(file);
    info->SetFileType(1);
    info->SetImportColumns("1|姓名|*证照类型|*证照号码|收入额");
    // The sheet has 20,004 rows: one of headings, 20,000 strangers and 3 known persons. A change
    // in the number of rows has to be made here too.
    ReadNotingView view(kStrangers + 4);
    auto items = wageMgr_->CreateTaxItems();
    // The import returns 0 although most rows are refused: bad rows are told in the report and
    // don't make the call fail.
    ASSERT_EQ(wageMgr_->ImportObjects(items.get(), info.get(), &view, true), 0)
        << wageMgr_->GetLastError()->GetErrorMsg();
    EXPECT_GT(view.setsBeforeRows, 0) << "the workbook was read with the window standing still";
    EXPECT_EQ(view.foreign.load(), 0);
    EXPECT_FALSE(view.showing);
    auto e = wageMgr_->GetLastError();
    // After such an import the last error holds code 2, and its message is the path of the report.
    ASSERT_EQ(e->GetErrorCode(), 2) << e->GetErrorMsg();
    std::ifstream in(e->GetErrorMsg(), std::ios::binary);
    const std::string report = winsys::GbkToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
    // The headings aren't counted: 20,000 + 3 = 20,003 rows read.
    EXPECT_NE(report.find("共读取[20003]条信息，其中[3]条信息正确，可以导入。"), std::string::npos)
        << report.substr(0, 2000);
    ASSERT_EQ(items->GetCount(), 3);
    // The accepted rows keep the order of the file, so the third item is the last row of the
    // sheet.
    EXPECT_EQ(items->GetTaxItem(2)->GetNSRID(), "1003");
    EXPECT_EQ(items->GetTaxItem(2)->GetSRE_CJ(), WageMoney("6000"));
}

// A progress window over a save that counts, when it comes down (the last
// time), the wage rows another connection sees: those of the committed
// transaction only.
class CommitSeeingView final : public svctest::ThreadNotingView {
public:
    // Named as the fixture's connection: the name goes into the key.
    explicit CommitSeeingView(const std::string& db) : other_(dormath::NewMechanism("VADIZMainCon", db, "k", false)) {
    }
    // Counts through its own connection, which can't see rows of a transaction still open
    // elsewhere. The count is made before the base class takes the window down, and only while it
    // is up; if it is shown and closed several times, the last count stands.
    void Close() override {
        if (showing) {
            auto q = other_->NewQuery();
            if (q->OpenSQL("SELECT COUNT(*) FROM ZCGZXJMXB WHERE SDXM='0101'", {}) && !q->Eof())
                seenAtClose = static_cast<int>(q->GetFields()->GetField(0)->AsInteger());
        }
        ThreadNotingView::Close();
    }
    // Stays at -1 if the window was never closed while showing or the query failed, which keeps
    // those cases apart from a count of 0 rows.
    int seenAtClose = -1;

private:
    // A separate connection to the same database file; counting through the saving connection
    // would show its own uncommitted rows and prove nothing.
    dormath::Ref<dormath::IDBMechanism> other_;
};

// The save's progress window stays up until its transaction is committed,
// the commit made beside it (from the window's thread only the window is
// touched): a hundred thousand rows take half a second to commit.
TEST_F(WageManagerTest, TheSavesProgressStaysUpThroughItsCommit) {
    auto excel = globalvars::GetExcelService();
    excel->Reset();
    auto cells = excel->GetSheet()->GetCells();
    const char* rows[][4] = {{"姓名", "证照类型", "证照号码", "收入额"},
                             {"张三", "居民身份证", "110101199001011234", "10000"},
                             {"王五", "居民身份证", "110101199003031234", "6000"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) cells->SetCellText(c, r, rows[r][c]);
    std::string file = dir.file("zcgzxj.xlsx");
    ASSERT_TRUE(excel->SaveToFile(file)) << excel->GetErrorText();
    auto info = wageMgr_->CreateImportInfo();
    info->SetFileName(file);
    info->SetFileType(1);
    info->SetImportColumns("1|姓名|*证照类型|*证照号码|收入额");
    auto items = wageMgr_->CreateTaxItems();
    ASSERT_EQ(wageMgr_->ImportObjects(items.get(), info.get(), nullptr, true), 0)
        << wageMgr_->GetLastError()->GetErrorMsg();
    ASSERT_EQ(items->GetCount(), 2);
    // The view opens the fixture's database file, so it has to be made while the fixture's
    // directory is in use.
    CommitSeeingView view(dir.file("dkdj.db"));
    // The import above ran without a view, so nothing has set this flag, and Close counts only
    // while it is set.
    view.showing = true;   // as the import's view is
    ASSERT_EQ(wageMgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", &view), 0) << wageMgr_->GetLastError()->GetErrorMsg();
    // Both imported rows are visible to the other connection only after the commit. A 0 here would
    // mean that the window came down too early.
    EXPECT_EQ(view.seenAtClose, 2) << "the progress came down before the commit";
    EXPECT_FALSE(view.showing);
    EXPECT_EQ(view.foreign.load(), 0);
    auto e = wageMgr_->GetLastError();
    // A successful save of a list leaves code 2 and a report path too, so a last error that isn't
    // empty doesn't mean that the save failed.
    ASSERT_EQ(e->GetErrorCode(), 2) << e->GetErrorMsg();
    std::ifstream in(e->GetErrorMsg(), std::ios::binary);
    const std::string report = winsys::GbkToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
    EXPECT_NE(report.find("共处理[2]条信息，其中新增[2]条，修改[0]条，删除[0]条。"), std::string::npos) << report;
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(NSRID || ':' || SRE_CJ) FROM (SELECT * FROM ZCGZXJMXB WHERE SDXM='0101' ORDER BY NSRID)"),
              "1001:10000,1003:6000");
}

// Issue case: a file of three regular wages, one with income -1. The good
// rows are computed and saved; the same file again updates them.
TEST_F(WageManagerTest, ImportedWagesAreComputedSavedAndUpdatedOnReimport) {
    auto excel = globalvars::GetExcelService();
    excel->Reset();
    auto cells = excel->GetSheet()->GetCells();
    // The middle row has a negative income and is to be refused, with good rows on both sides of
    // it: the import must neither stop there nor lose the row after it.
    const char* rows[][4] = {{"姓名", "证照类型", "证照号码", "收入额"},
                             {"张三", "居民身份证", "110101199001011234", "10000"},
                             {"李四", "居民身份证", "110101199002021234", "-1"},
                             {"王五", "居民身份证", "110101199003031234", "6000"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) cells->SetCellText(c, r, rows[r][c]);
    std::string file = dir.file("zcgzxj.xlsx");
    ASSERT_TRUE(excel->SaveToFile(file)) << excel->GetErrorText();
    auto info = wageMgr_->CreateImportInfo();
    info->SetFileName(file);
    info->SetFileType(1);
    info->SetImportColumns("1|姓名|*证照类型|*证照号码|收入额");
    // Reads the report of the latest operation. It has to be called before the next import or
    // save, because it goes by the manager's last error at that moment.
    auto report = [this] {
        auto e = wageMgr_->GetLastError();
        EXPECT_EQ(e->GetErrorCode(), 2) << e->GetErrorMsg();
        std::ifstream in(e->GetErrorMsg(), std::ios::binary);
        return winsys::GbkToUtf8(std::string(std::istreambuf_iterator<char>(in), {}));
    };
    // The second round imports the same file into a fresh list, with the rows of the first round
    // already in the table.
    for (int round = 0; round < 2; ++round) {
        auto items = wageMgr_->CreateTaxItems();
        ASSERT_EQ(wageMgr_->ImportObjects(items.get(), info.get(), nullptr, true), 0)
            << wageMgr_->GetLastError()->GetErrorMsg();
        std::string text = report();
        EXPECT_NE(text.find("共读取[3]条信息，其中[2]条信息正确，可以导入。"), std::string::npos) << text;
        EXPECT_NE(text.find("项目[收入额]不能小于零！"), std::string::npos) << text;
        ASSERT_EQ(items->GetCount(), 2);
        // The save type is INSERT in both rounds. In the second one the rows are found to exist
        // and are updated, so the report goes from 2 new and 0 changed to 0 new and 2 changed.
        ASSERT_EQ(wageMgr_->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0);
        EXPECT_NE(report().find(round == 0 ? "共处理[2]条信息，其中新增[2]条，修改[0]条，删除[0]条。"
                                           : "共处理[2]条信息，其中新增[0]条，修改[2]条，删除[0]条。"),
                  std::string::npos);
    }
    // 201812, deduction 5,000: (10,000 - 5,000) * 10 % - 210 = 290; 1,000 * 3 % = 30.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(NSRID || ':' || SRE_CJ || ':' || YNSE) FROM "
                     "(SELECT * FROM ZCGZXJMXB WHERE SDXM='0101' ORDER BY NSRID)"),
              "1001:10000:290,1003:6000:30");
}

// The pension-insurance ceiling comes from its manager (here the stand-in:
// 1,000.00 a month for SB0603).
TEST_F(WageManagerTest, PensionInsuranceAboveTheMonthlyCeilingWarns) {
    svc::Ref<tallyforge::test::TSyylbxStandIn> syylbx(new tallyforge::test::TSyylbxStandIn());
    factory_->RegisterService(svc::ISYYLBXManager::kIID, static_cast<svc::ISYYLBXManager*>(syylbx.get()));
    // 6 % of 100,000 is 6,000. For 300,000 it would be 18,000, which is above the yearly limit, so
    // the next answer is 12,000.
    EXPECT_EQ(syylbx->GetSyylbxSx("SB0611", true, WageMoney("100000"), {}, {}), WageMoney("6000"));
    EXPECT_EQ(syylbx->GetSyylbxSx("SB0611", true, WageMoney("300000"), {}, {}), WageMoney("12000"));
    auto w = Row(wageMgr_, "0101", "1001", "9000");
    auto z = svc::QueryIntf<svc::ITaxItemZCGZXJ>(w.get());
    ASSERT_TRUE(z);
    // Exactly the ceiling is still allowed; the smallest step above it, 1,000.01, has to bring the
    // warning. The row is computed again after each change, before it is verified.
    z->SetQTSYYLBX(WageMoney("1000"));
    ASSERT_EQ(w->CalcTax(""), 0);
    std::string field;
    EXPECT_EQ(w->Verify(field, ""), 0) << w->GetLastError()->GetErrorMsg();
    z->SetQTSYYLBX(WageMoney("1000.01"));
    ASSERT_EQ(w->CalcTax(""), 0);
    EXPECT_EQ(w->Verify(field, ""), 1);
    EXPECT_EQ(field, "QTSYYLBX");
    EXPECT_NE(w->GetLastError()->GetErrorMsg().find("税延养老保险费每月最多允许扣除1000.00元"), std::string::npos)
        << w->GetLastError()->GetErrorMsg();
    EXPECT_GT(syylbx->calls, 0);
}

// An import asks the pension-insurance manager for its ceiling once, not
// once per row; the next import asks again. Without the manager the failure
// is logged once per import.
TEST_F(WageManagerTest, ImportAsksThePensionInsuranceManagerOncePerImport) {
    auto excel = globalvars::GetExcelService();
    excel->Reset();
    auto cells = excel->GetSheet()->GetCells();
    const char* rows[][4] = {{"姓名", "证照类型", "证照号码", "收入额"},
                             {"张三", "居民身份证", "110101199001011234", "10000"},
                             {"李四", "居民身份证", "110101199002021234", "8000"},
                             {"王五", "居民身份证", "110101199003031234", "6000"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) cells->SetCellText(c, r, rows[r][c]);
    std::string file = dir.file("zcgzxj_pass.xlsx");
    ASSERT_TRUE(excel->SaveToFile(file)) << excel->GetErrorText();
    auto info = wageMgr_->CreateImportInfo();
    info->SetFileName(file);
    info->SetFileType(1);
    info->SetImportColumns("1|姓名|*证照类型|*证照号码|收入额");
    // Each call makes a new list but uses the same import settings, so two calls differ in nothing
    // except being separate imports. All three persons are known and must be accepted.
    auto import = [&] {
        auto items = wageMgr_->CreateTaxItems();
        EXPECT_EQ(wageMgr_->ImportObjects(items.get(), info.get(), nullptr, true), 0)
            << wageMgr_->GetLastError()->GetErrorMsg();
        EXPECT_EQ(items->GetCount(), 3);
    };

    // The module's own manager is registered; a stand-in put in its place
    // counts the questions: one per import, whatever the number of rows.
    svc::Ref<tallyforge::test::TSyylbxStandIn> syylbx(new tallyforge::test::TSyylbxStandIn());
    factory_->RegisterService(svc::ISYYLBXManager::kIID, static_cast<svc::ISYYLBXManager*>(syylbx.get()));
    import();
    // Three rows were checked, so asking per row would give at least 3 here.
    EXPECT_EQ(syylbx->calls, 1);
    import();
    // The counter isn't reset between the imports, so 2 means one more question. An answer kept
    // from the first import would leave it at 1.
    EXPECT_EQ(syylbx->calls, 2);
}

// A voucher manager that cannot remove anything.
class WageFailingVouchers : public svcbase::TBusinessObject, public virtual svc::ICqwjrPzxxManager {
public:
    svc::Ref<svc::IErrorInfo> error = tallyforge::NewTaxErrorInfo();  // not the service library's: it outlives the library
    // The error is set before the failure is returned, so that the caller can pass the text on;
    // FailingVoucherRemovalFailsTheDelete expects this very text from the wage manager.
    int DeleteTaxItemPzxx(svc::ITaxItem*) override {
        error->SetError(1, "凭证信息删除失败。");
        return -1;
    }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error; }
    // The identity pictures play no part here.
    svc::Ref<svc::ICqwjrRyxxItem> NewRyxxItem() override { return {}; }
    svc::Ref<svc::ICqwjrPzxxItems> NewPzxxItems() override { return {}; }
    svc::Ref<svc::ICqwjrPzxxItem> NewPzxxItem() override { return {}; }
    // The operations that this class doesn't play return -1, so an unexpected call shows up as a
    // failure and not as work done.
    int LoadRyxx(svc::INsrItem*, svc::ICqwjrRyxxItem*) override { return -1; }
    int UploadPzxx(svc::INsrItem*, svc::ICqwjrPzxxItem*) override { return -1; }
    int SaveRyxx(svc::ICqwjrRyxxItem*) override { return -1; }
    // Neither do the vouchers of a row.
    svc::Ref<svc::ICqwjrPzxxItems> NewItems() override { return {}; }
    svc::Ref<svc::ICqwjrPzxxItem> NewItem() override { return {}; }
    int LoadObjects(svc::ITaxItem*, svc::ICqwjrPzxxItems*) override { return -1; }
    int UploadFile(svc::ITaxItem*, svc::ICqwjrPzxxItem*) override { return -1; }
    int SaveObjects(svc::ICqwjrPzxxItems*) override { return -1; }

protected:
    // The result is an untyped pointer, so the cast to the voucher interface has to be made here:
    // with several base classes that part of the object may lie at another address than this.
    // Other ids are left to the base class.
    void* FindInterface(std::string_view iid) override {
        if (svc::SameGuid(iid, svc::ICqwjrPzxxManager::kIID)) return static_cast<svc::ICqwjrPzxxManager*>(this);
        return svcbase::TBusinessObject::FindInterface(iid);
    }
};

// Adds to the wage fixture a foreign employee with one saved foreign-wage row and one voucher
// belonging to it, which the tests below then delete, update or convert.
class WageForeignManagerTest : public WageManagerTest {
protected:
    void SetUp() override {
        WageManagerTest::SetUp();
        if (HasFatalFailure()) return;
        globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "IsCqwjr", "1");
        // The setting is written through one object and read back through another, so this makes
        // sure that it has arrived before anything relies on it.
        ASSERT_TRUE(globalvars::GetSysConfig()->GetIsCqwjr());
        Person p{"2001", "2", "P1234567", "史密斯"};
        p.sfjwry = 1;
        p.gj = "840";
        AddPerson(p);
        // Called after the person has been added and before Row looks that person up by id.
        StartNsrManager();
        foreign_ = svc::Ref<svc::ITaxItemManager>(tallyforge::GetTaxService()->GetTaxWJRYGZXJManager());
        foreignMgr_ = dynamic_cast<tallyforge::TTaxItemManager*>(foreign_.get());
        ASSERT_TRUE(foreignMgr_);
        // The row starts with an income of 0; its amounts come from the values set on the
        // foreign-wage interface below, and so CalcTax has to follow them.
        row_ = Row(foreignMgr_, "0102", "2001", "0");
        auto w = svc::QueryIntf<svc::ITaxItemWJRYGZXJ>(row_.get());
        ASSERT_TRUE(w);
        w->SetSYGS(3);
        w->SetJNSDJNZF(WageMoney("8000"));
        ASSERT_EQ(row_->CalcTax(""), 0) << row_->GetLastError()->GetErrorMsg();
        ASSERT_EQ(Save(foreignMgr_, row_.get(), "INSERT"), 0) << foreignMgr_->GetLastError()->GetErrorMsg();
        // Agent, person, month and income item are those of the saved row, so this voucher belongs
        // to it.
        Exec("INSERT INTO CQWJRPZXXB(KJYWRID, NSRID, SDYF, SDXM, WJMC) VALUES(7, '2001', '201812', '0102', 'a.jpg')");
    }
    // The row and the manager are let go before the base class ends the services, as in the base
    // fixture.
    void TearDown() override {
        row_ = nullptr;
        foreignMgr_ = nullptr;
        foreign_ = nullptr;
        WageManagerTest::TearDown();
    }
    // Counts the person's foreign-wage rows as text: "1" after SetUp, "0" once the row is deleted.
    std::string Rows() { return Scalar("SELECT COUNT(*) FROM WJRYXJMXB WHERE NSRID='2001'"); }

    svc::Ref<svc::ITaxItemManager> foreign_;
    tallyforge::TTaxItemManager* foreignMgr_ = nullptr;
    svc::Ref<svc::ITaxItem> row_;
};

TEST_F(WageForeignManagerTest, DeletedRowTakesItsVouchersAlong) {
    EXPECT_EQ(Rows(), "1");
    ASSERT_EQ(Save(foreignMgr_, row_.get(), "DELETE"), 0) << foreignMgr_->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Rows(), "0");
    // The table held only the fixture's voucher, so the whole of it can be counted.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CQWJRPZXXB"), "0");
}

// The foreign wage manager's hooks trace their entry and exit.
TEST_F(WageForeignManagerTest, HooksTraceTheirEntryAndExit) {
    auto debugger = svcbase::GetDebugger();
    ASSERT_TRUE(debugger);
    // The trace is switched on just for the calls below.
    debugger->SetDebugOn(true);
    // The save runs the hooks before and after saving; the other three are called directly, as
    // this test does nothing else that would reach them.
    const int saved = Save(foreignMgr_, row_.get(), "UPDATE");
    std::string field;
    const int filtered = foreignMgr_->DoFilterNsr(row_->GetNsrItem().get(), field, "");
    std::vector<std::string> params;
    std::string printer, second, templ;
    const int printed = foreignMgr_->DoSetPrintParams(nullptr, params, 0, printer, second, templ);
    const int updated = foreignMgr_->DoUpdateTaxItemBasicData(row_.get(), nullptr, 0);
    // The results are kept in variables and asserted only from here on: a failing ASSERT leaves
    // the test at once and would otherwise leave the trace switched on for the tests that follow.
    debugger->SetDebugOn(false);
    ASSERT_EQ(saved, 0) << foreignMgr_->GetLastError()->GetErrorMsg();
    ASSERT_EQ(filtered, 0) << foreignMgr_->GetLastError()->GetErrorMsg();
    ASSERT_EQ(printed, 0) << foreignMgr_->GetLastError()->GetErrorMsg();
    ASSERT_EQ(updated, 0) << foreignMgr_->GetLastError()->GetErrorMsg();
    std::ifstream in(winsys::LogFilePath("Tollbury"), std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* hook : {"DoBeforeSaveObject", "DoAfterSaveObject", "DoFilterNsr", "DoSetPrintParams",
                             "DoUpdateTaxItemBasicData"}) {
        // Names the hook in a failure message, since the same two checks run for each of them.
        SCOPED_TRACE(hook);
        const std::string name = std::string("TTaxWJRYGZXJManager.") + hook;
        // The line end is part of the searched text, so a longer name with the same beginning
        // doesn't count. The whole log is searched, so the order of entry and exit isn't checked.
        EXPECT_NE(log.find("Enter " + name + "\n"), std::string::npos);
        EXPECT_NE(log.find("Leave " + name + "\n"), std::string::npos);
    }
}

TEST_F(WageForeignManagerTest, FailingVoucherRemovalFailsTheDelete) {
    svc::Ref<WageFailingVouchers> failing(new WageFailingVouchers());
    // Registered after SetUp has saved the row, so only the deletion meets the failing manager.
    // The cast picks the interface that belongs to the id, because the class has more than one
    // base.
    factory_->RegisterService(svc::ICqwjrPzxxManager::kIID, static_cast<svc::ICqwjrPzxxManager*>(failing.get()));
    EXPECT_NE(Save(foreignMgr_, row_.get(), "DELETE"), 0);
    // The voucher manager's own text has to come through unchanged as the wage manager's error.
    EXPECT_EQ(foreignMgr_->GetLastError()->GetErrorMsg(), "凭证信息删除失败。");
    EXPECT_EQ(Rows(), "1");  // the whole save rolled back
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM CQWJRPZXXB"), "1");
}

// The list and the export show 是否有固定住所 as the yes/no dictionary's
// text, and an import takes that text (or the number) back.
TEST_F(WageForeignManagerTest, AFixedResidenceShowsAsYesOrNoAndIsTakenBackFromEither) {
    auto cols = foreignMgr_->GetColumnInfos();
    // The column is looked up by its property, so the test doesn't depend on the column order of
    // the list.
    const int index = cols->IndexOfPropName("SFYZS");
    ASSERT_GE(index, 0);
    // typed is what an import cell holds, stored the raw property value expected from it, and
    // shown the text that the list gives back: both "是" and "1" are stored as "1" and shown as
    // "是".
    struct Case {
        const char* typed;
        const char* stored;
        const char* shown;
    } cases[] = {{"是", "1", "是"}, {"否", "0", "否"}, {"1", "1", "是"}, {"0", "0", "否"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The property is first set to the opposite value, so that a SetValueByColumn that changes
        // nothing can't pass.
        row_->SetPropTextByName("SFYZS", c.stored[0] == '1' ? "0" : "1");
        foreignMgr_->SetValueByColumn(row_.get(), index, c.typed);
        EXPECT_EQ(row_->GetPropTextByName("SFYZS"), c.stored);
        EXPECT_EQ(foreignMgr_->GetTextByColumn(row_.get(), index), c.shown);
    }
}

}  // namespace
}  // namespace tallytest
