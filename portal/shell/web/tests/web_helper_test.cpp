// The helper browser program end to end: a panel starts it, a page shown in
// it raises a corvane://CallFun/ navigation, and the shell runs the function
// only when the installation allows it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>

#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/common/param_list.h"
#include "portal/shell/web/tests/web_test_env.h"
#include "portal/shell/web/web_multiproc.h"
#include "portal/shell/web/web_scheme.h"
#include "portal/shell/web/web_show.h"

using namespace harrowport::web;

namespace {

bool HelperWaitFor(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(HelperBrowserTest, PageInTheHelperRunsOnlyAllowedFunctionsThroughThePanel) {
    const auto distLog = webtest::DistLogFiles();
    webtest::HelperInstallation install;
    if (install.Root().empty()) GTEST_SKIP() << "helper program not built";
    ASSERT_TRUE(webtest::kEngineFlagsSet);
    testkit::ScratchDir home;
    std::string page = home.write("cf.html",
               "<html><body><script>location.href='corvane://CallFun/NOPE/y';"
               "setTimeout(function(){location.href='corvane://CallFun/F/x';}, 300);</script></body></html>");
    webtest::RecordingRunner runner;
    SetWebAllowedFuncCodes({"F"});
    {
        QWidget parent;
        parent.resize(400, 300);
        TProcWebBrowserEvent handler;
        int events = 0;
        handler.proc = [&](void*, int, const std::string&, std::string&) { ++events; };
        IncMultiProcWebBrowser(&parent, "file://" + page, false, &handler, "");
        EXPECT_TRUE(HelperWaitFor([&] { return !runner.ran.empty(); }, 60000));
        HelperWaitFor([] { return false; }, 500);
        ASSERT_EQ(runner.ran.size(), 1u);
        EXPECT_EQ(runner.ran[0].funcCode, "F");
        EXPECT_EQ(runner.ran[0].params, "x;");
    }
    ReloadWebAllowedFuncCodes();
    EXPECT_EQ(webtest::DistLogFiles(), distLog) << "nothing is written into the build's installation folder";
}

TEST(HelperBrowserTest, HandlerCancelsANavigationOfTheHelper) {
    const auto distLog = webtest::DistLogFiles();
    webtest::HelperInstallation install;
    if (install.Root().empty()) GTEST_SKIP() << "helper program not built";
    testkit::ScratchDir home;
    home.write("blocked.html", "<html><body><script>location.href='corvane://CallFun/F/leaked';</script></body></html>");
    std::string start = home.write(
        "start.html", "<html><body><script>location.href='blocked.html';"
                      "setTimeout(function(){location.href='corvane://CallFun/F/stayed';}, 1500);</script></body></html>");
    webtest::RecordingRunner runner;
    SetWebAllowedFuncCodes({"F"});
    {
        QWidget parent;
        TProcWebBrowserEvent handler;
        handler.proc = [](void*, int, const std::string& name, std::string& params) {
            if (name == "OnBeforeNavigate2" && params.find("blocked") != std::string::npos)
                params = portal::SetParamListValue(params, "Cancel", "1");
        };
        IncMultiProcWebBrowser(&parent, "file://" + start, false, &handler, "");
        EXPECT_TRUE(HelperWaitFor([&] { return !runner.ran.empty(); }, 60000));
        ASSERT_EQ(runner.ran.size(), 1u);
        EXPECT_EQ(runner.ran[0].params, "stayed;");
    }
    ReloadWebAllowedFuncCodes();
    EXPECT_EQ(webtest::DistLogFiles(), distLog) << "nothing is written into the build's installation folder";
}

}  // namespace
