#pragma once
// libcurl set-up shared by HttpGet and HttpExchange: one-time global start,
// the request settings (protocols, certificates, timeouts, cancel), the
// proxy and the parsing of answer header lines.
#include <curl/curl.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "portal/netkit/http_client.h"

namespace netkit {

void HttpCurlGlobalInit();

// URL, error buffer, http/https only (an https request is never redirected to
// http), certificate checks, timeouts, user agent, redirects and the cancel flag.
void HttpCurlApplyRequest(CURL* curl, const THttpRequest& request, char* errbuf);

// The proxy of `p`, or a direct connection whatever the environment says.
// With `useBypass` the proxy's bypass list becomes libcurl's no-proxy list.
void HttpCurlApplyProxy(CURL* curl, const THttpProxy& p, bool useBypass);

// One header line of an answer into `headers`; a new status line starts the
// headers of the next response (redirects).
void HttpCurlTakeHeaderLine(std::string_view line, std::vector<std::pair<std::string, std::string>>& headers);

}  // namespace netkit
