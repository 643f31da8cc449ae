// The wizard's steps beside the company step.
#include "subapp/views/rosterdeck/registe_steps.h"

#include <cctype>
#include <cstdlib>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/service_module.h"
#include "subapp/services/svcbase/view_accessors.h"
#include "subapp/views/rosterdeck/roster_services.h"

namespace rosterdeck {
namespace {

// Decides which frames the registration wizard runs and does the work behind its tax, password and
// backup steps. Region code and the declaration-password switch select the company frame, and each
// step takes its caption from one table. The tax step only reads, gathering its values from the
// platform, the code dictionaries and the configuration. The password step reports its first
// refusal as a TInputError, while the backup step encodes its settings as one parameter text and
// hands it to the portal after a version check.
struct CaptionOf {
    const char* frame;
    const char* caption;
};
// Frame names are matched exactly, letter case included: the STD frame is spelled "TFrame", the
// others "Tframe". A name that differs here from the one in WizardSteps would leave its step
// without a caption.
constexpr CaptionOf kCaptions[] = {
    {"TFrameBaseInfo_STD", "录入单位信息"}, {"TframeBaseInfo_SH", "录入单位信息"},
    {"TframeBaseInfo_ZJ", "录入单位信息"},  {"TframeBaseInfo_SBMM", "录入单位信息"},
    {"TframeTaxInfo", "获取办税信息"},      {"TframeTaxorCollect", "备案办税人员信息"},
    {"TframePWDSet", "设置登录密码"},       {"TframeDBBackup", "设置数据自动备份"},
};

std::string Money(winsys::Currency v) { return v.ToString(2); }

// "yyyymmdd" (or another date form) as "yyyy-MM-dd"; "" when no date.
std::string DateText(const std::string& text) {
    if (winsys::Trim(text).empty()) return {};
    // The minimum date serves as the "not a date" mark, so text that cannot be read gives "" and
    // not a made-up day; "20240131" gives "2024-01-31".
    svcbase::TDateTime dt = svcbase::StrToDateDefEx(text, svcbase::kMinDateTime);
    return dt == svcbase::kMinDateTime ? std::string() : svcbase::FormatDateTime("yyyy-MM-dd", dt);
}

}  // namespace

bool IsShRegion(const std::string& code) { return code == "31" || code == "3100"; }
bool IsZjRegion(const std::string& code) { return code == "33" || code == "3300"; }

std::string StepCaption(const std::string& frame) {
    for (auto& c : kCaptions)
        if (frame == c.frame) return c.caption;
    return {};
}

std::vector<TWizardStep> WizardSteps(const std::string& regionCode, bool ledgerdock, bool regCheckSBMM,
                                     bool autoBackup) {
    auto step = [](const char* frame) { return TWizardStep{frame, StepCaption(frame)}; };
    if (ledgerdock) return {step("TframeTaxInfo")};
    // The declaration-password switch outranks the region: code "31" with the switch on gives the
    // SBMM frame, with it off the SH frame. AddCompanyDialogName follows the same order, so the
    // two have to be changed together.
    const char* first = regCheckSBMM            ? "TframeBaseInfo_SBMM"
                        : IsShRegion(regionCode) ? "TframeBaseInfo_SH"
                        : IsZjRegion(regionCode) ? "TframeBaseInfo_ZJ"
                                                 : "TFrameBaseInfo_STD";
    std::vector<TWizardStep> steps{step(first), step("TframeTaxInfo"), step("TframeTaxorCollect"),
                                   step("TframePWDSet")};
    if (autoBackup) steps.push_back(step("TframeDBBackup"));
    return steps;
}

int RegistrationMode() { return globalvars::GetSysConfig()->GetZCMS(); }

std::string AddCompanyDialogName(const std::string& regionCode, bool regCheckSBMM) {
    if (regCheckSBMM) return "Tfrm_NewCompany_SBMM";
    if (IsShRegion(regionCode)) return "Tfrm_NewCompany_SH";
    if (IsZjRegion(regionCode)) return "Tfrm_NewCompany_ZJ";
    return "Tfrm_NewCompany_STD";
}

std::string PadAreaCode(const std::string& code) {
    // Codes of four or more characters pass unchanged: "31" becomes "3100", "330" becomes "3300",
    // and "330100" stays.
    if (code.empty() || code.size() >= 4) return code;
    return code + std::string(4 - code.size(), '0');
}

TTaxInfoValues LoadTaxInfoValues() {
    TTaxInfoValues v;
    auto hub = globalvars::GetGlobalVars();
    std::string area = PadAreaCode(hub->GetPlatformManager()->GetCurrentXZQHDM());
    if (!area.empty()) {
        auto names = svcbase::GetCodeDictService()->GetXZQHDMCodeDict();
        // A code the dictionary does not know leaves the region name empty.
        if (names) v.region = names->GetNameByCode(area).value_or("");
    }
    auto zhcs = svcbase::GetZHCSCodeDict();
    v.yearWage = Money(zhcs->GetNPJGZ());
    v.monthWage = Money(zhcs->GetDDZGPJGZ());
    v.showFundCap = hub->GetSysConfig()->GetCheckZFGJJSX();
    // The cap is read only when the configuration asks for it; otherwise fundCap stays empty and
    // showFundCap tells the view so.
    if (v.showFundCap) v.fundCap = Money(zhcs->GetZYKCGJJ());
    // The wage's validity dates are looked up for this income month and come back through the
    // second argument.
    std::string sdyf = hub->GetSBInfo()->GetSDYF(), from, to;
    zhcs->GetDDZGPJGZ_YXQQ(sdyf, from);
    zhcs->GetDDZGPJGZ_YXQZ(sdyf, to);
    v.validFrom = DateText(from);
    // The open-ended mark is sorted out before DateText, so the result does not hang on how the
    // date parser would take it.
    if (to != "99999999") v.validTo = DateText(to);
    return v;
}

TInputError SavePasswordStep(bool enabled, const std::string& password, const std::string& confirm) {
    auto czy = CZYManager();
    // The switch is set in both cases, before the passwords are looked at; a refusal further down
    // does not set it back.
    czy->SetSFQY(enabled);
    if (!enabled) return {};
    if (winsys::Trim(password).empty()) return Refused("请输入密码。", field::kLoginPassword);
    // Compared as typed, before trimming: "abc" and "abc " are refused as different, although both
    // would trim to the same password.
    if (confirm != password) return Refused("密码不一致", field::kLoginConfirm);
    std::string chosen = winsys::Trim(confirm);
    // The order matters: the rule is checked before anything is saved, and the first -1 skips the
    // remaining calls, so the last error read below belongs to the call that failed.
    if (czy->CheckPasswordRule(chosen) == -1 || czy->SavePassword(chosen) == -1 || czy->SaveUserInfo() == -1)
        return Refused(ErrorText(czy->GetLastError().get()), field::kLoginPassword);
    return {};
}

std::string BackupParams(const TBackupSettings& s) {
    auto flag = [](bool v) { return v ? "1" : "0"; };
    // The path and the count are free text and go through the encoder, since the list itself uses
    // ";" and "=" as separators; the flags can only be "0" or "1".
    return std::string("Enable=") + flag(s.enable) + ";HintWhenBak=" + flag(s.hintWhenBak) +
           ";BackupPath=" + portal::EncodeFuncParamsValue(s.path) + ";AutoDelete=" + flag(s.autoDelete) +
           ";SaveLastCnt=" + portal::EncodeFuncParamsValue(s.saveLastCnt);
}

bool CompareVersions(const std::string& a, const std::string& b, int& result) {
    // Skips a prefix such as "V" and collects the numbers between dots: "V3.0.181" gives 3, 0,
    // 181. Text after a number that is not a dot, as in "3.0 beta", makes the whole version
    // unreadable.
    auto parts = [](const std::string& text, std::vector<long>& out) {
        out.clear();
        size_t i = 0;
        while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
        if (i == text.size()) return false;
        while (i < text.size()) {
            long n = 0;
            size_t start = i;
            // At most nine digits are taken, so a part stays within 999999999 and fits a 32-bit
            // long; a tenth digit then fails the dot test below.
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && i - start < 9)
                n = n * 10 + (text[i++] - '0');
            // No digit where a part should begin, as in "3..1"; a single dot at the very end
            // passes, because the loop has ended by then.
            if (i == start) return false;
            out.push_back(n);
            if (i == text.size()) break;
            if (text[i] != '.') return false;
            ++i;
        }
        return true;
    };
    std::vector<long> x, y;
    if (!parts(a, x) || !parts(b, y)) return false;
    while (x.size() < y.size()) x.push_back(0);
    while (y.size() < x.size()) y.push_back(0);
    result = x < y ? -1 : (y < x ? 1 : 0);
    return true;
}

