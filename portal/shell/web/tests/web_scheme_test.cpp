// The corvane:// scheme: local content answers, refusals of paths that step
// out of the web folder, window commands, portal calls and event navigations
// limited to the function codes the installation allows.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/common/param_list.h"
#include "portal/shell/web/tests/web_test_env.h"
#include "portal/shell/web/web_scheme.h"

using namespace harrowport::web;

namespace {

class SchemeContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = dir.str() + "/web/";
        dir.write("web/app/index.html", "<html>home</html>");
        dir.write("web/app/js/main.js", "var a;");
        dir.write("web/app/a.css", "b{}");
        dir.write("web/app/n.text", "t");
        dir.write("web/app/n.txt", "t");
        dir.write("web/app/.hidden.html", "h");
        dir.write("web/app/empty/keep.js", "k");
        dir.write("secret.txt", "TOP-SECRET");
    }
    testkit::ScratchDir dir;
    std::string root;
};

TEST_F(SchemeContentTest, MissingFileAnswersTheNotFoundPage) {
    TSchemeResponse r = ResolveSchemeRequest(root, "index.html", "corvane://app/missing");
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.statusText, "Not found");
    EXPECT_EQ(r.mimeType, "text/html");
    EXPECT_EQ(r.body, "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\"/></head>"
                      "<body><h1>" + root + "app/missing</h1><h2>not found</h2></body></html>");
}

TEST_F(SchemeContentTest, FilesAreServedWithTheTypeOfTheirExtension) {
    struct Case {
        const char* address;
        int status;
        const char* mime;
        const char* body;
    } cases[] = {
        {"corvane://app/", 200, "text/html", "<html>home</html>"},
        {"corvane://app/index.html?x=1#top", 200, "text/html", "<html>home</html>"},
        {"corvane://app/js/main.js?v=2", 200, "text/javascript", "var a;"},
        {"corvane://app/a.css", 200, "text/css", "b{}"},
        {"corvane://app/n.text", 200, "text/plain", "t"},
        {"corvane://app/n.txt", 200, "", "t"},  // only "text" names plain text
        {"corvane://app/.hidden.html", 404, "text/html", nullptr},
        {"corvane://app/a%2ecss", 404, "text/html", nullptr},  // escapes are not decoded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        TSchemeResponse r = ResolveSchemeRequest(root, "index.html", c.address);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.mimeType, c.mime);
        if (c.body) EXPECT_EQ(r.body, c.body);
    }
}

TEST_F(SchemeContentTest, FolderWithoutDefaultFileNamesItInTheNotFoundPage) {
    TSchemeResponse r = ResolveSchemeRequest(root, "index.html", "corvane://app/empty");
    EXPECT_EQ(r.status, 404);
    EXPECT_NE(r.body.find("<h1>" + root + "app/empty/index.html</h1>"), std::string::npos);
}

TEST_F(SchemeContentTest, HiddenFilesAndFoldersOnThePathCountAsMissing) {
    dir.write("web/app/.git/config", "[remote] url=SECRET-CONFIG");
    dir.write("web/.git/config", "[remote] url=SECRET-CONFIG");
    dir.write("web/app/.settings/index.html", "SECRET-CONFIG");
    const char* addresses[] = {
        "corvane://app/.git/config", "corvane://app/%2egit/config", "corvane://.git/config",
        "corvane://app/.settings/",  "corvane://app/%252Esettings/index.html",
    };
    for (const char* a : addresses) {
        SCOPED_TRACE(a);
        TSchemeResponse r = ResolveSchemeRequest(root, "index.html", a);
        EXPECT_EQ(r.status, 404);
        EXPECT_EQ(r.body.find("SECRET-CONFIG"), std::string::npos);
    }
}

TEST_F(SchemeContentTest, NotFoundPageShowsThePathAsText) {
    TSchemeResponse r = ResolveSchemeRequest(root, "index.html", "corvane://app/<img src=x onerror='a()'>&\"");
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.body.find("<img"), std::string::npos);
    EXPECT_NE(r.body.find("<h1>" + root + "app/&lt;img src=x onerror=&#39;a()&#39;&gt;&amp;&quot;</h1>"),
              std::string::npos)
        << r.body;
}

