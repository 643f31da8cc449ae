// The dictionaries' default environment: the running sub-application's
// global variables, reached through the service factory and cached.
#include "subapp/services/codedict/dict_env.h"

#include <mutex>

#include "subapp/services/codedict/base_funcs.h"
#include "subapp/services/codedict/code_dict_service_intf.h"
#include "subapp/services/svcbase/accessor.h"

#if __has_include("contracts/services/global_vars.h")
#include "contracts/services/global_vars.h"
// Answers what the dictionaries ask of the running sub-application: connection, agent, month,
// folders, keys and user settings. Env() hands out the DictEnv set by SetEnv, or builds a
// GlobalsEnv on first need. Its methods fetch the global variables through Globals() and step from
// there to the object that holds the value, testing each link for null, with Guard turning an
// exception in a getter into the default. When global_vars.h is not there at build time, the
// GlobalsEnv methods compile to their fallbacks.
#define CODEDICT_HAVE_GLOBALS 1
#endif

namespace codedict {
namespace {

#ifdef CODEDICT_HAVE_GLOBALS
// Cache slot lent to GetService; the code here reaches the interface through Globals() and does
// not read this pointer itself.
svc::IGlobalVars* gGlobalVarsCache = nullptr;

svc::Ref<svc::IGlobalVars> Globals() {
    return svcbase::GetService<svc::IGlobalVars>(gGlobalVarsCache, "获取全局变量接口失败！",
                                                  svcbase::AccessorFailure::Log, "[codedict.GetGlobalVars]");
}
#endif

// Every answer is guarded: a missing or failing global service gives the
// empty value, as the accessors of the modules do.
template <class F, class T>
T Guard(F f, T def) {
    try {
        // T is deduced from def alone and f's result is converted to it, which is why callers pass
        // typed defaults such as int32_t{0} or an empty Ref.
        return f();
    } catch (...) {
        return def;
    }
}

// The declaration state's income month.
std::string CurrentMonthFromGlobals();

class GlobalsEnv final : public DictEnv {
public:
    dormath::Ref<dormath::IDBMechanism> Connection() override {
#ifdef CODEDICT_HAVE_GLOBALS
        return Guard(
            [] {
                auto g = Globals();
                auto c = g ? g->GetDKDJConnection() : svc::Ref<svc::IDBMechanism>();
                return c ? c->Mechanism() : dormath::Ref<dormath::IDBMechanism>();
            },
            dormath::Ref<dormath::IDBMechanism>());
#else
        return {};
#endif
    }
    int32_t KJYWRID() override {
#ifdef CODEDICT_HAVE_GLOBALS
        return Guard(
            [] {
                auto g = Globals();
                auto k = g ? g->GetKjywrInfo() : svc::Ref<svc::IKjywrInfo>();
                // std::stol throws on empty or non-numeric text and Guard makes that 0, so 0
                // stands for no agent, no number and an unreadable one alike. Parsing stops at the
                // first non-digit: "12a" gives 12.
                return k ? static_cast<int32_t>(std::stol(k->GetPropTextByName("KJYWRID"))) : 0;
            },
            int32_t{0});
#else
        return 0;
#endif
    }
    std::string KJYWRBM() override {
#ifdef CODEDICT_HAVE_GLOBALS
        return Guard(
            [] {
                auto g = Globals();
                auto k = g ? g->GetKjywrInfo() : svc::Ref<svc::IKjywrInfo>();
                return k ? k->GetPropTextByName("KJYWRBM") : std::string();
            },
            std::string());
#else
        return "";
#endif
    }
    std::string CurrentSDYF() override { return CurrentMonthFromGlobals(); }
    std::string ConfigsPath() override {
#ifdef CODEDICT_HAVE_GLOBALS
        return Guard(
            [] {
                auto g = Globals();
                auto a = g ? g->GetSubAppInfo() : svc::Ref<svc::ISubAppInfo>();
                return a ? a->GetConfigsPath() : std::string();
            },
            std::string());
#else
        return "";
#endif
    }
    svc::Ref<svc::IBaseFuncs> BaseFuncs() override {
#ifdef CODEDICT_HAVE_GLOBALS
        auto f = Guard(
            [] {
                auto g = Globals();
                return g ? g->GetBaseFuncs() : svc::Ref<svc::IBaseFuncs>();
            },
            svc::Ref<svc::IBaseFuncs>());
        if (f) return f;
#endif
        // Reached when the globals are compiled out, absent or failing, or when they hold no base
        // functions.
        return NewBaseFuncs();
    }
    std::string DataFileKey() override {
#ifdef CODEDICT_HAVE_GLOBALS
        std::string k = Guard(
            [] {
                auto g = Globals();
                return g ? g->GetDataFileKey() : std::string();
            },
            std::string());
        // An empty key from the host counts as none, so it leads to kDefaultDataFileKey just as a
        // failing host does.
        if (!k.empty()) return k;
#endif
        return kDefaultDataFileKey;
    }
    std::string AreaCode() override {
#ifdef CODEDICT_HAVE_GLOBALS
        return Guard(
            [] {
                auto g = Globals();
                auto p = g ? g->GetPlatformManager() : svc::Ref<svc::IPlatformManager>();
                return p ? p->GetRegionCode() : std::string();
            },
            std::string());
#else
        return "";
#endif
    }
    std::string ReadUserString(const std::string& section, const std::string& key, const std::string& def) override {
#ifdef CODEDICT_HAVE_GLOBALS
        // Capturing by reference is enough because Guard runs the lambda before it returns. def
        // comes back both without a sub-application and after an exception, and the caller cannot
        // tell either from a stored value equal to def.
        return Guard(
            [&] {
                auto a = SubApp();
                return a ? a->ReadUserConfig(section, key, def) : def;
            },
            def);
#else
        return def;
#endif
    }
    void WriteUserString(const std::string& section, const std::string& key, const std::string& value) override {
#ifdef CODEDICT_HAVE_GLOBALS
        // Without a sub-application the value is dropped silently. Unlike the read, this call is
        // not under Guard, so an exception from the host reaches the caller; EraseUserSection
        // behaves the same way.
        if (auto a = SubApp()) a->WriteUserConfig(section, key, value);
#endif
    }
    bool UserSectionExists(const std::string& section) override {
#ifdef CODEDICT_HAVE_GLOBALS
        return Guard(
            [&] {
                auto a = SubApp();
                return a ? a->UserConfigSectionExists(section) : false;
            },
            false);
#else
        return false;
#endif
    }
    void EraseUserSection(const std::string& section) override {
#ifdef CODEDICT_HAVE_GLOBALS
        if (auto a = SubApp()) a->EraseUserConfigSection(section);
#endif
    }

private:
#ifdef CODEDICT_HAVE_GLOBALS
    // Not guarded itself: the calling method decides whether an exception is swallowed.
    static svc::Ref<svc::ISubAppInfo> SubApp() {
        auto g = Globals();
        return g ? g->GetSubAppInfo() : svc::Ref<svc::ISubAppInfo>();
    }
#endif
};

#ifdef CODEDICT_HAVE_GLOBALS
// This has to be a template: if constexpr discards the untaken branch only when its condition
// depends on a template parameter, so in a plain function a missing GetSDYF would be a compile
// error.
template <class T>
std::string MonthOf(T* sb) {
    if constexpr (requires(T* t) { t->GetSDYF(); }) {
        return sb->GetSDYF();
    } else {
        // The declaration state publishes the month as its property SDYF.
        auto bo = svc::QueryIntf<svc::IBusinessObject>(sb);
        return bo ? bo->GetPropTextByName("SDYF") : std::string();
    }
}
#endif

// The month is passed on as published, without a check of its form; "" means no globals, no
// declaration state or a failure.
std::string CurrentMonthFromGlobals() {
#ifdef CODEDICT_HAVE_GLOBALS
    return Guard(
        [] {
            auto g = Globals();
            auto sb = g ? g->GetSBInfo() : svc::Ref<svc::ISBInfo>();
            return sb ? MonthOf(sb.get()) : std::string();
        },
        std::string());
#else
    return "";
#endif
}

std::mutex gEnvMutex;
svc::ICodeDictService* gDictServiceCache = nullptr;
// Empty until Env() is first called, and again after SetEnv(nullptr); the next Env() then builds
// the default.
std::shared_ptr<DictEnv> gEnv;

}  // namespace

svc::Ref<svc::IInterface> DictEnv::DictService() {
    // This has a body in the base class, so an environment put in by SetEnv that does not override
    // it still asks the service factory.
    auto s = svcbase::GetService<svc::ICodeDictService>(gDictServiceCache, "获取编码字典服务失败！",
                                                         svcbase::AccessorFailure::Log, "[codedict.GetCodeDictService]");
    // The upcast keeps a null pointer null, so a missing service comes out as an empty reference.
    return svc::Ref<svc::IInterface>(static_cast<svc::IInterface*>(s.get()));
}

DictEnv& Env() {
    std::lock_guard lock(gEnvMutex);
    if (!gEnv) gEnv = std::make_shared<GlobalsEnv>();
    // The lock ends here and the caller gets a plain reference that does not keep the object
    // alive. SetEnv may destroy the environment behind it, so call Env() for each use and do not
    // store the result.
    return *gEnv;
}

void SetEnv(std::shared_ptr<DictEnv> env) {
    std::lock_guard lock(gEnvMutex);
    // The former environment may be destroyed in this assignment, with the lock still held. Its
    // destructor must not call Env() or SetEnv(), because std::mutex is not recursive.
    gEnv = std::move(env);
}

}  // namespace codedict
