// The main window refuses every close until the first sub-application load
// ended (and again while one loads), and its help pane follows the active
// tab, opening the page of the current sub-application's help folder.
#include <QLabel>
#include <QUrl>
#include <stdexcept>
#include <unistd.h>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/frame/tests/frame_fixture.h"

namespace {

using harrowport::Tfrm_MainFrame;

class MainFrameCloseHelpTest : public frametest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        IsolateMainWindow();
        harrowport::SetHelpHtml("");
    }
    void TearDown() override {
        frame_.reset();
        harrowport::SetMainFrameRequests({});
        harrowport::SetMainFramePartMakers({});
        harrowport::SetMainCloseEnabled(true);
        harrowport::SetHelpHtml("");
        basalt::SetCurSubAppCode("");
        ::unsetenv("CORVANE_RUNTIME_DIR");
        FrameFixture::TearDown();
    }
    Tfrm_MainFrame& Make(harrowport::TMainFrameHooks hooks) {
        frame_ = std::make_unique<Tfrm_MainFrame>(std::move(hooks));
        return *frame_;
    }
    std::unique_ptr<Tfrm_MainFrame> frame_;
};

TEST_F(MainFrameCloseHelpTest, EveryCloseIsRefusedUntilTheDefaultLoadEndedAndWhileItRuns) {
    int asked = 0, closes = 0;
    harrowport::TMainFrameHooks hooks;
    hooks.closeQuery = [&] { ++asked; return true; };
    hooks.onClose = [&] { ++closes; };
    bool closedDuringLoad = true;
    harrowport::TMainFrameRequests r;
    Tfrm_MainFrame* self = nullptr;
    r.loadDefaultSubApp = [&] {
        // The exit link while the sub-application loads.
        closedDuringLoad = self->CloseMainFrame(false);
        throw std::runtime_error("load failed");
    };
    harrowport::SetMainFrameRequests(r);
    Tfrm_MainFrame& f = Make(hooks);
    self = &f;
    f.show();
    // Before the first load: the window, its exit command, message 1281 and
    // even a quiet close stay without effect, and nobody is asked.
    EXPECT_FALSE(f.CloseMainFrame(false));
    EXPECT_FALSE(f.CloseMainFrame(true));
    f.ExecuteCommand("AppExit");
    f.WndProc(1281, 0, 0);
    EXPECT_FALSE(f.IsClosed());
    EXPECT_EQ(asked, 0);

    // The load fails with an exception: closing is allowed again afterwards.
    EXPECT_THROW(f.tm_LoadDefaultTimer(), std::runtime_error);
    EXPECT_FALSE(closedDuringLoad);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(harrowport::IsMainCloseEnabled());
    EXPECT_TRUE(f.CloseMainFrame(false));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(closes, 1);
}

TEST_F(MainFrameCloseHelpTest, TheHelpPaneFollowsTheActiveTabAndItsToggle) {
    std::vector<std::string> opened;
    harrowport::TMainFramePartMakers makers;
    makers.openHelpPage = [&](QWidget*, const std::string& url) { opened.push_back(url); };
    harrowport::SetMainFramePartMakers(makers);
    basalt::SetSubAppPath("VZ", root_ + "AppModules/VZ/");
    basalt::SetCurSubAppCode("VZ");
    Tfrm_MainFrame& f = Make({});
    f.show();
    harrowport::SetHelpHtml("sbzb.html");
    ASSERT_TRUE(f.AddFormTabEx("F-HELP", false, false, "", new QWidget, "申报", "1", ""));
    EXPECT_TRUE(f.pnlHelpTitle->isVisible());
    EXPECT_TRUE(f.HelpOpen());
    const std::string page =
        QUrl::fromLocalFile(QString::fromStdString(root_ + "AppModules/VZ/help/help_sbzb.html")).toString().toStdString();
    ASSERT_EQ(opened, std::vector<std::string>{page});
    EXPECT_EQ(f.HelpUrl(), page);

    // The user closes the pane; the next tab with help keeps it closed.
    f.tbtnHelpClick();
    EXPECT_FALSE(f.HelpOpen());
    harrowport::SetHelpHtml("other.html");
    ASSERT_TRUE(f.AddFormTabEx("F-HELP2", false, false, "", new QWidget, "其他", "1", ""));
    EXPECT_FALSE(f.HelpOpen());
    EXPECT_TRUE(f.pnlHelpTitle->isVisible());
    EXPECT_EQ(opened.size(), 2u);

    // A tab without help hides the pane and its title row.
    ASSERT_TRUE(f.AddFormTabEx("F-PLAIN", false, false, "", new QWidget, "无帮助", "0", ""));
    EXPECT_FALSE(f.pnlHelpTitle->isVisible());
    EXPECT_FALSE(f.HelpOpen());
    f.ShowHelpPage("late.html");
    EXPECT_EQ(opened.size(), 2u) << "no page while the active tab has no help";
}

TEST_F(MainFrameCloseHelpTest, HelpPagesComeOnlyFromTheHelpFolder) {
    std::vector<std::string> opened;
    harrowport::TMainFramePartMakers makers;
    makers.openHelpPage = [&](QWidget*, const std::string& url) { opened.push_back(url); };
    harrowport::SetMainFramePartMakers(makers);
    Tfrm_MainFrame& f = Make({});
    f.show();
    ASSERT_TRUE(f.AddFormTabEx("F-HELP", false, false, "", new QWidget, "申报", "1", ""));
    opened.clear();
    for (const char* name : {"../secret.html", "a/b.html", "..\\x.html"}) f.ShowHelpPage(name);
    EXPECT_TRUE(opened.empty());
    // Message 1284 shows the current help page; without a sub-application
    // the program folder's help folder is used.
    harrowport::SetHelpHtml("main.html");
    f.WndProc(1284, 0, 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0],
              QUrl::fromLocalFile(QString::fromStdString(basalt::GetAppPath() + "help/help_main.html")).toString().toStdString());
}

}  // namespace
