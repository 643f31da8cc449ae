// ITaxQueryCondition: the query condition of the income-item managers: the
// person criteria of IQueryCondition plus income item, month range, period
// dates, taxpayer, declaration flag and amount bounds (-1 = not set).
#pragma once
#include <string>

#include "contracts/services/query_condition.h"
#include "platform/winsys/money.h"

namespace svc {

class ITaxQueryCondition : public virtual IQueryCondition {
public:
    static constexpr const char* kIID = "{7B898721-7314-4AD5-942E-77D6DEC54A76}";
    virtual std::string GetSDXM() = 0;
    virtual double GetQSRQ() = 0;   // day number; the minimum date-time = not set
    virtual double GetZZRQ() = 0;
    virtual int GetCBBZ() = 0;
    virtual std::string GetNSRID() = 0;
    virtual std::string GetSDYF_Q() = 0;
    virtual std::string GetSDYF_Z() = 0;
    virtual winsys::Currency GetSRE_Q() = 0;
    virtual winsys::Currency GetSRE_Z() = 0;
    virtual winsys::Currency GetSE_Q() = 0;
    virtual winsys::Currency GetSE_Z() = 0;
    virtual void SetSDXM(const std::string& v) = 0;
    virtual void SetQSRQ(double v) = 0;
    virtual void SetZZRQ(double v) = 0;
    virtual void SetCBBZ(int v) = 0;
    virtual void SetNSRID(const std::string& v) = 0;
    virtual void SetSDYF_Q(const std::string& v) = 0;
    virtual void SetSDYF_Z(const std::string& v) = 0;
    virtual void SetSRE_Q(winsys::Currency v) = 0;
    virtual void SetSRE_Z(winsys::Currency v) = 0;
    virtual void SetSE_Q(winsys::Currency v) = 0;
    virtual void SetSE_Z(winsys::Currency v) = 0;
    // Clears the person criteria and sets the defaults; SDXM only when asked.
    virtual void DoClear(bool clearSDXM) = 0;
};

}  // namespace svc
