// IBaseGlobalVar: base of the configuration and information objects of the
// global services: an error list, change notification and grouped updates.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "contracts/services/error_info.h"
#include "contracts/services/interface.h"

namespace svc {

// One pending change: the property, its new and its old value as text.
struct PropChange {
    std::string name;
    std::string newValue;
    std::string oldValue;
};
using PropChanges = std::vector<PropChange>;
// A listener sees the changes before they are stored.
using ChangeNotify = std::function<void(const PropChanges& changes)>;

class IBaseGlobalVar : public virtual IInterface {
public:
    static constexpr const char* kIID = "{C37BA75E-5542-4640-9DF1-A5D237A07273}";
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
    virtual int Init() = 0;  // 0 success
    // A blank name is ignored; a known name gets the new callback.
    virtual void RegisterNotify(const std::string& name, ChangeNotify callback) = 0;
    virtual void UnregisterNotify(const std::string& name) = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void CancelUpdate() = 0;
};

}  // namespace svc
