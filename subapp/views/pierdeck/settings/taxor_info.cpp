/*
 * Saves the tax handler's data in stages: required fields, changed values into the operator
 * manager, the manager's own verification, its save, and last the copy to the portal. Each stage
 * returns early on failure, so the portal is not reached unless the local save went through. The
 * result carries the message and the field to focus.
 */
#include "subapp/views/pierdeck/settings/taxor_info.h"

#include "contracts/services/error_info.h"
#include "contracts/services/platform_manager.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"

namespace pierdeck::settings {

namespace {

// Case is ignored, so retyping "Zhang" as "ZHANG" counts as no change and is not stored.
bool TaxorSameText(const std::string& a, const std::string& b) { return winsys::AsciiLower(a) == winsys::AsciiLower(b); }

// True for an empty text, so SaveTaxor tests for that first. Full-width digits are refused, as
// their UTF-8 bytes lie outside '0' to '9'.
bool MobileDigitsOnly(const std::string& s) {
    for (unsigned char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

TaxorSave SaveTaxor(svc::ICZYManager* czy, const TaxorInput& in) {
    svcbase::MethodTrace trace("Tfrm_TaxDeclarerInfoMgr.btnSaveClick");
    TaxorSave out;
    auto refuse = [&](const char* text, TaxorField focus) {
        out.message = text;
        out.focus = focus;
        return out;
    };
    if (in.name.empty()) return refuse("姓名必须填写。", TaxorField::Name);
    if (in.mobile.empty()) return refuse("手机号必须填写。", TaxorField::Mobile);
    if (!MobileDigitsOnly(in.mobile)) return refuse("手机号码包含非数值型字符。", TaxorField::Mobile);
    if (in.job.empty()) return refuse("请选择岗位。", TaxorField::Job);

    bool changed = false;
    // Takes a getter and setter pair, which must belong to the same property; the setter runs just
    // for a value that differs, and changed then lets the save go on.
    auto apply = [&](const std::string& typed, std::string (svc::ICZYManager::*get)(),
                     void (svc::ICZYManager::*set)(const std::string&)) {
        if (TaxorSameText(typed, (czy->*get)())) return;
        (czy->*set)(typed);
        changed = true;
    };
    apply(in.name, &svc::ICZYManager::GetXM, &svc::ICZYManager::SetXM);
    apply(in.mobile, &svc::ICZYManager::GetSJ, &svc::ICZYManager::SetSJ);
    apply(in.phone, &svc::ICZYManager::GetGDDH, &svc::ICZYManager::SetGDDH);
    apply(in.job, &svc::ICZYManager::GetGW, &svc::ICZYManager::SetGW);
    apply(in.address, &svc::ICZYManager::GetLXDZ, &svc::ICZYManager::SetLXDZ);
    // Nothing to store: saved stays false and the message empty.
    if (!changed) return out;

    // Filled by VerifyUserInfo and used in the log line on a refusal.
    std::string field;
    if (czy->VerifyUserInfo(field) != 0) {
        // A refused record is not mirrored into the portal.
        const std::string text = czy->GetLastError()->GetErrorMsg();
        svcbase::LogMessage("Tfrm_TaxDeclarerInfoMgr.btnSaveClick:" + text + ",字段名:" + field);
        out.message = text;
        return out;
    }
    czy->SetGXBZ(1);
    if (czy->SaveUserInfo() == -1) {
        svcbase::LogMessage("Tfrm_TaxDeclarerInfoMgr.btnSaveClick:" + czy->GetLastError()->GetErrorMsg());
        out.message = "信息保存失败。";
        return out;
    }
    // Set before the portal call, because the record is stored by now: a failed sync is logged and
    // leaves portalUpdated false, while the user still reads success.
    out.saved = true;
    out.message = "保存成功。";
    auto platform = globalvars::GetPlatformManager();
    std::string user;
    platform->GetBsyUser(user);
    out.portalUpdated = platform->UpdatePortalTaxPerson(user, in.mobile, in.name, "admin", in.address,
                                                        "SyncType=2;VerifyMobile=2") == 0;
    if (!out.portalUpdated) svcbase::LogMessage("Tfrm_TaxDeclarerInfoMgr.btnSaveClick:门户办税人员未能同步");
    return out;
}

}  // namespace pierdeck::settings
