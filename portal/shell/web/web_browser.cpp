// The browser host control, its implementations on Qt WebEngine, the engine
// set-up with the corvane:// resource handler, and the shell's page class.
#include "portal/shell/web/web_browser.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWebChannel>
#include <QWebEngineDownloadRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <algorithm>
#include <mutex>

#include "contracts/values/func_params.h"
#include "platform/winsys/log.h"
#include "portal/common/param_list.h"
#include "portal/kit/web_engine_context.h"
#include "platform/winsys/paths.h"
#include "portal/shell/web/web_bridge.h"
#include "portal/shell/web/web_cookie_reset.h"
#include "portal/shell/web/web_multiproc.h"
#include "portal/shell/web/web_plugin_mgr.h"
#include "portal/shell/web/web_recycle_pool.h"
#include "portal/shell/web/web_scheme.h"

namespace harrowport::web {

namespace {

// Serves local web content; runs on the engine's IO side through Qt's
// request job (answers are built from files only).
class TCorvaneSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    // Resolves the address against the web folder and the manager's web file, then ends the job in
    // exactly one way, by a failure or by a reply with the whole body. The address is passed fully
    // encoded, so percent escapes reach the resolver undecoded.
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        TSchemeResponse r = ResolveSchemeRequest(CurrentWebRoot(), GetAppCefLoadMgr().WebFile(),
                                                 job->requestUrl().toString(QUrl::FullyEncoded).toStdString());
        // The engine takes no status with a body: a refused or missing file
        // is answered as the failure it is, so neither a page nor its
        // scripts can take it for content.
        if (r.status == 403) return job->fail(QWebEngineUrlRequestJob::RequestDenied);
        if (r.status != 200) return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        // The job is the buffer's parent: the engine reads the buffer after this method has
        // returned, so it cannot be a local, and it is freed together with the job.
        auto* body = new QBuffer(job);
        body->setData(QByteArray::fromStdString(r.body));
        body->open(QIODevice::ReadOnly);
        // The engine needs a type to show a body; an unknown one is a download.
        QByteArray mime = r.mimeType.empty() ? QByteArray("application/octet-stream")
                                             : QByteArray::fromStdString(r.mimeType);
        job->reply(mime, body);
    }
};

// Registration happens once per process, and Qt refuses a second one under the same name. The
// handler has no such flag, as it is looked up on the profile instead.
bool g_webSchemeRegistered = false;

// Keeps its closing slash, because CurrentWebRoot returns this fallback without checking for one.
const char* const kBrowserWebRootName = "Web/";

// Called from the base initializer of TCorvaneWebPage, so the engine is set up before the
// QWebEnginePage part of any such page is constructed.
QWebEngineProfile* BrowserProfile() {
    EnsureWebEngineReady();
    return QWebEngineProfile::defaultProfile();
}

// Acts on the top-level window around the host, not on the host itself. A null host is an expected
// case: a page that outlived its host passes one, and the command is then dropped.
void BrowserWindowCommand(QWidget* host, TSchemeWindowCmd cmd) {
    QWidget* w = host ? host->window() : nullptr;
    if (!w) return;
    switch (cmd) {
        // Queued, because the command arrives from inside a navigation callback or a panel event.
        // Closing at once could destroy the page or panel whose code is still on the stack.
        case TSchemeWindowCmd::Close: QMetaObject::invokeMethod(w, "close", Qt::QueuedConnection); break;
        case TSchemeWindowCmd::Maximize: w->showMaximized(); break;
        case TSchemeWindowCmd::Restore: w->showNormal(); break;
        case TSchemeWindowCmd::Minimize: w->showMinimized(); break;
        case TSchemeWindowCmd::None: break;
    }
}

