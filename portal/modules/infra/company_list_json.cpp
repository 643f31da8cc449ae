// JSON company list -> company records. A member that is missing or not a
// string gives an empty field; numbers are taken as their text.
#include "portal/modules/infra/company_list_json.h"

#include <nlohmann/json.hpp>

namespace portal {
namespace {

std::string MemberText(const nlohmann::json& obj, const char* key) {
    if (!obj.is_object()) return {};
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number() || it->is_boolean()) return it->dump();
    return {};
}

}  // namespace

bool JsonToCompanyAllInfoList(std::string_view json, TCompanyAllInfoList& list) {
    list.clear();
    nlohmann::json doc = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) return false;
    list.resize(doc.size());
    for (size_t i = 0; i < doc.size(); ++i) {
        const auto& e = doc[i];
        TCompanyBaseInfo& b = list[i].main.base;
        b.QYSBH.Set(MemberText(e, "sQYSBH"));
        b.QYDJXH.Set(MemberText(e, "sQYDJXH"));
        b.QYMC.Set(MemberText(e, "sQYMC"));
        b.FDDBRMC.Set(MemberText(e, "sFDDBRMC"));
        b.BSY.Set(MemberText(e, "sBSY"));
        b.BSYLXHM.Set(MemberText(e, "sBSYLXHM"));
        b.JYDXZQHDM.Set(MemberText(e, "sJYDXZQHDM"));
        b.YYDZ.Set(MemberText(e, "sYYDZ"));
        b.HYDM.Set(MemberText(e, "sHYDM"));
        list[i].main.ext.SSSWJG.Set(MemberText(e, "sZONECODE"));
    }
    return true;
}

}  // namespace portal
