// The company information page's save: of the withholding agent's
// registration data only the e-mail, the listed flag and the total share
// capital change, saved through the company manager as a parameter string.
#pragma once
#include <functional>
#include <string>

#include "contracts/services/kjywr_info.h"

namespace pierdeck::settings {

struct CompanyEdit {
    std::string email;     // trimmed
    bool listed = false;   // "是" chosen
    std::string capital;   // trimmed, as typed
};

enum class CompanyField { None, Email, Capital };

struct CompanySave {
    bool saved = false;
    std::string message;   // empty: nothing changed, nothing to tell
    CompanyField focus = CompanyField::None;
};

// The capital as the page shows it: two decimals.
std::string CapitalText(winsys::Currency capital);

// The company manager's save (agent, "NAME=value;" text): 0, or the failure
// with its last error in error.
using CompanySaver = std::function<int(svc::IKjywrInfo*, const std::string& params, std::string& error)>;
CompanySaver DefaultCompanySaver();

// Saves what changed; an unchanged page saves nothing and says nothing. The
// e-mail may hold neither ";" nor "=", which would end its entry in the
// parameter string, and the capital must be an amount of at most two
// decimals (empty: 0).
CompanySave SaveCompanyInfo(svc::IKjywrInfo* agent, const CompanyEdit& edit, const CompanySaver& save);

}  // namespace pierdeck::settings
