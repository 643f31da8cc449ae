// The guide switches from their sources, and the page choice per edition and
// guide type.
#include "portal/modules/guide/guide_params.h"

#include <charconv>
#include <mutex>

#include "contracts/values/data_vo.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "portal/modules/company/company_info.h"

namespace keelhub {
namespace {

// Turns the caller's parameter string and the installation's settings into one set of switches,
// and those switches into the ordered pages of the guide. LoadGuideParams reads the settings first
// and asks the network probe last, because its answer can still switch off the person page that
// BuildGuidePageKinds would offer. The installed probe is shared state, and this mutex guards both
// its installation and its use.
std::mutex g_guideProbeMutex;

// Made on first use: the module's wiring installs the probe while the
// module's files are still being initialised.
GuideNetworkProbe& GuideProbeStore() {
    static GuideNetworkProbe probe;
    return probe;
}

std::string GuideIndividuation(const std::string& key, const std::string& def) {
    return basalt::GetSubAppIndividuationParam(GetMainAppCode(), key, def);
}

bool GuideTextIsTrue(const std::string& text) {
    return text == "1" || text == "true" || text == "True" || text == "TRUE";
}

// Copies the probe under the lock and calls it after the release, so a slow network test does not
// hold up SetGuideNetworkProbe and a probe that installs another one does not deadlock.
bool GuideNetworkAvailable() {
    GuideNetworkProbe probe;
    {
        std::lock_guard<std::mutex> lock(g_guideProbeMutex);
        probe = GuideProbeStore();
    }
    if (!probe) {
        basalt::WriteDebugLog("[LoadGuideParams]更新服务器检测未提供，按网络可用处理");
        return true;
    }
    basalt::SplashStatus("正在检测网络环境...");
    bool ok = probe();
    basalt::CloseSplash();
    return ok;
}

}  // namespace

std::string GuidePageCaption(GuidePageKind kind) {
    switch (kind) {
        case GuidePageKind::Company: return "企业信息";
        case GuidePageKind::TaxClerk: return "办税员信息";
        case GuidePageKind::PersonalUser: return "维护个人用户信息";
        case GuidePageKind::Contact: return "联系人信息";
        case GuidePageKind::Agency: return "代理机构信息";
    }
    return {};
}

void SetGuideNetworkProbe(GuideNetworkProbe probe) {
    std::lock_guard<std::mutex> lock(g_guideProbeMutex);
    GuideProbeStore() = std::move(probe);
}

// from_chars accepts no leading blank or plus sign and stops at the first foreign character, so
// the end pointer must also reach the end of the text. "12" gives 12, while "12a", " 12", an empty
// text and a number too large for int32_t give def.
int32_t GuideParamInt(const std::string& text, int32_t def) {
    int32_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc() || ptr != last) return def;
    return value;
}

TConrtolParams LoadGuideParams(const std::string& params) {
    TConrtolParams p;
    p.Edition = basalt::GetAppVerTypeCode();
    p.GuideType = static_cast<uint8_t>(GuideParamInt(portal::GetFuncParamsValue(params, "guideType"), 0));
    p.ForceVerifyYZM = portal::GetFuncParamsValue(params, "ForceVerifyYZM") == "1";
    p.PhoneVerifyType = GuideParamInt(GuideIndividuation("PhoneVerifyType", "0"), 0);
    p.GatherPersonInfo = GuideIndividuation("GatherPersonInfo", "1") == "1";
    p.DisplayXzqh = GuideIndividuation("DisplayXzqh", "0") == "1" && p.Edition == "10";
    p.AutoReg = GuideIndividuation("autoReg", "0") == "1";
    p.DisplayHymc = GuideIndividuation("DisplayHymc", "0") == "1";
    p.RegGuideMode = GuideParamInt(GuideIndividuation("RegGuideMode", "0"), 0);
    p.LoadAllCompany = GuideTextIsTrue(basalt::GetSysConfigParam("SysCofig", "LoadAllCompany", "0"));
    p.VerifyPhone = GuideIndividuation("VerifyPhone", "1") == "1" || p.Edition == "50";
    // Edition 50 has its own setting, which replaces the value just read. VerifyPhone must be
    // final here, because DisplayAppInitPWD and the network decision below depend on it.
    if (p.Edition == "50") p.VerifyPhone = GuideIndividuation("VerifyPhone_MULCOMP", "1") == "1";
    p.AllowEmptyPhone = GuideIndividuation("AllowEmptyPhone", "1") == "1" && p.Edition != "50";
    p.DisplayKTZT = GuideIndividuation("DisplayKTZT", "1") == "1";
    p.DisplayJSSJXX = GuideIndividuation("DisplayJSSJXX", "1") == "1";
    // With every setting at its default this is false, since VerifyPhone is then true.
    p.DisplayAppInitPWD = GuideIndividuation("DisplayAppInitPWD", "1") == "1" && p.DisplayKTZT && !p.VerifyPhone;
    const portal::TDataVO* frame = basalt::GetMainFrameDataVO();
    const std::string regMode = frame ? frame->getStringParameter("DLCS_regmode", "") : std::string();
    p.AutoRegPerson = regMode == "2" || basalt::GetSysConfigParam("individuation", "autoRegPerson", "0") == "1";
    // Only a type 3 guide that needs no code skips the probe and its splash window.
    if (p.GuideType == 3 && !p.VerifyPhone && !p.ForceVerifyYZM)
        p.NetworkUnavailable = false;
    else
        p.NetworkUnavailable = !GuideNetworkAvailable();
    // Without a network no code can be fetched, so the person page is given up. In edition 10 with
    // RegGuideMode 0, type 0 then shows Company alone and type 2 shows nothing.
    if (p.NetworkUnavailable && p.VerifyPhone && !p.ForceVerifyYZM) p.GatherPersonInfo = false;
    p.Params = params;
    return p;
}

// The first match wins, so RegGuideMode 1 and guide type 3 are settled before the editions differ.
std::vector<GuidePageKind> BuildGuidePageKinds(const TConrtolParams& p) {
    using K = GuidePageKind;
    const std::string& e = p.Edition;
    if (e != "10" && e != "50" && e != "100") return {};
    if (p.GuideType == 0 && p.RegGuideMode == 1) return {K::Company, K::PersonalUser};
    if (p.GuideType == 3) return {K::PersonalUser};
    if (e == "10") {
        if (p.GuideType == 0) {
            if (!p.GatherPersonInfo || p.AutoRegPerson) return {K::Company};
            return {K::Company, K::Contact};
        }
        if (p.GuideType == 2 && p.GatherPersonInfo) return {K::Contact};
        return {};
    }
    if (e == "50") {
        if (p.GuideType == 0) return p.AutoRegPerson ? std::vector<K>{K::Company} : std::vector<K>{K::TaxClerk, K::Company};
        if (p.GuideType == 1) return {K::Company};
        if (p.GuideType == 2 && p.GatherPersonInfo) return {K::TaxClerk};
        return {};
    }
    // Agency edition.
    if (p.GuideType == 0) {
        // Pages are appended in display order: with GatherPersonInfo on and LoadAllCompany off the
        // result is Agency, Contact, Company; with both reversed it is Agency alone.
        std::vector<K> pages{K::Agency};
        if (p.GatherPersonInfo) pages.push_back(K::Contact);
        if (!p.LoadAllCompany) pages.push_back(K::Company);
        return pages;
    }
    if (p.GuideType == 1) return {K::Company};
    if (p.GuideType == 2 && p.GatherPersonInfo) return {K::Contact};
    return {};
}

}  // namespace keelhub
