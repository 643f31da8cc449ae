/*
 * Works out which settings menus to hide, packs them into a parameter string and asks the portal
 * to open its parameter centre. OpenSettingsCentre first sends inner message 1316 to the shell and
 * goes on unless the answer is 1. It then reads region, login type and codes afresh from the
 * global services, so each opening reflects the current state.
 */
#include "subapp/views/pierdeck/settings/settings_centre.h"

#include <unistd.h>

#include <exception>

#include "contracts/services/global_vars.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/values/func_params.h"
#include "platform/winsys/process.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/views/pierdeck/shell_bindings.h"

namespace pierdeck::settings {

namespace {

// args[0] is the program itself, so the first argument is args[1]; the size test guards a start
// without arguments. "Token=" may stand anywhere in it.
bool FirstArgumentHasToken() {
    const auto args = winsys::GetProcessArguments(::getpid());
    return args.size() > 1 && args[1].find("Token=") != std::string::npos;
}

}  // namespace

// The list may name a menu twice: for region "11" with a ticket login and no token, the entry
// 100-04-03 is added by the ticket branch and again by the missing token.
std::string HiddenSettingMenus(const std::string& code, const std::string& region, bool ticket, bool withToken) {
    // An empty region is accepted: substr(0, 2) then gives an empty text, which matches neither
    // province.
    const std::string prov = region.substr(0, 2);
    std::string out;
    auto hide = [&](const std::string& c) { out += c + "|"; };
    if (prov == "33") hide(code + "100-04-04-00-00");
    if (prov == "11") {
        hide(code + "100-04-05-00-00");
        if (ticket) {
            hide(code + "100-04-03-00-00");
            hide(code + "100-04-04-00-00");
        }
    }
    hide(code + "100-04-07-00-00");
    hide(code + "100-04-06-00-00");
    if (!withToken) hide(code + "100-04-03-00-00");
    // This code is written out in full, without the sub-application's code in front.
    if (withToken) hide("01003-01-02-00-00");
    return out;
}

std::string SettingsCentreParams(const std::string& hiddenMenus, const std::string& curSubApp) {
    std::string params = "FunTitle=系统设置;";
    params = portal::SetFuncParamsValue(params, "NoVisibleMenus", hiddenMenus);
    return portal::SetFuncParamsValue(params, "curSubApp", curSubApp);
}

bool OpenSettingsCentre(std::string& message) {
    svcbase::MethodTrace trace("ShowConfigInfoMgr");
    message.clear();
    try {
        std::string none;
        // A form whose unsaved work the clerk keeps ("取消") keeps every tab,
        // and the settings do not open: nothing is left to tell.
        if (SendInnerMsg(1316, none) == 1) return true;
        auto hub = globalvars::GetGlobalVars();
        auto platform = hub->GetPlatformManager();
        const std::string code = hub->GetSubAppInfo()->GetCode();
        const std::string hidden =
            HiddenSettingMenus(code, platform->GetCurrentXZQHDM(), hub->GetLoginType() == "1", FirstArgumentHasToken());
        // Not const, because after a refused OpenFunction the reason is read back from this same
        // string under "ExecuteMsg".
        std::string params = SettingsCentreParams(hidden, platform->GetCurSubAppCode());
        if (platform->OpenFunction(0, kParamCentreFunc, params)) return true;
        message = portal::GetFuncParamsValue(params, "ExecuteMsg");
        // Makes sure that a refusal without a reason still gives the user a text.
        if (message.empty()) message = "门户未能打开系统设置。";
        return false;
    } catch (const std::exception& e) {
        // Exceptions from the shell message and the service calls end here as well, so callers get
        // false and a text instead of a throw.
        message = std::string("[ShowConfigInfoMgr]") + e.what();
        svcbase::LogMessage(message);
        return false;
    }
}

}  // namespace pierdeck::settings
