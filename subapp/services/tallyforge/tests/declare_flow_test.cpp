// The declaration host service against the fake acceptance server's
// declaration desk, on report rows the tests seed: a declaration is sent
// once, becomes accepted only through its feedback, and every lost or
// broken answer leaves a record that asks for feedback before anything is
// sent again. Medium declaration, receipts (6032) and signing as well.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <openssl/evp.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>

#include "contracts/services/data_access.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "subapp/services/globevault/access/declarable_month.h"
#include "subapp/services/testing/fake_crypt_peer.h"
#include "subapp/services/testing/fake_declare_desk.h"
#include "subapp/services/testing/fake_tax_server.h"
#include "subapp/services/testing/fake_void_desk.h"

namespace {

namespace fs = std::filesystem;
using taxfake::Fault;

svc::IDataAccessService* gDeclareFlowService = nullptr;

std::string DeclareFlowMd5(const std::string& bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_md5(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (unsigned i = 0; i < len; ++i) {
        s += hex[md[i] >> 4];
        s += hex[md[i] & 15];
    }
    return s;
}

constexpr const char* kWysbh = "SB0603_91310000MA1TEST07_20181231000000000_0_01";

class DeclareFlow : public tallytest::TallyDbTest {
protected:
    void SetUp() override {
        TallyDbTest::SetUp();
        if (HasFatalFailure()) return;
        script_ = std::make_unique<svctest::PlatformScript>();
        ASSERT_TRUE(*script_);
        server_ = std::make_unique<taxfake::FakeTaxServer>();
        desk_ = std::make_unique<taxfake::FakeDeclareDesk>(*server_);
        voids_ = std::make_unique<taxfake::FakeVoidDesk>(*server_, *desk_);
        server_->SetTimeoutDelayMs(2500);
        std::ofstream(root_ + "DKDJ/Action.ini") << "[6012]\nIsCrypt=0\nYBFK=2\n[6032]\nIsCrypt=0\n[6013]\nIsCrypt=0\nYBFK=2\n";
        std::string code = globalvars::GetSubAppInfo()->GetCode();
        (*script_)->SetAnswer("GetAcceptServerAddress:" + code,
                           "http://127.0.0.1|" + server_->Path() + "|" + std::to_string(server_->Port()) + "|1");
        service_ = svcbase::GetService(gDeclareFlowService, "创建数据库访问接口失败！");
        ASSERT_TRUE(service_);
        feedback_ = service_->GetDeclareFeedback();
        Exec("UPDATE SBZB SET SBBZ=1, SBCS=1, SBLX=0, WYSBH=? WHERE KJYWRID=7 AND SDYF='201812'", {kWysbh});
        // Two taxpayers: 0101 10,000 and 6,000, and a 0401 row of 3,000.
        Row("1001", "张三", "0101", "10000", "5000", "5000", "10", "210", "290");
        Row("1002", "李四", "0101", "6000", "5000", "1000", "3", "0", "30");
        Row("1001", "张三", "0401", "3000", "800", "2200", "20", "0", "440");
    }
    void TearDown() override {
        feedback_.reset();
        service_.reset();
        voids_.reset();
        desk_.reset();
        server_.reset();
        script_.reset();
        TallyDbTest::TearDown();
    }

    void Row(const std::string& nsrid, const std::string& xm, const std::string& sdxm, const std::string& sre,
             const std::string& fykcbz, const std::string& ynssde, const std::string& sl, const std::string& sskcs,
             const std::string& tax) {
        Exec("INSERT INTO KJSDSBGB(KJYWRID, NSRID, XM, ZZLX, ZZHM, SDXM, SDYF, KJYF, SRE, FYKCBZ, YNSSDE, SL, SSKCS, "
             "YNSE, SJYNSE, CBBZ) VALUES(7, ?, ?, '1', ?, ?, '201812', '201812', ?, ?, ?, ?, ?, ?, ?, 0)",
             {nsrid, xm, "11010119900101" + nsrid, sdxm, sre, fykcbz, ynssde, sl, sskcs, tax, tax});
    }

    // The month's record as stored, in a list of its own.
    svc::Ref<svc::IDeclareInfos> Records() {
        auto sb = globalvars::GetSBInfo();
        sb->RefreshDeclareInfos();
        auto list = sb->NewDeclareInfos();
        auto record = sb->GetDeclareInfos()->FindDeclareInfo("201812", "SB0603");
        EXPECT_TRUE(record);
        if (record) list->Add(record.get());
        return list;
    }
    svc::Ref<svc::IDeclareInfo> Record() { return Records()->GetDeclareInfo(0); }
    int Declare() { return feedback_->Declare(feedback_->NewDeclareParam().get(), Records().get(), nullptr); }
    int Feedback() { return feedback_->GetFeedback(feedback_->NewDeclareParam().get(), Records().get(), nullptr); }
    std::string Error() { return feedback_->GetLastError()->GetErrorMsg(); }
    std::string Flags() {
        return Scalar("SELECT SBBZ || '/' || SBFKBZ || '/' || KKFKBZ FROM SBZB WHERE KJYWRID=7 AND SDYF='201812'");
    }
    std::vector<taxfake::Request> Posts(const std::string& ybfk) {
        std::vector<taxfake::Request> out;
        for (auto& r : server_->FormRequests())
            if (r.Field("ACTION_CODE") == "6012" && r.Field("YBFK") == ybfk) out.push_back(r);
        return out;
    }
    // Back to a generated report that was never sent.
    void Unsent() {
        Exec("UPDATE SBZB SET SBBZ=1, SBFKBZ=0, KKFKBZ=0, SBFKXX='' WHERE KJYWRID=7 AND SDYF='201812'");
        Exec("DELETE FROM SBFSJLB");
    }

    std::unique_ptr<svctest::PlatformScript> script_;
    std::unique_ptr<taxfake::FakeTaxServer> server_;
    std::unique_ptr<taxfake::FakeDeclareDesk> desk_;
    std::unique_ptr<taxfake::FakeVoidDesk> voids_;
    svc::Ref<svc::IDataAccessService> service_;
    svc::Ref<svc::IDeclareFeedback> feedback_;
};

TEST_F(DeclareFlow, ANetworkDeclarationIsSentOnceAndAcceptedOnlyByItsFeedback) {
    ASSERT_EQ(Declare(), 0) << Error();
    EXPECT_NE(Error().find(svc::declare_text::kReceived), std::string::npos) << Error();
    EXPECT_EQ(Flags(), "2/1/0");
    ASSERT_EQ(Posts("N").size(), 1u);
    const auto sent = Posts("N")[0];
    EXPECT_EQ(sent.Field("WYSBH"), kWysbh);
    const std::string yblsh = sent.Field("YBLSH");
    EXPECT_FALSE(yblsh.empty());
    // What "unzip -l" of DATA shows: the record's head and the report rows.
    EXPECT_NE(taxfake::ListZip(sent.entries).find(" SBZB.xml\n"), std::string::npos);
    ASSERT_EQ(sent.entries.size(), 2u);
    EXPECT_EQ(sent.entries[1].name, "KJSDSBGB.xml");
    const std::string& rows = sent.entries[1].data;
    size_t count = 0;
    for (size_t p = rows.find("<ROW>"); p != std::string::npos; p = rows.find("<ROW>", p + 1)) ++count;
    EXPECT_EQ(count, 3u);
    EXPECT_NE(rows.find("<SJYNSE>440.00</SJYNSE>"), std::string::npos);

    // Before its feedback the declaration is never sent a second time.
    EXPECT_EQ(Declare(), -1);
    EXPECT_NE(Error().find("请先获取反馈"), std::string::npos) << Error();
    EXPECT_EQ(desk_->DeclarationsReceived(), 1);

    ASSERT_EQ(Feedback(), 0) << Error();
    ASSERT_EQ(Posts("Y").size(), 1u);
    EXPECT_EQ(Posts("Y")[0].Field("YBLSH"), yblsh);
    EXPECT_EQ(Flags(), "2/3/0");
    auto record = Record();
    EXPECT_EQ(record->GetSBFKName(), "申报成功");
    EXPECT_GT(record->GetFKSJ(), 40000.0);
    EXPECT_EQ(record->GetStateCode(), 5);
    EXPECT_EQ(record->GetStateName(), "未扣款");
    EXPECT_EQ(Declare(), -1);
    EXPECT_EQ(desk_->DeclarationsReceived(), 1);
}

TEST_F(DeclareFlow, ARefusedDeclarationFailsTheRecordWithTheServersTextAndMaySendAgain) {
    const std::string fix = "\r\n该申报表未被税务局受理，请按局端提示核对报表，修改后重新发送申报。";
    struct Case {
        const char* what;
        bool atFeedback;
        std::string code, text;
        std::string sbfkbz;
        std::string error;   // the server's answer, then what to do next
    } cases[] = {
        {"refused at once", false, "9001", "报表数据校验不通过", "4",
         "局端服务器处理结果如下：\r\n[9001]报表数据校验不通过" + fix},
        {"refused by the feedback", true, "9001", "报表数据校验不通过", "4",
         "局端服务器处理结果如下：\r\n[9001]报表数据校验不通过" + fix},
        {"serial unknown at the feedback", true, "9002", "未找到流水号", "4",
         "局端服务器处理结果如下：\r\n[9002]未找到流水号\r\n税务局没有收到这次申报，请重新发送申报。"},
        {"program too old", false, "8001", "版本过低", "0", svc::declare_text::kMustUpgrade},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unsent();
        desk_->SetDeclareAnswer("7001", "申报数据已接收，请稍后获取反馈。");
        desk_->SetFeedbackAnswer("0", "申报成功");
        if (c.atFeedback) {
            desk_->SetFeedbackAnswer(c.code, c.text);
            ASSERT_EQ(Declare(), 0) << Error();
            EXPECT_EQ(Feedback(), -1);
        } else {
            desk_->SetDeclareAnswer(c.code, c.text);
            EXPECT_EQ(Declare(), -1);
        }
        EXPECT_EQ(Error(), c.error);
        EXPECT_EQ(Flags(), "1/" + c.sbfkbz + "/0");
        auto record = Record();
        if (c.sbfkbz == "4") {
            EXPECT_EQ(record->GetSBFKXX(), "局端服务器处理结果如下：\r\n[" + c.code + "]" + c.text);
            EXPECT_EQ(record->GetStateText(), "申报失败");
        }
        EXPECT_TRUE(record->CanSend());
        // Once right, the report goes out again and is accepted.
        desk_->SetDeclareAnswer("7001", "申报数据已接收，请稍后获取反馈。");
        desk_->SetFeedbackAnswer("0", "申报成功");
        ASSERT_EQ(Declare(), 0) << Error();
        ASSERT_EQ(Feedback(), 0) << Error();
        EXPECT_EQ(Flags(), "2/3/0");
    }
}

// The feedback cell of a received declaration keeps the server's own
// answer: its code when it gave 0, its text when it marked the receipt.
TEST_F(DeclareFlow, TheFeedbackCellOfAReceivedDeclarationKeepsTheServersOwnCode) {
    const struct {
        const char *code, *text, *cell;
    } cases[] = {
        {"0", "成功", "[0]成功，申报数据已被局端接收，请稍后获取反馈。"},
        {"7001", "申报数据已接收，请稍后获取反馈。", "局端服务器处理结果如下：\r\n[7001]申报数据已接收，请稍后获取反馈。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        Unsent();
        desk_->SetDeclareAnswer(c.code, c.text);
        ASSERT_EQ(Declare(), 0) << Error();
        EXPECT_EQ(Flags(), "2/1/0");
        EXPECT_EQ(Record()->GetSBFKXX(), c.cell);
    }
}

TEST(DeclarableMonth, AMonthIsDeclarableFromTheFirstDayOfTheMonthAfterIt) {
    const struct {
        const char *sdyf, *dqyf, *kjyf;
        bool current;
        const char* refusal;
    } cases[] = {
        {"202611", "202612", "202611", false, ""},
        {"202612", "202612", "202611", true, ""},
        {"202612", "202612", "202611", false,
         "所得月份[202612]大于系统当前最大可申报月份[202611]，无法申报。该月份自2027年01月01日起可以申报。"},
        {"202403", "202403", "202402", false,
         "所得月份[202403]大于系统当前最大可申报月份[202402]，无法申报。该月份自2024年04月01日起可以申报。"},
        // A month ahead of the current one is declarable in its own month where that may be.
        {"202701", "202612", "202611", true,
         "所得月份[202701]大于系统当前最大可申报月份[202611]，无法申报。该月份自2027年01月01日起可以申报。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sdyf) + (c.current ? " current" : ""));
        EXPECT_EQ(globalvars::IncomeMonthRefusal(c.sdyf, c.dqyf, c.kjyf, c.current), c.refusal);
    }
}

// The network sending and the export of a declaration file take the same
// months: a month not yet declarable is neither sent nor exported (no file,
// the report not marked exported), and the refusal names the day from which
// it may go.
TEST_F(DeclareFlow, AMonthNotYetDeclarableIsNeitherSentNorExportedAndTheRefusalNamesTheDay) {
    auto sb = globalvars::GetSBInfo();
    sb->SetDQYF("201812");
    sb->SetKJYF("201811");
    const std::string refusal =
        "所得月份[201812]大于系统当前最大可申报月份[201811]，无法申报。该月份自2019年01月01日起可以申报。";
    EXPECT_EQ(Declare(), -1);
    EXPECT_EQ(Error(), refusal);
    EXPECT_TRUE(server_->FormRequests().empty());

    std::string file = dir.file("out/申报.zip");
    fs::create_directories(fs::path(file).parent_path());
    auto param = feedback_->NewDeclareParam();
    param->SetSBFS(1);
    param->SetFKFilePath(file);
    EXPECT_EQ(feedback_->Declare(param.get(), Records().get(), nullptr), -1);
    EXPECT_EQ(Error(), refusal);
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Flags(), "1/0/0");
    EXPECT_TRUE(Record()->CanSend());

    // From its first day the month goes both ways.
    sb->SetDQYF("201901");
    sb->SetKJYF("201812");
    ASSERT_EQ(feedback_->Declare(param.get(), Records().get(), nullptr), 0) << Error();
    EXPECT_TRUE(fs::exists(file));
    ASSERT_EQ(feedback_->InvalidExported(Records().get(), 0), 0) << Error();
    ASSERT_EQ(Declare(), 0) << Error();
    EXPECT_EQ(Posts("N").size(), 1u);
}

// The binding case: every fault of the server, then a clean attempt, with
// the declarations the server received counted. Each fault is told as what
// happened, in Chinese, with the one thing to do.
TEST_F(DeclareFlow, ALostAnswerIsNeverTakenForAcceptedNorSentAgainBeforeItsFeedback) {
    const std::string ask = "申报结果未知，请点击【获取反馈】按钮，获取申报结果。";
    const std::string unreadable = "税务局受理服务器的应答无法读取（不完整或没有处理结果），" + ask;
    struct Case {
        const char* what;
        Fault fault;
        bool kept;   // the server took the declaration before the answer went wrong
        std::string said;
        bool withoutHead = false;
    } cases[] = {
        {"time-out", Fault::Timeout, false, "税务局受理服务器在等待时间内没有应答，" + ask},
        {"500", Fault::Status500, false, "税务局受理服务器出错（HTTP 500 服务器内部错误），没有给出处理结果，" + ask},
        {"garbage", Fault::GarbledZip, true, unreadable},
        {"cut zip", Fault::TruncatedZip, true, unreadable},
        {"dropped after accepting", Fault::DropConnection, true,
         "税务局受理服务器的应答没有完整收到，连接就中断了，" + ask},
        {"no SB_HEAD.xml", Fault::None, true, unreadable, true},
    };
    size_t received = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Unsent();
        if (c.withoutHead) {
            taxfake::FormAnswer a;
            a.withHeadFile = false;
            server_->QueueAnswer("6012", a);
        } else {
            desk_->QueueDeclareFault(c.fault, c.kept);
        }
        EXPECT_EQ(Declare(), -1);
        ++received;
        // One instruction: fetch the feedback (no "retry", which would send
        // the month again).
        EXPECT_EQ(Error(), c.said);
        EXPECT_EQ(Flags(), "2/0/0");
        auto record = Record();
        EXPECT_EQ(record->GetSBFKXX(), c.said);
        EXPECT_EQ(record->GetStateCode(), 4);
        // Nothing goes out again before the feedback, and the refusal says
        // which button settles it.
        EXPECT_EQ(Declare(), -1);
        EXPECT_NE(Error().find("【获取反馈】"), std::string::npos) << Error();
        EXPECT_EQ(Posts("N").size(), received);

        // The feedback settles it: taken means accepted; never taken means
        // the report may go out again.
        if (c.kept && !c.withoutHead) {
            ASSERT_EQ(Feedback(), 0) << Error();
            EXPECT_EQ(Flags(), "2/3/0");
        } else {
            EXPECT_EQ(Feedback(), -1);
            EXPECT_EQ(Flags(), "1/2/0");
            EXPECT_NE(Error().find(taxfake::FakeDeclareDesk::kUnknownText), std::string::npos) << Error();
            ASSERT_EQ(Declare(), 0) << Error();   // the clean attempt
            ++received;
            ASSERT_EQ(Feedback(), 0) << Error();
            EXPECT_EQ(Flags(), "2/3/0");
        }
        EXPECT_EQ(Posts("N").size(), received);
    }
    // Three faults kept their declaration, three needed the clean attempt.
    EXPECT_EQ(received, 9u);
    EXPECT_EQ(desk_->KeptDeclarations().size(), 6u);
    // The last case's sendings: the one never taken, then the accepted one.
    EXPECT_EQ(Scalar("SELECT GROUP_CONCAT(ZT) FROM (SELECT ZT FROM SBFSJLB ORDER BY rowid)"), "2,3");
}

TEST_F(DeclareFlow, AFeedbackPollThatGoesWrongChangesNothing) {
    ASSERT_EQ(Declare(), 0) << Error();
    for (Fault f : {Fault::Timeout, Fault::Status500, Fault::GarbledZip, Fault::TruncatedZip, Fault::DropConnection}) {
        desk_->QueueFeedbackFault(f);
        EXPECT_EQ(Feedback(), -1);
        EXPECT_EQ(Flags(), "2/1/0");
    }
    desk_->SetFeedbackAnswer("7002", "局端数据处理中");
    EXPECT_EQ(Feedback(), 0) << Error();
    EXPECT_EQ(Flags(), "2/5/0");
    desk_->SetFeedbackAnswer("0", "申报成功");
    ASSERT_EQ(Feedback(), 0) << Error();
    EXPECT_EQ(Flags(), "2/3/0");
    EXPECT_EQ(desk_->DeclarationsReceived(), 1);
}

// A poll that goes wrong is told in Chinese, by what happened (no text of
// the network library in English).
TEST_F(DeclareFlow, AFeedbackPollThatGoesWrongSaysWhatHappenedInChinese) {
    ASSERT_EQ(Declare(), 0) << Error();
    const struct {
        Fault fault;
        const char* said;
    } cases[] = {
        {Fault::Timeout, "服务器在等待时间内没有应答"},
        {Fault::Status500, "HTTP 500"},
        {Fault::DropConnection, "连接就中断了"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        desk_->QueueFeedbackFault(c.fault);
        EXPECT_EQ(Feedback(), -1);
        const std::string error = Error();
        EXPECT_EQ(error.rfind("获取申报反馈失败，请稍后重试。", 0), 0u) << error;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        std::string word;
        for (char ch : error + " ") {
            if (std::isalpha(static_cast<unsigned char>(ch))) {
                word += ch;
                continue;
            }
            EXPECT_TRUE(word.size() < 3 || word == "HTTP") << word << " in " << error;
            word.clear();
        }
        EXPECT_EQ(Flags(), "2/1/0");
    }
}

// Only the code the protocol names as acceptance accepts: a head file that
// says nothing leaves the declaration waiting for a feedback that does.
TEST_F(DeclareFlow, AFeedbackWithoutAResultCodeLeavesTheDeclarationPending) {
    ASSERT_EQ(Declare(), 0) << Error();
    const char* heads[] = {"<SB_HEAD><OTHER/></SB_HEAD>",
                           "<SB_HEAD><GGCW><GGCWDM></GGCWDM><GGCWXX>已处理</GGCWXX></GGCW></SB_HEAD>",
                           "<SB_HEAD><GGCW><GGCWDM>  </GGCWDM><GGCWXX>已处理</GGCWXX></GGCW></SB_HEAD>"};
    for (const char* head : heads) {
        SCOPED_TRACE(head);
        taxfake::FormAnswer a;
        a.headXml = head;
        server_->QueueAnswer("6012", a);
        EXPECT_EQ(Feedback(), -1);
        EXPECT_NE(Error().find("没有处理结果代码"), std::string::npos) << Error();
        EXPECT_EQ(Flags(), "2/1/0");
        EXPECT_NE(Record()->GetSBFKName(), "申报成功");
    }
    ASSERT_EQ(Feedback(), 0) << Error();
    EXPECT_EQ(Flags(), "2/3/0");
    EXPECT_EQ(desk_->DeclarationsReceived(), 1);
}

TEST_F(DeclareFlow, AMediumDeclarationWritesThePackageAndCanBeTakenBack) {
    auto param = feedback_->NewDeclareParam();
    param->SetSBFS(1);
    EXPECT_EQ(feedback_->Declare(param.get(), Records().get(), nullptr), -1);
    EXPECT_EQ(Error(), svc::declare_text::kUserCancelled);
    EXPECT_EQ(Flags(), "1/0/0");

    std::string file = dir.file("out/申报.zip");
    fs::create_directories(fs::path(file).parent_path());
    param->SetFKFilePath(file);
    ASSERT_EQ(feedback_->Declare(param.get(), Records().get(), nullptr), 0) << Error();
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<taxfake::ZipEntry> entries;
    ASSERT_TRUE(taxfake::ReadZip(bytes, entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].name, "KJSDSBGB.xml");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Scalar("SELECT SBBZ || '/' || SBFS FROM SBZB WHERE KJYWRID=7 AND SDYF='201812'"), "2/1");
    EXPECT_TRUE(Record()->CanSend());
    EXPECT_TRUE(server_->FormRequests().empty());

    ASSERT_EQ(feedback_->InvalidExported(Records().get(), 0), 0) << Error();
    EXPECT_EQ(Scalar("SELECT SBBZ || '/' || SBFS FROM SBZB WHERE KJYWRID=7 AND SDYF='201812'"), "1/0");
    EXPECT_NE(feedback_->InvalidExported(Records().get(), 0), 0);
}

// The stored state decides, not the caller's record object: one loaded
// before the month was sent, or a row put back by a stale save, sends
// nothing while the sendings say the office has the month.
TEST_F(DeclareFlow, AnAcceptedMonthIsNeverSentAgainWhateverTheCallersRecordSays) {
    auto stale = Records();   // loaded while the report was only generated
    ASSERT_EQ(Declare(), 0) << Error();
    auto param = feedback_->NewDeclareParam();
    EXPECT_EQ(feedback_->Declare(param.get(), stale.get(), nullptr), -1);
    EXPECT_NE(Error().find("请先获取反馈"), std::string::npos) << Error();
    ASSERT_EQ(Feedback(), 0) << Error();
    ASSERT_EQ(Flags(), "2/3/0");

    EXPECT_EQ(feedback_->Declare(param.get(), stale.get(), nullptr), -1);
    EXPECT_NE(Error().find("申报成功"), std::string::npos) << Error();
    EXPECT_EQ(Flags(), "2/3/0");
    EXPECT_EQ(Record()->GetStateText(), "申报成功,未扣款");
    // Nor is it rebuilt under the office from that record.
    auto generate = service_->GetGenerateReportData();
    EXPECT_EQ(generate->GenerateReportData(stale->GetDeclareInfo(0).get(), nullptr), -1);
    EXPECT_EQ(Flags(), "2/3/0");

    // The row itself back to a generated report: its accepted sending stands.
    Exec("UPDATE SBZB SET SBBZ=1, SBFKBZ=0 WHERE KJYWRID=7 AND SDYF='201812'");
    EXPECT_EQ(Declare(), -1);
    EXPECT_NE(Error().find("申报成功"), std::string::npos) << Error();
    EXPECT_EQ(Posts("N").size(), 1u);
    EXPECT_EQ(desk_->DeclarationsReceived(), 1);
}

// A sending recorded inside a caller's transaction would go with its
// rollback and the month could be sent again: nothing is sent there.
TEST_F(DeclareFlow, NothingIsDeclaredInsideACallersTransaction) {
    auto con = globalvars::GetDKDJConnection();
    con->BeginTrans();
    EXPECT_EQ(Declare(), -1);
    EXPECT_NE(Error().find("事务"), std::string::npos) << Error();
    auto medium = feedback_->NewDeclareParam();
    medium->SetSBFS(1);
    medium->SetFKFilePath(dir.file("申报.zip"));
    EXPECT_EQ(feedback_->Declare(medium.get(), Records().get(), nullptr), -1);
    EXPECT_NE(Error().find("事务"), std::string::npos) << Error();
    con->Rollback();
    EXPECT_TRUE(server_->FormRequests().empty());
    EXPECT_FALSE(fs::exists(dir.file("申报.zip")));
    EXPECT_EQ(Flags(), "1/0/0");

    ASSERT_EQ(Declare(), 0) << Error();
    EXPECT_EQ(Declare(), -1);
    EXPECT_EQ(desk_->DeclarationsReceived(), 1);
}

// While an exported file of the month stands the office may get it: the
// month goes over the network only once the export is taken back, and a
// record object older than the file's accepted feedback takes nothing back.
TEST_F(DeclareFlow, AnExportedMonthIsDeclaredOverTheNetworkOnlyOnceTheExportIsTakenBack) {
    auto param = feedback_->NewDeclareParam();
    param->SetSBFS(1);
    param->SetFKFilePath(dir.file("申报.zip"));
    ASSERT_EQ(feedback_->Declare(param.get(), Records().get(), nullptr), 0) << Error();
    EXPECT_EQ(Declare(), -1);
    EXPECT_NE(Error().find("导出"), std::string::npos) << Error();
    EXPECT_TRUE(server_->FormRequests().empty());
    EXPECT_EQ(Scalar("SELECT SBBZ || '/' || SBFS FROM SBZB WHERE KJYWRID=7 AND SDYF='201812'"), "2/1");

    ASSERT_EQ(feedback_->InvalidExported(Records().get(), 0), 0) << Error();
    ASSERT_EQ(Declare(), 0) << Error();
    EXPECT_EQ(desk_->DeclarationsReceived(), 1);

    // Exported again, then accepted through the office's feedback file.
    ASSERT_EQ(Feedback(), 0) << Error();
    Unsent();
    ASSERT_EQ(feedback_->Declare(param.get(), Records().get(), nullptr), 0) << Error();
    auto exported = Records();
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SB_HEAD><GGCW><GGCWDM>0</GGCWDM>"
                             "<GGCWXX>申报成功</GGCWXX></GGCW><KJYWRBM>91310000MA1TEST07</KJYWRBM>"
                             "<SDYF>201812</SDYF><BBLB>SB0603</BBLB></SB_HEAD>";
    std::ofstream(dir.file("反馈.zip"), std::ios::binary) << taxfake::MakeZip({{"SB_HEAD.xml", head}});
    auto fk = feedback_->NewDeclareParam();
    fk->SetFKFS(1);
    fk->SetFKFilePath(dir.file("反馈.zip"));
    ASSERT_EQ(feedback_->GetFeedback(fk.get(), Records().get(), nullptr), 0) << Error();
    ASSERT_EQ(Flags(), "2/3/0");
    EXPECT_NE(feedback_->InvalidExported(exported.get(), 0), 0);
    EXPECT_EQ(Flags(), "2/3/0");
    EXPECT_EQ(Declare(), -1);
    EXPECT_EQ(desk_->DeclarationsReceived(), 1);
}

// The office's feedback file counts only for the exported declaration it
// names: a file of another company, month or report, one naming an older
// export, or one naming nothing leaves the report waiting; the clerk is told.
TEST_F(DeclareFlow, AFeedbackFileCountsOnlyForTheExportedDeclarationItNames) {
    auto feedbackFile = [&](const std::string& declaration) {
        const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SB_HEAD><GGCW><GGCWDM>0</GGCWDM>"
                                 "<GGCWXX>申报成功</GGCWXX></GGCW>" + declaration + "</SB_HEAD>";
        std::ofstream(dir.file("反馈.zip"), std::ios::binary | std::ios::trunc)
            << taxfake::MakeZip({{"SB_HEAD.xml", head}});
        auto fk = feedback_->NewDeclareParam();
        fk->SetFKFS(1);
        fk->SetFKFilePath(dir.file("反馈.zip"));
        return feedback_->GetFeedback(fk.get(), Records().get(), nullptr);
    };
    const std::string company = "<KJYWRBM>91310000MA1TEST07</KJYWRBM>";
    // Sent over the network, not exported: no file answers it.
    ASSERT_EQ(Declare(), 0) << Error();
    EXPECT_EQ(feedbackFile(company + "<SDYF>201812</SDYF><BBLB>SB0603</BBLB>"), -1);
    EXPECT_NE(Error().find("不是已导出等待反馈的申报表"), std::string::npos) << Error();
    EXPECT_EQ(Flags(), "2/1/0");
    ASSERT_EQ(Feedback(), 0) << Error();
    Unsent();

    auto param = feedback_->NewDeclareParam();
    param->SetSBFS(1);
    param->SetFKFilePath(dir.file("申报.zip"));
    ASSERT_EQ(feedback_->Declare(param.get(), Records().get(), nullptr), 0) << Error();
    ASSERT_EQ(Flags(), "2/0/0");
    const std::string wysbh = Records()->GetDeclareInfo(0)->GetWYSBH();
    const struct {
        const char* what;
        std::string declaration;
        const char* told;
    } refused[] = {
        {"names nothing", "", "没有注明所反馈的申报表"},
        {"another company", "<KJYWRBM>91440300OTHER0001</KJYWRBM><SDYF>201812</SDYF><BBLB>SB0603</BBLB>",
         "不是当前企业的申报反馈"},
        {"another month", company + "<SDYF>201811</SDYF><BBLB>SB0603</BBLB>", "没有等待该反馈文件的申报表"},
        {"another report", company + "<SDYF>201812</SDYF><BBLB>SB0636</BBLB>", "没有等待该反馈文件的申报表"},
        {"an older export", company + "<SDYF>201812</SDYF><BBLB>SB0603</BBLB><WYSBH>SB0603_OLD</WYSBH>",
         "不是最近导出的申报文件"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(feedbackFile(c.declaration), -1);
        EXPECT_NE(Error().find(c.told), std::string::npos) << Error();
        EXPECT_EQ(Flags(), "2/0/0");
    }
    ASSERT_EQ(feedbackFile(company + "<SDYF>201812</SDYF><BBLB>SB0603</BBLB><WYSBH>" + wysbh + "</WYSBH>"), 0)
        << Error();
    EXPECT_EQ(Flags(), "2/3/0");
}

TEST_F(DeclareFlow, TheReceiptOfAnAcceptedDeclarationComesWithTheDigestOfItsPackage) {
    ASSERT_EQ(Declare(), 0) << Error();
    ASSERT_EQ(Feedback(), 0) << Error();
    ASSERT_EQ(service_->PrintDeclareInfos(Records().get(), 1, nullptr), 0)
        << service_->GetLastError()->GetErrorMsg();
    auto error = service_->GetLastError();
    ASSERT_EQ(error->GetErrorCode(), svc::err::kReportFile);
    std::ifstream in(error->GetErrorMsg(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string md5 = DeclareFlowMd5(desk_->LastReceiptPackage());
    EXPECT_EQ(md5.size(), 32u);
    EXPECT_NE(text.find("回执摘要：" + md5), std::string::npos) << text;
    EXPECT_NE(text.find("局端回执：申报成功"), std::string::npos) << text;
    fs::remove(error->GetErrorMsg());
}

TEST_F(DeclareFlow, SigningFixesTheDigestOfTheDeclaredRows) {
    auto solidify = service_->GetSolidifyService();
    EXPECT_FALSE(solidify->NeedSolidify("201812"));
    EXPECT_EQ(solidify->SolidifyData(Records().get(), nullptr), -1);
    ASSERT_EQ(Declare(), 0) << Error();
    ASSERT_EQ(Feedback(), 0) << Error();
    EXPECT_TRUE(solidify->NeedSolidify("201812"));
    ASSERT_EQ(solidify->SolidifyData(Records().get(), nullptr), 0) << solidify->GetLastError()->GetErrorMsg();
    std::string rows = Posts("N")[0].entries[1].data;
    EXPECT_EQ(Scalar("SELECT MD5BM FROM SBZB WHERE KJYWRID=7 AND SDYF='201812'"), DeclareFlowMd5(rows));
    EXPECT_FALSE(solidify->NeedSolidify("201812"));
}

TEST_F(DeclareFlow, AnAcceptedDeclarationIsCorrectedThroughANewRecordThatCanBeTakenBack) {
    auto amend = service_->GetAmendDeclare();
    EXPECT_FALSE(amend->CanAmend(Record().get()));
    EXPECT_EQ(amend->StartAmend(Record().get(), nullptr), -1);
    Exec("INSERT INTO SBCB(KJYWRID, SDYF, BBLB, SDXM, GXBZ, RS, SRE) VALUES(7, '201812', 'SB0603', '0101', 0, 2, 16000)");
    ASSERT_EQ(Declare(), 0) << Error();
    ASSERT_EQ(Feedback(), 0) << Error();
    auto accepted = Record();
    ASSERT_TRUE(amend->CanAmend(accepted.get()));
    ASSERT_EQ(amend->StartAmend(accepted.get(), nullptr), 0) << amend->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Scalar("SELECT SBCS || '/' || XZCS || '/' || SBBZ || '/' || SBLX FROM SBZB WHERE KJYWRID=7 AND "
                     "SDYF='201812' ORDER BY SBCS DESC"),
              "2/1/0/1");
    auto correction = Record();
    EXPECT_EQ(correction->GetSBCS(), 2);
    EXPECT_EQ(correction->GetSBLX(), 1) << "the new count is a correction";
    EXPECT_NE(correction->GetWYSBH(), kWysbh);
    EXPECT_FALSE(amend->CanRevokeAmend(accepted.get()));
    ASSERT_TRUE(amend->CanRevokeAmend(correction.get()));
    ASSERT_EQ(amend->RevokeAmend(correction.get(), nullptr), 0) << amend->GetLastError()->GetErrorMsg();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SBZB WHERE KJYWRID=7 AND SDYF='201812'"), "1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SBCB WHERE KJYWRID=7 AND SDYF='201812'"), "1");
    EXPECT_TRUE(amend->CanInvalid(accepted.get()));
    EXPECT_EQ(Flags(), "2/3/0");
}

// ---- voiding an accepted declaration (6013) ----

class DeclareVoid : public DeclareFlow {
protected:
    // A freshly accepted declaration without void records.
    void Accepted() {
        Unsent();
        Exec("DELETE FROM SBZFB");
        desk_->SetDeclareAnswer("7001", "申报数据已接收，请稍后获取反馈。");
        desk_->SetFeedbackAnswer("0", "申报成功");
        ASSERT_EQ(Declare(), 0) << Error();
        ASSERT_EQ(Feedback(), 0) << Error();
        ASSERT_EQ(Flags(), "2/3/0");
    }
    bool Void() { return amend_->Invalid(Record().get(), nullptr); }
    std::string VoidError() { return amend_->GetLastError()->GetErrorMsg(); }
    // The void records' states in the order they were written.
    std::string VoidStates() { return Scalar("SELECT GROUP_CONCAT(ZT) FROM (SELECT ZT FROM SBZFB ORDER BY rowid)"); }
    std::vector<taxfake::Request> VoidPosts(const std::string& ybfk) {
        std::vector<taxfake::Request> out;
        for (auto& r : server_->FormRequests())
            if (r.Field("ACTION_CODE") == "6013" && r.Field("YBFK") == ybfk) out.push_back(r);
        return out;
    }
    svc::Ref<svc::IAmendDeclare> amend_;

    void SetUp() override {
        DeclareFlow::SetUp();
        if (HasFatalFailure()) return;
        amend_ = service_->GetAmendDeclare();
    }
    void TearDown() override {
        amend_.reset();
        DeclareFlow::TearDown();
    }
};

TEST_F(DeclareVoid, AnAcceptedDeclarationIsVoidedOnceAndOnlyByTheVoidsFeedback) {
    ASSERT_NO_FATAL_FAILURE(Accepted());
    const std::string yblsh = Posts("N")[0].Field("YBLSH");
    ASSERT_TRUE(amend_->CanInvalid(Record().get()));
    ASSERT_TRUE(Void()) << VoidError();
    ASSERT_EQ(VoidPosts("N").size(), 1u);
    const auto sent = VoidPosts("N")[0];
    EXPECT_EQ(sent.Field("WYSBH"), kWysbh);
    EXPECT_EQ(sent.Field("YBLSH"), yblsh);
    const std::string zfpch = sent.Field("ZFPCH");
    EXPECT_FALSE(zfpch.empty());
    EXPECT_EQ(VoidStates(), "2");
    EXPECT_EQ(Scalar("SELECT ZFPCH FROM SBZFB"), zfpch);
    auto record = Record();
    EXPECT_EQ(record->GetStateText(), "作废处理中");
    EXPECT_TRUE(amend_->IsInvalidPending(record.get()));

    // While it is in process the void is not sent again, nor is the record
    // corrected or declared.
    EXPECT_FALSE(amend_->CanInvalid(record.get()));
    EXPECT_FALSE(Void());
    EXPECT_NE(VoidError().find("获取作废反馈"), std::string::npos) << VoidError();
    EXPECT_EQ(voids_->VoidsReceived(), 1);

    voids_->SetFeedbackAnswer("7002", "局端数据处理中");
    ASSERT_EQ(Feedback(), 0) << Error();
    EXPECT_EQ(VoidStates(), "2");
    voids_->SetFeedbackAnswer("0", "作废成功");
    ASSERT_EQ(Feedback(), 0) << Error();
    ASSERT_EQ(VoidPosts("Y").size(), 2u);
    EXPECT_EQ(VoidPosts("Y")[1].Field("ZFPCH"), zfpch);
    EXPECT_EQ(VoidStates(), "1");
    EXPECT_EQ(Flags(), "2/3/0");
    record = Record();
    EXPECT_EQ(record->GetStateText(), "申报成功,作废成功");
    EXPECT_FALSE(amend_->IsInvalidPending(record.get()));
    // Voided once: neither voided nor declared again.
    EXPECT_FALSE(amend_->CanInvalid(record.get()));
    EXPECT_FALSE(Void());
    EXPECT_EQ(Declare(), -1);
    EXPECT_EQ(voids_->VoidsReceived(), 1);
    EXPECT_EQ(desk_->DeclarationsReceived(), 1);
}

TEST_F(DeclareVoid, ARefusedVoidLeavesTheDeclarationAcceptedAndMayBeAskedAgain) {
    struct Case {
        const char* what;
        bool atFeedback;
        std::string code, text;
    } cases[] = {
        {"refused at once", false, "9001", "当期已扣款，不允许作废"},
        {"refused by the feedback", true, "9001", "当期已扣款，不允许作废"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Accepted());
        voids_->SetVoidAnswer("7001", "作废请求已接收，请稍后获取反馈。");
        voids_->SetFeedbackAnswer("0", "作废成功");
        const std::string expected = "局端服务器处理结果如下：\r\n[" + c.code + "]" + c.text;
        if (c.atFeedback) {
            voids_->SetFeedbackAnswer(c.code, c.text);
            ASSERT_TRUE(Void()) << VoidError();
            EXPECT_EQ(Feedback(), -1);
            EXPECT_EQ(Error(), expected);
        } else {
            voids_->SetVoidAnswer(c.code, c.text);
            EXPECT_FALSE(Void());
            EXPECT_EQ(VoidError(), expected);
        }
        EXPECT_EQ(VoidStates(), "0");
        EXPECT_EQ(Scalar("SELECT ZFXX FROM SBZFB"), expected);
        EXPECT_EQ(Flags(), "2/3/0");
        auto record = Record();
        EXPECT_EQ(record->GetStateText(), "申报成功,作废失败");
        EXPECT_EQ(record->GetStateCode(), 5);
        // A refused void may be asked for again, and then succeed.
        ASSERT_TRUE(amend_->CanInvalid(record.get()));
        voids_->SetVoidAnswer("7001", "作废请求已接收，请稍后获取反馈。");
        voids_->SetFeedbackAnswer("0", "作废成功");
        ASSERT_TRUE(Void()) << VoidError();
        ASSERT_EQ(Feedback(), 0) << Error();
        EXPECT_EQ(VoidStates(), "0,1");
        EXPECT_EQ(Record()->GetStateText(), "申报成功,作废成功");
    }
}

// Each lost answer is told as what happened, with the one thing to do.
TEST_F(DeclareVoid, ALostVoidAnswerLeavesTheVoidPendingAndItIsNeverSentTwice) {
    const std::string ask = "作废请求的局端应答未知，请点击【获取反馈】按钮，获取作废结果。";
    const std::string unreadable = "税务局受理服务器的应答无法读取（不完整或没有处理结果），" + ask;
    struct Case {
        const char* what;
        Fault fault;
        bool kept;   // the server took the void before the answer went wrong
        std::string said;
    } cases[] = {
        {"time-out", Fault::Timeout, false, "税务局受理服务器在等待时间内没有应答，" + ask},
        {"500", Fault::Status500, false, "税务局受理服务器出错（HTTP 500 服务器内部错误），没有给出处理结果，" + ask},
        {"garbage", Fault::GarbledZip, true, unreadable},
        {"cut zip", Fault::TruncatedZip, true, unreadable},
        {"dropped after taking it", Fault::DropConnection, true, "税务局受理服务器的应答没有完整收到，连接就中断了，" + ask},
    };
    int received = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(Accepted());
        voids_->QueueVoidFault(c.fault, c.kept);
        EXPECT_FALSE(Void());
        ++received;
        EXPECT_EQ(VoidError(), c.said);
        EXPECT_EQ(VoidStates(), "-1");
        EXPECT_EQ(Flags(), "2/3/0");
        auto record = Record();
        EXPECT_EQ(record->GetStateText(), "作废处理中");
        EXPECT_TRUE(amend_->IsInvalidPending(record.get()));
        // The same record object asked again: still nothing goes out.
        EXPECT_FALSE(amend_->CanInvalid(record.get()));
        EXPECT_FALSE(amend_->Invalid(record.get(), nullptr));
        EXPECT_EQ(voids_->VoidsReceived(), received);

        // The void's feedback settles it: taken means voided; never taken
        // means a failed void that may be asked for again.
        if (c.kept) {
            ASSERT_EQ(Feedback(), 0) << Error();
            EXPECT_EQ(VoidStates(), "1");
            EXPECT_EQ(Record()->GetStateText(), "申报成功,作废成功");
        } else {
            EXPECT_EQ(Feedback(), -1);
            EXPECT_NE(Error().find(taxfake::FakeVoidDesk::kUnknownText), std::string::npos) << Error();
            EXPECT_EQ(VoidStates(), "0");
            EXPECT_EQ(Record()->GetStateText(), "申报成功,作废失败");
            ASSERT_TRUE(Void()) << VoidError();   // the clean attempt
            ++received;
            ASSERT_EQ(Feedback(), 0) << Error();
            EXPECT_EQ(VoidStates(), "0,1");
        }
        EXPECT_EQ(voids_->VoidsReceived(), received);
    }
    EXPECT_EQ(received, 7);
}

// Deleting a month the office holds would let it be declared again under a
// new number, and the first declaration's feedback would never be asked.
TEST_F(DeclareVoid, AMonthIsDeletedOnlyWhenNoSendingOfItIsPendingOrAccepted) {
    auto sb = globalvars::GetSBInfo();
    auto remove = [&] { return sb->DelDeclareInfo(Record().get(), true, nullptr); };
    auto deleteError = [&] { return sb->GetErrorInfo()->GetErrorMsg(); };
    ASSERT_EQ(Declare(), 0) << Error();
    EXPECT_EQ(remove(), -1);
    EXPECT_NE(deleteError().find("获取反馈"), std::string::npos) << deleteError();
    ASSERT_EQ(Feedback(), 0) << Error();
    EXPECT_EQ(remove(), -1);
    EXPECT_NE(deleteError().find("申报成功"), std::string::npos) << deleteError();
    ASSERT_TRUE(Void()) << VoidError();
    EXPECT_EQ(remove(), -1);   // the void is still in process
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SBZB WHERE KJYWRID=7 AND SDYF='201812'"), "1");

    ASSERT_EQ(Feedback(), 0) << Error();   // voided
    ASSERT_EQ(remove(), 0) << deleteError();
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SBZB WHERE KJYWRID=7 AND SDYF='201812'"), "0");
    // Voided and deleted, the month is declared afresh under a new number.
    ASSERT_EQ(sb->NewDeclareInfo("201812", "201812", "SB0603"), 0) << deleteError();
    Exec("UPDATE SBZB SET SBBZ=1 WHERE KJYWRID=7 AND SDYF='201812'");
    ASSERT_EQ(Declare(), 0) << Error();
    EXPECT_NE(Posts("N")[1].Field("WYSBH"), kWysbh);
    EXPECT_EQ(desk_->DeclarationsReceived(), 2);
}

TEST_F(DeclareVoid, NoVoidIsAskedForInsideACallersTransaction) {
    ASSERT_NO_FATAL_FAILURE(Accepted());
    auto con = globalvars::GetDKDJConnection();
    con->BeginTrans();
    EXPECT_FALSE(Void());
    EXPECT_NE(VoidError().find("事务"), std::string::npos) << VoidError();
    con->Rollback();
    EXPECT_EQ(voids_->VoidsReceived(), 0);
    ASSERT_TRUE(Void()) << VoidError();
    EXPECT_FALSE(Void());
    EXPECT_EQ(voids_->VoidsReceived(), 1);
}

TEST_F(DeclareVoid, OnlyAnAcceptedUnpaidNetworkDeclarationCanBeVoided) {
    // Not yet declared, and declared but not yet accepted.
    EXPECT_FALSE(amend_->CanInvalid(Record().get()));
    EXPECT_FALSE(Void());
    ASSERT_EQ(Declare(), 0) << Error();
    EXPECT_FALSE(amend_->CanInvalid(Record().get()));
    ASSERT_EQ(Feedback(), 0) << Error();
    // Paid.
    Exec("UPDATE SBZB SET KKFKBZ=1 WHERE KJYWRID=7 AND SDYF='201812'");
    EXPECT_FALSE(amend_->CanInvalid(Record().get()));
    EXPECT_FALSE(Void());
    EXPECT_EQ(voids_->VoidsReceived(), 0);
    EXPECT_EQ(VoidStates(), "<null>");
}

// ---- enciphered exchanges (IsCrypt "1") ----

constexpr const char* kCryptType = "0020";

class DeclareEnciphered : public DeclareFlow {
protected:
    void SetUp() override {
        DeclareFlow::SetUp();
        if (HasFatalFailure()) return;
        std::ofstream(root_ + "DKDJ/Action.ini") << "[6012]\nIsCrypt=1\nYBFK=2\n[6032]\nIsCrypt=0\n";
        // The crypt library of the certificate type, inside the application folder.
        crypt_ = root_ + "DKDJ/AppComs/crypt/";
        fs::create_directories(crypt_);
        fs::copy_file(CRYPT_STANDIN_LIB, crypt_ + "SoftCrypt.so", fs::copy_options::overwrite_existing);
        WriteConfig(std::string("DKDJ\\AppComs\\crypt\\SoftCrypt.so"));
        (*script_)->SetAnswer("GetCertType", kCryptType);
        peer_ = std::make_unique<taxfake::FakeCryptPeer>(*server_, CRYPT_STANDIN_LIB, kCryptType);
        ASSERT_TRUE(peer_->Loaded());
    }
    void TearDown() override {
        peer_.reset();
        DeclareFlow::TearDown();
    }
    void WriteConfig(const std::string& libpath) {
        std::ofstream(crypt_ + "cryptConfig.xml") << "<CRYPTS><CRYPT><NAME>" << kCryptType << "</NAME><LIBPATH>"
                                                  << libpath << "</LIBPATH></CRYPT></CRYPTS>";
    }
    std::string crypt_;
    std::unique_ptr<taxfake::FakeCryptPeer> peer_;
};

TEST_F(DeclareEnciphered, ADeclarationTravelsEncipheredAndItsAnswerIsDecipheredByTheSameLibrary) {
    ASSERT_EQ(Declare(), 0) << Error();
    EXPECT_EQ(Flags(), "2/1/0");
    ASSERT_EQ(Posts("N").size(), 1u);
    const auto sent = Posts("N")[0];
    EXPECT_EQ(sent.Field("IS_CRYPT"), "1");
    EXPECT_EQ(sent.Field("SJJMFS"), kCryptType);
    // On the wire the package is no zip; deciphered it is the report.
    ASSERT_FALSE(sent.encipheredData.empty());
    std::vector<taxfake::ZipEntry> wire;
    EXPECT_FALSE(taxfake::ReadZip(sent.encipheredData, wire));
    EXPECT_EQ(sent.encipheredData.find("KJSDSBGB"), std::string::npos);
    ASSERT_EQ(sent.entries.size(), 2u);
    EXPECT_EQ(sent.entries[0].name, "SBZB.xml");
    EXPECT_NE(sent.entries[1].data.find("<SJYNSE>440.00</SJYNSE>"), std::string::npos);
    // The answer came back enciphered: "[7001]" could only be read from it
    // once deciphered.
    EXPECT_NE(Error().find(svc::declare_text::kReceived), std::string::npos) << Error();
    ASSERT_EQ(Feedback(), 0) << Error();
    EXPECT_EQ(Flags(), "2/3/0");
    EXPECT_EQ(desk_->DeclarationsReceived(), 1);
}

TEST_F(DeclareEnciphered, ThePlatformManagerCiphersOnlyThroughALibraryInsideTheApplicationFolder) {
    auto pm = globalvars::GetPlatformManager();
    const std::string config = crypt_ + "cryptConfig.xml";
    const std::string plain = dir.write("plain.txt", "报表数据 report rows"), sealed = dir.file("sealed.dat"),
                      opened = dir.file("opened.txt");
    std::string message;
    ASSERT_TRUE(pm->EncryptFile(config, kCryptType, plain, sealed, message)) << message;
    std::ifstream s(sealed, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(s)), {});
    EXPECT_EQ(bytes.find("report rows"), std::string::npos);
    ASSERT_TRUE(pm->DecryptFile(config, kCryptType, sealed, opened, message)) << message;
    std::ifstream o(opened, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(o)), {}), "报表数据 report rows");

