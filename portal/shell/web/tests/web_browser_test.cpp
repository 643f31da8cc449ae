// The embedded browser on the offscreen engine: a web function shown in a
// parent, the corvane:// pages, portal calls from a page, the page object
// "external" and its failures, the window functions, the tab browser and
// the pop-up window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QTabWidget>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/testkit/qt_modal.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "portal/shell/web/tests/web_test_env.h"
#include "portal/shell/web/web_bridge.h"
#include "portal/shell/web/web_browse_control.h"
#include "portal/shell/web/web_browser.h"
#include "portal/shell/web/web_plugin_mgr.h"
#include "portal/shell/web/web_recycle_pool.h"
#include "portal/shell/web/web_scheme.h"
#include "portal/shell/web/web_show.h"
#include "portal/shell/web/web_tab_browser.h"
#include "portal/shell/web/web_values.h"

using namespace harrowport::web;

namespace {

// Runs the shell's browser classes on a real Qt WebEngine and checks what pages show and what
// their scripts get back. The engine works asynchronously, so a test starts something and then
// keeps the event loop turning in WaitFor until a condition holds or time runs out. Scripts answer
// through RunJs or, for promises and requests, by writing the page's title. The fixture gives each
// test its own web folder and parent widget and resets shared browser state afterwards. WaitFor
// does not fail a test itself: it returns the condition's last value and leaves the verdict to the
// caller.
bool WaitFor(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Turns the callback of runJavaScript into a return value. Without an answer in 10 seconds the
// result is an invalid QVariant, whose toString() is empty. A promise is not awaited, which is why
// asynchronous scripts report through the title instead.
QVariant RunJs(QWebEnginePage* page, const QString& script) {
    QVariant out;
    bool got = false;
    page->runJavaScript(script, [&](const QVariant& v) {
        out = v;
        got = true;
    });
    WaitFor([&] { return got; }, 10000);
    return out;
}

class WebBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(webtest::kEngineFlagsSet);
        dir.write("web/app/index.html", "<html><head><title>Home</title></head><body>welcome</body></html>");
        // Lies beside the web folder, not in it, so a page that shows this text has left the
        // folder.
        dir.write("secret.txt", "TOP-SECRET");
        GetAppCefLoadMgr().SetWebPath(dir.str() + "/web/");
        EnsureWebEngineReady();
        parent = new QWidget();
        parent->resize(640, 480);
        parent->show();
    }
    void TearDown() override {
        // The parent goes first, closing the browsers embedded in it; what they leave in the
        // recycle pool is freed by the next call.
        delete parent;
        FreeBrowserRecyclePool();  // closed browsers' views go with the test
        GetAppCefLoadMgr().SetWebPath("");
        // Drops the codes a test set with SetWebAllowedFuncCodes, which would otherwise stay for
        // the next test.
        ReloadWebAllowedFuncCodes();
    }
    TCorvaneBrowse* ShowEmbedded(const std::string& url, const std::string& funcNames = "",
                                 portal::IBrowsePlugin* plugin = nullptr, intptr_t module = 0) {
        // The cast gives null when the call returns nothing or another kind of widget, so tests
        // check the pointer before using it. The result of the wait is not checked here.
        auto* b = qobject_cast<TCorvaneBrowse*>(ModuleWebShowEx(parent, url, funcNames, plugin, module, "ctrType=1;"));
        if (b) b->WaitLoaded(20000);
        return b;
    }
    QString Body(TCorvaneBrowse* b) { return RunJs(b->View()->page(), "document.body.innerText").toString(); }
    testkit::ScratchDir dir;
    // Made in SetUp and deleted in TearDown; embedded browsers are its children and end with it.
    QWidget* parent = nullptr;
};

