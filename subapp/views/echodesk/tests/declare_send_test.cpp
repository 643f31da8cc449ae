// What a network or medium sending does besides the sending itself: the use
// it records (a member's code where the installation offers the member
// functions), the regional announcement before the split into sendable
// rows, and the once-per-company signing of the autumn 2016 declarations
// before December 2016 goes out.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "contracts/services/sub_app_info.h"
#include "platform/winsys/log.h"
#include "subapp/views/echodesk/echodesk_services.h"
#include "subapp/views/echodesk/frm_declare_feedback.h"
#include "subapp/views/echodesk/tests/echodesk_fixture.h"

namespace {

class DeclareSend : public echotest::EchodeskFixture {
protected:
    echodesk::TFrmDeclareFeedback* OpenDeclareView() {
        auto* view = Open<echodesk::TFrmDeclareFeedback>(echodesk::ShowDeclareAndFeedbackView, "103-02-00-00-00");
        if (view) echotest::WaitFor([view] { return !view->tmrCreateData->isActive(); });
        return view;
    }
    void CloseView(echodesk::TFrmDeclareFeedback* view) {
        views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
        delete view;
    }
    // The use records written so far (the usage log's lines).
    static std::string UseLog() {
        std::ifstream in(winsys::LogFilePath("RDCJ"), std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    static int Count(const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    }
    // A declaration record of the company: month, flags, signed or not.
    void Record(const std::string& month, int sbbz, int sbfkbz) {
        Exec("INSERT INTO SBZB(KJYWRID, WYSBH, BBLB, SDYF, KJYF, SBLX, SBCS, XZCS, SBBZ, SBFKBZ, KKFKBZ, SBFS, NSRS, "
             "CBBZ, SJYNSE, SJYJSE, ZFSRE, SBSJ, MD5BM) VALUES(7, ?, 'SB0603', ?, ?, 0, 1, 0, ?, ?, 0, 0, 1, 0, 290, 0, "
             "10000, '0100-01-01', '')",
             {"SB0603_91310000MA1TEST07_" + month, month, month, int64_t(sbbz), int64_t(sbfkbz)});
    }
    std::string Signed(const std::string& month) {
        return Scalar("SELECT MD5BM FROM SBZB WHERE KJYWRID=7 AND SDYF=?", {month});
    }
};

TEST_F(DeclareSend, TheNetworkSendingRecordsTheMembersUseWhereTheMemberFunctionsAreOffered) {
    const std::string member = globalvars::GetSubAppInfo()->GetCode() + "107-00-00-00-00";
    const struct {
        bool offered;
        const char* recorded;
        const char* notRecorded;
    } cases[] = {{false, "0201010001=网络申报", "0201010003"}, {true, "0201010003=网络申报-会员", "0201010001"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        (*platform)->SetAnswer("CanOpenFunction:" + member, c.offered ? "1" : "0");
        auto* view = OpenDeclareView();
        ASSERT_TRUE(view);
        const std::string before = UseLog();
        view->mniWLSB->trigger();   // no report to send: it stops after the use is recorded
        const std::string added = UseLog().substr(before.size());
        EXPECT_EQ(Count(added, c.recorded), 1) << added;
        EXPECT_EQ(Count(added, c.notRecorded), 0) << added;
        EXPECT_EQ(Shown().back(), "message|请选择申报表。");
        CloseView(view);
    }
}

// In region 32 the company's tax office announcement comes before the rows
// are split: a row that may not be sent is refused only after it.
TEST_F(DeclareSend, InRegion32TheTaxOfficesAnnouncementPrecedesTheSplitOfBothWaysOfSending) {
    Record(sheaftest::kMonth, 2, 3);   // accepted: not sendable again
    globalvars::GetSBInfo()->RefreshDeclareInfos();
    globalvars::GetKjywrInfo()->SetZGSWJG("23207000000");
    const struct {
        const char* region;
        bool network;
        bool shown;
    } cases[] = {{"320100", true, true}, {"320100", false, true}, {"3201", true, true},
                 {"310100", true, false}, {"310100", false, false}, {"", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.region) + (c.network ? " network" : " medium"));
        (*platform)->SetAnswer("GetCurrentXZQHDM", c.region);
        auto* view = OpenDeclareView();
        ASSERT_TRUE(view);
        ASSERT_EQ(view->Rows()->GetCount(), 1);
        std::vector<std::string> offices;
        size_t shownBefore = 0;
        view->RegionalNotice = [&](const std::string& office) {
            offices.push_back(office);
            shownBefore = Shown().size();
        };
        (*ui)->ClearShown();
        (c.network ? view->mniWLSB : view->mniJZSB)->trigger();
        ASSERT_FALSE(Shown().empty());
        EXPECT_NE(Shown().back().find("的报表不允许申报。"), std::string::npos) << Shown().back();
        if (c.shown) {
            EXPECT_EQ(offices, std::vector<std::string>{"23207000000"});
            EXPECT_EQ(shownBefore, Shown().size() - 1) << "the refusal follows the announcement";
        } else {
            EXPECT_TRUE(offices.empty());
        }
        EXPECT_EQ(desk_->DeclarationsReceived(), 0);
        CloseView(view);
    }
}

// The view's own announcement is the entry module's: it is found beside this
// module in the installation and answers that nothing is due (its dates have
// passed) rather than that it could not be reached.
TEST_F(DeclareSend, TheAnnouncementIsTheEntryModulesOwn) {
    EXPECT_EQ(echodesk::ShowRegionalNotice(nullptr, "23207000000"), 0);
    EXPECT_EQ(echodesk::ShowRegionalNotice(nullptr, "11000000000"), 0);
}

// Before December 2016 is sent with signing required, the accepted and
// unsigned declarations of September to November are signed, once per
// company; other months and a company already done sign nothing.
TEST_F(DeclareSend, SendingDecember2016SignsTheAcceptedAutumnDeclarationsOncePerCompany) {
    globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "NeedSolidificationData", "1");
    const std::string company = sheaftest::kCompanyCode;
    const struct {
        const char* month;     // the income month sent
        const char* done;      // the company's mark before
        bool autumnRows;       // whether accepted autumn rows exist
        bool signs;
        const char* doneAfter;
    } cases[] = {
        {"201612", "0", true, true, "1"},
        {"201612", "0", false, false, "1"},   // nothing to sign: marked all the same
        {"201612", "1", true, false, "1"},    // done once already
        {"201701", "0", true, false, "0"},    // another month
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.month) + " " + c.done + (c.autumnRows ? " rows" : " none"));
        Exec("DELETE FROM SBZB");
        echodesk::SetUserValue("IsAutoSignData", company, c.done);
        if (c.autumnRows) {
            Record("201609", 2, 3);
            Record("201610", 2, 1);   // sent, not accepted: not signed
            Record("201611", 2, 3);
        }
        Record(c.month, 1, 0);   // the generated report to send
        globalvars::GetSBInfo()->SetSDYF(c.month);
        globalvars::GetSBInfo()->RefreshDeclareInfos();
        auto* view = OpenDeclareView();
        ASSERT_TRUE(view);
        ASSERT_EQ(view->Rows()->GetCount(), 1);
        view->mniWLSB->trigger();
        if (c.autumnRows) {
            EXPECT_EQ(Signed("201609").empty(), !c.signs);
            EXPECT_EQ(Signed("201611").empty(), !c.signs);
            EXPECT_EQ(Signed("201610"), "");
        }
        EXPECT_EQ(echodesk::UserValue("IsAutoSignData", company, "0"), c.doneAfter);
        CloseView(view);
    }
}

