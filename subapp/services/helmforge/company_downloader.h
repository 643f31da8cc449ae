// TDKDJCompanyDownLoader: a company's registration data from the tax
// authority's JSON services (J034 by code, J035 by start ticket, J036 by
// online-tax account), turned into company records. Its parser of one
// company block also serves the assessed-information download.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "contracts/services/dkdj_company_manager.h"
#include "contracts/services/net_manager.h"
#include "contracts/services/ui_service.h"

namespace helmforge {

class TDKDJCompanyDownLoader {
public:
    TDKDJCompanyDownLoader();

    svc::Ref<svc::IErrorInfo> GetLastError() { return error_; }
    // 0 success, 1 the answer names no company, 2 no answer, -1 failure.
    int DoDownLoad(svc::IDKDJRegisteInfo* info, svc::Ref<svc::IItems>& list, svc::IProgressView* view);
    // Writes one "jcxx"/"kzxx" block into the record; 0 or -1.
    static int PhraseQyxx(const nlohmann::json& element, svc::IKjywrInfo* company);

private:
    svc::Ref<svc::INetInfo> OrganizeRequest(svc::IDKDJRegisteInfo* info, svc::INetManager* net);
    int PhraseResponse(svc::IDKDJRegisteInfo* info, svc::INetInfo* request, svc::Ref<svc::IItems>& list);

    svc::Ref<svc::IErrorInfo> error_;
};

// Puts the global current company's SWDJZH and KJYWRBM to a code for the
// time of one request, so that the request head names that company.
class BorrowCurrentCompany {
public:
    explicit BorrowCurrentCompany(const std::string& code);
    ~BorrowCurrentCompany();

private:
    svc::Ref<svc::IKjywrInfo> current_;
    std::string swdjzh_, kjywrbm_;
};

}  // namespace helmforge
