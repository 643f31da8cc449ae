// The non-wage income managers: registration of the sixteen codes and the
// ten-code manager, the load condition with the virtual taxpayers (values
// bound, LIKE wildcards escaped), the taxpayer query and attachment of those
// taxpayers, per-row statement parameters, the print template, and the
// per-code managers.
#include "subapp/services/tallyforge/nonwage_manager.h"

#include <exception>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/nsr_query.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/tax_nsr_manager.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/nonwage_item.h"
#include "subapp/services/tallyforge/tax_item_manager_parts.h"
#include "subapp/services/tallyforge/tax_item_registry.h"
#include "subapp/services/tallyforge/virtual_nsr_condition.h"

namespace tallyforge {
namespace {

// The codes and their classes, in the order they are registered.
TaxItemFamily<TTaxItemLWBC, TTaxLWBCSDManager> gNw0401("0401");
// Each object ties one code string to an item class and a manager class. The same code is written
// again in the manager definitions at the end of this unit, so both places must change together.
TaxItemFamily<TTaxItemGCSD, TTaxGCSDManager> gNw0501("0501");
TaxItemFamily<TTaxItemTXQSYF, TTaxTXQSYFSDManager> gNw0601("0601");
TaxItemFamily<TTaxItemLGH, TTaxLXGXHLSDManager> gNw0701("0701");
TaxItemFamily<TTaxItemCCZL, TTaxCCZLSDManager> gNw0801("0801");
TaxItemFamily<TTaxItemCCZR, TTaxCCZRSDManager> gNw0901("0901");
TaxItemFamily<TTaxItemPMSD, TTaxCCPMSDHLWWPMSDManager> gNw0905("0905");
TaxItemFamily<TTaxItemORSD, TTaxORSDManager> gNw1001("1001");
TaxItemFamily<TTaxItemQTSD, TTaxQTSDManager> gNw9901("9901");
// The codes from here to 0999 are absent from the ten-code list set in the TTaxFGZXJManager
// constructor; among the managers here, only their own per-code managers hold them.
TaxItemFamily<TTaxItemFWCZ, TTaxGRFWCZSDManager> gNw0802("0802");
TaxItemFamily<TTaxItemQTZL, TTaxQTCCZLSDManager> gNw0803("0803");
TaxItemFamily<TTaxItemFWZR, TTaxGRFWZRSDManager> gNw0902("0902");
TaxItemFamily<TTaxItemGQZR, TTaxGQZRSDManager> gNw0906("0906");
TaxItemFamily<TTaxItemGPZR, TTaxGPZRSDManager> gNw0907("0907");
TaxItemFamily<TTaxItemQTZR, TTaxQTCCZRSDManager> gNw0999("0999");
TaxItemFamily<TTaxItemSYYLJ, TTaxSYYLJManager> gNw9999("9999");
// The ten-code manager belongs to no single code, so it is registered by its interface instead of
// through a code family.
svcbase::ServiceUnit<svc::ITaxFGZXJManager, TTaxFGZXJManager> gFGZXJManagerUnit;

}  // namespace

// ---------------------------------------------------------------- the ten-code manager

const svcbase::PropList& TTaxFGZXJManager::StaticProps() { return Inherited::StaticProps(); }

TTaxFGZXJManager::TTaxFGZXJManager() {
    // Since AcceptAnyItemCode is true for this manager, rows take the class registered for their
    // code; a code added here therefore needs a TaxItemFamily above.
    SetSDXMList("0401,0501,0601,0701,0801,0901,0905,1001,9901,9999");
}

// The per-code managers inherit this method, so one set of rules serves them all. There is no try
// block: an exception from the builder reaches the caller, and 0 is the only value returned.
int TTaxFGZXJManager::DoGetConditionSQL(svc::ITaxQueryCondition* c, std::string& clauses, dormath::Params& params,
                                        bool& joinNsr) {
    // A name finds a virtual taxpayer by a part of its name; the virtual
    // taxpayers count as mainland payees; a code criterion only where the
    // manager holds several codes.
    VirtualNsrRules rules;
    rules.nameContains = true;
    rules.mainlandKeepsVirtual = true;
    rules.codeClause = IsMultiSDXM();
    BuildVirtualNsrConditionSQL(c, rules, clauses, params, joinNsr);
    return 0;
}

int TTaxFGZXJManager::DoSetSQLParams(TSaveCommand& command, svc::ITaxItem* item, std::string& messageLine,
                                     TSaveParams& saveParams) {
    // Start from empty lists on every call, so that parameters left from a previous row of another
    // class, say a 0401 row before a 0801 row, cannot reach this row's statement.
    saveParams = TSaveParams();
    return TTaxItemManager::DoSetSQLParams(command, item, messageLine, saveParams);
}

int TTaxFGZXJManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                       std::string& printerSettings, std::string& secondText,
                                       std::string& templateFile) {
    svcbase::MethodTrace trace("TTaxFGZXJManager.DoSetPrintParams");
    try {
        // The base runs first because its value of secondText is replaced below; a non-zero result
        // is passed on before that replacement.
        int r = TTaxItemManager::DoSetPrintParams(items, params, option, printerSettings, secondText, templateFile);
        if (r != 0) return r;
        // The file name follows the column configuration: the 0501 manager, configured as GCSD,
        // gets rpt_GCSD.xml. No separator is inserted, so the reports path has to end with one.
        secondText = globalvars::GetSubAppInfo()->GetReportsPath() + "rpt_" + GetColumnConfigName() + ".xml";
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoSetPrintParams", e);
    }
}

