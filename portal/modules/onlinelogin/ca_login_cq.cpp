// The Chongqing CA-device login and its device listener. Client
// authentication always goes through the device; neither the PIN nor the
// device's answers reach a log.
#include "portal/modules/onlinelogin/ca_login_cq.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "platform/basalt/log.h"
#include "platform/basalt/runtime.h"
#include "platform/vcl/controls.h"
#include "platform/winsys/text.h"
#include "portal/modules/onlinelogin/online_login_json.h"
#include "portal/modules/onlinelogin/online_login_settings.h"

namespace keelhub {
namespace {

std::mutex g_caFactoriesMutex;
TCADeviceFactories g_caFactories;
bool g_caFactoriesSet = false;

std::string CaJsonText(const nlohmann::json& doc) {
    return doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void SetCADeviceFactories(TCADeviceFactories factories) {
    std::lock_guard<std::mutex> lock(g_caFactoriesMutex);
    g_caFactories = std::move(factories);
    g_caFactoriesSet = true;
}

TCADeviceFactories GetCADeviceFactories() {
    std::lock_guard<std::mutex> lock(g_caFactoriesMutex);
    return g_caFactoriesSet ? g_caFactories : DefaultCADeviceFactories();
}

TCALogin_CQ::TCALogin_CQ() = default;

TCALogin_CQ::~TCALogin_CQ() {
    *fAlive = false;
    {
        std::lock_guard<std::mutex> lock(fListenMutex);
        fStopListening = true;
    }
    fListenWake.notify_all();
    if (fListener.joinable()) fListener.join();
}

int32_t TCALogin_CQ::QueryInterface(std::string_view iid, void** out) {
    if (out && svc::SameGuid(iid, ICAOnlineLogin::kIID)) {
        *out = static_cast<ICAOnlineLogin*>(this);
        AddRef();
        return svc::S_OK_;
    }
    return TOnlineLoginDSGR_CQ::QueryInterface(iid, out);
}

bool TCALogin_CQ::initLogin() {
    basalt::WriteDebugLog("begin TCALogin_CQ.initLogin ");
    bool ok = false;
    try {
        std::lock_guard<std::mutex> lock(fLock);
        if (!fInitialised) {
            TCADeviceFactories makers = GetCADeviceFactories();
            fDevice.reset();
            fDevice = makers.cryptCtl ? makers.cryptCtl() : nullptr;
            fUsbKey = makers.usbKey ? makers.usbKey() : nullptr;
            fInitialised = fDevice != nullptr;
            if (!fInitialised) fErrMsg = "CA设备控件未提供，无法使用CA登录";
        }
        ok = fInitialised;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("TCALogin_CQ.initLogin err :") + e.what());
        ok = false;
    }
    basalt::WriteDebugLog("end TCALogin_CQ.initLogin");
    return ok;
}

void TCALogin_CQ::SetCAEvents(std::function<void()> onDeviceIn, std::function<void()> onDeviceOut) {
    {
        std::lock_guard<std::mutex> lock(fListenMutex);
        fOnDeviceIn = std::move(onDeviceIn);
        fOnDeviceOut = std::move(onDeviceOut);
        fDeviceInSignalled = false;
        fDeviceOutSignalled = false;
        fListening = true;
    }
    {
        std::lock_guard<std::mutex> lock(fLock);
        fDeviceOpened = false;
        fUserList.clear();
    }
    if (!fListener.joinable()) fListener = std::thread([this] { ListenLoop(); });
    fListenWake.notify_all();  // report the current state at once
}

void TCALogin_CQ::RunHandler(const std::function<void()>& handler) {
    if (!handler) return;
    auto alive = fAlive;
    auto guarded = [alive, handler] {
        if (!*alive) return;
        try {
            handler();
        } catch (...) {
        }
    };
    if (fHandlerRunner) fHandlerRunner(guarded);
    else vcl::RunOnMainThread(guarded, false);  // never wait: the owner may be ending on that thread
}

void TCALogin_CQ::ForgetDeviceValues() {
    fSerialNumber.clear();
    fTaxNumber.clear();
    fTaxpayerName.clear();
    fAuthCode.clear();
    fServerResult.clear();
    fVerifiedPin.clear();
    fInitialised = false;
}

void TCALogin_CQ::ListenLoop() {
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(fListenMutex);
            if (fStopListening) return;
        }
        bool present = false, asked = true;
        try {
            std::lock_guard<std::mutex> lock(fLock);
            present = fDevice && fDevice->IsDevicePresent();
            if (!present) ForgetDeviceValues();
        } catch (...) {
            // A failing question says nothing about the device: this pass
            // reports nothing and the next one asks again.
            asked = false;
        }
        std::function<void()> handler;
        if (asked) {
            std::lock_guard<std::mutex> lock(fListenMutex);
            if (present && !fDeviceInSignalled) {
                fDeviceInSignalled = true;
                fDeviceOutSignalled = false;
                if (fListening) handler = fOnDeviceIn;
            } else if (!present && !fDeviceOutSignalled) {
                fDeviceOutSignalled = true;
                fDeviceInSignalled = false;
                if (fListening) handler = fOnDeviceOut;
            }
        }
        RunHandler(handler);
        std::unique_lock<std::mutex> lock(fListenMutex);
        fListenWake.wait_for(lock, std::chrono::milliseconds(fListenIntervalMs), [this] { return fStopListening; });
        if (fStopListening) return;
    }
}

