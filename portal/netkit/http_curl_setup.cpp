// libcurl set-up shared by HttpGet and HttpExchange. Certificate checks are
// never switched off.
#include "portal/netkit/http_curl_setup.h"

#include <mutex>

#include "platform/winsys/text.h"

namespace netkit {
namespace {

// Holds the libcurl settings that HttpGet and HttpExchange have in common. A caller starts the
// library once, creates a handle, applies the request and then the proxy, and passes each received
// header line to the shared parser. Cancelling works through the progress callback: libcurl calls
// it during the transfer, and a result of 1, given once the caller's flag is set, aborts the
// request. The flag is read from another thread's writes, hence the atomic, and a null flag means
// the request cannot be cancelled.
int CurlSetupProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel && cancel->load() ? 1 : 0;
}

// "a.com;b.com <local>" -> "a.com,b.com" (libcurl has no "<local>").
std::string CurlSetupNoProxyList(const std::string& bypass) {
    std::string out;
    std::string list = bypass;
    // Blanks and semicolons become commas first, so one split handles all separators; the empty
    // pieces this leaves, as in "a; b", are skipped below.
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

void HttpCurlGlobalInit() {
    static std::once_flag once;
    // curl_global_init should run once per process; call_once makes threads that arrive together
    // wait until it is done.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

void HttpCurlApplyRequest(CURL* curl, const THttpRequest& request, char* errbuf) {
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // libcurl writes into the caller's buffer, which must hold CURL_ERROR_SIZE bytes and live as
    // long as the handle uses it.
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A request that starts protected stays protected: no redirect takes it
    // to plain http.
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
    // The progress callback is off by default; without this line the cancel flag would never be
    // looked at.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CurlSetupProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(request.cancel));
}

void HttpCurlApplyProxy(CURL* curl, const THttpProxy& p, bool useBypass) {
    if (p.kind == THttpProxy::None || winsys::Trim(p.host).empty()) {
        // An empty string turns proxies off, while leaving the option unset would let libcurl read
        // the environment variables.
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
        // Without basicAuth libcurl picks a method from those the proxy offers.
        if (p.kind == THttpProxy::Http)
            curl_easy_setopt(curl, CURLOPT_PROXYAUTH, p.basicAuth ? CURLAUTH_BASIC : CURLAUTH_ANY);
    }
    if (useBypass) {
        std::string noProxy = CurlSetupNoProxyList(p.bypass);
        // Set even when the list is empty: an empty string also overrides a no_proxy variable in
        // the environment.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, noProxy.c_str());  // libcurl keeps its own copy
    }
}

void HttpCurlTakeHeaderLine(std::string_view line, std::vector<std::pair<std::string, std::string>>& headers) {
    if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
        // After a redirect the next status line throws away the earlier headers, so those of the
        // last response remain.
        headers.clear();
    } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
        headers.emplace_back(winsys::Trim(line.substr(0, colon)), winsys::Trim(line.substr(colon + 1)));
    }
}

}  // namespace netkit
