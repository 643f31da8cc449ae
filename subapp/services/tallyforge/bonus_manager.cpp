// The annual one-off bonus manager (0103) and the foreign employees'
// several-month bonus manager (0104). Every statement is scoped to the
// current withholding agent and takes its values as bound parameters.
#include "subapp/services/tallyforge/bonus_manager.h"

#include <exception>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/nsr_bd_item.h"
#include "contracts/services/nsr_item.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/tax_item.h"
#include "contracts/services/tax_items.h"
#include "contracts/services/tax_query_condition.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/bonus_item.h"
#include "subapp/services/tallyforge/bonus_item_base.h"
#include "subapp/services/tallyforge/tax_host.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/tax_item_registry.h"

namespace tallyforge {

namespace {

// Registers the item classes of codes 0103 and 0104 with their managers and implements those
// managers on top of TTaxItemManager. A single 0103 row takes its wage figures from given rows or
// the database and is checked against the year's other months by a query. Import and zero-bonus
// generation first call InitTempTaxItems, which loads both kinds of data into two maps and raises
// cacheFlag_; the Ex methods then answer from those maps until the After hooks clear them. The
// 0104 manager has no such state and changes only the name, the taxpayer filter and the print
// template.
TaxItemFamily<TTaxItemQNYCXJJ, TTaxQNYCXJJManager> gBonusFamilyQNYCXJJ("0103");
TaxItemFamily<TTaxItemWJRYSYJJ, TTaxWJRYSYJJManager> gBonusFamilyWJRYSYJJ("0104");

// The wage manager whose rows feed a bonus: foreign employees' wages for a
// person without domicile, regular wages otherwise.
svc::Ref<svc::ITaxItemManager> BonusWageManager(svc::ITaxItem* item) {
    // Empty when the tax service is absent, which the caller has to test. An item without a
    // taxpayer record counts as having domicile and gets the regular wage manager.
    auto service = svcbase::GetTaxService();
    if (!service) return {};
    auto nsr = item->GetNsrItem();
    return nsr && nsr->GetSFJWRY() ? service->GetTaxWJRYGZXJManager() : service->GetTaxZCGZXJManager();
}

// Makes the same choice as BonusWageManager but needs no manager, so the cached path can still
// name the wage item in its message. Change both conditions together, or messages will name the
// wrong wage.
std::string BonusWageName(svc::ITaxItem* item) {
    auto nsr = item->GetNsrItem();
    return BonusSDXMName(nsr && nsr->GetSFJWRY() ? "0102" : "0101");
}

// "YYYY年MM月" of a month "YYYYMM".
std::string BonusMonthCaption(const std::string& sdyf) {
    // "202403" becomes "2024年03月"; a text shorter than six characters is returned as it stands.
    return sdyf.size() >= 6 ? sdyf.substr(0, 4) + "年" + sdyf.substr(4, 2) + "月" : sdyf;
}

}  // namespace

// Exceptions are logged and stop here, because the name is mostly built into other messages. A
// missing dictionary, an unknown code and a failure all give an empty string.
std::string BonusSDXMName(const std::string& code) {
    try {
        if (auto dict = svcbase::GetSDXMCodeDict()) return dict->GetNameByCode(code).value_or("");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[BonusSDXMName]") + e.what());
    }
    return {};
}

// Returns 0 to accept the taxpayer and -1 to refuse, with the reason in error. Both nsr and error
// are dereferenced unchecked and must not be null. Only the non-employee refusal names a field; a
// missing change record leaves fieldName as the caller passed it.
int BonusEmployeeFilter(svc::INsrItem* nsr, const std::string& month, std::string& fieldName, svc::IErrorInfo* error) {
    auto bd = nsr->GetNsrBDItems();
    svc::Ref<svc::INsrBDItem> record = bd ? bd->ItemOfSDYF(month) : svc::Ref<svc::INsrBDItem>();
    if (!record) {
        error->SetErrorFmt(2002050, "未找到纳税人[%s]的[%s]月份的变动信息。", {nsr->GetNSRID(), month});
        return -1;
    }
    if (!record->GetSFGY()) {
        fieldName = "SFGY";
        error->SetError(2002027, "纳税人需为[雇员]。");
        return -1;
    }
    return 0;
}

// No separator is inserted, so the reports path has to bring its own. Without the application info
// the bare file name is returned.
std::string BonusTemplatePath(const std::string& file) {
    auto app = globalvars::GetSubAppInfo();
    return (app ? app->GetReportsPath() : std::string()) + file;
}

// The managers publish no columns of their own.
const svcbase::PropList& TTaxQNYCXJJManager::StaticProps() { return TTaxItemManager::StaticProps(); }
const svcbase::PropList& TTaxWJRYSYJJManager::StaticProps() { return TTaxItemManager::StaticProps(); }

// ---- 0103 ----

TTaxQNYCXJJManager::TTaxQNYCXJJManager() {
    ItemClass = svc::ClassOf<TTaxItemQNYCXJJ>();
    SDXMList = {"0103"};
}

std::string TTaxQNYCXJJManager::GetSDXMName() { return BonusSDXMName("0103"); }

// Gives the distinct months in ascending order, one per line, such as "202301", a line break, then
// "202401". Every month is appended with a line break, and the final trim removes the last one. An
// empty result can mean no rows or a failed query; the failed query also sets LastError.
std::string TTaxQNYCXJJManager::GetQNYCXJJSDYFList() {
    try {
        auto q = tim::Connection()->NewQuery();
        // Only the current agent's months: another company's bonus months are none of its business.
        if (!q->OpenSQL("SELECT DISTINCT SDYF FROM QNYCXSR WHERE KJYWRID=? ORDER BY SDYF", {static_cast<int64_t>(CurKjywrid())})) {
            LastError->SetError(2002007, "查询数据库信息失败！");
            return {};
        }
        std::string text;
        for (; !q->Eof(); q->Next()) text += q->GetFields()->GetField(0)->AsString() + "\r\n";
        return winsys::TrimRight(text);
    } catch (const std::exception& e) {
        FailWith("GetQNYCXJJSDYFList", e);
        return {};
    }
}

// Collects keys such as "12_0103_20240101_20241231" for taxpayer 12 when the current month lies in
// 2024. The query covers only the current month and CBBZ, although the dates in each key span the
// whole year.
int TTaxQNYCXJJManager::CreateSaveFilter(TKeyList& keys, svc::IProgressView* progress, const std::string& params) {
    svcbase::MethodTrace trace("TTaxQNYCXJJManager.CreateSaveFilter");
    try {
        // Any non-empty SAVEBG selects the BG table, and XZCS is read only in that case. Without
        // SAVEBG, an XZCS in params has no effect.
        bool bg = !tim::Param(params, "SAVEBG").empty();
        std::string xzcs = bg ? tim::Param(params, "XZCS") : std::string();
        dormath::Params p{static_cast<int64_t>(CurKjywrid()), CurSdyf(), static_cast<int64_t>(CurCbbz())};
        std::string sql = "SELECT NSRID, SDXM FROM " + (bg ? GetBGTableName() : GetTableName()) +
                          " WHERE KJYWRID=? AND SDYF=? AND CBBZ=? ";
        if (!xzcs.empty()) {
            sql += "AND XZCS=?";
            // Parameters are bound by position, so this value must be appended last, just as its
            // placeholder stands last in the statement.
            p.emplace_back(xzcs);
        }
        auto q = tim::Connection()->NewQuery();
        if (!q->OpenSQL(sql, p)) {
            LastError->SetError(2002007, "查询数据库信息失败！");
            return -1;
        }
        std::string year = CurSdyf().substr(0, 4);
        int rows = q->RecordCount();
        if (progress) progress->Show("正在加载保存过滤器", rows, "进度");
        // Cleared only after the query has succeeded; a failed query leaves the caller's keys
        // untouched.
        keys.clear();
        int row = 0;
        for (; !q->Eof(); q->Next()) {
            ++row;
            if (progress) {
                progress->SetPosition(row);
                progress->SetCaption(svcbase::Format("正在加载保存过滤器[%d/%d]", row, rows));
            }
            auto f = q->GetFields();
            // The year's first and last day stand in the key because the annual bonus belongs to a
            // year, not a month. The parts and their order have to agree with the item's own key,
            // or stored rows would not be recognised.
            keys.insert(f->GetField(0)->AsString() + "_" + f->GetField(1)->AsString() + "_" + year + "0101_" + year +
                        "1231");
        }
        if (progress) progress->Close();
        return 0;
    } catch (const std::exception& e) {
        return FailWith("CreateSaveFilter", e);
    }
}

// An empty month means the current one, and the resolved month goes to both checks so that they
// judge the same period. The base filter runs first, and its refusal hides the employee check.
int TTaxQNYCXJJManager::DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) {
    svcbase::MethodTrace trace("TTaxQNYCXJJManager.DoFilterNsr");
    try {
        std::string m = month.empty() ? CurSdyf() : month;
        if (TTaxItemManager::DoFilterNsr(nsr, fieldName, m) != 0) return -1;
        return BonusEmployeeFilter(nsr, m, fieldName, LastError.get());
    } catch (const std::exception& e) {
        return FailWith("DoFilterNsr", e);
    }
}

