// The bonus, compensation, allowance and specific-industry rows and their
// managers against a withholding database: keys, the month's wage figures,
// one bonus a year, queries scoped to the current agent, rules that never
// change the row, and the reports of zero-income generation.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "contracts/services/deduction_managers.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "platform/winsys/log.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/bonus_item.h"
#include "subapp/services/tallyforge/bonus_manager.h"
#include "subapp/services/tallyforge/compensation_item.h"
#include "subapp/services/tallyforge/compensation_manager.h"
#include "subapp/services/tallyforge/early_retire_item.h"
#include "subapp/services/tallyforge/industry_wage_item.h"
#include "subapp/services/tallyforge/industry_wage_manager.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"

namespace tallytest {

// Stand-in of the pension-insurance manager of the deductions module: 1,000
// a month for "SB0603"; for "SB0611" the smaller of 12,000 and 6 % of the income.
class TBonusSyylbxStandIn final : public svcbase::TBusinessObject, public virtual svc::ISYYLBXManager {
    SVC_CLASS(TBonusSyylbxStandIn, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ISYYLBXManager)
public:
    // The limit depends only on the report code and the income; the flag and the other two amounts
    // are ignored. For "SB0611" an income of 100,000 gives 6,000, and from 200,000 upward the
    // fixed 12,000 applies. Rounding to two decimals comes before the comparison.
    winsys::Currency GetSyylbxSx(const std::string& report, bool, winsys::Currency income, winsys::Currency,
                                 winsys::Currency) override {
        if (report != "SB0611") return winsys::Currency::FromInt(1000);
        winsys::Currency six = income.Mul(*winsys::Currency::Parse("0.06")).RoundTo(2, winsys::Rounding::HalfUp);
        return winsys::Currency::Min(winsys::Currency::FromInt(12000), six);
    }
};
inline const svcbase::PropList& TBonusSyylbxStandIn::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }

