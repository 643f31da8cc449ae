// IListService: the list factory of the service library. GetNamedClassList
// gives process-wide lists by number (389: the registry of service classes);
// the New* operations give a fresh private list on every call.
#pragma once
#include "contracts/services/interface.h"
#include "contracts/services/named_class_list.h"
#include "contracts/services/string_list.h"

namespace svc {

// Number of the process-wide list of service classes.
inline constexpr int kServiceClassListNo = 389;

class IListService : public virtual IInterface {
public:
    static constexpr const char* kIID = "{5674C3D3-36FB-4541-8F42-73A32ABB45AC}";
    // The process-wide list of that number, created on first request; every
    // module asking for the same number gets the same list.
    virtual Ref<INamedClassList> GetNamedClassList(int listNo) = 0;
    // A new, empty list owned by the caller (kind 389 for keyed class maps).
    virtual Ref<INamedClassList> NewNamedClassList(int kind = kServiceClassListNo) = 0;
    virtual Ref<INamedValueList> NewNamedValueList() = 0;
    virtual Ref<IStringList> NewStringList() = 0;
};

}  // namespace svc