// The base call comes first because secondText is overwritten afterwards. When the base fails, its
// result is passed on and the template path is not set.
int TTaxQNYCXJJManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                         std::string& printerSettings, std::string& secondText,
                                         std::string& templateFile) {
    int r = TTaxItemManager::DoSetPrintParams(items, params, option, printerSettings, secondText, templateFile);
    if (r != 0) return r;
    secondText = BonusTemplatePath("rpt_qnycxjj.xml");
    return 0;
}

// Looks for the wage rows in the caller's data first and in the database second, then hands them
// to the item, which takes over the figures itself. Code 2002035 stands for a lookup that failed,
// 2002036 for one that worked but found no wage.
int TTaxQNYCXJJManager::DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int flag) {
    svcbase::MethodTrace trace("TTaxQNYCXJJManager.DoUpdateTaxItemBasicData");
    try {
        auto wageManager = BonusWageManager(item);
        if (!wageManager) {
            LastError->SetError(1000003, "工资薪金管理服务未提供，无法取得当月工资数据。");
            return -1;
        }
        std::string wageName = wageManager->GetSDXMName();
        std::string who = "纳税人[" + item->GetXM() + "]证照号码[" + item->GetZZHM() + "]的[" + wageName + "]";
        auto list = wageManager->CreateTaxItems();
        if (!list) {
            LastError->SetError(2002035, "查询" + who + "相关信息出错。");
            return -1;
        }
        std::string nsrid = item->GetNSRID();
        // With flag 0 the given rows are ignored even if present. Otherwise only rows of the same
        // taxpayer and the same month are taken, since data may hold a whole batch.
        if (flag != 0 && data) {
            for (int i = 0; i < data->GetCount(); ++i) {
                auto wage = data->GetTaxItem(i);
                if (wage && wage->GetNSRID() == nsrid && wage->GetSDYF() == item->GetSDYF()) list->AddTaxItem(wage.get());
            }
        }
        // Also reached when rows were given but none matched, so a wage missing from the batch can
        // still come from the database. Equal start and end months limit the query to the bonus
        // month.
        if (list->GetCount() == 0) {
            auto condition = wageManager->CreateQueryCondition();
            if (!condition) {
                LastError->SetError(2002035, "查询" + who + "相关信息出错。");
                return -1;
            }
            condition->SetNSRID(nsrid);
            condition->SetPreciseQuery(true);
            condition->SetSDYF_Q(item->GetSDYF());
            condition->SetSDYF_Z(item->GetSDYF());
            if (wageManager->LoadObjects(list.get(), true, condition.get(), nullptr) != 0) {
                LastError->SetError(2002035, "查询" + who + "相关信息出错。");
                return -1;
            }
        }
        if (list->GetCount() == 0) {
            LastError->SetError(2002036, who + "相关信息不存在。");
            return -1;
        }
        int r = item->UpdateBasicData(list.get(), wageName);
        // The item keeps its reason in its own error object; without this copy a caller reading
        // the manager's LastError would miss it.
        if (r != 0) LastError->Assign(item->GetLastError().get());
        return r;
    } catch (const std::exception& e) {
        return FailWith("DoUpdateTaxItemBasicData", e);
    }
}

