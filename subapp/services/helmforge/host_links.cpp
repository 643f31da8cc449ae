// The hosting side's operations of the manager services.
#include "subapp/services/helmforge/host_links.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "contracts/services/portal_ui_funcs.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/accessor.h"

namespace helmforge {

namespace {
svc::IPortalUIFuncs* g_portalUIFuncs = nullptr;   // owned by the factory
}

bool IsNSGLHomeOpen() {
    auto portal = svcbase::GetService(g_portalUIFuncs, "门户未提供纳税管理首页状态！", svcbase::AccessorFailure::Log,
                                      "[PortalUIFuncs]");
    return portal && portal->IsNSGLHomeOpen();
}

std::string PlatformPasswordTransform(const std::string& password) {
    std::string stored = globalvars::GetPlatformManager()->TransformPassword(password);
    if (stored.empty()) throw std::runtime_error("平台组件未提供密码转换功能！");
    return stored;
}

std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5");
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

void ShowUIMessage(const std::string& text) {
    try {
        globalvars::GetUIService()->ShowMessage(text);
    } catch (const std::exception& e) {
        svcbase::LogMessage(text + "（" + e.what() + "）");
    }
}

}  // namespace helmforge
