// The role's function rights (see function_rights.h).
#include "portal/modules/admin/function_rights.h"

#include "contracts/values/data_vo.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/text.h"
#include "portal/modules/login/permit_tree.h"
#include "portal/modules/login/session.h"

namespace keelhub {
namespace {

// The application that declares the function (empty when none does) and
// the roles its function entry names.
std::string AppOfFunction(const std::string& funcCode, std::string& roles) {
    auto declares = [&](const basalt::SubAppInfo* info) {
        if (!info) return false;
        for (const auto& f : info->functions) {
            if (!winsys::SameText(f.code, funcCode)) continue;
            roles = f.roles;
            return true;
        }
        return false;
    };
    if (const basalt::SubAppInfo* frame = basalt::GetMainFrameInfo(); declares(frame)) return frame->appCode;
    for (const std::string& code : basalt::GetALLSubAppCodeList())
        if (declares(basalt::GetpSubAppInfo(code))) return code;
    return {};
}

}  // namespace

bool OperatorMayUse(const std::string& funcCode) {
    const portal::TDataVO* user = basalt::GetUserInfoVO();
    const std::string role = user ? user->getStringParameter("CZY_LB", "") : std::string();
    if (role.empty() || role == "0") return true;
    std::string roles;
    const std::string app = AppOfFunction(funcCode, roles);
    if (app.empty()) return true;
    // The built-in roles hold what the function entries give them; an
    // entry that names no role is open to all three.
    if (role == "SYSTEM" || role == "BUSINESS" || role == "AUDITOR")
        return winsys::Trim(roles).empty() || winsys::FindText(roles, role) != std::string::npos;
    TPSessionImpl* session = CurrentSession();
    auto* tree = session ? dynamic_cast<TRolePermissions*>(session->GetPermissions()) : nullptr;
    if (!tree) return false;
    const portal::TDataVO* company = basalt::GetCompanyInfoVO();
    TCompPermit* granted = tree->FindCompany(company ? company->getStringParameter("QYID", "") : std::string());
    if (!granted) return false;
    if (granted->Complete) return true;
    for (int a = 0; a < granted->Count(); ++a) {
        portal::TAbstractPermit* appPermit = granted->GetItem(a);
        std::string code;
        appPermit->GetCode(code);
        if (!winsys::SameText(code, app) || appPermit->State == portal::TAbstractPermit::kStateRemoved) continue;
        if (appPermit->Complete) return true;
        for (int f = 0; f < appPermit->Count(); ++f) {
            portal::TAbstractPermit* func = appPermit->GetItem(f);
            func->GetCode(code);
            if (winsys::SameText(code, funcCode) && func->State != portal::TAbstractPermit::kStateRemoved) return true;
        }
    }
    return false;
}

}  // namespace keelhub
