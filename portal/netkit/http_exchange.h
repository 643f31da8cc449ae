// One HTTP(S) request with a method, a body and request headers, answering
// the status, headers and body: the exchange of the online logins. Same
// rules as HttpGet: TLS 1.2 or newer with certificates checked, an explicit
// proxy only, an https request never led to plain http.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "portal/netkit/http_client.h"

namespace netkit {

struct THttpExchangeReply {
    bool completed = false;  // a response arrived
    long status = 0;         // 0 when none arrived
    std::string error;       // why no response arrived
    std::vector<std::pair<std::string, std::string>> headers;  // of the last response
    std::string body;

    std::string Header(const std::string& name) const;
};

// method: "GET" (body ignored) or "POST". Headers are sent as given, after
// libcurl's own; a "Content-Type" header sets the body's type. The body of
// an answer is kept up to 64 MiB; a longer one fails the request.
THttpExchangeReply HttpExchange(const THttpRequest& request, const std::string& method, const std::string& body,
                                const std::vector<std::pair<std::string, std::string>>& headers);

}  // namespace netkit