int TTaxFGZXJManager::DoUpdateNsrInfo(const std::string& key, svc::ITaxItem* item, int reserved, bool byId) {
    svcbase::MethodTrace trace("TTaxFGZXJManager.DoUpdateNsrInfo");
    try {
        // The virtual taxpayers are tried first. When one is attached the update is finished, and
        // the ordinary lookup by key runs only for the remaining rows.
        if (AttachVirtualNsr(key, item, true)) return 0;
        return TTaxItemManager::DoUpdateNsrInfo(key, item, reserved, byId);
    } catch (const std::exception& e) {
        return FailWith("DoUpdateNsrInfo", e);
    }
}

int TTaxFGZXJManager::DoQueryNsrInfos(const std::string& filter, svc::Ref<svc::INsrItems>& list, bool pump) {
    svcbase::MethodTrace trace("TTaxFGZXJManager.DoQueryNsrInfos");
    try {
        // Cleared before either path is chosen, so an error left by an earlier call is not taken
        // for the result of this one.
        LastError->Clear();
        const std::string special = svcbase::GetZZLXCodeDict()->GetTSZJLX();
        // Both conditions are needed for the special path: the agent is listed and the filter's
        // ZZLX equals the special type. Any other query goes unchanged to the base.
        if (!VirtualNsrAgentListed() || tim::Param(filter, "ZZLX") != special)
            return TTaxItemManager::DoQueryNsrInfos(filter, list, pump);
        // A listed company's shareholder groups are taxpayers of the special
        // type, whatever months their records cover.
        auto mgr = nsraccess::TaxNsrManager();
        // The throw is caught below, so the caller receives the result of FailWith and not an
        // exception.
        if (!mgr) throw std::runtime_error("纳税人管理服务未提供。");
        // The caller may pass an empty reference and gets the new list back through it; a list
        // that was passed in is reused, and its earlier entries are dropped.
        if (!list) list = mgr->NewNsrItems();
        list->Clear();
        auto c = mgr->NewQueryCondition();
        // Only the type and NSRZT restrict this load; the rest of the filter, a month for example,
        // is not read on this path.
        c->SetZZLX(special);
        c->SetNSRZT(0);
        if (mgr->LoadObjects(list.get(), true, c.get(), nullptr) != 0) {
            // The failure happened in the taxpayer manager, so its error is copied here, where
            // callers of this manager look for it.
            LastError->Assign(mgr->GetLastError().get());
            return -1;
        }
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoQueryNsrInfos", e);
    }
}

// ---------------------------------------------------------------- the per-code managers

const svcbase::PropList& TTaxFGZXJCodeManager::StaticProps() { return Inherited::StaticProps(); }

TTaxFGZXJCodeManager::TTaxFGZXJCodeManager(const char* code, const svc::ClassRef* itemClass, const char* configName,
                                           const char* itemName)
    : code_(code), configName_(configName), itemName_(itemName) {
    // The base constructor has already set the ten codes; this call must come after it to narrow
    // the list to the single code.
    SetSDXMList(code);
    ItemClass = itemClass;
}

