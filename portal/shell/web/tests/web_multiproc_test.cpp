// The helper browser's panel: the creation request's layout, the frames and
// event records on its socket, browser events with scheme navigations, and
// the stand-alone start's argument vector.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

#include "platform/testkit/scratch.h"
#include "platform/winsys/keystore.h"
#include "portal/common/param_list.h"
#include "portal/shell/web/tests/web_test_env.h"
#include "portal/shell/web/web_multiproc.h"
#include "portal/shell/web/web_scheme.h"
#include "portal/shell/web/web_tab_browser.h"

using namespace harrowport::web;

namespace {

TEST(MultiProcPanelTest, CreationRequestCarriesThePropertiesAtTheirOffsets) {
    QWidget parent;
    TCefWebBrowser panel(&parent);
    panel.bUseIe = true;
    panel.OpenMode = OSInTAB;
    panel.bHidePageControl = true;
    panel.bHideNativate = true;
    panel.bHideWebBoarder = 2;
    panel.framecode = "A01X";
    panel.DisabledGpu = true;
    TCreationRequest r = panel.BuildCreationRequest();
    EXPECT_EQ(r.size(), 5028u);
    struct Case {
        size_t offset;
        uint8_t value;
    } cases[] = {{16, 1}, {17, 1}, {18, OSInTAB}, {19, 1}, {20, 1}, {21, 0}, {22, 0}, {5008, 0}, {5009, 1},
                 {5010, 1}, {5011, 1}, {5012, 2}, {5016, 1}, {5020, 'A'}, {5021, '0'}, {5022, '1'}, {5023, 0},
                 {5024, 0}, {5025, 0}, {5026, 1}, {5027, 0}};
    for (const auto& c : cases) EXPECT_EQ(r[c.offset], c.value) << "offset " << c.offset;
    EXPECT_EQ(r[0], r[12]);
}

TEST(MultiProcPanelTest, FramesAndEventRecordsSurviveTheSocket) {
    std::string wire = EncodeHostFrame(THostFrame::OpenUrl, "abc") + EncodeHostFrame(THostFrame::Close, "");
    std::string partial = wire.substr(0, 6);
    THostFrame kind;
    std::string payload;
    EXPECT_FALSE(DecodeHostFrame(partial, kind, payload));
    ASSERT_TRUE(DecodeHostFrame(wire, kind, payload));
    EXPECT_EQ(kind, THostFrame::OpenUrl);
    EXPECT_EQ(payload, "abc");
    ASSERT_TRUE(DecodeHostFrame(wire, kind, payload));
    EXPECT_EQ(kind, THostFrame::Close);
    EXPECT_TRUE(wire.empty());

    int type = 0;
    std::string name, params;
    ASSERT_TRUE(DecodeHostEvent(EncodeHostEvent(7, std::string(300, 'n'), "URL=x;"), type, name, params));
    EXPECT_EQ(type, 7);
    EXPECT_EQ(name, std::string(200, 'n'));
    EXPECT_EQ(params, "URL=x;");
}

class MultiProcEventTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetWebAllowedFuncCodes({"F"});
        panel.WebBrowserEvent.proc = [this](void*, int type, const std::string& name, std::string& params) {
            events.push_back({type, name, params});
            params = portal::SetParamListValue(params, "Seen", "1");
        };
    }
    void TearDown() override { ReloadWebAllowedFuncCodes(); }
    std::string Navigate(const std::string& url, const std::string& extra = "") {
        return panel.HandleBrowserEvent(0, "OnBeforeNavigate2", portal::SetParamListValue(extra, "URL", url));
    }
    void Drain() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    }
    struct Seen {
        int type;
        std::string name, params;
    };
    webtest::RecordingRunner runner;
    QWidget parent;
    TCefWebBrowser panel{&parent};
    std::vector<Seen> events;
};

TEST_F(MultiProcEventTest, CallFunRunsAnAllowedCodeAfterTheEventAndCancelsTheNavigation) {
    std::string answer = Navigate("corvane://CallFun/F/a/b");
    EXPECT_EQ(portal::GetParamListValue(answer, "Cancel"), "1");
    EXPECT_TRUE(runner.ran.empty());  // queued, not run inside the event
    Drain();
    ASSERT_EQ(runner.ran.size(), 1u);
    EXPECT_EQ(runner.ran[0].funcCode, "F");
    EXPECT_EQ(runner.ran[0].params, "a;b;");
    EXPECT_TRUE(events.empty());
}

