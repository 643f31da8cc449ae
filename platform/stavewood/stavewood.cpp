// The privilege component library's entry points: the operator's global
// information goes into Basalt's process-wide user bag; there are no
// online-login variants of its own.
#include "platform/stavewood/stavewood.h"

#include <cstring>
#include <string>
#include <string_view>

#include "platform/basalt/process_data.h"
#include "platform/winsys/text.h"

namespace {

// The value of key in a "key=value;" parameter string (key ignoring ASCII
// case, "&eq%" and "&lim%" un-escaped); empty when absent.
std::string ParamValue(std::string_view params, std::string_view key) {
    for (const auto& item : winsys::Split(params, ';')) {
        size_t eq = item.find('=');
        if (eq == std::string::npos || !winsys::SameText(winsys::Trim(item.substr(0, eq)), key)) continue;
        std::string v = item.substr(eq + 1);
        if (v.empty()) continue;
        v = winsys::ReplaceAll(v, "&eq%", "=");
        return winsys::ReplaceAll(v, "&lim%", ";");
    }
    return {};
}

// Appends the outcome to the caller's buffer when it fits, else leaves it.
void Answer(char* params, std::string_view code, std::string_view message) {
    std::string text(params, strnlen(params, stavewood::kParamBufferSize));
    if (!text.empty() && text.back() != ';') text += ';';
    text += "ResultCode=" + std::string(code) + ";ResultMsgStr=" + std::string(message) + ";";
    if (text.size() < stavewood::kParamBufferSize) std::memcpy(params, text.c_str(), text.size() + 1);
}

}  // namespace

CORVANE_EXPORT bool InitGlobalUserInfo(intptr_t /*appHandle*/, char* params) {
    if (!params) return false;
    std::string_view text(params, strnlen(params, stavewood::kParamBufferSize));
    std::string code = winsys::Trim(ParamValue(text, "CZY_DM"));
    if (code.empty()) {
        Answer(params, "-1", "操作员代码[CZY_DM]为空，无法设置用户信息");
        return false;
    }
    portal::TDataVO* user = basalt::GetUserInfoVO();
    user->setStringParameter("CZY_DM", code);
    user->setStringParameter("CZY_MAINID", ParamValue(text, "CZY_MAINID"));
    return true;
}

CORVANE_EXPORT void GetPrivilegeOnlineLogin(std::shared_ptr<keelhub::IOnlineLogin>* login) {
    if (login) login->reset();
}

CORVANE_EXPORT void FreeOnlineLogin() {}
