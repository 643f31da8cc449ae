// IBusinessObject: the interface of every business object and service class
// of the sub-application: reference counting plus name-based access to the
// object's published properties as text. Implemented by
// svcbase::TBusinessObject (subapp/services/svcbase/business_object.h).
#pragma once
#include <string>

#include "contracts/services/interface.h"

namespace svcbase {
class TBusinessObject;
}

namespace svc {

// Property kind codes of GetPropKind.
enum PropKindCode : int {
    pkInteger = 0,
    pkText = 1,
    pkFloat = 2,
    pkCurrency = 3,
    pkDate = 4,
    pkTime = 5,
    pkDateTime = 6,
    pkEnum = 8,
    pkSet = 9,
    pkObject = 10,
    pkMethod = 11,
    pkArray = 12,
    pkVariant = 13,
    pkRecord = 14,
    pkInterface = 15,
    pkInt64 = 16,
    pkDynArray = 17,
    pkUnknown = -1,
};

class IBusinessObject : public virtual IInterface {
public:
    static constexpr const char* kIID = "{925E9B5F-73A0-40C5-BA2A-36DFC8282801}";
    virtual std::string GetName() = 0;
    virtual int GetRefCount() = 0;
    // Index arguments are 0 based and must lie in 0..GetPropCount()-1.
    virtual int GetPropKind(int index) = 0;
    virtual int GetPropKindByName(const std::string& name) = 0;   // -1 when absent
    virtual int GetPropCount() = 0;
    virtual std::string GetPropName(int index) = 0;
    virtual std::string GetPropText(int index) = 0;
    virtual std::string GetPropTextByName(const std::string& name) = 0;  // empty when absent
    virtual void SetName(const std::string& name) = 0;
    // Convert the text to the property's type; raise std::invalid_argument or
    // std::out_of_range with the user-facing message when it does not fit.
    virtual void SetPropText(int index, const std::string& text) = 0;
    virtual void SetPropTextByName(const std::string& name, const std::string& text) = 0;
    // The implementing object itself (identity, and value access for AssignFrom).
    virtual svcbase::TBusinessObject* GetObject() = 0;
    // Copies every writable property whose name the source also publishes.
    virtual void AssignFrom(IBusinessObject* source) = 0;
    virtual void ClearProps() = 0;
    virtual bool HasProp(const std::string& name) = 0;
    virtual int IndexOfProp(const std::string& name) = 0;          // -1 when absent
};

}  // namespace svc
