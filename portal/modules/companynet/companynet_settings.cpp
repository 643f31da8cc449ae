// The portal's small settings and service-address routines (see header).
#include "portal/modules/companynet/companynet_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <cstdio>
#include <mutex>
#include <pugixml.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "portal/modules/companynet/companynet_context.h"
#include "portal/modules/companynet/companynet_urls.h"
#include "platform/ciphers/aes_string.h"
#include "platform/ciphers/crypt_settings.h"
#include "platform/ciphers/des_text.h"
#include "portal/modules/infra/base64.h"

namespace keelhub {

namespace {

std::mutex g_cnetArgsLock;
std::vector<std::string> g_cnetArgs;
bool g_cnetArgsSet = false;

// The arguments of this process without the program, read once.
std::vector<std::string> CnetOwnArguments() {
    std::vector<std::string> args = winsys::GetProcessArguments(winsys::CurrentProcessId());
    if (!args.empty()) args.erase(args.begin());
    return args;
}

std::string CnetIni(const std::string& file, const std::string& section, const std::string& key,
                    const std::string& def) {
    return basalt::ReadIniValueStr(file, section, key, def);
}

// Splits the DLCS_UpdateProduct text: items end at a comma or a blank;
// double quotes group an item.
std::vector<std::string> CnetDelimitedItems(const std::string& text) {
    std::vector<std::string> items;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
            continue;
        }
        if (!quoted && (c == ',' || c == ' ')) {
            if (any || !cur.empty()) items.push_back(cur);
            cur.clear();
            any = false;
            continue;
        }
        cur += c;
    }
    if (any || !cur.empty()) items.push_back(cur);
    return items;
}

std::string CnetCut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

}  // namespace

std::string GetDllLoadErrorMsg() {
    return basalt::GetSysConfigParam("individuation", "DLLLoadErrMsg",
                                     "您现在使用的软件DLL文件或导出函数加载失败，为了不影响请您的正常使用，"
                                     "建议您尽快与软件提供商联系！");
}

void ReadLpVersionInfo(std::string& cpbm, std::string& version) {
    std::string file = basalt::GetAppPath() + "syt/lpVersion.ini";
    cpbm.clear();
    version.clear();
    if (!winsys::FileExists(file)) return;
    cpbm = CnetIni(file, "info", "cpbm", "");
    version = CnetIni(file, "info", "version", "");
}

void BuildProductListForAppUpdate2(const std::string& qyid, const std::string& nsrsbh, const std::string& extra,
                                   TProductList& list) {
    basalt::WriteLog("BuildProductListForAppUpdate2 begin.");
    list.clear();
    basalt::WriteLog("BuildProductListForAppUpdate2. const_DataVO_UpdateProducts");
    std::string products = cnet::MainFrameValue("DLCS_UpdateProduct");
    basalt::WriteLog("BuildProductListForAppUpdate2. sProduct.DelimitedText:" + products);
    std::vector<std::string> seen;
    auto entry = [&](const std::string& code, const std::string& version) {
        TProductEntry e;
        e.qyid = CnetCut(qyid, 50);
        e.nsrsbh = CnetCut(nsrsbh, 50);
        e.productCode = CnetCut(code, 100);
        e.version = CnetCut(version, 50);
        e.extra = CnetCut(extra, 100);
        list.push_back(e);
    };
    for (const std::string& item : CnetDelimitedItems(products)) {
        auto eq = item.find('=');
        std::string name = eq == std::string::npos ? item : item.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : item.substr(eq + 1);
        if (name.empty() || value.empty()) continue;
        bool dup = false;
        for (const auto& s : seen) dup = dup || s == name;
        if (dup) continue;
        entry(name, value);
        seen.push_back(name);
    }
    basalt::WriteLog("begin Check IsRun On Tavrin..");
    if (orvix::ISRunAtTavrin5()) {
        std::string version = GetTavrinVersionText();
        if (CompareVersion(version, "V5.2.000") < 0) entry("07040100050000", version);
    } else {
        basalt::WriteLog("Is not Run On Tavrin...");
    }
    if (orvix::GetFrameAppCode() != "A01") {
        std::string cpbm, version;
        ReadLpVersionInfo(cpbm, version);
        if (cpbm.empty() || version.empty()) return;
        entry(cpbm, version);
    }
    basalt::WriteLog("BuildProductListForAppUpdate2 end.");
}

