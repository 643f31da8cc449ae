// One HTTP(S) GET through libcurl for the network tests and the time
// service: time-outs, optional redirects, an explicit proxy (the
// environment's proxy variables are never used silently), TLS 1.2 or newer
// with certificates checked, and the response status and headers.
#pragma once
#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace netkit {

struct THttpProxy {
    enum Kind { None, Http, Socks4, Socks5 };
    Kind kind = None;
    std::string host;
    int port = 80;
    std::string user;
    std::string password;
    // HTTP proxies: send the user and password as basic authentication.
    bool basicAuth = false;
    // Host names and suffixes that go direct, separated by "," or ";".
    std::string bypass;
};

struct THttpRequest {
    std::string url;
    long timeoutMs = 0;         // whole request; 0: no limit
    long connectTimeoutMs = 0;  // 0: the library's default
    std::string userAgent;
    // Redirects of an https request may only lead to https.
    bool followRedirects = false;
    THttpProxy proxy;
    // Set by another thread to abandon the request.
    const std::atomic<bool>* cancel = nullptr;
    // Certificate authorities to trust instead of the system's (tests).
    std::string caFile;
};

struct THttpResponse {
    bool completed = false;  // a response arrived
    long status = 0;
    std::string error;  // why no response arrived
    std::vector<std::pair<std::string, std::string>> headers;  // of the last response
    long elapsedMs = 0;

    // The value of a header of the last response (name ignoring case).
    std::string Header(const std::string& name) const;
};

// Runs the GET; the body is read and discarded.
THttpResponse HttpGet(const THttpRequest& request);

}  // namespace netkit
