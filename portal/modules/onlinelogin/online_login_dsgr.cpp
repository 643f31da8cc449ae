// The Chongqing personal-user login. The JSON body goes out exactly as it
// was signed (never form-encoded), and no password reaches a log.
#include "portal/modules/onlinelogin/online_login_dsgr.h"

#include <openssl/rand.h>

#include <random>

#include "platform/basalt/log.h"
#include "platform/winsys/text.h"
#include "platform/digests/hmac_utils.h"
#include "platform/digests/md5.h"
#include "portal/modules/onlinelogin/online_login_json.h"
#include "portal/modules/onlinelogin/online_login_settings.h"

namespace keelhub {
namespace {

std::string DsgrJsonText(const nlohmann::json& doc) {
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool DsgrDataIsTrue(const nlohmann::json& doc) {
    if (!doc.is_object()) return false;
    auto it = doc.find("data");
    if (it == doc.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    return it->is_string() && winsys::SameText(it->get<std::string>(), "true");
}

}  // namespace

std::string TOnlineLoginDSGR_CQ::GetLoginUrl() {
    std::string base = fLoginUrlOverride.empty() ? CQDkdjLoginUrl() : fLoginUrlOverride;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

std::string TOnlineLoginDSGR_CQ::PostUrl(const char* operation) {
    return GetLoginUrl() + "/dkdj/service/csslogin/" + operation;
}

void TOnlineLoginDSGR_CQ::PrepareHttp(const std::string& address) {
    THttpOnlineLogin::PrepareHttp(address);
    fContentType = "application/json";
}

std::string TOnlineLoginDSGR_CQ::SignedPath(const std::string& url) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    size_t slash = url.find('/', scheme + 3);
    return slash == std::string::npos ? "/" : url.substr(slash);
}

std::string TOnlineLoginDSGR_CQ::StringToSign(const std::string& body, const std::string& date,
                                              const std::string& path) {
    return "POST\n" + digests::MD5Utf8Hex(EncodeBase64Text(body)) + "\napplication/json\n" + date + "\n" + path;
}

std::string TOnlineLoginDSGR_CQ::Signature(const std::string& key, const std::string& stringToSign) {
    return EncodeBase64Text(digests::HMAC(digests::haSHA256, key, 32, stringToSign));
}

std::string TOnlineLoginDSGR_CQ::NewSequenceId() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        std::random_device rd;
        for (auto& b : bytes) b = static_cast<unsigned char>(rd());
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    for (unsigned char b : bytes) {
        s += hex[b >> 4];
        s += hex[b & 15];
    }
    return s;
}

int TOnlineLoginDSGR_CQ::DKDJJsonPost(const std::string& url, const std::string& json, std::string& answer) {
    basalt::WriteDebugLog("begin TOnlineLoginDSGR_CQ.DKDJJsonPost ");
    int result = -1;
    answer.clear();
    try {
        int redirects = 5;
        std::string date = OnlineLoginTimeStamp("yyyymmddhhnnss");
        PrepareHttp(url);
        std::string auth = kAuthPrefix + Signature(DkdjSignKey(), StringToSign(json, date, SignedPath(url)));
        fCustomHeaders = {{"Authorization", auth}, {"Date", date}, {"TaxId", "06"}, {"sequenceid", NewSequenceId()}};
        std::string response;
        if (GetResponseRaw(url, response, json, 1, redirects) == 0) {
            basalt::WriteDebugLog("========== Server Login Response: " + response);
            nlohmann::json doc = nlohmann::json::parse(response, nullptr, false);
            if (doc.is_discarded() || !doc.is_object()) {
                fErrMsg = "服务端报文解析出错";
            } else if (LoginJsonText(doc, "type") != "SUCCESS") {
                fErrMsg = LoginJsonText(doc, "errorMessage");
                if (fErrMsg.empty()) fErrMsg = "服务端报文解析出错";
            } else {
                answer = response;
                result = 0;
            }
        }
    } catch (const nlohmann::json::exception&) {
        fErrMsg = "服务端报文解析异常";
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("TOnlineLoginDSGR_CQ.DKDJJsonPost err :") + e.what());
    }
    basalt::WriteDebugLog("end TOnlineLoginDSGR_CQ.DKDJJsonPost");
    return result;
}

bool TOnlineLoginDSGR_CQ::QueryYZMChannel(const std::string& userName, int, const std::string&, bool& flag) {
    basalt::WriteDebugLog("begin TOnlineLoginDSGR_CQ.QueryYZMChannel ");
    flag = false;
    bool ok = false;
    try {
        std::string answer;
        if (DKDJJsonPost(PostUrl("cxdtyzmsyqk"), DsgrJsonText({{"yhzcm", userName}}), answer) == 0 &&
            DsgrDataIsTrue(nlohmann::json::parse(answer))) {
            flag = true;
            ok = true;
        }
    } catch (const nlohmann::json::exception&) {
        fErrMsg = "服务端报文解析异常";
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("TOnlineLoginDSGR_CQ.QueryYZMChannel err :") + e.what());
    }
    basalt::WriteDebugLog("end TOnlineLoginDSGR_CQ.QueryYZMChannel");
    return ok;
}

