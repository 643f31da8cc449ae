// TTaxItems and TQueryTaxItems: the income-item list with its key and NSRID
// indexes (rebuilt lazily after moves) and totals, and the list read a batch
// at a time from an open query.
#include "subapp/services/tallyforge/tax_items.h"

#include <algorithm>
#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/items.h"
#include "subapp/services/svcbase/service_module.h"

namespace tallyforge {

namespace {
std::string TaxListKey(const std::string& s) { return winsys::AsciiUpper(s); }
}  // namespace

TTaxItems::~TTaxItems() {
    auto notify = std::move(notify_);
    notify_ = nullptr;
    entries_.clear();
}

int32_t TTaxItems::Release() {
    int32_t n = count_.fetch_sub(1) - 1;
    if (n == 0) delete this;
    return n;
}

void* TTaxItems::FindInterface(std::string_view iid) {
    if (svc::SameGuid(iid, svc::ITaxItems::kIID)) return static_cast<svc::ITaxItems*>(this);
    if (svc::SameGuid(iid, svc::IInterface::kIID)) return static_cast<svc::IInterface*>(this);
    return nullptr;
}

int32_t TTaxItems::QueryInterface(std::string_view iid, void** out) {
    if (!out) return svc::E_NOINTERFACE_;
    *out = FindInterface(iid);
    if (!*out) return svc::E_NOINTERFACE_;
    AddRef();
    return svc::S_OK_;
}

void TTaxItems::Notify(svc::IInterface* entry, svc::ListChange change) {
    if (notify_) notify_(entry, change);
}

svc::Ref<svc::IInterface> TTaxItems::GetItem(int index) {
    if (index < 0 || index >= TTaxItems::GetCount()) return {};
    return svc::Ref<svc::IInterface>(static_cast<svc::IInterface*>(entries_[static_cast<size_t>(index)].item.get()));
}

svc::Ref<svc::ITaxItem> TTaxItems::GetTaxItem(int index) {
    if (index < 0 || index >= TTaxItems::GetCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return entries_[static_cast<size_t>(index)].item;
}

void TTaxItems::SetItem(int index, svc::IInterface* item) {
    auto t = svc::QueryIntf<svc::ITaxItem>(item);
    if (!t) throw std::invalid_argument("Interface not supported");
    SetTaxItem(index, t.get());
}

void TTaxItems::SetTaxItem(int index, svc::ITaxItem* item) {
    if (index < 0 || index >= TTaxItems::GetCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    entries_[static_cast<size_t>(index)].item = svc::Ref<svc::ITaxItem>(item);
}

void TTaxItems::Clear() {
    auto old = std::move(entries_);
    entries_.clear();
    for (size_t k = 0; k < old.size(); ++k) Notify(nullptr, svc::ListChange::Deleted);
    old.clear();
    keyIndex_.clear();
    nsridIndex_.clear();
    totalSRE_ = totalSJYNSE_ = winsys::Currency();
    changed_ = true;
}

void TTaxItems::Reserve(size_t n) {
    entries_.reserve(n);
    if (!unique_) return;
    keyIndex_.reserve(n);
    nsridIndex_.reserve(n);
}

void TTaxItems::Delete(int index) {
    if (index < 0 || index >= TTaxItems::GetCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    entries_.erase(entries_.begin() + index);
    changed_ = true;
    Notify(nullptr, svc::ListChange::Deleted);
}

void TTaxItems::Exchange(int a, int b) {
    int n = TTaxItems::GetCount();
    if (a < 0 || a >= n || b < 0 || b >= n)
        throw std::out_of_range("List index out of bounds (" + std::to_string(a < 0 || a >= n ? a : b) + ")");
    std::swap(entries_[static_cast<size_t>(a)], entries_[static_cast<size_t>(b)]);
    changed_ = true;
}

int TTaxItems::Add(svc::IInterface* item) {
    auto t = svc::QueryIntf<svc::ITaxItem>(item);
    if (!t) throw std::invalid_argument("Interface not supported");
    return AddTaxItem(t.get());
}

int TTaxItems::AddTaxItem(svc::ITaxItem* item) {
    Entry e{item ? item->GetUniqueKey() : std::string(), svc::Ref<svc::ITaxItem>(item)};
    entries_.push_back(std::move(e));
    int pos = static_cast<int>(entries_.size()) - 1;
    if (unique_ && item) {
        keyIndex_[TaxListKey(entries_.back().key)] = pos;
        nsridIndex_[TaxListKey(item->GetNSRID())] = pos;
    }
    if (totalsOn_ && item) {
        totalSRE_ += item->GetSRE();
        totalSJYNSE_ += item->GetSJYNSE();
    }
    Notify(static_cast<svc::IInterface*>(item), svc::ListChange::Added);
    return pos;
}

void TTaxItems::InsertTaxItem(int index, svc::ITaxItem* item) {
    if (index < 0 || index > TTaxItems::GetCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    if (unique_) {
        std::string key = item ? item->GetUniqueKey() : std::string();
        if (IndexOfKey(key) < 0) entries_.insert(entries_.begin() + index, Entry{key, svc::Ref<svc::ITaxItem>(item)});
    } else {
        entries_.insert(entries_.begin() + index, Entry{std::string(), svc::Ref<svc::ITaxItem>(item)});
    }
    changed_ = true;
}

int TTaxItems::RemoveTaxItem(svc::ITaxItem* item) {
    int i = IndexOfItem(item);
    if (i >= 0) Delete(i);
    return i;
}

void TTaxItems::RebuildIndexes() {
    if (!changed_ || !unique_) return;
    keyIndex_.clear();
    nsridIndex_.clear();
    totalSRE_ = totalSJYNSE_ = winsys::Currency();
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto& e = entries_[i];
        keyIndex_[TaxListKey(e.key)] = static_cast<int>(i);
        if (!e.item) continue;
        nsridIndex_[TaxListKey(e.item->GetNSRID())] = static_cast<int>(i);
        totalSRE_ += e.item->GetSRE();
        totalSJYNSE_ += e.item->GetSJYNSE();
    }
    changed_ = false;
}

winsys::Currency TTaxItems::GetTotalSRE() {
    RebuildIndexes();
    return totalSRE_;
}

winsys::Currency TTaxItems::GetTotalSJYNSE() {
    RebuildIndexes();
    return totalSJYNSE_;
}

void TTaxItems::SetIsUnique(bool unique) {
    if (unique == unique_) return;
    if (!entries_.empty()) throw std::logic_error("在列表中有数据时不能设置IsUnique！");
    unique_ = unique;
    changed_ = true;
}

int TTaxItems::IndexOfItem(svc::ITaxItem* item) {
    if (!item) return -1;
    void* obj = item->GetObject();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].item && entries_[i].item->GetObject() == obj) return static_cast<int>(i);
    return -1;
}

int TTaxItems::IndexOfKey(const std::string& key) {
    if (!unique_) return -1;
    RebuildIndexes();
    auto it = keyIndex_.find(TaxListKey(key));
    return it == keyIndex_.end() ? -1 : it->second;
}

int TTaxItems::IndexOfNSRID(const std::string& nsrid) {
    if (!unique_) return -1;
    RebuildIndexes();
    auto it = nsridIndex_.find(TaxListKey(nsrid));
    return it == nsridIndex_.end() ? -1 : it->second;
}

int TTaxItems::IndexOfSDXM(const std::string& code, int n) {
    int seen = 0;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].item && winsys::SameText(entries_[i].item->GetSDXM(), code) && seen++ == n)
            return static_cast<int>(i);
    return -1;
}

