// What the sub-application container needs of the main window: the tabs that
// host view forms, and the left-menu switch. The main window installs the
// routines; until it does, showing a view fails with a message.
#pragma once
#include <functional>
#include <string>

#include "platform/winsys/window.h"

class QWidget;

namespace harrowport {

struct TContainerHost {
    // Puts the form into a new tab under the key with the caption; true when
    // the tab is there. The main window then reports the tab with
    // SetSubAppViewForm(true, handle) and, when it closes, (false, 0).
    std::function<bool(const std::string& key, const std::string& caption, QWidget* form, winsys::HWND formHandle)>
        addViewTab;
    // Brings the tab of the key forward; false when there is none.
    std::function<bool(const std::string& key, winsys::HWND formHandle)> activateFormTab;
    // Closes every business tab (the home tab stays).
    std::function<void()> closeAllFormTabs;
    // Number of tabs, the home tab included.
    std::function<int()> tabCount;
    // Key of the active tab; empty for the home tab or none.
    std::function<std::string()> activeTabKey;
    // Enables or disables the left menu bar and the channel bar (3074).
    std::function<void(bool enable)> setNavigationEnabled;
    // Enables or disables the page-close button of the main window.
    std::function<void(bool enable)> setPageCloseEnabled;
    // Opens a web function's page (the URL, the page's function-name list,
    // the parameter string; in the main window's browser panel when asked).
    std::function<bool(const std::string& url, const std::string& funcNames, std::string& params, bool inBrowserPanel)>
        openWebPage;
};

// Installs other routines in place of the main window's hosted-view area
// (view_host.h), which the container uses while none are installed; an
// empty set goes back to it.
void SetContainerHost(TContainerHost host);
const TContainerHost& ContainerHost();
// Installs the container's callbacks of the hosted-view area: a view's tab
// opened or closed, the views freed, a function executed by code.
void InstallContainerViewHostCallbacks();

}  // namespace harrowport
