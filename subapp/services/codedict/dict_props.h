// Read-only published properties of the dictionaries (fixed codes and the
// names a load fills), described from the class's own getters.
#pragma once
#include <cstdint>
#include <string>

#include "subapp/services/svcbase/business_object.h"

namespace codedict {

template <class C>
svcbase::PropInfo ReadOnlyText(const std::string& name, std::string (C::*getter)()) {
    svcbase::PropInfo p;
    p.name = name;
    p.typeName = "WideString";
    p.kind = svcbase::TypeKind::WString;
    p.writable = false;
    p.get = [getter](const svcbase::TBusinessObject& o) {
        return svcbase::PropValue((const_cast<C&>(static_cast<const C&>(o)).*getter)());
    };
    return p;
}

template <class C>
svcbase::PropInfo ReadOnlyInt(const std::string& name, int (C::*getter)()) {
    svcbase::PropInfo p;
    p.name = name;
    p.typeName = "Integer";
    p.kind = svcbase::TypeKind::Integer;
    p.writable = false;
    p.minValue = INT32_MIN;
    p.maxValue = INT32_MAX;
    p.get = [getter](const svcbase::TBusinessObject& o) {
        return svcbase::PropValue(static_cast<int64_t>((const_cast<C&>(static_cast<const C&>(o)).*getter)()));
    };
    return p;
}

}  // namespace codedict
