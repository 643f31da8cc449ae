// The portal side's hand-over of where committed saves go: the shell (or a
// test) queries the platform manager for this interface and sets the sink
// that IPlatformManager::NotifyTableChange then calls (the cloud backup's
// modification records). Without a sink the change is only logged.
#pragma once
#include <functional>
#include <string>

#include "contracts/services/interface.h"

namespace tollbury {

struct TableChange {
    std::string table;
    std::string djxh;
    int kjywrid = 0;
    std::string swdjzh;
    std::string keyColumn;
    std::string keyValue;
};
using TableChangeSink = std::function<void(const TableChange&)>;

class IHostTableChanges : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{8E2C4B1D-7A36-4F59-B0C8-2D91E6A47F03}";
    // An empty sink removes it.
    virtual void SetTableChangeSink(TableChangeSink sink) = 0;
};

}  // namespace tollbury