namespace {

using tallyforge::TTaxItemQNYCXJJ;
using winsys::Currency;

// The parse result is dereferenced without a check, so pass only valid decimal literals.
Currency BC(const char* text) { return *Currency::Parse(text); }

// Fixture for all tests below: it adds the pension-insurance service to the factory and gives
// helpers for reading a taxpayer and planting a bonus row.
class BonusManagerTest : public TallyDbTest {
protected:
    void SetUp() override {
        TallyDbTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so control still returns
        // here. Without this check the registration would go on after a failed setup.
        if (HasFatalFailure()) return;
        auto* standIn = new TBonusSyylbxStandIn();
        // The class has several bases, so the cast picks the interface pointer that the factory is
        // to hold under this id.
        factory_->RegisterService(svc::ISYYLBXManager::kIID, static_cast<svc::IInterface*>(standIn));
    }
    // Looks up a taxpayer through the shared manager. It is cleared and initialised on each call
    // so that persons the test has just added are seen. The reference stays empty when the id is
    // not found, so callers must test it before use.
    svc::Ref<svc::INsrItem> Nsr(const std::string& nsrid) {
        auto m = nsraccess::TaxNsrManager();
        m->Clear();
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot
        // be used in a function that returns one.
        EXPECT_EQ(m->Init(0, nullptr), 0) << m->GetLastError()->GetErrorMsg();
        svc::Ref<svc::INsrItem> nsr;
        m->GetNsrItemByNsrid(nsrid, nsr);
        return nsr;
    }
    // Plants a bare annual-bonus row without amounts, which is enough for the checks on keys,
    // months and duplicates. The agent is a parameter so that a test can also plant rows the
    // current agent must not see.
    void AddBonusRow(int agent, const std::string& nsrid, const std::string& month) {
        Exec("INSERT INTO QNYCXSR(KJYWRID, NSRID, SDXM, SDYF, CBBZ) VALUES(?, ?, '0103', ?, 0)",
             {int64_t(agent), nsrid, month});
    }
};

// The rate follows from a twelfth of the bonus. 36,000 / 12 = 3,000 is still in the 3 % band:
// 1,080. 36,012 / 12 = 3,001 falls into the 10 % band: 3,601.2 less 210 is 3,391.2. In the third
// case the wage of 3,000 is 2,000 short of its 5,000 deduction, so 34,000 is taxed at 3 %: 1,020.
TEST_F(BonusManagerTest, AnnualBonusItemComputesThroughTheBurdenModeDispatcher) {
    struct {
        const char *sreCj, *dygz, *dygzjcfy, *fykcbz, *ynssde, *ynse;
        int sl;
    } cases[] = {
        {"36000", "0", "0", "0", "36000", "1080", 3},
        {"36012", "0", "0", "0", "36012", "3391.2", 10},
        {"36000", "3000", "5000", "5000", "34000", "1020", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sreCj);
        // A new item for each case, so no figure of the previous case can carry over.
        svc::Ref<TTaxItemQNYCXJJ> item(new TTaxItemQNYCXJJ());
        item->SDYF = "201812";
        item->SRE_CJ = BC(c.sreCj);
        item->DYGZ = BC(c.dygz);
        item->DYGZJCFY = BC(c.dygzjcfy);
        item->FYKCBZ = BC(c.fykcbz);
        ASSERT_EQ(item->CalcTax(""), 0) << item->GetLastError()->GetErrorMsg();
        EXPECT_EQ(item->YNSSDE, BC(c.ynssde));
        // The rate is held as a whole percentage, 3 or 10, not as a fraction.
        EXPECT_EQ(item->SL, Currency::FromInt(c.sl));
        EXPECT_EQ(item->YNSE, BC(c.ynse));
        // Nothing that would reduce the tax is entered, so the tax payable equals the computed
        // tax.
        EXPECT_EQ(item->SJYNSE, BC(c.ynse));
    }
}

TEST_F(BonusManagerTest, AnnualBonusItemRecordsAFormulaThatDoesNotAnswer) {
    svc::Ref<TTaxItemQNYCXJJ> item(new TTaxItemQNYCXJJ());
    // A month for which the formula query is expected to give no answer. The amount itself is
    // valid, so only the month can make the computation fail.
    item->SDYF = "199312";
    item->SRE_CJ = BC("36000");
    EXPECT_EQ(item->CalcTax(""), -1);
    // Only a part of the message is compared, so its remaining text may vary.
    EXPECT_NE(item->GetLastError()->GetErrorMsg().find("计税公式查询失败"), std::string::npos);
    EXPECT_EQ(item->YNSE, Currency());
}

TEST_F(BonusManagerTest, AnnualBonusKeyIsTheYearOfTheIncomeMonth) {
    // Builds the key from nothing but the taxpayer and the income month, the two inputs that vary
    // between rows of this income item.
    auto key = [](const char* month) {
        svc::Ref<TTaxItemQNYCXJJ> item(new TTaxItemQNYCXJJ());
        item->SetNSRID("1001");
        item->SDYF = month;
        return item->GetUniqueKey();
    };
    // The parts are taxpayer, income item, first day and last day of the year. March and November
    // 2018 therefore share one key, while December 2018 and January 2019 differ although the
    // months are adjacent.
    EXPECT_EQ(key("201803"), "1001_0103_20180101_20181231");
    EXPECT_EQ(key("201811"), key("201803"));
    EXPECT_NE(key("201812"), key("201901"));
}

TEST_F(BonusManagerTest, AnnualBonusUpdateBasicDataClearsFiguresAndNeedsAWageRow) {
    svc::Ref<TTaxItemQNYCXJJ> item(new TTaxItemQNYCXJJ());
    item->XM = "张三";
    item->ZZHM = "110101199001011234";
    // Old figures are put in first, so that the zeros expected below prove they were cleared and
    // not merely never set.
    item->DYGZ = BC("3000");
    item->FYKCBZ = BC("5000");
    auto empty = tallyforge::tim::NewTaxItems("ZCGZXJMXB");
    // The list holds no wage row for this person, so the update fails. The name and certificate
    // number set above are used to build the message.
    EXPECT_EQ(item->UpdateBasicData(empty.get(), "正常工资薪金"), -1);
    EXPECT_EQ(item->GetLastError()->GetErrorCode(), 2002036);
    EXPECT_EQ(item->GetLastError()->GetErrorMsg(), "纳税人[张三]证照号码[110101199001011234]的[正常工资薪金]相关信息不存在。");
    // The figures are gone even though the call failed, so a wage from an earlier lookup cannot
    // enter a later computation.
    EXPECT_EQ(item->DYGZ, Currency());
    EXPECT_EQ(item->FYKCBZ, Currency());
}

TEST_F(BonusManagerTest, AnnualBonusOncePerYearForTheCurrentAgentOnly) {
    AddThreePersons();
    AddBonusRow(kAgent, "1001", "201803");
    AddBonusRow(8, "1002", "201803");  // another company's row
    // The working month differs from the stored row's month but lies in the same year, so a
    // refusal shows that the check goes by year.
    SetMonth("201811");
    svc::Ref<tallyforge::TTaxQNYCXJJManager> mgr(new tallyforge::TTaxQNYCXJJManager());
    struct {
        const char* nsrid;
        const char* saveType;
        // Taxpayer 1001 already has a row in the year: a new one is refused, while an update of it
        // passes. The row of 1002 belongs to agent 8 and does not count, and 1003 has none.
        int result;
    } cases[] = {{"1001", "INSERT", -1}, {"1001", "UPDATE", 0}, {"1002", "INSERT", 0}, {"1003", "INSERT", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.nsrid) + c.saveType);
        svc::Ref<TTaxItemQNYCXJJ> item(new TTaxItemQNYCXJJ());
        item->SetNSRID(c.nsrid);
        item->XM = "张三";
        item->ZZHM = "110101199001011234";
        // The save type reaches the check as a tag on the item; it is all that separates the first
        // two cases.
        item->SetTagParam("SAVETYPE", c.saveType);
        std::string prop;
        EXPECT_EQ(mgr->DoVerifyObject(item.get(), prop, ""), c.result);
        if (c.result < 0) {
            EXPECT_EQ(mgr->GetLastError()->GetErrorCode(), 2002058);
            // The message names the month of the row already stored, March, and not the working
            // month November.
            EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(),
                      "纳税人[张三]证照号码[110101199001011234]在[2018]年[03]月已填写[" + mgr->GetSDXMName() + "]信息。");
        }
    }
}

