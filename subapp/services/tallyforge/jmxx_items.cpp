// The reduction information objects and their lists.
#include "subapp/services/tallyforge/jmxx_items.h"

namespace tallyforge {

namespace {

// The same income row: taxpayer, agent, item, month and non-wage row id.
template <class A, class B>
bool JmxxSameRow(A* a, B* b) {
    // Taxpayers are compared by id, so two separate objects for one person match, and two items
    // without a taxpayer match as well, since both ids are empty. Reduction codes and amounts are
    // not part of the key: two details of one income row count as the same row, and IndexOf gives
    // the first of them.
    return JmxxNsrid(a->GetNsrItem().get()) == JmxxNsrid(b->GetNsrItem().get()) && a->GetKJYWRID() == b->GetKJYWRID() &&
           a->GetSDXM() == b->GetSDXM() && a->GetSDYF() == b->GetSDYF() && a->GetFGZXJID() == b->GetFGZXJID();
}

template <class I, class Self>
int32_t JmxxListQuery(Self* self, std::string_view iid, void** out) {
    if (svc::SameGuid(iid, I::kIID) || svc::SameGuid(iid, svc::IInterface::kIID)) {
        *out = static_cast<I*>(self);
        // The pointer handed out carries its own reference, which the caller has to release.
        self->AddRef();
        return svc::S_OK_;
    }
    *out = nullptr;
    return svc::E_NOINTERFACE_;
}

// R is named by the caller, because V alone does not give the type of the empty Ref returned for a
// bad index.
template <class V, class R>
R JmxxAt(V& items, int index) {
    // In a list of 3, index 2 gives the last item and index 3 an empty Ref. The sign is tested as
    // well, because a negative index cast to size_t would become a huge position.
    if (index < 0 || index >= static_cast<int>(items.size())) return {};
    return items[static_cast<size_t>(index)];
}

template <class V, class P>
void JmxxInsertAt(V& items, P item, int index) {
    // A position outside the list is moved to its nearest end, where SetItem and Delete ignore
    // one. With 3 items, -2 inserts at 0 and 9 inserts at 3, which appends.
    if (index < 0) index = 0;
    if (index > static_cast<int>(items.size())) index = static_cast<int>(items.size());
    items.insert(items.begin() + index, item);
}

// An empty filter accepts any value; a filled one needs an exact match, so an item without a value
// fails it.
bool JmxxPass(const std::string& filter, const std::string& value) { return filter.empty() || filter == value; }

}  // namespace

std::string JmxxNsrid(svc::INsrItem* nsr) { return nsr ? nsr->GetNSRID() : std::string(); }

// ---- TJMSXItem

const svcbase::PropList& TJMSXItem::StaticProps() {
    // Built on the first call and shared by all objects of the class, beginning with the inherited
    // properties. The taxpayer is not among them, so AssignFrom copies it separately.
    static const auto list = svcbase::DeriveProps<TJMSXItem>(Inherited::StaticProps(), [](auto& b) {
        using T = TJMSXItem;
        b.Integer("KJYWRID", &T::KJYWRID)
            .String("FGZXJID", &T::FGZXJID)
            .String("SDXM", &T::SDXM)
            .String("SDYF", &T::SDYF)
            .String("JMSX", &T::JMSX)
            .String("JMXZ", &T::JMXZ)
            .Money("JMSE", &T::JMSE)
            .Money("ReportJMSE", &T::ReportJMSE)
            .Integer("SJLY", &T::SJLY);
    });
    return list;
}

void TJMSXItem::AssignFrom(svc::IBusinessObject* source) {
    Inherited::AssignFrom(source);
    // The taxpayer object is shared with the source. A source of another type leaves the present
    // taxpayer in place.
    if (auto src = svc::QueryIntf<svc::IJMSXItem>(source)) nsr_ = src->GetNsrItem();
}

// ---- TJMSXItems

int32_t TJMSXItems::QueryInterface(std::string_view iid, void** out) {
    return JmxxListQuery<svc::IJMSXItems>(this, iid, out);
}
int32_t TJMSXItems::Release() {
    // The new count is kept in a local variable because refs_ no longer exists after delete this.
    int32_t n = --refs_;
    if (n == 0) delete this;
    return n;
}
svc::Ref<svc::IJMSXItem> TJMSXItems::GetItem(int index) {
    return JmxxAt<decltype(items_), svc::Ref<svc::IJMSXItem>>(items_, index);
}
void TJMSXItems::SetItem(int index, svc::IJMSXItem* item) {
    // A null item is stored as an empty slot, which IndexOf and SumJMSE step over.
    if (index >= 0 && index < Count()) items_[static_cast<size_t>(index)] = svc::Ref<svc::IJMSXItem>(item);
}
int TJMSXItems::Add(svc::IJMSXItem* item) {
    items_.emplace_back(item);
    return Count() - 1;
}
void TJMSXItems::AddItems(svc::IJMSXItems* other) {
    if (!other || other == this) {
        if (other == this) {
            // Appending a list to itself works on a copy: insert must not read from the vector it
            // is growing, and the loop below would never end, since Count() rises with each item
            // added. Two items become four.
            auto copy = items_;
            items_.insert(items_.end(), copy.begin(), copy.end());
        }
        return;
    }
    // Only references are added, so both lists then hold the same item objects.
    for (int i = 0; i < other->Count(); ++i) items_.push_back(other->GetItem(i));
}
void TJMSXItems::Insert(svc::IJMSXItem* item, int index) { JmxxInsertAt(items_, svc::Ref<svc::IJMSXItem>(item), index); }
int TJMSXItems::IndexOf(svc::IJMSXItem* item) {
    if (!item) return -1;
    // The search goes by income row and not by pointer, so an item that was never in the list can
    // still find its row here.
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)] && JmxxSameRow(items_[static_cast<size_t>(i)].get(), item)) return i;
    return -1;
}
void TJMSXItems::Delete(int index) {
    if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}
