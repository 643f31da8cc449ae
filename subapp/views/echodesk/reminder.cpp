// The declaration reminder subscription.
#include "subapp/views/echodesk/reminder.h"

#include <curl/curl.h>

#include <QApplication>
#include <QByteArray>
#include <QLabel>
#include <cstdio>
#include <exception>
#include <nlohmann/json.hpp>

#include "contracts/services/http_client.h"
#include "contracts/values/func_params.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/echodesk/echodesk_services.h"

namespace echodesk {

namespace {

constexpr const char* kDefaultHisUrl = "https://sstx.corvane.example/parrot/subscribe/dsSubscribeHis";
constexpr const char* kUserAgent =
    "Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1; Trident/4.0; .NET4.0C; .NET4.0E)";

// The answer up to its limit; a longer one stops the transfer.
struct Capped {
    std::string text;
    uint64_t limit;
};

size_t Collect(char* data, size_t size, size_t n, void* out) {
    auto* answer = static_cast<Capped*>(out);
    if (answer->text.size() + size * n > answer->limit) return 0;
    answer->text.append(data, size * n);
    return size * n;
}

std::string ReminderIni(const std::string& given) {
    if (!given.empty()) return given;
    auto platform = globalvars::GetPlatformManager();
    return platform ? winsys::IncludeTrailingSlash(platform->GetAppPath()) + "ZZCPConfig.ini" : std::string();
}

}  // namespace

std::string URLEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string SubscribePageValue(const std::string& text) {
    return URLEncode(QByteArray::fromStdString(text).toBase64().toStdString());
}

std::string FillAddressTemplate(const std::string& addressTemplate, const std::vector<std::string>& values) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < addressTemplate.size(); ++i) {
        if (addressTemplate[i] == '%' && i + 1 < addressTemplate.size()) {
            if (addressTemplate[i + 1] == 's') {
                if (next < values.size()) out += values[next];
                ++next;
                ++i;
                continue;
            }
            if (addressTemplate[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += addressTemplate[i];
    }
    return out;
}

std::string ReminderAreaCode(const std::string& regionCode) {
    return (regionCode.size() < 3 ? regionCode : regionCode.substr(0, 2)) + "00";
}

int ReminderTimeoutMs(int configured) { return configured > 0 ? configured : kDefaultReminderTimeoutMs; }

std::string ReminderQueryUrl(const std::string& hisUrl, const std::string& regionCode, const std::string& djxh) {
    return hisUrl + "?areaId=" + URLEncode(ReminderAreaCode(regionCode)) + "&djxh=" + URLEncode(djxh);
}

std::string HttpRequest(const std::string& url, const std::string& method, const std::string& body, int timeoutMs,
                        uint64_t maxBytes) {
    CURL* curl = curl_easy_init();
    if (!curl) return {};
    Capped answer{{}, maxBytes ? maxBytes : svc::kDefaultMaxAnswerBytes};
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept-Language: zh-cn");
    headers = curl_slist_append(headers, "Content-Type: application/json");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, winsys::AsciiUpper(method).c_str());
    if (winsys::AsciiUpper(method) == "POST") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(ReminderTimeoutMs(timeoutMs)));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(answer.limit));
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK || status != 200) return {};
    return answer.text;
}

int GetSSTXExistDY(const std::string& djxh, std::string& error, const std::string& iniFile) {
    svcbase::MethodTrace trace("GetSSTXExistDY");
    int result = -1;
    try {
        if (djxh.empty()) return -1;
        const std::string area = ReminderAreaCode(RegionCode());
        svcbase::LogMessage("订阅地区码：" + area);
        const std::string ini = ReminderIni(iniFile);
        winsys::IniFile config(ini);
        std::string hisUrl = winsys::Trim(config.ReadString("sstx", "His_url", ""));
        if (hisUrl.empty()) hisUrl = kDefaultHisUrl;
        const std::string url = ReminderQueryUrl(hisUrl, RegionCode(), djxh);
        svcbase::LogMessage("sUrl：" + url);
        const int timeout = winsys::StrToIntDef(config.ReadString("sstx", "His_timeout", "2000"), 0);
        const std::string answer = HttpRequest(url, "post", "", timeout, globalvars::AnswerLimitBytes());
        svcbase::LogMessage("ResponseStr：" + answer);
        if (answer.empty()) return -1;
        const auto doc = nlohmann::json::parse(answer, nullptr, false);
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("body") || !doc["body"].is_boolean()) return -1;
        const bool body = doc["body"].get<bool>();
        svcbase::LogMessage(std::string("JBody：") + (body ? "true" : "false"));
        result = body ? 0 : 1;
        svcbase::LogMessage("Result:" + std::to_string(result));
    } catch (const std::exception& e) {
        error = e.what();
        trace.Fail(e.what());
        result = -1;
    }
    return result;
}