namespace {
// Device calls can take seconds: the status window says what is going on and
// goes away however the call ends.
class CaSplash {
public:
    explicit CaSplash(const char* text) { basalt::SplashStatus(text); }
    ~CaSplash() { basalt::CloseSplash(); }
    CaSplash(const CaSplash&) = delete;
    CaSplash& operator=(const CaSplash&) = delete;
};

const char* ReadingText(int command) {
    switch (command) {
        case 1: return "正在获取CA序列号，请稍候...";
        case 71: return "正在读取纳税人识别号，请稍候...";
        default: return "正在读取纳税人名称，请稍候...";
    }
}
}  // namespace

std::string TCALogin_CQ::ReadCertValue(int command, std::string& cache, const char* routine) {
    try {
        {
            std::lock_guard<std::mutex> lock(fLock);
            if (!cache.empty()) return cache;
        }
        CaSplash splash(ReadingText(command));
        std::lock_guard<std::mutex> lock(fLock);
        if (!cache.empty()) return cache;
        if (!fDevice) {
            fErrMsg = "CA设备未初始化";
            return {};
        }
        TCryptCtlResult r = fDevice->GetCertInfo("", command);
        if (!r.ok()) {
            fErrMsg = r.errorText;
            return {};
        }
        cache = r.resultText;
        if (command == 1)
            std::transform(cache.begin(), cache.end(), cache.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return cache;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string(routine) + e.what());
        return {};
    }
}

std::string TCALogin_CQ::GetCASerialNUM() { return ReadCertValue(1, fSerialNumber, "TCALogin_CQ.GetCASerialNUM err :"); }
std::string TCALogin_CQ::GetKJYWRBM() { return ReadCertValue(71, fTaxNumber, "TCALogin_CQ.GetKJYWRBM err :"); }
void TCALogin_CQ::GetCANsrmc(std::string& taxpayerName) {
    taxpayerName = ReadCertValue(27, fTaxpayerName, "TCALogin_CQ.GetCANsrmc err :");
}

bool TCALogin_CQ::VerifyPin() {
    try {
        CaSplash splash("正在校验CA口令，请稍候...");
        std::lock_guard<std::mutex> lock(fLock);
        if (!fDevice) {
            fErrMsg = "CA设备未初始化";
            return false;
        }
        TCryptCtlResult r = fDevice->VerifyPin(fEnteredPin);
        if (!r.ok()) {
            fErrMsg = r.errorText;
            return false;
        }
        fVerifiedPin = fEnteredPin;
        return true;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("TCALogin_CQ.VerifyPin err :") + e.what());
        return false;
    }
}

bool TCALogin_CQ::VerifyAuth() {
    {
        std::lock_guard<std::mutex> lock(fLock);
        if (fVerifiedPin.empty()) {
            fErrMsg = "登录口令未校验。";
            return false;
        }
    }
    return GetServerData() && GetCACompanyInfo();
}