// An item that is not found gives -1, which Delete ignores.
void TJMSXItems::DeleteItem(svc::IJMSXItem* item) { Delete(IndexOf(item)); }
void TJMSXItems::SumJMSE(const std::string& jmsx, const std::string& jmxz, int& count, winsys::Currency& sum) {
    // Both results start from zero here, so earlier contents of count and sum are lost. With
    // details of 10 under code A and 20 under code B, the filters A and empty give count 1 and sum
    // 10; two empty filters give 2 and 30.
    count = 0;
    sum = {};
    for (auto& it : items_) {
        if (!it || !JmxxPass(jmsx, it->GetJMSX()) || !JmxxPass(jmxz, it->GetJMXZ())) continue;
        ++count;
        sum += it->GetJMSE();
    }
}

// ---- TJMRecord

const svcbase::PropList& TJMRecord::StaticProps() {
    // Neither the taxpayer nor the detail list is published here; AssignFrom has to bring both
    // over itself.
    static const auto list = svcbase::DeriveProps<TJMRecord>(Inherited::StaticProps(), [](auto& b) {
        using T = TJMRecord;
        b.Integer("KJYWRID", &T::KJYWRID)
            .String("FGZXJID", &T::FGZXJID)
            .String("SDXM", &T::SDXM)
            .String("SDYF", &T::SDYF)
            .Money("JMSE", &T::JMSE);
    });
    return list;
}

svc::Ref<svc::IJMSXItems> TJMRecord::GetJMSXItems() {
    // The list is made on first use, so a caller does not get an empty Ref, and what it adds stays
    // in the record.
    if (!details_) details_ = svc::Ref<svc::IJMSXItems>(new TJMSXItems());
    return details_;
}

winsys::Currency TJMRecord::JMSEHJ() {
    winsys::Currency sum;
    // A record without a detail list sums to zero, and no list is made for it.
    if (!details_) return sum;
    for (int i = 0; i < details_->Count(); ++i)
        if (auto d = details_->GetItem(i)) sum += d->GetJMSE();
    return sum;
}