// In-process engine view: TCorvaneBrowserWebkit (with the script bridge) and
// TCorvaneBrowserIE (without).
class TCorvaneBrowserEngine : public TCorvaneBrowserBase {
public:
    // The page is a child of the view, and the view a child of the host. The host is also passed
    // to the page as the widget whose window the scheme commands act on.
    TCorvaneBrowserEngine(TCorvaneBrowse* host, bool bridge) : host_(host), bridge_(bridge) {
        if (bridge_) PurgeBrowserRecyclePool();
        EnsureWebEngineReady();
        view_ = new QWebEngineView(host);
        page_ = new TCorvaneWebPage(host, view_);
        view_->setPage(page_);
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        view_->setGeometry(host->rect());
        view_->show();
        if (bridge_) {
            QObject::connect(page_, &QWebEnginePage::loadStarted, view_, [this] { loaded = false; });
            // The success flag is dropped, so loaded means finished, not succeeded: a failed load
            // ends WaitLoaded as well.
            QObject::connect(page_, &QWebEnginePage::loadFinished, view_, [this](bool) { loaded = true; });
        }
        QObject::connect(page_->profile(), &QWebEngineProfile::downloadRequested, view_,
                         [this](QWebEngineDownloadRequest* d) {
                             // The profile is shared, so its signal reports the downloads of every
                             // page on it. Without this test each open browser would ask where to
                             // save the same file.
                             if (d->page() != page_) return;
                             QString target = QFileDialog::getSaveFileName(
                                 view_, QString(), QString::fromStdString(winsys::ExeDir()) + d->suggestedFileName());
                             if (target.isEmpty()) {
                                 // An empty name means the user dismissed the dialog.
                                 d->cancel();
                                 return;
                             }
                             // Qt takes the folder and the name separately, and both must be set
                             // before accept. Choosing /home/u/a.pdf gives the folder /home/u and
                             // the name a.pdf.
                             d->setDownloadDirectory(QFileInfo(target).absolutePath());
                             d->setDownloadFileName(QFileInfo(target).fileName());
                             d->accept();
                         });
    }
    ~TCorvaneBrowserEngine() override {
        if (bridge_) {
            // It may be closing from inside its own page's signal: parked, not freed.
            ParkBrowserView(view_);
            return;
        }
        if (page_) page_->triggerAction(QWebEnginePage::Stop);
        // Frees the page too, as the view is its parent. With the bridge this line is not reached,
        // because the view has been handed to the pool.
        delete view_;
    }
    QWidget* Widget() const override { return view_; }
    void Back() override { page_->triggerAction(QWebEnginePage::Back); }
    // Forward works only in the plain kind; with the bridge the call is ignored, although Back and
    // Refresh work in both.
    void Go() override {
        if (!bridge_) page_->triggerAction(QWebEnginePage::Forward);
    }
    void Refresh() override { page_->triggerAction(QWebEnginePage::Reload); }
    // These names serve as identities: TCorvaneBrowse::Open compares them to decide whether the
    // implementation can be kept, and ExecuteJavaScript to find the bridged kind. A changed name
    // must be changed there as well.
    const char* KindName() const override { return bridge_ ? "TCorvaneBrowserWebkit" : "TCorvaneBrowserIE"; }
    QWebEngineView* View() const { return view_; }
    TCorvaneAppExternal* Bridge() const { return external_; }

