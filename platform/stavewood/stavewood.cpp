// The privilege component library's entry points: the operator's global
// information goes into Basalt's process-wide user bag; there are no
// online-login variants of its own.
#include "platform/stavewood/stavewood.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/basalt/process_data.h"
#include "platform/winsys/text.h"
#include "contracts/values/func_params.h"

namespace {

// Appends the outcome to the caller's buffer when it fits, else leaves it.
void Answer(char* params, std::string_view code, std::string_view message) {
    std::string text(params, strnlen(params, stavewood::kParamBufferSize));
    if (!text.empty() && text.back() != ';') text += ';';
    text += "ResultCode=" + std::string(code) + ";ResultMsgStr=" + std::string(message) + ";";
    if (text.size() < stavewood::kParamBufferSize) std::memcpy(params, text.c_str(), text.size() + 1);
}

}  // namespace

// The buffer comes by reference, as the module library's export of the same
// name takes it, so one binding calls either.
CORVANE_EXPORT bool InitGlobalUserInfo(intptr_t /*appHandle*/, char** buffer) {
    if (!buffer || !*buffer) return false;
    char* params = *buffer;
    std::string_view text(params, strnlen(params, stavewood::kParamBufferSize));
    std::string code = winsys::Trim(portal::GetFuncParamsValue(text, "CZY_DM"));
    if (code.empty()) {
        Answer(params, "-1", "操作员代码[CZY_DM]为空，无法设置用户信息");
        return false;
    }
    portal::TDataVO* user = basalt::GetUserInfoVO();
    user->setStringParameter("CZY_DM", code);
    user->setStringParameter("CZY_MAINID", portal::GetFuncParamsValue(text, "CZY_MAINID"));
    return true;
}

CORVANE_EXPORT void GetPrivilegeOnlineLogin(std::shared_ptr<keelhub::IOnlineLogin>* login) {
    if (login) login->reset();
}

CORVANE_EXPORT void FreeOnlineLogin() {}
