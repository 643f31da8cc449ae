// The application-centre client on the portal's libcurl exchange (TLS 1.2+,
// certificates checked; the template's scheme and host are ours).
#include "portal/shell/deploy/deploy_app_centre.h"

#include <nlohmann/json.hpp>

#include <cctype>

#include "platform/winsys/log.h"
#include "platform/winsys/text.h"
#include "portal/netkit/http_exchange.h"

namespace harrowport::deploy {

namespace {

std::string CentreEncodeQuery(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Each "%s" of the template in turn takes the next argument.
std::string CentreFormatTemplate(const std::string& tpl, const std::vector<std::string>& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < tpl.size(); ++i) {
        if (tpl[i] == '%' && i + 1 < tpl.size() && tpl[i + 1] == 's') {
            if (next < args.size()) out += args[next++];
            ++i;
        } else {
            out += tpl[i];
        }
    }
    return out;
}

std::string CentreMember(const nlohmann::json& o, const char* key) {
    if (!o.contains(key)) return {};
    const auto& v = o[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return {};
    return v.dump();
}

}  // namespace

std::string NormalizeLocationCode(const std::string& code) {
    if (code.empty()) return {};
    std::string s = code + "000000";
    return s.substr(0, 6);
}

bool TAppCenterResponse::Parse() {
    auto j = nlohmann::json::parse(text_, nullptr, false);
    if (!j.is_object() || !j.contains("head") || !j.contains("body") || !j["head"].is_object() ||
        !j["body"].is_object()) {
        return false;
    }
    const auto& h = j["head"];
    head = {CentreMember(h, "code"), CentreMember(h, "msg"), CentreMember(h, "time")};
    const auto& b = j["body"];
    body.appId = CentreMember(b, "appId");
    body.installerId = CentreMember(b, "installerId");
    body.appCode = CentreMember(b, "appCode");
    body.appName = CentreMember(b, "appName");
    body.appIntroduction = CentreMember(b, "appIntroduction");
    body.appDetails = CentreMember(b, "appDetails");
    body.appVersion = CentreMember(b, "appVersion");
    body.iconUrl = CentreMember(b, "iconUrl");
    body.appUrl = CentreMember(b, "appUrl");
    body.downloadTypeCode = CentreMember(b, "downloadTypeCode");
    body.extension = CentreMember(b, "extension");
    body.appStyle = CentreMember(b, "appStyle");
    body.md5Code = CentreMember(b, "md5Code");
    body.handle = CentreMember(b, "handle");
    int64_t size = 0;
    body.appSize = winsys::TryStrToInt64(CentreMember(b, "appSize"), size) ? size : 0;
    return true;
}

int THttpReqAppCentre::Request(std::string& answer) {
    netkit::THttpRequest r;
    r.url = url_;
    r.timeoutMs = 15000;
    r.followRedirects = true;
    r.userAgent = "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)";
    r.caFile = caFile_;
    r.proxy = proxy;
    winsys::LogLine(winsys::LogLevel::Debug, "begin Get Download URL:" + url_);
    auto reply = netkit::HttpExchange(r, "GET", {}, {});
    winsys::LogLine(winsys::LogLevel::Debug, "End Get Download URL:" + url_);
    if (!reply.completed || reply.status < 200 || reply.status >= 300) {
        std::string why = reply.completed ? "HTTP " + std::to_string(reply.status) : reply.error;
        LastError = "THttpReqAppCentre.Request URL：" + url_ + ", ErrMsg:" + why;
        winsys::LogLine(winsys::LogLevel::Debug, LastError);
        return -1;
    }
    answer = reply.body;
    return 0;
}

TGetAppDetails::TGetAppDetails(std::string areaCode, std::string taxNumber, std::string urlTemplate,
                               std::string caFile)
    : areaCode_(NormalizeLocationCode(areaCode)),
      taxNumber_(std::move(taxNumber)),
      template_(urlTemplate.empty() ? kAppCenterDefaultTemplate : std::move(urlTemplate)),
      caFile_(std::move(caFile)) {}

std::string TGetAppDetails::GetAppDetailRequestUrl(std::string& reason) const {
    if (areaCode_.empty()) {
        reason = "地区代码或税号为空";
        return {};
    }
    nlohmann::json info = {{"locationCode", areaCode_}, {"nsrsbh", taxNumber_}};
    winsys::LogLine(winsys::LogLevel::Info, "GetAppDetailRequestUrl URL:[" + template_ + "]");
    return CentreFormatTemplate(template_, {CentreEncodeQuery(AppCenterID), CentreEncodeQuery(info.dump())});
}

bool TGetAppDetails::GetAppDetails(const std::string& appCenterId, std::string& url, std::string& version,
                                   std::string& md5, std::string& error) {
    AppCenterID = appCenterId;
    std::string reason;
    std::string requestUrl = GetAppDetailRequestUrl(reason);
    if (requestUrl.empty()) {
        error = "获取应用详情请求url失败：" + reason;
        return false;
    }
    THttpReqAppCentre req(requestUrl, caFile_);
    req.proxy = proxy;
    std::string answer;
    if (req.Request(answer) != 0) {
        error = "网络不通，请您确认网络连接正常后重试！";
        return false;
    }
    TAppCenterResponse resp(answer);
    if (!resp.Parse()) {
        error = "解析反馈报文失败！";
        return false;
    }
    if (resp.head.code != "00000000") {
        error = resp.head.msg;
        return false;
    }
    url = resp.body.appUrl;
    version = resp.body.appVersion;
    md5 = resp.body.md5Code;
    return true;
}

TAppUrlCenterHelper::TAppUrlCenterHelper(std::vector<std::string> candidates, std::string areaCode,
                                         std::string taxNumber, std::string urlTemplate, std::string caFile)
    : TAppUrlsHelper(std::move(candidates)),
      areaCode_(std::move(areaCode)),
      taxNumber_(std::move(taxNumber)),
      template_(std::move(urlTemplate)),
      caFile_(std::move(caFile)) {}

bool TAppUrlCenterHelper::GetAppDownLoadUrl(const TJsonAppUrlsType& entry, TAppCenterProduct& product) {
    if (company) company(areaCode_, taxNumber_);
    TGetAppDetails details(areaCode_, taxNumber_, template_, caFile_);
    details.proxy = proxy;
    const std::string id = entry.AppCenterID();
    winsys::LogLine(winsys::LogLevel::Debug, "begin GetAppDownLoadUrl aAppCenterID:[" + id + "];LocationCode:[" +
                                                 NormalizeLocationCode(areaCode_) + "],Nsrsbh:[" + taxNumber_ + "]");
    std::string url, ver, md5, error;
    ++QueryCount;
    if (splash) splash("正在获取「" + entry.desc() + "」相关信息，请稍候。");
    const bool got = details.GetAppDetails(id, url, ver, md5, error);
    if (splash) splash("");
    if (!got) {
        winsys::LogLine(winsys::LogLevel::Warn,
                        "获取应用中心产品编码[" + id + "]下载url失败 Err:[" + error + "].");
        LastError = error;
        return false;
    }
    winsys::LogLine(winsys::LogLevel::Debug, "End GetAppDownLoadUrl AppId:[" + id + "],URL:[" + url + "],Ver:[" + ver +
                                                 "],Md5:[" + md5 + "]");
    if (url.empty()) return false;
    products_.push_back({id, url, ver, md5});
    product = products_.back();
    return true;
}

const TJsonAppUrlsType* TAppUrlCenterHelper::CompleteFromAppCenter(const TJsonAppUrlsType* entry) {
    if (!entry) return nullptr;
    TAppCenterProduct product;
    bool found = false;
    for (const auto& p : products_) {
        if (winsys::SameText(p.AppCenterID, entry->AppCenterID())) {
            product = p;
            found = true;
            break;
        }
    }
    if (!found && !GetAppDownLoadUrl(*entry, product)) return nullptr;
    auto* e = const_cast<TJsonAppUrlsType*>(entry);
    e->Set("url", product.Url);
    e->Set("ver", product.Version);
    e->Set("md5", product.Md5);
    return entry;
}

const TJsonAppUrlsType* TAppUrlCenterHelper::FindByID(const std::string& id) {
    return CompleteFromAppCenter(TAppUrlsHelper::FindByID(id));
}

const TJsonAppUrlsType* TAppUrlCenterHelper::FindByAppCode(const std::string& appCode, std::string& id) {
    const TJsonAppUrlsType* e = TAppUrlsHelper::FindByAppCode(appCode, id);
    if (!e || id.empty()) return e;
    return CompleteFromAppCenter(e);
}

}  // namespace harrowport::deploy
