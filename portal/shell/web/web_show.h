// The shell's web show routines: web functions of the sub-applications and
// the module libraries open an address in an embedded browser (in a parent
// such as a tab page), a modal web dialog, a web show form, a browser panel
// of the helper browser program, or the helper program on its own.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "contracts/export.h"
#include "contracts/portal/browse_plugin.h"

class QWidget;

namespace harrowport::web {

// A browser event handler (TProcWebBrowserEvent): the browser control, the
// event type, the event name and the parameter text, which the handler may
// change (the browser hands the changed text back to the page side).
struct TProcWebBrowserEvent {
    std::function<void(void* sender, int eventType, const std::string& eventName, std::string& params)> proc;
};

// Event type of the scheme events a page raises ("corvane://<name>/...").
inline constexpr int kSchemeEventType = 90000001;

// ModuleWebShowProcEx: shows the address as the parameter text asks (keys
// "ctrType", "showmodal", "online", "openMode", "modalSize", "modalCaption",
// "ShowToolBar", "MuliTab", "syncFuncs", "NeedClear", "ShowPageControl",
// "OpenState", ...). Answers the browser control in the embedded path
// ("ctrType"="1" with the in-process browser), else null. A module handle
// with a non-empty function-name list makes those names callable from the
// page, served by that module's plug-ins (plugin, when given, first).
// The parameter text may carry cookies: it is never logged nor put on a
// command line.
QWidget* ModuleWebShowEx(QWidget* parent, const std::string& url, const std::string& funcNames,
                         portal::IBrowsePlugin* plugin, intptr_t moduleHandle, const std::string& params);
// The same without plug-in.
QWidget* ModuleWebShow(QWidget* parent, const std::string& url, const std::string& funcNames,
                       intptr_t moduleHandle, const std::string& params);
// ModuleIEWebShowProcEx: a browser panel of the helper program on the parent,
// navigated to the address; without a parent the helper program is started
// on its own. The parameter text is not used.
void ModuleIEWebShowEx(QWidget* parent, const std::string& url, const std::string& params,
                       const TProcWebBrowserEvent* handler);
// IncMultiProcWebBrowser: a browser panel of the helper program on the
// parent (one per parent, reused), else the helper program on its own with
// the options as its arguments. Option keys "OpenMode", "HidePageControl",
// "HideHeadBar", "HideStatusBar", "HideNativate", "HideToolBar", "cookies",
// "WaitProcess".
void IncMultiProcWebBrowser(QWidget* parent, const std::string& url, bool useIE,
                            const TProcWebBrowserEvent* handler, const std::string& params);
// The option text IncMultiProcWebBrowser works with: stand-alone, the six
// options are written into it with their stand-alone defaults (OpenMode 2,
// HidePageControl 0, HideHeadBar 1, HideStatusBar 1, HideNativate 0,
// HideToolBar 0); "framecode" is always the shell's frame code.
std::string IncMultiProcOptionText(const std::string& params, bool hosted);
// ModuleWebReLoadProc: reloads the pages of the open web show form and dialog.
void ModuleWebReLoad();

// The address a web show call last opened and the options it was read with
// (for the container's log and tests; the parameter text is not kept here).
struct TWebShowSettings {
    bool embedded = false;     // "ctrType" = "1"
    bool showModal = false;    // "showmodal" = "1"
    bool inProcess = true;     // "online" = 0
    int browserKind = 0;       // 0 in-process engine ("webkit"), 1 "ie"
    int modalWidth = 800;
    int modalHeight = 600;
    std::string modalCaption;
    bool showToolBar = false;
    bool multiTab = false;
    bool needClear = false;
    bool showPageControl = true;
    int openState = 1;
    std::string syncFuncs;
    std::string url;
};
// Reads the option keys of a parameter text (defaults where a key is missing).
TWebShowSettings ReadWebShowSettings(const std::string& params);
// The settings of the last web show: a seam only tests need.
const TWebShowSettings& LastWebShowSettings();

}  // namespace harrowport::web

// The exports module libraries bind by name from the running program. Parent
// controls are QWidget pointers; the plug-in is a portal::IBrowsePlugin*; the
// event handler a harrowport::web::TProcWebBrowserEvent*.
CORVANE_EXPORT void* ModuleWebShowProc(void* parent, const char* url, const char* funcNames, intptr_t moduleHandle,
                                       const char* params);
CORVANE_EXPORT void* ModuleWebShowProcEx(void* parent, const char* url, const char* funcNames, void* plugin,
                                         intptr_t moduleHandle, const char* params);
CORVANE_EXPORT void ModuleIEWebShowProc(void* parent, const char* url, const char* params);
CORVANE_EXPORT void ModuleIEWebShowProcEx(void* parent, const char* url, const char* params, void* eventHandler);
CORVANE_EXPORT void IncMultiProcWebBrowser(void* parent, const char* url, bool useIE, void* eventHandler,
                                           const char* options);
CORVANE_EXPORT void ModuleWebReLoadProc(int ignored);
// A new plug-in of the shell (the default plug-in class) in *plugin.
CORVANE_EXPORT void NewBrowsePlugin_94063DD1392A(portal::IBrowsePlugin** plugin);
