// A view of a sub-application (its main view or a child view): the module
// that implements it, and the init, show and free exports that bring it to
// life in a tab of the main window.
#pragma once
#include <memory>
#include <string>

#include "platform/winsys/module.h"
#include "platform/winsys/window.h"
#include "portal/shell/frame/container_records.h"

class QWidget;

namespace harrowport {

class TAppMenuNode;
class TAppViewMenuModelMaker;

// The shared host form of all views ("OrvixFrmView"), created on first use
// and laid on the main window's client panel, filling it, once there is one;
// its window handle goes to the show exports.
winsys::HWND GetFrmViewHandle();
// The host form leaves a client panel that goes (the main window closing),
// so that it outlives the window.
void ReleaseFrmView(QWidget* panel);
// The widget of a window handle among the application's widgets (see
// portal::kWidgetHandleProperty); null when none carries it.
QWidget* FindWidgetOfHandle(winsys::HWND handle);
// Asks a form that a tab now holds to embed itself: kEmbedViewMsg with the
// holder's size and window handle (given one on first use).
void EmbedHostedForm(QWidget* form, winsys::HWND formHandle);

// Shows the form of a form function (ISFORM): its tab forward when the form
// is still open, else the function's export (portal::TViewFormFuncProc) from
// the loaded module and a new tab that takes the form under the function's
// display, embedded. False, with the reason under "ExecuteMsg" in params,
// when the export is missing or no form came back.
bool ShowFormFunction(const TFuncConfig& f, winsys::ModuleHandle module, std::string& params);
// Runs a page function (STYPE "PAGE"): its export (portal::TViewPageFuncProc)
// fills a new panel, whose window handle is answered under FormHandle for
// the caller to place (the parameter centre takes it into its host area).
// A panel nobody placed is freed once control returns to the event loop.
// False, with the reason under "ExecuteMsg", when the export is missing or
// put no page in the panel.
bool ShowPageFunction(const TFuncConfig& f, winsys::ModuleHandle module, std::string& params);
// Runs a dialog function (STYPE "DIALOG"): its export
// (portal::TViewFormFuncProc) with the function's code under "funccode"
// shows its modal dialog; the export's answer comes back in params. False,
// with the reason under "ExecuteMsg", when the module does not export it.
bool RunDialogFunction(const TFuncConfig& f, winsys::ModuleHandle module, std::string& params);

class TSubAppView {
public:
    // The module is looked up by the entity's ViewModuleCode; a code without
    // module record is logged and leaves the view unable to init or show.
    TSubAppView(TSubAppInfo* appInfo, TAppViewEntity* entity);
    ~TSubAppView();
    TSubAppView(const TSubAppView&) = delete;
    TSubAppView& operator=(const TSubAppView&) = delete;

    // Loads the view's module once; false (and the reason kept for
    // ModuleFailureText) when the view has no module record or its file is
    // missing or does not load.
    bool LoadAppMoudle();
    // Why the view's module could not be used, for the user, naming the view
    // by display; empty while nothing failed.
    std::string ModuleFailureText(const std::string& display) const;
    // The view's caption: its menu bar caption, else its application's name.
    std::string Caption() const;
    // The init export, once (a child view sharing its main view's module and
    // initialisation is marked initialised without a call).
    bool CallInitView();
    // Shows the view: its tab forward when open, else the show export and a
    // new tab. False when the module is missing, the export fails or no tab
    // could take the form.
    bool CallDisplayView(std::string& params);
    bool CallFreeView();
    // The module's company init export (the entity's InitCompany name) with
    // the company parameters, the view's application made current during
    // the call; true when it ran. A view without such an export has nothing
    // to initialise per company (true, nothing called).
    bool CallInitCompany(std::string& companyParams);
    // The module's company free export (the entity's FreeCompany name); true
    // when it ran (or there is none); a run leaves the view initialised.
    bool CallFreeCompany();
    // Frees an initialised view (CallFreeView); true when not initialised.
    bool FreeView();
    // Init when NeedInit; then, for the current company (its "QYSBH") when
    // the application is initialised but not yet for that company, the
    // company init with companyParams; then show when NeedShow or
    // "ForceCallShow" = "1".
    bool ActivateView(std::string& params, const std::string& companyParams = {});

    // Builds the view's menu tree anew: a main view from its application's
    // menu positions, a child view from the menus of its channel (read from
    // the application folder through the view-model library; a channel
    // without menus gives an empty tree).
    void RefreshMenuModel();
    // The root of the view's menu tree (the view owns it) and its maker.
    TAppMenuNode* MenuRoot() const { return menuRoot_.get(); }
    TAppViewMenuModelMaker* MenuMaker() const { return menuMaker_.get(); }
    // " >> caption=code" per menu node from the outermost down to the node of
    // the function code; empty when the tree has no such node.
    std::string GetMenuPathText(const std::string& funcCode) const;

    bool IsMainView() const { return entity_->ID == entity_->AppCode; }
    std::string GetChildViewID() const { return IsMainView() ? std::string() : entity_->ID; }
    std::string GetViewKey() const { return IsMainView() ? AppCode : AppCode + "-" + entity_->ID; }

    TSubAppInfo* AppInfo = nullptr;
    TSubAppInfo* OwnerInfo = nullptr;
    std::string AppCode;
    TSubAppModuleInfo* Module = nullptr;
    bool Activated = false;
    winsys::HWND FormHandle = 0;
    bool Initialised = false;
    bool FormOpen = false;
    bool NeedInit = true;
    bool NeedShow = true;

    const TAppViewEntity& Entity() const { return *entity_; }

private:
    enum class TModuleFailure { None, NotInstalled, NotLoaded };
    TModuleFailure moduleFailure_ = TModuleFailure::None;
    TAppViewEntity* entity_;
    std::unique_ptr<TAppMenuNode> menuRoot_;
    std::unique_ptr<TAppViewMenuModelMaker> menuMaker_;
};

}  // namespace harrowport
