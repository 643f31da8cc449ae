// Helpers that publish accessor-based properties of the service classes
// (their getters are interface methods, not const members).
#pragma once
#include <climits>
#include <cstdint>
#include <string>

#include "subapp/services/svcbase/business_object.h"

namespace svcbase {

template <class C>
svcbase::PropInfo TextProp(const char* name, std::string (C::*get)(), void (C::*set)(const std::string&)) {
    svcbase::PropInfo p;
    p.name = name;
    p.typeName = "WideString";
    p.kind = svcbase::TypeKind::WString;
    p.writable = set != nullptr;
    p.get = [get](const svcbase::TBusinessObject& o) {
        return svcbase::PropValue((const_cast<C&>(static_cast<const C&>(o)).*get)());
    };
    if (set)
        p.set = [set](svcbase::TBusinessObject& o, const svcbase::PropValue& v) {
            (static_cast<C&>(o).*set)(std::get<std::string>(v));
        };
    return p;
}

template <class C, class T>
svcbase::PropInfo IntProp(const char* name, T (C::*get)(), void (C::*set)(T)) {
    svcbase::PropInfo p;
    p.name = name;
    p.typeName = std::is_unsigned_v<T> ? "Cardinal" : "Integer";
    p.kind = svcbase::TypeKind::Integer;
    p.isUnsigned = std::is_unsigned_v<T>;
    p.minValue = std::is_unsigned_v<T> ? 0 : INT32_MIN;
    p.maxValue = std::is_unsigned_v<T> ? UINT32_MAX : INT32_MAX;
    p.writable = set != nullptr;
    p.get = [get](const svcbase::TBusinessObject& o) {
        return svcbase::PropValue(static_cast<int64_t>((const_cast<C&>(static_cast<const C&>(o)).*get)()));
    };
    if (set)
        p.set = [set](svcbase::TBusinessObject& o, const svcbase::PropValue& v) {
            (static_cast<C&>(o).*set)(static_cast<T>(std::get<int64_t>(v)));
        };
    return p;
}

template <class C>
svcbase::PropInfo BoolProp(const char* name, bool (C::*get)(), void (C::*set)(bool)) {
    svcbase::PropInfo p;
    p.name = name;
    p.typeName = "Boolean";
    p.kind = svcbase::TypeKind::Enumeration;
    p.minValue = 0;
    p.maxValue = 1;
    p.names = {"False", "True"};
    p.writable = set != nullptr;
    p.get = [get](const svcbase::TBusinessObject& o) {
        return svcbase::PropValue(
            static_cast<int64_t>((const_cast<C&>(static_cast<const C&>(o)).*get)() ? 1 : 0));
    };
    if (set)
        p.set = [set](svcbase::TBusinessObject& o, const svcbase::PropValue& v) {
            (static_cast<C&>(o).*set)(std::get<int64_t>(v) != 0);
        };
    return p;
}

template <class C>
svcbase::PropInfo MoneyProp(const char* name, winsys::Currency (C::*get)(), void (C::*set)(winsys::Currency)) {
    svcbase::PropInfo p;
    p.name = name;
    p.typeName = "Currency";
    p.kind = svcbase::TypeKind::Float;
    p.writable = set != nullptr;
    p.get = [get](const svcbase::TBusinessObject& o) {
        return svcbase::PropValue((const_cast<C&>(static_cast<const C&>(o)).*get)());
    };
    if (set)
        p.set = [set](svcbase::TBusinessObject& o, const svcbase::PropValue& v) {
            (static_cast<C&>(o).*set)(std::get<winsys::Currency>(v));
        };
    return p;
}

// A new GUID in its braced upper-case text form.
std::string NewGuidText();

}  // namespace svcbase
