// The online logins' shared JSON readers.
#include "portal/modules/onlinelogin/online_login_json.h"

namespace keelhub {

std::string LoginJsonText(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object()) return {};
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number() || it->is_boolean()) return it->dump();
    return {};
}

nlohmann::json LoginJsonValue(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    if (it->is_string()) return nlohmann::json::parse(it->get<std::string>());
    return *it;
}

portal::TCompanyAllInfo CompanyFromSsoElement(const nlohmann::json& e, const char* taxNumberKey) {
    portal::TCompanyAllInfo rec;
    auto& b = rec.main.base;
    std::string taxNumber = LoginJsonText(e, taxNumberKey);
    if (taxNumber.empty()) taxNumber = LoginJsonText(e, "nsrsbhGs");
    b.QYSBH.Set(taxNumber);
    b.QYMC.Set(LoginJsonText(e, "gsNsrmc"));
    b.QYDJXH.Set(LoginJsonText(e, "djxh"));
    b.FDDBRMC.Set(LoginJsonText(e, "fddbrxm"));
    b.BSY.Set(LoginJsonText(e, "fddbrxm"));
    b.BSYLXHM.Set(LoginJsonText(e, "fddbrxmyddh"));
    b.XZQHDM.Set(LoginJsonText(e, "zcdxzqh"));
    b.JYDXZQHDM.Set(LoginJsonText(e, "scjydzxzqk"));
    b.ZCDZ.Set(LoginJsonText(e, "zcdz"));
    b.YYDZ.Set(LoginJsonText(e, "scjydz"));
    b.HYDM.Set(LoginJsonText(e, "hyDm"));
    rec.main.ext.SSSWJG.Set(LoginJsonText(e, "gsSwjgDm"));
    return rec;
}

}  // namespace keelhub
