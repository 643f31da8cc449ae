// The reduction information objects: detail items, records of one income
// row with their details, tax-treaty items, their lists (searched by the
// income-row key) and the query condition of the reduction lists.
#pragma once
#include <string>
#include <vector>

#include "contracts/services/jmxx_items.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/tallyforge/tax_query_condition.h"

namespace tallyforge {

// One reduction detail of an income row. The row is named by agent, taxpayer, item, month and
// FGZXJID together; JMSX and JMXZ tell the details of one row apart.
class TJMSXItem : public svcbase::TBusinessObject, public virtual svc::IJMSXItem {
    SVC_CLASS(TJMSXItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IJMSXItem)
public:
    int GetKJYWRID() override { return KJYWRID; }
    // The caller gets a counted reference, so the taxpayer stays alive even if the item is given
    // another one meanwhile.
    svc::Ref<svc::INsrItem> GetNsrItem() override { return nsr_; }
    std::string GetFGZXJID() override { return FGZXJID; }
    std::string GetSDXM() override { return SDXM; }
    std::string GetSDYF() override { return SDYF; }
    std::string GetJMSX() override { return JMSX; }
    std::string GetJMXZ() override { return JMXZ; }
    winsys::Currency GetJMSE() override { return JMSE; }
    void SetKJYWRID(int v) override { KJYWRID = v; }
    void SetNsrItem(svc::INsrItem* v) override { nsr_ = svc::Ref<svc::INsrItem>(v); }
    void SetFGZXJID(const std::string& v) override { FGZXJID = v; }
    void SetSDXM(const std::string& v) override { SDXM = v; }
    void SetSDYF(const std::string& v) override { SDYF = v; }
    void SetJMSX(const std::string& v) override { JMSX = v; }
    void SetJMXZ(const std::string& v) override { JMXZ = v; }
    void SetJMSE(winsys::Currency v) override { JMSE = v; }
    // The reduction of the whole income row, while JMSE is this detail's share. With a row of 300
    // split into 100 and 200, both details carry 300 here. LoadAllRecord takes the record's amount
    // from it.
    winsys::Currency GetReportJMSE() override { return ReportJMSE; }
    void SetReportJMSE(winsys::Currency v) override { ReportJMSE = v; }
    int GetSJLY() override { return SJLY; }
    void SetSJLY(int v) override { SJLY = v; }
    // The published values, then the source's taxpayer.
    void AssignFrom(svc::IBusinessObject* source) override;

    // The fields are public because StaticProps publishes them through member pointers and the
    // manager's row readers write them directly.
    int KJYWRID = 0, SJLY = 0;
    std::string FGZXJID, SDXM, SDYF, JMSX, JMXZ;
    winsys::Currency JMSE, ReportJMSE;

private:
    // Empty until SetNsrItem or AssignFrom sets it; code that reads the taxpayer has to allow for
    // that.
    svc::Ref<svc::INsrItem> nsr_;
};

// A reference-counted list that allows duplicates and empty slots. It has to be created with new
// and put into a Ref at once: Release deletes the object at zero, so one on the stack must not be
// handed out.
class TJMSXItems final : public virtual svc::IJMSXItems {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return ++refs_; }
    int32_t Release() override;

    svc::Ref<svc::IJMSXItem> GetItem(int index) override;
    void SetItem(int index, svc::IJMSXItem* item) override;
    int Add(svc::IJMSXItem* item) override;
    void AddItems(svc::IJMSXItems* other) override;
    // Unlike SetItem and Delete, which ignore a bad index, this moves it to the nearest end.
    void Insert(svc::IJMSXItem* item, int index) override;
    // Finds the first item of the same income row, or -1. The argument need not be in the list
    // itself.
    int IndexOf(svc::IJMSXItem* item) override;
    void Delete(int index) override;
    void DeleteItem(svc::IJMSXItem* item) override;
    // Only the list's own references are dropped; items held elsewhere live on.
    void Clear() override { items_.clear(); }
    int Count() override { return static_cast<int>(items_.size()); }
    void SumJMSE(const std::string& jmsx, const std::string& jmxz, int& count, winsys::Currency& sum) override;

private:
    // Begins at 0, so the first Ref brings it to 1 and the last Release back to 0.
    std::atomic<int32_t> refs_{0};
    std::vector<svc::Ref<svc::IJMSXItem>> items_;
};

