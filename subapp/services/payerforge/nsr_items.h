// TNsrItems: the taxpayer list with lookups by unique key, NSRID, staff
// number, registration numbers and overseas-person key through lazily
// rebuilt flat hash indexes (nsr_key_index.h); and the side records of the taxpayer tables
// (custom-column captions, information submissions) with their lists.
#pragma once
#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "contracts/services/nsr_items.h"
#include "subapp/services/payerforge/nsr_key_index.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/items.h"

namespace payerforge {

class TNsrRowSet;

// The unique key of a person of that document type and number into out:
// ZZLX_ZZHM, a 15-digit identity card number in its 18-digit form when it
// has one (two malformed numbers are two people).
void NsrUniqueKeyInto(std::string_view zzlx, std::string_view zzhm, std::string& out);

class TNsrItems : public virtual svc::INsrItems {
public:
    static std::string_view StaticClassName() { return "TNsrItems"; }
    TNsrItems();
    virtual ~TNsrItems();

    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return count_.fetch_add(1) + 1; }
    int32_t Release() override;

    // IItems
    svc::Ref<svc::IInterface> GetItem(int index) override;   // std::out_of_range outside
    int GetCount() override { return static_cast<int>(items_.size()); }
    svc::ItemsNotifyEvent GetOnNotify() override { return notify_; }
    void SetOnNotify(svc::ItemsNotifyEvent e) override { notify_ = std::move(e); }
    void SetItem(int index, svc::IInterface* item) override;
    void* GetObject() override { return this; }
    void Clear() override;
    void Delete(int index) override;
    void Exchange(int a, int b) override;
    int Add(svc::IInterface* item) override;

    // INsrItems
    bool GetIsUnique() override { return unique_; }
    bool GetChanged() override { return changed_; }
    svc::Ref<svc::INsrItem> GetNsrItem(int index) override;
    void SetNsrItem(int index, svc::INsrItem* item) override;
    void SetIsUnique(bool v) override { unique_ = v; }
    void SetChanged(bool v) override { changed_ = v; }
    int IndexOf(svc::INsrItem* item) override;
    int IndexOfNSRID(const std::string& nsrid) override;
    int IndexOfZZLXZZHM(const std::string& zzlx, const std::string& zzhm) override;
    svc::Ref<svc::INsrItem> FindByGH(const std::string& gh) override;
    svc::Ref<svc::INsrItem> FindByXMGJXBCSNY(const std::string& xm, const std::string& gj, int xb,
                                             double csny) override;
    int AddNsr(svc::INsrItem* item) override;
    int AddItems(svc::INsrItems* items) override;
    int GetIntersection(svc::INsrItems* items) override;
    void Insert(int index, svc::INsrItem* item) override;
    int Remove(svc::INsrItem* item) override;
    void RemoveStateDeleted() override;
    void MergeUpdated(svc::INsrItems* items) override;
    void ResetStateDeleted() override;
    svc::Ref<svc::INsrItem> GetNsrItemByGH(const std::string& gh) override { return FindByGH(gh); }
    int IndexOfXM(const std::string& xm) override;
    int IndexOfZZHM(const std::string& zzhm) override;
    int SortBy(const std::string& name, const std::string& second, bool ascending, bool unused) override;
    svc::Ref<svc::INsrItem> GetNsrItemByDJXH(const std::string& zzrdjxh) override;
    svc::Ref<svc::INsrItem> GetNsrItemByDZDAH(const std::string& zzrdzdah) override;
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }

    // Room for that many more persons in the list and its unique index, so
    // that a load of known size grows neither.
    void Reserve(int more);
    // Appends a person whose unique key no person of the list holds (one of
    // another unique list copied into an empty one) without making its key:
    // the indexes are built again on their next use, so a working list or a
    // query result of many persons that is only paged never makes them.
    // ReserveDistinct makes room in the list alone.
    int AddDistinct(svc::INsrItem* item);
    void ReserveDistinct(int more) { items_.reserve(items_.size() + static_cast<size_t>(std::max(more, 0))); }

    // Appends the person of that row of a load's rows without making its
    // record (see TNsrRowSet), unless the list already holds someone of
    // the same unique key; the position, or the one already holding it.
    int AddRow(const std::shared_ptr<TNsrRowSet>& rows, int row);
    // The row set and row of the person at that position while its record
    // has not been made; nullptr once it has (or for a person added made).
    TNsrRowSet* Unmade(int index, int& row);
    // Who is at that position, the same for every list holding the person
    // whether or not its record is made: the record added, or the row.
    const void* Identity(int index);
    // Appends the person at that position of another list as AddDistinct
    // does, without making its record.
    int AddDistinctFrom(TNsrItems& from, int index);
    // Every row set of the list's unmade persons (for their change records
    // and period).
    const std::vector<std::shared_ptr<TNsrRowSet>>& RowSets() const { return rowSets_; }

    // The unique key of a person of that document type and number (as UniqueID).
    static std::string UniqueKey(const std::string& zzlx, const std::string& zzhm);
    // The overseas-person key: XM_GJ_XB_yyyyMMdd.
    static std::string OverseasKey(const std::string& xm, const std::string& gj, int xb, double csny);

