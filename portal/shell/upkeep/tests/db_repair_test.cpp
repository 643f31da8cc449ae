// Repair of a local database file: a sound file is left alone, a damaged
// one is replaced in one rename by a recovered copy that passes the check
// and kept beside it, one whose first page is damaged is recovered from its
// other pages, and a file of which nothing reads stays as it was. The device library's
// connection text is cached per request; without the library a stand-in
// gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "portal/shell/upkeep/orvix_io_dll.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRepairKey = "repair-test-key";

// A table A of ten rows on the first pages, then a large table B whose pages
// fill the rest of the file, with an index on A.
std::string MakeDb(const testkit::ScratchDir& dir) {
    std::string file = dir.file("d.db");
    sqldb::Database db(file, kRepairKey, true);
    db.ExecScript("CREATE TABLE A(ID INTEGER PRIMARY KEY, NAME TEXT); CREATE INDEX IX_A ON A(NAME);");
    for (int i = 0; i < 10; ++i) db.Exec("INSERT INTO A(NAME) VALUES(?)", {std::string("名") + std::to_string(i)});
    db.ExecScript("CREATE TABLE B(ID INTEGER PRIMARY KEY, PAD TEXT);");
    sqldb::Transaction tx(db);
    for (int i = 0; i < 400; ++i) db.Exec("INSERT INTO B(PAD) VALUES(?)", {std::string(900, 'p')});
    tx.Commit();
    return file;
}

void DamagePageNearTheEnd(const std::string& file) {
    auto size = fs::file_size(file);
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>((size * 3 / 4) / 1024 * 1024));
    std::string junk(1024, '\x55');
    f.write(junk.data(), junk.size());
}

// MakeDb with thirty more tables: the schema outgrows the first page, which
// then only points to the pages that hold it.
std::string MakeWideDb(const testkit::ScratchDir& dir) {
    std::string file = MakeDb(dir);
    sqldb::Database db(file, kRepairKey, false);
    for (int t = 0; t < 30; ++t)
        db.ExecScript("CREATE TABLE T" + std::to_string(t) +
                      "(ID INTEGER PRIMARY KEY, NAME TEXT, ADDRESS TEXT, MOBILE TEXT, REMARK TEXT);");
    return file;
}