// Depends on InitTempTaxItems having filled wageCache_; the rows and the flag passed in are
// ignored. With an empty cache every taxpayer is reported as having no wage, and there is no
// fallback to the database.
int TTaxQNYCXJJManager::DoUpdateTaxItemBasicDataEx(svc::ITaxItem* item, svc::ITaxItems*, int) {
    try {
        std::string nsrid = item->GetNSRID();
        if (nsrid.empty()) return -1;
        auto it = wageCache_.find(nsrid);
        if (it == wageCache_.end()) {
            LastError->SetError(2002036, "纳税人[" + item->GetXM() + "]证照号码[" + item->GetZZHM() + "]的[" +
                                             BonusWageName(item) + "]相关信息不存在。");
            return -1;
        }
        auto bonus = svc::QueryIntf<svc::ITaxItemQNYCXJJ>(item);
        if (!bonus) return -1;
        // The positions follow the text built in InitTempTaxItems: "8000.00|5200.00|5000.00" gives
        // DYGZ 8000.00, DYGZJCFY 5200.00 and FYKCBZ 5000.00. Reordering one side without the other
        // would swap amounts silently.
        bonus->SetDYGZ(tim::MoneyOf(TaxDelimitedField(it->second, 0, '|')));
        bonus->SetDYGZJCFY(tim::MoneyOf(TaxDelimitedField(it->second, 1, '|')));
        bonus->SetFYKCBZ(tim::MoneyOf(TaxDelimitedField(it->second, 2, '|')));
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoUpdateTaxItemBasicDataEx", e);
    }
}

