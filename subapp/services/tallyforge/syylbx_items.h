// The records of the tax-deferred pension insurance appendix: a policy
// (TSYYLBXItem) with its record check, the lists, one taxpayer's summary and
// the query condition of the pension manager.
#pragma once
#include <string>

#include "contracts/services/syylbx_items.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/items.h"

namespace tallyforge {

// The current withholding agent's id (0 when there is none) and income month.
int SyylbxCurrentAgent();
// The manager compares this text with SDYF in SQL and derives the annual period from it, so it
// must have the same year-month layout as the stored months.
std::string SyylbxCurrentMonth();
// "SB0603" → "扣缴所得税报告表", "SB0611" → "特定行业工资薪金报告表", else "".
std::string SyylbxReportName(const std::string& bblb);

// One policy of one taxpayer. Within a summary SYYLZHBH and BSJYM together identify it, and
// VerifyObject rejects a second record with the same pair. The data fields are public, and the
// manager's NewItem sets BBLB directly.
class TSYYLBXItem : public svcbase::TBusinessObject, public virtual svc::ISYYLBXItem {
    SVC_CLASS(TSYYLBXItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ISYYLBXItem)
public:
    // The current agent and income month, kind "SB0603", months covered = the income month.
    TSYYLBXItem();

    winsys::Currency GetBQKCJE() override { return BQKCJE; }
    std::string GetBSJYM() override { return BSJYM; }
    // GH, XM, ZZHM and ZZLX have no field or setter in this class, so they can't be assigned
    // through the record.
    std::string GetGH() override;
    int GetKJYWRID() override { return KJYWRID; }
    winsys::Currency GetNDBF() override { return NDBF; }
    svc::Ref<svc::INsrItem> GetNsrItem() override { return nsr_; }
    std::string GetSBKCYF_Q() override { return SBKCYF_Q; }
    std::string GetSBKCYF_Z() override { return SBKCYF_Z; }
    int GetSJLY() override { return SJLY; }
    std::string GetSYYLZHBH() override { return SYYLZHBH; }
    std::string GetXM() override;
    winsys::Currency GetYDBF() override { return YDBF; }
    std::string GetZZHM() override;
    std::string GetZZLX() override;
    std::string GetBBLB() override { return BBLB; }
    std::string GetSDYF() override { return SDYF; }
    void SetSDYF(const std::string& v) override { SDYF = v; }
    void SetBBLB(const std::string& v) override { BBLB = v; }
    void SetBQKCJE(winsys::Currency v) override { BQKCJE = v; }
    void SetBSJYM(const std::string& v) override { BSJYM = v; }
    void SetKJYWRID(int v) override { KJYWRID = v; }
    void SetNDBF(winsys::Currency v) override { NDBF = v; }
    void SetNsrItem(svc::INsrItem* v) override { nsr_ = v; }
    void SetSBKCYF_Q(const std::string& v) override { SBKCYF_Q = v; }
    void SetSBKCYF_Z(const std::string& v) override { SBKCYF_Z = v; }
    void SetSJLY(int v) override { SJLY = v; }
    void SetSYYLZHBH(const std::string& v) override { SYYLZHBH = v; }
    void SetYDBF(winsys::Currency v) override { YDBF = v; }
    // Returns 0 when the record passes. On any other result the manager's VerifyObject stops, puts
    // the row number before message and hands fieldName on to its own caller.
    int Verify(std::string& fieldName, std::string& message, const std::string& mode) override;
    // The published values, then the source's taxpayer and agent.
    void AssignFrom(svc::IBusinessObject* source) override;

