// Visibility rules of the portal's menu entries over their execution
// parameters; both the banner's and the menu trees' evaluations.
#include "portal/shell/nav/nav_visibility.h"

#include <exception>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/winsys/text.h"
#include "portal/shell/pubroutines/shell_params.h"

namespace harrowport {

namespace {

// Decides whether a menu entry may be seen, by reading keys from its execution parameter text.
// CheckActionVisible and CheckActionVisibleFrom settle the overrides that need the whole action
// and then hand over to NavVisCommonRules, while CheckExecPropVisible goes there directly,
// starting from visible. The common rules pass one flag through function code states, product
// type, an optional function run and the edition. The two container routines they may call sit in
// one process-wide store, which SetNavContainerHooks replaces as a whole.
NavContainerHooks& NavVisHooksStore() {
    static NavContainerHooks hooks;
    return hooks;
}

std::string NavVisParam(const std::string& params, const char* key) {
    return winsys::Trim(portal::GetFuncParamsValue(params, key));
}

// Every listed code off (unconfigured counts as off): state 2 in any-mode.
bool NavVisAllOff(const std::string& codes) {
    return GetFuncCodesEnableState("", codes, false, true, false) == 2;
}

// Every listed code configured and on: state 2 in all-mode.
bool NavVisAllOn(const std::string& codes) {
    return GetFuncCodesEnableState("", codes, false, true, true) == 2;
}

// The order of the rules matters. A non-empty defunccodes or refAllfunccodes replaces the result
// so far, so it can show again what an earlier rule or the starting value hid; the product type
// and edition rules can only hide.
bool NavVisCommonRules(const std::string& params, const std::string& app, bool v) {
    std::string ref = NavVisParam(params, "reffunccodes");
    if (!ref.empty() && NavVisAllOff(ref)) v = false;
    std::string de = NavVisParam(params, "defunccodes");
    // Without an application code the listed codes are not looked up, and the entry becomes
    // visible.
    if (!de.empty()) v = app.empty() ? true : NavVisAllOff(de);
    std::string refAll = NavVisParam(params, "refAllfunccodes");
    if (!refAll.empty()) v = NavVisAllOn(refAll);
    if (v) {
        std::string deType = NavVisParam(params, "deRefProductType");
        std::string refType = NavVisParam(params, "RefProductType");
        if (!deType.empty() || !refType.empty()) {
            // Commas around both sides make this a whole-word match: product types "1,12" become
            // ",1,12,", where "12" is found and "2" is not. With no product type the text is ",,",
            // so deRefProductType hides nothing and a RefProductType hides the entry.
            std::string pt = "," + MicroPortalProductType() + ",";
            if (!deType.empty()) v = pt.find("," + deType + ",") == std::string::npos;
            if (v && !refType.empty()) v = pt.find("," + refType + ",") != std::string::npos;
        }
    }
    std::string code = NavVisParam(params, "CheckVisibleByFunccode");
    if (v && !code.empty()) {
        // The run gets its own copy of the parameters, because it writes its answer into them; the
        // entry's text stays as it was.
        std::string runParams = portal::SetFuncParamsValue(params, "HideMenu", "0");
        try {
            const auto& run = NavVisHooksStore().executeDiffAppsFunc;
            // Starts as a failure, so an unset routine ends in the hiding branch below.
            int r = -1;
            if (run) {
                r = run("", code, runParams);
            } else {
                orvix::WriteDebugLog("CheckVisibleByFunccode :" + code + " 功能执行未提供");
            }
            if (r != 0) {
                v = false;
                orvix::WriteDebugLog("CheckVisibleByFunccode :" + code + ",sCheckVisibleFuncParams:" + runParams +
                                     ", RetMsg:" + runParams + ",RetVal:" + std::to_string(r) +
                                     ", 该功能点校验返回值为false.");
            } else {
                // Success of the run is not enough: the entry stays visible only when
                // ChannelCanVisible came back as exactly "1".
                v = portal::GetFuncParamsValue(runParams, "ChannelCanVisible") == "1";
                orvix::WriteDebugLog("CheckVisibleByFunccode :" + code + ",sCheckVisibleFuncParams:" + runParams +
                                     ", 该功能点校验返回值为true.");
            }
        } catch (const std::exception& e) {
            orvix::WriteDebugLog("ExecuteFuncEx  Err! funcode :" + code + ",sCheckVisibleFuncParams:" + runParams +
                                 ",err:" + e.what() + " 该功能点校验返回值为false.");
        }
    }
    if (v) v = EditionMatches(NavVisParam(params, "AppTypeVer"));
    return v;
}

}  // namespace

void SetNavContainerHooks(NavContainerHooks hooks) { NavVisHooksStore() = std::move(hooks); }
const NavContainerHooks& GetNavContainerHooks() { return NavVisHooksStore(); }

std::string EditionWord() {
    std::string edition = basalt::GetAppVerTypeCode();
    if (edition == "100") return "agency";
    if (edition == "50") return "mul";
    if (edition == "10") return "normal";
    return "";
}

bool EditionMatches(const std::string& text) {
    if (text.empty()) return true;
    std::string word = EditionWord();
    // Searching for an empty word would succeed in every text, so an edition without a word has to
    // be turned away first.
    if (word.empty()) return false;
    return winsys::AsciiLower(text).find(word) != std::string::npos;
}

std::string MicroPortalProductType() {
    const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo();
    if (!micro) return "";
    basalt::SubAppInfo* info = basalt::GetpSubAppInfo(micro->appCode);
    if (!info || !info->dataVO) return "";
    return info->dataVO->getStringParameter("ProductType", "");
}

bool CheckActionVisible(portal::IAction* action) { return action && CheckActionVisibleFrom(action, action->GetVisible()); }

bool CheckActionVisibleFrom(portal::IAction* action, bool v) {
    if (!action) return false;
    svc::Ref<portal::IExecPropModel> exec = action->GetExecProp();
    std::string app = exec ? winsys::Trim(exec->GetAppCode()) : std::string();
    const auto& need = NavVisHooksStore().needAppTobeInstalled;
    // Comes before all other rules and returns true even when the given visibility is false.
    if (!app.empty() && need && need(app)) return true;
    if (action->GetAlwaysDisplay()) return v;
    return NavVisCommonRules(exec ? exec->GetParams() : std::string(), app, v);
}

bool CheckExecPropVisible(portal::IExecPropModel* model) {
    // An entry without an execution model has no rules to fail, so it counts as visible, whereas a
    // null action counts as hidden.
    if (!model) return true;
    return NavVisCommonRules(model->GetParams(), winsys::Trim(model->GetAppCode()), true);
}

}  // namespace harrowport
