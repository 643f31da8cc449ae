// The system settings: a table of plain settings read from SysConfig.dat
// (or written to the plain configuration file) and the settings computed by
// rule from the portal, the current company and the date.
#include "subapp/services/globevault/sys_config.h"

#include <ctime>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/prop_helpers.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {
namespace {

enum class Kind { Int, Str, Money, Bool, ConstInt, ConstStr, ConstMoney, ConstBool };
enum class Store { None, Dat, File };

struct Setting {
    const char* prop;
    const char* section;
    const char* key;
    Kind kind;
    const char* def;
    const char* trueText;
    bool ignoreCase;  // the true text matches in any letter case
    bool lenient;     // a text that is no number reads 0
    bool once;        // kept from the first read until the next Init
    Store store;
};

const Setting kSettings[] = {
#include "subapp/services/globevault/sys_config_table.inc"
};

// Settings are read for every income row, so they are found by a hash of
// the name rather than a walk through the table.
const Setting& Find(const char* prop) {
    static const std::unordered_map<std::string_view, const Setting*> index = [] {
        std::unordered_map<std::string_view, const Setting*> m;
        m.reserve(std::size(kSettings));
        for (auto& s : kSettings) m.emplace(s.prop, &s);  // the first of a name wins, as the walk did
        return m;
    }();
    auto it = index.find(prop);
    if (it == index.end()) throw std::logic_error(std::string("unknown setting ") + prop);
    return *it->second;
}

bool IsConst(Kind k) { return k == Kind::ConstInt || k == Kind::ConstStr || k == Kind::ConstMoney || k == Kind::ConstBool; }

std::string SystemToday() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d", &tm);
    return buf;
}

bool IsMonthText(const std::string& m) {
    if (m.size() != 6 || m.find_first_not_of("0123456789") != std::string::npos) return false;
    int month = std::stoi(m.substr(4, 2));
    return month >= 1 && month <= 12;
}

// The month "YYYYMM" moved by a number of months.
std::string AddMonths(const std::string& yyyymm, int delta) {
    int y = std::stoi(yyyymm.substr(0, 4)), m = std::stoi(yyyymm.substr(4, 2));
    int total = y * 12 + (m - 1) + delta;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d", total / 12, total % 12 + 1);
    return buf;
}

}  // namespace

std::string (*TSysConfig::Today)() = &SystemToday;

const svcbase::PropList& TSysConfig::StaticProps() {
    static const svcbase::PropList list = svcbase::DeriveProps<TSysConfig>(
        TBaseGlobalVar::StaticProps(), [](svcbase::PropBuilder<TSysConfig>& b) {
            using C = TSysConfig;
#include "subapp/services/globevault/sys_config_props.inc"
        });
    return list;
}

int TSysConfig::Init() {
    svcbase::MethodTrace t("TSysConfig.Init");
    once_.clear();
    return 0;
}

std::string TSysConfig::ReadDat(const std::string& section, const std::string& key, const std::string& def) {
    auto info = globalvars::GetSubAppInfo();
    return info ? info->ReadSysConfig(section, key, def) : def;
}

void TSysConfig::WriteDat(const std::string& section, const std::string& key, const std::string& value) {
    if (auto info = globalvars::GetSubAppInfo()) info->WriteSysConfig(section, key, value);
}

std::string TSysConfig::Raw(const char* prop) {
    const Setting& s = Find(prop);
    if (IsConst(s.kind)) return s.def;
    if (s.once)
        if (auto it = once_.find(prop); it != once_.end()) return it->second;
    std::string text = ReadDat(s.section, s.key, s.def);
    if (s.once) {
        // The housing-fund ratio is kept only once it is not zero.
        bool keep = std::string_view(prop) != "ZFGJJSXCS" || !winsys::Currency::ParseOr(text).IsZero();
        if (keep) once_[prop] = text;
    }
    return text;
}

