// The main window's function, start-parameter, relocation and company change
// requests offscreen: the busy container refuses a company change, a
// function that asks for it gets its channel selected on the banner, start
// parameters of mode "2" run as a menu selection, and a silent start's
// launcher hears of the window when a relocation brings the shell forward.
#include <gtest/gtest.h>

#include <QApplication>
#include <unistd.h>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/basalt/runtime.h"
#include "platform/testkit/qt_modal.h"
#include "platform/winsys/window.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_host.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/frame/tests/frame_fixture.h"
#include "portal/shell/pubroutines/shell_config.h"
#include "portal/shell/splash/splash_status.h"

namespace {

using harrowport::Tfrm_MainFrame;

// Fixture for cases that drive one real Tfrm_MainFrame through hooks that are global to the
// process: view host callbacks, main frame requests, container host and splash presenter. A case
// installs the hooks it needs, mostly lambdas that write into its own locals, then calls the form
// and checks what the lambdas recorded. The form itself gets empty TMainFrameHooks, so what a case
// observes comes through those global hooks, the shared value objects and the container.
class MainFrameRequestsTest : public frametest::FrameFixture {
protected:
    void SetUp() override {
        FrameFixture::SetUp();
        // The container installs its own view host callbacks when it is
        // first made; the cases install theirs afterwards.
        harrowport::GetAppContainer();
        IsolateMainWindow();
    }
    // The installed lambdas capture locals of the test body by reference, and those locals are
    // gone by the time this runs. All four hook sets are therefore replaced with empty ones here,
    // so that no later case can reach a dangling capture. The form goes first, before the base
    // fixture is torn down.
    void TearDown() override {
        frame_.reset();
        harrowport::SetViewHostCallbacks({});
        harrowport::SetMainFrameRequests({});
        harrowport::SetContainerHost({});
        harrowport::SetSplashPresenter({});
        ::unsetenv("CORVANE_RUNTIME_DIR");
        FrameFixture::TearDown();
    }
    // Builds the form on the first call and returns the same one afterwards. Cases call it after
    // installing their hooks and shared values, so these are already in place when the form's
    // constructor runs.
    Tfrm_MainFrame& Frame() {
        if (!frame_) frame_ = std::make_unique<Tfrm_MainFrame>(harrowport::TMainFrameHooks{});
        return *frame_;
    }
    std::unique_ptr<Tfrm_MainFrame> frame_;
};

// The case itself plays the other action: it takes the container's latch, asks for the change,
// then releases the latch and asks again. The current company is "111", so "222" is a real change
// and "111" is not.
TEST_F(MainFrameRequestsTest, ACompanyChangeWhileTheContainerIsBusySaysSoAndChangesNothing) {
    std::vector<std::string> splash;
    harrowport::SetSplashPresenter({[&](const std::string& text) { splash.push_back(text); }, [] {}});
    int relogins = 0;
    bool busyDuringReLogin = false;
    harrowport::TMainFrameRequests r;
    // The latch is sampled inside the re-login, because it can only be seen held while the change
    // is under way; after AppChangeCompany returns it must be free again.
    r.reLogin = [&](std::string&, bool, bool, bool) {
        ++relogins;
        busyDuringReLogin = harrowport::GetAppContainer().IsBusy();
        return true;
    };
    harrowport::SetMainFrameRequests(r);
    basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "111");
    Tfrm_MainFrame& f = Frame();
    harrowport::TAppContainer& c = harrowport::GetAppContainer();
    // An ASSERT, because without the latch the refusal checked next would prove nothing.
    ASSERT_TRUE(c.TryEnterBusy());
    EXPECT_FALSE(f.AppChangeCompany("pamQysbh=222;"));
    EXPECT_EQ(relogins, 0);
    EXPECT_EQ(splash, std::vector<std::string>{"系统正忙，请稍候重试..."});
    EXPECT_TRUE(c.IsBusy()) << "the refused change leaves the other action's latch alone";
    c.LeaveBusy();
    // Once free, the change runs holding the latch and gives it back.
    EXPECT_TRUE(f.AppChangeCompany("pamQysbh=222;"));
    EXPECT_EQ(relogins, 1);
    EXPECT_TRUE(busyDuringReLogin);
    EXPECT_FALSE(c.IsBusy());
    // The same company needs no re-login, and frees the latch too.
    EXPECT_TRUE(f.AppChangeCompany("pamQysbh=111;"));
    EXPECT_FALSE(c.IsBusy());
}

