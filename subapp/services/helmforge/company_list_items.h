// Withholding-agent records in item lists: the company manager's units find,
// compare and count them the same way (one record is one object, whatever
// interface pointer reaches it).
#pragma once
#include "contracts/services/items.h"
#include "contracts/services/kjywr_info.h"

namespace helmforge {

inline svc::Ref<svc::IKjywrInfo> CompanyAt(svc::IItems* list, int i) {
    return svc::QueryIntf<svc::IKjywrInfo>(list->GetItem(i));
}

inline bool SameCompany(svc::IKjywrInfo* a, svc::IKjywrInfo* b) { return a && b && a->GetObject() == b->GetObject(); }

inline bool ListHasCompany(svc::IItems* list, svc::IKjywrInfo* company) {
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (SameCompany(CompanyAt(list, i).get(), company)) return true;
    return false;
}

}  // namespace helmforge
