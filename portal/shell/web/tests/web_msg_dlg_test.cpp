// The message form's detail panes: the solution page escapes what the JSON
// says and lives in a private temporary file that goes with the dialog
// (never over a configured file), its captions follow the solution mode,
// and the same detail twice loads the page once.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/web/tests/web_test_env.h"
#include "portal/shell/web/web_msg_dlg.h"

using namespace harrowport::web;

namespace {

constexpr char kSolution[] =
    R"({"type":"Solution","content":[{"key":"<script>alert(1)</script>","value":"网络 & \"代理\""}]})";

TEST(MsgDlgSolutionTest, TheKeyAndValueAreEscapedIntoThePage) {
    const TSolutionPage page = BuildSolutionPage(kSolution);
    ASSERT_TRUE(page.solutionMode);
    ASSERT_TRUE(page.hasPage);
    EXPECT_NE(page.html.find("1、&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos) << page.html;
    EXPECT_NE(page.html.find("网络 &amp; &quot;代理&quot;"), std::string::npos);
    EXPECT_EQ(page.html.find("<script>"), std::string::npos);
    EXPECT_NE(page.html.find("问题产生的可能原因："), std::string::npos);
    const TSolutionPage other = BuildSolutionPage(R"({"type":"tip","content":[]})");
    EXPECT_FALSE(other.solutionMode);
    EXPECT_FALSE(other.hasPage);
    const TSolutionPage bare = BuildSolutionPage(R"({"type":"solution"})");
    EXPECT_TRUE(bare.solutionMode);
    EXPECT_FALSE(bare.hasPage) << "no content, no page";
}

TEST(MsgDlgHtmlTest, TheSolutionPageIsAPrivateTemporaryFileThatGoesWithTheDialog) {
    ASSERT_TRUE(webtest::kEngineFlagsSet);
    testkit::ScratchDir dir;
    ::setenv("CORVANE_RUNTIME_DIR", (dir.str() + "/run").c_str(), 1);
    winsys::SetInstallRoot(dir.str() + "/");
    const std::string configured = dir.write("shown.html", "keep");
    dir.write("AppComs/Main/SysConfig.ini", "[individuation]\r\nMsgBoxDetailsPath=" + configured + "\r\n");
    std::string file;
    {
        Tfrm_MsgDlgHtml dlg(nullptr, 4);
        dlg.SetDlg("申报失败", 0);
        EXPECT_EQ(dlg.sBtnDetail->text().toStdString(), "显示详细信息");
        dlg.SetDetailMsg(kSolution);
        dlg.SetDetailMsg(kSolution);
        EXPECT_EQ(dlg.Loads(), 1) << "the same detail twice loads once";
        EXPECT_TRUE(dlg.SolutionMode());
        EXPECT_EQ(dlg.GetShowDetailCaption(), "显示解决方法");
        file = dlg.DetailFile();
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(file.rfind(dir.str() + "/run/", 0), 0u) << file;
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_NE(testkit::ScratchDir::read(file).find("&lt;script&gt;"), std::string::npos);
        dlg.sBtnDetailClick();
        EXPECT_TRUE(dlg.sBtnDetail->isHidden()) << "the solution shown, the online help is offered";
        EXPECT_FALSE(dlg.pnlHelpOnline->isHidden());
        kit::SaveSnapshot(&dlg, dir.str(), "message_dialog_html");
    }
    EXPECT_FALSE(winsys::FileExists(file)) << "closing the dialog removes its page";
    EXPECT_EQ(testkit::ScratchDir::read(configured), "keep") << "a configured file is never written";
    Tfrm_MsgDlgHtml tip(nullptr, 4);
    tip.SetDlg("提示", 0);
    tip.SetDetailMsg(R"({"type":"tip","content":[{"key":"k","value":"v"}]})");
    EXPECT_FALSE(tip.SolutionMode());
    EXPECT_TRUE(tip.DetailFile().empty());
    EXPECT_EQ(tip.GetShowDetailCaption(), "显示详细信息");
    ::unsetenv("CORVANE_RUNTIME_DIR");
}

TEST(MsgDlgHtmlTest, TheDialogComesBackAfterTheOnlineHelpEvenWhenItFails) {
    ASSERT_TRUE(webtest::kEngineFlagsSet);
    std::vector<std::string> ran;
    bool hiddenMeanwhile = false;
    Tfrm_MsgDlgHtml dlg(nullptr, 4);
    dlg.SetDlg("申报失败", 0);
    dlg.show();
    basalt::FunctionRunner runner;
    runner.executeEx = [&](const std::string&, const std::string& code, char* buffer, size_t size) -> int {
        ran.push_back(code + "|" + std::to_string(size) + "|" + buffer);
        hiddenMeanwhile = dlg.isHidden();
        throw std::runtime_error("help module missing");
    };
    basalt::SetFunctionRunner(runner);
    EXPECT_ANY_THROW(dlg.OpenHelpOnline());
    basalt::SetFunctionRunner({});
    EXPECT_EQ(ran, (std::vector<std::string>{"01004-02-02|500|"}));
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_TRUE(dlg.isVisible());
}

TEST(MsgDlgRichTest, TheDetailIsTheRichEditsWholeText) {
    Tfrm_MsgDlgRich dlg;
    EXPECT_TRUE(dlg.GetDetailMsg().empty());
    dlg.SetDetailMsg("第一行\n第二行");
    EXPECT_EQ(dlg.GetDetailMsg(), "第一行\n第二行");
    EXPECT_TRUE(dlg.moInfo->isReadOnly());
}

}  // namespace
