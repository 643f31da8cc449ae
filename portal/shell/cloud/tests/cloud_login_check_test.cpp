// The activation check, the login check with its exit retry, the settings
// actions and UploadDataToCloud, over fake stores, dialogs and runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/orvixlib/orvix_state.h"
#include "contracts/values/func_params.h"
#include "platform/winsys/ini_file.h"
#include "portal/shell/cloud/cloud_login_check.h"
#include "portal/shell/cloud/tests/cloud_fixture.h"

using namespace cloud;

namespace {

class CloudCheck : public cloudtest::CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        basalt::SubAppInfo info;
        info.appCode = "DKDJ";
        basalt::RegisterSubAppInfo(std::move(info));
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return 1;
        });
        CloudDialogs d;
        d.opening = [this](OpeningRequest& req) {
            openingModes_.push_back(req.mode);
            req.mobile = "13800000000";
            req.account = "001";
            req.password = "typed";
            return openingAnswer_;
        };
        d.password = [this](PasswordRequest& req) {
            passwordModes_.push_back(req.mode);
            req.account = "001";
            req.password = "typed";
            req.mobile = "13900000000";
            return passwordConfirmed_;
        };
        SetCloudDialogs(d);
        CloudRuns r;
        r.uploadModifiyData = [this] {
            runs_.push_back("upload");
            return 1;
        };
        r.cloudBackupDatas = [this](bool first) { runs_.push_back(first ? "backup-first" : "backup"); };
        r.cloudRestoreDatas = [this](bool first) {
            runs_.push_back(first ? "restore-first" : "restore");
            if (!restoreError_.empty()) throw std::runtime_error(restoreError_);
        };
        r.versionChanged = [](CloudRecord&) { return true; };
        r.showBackupOrRestore = [this](bool backup) { runs_.push_back(backup ? "manual-backup" : "manual-restore"); };
        SetCloudRuns(r);
    }
    void TearDown() override {
        SetCloudDialogs({});
        SetCloudRuns({});
        basalt::SetTextMessagePresenter(nullptr);
        basalt::ClearSubAppInfos();
        orvix::SetFrameAppCode("A01");
        CloudFixture::TearDown();
    }
    int Pending() {
        std::string m, a, p;
        return LoadPendingCloudState("91330200AAAA", m, a, p);
    }
    int SwitchCalls(const char* on) {
        int n = 0;
        for (const auto& c : script_->calls) n += c.rfind(std::string("SetCloudUserStatus:") + on, 0) == 0;
        return n;
    }

    std::vector<std::string> shown_;
    std::vector<int> openingModes_, passwordModes_;
    OpeningChoice openingAnswer_ = OpeningChoice::Open;
    bool passwordConfirmed_ = true;
    std::vector<std::string> runs_;
    std::string restoreError_;
};

}  // namespace

TEST_F(CloudCheck, AnUnknownAccountEndsTheCheckAtOnceAsNotRegistered) {
    basalt::SubAppInfo other;
    other.appCode = "ZZZZ";
    basalt::RegisterSubAppInfo(std::move(other));
    script_->initError = "[88880006]用户不存在";
    bool notRegistered = false;
    std::string message;
    EXPECT_TRUE(CloudIsActive(notRegistered, message, false, 0));
    EXPECT_TRUE(notRegistered);
    EXPECT_EQ(script_->stores, 1);  // the second sub-application was not asked
}

TEST_F(CloudCheck, AWrongPasswordWithoutPromptShowsNoDialog) {
    script_->initError = "[88880041]密码或用户名错误";
    for (bool accept : {true, false}) {
        bool notRegistered = false;
        std::string message;
        EXPECT_EQ(CloudIsActive(notRegistered, message, accept, 0), accept);
        EXPECT_EQ(message, "[88880041]密码或用户名错误");
    }
    EXPECT_TRUE(passwordModes_.empty());
}

TEST_F(CloudCheck, APromptedWrongPasswordAsksAndChecksAgain) {
    script_->initError = "[88880041]密码或用户名错误";
    passwordConfirmed_ = false;
    bool notRegistered = false;
    std::string message;
    EXPECT_FALSE(CloudIsActive(notRegistered, message, false, 1));
    EXPECT_EQ(message, "用户未输入云密码，暂无法使用云!");
    EXPECT_FALSE(CloudIsActive(notRegistered, message, false, 100));
    EXPECT_EQ(passwordModes_, (std::vector<int>{kPasswordAsk, kPasswordWrong}));
    // Confirmed: the typed password is held and the check runs again.
    passwordModes_.clear();
    SetCloudAccount("001", "stale");
    CloudDialogs d;
    d.password = [this](PasswordRequest& req) {
        passwordModes_.push_back(req.mode);
        script_->initError.clear();
        req.account = "001";
        req.password = "typed";
        return true;
    };
    SetCloudDialogs(d);
    EXPECT_TRUE(CloudIsActive(notRegistered, message, false, 1));
    EXPECT_EQ(passwordModes_, (std::vector<int>{kPasswordAsk}));
    EXPECT_EQ(GetCloudDataAccess().password, "typed");
    EXPECT_TRUE(Called("Initialize:91330200AAAA:typed"));
}

