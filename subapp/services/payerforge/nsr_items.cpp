// The taxpayer list with its lazily rebuilt lookup indexes, merging, the
// intersection with another list and sorting by one property; the side
// records of the taxpayer tables and their lists.
#include "subapp/services/payerforge/nsr_items.h"

#include <cstdio>
#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/payerforge/nsr_base.h"
#include "subapp/services/payerforge/nsr_item.h"
#include "subapp/services/payerforge/nsr_row_set.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/identity_number.h"
#include "subapp/services/svcbase/service_module.h"

namespace payerforge {

namespace {
constexpr const char* kNsrItemsSFZ = "10";


// The sort's comparison of two values of one property: <0, 0, >0; throws
// std::invalid_argument for a kind that cannot be sorted.
int NsrItemsCompare(svc::INsrItem* a, svc::INsrItem* b, const std::string& name, int kind) {
    std::string x = a->GetPropTextByName(name), y = b->GetPropTextByName(name);
    switch (kind) {
        case svc::pkInteger:
        case svc::pkInt64: {
            int64_t u = 0, v = 0;
            if (!winsys::TryStrToInt64(x, u) || !winsys::TryStrToInt64(y, v))
                throw std::invalid_argument("'" + (winsys::TryStrToInt64(x, u) ? y : x) + "' is not a valid integer value");
            return u < v ? -1 : (u > v ? 1 : 0);
        }
        case svc::pkText:
        case svc::pkDate:
        case svc::pkTime:
        case svc::pkDateTime:
            if (name == "GH") return svcbase::CompareStaffNumbers(x, y);
            return winsys::Utf8ToGbk(x).compare(winsys::Utf8ToGbk(y));
        case svc::pkFloat:
        case svc::pkCurrency: {
            double u = 0, v = 0;
            if (!winsys::TryStrToFloat(x, u)) u = 0;
            if (!winsys::TryStrToFloat(y, v)) v = 0;
            return u < v ? -1 : (u > v ? 1 : 0);
        }
        case svc::pkEnum: {
            int u = winsys::StrToIntDef(x, 0), v = winsys::StrToIntDef(y, 0);
            return u < v ? -1 : (u > v ? 1 : 0);
        }
        default:
            throw std::invalid_argument("属性[" + name + "]不能排序。");
    }
}
}  // namespace

void NsrUniqueKeyInto(std::string_view zzlx, std::string_view zzhm, std::string& out) {
    out.assign(zzlx);
    if (out == kNsrItemsSFZ && zzhm.size() == 15) {
        const std::string number = svcbase::SFZ15To18(zzhm);
        out.append(1, '_').append(number.empty() ? zzhm : std::string_view(number));
    } else {
        out.append(1, '_').append(zzhm);
    }
}

TNsrItems::TNsrItems() : error_(NsrNewErrorInfo()) {
    svcbase::LogMethodEnter("TNsrItems.Create");
    svcbase::LogMethodLeave("TNsrItems.Create");
}

TNsrItems::~TNsrItems() {
    svcbase::LogMethodEnter("TNsrItems.Destroy");
    try {
        // Released from the last to the first, as Clear does.
        while (!items_.empty()) items_.pop_back();
    } catch (const std::exception& e) {
        NsrLogError(error_.get(), "[TNsrItems.Destroy]", e.what());
    }
    svcbase::LogMethodLeave("TNsrItems.Destroy");
}

int32_t TNsrItems::QueryInterface(std::string_view iid, void** out) {
    if (!out) return svc::E_NOINTERFACE_;
    if (svc::SameGuid(iid, svc::INsrItems::kIID))
        *out = static_cast<svc::INsrItems*>(this);
    else if (svc::SameGuid(iid, svc::IItems::kIID))
        *out = static_cast<svc::IItems*>(this);
    else if (svc::SameGuid(iid, svc::IInterface::kIID))
        *out = static_cast<svc::IInterface*>(static_cast<svc::IItems*>(this));
    else
        *out = nullptr;
    if (!*out) return svc::E_NOINTERFACE_;
    AddRef();
    return svc::S_OK_;
}

int32_t TNsrItems::Release() {
    int32_t n = count_.fetch_sub(1) - 1;
    if (n == 0) delete this;
    return n;
}

svc::Ref<svc::IInterface> TNsrItems::GetItem(int index) {
    if (index < 0 || index >= GetCount()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return svc::Ref<svc::IInterface>(At(static_cast<size_t>(index)));
}

void TNsrItems::SetItem(int index, svc::IInterface* item) {
    SetNsrItem(index, svc::QueryIntf<svc::INsrItem>(svc::Ref<svc::IInterface>(item)).get());
}

void TNsrItems::Clear() {
    svcbase::LogMethodEnter("TNsrItems.Clear");
    try {
        while (!items_.empty()) {
            // Only a listener makes the records of unmade persons.
            svc::Ref<svc::INsrItem> last(notify_ ? At(items_.size() - 1) : nullptr);
            items_.pop_back();
            if (notify_) notify_(last.get(), svc::ListChange::Deleted);
        }
        rowSets_.clear();
        for (auto& ix : index_) ix.Clear();
        for (bool& b : built_) b = false;
        changed_ = true;
    } catch (const std::exception& e) {
        NsrLogError(error_.get(), "[TNsrItems.Clear]", e.what());
    }
    svcbase::LogMethodLeave("TNsrItems.Clear");
}

void TNsrItems::Delete(int index) {
    svcbase::MethodTrace trace("TNsrItems.Delete");
    // An index outside the list is the caller's fault and reaches it.
    if (index < 0 || index >= GetCount()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    try {
        svc::Ref<svc::INsrItem> gone(notify_ ? At(static_cast<size_t>(index)) : nullptr);
        items_.erase(items_.begin() + index);
        changed_ = true;
        if (notify_) notify_(gone.get(), svc::ListChange::Deleted);
    } catch (const std::exception& e) {
        NsrLogError(error_.get(), "[TNsrItems.Delete]", e.what());
    }
}

void TNsrItems::Exchange(int a, int b) {
    if (a < 0 || b < 0 || a >= GetCount() || b >= GetCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(a < 0 || a >= GetCount() ? a : b) + ")");
    std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
    changed_ = true;
}

int TNsrItems::Add(svc::IInterface* item) {
    return AddNsr(svc::QueryIntf<svc::INsrItem>(svc::Ref<svc::IInterface>(item)).get());
}

svc::Ref<svc::INsrItem> TNsrItems::GetNsrItem(int index) {
    if (index == -1) return {};
    if (index < 0 || index >= GetCount()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return svc::Ref<svc::INsrItem>(At(static_cast<size_t>(index)));
}

void TNsrItems::SetNsrItem(int index, svc::INsrItem* item) {
    if (index < 0 || index >= GetCount()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    items_[static_cast<size_t>(index)] = Slot{svc::Ref<svc::INsrItem>(item)};
}

svc::INsrItem* TNsrItems::At(size_t index) {
    Slot& s = items_[index];
    if (!s.item && s.rows) s.item = s.rows->Record(s.row);
    return s.item.get();
}

svc::INsrItem* TNsrItems::Existing(size_t index) {
    Slot& s = items_[index];
    if (!s.item && s.rows)
        if (svc::INsrItem* made = s.rows->Made(s.row)) s.item = svc::Ref<svc::INsrItem>(made);
    return s.item.get();
}

TNsrRowSet* TNsrItems::Unmade(int index, int& row) {
    if (index < 0 || index >= GetCount()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    if (Existing(static_cast<size_t>(index))) return nullptr;
    const Slot& s = items_[static_cast<size_t>(index)];
    row = s.row;
    return s.rows;
}

const void* TNsrItems::Identity(int index) {
    if (index < 0 || index >= GetCount()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    const Slot& s = items_[static_cast<size_t>(index)];
    return s.rows ? s.rows->RowKey(s.row) : s.item.get();
}

void TNsrItems::HoldRows(const std::shared_ptr<TNsrRowSet>& rows) {
    // A list holds the sets of one or two loads: the last one is checked first.
    for (auto it = rowSets_.rbegin(); it != rowSets_.rend(); ++it)
        if (*it == rows) return;
    rowSets_.push_back(rows);
}

int TNsrItems::IndexOf(svc::INsrItem* item) {
    // An unmade person is no record anybody holds.
    for (size_t i = 0; i < items_.size(); ++i)
        if (Existing(i) == item) return static_cast<int>(i);
    return -1;
}

std::string TNsrItems::UniqueKey(const std::string& zzlx, const std::string& zzhm) {
    std::string key;
    NsrUniqueKeyInto(zzlx, zzhm, key);
    return key;
}

std::string TNsrItems::OverseasKey(const std::string& xm, const std::string& gj, int xb, double csny) {
    return xm + "_" + gj + "_" + std::to_string(xb) + "_" + svcbase::FormatDateTime("yyyyMMdd", csny);
}

bool TNsrItems::KeyText(Index ix, svc::INsrItem* item, std::string& out) {
    TNsrItem* record = NsrRecordOf(item);
    // A field of this module's record is read in place; any other item's
    // through its getter.
    auto field = [&](const NsrTextField TNsrItem::*f, std::string (svc::INsrItem::*get)()) {
        if (record) out.assign((record->*f).view());
        else out = (item->*get)();
        return !out.empty();
    };
    switch (ix) {
        case ixUnique: {
            if (record) {
                // Built in place: the number is not copied on its way into the key.
                NsrUniqueKeyInto(record->fZZLX.view(), record->fZZHM.view(), out);
                return true;
            }
            NsrUniqueKeyInto(item->GetZZLX(), item->GetZZHM(), out);
            return true;
        }
        case ixNSRID:
            if (record) out.assign(record->NSRIDText().view());
            else out = item->GetNSRID();
            return true;
        case ixGH: return field(&TNsrItem::fGH, &svc::INsrItem::GetGH);
        case ixOverseas:
            if (!item->IsJWRY()) return false;
            out = OverseasKey(item->GetXM(), item->GetGJ(), item->GetXB(), item->GetCSNY());
            return true;
        case ixDJXH: return field(&TNsrItem::fZZRDJXH, &svc::INsrItem::GetZZRDJXH);
        case ixDZDAH: return field(&TNsrItem::fZZRDZDAH, &svc::INsrItem::GetZZRDZDAH);
        case ixCount: break;
    }
    return false;
}

bool TNsrItems::SlotKey(Index ix, size_t index, std::string& out) {
    // An unmade person's unique key, NSRID and staff number come from its
    // row; any other key needs its record.
    int row = -1;
    if (TNsrRowSet* rows = Unmade(static_cast<int>(index), row)) {
        if (ix == ixUnique && rows->UniqueKey(row, out)) return true;
        if (ix == ixNSRID && rows->NSRID(row, out)) return true;
        if (ix == ixGH && rows->StaffNumber(row, out)) return !out.empty();
    }
    return KeyText(ix, At(index), out);
}

void TNsrItems::AddKey(Index ix, int index) {
    // An unmade person's unique key is filed under the hash kept when its
    // row was first read (a list of the month's persons copies thousands of
    // them from the list of all); a made record's key may have changed since.
    if (ix == ixUnique) {
        int row = -1;
        uint32_t hash = 0;
        if (TNsrRowSet* rows = Unmade(index, row); rows && rows->KeptUniqueHash(row, hash)) {
            index_[ix].Insert(hash, index);
            return;
        }
    }
    if (SlotKey(ix, static_cast<size_t>(index), key_)) index_[ix].Insert(NsrKeyHash(key_), index);
}

void TNsrItems::AddKeys(int index) {
    built_[ixUnique] = true;
    for (int ix = 0; ix < ixCount; ++ix)
        if (built_[ix]) AddKey(static_cast<Index>(ix), index);
}

void TNsrItems::ReHash() {
    if (!changed_ || !unique_) return;
    try {
        for (auto& ix : index_) ix.Clear();
        for (bool& b : built_) b = false;
        index_[ixUnique].Reserve(items_.size());
        for (size_t i = 0; i < items_.size(); ++i) AddKeys(static_cast<int>(i));
        built_[ixUnique] = true;
        changed_ = false;
    } catch (const std::exception& e) {
        NsrLogError(error_.get(), "[TNsrItems.ReHash]", e.what());
    }
}

void TNsrItems::EnsureIndex(Index ix) {
    ReHash();
    if (built_[ix]) return;
    try {
        index_[ix].Clear();
        // Sized once for the whole list: growing step by step would file
        // every key again at each doubling.
        index_[ix].Reserve(items_.size());
        for (size_t i = 0; i < items_.size(); ++i) AddKey(ix, static_cast<int>(i));
        built_[ix] = true;
    } catch (const std::exception& e) {
        NsrLogError(error_.get(), "[TNsrItems.ReHash]", e.what());
    }
}

int TNsrItems::Find(Index ix, const std::string& key) {
    return index_[ix].Find(NsrKeyHash(key), [&](int position) {
        return SlotKey(ix, static_cast<size_t>(position), candidate_) && NsrSameKey(candidate_, key);
    });
}

int TNsrItems::Lookup(Index ix, const std::string& key) {
    if (!unique_) return -1;
    EnsureIndex(ix);
    return Find(ix, key);
}

void TNsrItems::Reserve(int more) {
    if (more <= 0) return;
    const size_t total = items_.size() + static_cast<size_t>(more);
    items_.reserve(total);
    if (!unique_) return;
    EnsureIndex(ixUnique);
    index_[ixUnique].Reserve(total);
}

int TNsrItems::IndexOfNSRID(const std::string& nsrid) { return Lookup(ixNSRID, nsrid); }

int TNsrItems::IndexOfZZLXZZHM(const std::string& zzlx, const std::string& zzhm) {
    return Lookup(ixUnique, UniqueKey(zzlx, zzhm));
}

svc::Ref<svc::INsrItem> TNsrItems::FindByGH(const std::string& gh) { return GetNsrItem(Lookup(ixGH, gh)); }

svc::Ref<svc::INsrItem> TNsrItems::FindByXMGJXBCSNY(const std::string& xm, const std::string& gj, int xb,
                                                   double csny) {
    return GetNsrItem(Lookup(ixOverseas, OverseasKey(xm, gj, xb, csny)));
}

svc::Ref<svc::INsrItem> TNsrItems::GetNsrItemByDJXH(const std::string& zzrdjxh) {
    return GetNsrItem(Lookup(ixDJXH, zzrdjxh));
}

svc::Ref<svc::INsrItem> TNsrItems::GetNsrItemByDZDAH(const std::string& zzrdzdah) {
    return GetNsrItem(Lookup(ixDZDAH, zzrdzdah));
}

int TNsrItems::AddNsr(svc::INsrItem* item) {
    int result = -1;
    try {
        if (!item) throw std::invalid_argument("纳税人为空。");
        uint64_t hash = 0;
        if (unique_) {
            // The person's key is made once: looked up and, when new, filed.
            EnsureIndex(ixUnique);
            KeyText(ixUnique, item, key_);
            int present = Find(ixUnique, key_);
            if (present >= 0) return present;
            hash = NsrKeyHash(key_);
        }
        items_.push_back(Slot{svc::Ref<svc::INsrItem>(item)});
        result = static_cast<int>(items_.size()) - 1;
        if (unique_) {
            index_[ixUnique].Insert(hash, result);
            for (int ix = 0; ix < ixCount; ++ix)
                if (ix != ixUnique && built_[ix]) AddKey(static_cast<Index>(ix), result);
        }
        if (notify_) notify_(item, svc::ListChange::Added);
    } catch (const std::exception& e) {
        // The document type only: a person's number stays out of the log.
        std::string zzlx = item ? item->GetZZLX() : "";
        svcbase::LogMessage("[TNsrItems.AddNsr]zzlx[" + zzlx + "], Msg:" + e.what());
        if (error_) error_->SetError(svc::err::kUnexpected, std::string("[TNsrItems.AddNsr]") + e.what());
    }
    return result;
}

int TNsrItems::AddDistinct(svc::INsrItem* item) {
    if (!item) return -1;
    items_.push_back(Slot{svc::Ref<svc::INsrItem>(item)});
    for (bool& b : built_) b = false;
    if (notify_) notify_(item, svc::ListChange::Added);
    return static_cast<int>(items_.size()) - 1;
}

int TNsrItems::AddDistinctFrom(TNsrItems& from, int index) {
    int row = -1;
    TNsrRowSet* rows = from.Unmade(index, row);
    if (!rows || notify_) return AddDistinct(from.At(static_cast<size_t>(index)));
    for (const auto& held : from.rowSets_)
        if (held.get() == rows) HoldRows(held);
    items_.push_back(Slot{nullptr, rows, row});
    for (bool& b : built_) b = false;
    return static_cast<int>(items_.size()) - 1;
}

int TNsrItems::AddRow(const std::shared_ptr<TNsrRowSet>& rows, int row) {
    bool fromRow = false;
    if (unique_) {
        // As AddNsr: the key is made once (from the row where it tells it),
        // looked up and, when new, filed.
        EnsureIndex(ixUnique);
        fromRow = rows->UniqueKey(row, key_);
        if (!fromRow) KeyText(ixUnique, rows->Record(row).get(), key_);
        const int present = Find(ixUnique, key_);
        if (present >= 0) return present;
    }
    HoldRows(rows);
    items_.push_back(Slot{nullptr, rows.get(), row});
    const int at = static_cast<int>(items_.size()) - 1;
    if (unique_) {
        const uint64_t hash = NsrKeyHash(key_);
        if (fromRow) rows->KeepUniqueHash(row, hash);
        index_[ixUnique].Insert(hash, at);
        for (int ix = 0; ix < ixCount; ++ix)
            if (ix != ixUnique && built_[ix]) AddKey(static_cast<Index>(ix), at);
    }
    if (notify_) notify_(At(static_cast<size_t>(at)), svc::ListChange::Added);
    return at;
}

int TNsrItems::AddItems(svc::INsrItems* items) {
    if (!items) return 0;
    for (int i = 0; i < items->GetCount(); ++i) {
        auto it = items->GetNsrItem(i);
        if (it && !it->GetSFYC()) AddNsr(it.get());
    }
    return 0;
}

int TNsrItems::GetIntersection(svc::INsrItems* items) {
    svcbase::LogMethodEnter("TNsrItems.GetIntersection");
    int result = 0;
    try {
        svc::Ref<TNsrItems> before(new TNsrItems());
        before->AddItems(this);
        Clear();
        if (items)
            for (int i = 0; i < items->GetCount(); ++i) {
                auto it = items->GetNsrItem(i);
                if (before->IndexOf(it.get()) >= 0) AddNsr(it.get());
            }
    } catch (const std::exception& e) {
        NsrLogError(error_.get(), "[TNsrItems.GetIntersection]", e.what());
        result = -1;
    }
    svcbase::LogMethodLeave("TNsrItems.GetIntersection");
    return result;
}

void TNsrItems::Insert(int index, svc::INsrItem* item) {
    try {
        if (!item) throw std::invalid_argument("纳税人为空。");
        bool present = unique_ && IndexOfZZLXZZHM(item->GetZZLX(), item->GetZZHM()) >= 0;
        if (!present) {
            if (index < 0 || index > GetCount())
                throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
            items_.insert(items_.begin() + index, Slot{svc::Ref<svc::INsrItem>(item)});
            if (notify_) notify_(item, svc::ListChange::Added);
        }
        changed_ = true;
    } catch (const std::exception& e) {
        changed_ = true;
        NsrLogError(error_.get(), "[TNsrItems.Insert]", e.what());
    }
}

int TNsrItems::Remove(svc::INsrItem* item) {
    int i = IndexOf(item);
    if (i >= 0) Delete(i);
    return i;
}

void TNsrItems::RemoveStateDeleted() {
    // An unmade person carries no state.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (svc::INsrItem* it = Existing(static_cast<size_t>(i)); it && it->GetTagParam(svc::kNsrTagState) == "1")
            Delete(i);
}

void TNsrItems::MergeUpdated(svc::INsrItems* items) {
    if (items) {
        for (int i = items->GetCount() - 1; i >= 0; --i) {
            auto it = items->GetNsrItem(i);
            if (!it || it->GetTagParam(svc::kNsrTagState) != "2") continue;
            auto own = GetNsrItem(IndexOfNSRID(it->GetNSRID()));
            if (!own)
                AddNsr(it.get());
            else if (!own->GetSFYC() && own.get() != it.get())
                own->AssignFrom(it.get());
        }
    }
    changed_ = true;
}

void TNsrItems::ResetStateDeleted() {
    for (size_t i = 0; i < items_.size(); ++i)
        if (svc::INsrItem* it = Existing(i); it && it->GetTagParam(svc::kNsrTagState) == "1")
            it->SetTagParam(svc::kNsrTagState, "0");
}

int TNsrItems::IndexOfXM(const std::string& xm) {
    int found = -1;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (!winsys::SameText(At(i)->GetXM(), xm)) continue;
        if (found >= 0) return -2;
        found = static_cast<int>(i);
    }
    return found;
}

int TNsrItems::IndexOfZZHM(const std::string& zzhm) {
    int found = -1;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (!winsys::SameText(At(i)->GetZZHM(), zzhm)) continue;
        if (found >= 0) return -2;
        found = static_cast<int>(i);
    }
    return found;
}

int TNsrItems::SortBy(const std::string& nameIn, const std::string& secondIn, bool ascending, bool) {
    svcbase::LogMethodEnter("TNsrItems.SortBy");
    changed_ = true;
    const std::string name = winsys::Trim(nameIn), second = winsys::Trim(secondIn);
    int result = -1;
    try {
        // A sort compares every person's record.
        for (size_t i = 0; i < items_.size(); ++i) At(i);
        if (!name.empty() && !items_.empty() && items_[0].item->HasProp(name) &&
            (second.empty() || items_[0].item->HasProp(second))) {
            const int kind = items_[0].item->GetPropKindByName(name);
            auto cmp = [&](svc::INsrItem* entry, svc::INsrItem* pivot) {
                int c = NsrItemsCompare(entry, pivot, name, kind);
                c = c > 0 ? 1 : (c < 0 ? -1 : 0);
                return ascending ? c : -c;
            };
            // A sort by a kind that cannot be compared ends before anything moves.
            if (items_.size() > 1) cmp(items_[0].item.get(), items_[1].item.get());
            struct Range { int l, r; };
            std::vector<Range> todo{{0, GetCount() - 1}};
            while (!todo.empty()) {
                Range rg = todo.back();
                todo.pop_back();
                int l = rg.l, r = rg.r;
                do {
                    int i = l, j = r;
                    svc::Ref<svc::INsrItem> pivot = items_[static_cast<size_t>((l + r) / 2)].item;
                    do {
                        while (cmp(items_[static_cast<size_t>(i)].item.get(), pivot.get()) < 0) ++i;
                        while (cmp(items_[static_cast<size_t>(j)].item.get(), pivot.get()) > 0) --j;
                        if (i <= j) {
                            std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(j)]);
                            ++i;
                            --j;
                        }
                    } while (i <= j);
                    if (l < j) todo.push_back({l, j});
                    l = i;
                } while (l < r);
            }
            result = 0;
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TNsrItems.SortBy]") + e.what());
        result = -1;
    }
    svcbase::LogMethodLeave("TNsrItems.SortBy");
    return result;
}

// ---- side records ----

const svcbase::PropList& TNSRDYSXBItem::StaticProps() {
    static const auto list = svcbase::DeriveProps<TNSRDYSXBItem>(Inherited::StaticProps(), [](auto& b) {
        b.Integer("KJYWRID", &TNSRDYSXBItem::KJYWRID)
            .String("ZDM", &TNSRDYSXBItem::ZDM)
            .String("ZDYMC", &TNSRDYSXBItem::ZDYMC)
            .Integer("ZDYLX", &TNSRDYSXBItem::ZDYLX)
            .Integer("ZDYCD", &TNSRDYSXBItem::ZDYCD)
            .Integer("SFXS", &TNSRDYSXBItem::SFXS);
    });
    return list;
}

const svcbase::PropList& TNSRSBItem::StaticProps() { return Inherited::StaticProps(); }

void* TNSRDYSXBItems::FindInterface(std::string_view iid) {
    if (svc::SameGuid(iid, svc::INSRDYSXBItems::kIID)) return static_cast<svc::INSRDYSXBItems*>(this);
    return TItems::FindInterface(iid);
}
svc::Ref<svc::INSRDYSXBItem> TNSRDYSXBItems::GetDYSXBItem(int index) {
    return svc::QueryIntf<svc::INSRDYSXBItem>(GetItem(index));
}
void TNSRDYSXBItems::SetDYSXBItem(int index, svc::INSRDYSXBItem* item) { SetItem(index, item); }
svc::Ref<svc::INSRDYSXBItem> TNSRDYSXBItems::NewItem() {
    svc::Ref<svc::INSRDYSXBItem> item(new TNSRDYSXBItem());
    Add(item.get());
    return item;
}

void* TNSRSBItems::FindInterface(std::string_view iid) {
    if (svc::SameGuid(iid, svc::INSRSBItems::kIID)) return static_cast<svc::INSRSBItems*>(this);
    return TItems::FindInterface(iid);
}
svc::Ref<svc::INSRSBItem> TNSRSBItems::GetSBItem(int index) { return svc::QueryIntf<svc::INSRSBItem>(GetItem(index)); }
void TNSRSBItems::SetSBItem(int index, svc::INSRSBItem* item) { SetItem(index, item); }
svc::Ref<svc::INSRSBItem> TNSRSBItems::NewItem() {
    svc::Ref<svc::INSRSBItem> item(new TNSRSBItem());
    Add(item.get());
    return item;
}

}  // namespace payerforge