int64_t GetUnixTimestamp() {
    // The local wall-clock time read as if it were UTC+8.
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    return static_cast<int64_t>(now) + local.tm_gmtoff - 28800;
}

std::string RefreshTokenTime(const std::string& token) {
    std::string plain = ciphers::DecryptString(token, ciphers::LaunchTokenKey(), true, ciphers::kb128);
    plain = portal::SetFuncParamsValue(plain, "Time", std::to_string(GetUnixTimestamp()));
    return ciphers::EncryptString(plain, ciphers::LaunchTokenKey(), true, ciphers::kb128);
}

void SetProgramArguments(std::vector<std::string> args) {
    std::lock_guard<std::mutex> lock(g_cnetArgsLock);
    g_cnetArgs = std::move(args);
    g_cnetArgsSet = true;
}

std::vector<std::string> ProgramArguments() {
    std::lock_guard<std::mutex> lock(g_cnetArgsLock);
    if (!g_cnetArgsSet) {
        g_cnetArgs = CnetOwnArguments();
        g_cnetArgsSet = true;
    }
    return g_cnetArgs;
}

std::string GetCmdLineWithFreshToken() {
    std::vector<std::string> args = ProgramArguments();
    std::string out;
    for (std::string arg : args) {
        std::string token = portal::GetFuncParamsValue(arg, "Token");
        if (!token.empty()) {
            try {
                arg = portal::SetFuncParamsValue(arg, "Token", RefreshTokenTime(token));
            } catch (const std::exception& e) {
                winsys::LogFailure("CompanyNet", "GetCmdLineWithFreshToken", e.what());
            }
        }
        out += " " + arg;
    }
    return out;
}

std::string BuildAppCmdParams() {
    std::string cmd = winsys::Trim(GetCmdLineWithFreshToken());
    // A start that named its password on the command line restarts with the
    // password in a private file instead: the restart text is handed on and
    // logged by the update component.
    if (cmd.find("PWD=") != std::string::npos || cmd.find("pwd=") != std::string::npos) {
        std::string rebuilt;
        for (std::string arg : winsys::Split(cmd, ' ', false)) {
            if (!portal::GetFuncParamsValue(arg, "PWD").empty()) {
                arg = portal::DeleteFuncParamsKeyValue(arg, "PWD");
                arg = portal::DeleteFuncParamsKeyValue(arg, "PwdCrypted");
                const std::string pwdFile = WriteRestartPasswordFile();
                if (!pwdFile.empty()) arg = portal::SetFuncParamsValue(arg, "PwdFile", pwdFile);
                arg = portal::SetFuncParamsValue(arg, "PwdCrypted", "1");
            }
            if (!arg.empty()) rebuilt += (rebuilt.empty() ? "" : " ") + arg;
        }
        cmd = rebuilt;
    }
    if (cmd.find("CZY_DM") == std::string::npos) {
        std::string code = cnet::UserValue("CZY_DM");
        if (code.empty()) code = basalt::GetCurUserInfo().userName;
        std::string pwdFile = WriteRestartPasswordFile();
        cmd += " CZY_DM=" + code;
        if (!pwdFile.empty()) cmd += ";PwdFile=" + pwdFile;
        cmd += ";PwdCrypted=1";
    }
    return winsys::Trim(cmd);
}

std::string WriteRestartPasswordFile(std::string* error) {
    static std::atomic<int> serial{0};
    std::string password = basalt::GetCurUserInfo().password;
    std::string folder = GetPortalTempFolder();
    std::string file = folder + "restart_" + std::to_string(getpid()) + "_" + std::to_string(++serial) + ".pwd";
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = "无法创建重启口令文件";
        return {};
    }
    ::fchmod(fd, 0600);
    bool ok = ::write(fd, password.data(), password.size()) == static_cast<ssize_t>(password.size());
    ::close(fd);
    if (!ok) {
        ::unlink(file.c_str());
        if (error) *error = "无法写入重启口令文件";
        return {};
    }
    return file;
}

std::string GetPortalTempFolder() {
    std::string base = basalt::GetAppPath();
    std::string folder = base + "OrvixPortalTemp/";
    if (winsys::ForceDirectories(folder)) {
        ::chmod(folder.c_str(), 0700);
        return folder;
    }
    return base + "Temp/";
}

