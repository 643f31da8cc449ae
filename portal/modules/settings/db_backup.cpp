// Exit backup of local databases: choosing the applications, checking the
// source and the free space, the checked copy and the archive written to a
// temporary beside the target and renamed over it.
#include "portal/modules/settings/db_backup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/db_mysql.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/log.h"
#include "platform/basalt/runtime.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/temp_files.h"
#include "platform/winsys/text.h"

namespace keelhub {

namespace {

// Copies an application's first configured database into an archive in three steps: SQLite writes
// a copy to one temporary, libzip packs that copy into a second, and a rename puts the second in
// the target's place. RunExitBackup repeats this for each application that asks for it and gathers
// the failures. Both temporaries lie in the target's folder, which keeps the rename inside one
// file system, and their destructors remove them on each early return. The free-space query and
// the progress hook are shared by the whole process; g_backupMutex guards them, and callers copy
// them out before calling.
std::mutex g_backupMutex;
std::function<int64_t(const std::string&)> g_diskFree;
std::function<void(double)> g_progress;

const char kCrLf[] = "\r\n";

// Climbs from the folder to the nearest ancestor that exists, because statvfs fails on a missing
// path. With only /data present, "/data/a/b" is measured at /data.
int64_t StatvfsFree(const std::string& folder) {
    std::filesystem::path p(folder);
    std::error_code ec;
    while (!p.empty() && !std::filesystem::exists(p, ec)) {
        auto parent = p.parent_path();
        // The root is its own parent, so without this test the loop would not end there. A
        // relative name with no existing part ends as an empty path instead and gives 0.
        if (parent == p) break;
        p = parent;
    }
    struct statvfs st {};
    if (p.empty() || statvfs(p.c_str(), &st) != 0) return 0;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize: 1000 blocks of 4096
    // bytes give 4096000. Both sides are widened before the multiplication so that large disks do
    // not overflow.
    return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

// The hook is copied under the lock and called after it is released, so a hook that calls
// SetBackupProgressHook does not deadlock on the mutex.
void Progress(zip_t*, double share, void*) {
    std::function<void(double)> hook;
    {
        std::lock_guard<std::mutex> lock(g_backupMutex);
        hook = g_progress;
    }
    if (hook) hook(share);
}

// Forces the file's data to disk before the rename; otherwise a power cut could leave the target
// name on an archive whose contents were not yet written.
bool SyncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Flushes the directory entry, which makes the rename itself durable. Failure is ignored, since
// the archive is already in place by then.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A temporary beside the target that is removed unless released.
class Temporary {
public:
    explicit Temporary(const std::string& target) {
        // Only the name is kept: libzip and SQLite open the file by path. An empty path means that
        // creation failed, and users of the class must test for it.
        int fd = winsys::CreateTemporaryBeside(target, path_);
        if (fd >= 0) ::close(fd);
        else path_.clear();
    }
    ~Temporary() {
        if (!path_.empty()) {
            std::error_code ec;
            std::filesystem::remove(path_, ec);
        }
    }
    const std::string& path() const { return path_; }
    void Release() { path_.clear(); }

private:
    std::string path_;
};

// Zips one file under entryName into the target by way of a temporary
// renamed over it.
bool WriteArchive(const std::string& file, const std::string& entryName, const std::string& target,
                  std::string& error) {
    Temporary tmp(target);
    if (tmp.path().empty()) {
        error = "无法在目标目录创建临时文件";
        return false;
    }
    int zerr = 0;
    // The temporary already exists as an empty file, so ZIP_TRUNCATE tells libzip to start a new
    // archive instead of reading an old one.
    zip_t* z = zip_open(tmp.path().c_str(), ZIP_TRUNCATE, &zerr);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, zerr);
        error = zip_error_strerror(&e);
        zip_error_fini(&e);
        return false;
    }
    zip_source_t* src = zip_source_file(z, file.c_str(), 0, -1);
    if (!src || zip_file_add(z, entryName.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        // zip_file_add takes the source over only when it succeeds, so after a failure it has to
        // be freed here. The error text is read before zip_discard frees the archive.
        if (src) zip_source_free(src);
        error = zip_strerror(z);
        zip_discard(z);
        return false;
    }
    zip_register_progress_callback_with_state(z, 0.0, Progress, nullptr, nullptr);
    // libzip reads the source and writes the archive here, not in zip_file_add, so the input must
    // still exist and a full disk shows up at this point. A failed close leaves the archive open,
    // hence the discard.
    if (zip_close(z) != 0) {
        error = zip_strerror(z);
        zip_discard(z);
        return false;
    }
    if (!SyncFile(tmp.path()) || std::rename(tmp.path().c_str(), target.c_str()) != 0) {
        error = std::string("无法写入备份文件：") + std::strerror(errno);
        return false;
    }
    // After the rename the temporary name no longer belongs to this object, so the destructor must
    // not remove it.
    tmp.Release();
    SyncFolder(winsys::ExtractFileDir(target));
    return true;
}

bool IsLocalFileKind(const std::string& kind) {
    // The SQLite file plays the role the local Access file had.
    return kind == "MSACCESS" || kind == "SQLITE3" || kind == "SQLITE";
}

}  // namespace

std::string ExitBackupFileName(const std::string& code, const std::string& connectionName) {
    return "Backup_" + code + "_" + connectionName + "_" + kExitBackupStamp + ".bak";
}

int64_t MDiskFree(const std::string& folder) {
    std::function<int64_t(const std::string&)> q;
    {
        std::lock_guard<std::mutex> lock(g_backupMutex);
        q = g_diskFree;
    }
    return q ? q(folder) : StatvfsFree(folder);
}

void SetDiskFreeQuery(std::function<int64_t(const std::string& folder)> query) {
    std::lock_guard<std::mutex> lock(g_backupMutex);
    g_diskFree = std::move(query);
}

void SetBackupProgressHook(std::function<void(double share)> hook) {
    std::lock_guard<std::mutex> lock(g_backupMutex);
    g_progress = std::move(hook);
}

BackupOutcome BackupSubAppDBFile(const std::string& code, const std::string& folder, std::string& message) {
    message.clear();
    std::vector<std::string> names, captions, kinds, paths;
    std::string msg;
    if (!basalt::GetADOConNamePath(code, names, captions, kinds, paths, msg) || names.empty())
        return BackupOutcome::Skipped;
    std::string dir = winsys::IncludeTrailingSlash(winsys::ToNativePath(winsys::Trim(folder)));
    std::string target = dir + ExitBackupFileName(code, names[0]);
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) ::chmod(target.c_str(), st.st_mode | S_IWUSR);
    if (basalt::IsServerDBKind(kinds[0])) {
        message = ServerDatabasesNotice({code});
        return BackupOutcome::Skipped;
    }
    if (!IsLocalFileKind(kinds[0])) return BackupOutcome::Skipped;
    std::string source = winsys::ToNativePath(paths[0]);
    std::error_code ec;
    if (source.empty() || !std::filesystem::is_regular_file(source, ec)) {
        message = std::string("[70021001]") + kCrLf + "数据源文件不存在！";
        return BackupOutcome::Failed;
    }
    auto size = static_cast<int64_t>(std::filesystem::file_size(source, ec));
    // Strictly greater: a database of 1000 bytes with exactly 1000 bytes free is refused.
    if (!(MDiskFree(dir) > size)) {
        message = std::string("[70021002]") + kCrLf + "目标磁盘空间不足！";
        return BackupOutcome::Failed;
    }
    std::string error;
    // The copy is taken through SQLite, so a database being written is
    // copied consistently; it is zipped under the database's own name.
    Temporary copy(target);
    // The steps run left to right and stop at the first failure, leaving its cause in error. The
    // copy lives until the function returns, because WriteArchive reads it.
    bool ok = !copy.path().empty() && basalt::BackupDatabaseFile(source, copy.path(), error) &&
              WriteArchive(copy.path(), winsys::ExtractFileName(source), target, error);
    if (!ok) {
        message = std::string("[70021003]") + kCrLf + "文件复制出错！";
        if (!error.empty()) message += kCrLf + error;
        return BackupOutcome::Failed;
    }
    return BackupOutcome::Written;
}