TEST_F(CloudCheck, NoSubApplicationWithCloudSupportIsSaid) {
    script_->connectName = "";
    bool notRegistered = false;
    std::string message;
    EXPECT_FALSE(CloudIsActive(notRegistered, message, false, 0));
    EXPECT_EQ(message, "当前版本的业务系统暂不支持云功能！");
}

TEST_F(CloudCheck, TheRecheckAsksNothingWhileTheRegistrationNumberIsUnchanged) {
    bool notRegistered = false;
    std::string message;
    CloudIsActive(notRegistered, message, false, 0);
    const size_t calls = script_->calls.size();
    EXPECT_FALSE(RecheckOnDjxhChange("test"));
    EXPECT_EQ(script_->calls.size(), calls);
    company_.setStringParameter("QYDJXH", "10013302000099999");
    EXPECT_TRUE(RecheckOnDjxhChange("test"));
}

TEST_F(CloudCheck, TheA03FrameLeavesTheCloudAlone) {
    orvix::SetFrameAppCode("A03");
    EXPECT_FALSE(CheckCloudRegister(false, false));
    CheckAndAutoEnableCloud();
    EXPECT_TRUE(script_->calls.empty());
}

TEST_F(CloudCheck, NotNowWithAnExistingAccountIsCorrectedToSettled) {
    company_.setStringParameter("QYDJXH", "");
    SavePendingCloudState("91330200AAAA", "", "", kCloudNotNow, "");
    CheckCloudRegister(false, false);
    EXPECT_EQ(Pending(), kCloudSettled);
    EXPECT_TRUE(openingModes_.empty());
}

TEST_F(CloudCheck, ClosingTheOpeningDialogWritesNothingAndAsksAgainNextTime) {
    script_->accountExists = false;
    openingAnswer_ = OpeningChoice::Closed;
    CheckCloudRegister(false, false);
    EXPECT_EQ(openingModes_, (std::vector<int>{1}));
    EXPECT_EQ(Pending(), kCloudNothingPending);
    EXPECT_EQ(ReadOpeningQuestionMonth("91330200AAAA"), "");
    CheckCloudRegister(false, false);
    EXPECT_EQ(openingModes_.size(), 2u);
}

TEST_F(CloudCheck, OpeningAtLoginSettlesAndBacksUpFirst) {
    script_->accountExists = false;
    script_->cloudOn = false;
    EXPECT_TRUE(CheckCloudRegister(false, false));
    EXPECT_TRUE(Called("SetCloudUserStatus:1:13800000000:001:typed"));
    EXPECT_EQ(Pending(), kCloudSettled);
    EXPECT_EQ(ReadOpeningQuestionMonth("91330200AAAA"), CurrentMonthText());
    EXPECT_EQ(runs_, (std::vector<std::string>{"backup-first"}));
}

TEST_F(CloudCheck, AFailedOpeningIsRetriedOnceAtExitOnlyWithARegistrationNumber) {
    script_->accountExists = false;
    script_->cloudOn = false;
    script_->switchOk = false;
    script_->switchMessage = "网络不通";
    CheckCloudRegister(false, false);
    EXPECT_TRUE(GetCloudDataAccess().FbNeedReChkRegister);
    EXPECT_EQ(Pending(), kCloudOpenWanted);
    EXPECT_EQ(SwitchCalls("1"), 1);
    script_->switchOk = true;
    CheckAndAutoEnableCloud();
    EXPECT_EQ(SwitchCalls("1"), 2);
    EXPECT_EQ(Pending(), kCloudSettled);
    EXPECT_FALSE(GetCloudDataAccess().FbNeedReChkRegister);

    // Without a registration number the exit does not try.
    GetCloudDataAccess().FbNeedReChkRegister = true;
    company_.setStringParameter("QYDJXH", "");
    GetCloudDataAccess().lastDjxh = "";
    CheckAndAutoEnableCloud();
    EXPECT_EQ(SwitchCalls("1"), 2);
}

TEST_F(CloudCheck, ALaterLoginRestoresWhatChangedAndAFailedRestoreIsToldToTheClerk) {
    SavePendingCloudState("91330200AAAA", "", "", kCloudSettled, "");
    restoreError_ = "[88880045]当前企业正通过其它环境备份数据";
    EXPECT_FALSE(CheckCloudRegister(false, false));
    EXPECT_EQ(runs_, (std::vector<std::string>{"restore"}));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].find("从云端恢复数据失败"), std::string::npos);
    EXPECT_NE(shown_[0].find("88880045"), std::string::npos);
    EXPECT_TRUE(Called("Lock:0:91330200AAAA"));
}

