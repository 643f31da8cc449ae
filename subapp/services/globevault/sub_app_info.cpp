// Sub-application information from the portal, its folder layout, and its
// configuration stores. SysConfig.dat is kept deciphered in memory after
// the first use; a write enciphers it again into a new file that replaces
// the old one.
#include "subapp/services/globevault/sub_app_info.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>

#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/svcbase/prop_helpers.h"
#include "subapp/services/globevault/private_temp_file.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {

std::string NewGuidText() {
    static std::mt19937_64 rng{std::random_device{}()};
    uint64_t a = rng(), b = rng();
    char buf[40];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%04X-%012llX}", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>((a & 0x0FFF) | 0x4000),
                  static_cast<unsigned>(((b >> 48) & 0x3FFF) | 0x8000),
                  static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFull));
    return buf;
}

const svcbase::PropList& TSubAppInfo::StaticProps() {
    static const svcbase::PropList list = svcbase::DeriveProps<TSubAppInfo>(
        TBaseGlobalVar::StaticProps(), [](svcbase::PropBuilder<TSubAppInfo>& b) {
            using C = TSubAppInfo;
            b.Custom(svcbase::IntProp<C, uint32_t>("MainViewHandle", &C::GetMainViewHandle, &C::SetMainViewHandle))
                .Custom(svcbase::TextProp<C>("Code", &C::GetCode, &C::SetCode))
                .Custom(svcbase::TextProp<C>("ProductCode", &C::GetProductCode, &C::SetProductCode))
                .Custom(svcbase::TextProp<C>("Name", &C::GetName, &C::SetName))
                .Custom(svcbase::TextProp<C>("ShortName", &C::GetShortName, &C::SetShortName))
                .Custom(svcbase::TextProp<C>("Version", &C::GetVersion, &C::SetVersion))
                .Custom(svcbase::TextProp<C>("FrameLowVersion", &C::GetFrameLowVersion, &C::SetFrameLowVersion))
                .Custom(svcbase::TextProp<C>("UserDataPath", &C::GetUserDataPath, &C::SetUserDataPath))
                .Custom(svcbase::IntProp<C, int>("SJLY", &C::GetSJLY, &C::SetSJLY))
                .Custom(svcbase::BoolProp<C>("Enable", &C::GetEnable, &C::SetEnable))
                .Custom(svcbase::BoolProp<C>("SFNSGLRJ", &C::GetSFNSGLRJ, &C::SetSFNSGLRJ))
                .Custom(svcbase::TextProp<C>("DbcFile", &C::GetDbcFile, nullptr))
                .Custom(svcbase::TextProp<C>("SysConfigFile", &C::GetSysConfigFile, nullptr))
                .Custom(svcbase::TextProp<C>("UserConfigFile", &C::GetUserConfigFile, nullptr))
                .Custom(svcbase::TextProp<C>("DKDJPath", &C::GetDKDJPath, &C::SetDKDJPath))
                .Custom(svcbase::TextProp<C>("Path", &C::GetPath, &C::SetPath))
                .Custom(svcbase::TextProp<C>("TempPath", &C::GetTempPath, &C::SetTempPath));
        });
    return list;
}

void TSubAppInfo::SetMainViewHandle(uint32_t v) {
    if (Applying()) mainViewHandle_ = v;
    else SetPropValue("MainViewHandle", std::to_string(v));
}

void TSubAppInfo::SetSJLY(int v) {
    if (Applying()) sjly_ = v;
    else SetPropValue("SJLY", std::to_string(v));
}

void TSubAppInfo::SetEnable(bool v) {
    if (Applying()) enable_ = v;
    else SetPropValue("Enable", v ? "1" : "0");
}

bool TSubAppInfo::GetSFNSGLRJ() {
    try {
        auto pm = globalvars::GetPlatformManager();
        return pm && pm->GetRunMode() == "97";
    } catch (...) {
        return false;
    }
}