void SetCompanyNoticeFlag(const std::string& key, bool value) {
    try {
        if (auto* vo = basalt::GetMainFrameDataVO()) vo->setBoolParameter(key + "zxts", value);
    } catch (...) {
    }
}

bool GetCompanyNoticeFlag(const std::string& key) {
    try {
        if (auto* vo = basalt::GetMainFrameDataVO()) return vo->getBoolParameter(key + "zxts", false);
    } catch (...) {
    }
    return false;
}

std::string GetMainCommunicationFile() { return basalt::GetAppPath() + "MainCommunication.ncc"; }

bool SaveUpdateServerAddress(const std::string& ipIn, const std::string& portIn) {
    std::string ip = winsys::Trim(ipIn), port = winsys::Trim(portIn);
    basalt::SetCommonUserConfigParam("AUTHCOMMUNICATION", "ip", ip);
    basalt::SetCommonUserConfigParam("AUTHCOMMUNICATION", "port", port);
    try {
        pugi::xml_document doc;
        std::string file = GetMainCommunicationFile();
        if (!doc.load_file(file.c_str())) return false;
        pugi::xml_node comms = doc.document_element().child("COMMUNICATIONS");
        for (pugi::xml_node entry : comms.children()) {
            if (entry.type() != pugi::node_element) continue;
            bool readOnly = false;
            for (pugi::xml_node ext : entry.child("EXT").children())
                if (std::string(ext.attribute("name").value()) == "readonly")
                    readOnly = std::string(ext.attribute("value").value()) == "1";
            if (readOnly) continue;
            if (std::string(entry.child("NAME").text().get()) != "AUTHCOMMUNICATION") continue;
            pugi::xml_node servers = entry.child("SERVERS");
            if (!servers) continue;
            pugi::xml_node server = servers.first_child();
            if (pugi::xml_node p = server.child("PORT")) p.text().set(port.c_str());
            if (pugi::xml_node s = server.child("SERVERIP")) s.text().set(ip.c_str());
            std::string tmp = file + ".tmp";
            if (!doc.save_file(tmp.c_str())) return false;
            return std::rename(tmp.c_str(), file.c_str()) == 0;
        }
    } catch (...) {
    }
    return false;
}

std::string MainUserConfigFile() {
    std::string code = orvix::GetFrameAppCode();
    std::string user = basalt::GetSubAppUserPath(code) + "AppComs/Main/UserConfig.ini";
    if (winsys::FileExists(user)) return user;
    return basalt::GetAppPath() + "AppComs/Main/UserConfig.ini";
}

std::string ReadMainUserConfigStr(const std::string& section, const std::string& key) {
    return CnetIni(MainUserConfigFile(), section, key, "");
}

void WriteMainUserConfigStr(const std::string& section, const std::string& key, const std::string& value) {
    basalt::WriteIniValueStr(MainUserConfigFile(), section, key, value);
}

void SetYyzxFlag(const std::string& nsrsbh, bool value) { WriteMainUserConfigStr("Yyzx", nsrsbh, value ? "1" : "0"); }

bool IsYyzxFlagSet(const std::string& nsrsbh) { return ReadMainUserConfigStr("Yyzx", nsrsbh) == "1"; }

std::string SelectUrlByNetType(const std::string& first, const std::string& second) {
    if (first.empty()) return second;
    if (second.empty()) return first;
    std::string type = CnetIni(basalt::GetAppPath() + "IPD.DAT", "MAIN", "NETTYPE", "-1");
    return (type == "-1" || type == "0") ? first : second;
}

std::string OrvixCommonIniFile() { return basalt::GetAppPath() + "AppComs/Main/OrvixCommon.ini"; }

std::string GetCorvaneNetUrl(bool dx) {
    return dx ? CnetIni(OrvixCommonIniFile(), "SysCofig", "CorvaneNet_DX", "https://dx.corvane.example")
              : CnetIni(OrvixCommonIniFile(), "SysCofig", "CorvaneNet", "https://www.corvane.example");
}

std::string GetHelpOnlineUrl(bool dx) {
    return CnetIni(OrvixCommonIniFile(), "SysCofig", dx ? "HelpOnline_DX" : "HelpOnline", "");
}

std::string CorvaneNetUrlByNetType() { return SelectUrlByNetType(GetCorvaneNetUrl(true), GetCorvaneNetUrl(false)); }

