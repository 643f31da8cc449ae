// The online filing account's suffix and character rule.
#include "subapp/views/pierdeck/wsbs_account.h"

namespace pierdeck {

std::string WsbsSuffix(const std::string& dzbszh) {
    const size_t dash = dzbszh.find('-');
    return dash == std::string::npos ? std::string() : dzbszh.substr(dash);
}

std::string CheckWsbsAccount(const std::string& account) {
    if (account.empty()) return "网上报税账号不能为空";
    for (char c : account) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
        if (!ok) return "网上报税账号只允许填写数字和字母和\"-\"";
    }
    return {};
}

}  // namespace pierdeck
