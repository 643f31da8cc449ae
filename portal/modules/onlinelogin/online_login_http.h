// THttpOnlineLogin: the base of the online logins that talk HTTP to a tax
// server. One request routine turns every transport failure into a number
// and a user-facing error text; the portal's proxy settings are applied when
// a variant prepares its requests. TLS uses the library's secure defaults.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "portal/netkit/http_client.h"
#include "portal/modules/onlinelogin/online_login_base.h"

namespace keelhub {

class THttpOnlineLogin : public TBaseOnlineLogin {
public:
    static constexpr const char* kUserAgent = "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0";

    THttpOnlineLogin();
    ~THttpOnlineLogin() override;

    // Applies the "PortalNetWork" proxy settings (none when switched off or
    // of an unknown mode). The address is for the overriding variants.
    virtual void PrepareHttp(const std::string& address);

    // Method 0 GET, 1 POST of the body lines as a form (each line's part
    // behind its first "=" percent-encoded, lines joined with "&"). 0 when a
    // non-empty answer came back; else the HTTP status or -1, with the error
    // text set. Redirects (301, 302, 307) are followed while the counter,
    // decreased for each, stays 0 or more.
    int GetResponse(const std::string& url, std::string& response, const std::vector<std::string>& bodyLines,
                    int method, int& redirectsLeft);
    // The same with the body sent exactly as given (a JSON text).
    int GetResponseRaw(const std::string& url, std::string& response, const std::string& body, int method,
                       int& redirectsLeft);

    // Address of the variant's server in place of its configured one (tests,
    // a local mirror); empty restores the configuration.
    void SetLoginUrl(const std::string& url) { fLoginUrlOverride = url; }
    // Certificate authorities to trust in place of the system's.
    void SetTrustedCAFile(const std::string& file) { fCAFile = file; }
    // Proxy file to read in place of the common one.
    void SetProxyFile(const std::string& file) { fProxyFile = file; }
    const netkit::THttpProxy& CurrentProxy() const { return fProxy; }

    // The form body of lines, as GetResponse sends it.
    static std::string EncodeFormLines(const std::vector<std::string>& lines);
    // Percent-encoding of every byte outside A-Z a-z 0-9 "-_.~".
    static std::string UrlEncode(std::string_view text);
    // The URL with the values of its query replaced by "***", for logs.
    static std::string MaskUrlQuery(const std::string& url);

protected:
    std::string fContentType;  // empty: the form type
    std::vector<std::pair<std::string, std::string>> fCustomHeaders;
    long fReadTimeoutMs = 0;
    std::string fLoginUrlOverride;
    std::string fCAFile;
    std::string fProxyFile;
    netkit::THttpProxy fProxy;
};

}  // namespace keelhub