// The first page's bytes from 100 to 400 changed: the page fails its check,
// so the file no longer opens.
std::string DamageFirstPage(const std::string& file) {
    std::string bytes = testkit::ScratchDir::read(file);
    for (size_t i = 100; i < 400; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
    return bytes;
}

std::vector<std::string> FilesIn(const testkit::ScratchDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.str())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int64_t Count(sqldb::Database& db, const char* table) {
    return std::get<int64_t>(*db.Scalar(std::string("SELECT COUNT(*) FROM ") + table));
}

TEST(RepairSQLiteFile, SoundFileIsLeftUntouched) {
    testkit::ScratchDir dir;
    std::string file = MakeDb(dir);
    std::string before = testkit::ScratchDir::read(file);
    harrowport::TRepairReport report;
    std::string error;
    EXPECT_TRUE(harrowport::RepairSQLiteFile(file, kRepairKey, error, &report)) << error;
    EXPECT_TRUE(report.wasSound);
    EXPECT_EQ(testkit::ScratchDir::read(file), before);
}

TEST(RepairSQLiteFile, DamagedFileIsReplacedByACheckedRecovery) {
    testkit::ScratchDir dir;
    std::string file = MakeDb(dir);
    DamagePageNearTheEnd(file);
    auto inode = fs::status(file).permissions();
    harrowport::TRepairReport report;
    std::string error;
    ASSERT_TRUE(harrowport::RepairSQLiteFile(file, kRepairKey, error, &report)) << error;
    EXPECT_FALSE(report.wasSound);
    EXPECT_EQ(report.tablesRecovered, 1) << "table A";
    EXPECT_EQ(report.tablesPartial, 1) << "table B lost a page";
    EXPECT_FALSE(fs::exists(file + ".repair")) << "the copy was renamed, not left beside";
    EXPECT_EQ(fs::status(file).permissions(), inode);

    sqldb::Database db(file, kRepairKey, false);
    EXPECT_EQ(std::get<std::string>(*db.Scalar("PRAGMA integrity_check")), "ok");
    EXPECT_EQ(Count(db, "A"), 10);
    EXPECT_EQ(std::get<std::string>(*db.Scalar("SELECT NAME FROM A WHERE ID=3")), "名2");
    int64_t b = Count(db, "B");
    EXPECT_GT(b, 0);
    EXPECT_LT(b, 400);
    EXPECT_EQ(report.rowsRecovered, 10 + b);
    EXPECT_EQ(std::get<int64_t>(*db.Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name='IX_A'")), 1)
        << "the index is rebuilt";
}

TEST(RepairSQLiteFile, FileThatCannotBeOpenedStaysAsItWas) {
    testkit::ScratchDir dir;
    std::string file = MakeDb(dir);
    DamagePageNearTheEnd(file);
    std::string before = testkit::ScratchDir::read(file);
    std::string error;
    EXPECT_FALSE(harrowport::RepairSQLiteFile(file, "wrong key", error));
    EXPECT_NE(error.find("数据库文件[d.db]无法读取，未能修复，文件保持原样"), std::string::npos) << error;
    EXPECT_EQ(testkit::ScratchDir::read(file), before);
    EXPECT_FALSE(fs::exists(file + ".repair"));

    EXPECT_FALSE(harrowport::RepairSQLiteFile(dir.file("none.db"), kRepairKey, error));
    EXPECT_NE(error.find("不存在"), std::string::npos) << error;
}

// The recovered file takes the name; the damaged one stays beside it byte
// for byte, and the schema version and the AUTOINCREMENT counters come
// along, so that no upgrade runs again and no deleted number is reused.
TEST(RepairSQLiteFile, TheDamagedFileIsKeptBesideItsRecoveryWithTheSchemaVersionAndCounters) {
    testkit::ScratchDir dir;
    std::string file = MakeDb(dir);
    {
        sqldb::Database db(file, kRepairKey, false);
        db.ExecScript("PRAGMA user_version = 7; CREATE TABLE C(ID INTEGER PRIMARY KEY AUTOINCREMENT, V TEXT);");
        for (int i = 0; i < 5; ++i) db.Exec("INSERT INTO C(V) VALUES('v')");
        db.Exec("DELETE FROM C WHERE ID > 2");
    }
    DamagePageNearTheEnd(file);
    const std::string damaged = testkit::ScratchDir::read(file);
    harrowport::TRepairReport report;
    std::string error;
    ASSERT_TRUE(harrowport::RepairSQLiteFile(file, kRepairKey, error, &report)) << error;
    EXPECT_FALSE(report.fromPages);
    EXPECT_EQ(report.partialTables, std::vector<std::string>{"B"});
    ASSERT_EQ(report.keptAs.rfind(file + ".damaged-", 0), 0u) << report.keptAs;
    EXPECT_EQ(testkit::ScratchDir::read(report.keptAs), damaged) << "the damaged file is kept as it was";
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"d.db", fs::path(report.keptAs).filename().string()}));
    sqldb::Database db(file, kRepairKey, false);
    EXPECT_EQ(std::get<int64_t>(*db.Scalar("PRAGMA user_version")), 7);
    db.Exec("INSERT INTO C(V) VALUES('w')");
    EXPECT_EQ(db.LastInsertRowId(), 6) << "numbers 3 to 5 were given out before";
    EXPECT_EQ(harrowport::RepairSummary("扣缴客户端", report),
              "[扣缴客户端]数据库已修复：恢复数据表3个，数据" + std::to_string(report.rowsRecovered) +
                  "条。以下数据表只恢复了部分数据：B。损坏的原文件已保存为[" +
                  fs::path(report.keptAs).filename().string() + "]。");
}

