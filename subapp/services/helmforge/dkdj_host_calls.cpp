// The platform manager, user-interface service and declaration state as the
// manager's network and company steps use them.
#include "subapp/services/helmforge/dkdj_host_calls.h"

#include "contracts/services/ui_service.h"
#include "subapp/services/globevault/access/global_vars_access.h"

namespace helmforge {

std::string CurrentKJYF() {
    auto sb = svc::QueryIntf<svc::IBusinessObject>(globalvars::GetSBInfo());
    return sb ? sb->GetPropTextByName("KJYF") : std::string();
}

std::string PortalCurrentCompanyCode() { return globalvars::GetPlatformManager()->GetCurrentCompanyCode(); }
std::string PortalCurrentCompanyName() { return globalvars::GetPlatformManager()->GetCurrentCompanyName(); }
int PortalSwitchCompany(const std::string& code) { return globalvars::GetPlatformManager()->SwitchPortalCompany(code); }

int AskUser(const std::string& text) { return globalvars::GetUIService()->ShowQuestion(text, svc::kQuestionOKCancel); }
void ShowUserMessage(const std::string& text) { globalvars::GetUIService()->ShowMessage(text); }

bool PortalCompanies(std::vector<std::string>& companies) {
    return globalvars::GetPlatformManager()->GetPortalCompanies(companies);
}

std::string PortalCompanyInfo(const std::string& companyId) {
    std::string info;
    if (globalvars::GetPlatformManager()->GetPortalCompanyInfo(companyId, info) != 0) return {};
    return info;
}

std::string PortalRegionCode() { return globalvars::GetPlatformManager()->GetRegionCode(); }

bool PortalCurrentCompanyValues(std::string& qydjxh, std::string& companyId) {
    auto pm = globalvars::GetPlatformManager();
    std::string vo = pm->GetCurrentCompanyVO();
    if (vo.empty()) return false;
    qydjxh = ParamValue(vo, "QYDJXH");
    companyId = pm->GetCurrentCompanyId();
    return true;
}

bool RunsInTaxManagementApp() { return globalvars::GetPlatformManager()->GetPlatformCode() == "97"; }

std::string ParamValue(const std::string& params, const std::string& key) {
    return globalvars::GetBaseFuncs()->GetParamValue(params, key);
}

}  // namespace helmforge
