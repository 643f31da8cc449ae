// The settings exports as the shell calls them: Keelhub loaded by file name,
// each export resolved by name and handed the address of a pointer to a
// 5,120-byte buffer; failures come back as False (or -1) with ResultMsgStr.
#include <cstring>
#include <filesystem>

#include "contracts/values/func_params.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/module.h"
#include "portal/modules/settings/tests/settings_test_env.h"

namespace {

using BoolFn = bool (*)(uint32_t, char**);
using BackupFn = int (*)(char**);
using DefaultFn = bool (*)(char**);
using ParamsFn = bool (*)(uint32_t, uint32_t, char**);

// Loads Keelhub anew for each test and frees it afterwards. The buffer and the pointer to it are
// shared by the calls of one test, so what one export leaves there is what the next one is handed
// unless the test refills it.
class SettingsExportsTest : public settingstest::SettingsEnv {
protected:
    void SetUp() override {
        SettingsEnv::SetUp();
        ASSERT_FALSE(testkit::DistDir().empty()) << "CORVANE_DIST is not set";
        std::string error;
        module_ = winsys::LoadModule("Modules\\Keelhub.dll", &error, testkit::DistDir());
        ASSERT_NE(module_, nullptr) << error;
        // Zeroed so that the buffer is a valid empty string before the first export writes to it.
        std::memset(buf_, 0, sizeof buf_);
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when the module may not have been
        // loaded. The module goes before the environment it was working in.
        if (module_) winsys::FreeModule(module_);
        SettingsEnv::TearDown();
    }
    // Uses EXPECT because an ASSERT cannot leave a function that returns a value. A missing export
    // therefore comes back as null, and the tests assert the pointers before calling them.
    template <class Fn>
    Fn Get(const char* name) {
        Fn fn = winsys::GetExportAs<Fn>(module_, name);
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    std::string Msg() { return portal::GetFuncParamsValue(buf_, "ResultMsgStr"); }

    winsys::ModuleHandle module_ = nullptr;
    char buf_[portal::kExportBufferSize];
    // The exports take a char**, which the address of the array is not. This member gives them a
    // real pointer whose address can be passed.
    char* p_ = buf_;
};

// One application's missing or malformed communication file must not stop
// the portal from starting (the shell refuses the start on False): the
// application keeps the entries it had and the answer is an empty string.
TEST_F(SettingsExportsTest, ABadCommunicationFileLeavesTheStartGoingAndTheEntriesAsTheyWere) {
    auto init = Get<BoolFn>("InitSubModelParameter");
    auto reinit = Get<BoolFn>("ReInitAppNetConfig");
    ASSERT_TRUE(init && reinit);
    basalt::SubAppInfo a;
    a.appCode = "A1";
    a.comConfigFile = "Comm.xml";
    basalt::RegisterSubAppInfo(std::move(a));

    // The buffer is refilled before each call. Otherwise an empty answer could be left over from
    // the call before and would prove nothing.
    std::strcpy(buf_, "x=1");
    EXPECT_TRUE(init(0, &p_)) << "a named file that is missing";
    EXPECT_STREQ(buf_, "");
    std::strcpy(buf_, "x=1");
    EXPECT_TRUE(reinit(0, &p_));
    EXPECT_STREQ(buf_, "");

    // A well-formed file gives an entry that is looked up in capitals: NAME Tax is found as TAX.
    dir_.write("AppComs/A1/Comm.xml", "<R><COMMUNICATIONS><E><NAME>Tax</NAME></E></COMMUNICATIONS></R>");
    std::strcpy(buf_, "x=1");
    EXPECT_TRUE(init(0, &p_));
    EXPECT_STREQ(buf_, "") << "success answers an empty parameter string";
    EXPECT_NE(basalt::GetpSubAppInfo("A1")->communicationVO->getObjectParameter("TAX", nullptr), nullptr);

    // This entry has no NAME. Reading again still answers True with an empty string, and TAX from
    // the earlier file must still be there.
    dir_.write("AppComs/A1/Comm.xml", "<R><COMMUNICATIONS><E><DESCRIBE/></E></COMMUNICATIONS></R>");
    std::strcpy(buf_, "x=1");
    EXPECT_TRUE(reinit(0, &p_));
    EXPECT_STREQ(buf_, "");
    EXPECT_NE(basalt::GetpSubAppInfo("A1")->communicationVO->getObjectParameter("TAX", nullptr), nullptr)
        << "the entries read before stay";
}

TEST_F(SettingsExportsTest, UpdateOrvixDataFailsWithTheErrorInTheBuffer) {
    auto update = Get<BoolFn>("UpdateOrvixData");
    ASSERT_TRUE(update);
    std::strcpy(buf_, "keep=1");
    // No portal database is open yet, so the update fails before any script is read and says which
    // connection is missing.
    EXPECT_FALSE(update(0, &p_));
    EXPECT_EQ(Msg(), "[MainAppCon]数据库连接未初始化！");

    OpenPortalDb();
    // The section of the database type lists the script sections, here S1, and S1 holds the
    // statements. The statement names a table that does not exist, so the database's own error,
    // with NOPE in it, must reach the caller.
    dir_.write("AppComs/DB/MainDBUpScript.ini", "[SQLITE3]\n1=S1\n[S1]\nA=INSERT INTO NOPE VALUES(1)\n");
    std::strcpy(buf_, "keep=1");
    EXPECT_FALSE(update(0, &p_));
    EXPECT_NE(Msg().find("NOPE"), std::string::npos) << buf_;

    dir_.write("AppComs/DB/MainDBUpScript.ini", "[SQLITE3]\n1=S1\n[S1]\nA=CREATE TABLE T(X)\n");
    std::strcpy(buf_, "keep=1");
    EXPECT_TRUE(update(0, &p_));
    EXPECT_STREQ(buf_, "keep=1") << "success leaves the buffer as it was";
}

TEST_F(SettingsExportsTest, BackupAppDBOnAutoReportsAFailedBackup) {
    auto backup = Get<BackupFn>("BackupAppDBOnAuto");
    ASSERT_TRUE(backup);
    basalt::SubAppInfo main;
    main.appCode = "02";
    basalt::SetMainFrameInfo(std::move(main));
    dir_.write("AppComs/02/SysConfig.ini", "[individuation]\nUseAutoBackupLocalDB=2\n");
    std::string folder = dir_.file("bk") + "/";
    dir_.write("AppComs/02/UserData/UserConfig.ini", "[DBBackup]\nAutoDBBackup=1\nAutoDBBackupPath=" + folder + "\n");
    // The automatic backup is switched on and has a folder, but the connection points to a file
    // that does not exist, so the backup has to be tried and has to fail.
    basalt::RegisterADOConNamePath("02", {{"MainAppCon", "门户数据库", "SQLITE3", dir_.file("none.db"), "k"}});

    std::strcpy(buf_, "caller=1");
    EXPECT_EQ(backup(&p_), -1);
    // The message is added beside the caller's parameters and does not replace them.
    EXPECT_EQ(portal::GetFuncParamsValue(buf_, "caller"), "1");
    EXPECT_EQ(Msg(), "数据自动备份失败：[70021001]\r\n数据源文件不存在！");

    std::string live = OpenPortalDb();
    // Registering 02 again replaces the connection with the live database. The same call now
    // answers 0, and the buffer comes back without a ResultMsgStr.
    basalt::RegisterADOConNamePath("02", {{"MainAppCon", "门户数据库", "SQLITE3", live, settingstest::kPortalKey}});
    std::strcpy(buf_, "caller=1");
    EXPECT_EQ(backup(&p_), 0);
    EXPECT_STREQ(buf_, "caller=1");
    // The automatic backup's name has the all-nines stamp in place of a time.
    EXPECT_TRUE(winsys::FileExists(folder + "Backup_02_MainAppCon_99999999999999.bak"));
}

TEST_F(SettingsExportsTest, AutomaticBackupSettingsThroughTheExports) {
    auto set = Get<ParamsFn>("SetAutoDbSaveRestore");
    auto get = Get<ParamsFn>("GetAutoDbSaveRestore");
    auto def = Get<DefaultFn>("DBSavRestoreDefaultSetting");
    ASSERT_TRUE(set && get && def);

    // The text handed in is not a parameter list. Get overwrites it with the full set of settings,
    // which are the defaults as long as nothing has been saved.
    std::strcpy(buf_, "whatever");
    EXPECT_TRUE(get(0, 0, &p_));
    EXPECT_STREQ(buf_, "Enable=0;HintWhenBak=0;HintWhenBakEnd=0;BackupPath=;AutoDelete=0;SaveLastCnt=");

    std::strcpy(buf_, "Enable=1;SaveLastCnt=5;BackupPath=/b");
    EXPECT_TRUE(set(0, 0, &p_));
    EXPECT_TRUE(get(0, 0, &p_));
    EXPECT_EQ(portal::GetFuncParamsValue(buf_, "SaveLastCnt"), "5");

    // The folder of the settings file cannot be made: the save fails and
    // the caller is told.
    std::filesystem::remove_all(dir_.file("AppComs/Main"));
    // A file now holds the name of the folder, so the folder cannot be created.
    dir_.write("AppComs/Main", "a file in the way");
    std::strcpy(buf_, "Enable=1");
    EXPECT_FALSE(set(0, 0, &p_));
    EXPECT_NE(Msg().find("创建目录["), std::string::npos) << buf_;

    // A fresh buffer, so the error of the failed save is not carried into this call. The file is
    // still in the way of the settings folder, so a True answer fits only if nothing had to be
    // written there.
    char text[portal::kExportBufferSize] = {};
    char* tp = text;
    EXPECT_TRUE(def(&tp)) << "nothing to write when the whole-system backup is not offered";
}

}  // namespace
