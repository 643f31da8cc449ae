// The insurance platform uploads after an accepted declaration: the month's
// health and pension insurance deductions go to the platform once, with the
// declaration's time, when its feedback first says accepted; a failing
// upload leaves the declaration accepted.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>

#include "contracts/services/data_access.h"
#include "contracts/services/http_client.h"
#include "contracts/services/net_manager.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/tallyforge/insplat_exchange.h"
#include "subapp/services/tallyforge/insplat_pension.h"
#include "subapp/services/tallyforge/insplat_platform.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"
#include "subapp/services/testing/fake_declare_desk.h"
#include "subapp/services/testing/fake_tax_server.h"

namespace insplatuploadtest {
namespace {

namespace fs = std::filesystem;

svc::IDataAccessService* gInsplatUploadService = nullptr;

class InsplatUpload : public tallytest::TallyDbTest {
protected:
    void SetUp() override {
        TallyDbTest::SetUp();
        if (HasFatalFailure()) return;
        script_ = std::make_unique<svctest::PlatformScript>();
        ASSERT_TRUE(*script_);
        acceptance_ = std::make_unique<taxfake::FakeTaxServer>();
        desk_ = std::make_unique<taxfake::FakeDeclareDesk>(*acceptance_);
        platform_ = std::make_unique<taxfake::FakeTaxServer>(true);
        std::ofstream(root_ + "DKDJ/Action.ini")
            << "[6012]\nIsCrypt=0\nYBFK=2\n[J025]\nJSONUrl=/sxfw/J025\n[J061]\nJSONUrl=/sxfw/J061\n";
        fs::create_directories(root_ + "DKDJ/AppComs/Net");
        std::ofstream(root_ + "DKDJ/AppComs/Net/SxfwCommunication.ncc")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SXFW><SERVERIP>" << platform_->Host()
            << "</SERVERIP><PORT>" << platform_->Port() << "</PORT><TIMEOUT>5</TIMEOUT></SXFW>";
        (*script_)->SetAnswer("GetAcceptServerAddress:" + globalvars::GetSubAppInfo()->GetCode(),
                              "http://127.0.0.1|" + acceptance_->Path() + "|" + std::to_string(acceptance_->Port()) +
                                  "|1");
        ASSERT_EQ(globalvars::GetNetManagerSxfw()->Init(""), 0);
        globalvars::GetHttpClientSxfw()->SetCAFile(platform_->CAFile());
        service_ = svcbase::GetService(gInsplatUploadService, "创建数据库访问接口失败！");
        ASSERT_TRUE(service_);
        feedback_ = service_->GetDeclareFeedback();
        Exec("UPDATE SBZB SET SBBZ=1, SBCS=1, SBLX=0, WYSBH='SB0603_91310000MA1TEST07_20181231000000000_0_01' "
             "WHERE KJYWRID=7 AND SDYF='201812'");
        Exec("INSERT INTO KJSDSBGB(KJYWRID, NSRID, XM, ZZLX, ZZHM, SDXM, SDYF, KJYF, SRE, FYKCBZ, YNSSDE, SL, SSKCS, "
             "YNSE, SJYNSE, CBBZ) VALUES(7, '1001', '张三', '1', '110101199001011234', '0101', '201812', '201812', "
             "10000, 5000, 4800, 10, 210, 270, 270, 0)");
        AddPerson({"1001", "1", "110101199001011234", "张三"});
        Exec("INSERT INTO SYJKBXMXB(KJYWRID, SYSBM, SDYF, NSRID, BBLB, NDBF, YDBF, BQKCJE, BDSXRQ, SJLY) VALUES(7, "
             "'201800000000000011', '201812', '1001', 'SB0603', 2400, 200, 200, '2018-01-01', 0)");
        // 张三's wage row of the month carries both insurance amounts.
        Exec("INSERT INTO ZCGZXJMXB(KJYWRID, NSRID, SDYF, QTSYYLBX, QTSYJKBX) VALUES(7, '1001', '201812', 600, 200)");
        Exec("INSERT INTO SYYLBXMXB(KJYWRID, SYYLZHBH, SDYF, NSRID, BBLB, BSJYM, SBKCYF_Q, SBKCYF_Z, NDBF, YDBF, "
             "BQKCJE, SJLY) VALUES(7, 'ZH1', '201812', '1001', 'SB0603', '1234', '201812', '201812', 0, 600, 600, 0)");
        platform_->SetJson("/sxfw/J025", {taxfake::Fault::None, R"({"type":"SUCCESS"})"});
        platform_->SetJson("/sxfw/J061", {taxfake::Fault::None, R"({"type":"SUCCESS"})"});
    }
    void TearDown() override {
        feedback_.reset();
        service_.reset();
        desk_.reset();
        platform_.reset();
        acceptance_.reset();
        script_.reset();
        TallyDbTest::TearDown();
    }
    svc::Ref<svc::IDeclareInfos> Records() {
        auto sb = globalvars::GetSBInfo();
        sb->RefreshDeclareInfos();
        auto list = sb->NewDeclareInfos();
        if (auto record = sb->GetDeclareInfos()->FindDeclareInfo("201812", "SB0603")) list->Add(record.get());
        return list;
    }
    int Declare() { return feedback_->Declare(feedback_->NewDeclareParam().get(), Records().get(), nullptr); }
    int Feedback() { return feedback_->GetFeedback(feedback_->NewDeclareParam().get(), Records().get(), nullptr); }
    std::string Error() { return feedback_->GetLastError()->GetErrorMsg(); }
    std::string Flags() {
        return Scalar("SELECT SBBZ || '/' || SBFKBZ FROM SBZB WHERE KJYWRID=7 AND SDYF='201812' AND BBLB='SB0603'");
    }