TEST_F(MultiProcEventTest, CallFunAndOnlineServiceOfCodesNotAllowedRunNothing) {
    Navigate("corvane://CallFun/G/a");
    Navigate("corvane://OnlineService/x");
    Navigate("corvane://CallFun/F/" + std::string(980, 'p') + "/" + std::string(980, 'q'));
    Drain();
    // G and 01004-02-02 are not allowed; the long call is cut at 1,000
    // characters, so it still fits and runs.
    ASSERT_EQ(runner.ran.size(), 1u);
    EXPECT_EQ(runner.ran[0].funcCode, "F");
}

TEST_F(MultiProcEventTest, NamedEventsReachTheHandlerSynchronouslyOrQueued) {
    std::string answer = Navigate("corvane://syncFun/Sync/a");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, kSchemeEventType);
    EXPECT_EQ(events[0].name, "Sync");
    EXPECT_FALSE(portal::GetParamListValue(events[0].params, "funParams").empty());
    EXPECT_EQ(portal::GetParamListValue(answer, "Seen"), "1");
    EXPECT_EQ(panel.Segments(), std::vector<std::string>{"a"});

    Navigate("corvane://Later/x/y", "WebID=7;");
    EXPECT_EQ(events.size(), 1u);
    Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].name, "Later");
    EXPECT_EQ(panel.CurrentPageId(), 7);
}

TEST_F(MultiProcEventTest, OtherEventsGoToTheHandlerAndNoHandlerIsReported) {
    panel.HandleBrowserEvent(1003, "CloseWindow", "");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 1003);
    TCefWebBrowser lonely(&parent);
    EXPECT_EQ(lonely.HandleBrowserEvent(0, "OnBeforeNavigate2", "URL=corvane://CallFun/F;"), "NONEWebBrowserEvent");
    Drain();
    EXPECT_TRUE(runner.ran.empty());
    EXPECT_EQ(lonely.ExecuteJavaScript(0, "1"), 0);  // no helper window
}

TEST(MultiProcStartTest, StandaloneArgumentsCarryTheAddressButNeverTheOptionText) {
    auto args = StandaloneHelperArguments(false, "http://h/a b", "/run/p");
    EXPECT_EQ(args, (std::vector<std::string>{"CEF", "http://h/a%20b", "--params-file", "/run/p"}));
    EXPECT_EQ(StandaloneHelperArguments(true, "x", "")[0], "IE");
}

}  // namespace

namespace {

// The helper's end of the panel's socket, played by the test.
class MultiProcDockTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.setSocketOptions(QLocalServer::UserAccessOption);
        const QString name = QString::fromStdString(dir.file("helper.sock"));
        ASSERT_TRUE(server.listen(name));
        client.connectToServer(name);
        ASSERT_TRUE(client.waitForConnected(5000));
        ASSERT_TRUE(server.waitForNewConnection(5000));
        parent.resize(500, 400);
        panel = new TCefWebBrowser(&parent);
        panel->setGeometry(0, 0, 320, 240);
        parent.show();  // resize and move events reach only shown widgets
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        panel->WebBrowserEvent.proc = [this](void*, int type, const std::string& name, std::string& params) {
            events.push_back({type, name, params});
        };
        panel->AttachHelperSocket(server.nextPendingConnection());
    }
    void TearDown() override { delete panel; }
    struct Frame {
        THostFrame kind;
        std::string payload;
    };
    // Every frame the panel sent since the last call.
    std::vector<Frame> Frames() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        do {
            QByteArray b = client.readAll();
            inbox.append(b.constData(), static_cast<size_t>(b.size()));
        } while (client.waitForReadyRead(150));
        std::vector<Frame> out;
        Frame f;
        while (DecodeHostFrame(inbox, f.kind, f.payload)) out.push_back(f);
        return out;
    }
    static std::vector<int32_t> Ints(const Frame& f, size_t n, uint64_t* window = nullptr) {
        std::vector<int32_t> v;
        EXPECT_TRUE(DecodeHostInts(f.payload, n, v, window));
        return v;
    }
    void ToPanel(int code, uint64_t window) {
        std::string frame = EncodeHostFrame(THostFrame::Activate, EncodeHostInts({code}, window, true));
        client.write(frame.data(), static_cast<qint64>(frame.size()));
        client.flush();
    }
    struct Seen {
        int type;
        std::string name, params;
    };
    testkit::ScratchDir dir;
    QLocalServer server;
    QLocalSocket client;
    std::string inbox;
    QWidget parent;
    TCefWebBrowser* panel = nullptr;
    std::vector<Seen> events;
};

