// The automatic backup settings: reading with their defaults, the
// parameter-list getter and setter, the start-up defaults written only when
// the whole-system backup is offered and no file exists, and a save that
// fails reported as a failure.
#include "portal/modules/settings/auto_backup_param.h"

#include <filesystem>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/winsys/ini_file.h"
#include "portal/common/param_list.h"
#include "portal/modules/settings/drive_choice.h"
#include "portal/modules/settings/tests/settings_test_env.h"

namespace {

class AutoBackupTest : public settingstest::SettingsEnv {
protected:
    void SetUp() override {
        SettingsEnv::SetUp();
        keelhub::SetDriveQueries({[] { return std::vector<std::string>{"/big/", "/small/"}; },
                                  [](const std::string&) { return true; }, [](const std::string&) { return false; },
                                  [](const std::string& r) { return r == "/big/" ? int64_t{9} : int64_t{1}; }});
    }
    void TearDown() override {
        keelhub::SetDriveQueries({});
        SettingsEnv::TearDown();
    }
    std::string File() { return keelhub::AutoBackupConfigFile(); }
    std::string Key(const std::string& key) {
        return winsys::IniFile(File()).ReadString(keelhub::kAutoBackupSection, key, "<absent>");
    }
    void AllowWholeSystemBackup() {
        dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nNeedAutoBakupInMul=1\n");
        basalt::SetAppVerTypeCode("50");
    }
};

TEST_F(AutoBackupTest, GetWithoutAFileGivesTheSixKeysWithEmptyDefaults) {
    EXPECT_EQ(keelhub::GetAutoDbSaveRestore(),
              "Enable=0;HintWhenBak=0;HintWhenBakEnd=0;BackupPath=;AutoDelete=0;SaveLastCnt=");
}

TEST_F(AutoBackupTest, SetTakesTheParameterListAndGetReadsItBack) {
    std::string msg;
    ASSERT_TRUE(keelhub::SetAutoDbSaveRestore("Enable=1;HintWhenBak=0;BackupPath=/data/a&eq%b;AutoDelete=1;"
                                              "SaveLastCnt=abc",
                                              msg))
        << msg;
    EXPECT_EQ(Key("HintWhenBakEnd"), "1") << "a missing HintWhenBakEnd stores 1";
    EXPECT_EQ(Key("SaveLastCnt"), "10") << "a count that is no number stores 10";
    EXPECT_EQ(Key("BackupPath"), "/data/a=b");
    std::string got = keelhub::GetAutoDbSaveRestore();
    EXPECT_EQ(portal::GetParamListValue(got, "Enable"), "1");
    EXPECT_EQ(portal::GetParamListValue(got, "HintWhenBak"), "0");
    EXPECT_EQ(portal::GetParamListValue(got, "BackupPath"), "/data/a=b");
    EXPECT_EQ(portal::GetParamListValue(got, "SaveLastCnt"), "10");

    ASSERT_TRUE(keelhub::SetAutoDbSaveRestore("Enable=1;HintWhenBakEnd=0;SaveLastCnt=3", msg)) << msg;
    EXPECT_EQ(Key("HintWhenBakEnd"), "0");
    EXPECT_EQ(Key("BackupPath"), "") << "an empty BackupPath is stored as given";
}

TEST_F(AutoBackupTest, LoadUsesReadDefaultsAndTheDefaultFolderOnTheDriveWithMostSpace) {
    keelhub::TAutoBakUpParam missing(File(), true);
    EXPECT_EQ(missing.LastError, "自动备份配置文件不存在，[" + File() + "]");
    EXPECT_TRUE(missing.Enable) << "values keep the constructor's";

    dir_.write("AppComs/Main/AutoBackupConfig.ini", "[autoBakup]\nEnable=1\nSaveLastCnt=x\n");
    keelhub::TAutoBakUpParam p(File(), true);
    EXPECT_TRUE(p.Enable);
    EXPECT_TRUE(p.HintWhenBak);
    EXPECT_TRUE(p.HintWhenBakEnd);
    EXPECT_FALSE(p.AutoDelete);
    EXPECT_EQ(p.SaveLastCnt, 10);
    EXPECT_EQ(p.BackupPath, "/big/Corvane/dataBackup/");
}

TEST_F(AutoBackupTest, DefaultsAreWrittenOnlyWhenOfferedAndNoFileExists) {
    std::string msg;
    ASSERT_TRUE(keelhub::DBSavRestoreDefaultSetting(msg)) << msg;
    EXPECT_FALSE(winsys::FileExists(File())) << "not offered: nothing written";

    AllowWholeSystemBackup();
    basalt::SetTavrinGeneration(4);
    ASSERT_TRUE(keelhub::DBSavRestoreDefaultSetting(msg)) << msg;
    EXPECT_FALSE(winsys::FileExists(File())) << "not on the fourth-generation device";
    basalt::SetTavrinGeneration(0);

    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"P", "微门户", "MP"});
    dir_.write("AppComs/MP/SysConfig.ini", "[individuation]\nDefaultAutoBackUpNeedTips=0\n");
    ASSERT_TRUE(keelhub::DBSavRestoreDefaultSetting(msg)) << msg;
    EXPECT_EQ(Key("Enable"), "1");
    EXPECT_EQ(Key("HintWhenBak"), "0");
    EXPECT_EQ(Key("HintWhenBakEnd"), "1");
    EXPECT_EQ(Key("AutoDelete"), "1");
    EXPECT_EQ(Key("SaveLastCnt"), "10");
    EXPECT_EQ(Key("BackupPath"), "/big/Corvane/DataBackup");

    winsys::IniFile(File()).WriteString(keelhub::kAutoBackupSection, "Enable", "0");
    ASSERT_TRUE(keelhub::DBSavRestoreDefaultSetting(msg)) << msg;
    EXPECT_EQ(Key("Enable"), "0") << "an existing file is never overwritten";
}

