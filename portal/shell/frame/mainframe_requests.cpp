// Function execution, start parameters, relocation and the company change
// and log-out requests of the main window: parameter texts turned into calls
// of the container's execution by function code and of the re-login.
#include <QApplication>
#include <QDialog>
#include <QWidget>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/winsys/text.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_host.h"
#include "portal/shell/frame/container_menu_select.h"
#include "portal/shell/frame/mainframe_env_update.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/pubroutines/shell_config.h"
#include "portal/shell/pubroutines/shell_log.h"
#include "portal/shell/pubroutines/usage_records.h"

namespace harrowport {

namespace {

std::string ReqValue(const std::string& text, const char* key) { return portal::GetFuncParamsValue(text, key); }

// A whole decimal number; anything else counts as 0.
int ReqInt(const std::string& s) {
    try {
        size_t used = 0;
        const int v = std::stoi(s, &used);
        return used == s.size() ? v : 0;
    } catch (...) {
        return 0;
    }
}

// The banner shows the channel of the function that ran as the current one.
void ReqSelectChannel(const std::string& appCode, const std::string& funcCode) {
    const TContainerHost& host = ContainerHost();
    if (host.selectChannel) host.selectChannel(appCode, funcCode);
    else LogDebugText("DoExecuteFuncEx: 主窗口未提供频道栏[" + appCode + "/" + funcCode + "]");
}

// The container's execution by function code; -1 with a log line while the
// container has not installed it.
// After a request ran its function: with "MenuSelect=1" the function's
// left-menu item becomes the selected one.
void ReqSelectMenuItem(const std::string& menuSelect, const std::string& funcCode) {
    if (menuSelect != "1") return;
    const TMainFrameMenuHooks hooks = GetMainFrameMenuHooks();
    if (hooks.selectMenuItem) hooks.selectMenuItem(funcCode);
    else LogDebugText("SelectMenuItemByFuncCode[" + funcCode + "]: 主窗口未提供左侧菜单");
}

int ReqExecuteFunc(const std::string& appCode, const std::string& funcCode, std::string& text) {
    const TViewHostCallbacks& cb = GetViewHostCallbacks();
    if (!cb.executeFuncCode) {
        LogDebugText("执行功能点[" + appCode + "/" + funcCode + "]：容器未提供按功能代码执行");
        return -1;
    }
    return cb.executeFuncCode(funcCode, text);
}

// Runs the function a link names through the runtime's function runner (the
// container); a function the installation does not have is said so rather
// than passed over.
void ReqRunLinkFunction(const std::string& funcCode, const std::string& caption) {
    const TViewHostCallbacks& cb = GetViewHostCallbacks();
    if (funcCode.empty() || !cb.knowsFuncCode || !cb.knowsFuncCode(funcCode)) {
        LogDebugText("链接[" + caption + "]的功能点[" + funcCode + "]未安装");
        basalt::InfoMsgBox("本安装尚未提供「" + caption + "」功能。");
        return;
    }
    portal::TParamsBuffer buffer("", portal::kExportBufferSize);
    if (!basalt::ExecuteFunc(nullptr, funcCode, buffer.Data(), buffer.Size())) {
        const std::string msg = ReqValue(buffer.Text(), "ExecuteMsg");
        if (!msg.empty()) basalt::InfoMsgBox(msg);
    }
}

// The function a menu path leads to, through the container; the request as
// received is kept as the application's "MenuParams" first. -1 with a log
// line while the container has not installed it.
int ReqRunMenuPath(const std::string& appCode, const std::string& funcCode, std::string& text,
                   const std::string& received, const std::string& menuPath) {
    if (basalt::SubAppInfo* info = basalt::GetpSubAppInfo(appCode)) info->dataVO->setStringParameter("MenuParams", received);
    const TViewHostCallbacks& cb = GetViewHostCallbacks();
    if (!cb.runMenuPath) {
        LogDebugText("按菜单路径执行[" + menuPath + "]：容器未提供");
        return -1;
    }
    return cb.runMenuPath(appCode, funcCode, text, menuPath);
}

}  // namespace

void Tfrm_MainFrame::ShowAppHelp() {
    ReqRunLinkFunction(orvix::GetSysConfigParam("NameConfig", "FuncAppHelpCode", ""), "帮助");
}

void Tfrm_MainFrame::ShowAppAbout() {
    ReqRunLinkFunction(orvix::GetSysConfigParam("NameConfig", "FuncAppAboutCode", ""), "关于");
}

void Tfrm_MainFrame::lblRegClick() { ReqRunLinkFunction("01004-02-13", lblReg->text().toStdString()); }

void Tfrm_MainFrame::M_ExitClick() { CloseMainFrame(false); }

int Tfrm_MainFrame::DoExecuteFuncEx(const std::string& request) {
    int status = -1;
    std::string text = request;
    try {
        const std::string appCode = ReqValue(text, "AppCode"), funCode = ReqValue(text, "FunCode");
        const std::string lookForPath = ReqValue(text, "lookForPath"), menuPath = ReqValue(text, "menuPath");
        if (ReqValue(text, "emView") == "1") {
            const TViewHostCallbacks& cb = GetViewHostCallbacks();
            if (cb.switchChannelView) status = cb.switchChannelView(appCode, text);
            else LogDebugText("DoExecuteFuncEx: 容器未提供视图切换[" + appCode + "]");
        } else if (lookForPath.empty() || menuPath.empty()) {
            status = ReqExecuteFunc(appCode, funCode, text);
            if (status == 0 && ReqValue(text, "NeedSelNavbar") == "1") ReqSelectChannel(appCode, funCode);
            else if (status == 0) ReqSelectMenuItem(ReqValue(text, "MenuSelect"), funCode);
        } else if (lookForPath == "1") {
            status = ReqRunMenuPath(appCode, funCode, text, request, menuPath);
            if (status == 0 && ReqValue(request, "NeedSelNavbar") != "0") ReqSelectChannel(appCode, funCode);
        }
        const std::string uuid = ReqValue(request, "innnerMsgParamUUID");
        if (!uuid.empty()) basalt::GetUserInfoVO()->setStringParameter(uuid, text);
    } catch (const std::exception& e) {
        LogDebugText("DoExecuteFuncEx Param:" + request + ", Err :" + e.what() + " :");
        status = -1;
    }
    SyncClientBorder();
    return status;
}

void Tfrm_MainFrame::ExecuteStartParams(const std::string& given) {
    std::string text = given;
    std::string appCode, funcCode, lookForPath, menuPath;
    // Mode "2": the text is a whole execution property (application, event,
    // kind and mode), run as a menu selection would run it.
    bool asExecProps = false;
    if (!ReqValue(text, "OpenInOrvixMode").empty()) {
        appCode = ReqValue(text, "AppCode");
        funcCode = ReqValue(text, "FuncCode");
        lookForPath = ReqValue(text, "lookForPath");
        if (lookForPath == "1") menuPath = ReqValue(text, "menuPath");
        else asExecProps = ReqValue(text, "OpenInOrvixMode") == "2";
        text = portal::SetFuncParamsValue(text, "treefunccode", funcCode);
    } else if (portal::TDataVO* vo = basalt::GetMainFrameDataVO()) {
        appCode = vo->getStringParameter("DLCS_Appcode", "");
        funcCode = vo->getStringParameter("DLCS_funcode", "");
        if (funcCode.empty()) funcCode = vo->getStringParameter("DLCS_funccode", "");
        lookForPath = vo->getStringParameter("DLCS_lookForPath", "");
        menuPath = vo->getStringParameter("DLCS_menuPath", "");
    }
    if (funcCode.empty() && appCode.empty() && !asExecProps) return;
    if (asExecProps) {
        TContainerExecProps props;
        props.AppCode = ReqValue(text, "appcode");
        props.AppType = static_cast<uint8_t>(ReqInt(ReqValue(text, "AppType")));
        props.ExecMode = static_cast<uint8_t>(ReqInt(ReqValue(text, "ExecMode")));
        props.Params = text;
        (void)SubAppMenuSelect(props);
    } else if (lookForPath.empty() || menuPath.empty()) ReqExecuteFunc(appCode, funcCode, text);
    else if (lookForPath == "1") ReqRunMenuPath(appCode, funcCode, text, text, menuPath);
}

void Tfrm_MainFrame::LocateOperatorAction(const std::string& text) {
    // A form waiting for the clerk is cancelled first; the relocation runs
    // once it has closed (message 3022 takes it up from the queue).
    if (QWidget* modal = QApplication::activeModalWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
        else modal->close();
        queuedLocates_.push_back(text);
        winsys::PostMessage(handle_, 3022, 0, 0);
        return;
    }
    portal::TDataVO* vo = basalt::GetMainFrameDataVO();
    const std::string userTypeBefore = vo ? vo->getStringParameter("DLCS_AppUserType", "") : std::string();
    if (vo) {
        vo->delParameter("DLCS_apphandle");
        vo->delParameter("DLCS_hosthandle");
        // The start parameters again, then each name=value item of the text,
        // as DLCS_ values: a handle the text does not name is the launcher's
        // from the command line.
        LoadDLCSParams(text, false);
        const std::string appHandle = vo->getStringParameter("DLCS_apphandle", "");
        const TMainFrameRequests& requests = GetMainFrameRequests();
        if (!appHandle.empty() && requests.shareAppHandle) requests.shareAppHandle(appHandle);
    }
    LaunchAppHandle = ReqInt(ReqValue(text, "appHandle"));
    LaunchHostHandle = ReqInt(ReqValue(text, "hostHandle"));
    const bool force = vo && vo->getStringParameter("DLCS_AppUserType", "") != userTypeBefore;
    std::string qysbh = ReqValue(text, "QYSBH");
    if (!qysbh.empty()) {
        const TMainFrameRequests& requests = GetMainFrameRequests();
        // A company this installation does not have yet is added first.
        if (requests.companyIdOf && requests.addCompanyForLocate && requests.companyIdOf(qysbh).empty()) {
            basalt::SplashStatus("正在添加企业，请稍候。");
            std::string answer;
            const bool added = requests.addCompanyForLocate(answer);
            basalt::CloseSplash();
            if (!added) {
                if (!answer.empty()) basalt::InfoMsgBox(answer);
                return;
            }
            const std::string real = ReqValue(answer, "RealNsrsbh");
            if (!real.empty()) qysbh = real;
        }
        CloseTabsExcept({});
        const std::string current = basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", "");
        const bool known = !requests.companyIdOf || !requests.companyIdOf(qysbh).empty();
        if ((qysbh != current && known) || force) {
            std::string request = portal::SetFuncParamsValue({}, "pamQysbh", qysbh);
            request = portal::SetFuncParamsValue(request, "inParam", text);
            if (force) request = portal::SetFuncParamsValue(request, "NeedForceReInit", "1");
            if (!AppChangeCompany(request)) LogDebugText("[Tfrm_MainFrame.LocateOperatorAction]切换企业错误...");
            return;
        }
    }
    CloseTabsExcept({});
    DoLocateOperation(text);
}

void Tfrm_MainFrame::RunQueuedLocate() {
    if (queuedLocates_.empty()) return;
    const std::string text = queuedLocates_.front();
    queuedLocates_.erase(queuedLocates_.begin());
    LocateOperatorAction(text);
}

void Tfrm_MainFrame::DoLocateOperation(const std::string& given) {
    std::string text = given;
    const std::string appCode = ReqValue(text, "Appcode");
    std::string funcCode = ReqValue(text, "funcode");
    if (funcCode.empty()) funcCode = ReqValue(text, "funccode");
    if (funcCode.empty() && appCode.empty()) return;
    BringShellToFront();
    const std::string lookForPath = ReqValue(text, "lookForPath"), menuPath = ReqValue(text, "menuPath");
    if (lookForPath.empty() || menuPath.empty()) {
        if (ReqExecuteFunc(appCode, funcCode, text) == 0) ReqSelectMenuItem(ReqValue(text, "MenuSelect"), funcCode);
    } else if (lookForPath == "1") {
        // A path of one step (a channel only) starts from no business tab.
        if (menuPath.find('|') == std::string::npos) CloseTabsExcept({});
        ReqRunMenuPath(appCode, funcCode, text, text, menuPath);
    }
}

void Tfrm_MainFrame::BringShellToFront() {
    portal::TDataVO* vo = basalt::GetMainFrameDataVO();
    if (LaunchAppHandle && vo && vo->getStringParameter("DLCS_silence", "") == "1")
        winsys::PostMessage(static_cast<winsys::HWND>(LaunchAppHandle), 3328, handle_, 0);
    BringToFront();
}

bool Tfrm_MainFrame::AppChangeCompany(const std::string& given) {
    LogDebugText("DoChangeCompAction begin..");
    LogDebugText("DoChangeCompAction inParams:" + given);
    // No company change while a menu action or another change runs: the
    // clerk is told the system is busy and everything stays as it was.
    TAppContainer& container = GetAppContainer();
    if (!container.TryEnterBusy()) return false;
    bool result = false;
    bool reLoggedIn = false;
    std::string request = given;
    try {
        LogDebugText("DoChangeCompAction step2");
        EndAllUsage();
        const bool force = ReqValue(request, "NeedForceReInit") == "1";
        const std::string current = basalt::GetCompanyInfoVO()->getStringParameter("QYSBH", "");
        const std::string target = ReqValue(request, "pamQysbh");
        if (!force && !current.empty() && !target.empty() && target == current) {
            result = true;
        } else {
            const TMainFrameRequests& r = GetMainFrameRequests();
            if (!r.reLogin) {
                LogDebugText("[Tfrm_MainFrame.AppChangeCompany]程序未提供重新登录服务");
            } else if (r.reLogin(request, false, force, false)) {
                reLoggedIn = true;
                // The message centre forgets the unread states of the old company.
                RunMessageLink(TMessageLinkMoment::CompanyChanged, {});
                if (r.syncCompanyToCommon) r.syncCompanyToCommon();
                else LogDebugText("SyncCurCompanyToQoxCommon: 程序未提供");
                result = true;
                LogDebugText("DoChangeCompAction step3");
            }
        }
    } catch (const std::exception& e) {
        LogDebugText(std::string("[Tfrm_MainFrame.AppChangeCompany]") + e.what());
        result = false;
    }
    LogDebugText("DoChangeCompAction end");
    container.LeaveBusy();
    // The re-login leaves the time the switch took in the request.
    if (reLoggedIn) GatherOrvixPortalSwtichCompany(winsys::StrToInt64Def(ReqValue(request, "LogOutSystemTime"), 0));
    return result;
}

void Tfrm_MainFrame::ChangeCompany() {
    if (LeftMenuEnabled) AppChangeCompany({});
}

void Tfrm_MainFrame::Logout() {
    const TMainFrameRequests& r = GetMainFrameRequests();
    // The products in use end before the next login opens its own.
    EndAllUsage();
    ResetBaseUsageFlag();
    std::string request;
    if (r.reLogin) r.reLogin(request, true, false, true);
    else LogDebugText("[Tfrm_MainFrame.Logout]程序未提供重新登录服务");
}

void Tfrm_MainFrame::ExecuteCommand(const std::string& name) {
    const auto b = name.find_first_not_of(" \t");
    const std::string n = b == std::string::npos ? std::string() : name.substr(b, name.find_last_not_of(" \t") - b + 1);
    if (n == "AppExit") CloseMainFrame(false);
    else if (n == "AppLogout") Logout();
    else if (n == "AppChangeCompany") ChangeCompany();
}

}  // namespace harrowport