// The dictionary's name wins; an empty name or a failed lookup falls back to the fixed item name,
// so 0501 still shows 稿酬所得. GetSDXMName and the inherited GetItemCaption use this text too, while
// GetManagerName keeps the fixed name.
std::string TTaxFGZXJCodeManager::GetCaption() {
    try {
        std::string name = svcbase::GetSDXMCodeDict()->CodeToName(code_);
        return name.empty() ? itemName_ : name;
    } catch (const std::exception&) {
        return itemName_;
    }
}

// Supplies the property list and default constructor for a class declared with
// TALLYFORGE_FGZXJ_CODE_MANAGER in the header. That declaration also needs an EXTRA_MEMBERS_ macro
// for the class, even an empty one, or it does not compile.
#define TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(Cls, Item, Code, Config, Name)                     \
    const svcbase::PropList& Cls::StaticProps() { return Inherited::StaticProps(); }           \
    Cls::Cls() : TTaxFGZXJCodeManager(Code, svc::ClassOf<Item>(), Config, Name) {}

TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(TTaxLWBCSDManager, TTaxItemLWBC, "0401", "LWBCSD", "劳务报酬所得")
TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(TTaxGCSDManager, TTaxItemGCSD, "0501", "GCSD", "稿酬所得")
TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(TTaxTXQSYFSDManager, TTaxItemTXQSYF, "0601", "TXQSYFSD", "特许权使用费所得")
TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(TTaxLXGXHLSDManager, TTaxItemLGH, "0701", "LXGXHLSD", "利息、股息、红利所得")
TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(TTaxCCZLSDManager, TTaxItemCCZL, "0801", "CCZLSD", "财产租赁所得")
TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(TTaxGRFWCZSDManager, TTaxItemFWCZ, "0802", "GRFWCZSD", "个人房屋出租所得")
TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(TTaxQTCCZLSDManager, TTaxItemQTZL, "0803", "QTCCZLSD", "其他财产租赁所得")
TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(TTaxCCZRSDManager, TTaxItemCCZR, "0901", "CCZRSD", "财产转让所得")
TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(TTaxGRFWZRSDManager, TTaxItemFWZR, "0902", "GRFWZRSD", "个人房屋转让所得")
TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(TTaxCCPMSDHLWWPMSDManager, TTaxItemPMSD, "0905", "CCPMSDHLWWPMSD",
                                  "财产拍卖所得及回流文物拍卖所得")
TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(TTaxGQZRSDManager, TTaxItemGQZR, "0906", "GQZRSD", "股权转让所得")
TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(TTaxGPZRSDManager, TTaxItemGPZR, "0907", "GPZRSD", "股票转让所得")
TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(TTaxQTCCZRSDManager, TTaxItemQTZR, "0999", "QTCCZRSD", "其他财产转让所得")
TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(TTaxORSDManager, TTaxItemORSD, "1001", "ORSD", "偶然所得")
TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(TTaxQTSDManager, TTaxItemQTSD, "9901", "QTSD", "其他所得")
TALLYFORGE_FGZXJ_CODE_MANAGER_DEF(TTaxSYYLJManager, TTaxItemSYYLJ, "9999", "SYYLJ", "税收递延型商业养老金")

int TTaxLWBCSDManager::DoFilterNsr(svc::INsrItem* nsr, std::string& fieldName, const std::string& month) {
    svcbase::MethodTrace trace("TTaxLWBCSDManager.DoFilterNsr");
    try {
        // An empty month means the manager's current one from CurSdyf; a given month is passed on
        // as it stands.
        return TTaxItemManager::DoFilterNsr(nsr, fieldName, month.empty() ? CurSdyf() : month);
    } catch (const std::exception& e) {
        return FailWith("DoFilterNsr", e);
    }
}

int TTaxCCPMSDHLWWPMSDManager::DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int) {
    try {
        // Only items offering the auction interface can be updated; for others the query yields
        // nothing, and the throw ends in the handler below as -1.
        auto auction = svc::QueryIntf<svc::ITaxItemPMSD>(item);
        if (!auction) throw std::runtime_error("类型转换出错！");
        // The item does the update itself; the text passed is the same fixed name this manager was
        // constructed with.
        return auction->UpdateBasicData(data, "财产拍卖所得及回流文物拍卖所得");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxCCPMSDHLWWPMSDManager.DoUpdateTaxItemBasicData]异常:") + e.what());
        return -1;
    }
}

}  // namespace tallyforge