int TTaxItems::IndexOfNSRIDSDXM(const std::string& nsrid, const std::string& code, int n) {
    int seen = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        auto& it = entries_[i].item;
        if (it && winsys::SameText(it->GetNSRID(), nsrid) && winsys::SameText(it->GetSDXM(), code) && seen++ == n)
            return static_cast<int>(i);
    }
    return -1;
}

int TTaxItems::SortBy(const std::string& first, const std::string& second, bool ascending, bool) {
    svcbase::MethodTrace trace("TTaxItems.SortBy");
    changed_ = true;
    try {
        std::string a = winsys::Trim(first), b = winsys::Trim(second);
        if (a.empty() || entries_.empty()) return -1;
        auto* head = static_cast<svc::IBusinessObject*>(entries_[0].item.get());
        if (!head || !head->HasProp(a) || (!b.empty() && !head->HasProp(b))) return -1;
        // The comparison of the base lists; a property it cannot compare
        // fails the sort (the list stays as it was).
        auto cmp = [&](const Entry& x, const Entry& y) {
            int c = svcbase::CompareItem(x.item.get(), y.item.get(), a);
            if (c == -2) throw std::runtime_error("属性[" + a + "]不能比较");
            return ascending ? c < 0 : c > 0;
        };
        std::vector<Entry> sorted = entries_;
        std::stable_sort(sorted.begin(), sorted.end(), cmp);
        entries_ = std::move(sorted);
        return 0;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return -1;
    }
}

