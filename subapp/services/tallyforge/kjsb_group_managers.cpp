// The residents' and foreigners' report halves: their constants, the person
// group in loads, taxpayer checks and totals, and the wage item they fall
// back on.
#include "subapp/services/tallyforge/kjsb_group_managers.h"

#include <exception>
#include <stdexcept>

#include "contracts/services/nsr_item.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/tax_query_condition.h"
#include "platform/winsys/money.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"

namespace tallyforge {

namespace {

// Both report halves run the shared code in TTaxKJSBGroupManager, steered by the constants that
// each constructor puts into group_. MakeKjsbGroupManager creates a half, fills its manager list
// and then sets the matching code list. Loads, taxpayer checks and totals are narrowed to the
// half's person group, while taxpayer lists are delegated to the manager of its wage code. The
// load, check and print methods catch exceptions and turn them into result codes, but the foreign
// half's column setter lets them reach its caller.
constexpr TKjsbGroup kKjsbChina{false, "扣缴所得税报告表国内人员", "ZCGZXJMXB", "KJSDSBGB_China",
                                "rpt_kjsdsbgb_china.xml", "0101"};
constexpr TKjsbGroup kKjsbForeign{true, "扣缴所得税报告表外籍人员", "WJRYXJMXB", "KJSDSBGB_Foreign",
                                  "rpt_kjsdsbgb_foreign.xml", "0102"};

}  // namespace

const svcbase::PropList& TTaxKJSBGroupManager::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TTaxKJSBManager_China::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TTaxKJSBManager_Foreign::StaticProps() { return Inherited::StaticProps(); }

// The base copies the constants into group_; the text pointers inside refer to string literals and
// so stay valid for the manager's whole life.
TTaxKJSBManager_China::TTaxKJSBManager_China() : TTaxKJSBGroupManager(kKjsbChina) {}
TTaxKJSBManager_Foreign::TTaxKJSBManager_Foreign() : TTaxKJSBGroupManager(kKjsbForeign) {}

int TTaxKJSBGroupManager::DoLoadObjects(svc::ITaxItems* items, bool clearFirst, svc::ITaxItems* errorItems,
                                        svc::IProgressView* progress, svc::ITaxQueryCondition* condition,
                                        bool attachNsr) {
    try {
        svc::Ref<svc::ITaxQueryCondition> cond(condition);
        if (!cond) cond = CreateQueryCondition();
        // The flag goes into the caller's own condition when one was passed, so an earlier setting
        // there is replaced and the change remains after the load.
        cond->SetSFJWRY(group_.foreign ? 1 : 0);
        return TTaxAggregatedManager::DoLoadObjects(items, clearFirst, errorItems, progress, cond.get(), attachNsr);
    } catch (const std::exception& e) {
        return FailWith("DoLoadObjects", e);
    }
}

int TTaxKJSBGroupManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                           std::string& printerSettings, std::string& secondText,
                                           std::string& templateFile) {
    try {
        // This calls TTaxItemManager directly, past the aggregated level. A nonzero result is
        // returned before secondText is replaced.
        int r = TTaxItemManager::DoSetPrintParams(items, params, option, printerSettings, secondText, templateFile);
        if (r != 0) return r;
        // No separator is inserted between path and file name, so the reports path has to end with
        // one.
        secondText = globalvars::GetSubAppInfo()->GetReportsPath() + group_.printTemplate;
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoSetPrintParams", e);
    }
}

// A person of the wrong group is refused with -1 and an error in LastError, leaving fieldName
// untouched; the base check runs for those who fit. A null person goes straight to the base, as
// there is no group flag to read.
int TTaxKJSBGroupManager::DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) {
    try {
        if (!nsr) return TTaxItemManager::DoFilterNsr(nsr, fieldName, month);
        if (!group_.foreign && nsr->GetSFJWRY()) {
            LastError->SetError(2002034, "纳税人需为[境内人员]。");
            return -1;
        }
        if (group_.foreign && !nsr->GetSFJWRY()) {
            LastError->SetError(2002033, "纳税人需为[境外人员]。");
            return -1;
        }
        return TTaxItemManager::DoFilterNsr(nsr, fieldName, month);
    } catch (const std::exception& e) {
        return FailWith("DoFilterNsr", e);
    }
}

int TTaxKJSBGroupManager::LoadNsrByOption(svc::Ref<svc::INsrItems>& list, bool clearFirst, svc::ITaxItems* items,
                                          svc::IProgressView* progress, int option, const std::string& month) {
    try {
        // The list comes from the manager of 0101 for residents and of 0102 for persons from
        // abroad. The reference m must outlive the raw pointer wage taken from it.
        auto m = FindManagerBySDXM(group_.wageCode);
        auto* wage = dynamic_cast<TTaxItemManager*>(m.get());
        if (!wage) {
            auto dict = svcbase::GetSDXMCodeDict();
            // Without the dictionary, or without an entry in it, the message shows the bare code.
            std::string name = dict ? dict->GetNameByCode(group_.wageCode).value_or(group_.wageCode) : group_.wageCode;
            LastError->SetErrorFmt(2002054, "未找到[%s]的税项管理对象！", {name});
            return -1;
        }
        int r = wage->LoadNsrByOption(list, clearFirst, items, progress, option, month);
        // The wage manager records the error on itself, so it is copied here for callers who read
        // this manager's LastError.
        if (r != 0) LastError->Assign(wage->GetLastError().get());
        return r;
    } catch (const std::exception& e) {
        return FailWith("LoadNsrByOption", e);
    }
}

