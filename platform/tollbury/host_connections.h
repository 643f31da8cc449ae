// The portal side's hand-over of its open database connections to the
// platform manager stand-in: the shell (or a test) queries the platform
// manager for this interface and sets the connection of a name, which
// IPlatformManager::GetConnection then answers.
#pragma once
#include <string>

#include "contracts/services/db_mechanism.h"
#include "contracts/services/interface.h"

namespace tollbury {

class IHostConnections : public virtual svc::IInterface {
public:
    static constexpr const char* kIID = "{3B8F6E2A-51C4-4D07-A9E3-7C20B5D14F68}";
    // nullptr removes the connection of that name (names ignore ASCII case).
    virtual void SetConnection(const std::string& name, svc::IDBMechanism* connection) = 0;
};

}  // namespace tollbury