std::string TCALogin_CQ::GetRandomInfo() {
    try {
        CaSplash splash("正在生成校验数据，请稍候...");
        std::lock_guard<std::mutex> lock(fLock);
        if (!fDevice) {
            fErrMsg = "CA设备未初始化";
            return {};
        }
        if (!fDeviceOpened) {
            if (fUserList.empty()) {
                TCryptCtlResult list = fDevice->GetFileUserList();
                if (!list.ok()) {
                    fErrMsg = list.errorText;
                    basalt::Error("0", "TCQCA.GetUserInfo 执行GetFileUserList失败，原因：" + list.errorText);
                    return {};
                }
                std::string text = list.resultText;
                for (size_t at = 0; (at = text.find("||", at)) != std::string::npos;) text.replace(at, 2, "\n");
                fUserList = winsys::Split(text, '\n', true);
            }
            if (fUserList.size() <= 3) {
                fErrMsg = "获取设备信息异常，请联系服务提供商。";
                std::string lines;
                for (const auto& line : fUserList) lines += (lines.empty() ? "" : "||") + line;
                basalt::Error("0", fUserList.empty() ? "TCQCA.GetKJYWR 解析GetFileUserList异常：设备信息列表为空。"
                                                     : "TCQCA.GetKJYWR 解析GetFileUserList异常：" + lines);
                return {};
            }
            TCryptCtlResult open = fDevice->OpenDevice(fUserList[2], fUserList[3], 1, fVerifiedPin);
            if (!open.ok()) {
                fErrMsg = open.errorText;
                basalt::Error("0", "TCQCA.GetKJYWR 执行OpenDevice失败：" + open.errorText + "，参数：PROVIDER=" +
                                       fUserList[2] + "，CONTAINER=" + fUserList[3]);
                return {};
            }
            fDeviceOpened = true;
        }
        TCryptCtlResult random = fDevice->GenRandom(0);
        if (!random.ok()) {
            fErrMsg = random.errorText;
            return {};
        }
        return random.resultText;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("TCALogin_CQ.GetRandomInfo err :") + e.what());
        return {};
    }
}

std::string TCALogin_CQ::GetLocalIPs() {
    char host[256] = {0};
    if (::gethostname(host, sizeof host - 1) != 0) return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &result) != 0) return {};
    std::string out;
    for (addrinfo* p = result; p; p = p->ai_next) {
        char text[INET_ADDRSTRLEN] = {0};
        auto* sa = reinterpret_cast<sockaddr_in*>(p->ai_addr);
        if (!::inet_ntop(AF_INET, &sa->sin_addr, text, sizeof text)) continue;
        if (out.find(text) != std::string::npos) continue;
        if (!out.empty()) out += ", ";
        out += text;
    }
    ::freeaddrinfo(result);
    return out;
}

bool TCALogin_CQ::GetServerData() {
    basalt::WriteDebugLog("begin TCALogin_CQ.GetServerData ");
    bool ok = false;
    try {
        std::string serial = GetCASerialNUM();
        std::string taxNumber = serial.empty() ? std::string() : GetKJYWRBM();
        std::string random = taxNumber.empty() ? std::string() : GetRandomInfo();
        if (!random.empty()) {
            nlohmann::json body = {{"ca", serial}, {"nsrsbh", taxNumber}, {"cryptcode", random},
                                   {"ipadd", GetLocalIPs()}, {"jqm", ""}};
            std::string answer;
            int posted;
            {
                CaSplash splash("正在校验密码，请稍后...");
                posted = DKDJJsonPost(PostUrl("caws"), CaJsonText(body), answer);
            }
            if (posted == 0) {
                nlohmann::json data = LoginJsonValue(nlohmann::json::parse(answer), "data");
                std::string result = LoginJsonText(data, "strResult");
                std::lock_guard<std::mutex> lock(fLock);
                fServerResult = result;
                if (!result.empty()) {
                    fAuthCode = LoginJsonText(data, "authcode");
                    ok = true;
                } else {
                    fErrMsg = "CA校验数据异常，请联系服务提供商。";
                    basalt::Error("0", "TCQCA.GetServerData 局端返回CA校验信息为空：" + answer);
                }
            }
        }
    } catch (const nlohmann::json::exception&) {
        fErrMsg = "服务端报文解析异常";
        ok = false;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("TCALogin_CQ.GetServerData err :") + e.what());
        ok = false;
    }
    basalt::WriteDebugLog("end TCALogin_CQ.GetServerData");
    return ok;
}