// One income row with its reduction details. It holds two amounts: JMSE is stored as set, and
// JMSEHJ() adds up the details at each call. Nothing in the class keeps them equal, so a
// difference shows that the details do not cover the row's reduction exactly.
class TJMRecord : public svcbase::TBusinessObject, public virtual svc::IJMRecord {
    SVC_CLASS(TJMRecord, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IJMRecord)
public:
    int GetKJYWRID() override { return KJYWRID; }
    svc::Ref<svc::INsrItem> GetNsrItem() override { return nsr_; }
    std::string GetFGZXJID() override { return FGZXJID; }
    std::string GetSDXM() override { return SDXM; }
    std::string GetSDYF() override { return SDYF; }
    winsys::Currency GetJMSE() override { return JMSE; }
    svc::Ref<svc::IJMSXItems> GetJMSXItems() override;
    winsys::Currency JMSEHJ() override;
    void SetKJYWRID(int v) override { KJYWRID = v; }
    void SetNsrItem(svc::INsrItem* v) override { nsr_ = svc::Ref<svc::INsrItem>(v); }
    void SetFGZXJID(const std::string& v) override { FGZXJID = v; }
    void SetSDXM(const std::string& v) override { SDXM = v; }
    void SetSDYF(const std::string& v) override { SDYF = v; }
    void SetJMSE(winsys::Currency v) override { JMSE = v; }
    // The list is shared, not copied. After a null, the next GetJMSXItems starts a new empty list.
    void SetJMSXItems(svc::IJMSXItems* items) override { details_ = svc::Ref<svc::IJMSXItems>(items); }
    // Gives a detail with this row's key, not yet in the list.
    svc::Ref<svc::IJMSXItem> NewJMSXItem() override;
    // A deep copy: the values, the taxpayer and a copy of every detail.
    void AssignFrom(svc::IBusinessObject* source) override;

    int KJYWRID = 0;
    std::string FGZXJID, SDXM, SDYF;
    winsys::Currency JMSE;

private:
    svc::Ref<svc::INsrItem> nsr_;
    // Empty until the list is first asked for or set, which is why JMSEHJ tests it before reading.
    svc::Ref<svc::IJMSXItems> details_;
};

// A list of records with the same counting and index rules as TJMSXItems. LoadAllRecord fills it
// with one record for each income row, so IndexOf with any object of that row's key finds its
// record.
class TJMRecords final : public virtual svc::IJMRecords {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return ++refs_; }
    int32_t Release() override;

    svc::Ref<svc::IJMRecord> GetItem(int index) override;
    void SetItem(int index, svc::IJMRecord* item) override;
    int Add(svc::IJMRecord* item) override;
    void Insert(svc::IJMRecord* item, int index) override;
    int IndexOf(svc::IJMRecord* item) override;
    void Delete(int index) override;
    void DeleteItem(svc::IJMRecord* item) override;
    void Clear() override { items_.clear(); }
    int Count() override { return static_cast<int>(items_.size()); }

private:
    std::atomic<int32_t> refs_{0};
    std::vector<svc::Ref<svc::IJMRecord>> items_;
};

