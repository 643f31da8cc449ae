// One pass of a manager over many income rows (an import, a copy from an
// earlier month, zero-income rows, a whole-column edit): what every wage row
// reads alike (settings, the month's deductions and ceilings, the
// pension-insurance manager) is looked up once per pass, not once per row.
#pragma once
#include <map>
#include <string>

#include "contracts/services/deduction_managers.h"
#include "subapp/services/tallyforge/wage_calc.h"
#include "subapp/services/tallyforge/wage_verify.h"

namespace tallyforge {

class TWagePass {
public:
    // Opens a pass on this thread; inside an open pass it adds nothing, so
    // the outermost pass decides how long the answers are kept.
    TWagePass();
    ~TWagePass();
    TWagePass(const TWagePass&) = delete;
    TWagePass& operator=(const TWagePass&) = delete;

    // The pass open on this thread; nullptr outside one.
    static TWagePass* Current();

    // The part of the verification (or computation) context that depends
    // only on the month, made by fill the first time the pass asks for it.
    template <class Fill>
    const TWageVerifyContext& MonthContext(const std::string& sdyf, Fill&& fill) {
        return Remembered(verifyMonths_, sdyf, fill);
    }
    template <class Fill>
    const TWageCalcContext& MonthCalcContext(const std::string& sdyf, Fill&& fill) {
        return Remembered(calcMonths_, sdyf, fill);
    }

private:
    template <class T, class Fill>
    static const T& Remembered(std::map<std::string, T>& months, const std::string& sdyf, Fill& fill) {
        auto it = months.find(sdyf);
        if (it == months.end()) {
            T c;
            fill(c);
            it = months.emplace(sdyf, std::move(c)).first;
        }
        return it->second;
    }

    friend svc::Ref<svc::ISYYLBXManager> WagePassSYYLBXManager();
    bool owner_;
    std::map<std::string, TWageVerifyContext> verifyMonths_;
    std::map<std::string, TWageCalcContext> calcMonths_;
    // The pension-insurance manager once asked: the manager, or the failure.
    bool syylbxAsked_ = false;
    svc::Ref<svc::ISYYLBXManager> syylbx_;
    std::string syylbxFailure_;
};

// The pension-insurance manager (tallyforge::GetSYYLBXManager): outside a
// pass asked at every call; inside one asked once, and a missing manager's
// failure (svcbase::ServiceError) raised again for every later row without
// asking the factory again.
svc::Ref<svc::ISYYLBXManager> WagePassSYYLBXManager();

}  // namespace tallyforge
