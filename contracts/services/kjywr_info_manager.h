// IKjywrInfoManager: the withholding-agent manager as the manager services
// call it (the list of all agents, its start and its reload from the
// portal's companies). Implemented by the global services' owner.
#pragma once
#include <vector>

#include "contracts/services/kjywr_info.h"

namespace svc {

class IKjywrInfoManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{B87C6B38-FDDC-4316-9C4F-FBF0D438FEB0}";
    // Every withholding agent, loaded on first use.
    virtual std::vector<Ref<IKjywrInfo>> GetKjywrInfoList() = 0;
    virtual int Init() = 0;
    // Reloads the agents; 0 or -1.
    virtual int LoadAllKjywrInfosByOrvixportal() = 0;
};

}  // namespace svc