int TSysConfig::Int(const char* prop) {
    const Setting& s = Find(prop);
    std::string text = Raw(prop);
    int64_t v = 0;
    if (winsys::TryStrToInt64(winsys::Trim(text), v) && v >= INT32_MIN && v <= INT32_MAX) return static_cast<int>(v);
    if (s.lenient) return 0;
    throw std::invalid_argument("'" + text + "' is not a valid integer value");
}

std::string TSysConfig::Str(const char* prop) { return Raw(prop); }

winsys::Currency TSysConfig::Money(const char* prop) {
    const Setting& s = Find(prop);
    auto v = winsys::Currency::Parse(winsys::Trim(Raw(prop)));
    return v ? *v : winsys::Currency::ParseOr(s.def);
}

bool TSysConfig::Bool(const char* prop) {
    const Setting& s = Find(prop);
    std::string text = Raw(prop);
    return s.ignoreCase ? winsys::SameText(text, s.trueText) : text == s.trueText;
}

void TSysConfig::Write(const char* prop, const std::string& text) {
    const Setting& s = Find(prop);
    if (IsConst(s.kind) || !*s.key) return;
    if (s.store == Store::Dat) WriteDat(s.section, s.key, text);
    else if (s.store == Store::File) {
        if (auto info = globalvars::GetSubAppInfo()) info->WriteSysConfigFile(s.section, s.key, text);
    }
}

void TSysConfig::PutInt(const char* prop, int v) { Write(prop, std::to_string(v)); }
void TSysConfig::PutStr(const char* prop, const std::string& v) { Write(prop, v); }
void TSysConfig::PutMoney(const char* prop, winsys::Currency v) { Write(prop, v.ToPlainString()); }
void TSysConfig::PutBool(const char* prop, bool v) {
    if (std::string_view(prop) == "CheckZFGJJSX") {
        Write(prop, v ? "True" : "False");
        once_.erase(prop);  // the next read fetches it again
        return;
    }
    Write(prop, v ? "1" : "0");
}

std::string TSysConfig::RunMode() {
    auto pm = globalvars::GetPlatformManager();
    return pm ? pm->GetRunMode() : std::string();
}

std::string TSysConfig::RegionCode() {
    auto pm = globalvars::GetPlatformManager();
    return pm ? pm->GetRegionCode() : std::string();
}

std::string TSysConfig::RuleChannelID_DL() { return ReadDat("SysConfig", "ChannelID_DL", Str("ChannelID")); }
std::string TSysConfig::RuleChannelID_DYBA() { return ReadDat("SysConfig", "ChannelID_DYBA", Str("ChannelID")); }

int TSysConfig::RuleRYDJYCLZRY() {
    if (RunMode() == "Tavrin2") return 1;
    std::string text = ReadDat("SysConfig", "RYDJYCLZRY", "1");
    int64_t v = 0;
    if (!winsys::TryStrToInt64(winsys::Trim(text), v)) throw std::invalid_argument("'" + text + "' is not a valid integer value");
    return static_cast<int>(v);
}

bool TSysConfig::RuleHideKJBGBQuery() {
    return RunMode() != "Tavrin2" && ReadDat("SysConfig", "HideKJBGBQuery", "0") == "1";
}

bool TSysConfig::RuleHideNsrPLXG() { return RunMode() != "Tavrin2" && ReadDat("SysConfig", "HideNsrPLXG", "0") == "1"; }

bool TSysConfig::RuleUseCA() { return winsys::SameText(ReadDat("SysConfig", "UseCA", "True"), "true"); }

bool TSysConfig::RuleNeedCheckCA() {
    if (ReadDat("SysConfig", "NeedCheckCA", "0") != "1") return false;
    auto ca = globalvars::GetGlobalVars()->GetCAManager();
    return !ca || ca->GetCertType() != "0006";
}

