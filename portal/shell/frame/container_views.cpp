// Views of sub-applications: the module's init export once, the show export
// into the shared host form, and the shown form handed to a main-window tab.
#include "portal/shell/frame/container_views.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <map>

#include "contracts/portal/view_module_exports.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/portal_side.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/hosted_pages.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_common.h"
#include "portal/shell/frame/container_company.h"
#include "portal/shell/frame/container_host.h"
#include "portal/shell/nav/nav_menu_model.h"
#include "portal/shell/viewmodel/orvix_polymer.h"

namespace harrowport {

namespace {

// The view's init, show and free exports read the application window.
winsys::HWND ViewAppHandle() { return basalt::GetAppHandle(); }

QPointer<QWidget>& ViewHostFormSlot() {
    static QPointer<QWidget> form;
    return form;
}

// Keeps the host form over the whole client area of the panel it lies on.
class TFrmViewFill : public QObject {
public:
    TFrmViewFill(QWidget* form, QWidget* panel) : QObject(form), form_(form), panel_(panel) {
        panel->installEventFilter(this);
        Fit();
    }
    void Fit() {
        if (panel_) form_->setGeometry(panel_->contentsRect());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == panel_ && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)) Fit();
        return false;
    }

private:
    QWidget* form_;
    QPointer<QWidget> panel_;
};

void DropFrmViewFill(QWidget* form) {
    const QObjectList children = form->children();
    for (QObject* child : children)
        if (auto* fill = dynamic_cast<TFrmViewFill*>(child)) delete fill;
}

// The host form lies on the main window's client panel, under the forms the
// panel shows, once the main window is there.
void PlaceFrmView(QWidget* form) {
    QWidget* panel = FindWidgetOfHandle(basalt::GetgsMainFrameParentForm());
    if (!panel || form->parentWidget() == panel) return;
    const bool shown = !form->isHidden();
    DropFrmViewFill(form);
    form->setParent(panel);
    new TFrmViewFill(form, panel);
    form->lower();
    if (shown) form->show();
}

QWidget* FrmView() {
    GetFrmViewHandle();
    return ViewHostFormSlot().data();
}

std::string ViewBoolText(bool b) { return b ? "True" : "False"; }

// The application's menu positions as the menu maker reads them.
void ViewsHandMenuPositions(const TSubAppInfo& info) {
    std::vector<TMenuConfigRecord> records;
    records.reserve(info.MenuPosConfigs.size());
    for (const TMenuPosConfig& m : info.MenuPosConfigs)
        records.push_back({m.Code, m.DisplayName, m.Parent, m.Icon, m.AppTypeCodeDef, m.DetailTips, m.MenuFuncParams});
    SetSubAppMenuConfig(info.SubAppCode, std::move(records));
}

// The form handle a show export answered: UI_HANDLE of the
// sub-application's views, else FormHandle of the portal's own.
winsys::HWND ShownFormHandle(const std::string& params) {
    std::string text = portal::GetFuncParamsValue(params, portal::kViewFormHandleKey);
    if (winsys::Trim(text).empty()) text = portal::GetFuncParamsValue(params, portal::kHostedFormHandleKey);
    return static_cast<winsys::HWND>(std::strtoull(winsys::Trim(text).c_str(), nullptr, 10));
}

// The window handle of the widget that holds a hosted form, made on first
// use and destroyed with the widget.
winsys::HWND ContainerWindowOf(QWidget* holder) {
    // The view tells its container when it closes; the tab notices the form
    // go by itself, so the container's window only has to exist.
    return kit::HandleForWidget(holder, "TOrvixViewContainer");
}

