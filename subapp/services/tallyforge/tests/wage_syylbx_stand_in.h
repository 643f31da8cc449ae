// A stand-in of the tax-deferred pension insurance manager for the wage
// tests: 1,000.00 a month for "SB0603"; for "SB0611" with the yearly flag
// the smaller of 12,000.00 and 6 % of the income.
#pragma once
#include <string>

#include "contracts/services/deduction_managers.h"
#include "subapp/services/svcbase/business_object.h"

namespace tallyforge::test {

class TSyylbxStandIn : public svcbase::TBusinessObject, public virtual svc::ISYYLBXManager {
public:
    int calls = 0;
    winsys::Currency GetSyylbxSx(const std::string& report, bool ignorePremiums, winsys::Currency income,
                                 winsys::Currency, winsys::Currency) override {
        ++calls;
        if (report == "SB0611" && ignorePremiums) {
            winsys::Currency six =
                income.Mul(*winsys::Currency::Parse("0.06"), winsys::Rounding::HalfUp).RoundTo(2, winsys::Rounding::HalfUp);
            return winsys::Currency::Min(winsys::Currency::FromInt(12000), six);
        }
        return winsys::Currency::FromInt(1000);
    }

protected:
    void* FindInterface(std::string_view iid) override {
        if (svc::SameGuid(iid, svc::ISYYLBXManager::kIID)) return static_cast<svc::ISYYLBXManager*>(this);
        return svcbase::TBusinessObject::FindInterface(iid);
    }
};

}  // namespace tallyforge::test
