// Function execution by code: the function's application is found, loaded
// and may be entered; its view is activated (init and show exports); then the
// function's export runs in the host form. Also the views table and the
// main window's hooks on it.
#include "portal/shell/frame/container_exec.h"

#include <QVariant>
#include <QWidget>
#include <cstring>

#include "contracts/portal/view_module_exports.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/function_rights.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_funcs.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_common.h"
#include "portal/shell/frame/container_host.h"
#include "portal/shell/frame/container_menu_select.h"
#include "portal/shell/frame/container_version.h"
#include "portal/shell/frame/container_views.h"
#include "portal/shell/nav/nav_menu_model.h"
#include "portal/shell/pages/view_host.h"

namespace harrowport {

namespace {

// Sizes of ExecuteFuncA's buffers.
constexpr size_t kExecUrlBufferSize = 524288;
constexpr size_t kExecParamsBufferSize = 5242880;
constexpr size_t kExecInPlaceBufferSize = 524288;

TContainerHost& ExecHostSlot() {
    static TContainerHost host;
    return host;
}
bool g_execHostInstalled = false;

// The main window's view tabs use "appCode|viewId" where the container's
// keys use "appCode-viewId".
std::string ExecTabCode(const std::string& key) {
    const size_t dash = key.find('-');
    return dash == std::string::npos ? key : key.substr(0, dash) + "|" + key.substr(dash + 1);
}

// The routines over the main window's hosted-view area and the program's
// web show export; each fails with the reason while they are missing.
const TContainerHost& ExecViewHostAdapter() {
    static const TContainerHost adapter = [] {
        TContainerHost h;
        h.addViewTab = [](const std::string& key, const std::string& caption, QWidget* form, winsys::HWND) {
            std::string error;
            if (AddViewTab(ExecTabCode(key), form, caption, error)) return true;
            cntr::ErrorLog("CallDisplayView " + key + ": " + error);
            return false;
        };
        h.addFuncFormTab = [](const std::string& code, const std::string& caption, QWidget* form, winsys::HWND) {
            std::string error;
            if (AddFuncFormTab(code, form, caption, error)) return true;
            cntr::ErrorLog("CallFuncForm " + code + ": " + error);
            return false;
        };
        // A function's tab carries its code; a view's the application and the view id.
        h.activateFormTab = [](const std::string& key, winsys::HWND) {
            std::string error;
            return ActivateViewTab(key, error) || ActivateViewTab(ExecTabCode(key), error);
        };
        h.closeAllFormTabs = [] {
            std::string error;
            CloseAllViewTabs(error);
        };
        h.tabCount = [] { return GetViewHost() ? GetViewHost()->TabCount() : 0; };
        h.activeTabKey = [] { return GetViewHost() ? GetViewHost()->CurFuncCode() : std::string(); };
        h.openWebPage = [](const std::string& url, const std::string& funcNames, std::string& params, bool) {
            using WebShowFn = void* (*)(void*, const char*, const char*, intptr_t, const char*);
            auto show = winsys::GetExportAs<WebShowFn>(winsys::ProgramModule(), "ModuleWebShowProc");
            if (!show) {
                cntr::ErrorLog("打开网页失败：程序未提供 ModuleWebShowProc。" + url);
                return false;
            }
            show(FindWidgetOfHandle(GetFrmViewHandle()), url.c_str(), funcNames.c_str(), 0, params.c_str());
            return true;
        };
        return h;
    }();
    return adapter;
}

std::string ExecFlag(bool b) { return b ? "-1" : "0"; }

bool ExecIsNonFunction(const std::string& code) {
    return winsys::FindText(code, kConstNonFunctionMenuCode) != std::string::npos;
}

// Items of the answer set into the caller's parameter string.
std::string ExecMergeParams(const std::string& params, const std::string& answer) {
    std::string out = params;
    for (const std::string& item : winsys::Split(answer, ';', false)) {
        const size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        out = portal::SetFuncParamsValue(out, item.substr(0, eq), portal::DecodeFuncParamsValue(item.substr(eq + 1)));
    }
    return out;
}

// A module by the name the user knows.
std::string ExecModuleName(const TSubAppModuleInfo& m) { return m.ModuleName.empty() ? m.ModuleCode : m.ModuleName; }

// The function's module, loaded; null with the reason under "ExecuteMsg".
TSubAppModuleInfo* ExecLoadFuncModule(const TFuncConfig& f, std::string& params) {
    TAppContainer& c = GetAppContainer();
    TSubAppModuleInfo* m = c.GetSubAppMoudle(f.ModuleCode);
    if (!m) {
        params = portal::SetFuncParamsValue(params, "ExecuteMsg", "功能点[" + f.Code + "]的模块[" + f.ModuleCode + "]未找到");
        return nullptr;
    }
    if (!m->Loaded) {
        // A module this installation does not have is told by the names the
        // user knows, not by its path.
        // The record names the file as Windows does ("X.dll" for X.so).
        if (winsys::FindModuleFile(winsys::ToNativePath(m->DllPath)).empty()) {
            params = portal::SetFuncParamsValue(params, "ExecuteMsg",
                                                cntr::ModuleUnusableText(f.Display, ExecModuleName(*m),
                                                                         cntr::TModuleUnusable::NotInstalled));
            cntr::ErrorLog("功能点[" + f.Code + "]的模块文件不存在：" + m->DllPath);
            return nullptr;
        }
        std::string error;
        m->ModuleHandle = winsys::LoadModule(winsys::ToNativePath(m->DllPath), &error);
        m->Loaded = m->ModuleHandle != nullptr;
        if (!m->Loaded) {
            params = portal::SetFuncParamsValue(params, "ExecuteMsg", error);
            return nullptr;
        }
    }
    return m;
}

// The runtime's execution of a function: the export named by FUNC_NAME of
// the function's module, with the three buffers.
bool ExecuteFuncA(const TFuncConfig& f, std::string& url, std::string& second, std::string& params,
                  size_t paramsMin) {
    TSubAppModuleInfo* m = ExecLoadFuncModule(f, params);
    if (!m) return false;
    auto fn = winsys::GetExportAs<portal::TViewFuncProc>(m->ModuleHandle, f.FuncName.c_str());
    if (!fn) {
        cntr::ErrorLog("功能点[" + f.Code + "]的模块未提供例程：" + f.FuncName);
        params = portal::SetFuncParamsValue(
            params, "ExecuteMsg",
            cntr::ModuleUnusableText(f.Display, ExecModuleName(*m), cntr::TModuleUnusable::NoRoutine));
        return false;
    }
    portal::TParamsBuffer urlBuf("", kExecUrlBufferSize), secondBuf("", kExecUrlBufferSize);
    // The parameter buffer always holds the whole text and its zero; a text
    // that needs more than the default size gets room for the answer too.
    constexpr size_t kAnswerRoom = 65536;
    portal::TParamsBuffer paramsBuf(params, params.size() + 1 <= paramsMin ? paramsMin
                                                                           : params.size() + 1 + kAnswerRoom);
    if (!urlBuf.Data() || !secondBuf.Data() || !paramsBuf.Data()) return false;
    const bool ok = fn(GetFrmViewHandle(), f.Code.c_str(), urlBuf.Data(), static_cast<int32_t>(urlBuf.Size()),
                       secondBuf.Data(), static_cast<int32_t>(secondBuf.Size()), paramsBuf.Data(),
                       static_cast<int32_t>(paramsBuf.Size()));
    url = winsys::Trim(urlBuf.Text());
    second = secondBuf.Text();
    params = paramsBuf.Text();
    return ok;
}

// The controls on the views' host form: a function that placed a form there
// grew the count.
int ExecHostFormControlCount() {
    QWidget* form = FindWidgetOfHandle(GetFrmViewHandle());
    return form ? static_cast<int>(form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size()) : 0;
}

// Opens a web function's URL; false (logged) without a browser.
bool ExecOpenWeb(const std::string& url, const std::string& funcNames, std::string& params) {
    const TContainerHost& host = ContainerHost();
    if (!host.openWebPage) {
        cntr::ErrorLog("打开网页失败：浏览器未提供。" + url);
        return false;
    }
    return host.openWebPage(url, funcNames, params, portal::GetFuncParamsValue(params, "ctrType") == "1");
}

}  // namespace

void SetContainerHost(TContainerHost host) {
    g_execHostInstalled = host.addViewTab || host.activateFormTab || host.openWebPage || host.tabCount;
    ExecHostSlot() = std::move(host);
}
const TContainerHost& ContainerHost() { return g_execHostInstalled ? ExecHostSlot() : ExecViewHostAdapter(); }

void InstallContainerViewHostCallbacks() {
    TViewHostCallbacks cb;
    cb.viewShown = [](const std::string& appCode, const std::string& viewId, QWidget* form) {
        const QVariant h = form ? form->property(portal::kWidgetHandleProperty) : QVariant();
        GetAppContainer().SetSubAppViewForm(appCode, viewId, true, h.isValid() ? h.toULongLong() : 0);
    };
    cb.viewClosed = [](const std::string& appCode, const std::string& viewId) {
        GetAppContainer().SetSubAppViewForm(appCode, viewId, false, 0);
    };
    cb.freeSubAppViews = [] { GetAppContainer().FreeSubAppViews(); };
    cb.executeFuncCode = [](const std::string& funcCode, std::string& params) { return ExecuteFunction(funcCode, params); };
    cb.executeAppFuncCode = [](const std::string& appCode, const std::string& funcCode, std::string& params) {
        return GetAppContainer().ExecuteDiffAppsFunc(appCode, funcCode, false, true, params);
    };
    cb.knowsFuncCode = [](const std::string& funcCode) {
        return GetAppContainer().GetFuncConfig(orvix::ConvertToFuncCode(funcCode)) != nullptr;
    };
    cb.runsRoutine = [](const std::string& funcCode) { return GetAppContainer().IsRunnableFunc(funcCode); };
    cb.menuPathText = [](const std::string& menuId) { return GetAppContainer().GetMenuPathText(menuId); };
    cb.runMenuPath = [](const std::string& appCode, const std::string& funcCode, std::string& params,
                        const std::string& menuPath) {
        return GetAppContainer().RunDiffAppFuncByMenuPath(appCode, funcCode, params, menuPath);
    };
    cb.switchChannelView = [](const std::string& appCode, std::string& params) {
        return GetAppContainer().SwitchChannelView(appCode, params);
    };
    SetViewHostCallbacks(std::move(cb));
}

// ---- Views table.

TSubAppView* TAppContainer::GetSubAppView(const std::string& key) const {
    auto it = views_.find(key);
    return it == views_.end() ? nullptr : it->second.get();
}

TSubAppView* TAppContainer::FindSubAppView(const std::string& appCode, const std::string& childViewID) const {
    return GetSubAppView(childViewID.empty() ? appCode : appCode + "-" + childViewID);
}

TSubAppView* TAppContainer::CreateSubAppView(const std::string& appCode, const std::string& childViewID) {
    std::string error;
    if (!LoadSubApp(appCode, error)) return nullptr;
    if (TSubAppView* v = FindSubAppView(appCode, childViewID)) return v;
    TAppViewEntity* e = GetAppViewEntity(childViewID.empty() ? appCode : appCode + "-" + childViewID);
    TSubAppInfo* info = GetSubAppInfo(appCode);
    if (!e || !info) return nullptr;
    auto view = std::make_unique<TSubAppView>(info, e);
    TSubAppView* raw = view.get();
    views_[childViewID.empty() ? appCode : appCode + "-" + e->ID] = std::move(view);
    return raw;
}

void TAppContainer::SetSubAppViewForm(const std::string& appCode, const std::string& childViewID, bool open,
                                      winsys::HWND form) {
    if (TSubAppView* v = FindSubAppView(appCode, childViewID)) {
        v->FormOpen = open;
        v->FormHandle = open ? form : 0;
    }
}

bool TAppContainer::FreeSubAppViews() {
    bool ok = true;
    for (auto& [key, view] : views_) {
        try {
            if (view->Initialised && !view->FreeView()) ok = false;
        } catch (const std::exception& e) {
            cntr::ErrorLog("FreeSubAppViews " + key + ": " + e.what());
            ok = false;
        }
        view->FormOpen = false;
        view->FormHandle = 0;
    }
    return ok;
}

void TAppContainer::FreeSubAppViewHash() {
    CurSubAppView = nullptr;
    CurChildView = nullptr;
    views_.clear();
}

std::string TAppContainer::GetMenuPathText(const std::string& menuId) const {
    try {
        std::string text = CurSubAppView ? CurSubAppView->GetMenuPathText(menuId) : std::string();
        if (text.empty())
            if (const TSubAppView* base = GetSubAppView(baseAppCode_)) text = base->GetMenuPathText(menuId);
        return text;
    } catch (const std::exception& e) {
        cntr::ErrorLog("GetMenuPathText " + menuId + ": " + e.what());
        return {};
    }
}

bool TAppContainer::IsRunnableFunc(const std::string& funcCode) const {
    const TFuncConfig* f = GetFuncConfig(funcCode);
    return f && !f->FuncName.empty() && !ExecIsNonFunction(funcCode);
}

bool TAppContainer::HasModuleTabs() const {
    const TContainerHost& host = ContainerHost();
    return host.tabCount && host.tabCount() > 1;
}

// ---- Loading and entering an application.

bool TAppContainer::LoadSubApp(const std::string& appCode, std::string& error) {
    if (LoadAppRefConfigs(appCode, error) == 2) return false;
    if (!GetSubAppView(appCode)) {
        TSubAppInfo* info = GetSubAppInfo(appCode);
        TAppViewEntity* e = GetAppViewEntity(appCode);
        if (!info || !e) {
            error = cntr::Msg(101007, {"70017023"});
            return false;
        }
        views_[appCode] = std::make_unique<TSubAppView>(info, e);
        if (!winsys::SameText(appCode, baseAppCode_) && !info->DbConfig.empty() &&
            !OpenAppConnections(appCode, error))
            return false;
        error.clear();
        LoadChildViewConfig(appCode);
    }
    return true;
}

bool TAppContainer::CheckFrameVersion(const std::string& appCode, std::string& appVersion,
                                      std::string& frameVersion, std::string& requiredVersion) const {
    if (winsys::Trim(appCode).empty()) return false;
    TSubAppInfo* info = GetSubAppInfo(appCode);
    if (!info) return false;
    appVersion = info->Version;
    requiredVersion = winsys::Trim(info->FrameLowVersion);
    const basalt::SubAppInfo* main = basalt::GetMainFrameInfo();
    frameVersion = main ? winsys::Trim(main->version) : std::string();
    return FrameVersionMeets(frameVersion, requiredVersion);
}

bool TAppContainer::CanEnterSubApp(const std::string& appCode) {
    bool result = !winsys::Trim(appCode).empty();
    std::string error;
    // An application the URL list offers but that is not installed is
    // installed first; one that is neither installed nor offered stops here.
    if (!PerformDeployment(appCode)) result = false;
    if (result && !LoadSubApp(appCode, error)) {
        result = false;
        // The clerk is told why the application does not open.
        if (!error.empty()) {
            cntr::ErrorLog(error);
            basalt::InfoMsgBox(error);
        }
    }
    // An application inside an external system is entered only once that
    // system's login lets the clerk go on.
    if (result && basalt::GetSubAppSysConfigParam(appCode, "3rd", "thirdinfo", "") == "1") {
        bool canContinue = false;
        Check3rdPartLogin(appCode, canContinue);
        if (!canContinue) result = false;
    }
    if (result) {
        std::string appVersion, frameVersion, required;
        if (!CheckFrameVersion(appCode, appVersion, frameVersion, required)) {
            const std::string text = "70017036\r\n子系统编号：[" + appCode + "]版本：[" + appVersion + "] 所需容器版本：[" +
                                     required + "] 当前版本：[" + frameVersion + "]";
            basalt::InforMsgA(101042, baseAppCode_, "70017036", 0);
            cntr::ErrorLog(text);
            result = false;
        }
    }
    if (!result && ContainerHost().setNavigationEnabled) ContainerHost().setNavigationEnabled(true);
    return result;
}

// ---- Execution.

int TAppContainer::ExecuteDiffAppsFunc(const std::string& appCode, const std::string& funcCode, bool forceInit,
                                       bool show, std::string& params) {
    cntr::Log("TAppContainer.ExecuteDiffAppsFunc begin.");
    const TFuncConfig* node = GetFuncConfig(funcCode);
    if (!funcCode.empty() && !node) {
        // A code nobody declares is a refusal, not a silent success.
        cntr::Log("warning.. 未找到功能点[" + orvix::ConvertToFuncCode(funcCode) + "],对应的文件 ,请检查.");
        // The caller (a view's OpenFunction) shows why nothing opened.
        params = portal::SetFuncParamsValue(params, "ExecuteMsg",
                                            "功能点[" + orvix::ConvertToFuncCode(funcCode) + "]未配置");
        return kExecRefused;
    }
    if (node && !basalt::CheckFunctionCanUse(funcCode)) {
        cntr::Log("功能点[" + orvix::ConvertToFuncCode(funcCode) + "]未授权给当前操作员的角色。");
        params = portal::SetFuncParamsValue(params, "ExecuteMsg", "您没有权限使用本功能。");
        return kExecRefused;
    }
    bool checkEntry = !node;
    // The view's show export reads the code being opened (GetCurFuncCode).
    if (!funcCode.empty()) basalt::SetCurFuncCode(funcCode);
    std::string app = node ? node->AppCode : appCode;
    if (app.empty() || ExecIsNonFunction(funcCode)) return kExecDone;
    TSubAppView* view = GetSubAppView(app);
    bool fresh = false;
    if (view) {
        fresh = !view->Initialised;
    } else if (Get3rdAppInfo(app)) {
        // An external application is entered through its login, never run here.
        Login3rdPartSys(app, params);
        return kExecRefused;
    } else {
        checkEntry = fresh = true;
    }
    if (checkEntry) {
        if (!CanEnterSubApp(app)) return kExecRefused;
        view = GetSubAppView(app);
        if (!view) return kExecRefused;
    }
    const bool isPage = node && winsys::AsciiUpper(node->SType) == portal::kPageFuncType;
    const bool isDialog = node && winsys::AsciiUpper(node->SType) == portal::kDialogFuncType;
    view->NeedInit = forceInit || fresh;
    // A requested show shows the view, or brings its open tab forward; a
    // page goes into its caller's window and a dialog opens over the window
    // the clerk is in, neither into the view. A function with a routine of
    // its own leaves the open view's tab where it is: the function's form
    // comes to the front, and a function that fails leaves the clerk where
    // they were.
    const bool ownRoutine = node && !node->FuncName.empty();
    view->NeedShow = show && !isPage && !isDialog && !(ownRoutine && !fresh && view->FormOpen);
    cntr::Log("ExecuteDiffAppsFunc. CanCallInit:" + ExecFlag(view->NeedInit) + " CanCallShow:" +
              ExecFlag(view->NeedShow));
    if (!view->ActivateView(params)) {
        // A view whose module cannot be used says so; other failures were
        // told by the view's module or logged on the way.
        const std::string why =
            view->ModuleFailureText(node && !node->Display.empty() ? node->Display : view->Caption());
        if (!why.empty()) basalt::InfoMsgBox(why);
        return kExecRefused;
    }
    if (!node || node->FuncName.empty()) return kExecDone;
    if (isPage) {
        TSubAppModuleInfo* m = ExecLoadFuncModule(*node, params);
        if (m && ShowPageFunction(*node, m->ModuleHandle, params)) return kExecDone;
        cntr::ErrorLog("执行功能点 FuncCode:[" + funcCode + "],Name:[" + node->Display + "],失败，err:" +
                       portal::GetFuncParamsValue(params, "ExecuteMsg"));
        return kExecRefused;
    }
    if (isDialog) {
        TSubAppModuleInfo* m = ExecLoadFuncModule(*node, params);
        if (m && RunDialogFunction(*node, m->ModuleHandle, params)) return kExecDone;
        const std::string msg = portal::GetFuncParamsValue(params, "ExecuteMsg");
        cntr::ErrorLog("执行功能点 FuncCode:[" + funcCode + "],Name:[" + node->Display + "],失败，err:" + msg);
        if (!msg.empty()) basalt::InfoMsgBox(msg);
        return kExecRefused;
    }
    if (node->IsForm) {
        // A form function shows its form in a tab of its own.
        TSubAppModuleInfo* m = ExecLoadFuncModule(*node, params);
        if (m && ShowFormFunction(*node, m->ModuleHandle, params)) return kExecDone;
        const std::string msg = portal::GetFuncParamsValue(params, "ExecuteMsg");
        cntr::ErrorLog("执行功能点 FuncCode:[" + funcCode + "],Name:[" + node->Display + "],失败，err:" + msg);
        if (!msg.empty()) basalt::InfoMsgBox(msg);
        return kExecRefused;
    }

    const TContainerHost& host = ContainerHost();
    if (portal::GetFuncParamsValue(params, "HideMenu") == "1") SetToolBarsVisible(false, false);
    const int controlsBefore = ExecHostFormControlCount();
    std::string url, second, answer = params;
    cntr::Log("TAppContainer.ExecuteDiffAppsFunc. ExecuteFuncA begin");
    const bool ok = ExecuteFuncA(*node, url, second, answer, kExecParamsBufferSize);
    if (!ok) {
        cntr::Log("TAppContainer.ExecuteDiffAppsFunc. ExecuteFuncA end. result:false pFuncParams:" + answer);
        cntr::ErrorLog("执行功能点 FuncCode:[" + funcCode + "],Name:[" + node->Display + "],失败，err:" + answer);
        const std::string msg = portal::GetFuncParamsValue(answer, "ExecuteMsg");
        if (!msg.empty()) basalt::InfoMsgBox(msg);
        return kExecRefused;
    }
    cntr::Log("TAppContainer.ExecuteDiffAppsFunc. ExecuteFuncA end. result:true pFuncParams:" + answer);
    const int controlsAfter = ExecHostFormControlCount();
    params = ExecMergeParams(params, answer);
    // The banner keeps its selection while the tool and list panels show the
    // clerk where they are; otherwise a new page or form drops it, and a
    // function that asks for it selects its own channel.
    const bool panelsShown = host.toolAndListPanelsVisible && host.toolAndListPanelsVisible();
    if (winsys::AsciiUpper(node->SType) == "WEB" && !url.empty()) {
        if (!ExecOpenWeb(url, second, params)) return kExecRefused;
        if (portal::GetFuncParamsValue(params, "showmodal") != "1" && !panelsShown && host.clearChannelSelection)
            host.clearChannelSelection();
    } else if ((controlsBefore < controlsAfter && !panelsShown) ||
               portal::GetFuncParamsValue(params, "NeedSelNavbar") == "1") {
        if (host.clearChannelSelection) host.clearChannelSelection();
        if (host.selectChannel) host.selectChannel(appCode, funcCode);
    }
    cntr::Log("TAppContainer.ExecuteDiffAppsFunc end.");
    return kExecDone;
}

bool TAppContainer::ExecuteFuncInPlace(const std::string& appCode, const std::string& funcCode,
                                       std::string& params) {
    (void)appCode;
    const TFuncConfig* node = GetFuncConfig(funcCode);
    if (!node) {
        cntr::Log("warning.. 未找到功能点[" + orvix::ConvertToFuncCode(funcCode) + "],对应的文件 ,请检查.");
        return false;
    }
    if (winsys::AsciiUpper(node->SType) == portal::kDialogFuncType) {
        // A dialog's export takes the form functions' arguments.
        TSubAppModuleInfo* m = ExecLoadFuncModule(*node, params);
        return m && RunDialogFunction(*node, m->ModuleHandle, params);
    }
    std::string url, second;
    if (!ExecuteFuncA(*node, url, second, params, kExecInPlaceBufferSize)) {
        cntr::ErrorLog("auth 执行功能点 FuncCode:[" + funcCode + "],Name:[" + node->Display + "],失败，err:[" + params +
                       "] ");
        const std::string msg = portal::GetFuncParamsValue(params, "ExecuteMsg");
        if (!msg.empty()) basalt::InfoMsgBox(msg);
        return false;
    }
    cntr::Log("End 执行功能点 FuncCode:[" + funcCode + "],Name:[" + node->Display + "] Param:[" + params + "] ");
    if (winsys::AsciiUpper(node->SType) == "WEB" && !url.empty()) return ExecOpenWeb(url, second, params);
    return true;
}

// ---- Free entry points.

int ExecuteDiffAppsFunc(const std::string& appCode, const std::string& funcCode, bool forceInit, bool show,
                        std::string& params) {
    return GetAppContainer().ExecuteDiffAppsFunc(appCode, funcCode, forceInit, show, params);
}

bool ExecuteFuncInPlace(const std::string& appCode, const std::string& funcCode, std::string& params) {
    return GetAppContainer().ExecuteFuncInPlace(appCode, funcCode, params);
}

int ExecuteFunction(const std::string& funcCode, std::string& params) {
    return GetAppContainer().ExecuteDiffAppsFunc("", funcCode, false, true, params);
}

basalt::FunctionRunner FunctionRunnerOver(TFuncCodeExecution execute) {
    auto run = [execute = std::move(execute)](const char* routine, const std::string& appCode,
                                              const std::string& funcCode, char* buffer, size_t size) {
        std::string params = buffer && size ? std::string(buffer, strnlen(buffer, size)) : std::string();
        const int r = execute(routine, appCode, funcCode, params);
        if (buffer && size > 0 && params.size() < size) std::memcpy(buffer, params.c_str(), params.size() + 1);
        return r;
    };
    basalt::FunctionRunner runner;
    runner.execute = [run](void*, const std::string& funcCode, char* buffer, size_t size) {
        return run("ExecuteFunc", "", funcCode, buffer, size) == kExecDone;
    };
    runner.executeEx = [run](const std::string&, const std::string& funcCode, char* buffer, size_t size) {
        return run("ExecuteFuncEx", "", funcCode, buffer, size);
    };
    runner.executeS = [run](const std::string& appCode, const std::string& funcCode, char* buffer, size_t size) {
        return run("ExecuteFuncS", appCode, funcCode, buffer, size);
    };
    runner.isConfigured = [](const std::string& funcCode) {
        return GetAppContainer().GetFuncConfig(orvix::ConvertToFuncCode(funcCode)) != nullptr;
    };
    runner.funcEntry = [](const std::string& funcCode, std::string& exportName, std::string& moduleFile) {
        TAppContainer& c = GetAppContainer();
        const TFuncConfig* f = c.GetFuncConfig(orvix::ConvertToFuncCode(funcCode));
        if (!f || f->FuncName.empty() || f->ModuleCode.empty()) return false;
        const TSubAppModuleInfo* m = c.GetSubAppMoudle(f->ModuleCode);
        if (!m || m->DllPath.empty()) return false;
        exportName = f->FuncName;
        moduleFile = m->DllPath;
        return true;
    };
    return runner;
}

int32_t ContainerFuncLister(const char* appCode, char* buffer, int32_t size) {
    std::string text;
    for (const std::string& code : GetAppContainer().FuncCodesOf(appCode ? appCode : "")) text += code + "\n";
    const int32_t need = static_cast<int32_t>(text.size() + 1);
    if (buffer && size >= need) std::memcpy(buffer, text.c_str(), text.size() + 1);
    return need;
}

bool InstallModuleLibraryFuncLister() {
    TAppContainer& c = GetAppContainer();
    const TSubAppInfo* base = c.GetSubAppInfo(c.BaseAppCode());
    winsys::ModuleHandle module = nullptr;
    std::string error;
    if (base)
        for (const auto& m : base->Modules)
            if (!module && m->ModuleCode == "01099") module = winsys::LoadModule(winsys::ToNativePath(m->DllPath), &error);
    auto set = module ? winsys::GetExportAs<portal::TSetSubAppFuncListerProc>(module, "SetSubAppFuncListerProc")
                      : nullptr;
    if (!set) {
        cntr::Log("模块库未提供 SetSubAppFuncListerProc，功能点列表未交给模块库。" + error);
        return false;
    }
    set(&ContainerFuncLister);
    return true;
}

void SetSubAppViewForm(const std::string& appCode, const std::string& childViewID, bool open, winsys::HWND form) {
    GetAppContainer().SetSubAppViewForm(appCode, childViewID, open, form);
}

bool FreeSubAppViews() { return GetAppContainer().FreeSubAppViews(); }

}  // namespace harrowport