// Read from the portal each time; an assignment is kept but never read.
void TSubAppInfo::SetSFNSGLRJ(bool v) { sfnsglrj_ = v; }

int TSubAppInfo::Init() {
    svcbase::MethodTrace t("TSubAppInfo.Init");
    return 0;
}

std::string TSubAppInfo::Sub(const std::string& folder, const std::string& name) {
    char sep = folder.find('/') != std::string::npos ? '/' : '\\';
    std::string f = folder;
    if (!f.empty() && f.back() != '/' && f.back() != '\\') f += sep;
    return f + name + sep;
}

std::string TSubAppInfo::NewTempFileName(const std::string& ext, const std::string& subfolder) {
    std::string folder = tempPath_;
    if (!subfolder.empty()) folder = Sub(folder, subfolder);
    winsys::ForceDirectories(folder);
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += folder.find('/') != std::string::npos ? '/' : '\\';
    return folder + NewGuidText() + ext;
}

int TSubAppInfo::UpdateByAppCode(const std::string& code, const std::string& shortName) {
    svcbase::MethodTrace t("TSubAppInfo.UpdateByAppCode");
    try {
        Clear();
        SetCode(code);
        SetShortName(shortName.empty() ? name_ : shortName);
        auto pm = globalvars::GetPlatformManager();
        if (!pm) throw std::runtime_error("创建平台组件接口失败！");
        SetEnable(pm->GetSubAppEnable(code));
        SetName(pm->GetSubAppName(code));
        SetPath(pm->GetSubAppPath(code));
        SetUserDataPath(pm->GetSubAppUserDataPath(code));
        SetProductCode(pm->GetSubAppProductCode(code));
        SetVersion(pm->GetSubAppVersion(code));
        SetDKDJPath(pm->GetSubAppPath("57"));
        SetSJLY(0);
        SetFrameLowVersion(pm->GetSubAppFrameLowVersion(code));
        dbcFile_ = pm->GetSubAppDbcFile(code);
        sysConfigFile_ = pm->GetSubAppSysConfigFile(code);
        userConfigFile_ = pm->GetSubAppUserConfigFile(code);
        SetTempPath(Sub(path_, "temp"));
        winsys::ForceDirectories(tempPath_);
        if (auto funcs = globalvars::GetBaseFuncs()) funcs->SetTempPath(tempPath_, 1);
        store_.reset();
        return 0;
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TSubAppInfo.UpdateByAppCode]") + e.what());
        errorInfo_->SetError(svc::err::kUnexpected, e.what());
        return -1;
    }
}

std::string* TSubAppInfo::Store::Find(const std::string& section, const std::string& key) {
    for (auto& [s, pairs] : sections)
        if (winsys::SameText(s, section))
            for (auto& [k, v] : pairs)
                if (winsys::SameText(k, key)) return &v;
    return nullptr;
}

void TSubAppInfo::Store::Put(const std::string& section, const std::string& key, const std::string& value) {
    if (auto* v = Find(section, key)) {
        *v = value;
        return;
    }
    for (auto& [s, pairs] : sections)
        if (winsys::SameText(s, section)) {
            pairs.emplace_back(key, value);
            return;
        }
    sections.push_back({section, {{key, value}}});
}

bool TSubAppInfo::LoadStore() {
    if (store_) return true;
    auto funcs = globalvars::GetBaseFuncs();
    if (!funcs) return false;
    std::string key = globalvars::GetGlobalVars()->GetDataFileKey();
    std::string dat = GetSysConfigDatFile();
    // The plain store passes through private temporary files only.
    try {
        if (!winsys::FileExists(dat)) {
            // A first use makes an enciphered empty store.
            PrivateTempFile empty(".ini");
            if (!funcs->EncryptDataFile(empty.path(), dat, 0, key)) return false;
        }
        PrivateTempFile tmp(".ini");
        bool ok = funcs->DecryptDataFile(dat, tmp.path(), 0, key);
        if (ok) {
            winsys::IniFile ini(tmp.path());
            Store s;
            for (auto& sec : ini.ReadSections()) s.sections.push_back({sec, ini.ReadSectionValues(sec)});
            store_ = std::move(s);
        }
        return ok;
    } catch (const std::runtime_error& e) {
        svcbase::LogMessage(std::string("[TSubAppInfo.LoadStore]") + e.what());
        return false;
    }
}

