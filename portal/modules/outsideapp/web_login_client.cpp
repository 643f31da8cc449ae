#include "portal/modules/outsideapp/web_login_client.h"

#include "contracts/values/func_params.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/text.h"
#include "portal/netkit/http_exchange.h"
#include "portal/netkit/proxy_settings.h"

namespace keelhub {

namespace {
std::string DefaultWebLoginKey() { return winsys::ReadKeySetting(kWebLoginKeySetting, kDefaultWebLoginKey); }
}  // namespace

TWebLoginClient::TWebLoginClient() = default;

int TWebLoginClient::Login(std::string& params) {
    netkit::THttpRequest request;
    request.url = url;
    request.timeoutMs = timeoutMs;
    request.caFile = caFile;
    request.proxy = netkit::HttpProxyOf(netkit::GetProxyInfor(netkit::kPortalProxySection, ""));
    const netkit::THttpExchangeReply reply =
        netkit::HttpExchange(request, "POST", "", {{"Content-Type", "application/x-www-form-urlencoded"}});
    std::string error;
    if (!reply.completed)
        error = reply.error.empty() ? "网站无应答" : reply.error;
    else if (reply.status >= 400)
        error = "HTTP " + std::to_string(reply.status);
    if (!error.empty()) {
        errorCode = kWebLoginFailed;
        params = portal::SetFuncParamsValue(params, "fkxx", error);
        return -1;
    }
    std::string cookies;
    for (const auto& [name, value] : reply.headers)
        if (winsys::SameText(name, "Set-Cookie")) {
            cookies = winsys::Trim(value);
            break;
        }
    // A site that sends no key of its own takes the installation's default.
    std::string key = reply.Header("secretKey");
    if (key.empty()) key = DefaultWebLoginKey();
    params = portal::SetFuncParamsValue(params, "secretKey", winsys::Trim(key));
    params = portal::SetFuncParamsValue(params, "SID", winsys::Trim(HeaderValue(cookies, "JSESSIONID", ";", "=")));
    return 0;
}

std::string HeaderValue(const std::string& text, const std::string& name, const std::string& itemSep,
                        const std::string& valueSep) {
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(itemSep, start);
        const std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t sep = item.find(valueSep);
        if (sep != std::string::npos && item.substr(0, sep) == name) {
            const std::string value = item.substr(sep + valueSep.size());
            if (end == std::string::npos) return value;
            if (!value.empty()) return winsys::ReplaceAll(winsys::ReplaceAll(value, "&eq%", "="), "&lim%", ";");
        }
        if (end == std::string::npos) return {};
        start = end + itemSep.size();
    }
}

}  // namespace keelhub