TEST_F(BonusManagerTest, AnnualBonusMonthListCoversTheCurrentAgentOnly) {
    svc::Ref<tallyforge::TTaxQNYCXJJManager> mgr(new tallyforge::TTaxQNYCXJJManager());
    // With no rows the list is an empty string and not an error.
    EXPECT_EQ(mgr->GetQNYCXJJSDYFList(), "");
    AddBonusRow(kAgent, "1001", "201812");
    AddBonusRow(kAgent, "1002", "201803");
    AddBonusRow(kAgent, "1003", "201803");
    AddBonusRow(8, "1004", "201701");
    // Each month appears once, in ascending order, with a line break between entries and none at
    // the end. The rows were added with December first, and agent 8's 201701 would stand at the
    // front if it were let in.
    EXPECT_EQ(mgr->GetQNYCXJJSDYFList(), "201803\r\n201812");
}

TEST_F(BonusManagerTest, SaveFiltersKeyRowsAsTheItemsDo) {
    // An annual bonus by the year, the monthly rows by the month.
    Exec("INSERT INTO QNYCXSR(KJYWRID, NSRID, SDXM, SDYF, CBBZ) VALUES(?, '123', '0103', '201812', 0)", {int64_t(kAgent)});
    Exec("INSERT INTO TQTXBTB(KJYWRID, NSRID, SDXM, SDYF, CBBZ) VALUES(?, '123', '0111', '201812', 0)", {int64_t(kAgent)});
    // Another agent's row; its key must not turn up in the allowance filter.
    Exec("INSERT INTO TQTXBTB(KJYWRID, NSRID, SDXM, SDYF, CBBZ) VALUES(8, '124', '0111', '201812', 0)");
    svc::Ref<tallyforge::TTaxQNYCXJJManager> bonus(new tallyforge::TTaxQNYCXJJManager());
    tallyforge::TKeyList keys;
    ASSERT_EQ(bonus->CreateSaveFilter(keys, nullptr, ""), 0);
    EXPECT_EQ(keys, tallyforge::TKeyList({"123_0103_20180101_20181231"}));
    svc::Ref<tallyforge::TTaxTQTXYCXBTManager> allowance(new tallyforge::TTaxTQTXYCXBTManager());
    ASSERT_EQ(allowance->CreateSaveFilter(keys, nullptr, ""), 0);
    // The same list is passed again and must hold only the allowance key, so the filter replaces
    // earlier contents instead of adding to them.
    EXPECT_EQ(keys, tallyforge::TKeyList({"123_0111_20181201_20181231"}));
    svc::Ref<tallyforge::TTaxItemTQTXYCXBT> item(new tallyforge::TTaxItemTQTXYCXBT());
    item->SetNSRID("123");
    item->SDYF = "201812";
    // The item must build exactly the text the filter built from the stored row. If the two
    // differed, a save could not recognise the row as already present.
    EXPECT_EQ(item->GetUniqueKey(), "123_0111_20181201_20181231");
}

