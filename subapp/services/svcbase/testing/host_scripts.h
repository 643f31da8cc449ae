// Test helper: the scripts of the service library's host stand-ins (the
// platform manager's fake portal, the user interface's queue of answers),
// reached through the running factory. Each guard switches scripting on and
// switches it off again (clearing what was set) when it goes. Header-only.
#pragma once
#include <string>

#include "contracts/services/platform_manager.h"
#include "contracts/services/ui_service.h"
#include "platform/tollbury/host_script.h"
#include "subapp/services/svcbase/service_locator.h"

namespace svctest {

// A new instance of the host service of that interface, or none.
template <class T>
svc::Ref<T> NewHostService() {
    auto factory = svcbase::GetServiceFactory();
    svc::Ref<svc::IInterface> obj;
    if (!factory || !factory->CreateService(svc::GuidKey(T::kIID), T::kIID, obj)) return {};
    return svc::QueryIntf<T>(obj);
}

template <class Script, class Service>
class ScriptGuard {
public:
    ScriptGuard() : script_(svc::QueryIntf<Script>(NewHostService<Service>())) {
        if (script_) script_->SetScripted(true);
    }
    ~ScriptGuard() {
        if (script_) script_->SetScripted(false);
    }
    ScriptGuard(const ScriptGuard&) = delete;
    ScriptGuard& operator=(const ScriptGuard&) = delete;
    explicit operator bool() const { return static_cast<bool>(script_); }
    Script* operator->() const { return script_.get(); }

private:
    svc::Ref<Script> script_;
};

// The fake portal: SetPortalCompanies, SetAnswer("GetRunMode", "93"), Calls() ...
using PlatformScript = ScriptGuard<tollbury::IPlatformScript, svc::IPlatformManager>;
// The user's answers: QueueAnswer(svc::kAnswerYes), Shown() ...
using UIScript = ScriptGuard<tollbury::IUIScript, svc::IUIService>;

}  // namespace svctest
