// libcurl behind HttpGet. Only http and https are spoken, redirects
// included (an https request is never redirected to http), and certificate
// checks are never switched off.
#include "portal/modules/net/http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <mutex>

#include "platform/winsys/text.h"

namespace keelhub {
namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

size_t CollectHeader(char* data, size_t size, size_t count, void* user) {
    auto* response = static_cast<THttpResponse*>(user);
    std::string_view line(data, size * count);
    // A new status line starts the headers of the next response (redirects).
    if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
        response->headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        response->headers.emplace_back(winsys::Trim(line.substr(0, colon)), winsys::Trim(line.substr(colon + 1)));
    }
    return size * count;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel && cancel->load() ? 1 : 0;
}

// "a.com;b.com <local>" -> "a.com,b.com" (libcurl has no "<local>").
std::string NoProxyList(const std::string& bypass) {
    std::string out;
    std::string list = bypass;
    for (char& c : list)
        if (c == ';' || c == ' ') c = ',';
    for (const auto& item : winsys::Split(list, ',', false)) {
        std::string t = winsys::Trim(item);
        if (t.empty() || winsys::SameText(t, "<local>")) continue;
        if (!out.empty()) out += ',';
        out += t;
    }
    return out;
}

}  // namespace

std::string THttpResponse::Header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (winsys::SameText(k, name)) return v;
    return {};
}

THttpResponse HttpGet(const THttpRequest& request) {
    GlobalInit();
    THttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "无法创建HTTP连接";
        return response;
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request that starts protected stays protected: no redirect takes it
    // to plain http.
    const std::string scheme = winsys::Trim(request.url).substr(0, 6);
    const bool secure = winsys::SameText(scheme, "https:");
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
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));

    const THttpProxy& p = request.proxy;
    std::string proxyHost = p.host;
    if (p.kind == THttpProxy::None || winsys::Trim(p.host).empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, "");  // direct, whatever the environment says
    } else {
        curl_easy_setopt(curl, CURLOPT_PROXY, proxyHost.c_str());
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
        std::string noProxy = NoProxyList(p.bypass);
        curl_easy_setopt(curl, CURLOPT_NOPROXY, noProxy.c_str());
    }

    auto start = std::chrono::steady_clock::now();
    CURLcode rc = curl_easy_perform(curl);
    response.elapsedMs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    if (rc == CURLE_OK) {
        response.completed = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        response.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    }
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace keelhub
