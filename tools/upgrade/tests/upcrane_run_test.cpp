// Upcrane run on a fixture installation (a copy of the built installation's
// pieces the tool needs): the account migration on the hard disk, the shell
// ended and the front end started, and the portable device's package
// repacked, with bad packages refused before the device changes.
#include <gtest/gtest.h>
#include <archive.h>
#include <archive_entry.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/process.h"
#include "platform/winsys/text.h"
#include "tools/upgrade/file_services.h"

namespace fs = std::filesystem;

namespace {

constexpr char kAccountKey[] = "FixtureAccountKey";
constexpr char kAccountSchema[] = R"(
CREATE TABLE UC_Account(account TEXT COLLATE NOCASE PRIMARY KEY, P_ID TEXT, G_ID TEXT,
  type INTEGER, status INTEGER, password TEXT, account_name TEXT, describe TEXT);
CREATE TABLE uc_Person(p_ID TEXT PRIMARY KEY, persontype TEXT, user_name TEXT, nickname TEXT,
  idcard TEXT, address TEXT, mobile TEXT, zt_initpwd TEXT, status TEXT, qox_sync TEXT, tax_sync TEXT,
  sfyz TEXT, REGION_CODE TEXT, g_id TEXT);
CREATE TABLE uc_c2b(p_id TEXT, g_id TEXT, tax_sync TEXT, qox_sync TEXT);
CREATE TABLE UC_COMPANY(g_id INTEGER PRIMARY KEY AUTOINCREMENT, nsrsbh TEXT, qymc TEXT);
INSERT INTO uc_Person(p_ID, user_name, nickname) VALUES ('P1', '张三', 'zs'), ('P2', '李四', 'ls');
INSERT INTO UC_Account(account, P_ID, G_ID, type, status) VALUES ('admin', 'P1', '1', 1, 0), ('clerk', 'P2', '2', 1, 1);
INSERT INTO UC_COMPANY(g_id, nsrsbh, qymc) VALUES (7, '91440300A', '甲公司'), (9, '91440300B', '乙公司');
)";

// Writes a zip or 7z archive holding the given entries (names as given,
// "..", absolute ones included).
void WriteArchive(const std::string& file, bool sevenZip, const std::vector<std::pair<std::string, std::string>>& entries) {
    archive* a = archive_write_new();
    if (sevenZip) archive_write_set_format_7zip(a);
    else archive_write_set_format_zip(a);
    ASSERT_EQ(archive_write_open_filename(a, file.c_str()), ARCHIVE_OK);
    for (const auto& [name, bytes] : entries) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname(e, name.c_str());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, static_cast<la_int64_t>(bytes.size()));
        archive_write_header(a, e);
        archive_write_data(a, bytes.data(), bytes.size());
        archive_entry_free(e);
    }
    archive_write_close(a);
    archive_write_free(a);
}

std::string RunText(const std::string& program, const std::vector<std::string>& args) {
    std::string out;
    winsys::ProcessLimits limits;
    limits.wallMs = 60000;
    winsys::RunLimitedProcess(program, args, limits, [&](std::string_view s) {
        out.append(s);
        return true;
    });
    return out;
}

class UpcraneRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dist_ = testkit::DistDir();
        ASSERT_FALSE(dist_.empty());
        root_ = dir_.str() + "/install/";
        fs::create_directories(root_ + "AppComs/Main");
        fs::create_directories(root_ + "Modules/Tavrin");
        fs::create_directories(root_ + "Image/Splash");
        fs::create_directories(root_ + "Data");
        fs::create_directories(root_ + "AppModules/VADIZ");
        // The program folder's libraries and front ends, linked from the build.
        for (auto& e : fs::directory_iterator(dist_)) {
            std::string name = e.path().filename().string();
            bool lib = name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0;
            if (e.is_regular_file() && (lib || name == "Penwarden" || name == "Ledgerdock" || name == "Ledgerdock_SH"))
                fs::create_hard_link(e.path(), root_ + name);
        }
        fs::copy(dist_ + "/AppModules/VADIZ/Upcrane", root_ + "AppModules/VADIZ/Upcrane", fs::copy_options::recursive);
        fs::copy_file(dist_ + "/Modules/Tavrin/Wardlock.so", root_ + "Modules/Tavrin/Wardlock.so");
        fs::copy_file(dist_ + "/Image/Splash/SplashBack.png", root_ + "Image/Splash/SplashBack.png");
        tool_ = root_ + "AppModules/VADIZ/Upcrane/";
        winsys::SetInstallRoot(root_);
        ASSERT_TRUE(winsys::WriteKeySetting("AccountDBKey", kAccountKey));
        unsetenv("CORVANE_TAVRIN_DIR");
    }
    void TearDown() override {
        winsys::SetInstallRoot("");
        unsetenv("CORVANE_TAVRIN_DIR");
    }

    void WriteStatic(const std::string& area, const std::string& device = {}) {
        winsys::IniFile ini(root_ + "AppComs/Main/OrvixStatic.cfg");
        ini.WriteString("StaticInfo", "AppType", "100");
        if (!area.empty()) ini.WriteString("StaticInfo", "areaCode", area);
        if (!device.empty()) ini.WriteString("StaticInfo", "EXECDEVICETYPE", device);
        ini.WriteString("StaticInfo", "AppNo", "03350100030000");
    }
    std::string MakeAccountDb(const std::string& folder, bool withLinks) {
        fs::create_directories(folder + "Data");
        std::string file = folder + "Data/OrvixAccount.db";
        sqldb::Database db(file, kAccountKey, true);
        db.ExecScript(kAccountSchema);
        if (withLinks) db.ExecScript("INSERT INTO uc_c2b VALUES ('P1', '7', '1', '1');");
        return file;
    }
    // Runs the tool from a parent whose command line holds the given text.
    void RunTool(const std::string& parentText) {
        winsys::ProcessId pid =
            winsys::StartProcess("/bin/sh", {"-c", "\"" + tool_ + "Upcrane\"; true", parentText}, tool_);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(winsys::WaitProcess(pid, 60000), winsys::WaitStatus::Exited);
    }
    std::string Log() { return winsys::GbkToUtf8(testkit::ScratchDir::read(tool_ + "Log/Upcrane.log")); }
    std::string FrontEnds() {
        for (int i = 0; i < 100 && !fs::exists(root_ + "Log/FrontEnd.log"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return fs::exists(root_ + "Log/FrontEnd.log") ? testkit::ScratchDir::read(root_ + "Log/FrontEnd.log") : "";
    }
    std::vector<std::vector<std::string>> Rows(const std::string& file, const std::string& sql) {
        sqldb::Database db(file, kAccountKey, false);
        sqldb::Statement s(db, sql);
        std::vector<std::vector<std::string>> rows;
        while (s.Step()) {
            std::vector<std::string> row;
            for (int i = 0; i < s.ColumnCount(); ++i) row.push_back(s.IsNull(i) ? "<null>" : s.Text(i));
            rows.push_back(row);
        }
        return rows;
    }

    testkit::ScratchDir dir_;
    std::string dist_, root_, tool_;
};

TEST_F(UpcraneRunTest, HardDiskRunLeavesTheAdministratorOwningEveryCompanyEndsTheShellAndStartsTheFrontEnd) {
    WriteStatic("4401");
    std::string db = MakeAccountDb(root_, false);
    // A dummy shell of this installation, and one of another folder.
    fs::copy_file("/bin/sleep", root_ + "Harrowport");
    fs::create_directories(dir_.file("other"));
    fs::copy_file("/bin/sleep", dir_.file("other/Harrowport"));
    winsys::ProcessId shell = winsys::StartProcess(root_ + "Harrowport", {"120"});
    winsys::ProcessId otherShell = winsys::StartProcess(dir_.file("other/Harrowport"), {"120"});
    ASSERT_GT(shell, 0);
    ASSERT_GT(otherShell, 0);

    RunTool("framecode=A01");

    int code = 0;
    EXPECT_EQ(winsys::WaitProcess(shell, 5000, &code), winsys::WaitStatus::Exited);
    EXPECT_EQ(code, 128 + 9);
    EXPECT_EQ(winsys::WaitProcess(otherShell, 0), winsys::WaitStatus::Timeout);
    winsys::KillProcess(otherShell);
    winsys::WaitProcess(otherShell, 5000);
    EXPECT_EQ(FrontEnds(), "Ledgerdock_SH started\n");

    auto persons = Rows(db, "SELECT p_ID, persontype, user_name, nickname, mobile, zt_initpwd, status, qox_sync, "
                            "tax_sync, sfyz, REGION_CODE FROM uc_Person");
    ASSERT_EQ(persons.size(), 1u);
    std::string id = persons[0][0];
    EXPECT_EQ(id.size(), 30u);
    EXPECT_EQ(persons[0], (std::vector<std::string>{id, "0", "超级管理员", "admin", "00000000000", "407153", "1", "3",
                                                    "2", "1", "4401"}));
    EXPECT_EQ(Rows(db, "SELECT account, P_ID, G_ID, type, status FROM UC_Account"),
              (std::vector<std::vector<std::string>>{{"admin", id, id, "0", "1"}}));
    EXPECT_EQ(Rows(db, "SELECT p_id, g_id, tax_sync, qox_sync FROM uc_c2b ORDER BY g_id"),
              (std::vector<std::vector<std::string>>{{id, "7", "2", "2"}, {id, "9", "2", "2"}}));
    std::string log = Log();
    EXPECT_NE(log.find("当前环境运行于硬盘。"), std::string::npos);
    EXPECT_NE(log.find("新增联系人调用成功。"), std::string::npos);
    EXPECT_NE(log.find("升级成功"), std::string::npos);
    EXPECT_NE(log.find("--->"), std::string::npos);
    EXPECT_EQ(winsys::IniFile(tool_ + "appexc.ini").ReadString("Upcrane", "excTag", ""), "1");
    // The splash folder the run made is gone again.
    EXPECT_FALSE(fs::exists(root_ + "AppModules/VADIZ/Startup/image/Splash"));
}

TEST_F(UpcraneRunTest, ExistingCompanyLinksOnlyChangeTheirPerson) {
    WriteStatic("4401");
    std::string db = MakeAccountDb(root_, true);
    RunTool("framecode=A02");
    auto links = Rows(db, "SELECT p_id, g_id, tax_sync, qox_sync FROM uc_c2b");
    auto person = Rows(db, "SELECT p_ID FROM uc_Person");
    ASSERT_EQ(person.size(), 1u);
    EXPECT_EQ(links, (std::vector<std::vector<std::string>>{{person[0][0], "7", "1", "1"}}));
    EXPECT_EQ(FrontEnds(), "Penwarden started\n");
}

TEST_F(UpcraneRunTest, FailedStepLeavesTheAccountDatabaseAsItWas) {
    WriteStatic("4401");
    std::string db = MakeAccountDb(root_, false);
    {
        sqldb::Database d(db, kAccountKey, false);
        d.ExecScript("DROP TABLE uc_c2b;");
    }
    RunTool("framecode=A01");
    EXPECT_EQ(Rows(db, "SELECT p_ID FROM uc_Person ORDER BY p_ID"),
              (std::vector<std::vector<std::string>>{{"P1"}, {"P2"}}));
    EXPECT_EQ(Rows(db, "SELECT account, P_ID FROM UC_Account ORDER BY account"),
              (std::vector<std::vector<std::string>>{{"admin", "P1"}, {"clerk", "P2"}}));
    EXPECT_NE(Log().find("执行SQL失败：select * from uc_c2b"), std::string::npos);
    EXPECT_EQ(Log().find("升级成功"), std::string::npos);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(root_ + "Log/FrontEnd.log"));
    EXPECT_FALSE(fs::exists(tool_ + "appexc.ini"));
}