// Each row sets the answer of the re-login and the number of syncs expected. The same company
// gives 0, a refused re-login gives 0, a successful one gives 1, and NeedForceReInit=1 gives 1
// even for "111", the company set at the start.
TEST_F(MainFrameRequestsTest, OnlyADoneCompanyChangeGoesToTheMakersCommonData) {
    int synced = 0;
    bool succeed = true;
    harrowport::TMainFrameRequests r;
    // Captured by reference, so the loop can change the answer for each row without installing the
    // requests again.
    r.reLogin = [&](std::string&, bool, bool, bool) { return succeed; };
    r.syncCompanyToCommon = [&] { ++synced; };
    harrowport::SetMainFrameRequests(r);
    basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "111");
    Tfrm_MainFrame& f = Frame();
    const struct {
        const char* request;
        bool reLoginSucceeds;
        int synced;
    } cases[] = {
        {"pamQysbh=111;", true, 0},  // the same company: nothing changes
        {"pamQysbh=222;", false, 0},
        {"pamQysbh=222;", true, 1},
        {"pamQysbh=111;NeedForceReInit=1;", true, 1},
    };
    for (const auto& c : cases) {
        // The counter starts over for each row, so the expected numbers are per request and not
        // running totals.
        synced = 0;
        succeed = c.reLoginSucceeds;
        f.AppChangeCompany(c.request);
        EXPECT_EQ(synced, c.synced) << c.request;
    }
}

TEST_F(MainFrameRequestsTest, AFunctionRequestSelectsItsChannelOnTheBannerWhenAsked) {
    std::vector<std::string> selected;
    harrowport::TContainerHost host;
    // Records application and function code as one string, so AppCode=01 with FunCode=57101 shows
    // up as "01/57101".
    host.selectChannel = [&](const std::string& app, const std::string& id) { selected.push_back(app + "/" + id); };
    host.tabCount = [] { return 1; };
    harrowport::SetContainerHost(host);
    int answer = 0;
    harrowport::TViewHostCallbacks cb;
    // Both ways of running a function return the same variable, so one column of the table sets
    // the container's answer whether the request goes by code or by menu path.
    cb.executeFuncCode = [&](const std::string&, std::string&) { return answer; };
    cb.runMenuPath = [&](const std::string&, const std::string&, std::string&, const std::string&) { return answer; };
    harrowport::SetViewHostCallbacks(cb);
    Tfrm_MainFrame& f = Frame();
    const struct {
        const char* request;
        int containerAnswer;
        bool selects;
    } cases[] = {
        {"AppCode=01;FunCode=57101;NeedSelNavbar=1;", 0, true},
        {"AppCode=01;FunCode=57101;", 0, false},
        {"AppCode=01;FunCode=57101;NeedSelNavbar=1;", 3, false},  // nothing ran
        // By menu path the channel is selected unless the request says "0".
        {"AppCode=01;FunCode=57101;lookForPath=1;menuPath=ch|m1;", 0, true},
        {"AppCode=01;FunCode=57101;lookForPath=1;menuPath=ch|m1;NeedSelNavbar=0;", 0, false},
        {"AppCode=01;FunCode=57101;lookForPath=1;menuPath=ch|m1;", -1, false},
    };
    for (const auto& c : cases) {
        selected.clear();
        answer = c.containerAnswer;
        // The container's answer must come back unchanged, and only 0 counts as having run. The
        // row answering 3 therefore expects 3 back and an empty selection although it carries
        // NeedSelNavbar=1.
        EXPECT_EQ(f.DoExecuteFuncEx(c.request), c.containerAnswer) << c.request;
        EXPECT_EQ(selected, c.selects ? std::vector<std::string>{"01/57101"} : std::vector<std::string>{})
            << c.request;
    }
}

// Both hooks are installed for both requests, so each half can check that its own route was taken
// and that the other stayed unused.
TEST_F(MainFrameRequestsTest, StartParametersOfModeTwoRunAsAMenuSelection) {
    std::vector<std::string> pages;
    harrowport::TContainerHost host;
    host.openWebPage = [&](const std::string& url, const std::string&, std::string&, bool) {
        pages.push_back(url);
        return true;
    };
    harrowport::SetContainerHost(host);
    std::vector<std::string> ran;
    harrowport::TViewHostCallbacks cb;
    cb.executeFuncCode = [&](const std::string& code, std::string&) {
        ran.push_back(code);
        return 0;
    };
    harrowport::SetViewHostCallbacks(cb);
    Tfrm_MainFrame& f = Frame();
    // A web page property: application kind 2 with its address.
    f.ExecuteStartParams("OpenInOrvixMode=2;appcode=01;AppType=2;ExecMode=0;url=https://etax.example/p;");
    EXPECT_EQ(pages, std::vector<std::string>{"https://etax.example/p"});
    EXPECT_TRUE(ran.empty());
    EXPECT_FALSE(harrowport::GetAppContainer().IsBusy());
    // Any other mode runs the function by its code.
    pages.clear();
    // AppType=2 and the address are kept on purpose: with the mode at 1 they must not open a page,
    // and only FuncCode counts.
    f.ExecuteStartParams("OpenInOrvixMode=1;AppCode=01;FuncCode=57101;AppType=2;url=https://etax.example/p;");
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(ran, std::vector<std::string>{"57101"});
}

