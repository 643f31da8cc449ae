// The specific-industry wage manager (0106). Statements are scoped to the
// current agent and bound.
#include "subapp/services/tallyforge/industry_wage_manager.h"

#include <exception>

#include "contracts/services/column_info.h"
#include "contracts/services/declare_info.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/tax_query_condition.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/bonus_item.h"
#include "subapp/services/tallyforge/bonus_manager.h"
#include "subapp/services/tallyforge/industry_wage_item.h"
#include "subapp/services/tallyforge/tax_host.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/tax_item_registry.h"

namespace tallyforge {

namespace {

// Registers code 0106 and creates, fills, filters and checks the yearly settlement rows. GetQsYear
// turns the income month into the settled year, which sets the dates of a new row and the period
// of the wage and bonus queries. DoUpdateTaxItemBasicData sums that year's wages and 0103 bonuses
// into the row and recalculates it; DoVerifyObject refuses a row whose period is already entered
// under another month or whose income is zero. Failures are reported through the shared LastError
// together with a return of -1.
TaxItemFamily<TTaxItemTDHY, TTaxTDHYManager> gIndustryFamilyTDHY("0106");

std::string IndustryDateText(double day) { return svcbase::FormatDateTime("yyyy-mm-dd", day); }

}  // namespace

// December settles its own year and the other months settle the year before: "201812" and "201903"
// both give "2018". Text shorter than six characters gives an empty year.
std::string GetQsYear(const std::string& month) {
    if (month.size() < 6) return {};
    if (month.substr(4, 2) == "12") return month.substr(0, 4);
    return GetPrevYear(month.substr(0, 4));
}

// The managers publish no columns of their own.
const svcbase::PropList& TTaxTDHYManager::StaticProps() { return TTaxItemManager::StaticProps(); }

TTaxTDHYManager::TTaxTDHYManager() {
    ItemClass = svc::ClassOf<TTaxItemTDHY>();
    SDXMList = {"0106"};
}

std::string TTaxTDHYManager::GetSDXMName() { return BonusSDXMName("0106"); }

// In the SDXM column the row shows the name of the ordinary wage item, 0102 or 0101 depending on
// the taxpayer's GetSFJWRY, instead of its own 0106. The base text stays for other columns and
// when the taxpayer is missing.
std::string TTaxTDHYManager::GetTextByColumn(svc::ITaxItem* item, int column) {
    std::string text = TTaxItemManager::GetTextByColumn(item, column);
    auto c = ColumnInfos ? ColumnInfos->GetItem(column) : svc::Ref<svc::IColumnInfo>();
    if (!c || !item || winsys::AsciiUpper(c->GetPropName()) != "SDXM") return text;
    auto nsr = item->GetNsrItem();
    if (!nsr) return text;
    return BonusSDXMName(nsr->GetSFJWRY() ? "0102" : "0101");
}

// The base call must come first, because the loop looks the columns up in ColumnInfos. The period
// dates are part of the unique set and the income month is not added here, which suits a row that
// stands for a year. A missing column is thrown and ends as an error through FailWith.
int TTaxTDHYManager::DoInitColumnInfos() {
    svcbase::MethodTrace trace("TTaxTDHYManager.DoInitColumnInfos");
    try {
        int r = TTaxItemManager::DoInitColumnInfos();
        if (r != 0) return r;
        for (const char* name : {"NSRID", "SDXM", "QSRQ", "ZZRQ"}) {
            int i = ColumnInfos->IndexOfPropName(name);
            if (i < 0) throw std::runtime_error(std::string("列配置中缺少列[") + name + "]。");
            ColumnInfos->GetItem(i)->SetIsUnique(true);
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoInitColumnInfos", e);
    }
}

// The base class creates the row first, because the settled year is derived from the row's own
// SDYF. An income month of 201903 gives the period 2018-01-01 to 2018-12-31.
int TTaxTDHYManager::DoNewTaxItem(svc::Ref<svc::ITaxItem>& item, const std::string& code) {
    svcbase::MethodTrace trace("TTaxTDHYManager.DoNewTaxItem");
    try {
        if (TTaxItemManager::DoNewTaxItem(item, code) != 0 || !item) return -1;
        std::string year = GetQsYear(item->GetSDYF());
        item->SetQSRQ(svcbase::StrToDateEx(year + "-01-01"));
        item->SetZZRQ(svcbase::StrToDateEx(year + "-12-31"));
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoNewTaxItem", e);
    }
}

int TTaxTDHYManager::DoVerifyObject(svc::ITaxItem* item, std::string& propName, const std::string& params) {
    svcbase::MethodTrace trace("TTaxTDHYManager.DoVerifyObject");
    try {
        auto q = tim::Connection()->NewQuery();
        // SDYF<>? leaves the current month out, so a row saved again does not collide with itself.
        // A 2018 settlement entered in 201812 is found when the same taxpayer is entered in
        // 201901.
        if (!q->OpenSQL("SELECT SDYF FROM TSHYGZXJB WHERE KJYWRID=? AND NSRID=? AND SDYF<>? AND QSRQ=? AND ZZRQ=?",
                        {static_cast<int64_t>(CurKjywrid()), item->GetNSRID(), CurSdyf(),
                         IndustryDateText(item->GetQSRQ()), IndustryDateText(item->GetZZRQ())})) {
            LastError->SetError(2002007, "查询数据库信息失败！");
            return -1;
        }
        if (!q->Eof()) {
            std::string m = q->GetFields()->GetField(0)->AsString();
            LastError->SetError(1, "纳税人的特定行业年薪数据在[" + m.substr(0, 4) + "年" + m.substr(4, 2) + "月]已经录入！");
            return -1;
        }
        // SRE is the calculated income, not the entered SRE_CJ, so the row has to be calculated
        // before this check. It can be zero when no wages were found for the settled year and
        // nothing was entered by hand.
        if (!item->GetSRE().IsZero()) return 0;
        std::string zzlx = item->GetZZLX();
        // An unknown document type, or a missing dictionary, leaves the plain code in the message.
        if (auto dict = svcbase::GetZZLXCodeDict()) zzlx = dict->GetNameByCode(zzlx).value_or(zzlx);
        LastError->SetError(1, "姓名[" + item->GetXM() + "] 证照类型[" + zzlx + "] 证照号码[" + item->GetZZHM() +
                                   "] 上年工资薪金收入总额为0，无法自动生成数据，请根据实际收入情况自行填写特定行业工资薪金报告表。");
        return -1;
    } catch (const std::exception& e) {
        return FailWith("DoVerifyObject", e);
    }
}

int TTaxTDHYManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                      std::string& printerSettings, std::string& secondText,
                                      std::string& templateFile) {
    svcbase::MethodTrace trace("TTaxTDHYManager.DoSetPrintParams");
    int r = TTaxItemManager::DoSetPrintParams(items, params, option, printerSettings, secondText, templateFile);
    if (r != 0) return r;
    secondText = BonusTemplatePath("rpt_tshyxj.xml");
    return 0;
}

int TTaxTDHYManager::DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems*, int) {
    svcbase::MethodTrace trace("TTaxTDHYManager.DoUpdateTaxItemBasicData");
    try {
        auto row = item ? dynamic_cast<TTaxItemTDHY*>(item->GetObject()) : nullptr;
        if (!row) {
            LastError->SetError(1000003, "特定行业工资薪金数据不正确。");
            return -1;
        }
        // A row that already has income is left alone, so amounts entered by hand or filled
        // earlier are not overwritten.
        if (row->SRE_CJ.raw() > 0) return 0;
        auto service = svcbase::GetTaxService();
        auto wageManager = service ? service->GetTaxZCGZXJManager() : svc::Ref<svc::ITaxItemManager>();
        auto bonusManager = service ? service->GetTaxQNYCXJJManager() : svc::Ref<svc::ITaxItemManager>();
        std::string fail = "查询纳税人[" + item->GetXM() + "]证照号码[" + item->GetZZHM() + "]的[" + GetSDXMName() +
                           "]相关信息出错。";
        if (!wageManager || !bonusManager) {
            LastError->SetError(2002035, fail);
            return -1;
        }
        std::string year = GetQsYear(CurSdyf());
        auto condition = wageManager->CreateQueryCondition();
        auto wages = wageManager->CreateTaxItems();
        if (!condition || !wages) {
            LastError->SetError(2002035, fail);
            return -1;
        }
        condition->SetNSRID(item->GetNSRID());
        // The income-month range is emptied so that the first and last day of the settled year
        // select the rows.
        condition->SetSDYF_Q("");
        condition->SetSDYF_Z("");
        condition->SetQSRQ(svcbase::StrToDateEx(year + "-01-01"));
        condition->SetZZRQ(svcbase::StrToDateEx(year + "-12-31"));
        condition->SetPreciseQuery(true);
        if (wageManager->LoadObjects(wages.get(), true, condition.get(), nullptr) != 0) {
            LastError->SetError(2002035, fail);
            return -1;
        }
        // With no wage rows the income is left for manual entry. The method returns before the
        // bonuses are read, so a year with bonuses but no wages is not filled in.
        if (wages->GetCount() == 0) {
            row->SetTagParam("COL_READONLY", "FYKCBZ");
            row->CalcTax("");
            return 0;
        }
        row->SRE_CJ = row->YLBX = row->YLOBX = row->SYBX = row->ZFGJJ = row->QT = row->MSSD = row->SQKCXMHJ =
            row->MSXMHJ = row->FYKCBZ = row->ZYKCJZE = row->YJSE = row->JMSE = winsys::Currency();
        // Reads an amount by column name through its text, for the columns that this method does
        // not take from a getter.
        auto money = [](svc::ITaxItem* source, const char* name) {
            return tim::MoneyOf(source->GetPropTextByName(name));
        };
        for (int i = 0; i < wages->GetCount(); ++i) {
            auto w = wages->GetTaxItem(i);
            row->SRE_CJ += w->GetSRE();
            row->YLBX += money(w.get(), "YLBX");
            row->YLOBX += money(w.get(), "YLOBX");
            row->SYBX += money(w.get(), "SYBX");
            row->ZFGJJ += money(w.get(), "ZFGJJ");
            row->QTSYJKBX += money(w.get(), "QTSYJKBX");
            row->QTTXF += money(w.get(), "QTTXF");
            row->QTQTFY += money(w.get(), "QTQTFY");
            row->QTNJ += money(w.get(), "QTNJ");
            // The sums of QT and FYKCBZ are provisional: CalcIndustryWage rebuilds QT from its
            // parts and FYKCBZ from the monthly amount times the months.
            row->QT += money(w.get(), "QT");
            row->MSSD += w->GetMSSD();
            row->FYKCBZ += w->GetFYKCBZ();
            row->ZYKCJZE += w->GetZYKCJZE();
            row->JMSE += w->GetJMSE();
            // Collects the tax already accounted for in the monthly rows, which CalcIndustryWage
            // later takes off the yearly tax. With a yearly tax of 12000 and twelve months of 900,
            // YJSE is 10800 and 1200 remains due, if there is no relief or other declared tax.
            row->YJSE += w->GetSJYNSE() + w->GetYSBSE();
        }
        if (wages->GetCount() == 12) row->SetTagParam("COL_READONLY", "FYKCBZ|QSYFQ|QSYFZ");
        // The number of wage rows becomes the last settlement month. With QSYFQ at 1, nine rows
        // give months 1 to 9, and the calculation then averages over 9.
        row->QSYFZ = wages->GetCount();
        // The same condition is reused, so the bonuses are selected for the same taxpayer and year
        // as the wages; just the item code is added.
        condition->SetSDXM("0103");
        auto bonuses = bonusManager->CreateTaxItems();
        if (!bonuses || bonusManager->LoadObjects(bonuses.get(), true, condition.get(), nullptr) != 0) {
            LastError->SetError(2002035, fail);
            return -1;
        }
        // Bonuses raise the totals but not the month count, so they are spread over the wage
        // months. Twelve wages of 8000 and a bonus of 24000 give 120000, or 10000 a month before
        // deductions.
        for (int i = 0; i < bonuses->GetCount(); ++i) {
            auto b = bonuses->GetTaxItem(i);
            row->QTSYJKBX += money(b.get(), "QTSYJKBX");
            row->QTQTFY += money(b.get(), "QTQTFY");
            row->QTTXF += money(b.get(), "QTTXF");
            row->MSSD += b->GetMSSD();
            row->ZYKCJZE += b->GetZYKCJZE();
            row->JMSE += b->GetJMSE();
            row->SRE_CJ += b->GetSRE();
            row->YJSE += b->GetSJYNSE() + b->GetYSBSE();
        }
        row->SetTagParam("COL_READONLY", "FYKCBZ");
        // Must follow both loops, because the tax depends on the complete sums.
        row->CalcTax("");
        if (auto sb = globalvars::GetSBInfo()) {
            auto current = sb->GetCurDeclareInfo();
            // Makes the SB0611 report of the current income month the current declaration unless
            // an SB0611 report is already selected. If none is found, the current declaration is
            // set to null.
            if (!current || current->GetBBLB() != "SB0611") {
                auto infos = sb->GetDeclareInfos();
                sb->SetCurDeclareInfo(infos ? infos->FindDeclareInfo(CurSdyf(), "SB0611").get() : nullptr);
            }
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoUpdateTaxItemBasicData", e);
    }
}

// The checks run in order and the first refusal ends them: the general filter, the employee
// filter, then the specific-industry flag. An empty month stands for the current income month, and
// all the month-based checks receive the same resolved value.
int TTaxTDHYManager::DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) {
    svcbase::MethodTrace trace("TTaxTDHYManager.DoFilterNsr");
    try {
        std::string m = month.empty() ? CurSdyf() : month;
        if (TTaxItemManager::DoFilterNsr(nsr, fieldName, m) != 0) return -1;
        if (BonusEmployeeFilter(nsr, m, fieldName, LastError.get()) != 0) return -1;
        if (!nsr->GetSFTDHY()) {
            LastError->SetError(2002057, "特定行业纳税人才能填写特定行业全年一次收入报表。");
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoFilterNsr", e);
    }
}

// Appends to ids without clearing it, so the caller's earlier entries stay. A taxpayer with
// several matching rows is added once per row. A null progress view is allowed.
int TTaxTDHYManager::GetNsrListFromDB(std::vector<std::string>& ids, const std::string& month,
                                      svc::IProgressView* progress, const std::string&) {
    svcbase::MethodTrace trace("TTaxTDHYManager.GetNsrListFromDB");
    try {
        std::string m = winsys::Trim(month).empty() ? CurSdyf() : winsys::Trim(month);
        std::string year = GetQsYear(m);
        auto q = tim::Connection()->NewQuery();
        // Finds rows whose period covers the whole settled year: it must start on or before
        // January 1 and end on or after December 31. For month 201903 that means 2018-01-01 and
        // 2018-12-31.
        if (!q->OpenSQL("SELECT NSRID FROM TSHYGZXJB WHERE KJYWRID=? AND CBBZ=? AND QSRQ<=? AND ZZRQ>=?",
                        {static_cast<int64_t>(CurKjywrid()), static_cast<int64_t>(CurCbbz()), year + "-01-01",
                         year + "-12-31"})) {
            LastError->SetError(2002025, "查询[" + GetTableName() + "]表[" + CurSdyf() + "]所得月份的明细数据出错。");
            return -1;
        }
        int rows = q->RecordCount();
        if (progress) progress->SetMax(rows);
        int row = 0;
        for (; !q->Eof(); q->Next()) {
            ++row;
            if (progress) {
                progress->SetPosition(row);
                progress->SetCaption(
                    svcbase::Format("正在校验[%s]所得月份的明细数据[%d/%d]，请稍等", CurSdyf(), row, rows));
            }
            ids.push_back(q->GetFields()->GetField(0)->AsString());
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("GetNsrListFromDB", e);
    }
}

// The yearly deduction is locked on imported rows, as it is after automatic filling, because the
// calculation derives it from the monthly amount.
void TTaxTDHYManager::DoSetImportItemState(svc::ITaxItem* item) {
    if (item) item->SetTagParam("COL_READONLY", "FYKCBZ");
}

// Successes are the taxpayers less the failures: 10 taxpayers with 3 missing report 7 generated.
// The errors text is appended only when something is missing.
std::string TTaxTDHYManager::GetZeroSRResultText(const std::string& errors, int nsrCount, int missing) {
    int generated = nsrCount - missing;
    std::string text = tim::kReportRule + "\r\n特定行业工资薪金 上年工资薪金数据汇总结果：\r\n" + tim::kReportRule +
                       "\r\n\r\n" + tim::kReportRule + "\r\n成功生成【" + std::to_string(generated);
    if (missing == 0) return text + "】位纳税人特定行业工资薪金数据。";
    return text + "】位纳税人特定行业工资薪金数据，【" + std::to_string(missing) + "】位生成失败，\r\n失败原因如下：\r\n" +
           tim::kReportRule + "\r\n" + errors;
}

}  // namespace tallyforge
