// The income-item registry: two parallel lists (item classes, manager
// classes) keyed by income-item code, and the families' registration lines
// run when the service library starts and stops the module.
#include "subapp/services/tallyforge/tax_item_registry.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <vector>

#include "subapp/services/svcbase/service_module.h"

namespace tallyforge {

namespace {

struct TaxRegistryEntry {
    std::string code;
    const svc::ClassRef* itemClass;
    const svc::ClassRef* managerClass;
};

struct TaxRegistryState {
    std::mutex mutex;
    std::vector<TaxRegistryEntry> entries;   // one per code, in registration order
    std::vector<TaxRegistryEntry> families;  // the families' lines, in static-start order
};

TaxRegistryState& TaxRegistry() {
    static TaxRegistryState state;
    return state;
}

int TaxRegistryIndex(const std::vector<TaxRegistryEntry>& list, const std::string& code) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].code == code) return static_cast<int>(i);
    return -1;
}

// The families register in the system's order of codes, whatever order
// their units started in; codes not in the list follow in start order.
int TaxFamilyRank(const std::string& code) {
    static const char* const order[] = {"0101", "0102", "0103", "0104", "0107", "0108", "0109", "0110",
                                        "0111", "0112", "0113", "0106", "0904",
                                        "0401", "0501", "0601", "0701", "0801", "0901", "0905", "1001",
                                        "9901", "0802", "0803", "0902", "0906", "0907", "0999", "9999"};
    for (size_t i = 0; i < std::size(order); ++i)
        if (code == order[i]) return static_cast<int>(i);
    return static_cast<int>(std::size(order));
}

void TaxFamiliesInit() {
    std::vector<TaxRegistryEntry> lines;
    {
        std::lock_guard lock(TaxRegistry().mutex);
        lines = TaxRegistry().families;
    }
    std::stable_sort(lines.begin(), lines.end(), [](const TaxRegistryEntry& a, const TaxRegistryEntry& b) {
        return TaxFamilyRank(a.code) < TaxFamilyRank(b.code);
    });
    for (auto& l : lines) RegisterTaxItemClass(l.code, l.itemClass, l.managerClass);
}

void TaxFamiliesFinal() {
    std::vector<TaxRegistryEntry> lines;
    {
        std::lock_guard lock(TaxRegistry().mutex);
        lines = TaxRegistry().families;
    }
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) UnRegisterTaxItemClass(it->code);
}

}  // namespace

void RegisterTaxItemClass(const std::string& code, const svc::ClassRef* itemClass, const svc::ClassRef* managerClass) {
    if (code.empty()) return;
    auto& r = TaxRegistry();
    std::lock_guard lock(r.mutex);
    int i = TaxRegistryIndex(r.entries, code);
    if (i < 0)
        r.entries.push_back({code, itemClass, managerClass});
    else
        r.entries[static_cast<size_t>(i)] = {code, itemClass, managerClass};
}

void UnRegisterTaxItemClass(const std::string& code) {
    if (code.empty()) return;
    auto& r = TaxRegistry();
    std::lock_guard lock(r.mutex);
    int i = TaxRegistryIndex(r.entries, code);
    if (i >= 0) r.entries.erase(r.entries.begin() + i);
}

int GetTaxItemClass(const std::string& code, const svc::ClassRef*& itemClass, const svc::ClassRef*& managerClass) {
    auto& r = TaxRegistry();
    std::lock_guard lock(r.mutex);
    int i = TaxRegistryIndex(r.entries, code);
    if (i < 0) return -1;
    itemClass = r.entries[static_cast<size_t>(i)].itemClass;
    managerClass = r.entries[static_cast<size_t>(i)].managerClass;
    return 0;
}

std::vector<std::string> RegisteredTaxItemCodes() {
    auto& r = TaxRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<std::string> out;
    for (auto& e : r.entries) out.push_back(e.code);
    return out;
}

void ClearTaxItemRegistry() {
    auto& r = TaxRegistry();
    std::lock_guard lock(r.mutex);
    r.entries.clear();
}

svc::Ref<svc::ITaxItem> NewRegisteredTaxItem(const std::string& code) {
    const svc::ClassRef* item = nullptr;
    const svc::ClassRef* manager = nullptr;
    if (GetTaxItemClass(code, item, manager) != 0 || !item) return {};
    auto obj = svc::Ref<svc::IInterface>::Attach(item->CreateInstance());
    return svc::QueryIntf<svc::ITaxItem>(obj);
}

void AddTaxItemFamily(const char* code, const svc::ClassRef* itemClass, const svc::ClassRef* managerClass) {
    auto& r = TaxRegistry();
    {
        std::lock_guard lock(r.mutex);
        r.families.push_back({code ? code : "", itemClass, managerClass});
    }
    svcbase::AddServiceInitProc(&TaxFamiliesInit);
    svcbase::AddServiceFinalProc(&TaxFamiliesFinal);
}

}  // namespace tallyforge
