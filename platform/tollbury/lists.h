// The list service of the library and the lists it creates: named class
// lists (process-wide by number, or private), named value lists, string lists.
#pragma once
#include "contracts/services/list_service.h"

namespace tollbury {

// A new list service sharing the process-wide named lists.
svc::Ref<svc::IListService> NewListService();
// Drops every process-wide named list (at library shut-down).
void ClearProcessLists();

}  // namespace tollbury
