// IUIService: the user-interface service (messages, progress). Provided by the hosting side; each
// calling part declares the operations it needs.
#pragma once

#include "contracts/services/interface.h"

namespace svc {

class IUIService : public virtual IInterface {
public:
    static constexpr const char* kIID = "{48E1C55B-0026-4FB0-9DCB-174156FD2DF5}";
};

}  // namespace svc
