// The module library's browser plug-in (TDefaultBrowsePlugin): the object
// the shell's browsers get from the export NewBrowsePlugin_94063DD1392A, and
// the module-wide registry of the names pages may call, each served by a
// published method of a registered object.
#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "contracts/portal/browse_plugin.h"
#include "portal/modules/browseplugin/plugin_methods.h"

namespace keelhub {

// One registered name: the object whose method of that name serves it.
// With FromClass and no object, one is made from ObjectClass on first use
// and kept; OwnsObject frees the held object with the entry.
struct TMethodObject {
    bool OwnsObject = false;
    bool FromClass = false;
    std::function<std::unique_ptr<TBrowsePluginObject>()> ObjectClass;
    TBrowsePluginObject* Instance = nullptr;
};
// Names compare ignoring case; a name registered again replaces its entry.
void RegisterMethodObject(const std::string& name, TMethodObject entry);
void UnregisterMethodObject(const std::string& name);

class TDefaultBrowsePlugin : public portal::IBrowsePlugin {
public:
    TDefaultBrowsePlugin();
    virtual ~TDefaultBrowsePlugin();

    int32_t QueryInterface(std::string_view iid, void** out) override;
    int32_t AddRef() override { return ++refs_; }
    int32_t Release() override;

    int32_t GetRefCount() override { return refs_.load(); }
    bool GetInitialized() override { return initialized_; }
    int32_t Initialize(intptr_t appHandle, std::string& text) override;
    void Finalize() override;
    std::string GetModuleName() override { return moduleName_; }
    int32_t InvokFunc(const std::string& funcName, portal::IWebValues* args, portal::IWebValue* result,
                      const portal::TScriptExecuteProc& runScript) override;
    // Runs the call on a thread of its own and waits; the main thread keeps
    // serving its events meanwhile. 0 once the call has ended.
    int32_t InvokFuncEx(const std::string& funcName, portal::IWebValues* args, portal::IWebValue* result,
                        const portal::TScriptExecuteProc& runScript) override;
    std::string GetLastError() override;

protected:
    virtual int32_t DoInitialize(std::string& text);
    virtual void DoFinalize();
    virtual int32_t DoInvokFunc(const std::string& funcName, portal::IWebValues* args, portal::IWebValue* result,
                                const portal::TScriptExecuteProc& runScript);

private:
    std::atomic<int32_t> refs_{0};
    bool initialized_ = false;
    bool finalized_ = false;
    std::string moduleName_;
    std::mutex errorLock_;
    std::string lastError_;
};

// A new plug-in of the module's class with one reference for the caller.
portal::IBrowsePlugin* NewModuleBrowsePlugin();

}  // namespace keelhub
