// The managers of regular wages (0101) and foreign employees' wages (0102)
// and the save events through which the withholding-report manager keeps
// the related bonus, compensation and annuity rows in step.
// Implemented by the tax item framework's module.
#pragma once
#include <functional>
#include <string>

#include "contracts/services/error_info.h"
#include "contracts/services/tax_service.h"

namespace svc {

class ITaxItem;

// Called for each saved wage row with the row, the calling manager, its
// last-error object and the save's parameter text; non-zero stops the save.
using TUpdateBasicDataEvent =
    std::function<int(ITaxItem* item, ITaxItemManager* manager, Ref<IErrorInfo>& error, const std::string& params)>;

class ITaxManagerEvents : public virtual IInterface {
public:
    static constexpr const char* kIID = "{20A3D9EF-56B4-4BD1-921D-17FAD5073801}";
    virtual TUpdateBasicDataEvent GetOnUpdateBasicDataQNYCXJJ() = 0;
    virtual TUpdateBasicDataEvent GetOnUpdateBasicDataNTBC() = 0;
    virtual TUpdateBasicDataEvent GetOnUpdateBasicDataQYNJ() = 0;
    virtual void SetOnUpdateBasicDataQNYCXJJ(TUpdateBasicDataEvent handler) = 0;
    virtual void SetOnUpdateBasicDataNTBC(TUpdateBasicDataEvent handler) = 0;
    virtual void SetOnUpdateBasicDataQYNJ(TUpdateBasicDataEvent handler) = 0;
};

class ITaxZCGZXJManager : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{4146D812-7633-429B-AC0A-E70AF16D2592}";
    // -1 when the tax-management payroll of the month has rows, else 0.
    virtual int NSGL_GXHSSalaryIsEmpty(const std::string& month) = 0;
};

class ITaxWJRYGZXJManager : public virtual ITaxItemManager {
public:
    static constexpr const char* kIID = "{6DCCA1B8-A8B4-4569-85DA-4E7ED42100D7}";
};

}  // namespace svc
