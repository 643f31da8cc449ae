// The department declaration settings.
#include "subapp/views/rosterdeck/department_setting.h"

#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/views/rosterdeck/company_list.h"
#include "subapp/views/rosterdeck/roster_services.h"

namespace rosterdeck {
namespace {

std::string Value(const std::string& typed, const char* hint) {
    std::string t = winsys::Trim(typed);
    return t == hint ? std::string() : t;
}

bool DigitsOnly(const std::string& s) {
    for (unsigned char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

TInputError CheckDepartmentInput(const TDepartmentInput& in) {
    if (!in.enabled) return {};
    std::string number = Value(in.number, kBMBHHint);
    if (number.empty()) return Refused("请输入部门编号。", field::kBMBH);
    if (number.size() > 3 || !DigitsOnly(number)) return Refused(kBMBHHint, field::kBMBH);
    std::string name = Value(in.name, kBMMCHint);
    if (name.empty()) return Refused("请输入部门名称。", field::kBMMC);
    if (winsys::GbkLength(name) > 10) return Refused(kBMMCHint, field::kBMMC);
    return {};
}

TInputError CheckDepartmentUnique(svc::IKjywrInfo* company, const TDepartmentInput& in) {
    if (!company->GetFBMSBSFQY()) return {};
    Companies valid;
    std::string message;
    if (!LoadServiceCompanies(valid, message)) return Refused(message);
    std::string number = Value(in.number, kBMBHHint);
    for (auto& c : valid) {
        // The company keeps its own number: only another row is a clash.
        if (c->GetKJYWRID() == company->GetKJYWRID()) continue;
        if (winsys::SameText(c->GetKJYWRBM(), company->GetKJYWRBM()) && c->GetFBMSBBABZ() == 1 &&
            c->GetFBMSBSFQY() == in.enabled && winsys::SameText(c->GetBMBH(), number))
            return Refused("当前部门编号已被本企业使用，请输入其他部门编号。", field::kBMBH);
    }
    return {};
}

TInputError SaveDepartment(svc::IKjywrInfo* company, const TDepartmentInput& in) {
    if (auto e = CheckDepartmentInput(in); !e.Ok()) return e;
    if (auto e = CheckDepartmentUnique(company, in); !e.Ok()) return e;
    auto funcs = globalvars::GetBaseFuncs();
    std::string params = funcs->SetParamValue("", "BMBH", Value(in.number, kBMBHHint));
    params = funcs->SetParamValue(params, "BMMC", Value(in.name, kBMMCHint));
    params = funcs->SetParamValue(params, "FBMSBSFQY", in.enabled ? "True" : "False");
    auto service = DKDJCompanyManager();
    if (!service) throw std::runtime_error("创建企业管理接口失败！");
    if (service->SaveCompany(company, params) != 0) {
        auto error = service->GetLastError();
        return Refused(error ? error->GetErrorMsg() : std::string());
    }
    globalvars::GetUIService()->ShowMessage("部门设置成功。");
    service->RefreshCustomedFrameInfo(company);
    return {};
}

}  // namespace rosterdeck