// A web view: the show export answers the page's address and the functions
// the page may call; the page opens in the program's embedded browser on a
// page of the view's own, which becomes the view's tab (freed when the tab
// closes). The page's window handle, or 0 with the reason.
winsys::HWND ShowWebView(winsys::ModuleHandle module, const std::string& showName, const std::string& childViewId,
                         const std::string& key, const std::string& caption, std::string& params, std::string& error) {
    auto show = winsys::GetExportAs<portal::TViewWebShowProc>(module, showName.c_str());
    if (!show) {
        error = "未找到导出函数";
        return 0;
    }
    constexpr size_t kWebViewUrlSize = 524288;
    portal::TParamsBuffer url("", kWebViewUrlSize), funcs("", kWebViewUrlSize);
    portal::TParamsBuffer buf(params, portal::kExportBufferSize);
    if (!url.Data() || !funcs.Data() || !buf.Data()) {
        error = "参数串过长";
        return 0;
    }
    const bool shown = show(ViewAppHandle(), GetFrmViewHandle(), childViewId.c_str(), url.Data(),
                            static_cast<int32_t>(url.Size()), funcs.Data(), static_cast<int32_t>(funcs.Size()),
                            buf.Data(), static_cast<int32_t>(buf.Size()));
    params = buf.Text();
    const std::string address = winsys::Trim(url.Text());
    if (!shown || address.empty()) {
        error = "视图未给出网页";
        return 0;
    }
    using WebShowFn = void* (*)(void*, const char*, const char*, intptr_t, const char*);
    auto open = winsys::GetExportAs<WebShowFn>(winsys::ProgramModule(), "ModuleWebShowProc");
    if (!open) {
        error = "网页视图的浏览器未提供";
        return 0;
    }
    auto* page = new QWidget(FindWidgetOfHandle(GetFrmViewHandle()));
    page->setObjectName("OrvixWebView");
    page->setAttribute(Qt::WA_DeleteOnClose);
    const winsys::HWND handle = kit::HandleForWidget(page, "TOrvixWebView");
    // In the page itself, whatever the view's parameters say of the browser.
    const std::string webParams = portal::SetFuncParamsValue(params, "ctrType", "1");
    if (!open(page, address.c_str(), funcs.Text().c_str(), reinterpret_cast<intptr_t>(module), webParams.c_str())) {
        delete page;
        error = "网页未能打开";
        return 0;
    }
    const TContainerHost& host = ContainerHost();
    if (!host.addViewTab || !host.addViewTab(key, caption, page, handle)) {
        delete page;
        error = "主窗口未能打开标签页";
        return 0;
    }
    return handle;
}

}  // namespace

void EmbedHostedForm(QWidget* form, winsys::HWND formHandle) {
    if (!form || !formHandle) return;
    QWidget* holder = form->parentWidget();
    const winsys::HWND container = ContainerWindowOf(holder);
    if (!container) return;
    int32_t size[2] = {holder->width(), holder->height()};
    winsys::SendMessage(formHandle, portal::kEmbedViewMsg, reinterpret_cast<winsys::WPARAM>(size),
                        static_cast<winsys::LPARAM>(container));
}

winsys::HWND GetFrmViewHandle() {
    QPointer<QWidget>& form = ViewHostFormSlot();
    if (!form) {
        form = new QWidget(nullptr, Qt::FramelessWindowHint);
        form->setObjectName("OrvixFrmView");
        form->setWindowTitle("视图基类");
        form->setAutoFillBackground(true);
        form->setPalette(QPalette(Qt::white));
        QFont font("微软雅黑");
        font.setPixelSize(12);
        form->setFont(font);
        auto* label = new QLabel("视图基类窗口", form);
        label->hide();
        const winsys::HWND h =
            winsys::CreateWindowHandle("TFrmView", "视图基类", [](winsys::HWND, uint32_t, winsys::WPARAM, winsys::LPARAM) {
                return winsys::LRESULT{0};
            });
        form->setProperty(portal::kWidgetHandleProperty, QVariant::fromValue<qulonglong>(h));
        // Modules open their forms under the host form of their views.
        basalt::SetCurParentForm(h);
    }
    PlaceFrmView(form);
    return static_cast<winsys::HWND>(form->property(portal::kWidgetHandleProperty).toULongLong());
}

void ReleaseFrmView(QWidget* panel) {
    QWidget* form = ViewHostFormSlot().data();
    if (!form || !panel || form->parentWidget() != panel) return;
    DropFrmViewFill(form);
    form->hide();
    form->setParent(nullptr, Qt::FramelessWindowHint);
}