svc::Ref<svc::IJMSXItem> TJMRecord::NewJMSXItem() {
    // The new detail gets the record's five key values, so it belongs to the same income row. It
    // is not put into the record's list; the caller adds it there after setting codes and amount.
    svc::Ref<TJMSXItem> item(new TJMSXItem());
    item->KJYWRID = KJYWRID;
    item->SetNsrItem(nsr_.get());
    item->SDYF = SDYF;
    item->SDXM = SDXM;
    item->FGZXJID = FGZXJID;
    return svc::Ref<svc::IJMSXItem>(item.get());
}

void TJMRecord::AssignFrom(svc::IBusinessObject* source) {
    Inherited::AssignFrom(source);
    auto src = svc::QueryIntf<svc::IJMRecord>(source);
    // A source that is not a record gives only what the inherited copy took; taxpayer and details
    // stay as they were.
    if (!src) return;
    nsr_ = src->GetNsrItem();
    auto mine = GetJMSXItems();
    // The existing list object is emptied and filled again, so whoever holds it sees the new
    // details.
    mine->Clear();
    auto theirs = src->GetJMSXItems();
    for (int i = 0; i < theirs->Count(); ++i) {
        // Each detail is copied into a new object, so later changes to this record's details do
        // not reach the source.
        svc::Ref<TJMSXItem> copy(new TJMSXItem());
        copy->AssignFrom(theirs->GetItem(i).get());
        mine->Add(copy.get());
    }
}

// ---- TJMRecords

int32_t TJMRecords::QueryInterface(std::string_view iid, void** out) {
    return JmxxListQuery<svc::IJMRecords>(this, iid, out);
}
int32_t TJMRecords::Release() {
    int32_t n = --refs_;
    if (n == 0) delete this;
    return n;
}
svc::Ref<svc::IJMRecord> TJMRecords::GetItem(int index) {
    return JmxxAt<decltype(items_), svc::Ref<svc::IJMRecord>>(items_, index);
}
void TJMRecords::SetItem(int index, svc::IJMRecord* item) {
    if (index >= 0 && index < Count()) items_[static_cast<size_t>(index)] = svc::Ref<svc::IJMRecord>(item);
}
int TJMRecords::Add(svc::IJMRecord* item) {
    items_.emplace_back(item);
    return Count() - 1;
}
void TJMRecords::Insert(svc::IJMRecord* item, int index) { JmxxInsertAt(items_, svc::Ref<svc::IJMRecord>(item), index); }
int TJMRecords::IndexOf(svc::IJMRecord* item) {
    if (!item) return -1;
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)] && JmxxSameRow(items_[static_cast<size_t>(i)].get(), item)) return i;
    return -1;
}
void TJMRecords::Delete(int index) {
    if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}
void TJMRecords::DeleteItem(svc::IJMRecord* item) { Delete(IndexOf(item)); }

// ---- TSSXDItem

const svcbase::PropList& TSSXDItem::StaticProps() {
    static const auto list = svcbase::DeriveProps<TSSXDItem>(Inherited::StaticProps(), [](auto& b) {
        using T = TSSXDItem;
        b.Integer("KJYWRID", &T::KJYWRID)
            .String("FGZXJID", &T::FGZXJID)
            .String("SDXM", &T::SDXM)
            .String("SDYF", &T::SDYF)
            .String("XDNR", &T::XDNR)
            .String("SSXDMCJTK", &T::SSXDMCJTK)
            .Money("JMSE", &T::JMSE)
            .String("SSXDDM", &T::SSXDDM)
            .String("SSXDTK", &T::SSXDTK)
            .String("SSXDJMSXDM", &T::SSXDJMSXDM)
            .String("SSXDJMXZDM", &T::SSXDJMXZDM);
    });
    return list;
}

void TSSXDItem::AssignFrom(svc::IBusinessObject* source) {
    Inherited::AssignFrom(source);
    if (auto src = svc::QueryIntf<svc::ISSXDItem>(source)) nsr_ = src->GetNsrItem();
}

