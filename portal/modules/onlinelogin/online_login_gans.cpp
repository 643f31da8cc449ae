// The Gansu SMS-code login. The RSA is computed in memory; query values are
// URL-encoded; the logs carry URLs without their query values.
#include "portal/modules/onlinelogin/online_login_gans.h"

#include "platform/basalt/log.h"
#include "platform/winsys/text.h"
#include "platform/digests/js_rsa.h"
#include "portal/modules/onlinelogin/online_login_json.h"
#include "portal/modules/onlinelogin/online_login_settings.h"
#include "portal/modules/onlinelogin/web_page_dialog.h"

namespace keelhub {
namespace {

// "success" as text: the service answers it as a string or a Boolean.
bool GansSuccess(const nlohmann::json& doc) { return LoginJsonText(doc, "success") == "true"; }

}  // namespace

std::string TOnlineLogin_GanS::GetLoginUrl() {
    std::string base = fLoginUrlOverride.empty() ? GansuLoginUrl() : fLoginUrlOverride;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

void TOnlineLogin_GanS::PrepareHttp(const std::string& address) {
    if (fPrepared) return;
    THttpOnlineLogin::PrepareHttp(address);
    fReadTimeoutMs = 25000;
    fPrepared = true;
}

bool TOnlineLogin_GanS::GetRsaPublicKey(const std::string& baseAddress, std::string& key) {
    basalt::WriteDebugLog("begin TOnlineLogin_GanS.GetRsaPublicKey ");
    bool ok = false;
    try {
        if (!fPublicKey.empty()) {
            key = fPublicKey;
            ok = true;
        } else {
            PrepareHttp(baseAddress);
            std::string url = baseAddress + "/login-web/base/getRsaPublicKey.do";
            std::string answer;
            int redirects = fRedirectBudget;
            if (GetResponse(url, answer, {}, 0, redirects) != 0) {
                basalt::Error("0", "GetResponse Err url:[" + url + "], ErrMsg:[" + fErrMsg + "]");
            } else {
                nlohmann::json doc = nlohmann::json::parse(answer);
                if (GansSuccess(doc)) {
                    nlohmann::json data = LoginJsonValue(doc, "data");
                    fPublicKey = LoginJsonText(data, "pk");
                    key = fPublicKey;
                    ok = !key.empty();
                    if (!ok) fErrMsg = "GetRsaPublicKey 失败 Detail ErrMsg:[公钥为空]";
                } else {
                    fErrMsg = "GetRsaPublicKey 失败 Detail ErrMsg:[" + LoginJsonText(doc, "message") + "]";
                    basalt::Error("0", "GetRsaPublicKey: Err: Msg:[" + answer + "]");
                }
            }
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("TOnlineLogin_GanS.GetRsaPublicKey err :") + e.what());
        if (fErrMsg.empty()) fErrMsg = "GetRsaPublicKey 失败";
        ok = false;
    }
    basalt::WriteDebugLog("end TOnlineLogin_GanS.GetRsaPublicKey");
    return ok;
}

void TOnlineLogin_GanS::EncrptyByRSA(const std::string& publicKey, const std::string& text, std::string& cipher) {
    basalt::WriteDebugLog("begin TOnlineLogin_GanS.EncrptyByRSA");
    cipher.clear();
    try {
        digests::TJsRsa rsa(nullptr, "", publicKey, text);
        rsa.WaitResult(cipher);
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("TOnlineLogin_GanS.EncrptyByRSA err :") + e.what());
        cipher.clear();
    }
    basalt::WriteDebugLog(std::string("end TOnlineLogin_GanS.EncrptyByRSA Result:[") +
                          (cipher.empty() ? "failed" : "ok") + "]");
}

bool TOnlineLogin_GanS::GetYZM(const std::string& userName, const std::string& password) {
    std::string url;
    try {
        fBaseAddress = GetLoginUrl();
        PrepareHttp(fBaseAddress);
        std::string key;
        if (!GetRsaPublicKey(fBaseAddress, key)) return false;
        std::string user, pwd;
        EncrptyByRSA(key, userName, user);
        EncrptyByRSA(key, password, pwd);
        if (user.empty() || pwd.empty()) {
            fErrMsg = "用户名或密码加密失败，请检查服务端公钥。";
            return false;
        }
        url = fBaseAddress + "/login-web/auth/gs/sendVerifyCode.do?loginName=" + UrlEncode(user) +
              "&passWord=" + UrlEncode(pwd);
        std::string answer;
        int redirects = fRedirectBudget;
        if (GetResponse(url, answer, {}, 1, redirects) != 0) {
            basalt::Error("0", "GetResponse Err url:[" + MaskUrlQuery(url) + "], ErrMsg:[" + fErrMsg + "]");
            return false;
        }
        nlohmann::json doc = nlohmann::json::parse(answer, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            fErrMsg = "服务端返回报文格式不正确。";
            basalt::Error("0", "GetResponse 返回格式不正确 url:[" + MaskUrlQuery(url) + "], jsonStr:[" + answer + "]");
            return false;
        }
        if (!GansSuccess(doc)) {
            fErrMsg = "服务端返回失败!详细信息： " + LoginJsonText(doc, "message");
            basalt::Error("0", "GetYZM: Err: [" + fErrMsg + "], RetunJson:[" + answer + "]");
            return false;
        }
        auto data = doc.find("data");
        if (data == doc.end() || !data->is_object()) {
            fErrMsg = "服务端返回报文 Data 格式不正确。";
            basalt::Error("0", "GetResponse Data 返回格式不正确 url:[" + MaskUrlQuery(url) + "], jsonStr:[" + answer + "]");
            return false;
        }
        fTicket = LoginJsonText(*data, "dzswj_tgc");
        fCodeSent = true;
        return true;
    } catch (const std::exception& e) {
        fErrMsg = "获取手机验证码出现异常";
        basalt::WriteDebugLog(std::string("TOnlineLogin_GanS.GetYZM Err :") + e.what());
        return false;
    }
}

int TOnlineLogin_GanS::Login(const std::string& userName, const std::string& password) {
    basalt::WriteDebugLog("begin TOnlineLogin_GanS.Login ");
    int result = -1;
    const std::string savedType = fContentType;
    try {
        fBaseAddress = GetLoginUrl();
        PrepareHttp(fBaseAddress);
        std::string key;
        if (GetRsaPublicKey(fBaseAddress, key)) {
            std::string user, pwd;
            EncrptyByRSA(key, userName, user);
            EncrptyByRSA(key, password, pwd);
            std::string url = fBaseAddress + "/login-web/login?qd=client&single=02&username=" + UrlEncode(user) +
                              "&password=" + UrlEncode(pwd) + "&captchCode=" + UrlEncode(fYZM) +
                              "&dzswj_tgc=" + UrlEncode(fTicket);
            fContentType = "application/x-www-form-urlencoded";
            std::string answer;
            int redirects = fRedirectBudget;
            if (user.empty() || pwd.empty()) {
                fErrMsg = "用户名或密码加密失败，请检查服务端公钥。";
            } else if (GetResponse(url, answer, {}, 1, redirects) != 0) {
                basalt::Error("0", "GetResponse Err url:[" + MaskUrlQuery(url) + "], ErrMsg:[" + fErrMsg + "]");
            } else {
                basalt::WriteDebugLog("========== Server Login Response: " + answer);
                try {
                    nlohmann::json doc = nlohmann::json::parse(answer);
                    auto success = doc.find("success");
                    bool ok = success != doc.end() &&
                              ((success->is_boolean() && success->get<bool>()) ||
                               (success->is_string() && success->get<std::string>() == "true"));
                    if (!ok) {
                        fErrMsg = LoginJsonText(doc, "message");
                        result = -99;
                    } else {
                        nlohmann::json data = LoginJsonValue(doc, "data");
                        nlohmann::json info = LoginJsonValue(data, "ssoLoginInfo");
                        if (info.is_object()) {
                            auto list = info.find("nsrInfoList");
                            if (list != info.end() && list->is_array()) {
                                fNsrInfoList = list->dump();
                                portal::TCompanyAllInfoList companies;
                                for (const auto& e : *list) companies.push_back(CompanyFromSsoElement(e, "shxyDm"));
                                SetCompanyList(std::move(companies));
                            }
                        }
                        result = 0;
                    }
                } catch (const nlohmann::json::exception&) {
                    fErrMsg = "服务端报文解析异常";
                    result = -2;
                }
            }
        }
    } catch (const std::exception& e) {
        fErrMsg = "服务端登录出现异常！";
        basalt::WriteDebugLog(std::string("TOnlineLogin_GanS.Login err :") + e.what());
        result = -1;
    }
    fContentType = savedType;
    basalt::WriteDebugLog("end TOnlineLogin_GanS.Login");
    return result;
}

bool TOnlineLogin_GanS::OpenRegisterPage() {
    return ShowWebPageDialog(GetLoginUrl() + "/ucenter/YhglPlat/pages/user/register.html?client=Y", "");
}
bool TOnlineLogin_GanS::OpenFindPwdPage() {
    return ShowWebPageDialog(GetLoginUrl() + "/ucenter/YhglPlat/pages/user/forgetPassword.html?client=Y", "");
}
bool TOnlineLogin_GanS::OpenFindUserPage() {
    return ShowWebPageDialog(GetLoginUrl() + "/ucenter/YhglPlat/pages/user/findLoginName.html?client=Y", "");
}

}  // namespace keelhub
