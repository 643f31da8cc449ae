// The monthly contact confirmation against the task library's stand-in:
// when it is asked, the download and its feedback, the dialog's checks, an
// upload of changed values with their texts escaped, a confirmation without
// change, and no temporary file left behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <thread>
#include <cstdlib>
#include <unistd.h>

#include "contracts/values/data_vo.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/kit/custom_progress.h"
#include "portal/modules/ca/task_dll.h"
#include "portal/modules/companyinfo/contact_update.h"

namespace {

// The thread traces go to stderr only when this is set before the first one
// is written; it is set before main so that every test of the binary sees it.
const bool kTracesOn = (setenv("CORVANE_DEBUG_TRACE", "1", 1), true);

constexpr char kTaxNumber[] = "91330200MA2AC0401X";

// Confirms the result window the upload's progress runner shows afterwards.
void CloseTheResultWindow() {
    testkit::OnModal("keelhub::Tfrm_DispResult", [](QWidget* w) { w->close(); });
}

std::string Feedback(const std::string& kz) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TAXML><KZ>" + kz + "</KZ></TAXML>";
}

class ContactUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str() + "/");
        basalt::ClearSubAppInfos();
        basalt::SubAppInfo app;
        app.appCode = "10086";
        app.productCode = "P10086";
        app.version = "3.1.0.5";
        basalt::RegisterSubAppInfo(std::move(app));
        basalt::SetSubAppPath("10086", dir_.str() + "/App10086/");
        basalt::SetCurSubAppCode("10086");
        dir_.write("App10086/SysConfig.ini", "[individuation]\r\nNeedContactPop=1\r\n");
        dir_.write("App10086/appcoms/Task/ComponentCfg.xml", "<ComponentCfg><StandIn replyDir=\"replies\"/></ComponentCfg>");
        replies_ = dir_.str() + "/App10086/appcoms/Task/replies/";
        std::filesystem::create_directories(replies_);
        keelhub::ResetTaskDlls(std::string(TASK_STANDIN_DIR) + "/Vovureza.so");
        company_.setStringParameter("QYSBH", std::string(kTaxNumber) + "@01");
        basalt::SetCompanyInfoVO(&company_);
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return 1;
        });
    }
    void TearDown() override {
        basalt::SetTextMessagePresenter(nullptr);
        basalt::SetCompanyInfoVO(nullptr);
        basalt::SetCurSubAppCode("");
        basalt::ClearSubAppInfos();
        keelhub::ResetTaskDlls();
        winsys::SetInstallRoot(oldRoot_);
    }
    std::string LastUpload() {
        return basalt::GetSubAppUserConfigParam("10086", std::string("Contact_") + kTaxNumber, "LastUploadTime", "");
    }
    bool TempIsEmpty() {
        const std::string temp = dir_.str() + "/Temp";
        return !std::filesystem::exists(temp) || std::filesystem::is_empty(temp);
    }
    keelhub::TCompanyContact Contact() {
        keelhub::TCompanyContact c;
        c.values = {kTaxNumber, "O'Neil 商贸", "张三", "010-1234567", "13800000001", "李四", "010-7654321",
                    "13800000002", "王五", "010-1111111", "13800000003", "北京市海淀区1号", "北京市海淀区2号"};
        return c;
    }
    testkit::ScratchDir dir_;
    std::string oldRoot_, replies_;
    portal::TDataVO company_;
    std::vector<std::string> shown_;
};

TEST_F(ContactUpdateTest, TheWorkerTracesItsBirthAndEndOnItsOwnThread) {
    ASSERT_TRUE(kTracesOn);
    dir_.write("App10086/SysConfig.ini", "[individuation]\r\nNeedContactPop=0\r\n");  // nothing to ask
    testing::internal::CaptureStderr();
    int workerId = 0;
    std::thread worker([&] {
        workerId = static_cast<int>(::gettid());
        keelhub::RunContactPopThread(kTaxNumber);
    });
    worker.join();
    const std::string out = testing::internal::GetCapturedStderr();
    const std::string id = std::to_string(workerId);
    const size_t born = out.find("+ [TContactBusinessThread:" + id + "]线程[Suspended:False]被 创建");
    ASSERT_NE(born, std::string::npos) << out;
    EXPECT_NE(out.find("- [TContactBusinessThread:" + id + "]线程被 销毁", born), std::string::npos) << out;
}

