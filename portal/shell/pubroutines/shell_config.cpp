// Configuration routines of the shell.
#include "portal/shell/pubroutines/shell_config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/runtime_dir.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/crypt_settings.h"
#include "platform/ciphers/des_file.h"
#include "portal/shell/pubroutines/shell_files.h"
#include "portal/shell/pubroutines/shell_params.h"

namespace harrowport {
namespace {

constexpr char kMissingFileText[] = "该文件不存在！";

std::mutex g_shellArgsMutex;
bool g_shellArgsSet = false;
std::vector<std::string> g_shellArgs;

std::vector<std::string> ReadProcessArguments() {
    std::vector<std::string> args;
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string arg;
    bool first = true;
    while (std::getline(in, arg, '\0')) {
        if (first) {
            first = false;
            continue;
        }
        args.push_back(arg);
    }
    return args;
}

// A private temporary that is removed when the holder goes, on every path.
class PrivateTempFile {
public:
    PrivateTempFile() {
        std::string folder = winsys::RuntimeFolder();
        if (folder.empty()) return;
        std::string pattern = winsys::JoinPath(folder, "funcfile.XXXXXX");
        fd_ = mkstemp(pattern.data());
        if (fd_ < 0) return;
        fchmod(fd_, 0600);
        path_ = pattern;
    }
    ~PrivateTempFile() {
        if (fd_ >= 0) close(fd_);
        if (!path_.empty()) unlink(path_.c_str());
    }
    PrivateTempFile(const PrivateTempFile&) = delete;
    PrivateTempFile& operator=(const PrivateTempFile&) = delete;
    bool Ok() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    bool Write(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace

int LoadEncryptConfig(const std::string& fileName, std::string& plain, std::string& error) {
    std::string name = winsys::Trim(fileName);
    if (name.empty()) return 0;
    if (!winsys::FileExists(name)) {
        error = kMissingFileText;
        return 0;
    }
    orvix::AbsMutexGuard lock;
    try {
        std::string bytes;
        ciphers::LoadStringFromFile(name, bytes);
        std::string out;
        int code = ciphers::GetDecryptCfgMemToMem(bytes, ciphers::ConfigFileKey(), out);
        if (code == 0) {
            plain = std::move(out);
            return 1;
        }
        error = ciphers::GetEncryptDecryptRetMsg(code);
        orvix::WriteDebugLog("解密文件失败 LoadEncryptConfig RetCode: [" + std::to_string(code) + "], file:" + name +
                             ", detail Err Msg:" + error + " ");
        return 0;
    } catch (const std::exception& e) {
        orvix::WriteDebugLog(std::string("解密文件失败 LoadEncryptConfig Err: ") + e.what());
        return 0;
    }
}

int LoadEncryptFuncFile(const std::string& fileName, std::string& plain, std::string& error) {
    try {
        std::string name = winsys::Trim(fileName);
        if (name.empty() || !winsys::FileExists(name)) {
            error = kMissingFileText;
            return 0;
        }
        PrivateTempFile temp;
        if (!temp.Ok()) {
            error = "无法创建临时文件";
            return 0;
        }
        std::string bytes, out;
        if (!ciphers::LoadStringFromFile(name, bytes)) {
            error = kMissingFileText;
            return 0;
        }
        int code = ciphers::GetDecryptCfgMemToMem(bytes, ciphers::ConfigFileKey(), out);
        if (code != 0) {
            error = ciphers::GetEncryptDecryptRetMsg(code);
            return 0;
        }
        if (!temp.Write(out)) return 0;
        std::string text;
        ReadFileText(temp.Path(), text);
        plain = std::move(text);
        return 1;
    } catch (...) {
        return 0;
    }
}

void GetAppTitle(std::string& title) {
    title = orvix::GetCustomSkinConfigParam("AppTitle", "");
    if (!title.empty()) return;
    if (const basalt::MicroPortalInfo* micro = basalt::GetMicroPortalInfo()) {
        title = basalt::GetSubAppSysConfigParam(micro->appCode, "individuation", "AppTitle", "");
    } else {
        title = orvix::GetIndividuationValue("AppTitle", "");
    }
    if (!title.empty()) return;
    title = orvix::GetSysConfigParam("SysCofig", "FrameDisplay", "Mirova");
}

void GetStaticAreaCode(std::string& areaCode) {
    areaCode.clear();
    try {
        std::string v = winsys::Trim(orvix::GetOrvixStaticParam("areaCode", ""));
        switch (v.size()) {
            case 2: areaCode = v + "00"; break;
            case 3: areaCode = v.substr(1, 2) + "00"; break;
            case 4: areaCode = v; break;
            default: break;
        }
    } catch (...) {
        areaCode.clear();
    }
}

void GetQoxCommonIniFile(std::string& fileName) {
    fileName = winsys::ToNativePath(winsys::SystemDrive() + "\\Corvane\\Common\\QOXCommon.ini");
}

bool WriteQoxCommonIniValue(const std::string& section, const std::string& key, const std::string& value) {
    std::string file;
    GetQoxCommonIniFile(file);
    winsys::ForceDirectories(winsys::ExtractFileDir(file));
    return basalt::WriteIniValueStr(file, section, key, value);
}

bool WriteCookieIniValue(const std::string& section, const std::string& key, const std::string& value) {
    return basalt::WriteIniValueStr(orvix::GetAppPath() + "cookie.ini", section, key, value);
}

std::vector<std::string> GetShellArguments() {
    std::lock_guard<std::mutex> lock(g_shellArgsMutex);
    if (!g_shellArgsSet) return ReadProcessArguments();
    return g_shellArgs;
}

void SetShellArguments(std::vector<std::string> args) {
    std::lock_guard<std::mutex> lock(g_shellArgsMutex);
    g_shellArgs = std::move(args);
    g_shellArgsSet = true;
}

void GetCmdLineParam(const std::string& name, std::string& value) {
    value.clear();
    for (const std::string& arg : GetShellArguments()) {
        value = portal::GetFuncParamsValue(arg, name);
        if (!value.empty()) return;
    }
}

void LoadDLCSParams(const std::string& text, bool replace) {
    portal::TDataVO* bag = basalt::GetMainFrameDataVO();
    std::string all;
    if (replace) {
        for (int i = bag->getCount() - 1; i >= 0; --i) {
            std::string n = bag->GetParamName(i);
            if (winsys::AsciiUpper(n).rfind("DLCS_", 0) == 0) bag->delParameter(n);
        }
        all = text;
    } else {
        for (const std::string& arg : GetShellArguments()) all += arg + ";";
        all = winsys::Trim(all) + text;
    }
    std::vector<std::string> items;
    SplitToList(all, items, ';');
    for (const std::string& item : items) {
        if (item.empty()) continue;
        size_t eq = item.find('=');
        std::string n = eq == std::string::npos ? item : item.substr(0, eq);
        std::string v = eq == std::string::npos ? std::string() : item.substr(eq + 1);
        bag->setStringParameter("DLCS_" + n, v);
    }
}

}  // namespace harrowport