// Refuses a new row when the taxpayer already has a bonus in another month of the year. While the
// caches are in force the whole check, base verification included, is replaced by
// DoVerifyObjectEx.
int TTaxQNYCXJJManager::DoVerifyObject(svc::ITaxItem* item, std::string& propName, const std::string& params) {
    svcbase::MethodTrace trace("TTaxQNYCXJJManager.DoVerifyObject");
    try {
        if (cacheFlag_) return DoVerifyObjectEx(item);
        int r = TTaxItemManager::DoVerifyObject(item, propName, params);
        if (r != 0) return r;
        // Only an insert can add a second bonus to the year; any other save type passes once the
        // base check has agreed.
        if (item->GetTagParam("SAVETYPE") != "INSERT") return 0;
        std::string month = CurSdyf();
        std::string year = month.substr(0, 4);
        auto q = tim::Connection()->NewQuery();
        // For month 202406 the range is 202401 to 202412 without 202406 itself. A row in 202403
        // therefore refuses the insert, while one in the same month is not this check's concern.
        // The text comparison is correct because months have a fixed width of six digits.
        if (!q->OpenSQL("SELECT 1, SDYF FROM QNYCXSR WHERE KJYWRID=? AND NSRID=? AND SDYF<>? AND SDYF>=? AND SDYF<=?",
                        {static_cast<int64_t>(CurKjywrid()), item->GetNSRID(), month, year + "01", year + "12"})) {
            LastError->SetError(2002007, "查询数据库信息失败！");
            return -1;
        }
        if (q->Eof()) return 0;
        // One row is enough to refuse. If there are several, the message names whichever the
        // database returned first, for example "03" out of "202403".
        std::string other = q->GetFields()->GetField(1)->AsString();
        LastError->SetError(2002058, "纳税人[" + item->GetXM() + "]证照号码[" + item->GetZZHM() + "]在[" + year +
                                         "]年[" + other.substr(4, 2) + "]月已填写[" + GetSDXMName() + "]信息。");
        return -1;
    } catch (const std::exception& e) {
        return FailWith("DoVerifyObject", e);
    }
}

// A hit in yearCache_ is already a conflict, because InitTempTaxItems left the current month out
// when loading it. No query is run here, which spares one for each imported row.
int TTaxQNYCXJJManager::DoVerifyObjectEx(svc::ITaxItem* item) {
    try {
        auto it = yearCache_.find(item->GetNSRID());
        if (it == yearCache_.end()) return 0;
        LastError->SetError(2002058, "纳税人[" + item->GetXM() + "]证照号码[" + item->GetZZHM() + "]在[" +
                                         it->second.substr(0, 4) + "]年[" + it->second.substr(4, 2) + "]月已填写[" +
                                         GetSDXMName() + "]信息。");
        return -1;
    } catch (const std::exception& e) {
        return FailWith("DoVerifyObjectEx", e);
    }
}

