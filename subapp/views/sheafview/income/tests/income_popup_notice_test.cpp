// The normal-wage import in the tax-management mode first lets the portal
// show its declaration channel's notices: "L3001-03", then "L3001-04" when
// the first had one, both with the channel's parameters; a failing portal
// is logged and the import still runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/winsys/log.h"
#include "subapp/views/framework/view_services.h"
#include "subapp/views/sheafview/income/income_kinds.h"
#include "subapp/views/sheafview/income/tests/income_view_fixture.h"

namespace {

using incometest::IncomeViewTest;
using incometest::OnModal;

std::string LogText() {
    std::ifstream f(winsys::LogFilePath("Tollbury"), std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class IncomePopupNoticeTest : public IncomeViewTest {
protected:
    // Opens the normal-wage list (every person has a row, so the first load
    // asks nothing), then switches to the mode given and answers the
    // channel's application with the text given.
    void OpenIn(const std::string& runMode, const std::string& noticeAnswer) {
        AddPeopleWithWages(1);
        ASSERT_NE(Open("101-02-01-01-00"), nullptr) << answer;
        SetRunMode(runMode);
        (*platform)->SetAnswer("GetAppInfo:L3", "Code=L3;");
        (*platform)->SetAnswer("ExecAppFunction", noticeAnswer);
        (*platform)->ClearCalls();
        (*ui)->ClearShown();
    }
    // Runs the import, closing the wizard; true when the wizard came.
    bool ImportShowsWizard() {
        bool wizard = false;
        OnModal("sheafview::Tfrm_import_config", [&](QWidget* d) {
            wizard = true;
            d->close();
        });
        controller()->DoImport();
        return wizard;
    }
    // The channel functions the portal was asked to run.
    std::vector<std::string> Notices() {
        std::vector<std::string> out;
        for (const std::string& c : (*platform)->Calls())
            if (c.rfind("ExecAppFunction|", 0) == 0) out.push_back(c);
        return out;
    }
    std::string Params() {
        std::string p;
        sheafview::income::SetTavrinFuncParams(p);
        return p;
    }
};

TEST_F(IncomePopupNoticeTest, TheChannelParametersNameTheChannelTheAgentTheRegionAndTheCallback) {
    AddPeopleWithWages(1);
    ASSERT_NE(Open("101-02-01-01-00"), nullptr) << answer;
    (*platform)->SetAnswer("GetCurrentXZQHDM", "310101");
    auto funcs = viewfw::BaseFuncsOrNull();
    ASSERT_TRUE(funcs);
    const std::string p = Params();
    EXPECT_EQ(funcs->GetParamValue(p, "channelCode"), "SBDR");
    EXPECT_FALSE(funcs->GetParamValue(p, "nsrsbh").empty());
    EXPECT_EQ(funcs->GetParamValue(p, "locationCode"), "310101");
    EXPECT_EQ(funcs->GetParamValue(p, "XinSBParamsCallBack"), "GetTavrinStartParams");
}

TEST_F(IncomePopupNoticeTest, WithANoticeWaitingBothNoticesComeInOrderWithTheSameParameters) {
    OpenIn("97", "");
    const std::string p = Params();
    ASSERT_FALSE(p.empty());
    for (const char* answerText : {"hasNotice=True;", "hasNotice=true;", "hasNotice=1;"}) {
        SCOPED_TRACE(answerText);
        (*platform)->SetAnswer("ExecAppFunction", answerText);
        (*platform)->ClearCalls();
        EXPECT_TRUE(ImportShowsWizard());
        EXPECT_EQ(Notices(), (std::vector<std::string>{"ExecAppFunction|L3|L3001-03|" + p,
                                                       "ExecAppFunction|L3|L3001-04|" + p}));
    }
}

TEST_F(IncomePopupNoticeTest, WithoutANoticeWaitingOnlyTheFirstIsAsked) {
    OpenIn("97", "");
    for (const char* answerText : {"hasNotice=False;", "hasNotice=0;", "hasNotice=yes;", ""}) {
        SCOPED_TRACE(answerText);
        (*platform)->SetAnswer("ExecAppFunction", answerText);
        (*platform)->ClearCalls();
        EXPECT_TRUE(ImportShowsWizard());
        EXPECT_EQ(Notices(), (std::vector<std::string>{"ExecAppFunction|L3|L3001-03|" + Params()}));
    }
}

TEST_F(IncomePopupNoticeTest, WithTheChannelsApplicationMissingNoNoticeIsShownAndTheImportRuns) {
    OpenIn("97", "hasNotice=True;");
    (*platform)->ClearAnswer("GetAppInfo:L3");
    EXPECT_TRUE(ImportShowsWizard());
    EXPECT_TRUE(Notices().empty());
}

TEST_F(IncomePopupNoticeTest, OutsideTheTaxManagementModeNoNoticeIsAsked) {
    OpenIn("", "hasNotice=True;");
    EXPECT_TRUE(ImportShowsWizard());
    EXPECT_TRUE(Notices().empty());
}

TEST_F(IncomePopupNoticeTest, AFailingPortalIsLoggedAndTheImportStillRuns) {
    OpenIn("97", "hasNotice=True;");
    (*platform)->SetAnswer("ShowNotice", "raise:通知通道异常");
    EXPECT_TRUE(ImportShowsWizard());
    EXPECT_TRUE(Notices().empty());
    EXPECT_NE(LogText().find("[TfrmNormalIncome.ShowPopupNotice]通知通道异常"), std::string::npos);
}

}  // namespace
