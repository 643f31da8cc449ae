// The X display's windows as the login finds them and the input it gives
// them, against a small login window of another program on a virtual
// display: found by class and text with its process and child windows,
// typed into (also characters the keyboard has no key for), clicked, sent a
// numbered message and brought in front of another window.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/deskwin/desktop.h"
#include "platform/deskwin/tests/login_window.h"
#include "platform/testkit/scratch.h"
#include "platform/testkit/x_server.h"

namespace {

using deskwin::WindowId;
using deskwintest::Await;
using deskwintest::LoginWindow;

class XDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Running()) << "no virtual display (Xvfb) could be started";
        ::setenv("DISPLAY", server_.Name().c_str(), 1);
        std::string error;
        desktop_ = deskwin::OpenDesktop(&error);
        ASSERT_TRUE(desktop_) << error;
    }
    // Starts a login window and waits until it shows.
    WindowId Show(std::unique_ptr<LoginWindow>& window, const std::string& title, const std::string& cls) {
        window = std::make_unique<LoginWindow>(LOGIN_WINDOW_PROGRAM, dir_.file(cls + ".state"), title, cls);
        WindowId found = 0;
        EXPECT_TRUE(Await([&] {
            found = deskwin::FindWindow(*desktop_, cls, title);
            return found && desktop_->IsVisible(found);
        })) << cls;
        return found;
    }

    testkit::XServer server_;
    testkit::ScratchDir dir_;
    std::unique_ptr<deskwin::Desktop> desktop_;
};

TEST_F(XDesktopTest, TheWindowIsFoundByClassAndTextWithItsProcessAndChildren) {
    std::unique_ptr<LoginWindow> program;
    const WindowId top = Show(program, "用户登录", "LedgerLogin");
    ASSERT_NE(top, 0u);
    EXPECT_EQ(desktop_->ProcessId(top), program->Pid());
    EXPECT_EQ(deskwin::MainWindowOf(*desktop_, program->Pid()), top);
    EXPECT_EQ(deskwin::FindWindow(*desktop_, "", "用户登录"), top);
    EXPECT_EQ(deskwin::FindWindow(*desktop_, "LedgerLogin", ""), top);
    EXPECT_EQ(deskwin::FindWindow(*desktop_, "LedgerLogin", "用户登录 "), 0u);
    EXPECT_EQ(deskwin::FindWindow(*desktop_, "ledgerlogin", "用户登录"), 0u);
    const std::vector<WindowId> children = desktop_->Children(top);
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(desktop_->ClassName(children[0]), "Edit");
    EXPECT_EQ(desktop_->ClassName(children[1]), "Edit");
    EXPECT_EQ(desktop_->ClassName(children[2]), "Button");
    EXPECT_EQ(desktop_->Text(children[2]), "登录");
    EXPECT_EQ(deskwin::Descendants(*desktop_, top, 2).size(), 2u);
    program.reset();
    EXPECT_TRUE(Await([&] { return !desktop_->Exists(top); }));
    EXPECT_EQ(deskwin::FindWindow(*desktop_, "LedgerLogin", ""), 0u);
}

TEST_F(XDesktopTest, TypedTextArrivesAlsoWithCharactersTheKeyboardLacks) {
    std::unique_ptr<LoginWindow> program;
    const WindowId top = Show(program, "登录", "LedgerLogin");
    ASSERT_NE(top, 0u);
    const std::vector<WindowId> fields = desktop_->Children(top);
    ASSERT_EQ(fields.size(), 3u);
    ASSERT_TRUE(desktop_->Focus(fields[0]));
    ASSERT_TRUE(desktop_->TypeText("u01#A会计"));
    ASSERT_TRUE(desktop_->PressKey(deskwin::Key::Return));
    EXPECT_TRUE(program->AwaitValue("enter", "user")) << program->Read()["user"];
    EXPECT_EQ(program->Read()["user"], "u01#A会计");
    // The field shows its text as its name, which the window sets after each key.
    EXPECT_TRUE(Await([&] { return desktop_->Text(fields[0]) == "u01#A会计"; })) << desktop_->Text(fields[0]);
    ASSERT_TRUE(desktop_->PressKey(deskwin::Key::BackSpace));
    ASSERT_TRUE(desktop_->PressKey(deskwin::Key::BackSpace));
    EXPECT_TRUE(program->AwaitValue("user", "u01#A"));

    ASSERT_TRUE(desktop_->Focus(fields[1]));
    ASSERT_TRUE(desktop_->TypeText("Pw'7#secret"));
    EXPECT_TRUE(program->AwaitValue("password", "Pw'7#secret")) << program->Read()["password"];
    EXPECT_EQ(desktop_->Text(fields[1]), "");
}

TEST_F(XDesktopTest, ANumberedMessageAndAClickReachTheWindow) {
    std::unique_ptr<LoginWindow> program;
    const WindowId top = Show(program, "登录", "LedgerLogin");
    ASSERT_NE(top, 0u);
    ASSERT_TRUE(desktop_->PostMessage(top, 5120, 0, 0));
    EXPECT_TRUE(program->AwaitValue("message", "5120,0,0"));
    const WindowId button = desktop_->Children(top).at(2);
    ASSERT_TRUE(desktop_->Click(button, 5, 5));
    EXPECT_TRUE(program->AwaitValue("clicked", "1"));
    EXPECT_TRUE(Await([&] { return !desktop_->Exists(top); }));
    EXPECT_FALSE(desktop_->Focus(top));
}

TEST_F(XDesktopTest, BringingAWindowForwardPutsItInFrontOfTheOthers) {
    std::unique_ptr<LoginWindow> first, second;
    const WindowId a = Show(first, "账套一", "LedgerOne");
    const WindowId b = Show(second, "账套二", "LedgerTwo");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(Await([&] { return desktop_->TopLevelWindows().front() == b; }));
    ASSERT_TRUE(desktop_->BringToFront(a));
    ASSERT_TRUE(desktop_->Restore(a));
    EXPECT_TRUE(Await([&] { return desktop_->TopLevelWindows().front() == a; }));
}

}  // namespace
