// The managers of the annual one-off bonus (0103), the foreign employees'
// several-month bonus (0104), the specific-industry wages (0106), the
// internal-retirement and contract-termination compensations (0107, 0108)
// and the early-retirement allowance (0111). Implemented by the tax item
// module, registered under these GUIDs and reached through ITaxService.
#pragma once
#include <string>

#include "contracts/services/tax_service.h"

namespace svc {

class ITaxQNYCXJJManager : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{FAF1FCCE-BBEA-40D7-8356-F62F643BD2EB}";
    // The distinct income months of the current agent's annual bonus rows,
    // each followed by CR LF; empty when there are none or the query fails.
    virtual std::string GetQNYCXJJSDYFList() = 0;
};

class ITaxWJRYSYJJManager : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{E1DABCA0-B678-4B52-AFA5-EC26649A7B97}";
};

class ITaxTDHYManager : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{F8F19432-D835-4D20-9BB9-B2797DEF3D27}";
};

class ITaxNTYCXBCManager : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{4A929910-A945-413C-997A-92364A466D53}";
};

class ITaxJCLDHTYCXBCManager : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{DA2A95DC-C2A7-4696-B521-6C0A7D232795}";
};

class ITaxTQTXYCXBTManager : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{60D739E9-11B6-44AB-8CD9-68376272F616}";
};

}  // namespace svc
