// IExcelService: the spreadsheet service. Provided by the hosting side; each
// calling part declares the operations it needs.
#pragma once

#include "contracts/services/interface.h"

namespace svc {

class IExcelService : public virtual IInterface {
public:
    static constexpr const char* kIID = "{580C2705-B3F5-4ACA-9D8E-9A870658781E}";
};

}  // namespace svc
