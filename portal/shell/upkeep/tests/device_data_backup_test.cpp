// The device data backup on a scratch installation: which database files
// it takes, and that it refuses, saying why, without its tool.
#include <gtest/gtest.h>

#include <filesystem>

#include "contracts/values/func_params.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/shell/upkeep/device_data_backup.h"

namespace {

class DeviceDataBackupTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str());
        basalt::ClearSubAppInfos();
        basalt::ClearADOConNamePaths();
        basalt::SubAppInfo main;
        main.appCode = "02";
        basalt::SetMainFrameInfo(std::move(main));
        basalt::SubAppInfo sub;
        sub.appCode = "57";
        basalt::RegisterSubAppInfo(std::move(sub));
    }
    void TearDown() override {
        basalt::ClearADOConNamePaths();
        basalt::ClearSubAppInfos();
        basalt::SetMainFrameInfo(std::nullopt);
        winsys::SetInstallRoot(oldRoot_);
    }
    testkit::ScratchDir dir_;
    std::string oldRoot_;
};

TEST_F(DeviceDataBackupTest, TheLocalDatabasesThatExistAreTakenOnceAndAServersNever) {
    const std::string portal = dir_.write("Data/MainApp.db", "x");
    const std::string sub = dir_.write("DKDJ/Data/DKDJ.db", "x");
    basalt::RegisterADOConNamePath("02", {{"MainAppCon", "门户", "SQLITE3", portal, ""},
                                          {"MissingCon", "缺", "SQLITE3", dir_.file("Data/none.db"), ""},
                                          {"ServerCon", "服务器", "MYSQL", "db.example.cn", ""}});
    basalt::RegisterADOConNamePath("57", {{"DKDJMainCon", "代扣", "SQLITE3", sub, ""},
                                          {"Again", "同一文件", "SQLITE3", portal, ""}});
    EXPECT_EQ(harrowport::DeviceBackupDatabaseFiles(), (std::vector<std::string>{portal, sub}));
}

TEST_F(DeviceDataBackupTest, WithoutTheToolOrForAnotherModeNothingIsWrittenAndTheReasonComesBack) {
    basalt::RegisterADOConNamePath("02", {{"MainAppCon", "门户", "SQLITE3", dir_.write("Data/MainApp.db", "x"), ""}});
    const struct {
        int mode;
        std::string reason;
    } cases[] = {{1, "数据管理工具未安装：" + dir_.file("drovemere")}, {0, "此处只提供数据备份。"}};
    for (const auto& c : cases) {
        std::string params = "NeedWait=1;";
        EXPECT_EQ(harrowport::OrvixDataBackup(c.mode, params), -1) << c.mode;
        EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsg"), c.reason);
        EXPECT_FALSE(std::filesystem::exists(dir_.file("DataBackup"))) << c.mode;
        EXPECT_FALSE(std::filesystem::exists(dir_.file("OrvixDBBackup.ini"))) << c.mode;
    }
}

}  // namespace