// The first address serves the public network (NETTYPE absent, -1 or 0).
std::string HelpOnlineUrlByNetType() { return SelectUrlByNetType(GetHelpOnlineUrl(true), GetHelpOnlineUrl(false)); }

std::string HttpEncode(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    std::string_view("!$'()*-.@_").find(static_cast<char>(c)) != std::string_view::npos;
        if (keep) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string ReplaceSystemMacros(const std::string& text) {
    std::string out = winsys::ReplaceAll(text, "%systemName%",
                                         basalt::GetSysConfigParam("SysCofig", "FrameDisplay", "Mirova"));
    return winsys::ReplaceAll(out, "%CompanyName%",
                              basalt::GetSysConfigParam("SysCofig", "CompanyName", "Corvane"));
}

std::string ReadAboutText(const std::string& iniFile) {
    return ReplaceSystemMacros(CnetIni(iniFile, "About", "简介", ""));
}

bool OpenUrlInIE(const std::string& url) {
    if (url.empty() || basalt::GetAppVerTypeCode() == "100") return false;
    std::string error;
    if (winsys::ShellExecute("open", url, "", "", &error) >= 0) return true;
    basalt::WriteLog("打开 url:[" + url + "]失败，错误信息[" + error + "]");
    return false;
}

bool IsDlcsSyncTavrin() { return cnet::MainFrameValue("DLCS_SyncTavrin") == "1"; }

std::string GetTavrinVersionText() {
    char buffer[256] = {};
    int ret = orvix::GetTavrinVersion(buffer, 255);
    std::string params(buffer);
    std::string version = portal::GetFuncParamsValue(params, "Version");
    winsys::LogLine(winsys::LogLevel::Debug, "GetTavrinVer:[" + version + "]");
    if (version.empty())
        winsys::LogLine(winsys::LogLevel::Debug, "未获取到当前Tavrin的版本号为空.iRet:" + std::to_string(ret) +
                                                     ",Params:" + params);
    return version;
}

bool IsTavrinCompanySyncEnabled() {
    try {
        if (!orvix::ISRunAtTavrin5() || !IsDlcsSyncTavrin()) return false;
        std::string version = GetTavrinVersionText();
        return !NormalizeVersion(version).empty() && CompareVersion(version, "V5.2.000") >= 0;
    } catch (const std::exception& e) {
        basalt::WriteLog(std::string("GetTavrinVersion 方法中的 GetTavrinVersion Err:") + e.what());
        return false;
    }
}

namespace {
bool CnetVersionParts(const std::string& text, int parts[3]) {
    std::string s = winsys::AsciiUpper(winsys::Trim(text));
    if (!s.empty() && s[0] == 'V') s.erase(0, 1);
    int n = 0;
    size_t start = 0;
    while (true) {
        size_t dot = s.find('.', start);
        std::string part = s.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (n >= 3 || part.empty() || part.size() > 3) return false;
        for (char c : part)
            if (c < '0' || c > '9') return false;
        parts[n++] = std::stoi(part);
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return n == 3;
}

std::string CnetPad(int v, size_t width) {
    std::string s = std::to_string(v);
    return s.size() < width ? std::string(width - s.size(), '0') + s : s;
}
}  // namespace

std::string NormalizeVersion(const std::string& text) {
    int p[3];
    if (!CnetVersionParts(text, p)) return {};
    return "V" + CnetPad(p[0], 2) + "." + CnetPad(p[1], 1) + "." + CnetPad(p[2], 3);
}

int CompareVersion(const std::string& a, const std::string& b) {
    int pa[3], pb[3];
    bool va = CnetVersionParts(a, pa), vb = CnetVersionParts(b, pb);
    if (!va || !vb) return static_cast<int>(va) - static_cast<int>(vb);
    for (int i = 0; i < 3; ++i)
        if (pa[i] != pb[i]) return pa[i] < pb[i] ? -1 : 1;
    return 0;
}

std::string WebIdentityKey() {
    return basalt::ReadIniValueStr(ciphers::CryptSettingsFile(), "Keys", "WebIdentityKey", "MVKHMVKH");
}

std::string EncipherWebIdentity(const std::string& text) {
    std::string cipher = ciphers::DesEncryptTextUnchecked(text, WebIdentityKey());
    return UrlEncode(portal::Base64EncodeStr(cipher), false);
}

}  // namespace keelhub