TEST_F(SchemeContentTest, PathsThatStepOutOfTheWebFolderAreRefusedUnread) {
    ASSERT_EQ(::symlink((dir.str() + "/secret.txt").c_str(), (root + "app/link.txt").c_str()), 0);
    const char* addresses[] = {
        "corvane://app/../../secret.txt",   "corvane://app/%2e%2e/%2e%2e/secret.txt",
        "corvane://app/%2E%2E%2F..%2Fsecret.txt", "corvane://app/..%5c..%5csecret.txt",
        "corvane://app/%252e%252e/%252e%252e/secret.txt", "corvane://../secret.txt",
        "corvane://app/link.txt",
    };
    for (const char* a : addresses) {
        SCOPED_TRACE(a);
        TSchemeResponse r = ResolveSchemeRequest(root, "index.html", a);
        EXPECT_EQ(r.status, 403);
        EXPECT_EQ(r.statusText, "Forbidden");
        EXPECT_EQ(r.body.find("TOP-SECRET"), std::string::npos);
    }
}

class SchemeCommandTest : public ::testing::Test {
protected:
    void SetUp() override { SetWebAllowedFuncCodes({"A01-01", "01004-02-02", "F"}); }
    void TearDown() override { ReloadWebAllowedFuncCodes(); }
    webtest::RecordingRunner runner;
    std::vector<TSchemeWindowCmd> window;
    TSchemeWindowAction act = [this](TSchemeWindowCmd c) { window.push_back(c); };
};

