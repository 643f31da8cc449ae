// The deductible housing-fund and annuity ceilings of a month, or none.
#include "subapp/services/tallyforge/deduction_ceilings.h"

#include "contracts/services/sys_config.h"
#include "subapp/services/codedict/code_dict_more_intf.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/view_accessors.h"

namespace tallyforge {

namespace {

// The dictionary answers 0 for a ceiling it cannot compute.
std::optional<winsys::Currency> KnownCeiling(winsys::Currency ceiling) {
    if (ceiling <= winsys::Currency()) return std::nullopt;
    return ceiling;
}

}  // namespace

std::optional<winsys::Currency> HousingFundCeiling(const std::string& sdyf) {
    auto cfg = globalvars::GetSysConfig();
    if (!cfg || !cfg->GetCheckZFGJJSX()) return std::nullopt;
    auto zhcs = svcbase::GetZHCSCodeDict();
    return zhcs ? KnownCeiling(zhcs->GetZYKCGJJBySDYF(sdyf)) : std::nullopt;
}

std::optional<winsys::Currency> AnnuityCeiling(const std::string& sdyf) {
    auto cfg = globalvars::GetSysConfig();
    if (!cfg || !cfg->GetCheckNJSX()) return std::nullopt;
    auto zhcs = svcbase::GetZHCSCodeDict();
    return zhcs ? KnownCeiling(zhcs->GetZYKCNJBySDYF(sdyf)) : std::nullopt;
}

}  // namespace tallyforge