    int KJYWRID = 0;
    // SBKCYF_Q and SBKCYF_Z are the first and last month covered: the same month for a monthly
    // "SB0603" record, months 01 and 12 of a year for a new "SB0611" one.
    std::string SDYF, SYYLZHBH, SBKCYF_Q, SBKCYF_Z, BSJYM;
    // The manager adds up YDBF and NDBF over a taxpayer's policies. The YDBF sum caps the "SB0603"
    // limit and the NDBF sum the "SB0611" limit.
    winsys::Currency NDBF, YDBF, BQKCJE;
    int SJLY = 0;
    std::string BBLB = "SB0603";

private:
    svc::Ref<svc::INsrItem> nsr_;
};

// Typed access to the sortable base list, whose SetItem does the storing.
class TSYYLBXItems : public svcbase::TSortItems, public virtual svc::ISYYLBXItems {
public:
    static std::string_view StaticClassName() { return "TSYYLBXItems"; }
    svc::Ref<svc::ISYYLBXItem> GetSYYLBXItem(int index) override;
    void SetSYYLBXItem(int index, svc::ISYYLBXItem* item) override { SetItem(index, item); }
    void Assign(svc::ISYYLBXItems* source) override;

protected:
    void* FindInterface(std::string_view iid) override;
};

// Joins two sources for one agent and taxpayer: BXHJ and SRE come from the income rows, items_
// holds the policies. VerifyObject accepts the summary only if both sides agree.
class TSYYLBXSummaryItem : public svcbase::TBusinessObject, public virtual svc::ISYYLBXSummaryItem {
    SVC_CLASS(TSYYLBXSummaryItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ISYYLBXSummaryItem)
public:
    // Agent 0, the current income month, kind "SB0603", an empty record list.
    TSYYLBXSummaryItem();

    std::string GetBBLB() override { return BBLB; }
    winsys::Currency GetBXHJ() override { return BXHJ; }
    int GetKJYWRID() override { return KJYWRID; }
    svc::Ref<svc::INsrItem> GetNSRInfo() override { return nsr_; }
    // Has no setter. VerifyObject compares it with BXHJ and reports a difference as an error.
    winsys::Currency GetSYYLBXF() override;
    winsys::Currency GetSRE() override { return SRE; }
    svc::Ref<svc::ISYYLBXItems> GetSYYLBXItems() override { return items_; }
    std::string GetSDYF() override { return SDYF; }
    void SetSDYF(const std::string& v) override { SDYF = v; }
    void SetBBLB(const std::string& v) override { BBLB = v; }
    void SetBXHJ(winsys::Currency v) override { BXHJ = v; }
    void SetKJYWRID(int v) override { KJYWRID = v; }
    void SetNSRInfo(svc::INsrItem* v) override { nsr_ = v; }
    void SetSRE(winsys::Currency v) override { SRE = v; }
    // Replaces the whole list with the one passed in. It may be null, which is why the manager's
    // checks and its save test the list first.
    void SetSYYLBXItems(svc::ISYYLBXItems* v) override { items_ = v; }
    void Assign(svc::ISYYLBXSummaryItem* source) override;

    int KJYWRID = 0;
    std::string SDYF;
    // LoadObjects leaves both at zero for a taxpayer who has saved policies but no income rows,
    // since the joined amounts are NULL there.
    winsys::Currency BXHJ, SRE;
    std::string BBLB = "SB0603";

private:
    svc::Ref<svc::INsrItem> nsr_;
    svc::Ref<svc::ISYYLBXItems> items_;
};

// LoadObjects fills two of these lists, one for taxpayers with income rows and one for those with
// saved policies only.
class TSYYLBXSummaryItems : public svcbase::TItems, public virtual svc::ISYYLBXSummaryItems {
public:
    static std::string_view StaticClassName() { return "TSYYLBXSummaryItems"; }
    svc::Ref<svc::ISYYLBXSummaryItem> GetSummaryItem(int index) override;
    svc::Ref<svc::ISYYLBXSummaryItem> Find(svc::INsrItem* nsr, const std::string& bblb) override;

protected:
    void* FindInterface(std::string_view iid) override;
};

class TSYYLBXQueryCondition : public svcbase::TQueryCondition, public virtual svc::ISYYLBXQueryCondition {
    SVC_CLASS(TSYYLBXQueryCondition, svcbase::TQueryCondition)
    SVC_INTERFACES(svc::ISYYLBXQueryCondition)
public:
    // The current agent (a condition covers every agent only when asked
    // with -1), the current income month and "SB0603".
    TSYYLBXQueryCondition();
    std::string GetSDYF() override { return SDYF; }
    std::string GetBBLB() override { return BBLB; }
    int GetKJYWRID() override { return KJYWRID; }
    void SetSDYF(const std::string& v) override { SDYF = v; }
    void SetBBLB(const std::string& v) override { BBLB = v; }
    void SetKJYWRID(int v) override { KJYWRID = v; }

    // Any value other than -1 narrows both the policy query and the income query of LoadObjects to
    // that agent.
    int KJYWRID = 0;
    std::string SDYF, BBLB = "SB0603";
};

}  // namespace tallyforge
