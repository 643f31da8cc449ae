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

namespace tallyforge {
namespace {

// The codes and their classes, in the order they are registered.
TaxItemFamily<TTaxItemLWBC, TTaxLWBCSDManager> gNw0401("0401");
TaxItemFamily<TTaxItemGCSD, TTaxGCSDManager> gNw0501("0501");
TaxItemFamily<TTaxItemTXQSYF, TTaxTXQSYFSDManager> gNw0601("0601");
TaxItemFamily<TTaxItemLGH, TTaxLXGXHLSDManager> gNw0701("0701");
TaxItemFamily<TTaxItemCCZL, TTaxCCZLSDManager> gNw0801("0801");
TaxItemFamily<TTaxItemCCZR, TTaxCCZRSDManager> gNw0901("0901");
TaxItemFamily<TTaxItemPMSD, TTaxCCPMSDHLWWPMSDManager> gNw0905("0905");
TaxItemFamily<TTaxItemORSD, TTaxORSDManager> gNw1001("1001");
TaxItemFamily<TTaxItemQTSD, TTaxQTSDManager> gNw9901("9901");
TaxItemFamily<TTaxItemFWCZ, TTaxGRFWCZSDManager> gNw0802("0802");
TaxItemFamily<TTaxItemQTZL, TTaxQTCCZLSDManager> gNw0803("0803");
TaxItemFamily<TTaxItemFWZR, TTaxGRFWZRSDManager> gNw0902("0902");
TaxItemFamily<TTaxItemGQZR, TTaxGQZRSDManager> gNw0906("0906");
TaxItemFamily<TTaxItemGPZR, TTaxGPZRSDManager> gNw0907("0907");
TaxItemFamily<TTaxItemQTZR, TTaxQTCCZRSDManager> gNw0999("0999");
TaxItemFamily<TTaxItemSYYLJ, TTaxSYYLJManager> gNw9999("9999");
svcbase::ServiceUnit<svc::ITaxFGZXJManager, TTaxFGZXJManager> gFGZXJManagerUnit;

// "%" + text + "%" with the LIKE wildcards of the text escaped by "\".
std::string NwLikePattern(const std::string& text) {
    std::string out = "%";
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out + "%";
}

// " AND (n.<column> = ? | LIKE ?)" for a person criterion, optionally with
// a virtual taxpayer's rows as the alternative.
void NwPersonClause(std::string& sql, dormath::Params& params, const char* column, const std::string& value,
                    bool precise, const std::string& orNsrid) {
    std::string test = std::string("n.") + column + (precise ? "=?" : " LIKE ? ESCAPE '\\'");
    params.emplace_back(precise ? value : NwLikePattern(value));
    if (orNsrid.empty()) {
        sql += " AND " + test;
    } else {
        sql += " AND ((" + test + ") OR (t.NSRID=?))";
        params.emplace_back(orNsrid);
    }
}

// " AND column IN (?, …)" of a comma list; an empty list selects nothing.
std::string NwInList(const std::string& list, dormath::Params& params) {
    std::string marks;
    for (const auto& part : winsys::Split(list, ',', false)) {
        std::string v = winsys::Trim(part);
        if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') v = v.substr(1, v.size() - 2);
        if (v.empty()) continue;
        marks += marks.empty() ? "?" : ",?";
        params.emplace_back(v);
    }
    return marks.empty() ? "NULL" : marks;
}

bool NwAgentListed() {
    auto agent = globalvars::GetKjywrInfo();
    return agent && agent->GetSFSS();
}

}  // namespace

// ---------------------------------------------------------------- the ten-code manager

const svcbase::PropList& TTaxFGZXJManager::StaticProps() { return Inherited::StaticProps(); }

TTaxFGZXJManager::TTaxFGZXJManager() {
    SetSDXMList("0401,0501,0601,0701,0801,0901,0905,1001,9901,9999");
}

int TTaxFGZXJManager::DoGetConditionSQL(svc::ITaxQueryCondition* c, std::string& clauses, dormath::Params& params,
                                        bool& joinNsr) {
    joinNsr = false;
    if (!c) return 0;
    auto zzlx = svcbase::GetZZLXCodeDict();
    const bool precise = c->GetPreciseQuery();
    const std::string groupName = zzlx->GetSSGSGDName(), groupNsrid = zzlx->GetSSGSGDNSRID();
    const std::string coopName = zzlx->GetNCXYSName(), coopNsrid = zzlx->GetNCXYSNSRID();
    const std::string coopNumber = zzlx->GetNCXYSZZHM(), groupNumber = zzlx->GetSSGSGDZZHM();
    const std::string special = zzlx->GetTSZJLX();
    if (std::string gh = c->GetGH(); !gh.empty()) {
        NwPersonClause(clauses, params, "GH", gh, precise, "");
        joinNsr = true;
    }
    if (std::string xm = c->GetXM(); !xm.empty()) {
        std::string alt;
        if (groupName.find(xm) != std::string::npos) alt = groupNsrid;
        else if (coopName.find(xm) != std::string::npos) alt = coopNsrid;
        NwPersonClause(clauses, params, "XM", xm, precise, alt);
        joinNsr = true;
    }
    if (std::string type = c->GetZZLX(); !type.empty()) {
        if (winsys::SameText(type, special)) {
            clauses += " AND ((n.ZZLX=?) OR (t.NSRID=?) OR (t.NSRID=?))";
            params.emplace_back(type);
            params.emplace_back(coopNsrid);
            params.emplace_back(groupNsrid);
        } else {
            clauses += " AND n.ZZLX=?";
            params.emplace_back(type);
        }
        joinNsr = true;
    }
    if (std::string number = c->GetZZHM(); !number.empty()) {
        std::string alt;
        if (winsys::SameText(number, coopNumber)) alt = coopNsrid;
        else if (winsys::SameText(number, groupNumber)) alt = groupNsrid;
        NwPersonClause(clauses, params, "ZZHM", number, precise, alt);
        joinNsr = true;
    }
    const uint8_t jwry = c->GetSFJWRY();
    if (jwry == 1) {
        clauses += " AND n.ZZLX IN (" + NwInList(zzlx->GetJWRYZZLXList(",", ""), params) + ") ";
        joinNsr = true;
    } else if (jwry == 0) {
        // Every virtual taxpayer counts as a mainland payee: its NSRID is
        // the special type, "_" and more (the "_" matched as itself).
        clauses += " AND ((n.ZZLX IN (" + NwInList(zzlx->GetJNRYZZLXList(",", ""), params) +
                   ")) OR (t.NSRID LIKE ? ESCAPE '\\'))";
        std::string pattern;
        for (char ch : special + "_") {
            if (ch == '\\' || ch == '%' || ch == '_') pattern += '\\';
            pattern += ch;
        }
        params.emplace_back(pattern + "%");
        joinNsr = true;
    }
    if (IsMultiSDXM() && !c->GetSDXM().empty()) clauses += " AND t.SDXM IN (" + NwInList(c->GetSDXM(), params) + ")";
    if (std::string gj = c->GetGJ(); !gj.empty()) {
        clauses += " AND n.GJ=?";
        params.emplace_back(gj);
        joinNsr = true;
    }
    if (std::string nsrid = c->GetNSRID(); !nsrid.empty()) {
        clauses += " AND t.NSRID=?";
        params.emplace_back(nsrid);
    }
    if (std::string q = c->GetSDYF_Q(); !q.empty()) {
        clauses += " AND t.SDYF>=? ";
        params.emplace_back(q);
    }
    if (std::string z = c->GetSDYF_Z(); !z.empty()) {
        clauses += " AND t.SDYF<=? ";
        params.emplace_back(z);
    }
    if (c->GetQSRQ() != svcbase::kMinDateTime) {
        clauses += " AND t.QSRQ>=? ";
        params.emplace_back(svcbase::FormatDateTime("yyyy-mm-dd", c->GetQSRQ()));
    }
    if (c->GetZZRQ() != svcbase::kMinDateTime) {
        clauses += " AND t.ZZRQ<=? ";
        params.emplace_back(svcbase::FormatDateTime("yyyy-mm-dd", c->GetZZRQ()));
    }
    if (c->GetCBBZ() >= 0) {
        clauses += " AND t.CBBZ=? ";
        params.emplace_back(static_cast<int64_t>(c->GetCBBZ()));
    }
    return 0;
}

int TTaxFGZXJManager::DoSetSQLParams(TSaveCommand& command, svc::ITaxItem* item, std::string& messageLine,
                                     TSaveParams& saveParams) {
    saveParams = TSaveParams();
    return TTaxItemManager::DoSetSQLParams(command, item, messageLine, saveParams);
}

int TTaxFGZXJManager::DoSetPrintParams(svc::ITaxItems* items, std::vector<std::string>& params, int option,
                                       std::string& printerSettings, std::string& secondText,
                                       std::string& templateFile) {
    svcbase::MethodTrace trace("TTaxFGZXJManager.DoSetPrintParams");
    try {
        int r = TTaxItemManager::DoSetPrintParams(items, params, option, printerSettings, secondText, templateFile);
        if (r != 0) return r;
        secondText = globalvars::GetSubAppInfo()->GetReportsPath() + "rpt_" + GetColumnConfigName() + ".xml";
        return 0;
    } catch (const std::exception& e) {
        return FailWith("DoSetPrintParams", e);
    }
}

int TTaxFGZXJManager::DoUpdateNsrInfo(const std::string& key, svc::ITaxItem* item, int reserved, bool byId) {
    svcbase::MethodTrace trace("TTaxFGZXJManager.DoUpdateNsrInfo");
    try {
        auto zzlx = svcbase::GetZZLXCodeDict();
        auto attach = [&](const std::string& number, const std::string& name, const std::string& nsrid) {
            item->SetZZLX(zzlx->GetTSZJLX());
            item->SetZZHM(number);
            item->SetXM(name);
            item->SetNSRID(nsrid);
            return 0;
        };
        if (NwAgentListed() && winsys::SameText(key, zzlx->GetSSGSGDNSRID()))
            return attach(zzlx->GetSSGSGDZZHM(), zzlx->GetSSGSGDName(), zzlx->GetSSGSGDNSRID());
        if (winsys::SameText(key, zzlx->GetNCXYSNSRID()))
            return attach(zzlx->GetNCXYSZZHM(), zzlx->GetNCXYSName(), zzlx->GetNCXYSNSRID());
        if (winsys::SameText(key, zzlx->GetHZSBNSRID()))
            return attach(zzlx->GetHZSBZZHM(), zzlx->GetHZSBName(), zzlx->GetHZSBNSRID());
        return TTaxItemManager::DoUpdateNsrInfo(key, item, reserved, byId);
    } catch (const std::exception& e) {
        return FailWith("DoUpdateNsrInfo", e);
    }
}

int TTaxFGZXJManager::DoQueryNsrInfos(const std::string& filter, svc::Ref<svc::INsrItems>& list, bool pump) {
    svcbase::MethodTrace trace("TTaxFGZXJManager.DoQueryNsrInfos");
    try {
        LastError->Clear();
        const std::string special = svcbase::GetZZLXCodeDict()->GetTSZJLX();
        if (!NwAgentListed() || tim::Param(filter, "ZZLX") != special)
            return TTaxItemManager::DoQueryNsrInfos(filter, list, pump);
        // A listed company's shareholder groups are taxpayers of the special
        // type, whatever months their records cover.
        auto mgr = nsraccess::TaxNsrManager();
        if (!mgr) throw std::runtime_error("纳税人管理服务未提供。");
        if (!list) list = mgr->NewNsrItems();
        list->Clear();
        auto c = mgr->NewQueryCondition();
        c->SetZZLX(special);
        c->SetNSRZT(0);
        if (mgr->LoadObjects(list.get(), true, c.get(), nullptr) != 0) {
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
    SetSDXMList(code);
    ItemClass = itemClass;
}

std::string TTaxFGZXJCodeManager::GetCaption() {
    try {
        std::string name = svcbase::GetSDXMCodeDict()->CodeToName(code_);
        return name.empty() ? itemName_ : name;
    } catch (const std::exception&) {
        return itemName_;
    }
}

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
        return TTaxItemManager::DoFilterNsr(nsr, fieldName, month.empty() ? CurSdyf() : month);
    } catch (const std::exception& e) {
        return FailWith("DoFilterNsr", e);
    }
}

int TTaxCCPMSDHLWWPMSDManager::DoUpdateTaxItemBasicData(svc::ITaxItem* item, svc::ITaxItems* data, int) {
    try {
        auto auction = svc::QueryIntf<svc::ITaxItemPMSD>(item);
        if (!auction) throw std::runtime_error("类型转换出错！");
        return auction->UpdateBasicData(data, "财产拍卖所得及回流文物拍卖所得");
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TTaxCCPMSDHLWWPMSDManager.DoUpdateTaxItemBasicData]异常:") + e.what());
        return -1;
    }
}

}  // namespace tallyforge
