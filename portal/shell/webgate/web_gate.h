// The shell's browser requests, answered by the embedded browsers' library
// (portal/kit/web_gate.h), which loads at the first one that needs a page.
// What needs none is answered here: the browse control's host is kept (and
// hidden) without it, and a browser holder is an empty widget until a page
// opens in it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

class QWidget;

namespace harrowport::webgate {

// The browse control (web/web_browse_control.h): the tab browser's host,
// kept here (until it is destroyed) and handed on when the library loads;
// an address shown in one of the modes (false when nothing showed).
void SetBrowseHost(QWidget* host);
bool ShowURL(const std::string& url, int mode, const std::string& params, const std::string& caption);
void HideBrowser();
// Closes the tab browser's pages (none before a page was shown).
void ResetBrowserManager();

// The helper browser program (web/web_show.h, web/web_multiproc.h).
void IncMultiProcWebBrowser(QWidget* parent, const std::string& url, bool useIE, const void* eventHandler,
                            const std::string& options);
std::string IncMultiProcOptionText(const std::string& params, bool hosted);
bool StartStandaloneHelper(bool useIE, const std::string& url, const std::string& params);
// Reloads the pages of the open web show form and dialog (none before a
// page was shown).
void ModuleWebReLoad();

// The web show routine of module libraries (ModuleWebShowProc): the
// browser control it made in the parent, or null.
void* ModuleWebShow(QWidget* parent, const std::string& url, const std::string& funcNames, intptr_t moduleHandle,
                    const std::string& params);

// The message boxes with a rich-text or HTML detail come from the library.
void RegisterMessageDialogClasses();

// A holder of the browser host control (web/web_browser.h) on the parent:
// the control is made inside it, of the kind (0 in-process, 1 the plain
// kind), when a page first opens there.
QWidget* NewBrowser(QWidget* parent, int kind = 0);
bool BrowserOpenUrl(QWidget* holder, const std::string& url, const std::string& funcNames = "");
// At every page the holder's browser loads: its address and whether it loaded.
void OnBrowserLoaded(QWidget* holder, std::function<void(const std::string& url, bool ok)> done);
void BrowserSetHtml(QWidget* holder, const std::string& html);

}  // namespace harrowport::webgate
