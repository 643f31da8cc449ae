// The device data backup through the shipped data-management tool.
#include "portal/shell/upkeep/device_data_backup.h"

#include <zip.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <set>

#include "contracts/values/func_params.h"
#include "platform/basalt/db.h"
#include "platform/basalt/db_mysql.h"
#include "platform/basalt/frame.h"
#include "platform/orvixlib/orvix_gather.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "portal/shell/pubroutines/shell_log.h"

namespace harrowport {

namespace {

std::string Stamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return buf;
}

int Fail(std::string& params, const std::string& why) {
    params = portal::SetFuncParamsValue(params, "ResultMsg", why);
    LogDebugText("OrvixDataBackup: " + why);
    return -1;
}

}  // namespace

std::vector<std::string> DeviceBackupDatabaseFiles() {
    std::vector<std::string> codes = basalt::GetALLSubAppCodeList();
    if (const basalt::SubAppInfo* frame = basalt::GetMainFrameInfo()) codes.insert(codes.begin(), frame->appCode);
    std::vector<std::string> files;
    std::set<std::string> seen;
    for (const std::string& code : codes) {
        std::vector<std::string> names, captions, kinds, paths;
        std::string message;
        if (code.empty() || !basalt::GetADOConNamePath(code, names, captions, kinds, paths, message)) continue;
        for (size_t i = 0; i < paths.size(); ++i) {
            if (i < kinds.size() && basalt::IsServerDBKind(kinds[i])) continue;
            const std::string file = winsys::ToNativePath(paths[i]);
            if (!file.empty() && winsys::FileExists(file) && seen.insert(file).second) files.push_back(file);
        }
    }
    return files;
}

std::vector<std::string> DatabaseFilesHeldBy(const std::string& archive) {
    int zerr = 0;
    zip_t* z = zip_open(winsys::ToNativePath(archive).c_str(), ZIP_RDONLY, &zerr);
    if (!z) return {};
    std::set<std::string> names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        if (const char* name = zip_get_name(z, static_cast<zip_uint64_t>(i), 0)) names.insert(name);
    zip_discard(z);
    std::vector<std::string> files;
    for (const std::string& f : DeviceBackupDatabaseFiles())
        if (names.count(winsys::ExtractFileName(f))) files.push_back(f);
    return files;
}

std::string DeviceBackupFolder() {
    const std::string configured =
        winsys::Trim(winsys::IniFile(winsys::ToNativePath(orvix::GetAppPath() + "AppComs/Main/AutoBackupConfig.ini"))
                         .ReadString("autoBakup", "BackupPath", ""));
    return winsys::IncludeTrailingSlash(
        winsys::ToNativePath(configured.empty() ? orvix::GetAppPath() + "DataBackup" : configured));
}

int OrvixDataBackup(int mode, std::string& params, const std::function<void()>& pump) {
    if (mode != 1) return Fail(params, "此处只提供数据备份。");
    const std::string program = winsys::ToNativePath(orvix::GetAppPath() + "drovemere");
    if (!winsys::FileExists(program)) return Fail(params, "数据管理工具未安装：" + program);
    const std::vector<std::string> files = DeviceBackupDatabaseFiles();
    if (files.empty()) return Fail(params, "没有要备份的数据库文件。");
    const std::string folder = DeviceBackupFolder();
    if (!winsys::ForceDirectories(folder)) return Fail(params, "备份目录无法创建：" + folder);
    // Each database is copied through its own connection's backup first, so
    // that the tool archives a whole state even while the program runs; each
    // copy keeps its file name (the restore finds its place by that name).
    namespace fs = std::filesystem;
    const std::string stage =
        winsys::ToNativePath(orvix::GetAppPath() + "Temp/DeviceBackup_" + std::to_string(::getpid()) + "/");
    std::error_code ec;
    fs::remove_all(stage, ec);
    if (!winsys::ForceDirectories(stage)) return Fail(params, "临时目录无法创建：" + stage);
    ::chmod(stage.c_str(), 0700);
    struct StageGone {
        std::string dir;
        ~StageGone() {
            std::error_code e;
            fs::remove_all(dir, e);
        }
    } gone{stage};
    std::string list;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string dir = stage + std::to_string(i) + "/";
        const std::string copy = dir + winsys::ExtractFileName(files[i]);
        std::string why;
        if (!winsys::ForceDirectories(dir) || !basalt::BackupDatabaseFile(files[i], copy, why))
            return Fail(params, "数据库[" + winsys::ExtractFileName(files[i]) + "]无法复制：" + why);
        list += (list.empty() ? "" : "|") + copy;
    }
    const std::string name = "Backup_ALL_ALLDBFILE_" + Stamp() + ".dat";
    winsys::IniFile ini(winsys::ToNativePath(orvix::GetAppPath() + "OrvixDBBackup.ini"));
    if (!ini.WriteString("ManualBakup", "ManualBakUpFilePath", folder) ||
        !ini.WriteString("ManualBakup", "ManualBakUpParams", "ALL_ALLDBFILE") ||
        !ini.WriteString("ManualBakup", "ManualBakUpFileName", name) ||
        !ini.WriteBool("ManualBakup", "IsOnTavrin", orvix::ISRunAtTavrin()) ||
        !ini.WriteString("ManualBakup", "DBFiles", list))
        return Fail(params, "无法写入备份参数文件[OrvixDBBackup.ini]");
    std::string error;
    const winsys::ProcessId pid =
        winsys::StartProcess(program, {"CorvaneDBBackupManual"}, winsys::ToNativePath(orvix::GetAppPath()), &error);
    if (pid <= 0) return Fail(params, "无法启动数据管理工具：" + error);
    int code = -1;
    while (winsys::WaitProcess(pid, 100, &code) == winsys::WaitStatus::Timeout)
        if (pump) pump();
    const std::string archive = folder + name;
    if (code != 0 || !winsys::FileExists(archive))
        return Fail(params, "数据管理工具未能完成备份（返回码" + std::to_string(code) + "）。");
    params = portal::SetFuncParamsValue(params, "BackupFile", archive);
    LogDebugText("OrvixDataBackup: 已备份到 " + archive);
    return 0;
}

}  // namespace harrowport
