// Base collections: the counted interface list with its change
// notification, sorting of business objects by property names, and the
// person query condition.
#include "subapp/services/svcbase/items.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/winsys/text.h"
#include "contracts/services/global_vars.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"

namespace svcbase {

// ---- TItems ----

void* TItems::FindInterface(std::string_view iid) {
    // The cast to the interface comes before the change to void*, because the caller reads the
    // pointer back as exactly that type.
    if (svc::SameGuid(iid, svc::IItems::kIID)) return static_cast<svc::IItems*>(this);
    if (svc::SameGuid(iid, svc::IInterface::kIID)) return static_cast<svc::IInterface*>(static_cast<svc::IItems*>(this));
    return nullptr;
}

int32_t TItems::QueryInterface(std::string_view iid, void** out) {
    if (!out) return svc::E_NOINTERFACE_;
    *out = FindInterface(iid);
    if (!*out) return svc::E_NOINTERFACE_;
    AddRef();
    return svc::S_OK_;
}

svc::Ref<svc::IInterface> TItems::GetItem(int index) {
    // A bad index gives an empty reference here, while SetItem and Delete throw for it.
    if (index < 0 || index >= GetCount()) return {};
    return items_[static_cast<size_t>(index)];
}

void TItems::SetItem(int index, svc::IInterface* item) {
    if (index < 0 || index >= GetCount()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    // Replaces the slot without a call to notify_, which lets SortBy write the sorted order back
    // without reporting each move.
    items_[static_cast<size_t>(index)] = svc::Ref<svc::IInterface>(item);
}

int TItems::Add(svc::IInterface* item) {
    items_.emplace_back(item);
    // Called after the entry is stored, so the listener already finds it in the list.
    if (notify_) notify_(item, svc::ListChange::Added);
    return GetCount() - 1;
}

void TItems::Delete(int index) {
    if (index < 0 || index >= GetCount()) throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    svc::IInterface* raw = items_[static_cast<size_t>(index)].get();
    items_.erase(items_.begin() + index);   // releases the reference first
    changed_ = true;
    // The list may have held the last reference, so raw can point to a destroyed object: a
    // listener may compare it but must not call through it.
    if (notify_) notify_(raw, svc::ListChange::Deleted);
}

void TItems::Exchange(int a, int b) {
    if (a < 0 || a >= GetCount() || b < 0 || b >= GetCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(a < 0 || a >= GetCount() ? a : b) + ")");
    std::swap(items_[static_cast<size_t>(a)], items_[static_cast<size_t>(b)]);
    changed_ = true;
}

void TItems::Clear() {
    DoClearAll();
    changed_ = true;
}

// Removes from the back, one entry per round, so a listener sees a list that already lacks the
// entry reported to it. Leaves changed_ alone; Clear sets it.
void TItems::DoClearAll() {
    while (!items_.empty()) {
        svc::IInterface* raw = items_.back().get();
        items_.pop_back();
        if (notify_) notify_(raw, svc::ListChange::Deleted);
    }
}

// ---- TSortItems ----

void* TSortItems::FindInterface(std::string_view iid) {
    if (svc::SameGuid(iid, svc::ISortItems::kIID)) return static_cast<svc::ISortItems*>(this);
    return TItems::FindInterface(iid);
}

svc::Ref<svc::IBusinessObject> TSortItems::GetSortItem(int index) {
    return svc::QueryIntf<svc::IBusinessObject>(GetItem(index));
}

namespace {

StaffNumberCompare& StaffCompare() {
    static StaffNumberCompare cmp;
    return cmp;
}

// Keeps a comparison's result within -1 to 1, so that it is never mistaken for the -2 with which
// CompareItemWith says that two objects cannot be compared.
int Fold(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Digit runs by value ("2" before "10"), everything else by text.
int BuiltInStaffCompare(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ie = i, je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
            std::string x = a.substr(i, ie - i), y = b.substr(j, je - j);
            // find_first_not_of gives npos for a run of zeros; min turns that into the whole
            // length, so "000" becomes empty and equals "0".
            x.erase(0, std::min(x.find_first_not_of('0'), x.size()));
            y.erase(0, std::min(y.find_first_not_of('0'), y.size()));
            // Without leading zeros the longer run is the larger number, so no conversion is
            // needed and long runs cannot overflow. For "A007" and "A10" the runs are "7" and
            // "10", and A007 goes first.
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (int c = x.compare(y)) return c;
            i = ie;
            j = je;
            continue;
        }
        char ca = static_cast<char>(std::toupper(static_cast<unsigned char>(a[i])));
        char cb = static_cast<char>(std::toupper(static_cast<unsigned char>(b[j])));
        if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb) ? -1 : 1;
        ++i;
        ++j;
    }
    // At least one text is used up here, and one with characters left goes after: "A1" before
    // "A1B". A result of 0 means equal in order, not in text: "a07" and "A7" give 0.
    return (a.size() - i) == (b.size() - j) ? 0 : (a.size() - i) < (b.size() - j) ? -1 : 1;
}

// The comparison that staff numbers get everywhere in the running
// sub-application: an installed one, else that of the base functions of
// the global-variables hub once the hub runs, else the built-in order.
StaffNumberCompare CurrentStaffCompare() {
    if (StaffCompare()) return StaffCompare();
    if (TollburyLoaded()) {
        try {
            auto factory = GetServiceFactory();
            auto hub = factory ? svc::QueryIntf<svc::IGlobalVars>(factory->FindService(svc::IGlobalVars::kIID))
                               : svc::Ref<svc::IGlobalVars>();
            // The returned function holds its own reference to the base functions, so they live as
            // long as the comparison is in use.
            if (auto funcs = hub ? hub->GetBaseFuncs() : svc::Ref<svc::IBaseFuncs>())
                return [funcs](const std::string& a, const std::string& b) { return funcs->CompareGH(a, b); };
        } catch (const std::exception&) {
            // A hub that cannot give its base functions leaves the built-in order.
        }
    }
    return &BuiltInStaffCompare;
}

// CompareItem with the staff-number comparison resolved by the caller
// (once per sort); an empty one is resolved here when "GH" needs it.
int CompareItemWith(svc::IBusinessObject* a, svc::IBusinessObject* b, const std::string& prop,
                    const StaffNumberCompare& staffCompare) {
    MethodTrace trace("CompareItem");
    // -2 stands apart from -1, 0 and 1: an object or the property is missing, or, further down,
    // its kind has no order.
    if (!a || !b || !a->HasProp(prop) || !b->HasProp(prop)) return -2;
    std::string ta = a->GetPropTextByName(prop), tb = b->GetPropTextByName(prop);
    // The kind comes from a alone; b's text is read by the same rule even if its own kind differs.
    switch (a->GetPropKindByName(prop)) {
    case svc::pkInteger: case svc::pkInt64: {
        int64_t x = 0, y = 0;
        // The repeated parse only picks the text to name in the message: ta when it is at fault,
        // otherwise tb.
        if (!winsys::TryStrToInt64(ta, x) || !winsys::TryStrToInt64(tb, y))
            throw std::invalid_argument("'" + (winsys::TryStrToInt64(ta, x) ? tb : ta) + "' is not a valid integer value");
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case svc::pkFloat: {
        double x = 0, y = 0;
        // Unlike an integer, an unreadable floating-point text does not raise but counts as 0.
        if (!winsys::TryStrToFloat(ta, x)) x = 0;
        if (!winsys::TryStrToFloat(tb, y)) y = 0;
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case svc::pkCurrency: {
        auto x = winsys::Currency::ParseOr(ta), y = winsys::Currency::ParseOr(tb);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    case svc::pkText: case svc::pkDate: case svc::pkTime: case svc::pkDateTime:
        if (prop == "GH") return Fold(staffCompare ? staffCompare(ta, tb) : CurrentStaffCompare()(ta, tb));
        return Fold(winsys::AsciiUpper(ta).compare(winsys::AsciiUpper(tb)));
    default:
        return -2;
    }
}

// How a property is compared in a sort: its kind as the first entry has it.
struct SortKeyRule {
    std::string prop;
    enum Kind { None, Int, Float, Money, Text, Staff } kind = None;
};

// Only the field that the rule's kind calls for is filled; Text and Staff both use text.
struct SortKey {
    bool present = false;
    int64_t i = 0;
    double f = 0;
    winsys::Currency money;
    std::string text;
};

// Holds its own reference to the object, which SortBy relies on while it rewrites the slots.
struct SortEntry {
    svc::Ref<svc::IInterface> item;
    SortKey first, second;
};

// Fixes one rule for the whole sort from the first entry, so all entries are compared in the same
// way even if a later one reports another kind.
SortKeyRule SortKeyRuleOf(svc::IBusinessObject* head, const std::string& prop) {
    SortKeyRule rule{prop};
    switch (head->GetPropKindByName(prop)) {
    case svc::pkInteger: case svc::pkInt64: rule.kind = SortKeyRule::Int; break;
    case svc::pkFloat: rule.kind = SortKeyRule::Float; break;
    case svc::pkCurrency: rule.kind = SortKeyRule::Money; break;
    case svc::pkText: case svc::pkDate: case svc::pkTime: case svc::pkDateTime:
        rule.kind = prop == "GH" ? SortKeyRule::Staff : SortKeyRule::Text;
        break;
    default: break;
    }
    return rule;
}

// The key as CompareItem reads it; not present when the entry lacks the
// property or the kind cannot be compared.
SortKey ReadSortKey(svc::IBusinessObject* obj, const SortKeyRule& rule) {
    SortKey key;
    if (!obj || rule.kind == SortKeyRule::None || !obj->HasProp(rule.prop)) return key;
    key.present = true;
    std::string text = obj->GetPropTextByName(rule.prop);
    switch (rule.kind) {
    case SortKeyRule::Int:
        if (!winsys::TryStrToInt64(text, key.i)) throw std::invalid_argument("'" + text + "' is not a valid integer value");
        break;
    case SortKeyRule::Float:
        if (!winsys::TryStrToFloat(text, key.f)) key.f = 0;
        break;
    case SortKeyRule::Money: key.money = winsys::Currency::ParseOr(text); break;
    // Folded once here instead of at each comparison; a Staff text stays as it is, since its
    // comparison gets the raw number.
    case SortKeyRule::Text: key.text = winsys::AsciiUpper(text); break;
    default: key.text = std::move(text); break;
    }
    return key;
}

// -1 when x goes before y, 1 after, 0 when they are equal on this key.
int CompareSortKeys(const SortKey& x, const SortKey& y, const SortKeyRule& rule, bool ascending,
                    const StaffNumberCompare& staffCompare) {
    // Tested before the direction is applied, so entries without a key go last in a descending
    // sort too. When both lack it the result is 0 and the second key, if there is one, decides.
    if (x.present != y.present) return x.present ? -1 : 1;
    if (!x.present) return 0;
    int r = 0;
    switch (rule.kind) {
    case SortKeyRule::Int: r = x.i < y.i ? -1 : x.i > y.i ? 1 : 0; break;
    case SortKeyRule::Float: r = x.f < y.f ? -1 : x.f > y.f ? 1 : 0; break;
    case SortKeyRule::Money: r = x.money < y.money ? -1 : y.money < x.money ? 1 : 0; break;
    case SortKeyRule::Text: r = Fold(x.text.compare(y.text)); break;
    case SortKeyRule::Staff: r = Fold(staffCompare(x.text, y.text)); break;
    default: break;
    }
    return ascending ? r : -r;
}

}  // namespace

// An empty function removes the installed one, and CurrentStaffCompare falls back to the hub or
// the built-in order.
void SetStaffNumberCompare(StaffNumberCompare cmp) { StaffCompare() = std::move(cmp); }

int CompareStaffNumbers(const std::string& a, const std::string& b) { return CurrentStaffCompare()(a, b); }

int CompareItem(svc::IBusinessObject* a, svc::IBusinessObject* b, const std::string& prop) {
    return CompareItemWith(a, b, prop, nullptr);
}

// Returns 0 once sorted, and -1 with the list unchanged when the first name is blank, the list is
// empty, or the first entry is no business object or lacks a named property. Later entries need
// not have the property. With the built-in staff order, GH values 10, 9, 2 end as 2, 9, 10 when
// ascending.
int TSortItems::SortBy(const std::string& first, const std::string& second, bool firstAsc, bool secondAsc) {
    MethodTrace trace("TSortItems.SortBy");
    std::string p1 = winsys::Trim(first), p2 = winsys::Trim(second);
    if (p1.empty() || GetCount() == 0) return -1;
    auto head = GetSortItem(0);
    if (!head) {
        LogMessage("[TSortItems.SortBy]出现异常：列表中第1个元素不能被转变为可排序的对象");
        return -1;
    }
    if (!head->HasProp(p1) || (!p2.empty() && !head->HasProp(p2))) {
        LogMessage("要排序的属性不存在");
        return -1;
    }
    // Looked up once, since a lookup may go through the service factory and one comparison must
    // hold for the whole sort.
    StaffNumberCompare staffCompare = CurrentStaffCompare();
    const int n = GetCount();
    // Each entry's keys are read once; an integer text that is no integer
    // raises here, before anything has moved.
    const SortKeyRule k1 = SortKeyRuleOf(head.get(), p1), k2 = p2.empty() ? SortKeyRule{} : SortKeyRuleOf(head.get(), p2);
    std::vector<SortEntry> entries(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        auto& e = entries[static_cast<size_t>(i)];
        e.item = GetItem(i);
        auto obj = svc::QueryIntf<svc::IBusinessObject>(e.item);
        e.first = ReadSortKey(obj.get(), k1);
        if (!p2.empty()) e.second = ReadSortKey(obj.get(), k2);
    }
    // Ascending or descending by the first name, then by the second; equal
    // entries keep their order, and entries that cannot be compared go last.
    auto less = [&](const SortEntry& x, const SortEntry& y) {
        int r = CompareSortKeys(x.first, y.first, k1, firstAsc, staffCompare);
        // The second key is asked only on a tie; without a second name a tie returns false both
        // ways, which is how stable_sort knows to keep the two in order.
        if (r != 0 || p2.empty()) return r < 0;
        return CompareSortKeys(x.second, y.second, k2, secondAsc, staffCompare) < 0;
    };
    std::stable_sort(entries.begin(), entries.end(), less);
    // Overwriting a slot drops the list's reference to an object that may be placed later; the
    // reference in entries keeps it alive until then.
    for (int i = 0; i < n; ++i) SetItem(i, entries[static_cast<size_t>(i)].item.get());
    return 0;
}

// ---- TQueryCondition ----

const PropList& TQueryCondition::StaticProps() {
    static const auto list = DeriveProps<TQueryCondition>(Inherited::StaticProps(), [](auto& b) {
        b.String("GH", &TQueryCondition::GH)
            .String("GH_Q", &TQueryCondition::GH_Q)
            .String("GH_Z", &TQueryCondition::GH_Z)
            .String("XM", &TQueryCondition::XM)
            .String("ZZLX", &TQueryCondition::ZZLX)
            .String("ZZHM", &TQueryCondition::ZZHM)
            .Bool("PreciseQuery", &TQueryCondition::PreciseQuery)
            .String("GJ", &TQueryCondition::GJ)
            .String("Tag", &TQueryCondition::Tag)
            .String("LBBH", &TQueryCondition::LBBH)
            .Integer("NSRZT", &TQueryCondition::NSRZT)
            .String("BMID", &TQueryCondition::BMID)
            .Integer("XB", &TQueryCondition::XB)
            .Integer("AGE_Q", &TQueryCondition::AGE_Q)
            .Integer("AGE_Z", &TQueryCondition::AGE_Z)
            .String("GXSJ_Q", &TQueryCondition::GXSJ_Q)
            .String("GXSJ_Z", &TQueryCondition::GXSJ_Z);
    });
    return list;
}

void TQueryCondition::Clear() {
    GH.clear();
    GH_Q.clear();
    GH_Z.clear();
    XM.clear();
    ZZLX.clear();
    ZZHM.clear();
    PreciseQuery = false;
    GJ.clear();
    Tag.clear();
    // Cleared does not mean zero here: NSRZT and XB go to -1, the five fields on the next line to
    // 255 and AGE_Z to 300, so code that wants to recognise them as cleared must compare with
    // these values.
    NSRZT = -1;
    SFCJLSGL = SFGD = SFGY = SFTDHY = SFJWRY = 255;
    BMID.clear();
    XB = -1;
    AGE_Q = 0;
    AGE_Z = 300;
    GXSJ_Q.clear();
    GXSJ_Z.clear();
}

}  // namespace svcbase