bool TSubAppInfo::SaveStore() {
    auto funcs = globalvars::GetBaseFuncs();
    if (!funcs || !store_) return false;
    std::string key = globalvars::GetGlobalVars()->GetDataFileKey();
    std::optional<PrivateTempFile> tmp;
    try {
        tmp.emplace(".ini");
    } catch (const std::runtime_error& e) {
        svcbase::LogMessage(std::string("[TSubAppInfo.SaveStore]") + e.what());
        return false;
    }
    bool ok = true;
    {
        winsys::IniFile ini(tmp->path());
        for (auto& [s, pairs] : store_->sections)
            for (auto& [k, v] : pairs) ok = ok && ini.WriteString(s, k, v);
    }
    // Enciphered next to the store and renamed over it, so that a failure
    // leaves the old store whole.
    std::string dat = winsys::ToNativePath(GetSysConfigDatFile());
    std::string next = dat + ".new";
    ok = ok && funcs->EncryptDataFile(tmp->path(), next, 0, key);
    if (ok) {
        std::error_code ec;
        std::filesystem::rename(next, dat, ec);
        ok = !ec;
    }
    if (!ok) std::remove(next.c_str());
    return ok;
}

std::string TSubAppInfo::ReadSysConfig(const std::string& section, const std::string& key,
                                       const std::string& def) {
    if (!LoadStore()) return def;
    auto* v = store_->Find(section, key);
    return v ? winsys::IniUnquote(*v) : def;
}

void TSubAppInfo::WriteSysConfig(const std::string& section, const std::string& key, const std::string& value) {
    // The first use makes the store, so a write that comes before any read
    // is kept too; only a store that could not be made takes nothing.
    if (!LoadStore() || !winsys::FileExists(GetSysConfigDatFile())) return;
    auto before = *store_;
    store_->Put(section, key, value);
    if (!SaveStore()) store_ = std::move(before);
}

std::string TSubAppInfo::ReadSysConfigFile(const std::string& section, const std::string& key,
                                           const std::string& def) {
    auto funcs = globalvars::GetBaseFuncs();
    return funcs ? funcs->ReadIniString(sysConfigFile_, section, key, def) : def;
}

void TSubAppInfo::WriteSysConfigFile(const std::string& section, const std::string& key, const std::string& value) {
    if (auto funcs = globalvars::GetBaseFuncs()) funcs->WriteIniString(sysConfigFile_, section, key, value);
}

std::string TSubAppInfo::ReadUserConfig(const std::string& section, const std::string& key,
                                        const std::string& def) {
    auto funcs = globalvars::GetBaseFuncs();
    return funcs ? funcs->ReadIniString(userConfigFile_, section, key, def) : def;
}

bool TSubAppInfo::WriteUserConfig(const std::string& section, const std::string& key, const std::string& value) {
    auto funcs = globalvars::GetBaseFuncs();
    return funcs && funcs->WriteIniString(userConfigFile_, section, key, value);
}

bool TSubAppInfo::UserConfigSectionExists(const std::string& section) {
    auto funcs = globalvars::GetBaseFuncs();
    return funcs && funcs->IniSectionExists(userConfigFile_, section);
}

void TSubAppInfo::EraseUserConfigSection(const std::string& section) {
    if (auto funcs = globalvars::GetBaseFuncs()) funcs->EraseIniSection(userConfigFile_, section);
}

}  // namespace globevault