TEST_F(WebBrowserTest, WebFunctionOpensInTheParentAndReusesItsBrowser) {
    TCorvaneBrowse* b = ShowEmbedded("corvane://app/index.html");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->parentWidget(), parent);
    EXPECT_STREQ(b->Implementation()->KindName(), "TCorvaneBrowserWebkit");
    EXPECT_TRUE(b->GetLoaded());
    EXPECT_EQ(b->View()->title(), "Home");
    EXPECT_EQ(Body(b), "welcome");
    EXPECT_EQ(b->size(), parent->size());
    // Showing again in the same parent must give back the same object, not a second browser.
    EXPECT_EQ(ShowEmbedded("corvane://app/"), b);
    auto* fresh = qobject_cast<TCorvaneBrowse*>(
        ModuleWebShowEx(parent, "corvane://app/", "", nullptr, 0, "ctrType=1;NeedClear=1;"));
    ASSERT_NE(fresh, nullptr);
    // NeedClear leaves exactly one browser, so the earlier one was not kept beside it. b is not
    // used from here on.
    EXPECT_EQ(parent->findChildren<TCorvaneBrowse*>().size(), 1);
    fresh->WaitLoaded(20000);
    EXPECT_EQ(fresh->View()->title(), "Home");
    const TWebShowSettings& s = LastWebShowSettings();
    EXPECT_TRUE(s.embedded);
    EXPECT_TRUE(s.needClear);
}

TEST_F(WebBrowserTest, MissingPageAndPathsOutOfTheWebFolderShowNoFileContent) {
    TCorvaneBrowse* b = ShowEmbedded("corvane://app/index.html");
    ASSERT_NE(b, nullptr);
    // A missing file is a failed load, not a page that loaded.
    QObject watch;
    std::vector<bool> finished;
    // Using watch as the receiver ends the connection with this test's scope.
    QObject::connect(b->View()->page(), &QWebEnginePage::loadFinished, &watch,
                     [&](bool ok) { finished.push_back(ok); });
    b->OpenUrl("corvane://app/missing", "");
    b->WaitLoaded(20000);
    ASSERT_FALSE(finished.empty());
    EXPECT_FALSE(finished.back());
    // Both spell "../../secret.txt", which from web/app reaches the file SetUp wrote beside the
    // web folder. One escapes the dots and the other the slashes, so a check for a plain "../"
    // would notice neither.
    for (const char* url : {"corvane://app/%2e%2e/%2e%2e/secret.txt", "corvane://app/..%2F..%2Fsecret.txt"}) {
        b->OpenUrl(url, "");
        b->WaitLoaded(20000);
        // Judged by content alone: a failed load and an error page both pass.
        EXPECT_FALSE(Body(b).contains("TOP-SECRET")) << url;
    }
}

TEST_F(WebBrowserTest, PageRunsOnlyTheFunctionCodesTheInstallationAllows) {
    webtest::RecordingRunner runner;
    // Only A01-01 is allowed, so the B99-01 request below has to be refused.
    SetWebAllowedFuncCodes({"A01-01"});
    TCorvaneBrowse* b = ShowEmbedded("corvane://app/index.html");
    ASSERT_NE(b, nullptr);
    RunJs(b->View()->page(),
          "location.href='corvane://orvixportal/executefuncode.func?appcode=02&funccode=B99-01'; 1");
    // A condition that never holds makes a fixed pause of 300 ms with events running, giving an
    // unwanted call time to show up.
    WaitFor([] { return false; }, 300);
    EXPECT_EQ(b->View()->url().toString(), "corvane://app/index.html");
    RunJs(b->View()->page(),
          "location.href='corvane://orvixportal/executefuncode.func?appcode=02&funccode=A01-01'; 1");
    ASSERT_TRUE(WaitFor([&] { return !runner.ran.empty(); }, 10000));
    WaitFor([] { return false; }, 300);
    // One entry proves two things: B99-01 did not run late, and A01-01 ran once.
    ASSERT_EQ(runner.ran.size(), 1u);
    EXPECT_EQ(runner.ran[0].funcCode, "A01-01");
    EXPECT_EQ(runner.ran[0].appCode, "02");
    EXPECT_EQ(b->View()->title(), "Home");  // the page stayed
}