TEST_F(BonusManagerTest, InternalRetireOncePerIncomeYear) {
    AddThreePersons();
    Exec("INSERT INTO NTBCB(KJYWRID, NSRID, SDXM, SDYF, CBBZ) VALUES(?, '1001', '0107', '201803', 0)", {int64_t(kAgent)});
    Exec("INSERT INTO NTBCB(KJYWRID, NSRID, SDXM, SDYF, CBBZ) VALUES(?, '1002', '0107', '201712', 0)", {int64_t(kAgent)});
    svc::Ref<tallyforge::TTaxNTYCXBCManager> mgr(new tallyforge::TTaxNTYCXBCManager());
    // Taxpayer 1001 has a row from March 2018 and is refused; 1002 has one from December 2017 and
    // passes, only one month outside the year.
    for (const char* nsrid : {"1001", "1002"}) {
        svc::Ref<tallyforge::TTaxItemNTYCXBC> item(new tallyforge::TTaxItemNTYCXBC());
        item->SetNSRID(nsrid);
        item->XM = "张三";
        item->ZZHM = "Z1";
        item->SetTagParam("SAVETYPE", "INSERT");
        std::string prop;
        int r = mgr->DoVerifyObject(item.get(), prop, "");
        if (std::string(nsrid) == "1001") {
            EXPECT_EQ(r, -1);
            EXPECT_EQ(mgr->GetLastError()->GetErrorCode(), 2002044);
            EXPECT_EQ(mgr->GetLastError()->GetErrorMsg(),
                      "纳税人[张三]证照号码[Z1]当前所得年度[2018]已经存在[" + mgr->GetSDXMName() + "]信息。");
        } else {
            EXPECT_EQ(r, 0);  // last year's row does not count
        }
    }
}

// The compensation and allowance managers print with their own templates
// and trace the hook's entry and exit.
TEST_F(BonusManagerTest, CompensationAndAllowancePrintParametersNameTheirTemplatesAndTrace) {
    svc::Ref<tallyforge::TTaxNTYCXBCManager> internal(new tallyforge::TTaxNTYCXBCManager());
    svc::Ref<tallyforge::TTaxJCLDHTYCXBCManager> termination(new tallyforge::TTaxJCLDHTYCXBCManager());
    svc::Ref<tallyforge::TTaxTQTXYCXBTManager> allowance(new tallyforge::TTaxTQTXYCXBTManager());
    const struct {
        // Plain pointers; the references declared above keep the managers alive for the whole
        // loop.
        tallyforge::TTaxItemManager* mgr;
        const char* trace;
        const char* file;
    } cases[] = {
        {internal.get(), "TTaxNTYCXBCManager.DoSetPrintParams", "rpt_ntycxbc.xml"},
        {termination.get(), "TTaxJCLDHTYCXBCManager.DoSetPrintParams", "rpt_jchtycxbc.xml"},
        {allowance.get(), "TTaxTQTXYCXBTManager.DoSetPrintParams", "rpt_tqtx.xml"},
    };
    const std::string reports = globalvars::GetSubAppInfo()->GetReportsPath();
    auto debugger = svcbase::GetDebugger();
    ASSERT_TRUE(debugger);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        std::vector<std::string> params;
        std::string printer, second, templ;
        debugger->SetDebugOn(true);
        const int r = c.mgr->DoSetPrintParams(nullptr, params, 0, printer, second, templ);
        // Tracing is switched off before the first assertion, so a fatal failure cannot leave it
        // on for later tests.
        debugger->SetDebugOn(false);
        ASSERT_EQ(r, 0) << c.mgr->GetLastError()->GetErrorMsg();
        // The definition file differs for each manager, while the page layout is the same for all
        // three.
        EXPECT_EQ(second, reports + c.file) << "the definition";
        EXPECT_EQ(templ, reports + "Taxreport.rav") << "the income lists' page layout";
        std::ifstream in(winsys::LogFilePath("Tollbury"), std::ios::binary);
        // The iterators read the whole file, white space included. The extra parentheses keep the
        // line from being parsed as a function declaration. The log is searched as a whole on each
        // pass, so the class name in the trace text is what tells the managers apart.
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(log.find(std::string("Enter ") + c.trace), std::string::npos);
        EXPECT_NE(log.find(std::string("Leave ") + c.trace), std::string::npos);
    }
}