int TTaxKJSBGroupManager::GenerateZeroSRObjects(svc::INsrItems* nsrs, svc::ITaxItems* target,
                                                svc::IProgressView* progress, const std::string& params) {
    try {
        std::string p = params;
        // An SDXM value given by the caller wins; a missing or empty one is filled with the wage
        // code.
        if (tim::Param(p, "SDXM").empty()) p = tim::Funcs()->SetParamValue(p, "SDXM", group_.wageCode);
        return TTaxAggregatedManager::GenerateZeroSRObjects(nsrs, target, progress, p);
    } catch (const std::exception& e) {
        return FailWith("GenerateZeroSRObjects", e);
    }
}

namespace {

// A null column is no match, so callers may use the column without a check after a true result.
// Upper-casing makes the comparison ignore ASCII case.
bool KjsbIsResidenceYears(svc::IColumnInfo* column) {
    return column && winsys::AsciiUpper(column->GetPropName()) == "ZHJZNS";
}

// The dictionary's codes carry two decimals ("5.00"); the item's stored
// number may come without them.
std::string KjsbResidenceCode(const std::string& stored) {
    std::string t = winsys::Trim(stored);
    auto v = winsys::Currency::Parse(t);
    // "5" becomes "5.00" and " 5.5 " becomes "5.50"; text that is not a number is passed on
    // trimmed.
    return v ? v->ToString(2) : t;
}

}  // namespace

std::string TTaxKJSBManager_Foreign::DoGetTextByColumn(const std::string& stored, svc::IColumnInfo* column) {
    if (!KjsbIsResidenceYears(column)) return TTaxKJSBGroupManager::DoGetTextByColumn(stored, column);
    try {
        auto dict = svcbase::GetJZNSCodeDict();
        // The throw lands in the catch below, so a missing dictionary ends like a failed lookup:
        // the error goes to FailWith and the stored text is shown.
        if (!dict) throw std::runtime_error("在华居住年数字典未提供");
        return dict->CodeToName(KjsbResidenceCode(stored));
    } catch (const std::exception& e) {
        FailWith("DoGetTextByColumn", e);
        return stored;
    }
}

bool TTaxKJSBManager_Foreign::DoSetValueByColumn(svc::ITaxItem* item, svc::IColumnInfo* column,
                                                 const std::string& text) {
    // The base gets the first try; the residence-years handling runs only when it did not accept
    // the value.
    if (TTaxKJSBGroupManager::DoSetValueByColumn(item, column, text)) return true;
    if (!KjsbIsResidenceYears(column)) return false;
    auto dict = svcbase::GetJZNSCodeDict();
    std::string code = dict ? dict->NameToCode(winsys::Trim(text)) : std::string();
    // A missing dictionary and an unknown name both leave the code empty and end here, before the
    // item's code is set below.
    if (code.empty()) throw std::invalid_argument("[" + text + "]为不支持的[在华居住年数]选项。");
    item->SetPropTextByName(column->GetPropName(), code);
    return true;
}

void TTaxKJSBGroupManager::DoPrepareTotalParams(TKjsbTotalFilter& filter) {
    auto zzlx = svcbase::GetZZLXCodeDict();
    std::string list = group_.foreign ? zzlx->GetJWRYZZLXList(",", "") : zzlx->GetJNRYZZLXList(",", "");
    // Entries are appended, so what the filter already holds in ZZLX stays. Parts are trimmed and
    // blank ones dropped: "A, B," adds A and B.
    for (const auto& part : winsys::Split(list, ',', false))
        if (auto v = winsys::Trim(part); !v.empty()) filter.ZZLX.push_back(v);
}

}  // namespace tallyforge

namespace tallyforge {

svc::Ref<svc::ITaxItemManager> MakeKjsbGroupManager(
    bool foreign, const std::function<svc::Ref<svc::ITaxItemManager>(const char*)>& managerOf) {
    // Array order is the order in which managers are added and codes listed. Only residents have
    // 0101, 0107 and 0111; only persons from abroad have 0102 and 0104.
    static constexpr const char* kChinaCodes[] = {"0101", "0103", "0107", "0108", "0109", "0111", "0112", "0401",
                                                  "0501", "0601", "0701", "0801", "0901", "0905", "1001", "9901"};
    static constexpr const char* kForeignCodes[] = {"0102", "0103", "0104", "0108", "0109", "0112", "0401", "0501",
                                                    "0601", "0701", "0801", "0901", "0905", "1001", "9901"};
    svc::Ref<TTaxAggregatedManager> half;
    if (foreign) half = svc::Ref<TTaxAggregatedManager>(new TTaxKJSBManager_Foreign());
    else half = svc::Ref<TTaxAggregatedManager>(new TTaxKJSBManager_China());
    auto list = half->GetManagers();
    std::string codes;
    auto add = [&](const char* code) {
        auto m = managerOf(code);
        // A manager returned for several codes is added once, at the first of them, and its text
        // is listed once.
        if (!m || list->IndexOf(m.get()) >= 0) return;
        list->Add(m.get());
        // An empty text adds no stray comma: "0101", "" and "0103" give "0101,0103".
        if (std::string text = m->GetSDXMText(); !text.empty()) codes += (codes.empty() ? "" : ",") + text;
    };
    if (foreign)
        for (const char* c : kForeignCodes) add(c);
    else
        for (const char* c : kChinaCodes) add(c);
    half->SetSDXMList(codes);
    // The returned reference keeps the half alive after the local one is released.
    return svc::QueryIntf<svc::ITaxItemManager>(static_cast<svc::ITaxAggregatedManager*>(half.get()));
}

}  // namespace tallyforge
