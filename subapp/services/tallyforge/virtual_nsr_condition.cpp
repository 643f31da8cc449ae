// The virtual taxpayers in the managers' load condition and taxpayer
// attachment: a criterion on a person's name, number or identity type also
// finds the rows of the virtual taxpayer it names; every value bound.
#include "subapp/services/tallyforge/virtual_nsr_condition.h"

#include <cstdint>

#include "contracts/services/kjywr_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/codedict/code_dict_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/services/tallyforge/tax_query_condition.h"

namespace tallyforge {

namespace {

// " AND (n.<column> = ? | LIKE ?)", optionally or the rows of a virtual
// taxpayer's NSRID.
void VirtualNsrPersonClause(std::string& sql, dormath::Params& params, const char* column, const std::string& value,
                            bool precise, const std::string& orNsrid) {
    // The column name goes into the SQL as text because a marker cannot stand for a column; the
    // calls below pass fixed literals, while the value itself is bound.
    std::string test = std::string("n.") + column + (precise ? "=?" : " LIKE ? ESCAPE '\\'");
    // Bound values must follow the order of the question marks, so the person's value goes in
    // before the NSRID added further down.
    params.emplace_back(precise ? value : TaxLikePattern(value));
    if (orNsrid.empty()) {
        sql += " AND " + test;
    } else {
        // The outer parentheses keep the OR inside this criterion; without them it would cut
        // across the clauses joined before and after by AND.
        sql += " AND ((" + test + ") OR (t.NSRID=?))";
        params.emplace_back(orNsrid);
    }
}

}  // namespace

// Appends to clauses and params without clearing them, so whatever the caller already put in
// params must belong to markers that stand earlier in the final statement. Every block below
// pushes its values in the order of its own markers.
void BuildVirtualNsrConditionSQL(svc::ITaxQueryCondition* c, const VirtualNsrRules& rules, std::string& clauses,
                                 dormath::Params& params, bool& joinNsr) {
    // Reset before the null check, so a null condition yields no clause and no join instead of a
    // leftover flag.
    joinNsr = false;
    if (!c) return;
    auto zzlx = svcbase::GetZZLXCodeDict();
    const bool precise = c->GetPreciseQuery();
    const std::string groupName = zzlx->GetSSGSGDName(), groupNsrid = zzlx->GetSSGSGDNSRID();
    const std::string coopName = zzlx->GetNCXYSName(), coopNsrid = zzlx->GetNCXYSNSRID();
    const std::string coopNumber = zzlx->GetNCXYSZZHM(), groupNumber = zzlx->GetSSGSGDZZHM();
    const std::string special = zzlx->GetTSZJLX();
    // With nameContains the criterion is sought inside the virtual name, so "BC" finds "ABCD" but
    // "bc" does not; otherwise the two must be equal, apart from letter case. The precise flag
    // plays no part here.
    auto names = [&](const std::string& name, const std::string& xm) {
        return rules.nameContains ? name.find(xm) != std::string::npos : winsys::SameText(xm, name);
    };
    if (std::string gh = c->GetGH(); !gh.empty()) {
        // The empty last argument means that no virtual taxpayer is offered as an alternative for
        // this column.
        VirtualNsrPersonClause(clauses, params, "GH", gh, precise, "");
        joinNsr = true;
    }
    if (std::string xm = c->GetXM(); !xm.empty()) {
        std::string alt;
        // The group is tested first and ends the choice, so at most one NSRID becomes the
        // alternative.
        if (names(groupName, xm)) alt = groupNsrid;
        else if (names(coopName, xm)) alt = coopNsrid;
        VirtualNsrPersonClause(clauses, params, "XM", xm, precise, alt);
        joinNsr = true;
    }
    if (std::string type = c->GetZZLX(); !type.empty()) {
        // The special type belongs to virtual taxpayers, so rows are also found by the two NSRIDs
        // directly, whether or not a person row carries the type.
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
        // Numbers are compared whole even when the query is not precise: part of a number still
        // finds persons by pattern but brings in no virtual taxpayer.
        if (winsys::SameText(number, coopNumber)) alt = coopNsrid;
        else if (winsys::SameText(number, groupNumber)) alt = groupNsrid;
        VirtualNsrPersonClause(clauses, params, "ZZHM", number, precise, alt);
        joinNsr = true;
    }
    // The values 1 and 0 each choose a list of identity types; a different value adds no filter.
    const uint8_t jwry = c->GetSFJWRY();
    if (jwry == 1) {
        clauses += " AND n.ZZLX IN (" + TaxInMarks(zzlx->GetJWRYZZLXList(",", ""), params) + ") ";
        joinNsr = true;
    } else if (jwry == 0 && !rules.mainlandKeepsVirtual) {
        clauses += " AND n.ZZLX IN (" + TaxInMarks(zzlx->GetJNRYZZLXList(",", ""), params) + ") ";
        joinNsr = true;
    } else if (jwry == 0) {
        // Every virtual taxpayer counts as a mainland payee: its NSRID is
        // the special type, "_" and more (the "_" matched as itself).
        clauses += " AND ((n.ZZLX IN (" + TaxInMarks(zzlx->GetJNRYZZLXList(",", ""), params) +
                   ")) OR (t.NSRID LIKE ? ESCAPE '\\'))";
        // For a special type X the pattern %X\_% loses its first character and becomes X\_%, which
        // matches X_ at the start of an NSRID. It is bound after the list values because its
        // marker follows theirs.
        std::string pattern = TaxLikePattern(special + "_");
        params.emplace_back(pattern.substr(1));   // a prefix: no leading "%"
        joinNsr = true;
    }
    if (rules.codeClause && !c->GetSDXM().empty())
        clauses += " AND t.SDXM IN (" + TaxInMarks(c->GetSDXM(), params) + ")";
    if (std::string gj = c->GetGJ(); !gj.empty()) {
        clauses += " AND n.GJ=?";
        params.emplace_back(gj);
        joinNsr = true;
    }
    // This criterion and the ones below test columns of t alone, so they leave joinNsr as it is.
    if (std::string nsrid = c->GetNSRID(); !nsrid.empty()) {
        clauses += " AND t.NSRID=?";
        params.emplace_back(nsrid);
    }
    // Both month bounds are inclusive and independent: 202301 with 202303 covers three months, and
    // one bound alone leaves the other side open.
    if (std::string q = c->GetSDYF_Q(); !q.empty()) {
        clauses += " AND t.SDYF>=? ";
        params.emplace_back(q);
    }
    if (std::string z = c->GetSDYF_Z(); !z.empty()) {
        clauses += " AND t.SDYF<=? ";
        params.emplace_back(z);
    }
    // kMinDateTime stands for a date not entered. The bound text holds the day without a time.
    if (c->GetQSRQ() != svcbase::kMinDateTime) {
        clauses += " AND t.QSRQ>=? ";
        params.emplace_back(svcbase::FormatDateTime("yyyy-mm-dd", c->GetQSRQ()));
    }
    if (c->GetZZRQ() != svcbase::kMinDateTime) {
        clauses += " AND t.ZZRQ<=? ";
        params.emplace_back(svcbase::FormatDateTime("yyyy-mm-dd", c->GetZZRQ()));
    }
    // A negative value means no criterion, while 0 is a real value and does filter.
    if (c->GetCBBZ() >= 0) {
        clauses += " AND t.CBBZ=? ";
        params.emplace_back(static_cast<int64_t>(c->GetCBBZ()));
    }
}

bool VirtualNsrAgentListed() {
    auto agent = globalvars::GetKjywrInfo();
    // Without agent information the answer is false, and the shareholder group is then not
    // recognised in AttachVirtualNsr.
    return agent && agent->GetSFSS();
}

bool AttachVirtualNsr(const std::string& key, svc::ITaxItem* item, bool withSummaryName) {
    auto zzlx = svcbase::GetZZLXCodeDict();
    auto attach = [&](const std::string& number, const std::string& name, const std::string& nsrid) {
        item->SetZZLX(zzlx->GetTSZJLX());
        item->SetZZHM(number);
        item->SetXM(name);
        item->SetNSRID(nsrid);
        return true;
    };
    // When the agent is not listed, a group key falls through to the remaining comparisons and is
    // not attached as the group.
    if (VirtualNsrAgentListed() && winsys::SameText(key, zzlx->GetSSGSGDNSRID()))
        return attach(zzlx->GetSSGSGDZZHM(), zzlx->GetSSGSGDName(), zzlx->GetSSGSGDNSRID());
    if (winsys::SameText(key, zzlx->GetNCXYSNSRID()))
        return attach(zzlx->GetNCXYSZZHM(), zzlx->GetNCXYSName(), zzlx->GetNCXYSNSRID());
    // Without withSummaryName the name is set to empty, which replaces a name the item already
    // had.
    if (winsys::SameText(key, zzlx->GetHZSBNSRID()))
        return attach(zzlx->GetHZSBZZHM(), withSummaryName ? zzlx->GetHZSBName() : "", zzlx->GetHZSBNSRID());
    // Nothing has been written to the item on this path.
    return false;
}

}  // namespace tallyforge