TEST_F(UpcraneRunTest, WithoutAreaCodeNothingChangesAndNothingStarts) {
    struct Case {
        std::string area, innerVer, parent;
    } cases[] = {{"", "", "framecode=A01"}, {"4400", "1", "framecode=A01"}, {"44", "1", "framecode=A01"}};
    for (const auto& c : cases) {
        WriteStatic(c.area);
        if (!c.innerVer.empty()) winsys::IniFile(root_ + "AppComs/Main/OrvixStatic.cfg").WriteString("StaticInfo", "InnerVerType", c.innerVer);
        std::string db = MakeAccountDb(root_, false);
        RunTool(c.parent);
        EXPECT_EQ(Rows(db, "SELECT COUNT(*) FROM uc_Person")[0][0], "2") << c.area;
        EXPECT_EQ(Rows(db, "SELECT COUNT(*) FROM UC_Account")[0][0], "2") << c.area;
        EXPECT_FALSE(fs::exists(root_ + "Log/FrontEnd.log")) << c.area;
        EXPECT_EQ(Log().find("当前环境运行于硬盘。"), std::string::npos) << c.area;
        fs::remove(db);
        fs::remove(root_ + "AppComs/Main/OrvixStatic.cfg");
    }
}

TEST_F(UpcraneRunTest, ParentWithoutFrameCodeStartsNothingAfterTheUpgrade) {
    WriteStatic("4401");
    std::string db = MakeAccountDb(root_, false);
    RunTool("plain");
    EXPECT_EQ(Rows(db, "SELECT COUNT(*) FROM uc_Person")[0][0], "1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(root_ + "Log/FrontEnd.log"));
}

TEST_F(UpcraneRunTest, TaxManagementInstallationsOutsideSichuanAndChongqingAreRefused) {
    fs::create_directories(root_ + "AppModules/GSNSGL");
    struct {
        const char* area;
        bool upgraded;
    } cases[] = {{"5101", true}, {"5000", true}, {"4401", false}, {"6500", false}};
    for (const auto& c : cases) {
        WriteStatic(c.area);
        std::string db = MakeAccountDb(root_, false);
        RunTool("plain");
        EXPECT_EQ(Rows(db, "SELECT COUNT(*) FROM uc_Person")[0][0], c.upgraded ? "1" : "2") << c.area;
        std::string refusal = std::string("非四川与重庆地区纳管环境不升级，当前环境：") + c.area + "。";
        EXPECT_EQ(Log().find(refusal) != std::string::npos, !c.upgraded) << c.area;
        fs::remove(db);
    }
}

// The portable device: a folder with its Tavrin folder, its data and its
// application package.
class UpcraneDeviceTest : public UpcraneRunTest {
protected:
    void SetUp() override {
        UpcraneRunTest::SetUp();
        dev_ = dir_.str() + "/device/";
        fs::create_directories(dev_ + "Tavrin/UserData/03350100030000");
        fs::create_directories(dev_ + "Tavrin/TavrinData");
        fs::create_directories(dev_ + "TAVRINDATA/OWN");
        winsys::IniFile(dev_ + "Tavrin/TavrinStatic.cfg").WriteString("TavrinInfo", "Version", "6.1.3");
        testkit::ScratchDir::read(dir_.write("device/Tavrin/TavrinData/old.dat", "old data"));
        dir_.write("device/TAVRINDATA/OWN/tavrincfg.dat", "old cfg");
        dir_.write("device/TAVRINDATA/OWN/tavrincfg.md5", "old md5");
        dir_.write("install/AppModules/VADIZ/Upcrane/tavrincfg.dat", "new cfg");
        dir_.write("install/AppModules/VADIZ/Upcrane/tavrincfg.md5", "new md5");
        dir_.write("install/AppModules/VADIZ/Upcrane/OrvixStatic.cfg", "[StaticInfo]\r\nAppType=100\r\n");
        package_ = dev_ + "TAVRINDATA/OWN/vadiz.ezp";
        setenv("CORVANE_TAVRIN_DIR", dev_.c_str(), 1);
        WriteStatic("4403", "TAVRINUSBKEY");
        accountDb_ = MakeAccountDb(dev_ + "Tavrin/UserData/03350100030000/", false);
    }
    // Nothing on the device changed.
    void ExpectDeviceUntouched(const std::string& packageBytes) {
        EXPECT_EQ(testkit::ScratchDir::read(dev_ + "TAVRINDATA/OWN/tavrincfg.dat"), "old cfg");
        EXPECT_EQ(testkit::ScratchDir::read(dev_ + "TAVRINDATA/OWN/tavrincfg.md5"), "old md5");
        EXPECT_TRUE(fs::exists(dev_ + "Tavrin/TavrinData/old.dat"));
        if (!packageBytes.empty()) {
            EXPECT_EQ(testkit::ScratchDir::read(package_), packageBytes);
        }
        EXPECT_EQ(Rows(accountDb_, "SELECT COUNT(*) FROM uc_Person")[0][0], "2");
        EXPECT_FALSE(fs::exists(tool_ + "vadiz"));
        EXPECT_FALSE(fs::exists(dev_ + "Tavrin/UserData/UserConfig.ini"));
    }
    std::string dev_, package_, accountDb_;
};

TEST_F(UpcraneDeviceTest, DeviceRunRepacksThePackageWithTheShippedConfiguration) {
    WriteArchive(package_, false, {{"Harrowport.txt", "program"}, {"AppComs/Main/OrvixStatic.cfg", "old"}});
    RunTool("framecode=A01");
    std::string listing = RunText("/usr/bin/7z", {"l", package_});
    EXPECT_NE(listing.find("Harrowport.txt"), std::string::npos) << listing;
    EXPECT_NE(listing.find("AppComs/Main/OrvixStatic.cfg"), std::string::npos) << listing;
    EXPECT_EQ(upcrane::ArchiveKindOfFile(package_), upcrane::ArchiveKind::SevenZip);
    EXPECT_EQ(testkit::ScratchDir::read(dev_ + "TAVRINDATA/OWN/vadiz.md5"), upcrane::Md5FileHex(package_));
    EXPECT_EQ(testkit::ScratchDir::read(dev_ + "TAVRINDATA/OWN/tavrincfg.dat"), "new cfg");
    EXPECT_EQ(testkit::ScratchDir::read(dev_ + "TAVRINDATA/OWN/tavrincfg.md5"), "new md5");
    EXPECT_FALSE(fs::exists(dev_ + "Tavrin/TavrinData"));
    EXPECT_EQ(winsys::IniFile(dev_ + "Tavrin/UserData/UserConfig.ini").ReadString("DKDJ", "Upcrane", ""), "1");
    EXPECT_EQ(Rows(accountDb_, "SELECT COUNT(*) FROM uc_Person")[0][0], "1");
    // The repacked package holds the shipped configuration.
    std::string out = dir_.file("check");
    std::string error;
    ASSERT_TRUE(upcrane::ExtractCompressFile(package_, out, error)) << error;
    EXPECT_EQ(testkit::ScratchDir::read(out + "/AppComs/Main/OrvixStatic.cfg"), "[StaticInfo]\r\nAppType=100\r\n");
    EXPECT_FALSE(fs::exists(tool_ + "vadiz"));
    EXPECT_FALSE(fs::exists(tool_ + "vadiz.ezp"));
    EXPECT_TRUE(fs::exists(tool_ + "OrvixStatic.cfg"));

    // A second run stops at the run mark.
    std::string repacked = testkit::ScratchDir::read(package_);
    RunTool("framecode=A01");
    EXPECT_NE(Log().find("该Tavrin已执行过多企业升级。"), std::string::npos);
    EXPECT_EQ(testkit::ScratchDir::read(package_), repacked);
}

TEST_F(UpcraneDeviceTest, BadOrMissingPackageIsRefusedBeforeTheDeviceChanges) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* logged;
    } cases[] = {
        {"missing", [] {}, "不存在，退出修正。"},
        {"entry above the folder",
         [&] { WriteArchive(package_, false, {{"ok.txt", "x"}, {"../../escaped.txt", "evil"}}); }, "解压文件【"},
        {"absolute entry", [&] { WriteArchive(package_, true, {{"/tmp/upcrane-absolute.txt", "evil"}}); }, "解压文件【"},
        {"not an archive", [&] { dir_.write("device/TAVRINDATA/OWN/vadiz.ezp", "\x7f" "ELF program"); }, "未知的压缩文件类型"},
        {"digest differs",
         [&] {
             WriteArchive(package_, false, {{"ok.txt", "x"}});
             dir_.write("device/TAVRINDATA/OWN/vadiz.md5", "00000000000000000000000000000000");
         },
         "与其摘要不符"},
    };
    for (const auto& c : cases) {
        fs::remove(package_);
        fs::remove(dev_ + "TAVRINDATA/OWN/vadiz.md5");
        c.make();
        std::string bytes = fs::exists(package_) ? testkit::ScratchDir::read(package_) : "";
        RunTool("framecode=A01");
        SCOPED_TRACE(c.name);
        ExpectDeviceUntouched(bytes);
        EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        EXPECT_FALSE(fs::exists(dir_.file("escaped.txt")));
        EXPECT_FALSE(fs::exists(dir_.file("install/AppModules/escaped.txt")));
        EXPECT_FALSE(fs::exists("/tmp/upcrane-absolute.txt"));
        EXPECT_FALSE(fs::exists(root_ + "Log/FrontEnd.log"));
    }
}

