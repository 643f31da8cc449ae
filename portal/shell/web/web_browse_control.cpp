// The browse control (tab browser on a host panel, pop-up window, default
// web browser) and the pop-up browser window.
#include "portal/shell/web/web_browse_control.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "platform/winsys/log.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/shell/web/web_browser.h"
#include "portal/shell/web/web_tab_browser.h"

namespace harrowport::web {

namespace {


// Pop-up window that loads its page only after it is shown: showEvent starts the timer, the timer
// calls Navigate, and the end of loading calls DocumentComplete, which runs the script from the
// "Script" parameter.
class Tfrm_PopupBrowser : public QDialog {
public:
    Tfrm_PopupBrowser(const std::string& url, const std::string& caption, const std::string& params)
        : url_(url), caption_(caption), params_(params) {
        setObjectName("frm_PopupBrowser");
        setWindowTitle(QString::fromUtf8("浏览"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        // Has to come before the first engine object of this window, the view created next.
        EnsureWebEngineReady();
        view_ = new QWebEngineView(this);
        auto* page = new TCorvaneWebPage(this, view_);
        page->SetPopupsInSelf(true);  // new windows open in the same control
        view_->setPage(page);
        layout->addWidget(view_);
        timer_.setInterval(100);
        // One load per show: the timer fires once, 100 ms after the window appears. Showing the
        // same window again starts it again and reloads the address.
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { Navigate(); });
        QObject::connect(view_, &QWebEngineView::titleChanged, this, [this](const QString& t) {
            if (!t.isEmpty()) setWindowTitle(t);
        });
        QObject::connect(view_, &QWebEngineView::loadFinished, this, [this](bool) { DocumentComplete(); });
    }
    QWebEngineView* View() const { return view_; }

protected:
    void showEvent(QShowEvent* e) override {
        QDialog::showEvent(e);
        timer_.start();
    }

private:
    void Navigate() {
        // The caption replaces the general title until the page reports a title of its own that
        // isn't empty.
        setWindowTitle(QString::fromStdString(caption_));
        view_->load(QUrl(QString::fromStdString(url_)));
    }
    void DocumentComplete() {
        if (!view_->title().isEmpty()) setWindowTitle(view_->title());
        // Loading finishes again whenever the user follows a link, but the script belongs to the
        // first page only. The flag is set before the text is looked up, so an empty script also
        // counts as done. A failed load counts too, since the result of loadFinished is not looked
        // at.
        if (scriptRun_) return;
        scriptRun_ = true;
        std::string script = TBrowserManager::PageScriptText(portal::GetParamListValue(params_, "Script"));
        if (!script.empty()) view_->page()->runJavaScript(QString::fromStdString(script));
    }
    std::string url_, caption_, params_;
    QWebEngineView* view_;
    QTimer timer_;
    bool scriptRun_ = false;
};

// The one control of the process, created by GetBrowseControl and destroyed by FreeBrowseControl.
TBrowseControl* g_browseControl = nullptr;

}  // namespace

// The panel belongs to someone else; the guarded pointer reads as null once it is destroyed, so
// the methods below test it before use.
struct TBrowseControl::Host {
    QPointer<QWidget> control;
};

TBrowseControl::TBrowseControl() : host_(std::make_unique<Host>()) {}
// Defined here, after Host, because destroying the unique_ptr needs the complete type.
TBrowseControl::~TBrowseControl() = default;

// Passing the same host again keeps its open tabs; a different one, or null, drops the manager
// together with them.
void TBrowseControl::SetHostControl(QWidget* host) {
    // The tab browser lives on its host: a new host gets its own on first use.
    if (host != host_->control) manager_.reset();
    host_->control = host;
}
QWidget* TBrowseControl::HostControl() const { return host_->control; }

// Hides the panel only; the tabs stay open and appear again with the next ShowURL in tab mode.
void TBrowseControl::HideBrowser() {
    if (host_->control) host_->control->hide();
}

// Closes every tab from the first on but keeps the manager, which goes on serving the same host.
void TBrowseControl::ResetBrowserManager() {
    if (manager_) manager_->CloseFrom(0);
}

// The result depends on the mode: for a tab, whether a page was opened; for the default browser,
// whether the opener was started; for the pop-up, always true. An unknown mode, or tab mode
// without a host, gives false and shows nothing.
bool TBrowseControl::ShowURL(const std::string& url, int mode, const std::string& params, const std::string& caption) {
    switch (mode) {
        case kShowInTabBrowser: {
            QWidget* host = host_->control;
            if (!host) return false;
            if (!manager_) {
                manager_ = std::make_unique<TBrowserManager>(host, true, false);
                manager_->alwaysNewPage = false;
            }
            host->show();
            host->raise();
            return manager_->OpenPage(url, caption, params, true) != nullptr;
        }
        // Blocks until the user closes the pop-up. How it was closed is discarded by the comma, so
        // the caller gets true either way.
        case kShowInPopup: return ShowPopupBrowser(url, caption, params), true;
        case kShowInSystemBrowser: return OpenInSystemBrowser(url);
        default: return false;
    }
}

// The program comes first and its arguments after it; OpenInSystemBrowser splits the list in that
// way.
std::vector<std::string> SystemBrowserCommand(const std::string& url) { return {"xdg-open", url}; }

bool TBrowseControl::OpenInSystemBrowser(const std::string& url) {
    // Only web addresses: a file or an option-like text never reaches the opener.
    if (!winsys::StartsText("http://", url) && !winsys::StartsText("https://", url)) {
        winsys::LogLine(winsys::LogLevel::Warn, "OpenInSystemBrowser: 不是网页地址，未打开");
        return false;
    }
    auto cmd = SystemBrowserCommand(url);
    std::string err;
    int pid = winsys::StartProcess(cmd[0], std::vector<std::string>(cmd.begin() + 1, cmd.end()), {}, &err);
    // Only a failed start is reported. Once the opener runs, the call counts as a success, whether
    // or not a browser then shows the address.
    if (pid < 0) {
        winsys::LogLine(winsys::LogLevel::Error, "OpenInSystemBrowser: " + err);
        return false;
    }
    return true;
}

// A null host leaves the current one in place, so callers that only need the control can pass
// null. The reference is valid until FreeBrowseControl.
TBrowseControl& GetBrowseControl(QWidget* host) {
    if (!g_browseControl) g_browseControl = new TBrowseControl();
    if (host) g_browseControl->SetHostControl(host);
    return *g_browseControl;
}

// The pointer is cleared so that a later GetBrowseControl makes a new control; calling this twice
// does no harm, as deleting null does nothing.
void FreeBrowseControl() {
    delete g_browseControl;
    g_browseControl = nullptr;
}

bool ShowPopupBrowser(const std::string& url, const std::string& caption, const std::string& params) {
    Tfrm_PopupBrowser form(url, caption, params);
    int w = winsys::StrToIntDef(portal::GetParamListValue(params, "width"), 0);
    int h = winsys::StrToIntDef(portal::GetParamListValue(params, "height"), 0);
    // Each side falls back on its own when it is missing or below 1: a width of 1200 with a height
    // of 0 gives 1200 by 581.
    form.resize(w < 1 ? 939 : w, h < 1 ? 581 : h);
    return form.exec() == QDialog::Accepted;
}

}  // namespace harrowport::web