// A real winsys window plays the launcher and records each message it gets with its first
// parameter. The same form is relocated three times: not silent, silent with a function, and
// silent without one.
TEST_F(MainFrameRequestsTest, ARelocationInSilentModeTellsTheLauncherOfTheWindow) {
    std::vector<std::pair<uint32_t, winsys::WPARAM>> heard;
    auto proc = [&](winsys::HWND, uint32_t msg, winsys::WPARAM w, winsys::LPARAM) {
        heard.emplace_back(msg, w);
        return winsys::LRESULT{0};
    };
    const winsys::HWND launcher = winsys::CreateWindowHandle("LauncherForTest", "", proc);
    std::vector<std::string> shared;
    harrowport::TMainFrameRequests r;
    r.shareAppHandle = [&](const std::string& h) { shared.push_back(h); };
    harrowport::SetMainFrameRequests(r);
    Tfrm_MainFrame& f = Frame();
    const std::string h = std::to_string(launcher);
    basalt::GetMainFrameDataVO()->setStringParameter("DLCS_silence", "0");
    // The handle is given under both spellings, yet shareAppHandle must hear of it exactly once.
    f.LocateOperatorAction("apphandle=" + h + ";appHandle=" + h + ";funcode=57101;");
    winsys::PumpMessages();
    EXPECT_TRUE(heard.empty()) << "not silent: the launcher is not told";
    EXPECT_EQ(shared, std::vector<std::string>{h});
    basalt::GetMainFrameDataVO()->setStringParameter("DLCS_silence", "1");
    f.LocateOperatorAction("appHandle=" + h + ";funcode=57101;");
    // The message is waited for by pumping repeatedly, since it need not have arrived when
    // LocateOperatorAction returns.
    EXPECT_TRUE(testkit::WaitFor([&] {
        winsys::PumpMessages();
        return !heard.empty();
    }));
    // Stops the case unless exactly one message came, because the next checks index into the list.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, 3328u);
    // The message carries the main window's own handle, which is how the launcher learns of the
    // window.
    EXPECT_EQ(heard[0].second, static_cast<winsys::WPARAM>(f.Handle()));
    // A relocation without a function brings nothing forward.
    heard.clear();
    f.LocateOperatorAction("appHandle=" + h + ";");
    winsys::PumpMessages();
    EXPECT_TRUE(heard.empty());
    // The window's procedure writes into the local list by reference, so the window has to go
    // before the case returns.
    winsys::DestroyWindowHandle(launcher);
}

// The command line names 4242. A relocation with its own handles replaces it by 77 and 78; the
// next one names none, so the launcher falls back to 4242, while the host, which the command line
// never named, becomes empty.
TEST_F(MainFrameRequestsTest, ARelocationWithoutALauncherKeepsTheOneTheCommandLineNamed) {
    std::vector<std::string> shared;
    harrowport::TMainFrameRequests r;
    r.shareAppHandle = [&](const std::string& h) { shared.push_back(h); };
    harrowport::SetMainFrameRequests(r);
    // Set before the form is first built. TearDown does not reset these arguments, so the case
    // clears them itself at its end.
    harrowport::SetShellArguments({"apphandle=4242;user=zhang"});
    Tfrm_MainFrame& f = Frame();
    portal::TDataVO* vo = basalt::GetMainFrameDataVO();
    f.LocateOperatorAction("apphandle=77;hosthandle=78;");
    EXPECT_EQ(vo->getStringParameter("DLCS_apphandle", ""), "77");
    EXPECT_EQ(vo->getStringParameter("DLCS_hosthandle", ""), "78");
    f.LocateOperatorAction("funcode=57101;");
    EXPECT_EQ(vo->getStringParameter("DLCS_apphandle", ""), "4242");
    EXPECT_EQ(vo->getStringParameter("DLCS_hosthandle", ""), "") << "the last relocation's host is forgotten";
    EXPECT_EQ(shared, (std::vector<std::string>{"77", "4242"}));
    harrowport::SetShellArguments({});
}

}  // namespace
