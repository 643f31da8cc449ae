// The web show routines (TWebShowProcManager) and the exports module
// libraries bind by name.
#include "portal/shell/web/web_show.h"

#include <QPointer>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "contracts/values/func_params.h"
#include "platform/orvixlib/orvix_image_path.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/log.h"
#include "portal/shell/web/web_browser.h"
#include "portal/shell/web/web_multiproc.h"
#include "portal/shell/web/web_show_forms.h"
#include "portal/shell/web/web_tab_browser.h"
#include "portal/shell/web/web_values.h"

namespace harrowport::web {

namespace {

struct TWebShowProcManager {
    TWebShowSettings last;
    QPointer<TfrmWebShow> form;
    QPointer<TfrmWebShowDlg> dialog;
    std::unique_ptr<TBrowserManager> tabs;  // the embedded "ie" kind's tab browser
    std::mutex mu;
    // Parent control -> browser control shown in it (newest last).
    std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> parents;

    QWidget* FindFor(QWidget* parent) {
        std::lock_guard lock(mu);
        for (auto it = parents.rbegin(); it != parents.rend(); ++it)
            if (it->first == parent && it->second) return it->second;
        return nullptr;
    }
    void Add(QWidget* parent, QWidget* browser) {
        std::lock_guard lock(mu);
        parents.emplace_back(parent, browser);
    }
    void Remove(QWidget* browser) {
        std::lock_guard lock(mu);
        std::erase_if(parents, [&](const auto& p) { return p.second == browser || !p.second; });
    }
};

TWebShowProcManager& WebShowMgr() {
    static TWebShowProcManager mgr;
    return mgr;
}

uint32_t WebShowBorderColor(const std::string& text) {
    if (text.empty()) return 9342606;
    static const struct {
        const char* name;
        uint32_t value;
    } kNamed[] = {{"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
                  {"clNavy", 0x800000},  {"clPurple", 0x800080}, {"clTeal", 0x808000},  {"clGray", 0x808080},
                  {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF},   {"clLime", 0x00FF00},  {"clYellow", 0x00FFFF},
                  {"clBlue", 0xFF0000},  {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF}};
    for (const auto& n : kNamed)
        if (QString::fromStdString(text).compare(n.name, Qt::CaseInsensitive) == 0) return n.value;
    char* end = nullptr;
    long v = text[0] == '$' ? std::strtol(text.c_str() + 1, &end, 16) : std::strtol(text.c_str(), &end, 10);
    if (end && *end == '\0') return static_cast<uint32_t>(v);
    return 9342606;
}

void WebShowConfigure(TCorvaneBrowse* b, const TWebShowSettings& s, const std::string& funcNames,
                      intptr_t moduleHandle) {
    b->funcNameText = funcNames;
    b->syncNameText = s.syncFuncs;
    b->moduleHandle = reinterpret_cast<void*>(moduleHandle);
    b->inProcess = s.inProcess;
    b->browserKind = static_cast<uint8_t>(s.browserKind);
    b->address = s.url;
    b->multiTab = s.multiTab;
    b->showToolBar = s.showToolBar;
    b->openState = static_cast<uint8_t>(s.openState);
}

}  // namespace

TWebShowSettings ReadWebShowSettings(const std::string& params) {
    TWebShowSettings s;
    auto get = [&](const char* key) { return portal::GetFuncParamsValue(params, key); };
    s.embedded = get("ctrType") == "1";
    s.showModal = get("showmodal") == "1";
    s.inProcess = std::atoi(get("online").c_str()) == 0;
    s.browserKind = get("openMode") == "ie" ? 1 : 0;
    std::string size = get("modalSize");
    if (!size.empty()) {
        size_t comma = size.find(',');
        s.modalWidth = std::atoi(size.substr(0, comma).c_str());
        s.modalHeight = comma == std::string::npos ? 0 : std::atoi(size.substr(comma + 1).c_str());
    }
    s.modalCaption = get("modalCaption");
    s.showToolBar = get("ShowToolBar") == "1";
    s.multiTab = get("MuliTab") == "1";
    s.needClear = get("NeedClear") == "1";
    s.showPageControl = get("ShowPageControl") != "0";
    if (std::string o = get("OpenState"); !o.empty()) s.openState = std::atoi(o.c_str());
    s.syncFuncs = get("syncFuncs");
    return s;
}

const TWebShowSettings& LastWebShowSettings() { return WebShowMgr().last; }

QWidget* ModuleWebShowEx(QWidget* parent, const std::string& url, const std::string& funcNames,
                         portal::IBrowsePlugin* plugin, intptr_t moduleHandle, const std::string& params) {
    // The parameter text can carry cookies: it is not logged.
    winsys::DebugOutput("ModuleWebShowProcEx url:" + url);
    auto& mgr = WebShowMgr();
    TWebShowSettings s = ReadWebShowSettings(params);
    s.url = url;
    mgr.last = s;
    auto get = [&](const char* key) { return portal::GetFuncParamsValue(params, key); };
    try {
        if (s.embedded && s.browserKind == 1) {
            // The "ie" kind embedded: the tab browser on the parent, made anew.
            if (!parent) return nullptr;
            mgr.tabs.reset();
            mgr.tabs = std::make_unique<TBrowserManager>(parent, s.multiTab, s.showToolBar);
            parent->show();
            parent->raise();
            // A page the parameter names by a stored path opens from the
            // disk's spelling of that path; an address passes unchanged.
            mgr.tabs->OpenPage(orvix::GetExistsFullImagePath("", url), s.modalCaption, params, true);
            return nullptr;
        }
        if (s.embedded) {
            if (!parent) return nullptr;
            auto* browser = qobject_cast<TCorvaneBrowse*>(mgr.FindFor(parent));
            if (browser && s.needClear) {
                delete browser;
                browser = nullptr;
            }
            if (!browser) {
                browser = new TCorvaneBrowse(parent);
                mgr.Add(parent, browser);
                browser->onFree = [](TCorvaneBrowse* b) { WebShowMgr().Remove(b); };
            }
            browser->plugin = svc::Ref<portal::IBrowsePlugin>(plugin);
            WebShowConfigure(browser, s, funcNames, moduleHandle);
            browser->hidePageControl = !s.showPageControl;
            browser->setGeometry(parent->rect());
            browser->show();
            parent->show();
            parent->raise();
            browser->Open();
            return browser;
        }
        if (s.showModal) {
            int w = s.modalWidth, h = s.modalHeight;
            if (get("modalSize").empty()) w = 800, h = 600;
            // Owned by the application, freed when it closes.
            auto dlg = std::make_unique<TfrmWebShowDlg>();
            dlg->CompleteConstruction();
            if (!s.modalCaption.empty()) {
                dlg->setWindowTitle(QString::fromStdString(s.modalCaption));
                dlg->SetSysTitle(QString::fromStdString(s.modalCaption));
            }
            dlg->sbtn_Max->setVisible(get("ShowMaxBtn") == "1");
            dlg->ShowTitleIcon(get("showIcon") != "0");
            dlg->ShowTitleBar(get("showcaption").empty() || get("showcaption") == "1");
            dlg->SetBodyColor(WebShowBorderColor(get("bordercolor")));
            dlg->resize(w, h);
            dlg->RealignBody();
            WebShowConfigure(dlg->Browser, s, funcNames, moduleHandle);
            dlg->Browser->modal = true;
            mgr.dialog = dlg.get();
            try {
                dlg->Browser->Open();
            } catch (const std::exception& e) {
                winsys::LogLine(winsys::LogLevel::Error, std::string("ModuleWebShowProcEx: ") + e.what());
            }
            dlg->ShowModal();
            mgr.dialog = nullptr;
            return nullptr;
        }
        auto* form = new TfrmWebShow(parent);
        form->SetRefreshOnActivate(get("activeRef") == "1");
        WebShowConfigure(form->Browser, s, funcNames, moduleHandle);
        form->Browser->hidePageControl = !s.showPageControl;
        mgr.form = form;
        form->show();
        form->Browser->Open();
    } catch (const std::exception& e) {
        winsys::LogLine(winsys::LogLevel::Error, std::string("ModuleWebShowProcEx: ") + e.what());
    }
    return nullptr;
}

QWidget* ModuleWebShow(QWidget* parent, const std::string& url, const std::string& funcNames, intptr_t moduleHandle,
                       const std::string& params) {
    return ModuleWebShowEx(parent, url, funcNames, nullptr, moduleHandle, params);
}

void ModuleIEWebShowEx(QWidget* parent, const std::string& url, const std::string&,
                       const TProcWebBrowserEvent* handler) {
    TCefWebBrowser* panel = CreateSimpleMultiProcBrowser(parent, true, url, handler, true, true, OSInSelf, "");
    if (!panel) return;
    panel->bHideNativate = false;
    panel->SetUrl(url);
}

namespace {
struct MultiProcOpt {
    const char* key;
    const char* hostedDefault;
    const char* aloneDefault;
};
constexpr MultiProcOpt kMultiProcOptions[] = {{"OpenMode", "0", "2"},     {"HidePageControl", "1", "0"},
                                              {"HideHeadBar", "1", "1"},  {"HideStatusBar", "1", "1"},
                                              {"HideNativate", "0", "0"}, {"HideToolBar", "1", "0"}};
std::string MultiProcOption(const std::string& params, int i, bool hosted) {
    std::string v = portal::GetFuncParamsValue(params, kMultiProcOptions[i].key);
    return v.empty() ? (hosted ? kMultiProcOptions[i].hostedDefault : kMultiProcOptions[i].aloneDefault) : v;
}
}  // namespace

std::string IncMultiProcOptionText(const std::string& paramsIn, bool hosted) {
    std::string params = paramsIn;
    if (!hosted)
        for (int i = 0; i < 6; ++i)
            params = portal::SetFuncParamsValue(params, kMultiProcOptions[i].key, MultiProcOption(paramsIn, i, false));
    return portal::SetFuncParamsValue(params, "framecode", orvix::GetRealFrameCode());
}

void IncMultiProcWebBrowser(QWidget* parent, const std::string& url, bool useIE, const TProcWebBrowserEvent* handler,
                            const std::string& paramsIn) {
    // Only the address: the option text can carry cookies.
    winsys::DebugOutput("IncMultiProcWebBrowser url:" + url);
    bool hosted = parent != nullptr;
    std::string params = IncMultiProcOptionText(paramsIn, hosted);
    if (!hosted) {
        StartStandaloneHelper(useIE, url, params);
        return;
    }
    std::string values[6];
    for (int i = 0; i < 6; ++i) values[i] = MultiProcOption(params, i, true);
    auto& mgr = WebShowMgr();
    auto* panel = qobject_cast<TCefWebBrowser*>(mgr.FindFor(parent));
    if (!panel) {
        panel = CreateMultiProcBrowser(parent, useIE, url, handler, values[1] == "1", values[2] == "1",
                                       values[4] == "1", values[3] == "1", values[5] == "1",
                                       static_cast<uint8_t>(std::atoi(values[0].c_str())), params);
        if (!panel) return;
        mgr.Add(parent, panel);
        panel->OnFreeEvent = [](TCefWebBrowser* p) { WebShowMgr().Remove(p); };
    }
    if (std::string cookies = portal::GetFuncParamsValue(params, "cookies"); !cookies.empty()) {
        if (!panel->HelperRunning()) panel->SetUrl("about:blank");
        panel->SendBrowserData(cookies);
    }
    panel->SetUrl(url);
}

void ModuleWebReLoad() {
    auto& mgr = WebShowMgr();
    if (mgr.form) mgr.form->Browser->Refresh();
    if (mgr.dialog) mgr.dialog->Browser->Refresh();
}

}  // namespace harrowport::web

CORVANE_EXPORT void* ModuleWebShowProc(void* parent, const char* url, const char* funcNames, intptr_t moduleHandle,
                                       const char* params) {
    return harrowport::web::ModuleWebShow(static_cast<QWidget*>(parent), corvane::ArgString(url),
                                          corvane::ArgString(funcNames), moduleHandle, corvane::ArgString(params));
}

CORVANE_EXPORT void* ModuleWebShowProcEx(void* parent, const char* url, const char* funcNames, void* plugin,
                                         intptr_t moduleHandle, const char* params) {
    return harrowport::web::ModuleWebShowEx(static_cast<QWidget*>(parent), corvane::ArgString(url),
                                            corvane::ArgString(funcNames), static_cast<portal::IBrowsePlugin*>(plugin),
                                            moduleHandle, corvane::ArgString(params));
}

CORVANE_EXPORT void ModuleIEWebShowProc(void* parent, const char* url, const char* params) {
    harrowport::web::ModuleIEWebShowEx(static_cast<QWidget*>(parent), corvane::ArgString(url),
                                       corvane::ArgString(params), nullptr);
}

CORVANE_EXPORT void ModuleIEWebShowProcEx(void* parent, const char* url, const char* params, void* eventHandler) {
    harrowport::web::ModuleIEWebShowEx(static_cast<QWidget*>(parent), corvane::ArgString(url),
                                       corvane::ArgString(params),
                                       static_cast<const harrowport::web::TProcWebBrowserEvent*>(eventHandler));
}

CORVANE_EXPORT void IncMultiProcWebBrowser(void* parent, const char* url, bool useIE, void* eventHandler,
                                           const char* options) {
    harrowport::web::IncMultiProcWebBrowser(static_cast<QWidget*>(parent), corvane::ArgString(url), useIE,
                                            static_cast<const harrowport::web::TProcWebBrowserEvent*>(eventHandler),
                                            corvane::ArgString(options));
}

CORVANE_EXPORT void ModuleWebReLoadProc(int) { harrowport::web::ModuleWebReLoad(); }

CORVANE_EXPORT void NewBrowsePlugin_94063DD1392A(portal::IBrowsePlugin** plugin) {
    if (!plugin) return;
    *plugin = harrowport::web::NewDefaultBrowsePlugin().Detach();
}
