// The network threads of the module library write the thread base's trace
// lines: one when the thread is made, one when it ends, both with the
// thread's own id.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "local_server.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/netkit/server_connect.h"
#include "portal/netkit/timer_service.h"
#include "portal/netkit/worker_threads.h"

using namespace netkit;

namespace {

// The traces go to stderr only when this is set before the first one is
// written; it is set before main so that every test of the binary sees it.
const bool kTracesOn = (setenv("CORVANE_DEBUG_TRACE", "1", 1), true);

// The ids of "+ [Class:id]线程[Suspended:S]被 创建" lines of the class, and
// whether each has its "- [Class:id]线程被 销毁" line after it.
struct Traces {
    int created = 0, destroyed = 0, otherThread = 0;
    std::string suspended;
};

Traces Read(const std::string& out, const std::string& cls) {
    Traces t;
    std::regex born("\\+ \\[" + cls + ":(\\d+)\\]线程\\[Suspended:(True|False)\\]被 创建");
    for (std::sregex_iterator it(out.begin(), out.end(), born), end; it != end; ++it) {
        ++t.created;
        t.suspended = (*it)[2];
        const std::string id = (*it)[1];
        if (std::stoi(id) != static_cast<int>(::gettid())) ++t.otherThread;
        if (out.find("- [" + cls + ":" + id + "]线程被 销毁", it->position()) != std::string::npos) ++t.destroyed;
    }
    return t;
}

TEST(NetThreadTraces, TimeThreadsTraceTheirBirthAndEnd) {
    ASSERT_TRUE(kTracesOn);
    testkit::ScratchDir dir;
    winsys::SetInstallRoot(dir.str());
    nettest::LocalServer server;
    server.server().Get("/a", [](const httplib::Request&, httplib::Response& r) {
        r.set_header("Date", "Tue, 01 Jan 2019 16:30:00 GMT");
    });
    server.Start();
    testing::internal::CaptureStderr();
    {
        TTimerSverice service;
        service.urls = {server.Url("/a"), server.Url("/a")};
        service.waitTimeoutMs = 3000;
        EXPECT_TRUE(service.SyncNetTime());
    }  // joins its threads
    const std::string out = testing::internal::GetCapturedStderr();
    server.Stop();
    winsys::SetInstallRoot("");
    Traces t = Read(out, "TNetTimethread");
    EXPECT_EQ(t.created, 2) << out;
    EXPECT_EQ(t.destroyed, 2) << out;
    EXPECT_EQ(t.otherThread, 2) << out;
    EXPECT_EQ(t.suspended, "True");
}

TEST(NetThreadTraces, ServerTestThreadTracesItsBirthAndEnd) {
    nettest::LocalServer server;
    server.server().Get("/ok", [](const httplib::Request&, httplib::Response& r) { r.set_content("ok", "text/plain"); });
    server.Start();
    TServerInfo s;
    s.host = "http://127.0.0.1";
    s.port = std::to_string(server.port());
    s.path = "ok";
    testing::internal::CaptureStderr();
    std::string error;
    EXPECT_TRUE(TestServerConnection(s, error, 3000));
    NetWorkers().JoinAll();
    const std::string out = testing::internal::GetCapturedStderr();
    server.Stop();
    Traces t = Read(out, "THttpTestThread");
    EXPECT_EQ(t.created, 1) << out;
    EXPECT_EQ(t.destroyed, 1) << out;
    EXPECT_EQ(t.otherThread, 1) << out;
    EXPECT_EQ(t.suspended, "False");
}

}  // namespace
