// The company lists' logic.
#include "subapp/views/rosterdeck/company_list.h"

#include <stdexcept>

#include "contracts/services/ui_service.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/keelhub_binding.h"
#include "subapp/views/rosterdeck/registe_company.h"
#include "subapp/views/rosterdeck/roster_services.h"

namespace rosterdeck {
namespace {

bool DepartmentEnabled(svc::IKjywrInfo* c) { return c->GetFBMSBBABZ() == 1 && c->GetFBMSBSFQY(); }

svc::Ref<svc::IDeclareInfo> RecordOf(svc::IKjywrInfo* company, svc::IDeclareInfos* records) {
    if (!records) return {};
    int i = records->IndexOfKJYWRID(company->GetKJYWRID());
    return i < 0 ? svc::Ref<svc::IDeclareInfo>() : records->GetDeclareInfo(i);
}

}  // namespace

Companies ToCompanies(svc::IItems* list) {
    Companies out;
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (auto c = svc::QueryIntf<svc::IKjywrInfo>(list->GetItem(i))) out.push_back(c);
    return out;
}

bool LoadManagerCompanies(Companies& out) {
    out.clear();
    auto manager = KjywrInfoManager();
    if (!manager) return false;
    svc::Ref<svc::IKjywrInfos> list;
    if (manager->LoadAllKjywrInfosByDKDJ(list, "", true) != 0 || !list) return false;
    out = ToCompanies(list.get());
    return true;
}

bool LoadServiceCompanies(Companies& out, std::string& message) {
    out.clear();
    message.clear();
    auto service = DKDJCompanyManager();
    if (!service) throw std::runtime_error("创建企业管理接口失败！");
    svc::Ref<svc::IItems> list;
    service->GetValidCompanies(list);
    if (!list) {
        message = ErrorText(service->GetLastError().get());
        return false;
    }
    out = ToCompanies(list.get());
    return true;
}

Companies FilterCompanies(const Companies& all, const std::string& numberFilter, const std::string& nameFilter) {
    const std::string number = winsys::Trim(numberFilter), name = winsys::Trim(nameFilter);
    Companies shown;
    for (auto& c : all)
        if ((number.empty() || c->GetKJYWRBM().find(number) != std::string::npos) &&
            (name.empty() || c->GetKJYWRMC().find(name) != std::string::npos))
            shown.push_back(c);
    return shown;
}

bool AnyDepartmentEnabled(const Companies& all) {
    for (auto& c : all)
        if (c->GetFBMSBSFQY()) return true;
    return false;
}

std::string DepartmentText(svc::IKjywrInfo* company) {
    return DepartmentEnabled(company) ? company->GetBMMC() + "[" + company->GetBMBH() + "]" : std::string();
}

std::string DepartmentStateText(svc::IKjywrInfo* company) {
    if (company->GetFBMSBBABZ() != 1) return "未备案";
    return company->GetFBMSBSFQY() ? "已启用" : "未启用";
}

std::string DeclareStateText(svc::IKjywrInfo* company, svc::IDeclareInfos* records) {
    auto record = RecordOf(company, records);
    return record ? record->GetStateText() : "未申报";
}

TDeclareCounts CountDeclared(const Companies& shown, svc::IDeclareInfos* records) {
    TDeclareCounts n;
    n.total = static_cast<int>(shown.size());
    for (auto& c : shown) {
        auto record = RecordOf(c.get(), records);
        int state = record ? record->GetStateCode() : -1;
        if (state >= 4 && state <= 8) ++n.declared;
    }
    n.undeclared = n.total - n.declared;
    return n;
}

svc::Ref<svc::IDeclareInfos> LoadMonthDeclareInfos() {
    auto sb = globalvars::GetSBInfo();
    svc::Ref<svc::IDeclareInfos> records = sb->NewDeclareInfos();
    if (sb->LoadAllDeclareInfosBySDYF(records, sb->GetSDYF(), -1) != 0) {
        svcbase::LogMessage(ErrorText(sb->GetErrorInfo().get()) + "加载申报信息失败");
        return {};
    }
    return records;
}

bool AddLimitReached(size_t companyCount, std::string& message) {
    message.clear();
    auto info = globalvars::GetSubAppInfo();
    if (info->ReadSysConfig("SysConfig", "IsCompanyCountCtrl", "0") != "1") return false;
    int limit = winsys::StrToIntDef(winsys::Trim(info->ReadSysConfig("SysConfig", "MaxCompanyCount", "30")), 30);
    if (companyCount < static_cast<size_t>(limit < 0 ? 0 : limit)) return false;
    message = "为保证系统正常运行，最多可添加" + std::to_string(limit) + "户企业";
    return true;
}

bool CheckCACompany(const std::string& number, std::string& message) {
    auto hub = globalvars::GetGlobalVars();
    std::string area = hub->GetPlatformManager()->GetCurrentXZQHDM();
    if (!hub->GetSysConfig()->GetIsLogInByLedgerdock() || (area != "65" && area != "6500")) return true;
    auto check = CACommonCheck();
    if (!check || !check->CheckNsrCAState(number)) return true;
    std::string params;
    bool passed = check->CAValidateLogin(number, params) == 0;
    message = hub->GetBaseFuncs()->GetParamValue(params, "ResultMsgStr");
    return passed;
}

int CompareAnsiText(const std::string& a, const std::string& b) {
    auto key = [](const std::string& s) {
        std::string k = winsys::Utf8ToGbk(s);
        for (char& c : k)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        return k;
    };
    int c = key(a).compare(key(b));
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool SaveRemark(svc::IKjywrInfo* company, const std::string& remark) {
    if (company->GetBZ() != remark) company->SetBZ(remark);
    if (company->SaveKjywrInfo() != -1) return true;
    auto current = globalvars::GetKjywrInfo();
    svcbase::LogMessage("[function TPropertyEditLink.EndEdit: Boolean;]" +
                        ErrorText(current ? current->GetErrorInfo().get() : nullptr));
    return false;
}

bool PickEntersCompany(svc::IKjywrInfo* company) {
    auto current = globalvars::GetKjywrInfo();
    if (!current || current->GetKJYWRID() != company->GetKJYWRID()) return true;
    return winsys::SameText(current->GetBZ(), "UnLocalInit");
}

bool DeleteCompanies(const Companies& ticked) {
    auto ui = globalvars::GetUIService();
    if (ticked.empty()) {
        ui->ShowMessage("请选择需要删除的企业。");
        return false;
    }
    if (ui->ShowQuestion("确认删除所选企业吗？", svc::kQuestionYesNo) != svc::kAnswerYes) return false;
    auto service = DKDJCompanyManager();
    if (!service) throw std::runtime_error("创建企业管理接口失败！");
    auto current = globalvars::GetKjywrInfo();
    for (auto& c : ticked) {
        if (current && current->GetKJYWRID() == c->GetKJYWRID()) {
            ui->ShowMessage("不能删除当前登录的企业。");
            continue;
        }
        if (!service->UnRegisteCompany(c.get())) ui->ShowMessage(ErrorText(service->GetLastError().get()));
    }
    SaveOperatorUpdated();
    return true;
}

}  // namespace rosterdeck
