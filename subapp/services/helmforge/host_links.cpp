// The hosting side's operations of the manager services.
#include "subapp/services/helmforge/host_links.h"

#include <openssl/evp.h>

#include <stdexcept>

#include "subapp/services/svcbase/accessor.h"

namespace helmforge {

namespace {
// Gives the manager services their access to the portal and to the declaration period service,
// plus an MD5 helper. An absent portal or property ends in a runtime_error, so callers need no
// null checks but must be ready to catch.
svc::IPortalUIFuncs* g_portalUIFuncs = nullptr;   // owned by the factory
}

svc::Ref<svc::IPortalUIFuncs> GetPortalUIFuncs() {
    return svcbase::GetService(g_portalUIFuncs, "门户未提供菜单与帮助功能！");
}

std::string PlatformPasswordTransform(const std::string&) {
    throw std::runtime_error("平台组件未提供密码转换功能！");
}

std::string Md5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5");
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        // High half first: byte 0xA5 gives index 10, 'a', then index 5, '5'. The 16 digest bytes
        // thus become 32 digits.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

}  // namespace helmforge

#include "contracts/services/business_object.h"
#include "subapp/services/globevault/access/global_vars_access.h"

namespace helmforge {

void ShowUIMessage(const std::string& text) { svcbase::LogMessage(text); }

std::string SBInfoProp(const std::string& name) {
    auto obj = svc::QueryIntf<svc::IBusinessObject>(globalvars::GetSBInfo());
    // A null service and an unknown name take the same exit, so the text names only the property.
    if (!obj || !obj->HasProp(name)) throw std::runtime_error("申报信息服务未提供" + name + "！");
    return obj->GetPropTextByName(name);
}

}  // namespace helmforge
