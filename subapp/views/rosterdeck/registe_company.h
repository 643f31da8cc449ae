// Registering a withholding company with the company service, as the
// wizard's company step and the add-company dialogs do it, and the steps
// that follow a registration: the new company made current, the CA region's
// certificate type and saved CA password, the online-tax user name kept,
// the login into the new company. Messages go to the user-interface
// service. Plain C++.
#pragma once
#include <string>

#include "contracts/services/kjywr_info.h"
#include "subapp/views/rosterdeck/registe_checks.h"

namespace rosterdeck {

// The registration request as the forms fill it (kind: 0 by number, 2 by
// online-tax account; sbms: 1 network, 0 media).
struct TRegisteRequest {
    std::string number, name, password, extra;
    int sbms = 1;
    int kind = 0;
};

// Registers through the company service: the new company, or nothing after
// the service's error text was shown.
svc::Ref<svc::IKjywrInfo> RegisterCompany(const TRegisteRequest& request);

// The CA region's certificate check before registering in CA mode: true
// when the certificate on the device belongs to the account and opens with
// the private-key password; else the CA manager's reason was shown.
bool ShSecurityCheck(const std::string& number, const std::string& account, const std::string& privateKey);

// The current withholding agent takes over the company.
void MakeCurrentAgent(svc::IKjywrInfo* company);

// The CA region's follow-up on the current agent (the new company): its
// certificate type ("0013" CA and media, "0006" declaration password) kept
// by the portal and under the company's number, the CA password verified
// before registering saved (CA mode), and the reminder flag "SHCARember".
void ShAfterRegiste(TShMode mode, svc::IKjywrInfo* company);

// The online-tax user name kept under the company's KJYWRID.
void RememberNetTaxUser(svc::IKjywrInfo* company, const std::string& userName);

// "System_Logined" in the process's shared values, when not there yet.
void MarkSystemLogined(svc::IKjywrInfo* company);

// Logs into the registered company; a refusal shows the service's text.
bool LoginRegistered(svc::IKjywrInfo* company);

// The operator's data marked updated and saved; a failure shows its text.
bool SaveOperatorUpdated();

}  // namespace rosterdeck