TfrmSBTXDY::TfrmSBTXDY(QWidget* owner) : viewfw::Tfrm_DKDJCustomDlg(owner) {
    setObjectName(QStringLiteral("frmSBTXDY"));
    setWindowTitle(QStringLiteral("申报提醒订阅"));
    SetSysTitle(QStringLiteral("申报提醒订阅"));
    SetClientSize(800, 520);
    RealignBody();
    pnlWEB = new QWidget(pnlDlgClient);
    pnlWEB->setObjectName(QStringLiteral("pnlWEB"));
    pnlWEB->setGeometry(0, 0, 800, 520);
}

void TfrmSBTXDY::SayNoPage() {
    auto* text = new QLabel(QStringLiteral("订阅页面暂不可用：门户未提供申报提醒订阅页面。"), pnlWEB);
    text->setObjectName(QStringLiteral("lblNoPage"));
    text->setGeometry(20, 20, 600, 30);
    text->show();
}

void TfrmSBTXDY::ShowSMSForm() {
    svcbase::MethodTrace trace("ShowSMSForm");
    try {
        auto platform = globalvars::GetPlatformManager();
        std::string addressTemplate, areaId, mac, companies;
        if (!platform || !platform->GetSubscribeParams(addressTemplate, areaId, mac, companies)) {
            trace.Fail("门户未提供订阅页面地址");
            SayNoPage();
            return;
        }
        std::string dlqd = portal::GetFuncParamsValue(Params, "dlqd");
        if (dlqd.empty()) dlqd = "DKDJ2.1gjx";
        svcbase::LogMessage("areaId:" + areaId);
        svcbase::LogMessage("dlqd:" + dlqd);
        svcbase::LogMessage("mac:" + mac);
        svcbase::LogMessage("companys:" + companies);
        const std::string address = FillAddressTemplate(addressTemplate,
                                           {SubscribePageValue(areaId), SubscribePageValue(dlqd),
                                            SubscribePageValue(mac), SubscribePageValue(companies), "申报提醒订阅"});
        svcbase::LogMessage("申报提醒订阅url:" + address);
        setWindowTitle(QStringLiteral("申报提醒订阅"));
        SetSysTitle(QStringLiteral("申报提醒订阅"));
        if (!platform->ShowWebPage(reinterpret_cast<intptr_t>(pnlWEB), address, "Title=申报提醒订阅")) {
            trace.Fail("门户未能显示订阅页面");
            SayNoPage();
        }
    } catch (const std::exception& e) {
        trace.Fail(e.what());
    }
}

bool ShowSBTXDYDialog(winsys::HWND appHandle, const std::string& params) {
    (void)appHandle;
    svcbase::MethodTrace trace("ShowSBDYTX");
    try {
        auto menus = svcbase::GetMenuManager();
        if (menus && !menus->IsMenuUse(params)) return false;
        TfrmSBTXDY dlg(QApplication::activeWindow());
        const std::string mainFrame = winsys::Trim(portal::GetFuncParamsValue(params, "MainFrameHandle"));
        if (!mainFrame.empty()) dlg.MainFrameHandle = winsys::StrToInt64Def(mainFrame, 0);
        dlg.Params = params;
        dlg.ShowSMSForm();
        dlg.exec();
        return true;
    } catch (const std::exception& e) {
        trace.Fail(e.what());
        return false;
    }
}

}  // namespace echodesk