// Three persons cover the filters: an employee, a non-employee and a foreign employee. The
// ordinary bonus wants an employee, the foreign bonus wants a foreigner, internal retirement
// refuses the foreigner and termination accepts the same person.
TEST_F(BonusManagerTest, TaxpayerFiltersOfTheFamily) {
    AddPerson({"2001", "1", "110101199001011234", "雇员"});
    AddPerson({"2002", "1", "110101199001021234", "非雇员"}, 0, 0);
    AddPerson({"2003", "3", "E1234567", "境外雇员", kAgent, "840", 1});
    svc::Ref<tallyforge::TTaxQNYCXJJManager> bonus(new tallyforge::TTaxQNYCXJJManager());
    svc::Ref<tallyforge::TTaxWJRYSYJJManager> foreign(new tallyforge::TTaxWJRYSYJJManager());
    svc::Ref<tallyforge::TTaxNTYCXBCManager> internal(new tallyforge::TTaxNTYCXBCManager());
    svc::Ref<tallyforge::TTaxJCLDHTYCXBCManager> termination(new tallyforge::TTaxJCLDHTYCXBCManager());
    svc::Ref<tallyforge::TTaxTDHYManager> industry(new tallyforge::TTaxTDHYManager());
    struct {
        tallyforge::TTaxItemManager* mgr;
        const char* nsrid;
        int code;        // 0: passes
        const char* field;
    } cases[] = {
        {bonus.get(), "2001", 0, ""},
        {bonus.get(), "2002", 2002027, "SFGY"},
        {foreign.get(), "2001", 2002033, ""},
        {foreign.get(), "2003", 0, ""},
        {internal.get(), "2003", 2002034, ""},
        {termination.get(), "2003", 0, ""},
        {industry.get(), "2001", 2002057, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mgr->GetCaption()) + " " + c.nsrid);
        auto nsr = Nsr(c.nsrid);
        ASSERT_TRUE(nsr);
        std::string field;
        int r = c.mgr->DoFilterNsr(nsr.get(), field, "");
        EXPECT_EQ(r, c.code == 0 ? 0 : -1);
        if (c.code) EXPECT_EQ(c.mgr->GetLastError()->GetErrorCode(), c.code);
        // The field is filled only where the refusal can be tied to one input, here the employee
        // flag. Otherwise it stays empty, also after other refusals.
        EXPECT_EQ(field, c.field);
    }
}

TEST_F(BonusManagerTest, TerminationWithoutTaxpayerFailsWithARecordedReason) {
    svc::Ref<tallyforge::TTaxItemJCLDHTYCXBC> item(new tallyforge::TTaxItemJCLDHTYCXBC());
    // An id is given but no such person was added. The month, amount and years are filled in, so
    // the missing taxpayer is the only reason for the failure.
    item->SetNSRID("9999");
    item->XM = "无此人";
    item->ZZHM = "X9";
    item->SDYF = "201812";
    item->SRE_CJ = BC("100000");
    item->SJGZNXS = BC("2");
    EXPECT_EQ(item->CalcTax(""), -1);
    EXPECT_EQ(item->GetLastError()->GetErrorMsg(), "纳税人[无此人]证照号码[X9]的纳税人信息不存在，无法计算税款。");
}

