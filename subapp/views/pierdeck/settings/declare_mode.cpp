#include "subapp/views/pierdeck/settings/declare_mode.h"

#include <exception>

#include "contracts/services/czy_manager.h"
#include "contracts/services/declare_info.h"
#include "contracts/services/dkdj_company_manager.h"
#include "contracts/services/error_info.h"
#include "contracts/services/global_vars.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/shca_manager.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/ui_service.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/pierdeck/shell_bindings.h"

namespace pierdeck::settings {

namespace {

std::string ErrorText(const svc::Ref<svc::IErrorInfo>& e) { return e ? e->GetErrorMsg() : std::string(); }

svc::Ref<svc::IProgressView> Progress() {
    auto ui = globalvars::GetUIService();
    return ui ? ui->GetProgressView() : svc::Ref<svc::IProgressView>();
}

}  // namespace

DeclareModeHost DefaultDeclareModeHost() {
    DeclareModeHost h;
    h.loginPasswordOn = [] {
        auto czy = GetCZYManager();
        return czy && czy->GetSFQY();
    };
    h.region = [] { return globalvars::GetPlatformManager()->GetCurrentXZQHDM(); };
    h.needFilingAccount = [] {
        return globalvars::GetSubAppInfo()->ReadSysConfig("SysConfig", "NeedDZBSZH", "0") == "1";
    };
    h.askFilingAccount = [](std::string& answer) {
        auto ui = globalvars::GetUIService();
        return ui && ui->InputBox("网上报税账号", "请输入网上报税账号", answer);
    };
    h.securityCheck = [](svc::IKjywrInfo* agent, std::string& error) {
        auto shca = SHCAManager();
        if (!shca) {
            error = "创建上海CA管理接口失败！";
            return -1;
        }
        const int rc = shca->SecurityCheck(agent, Progress().get());
        if (rc == -1) error = ErrorText(shca->GetLastError());
        return rc;
    };
    h.updateCompany = [](svc::IKjywrInfo* agent, std::string& error) {
        auto companies = DKDJCompanyManager();
        if (!companies) {
            error = "创建企业管理接口失败！";
            return -1;
        }
        const int rc = companies->UpdateCompanyInfo(agent, "", Progress().get());
        if (rc != 0) error = ErrorText(companies->GetLastError());
        return rc;
    };
    h.log = [](const std::string& text) { globalvars::GetGlobalVars()->WriteDKDJLog(text); };
    return h;
}

bool RegionalChecksApply(const std::string& region, bool loginPasswordOn) {
    return !loginPasswordOn && (region == "31" || region == "3100");
}

bool EnsureFilingAccount(svc::IKjywrInfo* agent, const std::function<bool(std::string&)>& ask, std::string& message) {
    if (!agent->GetDZBSZH().empty()) return true;
    std::string answer;
    do {
        answer.clear();
        if (!ask || !ask(answer)) {
            message = "切换失败。";
            return false;
        }
    } while (answer.empty());
    const std::string code = agent->GetKJYWRBM();
    if (answer.substr(0, answer.find('-')) != code) {
        message = "网上报税账号前" + std::to_string(code.size()) + "位应与当前企业纳税人识别号[" + code +
                  "]一致，请检查！";
        return false;
    }
    agent->SetDZBSZH(answer);
    return true;
}

ModeSave SaveDeclareMode(svc::IKjywrInfo* agent, bool network, const DeclareModeHost& host) {
    svcbase::MethodTrace trace("Tfrm_DeclareModeSet.DoSave");
    ModeSave out;
    if (!agent) {
        out.message = "当前企业信息不存在。";
        return out;
    }
    auto backup = globalvars::GetGlobalVars()->NewKjywrInfo();
    backup->AssignFrom(agent);
    // Every stop puts the agent back as it was.
    auto stop = [&](const std::string& message) {
        agent->AssignFrom(backup.get());
        out.message = message;
        return out;
    };
    try {
        const bool toNetwork = network && agent->GetSBMS() == 0;
        const bool toMedium = !network && agent->GetSBMS() == 1;
        if (toNetwork) {
            agent->SetSBMS(1);
            if (RegionalChecksApply(host.region(), host.loginPasswordOn())) {
                std::string message;
                if (host.needFilingAccount() && !EnsureFilingAccount(agent, host.askFilingAccount, message))
                    return stop(message);
                if (host.securityCheck(agent, message) == -1) return stop(message);
            }
        } else if (toMedium) {
            agent->SetSBMS(0);
        }
        agent->SetGXSJ(0);
        std::string error;
        // A company update that did not succeed (also the answer of another
        // taxpayer number) keeps the stored mode.
        if (host.updateCompany(agent, error) != 0) return stop(error.empty() ? "企业信息更新失败。" : error);
        out.ok = true;
        out.message = "修改成功！";
        host.log("设置用户的申报模式为[" + std::to_string(agent->GetSBMS()) + "]");
        return out;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[Tfrm_DeclareModeSet.DoSave]") + e.what());
        return stop(e.what());
    }
}

bool PayMenuShown(int payType, const std::string& storedMode) { return payType == 3 || storedMode == kPaySFXY; }

bool UnpaidPrintedVoucher(svc::ISBInfo* sb) {
    if (!sb) return false;
    auto records = sb->GetDeclareInfos();
    const std::string month = sb->GetSDYF();
    for (int i = 0; records && i < records->GetCount(); ++i) {
        auto r = records->GetDeclareInfo(i);
        if (r && r->GetSDYF() == month && r->GetSBFKBZ() == 3 && r->GetKKFKBZ() == 0 && !r->GetYHDZSPHM().empty())
            return true;
    }
    return false;
}

PayMenus PayModeMenus(bool agreement) {
    if (agreement) return {{"104-04-01-00-00", "104-04-02-00-00"}, {"104-04-03-00-00"}};
    return {{"104-04-03-00-00"}, {"104-04-01-00-00", "104-04-02-00-00"}};
}

}  // namespace pierdeck::settings
