// Upcrane's run: the edition upgrade of an installation.
#include "tools/upgrade/upgrade_run.h"

#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "contracts/values/func_params.h"
#include "platform/quorlin/quorlin_api.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "tools/upgrade/file_services.h"
#include "tools/upgrade/hot_collect.h"
#include "tools/upgrade/sqlite_layer.h"
#include "tools/upgrade/upgrade_log.h"

namespace fs = std::filesystem;

namespace upcrane {
namespace {

constexpr char kShellProgram[] = "Harrowport";
constexpr char kDefaultProductCode[] = "03350100030000";
constexpr size_t kDeviceBufferBytes = 1 << 20;

std::string Fmt(const std::string& pattern, const std::string& value) {
    std::string out = pattern;
    auto at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, value);
    return out;
}

// The installation's static configuration.
std::string StaticFile(const std::string& root) { return winsys::ToNativePath(root + "AppComs\\Main\\OrvixStatic.cfg"); }
std::string StaticValue(const std::string& root, const char* key) {
    return winsys::IniFile(StaticFile(root)).ReadString("StaticInfo", key, "");
}


std::string NewPersonId() {
    unsigned char bytes[16];
    if (RAND_bytes(bytes, sizeof bytes) != 1) return {};
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static const char* hex = "0123456789ABCDEF";
    std::string id;
    for (unsigned char b : bytes) {
        id += hex[b >> 4];
        id += hex[b & 15];
    }
    return id.substr(0, 30);
}

// Copies a file over another by way of a file beside the target renamed over
// it, so the target is either the old file or the whole new one.
bool ReplaceFile(const std::string& from, const std::string& to, std::string& error) {
    std::string temp = to + ".part";
    std::error_code ec;
    fs::copy_file(from, temp, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(temp, to, ec);
    if (ec) {
        error = ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// The device's user-data folder for the installation's product; empty when
// it cannot be had (reported).
std::string UserDataFolder(const UpgradeContext& ctx) {
    if (!fs::exists(StaticFile(ctx.root))) {
        ctx.reporter->Report(Fmt("获取产品编码失败，门户配置文件%s不存在。", StaticFile(ctx.root)));
        return {};
    }
    std::string product = StaticValue(ctx.root, "AppNo");
    if (product.empty()) {
        ctx.log->WriteLog("门户配置文件中产品编码不存在，返回默认的门户产品编码。");
        product = kDefaultProductCode;
    }
    std::string folder;
    if (!ctx.device || ctx.device->GetUserDataPath(product, folder) != 0) return {};
    if (folder.empty()) {
        ctx.reporter->Report(Fmt("Tavrin开放区路径返回值【%s】异常。", folder));
        return {};
    }
    if (!fs::is_directory(folder)) {
        ctx.reporter->Report(Fmt("Tavrin开放区路径【%s】不存在。", folder));
        return {};
    }
    if (folder.back() != '/') folder += '/';
    return folder;
}

// The device's own folder: the one that holds its "Tavrin" folder, above the
// user-data folder.
std::string DeviceRootOf(const std::string& userData) {
    fs::path p = fs::path(userData).lexically_normal();
    for (fs::path cur = p; cur.has_parent_path() && cur != cur.root_path(); cur = cur.parent_path()) {
        if (winsys::AsciiUpper(cur.filename().string()) == "TAVRIN") return cur.parent_path().string() + "/";
    }
    return {};
}

struct DeviceResult {
    bool ok = false;
    std::string userData;
    std::string deviceRoot;
};

// Prepares the device: its configuration replaced by the shipped one and its
// application package repacked with the shipped static configuration. The
// package is unpacked and checked before anything on the device changes.
DeviceResult PrepareDevice(const UpgradeContext& ctx) {
    DeviceResult out;
    auto fail = [&](const std::string& text) {
        ctx.reporter->Report(text + "，退出修正。");
        return out;
    };
    ctx.log->WriteLog("当前环境运行于Tavrin。");
    std::string version;
    int rc = ctx.device ? ctx.device->GetVersion(version) : -1;
    if (rc != 0) return fail(Fmt("获取Tavrin版本信息失败：%s", version));
    if (version.compare(0, 3, "6.1") != 0) return fail(Fmt("Tavrin版本【%s】非6.1", version));
    out.userData = UserDataFolder(ctx);
    if (out.userData.empty()) return out;
    std::string dev = DeviceRootOf(out.userData);
    if (dev.empty()) {
        ctx.reporter->Report(Fmt("Tavrin开放区路径返回值【%s】异常。", out.userData));
        return out;
    }
    std::string markFile = winsys::ToNativePath(dev + "Tavrin\\UserData\\UserConfig.ini");
    if (fs::exists(markFile) && ::access(markFile.c_str(), R_OK) != 0) return fail("读取执行标记异常。");
    if (winsys::IniFile(markFile).ReadString("DKDJ", "Upcrane", "") == "1") {
        ctx.reporter->Report("该Tavrin已执行过多企业升级。");
        return out;
    }
    std::string own = winsys::ToNativePath(dev + "TAVRINDATA\\OWN") + "/";
    std::string package = own + "vadiz.ezp";
    std::string shippedStatic = ctx.programFolder + "OrvixStatic.cfg";
    if (!fs::is_regular_file(package)) return fail(Fmt("压缩文件【%s】不存在", package));
    if (!fs::is_regular_file(shippedStatic)) return fail(Fmt("文件【%s】不存在", ".\\AppComs\\Main\\OrvixStatic.cfg"));
    for (const char* name : {"tavrincfg.dat", "tavrincfg.md5"})
        if (!fs::is_regular_file(ctx.programFolder + name))
            return fail(Fmt(std::string("升级配置文件") + name + "失败：%s", "文件不存在"));
    // A package whose recorded digest does not match is damaged.
    std::string recorded;
    if (winsys::ReadFileBytes(own + "vadiz.md5", recorded) && !recorded.empty() &&
        winsys::AsciiUpper(winsys::Trim(recorded)) != Md5FileHex(package))
        return fail(Fmt("压缩文件【%s】与其摘要不符", package));

    std::string work = ctx.programFolder + "vadiz";
    std::string workArchive = ctx.programFolder + "vadiz.ezp";
    struct Cleanup {
        std::string folder, archive;
        ~Cleanup() {
            std::error_code ec;
            fs::remove(archive, ec);
            fs::remove_all(folder, ec);
        }
    } cleanup{work, workArchive};
    {
        std::error_code ec;
        fs::remove_all(work, ec);
    }
    std::string error;
    if (!ExtractCompressFile(package, work, error, ctx.pump))
        return fail("解压文件【" + package + "】到硬盘失败：" + error);

    // The device changes only from here on.
    if (!ReplaceFile(ctx.programFolder + "tavrincfg.dat", own + "tavrincfg.dat", error))
        return fail(Fmt("升级配置文件tavrincfg.dat失败：%s", error));
    if (!ReplaceFile(ctx.programFolder + "tavrincfg.md5", own + "tavrincfg.md5", error))
        return fail(Fmt("升级配置文件tavrincfg.md5失败：%s", error));
    std::string data = winsys::ToNativePath(dev + "Tavrin\\TavrinData");
    {
        std::error_code ec;
        fs::remove_all(data, ec);
        if (ec) return fail("删除文件夹【" + data + "】失败：" + ec.message());
    }
    // The shipped configuration stays beside the tool, so a failed run can
    // be repeated.
    std::string target = work + "/AppComs/Main/OrvixStatic.cfg";
    {
        std::error_code ec;
        fs::create_directories(work + "/AppComs/Main", ec);
        if (!ReplaceFile(shippedStatic, target, error)) return fail(Fmt("移动OrvixStatic.cfg到文件夹失败：%s", error));
    }
    if (!CreateSevenZipArchive(work, workArchive, error, ctx.pump) || !fs::exists(workArchive)) {
        ctx.log->WriteLog("7z: " + error);
        return fail("压缩到文件.\\vadiz.ezp失败");
    }
    if (!ReplaceFile(workArchive, package, error)) return fail(Fmt("移动.\\vadiz.ezp失败：%s", error));
    std::string digest = Md5FileHex(package);
    if (!SaveTextToFile(own + "vadiz.md5", digest))
        return fail("保存文件摘要【" + digest + "】失败：" + std::strerror(errno));
    out.deviceRoot = dev;
    out.ok = true;
    return out;
}

class WardlockDevice : public ITavrinDevice {
public:
    explicit WardlockDevice(const std::string& root) {
        std::string file = winsys::FindModuleFile("Wardlock.so", root + "Modules/Tavrin/");
        if (!file.empty() && file.rfind(root, 0) == 0) module_ = winsys::LoadModule(file);
    }
    ~WardlockDevice() override {
        if (module_) winsys::FreeModule(module_);
    }
    int GetVersion(std::string& version) override {
        auto fn = module_ ? winsys::GetExportAs<int (*)(void*)>(module_, "GetTavrinVersion") : nullptr;
        if (!fn) return -1;
        std::vector<char> buf(kDeviceBufferBytes, 0);
        int rc = fn(buf.data());
        buf.back() = 0;
        std::string reply = buf.data();
        version = portal::GetFuncParamsValue(reply, "Version");
        if (version.empty()) version = reply;
        return rc;
    }
    int GetUserDataPath(const std::string& productCode, std::string& folder) override {
        auto fn = module_ ? winsys::GetExportAs<int (*)(void*, void*)>(module_, "GetTavrinUserDataPath") : nullptr;
        if (!fn) return -1;
        std::vector<char> buf(kDeviceBufferBytes, 0);
        std::string product = productCode;
        int rc = fn(product.data(), buf.data());
        buf.back() = 0;
        folder = portal::GetFuncParamsValue(buf.data(), "UserDataPath");
        return rc;
    }

private:
    winsys::ModuleHandle module_ = nullptr;
};

}  // namespace

std::unique_ptr<ITavrinDevice> LoadInstallationDevice(const std::string& root) {
    return std::make_unique<WardlockDevice>(root);
}

std::string PortalRootOf(const std::string& programFolder) {
    fs::path p = fs::path(programFolder).lexically_normal();
    if (p.filename().empty()) p = p.parent_path();
    const char* names[] = {"UPCRANE", "VADIZ", "APPMODULES"};
    for (const char* n : names) {
        if (winsys::AsciiUpper(p.filename().string()) != n) return {};
        p = p.parent_path();
    }
    std::string root = p.string() + "/";
    if (!winsys::DirectoryExists(root + "AppComs\\Main")) return {};
    return root;
}

bool MigrateAccounts(const UpgradeContext& ctx, const std::string& accountFolder) {
    std::string file = winsys::ToNativePath(accountFolder + "Data\\OrvixAccount.db");
    if (!fs::exists(file)) {
        ctx.reporter->Report(Fmt("门户数据库【%s】不存在。", file));
        return false;
    }
    TSQLiteDatabase db;
    db.SetDatabaseFile(file);
    db.SetKeySetting(quorlin::kAccountDBKeyName);
    db.SetDatabaseKey(quorlin::kDefaultAccountDBKey);
    bool ok = false;
    std::string sql;
    std::string failLog;
    try {
        db.OpenDatabase();
        db.OpenTransaction();
        std::string person = NewPersonId();
        if (person.empty()) throw ESQLiteException("no random source");
        sql = "delete from uc_Person";
        db.RunStatement(sql);
        sql = "insert into uc_Person(p_ID,persontype,user_name,nickname,idcard,address,mobile,zt_initpwd,status,"
              "qox_sync,tax_sync,sfyz,REGION_CODE) values (?,'0',?,'admin','','',?,?,'1','3','2','1',?)";
        failLog = "插入uc_Person失败！";
        db.RunStatement(sql, {person, std::string("超级管理员"), std::string(kAdminPlaceholderMobile),
                              winsys::ReadKeySetting(kAdminInitPwdSetting, kDefaultAdminInitPwd),
                              StaticValue(ctx.root, "areaCode")});
        sql = "update UC_Account set P_ID=?,G_ID=?,type=0,status=1 where account='admin'";
        failLog = "update UC_Account ！";
        db.RunStatement(sql, {person, person});
        failLog.clear();
        sql = "delete from UC_Account where account<>'admin'";
        db.RunStatement(sql);
        sql = "select * from uc_c2b";
        if (db.RunQuery(sql)->RowTotal() > 0) {
            sql = "update UC_C2B set P_ID=?";
            failLog = "update UC_C2B ！";
            db.RunStatement(sql, {person});
        } else {
            sql = "select g_id from UC_COMPANY";
            ISQLiteResult companies = db.RunQuery(sql);
            sql = "insert into uc_c2b(p_id,g_id,tax_sync,qox_sync) values (?,?,'2','2')";
            for (; !companies->AtEnd(); companies->MoveNext()) {
                if (companies->CellIsNull(0)) continue;
                sqldb::Value gid = companies->ColumnKind(0) == 1 ? sqldb::Value(companies->CellAsInteger(0))
                                                                 : sqldb::Value(companies->CellAsText(0));
                db.RunStatement(sql, {person, gid});
            }
        }
        ctx.log->WriteLog("新增联系人调用成功。");
        db.CommitWork();
        ok = true;
    } catch (const ESQLiteException& e) {
        if (!failLog.empty()) ctx.log->WriteLog(failLog + "[" + sql + "]");
        ctx.log->WriteLog(e.what());
        ctx.reporter->Report(db.HasConnection() && !sql.empty() ? "执行SQL失败：" + sql : std::string(e.what()));
        try {
            if (db.InTransaction()) db.RollbackWork();
        } catch (...) {
        }
    }
    db.CloseDatabase();
    return ok;
}

bool Upgrade(const UpgradeContext& ctx) {
    ctx.reporter->SetMode(-1);
    ctx.reporter->SplashStatus("正在升级多企业，请稍候...");
    struct CloseSplash {
        THotCollect* r;
        ~CloseSplash() { r->CloseSplash(); }
    } closeSplash{ctx.reporter};

    std::string area = StaticValue(ctx.root, "areaCode");
    if ((area == "44" || area == "4400") && StaticValue(ctx.root, "InnerVerType") == "1") area.clear();
    if (winsys::DirectoryExists(ctx.root + "AppModules\\GSNSGL")) {
        std::string head = area.substr(0, 2);
        if (head != "50" && head != "51") {
            ctx.log->WriteLog(Fmt("非四川与重庆地区纳管环境不升级，当前环境：%s。", area));
            return false;
        }
    }
    std::string accountFolder;
    std::string deviceRoot;
    bool prepared = false;
    if (!StaticValue(ctx.root, "EXECDEVICETYPE").empty()) {
        if (area != "4403") {
            ctx.reporter->Report("Tavrin用户非深圳地税地区，不执行修正。");
            return false;
        }
        ctx.reporter->SetMode(0);
        DeviceResult dev;
        try {
            dev = PrepareDevice(ctx);
        } catch (const std::exception& e) {
            ctx.reporter->Report(std::string("修改Tavrin文件异常：") + e.what() + "，退出修正。");
        }
        prepared = dev.ok;
        if (prepared) {
            accountFolder = dev.userData;
            deviceRoot = dev.deviceRoot;
        }
    } else {
        if (area.empty()) return false;
        ctx.reporter->SetMode(1);
        ctx.log->WriteLog("当前环境运行于硬盘。");
        accountFolder = ctx.root;
        prepared = true;
    }
    if (!prepared || accountFolder.empty()) return false;
    if (!MigrateAccounts(ctx, accountFolder)) return false;
    if (ctx.reporter->Mode() == 0) {
        std::string markFile = winsys::ToNativePath(deviceRoot + "Tavrin\\UserData\\UserConfig.ini");
        if (!winsys::IniFile(markFile).WriteString("DKDJ", "Upcrane", "1"))
            ctx.log->WriteLog("写入执行标记失败：" + markFile);
    }
    ctx.reporter->Report("升级成功");
    return true;
}

std::string FrontEndToStart(const std::string& root, const std::string& parentCommandLine, bool hasParent,
                            const std::string& areaCode) {
    auto exists = [&](const char* name) { return winsys::FileExists(root + name); };
    bool xinjiang = areaCode == "65" || areaCode == "6500";
    auto ledgerdock = [&]() -> std::string {
        if (xinjiang) return exists("Ledgerdock") ? "Ledgerdock" : "";
        if (exists("Ledgerdock_SH")) return "Ledgerdock_SH";
        return exists("Ledgerdock") ? "Ledgerdock" : "";
    };
    if (hasParent) {
        if (parentCommandLine.find("framecode=A02") != std::string::npos) return "Penwarden";
        if (parentCommandLine.find("framecode=A01") != std::string::npos) return ledgerdock();
        return {};
    }
    if (winsys::DirectoryExists(root + "AppModules\\GSNSGL") && exists("Penwarden")) return "Penwarden";
    return ledgerdock();
}

int EndShellProcesses(const std::string& root) {
    int ended = 0;
    uid_t me = ::getuid();
    winsys::ProcessId self = winsys::CurrentProcessId();
    std::error_code ec;
    fs::path shell = fs::weakly_canonical(root + kShellProgram, ec);
    for (const auto& p : winsys::ListProcesses()) {
        if (p.pid == self || p.exeName != kShellProgram) continue;
        struct stat st {};
        if (::stat(("/proc/" + std::to_string(p.pid)).c_str(), &st) != 0 || st.st_uid != me) continue;
        if (fs::path(winsys::GetProcessFilePath(p.pid)) != shell) continue;
        if (winsys::KillProcess(p.pid)) ++ended;
    }
    return ended;
}

void RunUpcrane(const std::string& programFolder, TLogger& log, const RunParts& parts) {
    log.WriteLog("启动单企业升级为多企业工具...");
    std::string root = PortalRootOf(programFolder);
    if (root.empty()) {
        log.WriteLog("程序不在门户的" + std::string(kToolFolder) + "文件夹中，找不到门户目录。");
        return;
    }
    winsys::SetInstallRoot(root);
    std::unique_ptr<THotCollect> reporter = parts.makeReporter(root);
    std::unique_ptr<ITavrinDevice> device = parts.makeDevice ? parts.makeDevice(root) : nullptr;
    UpgradeContext ctx{root, programFolder, &log, reporter.get(), device.get(), parts.pump};
    if (!Upgrade(ctx)) return;

    winsys::ProcessId parent = ::getppid();
    std::vector<std::string> parentArgs = parent > 1 ? winsys::GetProcessArguments(parent) : std::vector<std::string>{};
    std::string parentLine = winsys::JoinCommandLine(parentArgs);
    log.WriteLog("--->" + parentLine);
    EndShellProcesses(root);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

    winsys::IniFile mark(programFolder + "appexc.ini");
    if (!mark.SectionExists("Upcrane")) {
        mark.WriteString("Upcrane", "excTag", "1");
        mark.WriteString("Upcrane", "excTime", LocalTimeText());
    }
    std::string program = FrontEndToStart(root, parentLine, !parentArgs.empty(), StaticValue(root, "areaCode"));
    if (program.empty()) return;
    std::string error;
    if (winsys::StartProcess(root + program, {}, root, &error) < 0)
        log.WriteLog("启动" + program + "失败：" + error);
}

}  // namespace upcrane
