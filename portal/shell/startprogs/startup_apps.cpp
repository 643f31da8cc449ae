// Starting the configured start-up programs. Programs get their parameters
// as arguments (never a shell line), only programs inside the installation
// run, a run-once entry is recorded only once it really started, and no
// password or token of the shell's command line is handed on.
#include "portal/shell/startprogs/startup_apps.h"

#include <sys/stat.h>

#include <exception>
#include <map>
#include <mutex>

#include "contracts/values/func_params.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_config.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_log.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/log.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "platform/ciphers/aes_string.h"
#include "platform/ciphers/crypt_settings.h"
#include "contracts/portal/restore_params.h"
#include "portal/shell/pubroutines/shell_config.h"
#include "portal/shell/pubroutines/shell_env.h"
#include "portal/shell/startup/process_routines.h"
#include "portal/shell/upkeep/device_data_backup.h"

namespace harrowport {
namespace {

std::mutex& StartupRecordMutex() {
    static std::mutex m;
    return m;
}

std::function<bool(bool, TStartupAgency&)>& StartupAgencySource() {
    static std::function<bool(bool, TStartupAgency&)> source;
    return source;
}

std::function<std::vector<TStartupSubAppDb>()>& StartupSubAppDbSource() {
    static std::function<std::vector<TStartupSubAppDb>()> source;
    return source;
}

// Splits at commas and blanks; an item in double quotes is taken whole, so
// '""' is an empty item (the installation folder itself).
std::vector<std::string> SplitStartupList(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0, n = text.size();
    auto blank = [&](size_t k) { return k < n && static_cast<unsigned char>(text[k]) <= ' '; };
    while (blank(i)) ++i;
    while (i < n) {
        std::string item;
        if (text[i] == '"') {
            size_t close = text.find('"', i + 1);
            if (close == std::string::npos) close = n;
            item = text.substr(i + 1, close - i - 1);
            i = close < n ? close + 1 : n;
        } else {
            size_t start = i;
            while (i < n && text[i] != ',' && !blank(i)) ++i;
            item = text.substr(start, i - start);
        }
        out.push_back(item);
        while (blank(i)) ++i;
        if (i < n && text[i] == ',') {
            ++i;
            while (blank(i)) ++i;
            if (i >= n || text[i] == ',') out.emplace_back();
        }
    }
    return out;
}

// An argument's parameter items without those that carry a secret.
std::string StripSecretItems(const std::string& arg) {
    if (arg.find('=') == std::string::npos) return arg;
    std::string out;
    for (const std::string& item : winsys::Split(arg, ';', true)) {
        std::string name = winsys::Trim(item.substr(0, item.find('=')));
        if (winsys::SameText(name, "PWD") || winsys::SameText(name, "Password") || winsys::SameText(name, "Token"))
            continue;
        if (item.empty()) continue;
        out += item + ";";
    }
    if (!arg.empty() && arg.back() != ';' && !out.empty()) out.pop_back();
    return out;
}

std::string QuoteArgument(const std::string& arg) {
    if (arg.find_first_of(" \t\"") == std::string::npos) return arg;
    return "\"" + winsys::ReplaceAll(arg, "\"", "") + "\"";
}

std::vector<std::string> SafeShellArguments() {
    std::vector<std::string> out;
    for (const auto& a : GetShellArguments()) {
        std::string s = StripSecretItems(a);
        if (!s.empty()) out.push_back(s);
    }
    return out;
}

bool FrameCodeAllowed(const std::string& codes, const std::string& running) {
    for (const auto& c : winsys::Split(codes, ',', false))
        if (winsys::Trim(c) == running) return true;
    return false;
}

std::string StartupInstallFolder() { return winsys::IncludeTrailingSlash(winsys::InstallRoot()); }

std::string MicroPortalCode() {
    const basalt::MicroPortalInfo* info = basalt::GetMicroPortalInfo();
    return info ? info->appCode : std::string();
}

bool AutoBackupEnabled() {
    winsys::IniFile cfg(StartupInstallFolder() + "AppComs/Main/AutoBackupConfig.ini");
    return cfg.ReadString("autoBakup", "Enable", "0") == "1" &&
           basalt::GetSubAppIndividuationParam(MicroPortalCode(), "OrvixAutoBakUp", "1") == "1";
}

using IniValues = std::vector<std::pair<std::string, std::string>>;
using IniSections = std::vector<std::pair<std::string, IniValues>>;

// Serialises sections in order, GBK, CR LF; false for a text that would
// change the file's meaning.
bool WriteIniInOnePiece(const std::string& file, const IniSections& secs) {
    std::string text;
    for (const auto& [sec, values] : secs) {
        if (sec.find_first_of("]\r\n") != std::string::npos) return false;
        text += "[" + sec + "]\r\n";
        for (const auto& [k, v] : values) {
            if (k.find_first_of("=\r\n") != std::string::npos || v.find_first_of("\r\n") != std::string::npos)
                return false;
            text += k + "=" + v + "\r\n";
        }
        text += "\r\n";
    }
    if (!winsys::WriteFileAtomic(file, winsys::Utf8ToGbk(text))) return false;
    ::chmod(file.c_str(), 0600);
    return true;
}

// Starts one program entry; true when it started (or ran).
void RunProgramEntry(const std::string& folder, const TAppExtInfo& info, const std::string& program,
                     const std::string& params, int moment) {
    if (info.waitForSingle) {
        int rc = RunAndWait(program, params, 1);
        if (rc != -1 && !info.alwaysExc) MarkStartupRun(folder, info.name, "1");
        return;
    }
    std::string text = portal::SetFuncParamsValue("", "FilePath", program);
    text = portal::SetFuncParamsValue(text, "CmdLine", params);
    const bool once = !info.alwaysExc;
    const std::string name = info.name;
    auto start = [folder, name, text, once]() {
        int r = StartDetached(text);
        if (r == 1 && once) MarkStartupRun(folder, name, "1");
        return r;
    };
    if (moment == kMomentStartup)
        GetBackgroundAsyncCalls().Add(start);
    else
        start();
}

// The backup at close is awaited, so that a clerk who switched it on is told
// when it was not made; the tool leaves its reason in its settings file.
void RunCloseBackup(const std::string& program, const std::string& params) {
    const std::string settings = StartupInstallFolder() + "OrvixDBBackup.ini";
    winsys::IniFile(settings).WriteString("AutoBakUP", "ResultMsg", "");
    const int rc = RunAndWait(program, params, 1);
    if (rc == 0) return;
    std::string why = rc == -1 ? std::string("数据管理工具无法启动")
                               : winsys::Trim(winsys::IniFile(settings).ReadString("AutoBakUP", "ResultMsg", ""));
    if (why.empty()) why = "数据管理工具返回" + std::to_string(rc);
    const std::string text = "关闭时的数据自动备份未能完成：" + why + "。";
    orvix::WriteDebugLog("OrvixDBBackup: " + text);
    constexpr int kMbIconWarning = 0x30;
    basalt::InfoMsgBox(text, kMbIconWarning);
}

void RunFolderEntries(const std::string& item, int moment, bool tavrin) {
    const std::string folder =
        item.empty() ? StartupInstallFolder()
                     : winsys::IncludeTrailingSlash(winsys::ToNativePath(StartupInstallFolder() + item));
    orvix::WriteDebugLog("StartUp目录遍历: " + folder);
    TStartupConfig config;
    std::string message;
    if (!config.LoadFolder(folder, message)) return;
    if (item.empty()) config.AddDefaultBackupEntry();
    for (int i = 0; i < config.Count(); ++i) {
        TAppExtInfo info = config.Item(i);
        info.runParams = ExpandParentCmdParams(info.runParams);
        if (winsys::SameText(info.name, kOrvixDBBackup)) {
            if (orvix::GetFrameAppCode() != "A01") continue;
            PrepareDBBackupEntry(info);
        }
        const std::string running = orvix::GetRealFrameCode();
        if (!info.frameCode.empty() && !FrameCodeAllowed(info.frameCode, running)) {
            orvix::WriteDebugLog("aAppInfo.name [" + info.name + "] framecode [" + info.frameCode +
                                 "] not Allow Run in [" + running + "]. ");
            continue;
        }
        if (info.name == "FenrowStartupTool" && basalt::GetAppVerTypeCode() == "10") continue;
        if (moment == kMomentAfterLoginCheck || moment == kMomentAfterMonitor) info.waitForSingle = false;
        if (info.runOccasion != moment || (tavrin && !info.runOnTavrin)) continue;

        const std::string stored = ExpandEntryPath(folder, info.entryPath);
        orvix::WriteDebugLog("DoExcAppOnStartup Exe: " + stored);
        const std::string program = FindStartupProgram(stored);
        if (program.empty()) continue;
        std::string params = info.runParams;
        if (winsys::SameText(info.name, "AppShortcut")) {
            if (tavrin || portal::GetFuncParamsValue(params, "orvixportal30") == "0") continue;
            params = "areacode=" + orvix::GetOrvixStaticParam("areaCode", "") + (params.empty() ? "" : " " + params);
        } else if (winsys::SameText(info.name, "FENROWTransfer")) {
            WriteFenrowTransferCfg(stored);
        } else if (winsys::SameText(info.name, "RepaireSqliteDB")) {
            if (!WriteRepairParamFile(stored)) orvix::WriteDebugLog("RepaireSqliteDB 参数文件写入失败");
        }
        orvix::WriteDebugLog("begin shellExcute.. " + info.name + "  ");
        if (!info.isExe) {
            // Scripts and documents are not opened: only programs run.
            orvix::WriteDebugLog("启动项[" + info.name + "]不是程序，不予运行：" + stored);
        } else if (!IsStartupProgramAllowed(program)) {
            orvix::WriteDebugLog("启动项[" + info.name + "]不在安装目录内，不予运行：" + program);
        } else if (!info.alwaysExc && HasStartupRun(folder, info.name)) {
            continue;
        } else if (winsys::SameText(info.name, kOrvixDBBackup) && params == kCloseBackupRun) {
            RunCloseBackup(program, params);
        } else {
            RunProgramEntry(folder, info, program, params, moment);
        }
        orvix::WriteDebugLog("End shellExcute.. " + info.name + "  ");
    }
}

}  // namespace

void DoExcAppOnStartup(int moment) {
    try {
        std::string list = basalt::GetMainFrameDataVO()->getStringParameter("DLCS_ALLSubAppPathLst", "");
        const bool tavrin = orvix::ISRunAtTavrin();
        for (const std::string& item : SplitStartupList(list)) RunFolderEntries(item, moment, tavrin);
    } catch (const std::exception& e) {
        orvix::WriteDebugLog(std::string("DoExcAppOnStartup err :") + e.what());
    } catch (...) {
        orvix::WriteDebugLog("DoExcAppOnStartup err :unknown");
    }
}

int RunAndWait(const std::string& programPath, const std::string& parameters, int showMode) {
    std::string error;
    int rc = WinExecAndWait32(programPath, parameters, error, showMode);
    if (rc == -1) orvix::WriteDebugLog("[" + error + "]");
    return rc;
}

int StartDetached(const std::string& paramsText) {
    const std::string program = winsys::ToNativePath(portal::GetFuncParamsValue(paramsText, "FilePath"));
    const std::string cmdLine = portal::GetFuncParamsValue(paramsText, "CmdLine");
    std::string error;
    winsys::ProcessId pid =
        winsys::StartProcess(program, winsys::SplitCommandLine(cmdLine), winsys::ExtractFileDir(program), &error);
    if (pid <= 0) {
        orvix::WriteDebugLog("[" + error + "]");
        return -1;
    }
    return 1;
}

bool HasStartupRun(const std::string& folder, const std::string& name) {
    std::lock_guard<std::mutex> lock(StartupRecordMutex());
    winsys::IniFile ini(winsys::IncludeTrailingSlash(folder) + "Startup/appexc.ini");
    return winsys::Trim(ini.ReadString(name, "excTag", "")) == "1";
}

bool MarkStartupRun(const std::string& folder, const std::string& name, const std::string& tag) {
    std::lock_guard<std::mutex> lock(StartupRecordMutex());
    const std::string dir = winsys::IncludeTrailingSlash(folder) + "Startup";
    winsys::ForceDirectories(dir);
    winsys::IniFile ini(dir + "/appexc.ini");
    return ini.WriteString(name, "excTag", tag) && ini.WriteString(name, "excTime", winsys::LocalTimeText());
}

std::string ParentCmdParams() {
    std::string out;
    for (const auto& a : SafeShellArguments()) out += QuoteArgument(a) + " ";
    return out;
}

std::string ExpandParentCmdParams(const std::string& params) {
    if (winsys::FindText(params, "%ParentCMDParams%") == std::string::npos) return params;
    return portal::ReplaceStrCase(params, "%ParentCMDParams%", ParentCmdParams(), false);
}

std::string ExpandEntryPath(const std::string& folder, const std::string& entryPath) {
    std::string p = portal::ReplaceStrCase(entryPath, "%OrvixPath%", StartupInstallFolder(), false);
    p = portal::ReplaceStrCase(p, "%SysCorvanePath%", winsys::SystemDrive() + "\\Corvane\\", false);
    const bool rooted = (!p.empty() && (p[0] == '/' || p[0] == '\\')) || (p.size() >= 2 && p[1] == ':');
    return rooted ? p : winsys::IncludeTrailingSlash(folder) + p;
}

std::string FindStartupProgram(const std::string& storedPath) {
    std::string native = winsys::ToNativePath(storedPath);
    if (winsys::FileExists(native)) return native;
    if (storedPath.size() > 4 && winsys::SameText(storedPath.substr(storedPath.size() - 4), ".exe")) {
        native = winsys::ToNativePath(storedPath.substr(0, storedPath.size() - 4));
        if (winsys::FileExists(native)) return native;
    }
    return {};
}

bool IsStartupProgramAllowed(const std::string& nativePath) {
    if (winsys::IsPathInside(StartupInstallFolder(), nativePath)) return true;
    std::string allowed = basalt::GetSysConfigParam("StartupPrograms", "AllowedOutside", "");
    for (const auto& a : winsys::Split(allowed, '|', false)) {
        std::string p = winsys::ToNativePath(winsys::Trim(a));
        if (!p.empty() && p == nativePath) return true;
    }
    return false;
}

void PrepareDBBackupEntry(TAppExtInfo& info) {
    auto* request = basalt::GetMainFrameDataVO()->getObjectAs<portal::TResotrParams>(portal::kRestoreParamName);
    winsys::IniFile ini(StartupInstallFolder() + "OrvixDBBackup.ini");
    const std::string userPath = basalt::GetSubAppUserPath("01");
    const bool tavrin = orvix::ISRunAtTavrin();
    if (!request) {
        if (!AutoBackupEnabled()) return;
        info.runParams = kCloseBackupRun;
        info.runOccasion = kMomentMainFormClose;
        ini.WriteString("AutoBakUP", "AutoBakUPFile", StartupInstallFolder() + "AppComs/Main/AutoBackupConfig.ini");
        // The tool backs up the files listed here, and only those: the local
        // databases of the portal and of every sub-application.
        std::string files;
        for (const std::string& f : DeviceBackupDatabaseFiles()) files += (files.empty() ? "" : "|") + f;
        ini.WriteString("AutoBakUP", "DBFiles", files);
        return;
    }
    const std::string& kind = request->Kind;
    // Pending until the tool says how the restore went; the next start
    // tells a restore that was not made.
    if (kind == "2" || kind == "3") {
        ini.EraseSection(kRestoreResultSection);
        ini.WriteString(kRestoreResultSection, "File", request->RestoreFile);
        ini.WriteString(kRestoreResultSection, "Status", "pending");
    }
    // The tool replaces the files listed for the run, and only those: the
    // installation's databases the chosen backup holds.
    auto restoredFiles = [&request] {
        std::string files;
        for (const std::string& f : DatabaseFilesHeldBy(request->RestoreFile)) files += (files.empty() ? "" : "|") + f;
        return files;
    };
    if (kind == "1") {
        info.runParams = "CorvaneDBRestore";
    } else if (kind == "2") {
        info.runParams = "CorvaneDBRestoreOrvix20";
        info.runOccasion = kMomentMainFormClose;
        info.alwaysExc = true;
        info.runOnTavrin = true;
        ini.WriteString("Restore", "OrvixPortal20DBPath", request->RestoreFile);
        ini.WriteString("Restore", "OrvixPoratalPath30", userPath);
        ini.WriteString("Restore", "ExternalParams", request->Params);
        ini.WriteBool("Restore", "IsOnTavrin", tavrin);
        ini.WriteString("Restore", "DBFiles", restoredFiles());
    } else if (kind == "3") {
        info.runParams = "CorvaneDBRestoreSpecial";
        info.runOccasion = kMomentMainFormClose;
        ini.WriteString("autoBakup", "RestoreFileName", request->RestoreFile);
        ini.WriteString("autoBakup", "OrvixPoratalPath30", userPath);
        ini.WriteBool("autoBakup", "IsOnTavrin", tavrin);
        ini.WriteString("autoBakup", "DBFiles", restoredFiles());
    } else if (kind == "4") {
        info.runParams = "CorvaneDBBackupManual";
        info.runOccasion = kMomentMainFormClose;
        ini.WriteString("ManualBakup", "ManualBakUpFilePath", request->BackupFolder);
        ini.WriteString("ManualBakup", "ManualBakUpParams", request->Params);
        ini.WriteString("ManualBakup", "OrvixPoratalPath30", userPath);
        ini.WriteBool("ManualBakup", "IsOnTavrin", tavrin);
    }
}

std::string TakeUnfinishedRestoreNotice() {
    winsys::IniFile ini(StartupInstallFolder() + "OrvixDBBackup.ini");
    const std::string file = ini.ReadString(kRestoreResultSection, "File", "");
    if (file.empty()) return {};
    const std::string status = ini.ReadString(kRestoreResultSection, "Status", "");
    std::string why = winsys::Trim(ini.ReadString(kRestoreResultSection, "ResultMsg", ""));
    ini.EraseSection(kRestoreResultSection);
    if (status == "done") return {};
    if (why.empty()) why = "数据管理工具没有运行";
    return "上次关闭软件时的数据恢复没有完成，备份文件[" + winsys::ExtractFileName(winsys::ToNativePath(file)) +
           "]未恢复：" + why + "。\n现有数据保持不变，如需恢复请重新操作。";
}

void SetStartupSubAppDbSource(std::function<std::vector<TStartupSubAppDb>()> source) {
    StartupSubAppDbSource() = std::move(source);
}

std::string BuildRepairRestartText() {
    std::string text;
    for (const auto& a : SafeShellArguments()) text += " " + QuoteArgument(a);
    text = winsys::Trim(text);
    if (text.find("CZY_DM") == std::string::npos)
        text += " CZY_DM=" + basalt::GetUserInfoVO()->getStringParameter("CZY_DM", "");
    return winsys::Trim(text);
}

bool WriteRepairParamFile(const std::string& programPath) {
    const std::string file = winsys::ToNativePath(winsys::ChangeFileExt(programPath, "_Param.ini"));
    if (!winsys::ForceDirectories(winsys::ExtractFileDir(file))) return false;
    using Values = IniValues;
    IniSections sections;
    // Sections the tool keeps for itself stay as they are.
    winsys::IniFile old(file);
    for (const auto& s : old.ReadSections())
        if (!winsys::SameText(s, "dbcList") && !winsys::SameText(s, "SubApp") && !winsys::SameText(s, "OrvixPortal"))
            sections.emplace_back(s, old.ReadSectionValues(s));
    Values dbc, sub;
    std::vector<TStartupSubAppDb> apps;
    if (StartupSubAppDbSource()) apps = StartupSubAppDbSource()();
    else orvix::WriteDebugLog("RepaireSqliteDB: 子应用数据库连接信息未提供");
    for (const auto& a : apps) {
        if (a.dbConnFile.empty()) continue;
        std::string key = winsys::IncludeTrailingBackslash(a.folder) + a.dbConnFile;
        dbc.emplace_back(key, a.userFolder);
        sub.emplace_back(key, a.appCode);
    }
    sections.emplace_back("dbcList", dbc);
    sections.emplace_back("SubApp", sub);
    const std::string nsrsbh = winsys::IniFile(StartupInstallFolder() + "cookie.ini").ReadString("QYXX", "QYSBH", "");
    sections.emplace_back(
        "OrvixPortal",
        Values{{"Path", StartupInstallFolder()},
               {"CmdParam", ciphers::EncryptString(BuildRepairRestartText(), ciphers::LaunchTokenKey(), true,
                                                   ciphers::kb128, ciphers::cmECB)},
               {"Areacode", orvix::GetOrvixStaticParam("areaCode", "")},
               {"Nsrsbh", nsrsbh}});
    return WriteIniInOnePiece(file, sections);
}

void SetStartupAgencySource(std::function<bool(bool personal, TStartupAgency& agency)> source) {
    StartupAgencySource() = std::move(source);
}

bool WriteFenrowTransferCfg(const std::string& programPath) {
    const std::string stored = winsys::ChangeFileExt(programPath, "Cfg.ini");
    const std::string file = winsys::ToNativePath(stored);
    if (!winsys::FileExists(file)) {
        orvix::WriteDebugLog("文件未找到[" + stored + "],请检查.");
        return false;
    }
    winsys::IniFile ini(file);
    std::string products = basalt::GetMainFrameDataVO()->getStringParameter("DLCS_UpdateProduct", "");
    for (const auto& item : SplitStartupList(products)) {
        size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        ini.WriteString("Version", item.substr(0, eq), item.substr(eq + 1));
    }
    const std::string edition = basalt::GetAppVerTypeCode();
    ini.WriteString("Environment", "Istavrin", orvix::ISRunAtTavrin() ? "1" : "0");
    if (edition == "10") ini.WriteString("Environment", "AgencyType", "0");
    else if (edition == "50") ini.WriteString("Environment", "AgencyType", "1");
    else if (edition == "100") ini.WriteString("Environment", "AgencyType", "2");
    int count = 0;
    if (edition == "10") {
        count = 1;
    } else if (edition == "50" || edition == "100") {
        // Edition 50: the individual agent, with its mobile number; 100: the
        // agency institution.
        TStartupAgency agency;
        const auto& source = StartupAgencySource();
        if (source && source(edition == "50", agency)) {
            if (edition == "50") ini.WriteString("Environment", "Mobile", agency.mobile);
            count = agency.companyCount;
        } else {
            orvix::WriteDebugLog("FENROWTransfer: 公司管理服务未提供代理信息");
        }
    }
    ini.WriteString("Environment", "RootPath", StartupInstallFolder());
    ini.WriteInteger("Environment", "CompanyCount", count);
    portal::TDataVO* company = basalt::GetCompanyInfoVO();
    ini.WriteString("Environment", "nsrsbh", company->getStringParameter("QYSBH", ""));
    ini.WriteString("Environment", "qymc", company->getStringParameter("QYMC", ""));
    return true;
}

}  // namespace harrowport
