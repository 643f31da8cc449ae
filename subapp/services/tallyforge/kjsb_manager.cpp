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

namespace tallyforge {

namespace {

// "%" + text + "%" with the LIKE wildcards of the text escaped by "\".
std::string KjsbLikePattern(const std::string& text) {
    std::string out = "%";
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out + "%";
}

// " AND (n.<column> = ? | LIKE ?)", optionally or the rows of a virtual
// taxpayer's id.
void KjsbPersonClause(std::string& sql, dormath::Params& params, const char* column, const std::string& value,
                      bool precise, const std::string& orNsrid) {
    std::string test = std::string("n.") + column + (precise ? "=?" : " LIKE ? ESCAPE '\\'");
    params.emplace_back(precise ? value : KjsbLikePattern(value));
    if (orNsrid.empty()) {
        sql += " AND " + test;
    } else {
        sql += " AND ((" + test + ") OR (t.NSRID=?))";
        params.emplace_back(orNsrid);
    }
}

// "?,?,…" of a comma list (quotes around an entry dropped); "NULL" when empty.
std::string KjsbInMarks(const std::string& list, dormath::Params& params) {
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

bool KjsbAgentListed() {
    auto agent = globalvars::GetKjywrInfo();
    return agent && agent->GetSFSS();
}

}  // namespace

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
        auto zzlx = svcbase::GetZZLXCodeDict();
        const bool precise = c->GetPreciseQuery();
        const std::string groupName = zzlx->GetSSGSGDName(), groupNsrid = zzlx->GetSSGSGDNSRID();
        const std::string coopName = zzlx->GetNCXYSName(), coopNsrid = zzlx->GetNCXYSNSRID();
        const std::string coopNumber = zzlx->GetNCXYSZZHM(), groupNumber = zzlx->GetSSGSGDZZHM();
        const std::string special = zzlx->GetTSZJLX();
        if (std::string gh = c->GetGH(); !gh.empty()) {
            KjsbPersonClause(clauses, params, "GH", gh, precise, "");
            joinNsr = true;
        }
        if (std::string xm = c->GetXM(); !xm.empty()) {
            std::string alt;
            if (winsys::SameText(xm, groupName)) alt = groupNsrid;
            else if (winsys::SameText(xm, coopName)) alt = coopNsrid;
            KjsbPersonClause(clauses, params, "XM", xm, precise, alt);
            joinNsr = true;
        }
        const uint8_t jwry = c->GetSFJWRY();
        if (jwry == 0 || jwry == 1) {
            std::string list = jwry == 1 ? zzlx->GetJWRYZZLXList(",", "") : zzlx->GetJNRYZZLXList(",", "");
            clauses += " AND n.ZZLX in (" + KjsbInMarks(list, params) + ") ";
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
            KjsbPersonClause(clauses, params, "ZZHM", number, precise, alt);
            joinNsr = true;
        }
        if (std::string codes = c->GetSDXM(); !codes.empty())
            clauses += " AND t.SDXM IN (" + KjsbInMarks(codes, params) + ")";
        if (std::string gj = c->GetGJ(); !gj.empty()) {
            clauses += " AND n.GJ=?";
            params.emplace_back(gj);
            joinNsr = true;
        }
        if (std::string q = c->GetSDYF_Q(); !q.empty()) {
            clauses += " AND t.SDYF>=? ";
            params.emplace_back(q);
        }
        if (std::string z = c->GetSDYF_Z(); !z.empty()) {
            clauses += " AND t.SDYF<=? ";
            params.emplace_back(z);
        }
        if (std::string nsrid = c->GetNSRID(); !nsrid.empty()) {
            clauses += " AND t.NSRID=?";
            params.emplace_back(nsrid);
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
        auto zzlx = svcbase::GetZZLXCodeDict();
        auto attach = [&](const std::string& number, const std::string& name, const std::string& nsrid) {
            item->SetZZLX(zzlx->GetTSZJLX());
            item->SetZZHM(number);
            item->SetXM(name);
            item->SetNSRID(nsrid);
            return 0;
        };
        if (KjsbAgentListed() && winsys::SameText(key, zzlx->GetSSGSGDNSRID()))
            return attach(zzlx->GetSSGSGDZZHM(), zzlx->GetSSGSGDName(), zzlx->GetSSGSGDNSRID());
        if (winsys::SameText(key, zzlx->GetNCXYSNSRID()))
            return attach(zzlx->GetNCXYSZZHM(), zzlx->GetNCXYSName(), zzlx->GetNCXYSNSRID());
        if (winsys::SameText(key, zzlx->GetHZSBNSRID()))
            return attach(zzlx->GetHZSBZZHM(), "", zzlx->GetHZSBNSRID());
        return TTaxItemManager::DoUpdateNsrInfo(key, item, reserved, byId);
    } catch (const std::exception& e) {
        return FailWith("DoUpdateNsrInfo", e);
    }
}

}  // namespace tallyforge
