// IRDCJManager: the hot-spot (usage timing) collector of the hosting side.
// Callers record a key with a value text ("True"/"False" or elapsed
// milliseconds); what the collector does with the records is its own.
#pragma once
#include <string>

#include "contracts/services/interface.h"

namespace svc {

class IRDCJManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{D8D1919B-676E-4CA0-AD05-1C32CB59DB79}";
    virtual void Record(const std::string& key, const std::string& value, int flag) = 0;
};

}  // namespace svc
