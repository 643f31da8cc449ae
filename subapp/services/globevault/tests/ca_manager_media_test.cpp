// The CA manager's media export without a crypt library of the certificate
// type: the clerk picks the folder in the user interface's folder dialog, the
// declaration files are copied there, and the message tells whether the
// month was sent to the tax office by network before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "contracts/services/list_service.h"
#include "subapp/services/globevault/ca_manager.h"
#include "subapp/services/globevault/hub_parts.h"
#include "subapp/services/globevault/kjywr_info.h"
#include "subapp/services/globevault/tests/fake_period.h"
#include "subapp/services/globevault/tests/fakes.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/host_scripts.h"

namespace gvtest {

class MediaKjywr final : public globevault::TKjywrInfo {
    SVC_CLASS(MediaKjywr, globevault::TKjywrInfo)
public:
    MediaKjywr() {
        SetKJYWRID(5);
        SetKJYWRBM("91310000MEDIA005");
    }
    int Init() override { return 0; }
};
const svcbase::PropList& MediaKjywr::StaticProps() { return Inherited::StaticProps(); }

}  // namespace gvtest

namespace {

namespace fs = std::filesystem;

class CAMedia : public gvtest::HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        gvtest::TheWorld().portalConnection = MakeDatabase(dir.file("portal.db"), "pk");
        gvtest::FakeSBInfo::month = "202610";
        globevault::RegisterHubPart(globevault::part::kSBInfo, [] {
            return svc::Ref<svc::IInterface>(static_cast<svc::ISBInfo*>(new gvtest::FakeSBInfo()));
        });
        globevault::RegisterHubPart(globevault::part::kKjywrInfo, [] {
            return svc::Ref<svc::IInterface>(static_cast<svc::IKjywrInfo*>(new gvtest::MediaKjywr()));
        });
        globevault::SetCAMediaHooks({});
        files_ = svcbase::GetListService()->NewStringList();
        for (const char* name : {"SB_6012_202610.zip", "SB_6012_202610.sig"})
            files_->Add(dir.write(std::string("out/") + name, name));
        target_ = dir.str() + "/usb";
        fs::create_directories(target_);
    }
    void TearDown() override {
        globevault::SetCAMediaHooks({});
        globevault::RegisterHubPart(globevault::part::kSBInfo, nullptr);
        globevault::RegisterHubPart(globevault::part::kKjywrInfo, nullptr);
        HubTest::TearDown();
    }
    svc::Ref<svc::ICAManager> CA() { return GV()->GetCAManager(); }

    svc::Ref<svc::IStringList> files_;
    std::string target_;
};

TEST_F(CAMedia, TheFilesGoToTheFolderChosenInTheFolderDialog) {
    svctest::UIScript ui;
    ASSERT_TRUE(ui);
    ui->QueueText(target_);
    std::string message;
    ASSERT_EQ(CA()->SaveSBFileToMedia(files_.get(), message), 0) << message;
    const std::string a = target_ + "/SB_6012_202610.zip", b = target_ + "/SB_6012_202610.sig";
    EXPECT_EQ(message, "介质申报文件导出成功，请尽快带至税局大厅完成申报。\r\n" + a + "\r\n" + b);
    std::ifstream in(a);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "SB_6012_202610.zip");
    EXPECT_TRUE(fs::exists(b));
    EXPECT_EQ(ui->Shown(), std::vector<std::string>{"folder|选择目录|" + target_});
}

TEST_F(CAMedia, ACancelledFolderDialogCopiesNothing) {
    svctest::UIScript ui;
    ASSERT_TRUE(ui);
    std::string message;
    EXPECT_EQ(CA()->SaveSBFileToMedia(files_.get(), message), -1);
    EXPECT_TRUE(fs::is_empty(target_));
    EXPECT_EQ(ui->Shown(), std::vector<std::string>{"folder|选择目录|<cancel>"});
}

TEST_F(CAMedia, AMonthSentBeforeAsksForTheNewestPackageAndShowsTheLastFile) {
    auto cmd = GV()->GetDKDJConnection()->NewCommand();
    ASSERT_TRUE(cmd->ExecSQL("INSERT INTO SBCXRZB (KJYWRID, SDYF) VALUES (?, ?)", {int64_t(5), std::string("202610")}));
    std::vector<std::string> shown;
    globevault::CAMediaHooks hooks;
    hooks.showFile = [&](const std::string& file) { shown.push_back(file); };
    globevault::SetCAMediaHooks(hooks);
    svctest::UIScript ui;
    ASSERT_TRUE(ui);
    ui->QueueText(target_);
    std::string message;
    ASSERT_EQ(CA()->SaveSBFileToMedia(files_.get(), message), 0) << message;
    EXPECT_EQ(message.rfind("介质申报文件导出成功。请使用最新介质包进行申报，否则会造成申报数据不一致！\r\n", 0), 0u)
        << message;
    EXPECT_EQ(shown, std::vector<std::string>{target_ + "/SB_6012_202610.sig"});
}

}  // namespace
