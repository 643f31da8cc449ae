// The module library's browser plug-in (see browse_plugin.h).
#include "portal/modules/browseplugin/browse_plugin.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/modules/modlog/module_log.h"

namespace keelhub {

namespace {

// An entry with the object it made or was given.
struct PluginRegistryEntry {
    TMethodObject entry;
    std::unique_ptr<TBrowsePluginObject> made;
};

struct PluginRegistry {
    std::mutex liveLock;
    std::vector<const TDefaultBrowsePlugin*> live;
    // Written at module load and unload; read by the calls.
    std::mutex methodsLock;
    std::map<std::string, std::shared_ptr<PluginRegistryEntry>> methods;
};

PluginRegistry& Plugins() {
    static auto* registry = new PluginRegistry();  // outlives every plug-in of the module
    return *registry;
}

std::string PluginKey(const std::string& name) { return winsys::AsciiLower(name); }

// The authorisation object, registered when the module loads.
struct AuthPluginRegistration {
    TOrvixAuthPlugin object;
    AuthPluginRegistration() {
        for (const char* name : {"OpenURLByOrvixBrowser", "ExecuteAuthFunc"}) {
            TMethodObject e;
            e.Instance = &object;
            RegisterMethodObject(name, e);
        }
    }
    ~AuthPluginRegistration() {
        for (const char* name : {"OpenURLByOrvixBrowser", "ExecuteAuthFunc"}) UnregisterMethodObject(name);
    }
};
AuthPluginRegistration g_authPluginRegistration;

}  // namespace

void RegisterMethodObject(const std::string& name, TMethodObject entry) {
    auto e = std::make_shared<PluginRegistryEntry>();
    e->entry = std::move(entry);
    std::lock_guard lock(Plugins().methodsLock);
    Plugins().methods[PluginKey(name)] = std::move(e);
}

void UnregisterMethodObject(const std::string& name) {
    std::lock_guard lock(Plugins().methodsLock);
    Plugins().methods.erase(PluginKey(name));
}

TDefaultBrowsePlugin::TDefaultBrowsePlugin() : moduleName_(winsys::ExtractFileName(GetCurModuleFile())) {
    std::lock_guard lock(Plugins().liveLock);
    Plugins().live.push_back(this);
}

TDefaultBrowsePlugin::~TDefaultBrowsePlugin() {
    std::lock_guard lock(Plugins().liveLock);
    auto& live = Plugins().live;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

int32_t TDefaultBrowsePlugin::QueryInterface(std::string_view iid, void** out) {
    *out = nullptr;
    if (svc::SameGuid(iid, svc::IInterface::kIID) || svc::SameGuid(iid, portal::IBrowsePlugin::kIID))
        *out = static_cast<portal::IBrowsePlugin*>(this);
    if (!*out) return svc::E_NOINTERFACE_;
    AddRef();
    return svc::S_OK_;
}

int32_t TDefaultBrowsePlugin::Release() {
    const int32_t n = --refs_;
    if (n == 0) delete this;
    return n;
}

int32_t TDefaultBrowsePlugin::Initialize(intptr_t, std::string& text) {
    initialized_ = false;
    try {
        const int32_t r = DoInitialize(text);
        initialized_ = r == 0;
        return r;
    } catch (const std::exception& e) {
        WriteModuleLog(std::string("[TDefaultBrowsePlugin.Initialize]") + e.what());
        return -1;
    }
}

void TDefaultBrowsePlugin::Finalize() {
    if (finalized_) return;
    try {
        DoFinalize();
        finalized_ = true;
    } catch (const std::exception& e) {
        WriteModuleLog(std::string("[TDefaultBrowsePlugin.Finalize]") + e.what());
    }
}

int32_t TDefaultBrowsePlugin::DoInitialize(std::string&) { return 0; }

void TDefaultBrowsePlugin::DoFinalize() {}

int32_t TDefaultBrowsePlugin::InvokFunc(const std::string& funcName, portal::IWebValues* args,
                                        portal::IWebValue* result, const portal::TScriptExecuteProc& runScript) {
    try {
        return DoInvokFunc(funcName, args, result, runScript);
    } catch (const std::exception& e) {
        WriteModuleLog(std::string("[TDefaultBrowsePlugin.InvokFunc]") + e.what());
        return -1;
    }
}

int32_t TDefaultBrowsePlugin::InvokFuncEx(const std::string& funcName, portal::IWebValues* args,
                                          portal::IWebValue* result, const portal::TScriptExecuteProc& runScript) {
    try {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            DoInvokFunc(funcName, args, result, runScript);
            done = true;
        });
        // A method that needs the main thread finds it serving its events.
        QCoreApplication* app = QCoreApplication::instance();
        const bool mainThread = app && QThread::currentThread() == app->thread();
        while (mainThread && !done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        worker.join();
        return 0;
    } catch (const std::exception& e) {
        WriteModuleLog(std::string("[TDefaultBrowsePlugin.InvokFunc]") + e.what());
        return -1;
    }
}

std::string TDefaultBrowsePlugin::GetLastError() {
    std::lock_guard lock(errorLock_);
    return lastError_;
}

int32_t TDefaultBrowsePlugin::DoInvokFunc(const std::string& funcName, portal::IWebValues* args,
                                          portal::IWebValue* result, const portal::TScriptExecuteProc& runScript) {
    {
        std::lock_guard lock(Plugins().liveLock);
        const auto& live = Plugins().live;
        if (std::find(live.begin(), live.end(), this) == live.end()) return -1;
    }
    try {
        std::shared_ptr<PluginRegistryEntry> entry;
        {
            std::lock_guard lock(Plugins().methodsLock);
            auto it = Plugins().methods.find(PluginKey(funcName));
            if (it != Plugins().methods.end()) entry = it->second;
        }
        if (!entry) {
            std::lock_guard lock(errorLock_);
            lastError_ = "方法[" + funcName + "]未注册，请检查！";
            return -1;
        }
        TBrowsePluginObject* object = entry->entry.Instance;
        std::unique_ptr<TBrowsePluginObject> temporary;
        if (!object && entry->entry.FromClass && entry->entry.ObjectClass) {
            std::lock_guard lock(Plugins().methodsLock);
            if (!entry->made) entry->made = entry->entry.ObjectClass();
            object = entry->made.get();
        }
        if (!object && entry->entry.ObjectClass) {
            temporary = entry->entry.ObjectClass();
            object = temporary.get();
        }
        if (!object) return -1;
        object->JSCallback = runScript;
        const std::vector<TPublishedMethod> methods = object->PublishedMethods();
        auto method = std::find_if(methods.begin(), methods.end(),
                                   [&](const TPublishedMethod& m) { return winsys::SameText(m.name, funcName); });
        if (method == methods.end()) {
            std::lock_guard lock(errorLock_);
            lastError_ = "类[" + object->ClassName() + "]中未找到方法[" + funcName + "]，请检查！";
            return -1;
        }
        std::vector<TPluginValue> values;
        const int32_t count = args ? args->GetCount() : 0;
        for (int32_t i = 0; i < count; ++i) values.push_back(PluginValueOf(args->GetItem(i)));
        const TPluginValue answer = InvokePublishedMethod(*object, *method, std::move(values));
        WritePluginResult(*method, answer, result);
        return 0;
    } catch (const std::exception& e) {
        WriteModuleLog(std::string("[TDefaultBrowsePlugin.DoInvokFunc]") + e.what());
        return -1;
    }
}

portal::IBrowsePlugin* NewModuleBrowsePlugin() {
    auto* plugin = new TDefaultBrowsePlugin();
    plugin->AddRef();
    return plugin;
}

}  // namespace keelhub