    // Everything the new page depends on is set before the load at the end: the pop-up mode, the
    // function lists, the channel and the injected script. Moving the load up would let a document
    // start without them.
    void Open() override {
        page_->SetModal(modal);
        if (bridge_) {
            // Cleared here and not only on loadStarted, so that a WaitLoaded right after a second
            // Open does not take the previous page's result for the new one.
            loaded = false;
            GetAppCefLoadMgr().SetSyncFuncList(syncNameText);
            if (listMode)
                InitAppExternal(moduleHandle, funcNameText, 1, WindowFunctionNames());
            else
                InitAppExternal(moduleHandle, configText, 0, WindowFunctionNames());
            // The bridge object and its channel are made by the first Open and reused by later
            // ones, since page and view stay the same.
            if (!external_) {
                external_ = new TCorvaneAppExternal(page_, view_);
                external_->SetHostWidget(host_);
                channel_ = new QWebChannel(view_);
                channel_->registerObject(QStringLiteral("corvaneExternal"), external_);
                page_->setWebChannel(channel_);
            }
            if (plugin) external_->SetOwnPlugin(plugin.get(), funcNames);
            InstallExternalScript();
        } else {
            // Only the plain kind resets the nameless cookies, and it asks for that before the new
            // address is requested.
            ResetAddressCookie(page_->profile(), address);
        }
        view_->load(QUrl(QString::fromStdString(address)));
    }

private:
    // Runs on every Open, because the names the page may call can differ each time. The former
    // script of that name is taken out first, or the copies would pile up and all run.
    void InstallExternalScript() {
        auto& scripts = page_->scripts();
        for (const auto& s : scripts.find(QStringLiteral("corvaneExternal"))) scripts.remove(s);
        QWebEngineScript script;
        script.setName(QStringLiteral("corvaneExternal"));
        // Runs before the document's own scripts, and in their world, so they find the object from
        // their first line. Subframes do not get it.
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::MainWorld);
        script.setRunsOnSubFrames(false);
        script.setSourceCode(ExternalInstallScript(external_->PageNames()));
        scripts.insert(script);
    }

    TCorvaneBrowse* host_;
    bool bridge_;
    QWebEngineView* view_ = nullptr;
    TCorvaneWebPage* page_ = nullptr;
    // Null until the first Open with the bridge, and for the whole life of the plain kind.
    TCorvaneAppExternal* external_ = nullptr;
    QWebChannel* channel_ = nullptr;
};

// TCorvaneBrowserWebkitOnline: a panel of the helper browser program.
class TCorvaneBrowserOnline : public TCorvaneBrowserBase {
public:
    TCorvaneBrowserOnline(TCorvaneBrowse* host, uint8_t openState) : host_(host) {
        panel_ = new TCefWebBrowser(host);
        panel_->OpenMode = openState;
        panel_->preOpenMode = openState;
        panel_->setGeometry(host->rect());
        // The handler captures this object, which is sound only because the destructor deletes the
        // panel that holds it.
        panel_->WebBrowserEvent.proc = [this](void*, int type, const std::string& name, std::string& params) {
            OnEvent(type, name, params);
        };
        panel_->show();
    }
    ~TCorvaneBrowserOnline() override { delete panel_; }
    QWidget* Widget() const override { return panel_; }
    const char* KindName() const override { return "TCorvaneBrowserWebkitOnline"; }
    void Open() override {
        panel_->bHideToolBar = !showToolBar;
        panel_->bHidePageControl = hidePageControl;
        panel_->SetUrl(address);
    }
    TCefWebBrowser* Panel() const { return panel_; }

private:
    // Type 8 hides the widget around the host. Otherwise only the event before a navigation
    // matters, and its params go both ways: the address is read from them and the verdict written
    // back as "Cancel".
    void OnEvent(int type, const std::string& name, std::string& params) {
        if (type == 8) {
            if (QWidget* p = host_->parentWidget()) p->hide();
            return;
        }
        if (name != "OnBeforeNavigate2") return;
        std::string url = portal::GetParamListValue(params, "URL");
        if (url.size() < 10 || QString::fromStdString(url.substr(0, 10)).compare("corvane://", Qt::CaseInsensitive))
            return;
        bool handled = false;
        ExecuteSchemeCommand(host_, url, [this](TSchemeWindowCmd c) { BrowserWindowCommand(host_, c); }, handled);
        params = portal::SetFuncParamsValue(params, "Cancel", handled ? "True" : "False");
    }
    TCorvaneBrowse* host_;
    TCefWebBrowser* panel_;
};

}  // namespace