QWidget* FindWidgetOfHandle(winsys::HWND handle) { return kit::WidgetOfHandle(handle); }

bool ShowFormFunction(const TFuncConfig& f, winsys::ModuleHandle module, std::string& params) {
    // The form functions' tabs by function code, with their forms' windows.
    static std::map<std::string, winsys::HWND> open;
    const TContainerHost& host = ContainerHost();
    if (auto it = open.find(f.Code); it != open.end()) {
        if (FindWidgetOfHandle(it->second) && host.activateFormTab && host.activateFormTab(f.Code, it->second))
            return true;
        open.erase(it);
    }
    auto show = winsys::GetExportAs<portal::TViewFormFuncProc>(module, f.FuncName.c_str());
    if (!show) {
        cntr::ErrorLog("功能点[" + f.Code + "]的模块未提供例程：" + f.FuncName);
        params = portal::SetFuncParamsValue(params, "ExecuteMsg", "功能点[" + f.Code + "]的模块未提供例程：" + f.FuncName);
        return false;
    }
    // The export answers its own form under UI_HANDLE: a handle the caller's
    // string brought along (a view shown on the way) is no answer.
    std::string given = portal::SetFuncParamsValue(params, "funccode", f.Code);
    given = portal::SetFuncParamsValue(given, portal::kViewFormHandleKey, "");
    portal::TParamsBuffer buf(given, portal::kExportBufferSize);
    if (!buf.Data()) {
        params = portal::SetFuncParamsValue(params, "ExecuteMsg", "功能点[" + f.Code + "]的参数串过长");
        return false;
    }
    char* data = buf.Data();
    show(ViewAppHandle(), 0, &data);
    const std::string answer = buf.Text();
    const winsys::HWND formHandle = static_cast<winsys::HWND>(std::strtoull(
        winsys::Trim(portal::GetFuncParamsValue(answer, portal::kViewFormHandleKey)).c_str(), nullptr, 10));
    QWidget* form = FindWidgetOfHandle(formHandle);
    if (!form && portal::GetFuncParamsValue(answer, portal::kFormWithheldKey) == "1") {
        // Nothing was to be shown this time, and the caller knew it might be so.
        cntr::Log("功能点[" + f.Code + "]按请求未显示窗体");
        params = answer;
        return true;
    }
    const auto& addTab = host.addFuncFormTab ? host.addFuncFormTab : host.addViewTab;
    if (!form || !addTab || !addTab(f.Code, f.Display, form, formHandle)) {
        cntr::ErrorLog("功能点[" + f.Code + "]的窗体未能显示：" + answer);
        params = portal::SetFuncParamsValue(params, "ExecuteMsg", "功能点[" + f.Display + "]的窗体未能显示");
        return false;
    }
    open[f.Code] = formHandle;
    params = answer;
    EmbedHostedForm(form, formHandle);
    return true;
}

bool RunDialogFunction(const TFuncConfig& f, winsys::ModuleHandle module, std::string& params) {
    auto show = winsys::GetExportAs<portal::TViewFormFuncProc>(module, f.FuncName.c_str());
    if (!show) {
        cntr::ErrorLog("功能点[" + f.Code + "]的模块未提供例程：" + f.FuncName);
        params = portal::SetFuncParamsValue(params, "ExecuteMsg", "功能点[" + f.Code + "]的模块未提供例程：" + f.FuncName);
        return false;
    }
    portal::TParamsBuffer buf(portal::SetFuncParamsValue(params, "funccode", f.Code), portal::kExportBufferSize);
    if (!buf.Data()) {
        params = portal::SetFuncParamsValue(params, "ExecuteMsg", "功能点[" + f.Code + "]的参数串过长");
        return false;
    }
    char* data = buf.Data();
    show(ViewAppHandle(), 0, &data);
    params = buf.Text();
    return true;
}

