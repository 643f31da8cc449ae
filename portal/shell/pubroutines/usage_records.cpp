// Usage-statistics records of the shell.
#include "portal/shell/pubroutines/usage_records.h"

#include <ctime>
#include <mutex>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"

namespace harrowport {
namespace {

using nlohmann::json;

std::mutex g_usageMutex;
StartupTimings g_startupTimings;
std::function<ProductVersions()> g_productVersionsReader;

ProductVersions ReadProductVersions() {
    std::function<ProductVersions()> reader;
    {
        std::lock_guard<std::mutex> lock(g_usageMutex);
        reader = g_productVersionsReader;
    }
    return reader ? reader() : ProductVersions{};
}

std::string NowText(const char* format, bool withMs) {
    auto now = std::chrono::system_clock::now();
    time_t secs = std::chrono::system_clock::to_time_t(now);
    struct tm lt {};
    localtime_r(&secs, &lt);
    char buf[64];
    std::strftime(buf, sizeof buf, format, &lt);
    std::string text = buf;
    if (withMs) {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
        char m[8];
        std::snprintf(m, sizeof m, " %03d", static_cast<int>(ms));
        text += m;
    }
    return text;
}

uint32_t MainFrameTick(const std::string& name) {
    portal::TDataVO* bag = basalt::GetMainFrameDataVO();
    if (!bag->FindParameter(name)) return 0;
    std::string s = bag->getStringParameter(name, "");
    if (!s.empty()) {
        try {
            return static_cast<uint32_t>(std::stoull(s));
        } catch (...) {
            return 0;
        }
    }
    return static_cast<uint32_t>(bag->getIntParameter(name, 0));
}

std::string StaticAreacode() { return orvix::GetOrvixStaticParam("Areacode", ""); }

// The gathering object: the record's own fields under "gxcj-tycz", merged
// with the runtime's user, software and network information.
json GatheringObject(json own) {
    json o = json::object();
    o["gxcj-tycz"] = std::move(own);
    for (const std::string& part : {orvix::GetRdcjYhxx(), orvix::GetRdcjRjxx("01"), orvix::GetRdcjNetxx()}) {
        json p = json::parse(part, nullptr, false);
        if (p.is_object()) o.update(p);
    }
    return o;
}

json Document(const json& entries) {
    return {{"body", {{"params", {{"param", entries}}}, {"files", {{"customField", json::array()}}}}}};
}

void AddEntry(json& entries, const std::string& key, json value) {
    entries.push_back({{"key", key}, {"value", std::move(value)}});
}

void Send(const std::string& title, const std::string& collectionKey, const json& entries, bool withAppVer) {
    std::string params;
    if (withAppVer) params = portal::SetParamListValue(params, "AppVer", "V1.0.0.0");
    params = portal::SetParamListValue(params, "content", title);
    params = portal::SetParamListValue(params, "gatherData", Document(entries).dump());
    std::string taxpayer = basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", "");
    if (taxpayer.empty()) taxpayer = GetPaddedStaticAreaCode();
    auto sender = orvix::GetOrvixEnvUpdateObject();
    if (!sender) throw std::runtime_error("未提供数据采集服务");
    sender->DataCollection(taxpayer, orvix::GetBaseAppProductCode(), params, collectionKey);
}

std::string MacList() { return orvix::GetPhysicalMacAddressListStr(); }
std::string TavrinFlag() { return orvix::ISRunAtTavrin() ? "-1" : "0"; }

}  // namespace

void SetStartupTimings(const StartupTimings& timings) {
    std::lock_guard<std::mutex> lock(g_usageMutex);
    g_startupTimings = timings;
}

StartupTimings GetStartupTimings() {
    std::lock_guard<std::mutex> lock(g_usageMutex);
    return g_startupTimings;
}

void SetProductVersionsReader(std::function<ProductVersions()> reader) {
    std::lock_guard<std::mutex> lock(g_usageMutex);
    g_productVersionsReader = std::move(reader);
}

std::string GetPaddedStaticAreaCode() {
    std::string code = winsys::IniFile(orvix::GetOrvixStaticFile()).ReadString("StaticInfo", "areaCode", "");
    while (code.size() < 16) code.push_back('0');
    return code;
}

std::string GetTavrinVersionText() {
    char buffer[255];
    int rc = orvix::GetTavrinVersion(buffer, sizeof buffer);
    std::string params(buffer, strnlen(buffer, sizeof buffer));
    std::string version = portal::GetFuncParamsValue(params, "Version");
    if (version.empty()) {
        orvix::WriteLog("未获取到当前Tavrin的版本号为空.iRet:" + std::to_string(rc) + ",Params:" + params);
    }
    return version;
}

void GetCPList(std::string& text) {
    for (const auto& [product, version] : ReadProductVersions()) text += product + "=" + version + ";";
    if (orvix::ISRunAtTavrin5()) {
        text += "07040100050000= " + GetTavrinVersionText();
    } else if (orvix::ISRunAtTavrin4()) {
        text += "07040100030000= " + GetTavrinVersionText();
    }
}

void GatherOrvixPortalRuningTime() {
    try {
        const StartupTimings t = GetStartupTimings();
        uint32_t loginTick = MainFrameTick("LoginTime");
        uint32_t beginMain = MainFrameTick("BeginMainFrameTime");
        uint32_t afterMain = MainFrameTick("AfterMainFrameTime");
        uint32_t login = loginTick != 0 ? loginTick - t.programStartTick : beginMain - t.programStartTick;
        if (beginMain == 0) return;
        uint32_t mainFrame = afterMain - beginMain - t.companySelectTime - t.guideTime;
        const std::string loginTime = std::to_string(static_cast<uint32_t>(login - t.startProgramsTime));
        const std::string mainFrameTime = std::to_string(static_cast<uint32_t>(mainFrame - t.modalTime));
        const std::string frameCode = orvix::GetRealFrameCode();
        const std::string areacode = StaticAreacode();
        std::string cpList;
        GetCPList(cpList);

        json own = {{"vsn", "1.0.000"}, {"LoginTime", loginTime},        {"MainFrame", mainFrameTime},
                    {"cjsj", NowText("%Y%m%d%H%M%S", false)}, {"FrameCode", frameCode}, {"AreaCode", areacode}};
        json entries = json::array();
        AddEntry(entries, "Rdcj_KVPX_Run_XL", GatheringObject(own).dump());
        AddEntry(entries, "loginTime", loginTime);
        AddEntry(entries, "MainFrameTime", mainFrameTime);
        AddEntry(entries, "OldloginTime", std::to_string(login));
        AddEntry(entries, "OldMainFrameTime", std::to_string(mainFrame));
        AddEntry(entries, "DoFirstDiffTime", std::to_string(t.doFirstDiffTime));
        AddEntry(entries, "GetUserAppPathTime", std::to_string(t.getUserAppPathTime));
        AddEntry(entries, "UdateScriptTime", std::to_string(t.updateScriptTime));
        AddEntry(entries, "FrameCode", frameCode);
        AddEntry(entries, "AreaCode", areacode);
        AddEntry(entries, "CPList", cpList);
        if (orvix::ISRunAtTavrin()) {
            winsys::IniFile info(orvix::GetTavrinResourceFolder() + "TavrinUseInfo.ini");
            for (const std::string& key : info.ReadSection("info")) {
                std::string k = winsys::Trim(key);
                std::string v = winsys::Trim(info.ReadString("info", key, ""));
                if (!k.empty() && !v.empty()) AddEntry(entries, k, v);
            }
        }
        portal::TDataVO* bag = basalt::GetMainFrameDataVO();
        bag->delParameter("LoginTime");
        bag->delParameter("AfterMainFrameTime");
        bag->delParameter("BeginMainFrameTime");
        Send("门户性能采集", "Rdcj_KVPX_Run_XL", entries, true);
    } catch (const std::exception& e) {
        orvix::WriteDebugLog(std::string(" TrackOrvixPortalRuningTime 出现异常[") + e.what() + "],请检查.");
    }
}

void GatherOrvixPortalInstallInfo() {
    try {
        std::string products = basalt::GetMainFrameDataVO()->getStringParameter("DLCS_UpdateProduct", "");
        for (char& c : products) {
            if (c == ',') c = '|';
        }
        const std::string frameCode = orvix::GetRealFrameCode();
        const std::string areacode = StaticAreacode();
        json own = {{"vsn", "1.0.000"}, {"cjsj", NowText("%Y%m%d%H%M%S", false)}, {"FrameCode", frameCode},
                    {"AreaCode", areacode}};
        ProductVersions versions = ReadProductVersions();
        json entries = json::array();
        AddEntry(entries, "Rdcj_KVPX_INSTALL", GatheringObject(own).dump());
        AddEntry(entries, "ProductList", products);
        AddEntry(entries, "Mac", MacList());
        AddEntry(entries, "FrameCode", frameCode);
        AddEntry(entries, "AreaCode", areacode);
        AddEntry(entries, "IsTavrin", TavrinFlag());
        AddEntry(entries, "LocalSWJGDM", basalt::GetCompanyInfoVO()->getStringParameter("LOCALSWJGDM", ""));
        AddEntry(entries, "DLCS_ChannelId", basalt::GetMainFrameDataVO()->getStringParameter("DLCS_ChannelId", ""));
        AddEntry(entries, "KVPX_INSTALL_VER", versions.empty() ? std::string() : versions.front().second);
        AddEntry(entries, "GatherTime", NowText("%Y-%m-%d %H:%M:%S", true));
        Send("门户安装采集", "Rdcj_KVPX_INSTALL", entries, true);
    } catch (const std::exception& e) {
        orvix::WriteDebugLog(std::string(" GatherOrvixPortalInstallInfo 出现异常[") + e.what() + "],请检查.");
    }
}

void GatherOrvixPortalAnt(const std::string& funcCode, const std::string& menuName, const std::string& extText,
                          const std::string& userType) {
    orvix::WriteDebugLog("begin TAppInitFrame.GatherOrvixPortalAnt ");
    try {
        json own = {{"vsn", "1.0.000"},
                    {"cjsj", NowText("%Y%m%d%H%M%S", false)},
                    {"yhlx", userType},
                    {"zxtdm", portal::GetFuncParamsValue(extText, "EnterType")},
                    {"kzxx", extText},
                    {"cdmc", menuName},
                    {"gnd", funcCode}};
        json entries = json::array();
        AddEntry(entries, "Rdcj_TyczCj", GatheringObject(own).dump());
        Send("门户小蚂蚁采集", "Rdcj_TyczCj", entries, true);
    } catch (const std::exception& e) {
        orvix::WriteDebugLog(std::string("TAppInitFrame.GatherOrvixPortalAnt err :") + e.what());
    }
    orvix::WriteDebugLog("end TAppInitFrame.GatherOrvixPortalAnt");
}

void GatherOrvixPortalSwtichCompany(int64_t switchTime) {
    try {
        std::string cpList;
        GetCPList(cpList);
        json value = {{"SwitchTime", switchTime}, {"FrameCode", orvix::GetRealFrameCode()},
                      {"Areacode", StaticAreacode()}, {"OnTavrin", TavrinFlag()},
                      {"Mac", MacList()},           {"CPList", cpList},
                      {"type", "A"}};
        json entries = json::array();
        AddEntry(entries, "Rdcj_KVPX_ACTION_XL", value);
        Send("热点采集", "Rdcj_KVPX_ACTION_XL", entries, false);
    } catch (const std::exception& e) {
        orvix::WriteDebugLog(std::string("GatherOrvixPortalSwtichCompany Err") + e.what());
    }
}

}  // namespace harrowport