void EnsureWebEngineReady() {
    // The engine's shared context, deferred at the program's start, is made
    // before its first page.
    kit::StartWebEngineContext();
    if (!g_webSchemeRegistered) {
        g_webSchemeRegistered = true;
        QWebEngineUrlScheme scheme(kCorvaneScheme);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        // Neither local nor with local access: the engine lets a page of a
        // local scheme load file:// addresses, so a page of the web folder
        // could read any of the user's files.
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
    // Without an application object there can be no profile yet. The scheme is registered all the
    // same, and a later call installs the handler.
    if (!QCoreApplication::instance()) return;
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    if (!profile->urlSchemeHandler(kCorvaneScheme))
        profile->installUrlSchemeHandler(kCorvaneScheme, new TCorvaneSchemeHandler(profile));
}

// The answer ends in a slash, so a relative path can be appended directly: a converted "/srv/web"
// becomes "/srv/web/".
std::string CurrentWebRoot() {
    std::string root = GetAppCefLoadMgr().WebPath();
    if (root.empty()) return winsys::InstallRoot() + kBrowserWebRootName;
    root = winsys::ToNativePath(root);
    if (root.back() != '/') root += '/';
    return root;
}

TCorvaneWebPage::TCorvaneWebPage(QWidget* hostWidget, QObject* parent)
    : QWebEnginePage(BrowserProfile(), parent), host_(hostWidget) {
    // A page cannot adopt its own pop-up: the address is loaded here instead
    // and the pop-up itself is refused (createWindow answers none).
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        if (popupsInSelf_) load(request.requestedUrl());
    });
}