bool TCALogin_CQ::GetCACompanyInfo() {
    basalt::WriteDebugLog("begin TCALogin_CQ.GetCACompanyInfo ");
    bool ok = false;
    std::string answer;
    // Numbered steps, so that support staff see how far a failed check came.
    auto step = [](int n) { basalt::WriteDebugLog("GetCACompanyInfo " + std::to_string(n) + " "); };
    try {
        step(0);
        std::string serial = GetCASerialNUM();
        step(1);
        std::string taxNumber = serial.empty() ? std::string() : GetKJYWRBM();
        step(2);
        if (!taxNumber.empty()) {
            std::string authCode, clientAuth;
            bool authed = false;
            {
                std::lock_guard<std::mutex> lock(fLock);
                step(3);
                authCode = fAuthCode;
                basalt::WriteDebugLog("TCQCA.GetKJYWR 校验CA服务器认证：" + fServerResult);
                if (!fDevice) {
                    fErrMsg = "CA设备未初始化";
                } else {
                    step(4);
                    TCryptCtlResult r = fDevice->ClientAuth(fServerResult);
                    step(5);
                    if (!r.ok()) {
                        fErrMsg = r.errorText;
                        basalt::Error("0", "TCQCA.GetKJYWR 执行ClientAuth失败：" + r.errorText);
                    } else {
                        clientAuth = r.resultText;
                        authed = true;
                    }
                }
            }
            if (authed) {
                step(6);
                nlohmann::json body = {{"ca", serial},         {"nsrsbh", taxNumber}, {"authcode", authCode},
                                       {"ipadd", GetLocalIPs()}, {"jqm", ""},          {"clientauth", clientAuth}};
                int posted;
                {
                    step(7);
                    CaSplash splash("正在校验密码，请稍后...");
                    posted = DKDJJsonPost(PostUrl("casfyz"), CaJsonText(body), answer);
                }
                step(8);
                if (posted == 0) {
                    try {
                        step(9);
                        nlohmann::json data = LoginJsonValue(nlohmann::json::parse(answer), "data");
                        step(10);
                        fUserName = LoginJsonText(data, "yhxm");
                        portal::TCompanyAllInfo rec;
                        rec.main.base.QYSBH.Set(LoginJsonText(data, "nsrsbh"));
                        rec.main.base.QYMC.Set(LoginJsonText(data, "nsrmc"));
                        rec.main.base.QYDJXH.Set(LoginJsonText(data, "djxh"));
                        rec.main.ext.SSSWJG.Set(LoginJsonText(data, "zgsws"));
                        SetCompanyList({rec});
                        step(11);
                        ok = true;
                    } catch (const std::exception& e) {
                        fErrMsg = "服务端报文解析异常";
                        basalt::WriteDebugLog("服务端反馈报文出错Json:" + answer + "|ERR:" + e.what());
                    }
                } else {
                    basalt::Error("0", "TCALogin_CQ.GetCACompanyInfo 解析Json数据失败：" + answer);
                }
            }
        }
    } catch (const std::exception& e) {
        fErrMsg = std::string("[TCALogin_CQ.GetCompanyInfo ERR ]") + e.what();
        basalt::Error("0", fErrMsg);
        ok = false;
    }
    step(12);
    basalt::WriteDebugLog("end TCALogin_CQ.GetCompanyInfo");
    return ok;
}

int TCALogin_CQ::Login(const std::string&, const std::string& pin) {
    basalt::WriteDebugLog("begin TCALogin_CQ.Login ");
    int result = -1;
    try {
        fEnteredPin = pin;
        if (VerifyPin() && VerifyAuth()) result = 0;
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("TCALogin_CQ.Login err :") + e.what());
        result = -1;
    }
    basalt::WriteDebugLog("end TCALogin_CQ.Login");
    return result;
}

