// The online logins' HTTP requests on the portal's libcurl exchange, with
// redirects counted by the caller and every failure answered as a number.
#include "portal/modules/onlinelogin/online_login_http.h"

#include "platform/basalt/log.h"
#include "platform/winsys/text.h"
#include "portal/netkit/http_exchange.h"
#include "portal/netkit/proxy_settings.h"

namespace keelhub {
namespace {

// Scheme and authority of a URL ("https://host:port"), for relative
// redirect targets.
std::string HttpLoginOrigin(const std::string& url) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    size_t slash = url.find('/', scheme + 3);
    return slash == std::string::npos ? url : url.substr(0, slash);
}

}  // namespace

THttpOnlineLogin::THttpOnlineLogin() = default;
THttpOnlineLogin::~THttpOnlineLogin() = default;

void THttpOnlineLogin::PrepareHttp(const std::string&) {
    // Direct unless the settings say otherwise.
    fProxy = netkit::HttpProxyOf(netkit::GetProxyInfor(netkit::kPortalProxySection, fProxyFile));
}

std::string THttpOnlineLogin::UrlEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string THttpOnlineLogin::EncodeFormLines(const std::vector<std::string>& lines) {
    std::string body;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i) body += '&';
        const std::string& line = lines[i];
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            body += line;
        } else {
            body += line.substr(0, eq + 1);
            body += UrlEncode(std::string_view(line).substr(eq + 1));
        }
    }
    return winsys::Trim(body);
}

std::string THttpOnlineLogin::MaskUrlQuery(const std::string& url) {
    size_t q = url.find('?');
    if (q == std::string::npos) return url;
    std::string out = url.substr(0, q + 1);
    bool first = true;
    for (const auto& pair : winsys::Split(url.substr(q + 1), '&', false)) {
        if (!first) out += '&';
        first = false;
        size_t eq = pair.find('=');
        out += eq == std::string::npos ? pair : pair.substr(0, eq + 1) + "***";
    }
    return out;
}

int THttpOnlineLogin::GetResponse(const std::string& url, std::string& response,
                                  const std::vector<std::string>& bodyLines, int method, int& redirectsLeft) {
    return GetResponseRaw(url, response, method == 1 ? EncodeFormLines(bodyLines) : std::string(), method,
                          redirectsLeft);
}

int THttpOnlineLogin::GetResponseRaw(const std::string& url, std::string& response, const std::string& body,
                                     int method, int& redirectsLeft) {
    response.clear();
    if (method != 0 && method != 1) return -1;  // nothing is sent
    try {
        std::string target = url;
        for (;;) {
            netkit::THttpRequest request;
            request.url = target;
            request.userAgent = kUserAgent;
            request.timeoutMs = fReadTimeoutMs;
            request.connectTimeoutMs = 15000;
            request.followRedirects = false;  // counted here
            request.proxy = fProxy;
            request.caFile = fCAFile;
            auto headers = fCustomHeaders;
            if (method == 1) {
                std::string type = fContentType;
                if (type.empty() || winsys::SameText(type, "text/html")) type = "application/x-www-form-urlencoded";
                headers.emplace_back("Content-Type", type);
            }
            netkit::THttpExchangeReply reply = netkit::HttpExchange(request, method == 1 ? "POST" : "GET", body, headers);
            if (!reply.completed) {
                basalt::Error("0", "THttpOnlineLogin.GetResponse url:[" + MaskUrlQuery(target) + "] " + reply.error);
                fErrMsg = "网络不通，请检查网络后重试。";
                return reply.status > 0 ? static_cast<int>(reply.status) : -1;
            }
            long status = reply.status;
            if (status == 301 || status == 302 || status == 307) {
                --redirectsLeft;
                std::string location = reply.Header("Location");
                if (!location.empty() && location[0] == '/') location = HttpLoginOrigin(target) + location;
                // A protected request never continues over plain http.
                bool downgrade = winsys::StartsText("https:", target) && !winsys::StartsText("https:", location);
                if (redirectsLeft < 0 || location.empty() || downgrade) {
                    fErrMsg = "重定向失败，网络不通";
                    return static_cast<int>(status);
                }
                target = location;
                continue;
            }
            if (status >= 300) {
                fErrMsg = "网络通讯失败，请检查网络后重试。";
                return static_cast<int>(status);
            }
            if (reply.body.empty()) {
                fErrMsg = "报文不符合规范，服务器异常";
                return -1;
            }
            response = std::move(reply.body);
            return 0;
        }
    } catch (const std::exception& e) {
        basalt::Error("0", std::string("THttpOnlineLogin.GetResponse ") + e.what());
        fErrMsg = "网络不通，请检查网络后重试。";
        return -1;
    }
}

}  // namespace keelhub
