// ITaxNsrManager: the taxpayer manager as the manager services call it (its
// start, its reset and moving the continuing taxpayers to an income month).
// Implemented by the taxpayer management module.
#pragma once
#include <string>

#include "contracts/services/error_info.h"
#include "contracts/services/ui_service.h"

namespace svc {

class ITaxNsrManager : public virtual IInterface {
public:
    static constexpr const char* kIID = "{523BB025-5142-4072-9513-CB89218CAE6A}";
    virtual Ref<IErrorInfo> GetLastError() = 0;
    // 0 on success, else the reason in the error list.
    virtual int Init(int option, IProgressView* progress) = 0;
    // Drops the loaded taxpayer lists, the paging and the query condition.
    virtual void Clear() = 0;
    // Moves the continuing taxpayers to that income month; 0 on success.
    virtual int ChangeBLSDYF(const std::string& month) = 0;
};

}  // namespace svc