TEST_F(ContactUpdateTest, AConfirmationIsAskedForAgainOnlyInALaterMonth) {
    keelhub::TContactBusiness business(kTaxNumber);
    EXPECT_EQ(business.SubAppCode(), "10086");
    EXPECT_EQ(business.SenderCode(), kTaxNumber) << "cut before the @";
    struct {
        const char* recorded;  // "" none
        QDate today;
        bool asked;
    } cases[] = {
        {"", QDate(2026, 12, 16), true},
        {"20261130", QDate(2026, 12, 1), true},
        {"20261130", QDate(2026, 11, 30), false},
        {"20261201", QDate(2026, 12, 31), false},
    };
    for (const auto& c : cases) {
        if (*c.recorded)
            basalt::SetSubAppUserConfigParam("10086", std::string("Contact_") + kTaxNumber, "LastUploadTime", c.recorded);
        EXPECT_EQ(business.NeedPop(c.today), c.asked) << c.recorded << " " << c.today.toString().toStdString();
    }
    dir_.write("App10086/SysConfig.ini", "[individuation]\r\nNeedContactPop=0\r\n");
    EXPECT_FALSE(keelhub::TContactBusiness(kTaxNumber).NeedPop(QDate(2027, 5, 1))) << "no sub-application asks";
}

TEST_F(ContactUpdateTest, TheDownloadReadsTheFeedbackAndLeavesNoFile) {
    dir_.write("App10086/appcoms/Task/replies/DownloadCompanyInfo.xml",
               Feedback("<NSRSBH>" + std::string(kTaxNumber) + "</NSRSBH><NSRMC>O&apos;Neil &amp; Co</NSRMC>"
                        "<FRXM>张三</FRXM><BSRYDDH>13800000003</BSRYDDH>"));
    keelhub::TContactBusiness business(kTaxNumber);
    keelhub::TCompanyContact contact;
    std::string error;
    ASSERT_TRUE(business.DownloadContact(contact, error)) << error;
    EXPECT_EQ(contact.values[1], "O'Neil & Co");
    EXPECT_EQ(contact.values[2], "张三");
    EXPECT_EQ(contact.values[10], "13800000003");
    EXPECT_EQ(contact.values[3], "") << "a missing element reads empty";
    EXPECT_TRUE(TempIsEmpty());
    // The request went with the tax number and the fixed elements.
    const std::string request =
        winsys::GbkToUtf8(testkit::ScratchDir::read(replies_ + "requests/1_DownloadCompanyInfo.xml"));
    EXPECT_NE(request.find("<NSRSBH>" + std::string(kTaxNumber) + "</NSRSBH>\r\n<SSSQ>000000</SSSQ>"), std::string::npos)
        << request;

    dir_.write("App10086/appcoms/Task/replies/DownloadCompanyInfo.xml", "<TAXML><JBXX/></TAXML>");
    EXPECT_FALSE(business.DownloadContact(contact, error));
    EXPECT_EQ(error, "反馈文件不符合格式");
    EXPECT_TRUE(TempIsEmpty());
}

TEST_F(ContactUpdateTest, AFileNameTaxNumberMustBeLettersAndDigits) {
    for (const char* bad : {"../x", "a b", "", "91330200MA2AC0401X/.."}) {
        keelhub::TContactBusiness business(bad);
        keelhub::TCompanyContact contact;
        std::string error;
        EXPECT_FALSE(business.DownloadContact(contact, error)) << bad;
        EXPECT_FALSE(keelhub::UploadContact("10086", "", bad, contact, error)) << bad;
    }
}

