// The frame's welcome view through the container with the real module
// library: the function of the portal's view loads Keelhub (the .app's
// MODULE entry), shows its view in a tab, and the welcome line reaches the
// main window once.
#include <QApplication>

#include "platform/basalt/process_data.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/tests/container_fixture.h"

namespace {

using harrowport::ExecuteFunction;
using harrowport::GetAppContainer;

constexpr uintptr_t kWelcomeLine = 1328;

class ContainerWelcomeTest : public frametest::ContainerFixture {
protected:
    void SetUp() override {
        ContainerFixture::SetUp();
        // The module library stays loaded, and so does a welcome view an
        // earlier case showed: this case's show makes a view of its own.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "Tfrm_FrameView") delete w;
    }
};

TEST_F(ContainerWelcomeTest, WelcomeFunctionHostsKeelhubsViewAndTheWelcomeLineArrivesOnce) {
    WriteContainerInstallation();
    LoadContainer();
    basalt::GetUserInfoVO()->setStringParameter("CZY_MC", "张三");
    std::string params;
    ASSERT_EQ(ExecuteFunction("02-WELCOME", params), 0) << LogText();
    harrowport::TSubAppView* view = GetAppContainer().GetSubAppView("02");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Module, nullptr);
    EXPECT_EQ(view->Module->ModuleCode, "01099");
    EXPECT_TRUE(view->Module->Loaded) << "the module the .app's MODULE entry names";
    EXPECT_TRUE(view->Initialised);
    ASSERT_EQ(keys_, std::vector<std::string>{"02"});
    EXPECT_EQ(tabs_.widget(0)->objectName().toStdString(), "Tfrm_FrameView");
    ASSERT_EQ(CopyDataCount(kWelcomeLine), 1);
    EXPECT_EQ(copyData_.back().second.rfind("张三 您好！欢迎登录Mirova，上次登录时间：", 0), 0u)
        << copyData_.back().second;

    // Again: the same tab comes forward, no second line.
    ASSERT_EQ(ExecuteFunction("02-WELCOME", params), 0);
    EXPECT_EQ(activated_, std::vector<std::string>{"02"});
    // Closed and shown again: a new tab with the same view, still no line.
    harrowport::SetSubAppViewForm("02", "", false, 0);
    tabs_.widget(0)->setParent(nullptr);
    tabs_.removeTab(0);
    keys_.clear();
    ASSERT_EQ(ExecuteFunction("02-WELCOME", params), 0);
    EXPECT_EQ(keys_, std::vector<std::string>{"02"});
    EXPECT_EQ(CopyDataCount(kWelcomeLine), 1);
    EXPECT_TRUE(harrowport::FreeSubAppViews()) << "Keelhub's FreeDLLProc answers true";
}

}  // namespace
