// Default company routines of the navigation dispatch.
#include "portal/shell/nav/nav_company.h"

#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "contracts/portal/company_intf.h"
#include "portal/shell/dllwrap/base_dll.h"
#include "portal/shell/eventbus/event_bus_accessor.h"

namespace harrowport {

namespace {

// The module library's company service (LoadCompanyMgrService); null with
// the reason in the debug log.
portal::ICompanyInterface* NavCompanyService() {
    // Loads the library, looks for the export and calls it; each step that fails writes its own
    // log line and returns null. A service that is returned carries one reference, which the
    // caller must give back.
    TCompanyMgr* mgr = GetCompanyMgr();
    if (!mgr || !mgr->Load()) {
        // Used for the log text alone. Without a manager the path is empty and the "not found"
        // message is written.
        const std::string path = mgr ? mgr->LibraryPath() : std::string();
        // No numbered system error here: the loader's own reason follows LastErr.
        if (mgr && mgr->FileFound())
            basalt::WriteDebugLog("装载DLL[" + path + "] 出现异常，请检查，LastErr:" + mgr->LoadError());
        else
            basalt::WriteDebugLog("文件[" + path + "]未找到，加载DLL 失败");
        return nullptr;
    }
    if (!mgr->NewCompanyMgrService) {
        basalt::WriteDebugLog("DLL[" + mgr->LibraryPath() + "] 未找到相关的导出方法[NewCompanyMgrService]");
        return nullptr;
    }
    using NewService = portal::ICompanyInterface* (*)();
    // The export is kept untyped, so the cast must agree with the function the library really
    // exports: no arguments, and an interface pointer as the result.
    portal::ICompanyInterface* service = reinterpret_cast<NewService>(mgr->NewCompanyMgrService)();
    if (!service)
        basalt::WriteDebugLog("调用 DLL[" + mgr->LibraryPath() + "] 导出方法[NewCompanyMgrService]，返回值为 Nil,请检查。");
    return service;
}

}  // namespace

// The hooks capture nothing and ask Basalt at every call, so they follow a change of company
// without being built again.
NavCompanyHooks DefaultNavCompanyHooks() {
    NavCompanyHooks hooks;
    hooks.curCompanyId = [] { return basalt::GetCurCompanyInfo().companyID; };
    hooks.companyValue = [](const std::string& key) {
        portal::TDataVO* vo = basalt::GetCompanyInfoVO();
        // Without a company record the value reads as empty, and the setter below then does
        // nothing.
        return vo ? vo->getStringParameter(key, "") : std::string();
    };
    hooks.setCompanyValue = [](const std::string& key, const std::string& value) {
        if (portal::TDataVO* vo = basalt::GetCompanyInfoVO()) vo->setStringParameter(key, value);
    };
    hooks.changeIndustry = [](const std::string& id, const std::string& code, const std::string& name) {
        // The result code is passed on as it is; ChangeIndustry takes 0 as success.
        return CompanyMgrChangeHYxx(id, code, name);
    };
    hooks.curIndustryCode = []() -> std::string {
        std::string nsrsbh = basalt::GetCurCompanyInfo().taxNumber;
        portal::ICompanyInterface* service = NavCompanyService();
        if (!service) return "";
        // The service comes with one reference, which this call gives back.
        auto held = svc::Ref<portal::ICompanyInterface>::Attach(service);
        // The GS record is asked first. The DS record is read only if that call failed (not 0) or
        // its SSHY was empty. If neither gives a code, the result is empty, which FindCurIndustry
        // treats as no current industry.
        portal::TCompanyGSInfo gs;
        std::string code;
        if (service->GetCompanyGsInfo(nsrsbh, gs) == 0) code = gs.SSHY.Get();
        if (code.empty()) {
            portal::TCompanyDSInfo ds;
            if (service->GetCompanyDsInfo(nsrsbh, ds) == 0) code = ds.HY.Get();
        }
        return code;
    };
    hooks.raiseEvent = [](const std::string& event, const std::string& text) {
        svc::Ref<portal::IEventBus> bus = GetEventBus();
        if (!bus) {
            basalt::WriteDebugLog("[" + event + "] 事件总线未提供");
            return;
        }
        // Publish takes the text first and the event name second, the reverse of this hook's own
        // parameters.
        bus->Publish(text, event, 0);
    };
    return hooks;
}

}  // namespace harrowport