// Counts calls that reached native code, so a test can show that a refused call did not run,
// whatever the page was told.
int g_echoCalls = 0;

// Answers the kinds and values of its arguments.
class EchoMethods : public TBrowseMethodObject {
public:
    std::string ClassName() const override { return "TEcho"; }
    // Writes "kind:value," per argument, where the kind is GetKind()'s number; two arguments 1 and
    // 'a' give "3:1,7:a,".
    bool Invoke(const std::string&, portal::IWebValues* args, portal::IWebValue* result) override {
        ++g_echoCalls;
        std::string out;
        for (int i = 0; i < args->GetCount(); ++i)
            out += std::to_string(args->GetItem(i)->GetKind()) + ":" + args->GetItem(i)->GetStringValue() + ",";
        result->SetString(out);
        return true;
    }
};

// A call on external returns a promise, so its outcome is written to the title as "ok:" or "err:"
// and read from there. The title is emptied first, or the answer of an earlier call would end the
// wait at once. After a timeout the title has neither prefix, and the caller's comparison fails.
QString CallFromPage(QWebEnginePage* page, const QString& call) {
    RunJs(page, "document.title='';" + call +
                    ".then(function(v){document.title='ok:'+v;}, function(e){document.title='err:'+e.message;}); 1");
    WaitFor([&] { return page->title().startsWith("ok:") || page->title().startsWith("err:"); }, 10000);
    return page->title();
}

TEST_F(WebBrowserTest, ScriptCallsReachTheServingPlugInAndUnservedNamesFail) {
    RegisterBrowseMethod("echo", [] { return std::make_unique<EchoMethods>(); }, false);
    auto own = NewDefaultBrowsePlugin();
    // Of the two listed names only echo is registered. The blank after the comma is part of the
    // test.
    TCorvaneBrowse* b = ShowEmbedded("corvane://app/index.html", "echo, nobody", own.get(),
                                     reinterpret_cast<intptr_t>(winsys::ProgramModule()));
    ASSERT_NE(b, nullptr);
    QWebEnginePage* page = b->View()->page();
    // Four arguments go in and three arrive: the null is not handed on.
    EXPECT_EQ(CallFromPage(page, "external.echo(1, 'a', null, 2.5)"), "ok:3:1,7:a,5:2.5,");
    // Listed but no plug-in serves it: the page is told it failed.
    EXPECT_TRUE(CallFromPage(page, "external.nobody()").startsWith("err:"));
    // A name that was not listed does not exist on external at all, unlike nobody, which exists
    // and fails when called. The window functions are there without being listed.
    EXPECT_EQ(RunJs(page, "typeof external.notlisted").toString(), "undefined");
    EXPECT_EQ(RunJs(page, "typeof external.windowMax").toString(), "function");
    // Registrations are shared by the whole process, so the name is taken out again for the tests
    // that follow.
    UnregisterBrowseMethod("echo");
}