// One tax-treaty item of an income row, named by the same five key values as a reduction detail.
// AssignFrom copies the taxpayer apart from the published values here too.
class TSSXDItem : public svcbase::TBusinessObject, public virtual svc::ISSXDItem {
    SVC_CLASS(TSSXDItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ISSXDItem)
public:
    int GetKJYWRID() override { return KJYWRID; }
    svc::Ref<svc::INsrItem> GetNsrItem() override { return nsr_; }
    std::string GetFGZXJID() override { return FGZXJID; }
    std::string GetSDXM() override { return SDXM; }
    std::string GetSDYF() override { return SDYF; }
    std::string GetXDNR() override { return XDNR; }
    std::string GetSSXDMCJTK() override { return SSXDMCJTK; }
    winsys::Currency GetJMSE() override { return JMSE; }
    void SetKJYWRID(int v) override { KJYWRID = v; }
    void SetNsrItem(svc::INsrItem* v) override { nsr_ = svc::Ref<svc::INsrItem>(v); }
    void SetFGZXJID(const std::string& v) override { FGZXJID = v; }
    void SetSDXM(const std::string& v) override { SDXM = v; }
    void SetSDYF(const std::string& v) override { SDYF = v; }
    void SetXDNR(const std::string& v) override { XDNR = v; }
    void SetSSXDMCJTK(const std::string& v) override { SSXDMCJTK = v; }
    void SetJMSE(winsys::Currency v) override { JMSE = v; }
    std::string GetSSXDDM() override { return SSXDDM; }
    std::string GetSSXDTK() override { return SSXDTK; }
    std::string GetSSXDJMSXDM() override { return SSXDJMSXDM; }
    std::string GetSSXDJMXZDM() override { return SSXDJMXZDM; }
    void SetSSXDDM(const std::string& v) override { SSXDDM = v; }
    void SetSSXDTK(const std::string& v) override { SSXDTK = v; }
    void SetSSXDJMSXDM(const std::string& v) override { SSXDJMSXDM = v; }
    void SetSSXDJMXZDM(const std::string& v) override { SSXDJMXZDM = v; }
    void AssignFrom(svc::IBusinessObject* source) override;

    int KJYWRID = 0;
    std::string FGZXJID, SDXM, SDYF, XDNR, SSXDMCJTK, SSXDDM, SSXDTK, SSXDJMSXDM, SSXDJMXZDM;
    // Kept as set. The rounding to two decimals happens in the manager's row reader, not here.
    winsys::Currency JMSE;

private:
    svc::Ref<svc::INsrItem> nsr_;
};

// A list of treaty items with two ways of summing: by taxpayer's GJ value and SSXDMCJTK, or by the
// separate code fields. In both, an empty filter means no limit.
class TSSXDItems final : public virtual svc::ISSXDItems {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return ++refs_; }
    int32_t Release() override;

    svc::Ref<svc::ISSXDItem> GetItem(int index) override;
    void SetItem(int index, svc::ISSXDItem* item) override;
    int Add(svc::ISSXDItem* item) override;
    // The argument may be this same list; its items are then doubled.
    void AddItems(svc::ISSXDItems* other) override;
    void Insert(svc::ISSXDItem* item, int index) override;
    int IndexOf(svc::ISSXDItem* item) override;
    void Delete(int index) override;
    void DeleteItem(svc::ISSXDItem* item) override;
    void Clear() override { items_.clear(); }
    int Count() override { return static_cast<int>(items_.size()); }
    void SumJMSE(const std::string& xdnr, const std::string& gj, const std::string& ssxdmcjtk, int& count,
                 winsys::Currency& sum) override;
    void SumJMSEByClause(const std::string& xdnr, const std::string& ssxddm, const std::string& ssxdtk,
                         const std::string& ssxdjmsxdm, const std::string& ssxdjmxzdm, int& count,
                         winsys::Currency& sum) override;

private:
    std::atomic<int32_t> refs_{0};
    std::vector<svc::Ref<svc::ISSXDItem>> items_;
};

// Adds one filter to the inherited conditions, which the manager reads along with it through the
// same interface.
class TJMSXQueryCondition : public TTaxQueryCondition, public virtual svc::IJMSXQueryCondition {
    SVC_CLASS(TJMSXQueryCondition, TTaxQueryCondition)
    SVC_INTERFACES(svc::IJMSXQueryCondition)
public:
    std::string GetJMDM() override { return JMDM; }
    void SetJMDM(const std::string& v) override { JMDM = v; }
    // Compared with an item's JMSX for an exact match, while the taxpayer filters accept a part of
    // the text. Empty means no filter.
    std::string JMDM;
};

// The NSRID of an item's taxpayer; empty without one.
std::string JmxxNsrid(svc::INsrItem* nsr);

}  // namespace tallyforge
