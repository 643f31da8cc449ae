// The Chongqing token login. The token travels Base64 and URL-encoded, and
// the logged URL never shows it.
#include "portal/modules/onlinelogin/online_login_cq.h"

#include "platform/basalt/log.h"
#include "portal/modules/onlinelogin/online_login_json.h"
#include "portal/modules/onlinelogin/online_login_settings.h"

namespace keelhub {

std::string TOnlineLogin_CQ::GetLoginUrl() {
    std::string base = fLoginUrlOverride.empty() ? CQSsoLoginUrl() : fLoginUrlOverride;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/ssoserver/simpleLogin?token=%s";
}

std::string TOnlineLogin_CQ::BuildTokenJson(const std::string& userName, const std::string& password,
                                            const std::string& loginTime) {
    auto q = [](const std::string& v) {
        return nlohmann::json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    return "{\"username\":" + q(userName) + ",\"password\":" + q(password) + ",\"nsrsbh\":\"\",\"loginTime\":" +
           q(loginTime) + "}";
}

int TOnlineLogin_CQ::Login(const std::string& userName, const std::string& password) {
    std::string pattern = GetLoginUrl();
    ClearCompanyList();
    std::string token = EncodeBase64Text(BuildTokenJson(userName, password, OnlineLoginTimeStamp("yyyy-mm-dd hh:nn:ss")));
    std::string url = pattern;
    if (size_t at = url.find("%s"); at != std::string::npos) url.replace(at, 2, UrlEncode(token));
    PrepareHttp(url);
    std::string answer;
    int redirects = 5;
    int result = GetResponse(url, answer, {}, 0, redirects);
    basalt::WriteDebugLog("========== Server Login GetResponse: url:" + MaskUrlQuery(url) + ";Result:" +
                          std::to_string(result));
    if (result != 0) return result;
    basalt::WriteDebugLog("========== Server Login Response: " + answer);
    try {
        nlohmann::json doc = nlohmann::json::parse(answer);
        if (!doc.is_object()) throw std::runtime_error("answer is no object");
        auto success = doc.find("success");
        if (success != doc.end() && success->is_boolean() && success->get<bool>()) {
            nlohmann::json data = LoginJsonValue(doc, "data");
            if (data.is_object()) {
                auto list = data.find("nsrInfoList");
                if (list != data.end() && list->is_array()) {
                    fNsrInfoList = list->dump();
                    portal::TCompanyAllInfoList companies;
                    for (const auto& e : *list) companies.push_back(CompanyFromSsoElement(e));
                    SetCompanyList(std::move(companies));
                }
            } else if (!data.is_null()) {
                throw std::runtime_error("data is no object");
            }
            return 0;
        }
        fErrMsg = LoginJsonText(doc, "message");
        // A refusal never answers 0, which callers take for logged in.
        std::string code = LoginJsonText(doc, "msgCode");
        int number = 0;
        try {
            number = code.empty() ? 0 : std::stoi(code);
        } catch (const std::exception&) {
        }
        if (fErrMsg.empty()) fErrMsg = "服务端登录认证未通过";
        return number != 0 ? number : -1;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("TOnlineLogin_CQ.Login err :") + e.what());
        fErrMsg = "服务端报文解析异常";
        return -2;
    }
}

}  // namespace keelhub