// A page of the network, on this machine's loopback address.
class NetworkPage {
public:
    NetworkPage() {
        // The system picks a free port. Binding before the thread starts makes Url() right as soon
        // as the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        server_.Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><head><title>Net</title></head><body>net</body></html>", "text/html");
        });
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Waits up to about 2 seconds for the server thread, so that the first page load finds it
        // listening.
        for (int i = 0; i < 2000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~NetworkPage() {
        // stop() has to come before join(): it makes listen_after_bind return, and without that
        // the thread would not end.
        server_.stop();
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Takes one browser through three stages: a page of the installation, a network page that is not
// listed, and the same network page once its origin is listed. g_echoCalls goes from 1, stays at 1
// and ends at 2.
TEST_F(WebBrowserTest, BridgeIsOfferedOnlyToTheInstallationsPagesAndConfiguredOrigins) {
    RegisterBrowseMethod("echo", [] { return std::make_unique<EchoMethods>(); }, false);
    auto own = NewDefaultBrowsePlugin();
    NetworkPage net;
    TCorvaneBrowse* b = ShowEmbedded("corvane://app/index.html", "echo", own.get(),
                                     reinterpret_cast<intptr_t>(winsys::ProgramModule()));
    ASSERT_NE(b, nullptr);
    QWebEnginePage* page = b->View()->page();
    // Other tests count with the same variable, so it starts from zero here.
    g_echoCalls = 0;
    EXPECT_EQ(CallFromPage(page, "external.echo('home')"), "ok:7:home,");
    EXPECT_EQ(g_echoCalls, 1);

    // The same browser goes on to a page of the network.
    b->OpenUrl(net.Url(), "");
    ASSERT_TRUE(b->WaitLoaded(20000));
    ASSERT_EQ(b->View()->title(), "Net");
    EXPECT_EQ(RunJs(page, "typeof external.echo").toString(), "undefined");
    // A script of that page that drives the channel's transport itself is
    // refused too.
    QFile channelLib(":/qtwebchannel/qwebchannel.js");
    ASSERT_TRUE(channelLib.open(QIODevice::ReadOnly));
    // The page brings its own copy of Qt's channel script and calls the native object directly,
    // without external. The title ends as "answer:none" when there is no transport, else
    // "answer:refused" or "answer:ok"; only the last one fails the test.
    RunJs(page, QString::fromUtf8(channelLib.readAll()) +
                    "\n;document.title='';"
                    "if (typeof qt === 'undefined' || !qt.webChannelTransport) { document.title='answer:none'; } else {"
                    " new QWebChannel(qt.webChannelTransport, function (ch) {"
                    "  ch.objects.corvaneExternal.Execute('echo', ['net'], function (r) {"
                    "   document.title = 'answer:' + (r && r.ok ? 'ok' : 'refused'); }); }); } 1");
    ASSERT_TRUE(WaitFor([&] { return page->title().startsWith("answer:"); }, 10000)) << page->title().toStdString();
    EXPECT_NE(page->title(), "answer:ok");
    // Still the one call from the home page: echo did not run for the network page.
    EXPECT_EQ(g_echoCalls, 1);

    // An origin the installation lists gets the bridge.
    const std::string oldRoot = winsys::InstallRoot();
    winsys::SetInstallRoot(dir.str() + "/");
    // The origin stands second in the list, after a blank, and ends in a slash; it must match all
    // the same.
    dir.write("AppComs/Main/SysConfig.ini", "[WebBrowser]\r\nBridgeOrigins=https://other.example, " + net.Url() + "\r\n");
    // Has to follow the new root and the written file, and precede OpenUrl, so that the page is
    // judged by the new list.
    ReloadBridgeOrigins();
    b->OpenUrl(net.Url(), "");
    ASSERT_TRUE(b->WaitLoaded(20000));
    EXPECT_EQ(CallFromPage(page, "external.echo('listed')"), "ok:7:listed,");
    EXPECT_EQ(g_echoCalls, 2);
    // The root goes back before the reload; the other way round, the list would be read from the
    // scratch folder again.
    winsys::SetInstallRoot(oldRoot);
    ReloadBridgeOrigins();
    UnregisterBrowseMethod("echo");
}

// What a page's script reads at an address: "ok:<status>:<text>" or "err:".
QString FetchFromPage(QWebEnginePage* page, const QString& address) {
    RunJs(page, "document.title='';fetch('" + address +
                    "').then(function(r){return r.text().then(function(t){document.title='ok:'+r.status+':'+t;});},"
                    " function(e){document.title='err:';}); 1");
    WaitFor([&] { return page->title().startsWith("ok:") || page->title().startsWith("err:"); }, 10000);
    return page->title();
}
// Like FetchFromPage but with XMLHttpRequest. The catch covers an open() or send() that throws at
// once, so a refusal gives "err:" whether it comes at once or later.
QString XhrFromPage(QWebEnginePage* page, const QString& address) {
    RunJs(page, "document.title=''; var x = new XMLHttpRequest();"
                " x.onload = function(){document.title='ok:'+x.status+':'+x.responseText;};"
                " x.onerror = function(){document.title='err:';};"
                " try { x.open('GET', '" + address + "'); x.send(); } catch (e) { document.title='err:'; } 1");
    WaitFor([&] { return page->title().startsWith("ok:") || page->title().startsWith("err:"); }, 10000);
    return page->title();
}

TEST_F(WebBrowserTest, PageOfTheWebFolderReadsItsOwnFilesAndNoOtherLocalFile) {
    dir.write("web/app/js/main.js", "var own = 1;");
    TCorvaneBrowse* b = ShowEmbedded("corvane://app/index.html");
    ASSERT_NE(b, nullptr);
    QWebEnginePage* page = b->View()->page();
    // (This engine's fetch takes no custom scheme; requests go by XHR.)
    EXPECT_EQ(XhrFromPage(page, "corvane://app/js/main.js"), "ok:200:var own = 1;");
    const QString secret = "file://" + QString::fromStdString(dir.file("secret.txt"));
    // Only the secret's absence is required, since the two kinds of request may fail in different
    // ways.
    EXPECT_FALSE(FetchFromPage(page, secret).contains("TOP-SECRET"));
    EXPECT_FALSE(XhrFromPage(page, secret).contains("TOP-SECRET"));
}

TEST_F(WebBrowserTest, MissingHiddenAndRefusedFilesAnswerAFailureNotAPage) {
    dir.write("web/app/.git/config", "[remote] url=SECRET-CONFIG");
    TCorvaneBrowse* b = ShowEmbedded("corvane://app/index.html");
    ASSERT_NE(b, nullptr);
    QWebEnginePage* page = b->View()->page();
    // "%2e" is an escaped dot, so the third address names the same hidden file as the second.
    for (const char* address : {"corvane://app/missing", "corvane://app/.git/config", "corvane://app/%2egit/config"}) {
        SCOPED_TRACE(address);
        // The exact "err:" means that onerror ran. An error page delivered with a status would
        // give "ok:" and the status instead.
        EXPECT_EQ(XhrFromPage(page, address), "err:");
    }
}

TEST_F(WebBrowserTest, NameOfAModuleWithoutPlugInExportAnswersFailure) {
    // The test program offers no plug-in export: the manager finds no plug-in.
    TCorvaneBrowse* b = ShowEmbedded("corvane://app/index.html", "lonely", nullptr,
                                     reinterpret_cast<intptr_t>(winsys::ProgramModule()));
    ASSERT_NE(b, nullptr);
    // The name is listed and so exists on external, but with no plug-in behind it the promise must
    // be rejected rather than stay open.
    EXPECT_TRUE(CallFromPage(b->View()->page(), "external.lonely(1)").startsWith("err:"));
}

TEST_F(WebBrowserTest, PopUpOfAModalBrowserReplacesItsPage) {
    dir.write("web/app/second.html", "<html><head><title>Second</title></head><body>2</body></html>");
    auto* b = new TCorvaneBrowse(parent);
    // Set before Open(), like the address, so that the browser opens as a modal one.
    b->modal = true;
    b->address = "corvane://app/index.html";
    b->Open();
    ASSERT_TRUE(b->WaitLoaded(20000));
    // Counted before the pop-up: its page must load in the same view, with no further top-level
    // window.
    size_t windowsBefore = QApplication::topLevelWidgets().size();
    RunJs(b->View()->page(), "window.open('corvane://app/second.html'); 1");
    EXPECT_TRUE(WaitFor([&] { return b->View()->title() == "Second"; }, 10000));
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
}

TEST(WebBridgeTest, ColourTextsConvertAsThePageWritesThem) {
    // Red is the low byte, then green, then blue. Three digits are written twice and then read in
    // pairs: "abc" becomes "abcabc", giving AB, CA, BC. Two digits fill the low byte only, outer
    // blanks are ignored, and text that is not hexadecimal or has seven digits gives 0.
    struct Case {
        const char* text;
        uint32_t value;
    } cases[] = {{"#1E90FF", 0x1E + 0x90 * 256 + 0xFF * 65536},
                 {" fff ", 0xFFFFFF},
                 {"12", 0x12},
                 {"abc", 0xAB + 0xCA * 256 + 0xBC * 65536},
                 {"zz", 0},
                 {"1234567", 0}};
    for (const auto& c : cases) EXPECT_EQ(ParseWebColorText(c.text), c.value) << c.text;
}

// A clock in milliseconds that the test moves by hand, so the one-second rule is checked without
// waiting.
uint64_t g_fakeTicks = 0;
uint64_t FakeTicks() { return g_fakeTicks; }

TEST(WebBridgeTest, WindowMaxTogglesAtMostOncePerSecondAndResizeKeepsOrCentres) {
    QWidget window;
    window.resize(300, 200);
    window.move(10, 20);
    window.show();
    QWebEnginePage* none = nullptr;
    TCorvaneAppExternal ext(none);
    ext.SetHostWidget(&window);
    TCorvaneAppExternal::SetTickSourceForTest(&FakeTicks);
    // The toggle at 1000 maximises. The call at 1500 comes only 500 ms later and is ignored. The
    // one at 2500 is 1500 ms after the toggle and restores the window.
    g_fakeTicks = 1000;
    EXPECT_TRUE(ext.Execute("windowMax", {})["ok"].toBool());
    EXPECT_TRUE(window.isMaximized());
    g_fakeTicks = 1500;
    ext.Execute("windowMax", {});
    EXPECT_TRUE(window.isMaximized());
    g_fakeTicks = 2500;
    ext.Execute("windowMax", {});
    EXPECT_FALSE(window.isMaximized());
    // Clears the fake clock, which is set for the class and not just for this object.
    TCorvaneAppExternal::SetTickSourceForTest(nullptr);

    // Taken after the window is back to normal size; a resize given only width and height must
    // keep this position.
    QPoint pos = window.pos();
    ext.Execute("windowResize", {800, 600});
    EXPECT_EQ(window.size(), QSize(800, 600));
    EXPECT_EQ(window.pos(), pos);
    ext.Execute("windowColor", {"#1E90FF"});
    EXPECT_EQ(window.property("corvaneWindowColor").toUInt(), ParseWebColorText("#1E90FF"));
}

TEST(TabBrowserTest, TabTextsAreCutAtTwentyBytesWithoutSplittingACharacter) {
    // The limit counts the text without its dots: 25 bytes become 20 plus "...", while exactly 20
    // stay as they are.
    EXPECT_EQ(TBrowserManager::TabTextOf(std::string(25, 'a')), std::string(20, 'a') + "...");
    EXPECT_EQ(TBrowserManager::TabTextOf(std::string(20, 'a')), std::string(20, 'a'));
    // 19 ASCII bytes and then a two-byte character: the character is dropped.
    EXPECT_EQ(TBrowserManager::TabTextOf(std::string(19, 'a') + "中文"), std::string(19, 'a') + "...");
    // The input holds backslashes as characters: written-out \r and \n become real line ends,
    // while \t stays as two characters.
    EXPECT_EQ(TBrowserManager::PageScriptText("a=1;\\r\\nb=2;\\t"), "a=1;\r\nb=2;\\t");
}

TEST_F(WebBrowserTest, TabBrowserReusesAnOpenAddressAndHidesItsParentWithTheLastTab) {
    TBrowserManager mgr(parent, true, true);
    // Without this, opening the same address again would not have to return the page already open.
    mgr.alwaysNewPage = false;
    // "&eq%" stands for "=" inside a parameter's value, so the script that runs is
    // document.title='ran'. The blanks around the address are there on purpose.
    TBrowserPage* p1 = mgr.OpenPage(" corvane://app/index.html ", "", "Script=document.title&eq%'ran'", true);
    ASSERT_NE(p1, nullptr);
    // Found again despite the missing blanks and the scheme in capitals.
    EXPECT_EQ(mgr.OpenPage("CORVANE://app/index.html", "", "", true), p1);
    EXPECT_EQ(mgr.PageCount(), 1);
    EXPECT_TRUE(WaitFor([&] { return p1->browser->title() == "ran"; }, 5000));
    EXPECT_EQ(mgr.TabControl()->count(), 1);
    mgr.CloseActivePage();
    EXPECT_EQ(mgr.PageCount(), 0);
    EXPECT_FALSE(parent->isVisible());
}

// The tab control fills its parent also after the parent is resized (the
// page area of a window the clerk enlarges).
TEST_F(WebBrowserTest, TheTabControlFollowsItsParentsSize) {
    parent->resize(400, 300);
    TBrowserManager mgr(parent, true, false);
    EXPECT_EQ(mgr.TabControl()->geometry(), parent->rect());
    // One size larger and one smaller than the start, so the control has to shrink as well as
    // grow.
    for (const QSize size : {QSize(900, 620), QSize(320, 200)}) {
        parent->resize(size);
        // Checked without running the event loop, so the control must follow during resize()
        // itself.
        EXPECT_EQ(mgr.TabControl()->geometry(), QRect(QPoint(0, 0), size));
    }
}

// Without tabs the page has no page events, yet opening it still waits only
// while its browser is busy.
TEST_F(WebBrowserTest, ASinglePageBrowserOpensOnceThePageHasLoaded) {
    TBrowserManager single(parent, false, false);
    TBrowserPage* page = single.OpenPage("corvane://app/index.html", "", "", false);
    ASSERT_NE(page, nullptr);
    // Already false when OpenPage returns, so this test needs no WaitFor.
    EXPECT_FALSE(page->loading);
    EXPECT_EQ(page->browser->title(), "Home");
    EXPECT_EQ(single.TabControl(), nullptr);
}

// The embedded "ie" kind passes its address through the image-path lookup:
// a page named by a stored path ("\" and other letter case) opens from the
// disk, and a web address reaches the tab browser unchanged.
TEST_F(WebBrowserTest, EmbeddedIeKindOpensAStoredPathFromTheDiskAndAnAddressAsIs) {
    dir.write("Help/Page.html", "<html><head><title>本地页</title></head><body>x</body></html>");
    // The file on disk is Help/Page.html; the backslashes and the changed letter case make the
    // lookup find it.
    ModuleWebShowEx(parent, dir.str() + "\\help\\PAGE.html", "", nullptr, 0, "ctrType=1;openMode=ie;");
    auto* view = parent->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(WaitFor([&] { return view->title() == "本地页"; }, 20000)) << view->url().toString().toStdString();
    // The address must carry the spelling on disk, not the one that was passed in.
    EXPECT_EQ(view->url(), QUrl::fromLocalFile(QString::fromStdString(dir.str() + "/Help/Page.html")));

    ModuleWebShowEx(parent, "corvane://app/index.html", "", nullptr, 0, "ctrType=1;openMode=ie;");
    // Looked up again, because the second call may have replaced the first view.
    view = parent->findChild<QWebEngineView*>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(WaitFor([&] { return view->title() == "Home"; }, 20000)) << view->url().toString().toStdString();
    EXPECT_EQ(view->url(), QUrl("corvane://app/index.html"));
}

TEST(PopupBrowserTest, EmptyParameterTextOpensTheDefaultSize) {
    QSize seen;
    QString title;
    // Set up beforehand because ShowPopupBrowser does not return until its dialog closes; the
    // callback notes size and title and then closes it.
    testkit::OnModal({.name = "frm_PopupBrowser"}, [&](QWidget* w) {
        seen = w->size();
        title = w->windowTitle();
        static_cast<QDialog*>(w)->reject();
    });
    // Rejecting the dialog gives false, accepting it gives true.
    EXPECT_FALSE(ShowPopupBrowser("about:blank", "标题", ""));
    EXPECT_EQ(seen, QSize(939, 581));
    testkit::OnModal({.name = "frm_PopupBrowser"}, [&](QWidget* w) {
        seen = w->size();
        static_cast<QDialog*>(w)->accept();
    });
    EXPECT_TRUE(ShowPopupBrowser("about:blank", "", "width=500;height=0;"));
    // The given width is used, while a height of 0 falls back to the default 581.
    EXPECT_EQ(seen, QSize(500, 581));
}

TEST(BrowseControlTest, SystemBrowserGetsOnlyWebAddressesAsOneArgument) {
    // The address holds a blank and a semicolon. It stays one entry of the argument list, so
    // nothing splits it.
    auto cmd = SystemBrowserCommand("https://example.org/a b;rm -rf /");
    ASSERT_EQ(cmd.size(), 2u);
    EXPECT_EQ(cmd[0], "xdg-open");
    EXPECT_EQ(cmd[1], "https://example.org/a b;rm -rf /");
    TBrowseControl control;
    // "--help" is among them because the opened program would take it for an option, not an
    // address.
    for (const char* bad : {"file:///etc/passwd", "--help", "javascript:alert(1)", ""})
        EXPECT_FALSE(control.OpenInSystemBrowser(bad)) << bad;
    // 99 is no known way of showing a page, so the call is refused even with a web address.
    EXPECT_FALSE(control.ShowURL("http://x/", 99, "", ""));
    EXPECT_FALSE(control.ShowURL("http://x/", kShowInTabBrowser, "", ""));  // no host panel yet
}

// The tab browser lives on its host: a later host gets a tab browser of its
// own, and a host destroyed under it leaves nothing to free twice.
TEST_F(WebBrowserTest, AnotherHostControlTakesTheTabBrowserForLaterCalls) {
    // Counts tab browsers by object name anywhere below the host.
    auto tabsOn = [](QWidget* host) { return host->findChildren<QTabWidget*>("BrowserPageControl").size(); };
    QWidget second;
    second.resize(400, 300);
    {
        // The inner scope ends the control before the last check, while second is still alive.
        TBrowseControl control;
        control.SetHostControl(parent);
        ASSERT_TRUE(control.ShowURL("corvane://app/index.html", kShowInTabBrowser, "", "首"));
        EXPECT_EQ(tabsOn(parent), 1);
        control.SetHostControl(parent);  // the same host keeps its pages
        ASSERT_TRUE(control.ShowURL("corvane://app/", kShowInTabBrowser, "", ""));
        // Setting the same host again kept the first page, so the second address makes two.
        EXPECT_EQ(control.BrowserManager()->PageCount(), 2);

        control.SetHostControl(&second);
        ASSERT_TRUE(control.ShowURL("corvane://app/index.html", kShowInTabBrowser, "", ""));
        EXPECT_EQ(tabsOn(&second), 1);
        // The tab browser on the old host is gone as soon as the new host has one, not only when
        // the control ends.
        EXPECT_EQ(tabsOn(parent), 0);
        // The test never shows second itself; opening a page made its host visible.
        EXPECT_FALSE(second.isHidden());
        EXPECT_EQ(control.BrowserManager()->PageCount(), 1);

        auto* gone = new QWidget();
        control.SetHostControl(gone);
        ASSERT_TRUE(control.ShowURL("corvane://app/", kShowInTabBrowser, "", ""));
        // Deletes the host with its tab browser while the control still exists. The control's
        // destructor runs right after and must not free them again.
        delete gone;
    }
    EXPECT_EQ(tabsOn(&second), 0);
}

}  // namespace