bool ShowPageFunction(const TFuncConfig& f, winsys::ModuleHandle module, std::string& params) {
    auto show = winsys::GetExportAs<portal::TViewPageFuncProc>(module, f.FuncName.c_str());
    if (!show) {
        cntr::ErrorLog("功能点[" + f.Code + "]的模块未提供例程：" + f.FuncName);
        params = portal::SetFuncParamsValue(params, "ExecuteMsg", "功能点[" + f.Code + "]的模块未提供例程：" + f.FuncName);
        return false;
    }
    auto* panel = new QWidget();
    panel->setObjectName(QStringLiteral("pnlFuncPage"));
    const winsys::HWND handle = ContainerWindowOf(panel);
    show(ViewAppHandle(), handle, 0, 0, 0, 0, 0, 0, 0);
    if (panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
        delete panel;
        cntr::ErrorLog("功能点[" + f.Code + "]的页面未能显示");
        params = portal::SetFuncParamsValue(params, "ExecuteMsg", "功能点[" + f.Display + "]的页面未能显示");
        return false;
    }
    // The caller places the panel before control returns to the event loop;
    // one that nobody placed would stay hidden for good.
    QTimer::singleShot(0, panel, [panel] {
        if (panel->parentWidget()) return;
        cntr::ErrorLog("页面功能的面板无处放置，已释放");
        panel->deleteLater();
    });
    // A view shown on the way may have answered UI_HANDLE: the panel is the
    // answer.
    params = portal::SetFuncParamsValue(params, portal::kViewFormHandleKey, "");
    params = portal::SetFuncParamsValue(params, portal::kHostedFormHandleKey, std::to_string(handle));
    return true;
}

TSubAppView::TSubAppView(TSubAppInfo* appInfo, TAppViewEntity* entity)
    : AppInfo(appInfo),
      AppCode(appInfo ? appInfo->SubAppCode : std::string()),
      entity_(entity),
      menuRoot_(std::make_unique<TAppMenuNode>()),
      menuMaker_(std::make_unique<TAppViewMenuModelMaker>(AppCode)) {
    menuMaker_->SetRoot(menuRoot_.get());
    TAppContainer& c = GetAppContainer();
    Module = c.GetSubAppMoudle(entity_->ViewModuleCode);
    if (!Module)
        cntr::ErrorLog("未找到主视图模块[" + entity_->ViewModuleCode + "],对应的配置信息，请检查注册文件的完整性");
    else
        OwnerInfo = c.GetSubAppInfo(Module->AppCode);
}

TSubAppView::~TSubAppView() {
    // A left menu built from this view's tree must not outlive it.
    try {
        if (ContainerHost().dropLeftMenuRoot) ContainerHost().dropLeftMenuRoot(menuRoot_.get());
    } catch (...) {
    }
}

void TSubAppView::RefreshMenuModel() {
    menuMaker_->Reset();
    try {
        if (IsMainView()) {
            if (AppInfo) ViewsHandMenuPositions(*AppInfo);
            menuMaker_->BuildFromMenuConfig();
            return;
        }
        menuMaker_->SetMenusViewModel(
            GetPolymer().GetVelquartMenusView(basalt::GetSubAppPath(entity_->AppCode), entity_->ID));
        menuMaker_->BuildFromMenusViewModel();
    } catch (const std::exception& e) {
        // What was built so far stays; the left menu shows it.
        cntr::ErrorLog("RefreshMenuModel " + GetViewKey() + ": " + e.what());
    }
}

std::string TSubAppView::GetMenuPathText(const std::string& funcCode) const {
    TAppMenuNode* node = menuMaker_->FindNode(funcCode);
    std::string path;
    for (; node && node != menuRoot_.get(); node = node->Parent())
        path = " >> " + node->GetDisplayName() + "=" + node->GetID() + path;
    return path;
}

