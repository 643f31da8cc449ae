// The exports of Globevault.so: the five service-module protocol exports and
// the creation routines of the error, query-condition and print objects and
// of the withholding-agent manager.
#include <cstdio>

#include "contracts/export.h"
#include "platform/winsys/paths.h"
#include "subapp/services/globevault/error_info.h"
#include "subapp/services/globevault/kjywr_info_manager.h"
#include "subapp/services/globevault/param_infos.h"
#include "contracts/services/globevault_exports.h"
#include "subapp/services/svcbase/items.h"
#include "subapp/services/svcbase/protocol_exports.h"

SVCBASE_PROTOCOL_EXPORTS()

CORVANE_EXPORT svc::IErrorInfo* NewErrorInfo() {
    try {
        return globevault::NewErrorInfo().Detach();
    } catch (...) {
        return nullptr;
    }
}

CORVANE_EXPORT svc::IQueryCondition* NewQueryCondition() {
    try {
        return svc::Ref<svc::IQueryCondition>(new svcbase::TQueryCondition()).Detach();
    } catch (...) {
        return nullptr;
    }
}

CORVANE_EXPORT svc::IPrintInfo* NewPrintInfo() {
    try {
        return svc::Ref<svc::IPrintInfo>(new globevault::TPrintInfo()).Detach();
    } catch (...) {
        return nullptr;
    }
}

// A new withholding-agent manager with one reference for the caller; the
// modules of this system reach the shared one through the service factory.
CORVANE_EXPORT svc::IKjywrInfoManager* KjywrInfoManager() {
    try {
        return svc::Ref<svc::IKjywrInfoManager>(new globevault::TKjywrInfoManager()).Detach();
    } catch (...) {
        return nullptr;
    }
}

namespace {
// The load line: the module's file and its base address.
struct LoadLine {
    LoadLine() {
        char base[32];
        std::snprintf(base, sizeof base, "%02llX",
                      static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(&NewErrorInfo)));
        svcbase::LogMessage("加载模块：" + winsys::ModuleFileName(reinterpret_cast<const void*>(&NewErrorInfo)) +
                            " 基址：" + base);
    }
} gLoadLine;
}  // namespace

// Keep the signatures the callers bind in step with these routines.
static_assert(std::is_same_v<decltype(&NewErrorInfo), svc::globevault::NewErrorInfoFn>);
static_assert(std::is_same_v<decltype(&NewQueryCondition), svc::globevault::NewQueryConditionFn>);
static_assert(std::is_same_v<decltype(&NewPrintInfo), svc::globevault::NewPrintInfoFn>);