// A new row, before a person or an amount is entered, computes to nothing.
TEST_F(BonusManagerTest, TerminationWithoutTaxpayerOrCompensationComputesToNothing) {
    svc::Ref<tallyforge::TTaxItemJCLDHTYCXBC> item(new tallyforge::TTaxItemJCLDHTYCXBC());
    item->SDYF = "201812";
    // Unlike an id that cannot be found, an id not yet entered is no error: the result is 0 and
    // both tax figures are zero.
    EXPECT_EQ(item->CalcTax(""), 0) << item->GetLastError()->GetErrorMsg();
    EXPECT_EQ(item->YNSE, BC("0"));
    EXPECT_EQ(item->SJYNSE, BC("0"));
}

// In the tax-management mode a housing fund above the ceiling is reported,
// the row keeps what was entered and the tax deducts only the ceiling.
TEST_F(BonusManagerTest, InternalRetireVerifyLeavesTheHousingFundAsEntered) {
    globalvars::GetSysConfig()->SetCheckZFGJJSX(true);
    SetAverageWage("6000");
    basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "97");  // the tax-management edition
    // Confirms that the parameter set above has taken effect, since the expected warning belongs
    // to this mode.
    ASSERT_TRUE(globalvars::GetSubAppInfo()->GetSFNSGLRJ());
    Currency ceiling = svcbase::GetZHCSCodeDict()->GetZYKCGJJBySDYF("201812").RoundTo(2, winsys::Rounding::HalfUp);
    // The ceiling is 36 % of the average wage: 6,000 x 3 x 12 % = 2,160. Fixing it here keeps the
    // comparisons below from passing with a ceiling of zero.
    ASSERT_EQ(ceiling, BC("2160"));
    svc::Ref<tallyforge::TTaxItemNTYCXBC> item(new tallyforge::TTaxItemNTYCXBC());
    item->SDYF = "201812";
    item->SRE_CJ = BC("100000");
    item->FTYFS = 12;
    item->FYKCBZ = BC("5000");
    // 3,160 is entered, 1,000 above the ceiling, so the entered and the deducted amount can be
    // told apart.
    item->ZFGJJ = ceiling + BC("1000");
    ASSERT_EQ(item->CalcTax(""), 0) << item->GetLastError()->GetErrorMsg();
    EXPECT_EQ(item->ZYKCZFGJJ, ceiling);
    // No other deduction is entered, so the total equals the capped housing fund.
    EXPECT_EQ(item->SQKCXMHJ, ceiling);
    std::string field;
    // The answer is 1, neither 0 for a pass nor the -1 used for failures: the excess is reported
    // with its field and a message that the ceiling will be deducted.
    EXPECT_EQ(item->Verify(field, ""), 1) << item->GetLastError()->GetErrorMsg();
    EXPECT_EQ(field, "ZFGJJ");
    EXPECT_NE(item->GetLastError()->GetErrorMsg().find("系统将按照上限值为您扣除"), std::string::npos);
    // Neither the computation nor the check has written the ceiling back; the field still holds
    // 3,160.
    EXPECT_EQ(item->ZFGJJ, ceiling + BC("1000"));
}

TEST_F(BonusManagerTest, IndustrySettlementYearAndZeroDataReport) {
    // March still belongs to the settlement of the year before, while December belongs to its own
    // year.
    EXPECT_EQ(tallyforge::GetQsYear("202003"), "2019");
    EXPECT_EQ(tallyforge::GetQsYear("201912"), "2019");
    EXPECT_EQ(tallyforge::GetQsYear("202012"), "2020");
    svc::Ref<tallyforge::TTaxTDHYManager> mgr(new tallyforge::TTaxTDHYManager());
    std::string rule(51, '=');
    EXPECT_EQ(mgr->GetZeroSRResultText("", 3, 0),
              rule + "\r\n特定行业工资薪金 上年工资薪金数据汇总结果：\r\n" + rule + "\r\n\r\n" + rule + "\r\n成功生成【3】位纳税人特定行业工资薪金数据。");
    // The second number is the total and the third the failures, so 3 and 1 report 2 successes.
    // The reasons follow the rule line as they were passed in.
    EXPECT_NE(mgr->GetZeroSRResultText("甲失败", 3, 1).find("成功生成【2】位纳税人特定行业工资薪金数据，【1】位生成失败，\r\n失败原因如下：\r\n" + rule + "\r\n甲失败"),
              std::string::npos);
}