TEST_F(UpcraneDeviceTest, DeviceOutsideShenzhenAndOtherVersionsAreRefused) {
    WriteArchive(package_, false, {{"ok.txt", "x"}});
    std::string bytes = testkit::ScratchDir::read(package_);
    WriteStatic("4401", "TAVRINUSBKEY");
    RunTool("framecode=A01");
    EXPECT_NE(Log().find("Tavrin用户非深圳地税地区，不执行修正。"), std::string::npos);
    ExpectDeviceUntouched(bytes);

    WriteStatic("4403", "TAVRINUSBKEY");
    winsys::IniFile(dev_ + "Tavrin/TavrinStatic.cfg").WriteString("TavrinInfo", "Version", "5.2.0");
    RunTool("framecode=A01");
    EXPECT_NE(Log().find("Tavrin版本【5.2.0】非6.1，退出修正。"), std::string::npos);
    ExpectDeviceUntouched(bytes);
}

}  // namespace

namespace {

// The device run on a virtual X display: the splash window shows while the
// package is repacked and is gone when the run ends.
TEST_F(UpcraneDeviceTest, SplashShowsOnAnXDisplayDuringTheRun) {
    if (!fs::exists("/usr/bin/Xvfb") || !fs::exists("/usr/bin/xdotool")) GTEST_SKIP() << "no Xvfb or xdotool";
    std::vector<std::pair<std::string, std::string>> entries;
    std::string noise;
    uint32_t x = 2463534242u;
    for (int i = 0; i < (6 << 20); ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        noise += static_cast<char>(x);
    }
    entries.emplace_back("AppModules/data.bin", noise);
    WriteArchive(package_, false, entries);
    std::string display = ":" + std::to_string(300 + winsys::CurrentProcessId() % 200);
    winsys::ProcessId xvfb =
        winsys::StartProcess("/usr/bin/Xvfb", {display, "-screen", "0", "1024x700x24", "-nolisten", "tcp"});
    ASSERT_GT(xvfb, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    winsys::ProcessId pid = winsys::StartProcess("/bin/sh", {"-c", "\"" + tool_ + "Upcrane\"; true", "framecode=A01"}, tool_);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ASSERT_GT(pid, 0);
    std::string found;
    for (int i = 0; i < 200 && found.empty(); ++i) {
        found = RunText("/usr/bin/xdotool", {"search", "--name", "单企业升级为多企业"});
        if (found.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::string geometry = found.empty() ? "" : RunText("/usr/bin/xdotool", {"getwindowgeometry", winsys::Trim(found)});
    EXPECT_EQ(winsys::WaitProcess(pid, 120000), winsys::WaitStatus::Exited);
    std::string after = RunText("/usr/bin/xdotool", {"search", "--onlyvisible", "--name", "单企业升级为多企业"});
    unsetenv("DISPLAY");
    winsys::KillProcess(xvfb);
    winsys::WaitProcess(xvfb, 5000);
    EXPECT_FALSE(found.empty()) << "the splash window never showed";
    EXPECT_NE(geometry.find("Geometry: 480x300"), std::string::npos) << geometry;
    EXPECT_TRUE(winsys::Trim(after).empty()) << after;
    EXPECT_EQ(Rows(accountDb_, "SELECT COUNT(*) FROM uc_Person")[0][0], "1");
    EXPECT_EQ(upcrane::ArchiveKindOfFile(package_), upcrane::ArchiveKind::SevenZip);
}

}  // namespace
