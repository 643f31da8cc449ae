// The routines Keelhub's areas lend each other. Areas do not link one
// another; the module links them all, so it hands each area the others'
// routines when it loads and takes them back when it unloads.
#include <QCoreApplication>
#include <QThread>

#include <mutex>
#include <string>
#include <vector>

#include "contracts/portal/tavrin_device.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/function_rights.h"
#include "platform/basalt/log.h"
#include "platform/basalt/log_sink.h"
#include "platform/winsys/module.h"
#include "portal/modules/admin/forced_password.h"
#include "portal/modules/admin/function_rights.h"
#include "portal/modules/admin/log_store.h"
#include "portal/modules/ca/ca_check.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/company/company_mgr.h"
#include "portal/modules/companynet/companynet_binding.h"
#include "portal/modules/companynet/companynet_device.h"
#include "portal/modules/companynet/companynet_notice.h"
#include "portal/modules/companynet/companynet_nsrsbh.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "portal/modules/companynet/companynet_sync.h"
#include "portal/modules/companynet/companynet_upgrade.h"
#include "portal/modules/companysel/companysel_local_create.h"
#include "portal/modules/companysel/companysel_outside.h"
#include "portal/modules/guide/guide_params.h"
#include "portal/modules/login/login_form.h"
#include "portal/modules/login/login_runner.h"