namespace {
struct SentStatistics : orvix::IOrvixEnvUpdate {
    std::vector<std::pair<std::string, std::string>> sent;  // collection key, parameter text
    int DataCollection(const std::string&, const std::string&, const std::string& params,
                       const std::string& key) override {
        sent.emplace_back(key, params);
        return 0;
    }
};
}  // namespace

TEST_F(CloudCheck, ALaterLoginSendsTheCloudPerformanceStatisticUnderItsTitle) {
    auto stats = std::make_shared<SentStatistics>();
    orvix::SetOrvixEnvUpdateObject(stats);
    SavePendingCloudState("91330200AAAA", "", "", kCloudSettled, "");
    CheckCloudRegister(false, false);
    orvix::SetOrvixEnvUpdateObject(nullptr);
    EXPECT_EQ(runs_, (std::vector<std::string>{"restore"}));
    int found = 0;
    for (const auto& [key, params] : stats->sent) {
        if (key != "orvix_CloudPerformance") continue;
        ++found;
        EXPECT_EQ(portal::GetFuncParamsValue(params, "content"), "云备份处理性能");
    }
    EXPECT_EQ(found, 1);
}

TEST_F(CloudCheck, TheFirstLoginAfterOpeningRestoresFirst) {
    SavePendingCloudState("91330200AAAA", "", "001", kCloudOpenWanted, "");  // no password: nothing pending
    CheckCloudRegister(false, false);
    EXPECT_EQ(runs_, (std::vector<std::string>{"restore-first"}));
    EXPECT_EQ(Pending(), kCloudSettled);
}

TEST_F(CloudCheck, OpeningFromSettingsWithoutRegistrationNumberOnlyStoresTheRequest) {
    company_.setStringParameter("QYDJXH", "");
    std::string message;
    EXPECT_TRUE(OnCloudSetupAction(2, "", "", "", message));
    EXPECT_EQ(passwordModes_, (std::vector<int>{kPasswordRegister}));
    EXPECT_EQ(Pending(), kCloudOpenWanted);
    EXPECT_EQ(SwitchCalls("1"), 0);
    EXPECT_FALSE(OnCloudSetupAction(0, "", "", "", message));
    EXPECT_EQ(shown_.back(), "当前企业未做任何业务操作，无数据需要备份。");
}

TEST_F(CloudCheck, SettingsActionsRunTheManualRunsAndSwitch) {
    SetCloudAccount("001", "pw");
    bool notRegistered = false;
    std::string message;
    ASSERT_TRUE(CloudIsActive(notRegistered, message, false, 0));
    EXPECT_TRUE(OnCloudSetupAction(0, "", "", "", message));
    EXPECT_TRUE(OnCloudSetupAction(1, "", "", "", message));
    EXPECT_EQ(runs_, (std::vector<std::string>{"manual-backup", "manual-restore"}));
    script_->switchOk = false;
    script_->switchMessage = "[88880041]密码或用户名错误";
    EXPECT_FALSE(OnCloudSetupAction(3, "", "001", "pw", message));
    EXPECT_EQ(message, "用户名或密码错误！关闭失败！");
    script_->switchOk = true;
    EXPECT_TRUE(OnCloudSetupAction(3, "", "001", "pw", message));
    EXPECT_EQ(Pending(), kCloudSettled);
}

TEST_F(CloudCheck, UploadDataToCloudBacksUpAndAnswersTheCompany) {
    std::string answer;
    EXPECT_TRUE(UploadDataToCloud(answer));
    EXPECT_EQ(runs_, (std::vector<std::string>{"upload"}));
    auto j = nlohmann::json::parse(answer);
    EXPECT_EQ(j["DJXH"], "10013302000012345");
    EXPECT_EQ(j["Nsrmc"], "宁波甲公司");
    EXPECT_EQ(j["Space"], "def");
    EXPECT_TRUE(j.contains("SoftType "));

    script_->connectName = "";
    ClearCloudRecords();
    EXPECT_FALSE(UploadDataToCloud(answer));
    EXPECT_EQ(answer, "sRetMsg=当前版本的业务系统暂不支持云功能！");
}

TEST_F(CloudCheck, ARunThatIsNotInstalledFailsWithAMessage) {
    SetCloudRuns({});
    try {
        UploadModifiyData();
        FAIL() << "the exit backup answered without running";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("未接入"), std::string::npos);
    }
}

TEST_F(CloudCheck, TheHooksNeedAConfiguredStore) {
    EXPECT_FALSE(CloudBackupConfigured());
    winsys::IniFile ini(dir_.file("CloudBackup/Skyrest.ini"));
    std::filesystem::create_directories(dir_.path() / "CloudBackup");
    ASSERT_TRUE(ini.WriteString("Store", "Address", "https://127.0.0.1:1"));
    EXPECT_TRUE(CloudBackupConfigured());
}