winsys::Currency TSysConfig::RuleCJLSGLJMSE() {
    auto it = once_.find("CJLSGLJMSE");
    if (it == once_.end()) it = once_.emplace("CJLSGLJMSE", ReadDat("SysConfig", "CJLSGLJMSE", "0.00")).first;
    auto stored = winsys::Currency::Parse(winsys::Trim(it->second));
    winsys::Currency value = stored ? *stored : winsys::Currency();
    if (RegionCode().substr(0, 2) == "31") {
        auto sb = svc::QueryIntf<svc::IBusinessObject>(globalvars::GetSBInfo());
        if (sb && sb->GetPropTextByName("SDYF") >= "201701") return winsys::Currency::FromInt(470);
    }
    return value;
}

bool TSysConfig::RuleShowZBXZDDK() {
    std::string r = RegionCode().substr(0, 2);
    return r == "31" || r == "35";
}

bool TSysConfig::RuleCanSyylbxUse() {
    if (RuleShowZBXZDDK()) return true;
    auto kjywr = globalvars::GetKjywrInfo();
    if (!kjywr) return false;
    std::string office = kjywr->GetPropTextByName("ZGSWJG");
    for (auto* c : {"23217000000", "23217010000", "23217020000", "23217030000"})
        if (office == c) return true;
    return false;
}

std::string ComputeXTZXKYNY(const std::string& stored, const std::string& today) {
    if (stored.size() <= 5) return {};
    auto parts = winsys::Split(stored, '|');
    std::string start = parts[0];
    if (parts.size() == 1) return (start.size() == 6 && start != "000000") ? start : std::string();
    if (start.size() != 6 || start == "000000" || !IsMonthText(start)) start = "190101";
    int offset = winsys::StrToIntDef(winsys::Trim(parts[1]), 0);
    if (offset > 0) offset = 0;
    std::string moved = AddMonths(today.substr(0, 6), offset);
    return start > moved ? start : moved;
}

std::string ComputeHintAfterWLSBSuccess(const std::string& stored, const std::string& today) {
    if (stored.empty()) return {};
    auto parts = winsys::Split(stored, '|');
    if (parts.size() < 3) return {};
    const std::string& first = parts[0];
    const std::string& last = parts[1];
    if (first.size() != 6 || last.size() != 6) return {};
    if (first != "000000" && !IsMonthText(first)) return {};
    if (last != "000000" && !IsMonthText(last)) return {};
    if (first != "000000" && today < first + "01") return {};
    if (last != "000000" && today >= last + "01") return {};
    return winsys::Trim(parts[2]);
}

std::string TSysConfig::RuleXTZXKYNY() { return ComputeXTZXKYNY(ReadDat("SysConfig", "XTZXKYYF", ""), Today()); }

std::string TSysConfig::RuleHintAfterWLSBSuccess() {
    return ComputeHintAfterWLSBSuccess(ReadDat("SysConfig", "HintAfterWLSBSuccess", ""), Today());
}

std::string TSysConfig::RuleJZSBFirstHint() {
    auto kjywr = globalvars::GetKjywrInfo();
    if (!kjywr) return {};
    if (kjywr->GetPropTextByName("SBMS") == "1") return {};
    auto user = globalvars::GetUserConfig();
    if (!user) return {};
    if (!user->UserSectionExists("SysConfig")) user->WriteUserValue("SysConfig", "JZSBHintQY", "");
    std::string list = user->ReadUserValue("SysConfig", "JZSBHintQY", "");
    std::string bmbh = kjywr->GetPropTextByName("BMBH");
    std::string entry = kjywr->GetPropTextByName("KJYWRBM") + "_" + (bmbh.empty() ? "~" : bmbh);
    for (auto& e : winsys::Split(list, '|'))
        if (e == entry) return {};
    user->WriteUserValue("SysConfig", "JZSBHintQY", list + "|" + entry);
    return winsys::ReplaceAll(ReadDat("SysConfig", "JZSBHint", ""), "|", "\r\n");
}

}  // namespace globevault
