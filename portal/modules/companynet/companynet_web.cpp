// Web entry points, online help and the desktop assistant (see header).
#include "portal/modules/companynet/companynet_web.h"

#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "portal/modules/companynet/companynet_context.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "portal/modules/companynet/companynet_urls.h"
#include "portal/modules/infra/base64.h"
#include "portal/netkit/http_exchange.h"
#include "portal/netkit/timer_service.h"
#include "portal/modules/proc/shell_window.h"

namespace keelhub {

namespace {
const char* kWebClassroomMutex = "E55A2A36-0191-4C1B-BE4F-E03922D22BD4";

std::string WebMicroApp() {
    const auto* portal = basalt::GetMicroPortalInfo();
    return portal ? portal->appCode : std::string();
}

std::string WebEnc(const std::string& text) { return UrlEncode(text, false); }

std::string WebProductType() {
    if (basalt::GetSysConfigParam("SysCofig", "UseOutProductRobotParam", "0") == "1") {
        const auto* portal = basalt::GetMicroPortalInfo();
        return portal ? portal->productCode : std::string();
    }
    std::string app;
    if (!basalt::GetCurSubAppCode(app) || app.empty()) app = WebMicroApp();
    auto* info = basalt::GetpSubAppInfo(app);
    return info ? info->productCode : std::string();
}

std::string WebProductList() {
    std::string out;
    for (const std::string& code : cnet::AllProductCodes()) out += code + "=" + cnet::ProductVersionText(code) + ";";
    return out;
}

std::string WebHelpBase() {
    std::string base = HelpOnlineUrlByNetType();
    if (base.empty()) return base;
    std::string lower = winsys::AsciiLower(base);
    size_t at = lower.find("iswebopen=y");
    if (at != std::string::npos) base.replace(at, 11, "isWebOpen=N");
    return base;
}

void WebModalParams(std::string& params, const char* size) {
    params = portal::SetFuncParamsValue(params, "openMode", "webkit");
    params = portal::SetFuncParamsValue(params, "online", "1");
    params = portal::SetFuncParamsValue(params, "showmodal", "1");
    params = portal::SetFuncParamsValue(params, "showcaption", "1");
    params = portal::SetFuncParamsValue(params, "modalSize", size);
    params = portal::SetFuncParamsValue(params, "modalCaption", "在线帮助");
    params = portal::SetFuncParamsValue(params, "bordercolor", "$00BF7C43");
    params = portal::SetFuncParamsValue(params, "showIcon", "0");
}

std::string WebClientText() {
    return EncipherWebIdentity("yhlx=0&yhdm=" + cnet::CompanyValue("QYSBH") + "&ywlx=2" + "&qyid=" +
                               cnet::CompanyValue("QYID"));
}

std::string WebLocation() {
    std::string code = cnet::CompanyAreaCode();
    if (code.size() < 6) code += std::string(6 - code.size(), '0');
    return code.substr(0, 6);
}

// The assistant library, loaded per call.
struct WebVmbo {
    winsys::ModuleHandle module = nullptr;
    WebVmbo() {
        std::string file = basalt::GetAppPath() + "Modules/Vimbolink.dll";
        if (winsys::FindModuleFile(file).empty()) return;
        module = winsys::LoadModule(file);
    }
    ~WebVmbo() {
        if (module) winsys::FreeModule(module);
    }
};
using WebIsTryVmboVisibleFn = bool (*)(const char* nsrsbh, const char* location, const char* param);
using WebTryVmboFn = void (*)(const char* nsrsbh, const char* location);
}  // namespace

// The module text the customer-service robot is given for its own functions:
// FXSH_Modules of the shared browser's user configuration on the system
// drive.
std::string GetFxshModule() {
    basalt::WriteLog("begin GetFxshModule ");
    std::string text;
    try {
        const std::string drive = winsys::SystemDrive();
        const std::string file = winsys::IncludeTrailingSlash(winsys::DriveRoot(drive.empty() ? 'C' : drive[0])) +
                                 "Corvane/CommonFiles/Ceflib/AppComs/Main/UserConfig.ini";
        text = basalt::ReadIniValueStr(file, "SysCofig", "FXSH_Modules", "");
    } catch (const std::exception& e) {
        basalt::WriteLog(std::string("GetFxshModule err :") + e.what());
    }
    basalt::WriteLog("end GetFxshModule");
    return text;
}

std::string GetRobotParamJson(const std::string& params) {
    nlohmann::ordered_json json;
    std::string area = cnet::CompanyValue("GDS_SWGGDM");
    area = area.size() > 1 ? area.substr(1, 4) : std::string();
    if (area.empty()) area = cnet::CompanyAreaCode().substr(0, 4);
    if (area.size() == 2) area += "00";
    std::string product = WebProductType();
    json["areaCode"] = area;
    json["nsrsbh"] = WebEnc(cnet::CompanyValue("QYSBH"));
    json["cplxdm"] = WebEnc(product);
    json["qymc"] = WebEnc(cnet::CompanyValue("QYMC"));
    json["czymc"] = WebEnc(cnet::UserValue("CZY_MC"));
    json["username"] = WebEnc(cnet::UserValue("CZY_DM"));
    json["gdVer"] = std::to_string(cnet::FrameInnerVer());
    if (basalt::GetSysConfigParam("SysCofig", "VmboHelpEnable", "0") == "1") {
        std::string style = cnet::MainFrameValue("AgentStylecode");
        basalt::WriteLog("GetRobotParamJson GetMainFrameDataVO CONST_DATAVO_AgentStylecode :[" + style + "]");
        json["hasVmbo"] = winsys::AsciiLower(style) == "zs" ? "Y" : "N";
    }
    // The functions the micro portal lists (whole codes, any letter case)
    // send the robot their module text.
    const std::string funCode = basalt::GetCurFuncCode();
    basalt::WriteLog("GetCurRunFunCode:" + funCode);
    const std::string listed =
        "," + winsys::AsciiLower(basalt::GetSubAppIndividuationParam(WebMicroApp(), "FXSHWebFunc", "56-CHANL-SXSH")) +
        ",";
    if (!funCode.empty() && listed.find("," + winsys::AsciiLower(funCode) + ",") != std::string::npos) {
        const std::string module = GetFxshModule();
        basalt::WriteLog("vJson.[module]:=" + module);
        json["module"] = module;
    }
    json["rjdm"] = WebEnc(WebProductList());
    json["yhlx"] = "0";
    json["channel"] = "00";
    json["brand"] = "";
    std::string agent = cnet::FirstAgentNsrsbh();
    if (!agent.empty()) json["dljgdm"] = WebEnc(agent);
    if (basalt::GetAppVerTypeCode() == "50") json["zbsrsbh"] = WebEnc(cnet::FirstUserMobile());
    std::string cpdm = portal::GetFuncParamsValue(params, "cpdm");
    json["cpdm"] = cpdm.empty() ? product + "|" + orvix::GetFrameAppCode() : cpdm;
    json["useProtocolScreenshot"] = "1";
    return json.dump();
}

std::string LearnPageUrl() {
    return basalt::ReadIniValueStr(OrvixCommonIniFile(), "learnURL", "LearnPage",
                                   "https://learn.corvane.example/client.php");
}

bool IsWorkTime(const std::string& learnPage, const std::string& areaCode) {
    std::string code = areaCode;
    if (code.size() < 4) code += std::string(4 - code.size(), '0');
    std::string url = learnPage + "?work=" + UrlEncode(portal::Base64EncodeStr(code), false);
    netkit::THttpRequest request;
    request.url = url;
    request.timeoutMs = 5000;
    request.followRedirects = true;
    request.userAgent = "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0)";
    netkit::THttpExchangeReply reply = netkit::HttpExchange(request, "GET", "", {});
    if (!reply.completed) {
        basalt::WriteLog("isWorkTime  Get url:" + url + ",err:" + reply.error);
        return false;
    }
    basalt::WriteLog("url:[" + url + "],Result:[" + reply.body + "]");
    return winsys::AsciiLower(winsys::Trim(reply.body)) == "true";
}

bool StartClassroom(const std::string& paramText) {
    std::string folder = basalt::GetAppPath();
    std::string exe = winsys::FindModuleFile(folder + "Tutorvale.exe");
    if (exe.empty() && winsys::FileExists(folder + "Tutorvale")) exe = folder + "Tutorvale";
    if (exe.empty() && winsys::FileExists(folder + "Tutorvale.exe")) exe = folder + "Tutorvale.exe";
    if (exe.empty()) {
        basalt::WriteLog("打开学习网站失败,文件[" + folder + "Tutorvale.exe]未找到");
        return false;
    }
    std::string error;
    if (winsys::StartProcess(exe, {paramText}, folder, &error) < 0) {
        basalt::WriteLog("打开学习网站失败,LastErr:" + error);
        return false;
    }
    return true;
}

bool OpenLearnVideo() { return StartClassroom("enterType=upperright"); }

bool OpenCustomerService(const std::string& callerParams) {
    std::string folder = winsys::ReplaceAll(winsys::ReplaceAll(basalt::GetAppPath(), " ", "%20"), "\\", "//");
    std::string params = portal::SetFuncParamsValue(callerParams, "act", "6");
    params = portal::SetFuncParamsValue(params, "Title", "在线客服");
    params = portal::SetFuncParamsValue(params, "CorvaneClassRoomMutex", std::string(kWebClassroomMutex) + "_" + folder);
    if (cnet::CompanyValue("QYSBH").empty()) {
        std::string text = basalt::GetSubAppIndividuationParam(
            WebMicroApp(), "NoCompanyOnlineConsultMsg", "尊敬的用户，您好! #13#10请您选择企业后再使用在线客服功能。");
        basalt::InfoMsgBox(winsys::ReplaceAll(text, "#13#10", "\n"));
        return false;
    }
    params = portal::SetFuncParamsValue(params, "framecode", orvix::GetFrameAppCode());
    std::string base = WebHelpBase();
    std::string version = basalt::ReadIniValueStr(basalt::GetAppPath() + "CefLib/GlimmerbyVer.ini", "Glimmerby",
                                                  "Version", "V1.0.001");
    if (version.empty()) version = "V1.0.001";
    std::string lower = winsys::AsciiLower(base);
    size_t at = lower.find("iswebopen=");
    if (at != std::string::npos) base.replace(at, 10, "Version=" + version + "&isWebOpen=");
    base += EncipherWebIdentity(GetRobotParamJson(callerParams));
    params = portal::SetFuncParamsValue(params, "LearnURL", base);
    if (params.size() >= 102400) return false;
    return StartClassroom(params);
}

bool BrowseHelpOnline(THelpBuffers& b) {
    std::string mode = basalt::ReadIniValueStr(OrvixCommonIniFile(), "SysCofig", "HelpOnlineMode", "0");
    if (mode == "0") {
        if (!netkit::TimerService(false).initNetServTime(false)) {
            basalt::InfoMsgBox("无法连接服务器，可能网络不通，请设置正确的网络连接。");
            return false;
        }
        std::string base = WebHelpBase();
        if (base.empty()) {
            basalt::InfoMsgBox("无法连接服务器，请求的网址不存在。");
            return false;
        }
        std::string url = base + "?jgdm=" + cnet::JgAreaCode(cnet::CompanyAreaCode()) +
                          "&cplxdm=" + WebEnc(WebProductType()) + "&userId=" + WebEnc(cnet::CompanyValue("QYSBH")) +
                          "&sqrdw=" + WebEnc(cnet::CompanyValue("QYMC")) + "&sqr=" + WebEnc(cnet::UserValue("CZY_MC")) +
                          "&username=" + WebEnc(cnet::UserValue("CZY_DM")) + "&rjdm=" + WebEnc(WebProductList()) +
                          "&client=" + WebClientText();
        std::string agent = cnet::FirstAgentNsrsbh();
        if (!agent.empty()) url += "&dljgdm=" + WebEnc(agent);
        if (basalt::GetAppVerTypeCode() == "50") url += "&zbsrsbh=" + WebEnc(cnet::FirstUserMobile());
        b.url = url;
        b.second.clear();
        WebModalParams(b.params, "802,587");
        return true;
    }
    if (mode == "1") {
        if (basalt::GetSubAppIndividuationParam(WebMicroApp(), "HelpMode", "0") == "1" &&
            IsWorkTime(LearnPageUrl(), cnet::CompanyAreaCode())) {
            std::string p = "act=4;CorvaneClassRoomMutex=" + std::string(kWebClassroomMutex);
            return StartClassroom(portal::SetFuncParamsValue(p, "Title", "在线帮助"));
        }
        if (basalt::ReadIniValueStr(OrvixCommonIniFile(), "SysCofig", "OpenHelpUseShowModal", "1") != "0") {
            std::string base = WebHelpBase();
            if (base.empty()) {
                basalt::InfoMsgBox("无法连接服务器，请求的网址不存在。");
                return false;
            }
            b.url = base + EncipherWebIdentity(GetRobotParamJson(b.params));
            b.second.clear();
            WebModalParams(b.params, "920,556");
            return true;
        }
        bool ok = OpenCustomerService(b.params);
        if (portal::GetFuncParamsValue(b.params, "AntCall") != "1") {
            std::string enter = portal::GetFuncParamsValue(b.params, "EnterType");
            std::string msg = portal::SetFuncParamsValue("", "EnterType", enter.empty() ? "dtDialog" : enter);
            std::string app;
            if (basalt::GetCurSubAppCode(app) && !app.empty()) {
                msg = portal::SetFuncParamsValue(msg, "AppCode", app);
                msg = portal::SetFuncParamsValue(msg, "FunCode", basalt::GetCurFuncCode());
            }
            portal::DLLSendMsgStr(3126, msg);
        }
        return ok;
    }
    if (mode == "2") return StartClassroom(b.params);
    return false;
}

bool TryVmboRun() {
    basalt::WriteLog("begin TVmboHelper.TryVmbo ");
    WebVmbo vmbo;
    auto fn = vmbo.module ? winsys::GetExportAs<WebTryVmboFn>(vmbo.module, "TryVmbo") : nullptr;
    bool ok = false;
    if (!fn) {
        basalt::WriteLog("TVmboHelper.TryVmbo Export function not Found! ");
    } else {
        std::string code = cnet::CompanyValue("QYSBH"), location = WebLocation();
        basalt::WriteLog("TVmboHelper.TryVmbo Call  nsrsbh:[" + code + "], locationCode:[" + location + "]");
        fn(code.c_str(), location.c_str());
        ok = true;
    }
    basalt::WriteLog("end TVmboHelper.TryVmbo");
    return ok;
}

bool VmboVisible(std::string& params) {
    std::string param = "IsTavrin=0";
    if (orvix::ISRunAtTavrin()) param = "IsTavrin=1;TavrinVer=" + GetTavrinVersionText();
    std::string code = cnet::CompanyValue("QYSBH"), location = WebLocation();
    basalt::WriteLog("begin VmboHelper.IsTryVmboVisible  nsrsbh:[" + code + "],locationCode:[" + location +
                     "],Param:[" + param + "]");
    bool visible = false;
    WebVmbo vmbo;
    auto fn = vmbo.module ? winsys::GetExportAs<WebIsTryVmboVisibleFn>(vmbo.module, "IsTryVmboVisible") : nullptr;
    if (fn)
        visible = fn(code.c_str(), location.c_str(), param.c_str());
    else
        basalt::WriteLog("TVmboHelper.IsTryVmboVisible Export function not Found! ");
    params = portal::SetFuncParamsValue(params, "VmboVisible", visible ? "1" : "0");
    basalt::WriteLog("end VmboHelper.IsTryVmboVisible Retun Param:[" + params + "]");
    return visible;
}

}  // namespace keelhub