TEST_F(MultiProcDockTest, UndockedWindowStandsApartUntilDockedAgain) {
    auto first = Frames();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0].kind, THostFrame::CreationRequest);
    EXPECT_EQ(first[0].payload.size(), kCreationRequestSize);
    EXPECT_EQ(Ints(first[1], 5)[0], kHostPlaced);

    ASSERT_TRUE(panel->Undock(10, 20, 300, 200));
    EXPECT_TRUE(panel->Detached());
    auto undock = Frames();
    ASSERT_EQ(undock.size(), 1u);
    EXPECT_EQ(undock[0].kind, THostFrame::Dock);
    EXPECT_EQ(Ints(undock[0], 5), (std::vector<int32_t>{kHostUndocked, 10, 20, 300, 200}));

    panel->resize(400, 300);  // a detached window does not follow the panel
    EXPECT_TRUE(Frames().empty());

    ASSERT_TRUE(panel->Dock());
    EXPECT_FALSE(panel->Detached());
    auto dock = Frames();
    ASSERT_EQ(dock.size(), 1u);
    const QPoint at = panel->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(Ints(dock[0], 5), (std::vector<int32_t>{kHostDocked, at.x(), at.y(), 400, 300}));
    EXPECT_FALSE(panel->Dock());  // not undocked: nothing to do
    EXPECT_TRUE(Frames().empty());

    panel->resize(410, 310);  // docked again: it follows the panel
    auto follow = Frames();
    ASSERT_FALSE(follow.empty());
    EXPECT_EQ(Ints(follow.back(), 5), (std::vector<int32_t>{kHostPlaced, at.x(), at.y(), 410, 310}));

    TCefWebBrowser alone(&parent);  // no helper window
    EXPECT_FALSE(alone.Undock(0, 0, 10, 10));
    EXPECT_FALSE(alone.Detached());
}

TEST_F(MultiProcDockTest, ActivationFourLeadsToANoticeOfTheGivenWindow) {
    Frames();
    const int64_t before = QDateTime::currentMSecsSinceEpoch();
    ToPanel(kHostActivate, 77);
    std::vector<Frame> frames;
    for (int i = 0; i < 10 && frames.empty(); ++i) frames = Frames();
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].kind, THostFrame::Notify);
    uint64_t window = 0;
    EXPECT_EQ(Ints(frames[0], 2, &window), (std::vector<int32_t>{kHostActivatedMessage, kHostActivatedCode}));
    EXPECT_EQ(window, static_cast<uint64_t>(panel->winId()));
    EXPECT_GE(panel->LastActivation(), before);
    EXPECT_TRUE(events.empty());

    panel->WMActivate(kHostActivateNotify, 5);  // 1090 notifies at once
    auto direct = Frames();
    ASSERT_EQ(direct.size(), 1u);
    EXPECT_EQ(direct[0].kind, THostFrame::Notify);
    panel->WMActivate(7, 5);  // no such code
    EXPECT_TRUE(Frames().empty());
}

TEST_F(MultiProcDockTest, WindowCodesReachTheHandlerAsWindowEvents) {
    for (int code : {kHostMinWindow, kHostMaxWindow, kHostCloseWindow}) ToPanel(code, 9);
    for (int i = 0; i < 20 && events.size() < 3; ++i) Frames();
    ASSERT_EQ(events.size(), 3u);
    const char* names[] = {"MinWindow", "MaxWindow", "CloseWindow"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(events[i].type, 1001 + i);
        EXPECT_EQ(events[i].name, names[i]);
        EXPECT_EQ(events[i].params, "");
    }
    EXPECT_TRUE(Frames().empty());  // window codes are not activations
}

}  // namespace