std::string ServerDatabasesNotice(const std::vector<std::string>& codes) {
    std::string captions;
    for (const auto& code : codes) {
        std::vector<std::string> names, caps, kinds, paths;
        std::string msg;
        // An application whose connections cannot be read adds nothing to the notice and does not
        // stop the others.
        if (!basalt::GetADOConNamePath(code, names, caps, kinds, paths, msg)) continue;
        for (size_t i = 0; i < kinds.size(); ++i)
            if (basalt::IsServerDBKind(kinds[i]))
                captions += "[" + (caps[i].empty() ? names[i] : caps[i]) + "]";
    }
    if (captions.empty()) return {};
    return captions + "保存在数据库服务器上，由服务器自行备份和恢复；本程序只备份和恢复本机的数据库文件。";
}

bool OnlyServerDatabases(const std::string& code) {
    std::vector<std::string> names, caps, kinds, paths;
    std::string msg;
    // No connections counts as false; otherwise the loop below would pass over nothing and report
    // an empty application as server-only.
    if (!basalt::GetADOConNamePath(code, names, caps, kinds, paths, msg) || kinds.empty()) return false;
    for (const auto& k : kinds)
        if (!basalt::IsServerDBKind(k)) return false;
    return true;
}

bool IsExitBackupWanted(const std::string& code) {
    std::string mode = basalt::GetSubAppSysConfigParam(code, "individuation", "UseAutoBackupLocalDB", "");
    std::string wanted = basalt::GetSubAppUserConfigParam(code, "DBBackup", "AutoDBBackup", "0");
    if (mode == "1") return wanted == "1";
    if (mode == "2") return wanted == "1" || wanted.empty();
    return false;
}

