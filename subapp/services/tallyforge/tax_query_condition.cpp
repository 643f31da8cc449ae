// TTaxQueryCondition and the clauses a condition adds to a manager's load
// statement. Every value is a bound parameter; LIKE patterns escape their
// wildcards so that a name holding "%" or "_" matches only itself.
#include "subapp/services/tallyforge/tax_query_condition.h"

#include <exception>

#include "contracts/services/sb_info.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/prop_helpers.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace tallyforge {

const svcbase::PropList& TTaxQueryCondition::StaticProps() {
    static const svcbase::PropList props = svcbase::DeriveProps<TTaxQueryCondition>(
        svcbase::TQueryCondition::StaticProps(), [](svcbase::PropBuilder<TTaxQueryCondition>& b) {
            b.String("NSRID", &TTaxQueryCondition::NSRID)
                .String("SDXM", &TTaxQueryCondition::SDXM)
                .DateTime("QSRQ", &TTaxQueryCondition::QSRQ)
                .DateTime("ZZRQ", &TTaxQueryCondition::ZZRQ)
                .Money("SE_Q", &TTaxQueryCondition::SE_Q)
                .Money("SE_Z", &TTaxQueryCondition::SE_Z)
                .Money("SRE_Q", &TTaxQueryCondition::SRE_Q)
                .Money("SRE_Z", &TTaxQueryCondition::SRE_Z)
                .String("SDYF_Q", &TTaxQueryCondition::SDYF_Q)
                .String("SDYF_Z", &TTaxQueryCondition::SDYF_Z)
                .Integer("CBBZ", &TTaxQueryCondition::CBBZ);
        });
    return props;
}

TTaxQueryCondition::TTaxQueryCondition() { Clear(); }

void TTaxQueryCondition::Clear() { DoClear(true); }

void TTaxQueryCondition::DoClear(bool clearSDXM) {
    svcbase::TQueryCondition::Clear();
    if (clearSDXM) SDXM.clear();
    QSRQ = ZZRQ = svcbase::kMinDateTime;
    std::string month;
    int cbbz = 0;
    try {
        if (auto sb = globalvars::GetSBInfo()) {
            month = sb->GetSDYF();
            cbbz = sb->GetCBBZ();
        }
    } catch (const std::exception& e) {
        svcbase::DebugLog(std::string("[TTaxQueryCondition.DoClear]") + e.what());
    }
    CBBZ = cbbz;
    SDYF_Q = SDYF_Z = month;
    NSRID.clear();
    const winsys::Currency unset = winsys::Currency::FromInt(-1);
    SE_Q = SE_Z = SRE_Q = SRE_Z = unset;
}

std::string TaxLikePattern(const std::string& text) {
    std::string out = "%";
    for (char c : text) {
        if (c == '\\' || c == '%' || c == '_') out += '\\';
        out += c;
    }
    return out + "%";
}

std::string TaxInMarks(const std::string& list, dormath::Params& params) {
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

namespace {

void TaxTextClause(TaxConditionSQL& sql, const char* column, const std::string& value, bool precise) {
    if (value.empty()) return;
    if (precise) {
        sql.clauses += std::string(" AND ") + column + "=?";
        sql.params.emplace_back(value);
    } else {
        sql.clauses += std::string(" AND ") + column + " LIKE ? ESCAPE '\\'";
        sql.params.emplace_back(TaxLikePattern(value));
    }
    sql.joinNsr = true;
}

// " AND column IN (?, ?…)" with every non-empty item of a comma list bound;
// an empty list selects nothing.
void TaxInClause(TaxConditionSQL& sql, const char* column, const std::string& list) {
    sql.clauses += std::string(" AND ") + column + " IN (" + TaxInMarks(list, sql.params) + ") ";
}

}  // namespace

TaxConditionSQL BuildTaxConditionSQL(svc::ITaxQueryCondition* cond, bool multiSDXM) {
    TaxConditionSQL sql;
    if (!cond) return sql;
    bool precise = cond->GetPreciseQuery();
    TaxTextClause(sql, "n.GH", cond->GetGH(), precise);
    TaxTextClause(sql, "n.XM", cond->GetXM(), precise);
    if (!cond->GetZZLX().empty()) {
        sql.clauses += " AND n.ZZLX=?";
        sql.params.emplace_back(cond->GetZZLX());
        sql.joinNsr = true;
    }
    TaxTextClause(sql, "n.ZZHM", cond->GetZZHM(), precise);
    uint8_t jwry = cond->GetSFJWRY();
    if (jwry == 0 || jwry == 1) {
        auto dict = svcbase::GetZZLXCodeDict();
        std::string list = jwry == 1 ? dict->GetJWRYZZLXList(",", "") : dict->GetJNRYZZLXList(",", "");
        TaxInClause(sql, "n.ZZLX", list);
        sql.joinNsr = true;
    }
    if (multiSDXM && !cond->GetSDXM().empty()) TaxInClause(sql, "t.SDXM", cond->GetSDXM());
    if (!cond->GetGJ().empty()) {
        sql.clauses += " AND n.GJ=?";
        sql.params.emplace_back(cond->GetGJ());
        sql.joinNsr = true;
    }
    if (!cond->GetNSRID().empty()) {
        sql.clauses += " AND t.NSRID=?";
        sql.params.emplace_back(cond->GetNSRID());
    }
    std::string q = cond->GetSDYF_Q(), z = cond->GetSDYF_Z();
    if (!q.empty() && q == z) {
        sql.clauses += " AND t.SDYF=? ";
        sql.params.emplace_back(q);
    } else {
        // A range has both ends: the first month alone would also select
        // every month after the last.
        if (!q.empty()) {
            sql.clauses += " AND t.SDYF>=? ";
            sql.params.emplace_back(q);
        }
        if (!z.empty()) {
            sql.clauses += " AND t.SDYF<=? ";
            sql.params.emplace_back(z);
        }
    }
    if (cond->GetQSRQ() != svcbase::kMinDateTime) {
        sql.clauses += " AND t.QSRQ>=? ";
        sql.params.emplace_back(svcbase::FormatDateTime("yyyy-mm-dd", cond->GetQSRQ()));
    }
    if (cond->GetZZRQ() != svcbase::kMinDateTime) {
        sql.clauses += " AND t.ZZRQ<=? ";
        sql.params.emplace_back(svcbase::FormatDateTime("yyyy-mm-dd", cond->GetZZRQ()));
    }
    return sql;
}

}  // namespace tallyforge
