// Addresses and peer keys of the online logins, each a setting with its
// default: server addresses in section "SysCofig" of the portal's system
// configuration, keys in section [Keys] of the installation's crypt settings.
#pragma once
#include <string>

namespace keelhub {

// Chongqing single-sign-on server, scheme host and port ("SsoLoginUrl").
std::string CQSsoLoginUrl();
// Chongqing withholding login service and Gansu login service: "LoginUrl",
// with the variant's default.
std::string CQDkdjLoginUrl();
std::string GansuLoginUrl();
// Chongqing e-tax pages ("CQEtaxUrl") and the tax authority's web site
// ("CQTaxSiteUrl").
std::string CQEtaxUrl();
std::string CQTaxSiteUrl();

// HMAC key of the Chongqing withholding service's request signature
// ("DkdjSignKey", default "quinbel4093": the peer checks with it).
std::string DkdjSignKey();
// AES keys of the Jiangxi declaration password on its way to the tax server
// ("JXLoginKey", default "kelpvarnishtodom") and back from it
// ("JXPasswordKey", default "WQRTWQRTWQRTWQRT").
std::string JXLoginKey();
std::string JXPasswordKey();

}  // namespace keelhub
