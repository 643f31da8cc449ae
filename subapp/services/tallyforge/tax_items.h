// TTaxItems: the list of income items every manager loads, verifies, saves
// and shows, indexed by unique key and NSRID with running totals; and
// TQueryTaxItems, the same list read lazily, a batch at a time, from an
// open query.
#pragma once
#include <atomic>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "contracts/services/column_infos.h"
#include "contracts/services/tax_items.h"
#include "platform/dormath/dormath.h"
#include "subapp/services/svcbase/business_object.h"

namespace tallyforge {

class TTaxItems : public virtual svc::ITaxItems {
public:
    TTaxItems() = default;
    virtual ~TTaxItems();
    static std::string_view StaticClassName() { return "TTaxItems"; }
    TTaxItems(const TTaxItems&) = delete;
    TTaxItems& operator=(const TTaxItems&) = delete;

    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return count_.fetch_add(1) + 1; }
    int32_t Release() override;

    svc::Ref<svc::IInterface> GetItem(int index) override;
    int GetCount() override { return static_cast<int>(entries_.size()); }
    svc::ItemsNotifyEvent GetOnNotify() override { return notify_; }
    void SetOnNotify(svc::ItemsNotifyEvent e) override { notify_ = std::move(e); }
    void SetItem(int index, svc::IInterface* item) override;
    void* GetObject() override { return this; }
    void Clear() override;
    void Delete(int index) override;
    void Exchange(int a, int b) override;
    int Add(svc::IInterface* item) override;

    bool GetIsUnique() override { return unique_; }
    svc::Ref<svc::ITaxItem> GetTaxItem(int index) override;
    winsys::Currency GetTotalSRE() override;
    winsys::Currency GetTotalSJYNSE() override;
    std::string GetTableName() override { return tableName_; }
    void SetTaxItem(int index, svc::ITaxItem* item) override;
    void SetIsUnique(bool unique) override;
    void SetTableName(const std::string& name) override { tableName_ = name; }
    void Changed() override {}

    int IndexOfItem(svc::ITaxItem* item) override;
    int IndexOfKey(const std::string& key) override;
    int IndexOfNSRID(const std::string& nsrid) override;
    int IndexOfSDXM(const std::string& code, int n) override;
    int IndexOfNSRIDSDXM(const std::string& nsrid, const std::string& code, int n) override;
    int AddTaxItem(svc::ITaxItem* item) override;
    void InsertTaxItem(int index, svc::ITaxItem* item) override;
    int RemoveTaxItem(svc::ITaxItem* item) override;
    int SortBy(const std::string& first, const std::string& second, bool ascending, bool secondAscending) override;
    svc::Ref<svc::ITaxItem> First() override;
    svc::Ref<svc::ITaxItem> Last() override;

    // Whether AddTaxItem adds to the running totals (on after creation).
    void SetTotalsOn(bool on) { totalsOn_ = on; }
    // Room for n items and their keys, so that a load or an import of many
    // rows does not grow and re-file the list and its indexes over and over.
    void Reserve(size_t n);
    // The row at a valid index as the list holds it, without a counted
    // reference, for a pass over the rows that leaves the list as it is.
    // A list of this class only: a subclass may make its rows when read.
    svc::ITaxItem* HeldTaxItem(int index) const { return entries_[static_cast<size_t>(index)].item.get(); }

protected:
    struct Entry {
        std::string key;
        svc::Ref<svc::ITaxItem> item;
    };
    virtual void* FindInterface(std::string_view iid);
    // Rebuilds indexes and totals after moves (only when changed and unique).
    void RebuildIndexes();
    void MarkChanged() { changed_ = true; }
    std::vector<Entry>& Entries() { return entries_; }
    winsys::Currency totalSRE_, totalSJYNSE_;
    bool totalsOn_ = true;

private:
    void Notify(svc::IInterface* entry, svc::ListChange change);
    std::atomic<int32_t> count_{0};
    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> keyIndex_, nsridIndex_;   // upper-cased keys
    svc::ItemsNotifyEvent notify_;
    bool unique_ = true;
    bool changed_ = false;
    std::string tableName_;
};

// Fills business objects from the columns of a query result: with the
// target class's property list a column is bound to the index of the
// property of its name (letter case ignored), without one to the name
// itself; unbound columns are skipped.
class TLoadProps {
public:
    explicit TLoadProps(const svcbase::PropList* props = nullptr) : props_(props) {}
    void SetCount(int n);
    void MapColumn(int column, const std::string& name);
    // Writes the text of the column into obj by its binding.
    void Load(int column, svcbase::TBusinessObject& obj, const std::string& text) const;
    bool IsBound(int column) const;

private:
    const svcbase::PropList* props_;
    std::vector<int> index_;
    std::vector<std::string> names_;
};

// Writes a stored field's text into the property at index of obj. A date
// the row holds no text for is no date (the least date-time, as a cleared
// object has) rather than a text that does not convert.
void LoadStoredText(svcbase::TBusinessObject& obj, int index, const std::string& text);

// Makes the item of one query row: out item, income-item code, NSRID, a flag
// (true), out error text; 0 when made.
using NewTaxItemEvent = std::function<int(svc::Ref<svc::ITaxItem>& item, const std::string& sdxm,
                                          const std::string& nsrid, bool flag, std::string& error)>;

class TQueryTaxItems : public TTaxItems {
public:
    TQueryTaxItems(svc::Ref<svc::IColumnInfos> columns, int batchSize);
    ~TQueryTaxItems() override;
    static std::string_view StaticClassName() { return "TQueryTaxItems"; }

    // Binds an open query: columns known to the column descriptions go to
    // the property they name (SDXM excepted); the totals switch off.
    void Open(dormath::Ref<dormath::IDBQuery> query, const svcbase::PropList& props);
    dormath::Ref<dormath::IDBQuery> GetQuery() { return query_; }
    NewTaxItemEvent GetOnNewTaxItem() { return onNew_; }
    void SetOnNewTaxItem(NewTaxItemEvent e) { onNew_ = std::move(e); }
    void SetBatchSize(int n) { batch_ = n > 0 ? n : 1; }
    void SetTotals(winsys::Currency sre, winsys::Currency sjynse);
    // Rows turned into items so far.
    int LoadedCount() { return TTaxItems::GetCount(); }

    int GetCount() override;
    // While a query is bound: the totals the manager set.
    winsys::Currency GetTotalSRE() override;
    winsys::Currency GetTotalSJYNSE() override;
    svc::Ref<svc::ITaxItem> GetTaxItem(int index) override;
    svc::Ref<svc::IInterface> GetItem(int index) override;
    void SetTaxItem(int index, svc::ITaxItem* item) override;
    void Clear() override;

private:
    void ReadUpTo(int index);
    void ReadRow();
    svc::Ref<svc::IColumnInfos> columns_;
    int batch_;
    dormath::Ref<dormath::IDBQuery> query_;
    int sdxmCol_ = -1, nsridCol_ = -1;
    TLoadProps loader_;
    NewTaxItemEvent onNew_;
    winsys::Currency setSRE_, setSJYNSE_;
};

}  // namespace tallyforge
