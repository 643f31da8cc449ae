// The shell's embedded browsers live in a library of their own
// (libharrowport_web.so, beside this one), loaded when a page is first
// needed: the web engine it brings (a hundred and fifty megabytes of
// libraries) costs tens of milliseconds to load, which a start to the login
// form does not pay. Its entries come as one table.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace portal {
class IBrowsePlugin;
}

namespace kit {

class Tfrm_MsgDlg;

struct TWebGateTable {
    // The browse control (web_browse_control.h): the tab browser's host,
    // an address shown in one of its modes, the host hidden, its pages closed.
    void (*setBrowseHost)(QWidget* host);
    bool (*showUrl)(const std::string& url, int mode, const std::string& params, const std::string& caption);
    void (*hideBrowser)();
    void (*resetBrowserManager)();
    // The helper browser program (web_show.h, web_multiproc.h).
    void (*incMultiProcWebBrowser)(QWidget* parent, const std::string& url, bool useIE, const void* eventHandler,
                                   const std::string& options);
    std::string (*incMultiProcOptionText)(const std::string& params, bool hosted);
    bool (*startStandaloneHelper)(bool useIE, const std::string& url, const std::string& params);
    void (*moduleWebReload)();
    // The web show routines the program exports to module libraries.
    void* (*moduleWebShow)(void* parent, const char* url, const char* funcNames, intptr_t moduleHandle,
                           const char* params);
    void* (*moduleWebShowEx)(void* parent, const char* url, const char* funcNames, void* plugin,
                             intptr_t moduleHandle, const char* params);
    void (*moduleIEWebShowEx)(void* parent, const char* url, const char* params, void* eventHandler);
    void (*newBrowsePlugin)(portal::IBrowsePlugin** plugin);
    // The browser host control (web_browser.h) inside a widget of the
    // caller's: made on the holder, filling it; kind 0 in-process, 1 the
    // plain kind.
    QWidget* (*newBrowser)(QWidget* holder, int kind);
    bool (*browserOpenUrl)(QWidget* browser, const std::string& url, const std::string& funcNames);
    // Called with the address and whether it loaded, at every page loaded.
    void (*onBrowserLoaded)(QWidget* browser, std::function<void(const std::string& url, bool ok)> done);
    void (*browserSetHtml)(QWidget* browser, const std::string& html);
    std::string (*browserUrl)(QWidget* browser);
    std::string (*browserTitle)(QWidget* browser);
    bool (*browserWaitLoaded)(QWidget* browser, int timeoutMs);
    // The message boxes with a rich-text or an HTML detail (web_msg_dlg.h).
    Tfrm_MsgDlg* (*newMsgDlgRich)(QWidget* owner);
    Tfrm_MsgDlg* (*newMsgDlgHtml)(QWidget* owner, int msgKind);
    // A plain page view of the address on the parent (a module's page).
    QWidget* (*newPageView)(QWidget* parent, const std::string& url);
};

// The table, the library loaded at the first call; null when it cannot be
// loaded (the reason is logged once).
const TWebGateTable* WebGate();
// Whether the library is loaded (without loading it).
bool WebGateLoaded();

// The name of the library's one entry: const TWebGateTable* (void).
inline constexpr char kWebGateEntry[] = "CorvaneWebGateTable";
inline constexpr char kWebGateLibrary[] = "libharrowport_web.so";

}  // namespace kit
