// Upcrane's reporter: the collection record with the company's identity and
// its failures, and the splash window with its picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/key_settings.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "tools/upgrade/hot_collect.h"
#include "tools/upgrade/upcrane_splash.h"
#include "tools/upgrade/upgrade_log.h"

namespace fs = std::filesystem;

namespace {

struct Collected {
    std::string taxpayer, product, params, key;
    int calls = 0;
};

class FakeUpdater : public orvix::IOrvixEnvUpdate {
public:
    int DataCollection(const std::string& taxpayerNo, const std::string& productCode, const std::string& params,
                       const std::string& collectionKey) override {
        got = {taxpayerNo, productCode, params, collectionKey, got.calls + 1};
        return 0;
    }
    Collected got;
};

class RecordingSplash : public upcrane::ISplash {
public:
    void Status(const std::string& text, const std::string& background) override {
        shown.push_back(text);
        pictures.push_back(background);
    }
    void Close() override { ++closes; }
    std::vector<std::string> shown, pictures;
    int closes = 0;
};

class UpcraneReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = dir_.str() + "/";
        winsys::SetInstallRoot(root_);
        log_ = std::make_unique<upcrane::TLogger>(dir_.file("tool"), "Upcrane");
    }
    void TearDown() override { winsys::SetInstallRoot(""); }
    void MakeCompanyDb(bool withRow) {
        ASSERT_TRUE(winsys::WriteKeySetting("DKDJDBKey", "SubAppKey"));
        fs::create_directories(root_ + "DKDJ/Data");
        sqldb::Database db(root_ + "DKDJ/Data/DKDJ.db", "SubAppKey", true);
        db.ExecScript("CREATE TABLE KJYWRXXB(KJYWRBM TEXT, KJYWRMC TEXT, DJXH TEXT);");
        if (withRow) db.ExecScript("INSERT INTO KJYWRXXB VALUES ('91440300MA5F', '深圳甲公司', '10114403000012345');");
    }
    std::string Log() { return winsys::GbkToUtf8(testkit::ScratchDir::read(log_->FileName())); }

    testkit::ScratchDir dir_;
    std::string root_;
    std::unique_ptr<upcrane::TLogger> log_;
};

TEST_F(UpcraneReportTest, RecordCarriesTheResultCompanyAndAdapters) {
    MakeCompanyDb(true);
    dir_.write("net/eth0/address", "00:16:3e:aa:bb:01\n");
    dir_.write("net/eth0/device/x", "");
    FakeUpdater updater;
    upcrane::THotCollect r(root_, *log_, nullptr, &updater);
    r.SetNetFolder(dir_.file("net"));
    r.SetMode(1);
    r.Report("升级成功");
    ASSERT_EQ(updater.got.calls, 1);
    EXPECT_EQ(updater.got.taxpayer, "91440300MA5F");
    EXPECT_EQ(updater.got.product, "03210100020000");
    EXPECT_EQ(updater.got.key, "DKDJ_UPGRADE_RESULT");
    const std::string& rec = updater.got.params;
    ASSERT_EQ(rec.rfind("gatherData=", 0), 0u);
    ASSERT_EQ(rec.back(), ';');
    auto doc = nlohmann::json::parse(rec.substr(11, rec.size() - 12));
    EXPECT_TRUE(doc["body"]["files"]["customField"].is_array());
    auto param = doc["body"]["params"]["param"];
    ASSERT_EQ(param.size(), 1u);
    EXPECT_EQ(param[0]["key"], "DKDJ_UPGRADE_RESULT");
    auto result = nlohmann::json::parse(param[0]["value"]["xncj_data"].get<std::string>());
    EXPECT_EQ(result["executeMsg"], "升级成功");
    EXPECT_EQ(result["macAddr"], "00-16-3E-AA-BB-01");
    EXPECT_EQ(result["companyNUM"], "91440300MA5F");
    EXPECT_EQ(result["companyName"], "深圳甲公司");
    EXPECT_EQ(result["registeSerialNUM"], "10114403000012345");
    EXPECT_EQ(result["isRunOnTAVRIN"], "1");
    EXPECT_EQ(result["date"].get<std::string>().size(), 19u);
    EXPECT_NE(Log().find("单升多结果采集：gatherData="), std::string::npos);
}

TEST_F(UpcraneReportTest, NoCompanyOrNoUpdaterSendsNothingAndSaysWhy) {
    FakeUpdater updater;
    {
        upcrane::THotCollect r(root_, *log_, nullptr, &updater);
        r.Report("x");  // no database at all
    }
    MakeCompanyDb(false);
    {
        upcrane::THotCollect r(root_, *log_, nullptr, &updater);
        r.Report("y");
    }
    {
        upcrane::THotCollect r(root_, *log_, nullptr, nullptr);
        r.Report("z");
    }
    EXPECT_EQ(updater.got.calls, 0);
    std::string log = Log();
    EXPECT_NE(log.find("门户数据库【" + root_ + "DKDJ/Data/DKDJ.db】不存在。"), std::string::npos);
    EXPECT_NE(log.find("单升多失败，获取税号失败。"), std::string::npos);
    EXPECT_NE(log.find("单升多失败，获取热点采集接口异常。"), std::string::npos);
}

TEST_F(UpcraneReportTest, FirstSplashTextNeedsThePictureAndTheRunsFolderGoesAway) {
    RecordingSplash splash;
    {
        upcrane::THotCollect r(root_, *log_, &splash, nullptr);
        r.SplashStatus("first");
        r.SplashStatus("second");
        r.CloseSplash();
    }
    EXPECT_EQ(splash.shown, (std::vector<std::string>{"second"}));
    EXPECT_EQ(splash.closes, 1);

    dir_.write("Image/Splash/SplashBack.png", "png");
    splash.shown.clear();
    {
        upcrane::THotCollect r(root_, *log_, &splash, nullptr);
        r.SplashStatus("first");
        EXPECT_TRUE(fs::exists(root_ + "AppModules/VADIZ/Startup/image/Splash/SplashBack.png"));
    }
    EXPECT_EQ(splash.shown, (std::vector<std::string>{"first"}));
    EXPECT_EQ(splash.pictures.back(), root_ + "AppModules/VADIZ/Startup/image/Splash/SplashBack.png");
    EXPECT_FALSE(fs::exists(root_ + "AppModules/VADIZ/Startup/image/Splash"));

    // A folder that was there before the run stays.
    dir_.write("AppModules/VADIZ/Startup/image/Splash/own.png", "mine");
    {
        upcrane::THotCollect r(root_, *log_, &splash, nullptr);
        r.SplashStatus("again");
    }
    EXPECT_TRUE(fs::exists(root_ + "AppModules/VADIZ/Startup/image/Splash/own.png"));
}

TEST(UpcraneSplash, ShowsThePictureWithTheTextAndCloses) {
    testkit::ScratchDir dir;
    upcrane::SplashWindow splash;
    splash.Status("正在升级多企业，请稍候...", dir.file("none.png"));
    QWidget* w = splash.Widget();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    auto* text = w->findChild<QLabel*>("SplashText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text().toStdString(), "正在升级多企业，请稍候...");
    QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(480, 300));
    // The text band is drawn over the picture: its pixels differ from the top.
    EXPECT_NE(shot.pixel(240, 290), shot.pixel(240, 100));
    splash.Close();
    QApplication::processEvents();
    EXPECT_EQ(splash.Widget(), nullptr);
}

}  // namespace