TEST_F(BonusManagerTest, AnnualBonusZeroIncomeReportCountsGeneratedAndRefused) {
    svc::Ref<tallyforge::TTaxQNYCXJJManager> mgr(new tallyforge::TTaxQNYCXJJManager());
    EXPECT_EQ(mgr->GetZeroSRResultText("", 10, 0), "系统已根据纳税人基本信息生成了[2018年12月]的0奖金数据，共[10]条。");
    // The count reported is the total less the refused: 10 - 2 = 8.
    std::string text = mgr->GetZeroSRResultText("甲\r\n乙\r\n", 10, 2);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // text begins with the given words.
    EXPECT_EQ(text.rfind("系统已根据纳税人基本信息生成了[2018年12月]的0奖金数据，共[8]条。\r\n另有2个纳税人已在历史月份填写了[全年一次性奖金收入]信息", 0), 0u);
    EXPECT_NE(text.find(std::string(51, '=') + "\r\n甲\r\n乙\r\n"), std::string::npos);
}

TEST_F(BonusManagerTest, AnnualBonusCachesServeImportAndAreDroppedAfterwards) {
    AddThreePersons();
    // Only 1001 gets a wage row. Its total of 5,200 includes 200 of other deductions, which must
    // not show up in the wage deduction expected below.
    Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDXM, SDYF, SRE, MSXMHJ, ZYKCJZE, FYKCBZ, CBBZ) "
         "VALUES(?, '1001', '0101', '201812', 3000, 5200, 200, 5000, 0)",
         {int64_t(kAgent)});
    AddBonusRow(kAgent, "1002", "201805");
    svc::Ref<tallyforge::TTaxQNYCXJJManager> mgr(new tallyforge::TTaxQNYCXJJManager());
    std::string message;
    // Fills the caches, so the rows have to be in the database before this call.
    ASSERT_EQ(mgr->DoBeforeImport(message, nullptr), 0) << mgr->GetLastError()->GetErrorMsg();
    EXPECT_TRUE(mgr->CacheInForce());
    svc::Ref<TTaxItemQNYCXJJ> item(new TTaxItemQNYCXJJ());
    item->SetNSRID("1001");
    ASSERT_EQ(mgr->DoUpdateTaxItemBasicDataEx(item.get(), nullptr, 0), 0);
    EXPECT_EQ(item->DYGZ, BC("3000"));
    EXPECT_EQ(item->DYGZJCFY, BC("5000"));
    EXPECT_EQ(item->FYKCBZ, BC("5000"));
    item->SetNSRID("1003");
    // Taxpayer 1003 has no wage row, and the cached lookup reports this with the same code as the
    // item's own update.
    EXPECT_EQ(mgr->DoUpdateTaxItemBasicDataEx(item.get(), nullptr, 0), -1);
    EXPECT_EQ(mgr->GetLastError()->GetErrorCode(), 2002036);
    item->SetNSRID("1002");
    std::string prop;
    // The duplicate check works during the import too and finds the May row of 1002, whose month
    // the message names.
    EXPECT_EQ(mgr->DoVerifyObject(item.get(), prop, ""), -1);
    EXPECT_NE(mgr->GetLastError()->GetErrorMsg().find("[2018]年[05]月"), std::string::npos);
    ASSERT_EQ(mgr->DoAfterImport(message, nullptr), 0);
    // The caches must end with the import; kept longer, they would hide rows saved since they were
    // filled.
    EXPECT_FALSE(mgr->CacheInForce());
}

