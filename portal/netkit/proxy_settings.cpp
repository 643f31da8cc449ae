// Reading and writing the proxy file and the user configuration's copy.
#include "portal/netkit/proxy_settings.h"

#include <sys/stat.h>

#include <filesystem>

#include "platform/basalt/config.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/aes_string.h"
#include "platform/ciphers/crypt_error.h"
#include "platform/ciphers/crypt_settings.h"
#include "platform/ciphers/scrambler.h"

namespace netkit {
namespace {

const char* const kDefaultProxyPasswordKey = "{p/3m8x2+hd:_?|r";

std::string FileOrCommon(const std::string& file) {
    return file.empty() ? GetCommonProxycfgfile() : winsys::ToNativePath(file);
}

bool EnsureFolderOf(const std::string& path) {
    if (winsys::FileExists(path)) return true;
    std::string dir = winsys::ExtractFileDir(path);
    return dir.empty() || winsys::ForceDirectories(dir);
}

bool WriteSeven(winsys::IniFile& ini, const std::string& section, const TProxyInfor& info,
                const std::string& storedPassword) {
    bool ok = ini.WriteInteger(section, "ProxyEnable", info.ProxyEnable ? 1 : 0);
    ok = ini.WriteInteger(section, "ProxyMode", info.ProxyMode) && ok;
    ok = ini.WriteString(section, "ProxyServer", info.ProxyServer) && ok;
    ok = ini.WriteInteger(section, "ProxyPort", info.ProxyPort) && ok;
    ok = ini.WriteInteger(section, "ProxyAuthor", info.ProxyAuthor ? 1 : 0) && ok;
    ok = ini.WriteString(section, "ProxyUser", info.ProxyUser) && ok;
    ok = ini.WriteString(section, "ProxyPassword", storedPassword) && ok;
    return ok;
}

}  // namespace

std::string ProxyPasswordKey() {
    std::string key =
        winsys::IniFile(ciphers::CryptSettingsFile()).ReadString("Keys", "ProxyPasswordKey", kDefaultProxyPasswordKey);
    // AES-128 takes the first 16 bytes; a shorter key would silently change
    // every stored password, so it is refused.
    if (key.size() < 16) {
        winsys::LogFailure("ProxySettings", "ProxyPasswordKey", "设置ProxyPasswordKey不足16字节，使用默认密钥");
        key.assign(kDefaultProxyPasswordKey);
    }
    return key;
}

std::string GetCommonProxycfgfile() {
    return winsys::ToNativePath(winsys::SystemDrive() + "\\Corvane\\common\\proxy.ini");
}

void InitProxyInfor(TProxyInfor& info) { info = TProxyInfor{}; }

TProxyInfor GetProxyInfor(const std::string& section, const std::string& file) {
    TProxyInfor info;
    InitProxyInfor(info);
    std::string path = FileOrCommon(file);
    if (!winsys::FileExists(path)) return info;
    winsys::IniFile ini(path);
    info.ProxyEnable = ini.ReadInteger(section, "ProxyEnable", 0) == 1;
    info.ProxyMode = static_cast<uint8_t>(ini.ReadInteger(section, "ProxyMode", 0));
    info.ProxyServer = ini.ReadString(section, "ProxyServer", "");
    info.ProxyPort = ini.ReadInteger(section, "ProxyPort", 80);
    info.ProxyAuthor = ini.ReadInteger(section, "ProxyAuthor", 0) == 1;
    info.ProxyUser = ini.ReadString(section, "ProxyUser", "");
    std::string stored = ini.ReadString(section, "ProxyPassword", "");
    if (!stored.empty()) {
        try {
            info.ProxyPassword = ciphers::DecryptString(stored, ProxyPasswordKey(), true, ciphers::kb128);
        } catch (const ciphers::CryptError&) {
            info.ProxyPassword.clear();
        }
    }
    return info;
}

bool SetProxyInfor(const TProxyInfor& info, const std::string& section, const std::string& file) {
    std::string path = FileOrCommon(file);
    if (!EnsureFolderOf(path)) return false;
    winsys::IniFile ini(path);
    return WriteSeven(ini, section, info, ciphers::EncryptString(info.ProxyPassword, ProxyPasswordKey(), true, ciphers::kb128));
}

bool SaveProxyInforToUserConfig(const TProxyInfor& info) {
    // The password's stored form first: one that could not be read back is
    // refused before anything of the file is touched.
    std::string stored;
    try {
        if (!info.ProxyPassword.empty()) stored = "(*)" + ciphers::ScrambleShortText(info.ProxyPassword);
    } catch (const ciphers::CryptError& e) {
        winsys::LogFailure("ProxySettings", "SaveProxyInforToUserConfig", std::string("ProxyPassword: ") + e.what());
        return false;
    }
    std::string path = winsys::ToNativePath(basalt::GetSubAppPath("") + "AppComs\\Main\\UserConfig.ini");
    if (winsys::FileExists(path)) {
        // The read-only attribute of Windows is the owner's write permission here.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) ::chmod(path.c_str(), st.st_mode | S_IWUSR);
    } else if (!EnsureFolderOf(path)) {
        return false;
    }
    winsys::IniFile ini(path);
    return WriteSeven(ini, kBusinessProxySection, info, stored);
}

int GetProxyUseType(const std::string& section, const std::string& file) {
    return basalt::ReadIniValueInt(FileOrCommon(file), section, "ProxyUseType", 0);
}

bool SetProxyUseType(int value, const std::string& section, const std::string& file) {
    std::string path = FileOrCommon(file);
    if (!EnsureFolderOf(path)) return false;
    return basalt::WriteIniValueInt(path, section, "ProxyUseType", value);
}

THttpProxy HttpProxyOf(const TProxyInfor& info) {
    THttpProxy proxy;
    if (!info.ProxyEnable) return proxy;
    switch (info.ProxyMode) {
        case 0:
            proxy.kind = THttpProxy::Http;
            proxy.host = info.ProxyServer;
            proxy.port = info.ProxyPort;
            if (info.ProxyAuthor) {
                proxy.user = info.ProxyUser;
                proxy.password = info.ProxyPassword;
                proxy.basicAuth = true;
            }
            break;
        case 1:
        case 2:
            proxy.kind = info.ProxyMode == 1 ? THttpProxy::Socks4 : THttpProxy::Socks5;
            proxy.host = info.ProxyServer;
            proxy.port = info.ProxyPort;
            if (!info.ProxyUser.empty()) {
                proxy.user = info.ProxyUser;
                proxy.password = info.ProxyPassword;
            }
            break;
        default:
            break;
    }
    return proxy;
}

}  // namespace netkit
