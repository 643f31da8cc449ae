// TAppFrameWork: the framework operations of the start-up, the re-login and
// the main window over Basalt's records and value bags and the container.
#include "portal/shell/frame/app_frame_work.h"
#include "portal/shell/frame/container_common.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/notice/bulletin_form.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/db_mysql.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/message_table.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/netkit/proxy_settings.h"
#include "portal/netkit/server_connect.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_host.h"
#include "portal/shell/frame/container_navbar.h"
#include "portal/shell/pubroutines/shell_config.h"

namespace harrowport {

namespace {

void FrameWorkLog(const std::string& text) { winsys::LogLine(winsys::LogLevel::Info, text); }
void FrameWorkErrorLog(const std::string& text) { winsys::LogLine(winsys::LogLevel::Error, text); }

std::string FrameWorkMsg(int msgNo, const std::string& param) {
    if (auto text = basalt::InstalledMessageText(msgNo, param)) return *text;
    return "[" + std::to_string(msgNo) + "]" + param;
}

std::string FrameWorkCompanyValue(const char* key) {
    portal::TDataVO* vo = basalt::GetCompanyInfoVO();
    return vo ? vo->getStringParameter(key, "") : std::string();
}

std::string FrameWorkMainFrameValue(const char* key) {
    portal::TDataVO* vo = basalt::GetMainFrameDataVO();
    return vo ? vo->getStringParameter(key, "") : std::string();
}

// The default connection test: one HTTP request to the server on the port
// with the portal's proxy settings, timed.
bool FrameWorkConnectTest(const std::string& server, const std::string& port, int timeoutMs, int64_t& elapsedMs) {
    netkit::TServerInfo info;
    info.host = server;
    info.port = port;
    info.proxy = netkit::GetProxyInfor("PortalNetWork", "");
    const auto start = std::chrono::steady_clock::now();
    bool ok = false;
    try {
        ok = netkit::TestServerOnce(info, timeoutMs);
    } catch (const std::exception& e) {
        FrameWorkLog(std::string("ChooseFasterServer ") + server + " err :" + e.what());
        ok = false;
    }
    elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    return ok;
}

std::unique_ptr<TAppFrameWork>& FrameWorkSlot() {
    static std::unique_ptr<TAppFrameWork> slot;
    return slot;
}
std::mutex g_frameWorkMutex;

}  // namespace

const std::vector<std::string>& MainFrameKeepList() {
    static const std::vector<std::string> keep = {
        "SysConfig",        "UserConfig",      "UserInfoVO",         "CompanyInfoVO",     "DLCS_MHJKSXJY",
        "serverTime",       "TARGET_IP_ADDRESS", "DLCS_UpdateProduct", "RestoreParam",    "DLCS_ALLAppCodeLst",
        "LoginDateTime",    "DLCS_ALLSubAppPathLst", "DLCS_Token",     "DLCS_ChannelId",    "CORVANEAGENTOBJ",
        "_CACommonCheck",   "onLineLoinQyList", "onLineLoinQyCount", "LoginMode",         "AuthLoginCZY",
        "AgentStylecode",   "DLCS_SyncTavrin", "DLCS_silence",       "DLCS_hosthandle",   "DLCS_apphandle",
        "SMXXAccount",      "SMXXPWD",         "DLCS_ZCCPBM",        "DLCS_CustomSkin"};
    return keep;
}

bool SplitDefaultView(const std::string& text, std::string& appCode, std::string& viewId) {
    const size_t hash = text.find('#');
    if (hash == std::string::npos) {
        appCode.clear();
        viewId = winsys::Trim(text);
    } else {
        appCode = winsys::Trim(text.substr(0, hash));
        viewId = winsys::Trim(text.substr(hash + 1));
    }
    if (viewId.empty()) appCode.clear();
    return !viewId.empty();
}

bool TAppFrameWork::InitMainFrame(IMainFrameWindow* mainFrame, bool firstStart, std::string& error) {
    (void)firstStart;
    error.clear();
    // The banner and the menu bar come from the supplying application's view
    // models; a missing model leaves the window's defaults (logged there).
    LoadAppNavBarView();
    LoadAppMenuBarView();
    mainFrame_ = mainFrame;
    basalt::SetMainFrameHandle(mainFrame ? mainFrame->Handle() : 0);
    RefreshStatusBar();
    const bool silent = IsSilenceMode ? IsSilenceMode() : FrameWorkMainFrameValue("DLCS_silence") == "1";
    if (mainFrame && !silent) mainFrame->ShowMainFrame();
    return true;
}

bool TAppFrameWork::LoadMainDBConnect(std::string& error) {
    basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
    if (!main) {
        error = FrameWorkMsg(101011, "70017005");
        FrameWorkErrorLog(error);
        return false;
    }
    TAppContainer& container = GetAppContainer();
    std::string reason;
    bool ok = !container.AppConnections(main->appCode).empty();
    if (!ok) reason = "没有配置主系统数据库连接";
    else ok = container.OpenAppConnections(main->appCode, reason);
    // A server that cannot be reached: the clerk tries again, mends its
    // settings, or takes this computer's own database again.
    auto onServer = [&] {
        for (const auto& c : container.AppConnections(main->appCode))
            if (basalt::IsServerDBKind(c.kind)) return true;
        return false;
    };
    // The question is about the portal's database: the connection's own
    // name before the reason is for the log.
    auto asked = [&] {
        for (const auto& c : container.AppConnections(main->appCode))
            if (reason.rfind(c.name + ": ", 0) == 0) return reason.substr(c.name.size() + 2);
        return reason;
    };
    while (!ok && onServer() && MendServerConnection && MendServerConnection(asked())) {
        ok = container.ReloadAppDbConfig(main->appCode, reason) && container.OpenAppConnections(main->appCode, reason);
    }
    if (!ok) {
        error = "[70017007]主系统数据库连接时出错，返回：\r\n[" + reason + "]";
        FrameWorkErrorLog(error);
        return false;
    }
    return true;
}

bool TAppFrameWork::LoadMessagesProc(std::string& error, const std::vector<std::string>* codes) {
    std::vector<std::string> list;
    if (codes) {
        list = *codes;
    } else {
        list = basalt::GetALLSubAppCodeList();
        if (const basalt::SubAppInfo* main = basalt::GetMainFrameInfo()) list.push_back(main->appCode);
    }
    TAppContainer& container = GetAppContainer();
    for (const std::string& code : list) {
        const std::string name = container.AppMessageConfig(code);
        if (winsys::Trim(name).empty()) continue;
        const std::string file = winsys::ToNativePath(basalt::GetSubAppPath(code) + name);
        if (!winsys::FileExists(file)) continue;
        // The file is checked here; Basalt's message service reads the texts.
        basalt::TMessageTable table;
        std::string reason;
        if (!table.LoadFromFile(file, reason)) {
            error = "[70017009]装载错误信息时出错，返回：[子系统编号：" + code + " : " + reason + "]";
            FrameWorkErrorLog(error);
            return false;
        }
    }
    return true;
}

namespace {

// Opens a default view text ("app#view" or "view"): a view ID that names an
// application enters that application; otherwise the child view opens, of
// the text's application or else of ownApp. False when nothing opened.
bool FrameWorkOpenDefaultView(TAppFrameWork& fw, const std::string& text, const std::string& ownApp) {
    std::string app, view;
    if (!SplitDefaultView(text, app, view)) return false;
    TAppContainer& c = GetAppContainer();
    if (c.GetSubAppInfo(view)) {
        bool entered = false;
        c.EnterBusinessSystem(view, entered, false);
        if (entered) {
            std::string caption;
            fw.SetMenuCaptionForApp(view, caption);
        }
        return entered;
    }
    std::string params;
    bool switched = false;
    c.SwitchChildView(app.empty() ? ownApp : app, view, params, switched);
    return switched;
}

// The sub-application's [MainView] settings over its main-view entity.
void FrameWorkApplyMainViewConfig(TAppViewEntity& e, const std::string& appCode) {
    winsys::IniFile ini(basalt::GetSubAppSysConfigFile(appCode));
    const std::string showName = ini.ReadString("MainView", "ShowIntfName", "");
    if (!showName.empty()) e.ShowExportName = showName;
    e.MenubarVisible = e.MenubarVisible || ini.ReadString("MainView", "MenubarVisible", "0") == "1";
    e.NavToolBarVisible = e.NavToolBarVisible && ini.ReadString("MainView", "NavToolBarVisible", "1") == "1";
    e.ToolbarVisible = e.ToolbarVisible || ini.ReadString("MainView", "ToolBarVisible", "0") == "1";
    const std::string caption = ini.ReadString("MainView", "MenuBarCaptin", "");
    if (!caption.empty()) e.MenuBarCaption = caption;
    const std::string display = ini.ReadString("MainView", "DisplayType", "");
    if (!display.empty()) e.DisplayType = winsys::SameText(display, "WEB") ? 0 : 1;
}

}  // namespace

void TAppFrameWork::LoadDefaultSubApp(const std::string& appCode) {
    basalt::SplashStatus("正在加载页面，请稍候 ...");
    std::string code = appCode;
    if (code.empty() && basalt::GetMainFrameInfo()) code = basalt::GetMainFrameInfo()->appCode;
    // The post-show step keeps the window from closing while this runs.
    try {
        TAppContainer& c = GetAppContainer();
        TAppViewEntity* entity = c.GetMainAppViewEntity(code, true);
        if (entity && !entity->DefaultChildViewID.empty()) {
            FrameWorkOpenDefaultView(*this, entity->DefaultChildViewID, code);
        } else {
            if (entity) FrameWorkApplyMainViewConfig(*entity, code);
            std::string error;
            // Entering loads the application's modules and views first.
            if (!c.CanEnterSubApp(code) || !c.LoadSubAppSystem(code, error, false)) {
                basalt::SetCurSubAppCode("");
                c.CurSubAppView = nullptr;
                if (!winsys::Trim(error).empty()) {
                    basalt::InfoMsgBox(error);
                    FrameWorkErrorLog("[70017014]容器启动过程中启动默子系统时出错，返回：[" + error + "]！");
                }
            } else {
                // The first portal's [individuation] DefaultViewID (the micro
                // portal, the default one, the posture portal), else the
                // entity's own default child view.
                std::string text, owner = code;
                for (const std::string& portal : PortalLookupCodes()) {
                    std::string a, v;
                    const std::string own = basalt::GetSubAppIndividuationParam(portal, "DefaultViewID", "");
                    if (SplitDefaultView(own, a, v)) {
                        text = own;
                        owner = portal;
                        break;
                    }
                }
                if (text.empty() && entity) text = entity->DefaultChildViewID;
                if (!text.empty()) FrameWorkOpenDefaultView(*this, text, owner);
            }
        }
    } catch (const std::exception& e) {
        FrameWorkErrorLog(std::string("LoadDefaultSubApp Err:") + e.what());
    }
    basalt::CloseSplash();
}

void TAppFrameWork::SetMenuCaptionForApp(const std::string& appCode, std::string& caption) {
    if (appCode.empty()) return;
    // The left menu bar takes the title of the application's own channel: the
    // caption its main view names, else the channel button's title.
    const TContainerHost& host = ContainerHost();
    if (host.channelItems && host.setMenuBarTitle) {
        for (const auto& item : host.channelItems()) {
            int appType = -1, execMode = -1;
            std::string code;
            if (!item || !item->ExecTarget(appType, code, execMode) || appType != 0 || execMode != 0 ||
                !winsys::SameText(code, appCode))
                continue;
            const std::string params = item->Params();
            if (!portal::GetFuncParamsValue(params, "childViewID").empty()) continue;
            const TAppViewEntity* view = GetAppContainer().GetMainAppViewEntity(appCode, false);
            if (view && !view->MenuBarCaption.empty()) {
                host.setMenuBarTitle(view->MenuBarCaption, -1);
            } else {
                host.setMenuBarTitle(item->Caption(),
                                     cntr::MenuTitleMargin(portal::GetFuncParamsValue(params, "MenuBarTitleLeftMargin")));
            }
        }
    }
    if (host.menuBarTitle) caption = host.menuBarTitle();
    for (auto& [code, text] : captions_) {
        if (winsys::SameText(code, appCode)) {
            text = caption;
            return;
        }
    }
    captions_.emplace_back(appCode, caption);
}

std::string TAppFrameWork::MenuCaption(const std::string& appCode) const {
    for (const auto& [code, text] : captions_)
        if (winsys::SameText(code, appCode)) return text;
    return {};
}

void TAppFrameWork::RefreshStatusBar() {
    std::string s = orvix::GetSysConfigParam("StatusBar", "NetStatusPromt2", "");
    if (!s.empty()) s += " | ";
    if (basalt::GetgbAgencyVerExist()) s += "当前登录代理机构：" + basalt::GetgsAgencyInfo() + " | ";
    const std::string qymc = FrameWorkCompanyValue("QYMC"), qysbh = FrameWorkCompanyValue("QYSBH"), shxydm = FrameWorkCompanyValue("SHXYDM");
    std::string c;
    if (orvix::GetIndividuationValue("isShowSHXYDM", "0") != "0") {
        c = qymc + "（" + (shxydm.empty() ? qysbh : shxydm) + "）";
    } else {
        c = qymc.empty() ? qysbh : qymc + "[" + qysbh + "]";
    }
    ShowCompanyName(c);
    if (mainFrame_) mainFrame_->SetAppStatusBarText(s + orvix::GetSysConfigParam("StatusBar", "CompanyStatusPromt", "") + c);
}

void TAppFrameWork::ShowCompanyName(const std::string& text) {
    if (!mainFrame_) return;
    const std::string op = FrameWorkMainFrameValue("AuthLoginCZY");
    mainFrame_->SetBottomCompanyText("");
    mainFrame_->SetBannerCompanyText("");
    if (orvix::GetSysConfigParam("StatusBar", "CompanyNamePos", "bottom") != "bottom") {
        mainFrame_->SetFootLogoVisible(false);
        mainFrame_->SetBannerCompanyText(text);
    } else {
        mainFrame_->SetFootLogoVisible(true);
        std::string bottom;
        if (orvix::GetFrameAppCode() == "A01") {
            bottom = op.empty() ? "当前操作企业：" + text : "当前操作企业：" + text + "，操作员：" + op;
        } else {
            bottom = op.empty() ? text : text + "  用户[" + op + "]";
        }
        mainFrame_->SetBottomCompanyText(bottom);
    }
    mainFrame_->SetBannerCompany(FrameWorkCompanyValue("QYMC"), FrameWorkCompanyValue("HYMC"));
}

bool TAppFrameWork::ResetMainFrameContext(std::string& error) {
    error = FrameWorkMsg(101038, "70017020");
    // Nothing of the old session stays current: its views go with the login.
    basalt::SetCurFuncCode("");
    GetAppContainer().CurSubAppView = nullptr;
    basalt::SetCurSubAppCode("");
    if (portal::TDataVO* vo = basalt::GetMainFrameDataVO()) {
        const auto& keep = MainFrameKeepList();
        for (int i = vo->getCount() - 1; i >= 0; --i) {
            const std::string name = vo->GetParamName(i);
            if (std::find(keep.begin(), keep.end(), name) == keep.end()) vo->delParameter(name);
        }
    }
    return true;
}

void TAppFrameWork::CloseMainFrameQuietly() {
    try {
        if (mainFrame_) mainFrame_->CloseMainFrame(true);
    } catch (const std::exception& e) {
        FrameWorkLog(std::string("CloseMainFrameQuietly err :") + e.what());
    }
}

void TAppFrameWork::GetAreaCode(std::string& areaCode) {
    const std::string zone = FrameWorkCompanyValue("ZONECODE");
    areaCode = zone.empty() ? std::string() : zone.substr(1);
    if (areaCode.empty()) areaCode = FrameWorkCompanyValue("XZQHDM");
    if (areaCode.empty()) areaCode = orvix::GetOrvixStaticParam("AreaCode", "");
}

void TAppFrameWork::WriteProductInfo() {
    WriteCookieIniValue("AppInfo", "PortalProductCode", orvix::GetBaseAppProductCode());
    WriteCookieIniValue("AppInfo", "gdsVer", std::to_string(GetAppContainer().FrameInnerVer));
}

void TAppFrameWork::ShowIndustry() {
    if (mainFrame_) mainFrame_->SetIndustryText(FrameWorkCompanyValue("HYMC"));
}

bool TAppFrameWork::ImportBulletinToForm(std::string& error) {
    if (!bulletinCalls_.import) {
        error = "公告组件未提供";
        return false;
    }
    return bulletinCalls_.import(GetBulletinForm(), error);
}

void TAppFrameWork::PopupNewBulletins(IMainFrameWindow* mainFrame, std::string& error) {
    if (basalt::GetSubAppUserConfigParam(basalt::GetMainFrameInfo() ? basalt::GetMainFrameInfo()->appCode : "",
                                         "RunParameter", "AffichePopupNewRec", "") == "1")
        ShowBulletinForm(mainFrame, error, true);
}

bool TAppFrameWork::ShowBulletinForm(IMainFrameWindow* mainFrame, std::string& error, bool onlyNew) {
    if (!bulletinCalls_.popup) {
        error = "公告组件未提供";
        FrameWorkLog("ShowBulletinForm: " + error);
        return false;
    }
    Tfrm_bulletin* form = GetBulletinForm();
    if (auto* window = dynamic_cast<Tfrm_MainFrame*>(mainFrame)) form->SetDockTarget(window, window->pnlAppEdge);
    form->FloatOverMainWindow();
    if (!bulletinCalls_.popup(form, error, onlyNew)) {
        FrameWorkLog("ShowBulletinForm: " + error);
        return false;
    }
    form->show();
    form->raise();
    return true;
}

void TAppFrameWork::AlignBulletinForm() {
    if (BulletinFormExists()) GetBulletinForm()->DockOverAppEdge();
}

void TAppFrameWork::ChooseFasterServer(const std::string& first, const std::string& second, std::string& chosen) {
    chosen = first;
    const TConnectTest& test = connectTest_ ? connectTest_ : TConnectTest(FrameWorkConnectTest);
    int64_t t1 = -1, t2 = -1;
    if (!test(first, "80", 4000, t1)) t1 = -1;
    if (!test(second, "80", 4000, t2)) t2 = -1;
    if ((t1 < 0 && t2 >= 0) || (t1 >= 0 && t2 >= 0 && t2 < t1)) chosen = second;
}

TAppFrameWork& GetAppFrameWork() {
    std::lock_guard<std::mutex> lk(g_frameWorkMutex);
    auto& slot = FrameWorkSlot();
    if (!slot) slot = std::make_unique<TAppFrameWork>();
    return *slot;
}

void FreeAppFrameWork() {
    std::lock_guard<std::mutex> lk(g_frameWorkMutex);
    FrameWorkSlot().reset();
}

}  // namespace harrowport