// A file whose first page is damaged does not open at all; its schema is
// found again on the pages the first page pointed to, and every table with
// all its rows and the index come back under the same key.
TEST(RepairSQLiteFile, AFileWhoseFirstPageIsDamagedIsRecoveredFromItsOtherPages) {
    testkit::ScratchDir dir;
    std::string file = MakeWideDb(dir);
    const std::string damaged = DamageFirstPage(file);
    ASSERT_THROW(sqldb::Database(file, kRepairKey, false), sqldb::Error) << "the damaged file does not open";
    harrowport::TRepairReport report;
    std::string error;
    ASSERT_TRUE(harrowport::RepairSQLiteFile(file, kRepairKey, error, &report)) << error;
    EXPECT_TRUE(report.fromPages);
    EXPECT_FALSE(report.wasSound);
    EXPECT_EQ(report.tablesRecovered, 32) << "A, B and T0 to T29";
    EXPECT_EQ(report.tablesPartial, 0);
    EXPECT_EQ(report.rowsRecovered, 410);
    EXPECT_EQ(testkit::ScratchDir::read(report.keptAs), damaged);
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"d.db", fs::path(report.keptAs).filename().string()}))
        << "no working copy is left behind";

    sqldb::Database db(file, kRepairKey, false);
    EXPECT_EQ(std::get<std::string>(*db.Scalar("PRAGMA integrity_check")), "ok");
    EXPECT_EQ(Count(db, "A"), 10);
    EXPECT_EQ(std::get<std::string>(*db.Scalar("SELECT NAME FROM A WHERE ID=3")), "名2");
    EXPECT_EQ(Count(db, "B"), 400);
    EXPECT_EQ(Count(db, "T29"), 0);
    EXPECT_EQ(std::get<int64_t>(*db.Scalar("SELECT COUNT(*) FROM sqlite_master WHERE name='IX_A'")), 1);
    db.Exec("INSERT INTO T29(NAME) VALUES('新')");
    EXPECT_NE(harrowport::RepairSummary("扣缴客户端", report).find("数据库文件头已损坏，数据表结构从其余页面找回"),
              std::string::npos);
}

// Where nothing can be read the file stays as it was, with the reason, and
// nothing is left beside it.
TEST(RepairSQLiteFile, AFileOfWhichNothingReadsStaysAsItWas) {
    const struct Case {
        const char* what;
        bool wide;
        const char* key;
        size_t cutTo;  // 0: whole
    } cases[] = {
        {"a wrong key", true, "wrong key", 0},
        {"the whole schema on the damaged first page", false, kRepairKey, 0},
        {"shorter than two pages", true, kRepairKey, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::ScratchDir dir;
        std::string file = c.wide ? MakeWideDb(dir) : MakeDb(dir);
        std::string bytes = DamageFirstPage(file);
        if (c.cutTo) {
            bytes.resize(c.cutTo);
            std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
        }
        std::string error;
        EXPECT_FALSE(harrowport::RepairSQLiteFile(file, c.key, error));
        EXPECT_NE(error.find("数据库文件[d.db]无法读取，未能修复，文件保持原样"), std::string::npos) << error;
        EXPECT_EQ(testkit::ScratchDir::read(file), bytes);
        EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"d.db"});
    }
}

// A file another connection holds locked does not open either, but is not
// damaged: it is neither rebuilt nor replaced.
TEST(RepairSQLiteFile, AFileThatIsLockedIsNotTakenForADamagedOne) {
    testkit::ScratchDir dir;
    std::string file = MakeWideDb(dir);
    sqldb::Database holder(file, kRepairKey, false);
    holder.ExecScript("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO A(NAME) VALUES('x');");
    const std::string before = testkit::ScratchDir::read(file);
    std::string error;
    EXPECT_FALSE(harrowport::RepairSQLiteFile(file, kRepairKey, error));
    EXPECT_NE(error.find("数据库文件[d.db]无法读取，未能修复，文件保持原样"), std::string::npos) << error;
    EXPECT_EQ(testkit::ScratchDir::read(file), before);
    EXPECT_EQ(FilesIn(dir), (std::vector<std::string>{"d.db", "d.db-journal"}));
}

