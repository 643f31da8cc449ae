// The main window's hosted-view area as the container sees it: business forms
// live in tabs under a function code ("app|view" for a sub-application view),
// and the container installs what the window calls back when views go.
#pragma once
#include <functional>
#include <string>

class QWidget;

namespace harrowport {

// The tab area of the main window. All calls on the GUI thread.
class IViewHost {
public:
    virtual ~IViewHost() = default;
    // Hosts the form in a new tab under the code and caption and makes it
    // active; when the code already has a tab, only activates that tab.
    // `isView`: the code is "appCode|viewId" of a sub-application view. The
    // tab owns nothing (contracts/portal/view_module_exports.h): closing it
    // closes the form (QWidget::close) and, once the form agreed, takes it out
    // of the window unfreed; the module that made the form frees it. False
    // with the reason (null form, empty code).
    virtual bool AddFormTab(const std::string& code, QWidget* form, const std::string& caption, bool isView,
                            std::string& error) = 0;
    // Makes the last tab whose code equals the code exactly active; false
    // when none.
    virtual bool ActivateTabByCode(const std::string& code) = 0;
    virtual bool IsTabOpen(const std::string& code) const = 0;
    // Asks the tab's form to close (the home tab never closes); false when no
    // tab has the code or the form refused.
    virtual bool CloseTabByCode(const std::string& code) = 0;
    // Forgets the tab of a form that is gone or going, without closing the
    // form; false when no tab has the code.
    virtual bool RemoveTabByCode(const std::string& code) = 0;
    // Drops every business tab without asking the forms (before another
    // sub-application loads, or when the views are freed).
    virtual void CloseAllFormTabs() = 0;
    // Code of the active tab (empty for the home tab).
    virtual std::string CurFuncCode() const = 0;
    // Pages including the home page.
    virtual int TabCount() const = 0;
    virtual bool IsToolAndListVisible() const = 0;
};

// The process-wide host: the main window sets itself when made and clears
// itself when destroyed. Null while no main window hosts views.
void SetViewHost(IViewHost* host);
IViewHost* GetViewHost();

// The calls the container makes; without a host they fail with the message
// "主窗体未提供业务窗体区域" (error set, false answered).
bool AddViewTab(const std::string& viewCode, QWidget* form, const std::string& caption, std::string& error);
bool AddFuncFormTab(const std::string& funcCode, QWidget* form, const std::string& caption, std::string& error);
bool ActivateViewTab(const std::string& code, std::string& error);
// The container asks the window itself whether a tab is open and closes
// tabs through it; these two are seams only tests need.
bool IsViewTabOpen(const std::string& code);
bool RemoveViewTab(const std::string& code, std::string& error);
bool CloseAllViewTabs(std::string& error);

// What the container installs so that the window can reach it without
// linking it. Empty members are skipped with a log line.
struct TViewHostCallbacks {
    // A view's tab was made (the view is shown, with its form).
    std::function<void(const std::string& appCode, const std::string& viewId, QWidget* form)> viewShown;
    // A view's tab went: the view is only marked closed
    // (SetSubAppViewForm false, 0); its module stays loaded.
    std::function<void(const std::string& appCode, const std::string& viewId)> viewClosed;
    // Frees every hosted view and its module (FreeSubAppViews: company
    // change, re-login, close).
    std::function<void()> freeSubAppViews;
    // Runs a function by its code (the container's execution); answers the
    // container's result (-1 unknown code). params comes back with the
    // container's answer (its "ExecuteMsg" when nothing ran).
    std::function<int(const std::string& funcCode, std::string& params)> executeFuncCode;
    // The same for a function of the named application (ExecuteFuncS).
    std::function<int(const std::string& appCode, const std::string& funcCode, std::string& params)>
        executeAppFuncCode;
    // Whether the installation has the function (a function file names it).
    std::function<bool(const std::string& funcCode)> knowsFuncCode;
    // Whether the code runs a routine (a function with a routine name, no
    // menu group).
    std::function<bool(const std::string& funcCode)> runsRoutine;
    // The place of a menu entry in the current application's menus, else
    // the base application's: " >> caption=code" per level, outermost first;
    // empty when no menu has it.
    std::function<std::string(const std::string& menuId)> menuPathText;
    // Runs the function a menu path ("channel ID|menu ID|...") leads to, with
    // the parameter text in and out; the container's answer (0 done).
    std::function<int(const std::string& appCode, const std::string& funcCode, std::string& params,
                      const std::string& menuPath)>
        runMenuPath;
    // Switches to a channel view of the application (parameter text in and
    // out); the container's answer (0 switched).
    std::function<int(const std::string& appCode, std::string& params)> switchChannelView;
};
void SetViewHostCallbacks(TViewHostCallbacks callbacks);
const TViewHostCallbacks& GetViewHostCallbacks();

// Splits "appCode|viewId" (no "|": the whole text is the application code
// and the view id is empty, the application's main view).
void SplitViewCode(const std::string& viewCode, std::string& appCode, std::string& viewId);

}  // namespace harrowport