TEST_F(SchemeCommandTest, WindowCommandsMatchOnlyTheExactAddress) {
    struct Case {
        const char* address;
        bool handled;
        TSchemeWindowCmd cmd;
    } cases[] = {
        {"corvane://windowcmd.closewindow/", true, TSchemeWindowCmd::Close},
        {"corvane://windowcmd.maxwindow/", true, TSchemeWindowCmd::Maximize},
        {"corvane://windowcmd.restorewindow/", true, TSchemeWindowCmd::Restore},
        {"corvane://windowcmd.minwindow/", true, TSchemeWindowCmd::Minimize},
        {"corvane://windowcmd.closewindow", false, TSchemeWindowCmd::None},
        {"CORVANE://windowcmd.closewindow/", false, TSchemeWindowCmd::None},
        {"http://windowcmd.closewindow/", false, TSchemeWindowCmd::None},
        {"corvane://app/index.html", false, TSchemeWindowCmd::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        window.clear();
        bool handled = false;
        ExecuteSchemeCommand(nullptr, c.address, act, handled);
        EXPECT_EQ(handled, c.handled);
        if (c.handled) {
            ASSERT_EQ(window.size(), 1u);
            EXPECT_EQ(window[0], c.cmd);
        } else {
            EXPECT_TRUE(window.empty());
        }
    }
}

TEST_F(SchemeCommandTest, PortalCallRunsAnAllowedFunctionAndClosesTheWindow) {
    bool handled = false;
    ExecuteSchemeCommand(nullptr, "corvane://orvixportal/executefuncode.func?appcode=A&funccode=A01-01&winclose=1", act,
                         handled);
    EXPECT_TRUE(handled);
    ASSERT_EQ(runner.ran.size(), 1u);
    EXPECT_EQ(runner.ran[0].funcCode, "A01-01");
    EXPECT_EQ(runner.ran[0].params, "appcode=A;funccode=A01-01;winclose=1");
    // As a function of the application the page names.
    EXPECT_STREQ(runner.ran[0].routine, "ExecuteFuncS");
    EXPECT_EQ(runner.ran[0].appCode, "A");
    ASSERT_EQ(window.size(), 1u);
    EXPECT_EQ(window[0], TSchemeWindowCmd::Close);
}

TEST_F(SchemeCommandTest, PortalCallOfAFunctionTheInstallationDoesNotAllowRunsNothing) {
    bool handled = false;
    ExecuteSchemeCommand(nullptr, "corvane://orvixportal/executefuncode.func?appcode=A&funccode=B99-09", act, handled);
    EXPECT_FALSE(handled);
    EXPECT_TRUE(runner.ran.empty());
}

TEST_F(SchemeCommandTest, PortalCallWithoutFunctionCodeStillHonoursWinclose) {
    bool handled = false;
    ExecuteSchemeCommand(nullptr, "corvane://orvixportal/other.func?winclose=1", act, handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(runner.ran.empty());
    EXPECT_EQ(window.size(), 1u);
}

TEST(SchemeNavigationTest, EventNavigationsParseIntoTargetsAndSegments) {
    struct Case {
        const char* url;
        bool recognised, queued, synchronous;
        const char* target;
        std::vector<std::string> segments;
    } cases[] = {
        {"corvane://OnlineService/a/b", true, true, false, "OnlineService", {"01004-02-02", "a", "b"}},
        {"corvane://OnlineService/", true, true, false, "OnlineService", {"01004-02-02"}},
        {"corvane://CallFun/F/a/b", true, true, false, "CallFun", {"F", "a", "b"}},
        {"corvane://callfun/F/x", true, true, false, "CallFun", {"F", "x"}},
        {"corvane://CallFun/", false, false, false, "CallFun", {}},
        {"corvane://syncFun/N/a", true, false, true, "N", {"a"}},
        {"corvane://N/a b/%20", true, false, false, "N", {"a", "b", "%20"}},
        {"corvane://N/\"a b\"/c", true, false, false, "N", {"a b", "c"}},
        {"corvane://windowcmd.closewindow/", false, false, false, "OnBeforeNavigate2", {}},
        {"corvane://orvixportal/x.func", false, false, false, "OnBeforeNavigate2", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        std::string params = portal::SetParamListValue("", "URL", c.url);
        TSchemeNavigation n = ParseSchemeNavigation("OnBeforeNavigate2", params);
        EXPECT_EQ(n.recognised, c.recognised);
        EXPECT_EQ(n.queued, c.queued);
        EXPECT_EQ(n.synchronous, c.synchronous);
        EXPECT_EQ(n.target, c.target);
        EXPECT_EQ(n.segments, c.segments);
        EXPECT_EQ(portal::GetParamListValue(params, "Cancel"), "1");
    }
}

TEST(SchemeNavigationTest, OtherEventsAndAddressesAreLeftAlone) {
    std::string params = portal::SetParamListValue("", "URL", "http://example.org/");
    EXPECT_FALSE(ParseSchemeNavigation("OnBeforeNavigate2", params).recognised);
    EXPECT_EQ(portal::GetParamListValue(params, "Cancel"), "");
    std::string p2 = portal::SetParamListValue("", "URL", "corvane://N/a");
    TSchemeNavigation n = ParseSchemeNavigation("OnTitleChange", p2);
    EXPECT_FALSE(n.recognised);
    EXPECT_EQ(n.target, "OnTitleChange");
}

TEST(SchemeNavigationTest, TextBeyondOneThousandCharactersIsCut) {
    std::string url = "corvane://N/" + std::string(1000, 'x') + "/tail";
    std::string params = portal::SetParamListValue("", "URL", url);
    TSchemeNavigation n = ParseSchemeNavigation("OnBeforeNavigate2", params);
    ASSERT_EQ(n.segments.size(), 1u);
    EXPECT_EQ(n.segments[0], std::string(998, 'x'));
}

TEST_F(SchemeCommandTest, QueuedFunctionCallsRunOnlyAllowedCodesWithinTheBuffer) {
    EXPECT_TRUE(RunSchemeFuncEvent({"F", "a", "b"}));
    ASSERT_EQ(runner.ran.size(), 1u);
    EXPECT_EQ(runner.ran[0].params, "a;b;");
    EXPECT_EQ(runner.ran[0].bufferSize, 5000u);
    EXPECT_TRUE(RunSchemeFuncEvent({kOnlineServiceFuncCode}));
    EXPECT_EQ(runner.ran[1].params, "");

    EXPECT_FALSE(RunSchemeFuncEvent({"NOT-ALLOWED", "a"}));
    EXPECT_FALSE(ExecuteSchemeFunction("F", std::string(5000, 'p')));
    EXPECT_TRUE(ExecuteSchemeFunction("F", std::string(4999, 'p')));
    EXPECT_EQ(runner.ran.size(), 3u);
}

TEST(SchemeAllowListTest, CodesComeFromTheSystemConfiguration) {
    testkit::ScratchDir dir;
    std::string oldRoot = winsys::InstallRoot();
    winsys::SetInstallRoot(dir.str() + "/");
    dir.write("AppComs/Main/SysConfig.ini", "[WebBrowser]\r\nAllowedFuncCodes=a01-01, 01004-02-02\r\n");
    ReloadWebAllowedFuncCodes();
    EXPECT_TRUE(IsWebFuncAllowed("A01-01"));
    EXPECT_TRUE(IsWebFuncAllowed("01004-02-02"));
    EXPECT_FALSE(IsWebFuncAllowed("A01-02"));
    winsys::SetInstallRoot(oldRoot);
    // An empty list allows nothing.
    SetWebAllowedFuncCodes({});
    EXPECT_FALSE(IsWebFuncAllowed("F"));
    SetWebAllowedFuncCodes({" f ", "01004-02-02"});
    EXPECT_TRUE(IsWebFuncAllowed("F"));
    EXPECT_TRUE(IsWebFuncAllowed("01004-02-02"));
    EXPECT_FALSE(IsWebFuncAllowed(""));
    ReloadWebAllowedFuncCodes();
}

}  // namespace