int RunExitBackup(std::string& message) {
    message.clear();
    basalt::WriteDebugLog("正在进行数据备份操作，请稍候...");
    std::vector<std::string> codes = basalt::GetALLSubAppCodeList();
    if (auto* main = basalt::GetMainFrameInfo()) codes.push_back(main->appCode);
    // The clerk who closed the program sees why it has not gone yet; the
    // status closes on every way out, an exception's included.
    struct Splash {
        bool shown = false;
        // Shown at the first application that wants a backup, so a run with none to do displays
        // nothing; later calls do nothing.
        void Show() {
            if (shown) return;
            basalt::SplashStatus("正在进行数据备份操作，请稍候...");
            shown = true;
        }
        ~Splash() {
            if (shown) basalt::CloseSplash();
        }
    } splash;
    int result = 0;
    for (const auto& code : codes) {
        if (!IsExitBackupWanted(code)) continue;
        splash.Show();
        std::string folder = basalt::GetSubAppUserConfigParam(code, "DBBackup", "AutoDBBackupPath", "C:\\Corvane\\");
        winsys::ForceDirectories(winsys::ToNativePath(folder));
        std::string msg;
        const BackupOutcome outcome = BackupSubAppDBFile(code, folder, msg);
        // The user was told when the backup was set up; the log keeps why.
        if (outcome == BackupOutcome::Skipped && !msg.empty()) basalt::WriteDebugLog(msg);
        if (outcome == BackupOutcome::Failed) {
            // Once set, -1 stays, whatever the later applications return.
            result = -1;
            std::string line = "数据自动备份失败：" + msg;
            basalt::Error("0", line);
            if (!message.empty()) message += kCrLf;
            message += line;
        }
    }
    return result;
}

}  // namespace keelhub