// The flag has to fall together with the maps. If it stayed set over empty maps, DoVerifyObject
// would keep to the cached branch and accept every row.
void TTaxQNYCXJJManager::ClearCaches() {
    wageCache_.clear();
    yearCache_.clear();
    cacheFlag_ = false;
}

// Loads the current month's wages and the year's other bonus months in three queries, instead of
// several for each row. Everything is gathered in local maps first, so a failure on the way leaves
// the members and the flag as they were.
int TTaxQNYCXJJManager::InitTempTaxItems() {
    try {
        auto conn = tim::Connection();
        int64_t agent = CurKjywrid();
        std::string month = CurSdyf();
        std::string year = month.substr(0, 4);
        std::unordered_map<std::string, std::string> wages, years;
        // Both wage tables feed one map keyed by taxpayer. If a taxpayer occurs in both, the row
        // from the second table replaces the first.
        for (const char* table : {"ZCGZXJMXB", "WJRYXJMXB"}) {
            // The third column leaves ZYKCJZE out of the deduction total; it later becomes the
            // bonus row's DYGZJCFY.
            std::string sql = std::string("SELECT NSRID, SRE, (MSXMHJ - ZYKCJZE) + 0.00, FYKCBZ FROM ") + table +
                              " WHERE KJYWRID=? AND SDYF=?";
            auto q = conn->NewQuery();
            if (!q->OpenSQL(sql, {agent, month})) {
                svcbase::LogMessage("TTaxQNYCXJJManager.InitTempTaxItems查询数据库识别：" + sql);
                LastError->SetError(2002007, "查询数据库信息失败！");
                return -1;
            }
            for (; !q->Eof(); q->Next()) {
                auto f = q->GetFields();
                wages[f->GetField(0)->AsString()] = f->GetField(1)->AsString() + "|" + f->GetField(2)->AsString() + "|" +
                                                    f->GetField(3)->AsString();
            }
        }
        auto q = conn->NewQuery();
        const char* sql = "SELECT NSRID, SDYF FROM QNYCXSR WHERE KJYWRID=? AND SDYF<>? AND SDYF>=? AND SDYF<=?";
        if (!q->OpenSQL(sql, {agent, month, year + "01", year + "12"})) {
            svcbase::LogMessage(std::string("TTaxQNYCXJJManager.InitTempTaxItems查询数据库识别：") + sql);
            LastError->SetError(2002007, "查询数据库信息失败！");
            return -1;
        }
        for (; !q->Eof(); q->Next()) {
            auto f = q->GetFields();
            // With several other months the last one read stays. That affects only the month named
            // in the message, as the mere presence of the key decides the refusal.
            years[f->GetField(0)->AsString()] = f->GetField(1)->AsString();
        }
        wageCache_ = std::move(wages);
        yearCache_ = std::move(years);
        // Set last, once both maps are in place, since this flag is what turns DoVerifyObject over
        // to them.
        cacheFlag_ = true;
        return 0;
    } catch (const std::exception& e) {
        return FailWith("InitTempTaxItems", e);
    }
}

// A failed load is returned as the hook's own result, and cacheFlag_ is not raised by it.
int TTaxQNYCXJJManager::DoBeforeImport(std::string&, svc::IProgressView*) { return InitTempTaxItems(); }
int TTaxQNYCXJJManager::DoBeforeGenerateZeroSR(std::string&, svc::IProgressView*) { return InitTempTaxItems(); }

// Ends the cached phase. Until it runs, single rows would also be checked against the snapshot
// taken before the import and would miss later changes.
int TTaxQNYCXJJManager::DoAfterImport(std::string&, svc::IProgressView*) {
    ClearCaches();
    return 0;
}

int TTaxQNYCXJJManager::DoAfterGenerateZeroSR(std::string&, svc::IProgressView*) {
    ClearCaches();
    return 0;
}

