// TDKDJHdxxDownLoader: brings a company's assessed information up to date,
// online through the JSON service J042 (company block and the rule files
// whose digest changed, stored per company in PZB_NEW) or offline by
// importing a media file through the withholding-system manager.
#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>

#include "contracts/services/kjywr_info.h"
#include "contracts/services/ui_service.h"

namespace helmforge {

// The rule-file types of an answer, in the order they are stored.
extern const char* const kGzxxTypes[21];

class TDKDJHdxxDownLoader {
public:
    TDKDJHdxxDownLoader();

    svc::Ref<svc::IErrorInfo> GetLastError() { return error_; }
    // 0 success, -1 failure.
    int DoDownLoad(svc::IKjywrInfo* company, svc::IProgressView* view);
    int DoImportMedia(svc::IKjywrInfo* company, const std::string& mediaFile, svc::IProgressView* view);

private:
    int GetGzXX(svc::IKjywrInfo* company, nlohmann::json& list);
    int PhraseRequest(const std::string& response, svc::IKjywrInfo* company);
    int DealWithGzxx(const nlohmann::json& gzwj, svc::IKjywrInfo* company);
    bool SaveGzxx(const nlohmann::json& gzwj, const std::string& type, svc::IKjywrInfo* company);

    svc::Ref<svc::IErrorInfo> error_;
};

}  // namespace helmforge
