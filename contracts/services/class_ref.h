// A class reference that crosses module boundaries: what a named class list
// holds and what the service factory needs to create an instance through the
// class's parameterless constructor.
#pragma once
#include <string_view>

#include "contracts/services/interface.h"

namespace svc {

class ClassRef {
public:
    virtual std::string_view ClassName() const = 0;
    // A new instance carrying one reference for the caller; nullptr when the
    // class cannot make instances (a registry entry of another kind).
    virtual IInterface* CreateInstance() const = 0;

protected:
    ~ClassRef() = default;
};

// The class reference of T (one static object per class and module). T must
// offer `static std::string_view StaticClassName()` and a parameterless
// constructor, and be convertible to IInterface. Hidden, so that the object
// stays the module's own: exported, the dynamic linker would make it one
// object for the whole process, and a module loaded from a second folder
// would make its instances with the code of the copy loaded first.
template <class T>
[[gnu::visibility("hidden")]] const ClassRef* ClassOf() {
    struct Impl final : ClassRef {
        std::string_view ClassName() const override { return T::StaticClassName(); }
        IInterface* CreateInstance() const override {
            T* obj = new T();
            IInterface* i = static_cast<IInterface*>(obj);
            i->AddRef();
            return i;
        }
    };
    static const Impl instance;
    return &instance;
}

}  // namespace svc
