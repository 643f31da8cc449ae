// The exit backup and the run texts: period lists, the message a failed run
// shows, the retry when another installation is backing up the company.
#include "portal/shell/cloud/cloud_runs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/basalt/frame.h"
#include "platform/basalt/runtime.h"
#include "platform/orvixlib/orvix_state.h"
#include "portal/shell/cloud/progress_view.h"
#include "portal/shell/cloud/cloud_login_check.h"
#include "portal/shell/cloud/tests/cloud_fixture.h"

using namespace cloud;

namespace {

// A view that counts how often a run let the window system draw.
struct PumpCountingView : harrowport::cloud::ProgressView {
    void Show(int percent, const std::string&) override { shown = percent; }
    void Hide() override {}
    void Reset() override {}
    void SetRunFlag(bool) override {}
    bool RunFlag() const override { return false; }
    void Pump() override { ++pumps; }
    int shown = -1, pumps = 0;
};

// A run works on the window thread; before each step's work (which may block
// on the network) and while it reports progress, the windows are drawn, so an
// answered question does not stay on the screen over the progress.
TEST(CloudRunProgress, EachStepAndItsProgressLetTheWindowsDraw) {
    PumpCountingView view;
    harrowport::cloud::SetProgressView(&view);
    StartProgressStep("正在进行数据备份 ", 0, 1, 50);
    EXPECT_EQ(view.pumps, 1) << "before the step's work begins";
    ::usleep(150 * 1000);
    OnCloudProgress("", 10, 5);
    EXPECT_EQ(view.shown, 25);
    EXPECT_EQ(view.pumps, 2) << "while the step reports its progress";
    harrowport::cloud::SetProgressView(nullptr);
}

TEST(CloudRunTexts, PeriodListsReadAsTheClerkSaysThem) {
    struct Case {
        std::vector<std::string> periods;
        bool summarize;
        const char* text;
    } cases[] = {
        {{"2018", "201801", "full"}, false, "2018年报、2018年01月"},
        {{"full"}, true, "办税"},
        {{"201801", "201802", "201803", "201804", "201805", "201806", "201807"}, true, "有7个税款所属期"},
        {{"201801", "201802", "201803", "201804", "201805"}, true,
         "2018年01月、2018年02月、2018年03月、2018年04月、2018年05月"},
        {{"20180105", "abc", "123"}, false, "2018年01月05日、abc、123"},
        {{}, false, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PeriodListText(c.periods, c.summarize), c.text);
}

TEST(CloudRunTexts, AFailedRunNamesItsCause) {
    const std::string elsewhere = "当前企业正通过其它环境备份数据，请稍后重试。";
    EXPECT_EQ(CloudErrorText("SyncDatas异常：[88880045]企业正在备份"), elsewhere);
    // Our store's lock held by another installation is the same situation.
    EXPECT_EQ(CloudErrorText("SyncDatas异常：[88000001]目标已被其他设备[财务室2]锁定，无法锁定"), elsewhere);
    EXPECT_EQ(CloudErrorText("[998]连接失败").rfind("无法连接云备份服务器", 0), 0u);
    EXPECT_EQ(CloudErrorText("磁盘已满"), "云功能出现异常：请联系软件服务商。\r\n磁盘已满");
}

// A store whose backup fails a given number of times with a text.
struct FailingStore : cloudtest::FakeVersionStore {
    FailingStore(std::shared_ptr<cloudtest::StoreScript> s, int* failures, std::string why)
        : FakeVersionStore(std::move(s)), failures_(failures), why_(std::move(why)) {}
    int SyncDatas(portal::CloudConflictHandler onConflict) override {
        FakeVersionStore::SyncDatas(onConflict);
        if ((*failures_)-- > 0) throw std::runtime_error(why_);
        return 2;
    }
    int* failures_;
    std::string why_;
};

class ExitBackupTest : public cloudtest::CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        basalt::SubAppInfo info;
        info.appCode = "DKDJ";
        basalt::RegisterSubAppInfo(std::move(info));
        basalt::SetTextMessagePresenter([](const std::string&, int) { return 1; });
        SetRunConflictDialog([this](int mode, const std::string& text) {
            asked_.emplace_back(mode, text);
            return confirm_-- > 0;
        });
        InstallCloudRuns();
    }
    void TearDown() override {
        SetRunConflictDialog(nullptr);
        SetCloudRuns({});
        basalt::SetTextMessagePresenter(nullptr);
        basalt::ClearSubAppInfos();
        orvix::SetRealFrameCode("A01");
        CloudFixture::TearDown();
    }
    void Failing(int times, const std::string& why) {
        failures_ = times;
        auto s = script_;
        int* f = &failures_;
        SetCloudVersionStoreFactory([s, f, why] { return std::make_unique<FailingStore>(s, f, why); });
    }
    int Syncs() const {
        int n = 0;
        for (const auto& c : script_->calls) n += c == "SyncDatas";
        return n;
    }

    int failures_ = 0;
    int confirm_ = 0;
    std::vector<std::pair<int, std::string>> asked_;
};

TEST_F(ExitBackupTest, ABackupHeldElsewhereOffersARetryThatRunsTheWholeBackupAgain) {
    Failing(1, "SyncDatas异常：[88880045]当前企业正在其它电脑备份");
    confirm_ = 1;
    EXPECT_EQ(cloud::UploadModifiyData(), 2);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].first, 2);
    EXPECT_EQ(asked_[0].second, "\\cf1\\fs22  \\par当前企业正通过其它环境备份数据，请稍后重试。");
    EXPECT_EQ(Syncs(), 2);
}

TEST_F(ExitBackupTest, ARetryDeclinedEndsTheBackupWithNothingSent) {
    Failing(5, "SyncDatas异常：同步到云端失败！网络中断");
    confirm_ = 0;
    EXPECT_EQ(cloud::UploadModifiyData(), 0);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_NE(asked_[0].second.find("数据备份失败，可能原因如下"), std::string::npos);
    EXPECT_EQ(Syncs(), 1);
}

TEST_F(ExitBackupTest, ACancelledConflictEndsQuietly) {
    Failing(1, "SyncDatas异常：用户取消操作！");
    EXPECT_EQ(cloud::UploadModifiyData(), 0);
    EXPECT_TRUE(asked_.empty());
}

TEST_F(ExitBackupTest, TheA03FrameHasNoExitBackup) {
    Failing(0, "");
    orvix::SetRealFrameCode("A03");
    EXPECT_EQ(cloud::UploadModifiyData(), 0);
    EXPECT_EQ(Syncs(), 0);
}

}  // namespace