bool TSubAppView::LoadAppMoudle() {
    if (!Module) {
        // No record declares the module: to the user it is not installed.
        moduleFailure_ = TModuleFailure::NotInstalled;
        return false;
    }
    cntr::Log("begin LoadAppMoudle AppCode:" + Module->AppCode + ",MODULECODE:" + Module->ModuleCode);
    moduleFailure_ = TModuleFailure::None;
    if (!Module->Loaded) {
        std::string error;
        const std::string file = winsys::ToNativePath(Module->DllPath);
        Module->ModuleHandle = winsys::LoadModule(file, &error);
        Module->Loaded = Module->ModuleHandle != nullptr;
        if (!Module->Loaded) {
            cntr::ErrorLog("LoadAppMoudle " + Module->DllPath + ": " + error);
            moduleFailure_ =
                winsys::FindModuleFile(file).empty() ? TModuleFailure::NotInstalled : TModuleFailure::NotLoaded;
        }
    }
    cntr::Log("End LoadAppMoudle AppCode:" + Module->AppCode + ",MODULECODE:" + Module->ModuleCode +
              ",Result:" + ViewBoolText(Module->Loaded));
    return Module->Loaded;
}

std::string TSubAppView::ModuleFailureText(const std::string& display) const {
    if (moduleFailure_ == TModuleFailure::None) return {};
    const std::string module = !Module                        ? entity_->ViewModuleCode
                               : Module->ModuleName.empty() ? Module->ModuleCode
                                                            : Module->ModuleName;
    return cntr::ModuleUnusableText(display, module,
                                    moduleFailure_ == TModuleFailure::NotLoaded ? cntr::TModuleUnusable::NotLoaded
                                                                                : cntr::TModuleUnusable::NotInstalled);
}

std::string TSubAppView::Caption() const {
    return !entity_->MenuBarCaption.empty() ? entity_->MenuBarCaption : (AppInfo ? AppInfo->SubAppName : AppCode);
}

bool TSubAppView::CallInitView() {
    if (Initialised) return true;
    if (!Module) return LoadAppMoudle();
    std::string initName = entity_->InitExportName;
    cntr::Log("TSubAppView.CallInitView.InitSubApp step1: appcode:" + Module->AppCode +
              " FViewEntity.InitExportName:" + initName);
    if (IsMainView() && initName.empty()) initName = entity_->InitExportName = portal::kDefaultInitExport;
    if (!IsMainView() && initName == portal::kDefaultInitExport) {
        // A child view on its main view's module shares that initialisation.
        TSubAppView* main = GetAppContainer().GetSubAppView(Module->AppCode);
        if (main && main->Initialised && main->Module && main->Module->ModuleCode == Module->ModuleCode) {
            Initialised = true;
            return true;
        }
    }
    cntr::Log("TSubAppView.CallInitView.InitSubApp step2: appcode:" + AppCode + " FViewEntity.InitExportName:" +
              initName);
    if (!LoadAppMoudle()) return false;
    cntr::Log("orvixdebug begin  CallInitView  AppCode:" + AppCode + "; TabID:" + GetViewKey());
    try {
        auto init = winsys::GetExportAs<portal::TViewInitProc>(Module->ModuleHandle, initName.c_str());
        if (!init || !init(ViewAppHandle(), 0)) {
            cntr::ErrorLog("Call Init View err  MODULEHANDLE :" + Module->DllPath + ",InitExportName:" + initName +
                           ",subAppcode:" + AppCode + ",Msg:" + (init ? "初始化失败" : "未找到导出函数"));
            return false;
        }
    } catch (const std::exception& e) {
        cntr::ErrorLog("CallInitView " + AppCode + ": " + e.what());
        return false;
    }
    Initialised = true;
    GetSubAppCompanyMarks().SetRealSubAppInitFlag(Module->AppCode, true);
    cntr::Log("orvixdebug End  CallInitView  AppCode:" + AppCode + "; TabID:" + GetViewKey());
    return true;
}

