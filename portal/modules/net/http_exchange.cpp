// libcurl behind HttpExchange: the request settings of HttpGet plus a
// method, a body, request headers and the collected answer body.
#include "portal/modules/net/http_exchange.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/winsys/text.h"

namespace keelhub {
namespace {

constexpr size_t kExchangeBodyLimit = 64u << 20;

void ExchangeGlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t ExchangeCollectBody(char* data, size_t size, size_t count, void* user) {
    auto* reply = static_cast<THttpExchangeReply*>(user);
    size_t n = size * count;
    if (reply->body.size() + n > kExchangeBodyLimit) return 0;  // aborts the transfer
    reply->body.append(data, n);
    return n;
}

size_t ExchangeCollectHeader(char* data, size_t size, size_t count, void* user) {
    auto* reply = static_cast<THttpExchangeReply*>(user);
    std::string_view line(data, size * count);
    if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
        reply->headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        reply->headers.emplace_back(winsys::Trim(line.substr(0, colon)), winsys::Trim(line.substr(colon + 1)));
    }
    return size * count;
}

int ExchangeProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel && cancel->load() ? 1 : 0;
}

void ExchangeSetProxy(CURL* curl, const THttpProxy& p) {
    if (p.kind == THttpProxy::None || winsys::Trim(p.host).empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, "");  // direct, whatever the environment says
        return;
    }
    curl_easy_setopt(curl, CURLOPT_PROXY, p.host.c_str());
    curl_easy_setopt(curl, CURLOPT_PROXYPORT, static_cast<long>(p.port));
    long type = p.kind == THttpProxy::Socks4 ? CURLPROXY_SOCKS4
                : p.kind == THttpProxy::Socks5 ? CURLPROXY_SOCKS5
                                               : CURLPROXY_HTTP;
    curl_easy_setopt(curl, CURLOPT_PROXYTYPE, type);
    if (!winsys::Trim(p.user).empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, p.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, p.password.c_str());
        if (p.kind == THttpProxy::Http)
            curl_easy_setopt(curl, CURLOPT_PROXYAUTH, p.basicAuth ? CURLAUTH_BASIC : CURLAUTH_ANY);
    }
}

}  // namespace

std::string THttpExchangeReply::Header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (winsys::SameText(k, name)) return v;
    return {};
}

THttpExchangeReply HttpExchange(const THttpRequest& request, const std::string& method, const std::string& body,
                                const std::vector<std::pair<std::string, std::string>>& headers) {
    ExchangeGlobalInit();
    THttpExchangeReply reply;
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.error = "无法创建HTTP连接";
        return reply;
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    const bool secure = winsys::StartsText("https:", winsys::Trim(request.url));
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
    if (request.timeoutMs > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    if (request.connectTimeoutMs > 0) curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
    if (!request.userAgent.empty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    if (method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    curl_slist* list = nullptr;
    for (const auto& [name, value] : headers) list = curl_slist_append(list, (name + ": " + value).c_str());
    // No "Expect: 100-continue" round trip before a body.
    list = curl_slist_append(list, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ExchangeCollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ExchangeCollectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, ExchangeProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));
    ExchangeSetProxy(curl, request.proxy);

    CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    if (rc == CURLE_OK) {
        reply.completed = true;
    } else {
        reply.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        reply.body.clear();
    }
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return reply;
}

}  // namespace keelhub
