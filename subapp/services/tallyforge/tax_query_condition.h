// TTaxQueryCondition: the query condition of the income-item managers, and
// the SQL clauses a condition adds to a manager's load statement, with
// every value bound.
#pragma once
#include <string>

#include "contracts/services/tax_query_condition.h"
#include "platform/dormath/dormath.h"
#include "subapp/services/svcbase/items.h"

namespace tallyforge {

class TTaxQueryCondition : public svcbase::TQueryCondition, public virtual svc::ITaxQueryCondition {
    SVC_CLASS(TTaxQueryCondition, svcbase::TQueryCondition)
    SVC_INTERFACES(svc::ITaxQueryCondition)
public:
    TTaxQueryCondition();

    std::string GetSDXM() override { return SDXM; }
    double GetQSRQ() override { return QSRQ; }
    double GetZZRQ() override { return ZZRQ; }
    int GetCBBZ() override { return CBBZ; }
    std::string GetNSRID() override { return NSRID; }
    std::string GetSDYF_Q() override { return SDYF_Q; }
    std::string GetSDYF_Z() override { return SDYF_Z; }
    winsys::Currency GetSRE_Q() override { return SRE_Q; }
    winsys::Currency GetSRE_Z() override { return SRE_Z; }
    winsys::Currency GetSE_Q() override { return SE_Q; }
    winsys::Currency GetSE_Z() override { return SE_Z; }
    void SetSDXM(const std::string& v) override { SDXM = v; }
    void SetQSRQ(double v) override { QSRQ = v; }
    void SetZZRQ(double v) override { ZZRQ = v; }
    void SetCBBZ(int v) override { CBBZ = v; }
    void SetNSRID(const std::string& v) override { NSRID = v; }
    void SetSDYF_Q(const std::string& v) override { SDYF_Q = v; }
    void SetSDYF_Z(const std::string& v) override { SDYF_Z = v; }
    void SetSRE_Q(winsys::Currency v) override { SRE_Q = v; }
    void SetSRE_Z(winsys::Currency v) override { SRE_Z = v; }
    void SetSE_Q(winsys::Currency v) override { SE_Q = v; }
    void SetSE_Z(winsys::Currency v) override { SE_Z = v; }
    // The person criteria cleared, SDXM too.
    void Clear() override;
    // Month range := the current income month and CBBZ := the current
    // declaration flag (empty / 0 without a declaration period service).
    void DoClear(bool clearSDXM) override;

    std::string NSRID, SDXM;
    svcbase::TDateTime QSRQ, ZZRQ;
    winsys::Currency SE_Q, SE_Z, SRE_Q, SRE_Z;
    std::string SDYF_Q, SDYF_Z;
    int CBBZ = 0;
};

// Clauses of a condition for the load statement of a table aliased "t",
// each beginning " AND ", with their values as bound parameters in order.
struct TaxConditionSQL {
    std::string clauses;
    dormath::Params params;
    bool joinNsr = false;   // the clauses use the taxpayer table "n"
};

// The clauses of cond. multiSDXM: the manager handles several codes (only
// then SDXM adds a clause). The overseas-person filter lists the document
// types of the ID-document dictionary, each bound.
TaxConditionSQL BuildTaxConditionSQL(svc::ITaxQueryCondition* cond, bool multiSDXM);

// "%" + text + "%" with the LIKE wildcards of the text escaped by "\" (the
// statement says ESCAPE '\'), so that "%" and "_" match only themselves.
std::string TaxLikePattern(const std::string& text);
// "?,?,…" for the non-empty items of a comma list (quotes around an item
// dropped), each appended to params; "NULL" when none, which selects nothing.
std::string TaxInMarks(const std::string& list, dormath::Params& params);

}  // namespace tallyforge
