// Reports a company's binding to (or unbinding from) the portable device to
// the maker's binding service, and keeps the device's own taxpayer list in
// step. HTTP goes through the portal's libcurl client: TLS verified (1.2 or
// newer), the "PortalNetWork" proxy, a 25 s time-out.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "portal/netkit/http_client.h"

namespace keelhub {

// The binding report's HTTP request (THttpRequest of the report).
class TBindingHttpRequest {
public:
    enum ReqType { Post = 0, Get = 1, Delete = 2 };
    TBindingHttpRequest();

    // 0, or -1 with Message() ("报文不符合规范，服务器异常" for an empty
    // reply). Params are joined with line breaks as the body.
    int Request(const std::string& url, std::string& response, const std::string& contentType,
                const std::vector<std::string>& params, int reqType);
    void AddHeader(const std::string& name, const std::string& value) { headers_.emplace_back(name, value); }
    const std::string& Message() const { return message_; }

    long timeoutMs = 25000;
    // Certificate authorities to trust instead of the system's (tests).
    std::string caFile;

private:
    bool Prepare();
    bool prepared_ = false;
    std::string message_;
    std::vector<std::pair<std::string, std::string>> headers_;
    netkit::THttpProxy proxy_;
};

// System parameter [Syscofig] TavrinNsrSyncURL with the maker's default.
std::string TavrinNsrSyncURL();
// The binding service's reply read: success, or the message.
bool ReadBindingReply(const std::string& reply, std::string& message);
// The request body for one company.
std::string BuildBindingBody(const std::string& pid, const std::string& sn, const std::string& nsrsbh,
                             const std::string& locationCode, bool single);
// Reports a binding (mode 0) or unbinding (mode 1; "/unbind" appended).
// A device without its information library counts as older: true without
// a request, with a message saying so.
bool SyncTavrinCompanyBinding(const std::string& nsrsbh, int mode, std::string& message);
// Certificate authorities the binding report trusts (tests; empty: system).
void SetBindingCAFile(const std::string& file);

// The device's taxpayer list kept in step with the portal's companies.
class TSyncNsrbhToTavrin {
public:
    void SetNsrmc(const std::string& v) { nsrmc_ = v; }
    void SetQyid(const std::string& v) { qyid_ = v; }
    void SetNsrsbh(const std::string& v) { nsrsbh_ = v; }
    void SetZonecode(const std::string& v) { zonecode_ = v; }
    bool IsOnDevice();
    bool AddNsrsbhToTavrin();
    bool RemoveNsrsbhFromTavrin();

private:
    std::string nsrmc_, qyid_, nsrsbh_, zonecode_;
};
TSyncNsrbhToTavrin& GetSyncNsrbhToTavrin();

// One-call forms for the company core's device hooks: the process's
// taxpayer object set to the company and added or removed; a company's
// number change told to the device ("QYSBH_CHANGE", "QYSBH_OLD",
// "QYSBH_NEW"), true when it answered 0.
bool AddCompanyToTavrin(const std::string& nsrsbh, const std::string& nsrmc, const std::string& zonecode);
bool RemoveCompanyFromTavrin(const std::string& nsrsbh);
bool ChangeTavrinCompanyInfo(const std::string& params);

}  // namespace keelhub
