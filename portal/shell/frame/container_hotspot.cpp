// Usage records of the container. Decryption failures happen before a
// company is chosen, so they wait in a private INI file; a record the
// environment-update object refuses stays there for the next try.
#include "portal/shell/frame/container_hotspot.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/shell_utils.h"
#include "portal/common/products.h"
#include "portal/shell/frame/container_common.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/pubroutines/usage_records.h"

namespace harrowport {

namespace {

using nlohmann::json;

constexpr char kHotspotContent[] = "热点采集";
constexpr char kDecryptContent[] = "解密App失败热点采集";
constexpr char kDecryptSection[] = "DecrptyAppError";

std::string HotspotFolder() { return winsys::ToNativePath(orvix::GetAppPath() + "TempDecrpty/"); }
std::string HotspotFile() { return HotspotFolder() + "DecrptyAppError.ini"; }

std::string HotspotNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return buf;
}

// {"body":{"params":{"param":[...]},"files":{"customField":[]}}}
json HotspotBody(json params) {
    return json{{"body", {{"params", {{"param", std::move(params)}}}, {"files", {{"customField", json::array()}}}}}};
}

void HotspotMerge(json& record, const std::string& objectText) {
    try {
        json extra = json::parse(objectText);
        if (extra.is_object())
            for (auto& [k, v] : extra.items()) record[k] = v;
    } catch (const std::exception&) {
        // A provider's broken object adds nothing.
    }
}

// Hands one request over; false when there is no object or it refused.
bool HotspotSend(const std::string& request, const std::string& key) {
    auto env = orvix::GetOrvixEnvUpdateObject();
    if (!env) {
        cntr::ErrorLog("热点采集未发送：环境更新组件未提供");
        return false;
    }
    return env->DataCollection(ReadStaticAreaKey(), orvix::GetBaseAppProductCode(), request, key) == 0;
}

std::string HotspotStripLines(std::string text) {
    text = winsys::ReplaceAll(text, "\r", "");
    return winsys::ReplaceAll(text, "\n", "");
}

}  // namespace

std::string ReadStaticAreaKey() {
    if (portal::TDataVO* company = basalt::GetCompanyInfoVO()) {
        const std::string qysbh = company->getStringParameter("qysbh", "");
        if (!qysbh.empty()) return qysbh;
    }
    winsys::IniFile ini(orvix::GetAppPath() + "AppComs/Main/OrvixStatic.cfg");
    std::string area = winsys::Trim(ini.ReadString("StaticInfo", "areaCode", ""));
    if (area.size() < 16) area.append(16 - area.size(), '0');
    return area;
}

bool GatherTrackEvent(const std::string& params) {
    const std::string track = portal::GetFuncParamsValue(params, "trackeventParams");
    const std::string theme = portal::GetFuncParamsValue(track, "themeId");
    if (theme.empty()) return false;
    const std::string a = winsys::ReplaceAll(portal::GetFuncParamsValue(track, "aParam"), ",", ";");
    json record = {{"gxcj-tycz",
                    {{"vsn", "1.0.000"},
                     {"zxtdm", portal::GetFuncParamsValue(a, "appcode")},
                     {"cdmc", portal::GetFuncParamsValue(a, "appname")},
                     {"yhlx", portal::GetFuncParamsValue(a, "yhlx")},
                     {"kzxx", a},
                     {"gnd", portal::GetFuncParamsValue(a, "funccode")},
                     {"cjsj", HotspotNow()}}}};
    HotspotMerge(record, orvix::GetRdcjYhxx());
    const std::string appCode = portal::GetFuncParamsValue(a, "appcode");
    HotspotMerge(record, orvix::GetRdcjRjxx(GetAppContainer().GetSubAppInfo(appCode) ? appCode : "01"));
    HotspotMerge(record, orvix::GetRdcjNetxx());
    json body = HotspotBody(json::array({json{{"value", record.dump()}, {"key", theme}}}));
    std::string request = portal::SetFuncParamsValue("", "content", kHotspotContent);
    request = portal::SetFuncParamsValue(request, "gatherData", body.dump());
    return HotspotSend(request, theme);
}

bool ChannelSelectRDCJ(const std::string& channelId, const std::string& channelName, int oldSwitchTime,
                       int switchTime) {
    try {
        // The base application's, every application's and, on the portable
        // device, the device's own product and version.
        std::string cpList;
        GetCPList(cpList);
        json record = {{"ChannelId", channelId},
                       {"ChannelName", channelName},
                       {"FrameCode", orvix::GetRealFrameCode()},
                       {"Areacode", orvix::GetOrvixStaticParam("Areacode", "")},
                       {"OnTavrin", orvix::ISRunAtTavrin() ? "-1" : "0"},
                       {"Mac", orvix::GetPhysicalMacAddressListStr()},
                       {"SwitchTime", switchTime},
                       {"OLDSwitchTime", oldSwitchTime},
                       {"CPList", cpList},
                       {"type", "B"}};
        json body = HotspotBody(json::array({json{{"value", record}, {"key", "Rdcj_KVPX_ACTION_XL"}}}));
        std::string request = portal::SetFuncParamsValue("", "content", kHotspotContent);
        request = portal::SetFuncParamsValue(request, "gatherData", body.dump());
        return HotspotSend(request, "Rdcj_KVPX_ACTION_XL");
    } catch (const std::exception& e) {
        cntr::ErrorLog(std::string("ChannelSelectRDCJ Err ") + e.what());
        return false;
    }
}

void SaveDecryptAppError(int result, const std::string& path, const std::string& message) {
    winsys::ForceDirectories(HotspotFolder());
    std::string code;
    if (result == 0) code = "0-解密失败";
    else if (result == -1) code = "-1-校验码不一致";
    json body = HotspotBody(json::array({json{{"value", code}, {"key", "iErrorCode"}},
                                         json{{"value", message}, {"key", "ErrorInfo"}},
                                         json{{"value", path}, {"key", "FilePath"}}}));
    std::string request = portal::SetFuncParamsValue("", "content", kDecryptContent);
    request = HotspotStripLines(portal::SetFuncParamsValue(request, "gatherData", body.dump()));
    orvix::AbsMutexGuard guard;
    winsys::IniFile ini(HotspotFile());
    ini.WriteString(kDecryptSection, portal::CreateGuidStr().substr(0, 40), request);
}

int TrackDecryptAppCfg() {
    if (!winsys::DirectoryExists(HotspotFolder())) return 0;
    orvix::AbsMutexGuard guard;
    winsys::IniFile ini(HotspotFile());
    int sent = 0, kept = 0;
    for (const auto& [key, request] : ini.ReadSectionValues(kDecryptSection)) {
        if (HotspotSend(request, "Rdcj_DecryptAppCfg")) {
            ini.DeleteKey(kDecryptSection, key);
            ++sent;
        } else {
            ++kept;
        }
    }
    if (kept == 0) portal::DeleteFolderTree(HotspotFolder());
    else cntr::Log("热点采集：" + std::to_string(kept) + " 条解密失败记录未发送，留待下次");
    return sent;
}

}  // namespace harrowport
