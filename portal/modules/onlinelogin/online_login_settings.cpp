// Reads the online logins' settings on every call, so a change takes effect
// at the next request.
#include "portal/modules/onlinelogin/online_login_settings.h"

#include "platform/basalt/config.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/crypt_settings.h"

namespace keelhub {
namespace {

std::string LoginSysConfig(const char* key, const char* def) {
    std::string v = winsys::Trim(basalt::GetSysConfigParam("SysCofig", key, def));
    return v.empty() ? def : v;
}

std::string LoginKeySetting(const char* key, const char* def) {
    std::string v = basalt::ReadIniValueStr(ciphers::CryptSettingsFile(), "Keys", key, def);
    return v.empty() ? def : v;
}

}  // namespace

std::string CQSsoLoginUrl() { return LoginSysConfig("SsoLoginUrl", "https://etax.chongqing.chinatax.gov.cn:7004"); }
std::string CQDkdjLoginUrl() { return LoginSysConfig("LoginUrl", "https://dkdj.chongqing.chinatax.gov.cn:7888"); }
std::string GansuLoginUrl() { return LoginSysConfig("LoginUrl", "https://etax.gansu.chinatax.gov.cn"); }
std::string CQEtaxUrl() { return LoginSysConfig("CQEtaxUrl", "https://etax.chongqing.chinatax.gov.cn"); }
std::string CQTaxSiteUrl() { return LoginSysConfig("CQTaxSiteUrl", "https://chongqing.chinatax.gov.cn"); }

std::string DkdjSignKey() { return LoginKeySetting("DkdjSignKey", "quinbel4093"); }
std::string JXLoginKey() { return LoginKeySetting("JXLoginKey", "kelpvarnishtodom"); }
std::string JXPasswordKey() { return LoginKeySetting("JXPasswordKey", "WQRTWQRTWQRTWQRT"); }

}  // namespace keelhub