// The shipped columns let the manager save the year's row; saving it again
// in another month of the year as "INSERT" updates the same row.
TEST_F(BonusManagerTest, AnnualBonusManagerSavesOneRowPerTaxpayerAndYear) {
    AddThreePersons();
    SetMonth("201812");
    svc::Ref<tallyforge::TTaxQNYCXJJManager> mgr(new tallyforge::TTaxQNYCXJJManager());
    ASSERT_EQ(mgr->Init(0), 0) << mgr->GetLastError()->GetErrorMsg();
    svc::Ref<svc::ITaxItem> item;
    ASSERT_EQ(mgr->NewTaxItem(item, "0103"), 0) << mgr->GetLastError()->GetErrorMsg();
    ASSERT_EQ(mgr->UpdateNsrInfo("1001", item.get(), true), 0) << mgr->GetLastError()->GetErrorMsg();
    // A second interface of the same object: amounts set through either pointer land in the same
    // row.
    auto bonus = svc::QueryIntf<svc::ITaxItemQNYCXJJ>(item);
    ASSERT_TRUE(bonus);
    item->SetSRE_CJ(BC("36000"));
    bonus->SetDYGZ(BC("3000"));
    bonus->SetDYGZJCFY(BC("5000"));
    item->SetFYKCBZ(BC("5000"));
    // The computation must come before the save, which is expected to store these results: 36,000
    // + 3,000 - 5,000 = 34,000, taxed at 3 % to 1,020, with 2,000 as the unused wage deduction.
    ASSERT_EQ(item->CalcTax(""), 0) << item->GetLastError()->GetErrorMsg();
    auto items = mgr->CreateTaxItems();
    items->AddTaxItem(item.get());
    ASSERT_EQ(mgr->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0) << mgr->GetLastError()->GetErrorMsg();
    // Adding 0.0 makes the query answer a number, so the comparison does not depend on how the
    // decimals were stored.
    EXPECT_EQ(Scalar("SELECT YNSE + 0.0 FROM QNYCXSR WHERE KJYWRID=? AND NSRID='1001'", {int64_t(kAgent)}), "1020");
    EXPECT_EQ(Scalar("SELECT YGZXJSDYJCFYECE + 0.0 FROM QNYCXSR WHERE KJYWRID=? AND NSRID='1001'", {int64_t(kAgent)}),
              "2000");
    // The wage rises: E is 0 and the tax 1,080.
    bonus->SetDYGZ(BC("6000"));
    ASSERT_EQ(item->CalcTax(""), 0);
    // The list still refers to the same item, so the recomputed figures are what this second save
    // writes.
    ASSERT_EQ(mgr->SaveObjects(items.get(), "SAVETYPE=INSERT;", nullptr), 0) << mgr->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM QNYCXSR WHERE KJYWRID=?", {int64_t(kAgent)}), "1");
    EXPECT_EQ(Scalar("SELECT YNSE + 0.0 FROM QNYCXSR WHERE KJYWRID=? AND NSRID='1001'", {int64_t(kAgent)}), "1080");
}

// Only the employee-bears-the-tax mode has a computation for these rows:
// any other mode answers 0 and leaves the row as it was.
TEST_F(BonusManagerTest, CompensationAllowanceAndIndustryRowsComputeOnlyModeZero) {
    // Held by their common base class, so one loop can run the same checks on all four kinds of
    // row.
    std::vector<svc::Ref<tallyforge::TBonusFamilyItem>> rows{
        svc::Ref<tallyforge::TBonusFamilyItem>(new tallyforge::TTaxItemNTYCXBC()),
        svc::Ref<tallyforge::TBonusFamilyItem>(new tallyforge::TTaxItemJCLDHTYCXBC()),
        svc::Ref<tallyforge::TBonusFamilyItem>(new tallyforge::TTaxItemTDHY()),
        svc::Ref<tallyforge::TBonusFamilyItem>(new tallyforge::TTaxItemTQTXYCXBT())};
    for (auto& row : rows) {
        for (int mode = 1; mode <= 6; ++mode) {
            SCOPED_TRACE(std::string(row->ClassName()) + " " + std::to_string(mode));
            row->SDYF = "201812";
            row->SKFDFS = mode;
            row->SRE_CJ = BC("100000");
            // An arbitrary mark: if a mode computed or cleared the tax, the 7 would be gone.
            row->YNSE = BC("7");
            EXPECT_EQ(row->CalcTax(""), 0);
            EXPECT_EQ(row->YNSE, BC("7"));
            // The income derived from the entered 100,000 also stays zero. The row is reused for
            // all six modes, so a value written by one of them would show here.
            EXPECT_EQ(row->SRE, Currency());
        }
    }
}

}  // namespace
}  // namespace tallytest