TEST_F(ContactUpdateTest, MobileNumbersAreElevenDigitsAsTyped) {
    struct {
        const char* text;
        const char* reason;  // "" passes
    } cases[] = {{"13800000001", ""},
                 {" 3800000001", "移动电话必须全部是数字。"},
                 {"", "移动电话必须全部是数字。"},
                 {"1380000000", "移动电话必须要求11位。"},
                 {"1380000000a", "移动电话必须全部是数字。"}};
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_EQ(keelhub::CheckMobileNumber(c.text, reason), !*c.reason) << c.text;
        EXPECT_EQ(reason, c.reason) << c.text;
    }
}

TEST_F(ContactUpdateTest, TheDialogUploadsChangedValuesEscapedAndRecordsTheMonth) {
    dir_.write("App10086/appcoms/Task/replies/UploadCompanyInfo.xml", "<ok/>");
    keelhub::Tfrm_UpdateContactnew dialog("10086", kTaxNumber, kTaxNumber, Contact());
    dialog.CompleteConstruction();
    dialog.show();
    EXPECT_EQ(dialog.edits[1]->text().toStdString(), "O'Neil 商贸");
    dialog.edits[4]->setText("1380000000");
    EXPECT_FALSE(dialog.sBtnCloseClick());
    EXPECT_EQ(shown_.back(), "法人移动电话不符合移动电话规则！");
    dialog.edits[9]->setText(" ");
    dialog.edits[4]->setText("13800000001");
    EXPECT_FALSE(dialog.sBtnCloseClick());
    EXPECT_EQ(shown_.back(), "办税人员固定电话不能为空！");
    dialog.edits[9]->setText("010-1111111");
    dialog.edits[12]->setText(QString::fromUtf8("<新址> & 北京"));
    CloseTheResultWindow();
    ASSERT_TRUE(dialog.sBtnCloseClick());
    const std::string sent =
        winsys::GbkToUtf8(testkit::ScratchDir::read(replies_ + "requests/1_UploadCompanyInfo.xml"));
    EXPECT_NE(sent.find("<SCJYDZ>&lt;新址&gt; &amp; 北京</SCJYDZ>"), std::string::npos) << sent;
    EXPECT_NE(sent.find("<NSRMC>O'Neil 商贸</NSRMC>"), std::string::npos) << sent;
    EXPECT_EQ(LastUpload(), QDate::currentDate().toString("yyyyMMdd").toStdString());
    EXPECT_TRUE(TempIsEmpty());
}

// The dialog has no system buttons: its title bar offers no close, the one
// way on is "确定".
TEST_F(ContactUpdateTest, TheDialogHasNoCloseButtonOnlyItsConfirmation) {
    keelhub::Tfrm_UpdateContactnew dialog("10086", kTaxNumber, kTaxNumber, Contact());
    dialog.CompleteConstruction();
    dialog.show();
    EXPECT_FALSE(dialog.sbtn_Close->isVisible());
    EXPECT_TRUE(dialog.sBtnClose->isVisible());
    EXPECT_EQ(dialog.sBtnClose->text().toStdString(), "确定");
}

TEST_F(ContactUpdateTest, UnchangedValuesAreOnlyConfirmedAndAFailedUploadStaysPending) {
    {
        keelhub::Tfrm_UpdateContactnew dialog("10086", kTaxNumber, kTaxNumber, Contact());
        bool answer = false;
        dialog.AskUnchanged = [&] { return answer; };
        EXPECT_FALSE(dialog.sBtnCloseClick()) << "the clerk stays to edit";
        EXPECT_EQ(LastUpload(), "");
        answer = true;
        EXPECT_TRUE(dialog.sBtnCloseClick());
        EXPECT_EQ(LastUpload(), QDate::currentDate().toString("yyyyMMdd").toStdString());
        EXPECT_FALSE(std::filesystem::exists(replies_ + "requests")) << "nothing was sent";
    }
    basalt::SetSubAppUserConfigParam("10086", std::string("Contact_") + kTaxNumber, "LastUploadTime", "20200101");
    keelhub::TCompanyContact changed = Contact();
    changed.values[2] = "赵六";
    std::string error;
    EXPECT_FALSE(keelhub::UploadContact("10086", kTaxNumber, kTaxNumber, changed, error)) << "no reply";
    EXPECT_EQ(LastUpload(), "20200101");
    EXPECT_TRUE(TempIsEmpty());
}

}  // namespace