svc::Ref<svc::ITaxItem> TTaxItems::First() {
    return GetCount() == 0 ? svc::Ref<svc::ITaxItem>() : GetTaxItem(0);
}

svc::Ref<svc::ITaxItem> TTaxItems::Last() {
    int n = GetCount();
    return n == 0 ? svc::Ref<svc::ITaxItem>() : GetTaxItem(n - 1);
}

// ---- TLoadProps ----

void TLoadProps::SetCount(int n) {
    n = n < 0 ? 0 : n;
    index_.assign(static_cast<size_t>(n), -1);
    names_.assign(static_cast<size_t>(n), std::string());
}

void TLoadProps::MapColumn(int column, const std::string& name) {
    if (column < 0 || column >= static_cast<int>(index_.size())) return;
    if (!props_) {
        names_[static_cast<size_t>(column)] = name;
        return;
    }
    for (size_t p = 0; p < props_->size(); ++p)
        if (winsys::SameText((*props_)[p].name, name)) {
            index_[static_cast<size_t>(column)] = static_cast<int>(p);
            return;
        }
}

bool TLoadProps::IsBound(int column) const {
    if (column < 0 || column >= static_cast<int>(index_.size())) return false;
    return props_ ? index_[static_cast<size_t>(column)] >= 0 : !names_[static_cast<size_t>(column)].empty();
}

void LoadStoredText(svcbase::TBusinessObject& obj, int index, const std::string& text) {
    if (index < 0) return;
    const int kind = obj.GetPropKind(index);
    if ((kind == svc::pkDate || kind == svc::pkTime || kind == svc::pkDateTime) && winsys::Trim(text).empty()) {
        const svcbase::PropInfo& p = obj.ClassProps().at(static_cast<size_t>(index));
        if (p.writable && p.set) p.set(obj, svcbase::PropValue(svcbase::kMinDateTime));
        return;
    }
    obj.SetPropText(index, text);
}

void TLoadProps::Load(int column, svcbase::TBusinessObject& obj, const std::string& text) const {
    if (!IsBound(column)) return;
    LoadStoredText(obj, props_ ? index_[static_cast<size_t>(column)] : obj.IndexOfProp(names_[static_cast<size_t>(column)]),
                   text);
}

// ---- TQueryTaxItems ----

TQueryTaxItems::TQueryTaxItems(svc::Ref<svc::IColumnInfos> columns, int batchSize)
    : columns_(std::move(columns)), batch_(batchSize > 0 ? batchSize : 1) {}

TQueryTaxItems::~TQueryTaxItems() {
    if (query_) query_->Close();
}

void TQueryTaxItems::Open(dormath::Ref<dormath::IDBQuery> query, const svcbase::PropList& props) {
    loader_ = TLoadProps(&props);
    if (query.get() != query_.get()) {
        Clear();
        query_ = std::move(query);
        sdxmCol_ = nsridCol_ = -1;
        if (query_) {
            auto defs = query_->GetFieldDefs();
            int n = defs ? defs->Count() : 0;
            loader_.SetCount(n);
            for (int i = 0; i < n; ++i) {
                std::string name = defs->Name(i);
                std::string upper = winsys::AsciiUpper(name);
                if (upper == "SDXM") {
                    sdxmCol_ = i;
                    continue;
                }
                if (upper == "NSRID") nsridCol_ = i;
                // The column descriptions name the property behind a field.
                std::string prop = name;
                if (columns_) {
                    std::string mapped = columns_->PropNameOfField(name);
                    if (!mapped.empty()) prop = mapped;
                }
                loader_.MapColumn(i, prop);
            }
            Reserve(static_cast<size_t>(std::max(query_->RecordCount(), 0)));
        }
        // The list now stands for the query's rows, also when it was empty
        // before (whose clearing told nobody): a page over it reads anew.
        if (auto notify = GetOnNotify()) notify(nullptr, svc::ListChange::Added);
    }
    totalsOn_ = false;
}

