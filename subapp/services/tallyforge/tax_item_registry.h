// The income-item registry: income-item code → item class and manager class,
// filled by the item families when the service library starts the module and
// emptied when it stops it. Managers and the tax service create items and
// managers only through it.
#pragma once
#include <string>
#include <string_view>

#include "contracts/services/class_ref.h"
#include "contracts/services/tax_service.h"
#include "subapp/services/svcbase/service_module.h"

namespace tallyforge {

// Adds the code, or replaces both classes of a registered code. An empty
// code is ignored.
void RegisterTaxItemClass(const std::string& code, const svc::ClassRef* itemClass, const svc::ClassRef* managerClass);
// Removes a registered code; empty and unknown codes are ignored.
void UnRegisterTaxItemClass(const std::string& code);
// 0 with both classes of the code (exact match), -1 when not registered.
int GetTaxItemClass(const std::string& code, const svc::ClassRef*& itemClass, const svc::ClassRef*& managerClass);
// The registered codes in registration order.
std::vector<std::string> RegisteredTaxItemCodes();
// Drops every entry (module end).
void ClearTaxItemRegistry();

// A new instance of the code's item class as ITaxItem; empty when the code
// is not registered or its class is no income item.
svc::Ref<svc::ITaxItem> NewRegisteredTaxItem(const std::string& code);

// An item family's registration: a static object in the family's own .cpp
//   tallyforge::TaxItemFamily<TTaxItemZCGZXJ, TTaxZCGZXJManager> gZCGZXJ("0101");
// puts the code into the registry when the service library starts the
// module and takes it out when it stops it. Each family adds its own line,
// so no list is shared between families.
void AddTaxItemFamily(const char* code, const svc::ClassRef* itemClass, const svc::ClassRef* managerClass);

template <class Item, class Manager>
struct TaxItemFamily {
    explicit TaxItemFamily(const char* code) {
        AddTaxItemFamily(code, svc::ClassOf<Item>(), svc::ClassOf<Manager>());
    }
};

}  // namespace tallyforge
