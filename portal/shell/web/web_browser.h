// The browser host control TCorvaneBrowse and its three implementations on
// Qt WebEngine: the in-process browser with the script bridge
// (TCorvaneBrowserWebkit), the plain one standing for the Internet Explorer
// kind (TCorvaneBrowserIE), and a panel of the helper browser program
// (TCorvaneBrowserWebkitOnline); plus the engine set-up with the corvane://
// scheme and the page class that turns scheme navigations into commands.
#pragma once
#include <QPointer>
#include <QWebEnginePage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/portal/browse_plugin.h"

class QWebEngineView;
class QWebEngineProfile;

namespace harrowport::web {

class TCorvaneAppExternal;
class TCefWebBrowser;

// Registers "corvane" with the engine (first call, before any page exists)
// and installs the resource handler on the default profile. Safe to call
// again.
void EnsureWebEngineReady();
// The web folder local content is served from: the plug-in manager's web
// folder, else "Web/" of the installation.
std::string CurrentWebRoot();

// The page of the shell's browsers: "corvane://" navigations run the window
// commands and portal calls (handled ones are cancelled); with the modal
// flag a pop-up replaces the current page, otherwise it opens as a window of
// 800 x 600 of its own.
class TCorvaneWebPage : public QWebEnginePage {
    Q_OBJECT
public:
    TCorvaneWebPage(QWidget* hostWidget, QObject* parent);
    void SetModal(bool modal) { popupsInSelf_ = modal; }
    // Pop-ups load into this page instead of a window of their own.
    void SetPopupsInSelf(bool inSelf) { popupsInSelf_ = inSelf; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

private:
    QPointer<QWidget> host_;  // a parked page outlives its host
    bool popupsInSelf_ = false;
};

// What every implementation offers (TCorvaneBrowserBase).
class TCorvaneBrowserBase {
public:
    virtual ~TCorvaneBrowserBase() = default;
    virtual QWidget* Widget() const = 0;
    virtual void Back() {}
    virtual void Go() {}
    virtual void Refresh() {}
    virtual void New() {}
    virtual void Open() = 0;
    virtual const char* KindName() const = 0;

    std::string address;
    std::string configText;
    bool localContent = false;
    void* moduleHandle = nullptr;
    std::string funcNameText;
    std::vector<std::string> funcNames;
    bool listMode = false;
    std::string syncNameText;
    bool modal = false;
    bool showToolBar = false;
    bool hidePageControl = true;
    svc::Ref<portal::IBrowsePlugin> plugin;
    bool loaded = false;
};

// ICorvaneBrowse: how module libraries reach an open browser.
class ICorvaneBrowse {
public:
    virtual void ExecuteJavaScript(const std::string& script, const std::string& scriptUrl) = 0;
    virtual bool OpenUrl(const std::string& url, const std::string& funcNames) = 0;
    virtual bool GetLoaded() = 0;
    // Waits (processing events) until loaded; 0 = at most 30 s.
    virtual bool WaitLoaded(int timeoutMs) = 0;
    virtual std::string GetUrl() = 0;
    virtual std::string GetFuncNames() = 0;
    virtual std::string GetAllFuncNames() = 0;

protected:
    ~ICorvaneBrowse() = default;
};

class TCorvaneBrowse : public QWidget, public ICorvaneBrowse {
    Q_OBJECT
public:
    explicit TCorvaneBrowse(QWidget* parent);
    ~TCorvaneBrowse() override;

    // Settings (the web show routines set them).
    uint8_t browserKind = 0;  // 0 in-process engine, 1 the "ie" kind; other: none
    bool inProcess = true;    // kind 0: in-process or the helper program
    std::string address;
    std::string funcNameText;
    void* moduleHandle = nullptr;
    std::string syncNameText;
    bool modal = false;
    bool multiTab = false;
    uint8_t openState = 1;
    bool hidePageControl = true;
    bool showToolBar = false;
    svc::Ref<portal::IBrowsePlugin> plugin;
    std::string configText;
    // Called first when the control is destroyed.
    std::function<void(TCorvaneBrowse*)> onFree;

    // Selects the implementation, then opens the address.
    void Open();
    void Back();
    void Go();
    void Refresh();
    void New();
    TCorvaneBrowserBase* Implementation() const { return impl_.get(); }
    // The engine view of an in-process implementation; null otherwise.
    QWebEngineView* View() const;

    void ExecuteJavaScript(const std::string& script, const std::string& scriptUrl) override;
    bool OpenUrl(const std::string& url, const std::string& funcNames) override;
    bool GetLoaded() override;
    bool WaitLoaded(int timeoutMs) override;
    std::string GetUrl() override { return address; }
    std::string GetFuncNames() override { return funcNameText; }
    std::string GetAllFuncNames() override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    std::unique_ptr<TCorvaneBrowserBase> impl_;
};

}  // namespace harrowport::web