    std::unique_ptr<svctest::PlatformScript> script_;
    std::unique_ptr<taxfake::FakeTaxServer> acceptance_;
    std::unique_ptr<taxfake::FakeDeclareDesk> desk_;
    std::unique_ptr<taxfake::FakeTaxServer> platform_;
    svc::Ref<svc::IDataAccessService> service_;
    svc::Ref<svc::IDeclareFeedback> feedback_;
};

TEST_F(InsplatUpload, AnAcceptedDeclarationSendsTheMonthsDeductionsOnceWithItsDeclarationTime) {
    ASSERT_EQ(Declare(), 0) << Error();
    EXPECT_TRUE(platform_->JsonRequests("/sxfw/J025").empty());  // received is not accepted
    ASSERT_EQ(Feedback(), 0) << Error();
    EXPECT_EQ(Flags(), "2/3");
    auto sent = platform_->JsonRequests("/sxfw/J025");
    ASSERT_EQ(sent.size(), 1u);
    auto body = nlohmann::json::parse(sent[0].body);
    auto record = Records()->GetDeclareInfo(0);
    EXPECT_EQ(body["fbscsj"], svcbase::FormatDateTime("yyyy-mm-dd hh:nn:ss", record->GetSBSJ()));
    EXPECT_EQ(body["skssqq"], "2018-12-01");
    ASSERT_EQ(body["mxsjx"].size(), 1u);
    EXPECT_EQ(body["mxsjx"][0]["zjhm"], "110101199001011234");
    EXPECT_EQ(Scalar("SELECT SFSC FROM ZBXSFPZXXB WHERE KJYWRID=7 AND SDYF='201812' AND PZLX=0"), "1");
    // The pension deductions go with it.
    auto pension = platform_->JsonRequests("/sxfw/J061");
    ASSERT_EQ(pension.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(pension[0].body)["fbscsj"], body["fbscsj"]);

    // Another feedback of the accepted record sends nothing again.
    ASSERT_EQ(Feedback(), 0) << Error();
    EXPECT_EQ(platform_->JsonRequests("/sxfw/J025").size(), 1u);
    EXPECT_EQ(platform_->JsonRequests("/sxfw/J061").size(), 1u);
}

TEST_F(InsplatUpload, AFailedUploadLeavesTheDeclarationAccepted) {
    platform_->SetJson("/sxfw/J025", {taxfake::Fault::None, R"({"type":"ERROR","content":"平台维护中"})"});
    ASSERT_EQ(Declare(), 0) << Error();
    ASSERT_EQ(Feedback(), 0) << Error();
    EXPECT_EQ(Flags(), "2/3");
    EXPECT_EQ(platform_->JsonRequests("/sxfw/J025").size(), 1u);
    // The pension upload is still sent.
    EXPECT_EQ(platform_->JsonRequests("/sxfw/J061").size(), 1u);
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ZBXSFPZXXB WHERE PZLX=0 AND SFSC=1"), "0");
}

// The two uploads of the month, called directly as the managers do.
struct UploadKind {
    const char* name;
    int pzlx;
    const char* path;
    int (*upload)(int, const std::string&, const std::string&, std::string&);
};
const UploadKind kUploadKinds[] = {
    {"J025", tallyforge::insplat::kSfpzHealth, "/sxfw/J025",
     [](int agent, const std::string& month, const std::string& time, std::string& message) {
         return tallyforge::insplat::UpLoadSYJKBXXXOf(agent, month, time, message);
     }},
    {"J061", tallyforge::insplat::kSfpzPension, "/sxfw/J061",
     [](int agent, const std::string& month, const std::string& time, std::string& message) {
         return tallyforge::insplat::UpLoadSYYLBXXX(agent, month, time, message);
     }},
};

// The mark lives in the database: a later call, or a later run of the
// program after a new credential of the month was downloaded, finds it.
TEST_F(InsplatUpload, AMonthsDeductionsGoToThePlatformOnceAcrossCallsAndNewCredentials) {
    for (const auto& kind : kUploadKinds) {
        SCOPED_TRACE(kind.name);
        std::string message;
        ASSERT_EQ(kind.upload(7, "201812", "2019-01-10 09:30:00", message), 0) << message;
        ASSERT_EQ(platform_->JsonRequests(kind.path).size(), 1u);
        const std::string mark = "SELECT SFSC || '/' || (SCSJ <> '') FROM ZBXSFPZXXB WHERE KJYWRID=7 AND "
                                 "SDYF='201812' AND PZLX=" + std::to_string(kind.pzlx);
        EXPECT_EQ(Scalar(mark), "1/1");
        EXPECT_EQ(kind.upload(7, "201812", "2019-01-10 09:30:00", message), 0) << message;
        EXPECT_EQ(platform_->JsonRequests(kind.path).size(), 1u);
        // A credential downloaded again for the month keeps the mark.
        ASSERT_EQ(tallyforge::insplat::SaveSfpzInfo({7, "201812", "PZ-NEW", kind.pzlx, 0, ""}, message), 0);
        EXPECT_EQ(Scalar(mark), "1/1");
        EXPECT_EQ(kind.upload(7, "201812", "2019-01-11 10:00:00", message), 0) << message;
        EXPECT_EQ(platform_->JsonRequests(kind.path).size(), 1u);
    }
}

TEST_F(InsplatUpload, AMonthWhoseUploadCannotBeSettledIsNotSent) {
    for (const auto& kind : kUploadKinds) {
        SCOPED_TRACE(kind.name);
        const std::string pzlx = std::to_string(kind.pzlx);
        std::string message;
        // A program ended between the post and its answer left the month marked posted.
        Exec("INSERT INTO ZBXSFPZXXB(KJYWRID, SDYF, SFPZ, PZLX, SFSC, SCSJ) VALUES(7, '201812', '', " + pzlx +
             ", 2, '')");
        EXPECT_EQ(kind.upload(7, "201812", "2019-01-10 09:30:00", message), -1);
        EXPECT_NE(message.find("不再发送"), std::string::npos) << message;
        EXPECT_TRUE(platform_->JsonRequests(kind.path).empty());
        Exec("DELETE FROM ZBXSFPZXXB");

        // Inside a caller's transaction the mark would go with its rollback.
        conn_->BeginTrans();
        EXPECT_EQ(kind.upload(7, "201812", "2019-01-10 09:30:00", message), -1);
        conn_->Rollback();
        EXPECT_NE(message.find("事务"), std::string::npos) << message;
        EXPECT_TRUE(platform_->JsonRequests(kind.path).empty());

        // A refused upload may go again, and is sent then.
        platform_->SetJson(kind.path, {taxfake::Fault::None, R"({"type":"ERROR","content":"平台维护中"})"});
        EXPECT_EQ(kind.upload(7, "201812", "2019-01-10 09:30:00", message), -1);
        EXPECT_EQ(Scalar("SELECT SFSC FROM ZBXSFPZXXB WHERE PZLX=" + pzlx), "0");
        platform_->SetJson(kind.path, {taxfake::Fault::None, R"({"type":"SUCCESS"})"});
        EXPECT_EQ(kind.upload(7, "201812", "2019-01-10 09:30:00", message), 0) << message;
        EXPECT_EQ(platform_->JsonRequests(kind.path).size(), 2u);
        EXPECT_EQ(Scalar("SELECT SFSC FROM ZBXSFPZXXB WHERE PZLX=" + pzlx), "1");
    }
}

// A post that went out and brought no answer may have reached the
// platform: the month stays marked posted and goes no second time, while a
// refusal lets it go again (above).
TEST_F(InsplatUpload, AnUploadWhoseAnswerIsUnknownStaysPostedAndIsNotSentAgain) {
    for (const auto& kind : kUploadKinds) {
        SCOPED_TRACE(kind.name);
        const std::string pzlx = std::to_string(kind.pzlx);
        Exec("DELETE FROM ZBXSFPZXXB");
        std::string message;
        platform_->SetJson(kind.path, {taxfake::Fault::DropConnection, R"({"type":"SUCCESS"})"});
        EXPECT_EQ(kind.upload(7, "201812", "2019-01-10 09:30:00", message), -1);
        EXPECT_EQ(platform_->JsonRequests(kind.path).size(), 1u);
        EXPECT_NE(message.find("未收到平台的应答"), std::string::npos) << message;
        EXPECT_EQ(Scalar("SELECT SFSC FROM ZBXSFPZXXB WHERE PZLX=" + pzlx), "2");
        platform_->SetJson(kind.path, {taxfake::Fault::None, R"({"type":"SUCCESS"})"});
        EXPECT_EQ(kind.upload(7, "201812", "2019-01-10 09:30:00", message), -1);
        EXPECT_NE(message.find("不再发送"), std::string::npos) << message;
        EXPECT_EQ(platform_->JsonRequests(kind.path).size(), 1u) << "nothing goes out a second time";
        EXPECT_EQ(Scalar("SELECT SFSC FROM ZBXSFPZXXB WHERE PZLX=" + pzlx), "2");
    }
}

}  // namespace
}  // namespace insplatuploadtest
