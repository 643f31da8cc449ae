// The life of the in-process browsers' views (parked when closed, freed
// after five seconds) and the cookie reset of the tab browser's pages.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QNetworkCookie>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPointer>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <functional>

#include "platform/testkit/scratch.h"
#include "portal/shell/web/tests/web_test_env.h"
#include "portal/shell/web/web_browser.h"
#include "portal/shell/web/web_cookie_reset.h"
#include "portal/shell/web/web_plugin_mgr.h"
#include "portal/shell/web/web_recycle_pool.h"
#include "portal/shell/web/web_tab_browser.h"

using namespace harrowport::web;

namespace {

bool LifecycleWaitFor(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class BrowserLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(webtest::kEngineFlagsSet);
        dir.write("web/app/index.html", "<html><body>home</body></html>");
        GetAppCefLoadMgr().SetWebPath(dir.str() + "/web/");
        EnsureWebEngineReady();
        FreeBrowserRecyclePool();
        SetBrowserRecycleClock([this] { return now; });
        parent = new QWidget();
        parent->resize(400, 300);
        parent->show();
    }
    void TearDown() override {
        delete parent;
        FreeBrowserRecyclePool();
        SetBrowserRecycleClock({});
        GetAppCefLoadMgr().SetWebPath("");
    }
    TCorvaneBrowse* OpenInProcess() {
        auto* b = new TCorvaneBrowse(parent);
        b->browserKind = 0;
        b->inProcess = true;
        b->address = "corvane://app/index.html";
        b->Open();
        b->WaitLoaded(20000);
        return b;
    }
    testkit::ScratchDir dir;
    QWidget* parent = nullptr;
    int64_t now = 1000000;
};

TEST_F(BrowserLifecycleTest, ClosedInProcessBrowserIsParkedAndFreedOnlyAfterFiveSeconds) {
    TCorvaneBrowse* first = OpenInProcess();
    QPointer<QWebEngineView> firstView = first->View();
    ASSERT_TRUE(firstView);
    delete first;
    ASSERT_TRUE(firstView);  // parked, not destroyed with its host
    EXPECT_TRUE(BrowserRecyclePoolHolds(firstView));
    EXPECT_EQ(firstView->parentWidget(), nullptr);
    EXPECT_FALSE(firstView->isVisible());
    EXPECT_EQ(firstView->page()->webChannel(), nullptr);  // pages reach no plug-in any more

    now += 4000;
    TCorvaneBrowse* second = OpenInProcess();  // made while the first is young
    EXPECT_TRUE(firstView);
    QPointer<QWebEngineView> secondView = second->View();
    delete second;
    EXPECT_EQ(BrowserRecyclePoolCount(), 2u);

    now += 2000;  // the first is now 6 s parked, the second 2 s
    TCorvaneBrowse* third = OpenInProcess();
    EXPECT_FALSE(firstView);
    EXPECT_TRUE(secondView);
    EXPECT_EQ(BrowserRecyclePoolCount(), 1u);
    delete third;
    FreeBrowserRecyclePool();
    EXPECT_FALSE(secondView);
    EXPECT_EQ(BrowserRecyclePoolCount(), 0u);
}

TEST_F(BrowserLifecycleTest, IeKindViewIsFreedWithItsHost) {
    auto* b = new TCorvaneBrowse(parent);
    b->browserKind = 1;
    b->address = "corvane://app/index.html";
    b->Open();
    QPointer<QWebEngineView> view = b->View();
    ASSERT_TRUE(view);
    delete b;
    EXPECT_FALSE(view);
    EXPECT_EQ(BrowserRecyclePoolCount(), 0u);
}

// A local page whose first answer sets a nameless cookie ("token") and a
// named one; later requests (the icon) set none, so nothing sets them again.
class CookiePageServer {
public:
    CookiePageServer() {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const bool first = !served_ && s->readAll().startsWith("GET / ");
                    served_ = served_ || first;
                    const QByteArray body = first ? "<html><body>cookies</body></html>" : "";
                    s->write(QByteArray(first ? "HTTP/1.1 200 OK\r\nSet-Cookie: token\r\nSet-Cookie: sid=1\r\n"
                                              : "HTTP/1.1 404 Not Found\r\n") +
                             "Content-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    std::string Url(const char* path = "/") const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort()) + path;
    }

private:
    QTcpServer server_;
    bool served_ = false;
};

TEST_F(BrowserLifecycleTest, ClosingATabPageResetsOnlyTheNamelessCookieOfItsAddress) {
    QWebEngineProfile* profile = QWebEngineProfile::defaultProfile();
    WatchProfileCookies(profile);
    QWebEngineCookieStore* store = profile->cookieStore();
    int namedAdded = 0, namedRemoved = 0;
    auto added = QObject::connect(store, &QWebEngineCookieStore::cookieAdded, [&](const QNetworkCookie& c) {
        if (c.name() == "sid") ++namedAdded;
    });
    CookiePageServer site;
    TBrowserManager tabs(parent, true, false);
    TBrowserPage* page = tabs.OpenPage(site.Url(), "站点", "", false);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(LifecycleWaitFor([&] { return NamelessCookieCount(profile, site.Url("/a")) == 1 && namedAdded > 0; }));
    EXPECT_EQ(ResetAddressCookie(profile, "about:blank"), 0);  // no host, nothing to reset

    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    auto removed = QObject::connect(store, &QWebEngineCookieStore::cookieRemoved, [&](const QNetworkCookie& c) {
        if (c.name() == "sid") ++namedRemoved;
    });
    tabs.ClosePage(0);
    EXPECT_TRUE(LifecycleWaitFor([&] { return NamelessCookieCount(profile, site.Url()) == 0; }));
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(namedRemoved, 0);  // named cookies of the address stay
    QObject::disconnect(added);
    QObject::disconnect(removed);
    store->deleteAllCookies();
}

}  // namespace