bool TOnlineLoginDSGR_CQ::GetYZM(const std::string& userName, const std::string& password) {
    basalt::WriteDebugLog("begin TOnlineLoginDSGR_CQ.GetYZM ");
    bool ok = false;
    try {
        // The service spells the password member of this request "passwrod".
        nlohmann::json body = {{"username", userName}, {"passwrod", password}, {"type", "0102"}, {"fsfs", "0"}};
        std::string answer;
        ok = DKDJJsonPost(PostUrl("hqdtyzm"), DsgrJsonText(body), answer) == 0 &&
             DsgrDataIsTrue(nlohmann::json::parse(answer));
    } catch (const nlohmann::json::exception&) {
        fErrMsg = "服务端报文解析异常";
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("TOnlineLoginDSGR_CQ.GetYZM err :") + e.what());
    }
    basalt::WriteDebugLog("end TOnlineLoginDSGR_CQ.GetYZM");
    return ok;
}

int TOnlineLoginDSGR_CQ::Login(const std::string& userName, const std::string& password) {
    basalt::WriteDebugLog("begin TOnlineLoginDSGR_CQ.Login ");
    int result = -1;
    try {
        nlohmann::json body = {{"username", userName}, {"password", password}, {"type", "0102"}, {"dtyzm", fYZM}};
        std::string answer;
        if (DKDJJsonPost(PostUrl("jygryhsf"), DsgrJsonText(body), answer) == 0) {
            nlohmann::json doc = nlohmann::json::parse(answer, nullptr, false);
            if (doc.is_discarded()) {
                fErrMsg = "服务端报文解析出错";
            } else {
                nlohmann::json data = LoginJsonValue(doc, "data");
                if (data.is_object()) {
                    auto user = data.find("user");
                    fUserName = user != data.end() && user->is_object() ? LoginJsonText(*user, "yhxm")
                                                                        : LoginJsonText(data, "user.yhxm");
                    auto rows = data.find("qhnsrdwrow");
                    if (rows != data.end() && rows->is_array()) {
                        fNsrInfoList = rows->dump();
                        portal::TCompanyAllInfoList companies;
                        for (const auto& e : *rows) {
                            portal::TCompanyAllInfo rec;
                            rec.main.base.QYSBH.Set(LoginJsonText(e, "nsrsbh"));
                            rec.main.base.QYMC.Set(LoginJsonText(e, "nsrmc"));
                            rec.main.base.QYDJXH.Set(LoginJsonText(e, "djxh"));
                            rec.main.ext.SSSWJG.Set(LoginJsonText(e, "zgsws"));
                            companies.push_back(rec);
                        }
                        SetCompanyList(std::move(companies));
                    }
                }
                result = 0;
            }
        }
    } catch (const nlohmann::json::exception&) {
        fErrMsg = "服务端报文解析异常";
        result = -1;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("TOnlineLoginDSGR_CQ.Login err :") + e.what());
        result = -1;
    }
    basalt::WriteDebugLog("end TOnlineLoginDSGR_CQ.Login");
    return result;
}

bool TOnlineLoginDSGR_CQ::OpenResetPwdPage() {
    return OpenURLByBrowser(CQEtaxUrl() + "/sword?ctrl=mmczCtrl_entry&r=0.5160795115062946");
}

bool TOnlineLoginDSGR_CQ::OpenUnlockPage() {
    return OpenURLByBrowser(CQEtaxUrl() + "/sword?ctrl=yhjsCtrl_entry&r=0.593105552553522");
}

bool TOnlineLoginDSGR_CQ::OpenRegisterPage() {
    std::mt19937 gen(std::random_device{}());
    std::uniform_int_distribution<int> digit(0, 8);
    std::string r = "0.";
    for (int i = 0; i < 16; ++i) r += static_cast<char>('0' + digit(gen));
    return OpenURLByBrowser(CQEtaxUrl() + "/sword?ctrl=registGdgjCtrl_entry&r=" + r);
}

}  // namespace keelhub
