// The upgrade requests handed to the outside update component (see header).
#include "portal/modules/companynet/companynet_upgrade.h"

#include <mutex>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "portal/modules/companynet/companynet_context.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "portal/modules/proc/shell_window.h"

namespace keelhub {

namespace {
std::mutex g_updLock;
std::string g_updFile;

// Loads the component for one call and unloads it afterwards.
struct UpdComponent {
    winsys::ModuleHandle module = nullptr;
    UpdComponent() {
        std::string file = UpdateComponentFile();
        if (winsys::FileExists(file)) module = winsys::LoadModule(file);
        if (!module) basalt::WriteLog("升级组件不存在：" + file);
    }
    ~UpdComponent() {
        if (module) winsys::FreeModule(module);
    }
    template <class Fn>
    Fn Get(const char* name) const {
        return module ? winsys::GetExportAs<Fn>(module, name) : nullptr;
    }
};

std::string UpdCommonParams(std::string params) {
    params = portal::SetFuncParamsValue(params, "cpxllx", orvix::GetFrameAppCode());
    return portal::SetFuncParamsValue(params, "gdsVer", std::to_string(cnet::FrameInnerVer()));
}

std::string UpdWindowText() { return std::to_string(static_cast<uintptr_t>(basalt::GetMainFrameHandle())); }

// Runs an entry with the parameter string in a buffer of the agreed size.
template <class Call>
int UpdRun(std::string& params, Call call) {
    portal::TParamsBuffer buffer(params, kUpgradeParamsBytes);
    if (!buffer.Data()) return -1;
    int ret = call(buffer.Data(), static_cast<int>(buffer.Size()));
    params = buffer.Text();
    return ret;
}
}  // namespace

std::string UpdateComponentFile() {
    std::lock_guard<std::mutex> lock(g_updLock);
    return g_updFile.empty() ? basalt::GetAppPath() + "Modules/OrvixUpdate.so" : g_updFile;
}

void SetUpdateComponentFile(const std::string& file) {
    std::lock_guard<std::mutex> lock(g_updLock);
    g_updFile = file;
}

void UpgradeCompanyPair(std::string& nsrsbh, std::string& qyid) {
    if (qyid.empty()) {
        if (!cnet::FirstCompany(nsrsbh, qyid)) {
            // The component's "no company" pair: an all-zero number, id 0.
            nsrsbh = "000000000000000";
            qyid = "0";
        }
    }
}

std::string UpgradeProductText(const std::string& qyid, const std::string& nsrsbh) {
    TProductList list;
    BuildProductListForAppUpdate2(qyid, nsrsbh, "", list);
    std::string text;
    for (const auto& e : list) text += e.productCode + "=" + e.version + ";";
    return text;
}

std::string UpgradeProcessText() {
    std::string exe = winsys::ExtractFileName(winsys::GetProcessFilePath(winsys::CurrentProcessId()));
    std::string app;
    if (const auto* portal = basalt::GetMicroPortalInfo()) app = portal->appCode;
    return exe + ";" + basalt::GetSubAppIndividuationParam(app, "UpdateKillProcess", "");
}

int CheckUpgradeOnLogin() {
    // The component first: the restart text (and its password file) is made
    // only for a component that will take it.
    UpdComponent component;
    auto fn = component.Get<UpdCheckOnLoginFn>("UpdCheckOnLogin");
    if (!fn) return -1;
    std::string process = UpgradeProcessText();
    std::string params = portal::SetFuncParamsValue("", "AppCMDParams", BuildAppCmdParams());
    params = portal::SetFuncParamsValue(params, "mainProductID", cnet::MainFrameProductCode());
    params = portal::SetFuncParamsValue(params, "AsyncCallStep", "1");
    params = portal::SetFuncParamsValue(params, "ClientMsgHandle", UpdWindowText());
    params = UpdCommonParams(params);
    return UpdRun(params, [&](char* buf, int size) { return fn("", "", buf, size, process.c_str()); });
}

int CheckUpgrade(std::string& resultText, std::string& params) {
    std::string nsrsbh = cnet::CompanyValue("QYSBH"), qyid = cnet::CompanyValue("QYID");
    UpgradeCompanyPair(nsrsbh, qyid);
    std::string products = UpgradeProductText(qyid, nsrsbh);
    params = portal::SetFuncParamsValue(params, "SWJG_DM", cnet::CompanySwjgdm(qyid));
    params = portal::SetFuncParamsValue(params, "nsrsbhlist", cnet::NsrsbhListText());
    params = UpdCommonParams(params);
    return CheckUpdateInfo(nsrsbh, products, params, resultText);
}

int CheckUpdateInfo(const std::string& nsrsbh, const std::string& products, std::string& params,
                    std::string& resultText) {
    UpdComponent component;
    auto fn = component.Get<UpdCheckFn>("UpdCheck");
    if (!fn) return -1;
    std::string result(kUpgradeResultBytes, '\0');
    int ret = UpdRun(params, [&](char* buf, int size) {
        return fn(nsrsbh.c_str(), products.c_str(), buf, size, result.data(), kUpgradeResultBytes);
    });
    result[kUpgradeResultBytes - 1] = '\0';
    resultText = result.c_str();
    return ret;
}

int UpgradeApp(std::string& params) {
    std::string nsrsbh = portal::GetFuncParamsValue(params, "LoginQysbh");
    if (nsrsbh.empty()) nsrsbh = cnet::CompanyValue("QYSBH");
    std::string qyid = portal::GetFuncParamsValue(params, "LoginQyId");
    if (qyid.empty()) qyid = cnet::CompanyValue("QYID");
    UpgradeCompanyPair(nsrsbh, qyid);
    std::string products = UpgradeProductText(qyid, nsrsbh);
    params = portal::SetFuncParamsValue(params, "SWJG_DM", cnet::CompanySwjgdm(qyid));
    params = portal::SetFuncParamsValue(params, "nsrsbhlist", cnet::NsrsbhListText());
    params = UpdCommonParams(params);
    std::string process = UpgradeProcessText();
    int ret = -1;
    {
        UpdComponent component;
        if (auto fn = component.Get<UpdOnlineUpgradeFn>("UpdOnlineUpgrade")) {
            params = portal::SetFuncParamsValue(params, "AppCMDParams", BuildAppCmdParams());
            params = portal::SetFuncParamsValue(params, "ClientMsgHandle", UpdWindowText());
            ret = UpdRun(params, [&](char* buf, int size) {
                return fn(nsrsbh.c_str(), products.c_str(), buf, size, process.c_str());
            });
        }
    }
    if (ret != 0 && portal::GetFuncParamsValue(params, "NeedDownLoadErrHint") != "0")
        portal::DLLSendMsgStr(3024, "upgradeType=2;");
    return ret;
}

}  // namespace keelhub
