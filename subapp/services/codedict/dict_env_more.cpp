// Default answers of the further dictionary environment: the running
// sub-application's global variables, each answer guarded.
#include "subapp/services/codedict/dict_env_more.h"

#include <mutex>

#include "contracts/services/global_vars.h"
#include "contracts/services/kjywr_info.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "subapp/services/svcbase/accessor.h"

namespace codedict {
namespace {

// Reads a ratio, two agent properties and the report folder from the global variables, each under
// MoreGuard so that a failure turns into a default. DictEnvMore is both the working default and
// the base class for replacements, so a replacement overrides only the values it wants to change.
// EnvMore() creates the default on first need and SetEnvMore swaps it, both under one mutex.
svc::IGlobalVars* gMoreGlobalsCache = nullptr;

svc::Ref<svc::IGlobalVars> MoreGlobals() {
    return svcbase::GetService<svc::IGlobalVars>(gMoreGlobalsCache, "获取全局变量接口失败！",
                                                  svcbase::AccessorFailure::Log, "[codedict.GetGlobalVars]");
}

template <class F, class T>
T MoreGuard(F f, T def) {
    try {
        return f();
    } catch (...) {
        return def;
    }
}

std::string KjywrProp(const char* name) {
    return MoreGuard(
        [name] {
            auto g = MoreGlobals();
            auto k = g ? g->GetKjywrInfo() : svc::Ref<svc::IKjywrInfo>();
            return k ? k->GetPropTextByName(name) : std::string();
        },
        std::string());
}

std::mutex gMoreMutex;
std::shared_ptr<DictEnvMore> gMoreEnv;

}  // namespace

winsys::Currency DictEnvMore::ZFGJJSXCS() {
    // Raw units are ten-thousandths: 1200 / 10000 = 0.12. The value serves both when there is no
    // system configuration and when reading it throws.
    const winsys::Currency def = winsys::Currency::FromRaw(1200);  // 0.12
    return MoreGuard(
        [def] {
            auto g = MoreGlobals();
            auto c = g ? g->GetSysConfig() : svc::Ref<svc::ISysConfig>();
            return c ? c->GetZFGJJSXCS() : def;
        },
        def);
}

std::string DictEnvMore::SWDJZH() { return KjywrProp("SWDJZH"); }
std::string DictEnvMore::XSJGDM() { return KjywrProp("XSJGDM"); }

std::string DictEnvMore::ReportsPath() {
    return MoreGuard(
        [] {
            auto g = MoreGlobals();
            auto a = g ? g->GetSubAppInfo() : svc::Ref<svc::ISubAppInfo>();
            return a ? a->GetReportsPath() : std::string();
        },
        std::string());
}

DictEnvMore& EnvMore() {
    std::lock_guard lock(gMoreMutex);
    if (!gMoreEnv) gMoreEnv = std::make_shared<DictEnvMore>();
    // The reference does not own the object, and a later SetEnvMore may destroy it; fetch it anew
    // for each use.
    return *gMoreEnv;
}

void SetEnvMore(std::shared_ptr<DictEnvMore> env) {
    std::lock_guard lock(gMoreMutex);
    gMoreEnv = std::move(env);
}

}  // namespace codedict
