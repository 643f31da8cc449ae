// INamedClassList: a list of names (case-insensitive) each paired with a
// class reference. List 389 of the list service is the process-wide registry
// of service classes keyed by interface GUID text.
#pragma once
#include <string>

#include "contracts/services/class_ref.h"
#include "contracts/services/interface.h"

namespace svc {

class INamedClassList : public virtual IInterface {
public:
    static constexpr const char* kIID = "{3C1E52A0-6D0B-4C55-9B7E-2F1A8D0C4E11}";
    virtual int Count() = 0;
    virtual std::string NameAt(int index) = 0;          // empty outside 0..Count-1
    virtual const ClassRef* ClassAt(int index) = 0;     // nullptr outside 0..Count-1
    virtual void SetClassAt(int index, const ClassRef* cls) = 0;  // ignored outside the range
    virtual int Add(const std::string& name, const ClassRef* cls) = 0;  // returns the index
    virtual int IndexOf(const std::string& name) = 0;   // -1 when absent
    virtual void Delete(int index) = 0;                 // ignored outside the range
    virtual const ClassRef* Find(const std::string& name) = 0;  // nullptr when absent
    virtual void Clear() = 0;
};

}  // namespace svc