class OrvixIODllTest : public ::testing::Test {
protected:
    void SetUp() override {
        basalt::ClearSubAppInfos();
        basalt::ClearADOConNamePaths();
        harrowport::FreeOrvixIODll();
        ASSERT_TRUE(harrowport::GetOrvixIODll(UPKEEP_FAKE_IO)->Loaded());
    }
    void TearDown() override {
        harrowport::FreeOrvixIODll();
        harrowport::SetRepairNotice({});
        basalt::ClearSubAppInfos();
        basalt::ClearADOConNamePaths();
        ::unsetenv("FAKE_IO_CONSTR");
    }
    int Calls() {
        auto h = winsys::LoadModule(UPKEEP_FAKE_IO);
        int n = winsys::GetExportAs<int (*)()>(h, "FakeIoCalls")();
        winsys::FreeModule(h);
        return n;
    }
    void AddApp(const std::string& code, const std::string& kind, const std::string& file) {
        basalt::SubAppInfo info;
        info.appCode = code;
        info.appName = "扣缴客户端";
        info.productCode = "P" + code;
        basalt::RegisterSubAppInfo(std::move(info));
        basalt::RegisterADOConNamePath(code, {{"VADIZMainCon", "", kind, file, kRepairKey}});
    }
};

TEST_F(OrvixIODllTest, ConnectionTextIsCachedPerRequest) {
    ::setenv("FAKE_IO_CONSTR", "Data Source=/x.db", 1);
    auto* io = harrowport::GetOrvixIODll();
    int before = Calls();
    std::string text;
    EXPECT_TRUE(io->GetSubAppADOConStr("P1", "a", text));
    EXPECT_EQ(text, "Data Source=/x.db");
    ::setenv("FAKE_IO_CONSTR", "Data Source=/changed.db", 1);
    EXPECT_TRUE(io->GetSubAppADOConStr("P1", "a", text));
    EXPECT_EQ(text, "Data Source=/x.db") << "from the cache";
    EXPECT_EQ(Calls(), before + 1);
    EXPECT_TRUE(io->GetSubAppADOConStr("P2", "a", text));
    EXPECT_EQ(text, "Data Source=/changed.db");
    ::unsetenv("FAKE_IO_CONSTR");
    EXPECT_FALSE(io->GetSubAppADOConStr("P3", "a", text)) << "the library answers false: not cached";
    EXPECT_EQ(Calls(), before + 3);
}

TEST_F(OrvixIODllTest, RepairAccessDbRepairsOnlyTheLocalFileKind) {
    testkit::ScratchDir dir;
    std::string file = MakeDb(dir);
    DamagePageNearTheEnd(file);
    std::string conn = "Data Source=" + file + ";JET OLEDB:Database Password=" + kRepairKey;
    ::setenv("FAKE_IO_CONSTR", conn.c_str(), 1);
    std::vector<std::string> told;
    harrowport::SetRepairNotice([&](const std::string& t) { told.push_back(t); });

    AddApp("S1", "MYSQL", file);
    std::string error;
    EXPECT_FALSE(harrowport::RepairAccessDb("S1", error));
    EXPECT_TRUE(told.empty()) << "a server database is never repaired";
    EXPECT_NE(error.find("由服务器自行备份和修复"), std::string::npos) << "and the caller is told why: " << error;
    EXPECT_FALSE(harrowport::RepairAccessDb("NOPE", error));

    AddApp("S2", "MSACCESS", file);
    ASSERT_TRUE(harrowport::RepairAccessDb("S2", error)) << error;
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "检测到[扣缴客户端]数据库已损坏，系统将尝试进行修复，如果仍有问题请联系软件服务商。");
    EXPECT_EQ(told[1].rfind("[扣缴客户端]数据库已修复：", 0), 0u) << "and what came back: " << told[1];
    sqldb::Database db(file, kRepairKey, false);
    EXPECT_EQ(std::get<std::string>(*db.Scalar("PRAGMA integrity_check")), "ok");
}

