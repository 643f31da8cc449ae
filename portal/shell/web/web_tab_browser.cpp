// The tabbed page browser and the browser support routines of the start-up.
#include "portal/shell/web/web_tab_browser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

#include "contracts/values/func_params.h"
#include "platform/winsys/keystore.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/shell/web/web_browser.h"
#include "portal/shell/web/web_cookie_reset.h"

namespace harrowport::web {

namespace {

// A tab page's engine page: new windows open as new tabs.
class TTabBrowserWebPage : public TCorvaneWebPage {
public:
    TTabBrowserWebPage(TBrowserManager* mgr, QWidget* host, QObject* parent)
        : TCorvaneWebPage(host, parent), mgr_(mgr) {}

protected:
    // The engine asks for a page when a site opens a new window, and loads the target into the
    // page returned here. NewPage only builds the tab, so neither OpenPage's address nor its
    // script parameters apply to it. The history flags are cleared because a new page has nowhere
    // to go back or forward to.
    QWebEnginePage* createWindow(WebWindowType) override {
        TBrowserPage* p = mgr_->NewPage();
        mgr_->canGoBack = mgr_->canGoForward = false;
        return p && p->browser ? p->browser->page() : nullptr;
    }

private:
    TBrowserManager* mgr_;
};

constexpr int kTabCaptionBytes = 20;

// Keeps the tab control filling its parent as the parent is resized (the
// main window's page area grows with the window).
class TFillParent : public QObject {
public:
    // Being a child of the filler, the filter dies with the tab control, and Qt then drops it from
    // the parent's filter list.
    TFillParent(QWidget* parent, QWidget* filler) : QObject(filler), filler_(filler) { parent->installEventFilter(this); }

protected:
    // Answering false lets the parent handle its own resize as well.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize) filler_->setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

private:
    QWidget* filler_;
};

}  // namespace

// With multiTab but no parent, tabs_ stays null; the other methods therefore test tabs_, not
// multiTab_, to choose between tabbed and plain working.
TBrowserManager::TBrowserManager(QWidget* parent, bool multiTab, bool showStatus, TNavStateEvent navState)
    : parent_(parent), multiTab_(multiTab), statusVisible_(showStatus), navState_(std::move(navState)) {
    if (multiTab_ && parent) {
        tabs_ = new QTabWidget(parent);
        tabs_->setObjectName("BrowserPageControl");
        tabs_->setTabsClosable(true);
        tabs_->setStyleSheet("QTabWidget::pane { border: 1px solid #CACACA; background: white; }");
        tabs_->setGeometry(parent->rect());
        new TFillParent(parent, tabs_);
        tabs_->show();
        // CloseActivePage works on the current tab, so the tab whose close button was pressed has
        // to be made current first.
        QObject::connect(tabs_, &QTabWidget::tabCloseRequested, tabs_, [this](int index) {
            tabs_->setCurrentIndex(index);
            CloseActivePage();
        });
        QObject::connect(tabs_->tabBar(), &QTabBar::tabBarDoubleClicked, tabs_, [this](int) { CloseActivePage(); });
    }
}

// Pages go first, while the tab control can still give up their sheets. If the parent was
// destroyed earlier, tabs_ is already null and the delete does nothing.
TBrowserManager::~TBrowserManager() {
    CloseFrom(0);
    delete tabs_.data();
}

TBrowserPage* TBrowserManager::Page(int index) const {
    return index >= 0 && index < PageCount() ? pages_[index].get() : nullptr;
}

// Compares addresses without dereferencing page, so it can be asked about a page that may have
// been freed while events ran.
int TBrowserManager::IndexOf(const TBrowserPage* page) const {
    for (int i = 0; i < PageCount(); ++i)
        if (pages_[i].get() == page) return i;
    return -1;
}

// Length counts GBK bytes, where a Chinese character takes two and an ASCII letter one: ten
// Chinese characters (20 bytes) stay whole, while eleven (22 bytes) are cut and get the dots.
std::string TBrowserManager::TabTextOf(const std::string& caption) {
    if (winsys::GbkLength(caption) <= kTabCaptionBytes) return caption;
    return winsys::CutToGbkBytes(caption, kTabCaptionBytes) + "...";
}

std::string TBrowserManager::TabText(const TBrowserPage* page) const {
    int i = IndexOf(page);
    return tabs_ && i >= 0 ? tabs_->tabText(tabs_->indexOf(page->sheet)).toStdString() : std::string();
}

std::string TBrowserManager::PageScriptText(const std::string& script) {
    return winsys::ReplaceAll(winsys::ReplaceAll(script, "\\r", "\r"), "\\n", "\n");
}

// Builds view and status line but loads nothing. With tabs each page gets a sheet of its own;
// without them all pages share the parent and its layout. Null comes back when there is neither a
// tab control nor a parent.
TBrowserPage* TBrowserManager::NewPage() {
    auto page = std::make_unique<TBrowserPage>();
    page->manager = this;
    QWidget* holder = parent_;
    if (tabs_) {
        holder = new QWidget(tabs_);
        page->sheet = holder;
    } else {
        page->sheet = parent_;
    }
    if (!holder) return nullptr;
    // Without tabs a second page finds the layout the first one made. The cast is unchecked, so a
    // parent that brings its own layout must bring a QVBoxLayout.
    auto* layout = holder->layout() ? static_cast<QVBoxLayout*>(holder->layout()) : new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    EnsureWebEngineReady();
    auto* view = new QWebEngineView(holder);
    view->setPage(new TTabBrowserWebPage(this, holder, view));
    auto* status = new QLabel(holder);
    status->setFixedHeight(24);
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status->setVisible(statusVisible_);
    layout->addWidget(view, 1);
    layout->addWidget(status);
    page->browser = view;
    page->status = status;
    TBrowserPage* raw = page.get();
    // The browser's busy state, which opening and closing a page wait on,
    // with or without the page events of a tab control.
    QObject::connect(view, &QWebEngineView::loadStarted, view, [raw] { raw->loading = true; });
    // Connected before the handlers of ConnectPage, so loading is already false when those run.
    // The raw pointer stays usable because the closing methods disconnect the view before they
    // free the page.
    QObject::connect(view, &QWebEngineView::loadFinished, view, [raw](bool) { raw->loading = false; });
    // The page must be in the list before ConnectPage's handlers can fire, since they ignore a
    // page that IndexOf doesn't find.
    pages_.push_back(std::move(page));
    if (tabs_) {
        ConnectPage(raw);
        std::string text = raw->caption;
        // A fresh page has no caption and the address about:blank, so its tab first reads 空白页;
        // OpenPage puts the real text there afterwards.
        if (text.empty()) text = raw->requestedAddress != "about:blank" ? raw->currentAddress : "空白页";
        tabs_->addTab(holder, QString::fromStdString(TabTextOf(text)));
        tabs_->setCurrentWidget(holder);
    }
    return raw;
}

// Called just for tabbed pages, so without a tab control there is no progress text, navigation
// event or page script.
void TBrowserManager::ConnectPage(TBrowserPage* page) {
    QWebEngineView* v = page->browser;
    // The address serves as caption until titleChanged brings a title; with trackTitles set, both
    // replace the caption given to OpenPage.
    QObject::connect(v, &QWebEngineView::urlChanged, v, [this, page](const QUrl& url) {
        if (trackTitles && IndexOf(page) >= 0) SetCaption(page, url.toString().toStdString());
    });
    QObject::connect(v, &QWebEngineView::titleChanged, v, [this, page](const QString& title) {
        if (trackTitles && IndexOf(page) >= 0 && !title.isEmpty()) SetCaption(page, title.toStdString());
    });
    QObject::connect(v, &QWebEngineView::loadProgress, v, [page](int progress) {
        if (page->status && progress < 100)
            page->status->setText(QString::fromUtf8("正在加载页面[%1%]，请稍候......").arg(progress));
    });
    QObject::connect(v, &QWebEngineView::loadFinished, v, [this, page](bool) {
        if (IndexOf(page) < 0 || !page->browser) return;
        if (page->status) page->status->setText(page->browser->url().toString());
        if (trackTitles && !page->browser->title().isEmpty()) SetCaption(page, page->browser->title().toStdString());
        // These flags belong to the manager, not to a page: they describe the page that finished
        // loading last, whichever tab is in front. The event takes forward first, then back.
        canGoBack = page->browser->history()->canGoBack();
        canGoForward = page->browser->history()->canGoForward();
        if (navState_) navState_(canGoForward, canGoBack);
        // The mark is set before the script is looked up, so it runs after the first finished load
        // and not again when the user follows a link in the same page.
        if (!page->scriptRun && !page->pageParams.empty()) {
            page->scriptRun = true;
            std::string script = PageScriptText(portal::GetParamListValue(page->pageParams, "Script"));
            if (!script.empty()) page->browser->page()->runJavaScript(QString::fromStdString(script));
        }
    });
}

void TBrowserManager::SetCaption(TBrowserPage* page, const std::string& caption) {
    if (!tabs_) return;
    int tab = tabs_->indexOf(page->sheet);
    // With retitleFirstTab cleared, the leftmost tab keeps the text OpenPage gave it.
    if (!retitleFirstTab && tab == 0) return;
    page->caption = caption;
    if (tab >= 0) tabs_->setTabText(tab, QString::fromStdString(TabTextOf(caption)));
}

void TBrowserManager::Navigate(TBrowserPage* page) {
    ResetAddressCookie(page->browser->page()->profile(), page->currentAddress);
    // A file on disk is opened as one (the engine takes no bare paths).
    QUrl url(QString::fromStdString(page->currentAddress));
    if (winsys::FileExists(page->currentAddress))
        url = QUrl::fromLocalFile(
            QFileInfo(QString::fromStdString(winsys::ToNativePath(page->currentAddress))).absoluteFilePath());
    page->browser->load(url);
}

// Blocks until the load ends or 30 seconds pass, while events keep running. After a timeout the
// page is still returned; null means an empty address, no place for a page, or a page closed
// during the wait.
TBrowserPage* TBrowserManager::OpenPage(const std::string& addressIn, const std::string& caption,
                                        const std::string& pageParams, bool reuse) {
    std::string address = winsys::Trim(addressIn);
    if (address.empty()) return nullptr;
    if (reuse && !alwaysNewPage) {
        for (auto& p : pages_) {
            // requestedAddress is filled in only after a reuse open has finished waiting. Pages
            // opened without reuse, or still loading, hold about:blank and aren't found by their
            // real address.
            if (winsys::SameText(winsys::Trim(p->requestedAddress), address)) {
                if (tabs_ && tabs_->currentWidget() != p->sheet) tabs_->setCurrentWidget(p->sheet);
                return p.get();
            }
        }
    }
    TBrowserPage* page = NewPage();
    if (!page) return nullptr;
    page->caption = caption;
    page->currentAddress = address;
    page->pageParams = pageParams;
    if (tabs_) {
        std::string text = caption.empty() ? address : caption;
        tabs_->setTabText(tabs_->indexOf(page->sheet), QString::fromStdString(TabTextOf(text)));
    }
    // loadStarted may arrive later than load returns; without setting the flag here the wait below
    // could end at once.
    page->loading = true;
    Navigate(page);
    QElapsedTimer t;
    t.start();
    // IndexOf comes first because an event may have closed the page, and page->loading may then no
    // longer be read.
    while (IndexOf(page) >= 0 && page->loading && t.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        QThread::msleep(5);
    }
    if (IndexOf(page) >= 0 && reuse) page->requestedAddress = address;
    return IndexOf(page) >= 0 ? page : nullptr;
}

// Indexes below fixedPageCount are refused: with a count of 1, page 0 stays open. An index past
// the end is ignored too.
void TBrowserManager::ClosePage(int index) {
    if (index < fixedPageCount || index >= PageCount()) return;
    TBrowserPage* page = pages_[index].get();
    if (page->browser) {
        page->browser->stop();
        QElapsedTimer t;
        t.start();
        // Gives the engine up to two seconds to report the end of the stopped load.
        while (page->loading && t.elapsed() < 2000) {
            page->browser->stop();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
        // Cuts the handlers that hold the raw page pointer before the page goes; the cookie reset
        // follows while the view, and so its profile, still exists.
        page->browser->disconnect();
        ResetAddressCookie(page->browser->page()->profile(), page->currentAddress);
    }
    // The sheet and browser go with the page, so nothing can reach it later.
    if (tabs_ && page->sheet) {
        int tab = tabs_->indexOf(page->sheet);
        // removeTab only takes the sheet out of the control; deleting it is a separate step, which
        // also deletes the view and status label as its children.
        if (tab >= 0) tabs_->removeTab(tab);
        delete page->sheet;
        // Selects the left neighbour: closing tab 3 shows tab 2.
        if (tab > 0) tabs_->setCurrentIndex(tab - 1);
    } else if (page->browser) {
        // Without tabs the sheet is the caller's parent widget, so just the view and label are
        // deleted.
        delete page->browser;
        delete page->status;
    }
    pages_.erase(pages_.begin() + index);
}

void TBrowserManager::CloseActivePage() {
    // ClosePage runs events while it waits, so a second close click can arrive in the middle; it
    // is dropped here.
    if (closing_) return;
    closing_ = true;
    int index = -1;
    if (tabs_) {
        QWidget* cur = tabs_->currentWidget();
        for (int i = 0; i < PageCount(); ++i)
            if (pages_[i]->sheet == cur) index = i;
        if (tabs_->count() <= 1 && parent_) parent_->hide();
    } else if (PageCount() > 0) {
        // Without tabs the page opened last counts as the active one.
        index = PageCount() - 1;
    }
    if (index >= 0) ClosePage(index);
    closing_ = false;
}

// Closes from the end so the remaining indexes stay valid: with five pages, CloseFrom(2) closes 4,
// 3 and 2. Unlike ClosePage it neither respects fixedPageCount nor waits for a load to stop, which
// suits the destructor.
void TBrowserManager::CloseFrom(int index) {
    for (int i = PageCount() - 1; i >= std::max(index, 0); --i) {
        TBrowserPage* page = pages_[i].get();
        if (page->browser) {
            page->browser->disconnect();
            ResetAddressCookie(page->browser->page()->profile(), page->currentAddress);
        }
        if (tabs_ && page->sheet) {
            int tab = tabs_->indexOf(page->sheet);
            if (tab >= 0) tabs_->removeTab(tab);
            delete page->sheet;
        } else {
            delete page->browser;
            delete page->status;
        }
        pages_.erase(pages_.begin() + i);
    }
}

}  // namespace harrowport::web
