// The host services as the withholding-system manager's download, identity
// and company-entry steps call them: the portal's company operations of the
// platform manager, user questions and the withholding month.
#pragma once
#include <string>
#include <vector>

namespace helmforge {

// The withholding month of the declaration state ("YYYYMM").
std::string CurrentKJYF();

// The portal's current company code and name (empty when none).
std::string PortalCurrentCompanyCode();
std::string PortalCurrentCompanyName();
// 0 when the portal switched to the company of that code.
int PortalSwitchCompany(const std::string& code);

// Asks the user an OK/cancel question; answers svc::kAnswerOK or kAnswerCancel.
int AskUser(const std::string& text);
void ShowUserMessage(const std::string& text);

// The portal's companies, one parameter text each; false when the portal
// cannot list them.
bool PortalCompanies(std::vector<std::string>& companies);
// A company's portal details (parameter text); empty when none.
std::string PortalCompanyInfo(const std::string& companyId);
std::string PortalRegionCode();
// The portal's current company: its registration number QYDJXH and ID;
// false when the portal has no current company values.
bool PortalCurrentCompanyValues(std::string& qydjxh, std::string& companyId);
// True when the sub-application runs inside the tax-management application.
bool RunsInTaxManagementApp();
// The value of a key in a parameter text.
std::string ParamValue(const std::string& params, const std::string& key);

}  // namespace helmforge