// Both the agent's and the system's switch must be on, and missing agent or configuration data
// counts as no. Province "45" additionally needs the current month to lie before a configured
// month.
bool TTaxQNYCXJJManager::CanEnterYSBSE() {
    auto agent = globalvars::GetKjywrInfo();
    auto cfg = globalvars::GetSysConfig();
    if (!agent || !cfg || !agent->GetIsAdminInstitute() || !cfg->GetIsCZTFMXMS()) return false;
    if (BonusProvinceCode() == "45") {
        std::string month = CurSdyf();
        int value = 0;
        // Turns "202406" into the number 202406; a character that is not a digit counts as 0. The
        // comparison below is strict: with a limit of 202407, June 2024 is allowed and July is
        // not.
        for (char ch : month.substr(0, 6)) value = value * 10 + (ch >= '0' && ch <= '9' ? ch - '0' : 0);
        return value < cfg->GetCZTFMXTXJZYF();
    }
    return true;
}

void TTaxQNYCXJJManager::DoBeforeImportVerify(svc::ITaxItem* item) {
    TTaxItemManager::DoBeforeImportVerify(item);
    if (!item || CanEnterYSBSE()) return;
    // An imported YSBSE is discarded where it may not be entered. The tax is recalculated right
    // after, so that amounts derived from the imported value do not remain.
    item->SetYSBSE(winsys::Currency());
    item->CalcTax("");
}

void TTaxQNYCXJJManager::InitColumnDiff() {
    TTaxItemManager::InitColumnDiff();
    // The base call creates the column list, so it must come before this test. The column is only
    // ever switched to editable here; otherwise it keeps the base's setting.
    if (!ColumnInfos || !CanEnterYSBSE()) return;
    int i = ColumnInfos->IndexOfPropName("YSBSE");
    if (i >= 0) ColumnInfos->GetItem(i)->SetEditable(true);
}

// With 50 taxpayers and 3 missing, the first sentence reports 47 generated rows. The second part
// depends on errors being non-empty, not on the missing count.
std::string TTaxQNYCXJJManager::GetZeroSRResultText(const std::string& errors, int nsrCount, int missing) {
    std::string text = "系统已根据纳税人基本信息生成了[" + BonusMonthCaption(CurSdyf()) + "]的0奖金数据，共[" +
                       std::to_string(nsrCount - missing) + "]条。";
    if (!errors.empty()) {
        text += "\r\n另有" + std::to_string(missing) + "个纳税人已在历史月份填写了[全年一次性奖金收入]信息，生成0奖金失败，详情如下：\r\n" +
                tim::kReportRule + "\r\n" + tim::kReportRule + "\r\n" + errors;
    }
    return text;
}

// ---- 0104 ----

TTaxWJRYSYJJManager::TTaxWJRYSYJJManager() {
    ItemClass = svc::ClassOf<TTaxItemWJRYSYJJ>();
    SDXMList = {"0104"};
}

std::string TTaxWJRYSYJJManager::GetSDXMName() { return BonusSDXMName("0104"); }

// Three checks run in order: the base filter, the employee check and the foreign-person check. The
// first refusal ends the method, so its reason is the one left in LastError.
int TTaxWJRYSYJJManager::DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) {
    svcbase::MethodTrace trace("TTaxWJRYSYJJManager.DoFilterNsr");
    try {
        std::string m = month.empty() ? CurSdyf() : month;
        if (TTaxItemManager::DoFilterNsr(nsr, fieldName, m) != 0) return -1;
        if (BonusEmployeeFilter(nsr, m, fieldName, LastError.get()) != 0) return -1;
        if (!nsr->GetSFJWRY()) {
            LastError->SetError(2002033, "纳税人需为[境外人员]。");
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoFilterNsr", e);
    }
}

int TTaxWJRYSYJJManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                          std::string& printerSettings, std::string& secondText,
                                          std::string& templateFile) {
    int r = TTaxItemManager::DoSetPrintParams(items, params, option, printerSettings, secondText, templateFile);
    if (r != 0) return r;
    // Replaces the value the base call left in secondText, as the 0103 manager does with its own
    // template.
    secondText = BonusTemplatePath("rpt_wzssyjj.xml");
    return 0;
}

}  // namespace tallyforge