// Answering false cancels the navigation. A scheme address is first tried as a command; if it is
// none, it goes on to the base class and is served as content by the scheme handler.
bool TCorvaneWebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (url.scheme().compare(kCorvaneScheme, Qt::CaseInsensitive) == 0) {
        bool handled = false;
        std::string address = url.toString(QUrl::FullyEncoded).toStdString();
        ExecuteSchemeCommand(host_, address, [this](TSchemeWindowCmd c) { BrowserWindowCommand(host_, c); },
                             handled);
        if (handled) return false;
        // A command or portal call that was refused stays refused: it never
        // turns into a content request.
        QString rest = QString::fromStdString(address).mid(10);
        if (rest.startsWith("windowcmd.", Qt::CaseInsensitive) || rest.startsWith("orvixportal/", Qt::CaseInsensitive))
            return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

QWebEnginePage* TCorvaneWebPage::createWindow(WebWindowType) {
    if (popupsInSelf_) return nullptr;
    EnsureWebEngineReady();
    auto* view = new QWebEngineView();
    // The window has no parent and no one keeps a pointer to it, so closing it is what frees the
    // view and, as its child, the page.
    view->setAttribute(Qt::WA_DeleteOnClose);
    // The new view is its own host, so window commands from the pop-up act on the pop-up and not
    // on the browser that opened it.
    auto* page = new TCorvaneWebPage(view, view);
    view->setPage(page);
    QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect(0, 0, 800, 600);
    // Centred on the primary screen: 1920 x 1080 at the origin gives x = 560 and y = 240. The
    // fallback rectangle gives 0, 0.
    view->setGeometry(screen.x() + (screen.width() - 800) / 2, screen.y() + (screen.height() - 600) / 2, 800, 600);
    view->show();
    return page;
}

TCorvaneBrowse::TCorvaneBrowse(QWidget* parent) : QWidget(parent) {
    if (parent) setGeometry(parent->rect());
}

TCorvaneBrowse::~TCorvaneBrowse() {
    if (onFree) {
        // The callback runs while the implementation still exists, so it can use View. An
        // exception must not leave a destructor, as that would end the program.
        try {
            onFree(this);
        } catch (...) {
        }
    }
    // Goes before QWidget's destructor deletes the child widgets, because the implementation
    // deletes or parks its view itself.
    impl_.reset();
}

// Kind 1 gives the plain engine; kind 0 gives the bridged engine or, when not in-process, the
// helper panel. Any other kind, such as 2, drops the present implementation and opens nothing.
// While the kind stays the same the implementation is reused, and its view with it.
void TCorvaneBrowse::Open() {
    const char* want = nullptr;
    if (browserKind == 1)
        want = "TCorvaneBrowserIE";
    else if (browserKind == 0)
        want = inProcess ? "TCorvaneBrowserWebkit" : "TCorvaneBrowserWebkitOnline";
    if (impl_ && (!want || std::string(impl_->KindName()) != want)) impl_.reset();
    if (!want) return;
    if (!impl_) {
        if (browserKind == 1)
            impl_ = std::make_unique<TCorvaneBrowserEngine>(this, false);
        else if (inProcess)
            impl_ = std::make_unique<TCorvaneBrowserEngine>(this, true);
        else
            impl_ = std::make_unique<TCorvaneBrowserOnline>(this, openState);
    }
    // The settings are copied over on every call, so a changed field of the control takes effect
    // at the next Open, not at once.
    impl_->plugin = plugin;
    impl_->configText = configText;
    impl_->localContent = inProcess;
    impl_->funcNameText = funcNameText;
    impl_->funcNames.clear();
    std::string cur;
    // The added comma closes the last name. " A, ,B" gives "A" and "B": each piece is trimmed and
    // empty ones are skipped. The unsigned casts keep UTF-8 bytes above 127 from counting as
    // blanks.
    for (char c : funcNameText + ",") {
        if (c == ',') {
            while (!cur.empty() && static_cast<unsigned char>(cur.back()) <= ' ') cur.pop_back();
            size_t b = 0;
            while (b < cur.size() && static_cast<unsigned char>(cur[b]) <= ' ') ++b;
            if (b < cur.size()) impl_->funcNames.push_back(cur.substr(b));
            cur.clear();
        } else {
            cur += c;
        }
    }
    impl_->syncNameText = syncNameText;
    impl_->moduleHandle = moduleHandle;
    impl_->modal = modal;
    impl_->hidePageControl = hidePageControl;
    impl_->showToolBar = showToolBar;
    // Handle values up to 32, null included, count as no module, and the bridge is then set up
    // from the configuration text.
    impl_->listMode = reinterpret_cast<uintptr_t>(moduleHandle) > 32 && !funcNameText.empty();
    std::string url = address;
    if (!inProcess) std::replace(url.begin(), url.end(), '\\', '/');
    impl_->address = url;
    if (impl_->Widget()) impl_->Widget()->setGeometry(rect());
    impl_->Open();
}

void TCorvaneBrowse::Back() {
    if (impl_) impl_->Back();
}
void TCorvaneBrowse::Go() {
    if (impl_) impl_->Go();
}
void TCorvaneBrowse::Refresh() {
    if (impl_) impl_->Refresh();
}
void TCorvaneBrowse::New() {
    if (impl_) impl_->New();
}

QWebEngineView* TCorvaneBrowse::View() const {
    auto* e = dynamic_cast<TCorvaneBrowserEngine*>(impl_.get());
    return e ? e->View() : nullptr;
}

void TCorvaneBrowse::ExecuteJavaScript(const std::string& script, const std::string&) {
    auto* e = dynamic_cast<TCorvaneBrowserEngine*>(impl_.get());
    // The plain kind is the same class, so the cast alone would let it through.
    if (e && std::string(e->KindName()) == "TCorvaneBrowserWebkit")
        e->View()->page()->runJavaScript(QString::fromStdString(script));
}

// An empty argument keeps the stored value: an empty address with new names reopens the last
// address with those names. True means that Open was called, not that a page loaded.
bool TCorvaneBrowse::OpenUrl(const std::string& url, const std::string& funcNames) {
    if (!funcNames.empty()) funcNameText = funcNames;
    if (!url.empty()) address = url;
    if (address.empty()) return false;
    Open();
    return true;
}

bool TCorvaneBrowse::GetLoaded() { return impl_ && impl_->loaded; }

// Runs a nested event loop, so other handlers can run before it returns, and callers must expect
// their state to change. Zero or a negative time means 30000 ms. The short sleep keeps the loop
// from taking a whole processor core.
bool TCorvaneBrowse::WaitLoaded(int timeoutMs) {
    QElapsedTimer t;
    t.start();
    int limit = timeoutMs > 0 ? timeoutMs : 30000;
    while (!GetLoaded() && t.elapsed() < limit) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return GetLoaded();
}

std::string TCorvaneBrowse::GetAllFuncNames() { return GetAppExternalFunctionList(); }

// The implementation's widget is in no layout, so it has to follow the control's size here.
void TCorvaneBrowse::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (impl_ && impl_->Widget()) impl_->Widget()->setGeometry(rect());
}

}  // namespace harrowport::web
