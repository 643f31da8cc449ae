// IStringList and INamedValueList: plain lists that the list service creates
// for modules (string lists; names each holding one or more values).
#pragma once
#include <string>

#include "contracts/services/interface.h"

namespace svc {

class IStringList : public virtual IInterface {
public:
    static constexpr const char* kIID = "{8E0C4B2D-5A61-4F7C-A3E9-1D6B7F2C9A40}";
    virtual int Count() = 0;
    virtual std::string Get(int index) = 0;   // empty outside 0..Count-1
    virtual int Add(const std::string& text) = 0;
    virtual int IndexOf(const std::string& text) = 0;  // exact match, -1 when absent
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
};

// Names compared ignoring letter case; each name keeps its values in order.
class INamedValueList : public virtual IInterface {
public:
    static constexpr const char* kIID = "{5B7D2E19-0C43-4A8E-96F1-3E2A7C5D8B62}";
    virtual int Count() = 0;                                   // number of names
    virtual std::string NameAt(int index) = 0;
    virtual int IndexOfName(const std::string& name) = 0;      // -1 when absent
    virtual void Add(const std::string& name, const std::string& value) = 0;  // appends a value
    virtual int ValueCount(const std::string& name) = 0;       // 0 when absent
    virtual std::string Value(const std::string& name, int index = 0) = 0;    // empty when absent
    virtual void Remove(const std::string& name) = 0;
    virtual void Clear() = 0;
};

}  // namespace svc
