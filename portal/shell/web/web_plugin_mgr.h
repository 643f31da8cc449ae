// The browser plug-in manager (TAppCefLoadMgr): which script function names
// pages may call, which module serves each name, loading plug-in libraries on
// demand (only from inside the installation), and carrying calls that arrive
// on other threads to the main thread. Also the web folder, default file and
// domain of the local web content.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "contracts/portal/browse_plugin.h"

namespace harrowport::web {

// One function name (TAppCefLoad).
struct TAppCefLoad {
    ~TAppCefLoad();
    void* moduleHandle = nullptr;
    svc::Ref<portal::IBrowsePlugin> plugin;
    bool libraryNotOwned = false;
    bool closing = false;
    std::string funcName;    // lower case
    std::string dllName;     // "dllname"
    std::string modulePath;  // "modulepath", with trailing '/'
    bool hasOwnLibrary = false;
    bool synchronous = false;
    std::string comments;
    std::string lastError;
};

class TAppCefLoadMgr {
public:
    TAppCefLoadMgr();
    ~TAppCefLoadMgr();
    // mode 0: JSON {"domain","webpath","webfile","apps":[{funcname,dllname,
    // modulepath,comments}]}; other: a comma list of names all served by the
    // module given. 0 on success; -1 with "解析CEF配置文件出错。" in *error.
    int Init(void* moduleHandle, const std::string& config, int mode, std::string* error);
    void SetSyncFuncList(const std::string& text);
    int Count() const;
    TAppCefLoad* EntryAt(int index) const;
    TAppCefLoad* FindEntry(const std::string& name) const;
    // The plug-in of a name: null without entry; the entry's own (loaded on
    // demand) when it has a library; else the shell's default plug-in.
    portal::IBrowsePlugin* GetPlugin(const std::string& name);
    // Runs a call; true on success. A name without a plug-in counts as a
    // success here (the script bridge tells the page otherwise). Any thread.
    bool Invoke(const std::string& name, portal::IWebValues* args, portal::IWebValue* result,
                const portal::TScriptExecuteProc& runScript);

    std::string Domain() const;
    std::string WebPath() const;
    std::string WebFile() const;
    // Domain and SetWebPath are seams only tests need: the program keeps the
    // domain and web folder its configuration file names.
    void SetWebPath(const std::string& folder);

    // Folders plug-in libraries may be loaded from: the installation's
    // module folders (the program folder itself, and the "Modules" and
    // "AppModules" trees). Any other "modulepath" is refused.
    static bool IsPluginPathAllowed(const std::string& file);

private:
    bool LoadListConfig(const std::string& config, int mode);
    bool LoadJsonConfig(const std::string& config);
    bool RunOnThisThread(const std::string& name, portal::IWebValues* args, portal::IWebValue* result,
                         const portal::TScriptExecuteProc& runScript);

    mutable std::recursive_mutex mu_;
    void* moduleHandle_ = nullptr;
    std::string config_;
    int mode_ = 0;
    std::vector<std::unique_ptr<TAppCefLoad>> entries_;
    std::string domain_ = "app";
    std::string webPath_;
    std::string webFile_ = "index.html";
    std::string syncList_;
};

// The process's one manager.
TAppCefLoadMgr& GetAppCefLoadMgr();

}  // namespace harrowport::web