// ---- TSSXDItems

int32_t TSSXDItems::QueryInterface(std::string_view iid, void** out) {
    return JmxxListQuery<svc::ISSXDItems>(this, iid, out);
}
int32_t TSSXDItems::Release() {
    int32_t n = --refs_;
    if (n == 0) delete this;
    return n;
}
svc::Ref<svc::ISSXDItem> TSSXDItems::GetItem(int index) {
    return JmxxAt<decltype(items_), svc::Ref<svc::ISSXDItem>>(items_, index);
}
void TSSXDItems::SetItem(int index, svc::ISSXDItem* item) {
    if (index >= 0 && index < Count()) items_[static_cast<size_t>(index)] = svc::Ref<svc::ISSXDItem>(item);
}
int TSSXDItems::Add(svc::ISSXDItem* item) {
    items_.emplace_back(item);
    return Count() - 1;
}
void TSSXDItems::AddItems(svc::ISSXDItems* other) {
    if (!other) return;
    // The references are collected first and inserted afterwards, so a list can be added to
    // itself: other->Count() does not change while the loop reads it.
    std::vector<svc::Ref<svc::ISSXDItem>> add;
    for (int i = 0; i < other->Count(); ++i) add.push_back(other->GetItem(i));
    items_.insert(items_.end(), add.begin(), add.end());
}
void TSSXDItems::Insert(svc::ISSXDItem* item, int index) { JmxxInsertAt(items_, svc::Ref<svc::ISSXDItem>(item), index); }
int TSSXDItems::IndexOf(svc::ISSXDItem* item) {
    if (!item) return -1;
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<size_t>(i)] && JmxxSameRow(items_[static_cast<size_t>(i)].get(), item)) return i;
    return -1;
}
void TSSXDItems::Delete(int index) {
    if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}
void TSSXDItems::DeleteItem(svc::ISSXDItem* item) { Delete(IndexOf(item)); }
void TSSXDItems::SumJMSE(const std::string& xdnr, const std::string& gj, const std::string& ssxdmcjtk, int& count,
                         winsys::Currency& sum) {
    count = 0;
    sum = {};
    for (auto& it : items_) {
        if (!it) continue;
        // gj is tested on the taxpayer, not on the item. An item without a taxpayer has an empty
        // value there and counts only when gj is empty.
        auto nsr = it->GetNsrItem();
        if (!JmxxPass(xdnr, it->GetXDNR()) || !JmxxPass(gj, nsr ? nsr->GetGJ() : std::string()) ||
            !JmxxPass(ssxdmcjtk, it->GetSSXDMCJTK()))
            continue;
        ++count;
        sum += it->GetJMSE();
    }
}
void TSSXDItems::SumJMSEByClause(const std::string& xdnr, const std::string& ssxddm, const std::string& ssxdtk,
                                 const std::string& ssxdjmsxdm, const std::string& ssxdjmxzdm, int& count,
                                 winsys::Currency& sum) {
    count = 0;
    sum = {};
    for (auto& it : items_) {
        // The five filters are joined by "and", and the taxpayer plays no part here. Naming only
        // ssxddm sums that code over all its clauses.
        if (!it || !JmxxPass(xdnr, it->GetXDNR()) || !JmxxPass(ssxddm, it->GetSSXDDM()) ||
            !JmxxPass(ssxdtk, it->GetSSXDTK()) || !JmxxPass(ssxdjmsxdm, it->GetSSXDJMSXDM()) ||
            !JmxxPass(ssxdjmxzdm, it->GetSSXDJMXZDM()))
            continue;
        ++count;
        sum += it->GetJMSE();
    }
}

// ---- TJMSXQueryCondition

const svcbase::PropList& TJMSXQueryCondition::StaticProps() {
    static const auto list = svcbase::DeriveProps<TJMSXQueryCondition>(
        Inherited::StaticProps(), [](auto& b) { b.String("JMDM", &TJMSXQueryCondition::JMDM); });
    return list;
}

}  // namespace tallyforge