void TQueryTaxItems::SetTotals(winsys::Currency sre, winsys::Currency sjynse) {
    setSRE_ = sre;
    setSJYNSE_ = sjynse;
}

winsys::Currency TQueryTaxItems::GetTotalSRE() { return totalsOn_ ? TTaxItems::GetTotalSRE() : setSRE_; }
winsys::Currency TQueryTaxItems::GetTotalSJYNSE() { return totalsOn_ ? TTaxItems::GetTotalSJYNSE() : setSJYNSE_; }

int TQueryTaxItems::GetCount() {
    if (query_ && query_->Active()) return query_->RecordCount();
    return TTaxItems::GetCount();
}

void TQueryTaxItems::ReadRow() {
    if (sdxmCol_ < 0) throw std::runtime_error("TQueryTaxItems从数据集获取数据出错：数据集中[所得项目]字段不存在！");
    if (query_->Eof()) throw std::runtime_error("TQueryTaxItems已经到数据集末尾！");
    if (!onNew_) throw std::runtime_error("TQueryTaxItems的OnNewTaxItem属性未设置，无法查询数据！");
    auto fields = query_->GetFields();
    std::string sdxm = fields->GetField(sdxmCol_)->AsString();
    std::string nsrid = nsridCol_ >= 0 ? fields->GetField(nsridCol_)->AsString() : std::string();
    svc::Ref<svc::ITaxItem> item;
    std::string error;
    if (onNew_(item, sdxm, nsrid, true, error) != 0)
        throw std::runtime_error("TQueryTaxItems从数据集获取[" + sdxm + "]数据出错：" + error);
    if (!item) throw std::runtime_error("TQueryTaxItems从OnNewTaxItem中创建[" + sdxm + "]税项失败。");
    auto* obj = dynamic_cast<svcbase::TBusinessObject*>(static_cast<svc::IBusinessObject*>(item.get()));
    int n = fields->Count();
    for (int i = 0; obj && i < n; ++i) {
        if (i == sdxmCol_ || !loader_.IsBound(i)) continue;
        auto v = fields->GetField(i);
        loader_.Load(i, *obj, v->IsNull() ? std::string() : v->AsString());
    }
    AddTaxItem(item.get());
    query_->Next();
    if (query_->Eof()) query_->Close();
}

void TQueryTaxItems::ReadUpTo(int index) {
    if (!query_) return;
    while (query_->Active() && index < query_->RecordCount() && !query_->Eof() && index >= TTaxItems::GetCount()) {
        for (int k = 0; k < batch_ && query_->Active() && !query_->Eof(); ++k) ReadRow();
    }
}

svc::Ref<svc::ITaxItem> TQueryTaxItems::GetTaxItem(int index) {
    if (index >= 0 && index < TTaxItems::GetCount()) return TTaxItems::GetTaxItem(index);
    ReadUpTo(index);
    if (index >= 0 && index < TTaxItems::GetCount()) return TTaxItems::GetTaxItem(index);
    return {};
}

svc::Ref<svc::IInterface> TQueryTaxItems::GetItem(int index) {
    auto t = GetTaxItem(index);
    return svc::Ref<svc::IInterface>(static_cast<svc::IInterface*>(t.get()));
}

void TQueryTaxItems::SetTaxItem(int index, svc::ITaxItem* item) {
    ReadUpTo(index);
    if (index >= 0 && index < TTaxItems::GetCount()) TTaxItems::SetTaxItem(index, item);
}

void TQueryTaxItems::Clear() {
    TTaxItems::Clear();
    if (query_) {
        query_->Close();
        query_ = {};
    }
    sdxmCol_ = nsridCol_ = -1;
    loader_.SetCount(0);
    totalsOn_ = true;
}

}  // namespace tallyforge
