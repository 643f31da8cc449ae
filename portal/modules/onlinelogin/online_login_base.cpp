// The base online login: default answers, the company list and its JSON
// form, and the browser routine.
#include "portal/modules/onlinelogin/online_login_base.h"

#include <sys/time.h>

#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/basalt/log.h"
#include "platform/winsys/process.h"
#include "portal/modules/infra/base64.h"

namespace keelhub {
namespace {

std::mutex g_urlOpenerMutex;
std::function<bool(const std::string&)> g_urlOpener;

}  // namespace

std::string CompanyListToJson(const portal::TCompanyAllInfoList& list) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& rec : list) {
        const auto& b = rec.main.base;
        array.push_back({{"sQYSBH", b.QYSBH.Get()},
                         {"sQYDJXH", b.QYDJXH.Get()},
                         {"sQYMC", b.QYMC.Get()},
                         {"sFDDBRMC", b.FDDBRMC.Get()},
                         {"sHYDM", b.HYDM.Get()},
                         {"sJYDXZQHDM", b.JYDXZQHDM.Get()},
                         {"sBSY", b.BSY.Get()},
                         {"sBSYLXHM", b.BSYLXHM.Get()},
                         {"sYYDZ", b.YYDZ.Get()},
                         {"sZONECODE", rec.main.ext.SSSWJG.Get()}});
    }
    // Texts that are not valid UTF-8 are replaced rather than refused.
    return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void SetOnlineLoginUrlOpener(std::function<bool(const std::string& url)> opener) {
    std::lock_guard<std::mutex> lock(g_urlOpenerMutex);
    g_urlOpener = std::move(opener);
}

std::string OnlineLoginTimeStamp(const char* form) {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    time_t secs = tv.tv_sec;
    localtime_r(&secs, &tm);
    char buf[64];
    std::string f(form);
    if (f == "yyyy-mm-dd hh:nn:ss") {
        std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
        return buf;
    }
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    std::string s = buf;
    if (f == "yyyymmddhhnnsszzz") {
        char ms[8];
        std::snprintf(ms, sizeof ms, "%03d", static_cast<int>(tv.tv_usec / 1000));
        s += ms;
    }
    return s;
}

TBaseOnlineLogin::TBaseOnlineLogin() : fCompanyList(std::make_shared<portal::TCompanyAllInfoList>()) {}
TBaseOnlineLogin::~TBaseOnlineLogin() = default;

int32_t TBaseOnlineLogin::QueryInterface(std::string_view iid, void** out) {
    if (!out) return svc::E_NOINTERFACE_;
    *out = nullptr;
    if (svc::SameGuid(iid, IOnlineLogin::kIID)) {
        *out = static_cast<IOnlineLogin*>(this);
    } else if (svc::SameGuid(iid, svc::IInterface::kIID)) {
        *out = static_cast<svc::IInterface*>(this);
    } else {
        return svc::E_NOINTERFACE_;
    }
    AddRef();
    return svc::S_OK_;
}

int32_t TBaseOnlineLogin::AddRef() { return ++fRefCount; }

int32_t TBaseOnlineLogin::Release() {
    int32_t n = --fRefCount;
    if (n == 0) delete this;
    return n;
}

int TBaseOnlineLogin::Login(const std::string&, const std::string&) {
    fErrMsg = "该登录方式未提供登录功能";
    return -1;
}
std::string TBaseOnlineLogin::GetErrMsg() { return fErrMsg; }
std::string TBaseOnlineLogin::GetNsrInfoList() { return fNsrInfoList; }
std::string TBaseOnlineLogin::GetCompanyListJson() { return CompanyListToJson(*fCompanyList); }
TSharedCompanyList TBaseOnlineLogin::GetCompanyList() { return fCompanyList; }
int TBaseOnlineLogin::GetCompanyCount() { return static_cast<int>(fCompanyList->size()); }
bool TBaseOnlineLogin::GetYZM(const std::string&, const std::string&) {
    fErrMsg = "该登录方式未提供短信验证码功能";
    return false;
}
void TBaseOnlineLogin::SetYZM(const std::string& code) { fYZM = code; }
bool TBaseOnlineLogin::IsYZMSent() { return true; }
bool TBaseOnlineLogin::QueryYZMChannel(const std::string&, int, const std::string&, bool& flag) {
    flag = false;
    return true;
}
uint8_t TBaseOnlineLogin::GetLoginType() { return kLoginTypeCQ; }
bool TBaseOnlineLogin::OpenUnlockPage() { return false; }
bool TBaseOnlineLogin::OpenResetPwdPage() { return false; }
bool TBaseOnlineLogin::initLogin() { return true; }
bool TBaseOnlineLogin::OpenChangeCAPwdPage() { return false; }
bool TBaseOnlineLogin::OpenRegisterPage() { return false; }
bool TBaseOnlineLogin::OpenCAHelpPage() { return false; }
std::string TBaseOnlineLogin::GetLoginUserName() { return {}; }
bool TBaseOnlineLogin::doBeforeLogin() { return false; }
void TBaseOnlineLogin::NoOperation() {}
bool TBaseOnlineLogin::OpenFindUserPage() { return false; }
bool TBaseOnlineLogin::OpenFindPwdPage() { return false; }
std::string TBaseOnlineLogin::GetLoginUrl() { return {}; }

void TBaseOnlineLogin::SetCompanyList(portal::TCompanyAllInfoList list) {
    fCompanyList = std::make_shared<const portal::TCompanyAllInfoList>(std::move(list));
}
void TBaseOnlineLogin::ClearCompanyList() { SetCompanyList({}); }

bool TBaseOnlineLogin::OpenURLByBrowser(const std::string& url) {
    basalt::WriteDebugLog("TBaseOnlineLogin.OpenURLByBrowser");
    bool ok = false;
    try {
        std::function<bool(const std::string&)> opener;
        {
            std::lock_guard<std::mutex> lock(g_urlOpenerMutex);
            opener = g_urlOpener;
        }
        if (opener) {
            ok = opener(url);
        } else {
            std::string error;
            const auto started = winsys::ShellExecute("open", url, "", "", &error);
            ok = started > 0;
            if (!ok)
                basalt::Error("0", "ShellExecute iRet:[" + std::to_string(started) + "], LastErr:[" + error + "] url:[" +
                                       url + "]");
        }
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[TBaseOnlineLogin.OpenURLByBrowser]") + e.what());
        ok = false;
    }
    basalt::WriteDebugLog("TBaseOnlineLogin.OpenURLByBrowser");
    return ok;
}

std::string TBaseOnlineLogin::EncodeBase64Text(std::string_view text) { return portal::Base64EncodeStr(text); }

}  // namespace keelhub
