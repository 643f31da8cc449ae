// INetManager: a network manager of one server kind (declarations,
// JSON services, tax-risk platform).
#pragma once
#include <string>

#include "contracts/services/error_info.h"
#include "contracts/services/interface.h"

namespace svc {

class INetManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{AFE0DE50-13C0-40D2-8625-BAEDA0A46CBF}";
    // 0 on success; otherwise the reason is in GetErrorInfo.
    virtual int Init(const std::string& params) = 0;
    virtual Ref<IErrorInfo> GetErrorInfo() = 0;
};

}  // namespace svc