bool TSubAppView::CallInitCompany(std::string& companyParams) {
    if (!LoadAppMoudle()) return false;
    const std::string name = entity_->InitCompanyExportName;
    if (name.empty()) return true;
    // The module's application is current while it initialises the company.
    std::string savedCode;
    const bool hadCur = basalt::GetCurSubAppCode(savedCode);
    basalt::SetCurSubAppCode(Module->AppCode);
    bool ok = false;
    cntr::Log("begin CallInitCompany  AppCode: " + AppCode + " initCompany: " + companyParams);
    try {
        auto fn = winsys::GetExportAs<portal::TViewInitCompanyProc>(Module->ModuleHandle, name.c_str());
        portal::TParamsBuffer buf(companyParams, portal::kExportBufferSize);
        if (fn && buf.Data()) {
            ok = fn(ViewAppHandle(), buf.Data(), static_cast<int32_t>(buf.Size()));
            if (ok) companyParams = buf.Text();
        }
    } catch (const std::exception& e) {
        cntr::ErrorLog("CallInitCompany " + AppCode + ": " + e.what());
        ok = false;
    }
    cntr::Log(ok ? std::string("end CallInitCompany  End..") : std::string("调用企业初始化方法失败，请检查。"));
    basalt::SetCurSubAppCode(hadCur ? savedCode : std::string());
    return ok;
}

bool TSubAppView::CallFreeCompany() {
    if (!Module || !Module->Loaded) return false;
    const std::string name = entity_->FreeCompanyExportName;
    if (name.empty()) return true;
    try {
        auto fn = winsys::GetExportAs<portal::TViewFreeCompanyProc>(Module->ModuleHandle, name.c_str());
        if (!fn || !fn(ViewAppHandle(), 0)) {
            cntr::ErrorLog("CallFreeCompany " + AppCode + ": " + (fn ? "释放失败" : "未找到导出函数") + " " + name);
            return false;
        }
    } catch (const std::exception& e) {
        cntr::ErrorLog("CallFreeCompany " + AppCode + ": " + e.what());
        return false;
    }
    Initialised = true;
    return true;
}

bool TSubAppView::CallDisplayView(std::string& params) {
    if (!LoadAppMoudle()) return false;
    const std::string key = GetViewKey();
    cntr::Log(" begin  CallDisplayView  AppCode:" + AppCode + "; TabID:" + key);
    const TContainerHost& host = ContainerHost();
    if (FormOpen) {
        if (host.activateFormTab && host.activateFormTab(key, FormHandle)) return true;
        // The tab went without telling us: show the view again.
        FormOpen = false;
        FormHandle = 0;
    }
    const std::string showName =
        entity_->ShowExportName.empty() ? std::string(portal::kDefaultShowExport) : entity_->ShowExportName;
    try {
        if (entity_->DisplayType == 0) {
            const std::string fail = "CallDisplayView AppCode:" + AppCode + ",ShowExportName:" + showName + ", Err: ";
            std::string error;
            const winsys::HWND page =
                ShowWebView(Module->ModuleHandle, showName, GetChildViewID(), key, Caption(), params, error);
            if (!page) {
                cntr::ErrorLog(fail + error);
                return false;
            }
            FormOpen = true;
            FormHandle = page;
            if (!winsys::SameText(Module->AppCode, GetAppContainer().BaseAppCode())) basalt::SetPortalStateFlag(false);
            cntr::Log("End  CallDisplayView AppCode:" + AppCode + "; TabID:" + key);
            return true;
        }
        auto show = winsys::GetExportAs<portal::TViewShowProc>(Module->ModuleHandle, showName.c_str());
        if (!show) {
            cntr::ErrorLog("CallDisplayView AppCode:" + AppCode + ",ShowExportName:" + showName +
                           ", Err: 未找到导出函数");
            return false;
        }
        // The window show export takes no child view of its own: a child view
        // names itself in the parameters, as a channel's entry does.
        const std::string child = GetChildViewID();
        if (!child.empty() && portal::GetFuncParamsValue(params, "childViewID").empty())
            params = portal::SetFuncParamsValue(params, "childViewID", child);
        portal::TParamsBuffer buf(params, portal::kExportBufferSize);
        if (!buf.Data()) {
            cntr::ErrorLog("CallDisplayView AppCode:" + AppCode + ", Err: 参数串过长");
            return false;
        }
        const int32_t shown = show(ViewAppHandle(), GetFrmViewHandle(), buf.Data(), static_cast<int32_t>(buf.Size()));
        params = buf.Text();
        const winsys::HWND formHandle = ShownFormHandle(params);
        QWidget* form = shown == 1 ? FindWidgetOfHandle(formHandle) : nullptr;
        if (!form) {
            cntr::ErrorLog("CallDisplayView AppCode:" + AppCode + ",ShowExportName:" + showName +
                           ", Err: 视图显示失败");
            return false;
        }
        if (!host.addViewTab(key, Caption(), form, formHandle)) {
            cntr::ErrorLog("CallDisplayView AppCode:" + AppCode + ", Err: 主窗口未能打开标签页");
            return false;
        }
        FormOpen = true;
        FormHandle = formHandle;
        EmbedHostedForm(form, formHandle);
        // What a sub-application shows once per start of the program has had
        // its showing (the portal's own home view does not count).
        if (Module && !winsys::SameText(Module->AppCode, GetAppContainer().BaseAppCode()))
            basalt::SetPortalStateFlag(false);
    } catch (const std::exception& e) {
        cntr::ErrorLog("CallDisplayView AppCode:" + AppCode + ",ShowExportName:" + showName + ", Err: " + e.what());
        return false;
    }
    cntr::Log("End  CallDisplayView AppCode:" + AppCode + "; TabID:" + key);
    return true;
}

