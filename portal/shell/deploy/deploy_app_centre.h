#pragma once
#include <functional>
// The application-centre client: one GET of an application's details (its
// package URL, version and MD5) over verified TLS, the answer's parser, and
// the URL-list holder that completes its entries from the centre and caches them.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "portal/netkit/http_client.h"
#include "portal/shell/deploy/deploy_app_urls.h"

namespace harrowport::deploy {

inline constexpr const char* kAppCenterDefaultTemplate =
    "https://appcentre.corvane.cn/Brisavel-basic-web/basic/app/details?appCode=%s&userInfo=%s";

// A non-empty area code right-padded with "0" and cut to six characters.
std::string NormalizeLocationCode(const std::string& code);

struct TResponseHead {
    std::string code, msg, time;
};
struct TResponseBody {
    std::string appId, installerId, appCode, appName, appIntroduction, appDetails, appVersion, iconUrl, appUrl,
        downloadTypeCode, extension, appStyle, md5Code, handle;
    int64_t appSize = 0;
};

class TAppCenterResponse {
public:
    explicit TAppCenterResponse(std::string text) : text_(std::move(text)) {}
    bool Parse();
    TResponseHead head;
    TResponseBody body;

private:
    std::string text_;
};

class THttpReqAppCentre {
public:
    THttpReqAppCentre(std::string url, std::string caFile) : url_(std::move(url)), caFile_(std::move(caFile)) {}
    // 0 with the answer, -1 with LastError.
    int Request(std::string& answer);
    std::string LastError;
    netkit::THttpProxy proxy;  // none: direct

private:
    std::string url_, caFile_;
};

class TGetAppDetails {
public:
    TGetAppDetails(std::string areaCode, std::string taxNumber, std::string urlTemplate, std::string caFile);
    std::string GetAppDetailRequestUrl(std::string& reason) const;
    bool GetAppDetails(const std::string& appCenterId, std::string& url, std::string& version, std::string& md5,
                       std::string& error);
    std::string AppCenterID;
    netkit::THttpProxy proxy;

private:
    std::string areaCode_, taxNumber_, template_, caFile_;
};

struct TAppCenterProduct {
    std::string AppCenterID, Url, Version, Md5;
};

class TAppUrlCenterHelper : public TAppUrlsHelper {
public:
    TAppUrlCenterHelper(std::vector<std::string> candidates, std::string areaCode, std::string taxNumber,
                        std::string urlTemplate, std::string caFile);
    const TJsonAppUrlsType* FindByID(const std::string& id) override;
    const TJsonAppUrlsType* FindByAppCode(const std::string& appCode, std::string& id) override;
    bool GetAppDownLoadUrl(const TJsonAppUrlsType& entry, TAppCenterProduct& product);
    std::string LastError;
    int QueryCount = 0;  // centre requests sent
    netkit::THttpProxy proxy;  // of the centre's requests
    // Tells the clerk what the centre is being asked while it answers (an
    // empty text closes it again); unset: nothing shows.
    std::function<void(const std::string& text)> splash;
    // The current company's area code and tax number, asked at each query
    // (the clerk may have changed company); unset: those given at creation.
    std::function<void(std::string& areaCode, std::string& taxNumber)> company;

private:
    const TJsonAppUrlsType* CompleteFromAppCenter(const TJsonAppUrlsType* entry);
    std::string areaCode_, taxNumber_, template_, caFile_;
    std::vector<TAppCenterProduct> products_;
};

}  // namespace harrowport::deploy