TEST_F(AutoBackupTest, TheMicroPortalsKeyDecidesWhetherTheBackupIsOffered) {
    AllowWholeSystemBackup();
    EXPECT_TRUE(keelhub::NeedAutoBackupInMul());
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"P", "微门户", "MP"});
    dir_.write("AppComs/MP/SysConfig.ini", "[SysCofig]\nNeedAutoBakupInMul=0\n");
    EXPECT_FALSE(keelhub::NeedAutoBackupInMul());
    basalt::SetAppVerTypeCode("10");
    dir_.write("AppComs/MP/SysConfig.ini", "[SysCofig]\nNeedAutoBakupInMul=1\n");
    EXPECT_FALSE(keelhub::NeedAutoBackupInMul()) << "single-company edition";
}

// Only the fourth-generation device keeps the backup from being offered: off
// the device and on the fifth generation it is offered, and the defaults
// are written.
TEST_F(AutoBackupTest, OnlyAFourthGenerationDeviceWithholdsTheOffer) {
    AllowWholeSystemBackup();
    struct Case {
        int generation;
        bool offered;
    } cases[] = {{0, true}, {4, false}, {5, true}};
    for (const Case& c : cases) {
        basalt::SetTavrinGeneration(c.generation);
        std::filesystem::remove(File());
        EXPECT_EQ(keelhub::NeedAutoBackupInMul(), c.offered) << "generation " << c.generation;
        std::string msg;
        ASSERT_TRUE(keelhub::DBSavRestoreDefaultSetting(msg)) << msg;
        EXPECT_EQ(winsys::FileExists(File()), c.offered) << "generation " << c.generation;
    }
    basalt::SetTavrinGeneration(0);
}

TEST_F(AutoBackupTest, AFailedSaveIsReportedAndLeavesTheFileAsItWas) {
    keelhub::TAutoBakUpParam none("", false);
    EXPECT_FALSE(none.Save());
    EXPECT_EQ(none.LastError, "自动备份参数配置文件路径传入值为空，请检查！");
    dir_.write("blocker", "a file where a folder should be");
    keelhub::TAutoBakUpParam blocked(dir_.file("blocker/sub/AutoBackupConfig.ini"), false);
    EXPECT_FALSE(blocked.Save());
    EXPECT_EQ(blocked.LastError.rfind("创建目录[", 0), 0u) << blocked.LastError;

    std::string msg;
    ASSERT_TRUE(keelhub::SetAutoDbSaveRestore("Enable=1;SaveLastCnt=4", msg)) << msg;
    std::string before = testkit::ScratchDir::read(File());
    // The file's place is taken by a folder: nothing can be renamed over it.
    std::string moved = File() + ".moved";
    std::filesystem::rename(File(), moved);
    std::filesystem::create_directories(File() + "/inside");
    EXPECT_FALSE(keelhub::SetAutoDbSaveRestore("Enable=0;SaveLastCnt=7", msg));
    EXPECT_NE(msg.find("AutoBackupConfig.ini"), std::string::npos) << msg;
    std::filesystem::remove_all(File());
    std::filesystem::rename(moved, File());
    EXPECT_EQ(testkit::ScratchDir::read(File()), before);
}

}  // namespace