TEST_F(OrvixIODllTest, ADatabaseThatWillNotOpenIsRepairedOnceAndOpenedAgain) {
    testkit::ScratchDir dir;
    std::string file = MakeDb(dir);
    DamagePageNearTheEnd(file);
    std::string conn = "Data Source=" + file + ";JET OLEDB:Database Password=" + kRepairKey;
    ::setenv("FAKE_IO_CONSTR", conn.c_str(), 1);
    std::vector<std::string> told;
    harrowport::SetRepairNotice([&](const std::string& t) { told.push_back(t); });
    AddApp("S1", "MYSQL", file);
    AddApp("S2", "MSACCESS", file);
    // Opening reads the whole file: a damaged page refuses it.
    int opens = 0;
    auto open = [&] {
        ++opens;
        try {
            sqldb::Database db(file, kRepairKey, false);
            return std::get<std::string>(*db.Scalar("PRAGMA integrity_check")) == "ok";
        } catch (const std::exception&) {
            return false;
        }
    };
    std::string error;
    EXPECT_FALSE(harrowport::OpenRepairingAccessDb("S1", open, error)) << "a server database is not repaired";
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(told.empty());
    opens = 0;
    EXPECT_TRUE(harrowport::OpenRepairingAccessDb("S2", open, error)) << error;
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(told.size(), 2u) << "before and after the repair";
    opens = 0;
    EXPECT_TRUE(harrowport::OpenRepairingAccessDb("S2", open, error));
    EXPECT_EQ(opens, 1) << "a sound database opens at once";
    EXPECT_EQ(told.size(), 2u);
}

// A database that is only locked by another connection, or that is sound,
// is not announced to the clerk as damaged.
TEST_F(OrvixIODllTest, ALockedOrSoundDatabaseIsNotAnnouncedAsDamaged) {
    testkit::ScratchDir dir;
    std::string file = MakeWideDb(dir);
    std::string conn = "Data Source=" + file + ";JET OLEDB:Database Password=" + kRepairKey;
    ::setenv("FAKE_IO_CONSTR", conn.c_str(), 1);
    std::vector<std::string> told;
    harrowport::SetRepairNotice([&](const std::string& t) { told.push_back(t); });
    AddApp("S2", "MSACCESS", file);
    std::string error;
    {
        sqldb::Database holder(file, kRepairKey, false);
        holder.ExecScript("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; INSERT INTO A(NAME) VALUES('x');");
        EXPECT_FALSE(harrowport::RepairAccessDb("S2", error));
        EXPECT_TRUE(told.empty()) << "locked: " << (told.empty() ? "" : told[0]);
        EXPECT_NE(error.find("未能修复，文件保持原样"), std::string::npos) << error;
    }
    EXPECT_TRUE(harrowport::RepairAccessDb("S2", error)) << error;
    EXPECT_TRUE(told.empty()) << "sound";
}