    // Another type's key does not open it.
    std::ofstream(config) << "<CRYPTS><CRYPT><NAME>0021</NAME><LIBPATH>DKDJ/AppComs/crypt/SoftCrypt.so</LIBPATH>"
                             "</CRYPT></CRYPTS>";
    EXPECT_FALSE(pm->DecryptFile(config, "0021", sealed, opened, message));
    EXPECT_FALSE(message.empty());
    // A type the configuration does not name, and libraries outside the folder.
    EXPECT_FALSE(pm->EncryptFile(config, kCryptType, plain, sealed, message));
    EXPECT_NE(message.find("找不到"), std::string::npos) << message;
    const fs::path outside = fs::path(dir.file("elsewhere")) / "SoftCrypt.so";
    fs::create_directories(outside.parent_path());
    fs::copy_file(CRYPT_STANDIN_LIB, outside, fs::copy_options::overwrite_existing);
    for (const std::string& libpath : {outside.string(), std::string("..\\elsewhere\\SoftCrypt.so")}) {
        SCOPED_TRACE(libpath);
        WriteConfig(libpath);
        EXPECT_FALSE(pm->EncryptFile(config, kCryptType, plain, sealed, message));
        EXPECT_NE(message.find("不在程序目录内"), std::string::npos) << message;
    }
    std::ifstream maps("/proc/self/maps");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(maps)), {}).find(outside.string()), std::string::npos);
}

}  // namespace
