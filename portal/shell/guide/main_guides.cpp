// The main window's guides and the assistant's guide file.
#include "portal/shell/guide/main_guides.h"

#include <nlohmann/json.hpp>

#include "contracts/portal/tavrin_device.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/pubroutines/shell_files.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/pubroutines/usage_records.h"

namespace harrowport::guide {

namespace {

TFunNavigation* g_guide = nullptr;
TFunNavigation* g_guideEx = nullptr;
std::string g_antNotifyParams;
std::string g_antGuideData, g_antShowParams;

std::string JsonText(const nlohmann::json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

std::string MicroPortalCode() {
    if (const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo()) return mp->appCode;
    if (const basalt::MicroPortalInfo* mp = basalt::GetDefaultMicroPortalInfo()) return mp->appCode;
    return {};
}

void StartGuide(TFunNavigation* guide, QWidget* target, const std::string& folder, const std::string& file) {
    if (guide->IsRunning()) return;
    guide->SetTargetWidget(target);
    if (!guide->parseConfig(folder, file)) {
        LogDebugText("向导[" + file + "]:" + guide->GetLastError());
        return;
    }
    guide->StartOnWidget(target);
}

}  // namespace

TFunNavigation* GetFunctionGuide(QWidget* mainWindow) {
    if (!g_guide) {
        g_guide = new TFunNavigation();
        g_guide->AddRef();
    }
    if (mainWindow && !g_guide->Target()) g_guide->SetTargetWidget(mainWindow);
    return g_guide;
}

TFunNavigation* GetFunctionGuideEx(QWidget* mainWindow) {
    if (!g_guideEx) {
        g_guideEx = new TFunNavigationEx();
        g_guideEx->AddRef();
        g_guideEx->SetAgentFilter(AntStepFilter);
    }
    if (mainWindow) g_guideEx->SetTargetWidget(mainWindow);
    return g_guideEx;
}

void FreeMainGuides() {
    for (TFunNavigation** g : {&g_guide, &g_guideEx}) {
        if (!*g) continue;
        (*g)->Stop();
        (*g)->Release();
        *g = nullptr;
    }
}

void SetAntNotifyParams(const std::string& params) { g_antNotifyParams = params; }
const std::string& AntNotifyParams() { return g_antNotifyParams; }

bool AntStepFilter(const std::string& showParams) {
    return portal::GetFuncParamsValue(showParams, "AntCode") == portal::GetFuncParamsValue(g_antNotifyParams, "AntCode");
}

std::string BuildAntGuideSteps(const std::string& guideData, const std::string& agentShowParams) {
    std::string out;
    const nlohmann::json data = nlohmann::json::parse(guideData, nullptr, false);
    if (!data.is_array()) return out;
    for (const auto& entry : data) {
        if (!entry.is_object()) continue;
        auto info = entry.find("GuideInfo");
        if (info == entry.end() || !info->is_object()) continue;
        const nlohmann::json& g = *info;
        out += "\r\n<Step ID=\"" + XmlEscape(JsonText(g, "ID")) + "\" ShowFlag=\"" + XmlEscape(JsonText(g, "ShowFlag")) +
               "\" FindPath=\"" + XmlEscape(JsonText(g, "FindPath")) + "\" MenuPath=\"" +
               XmlEscape(JsonText(g, "MenuPath")) + "\" ShowParams=\"" +
               XmlEscape(JsonText(g, "ShowParams") + ";" + agentShowParams) + "\" FormID=\"" +
               XmlEscape(JsonText(g, "FormID")) + "\"><Content  Title=\"" + XmlEscape(JsonText(g, "ContentTitle")) +
               "\">" + XmlEscape(JsonText(g, "Content")) + "</Content></Step>";
    }
    return out;
}

bool WriteAntGuideFile(const std::string& appPath, const std::string& steps) {
    const std::string folder = winsys::IncludeTrailingSlash(appPath) + "Guide/";
    std::string tmpl;
    if (!winsys::ReadFileBytes(winsys::ToNativePath(folder + "AntGuide_Template.xml"), tmpl)) tmpl.clear();
    tmpl = winsys::ReplaceAll(tmpl, "<GuideSteps></GuideSteps>", "<GuideSteps>" + steps + "</GuideSteps>", true);
    winsys::ForceDirectories(folder);
    return winsys::WriteFileAtomic(winsys::ToNativePath(folder + "AntGuide.xml"), tmpl);
}

void SetAntGuideData(const std::string& guideData, const std::string& agentShowParams) {
    g_antGuideData = guideData;
    g_antShowParams = agentShowParams;
}

void ShowAntGuide(QWidget* mainWindow) {
    TFunNavigation* guide = GetFunctionGuideEx(mainWindow);
    if (guide->IsRunning()) return;
    const std::string steps = BuildAntGuideSteps(g_antGuideData, g_antShowParams);
    g_antGuideData.clear();
    const std::string appPath = basalt::GetAppPath();
    if (!WriteAntGuideFile(appPath, steps)) {
        LogDebugText("ShowAntGuide: 无法写入 Guide\\AntGuide.xml");
        return;
    }
    StartGuide(guide, mainWindow, appPath, "Guide/AntGuide.xml");
}

void ShowCustomGuide(QWidget* mainWindow, const std::string& funcCode) {
    LogDebugText("begin Tfrm_MainFrame.ShowCustomGuide ");
    try {
        const std::string func = funcCode.empty() ? basalt::GetCurFuncCode() : funcCode;
        const std::string app = MicroPortalCode();
        const std::string file =
            func.empty() || app.empty() ? std::string() : winsys::Trim(basalt::GetSubAppSysConfigParam(app, "CustomGuideFile", func, ""));
        if (!file.empty()) {
            const std::string folder = basalt::GetSubAppPath(app);
            // A configured name stays inside the sub-application's folder.
            if (winsys::IsPathInside(folder, winsys::ToNativePath(folder + file)) &&
                winsys::FileExists(folder + file))
                StartGuide(GetFunctionGuide(mainWindow), mainWindow, folder, file);
        }
    } catch (const std::exception& e) {
        LogDebugText(std::string("Tfrm_MainFrame.ShowCustomGuide err :") + e.what());
    }
    LogDebugText("end Tfrm_MainFrame.ShowCustomGuide");
}

bool TavrinPanelFlag(bool def) {
    const std::string app = MicroPortalCode();
    std::string v;
    if (!app.empty() && winsys::IniFile(basalt::GetSubAppSysConfigFile(app)).ValueExists("SysConfig", "ShowTavrinPanel"))
        v = basalt::GetSubAppSysConfigParam(app, "SysConfig", "ShowTavrinPanel", "");
    else
        v = orvix::GetSysConfigParam("SysCofig", "ShowTavrinPanel", def ? "1" : "");
    return v == "1";
}

bool IsMakerDevice() { return winsys::SameText(orvix::GetOrvixStaticParam("EXECDEVICETYPE", ""), portal::tavrin::kDeviceTypeMarker); }

void ShowTavrinMainGuide(QWidget* mainWindow) {
    if (!TavrinPanelFlag(true) || !IsMakerDevice() || orvix::GetFrameAppCode() != "A01") return;
    StartGuide(GetFunctionGuide(mainWindow), mainWindow, basalt::GetAppPath(), "Guide/TavrinMainGuid.xml");
}

std::string GetAntContextParams(const std::string& appCode, const std::string& funcCode,
                                const std::string& navigation, const std::string& areaCode) {
    std::string p;
    p = portal::SetFuncParamsValue(p, "Nsrsbh", basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", ""));
    p = portal::SetFuncParamsValue(p, "Path", basalt::GetAppPath());
    std::string app = appCode;
    if (app.empty()) basalt::GetCurSubAppCode(app);
    p = portal::SetFuncParamsValue(p, "CurAppCode", app);
    p = portal::SetFuncParamsValue(p, "Navigation", navigation);
    p = portal::SetFuncParamsValue(p, "CurFuncCode", funcCode.empty() ? basalt::GetCurFuncCode() : funcCode);
    if (orvix::ISRunAtTavrin()) p = portal::SetFuncParamsValue(p, "runmode", "tavrin");
    p = portal::SetFuncParamsValue(p, "areaCode", areaCode);
    return p;
}

bool AgentClickCallBack(const std::string& itemText, const std::string& otherParams, const std::string& styleCode) {
    LogDebugText("AgentClickCallBack Param: " + itemText + "|aOtherParams:" + otherParams);
    const nlohmann::json item = nlohmann::json::parse(itemText, nullptr, false);
    if (!item.is_object()) return false;
    if (JsonText(item, "ActionType") == "4") return false;
    LogDebugText("begin GatherOrvixPortalAnt ..");
    GatherOrvixPortalAnt(JsonText(item, "Code"), JsonText(item, "Caption"),
                         portal::GetFuncParamsValue(otherParams, "RDCJ_KZXX"), styleCode);
    LogDebugText("End GatherOrvixPortalAnt ..");
    return true;
}

}  // namespace harrowport::guide