// 发送申报 and 导出申报文件 refuse the same month, before anything is
// chosen or written, naming the day from which it may be declared.
TEST_F(DeclareSend, BothWaysOfSendingRefuseAMonthNotYetDeclarableNamingTheDay) {
    SeedGenerated();
    auto sb = globalvars::GetSBInfo();
    sb->SetDQYF(sheaftest::kMonth);
    sb->SetKJYF("202401");
    auto* view = OpenDeclareView();
    ASSERT_TRUE(view);
    ASSERT_EQ(view->Rows()->GetCount(), 1);
    const std::string refusal =
        "message|所得月份[202402]大于系统当前最大可申报月份[202401]，无法申报。该月份自2024年03月01日起可以申报。";
    for (auto* entry : {view->mniWLSB, view->mniJZSB}) {
        SCOPED_TRACE(entry->text().toStdString());
        (*ui)->ClearShown();
        entry->trigger();
        EXPECT_EQ(Shown(), std::vector<std::string>{refusal});
        EXPECT_EQ(Flags(), "1/0/0");
    }
    EXPECT_EQ(desk_->DeclarationsReceived(), 0);
    CloseView(view);
}

// A sending whose answer was lost (the server answered 500) is told that
// the server failed, and one thing to do, to fetch the feedback; a second press is refused naming
// that button, and nothing more goes out.
TEST_F(DeclareSend, AFailedSendingSaysOnlyToFetchTheFeedbackAndItsResendIsRefusedNamingIt) {
    SeedGenerated();
    auto* view = OpenDeclareView();
    ASSERT_TRUE(view);
    desk_->QueueDeclareFault(taxfake::Fault::Status500, false);
    (*ui)->ClearShown();
    view->mniWLSB->trigger();
    EXPECT_EQ(desk_->DeclarationsReceived(), 1);
    EXPECT_EQ(Shown(), std::vector<std::string>{"message|税务局受理服务器出错（HTTP 500 服务器内部错误），没有给出处理结果，"
                                                "申报结果未知，请点击【获取反馈】按钮，获取申报结果。"});
    (*ui)->ClearShown();
    view->mniWLSB->trigger();
    EXPECT_EQ(desk_->DeclarationsReceived(), 1);
    ASSERT_EQ(Shown().size(), 1u) << ::testing::PrintToString(Shown());
    EXPECT_NE(Shown()[0].find("的报表不允许申报。"), std::string::npos) << Shown()[0];
    EXPECT_NE(Shown()[0].find("【获取反馈】"), std::string::npos) << Shown()[0];
    CloseView(view);
}

}  // namespace
