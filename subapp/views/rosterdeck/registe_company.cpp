// Registering a company and what follows it.
#include "subapp/views/rosterdeck/registe_company.h"

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/roster_services.h"

namespace rosterdeck {
namespace {

// Passes a registration request to the company service, hands back the resulting company and runs
// the follow-ups on it. No state is kept here: the functions fetch their services on each call,
// and the later steps take the company as a parameter. A refused registration, certificate check,
// login or operator save shows the service's own text and comes back as null or false, whereas the
// CA follow-up only logs what fails.
void ShowText(const std::string& text) { globalvars::GetUIService()->ShowMessage(text); }

// Throws instead of handing on a null reference, so RegisterCompany and LoginRegistered can use
// the result unchecked.
svc::Ref<svc::IDKDJCompanyManager> Service() {
    auto service = DKDJCompanyManager();
    if (!service) throw std::runtime_error("创建企业管理接口失败！");
    return service;
}

}  // namespace

svc::Ref<svc::IKjywrInfo> RegisterCompany(const TRegisteRequest& request) {
    auto service = Service();
    auto info = service->NewRegisteInfo();
    if (!info) throw std::runtime_error("创建企业注册信息失败！");
    info->SetKJYWRBM(request.number);
    info->SetKJYWRMC(request.name);
    info->SetPassword(request.password);
    info->SetStartParam(request.extra);
    info->SetSBMS(request.sbms);
    info->SetRegisteType(request.kind);
    // Stays null unless the service fills it in the call below; that, not a return value, decides
    // between success and the error text.
    svc::Ref<svc::IKjywrInfo> company;
    service->RegisteCompany(info.get(), globalvars::GetUIService()->GetProgressView().get(), company);
    if (!company) ShowText(ErrorText(service->GetLastError().get()));
    return company;
}

bool ShSecurityCheck(const std::string& number, const std::string& account, const std::string& privateKey) {
    auto shca = SHCAManager();
    if (!shca) throw std::runtime_error("创建上海CA管理接口失败！");
    // The check gets an info object of its own, with the number entered both as KJYWRBM and as
    // SWDJZH; a result of 0 means passed.
    auto agent = globalvars::GetGlobalVars()->NewKjywrInfo();
    agent->SetKJYWRBM(number);
    agent->SetDZBSZH(account);
    agent->SetSWDJZH(number);
    if (shca->SecurityCheckWhenRegiste(agent.get(), privateKey, globalvars::GetUIService()->GetProgressView().get()) ==
        0)
        return true;
    ShowText(ErrorText(shca->GetLastError().get()));
    return false;
}

void MakeCurrentAgent(svc::IKjywrInfo* company) {
    // Fills the existing current object instead of putting another in its place; without a current
    // agent nothing happens.
    if (auto current = globalvars::GetKjywrInfo()) current->AssignFrom(company);
}

void ShAfterRegiste(TShMode mode, svc::IKjywrInfo* company) {
    const std::string cryptType = mode == TShMode::DeclarePassword ? "0006" : "0013";
    auto hub = globalvars::GetGlobalVars();
    auto pm = hub->GetPlatformManager();
    if (!pm->SetSubAppCertType(hub->GetSubAppInfo()->GetCode(), cryptType))
        svcbase::LogMessage("[ShAfterRegiste]门户未保存证书类型" + cryptType);
    // The company's own parameter, read under its number.
    hub->GetUserConfig()->WriteUserValue(company->GetKJYWRBM(), "cryptType", cryptType);
    // The company is already registered at this point, so a missing manager or a failed save is
    // logged and the remaining settings are still written.
    if (mode == TShMode::CA) {
        auto shca = SHCAManager();
        if (!shca || shca->SavePassWord() != 0) svcbase::LogMessage("[ShAfterRegiste]CA密码保存失败");
    }
    // The id is part of the key, which gives each company its own flag: id 12 writes
    // "SHCARember12".
    hub->GetUserConfig()->WriteUserValue("SysConfig", "SHCARember" + std::to_string(company->GetKJYWRID()), "1");
}

void RememberNetTaxUser(svc::IKjywrInfo* company, const std::string& userName) {
    globalvars::GetUserConfig()->WriteUserValue("NetTaxSystemUserName", std::to_string(company->GetKJYWRID()),
                                                userName);
}

void MarkSystemLogined(svc::IKjywrInfo* company) {
    auto factory = svcbase::GetServiceFactory();
    auto shared = factory ? factory->GetSharedValues() : nullptr;
    // The first number entered stays: a later call finds the name and leaves the value alone.
    if (shared && shared->IndexOfName("System_Logined") < 0) shared->Add("System_Logined", company->GetKJYWRBM());
}

bool LoginRegistered(svc::IKjywrInfo* company) {
    auto service = Service();
    if (service->Login(company, globalvars::GetUIService()->GetProgressView().get())) return true;
    ShowText(ErrorText(service->GetLastError().get()));
    return false;
}

bool SaveOperatorUpdated() {
    auto czy = CZYManager();
    // Set before SaveUserInfo so that the mark is in place when the data is saved; -1 is the
    // failure value there.
    czy->SetGXBZ(1);
    if (czy->SaveUserInfo() != -1) return true;
    ShowText(ErrorText(czy->GetLastError().get()));
    return false;
}

}  // namespace rosterdeck
