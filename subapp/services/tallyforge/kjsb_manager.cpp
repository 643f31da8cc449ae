// TTaxKJSBManager: the report rows' class, their taxpayer identity (the three
// virtual taxpayers included), the query condition over KJSDSBGB with every
// value bound, the 0106 item text and the print template.
#include "subapp/services/tallyforge/kjsb_manager.h"

#include <exception>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/tax_query_condition.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/kjsb_item.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/virtual_nsr_condition.h"

namespace tallyforge {

const svcbase::PropList& TTaxKJSBManager::StaticProps() { return Inherited::StaticProps(); }

int TTaxKJSBManager::DoNewTaxItem(svc::Ref<svc::ITaxItem>& item, const std::string& code) {
    try {
        // With the class set, the base makes a report row for any code.
        if (!ItemClass) ItemClass = svc::ClassOf<TTaxItemKJSB>();
        return TTaxItemManager::DoNewTaxItem(item, code);
    } catch (const std::exception& e) {
        item = nullptr;
        return FailWith("DoNewTaxItem", e);
    }
}

std::string TTaxKJSBManager::GetTextByColumn(svc::ITaxItem* item, int column) {
    std::string text = TTaxItemManager::GetTextByColumn(item, column);
    try {
        if (!item || column < 0 || column >= ColumnInfos->GetCount()) return text;
        if (!winsys::SameText(ColumnInfos->GetItem(column)->GetPropName(), "SDXM")) return text;
        if (item->GetSDXM() != "0106") return text;
        auto nsr = item->GetNsrItem();
        if (!nsr) return text;
        auto dict = svcbase::GetSDXMCodeDict();
        return dict->GetNameByCode(nsr->GetSFJWRY() ? "0102" : "0101").value_or(text);
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxKJSBManager.GetTextByColumn]") + e.what());
        return text;
    }
}

int TTaxKJSBManager::DoGetConditionSQL(svc::ITaxQueryCondition* c, std::string& clauses, dormath::Params& params,
                                       bool& joinNsr) {
    joinNsr = false;
    if (!c) return 0;
    try {
        // A name finds a virtual taxpayer only by its whole name; the
        // mainland filter keeps to the persons' identity types.
        VirtualNsrRules rules;
        BuildVirtualNsrConditionSQL(c, rules, clauses, params, joinNsr);
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxKJSBManager.DoGetConditionSQL]") + e.what());
        return 0;
    }
}

int TTaxKJSBManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                      std::string& printerSettings, std::string& secondText,
                                      std::string& templateFile) {
    svcbase::MethodTrace trace("TTaxKJSBManager.DoSetPrintParams");
    try {
        int r = TTaxItemManager::DoSetPrintParams(items, params, option, printerSettings, secondText, templateFile);
        if (r != 0) return r;
        secondText = globalvars::GetSubAppInfo()->GetReportsPath() + "rpt_kjsdsbgb.xml";
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoSetPrintParams", e);
    }
}

int TTaxKJSBManager::DoUpdateNsrInfo(const std::string& key, svc::ITaxItem* item, int reserved, bool byId) {
    svcbase::MethodTrace trace("TTaxKJSBManager.DoUpdateNsrInfo");
    try {
        // The summary declarer's rows keep an empty name.
        if (AttachVirtualNsr(key, item, false)) return 0;
        return TTaxItemManager::DoUpdateNsrInfo(key, item, reserved, byId);
    } catch (const std::exception& e) {
        return FailWith("DoUpdateNsrInfo", e);
    }
}

}  // namespace tallyforge