bool BackupReminderByRegion(const std::string& regionCode) {
    // Works on prefixes, unlike IsZjRegion: "330100" gives true, "330200" gives false, and a bare
    // "33" gives true.
    return regionCode.rfind("33", 0) == 0 && regionCode.substr(0, 4) != "3302";
}

std::string ConfiguredBackupPath() {
    std::string params;
    // A failed query and a setting without a path both end as "".
    if (!basalt::GetAutoDBSaveRestoreEx(params)) return {};
    return portal::GetFuncParamsValue(params, "BackupPath");
}

std::string DefaultBackupPath() {
    const char* home = std::getenv("HOME");
    // An unset HOME and an empty one are treated alike.
    const std::string base = home && *home ? std::string(home) : basalt::GetAppPath();
    return winsys::IncludeTrailingSlash(base) + "Quorndale/dataBackup";
}

bool SaveBackupStep(const TBackupSettings& s) {
    std::string params = BackupParams(s);
    std::string version = globalvars::GetPlatformManager()->GetPortalVersion();
    int order = 0;
    bool stored;
    // Only a version that can be read and is lower skips the portal call: "V3.0.180" is skipped,
    // while "V3.0.181" and unreadable text go on to it.
    if (CompareVersions(version, kBackupSettingsVersion, order) && order < 0) {
        svcbase::LogMessage("TframeDBBackup.SaveInfo 门户版本" + version + "不支持自动备份设置");
        stored = true;
    } else {
        stored = basalt::SetAutoDBSaveRestoreEx(params);
    }
    // The tip is noted for a skipped old portal too, but not after a failed store.
    if (stored) globalvars::GetUserConfig()->WriteUserValue("SysConfig", "DBBackupTip", "1");
    return stored;
}

}  // namespace rosterdeck
