// The library's entries for the program and the module libraries, which
// load it when a page is first needed (portal/kit/web_gate.h).
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "contracts/export.h"
#include "portal/kit/web_engine_context.h"
#include "portal/kit/web_gate.h"
#include "portal/shell/web/web_browse_control.h"
#include "portal/shell/web/web_browser.h"
#include "portal/shell/web/web_msg_dlg.h"
#include "portal/shell/web/web_multiproc.h"
#include "portal/shell/web/web_show.h"
#include "portal/shell/web/web_values.h"

namespace harrowport::web {
namespace {

// The browser made on a holder: the holder's one child of that class.
TCorvaneBrowse* BrowserOf(QWidget* holder) {
    // The entries below accept either the browser itself or the widget it was made on. Only direct
    // children are searched, so a browser nested deeper inside the holder is not taken for its
    // own.
    if (!holder) return nullptr;
    if (auto* b = qobject_cast<TCorvaneBrowse*>(holder)) return b;
    return holder->findChild<TCorvaneBrowse*>(QString(), Qt::FindDirectChildrenOnly);
}

// Needs a holder. The browser is only placed here: it has no implementation, and so no engine
// view, until the first OpenUrl.
QWidget* NewBrowser(QWidget* holder, int kind) {
    auto* browser = new TCorvaneBrowse(holder);
    browser->setObjectName(holder->objectName() + QStringLiteral("Browse"));
    browser->browserKind = static_cast<uint8_t>(kind);
    // A widget can have one layout only, so an existing one is reused; its margins are set to zero
    // as well.
    auto* layout = holder->layout() ? holder->layout() : new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser);
    return browser;
}

// The entries are matched to the table's members by position alone, so a new or moved one must
// keep the order declared in portal/kit/web_gate.h. Two entries of the same signature would swap
// without a compile error.
const kit::TWebGateTable kTable = {
    [](QWidget* host) { GetBrowseControl(host); },
    [](const std::string& url, int mode, const std::string& params, const std::string& caption) {
        return GetBrowseControl().ShowURL(url, mode, params, caption);
    },
    [] { GetBrowseControl().HideBrowser(); },
    [] { GetBrowseControl().ResetBrowserManager(); },
    [](QWidget* parent, const std::string& url, bool useIE, const void* handler, const std::string& options) {
        IncMultiProcWebBrowser(parent, url, useIE, static_cast<const TProcWebBrowserEvent*>(handler), options);
    },
    [](const std::string& params, bool hosted) { return IncMultiProcOptionText(params, hosted); },
    [](bool useIE, const std::string& url, const std::string& params) {
        return StartStandaloneHelper(useIE, url, params);
    },
    [] { ModuleWebReLoad(); },
    [](void* parent, const char* url, const char* funcNames, intptr_t moduleHandle, const char* params) -> void* {
        return ModuleWebShow(static_cast<QWidget*>(parent), corvane::ArgString(url), corvane::ArgString(funcNames),
                             moduleHandle, corvane::ArgString(params));
    },
    [](void* parent, const char* url, const char* funcNames, void* plugin, intptr_t moduleHandle,
       const char* params) -> void* {
        return ModuleWebShowEx(static_cast<QWidget*>(parent), corvane::ArgString(url), corvane::ArgString(funcNames),
                               static_cast<portal::IBrowsePlugin*>(plugin), moduleHandle, corvane::ArgString(params));
    },
    [](void* parent, const char* url, const char* params, void* handler) {
        ModuleIEWebShowEx(static_cast<QWidget*>(parent), corvane::ArgString(url), corvane::ArgString(params),
                          static_cast<const TProcWebBrowserEvent*>(handler));
    },
    [](portal::IBrowsePlugin** plugin) {
        // Detach gives up the local reference without releasing it, so the caller takes it over.
        if (plugin) *plugin = NewDefaultBrowsePlugin().Detach();
    },
    NewBrowser,
    [](QWidget* holder, const std::string& url, const std::string& funcNames) {
        TCorvaneBrowse* b = BrowserOf(holder);
        return b && b->OpenUrl(url, funcNames);
    },
    [](QWidget* holder, std::function<void(const std::string& url, bool ok)> done) {
        TCorvaneBrowse* b = BrowserOf(holder);
        QWebEngineView* view = b ? b->View() : nullptr;
        // Before the first OpenUrl, or with the helper panel, there is no engine view; the
        // callback is then dropped and never called.
        if (!view) return;
        // Stays connected for every later load, not just the next, and each call adds one more
        // connection. With the browser as context, the connection ends when the browser is
        // destroyed.
        QObject::connect(view, &QWebEngineView::loadFinished, b, [view, done = std::move(done)](bool ok) {
            done(view->url().toString().toStdString(), ok);
        });
    },
    [](QWidget* holder, const std::string& html) {
        TCorvaneBrowse* b = BrowserOf(holder);
        // Shows the text in place of the page but leaves the stored address alone, so the address
        // entry below still answers the earlier one.
        if (QWebEngineView* view = b ? b->View() : nullptr) view->setHtml(QString::fromStdString(html));
    },
    [](QWidget* holder) {
        TCorvaneBrowse* b = BrowserOf(holder);
        // The address last set on the control, not the one the user may have reached by following
        // links.
        return b ? b->GetUrl() : std::string();
    },
    [](QWidget* holder) {
        TCorvaneBrowse* b = BrowserOf(holder);
        QWebEngineView* view = b ? b->View() : nullptr;
        return view ? view->title().toStdString() : std::string();
    },
    [](QWidget* holder, int timeoutMs) {
        TCorvaneBrowse* b = BrowserOf(holder);
        // False can mean no browser at all or a load that did not finish in time.
        return b && b->WaitLoaded(timeoutMs);
    },
    [](QWidget* owner) -> kit::Tfrm_MsgDlg* { return new Tfrm_MsgDlgRich(owner); },
    [](QWidget* owner, int kind) -> kit::Tfrm_MsgDlg* { return new Tfrm_MsgDlgHtml(owner, kind); },
    [](QWidget* parent, const std::string& url) -> QWidget* {
        // A bare engine view, not a TCorvaneBrowse: no script bridge and no window commands from
        // scheme addresses. It needs a parent and takes its size once, so the caller must resize
        // it afterwards.
        EnsureWebEngineReady();
        auto* view = new QWebEngineView(parent);
        view->setObjectName(QStringLiteral("webView"));
        view->setGeometry(parent->rect());
        view->load(QUrl(QString::fromStdString(url)));
        view->show();
        return view;
    },
};

}  // namespace
}  // namespace harrowport::web

// The table is constant and belongs to this library: callers must not free it, and the pointer
// holds only while the library stays loaded.
CORVANE_EXPORT const kit::TWebGateTable* CorvaneWebGateTable() { return &harrowport::web::kTable; }