bool TCALogin_CQ::DoGetChangePasswordUrl(std::string& url) {
    basalt::WriteDebugLog("TCQCA.DoGetChangePasswordUrl");
    url.clear();
    try {
        std::string keyNumber, serial;
        {
            std::lock_guard<std::mutex> lock(fLock);
            if (fUsbKey && fUsbKey->GetKeyNumber("MHWS", 1, keyNumber) && !keyNumber.empty())
                fUsbKey->GetCertSerial("MHWS", keyNumber, "CTAIS001", serial);
        }
        std::string taxNumber = GetKJYWRBM();
        if (keyNumber.empty() || serial.empty()) {
            fErrMsg = "未获取到相关参数!";
        } else {
            nlohmann::json body = {{"nsrsbh", taxNumber}, {"zsxlh", serial},           {"icnumber", keyNumber},
                                   {"keyType", "MHWS"},   {"ctrl", "WBLoginCtrl_cammcz"}};
            std::string target = CQEtaxUrl() + "/ajax.sword?ctrl=WBLoginCtrl_cammcz";
            THttpOnlineLogin::PrepareHttp(target);
            const std::string savedType = fContentType;
            const auto savedHeaders = fCustomHeaders;
            fContentType = "application/x-www-form-urlencoded";
            fCustomHeaders.clear();
            std::string answer;
            int redirects = 5;
            const std::string request = "postData=" + CaJsonText(body);
            basalt::WriteDebugLog("TCALogin_CQ.DoHttpPost");
            basalt::WriteDebugLog("ARequestStream.DataString = " + request);
            int rc = GetResponse(target, answer, {request}, 1, redirects);
            basalt::WriteDebugLog("AResponseStream.DataString = " + answer);
            basalt::WriteDebugLog("TCALogin_CQ.DoHttpPost");
            fContentType = savedType;
            fCustomHeaders = savedHeaders;
            if (rc != 0) {
                fErrMsg = "服务端网络不通!";
            } else {
                nlohmann::json doc = nlohmann::json::parse(answer, nullptr, false);
                if (doc.is_discarded()) {
                    fErrMsg = "返回报文格式不正确!";
                } else if (!doc.is_object() || !doc.contains("data") || !doc["data"].is_array()) {
                    fErrMsg = "服务端返回报文格式不正确!";
                } else {
                    for (const auto& item : doc["data"])
                        if (LoginJsonText(item, "name") == "url") {
                            url = LoginJsonText(item, "value");
                            break;
                        }
                    if (url.empty()) fErrMsg = "服务端返回报文URL为空!";
                }
            }
        }
    } catch (const std::exception& e) {
        fErrMsg = std::string("[TCQCA.DoGetChangePasswordUrl]") + e.what();
        basalt::Error("0", fErrMsg);
    }
    basalt::WriteDebugLog("TCQCA.DoGetChangePasswordUrl");
    return !url.empty();
}

bool TCALogin_CQ::OpenChangeCAPwdPage() {
    std::string url;
    return DoGetChangePasswordUrl(url) && OpenURLByBrowser(url);
}

bool TCALogin_CQ::OpenCAHelpPage() { return OpenURLByBrowser(CQTaxSiteUrl() + "/bsfw/fwq/bgxz/rjxz/201603/cahelp.doc"); }

bool TCALogin_CQ::doBeforeLogin() {
    basalt::WriteDebugLog("TCALogin_CQ.doBeforeLogin");
    bool ok = false;
    try {
        bool initialised;
        {
            std::lock_guard<std::mutex> lock(fLock);
            initialised = fInitialised;
        }
        if (!initialised) ok = OpenURLByBrowser(CQEtaxUrl() + "/downloadFile?type=drive");
    } catch (const std::exception& e) {
        basalt::WriteDebugLog(std::string("[TCALogin_CQ.doBeforeLogin]") + e.what());
        ok = false;
    }
    basalt::WriteDebugLog("TCALogin_CQ.doBeforeLogin");
    return ok;
}

}  // namespace keelhub
