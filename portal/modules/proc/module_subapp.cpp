// The owning sub-application of this module library.
#include "portal/modules/proc/module_subapp.h"

#include "platform/basalt/config.h"
#include "platform/winsys/paths.h"

namespace portal {

std::string GetCurModuleFileName() {
    return winsys::ModuleFileName(reinterpret_cast<const void*>(&GetCurModuleFileName));
}

std::string GetModuleSubAppCode() {
    if (const basalt::SubAppModuleInfo* m = basalt::GetSubAppMoudleByPath(GetCurModuleFileName())) return m->appCode;
    std::string code;
    basalt::GetCurSubAppCode(code);
    return code;
}

std::string GetModuleSubAppPath() {
    const std::string code = GetModuleSubAppCode();
    return code.empty() ? std::string() : basalt::GetSubAppPath(code);
}

basalt::SubAppInfo* GetModuleSubAppInfo() {
    const std::string code = GetModuleSubAppCode();
    return code.empty() ? nullptr : basalt::GetpSubAppInfo(code);
}

TDataVO* GetModuleSubAppVo() {
    basalt::SubAppInfo* info = GetModuleSubAppInfo();
    return info ? info->dataVO.get() : nullptr;
}

int InforMsg(int msgNo, const std::string& params, int style) {
    return basalt::InforMsgA(msgNo, GetModuleSubAppCode(), params, style);
}

void GetMsg(int msgNo, const std::string& params, int style, std::string& text) {
    text = basalt::GetMsgA(msgNo, GetModuleSubAppCode(), params, style);
}

}  // namespace portal
