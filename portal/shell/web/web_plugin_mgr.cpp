// The browser plug-in manager: entries per function name, plug-in libraries
// loaded on demand from inside the installation, calls carried to the main
// thread.
#include "portal/shell/web/web_plugin_mgr.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/vcl/controls.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "portal/shell/web/web_scheme.h"
#include "portal/shell/web/web_values.h"

namespace harrowport::web {

namespace {

// Maps script function names to plug-in objects and runs calls through them. Init fills the entry
// list from JSON or from a plain name list; GetPlugin later creates the plug-in of an entry on its
// first use, loading the library if no module is set yet. Invoke moves to the main thread and
// hands over to RunOnThisThread, which looks up the plug-in and calls it. The entries and the web
// settings share one recursive mutex, so locked methods can call each other, but it is not held
// while InvokFunc or InvokFuncEx runs.
std::string PluginMgrLower(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}
std::string PluginMgrUpper(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// Items of a name list: "," and blanks separate, double quotes group.
std::vector<std::string> PluginMgrSplitNames(const std::string& text) {
    // Items may keep blanks and commas inside quotes: a, "b c",,d gives a, b c and d. The quotes
    // themselves are dropped, and an unclosed quote runs to the end of the text.
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if (!quoted && (c == ',' || static_cast<unsigned char>(c) <= ' ')) {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += c;
        }
    }
    if (!cur.empty() || any) out.push_back(cur);
    // A final pair of quotes with nothing between them gets past the test above as an empty item,
    // so empty ones are removed here.
    std::erase_if(out, [](const std::string& s) { return s.empty(); });
    return out;
}

// The address passed belongs to a function of this module, which ties the answer to the module
// holding the manager.
std::string PluginMgrOwnFolder() {
    return winsys::ModuleDir(reinterpret_cast<const void*>(&GetAppCefLoadMgr));
}

}  // namespace

TAppCefLoad::~TAppCefLoad() {
    // GetPlugin answers null for an entry once this is set, so a call that comes back during
    // Finalize gets no plug-in that is being torn down.
    closing = true;
    if (plugin) {
        try {
            // An exception leaving a destructor would end the process, so whatever Finalize throws
            // is swallowed. The plug-in must be finalized and released before the module is freed,
            // because its code lives in that module.
            plugin->Finalize();
        } catch (...) {
        }
        plugin.reset();
    }
    // Entries from a name list share the module handed to Init and carry libraryNotOwned, so they
    // leave it loaded. Entries made from JSON free the library GetPlugin loaded for them.
    if (moduleHandle && hasOwnLibrary && !libraryNotOwned) winsys::FreeModule(moduleHandle);
}

TAppCefLoadMgr::TAppCefLoadMgr() = default;
TAppCefLoadMgr::~TAppCefLoadMgr() = default;

bool TAppCefLoadMgr::IsPluginPathAllowed(const std::string& file) {
    // The program folder itself and the module trees; never the folders
    // where downloads and temporary files land (Temp, TempDeploy, Data).
    std::string root = winsys::InstallRoot();
    // A file outside the root is refused before the finer tests. The tree names below are appended
    // without a separator, so the root has to end in one.
    if (!winsys::IsPathInside(root, file)) return false;
    for (const char* tree : {"Modules", "AppModules"})
        if (winsys::IsPathInside(root + tree, file)) return true;
    std::error_code ec;
    auto dir = std::filesystem::weakly_canonical(std::filesystem::path(file).parent_path(), ec);
    if (ec) return false;
    auto base = std::filesystem::weakly_canonical(std::filesystem::path(root), ec);
    if (ec) return false;
    // Only files directly in the root pass here, not those in other subfolders. Appending an empty
    // name gives both sides a trailing separator, so that spelling difference does not matter. A
    // path that cannot be resolved was refused above.
    return (dir / "").lexically_normal() == (base / "").lexically_normal();
}

int TAppCefLoadMgr::Init(void* moduleHandle, const std::string& config, int mode, std::string* error) {
    // Entries are added and never cleared, so a second Init extends the list and names already
    // present keep their first entry. The module handle is stored before loading because
    // LoadListConfig copies it into each entry.
    std::lock_guard lock(mu_);
    moduleHandle_ = moduleHandle;
    config_ = config;
    mode_ = mode;
    bool ok = mode == 0 ? LoadJsonConfig(config) : LoadListConfig(config, mode);
    if (ok) return 0;
    if (error) *error = "解析CEF配置文件出错。";
    return -1;
}

bool TAppCefLoadMgr::LoadListConfig(const std::string& config, int mode) {
    if (config.empty()) return false;
    // The synchronous names are read only here. SetSyncFuncList therefore has to run before Init,
    // and a later change does not reach entries that exist already. LoadJsonConfig leaves the flag
    // false.
    auto sync = PluginMgrSplitNames(PluginMgrUpper(syncList_));
    for (const auto& item : PluginMgrSplitNames(config)) {
        std::string name = PluginMgrLower(item);
        if (FindEntry(name)) continue;  // the first entry of a name stays
        auto e = std::make_unique<TAppCefLoad>();
        e->moduleHandle = moduleHandle_;
        e->libraryNotOwned = mode != 0;
        e->funcName = name;
        // Set although the module belongs to the caller: it makes GetPlugin ask that module for a
        // plug-in instead of answering the default one.
        e->hasOwnLibrary = true;
        e->synchronous = std::find(sync.begin(), sync.end(), PluginMgrUpper(item)) != sync.end();
        entries_.push_back(std::move(e));
    }
    return true;
}

bool TAppCefLoadMgr::LoadJsonConfig(const std::string& config) {
    if (config.empty()) return false;
    // The last argument turns exceptions off, so malformed text yields a discarded value, which is
    // not an object.
    nlohmann::json doc = nlohmann::json::parse(config, nullptr, false);
    if (!doc.is_object()) return true;
    // A value that is not a string counts as missing and gives the default. For webpath the
    // default is the current folder, so one set earlier survives; the domain and the file go back
    // to fixed names.
    auto text = [](const nlohmann::json& o, const char* key, const std::string& def) {
        auto it = o.find(key);
        return it != o.end() && it->is_string() ? it->get<std::string>() : def;
    };
    domain_ = text(doc, "domain", "app");
    webPath_ = text(doc, "webpath", webPath_);
    webFile_ = text(doc, "webfile", "index.html");
    auto apps = doc.find("apps");
    if (apps == doc.end() || !apps->is_array()) return true;
    for (const auto& el : *apps) {
        // An element may be an object or a string that itself holds JSON text. One that is neither
        // ends the load with a failure, while the entries added before it stay.
        nlohmann::json app = el.is_string() ? nlohmann::json::parse(el.get<std::string>(), nullptr, false) : el;
        if (!app.is_object()) return false;
        auto e = std::make_unique<TAppCefLoad>();
        e->funcName = PluginMgrLower(text(app, "funcname", ""));
        e->dllName = text(app, "dllname", "");
        if (!e->dllName.empty()) {
            e->modulePath = text(app, "modulepath", "");
            if (e->modulePath.empty()) e->modulePath = PluginMgrOwnFolder();
            e->modulePath = winsys::ToNativePath(e->modulePath);
            // GetPlugin joins folder and library name by plain concatenation, so the separator has
            // to be there: "plugins" becomes "plugins/".
            if (e->modulePath.back() != '/') e->modulePath += '/';
        }
        e->comments = text(app, "comments", "");
        e->hasOwnLibrary = !e->dllName.empty();
        // A repeated name keeps its first entry; the later one is dropped, so
        // each entry is destroyed exactly once.
        if (FindEntry(e->funcName)) continue;
        entries_.push_back(std::move(e));
    }
    return true;
}

void TAppCefLoadMgr::SetSyncFuncList(const std::string& text) {
    std::lock_guard lock(mu_);
    syncList_ = text;
}

int TAppCefLoadMgr::Count() const {
    std::lock_guard lock(mu_);
    return static_cast<int>(entries_.size());
}

// The manager keeps ownership. The pointer survives growth of the list, since the vector holds
// unique_ptr and no method removes an entry. The lock covers the lookup alone, not later use of
// the entry.
TAppCefLoad* TAppCefLoadMgr::EntryAt(int index) const {
    std::lock_guard lock(mu_);
    if (index < 0 || index >= static_cast<int>(entries_.size())) return nullptr;
    return entries_[index].get();
}

TAppCefLoad* TAppCefLoadMgr::FindEntry(const std::string& name) const {
    std::lock_guard lock(mu_);
    std::string n = PluginMgrLower(name);
    for (const auto& e : entries_)
        if (e->funcName == n) return e.get();
    return nullptr;
}

portal::IBrowsePlugin* TAppCefLoadMgr::GetPlugin(const std::string& name) {
    std::lock_guard lock(mu_);
    TAppCefLoad* e = FindEntry(name);
    if (!e) return nullptr;
    // An entry without a library of its own needs no loading and holds no plug-in; the shell's
    // default one serves it.
    if (!e->hasOwnLibrary) return GetDefaultBrowsePlugin();
    if (e->closing) return nullptr;
    if (e->plugin) return e->plugin.get();
    // Only an entry without a module goes through the search and the folder check. The check is
    // made on the file found, which is also the one loaded, and not on the configured name.
    if (!e->moduleHandle) {
        std::string file = e->modulePath + e->dllName;
        std::string found = winsys::FindModuleFile(file);
        if (found.empty() || !IsPluginPathAllowed(found)) {
            e->lastError = "插件库不在安装目录的模块目录中：" + file;
            winsys::LogLine(winsys::LogLevel::Warn, "[TAppCefLoadMgr] " + e->lastError);
            return nullptr;
        }
        std::string err;
        e->moduleHandle = winsys::LoadModule(found, &err);
        if (!e->moduleHandle) {
            e->lastError = err;
            return nullptr;
        }
    }
    auto make = winsys::GetExportAs<portal::NewBrowsePluginFn>(e->moduleHandle, portal::kNewBrowsePluginExport);
    // The module handle stays set when the export is missing or makes nothing, so the next call
    // tries again without loading the library a second time.
    if (!make) return nullptr;
    portal::IBrowsePlugin* raw = nullptr;
    make(&raw);
    if (!raw) return nullptr;
    e->plugin = svc::Ref<portal::IBrowsePlugin>::Attach(raw);
    // In practice clear keeps the capacity, so the plug-in receives an empty string with room for
    // 256 characters.
    std::string text(256, '\0');
    text.clear();
    // The plug-in is stored before this call. If Initialize asks the manager for the same name on
    // this thread, it gets this object and no second one is made.
    e->plugin->Initialize(0, text);
    return e->plugin.get();
}

bool TAppCefLoadMgr::RunOnThisThread(const std::string& name, portal::IWebValues* args, portal::IWebValue* result,
                                     const portal::TScriptExecuteProc& runScript) {
    try {
        portal::IBrowsePlugin* plugin = GetPlugin(name);
        if (!plugin) return true;
        // Both lookups release the mutex before the plug-in runs, so a long call does not block
        // other threads that use the manager.
        TAppCefLoad* e = FindEntry(name);
        int r = e && e->synchronous ? plugin->InvokFuncEx(name, args, result, runScript)
                                    : plugin->InvokFunc(name, args, result, runScript);
        // Only -1 means failure; other results, negative ones included, count as success.
        return r != -1;
    } catch (const std::exception& ex) {
        winsys::DebugOutput(std::string("[AppExternalInvokFunc]") + ex.what());
        return false;
    }
}

bool TAppCefLoadMgr::Invoke(const std::string& name, portal::IWebValues* args, portal::IWebValue* result,
                            const portal::TScriptExecuteProc& runScript) {
    // No lock is taken here. A caller on another thread must not hold the mutex either, because
    // the main thread needs it in GetPlugin and both would wait forever.
    if (vcl::IsMainThread()) return RunOnThisThread(name, args, result, runScript);
    bool ok = false;
    // The lambda uses ok and the arguments by reference, so it has to finish before this frame is
    // left.
    vcl::RunOnMainThread([&] { ok = RunOnThisThread(name, args, result, runScript); }, true);
    return ok;
}

std::string TAppCefLoadMgr::Domain() const {
    std::lock_guard lock(mu_);
    return domain_;
}
std::string TAppCefLoadMgr::WebPath() const {
    std::lock_guard lock(mu_);
    return webPath_;
}
std::string TAppCefLoadMgr::WebFile() const {
    std::lock_guard lock(mu_);
    return webFile_;
}
void TAppCefLoadMgr::SetWebPath(const std::string& folder) {
    std::lock_guard lock(mu_);
    webPath_ = folder;
}

TAppCefLoadMgr& GetAppCefLoadMgr() {
    // A local static is built on first use, and the language makes that safe when several threads
    // arrive together.
    static TAppCefLoadMgr mgr;
    return mgr;
}

}  // namespace harrowport::web
