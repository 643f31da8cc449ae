// Other installed products, the stand-alone browser and the data-management
// parameters.
#include "portal/common/products.h"

#include <sys/random.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "contracts/values/func_params.h"

namespace portal {

namespace {

constexpr const char* kMicroPortalProductCode = "07620100010000";
constexpr const char* kMicroPortalProductName = "Brisavel";

std::string ExistingFile(const std::string& folder, const std::string& file) {
    if (folder.empty() || file.empty()) return {};
    return FindProgramFile(winsys::IncludeTrailingBackslash(folder) + file);
}

}  // namespace

std::string FindProgramFile(const std::string& stored) {
    if (stored.empty()) return {};
    std::string path = winsys::ToNativePath(stored);
    if (winsys::FileExists(path)) return path;
    if (path.size() > 4 && winsys::SameText(path.substr(path.size() - 4), ".exe")) {
        std::string bare = winsys::ToNativePath(stored.substr(0, stored.size() - 4));
        if (winsys::FileExists(bare)) return bare;
    }
    return {};
}

std::string InstallPathFile() {
    return winsys::ToNativePath(winsys::SystemDrive() + "\\Corvane\\common\\installpath.ini");
}

bool WriteProductFilename(const std::string& productCode, const std::string& path, const std::string& version) {
    if (winsys::Trim(productCode).empty() || path.empty()) return false;
    const std::string ini = InstallPathFile();
    if (!winsys::ForceDirectories(winsys::ExtractFileDir(ini))) return false;
    std::vector<std::pair<std::string, std::string>> values = {
        {"AppPath", winsys::IncludeTrailingSlash(winsys::ExtractFileDir(path))},
        {"FileName", winsys::ExtractFileName(path)}};
    if (!version.empty()) values.emplace_back("Version", version);
    return winsys::IniFile(ini).WriteStrings(productCode, values);
}

std::string GetInstallPath(const std::string& productKey, const std::string& def) {
    const std::string ini = InstallPathFile();
    if (winsys::FileExists(ini)) {
        winsys::IniFile f(ini);
        std::string found = ExistingFile(f.ReadString(productKey, "AppPath", ""), f.ReadString(productKey, "FileName", ""));
        if (!found.empty()) return found;
    }
    const std::string key = "Software\\Corvane\\" + productKey;
    std::string folder, file;
    basalt::ReadRegValueStr(key, winsys::Hive::LocalMachine, "AppPath", folder, "");
    basalt::ReadRegValueStr(key, winsys::Hive::LocalMachine, "FileName", file, "");
    std::string found = ExistingFile(folder, file);
    return found.empty() ? def : found;
}

std::string SharedBrowserProgram() {
    const std::string drive = winsys::WindowsFolder().substr(0, 2);
    return drive + "\\Corvane\\CommonFiles\\Ceflib\\Browser\\Glimmerby.exe";
}

std::string LocalBrowserProgram() { return winsys::InstallRoot() + "Glimmerby.exe"; }

std::string CompanionBrowserProgram() {
    std::string program = FindProgramFile(SharedBrowserProgram());
    // The shell's own copy: in its CefLib folder, else beside the shell as
    // this build lays it out.
    if (program.empty()) program = FindProgramFile(winsys::InstallRoot() + "CefLib\\Glimmerby.exe");
    if (program.empty()) program = FindProgramFile(LocalBrowserProgram());
    return program;
}

// Offered to the modules with the rest of this library; no module of this
// program opens the browser process yet, only tests call it.
int OpenBrowserProcess(const std::string& url, const std::string& offlinePage, bool useIE,
                       const std::string& extraArgs) {
    std::string address = winsys::ReplaceAll(url, " ", "%20");
    const std::string page = winsys::ReplaceAll(offlinePage, " ", "%20");
    const std::string program = CompanionBrowserProgram();
    if (program.empty()) return 0;
    if (!page.empty()) address += "#Qox_OffLinePage=" + page;
    const std::string commandLine = std::string(useIE ? "IE" : "CEF") + " " + address + " " + extraArgs;
    winsys::ShellExecute("open", program, commandLine, "");
    return 1;
}

std::string NormalizeBoolStr(const std::string& text, const std::string& def) {
    const std::string& t = winsys::Trim(text).empty() ? def : text;
    return (t == "1" || t == "-1" || winsys::SameText(t, "True")) ? "True" : "False";
}

std::string CreateGuidStr() {
    unsigned char b[16] = {};
    size_t got = 0;
    while (got < sizeof b) {
        ssize_t n = ::getrandom(b + got, sizeof b - got, 0);
        if (n > 0) got += static_cast<size_t>(n);
    }
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // variant
    char out[40];
    std::snprintf(out, sizeof out, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

// Offered to the modules with the rest of this library; no module of this
// program starts the data manager yet, only tests call it.
std::string BuildDataMgrParams(bool autoBackup, const std::string& params) {
    std::string name = kMicroPortalProductName, code = kMicroPortalProductCode, appCode;
    if (const basalt::MicroPortalInfo* mp = basalt::GetMicroPortalInfo()) {
        code = mp->productCode;
        name = code == kMicroPortalProductCode ? std::string(kMicroPortalProductName) : mp->productName;
        appCode = mp->appCode;
    }
    std::string result = "IsOneDb=True;OneDbCpbm=;excludeAppList=;IsAutoBackup=False;CallAppName=" + name +
                         ";CallAppCode=" + code + ";";
    for (const char* key : {"IsOneDb", "OneDbCpbm", "excludeAppList", "CallAppCode", "CallAppName"}) {
        std::string value = winsys::Trim(GetFuncParamsValue(params, key));
        if (value.empty()) value = basalt::GetSubAppSysConfigParam(appCode, "Drovemere", key, "");
        if (value.empty()) continue;
        if (std::string(key) == "IsOneDb") value = NormalizeBoolStr(value, "1");
        result = SetFuncParamsValue(result, key, value);
    }
    return SetFuncParamsValue(result, "IsAutoBackup", autoBackup ? "True" : "False");
}

}  // namespace portal