namespace {

// The device library calls its removal notice with a text; the login form's
// handler is kept here for it.
std::mutex g_removalLock;
std::function<void(const std::string&)> g_onRemoved;

void WiringTavrinRemoved(const char* text) {
    std::function<void(const std::string&)> handler;
    {
        std::lock_guard<std::mutex> lock(g_removalLock);
        handler = g_onRemoved;
    }
    if (handler) handler(text ? std::string(text) : std::string());
}

keelhub::TLoginTavrinDevice LoginDevice() {
    keelhub::TLoginTavrinDevice d;
    d.udiskMonit = [](void* appWindow, std::function<void(const std::string&)> onRemoved) {
        {
            std::lock_guard<std::mutex> lock(g_removalLock);
            g_onRemoved = std::move(onRemoved);
        }
        // The library keeps the buffer for the text it hands the notice.
        static std::vector<char> text(1024, '\0');
        return keelhub::GetTavrinExtInterface().Call("TavrinUDiskMonit", appWindow,
                                                     reinterpret_cast<void*>(&WiringTavrinRemoved), text.data());
    };
    d.controlShow = [](void* appWindow, char* buffer, size_t) {
        return keelhub::GetTavrinExtInterface().Call("TavrinControlShow", appWindow, nullptr, buffer);
    };
    return d;
}

keelhub::TCompanySelOutside CompanySelOutside() {
    keelhub::TCompanySelOutside o = keelhub::GetCompanySelOutside();
    o.syncCompanyData = [](std::string& message) {
        keelhub::TSyncCompanyBusinessMgr mgr;
        const bool ok = mgr.DoSyncCompanyData();
        message = mgr.Message();
        return ok;
    };
    // The individual sub-application check asks the update component about
    // its own products, with its own taxpayer number.
    o.checkUpdateInfo = [](const std::string& nsrsbh, const std::string& products, const std::string& params,
                           std::string& answer, std::string& message) {
        std::string p = params;
        const int r = keelhub::CheckUpdateInfo(nsrsbh, products, p, answer);
        message = r == 0 ? std::string() : portal::GetFuncParamsValue(p, "ResultMsgStr");
        return r;
    };
    o.isTavrinCompanySyncEnabled = [] { return keelhub::IsTavrinCompanySyncEnabled(); };
    o.tavrinGetTaxpayer = [](std::string& params) {
        return keelhub::TavrinGetTaxpayer(params, portal::tavrin::kTaxpayerListBufferBytes);
    };
    // The login form, with the selected company's number as its account,
    // takes the declaration password and checks it through the online login.
    o.sbmmLogin = [] {
        keelhub::TOperatorInfo record;
        return keelhub::OpenLoginform(record, false);
    };
    return o;
}

keelhub::TCompanyDeviceHooks CompanyDevice() {
    keelhub::TCompanyDeviceHooks h;
    h.isCompanySyncEnabled = [] { return keelhub::IsTavrinCompanySyncEnabled(); };
    h.syncBinding = [](const std::string& nsrsbh, int mode, std::string& error) {
        return keelhub::SyncTavrinCompanyBinding(nsrsbh, mode, error);
    };
    h.addTaxpayer = [](const std::string& nsrsbh, const std::string& name, const std::string& zone) {
        return keelhub::AddCompanyToTavrin(nsrsbh, name, zone);
    };
    h.removeTaxpayer = [](const std::string& nsrsbh) { return keelhub::RemoveCompanyFromTavrin(nsrsbh); };
    h.changeCompanyInfo = [](const std::string& params) { return keelhub::ChangeTavrinCompanyInfo(params); };
    return h;
}

keelhub::TLocalCompanyData LocalCompanyOf(const keelhub::TCompanyEntity& e) {
    return {e.nsrsbh, e.nsrmc, e.zonecode, e.officePhone};
}

keelhub::TLocalCompanyCreator LocalCompanyCreator() {
    keelhub::TLocalCompanyCreator c;
    c.createAgentCompany = [](const keelhub::TCompanyEntity& e, std::string& message) {
        return keelhub::CreateLocalAgentCompany(LocalCompanyOf(e), message);
    };
    c.createUnit = [](const keelhub::TCompanyEntity& e, std::string& message) {
        return keelhub::CreateLocalUnit(LocalCompanyOf(e), message);
    };
    return c;
}

// A feature page goes to the program's web show as a modal window; the page
// file is removed once the window closes.
void ShowAdvtPage(const std::string& caption, const std::string& file, int width, int height, bool) {
    using WebShowFn = void* (*)(void* parent, const char* url, const char* funcNames, intptr_t module,
                                const char* params);
    auto show = winsys::GetExportAs<WebShowFn>(winsys::ProgramModule(), "ModuleWebShowProc");
    if (!show) {
        basalt::WriteDebugLog("功能介绍页面显示未提供：主程序没有网页显示服务");
        return;
    }
    std::string params = portal::SetFuncParamsValue("", "showmodal", "1");
    params = portal::SetFuncParamsValue(params, "modalSize", std::to_string(width) + "," + std::to_string(height));
    params = portal::SetFuncParamsValue(params, "modalCaption", caption);
    show(nullptr, ("file://" + file).c_str(), "", 0, params.c_str());
}

struct AreaWiring {
    AreaWiring() {
        // The portal's log lines go to its log table too, and the operator's
        // role decides which functions the menus and the container offer.
        keelhub::InstallPortalLogTable();
        basalt::SetFunctionRightsRoutine(&keelhub::OperatorMayUse);
        keelhub::SetForcedPasswordCheck([] { return keelhub::DoCheckPwdRun(); });
        keelhub::SetLoginTavrinDevice(LoginDevice());
        keelhub::SetCompanySelOutside(CompanySelOutside());
        keelhub::SetCompanyDeviceHooks(CompanyDevice());
        // The add-company guide's network test asks the update servers.
        keelhub::SetGuideNetworkProbe([] { return keelhub::TestUpdateServer(); });
        keelhub::SetLocalCompanyCreator(LocalCompanyCreator());
        keelhub::SetAdvtPageShower(&ShowAdvtPage);
        // The CA check finds a taxpayer's tax office among the kept companies.
        keelhub::SetCaTaxOfficeLookup([](const std::string& nsrsbh) { return keelhub::GetTaxOfficeByNsrsbh(nsrsbh); });
        // The window stays responsive while the tax-number change tool runs.
        keelhub::SetChangeNsrsbhWaitPump([] {
            QCoreApplication* app = QCoreApplication::instance();
            if (app && QThread::currentThread() == app->thread()) QCoreApplication::processEvents();
        });
    }
    ~AreaWiring() {
        keelhub::SetChangeNsrsbhWaitPump(nullptr);
        keelhub::SetLocalCompanyCreator({});
        keelhub::SetAdvtPageShower(nullptr);
        keelhub::SetCaTaxOfficeLookup(nullptr);
        keelhub::SetGuideNetworkProbe(nullptr);
        keelhub::SetCompanyDeviceHooks({});
        keelhub::SetCompanySelOutside({});
        keelhub::SetLoginTavrinDevice({});
        keelhub::SetForcedPasswordCheck(nullptr);
        basalt::SetFunctionRightsRoutine(nullptr);
        basalt::SetLogSink(nullptr);
        std::lock_guard<std::mutex> lock(g_removalLock);
        g_onRemoved = nullptr;
    }
};
const AreaWiring kAreaWiring;

}  // namespace