bool TSubAppView::CallFreeView() {
    if (!Module || !Module->Loaded) return false;
    const std::string freeName =
        entity_->FreeExportName.empty() ? std::string(portal::kDefaultFreeExport) : entity_->FreeExportName;
    try {
        auto fn = winsys::GetExportAs<portal::TViewFreeProc>(Module->ModuleHandle, freeName.c_str());
        return fn && fn(ViewAppHandle(), 0);
    } catch (const std::exception& e) {
        cntr::ErrorLog("CallFreeView " + AppCode + ": " + e.what());
        return false;
    }
}

bool TSubAppView::FreeView() {
    if (!Initialised) return true;
    const bool ok = CallFreeView();
    Initialised = false;
    // A freed module forgets its companies: the next init starts them anew.
    if (Module) GetSubAppCompanyMarks().DropSubApp(Module->AppCode);
    return ok;
}

bool TSubAppView::ActivateView(std::string& params, const std::string& companyParams) {
    std::string savedCode;
    const bool hadCur = basalt::GetCurSubAppCode(savedCode);
    const bool switchCur = OwnerInfo && !winsys::SameText(AppCode, GetAppContainer().BaseAppCode());
    if (switchCur) basalt::SetCurSubAppCode(OwnerInfo->SubAppCode);
    // A view with a show export shows into the host form. Without a main
    // window to lie on, the form would be a window of its own: it waits.
    if (!entity_->ShowExportName.empty()) {
        QWidget* form = FrmView();
        if (form && form->parentWidget()) form->show();
    }
    bool result = NeedInit ? CallInitView() : true;
    const std::string nsrsbh = GetCurNsrsbh();
    TSubAppCompanyMarks& marks = GetSubAppCompanyMarks();
    if (result && !nsrsbh.empty() && Module && marks.IsSubAppInit(Module->AppCode) &&
        !marks.IsSubAppCompanyInit(Module->AppCode, nsrsbh)) {
        std::string company =
            companyParams.empty() ? portal::SetFuncParamsValue("", "Nsrsbh", nsrsbh) : companyParams;
        if (CallInitCompany(company)) marks.SetSubAppCompanyInit(Module->AppCode, nsrsbh, true);
        else cntr::ErrorLog("执行DoCallInitCompany  方法失败，请检查……");
    }
    if (result && (portal::GetFuncParamsValue(params, "ForceCallShow") == "1" || NeedShow))
        result = CallDisplayView(params);
    if (!result && switchCur) basalt::SetCurSubAppCode(hadCur ? savedCode : std::string());
    Activated = true;
    return result;
}

}  // namespace harrowport