// The connection text names the built-in key; an installation that keeps a
// key of its own has its database under that one, and the repair opens and
// writes it with that key.
TEST_F(OrvixIODllTest, RepairAccessDbUsesTheKeyTheInstallationKeeps) {
    testkit::ScratchDir dir;
    const std::string oldRoot = winsys::InstallRoot();
    winsys::SetInstallRoot(dir.str() + "/");
    const std::string kept = "InstallationsOwnRepairKey";
    ASSERT_TRUE(winsys::WriteKeySetting("DKDJDBKey", kept));
    std::string file = MakeDb(dir);
    sqldb::RekeyFile(file, kRepairKey, kept);
    DamagePageNearTheEnd(file);
    std::string conn = "Data Source=" + file + ";JET OLEDB:Database Password=" + kRepairKey;
    ::setenv("FAKE_IO_CONSTR", conn.c_str(), 1);
    AddApp("S3", "SQLITE3", file);
    std::string error;
    EXPECT_TRUE(harrowport::RepairAccessDb("S3", error)) << error;
    winsys::SetInstallRoot(oldRoot);
    sqldb::Database db(file, kept, false);
    EXPECT_EQ(std::get<std::string>(*db.Scalar("PRAGMA integrity_check")), "ok");
    EXPECT_EQ(Count(db, "A"), 10);
}

// Without a device library the connection text comes from the stand-in
// the program installs (the sub-application's own connection
// configuration): the clerk is told and the damaged file is repaired.
// Without a stand-in nothing is repaired and nobody is told.
TEST(OrvixIODllStandInTest, WithoutTheDeviceLibraryTheStandInsConnectionTextServesTheRepair) {
    testkit::ScratchDir dir;
    basalt::ClearSubAppInfos();
    harrowport::FreeOrvixIODll();
    ASSERT_FALSE(harrowport::GetOrvixIODll(dir.file("Modules/Vantorel.dll"))->Loaded());
    std::string file = MakeDb(dir);
    DamagePageNearTheEnd(file);
    basalt::SubAppInfo info;
    info.appCode = "S9";
    info.appName = "扣缴客户端";
    info.productCode = "P9";
    basalt::RegisterSubAppInfo(std::move(info));
    basalt::RegisterADOConNamePath("S9", {{"VADIZMainCon", "", "SQLITE3", file, kRepairKey}});
    std::vector<std::string> told;
    harrowport::SetRepairNotice([&](const std::string& t) { told.push_back(t); });

    std::string error;
    EXPECT_FALSE(harrowport::RepairAccessDb("S9", error)) << "no library and no stand-in";
    EXPECT_TRUE(told.empty());

    std::vector<std::string> asked;
    harrowport::SetConnectionTextStandIn([&](const std::string& product, const std::string& text, std::string& c) {
        asked.push_back(product + "|" + text);
        if (text != "S9") return false;
        c = "Data Source=" + file + ";JET OLEDB:Database Password=" + kRepairKey + ";";
        return true;
    });
    std::string dbFile, type, title, password;
    EXPECT_FALSE(harrowport::GetAccessDbInfo("NOPE", dbFile, type, title, password));
    ASSERT_TRUE(harrowport::GetAccessDbInfo("S9", dbFile, type, title, password));
    EXPECT_EQ(dbFile, file);
    EXPECT_EQ(type, "SQLITE3");
    EXPECT_EQ(title, "扣缴客户端");
    EXPECT_EQ(password, kRepairKey);
    ASSERT_TRUE(harrowport::RepairAccessDb("S9", error)) << error;
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "检测到[扣缴客户端]数据库已损坏，系统将尝试进行修复，如果仍有问题请联系软件服务商。");
    EXPECT_NE(told[1].find("以下数据表只恢复了部分数据：B。"), std::string::npos) << told[1];
    EXPECT_EQ(asked, (std::vector<std::string>{"P9|S9", "P9|S9"})) << "asked each time, not cached";
    sqldb::Database db(file, kRepairKey, false);
    EXPECT_EQ(std::get<std::string>(*db.Scalar("PRAGMA integrity_check")), "ok");
    EXPECT_EQ(Count(db, "A"), 10);

    harrowport::SetConnectionTextStandIn({});
    harrowport::SetRepairNotice({});
    harrowport::FreeOrvixIODll();
    basalt::ClearADOConNamePaths();
    basalt::ClearSubAppInfos();
}

}  // namespace
