// libcurl behind HttpGet. Only http and https are spoken, redirects
// included (an https request is never redirected to http), and certificate
// checks are never switched off.
#include "portal/netkit/http_client.h"

#include <curl/curl.h>

#include <chrono>

#include "platform/winsys/text.h"
#include "portal/netkit/http_curl_setup.h"

namespace netkit {
namespace {

// Runs one blocking GET on a fresh libcurl handle and reports status, headers, error text and
// duration. HttpGet applies the shared request and proxy settings, and the two callbacks take what
// arrives during the transfer: the body is dropped, the header lines go into the response. Both
// return the full byte count, because libcurl aborts a transfer whose callback reports fewer
// bytes.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

size_t CollectHeader(char* data, size_t size, size_t count, void* user) {
    HttpCurlTakeHeaderLine(std::string_view(data, size * count), static_cast<THttpResponse*>(user)->headers);
    return size * count;
}

}  // namespace

std::string THttpResponse::Header(const std::string& name) const {
    // If a header came more than once, the first one received is returned.
    for (const auto& [k, v] : headers)
        if (winsys::SameText(k, name)) return v;
    return {};
}

THttpResponse HttpGet(const THttpRequest& request) {
    HttpCurlGlobalInit();
    THttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "无法创建HTTP连接";
        return response;
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    HttpCurlApplyRequest(curl, request, errbuf);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
    // libcurl keeps this pointer and writes through it during the transfer, so response has to
    // stay in place until curl_easy_perform returns.
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &response);
    HttpCurlApplyProxy(curl, request.proxy, true);

    auto start = std::chrono::steady_clock::now();
    CURLcode rc = curl_easy_perform(curl);
    response.elapsedMs = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    if (rc == CURLE_OK) {
        // Any status counts as completed, a 404 as much as a 200; callers have to look at status
        // themselves.
        response.completed = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else {
        // The buffer holds libcurl's detailed text if it wrote one; else the general text for the
        // code is used. The status can be set here too, for example when a timeout strikes after
        // the headers came in.
        response.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    }
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace netkit
