// The shell's browser requests through the embedded browsers' library.
#include "portal/shell/webgate/web_gate.h"

#include <QPointer>
#include <QWidget>

#include "contracts/export.h"
#include "portal/kit/msg_dlg.h"
#include "portal/kit/web_gate.h"

namespace harrowport::webgate {
namespace {

// The mark of a holder made by NewBrowser, with the kind its browser gets.
constexpr char kHolderKind[] = "corvaneBrowserKind";

QPointer<QWidget>& Host() {
    static QPointer<QWidget> host;
    return host;
}

// The library, loaded now; the kept host handed on once it is.
const kit::TWebGateTable* Gate() {
    const kit::TWebGateTable* gate = kit::WebGate();
    static bool handed = false;
    if (gate && !handed) {
        handed = true;
        if (Host()) gate->setBrowseHost(Host());
    }
    return gate;
}

// The library if it is loaded already: what only concerns pages shown
// before does not load it.
const kit::TWebGateTable* LoadedGate() { return kit::WebGateLoaded() ? Gate() : nullptr; }

// The holder's browser, made at its first page.
const kit::TWebGateTable* Browsing(QWidget* holder) {
    const kit::TWebGateTable* gate = Gate();
    if (!gate || !holder) return nullptr;
    const QVariant kind = holder->property(kHolderKind);
    if (kind.isValid()) {
        holder->setProperty(kHolderKind, QVariant());
        gate->newBrowser(holder, kind.toInt());
    }
    return gate;
}

}  // namespace

void SetBrowseHost(QWidget* host) {
    Host() = host;
    if (const kit::TWebGateTable* gate = LoadedGate()) gate->setBrowseHost(host);
}

bool ShowURL(const std::string& url, int mode, const std::string& params, const std::string& caption) {
    const kit::TWebGateTable* gate = Gate();
    return gate && gate->showUrl(url, mode, params, caption);
}

void HideBrowser() {
    if (const kit::TWebGateTable* gate = LoadedGate())
        gate->hideBrowser();
    else if (Host())
        Host()->hide();
}

void ResetBrowserManager() {
    if (const kit::TWebGateTable* gate = LoadedGate()) gate->resetBrowserManager();
}

void IncMultiProcWebBrowser(QWidget* parent, const std::string& url, bool useIE, const void* eventHandler,
                            const std::string& options) {
    if (const kit::TWebGateTable* gate = Gate()) gate->incMultiProcWebBrowser(parent, url, useIE, eventHandler, options);
}

std::string IncMultiProcOptionText(const std::string& params, bool hosted) {
    const kit::TWebGateTable* gate = Gate();
    return gate ? gate->incMultiProcOptionText(params, hosted) : std::string();
}

bool StartStandaloneHelper(bool useIE, const std::string& url, const std::string& params) {
    const kit::TWebGateTable* gate = Gate();
    return gate && gate->startStandaloneHelper(useIE, url, params);
}

void ModuleWebReLoad() {
    if (const kit::TWebGateTable* gate = LoadedGate()) gate->moduleWebReload();
}

void* ModuleWebShow(QWidget* parent, const std::string& url, const std::string& funcNames, intptr_t moduleHandle,
                    const std::string& params) {
    const kit::TWebGateTable* gate = Gate();
    return gate ? gate->moduleWebShow(parent, url.c_str(), funcNames.c_str(), moduleHandle, params.c_str()) : nullptr;
}

void RegisterMessageDialogClasses() {
    kit::SetMsgDlgRichClass([](QWidget* owner, int) -> kit::Tfrm_MsgDlg* {
        const kit::TWebGateTable* gate = Gate();
        return gate ? gate->newMsgDlgRich(owner) : nullptr;
    });
    kit::SetMsgDlgHtmlClass([](QWidget* owner, int kind) -> kit::Tfrm_MsgDlg* {
        const kit::TWebGateTable* gate = Gate();
        return gate ? gate->newMsgDlgHtml(owner, kind) : nullptr;
    });
}

QWidget* NewBrowser(QWidget* parent, int kind) {
    auto* holder = new QWidget(parent);
    holder->setProperty(kHolderKind, kind);
    return holder;
}

bool BrowserOpenUrl(QWidget* holder, const std::string& url, const std::string& funcNames) {
    const kit::TWebGateTable* gate = Browsing(holder);
    return gate && gate->browserOpenUrl(holder, url, funcNames);
}

void OnBrowserLoaded(QWidget* holder, std::function<void(const std::string& url, bool ok)> done) {
    if (const kit::TWebGateTable* gate = Browsing(holder)) gate->onBrowserLoaded(holder, std::move(done));
}

void BrowserSetHtml(QWidget* holder, const std::string& html) {
    if (const kit::TWebGateTable* gate = Browsing(holder)) gate->browserSetHtml(holder, html);
}

}  // namespace harrowport::webgate

// The web show routines module libraries bind in the running program; the
// library answers them, loaded at the first that shows a page (the reload
// concerns pages shown before, and loads nothing).
CORVANE_EXPORT void* ModuleWebShowProc(void* parent, const char* url, const char* funcNames, intptr_t moduleHandle,
                                       const char* params) {
    const kit::TWebGateTable* gate = harrowport::webgate::Gate();
    return gate ? gate->moduleWebShow(parent, url, funcNames, moduleHandle, params) : nullptr;
}

CORVANE_EXPORT void* ModuleWebShowProcEx(void* parent, const char* url, const char* funcNames, void* plugin,
                                         intptr_t moduleHandle, const char* params) {
    const kit::TWebGateTable* gate = harrowport::webgate::Gate();
    return gate ? gate->moduleWebShowEx(parent, url, funcNames, plugin, moduleHandle, params) : nullptr;
}

CORVANE_EXPORT void ModuleIEWebShowProc(void* parent, const char* url, const char* params) {
    if (const kit::TWebGateTable* gate = harrowport::webgate::Gate()) gate->moduleIEWebShowEx(parent, url, params, nullptr);
}

CORVANE_EXPORT void ModuleIEWebShowProcEx(void* parent, const char* url, const char* params, void* eventHandler) {
    if (const kit::TWebGateTable* gate = harrowport::webgate::Gate())
        gate->moduleIEWebShowEx(parent, url, params, eventHandler);
}

CORVANE_EXPORT void IncMultiProcWebBrowser(void* parent, const char* url, bool useIE, void* eventHandler,
                                           const char* options) {
    harrowport::webgate::IncMultiProcWebBrowser(static_cast<QWidget*>(parent), corvane::ArgString(url), useIE,
                                                eventHandler, corvane::ArgString(options));
}

CORVANE_EXPORT void ModuleWebReLoadProc(int) { harrowport::webgate::ModuleWebReLoad(); }

CORVANE_EXPORT void NewBrowsePlugin_94063DD1392A(portal::IBrowsePlugin** plugin) {
    if (!plugin) return;
    *plugin = nullptr;
    if (const kit::TWebGateTable* gate = harrowport::webgate::Gate()) gate->newBrowsePlugin(plugin);
}
