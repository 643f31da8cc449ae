// Restore requests, restore file acceptance and the manual backup run.
#include "portal/modules/settings/restore_request.h"

#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>

#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/db_mysql.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/temp_files.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "contracts/values/data_vo.h"

namespace keelhub {

std::unique_ptr<TResotrParams> MakeRestoreRequest(const std::string& fullPath) {
    auto r = std::make_unique<TResotrParams>();
    r->RestoreFile = fullPath;
    if (fullPath.find("02_MainAppCon") != std::string::npos) {
        r->Kind = "2";
        r->Params = portal::SetParamListValue(portal::SetParamListValue("", "ConnectName", "02_MainAppCon"), "AppCode", "01");
    } else {
        r->Kind = "3";
    }
    return r;
}

void StoreRestoreRequest(std::unique_ptr<TResotrParams> request) {
    static std::mutex m;
    static std::unique_ptr<TResotrParams>* kept = new std::unique_ptr<TResotrParams>();
    std::lock_guard<std::mutex> lock(m);
    basalt::GetMainFrameDataVO()->setObjectParameter(kRestoreParamName, request.get());
    *kept = std::move(request);
}

namespace {

std::string UpperExt(const std::string& name) {
    auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : winsys::AsciiUpper(name.substr(dot));
}

bool Starts(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

bool AcceptRestoreFile(const RestoreChoice& c, const std::string& fullPath) {
    std::string name = winsys::ExtractFileName(fullPath);
    std::string ext = UpperExt(name);
    std::string prefix;
    if (!c.dbPath.empty()) prefix = winsys::ChangeFileExt(winsys::ExtractFileName(c.dbPath), "_" + c.systemCode + "_");
    auto parts = winsys::Split(name, '_', true);
    auto part = [&](size_t i) { return i <= parts.size() ? parts[i - 1] : std::string(); };
    std::string fileCode = part(2);
    std::string conn3 = part(3), conn34 = part(3) + "_" + part(4);
    if (fileCode == c.systemCode && ext == ".BAK") {
        if (static_cast<int>(c.connNames.size()) < c.connIndex) return true;
        if (c.connIndex >= 1) {
            const std::string& n = c.connNames[static_cast<size_t>(c.connIndex - 1)];
            if (conn3 == n || conn34 == n) return true;
        }
    }
    if (Starts(name, "Backup_ALL_ALLDBFILE_") && ext == ".DAT" && c.systemCode == "ALL") return true;
    if (Starts(name, "Backup_" + c.systemCode + "_ALL_") && ext == ".DAT") return true;
    if (!prefix.empty() && Starts(name, prefix) && ext == ".DAT" && c.systemCode != c.baseCode) return true;
    if (Starts(name, "Backup_ALL_ALLDBFILE_") && ext == ".BAK" && c.systemCode == "ALL") return true;
    if (Starts(name, "Backup_02_MainAppCon_") && ext == ".BAK" && c.systemCode == c.baseCode) return true;
    return false;
}

namespace {

struct RestoreTarget {
    std::string path;
    std::string caption;
};

// The configured database files of the systems a restore is for, by file
// name (the name a backup gives the file's entry).
std::map<std::string, RestoreTarget> RestoreTargets(const std::string& systemCode, const std::string& baseCode) {
    std::vector<std::string> codes =
        systemCode == "ALL" ? basalt::GetALLSubAppCodeList() : std::vector<std::string>{systemCode};
    if (systemCode == "ALL" && !baseCode.empty()) codes.push_back(baseCode);
    std::map<std::string, RestoreTarget> targets;
    for (const auto& code : codes) {
        std::vector<std::string> names, captions, kinds, paths;
        std::string msg;
        if (!basalt::GetADOConNamePath(code, names, captions, kinds, paths, msg)) continue;
        // A server's data source is a host, no file a backup could replace.
        for (size_t i = 0; i < paths.size(); ++i)
            if (!paths[i].empty() && !basalt::IsServerDBKind(kinds[i]))
                targets.emplace(winsys::ExtractFileName(winsys::ToNativePath(paths[i])),
                                RestoreTarget{paths[i], i < captions.size() ? captions[i] : names[i]});
    }
    return targets;
}

// The most a database entry of a backup may really hold; what an entry
// declares is not trusted.
constexpr int64_t kRestoreEntryLimit = int64_t(8) << 30;

// Copies the entry into the descriptor; false when it does not read whole
// or holds more than the limit.
bool CopyZipEntryToFile(zip_t* z, zip_uint64_t index, int fd) {
    zip_file_t* f = zip_fopen_index(z, index, 0);
    if (!f) return false;
    bool ok = true;
    int64_t total = 0;
    char buffer[65536];
    for (;;) {
        zip_int64_t n = zip_fread(f, buffer, sizeof buffer);
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        total += n;
        if (total > kRestoreEntryLimit) {
            ok = false;
            break;
        }
        for (zip_int64_t done = 0; ok && done < n;) {
            ssize_t w = ::write(fd, buffer + done, static_cast<size_t>(n - done));
            if (w > 0) done += w;
            else if (w < 0 && errno == EINTR) continue;
            else ok = false;
        }
        if (!ok) break;
    }
    zip_fclose(f);
    return ok;
}

}  // namespace

bool CheckRestoreKeys(const std::string& systemCode, const std::string& baseCode, const std::string& backupFile,
                      std::string& message) {
    message.clear();
    const auto targets = RestoreTargets(systemCode, baseCode);
    int zerr = 0;
    zip_t* z = zip_open(winsys::ToNativePath(backupFile).c_str(), ZIP_RDONLY, &zerr);
    if (!z) {
        message = "备份文件无法读取：" + backupFile;
        return false;
    }
    bool ok = true;
    for (zip_int64_t i = 0; ok && i < zip_get_num_entries(z, 0); ++i) {
        const char* entry = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
        auto target = entry ? targets.find(entry) : targets.end();
        if (target == targets.end()) continue;
        // The copy is judged in a private file beside the live database.
        std::string copy;
        int fd = winsys::CreateTemporaryBeside(winsys::ToNativePath(target->second.path), copy);
        if (fd < 0) {
            message = "无法检查备份文件中的数据库[" + target->first + "]：临时文件无法创建";
            ok = false;
            break;
        }
        const bool copied = CopyZipEntryToFile(z, static_cast<zip_uint64_t>(i), fd);
        ::close(fd);
        std::string why;
        if (!copied) {
            message = "备份文件中的数据库[" + target->first + "]无法读取";
            ok = false;
        } else if (!basalt::CopyOpensWithConnectionKey(target->second.path, copy, why)) {
            message = "备份文件中的数据库[" + target->first +
                      "]不能用本安装的密钥打开（可能是另一安装的备份），不能恢复；现有数据保持不变。";
            ok = false;
        }
        std::remove(copy.c_str());
    }
    zip_discard(z);
    return ok;
}

bool RestorableDatabases(const std::string& systemCode, const std::string& baseCode, const std::string& backupFile,
                         std::vector<std::string>& databases, std::string& message) {
    databases.clear();
    message.clear();
    const auto targets = RestoreTargets(systemCode, baseCode);
    int zerr = 0;
    zip_t* z = zip_open(winsys::ToNativePath(backupFile).c_str(), ZIP_RDONLY, &zerr);
    if (!z) {
        message = "所选文件不是可读的备份文件：" + winsys::ExtractFileName(backupFile);
        return false;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        const char* entry = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
        auto target = entry ? targets.find(entry) : targets.end();
        if (target != targets.end())
            databases.push_back(target->second.caption + "（" + winsys::ToNativePath(target->second.path) + "）");
    }
    zip_discard(z);
    if (databases.empty())
        message = "所选备份文件[" + winsys::ExtractFileName(backupFile) +
                  "]中没有所选系统的数据库，无法恢复。请选择该系统的备份文件。";
    return !databases.empty();
}

std::string BackupTimeOfFile(const std::string& fileName) {
    const std::string none = " ——";
    std::string name = winsys::ExtractFileName(fileName);
    auto us = name.rfind('_');
    if (us == std::string::npos) return none;
    auto dot = name.find('.', us);
    if (dot == std::string::npos) return none;
    std::string d = name.substr(us + 1, dot - us - 1);
    if (d.size() != 14 || d.find_first_not_of("0123456789") != std::string::npos) return none;
    int y = std::stoi(d.substr(0, 4)), mo = std::stoi(d.substr(4, 2)), day = std::stoi(d.substr(6, 2));
    int h = std::stoi(d.substr(8, 2)), mi = std::stoi(d.substr(10, 2)), s = std::stoi(d.substr(12, 2));
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (y < 1 || mo < 1 || mo > 12 || day < 1 || day > kDays[mo - 1] + (mo == 2 && leap) || h > 23 || mi > 59 || s > 59)
        return none;
    return d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) + " " + d.substr(8, 2) + ":" + d.substr(10, 2) +
           ":" + d.substr(12, 2);
}

namespace {

// What the tool is told to back up: "<system>_<connection>" for the whole
// system, else "<system>_ALL".
std::string ManualBackupParams(const std::string& systemCode, const std::string& connName) {
    return systemCode == "ALL" ? systemCode + "_" + connName : systemCode + "_ALL";
}

}  // namespace

std::string ManualBackupFileName(const std::string& systemCode, const std::string& connName) {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    return "Backup_" + ManualBackupParams(systemCode, connName) + "_" + buf + ".dat";
}

int RunManualBackup(const std::string& systemCode, const std::string& connName, const std::string& folder,
                    const std::string& fileName, const std::vector<std::string>& dbFiles, std::string& message,
                    const std::function<void()>& pump) {
    message.clear();
    const std::string params = ManualBackupParams(systemCode, connName);
    std::string files;
    for (auto& f : dbFiles) files += (files.empty() ? "" : "|") + f;
    winsys::IniFile ini(basalt::GetAppPath() + "OrvixDBBackup.ini");
    bool ok = ini.WriteString("ManualBakup", "ManualBakUpFilePath", folder) &&
              ini.WriteString("ManualBakup", "ManualBakUpParams", params) &&
              ini.WriteString("ManualBakup", "ManualBakUpFileName", fileName) &&
              ini.WriteString("ManualBakup", "OrvixPoratalPath30", basalt::GetSubAppUserPath("01")) &&
              ini.WriteBool("ManualBakup", "IsOnTavrin", basalt::IsRunAtTavrin4()) &&
              ini.WriteString("ManualBakup", "DBFiles", files) && ini.WriteString("ManualBakup", "ResultMsg", "");
    if (!ok) {
        message = "无法写入备份参数文件[OrvixDBBackup.ini]";
        return -1;
    }
    std::string program = basalt::GetAppPath() + "drovemere";
    std::string error;
    auto pid = winsys::StartProcess(program, {"CorvaneDBBackupManual"}, basalt::GetAppPath(), &error);
    if (pid < 0) {
        message = "无法启动数据管理工具：" + error;
        return -1;
    }
    int code = -1;
    while (winsys::WaitProcess(pid, 100, &code) == winsys::WaitStatus::Timeout)
        if (pump) pump();
    if (code != 0) {
        message = winsys::Trim(winsys::IniFile(ini.FileName()).ReadString("ManualBakup", "ResultMsg", ""));
        if (message.empty()) message = "数据管理工具返回" + std::to_string(code);
    }
    return code;
}

}  // namespace keelhub
