// The filer's data checks and saves.
#include "subapp/views/rosterdeck/filer_data.h"

#include <stdexcept>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/rosterdeck/roster_services.h"

namespace rosterdeck {
namespace {

// The manager names the field it refused; the form focuses only these.
std::string FocusableField(const std::string& name) {
    if (name == field::kSJ || name == field::kXM || name == field::kGW) return name;
    return {};
}

}  // namespace

bool IsEditControlChar(char32_t c) { return c == 3 || c == 8 || c == 13 || c == 22; }
bool MobileKeyAllowed(char32_t c) { return IsEditControlChar(c) || (c >= '0' && c <= '9'); }
bool LandlineKeyAllowed(char32_t c) { return MobileKeyAllowed(c) || c == '-'; }

TInputError CheckFilerInput(const TFilerInput& in) {
    if (winsys::Trim(in.xm).empty()) return Refused("请输入姓名。", field::kXM);
    std::string sj = winsys::Trim(in.sj);
    if (sj.empty()) return Refused("请输入手机号码。", field::kSJ);
    if (!globalvars::GetBaseFuncs()->CheckMobile(sj))
        return Refused("请填写办税人员正确的11位手机号码（只能填写数字）。", field::kSJ);
    if (winsys::Trim(in.gw).empty()) return Refused("请选择岗位。", field::kGW);
    return {};
}

void ApplyFilerInput(const TFilerInput& in) {
    auto czy = CZYManager();
    czy->SetXM(winsys::Trim(in.xm));
    czy->SetSJ(winsys::Trim(in.sj));
    czy->SetGDDH(winsys::Trim(in.gddh));
    czy->SetGW(winsys::Trim(in.gw));
    czy->SetLXDZ(winsys::Trim(in.lxdz));
    czy->SetGXBZ(1);
}

TInputError VerifyAndSaveFiler() {
    auto czy = CZYManager();
    std::string name;
    if (czy->VerifyUserInfo(name) != 0) return Refused(ErrorText(czy->GetLastError().get()), FocusableField(name));
    if (czy->SaveUserInfo() == -1) return Refused(ErrorText(czy->GetLastError().get()));
    return {};
}

bool SyncPortalFiler(const TFilerInput& in, std::string& message) {
    message.clear();
    auto pm = globalvars::GetPlatformManager();
    const std::string sj = winsys::Trim(in.sj), xm = winsys::Trim(in.xm), lxdz = winsys::Trim(in.lxdz);
    std::string user;
    if (pm->GetBsyUser(user) == 0 && !user.empty()) {
        // The portal keeps its own answer; the filer is saved either way.
        pm->UpdatePortalTaxPerson(user, sj, xm, "admin", lxdz, "SyncType=2;VerifyMobile=2");
        return true;
    }
    try {
        auto agent = globalvars::GetKjywrInfo();
        std::string added;
        if (pm->AddPortalTaxPerson("SyncType=2", sj, std::to_string(agent ? agent->GetKJYWRID() : 0), "admin", xm,
                                   lxdz, added) == 0)
            return true;
        message = "新增办税员信息失败。";
        return false;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("单企业新增办税员信息失败。") + e.what());
        return true;
    }
}

TInputError SaveFilerStep(const TFilerInput& in) {
    if (auto e = CheckFilerInput(in); !e.Ok()) return e;
    ApplyFilerInput(in);
    if (auto e = VerifyAndSaveFiler(); !e.Ok()) return e;
    std::string message;
    if (!SyncPortalFiler(in, message)) return Refused(message);
    return {};
}

TInputError SaveCollectedFiler(const TFilerInput& in) {
    ApplyFilerInput(in);
    if (auto e = CheckFilerInput(in); !e.Ok()) return e;
    return VerifyAndSaveFiler();
}

}  // namespace rosterdeck
