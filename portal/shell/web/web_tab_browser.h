// The tabbed page browser (TBrowserManager, TBrowserPage) that opens each
// address as a page in a tab, with status line, title tracking and a one-time
// page script; and the browser support routines run at start: the emulation
// values kept in the key store, the engine version query and the shared
// browser folder.
#pragma once
#include <QObject>
#include <QPointer>
#include <QTabWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class QLabel;
class QWebEngineView;

namespace harrowport::web {

class TBrowserManager;

class TBrowserPage {
public:
    TBrowserManager* manager = nullptr;
    QPointer<QWidget> sheet;  // the tab sheet (with tabs) or the parent
    QPointer<QWebEngineView> browser;
    QPointer<QLabel> status;
    std::string caption;
    std::string requestedAddress = "about:blank";
    std::string currentAddress = "about:blank";
    std::string pageParams;
    bool scriptRun = false;
    bool loading = false;
};

class TBrowserManager {
public:
    using TNavStateEvent = std::function<void(bool canGoForward, bool canGoBack)>;
    TBrowserManager(QWidget* parent, bool multiTab, bool showStatus, TNavStateEvent navState = {});
    ~TBrowserManager();

    // Opens the address (trimmed; empty gives null). With reuse and the
    // always-new-page flag cleared a page already opened with that address
    // (ignoring case and surrounding blanks) is selected instead.
    TBrowserPage* OpenPage(const std::string& address, const std::string& caption, const std::string& pageParams,
                           bool reuse);
    void ClosePage(int index);
    void CloseActivePage();
    void CloseFrom(int index);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TBrowserPage* Page(int index) const;
    QTabWidget* TabControl() const { return tabs_; }
    // The tab text of a page (the caption cut to 20 GBK bytes plus "...").
    std::string TabText(const TBrowserPage* page) const;
    // The text a tab shows for a caption.
    static std::string TabTextOf(const std::string& caption);
    // The page script with "\r" and "\n" turned into line breaks.
    static std::string PageScriptText(const std::string& script);

    int fixedPageCount = 0;
    bool retitleFirstTab = true;
    bool trackTitles = true;
    bool alwaysNewPage = true;
    bool canGoBack = false;
    bool canGoForward = false;

    TBrowserPage* NewPage();  // a new page appended (also for new windows)

private:
    void Navigate(TBrowserPage* page);
    void SetCaption(TBrowserPage* page, const std::string& caption);
    void ConnectPage(TBrowserPage* page);
    int IndexOf(const TBrowserPage* page) const;

    QPointer<QWidget> parent_;
    bool multiTab_;
    bool statusVisible_;
    TNavStateEvent navState_;
    // Goes with the parent when that is destroyed first.
    QPointer<QTabWidget> tabs_;
    std::vector<std::unique_ptr<TBrowserPage>> pages_;
    bool closing_ = false;
};

}  // namespace harrowport::web
