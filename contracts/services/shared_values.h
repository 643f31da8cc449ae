// ISharedValues: the process-wide name=value list of the service factory,
// through which modules hand values to each other ("System_Logined" …).
#pragma once
#include <string>

#include "contracts/services/interface.h"

namespace svc {

class ISharedValues : public virtual IInterface {
public:
    static constexpr const char* kIID = "{9D3B5F07-1E8C-4A62-B7D4-6C0E2A9F1B38}";
    virtual int Count() = 0;
    virtual int IndexOfName(const std::string& name) = 0;   // ignoring case; -1 when absent
    virtual std::string NameAt(int index) = 0;
    virtual std::string ValueAt(int index) = 0;
    virtual void Delete(int index) = 0;                      // ignored outside the range
    virtual void Remove(const std::string& name) = 0;        // every entry of the name
    virtual void Add(const std::string& name, const std::string& value) = 0;
    virtual std::string Value(const std::string& name) = 0;  // first entry; empty when absent
    virtual void SetValue(const std::string& name, const std::string& value) = 0;  // replace or add
};

}  // namespace svc
