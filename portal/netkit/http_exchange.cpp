// libcurl behind HttpExchange: the request settings of HttpGet plus a
// method, a body, request headers and the collected answer body.
#include "portal/netkit/http_exchange.h"

#include <curl/curl.h>

#include "platform/winsys/text.h"
#include "portal/netkit/http_curl_setup.h"

namespace netkit {
namespace {

constexpr size_t kExchangeBodyLimit = 64u << 20;

size_t ExchangeCollectBody(char* data, size_t size, size_t count, void* user) {
    auto* reply = static_cast<THttpExchangeReply*>(user);
    size_t n = size * count;
    if (reply->body.size() + n > kExchangeBodyLimit) return 0;  // aborts the transfer
    reply->body.append(data, n);
    return n;
}

size_t ExchangeCollectHeader(char* data, size_t size, size_t count, void* user) {
    HttpCurlTakeHeaderLine(std::string_view(data, size * count), static_cast<THttpExchangeReply*>(user)->headers);
    return size * count;
}

}  // namespace

std::string THttpExchangeReply::Header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (winsys::SameText(k, name)) return v;
    return {};
}

THttpExchangeReply HttpExchange(const THttpRequest& request, const std::string& method, const std::string& body,
                                const std::vector<std::pair<std::string, std::string>>& headers) {
    HttpCurlGlobalInit();
    THttpExchangeReply reply;
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.error = "无法创建HTTP连接";
        return reply;
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    HttpCurlApplyRequest(curl, request, errbuf);
    if (method == "POST" || method == "DELETE") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, body.c_str());
        // A DELETE carries its body the way a post does; only the verb differs.
        if (method == "DELETE") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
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
    // Hosts on the proxy's bypass list are reached directly, as by HttpGet.
    HttpCurlApplyProxy(curl, request.proxy, true);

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

}  // namespace netkit