private:
    enum Index { ixUnique, ixOverseas, ixGH, ixNSRID, ixDJXH, ixDZDAH, ixCount };
    // A person of the list: its record, or the row it is made from on the
    // first ask (rows is one of rowSets_). The record made is kept by the
    // row set, so every list holding the row gets the same one.
    struct Slot {
        svc::Ref<svc::INsrItem> item;
        TNsrRowSet* rows = nullptr;
        int row = -1;
    };
    // The record at that position, made now if need be.
    svc::INsrItem* At(size_t index);
    // The record at that position if one is made (here or through another
    // list); nullptr for an unmade person.
    svc::INsrItem* Existing(size_t index);
    void HoldRows(const std::shared_ptr<TNsrRowSet>& rows);
    // The item's key text of that index into out; false when the item has
    // none there (no staff number, not an overseas person, ...).
    static bool KeyText(Index ix, svc::INsrItem* item, std::string& out);
    // The same of the person at that position, read from its row while
    // unmade where the row tells it.
    bool SlotKey(Index ix, size_t index, std::string& out);
    void AddKeys(int index);
    void AddKey(Index ix, int index);
    void ReHash();
    // Builds the index when it does not hold every item yet.
    void EnsureIndex(Index ix);
    // The position filed last under that key text; -1 when none.
    int Find(Index ix, const std::string& key);
    int Lookup(Index ix, const std::string& key);

    std::atomic<int32_t> count_{0};
    std::vector<Slot> items_;
    std::vector<std::shared_ptr<TNsrRowSet>> rowSets_;   // of unmade persons
    NsrKeyIndex index_[ixCount];
    std::string key_, candidate_;   // key texts in the making, kept for their room
    // Which indexes hold every item. The unique key's always does (adding
    // checks it); the others are built on their first look-up, so that a
    // list filled and only read by position never builds them.
    bool built_[ixCount] = {};
    svc::ItemsNotifyEvent notify_;
    bool unique_ = true;
    bool changed_ = false;
    svc::Ref<svc::IErrorInfo> error_;
};

class TNSRDYSXBItem : public svcbase::TBusinessObject, public virtual svc::INSRDYSXBItem {
    SVC_CLASS(TNSRDYSXBItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::INSRDYSXBItem)
public:
    int GetKJYWRID() override { return KJYWRID; }
    std::string GetZDM() override { return ZDM; }
    int GetZDYCD() override { return ZDYCD; }
    int GetZDYLX() override { return ZDYLX; }
    std::string GetZDYMC() override { return ZDYMC; }
    int GetSFXS() override { return SFXS; }
    void SetSFXS(int v) override { SFXS = v; }
    void SetKJYWRID(int v) override { KJYWRID = v; }
    void SetZDM(const std::string& v) override { ZDM = v; }
    void SetZDYCD(int v) override { ZDYCD = v; }
    void SetZDYLX(int v) override { ZDYLX = v; }
    void SetZDYMC(const std::string& v) override { ZDYMC = v; }

    int KJYWRID = 0;
    std::string ZDM, ZDYMC;
    int ZDYLX = 0, ZDYCD = 0, SFXS = 0;
};

class TNSRDYSXBItems : public svcbase::TItems, public virtual svc::INSRDYSXBItems {
public:
    static std::string_view StaticClassName() { return "TNSRDYSXBItems"; }
    svc::Ref<svc::INSRDYSXBItem> GetDYSXBItem(int index) override;
    void SetDYSXBItem(int index, svc::INSRDYSXBItem* item) override;
    svc::Ref<svc::INSRDYSXBItem> NewItem() override;

protected:
    void* FindInterface(std::string_view iid) override;
};

class TNSRSBItem : public svcbase::TBusinessObject, public virtual svc::INSRSBItem {
    SVC_CLASS(TNSRSBItem, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::INSRSBItem)
public:
    double GetFKSJ() override { return FKSJ; }
    std::string GetFKXX() override { return FKXX; }
    double GetSBSJ() override { return SBSJ; }
    int GetSBZT() override { return SBZT; }
    std::string GetWYSBH() override { return WYSBH; }
    std::string GetYBLSH() override { return YBLSH; }
    void SetFKSJ(double v) override { FKSJ = v; }
    void SetFKXX(const std::string& v) override { FKXX = v; }
    void SetSBSJ(double v) override { SBSJ = v; }
    void SetSBZT(int v) override { SBZT = v; }
    void SetWYSBH(const std::string& v) override { WYSBH = v; }
    void SetYBLSH(const std::string& v) override { YBLSH = v; }

    std::string YBLSH, FKXX, WYSBH;
    int SBZT = 0;
    double SBSJ = 0, FKSJ = 0;
};

class TNSRSBItems : public svcbase::TItems, public virtual svc::INSRSBItems {
public:
    static std::string_view StaticClassName() { return "TNSRSBItems"; }
    svc::Ref<svc::INSRSBItem> GetSBItem(int index) override;
    void SetSBItem(int index, svc::INSRSBItem* item) override;
    svc::Ref<svc::INSRSBItem> NewItem() override;

protected:
    void* FindInterface(std::string_view iid) override;
};

}  // namespace payerforge
