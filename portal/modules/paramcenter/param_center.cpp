#include "portal/modules/paramcenter/param_center.h"

#include <cstdlib>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/partner_apps.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/text.h"

namespace keelhub {

namespace {

bool IsOne(const std::string& v) { return winsys::Trim(v) == "1"; }

int PositiveNumber(const std::string& text) {
    const std::string t = winsys::Trim(text);
    if (t.empty()) return 0;
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    return end && *end == '\0' && v > 0 && v < 100000 ? static_cast<int>(v) : 0;
}

// The answer's value unless it is empty, no number, 0 or the default; then
// the parameters', else the default.
int SizeOf(const std::string& answer, const std::string& params, const char* key, int def) {
    const int a = PositiveNumber(portal::GetFuncParamsValue(answer, key));
    if (a != 0 && a != def) return a;
    const int p = PositiveNumber(portal::GetFuncParamsValue(params, key));
    return p != 0 ? p : def;
}

bool BoolText(const std::string& text, bool def) {
    const std::string t = winsys::AsciiUpper(winsys::Trim(text));
    if (t.empty()) return def;
    return t == "1" || t == "TRUE" || t == "T" || t == "Y" || t == "YES";
}

std::string MicroPortalCode() {
    const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo();
    return mp ? mp->appCode : std::string();
}

}  // namespace

TCenterEnv DefaultCenterEnv() {
    TCenterEnv env;
    env.editionCode = [] { return basalt::GetAppVerTypeCode(); };
    env.mainFrameValue = [](const std::string& key) {
        portal::TDataVO* vo = basalt::GetMainFrameDataVO();
        return vo ? vo->getStringParameter(key, "") : std::string();
    };
    env.regMode = [] { return PositiveNumber(basalt::GetSysConfigParam("SysCofig", "NsrRegMode", "0")); };
    env.authMode = [] { return basalt::GetCommonUserConfigParam("LoginInfo", "AuthMode", ""); };
    env.trackingOn = [] { return IsOne(basalt::GetSysConfigParam("SysCofig", "NeedInstallerOrvixEnvUpdate", "0")); };
    env.hideSingleMenu = [] {
        return IsOne(basalt::GetSubAppSysConfigParam(MicroPortalCode(), "ParamCenter", "HideLeftMenuWhenOnlyOneMenu", "0"));
    };
    env.microPortalExists = [] { return basalt::GetMicroPortalInfo() != nullptr; };
    env.frameCode = [] { return basalt::GetFrameAppCode(); };
    env.hideThirdParty = [] { return IsOne(basalt::GetSysConfigParam("SysCofig", "NeedHideThridPartInNSGL", "1")); };
    return env;
}

TCenterOpening OpenCenter(const std::string& params, const TCenterEnv& env) {
    TCenterOpening o;
    o.funcCode = portal::GetFuncParamsValue(params, "ConfigFuncCode");
    o.singleMode = !o.funcCode.empty();
    o.curSubApp = portal::GetFuncParamsValue(params, "curSubApp");
    o.tracking = env.trackingOn();
    o.hidden = portal::GetFuncParamsValue(params, "NoVisibleMenus");
    if (env.editionCode() == "10" && env.mainFrameValue("DLCS_ChannelId") == "zs") o.hidden += "|01003-01-07-00-00";
    const std::string auth = env.authMode();
    if (env.regMode() == 1 || winsys::SameText(auth, "GRYH") || winsys::SameText(auth, "DWYH"))
        o.hidden += "|01004-01-18-00-00|01003-01-02-00-00";
    o.hideSingleMenu = env.hideSingleMenu();
    o.title = portal::GetFuncParamsValue(params, "FunTitle");
    if (o.title.empty()) o.title = portal::GetFuncParamsValue(params, "caption");
    if (o.title.empty()) o.title = kParamCenterTitle;
    return o;
}

bool SkipChannel(const std::string& id, const TCenterEnv& env) {
    if (!env.microPortalExists()) return false;
    const std::string frame = env.frameCode();
    if (id == "00-0005" && frame.find("A02") != std::string::npos && env.hideThirdParty()) return true;
    return id == "00-0004" && frame.find("A01") != std::string::npos;
}

int FittingChannels(int itemSize, int margin, int barWidth, int count) {
    const int w = itemSize + margin;
    if (w <= 0 || count <= 0) return 0;
    const int n = (barWidth - 5) / w;
    return n < 0 ? 0 : (n > count ? count : n);
}

TSingleSize SingleModeSize(const std::string& answer, const std::string& params) {
    TSingleSize s;
    s.width = SizeOf(answer, params, "width", 820);
    s.height = SizeOf(answer, params, "height", 560);
    s.caption = portal::GetFuncParamsValue(answer, "caption");
    std::string resize = portal::GetFuncParamsValue(answer, "canResize");
    if (resize.empty() || resize == "1") {
        const std::string given = portal::GetFuncParamsValue(params, "canResize");
        if (!given.empty()) resize = given;
    }
    s.canResize = BoolText(resize, true);
    return s;
}

bool TLeaveGuard::CanLeave() {
    if (!answered_) {
        const bool yes = check_ ? check_() : true;
        answered_ = yes;
        allowed_ = yes;
    }
    return allowed_;
}

}  // namespace keelhub
