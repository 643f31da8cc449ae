// Exports of the operator login: the shell's login and user steps, the
// logout login, the guide test, the unused-function gathering and the CA
// check of a company. Each answer goes back into the caller's buffer of the
// agreed 5,120 bytes, refused rather than cut when it does not fit.
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "contracts/export.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/log.h"
#include "portal/modules/login/login_ca_validate.h"
#include "portal/modules/login/login_messages.h"
#include "portal/modules/login/login_runner.h"
#include "portal/modules/login/login_unused_funcs.h"
#include "portal/modules/login/session.h"

namespace {

std::string LoginExportBufferText(char** buffer) {
    if (!buffer || !*buffer) return {};
    return std::string(*buffer, ::strnlen(*buffer, portal::kExportBufferSize - 1));
}

// False when the text did not fit: it is refused whole and the caller gets
// a short reason instead.
bool LoginExportPut(char** buffer, const std::string& text) {
    if (!buffer || !*buffer) return false;
    std::string error;
    if (portal::WriteResultText(text, *buffer, portal::kExportBufferSize, &error)) return true;
    portal::WriteResultText(portal::SetFuncParamsValue("", "ResultMsgStr", "应答过长：" + error), *buffer,
                            portal::kExportBufferSize);
    return false;
}

}  // namespace

CORVANE_EXPORT bool LoadLoginForm(uint32_t, char** buffer) {
    std::string answer;
    bool ok = false;
    try {
        keelhub::EnsureOnlineLoginRunner();
        ok = keelhub::LoadLoginFormText(LoginExportBufferText(buffer), answer);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[LoadLoginForm]") + e.what());
        answer = portal::SetFuncParamsValue("", "ResultMsgStr", e.what());
        ok = false;
    }
    LoginExportPut(buffer, answer);
    return ok;
}

// The shell hands over an operator it has checked itself (the other frame
// code's portal, through that portal's one-time token): "CZY_DM" in, a
// one-time grant for the automatic login of that operator out ("Grant").
CORVANE_EXPORT bool IssueAutoLoginGrant(uint32_t, char** buffer) {
    const std::string code = portal::GetFuncParamsValue(LoginExportBufferText(buffer), "CZY_DM");
    const std::string grant = keelhub::IssueAutoLoginGrant(code);
    if (grant.empty()) {
        LoginExportPut(buffer, portal::SetFuncParamsValue("", "ResultMsgStr", "未指定操作员"));
        return false;
    }
    return LoginExportPut(buffer, portal::SetFuncParamsValue("", "Grant", grant));
}

CORVANE_EXPORT bool InitGlobalUserInfo(uint32_t, char** buffer) {
    return keelhub::InitGlobalUserInfoText(LoginExportBufferText(buffer));
}

CORVANE_EXPORT void ShowLogoutForm(uint32_t, void*, void*) { keelhub::ShowLogoutFormRun(); }

CORVANE_EXPORT bool IsHaveGuide() { return keelhub::IsHaveGuide(); }

CORVANE_EXPORT bool GatherCustomJSNoUsedFuncodes(uint32_t, char**) {
    return keelhub::GatherCustomJSNoUsedFuncodesRun();
}

CORVANE_EXPORT int ValidateCACompany(const char* nsrsbh, char** buffer) {
    std::string params = LoginExportBufferText(buffer);
    int result = keelhub::ValidateCACompanyRun(nsrsbh ? std::string(nsrsbh) : std::string(), params);
    // At most the agreed 5,120 bytes go back; a longer answer is refused.
    if (!LoginExportPut(buffer, params)) return 1;
    return result;
}
