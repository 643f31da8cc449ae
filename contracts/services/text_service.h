// ITextService: the text-table service. Provided by the hosting side; each
// calling part declares the operations it needs.
#pragma once

#include "contracts/services/interface.h"

namespace svc {

class ITextService : public virtual IInterface {
public:
    static constexpr const char* kIID = "{95BC65E1-024A-480A-B40D-EAF20780236E}";
};

}  // namespace svc
