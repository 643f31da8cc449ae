// The resumable download against a local server: a transfer cut at 30 %
// leaves the data file and its 12-byte progress record; the next try asks
// for the range from one byte before the recorded count and leaves only the
// target; a size beyond the record's 32 bits is refused; a failed download
// without resume leaves nothing; a stalled server leaves the window thread
// handling its events, and a cancel from it ends the wait at once.
#include "portal/modules/appcentre/http_down.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <mutex>

#include "platform/basalt/runtime.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/modules/appcentre/tests/stalling_package.h"
#include "portal/netkit/tests/local_server.h"

namespace {

constexpr size_t kSize = 200000;

int32_t Le32(const std::string& s, size_t at) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<unsigned char>(s[at + i])) << (8 * i);
    return static_cast<int32_t>(u);
}

class HttpDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str() + "/");
        for (size_t i = 0; i < kSize; ++i) body_ += static_cast<char>('A' + i * 7 % 26);
        basalt::SetTextMessagePresenter([this](const std::string& text, int) {
            shown_.push_back(text);
            return 1;
        });
        server_.server().Get("/pkg.zip", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard<std::mutex> lock(lock_);
                if (req.method == "GET") ranges_.push_back(req.get_header_value("Range"));
            }
            if (req.method == "GET" && cut_) {
                // Sends 30 % of the file, then breaks the connection.
                res.set_content_provider(kSize, "application/zip",
                                         [this](size_t offset, size_t, httplib::DataSink& sink) {
                                             if (offset >= kSize * 3 / 10) return false;
                                             sink.write(body_.data() + offset, kSize * 3 / 10 - offset);
                                             return true;
                                         });
                return;
            }
            res.set_content(body_, "application/zip");
        });
        // 64 KB, then nothing; HEAD answers at once with the size.
        stall_.Serve(server_.server(), "/stall.zip", kSize, body_.substr(0, 65536));
        server_.server().Get("/huge.zip", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(5000000000ULL, "application/zip",
                                     [](size_t, size_t, httplib::DataSink&) { return false; });
        });
        server_.Start();
        target_ = dir_.file("down/pkg.zip");
    }
    void TearDown() override {
        stall_.released = true;
        basalt::SetTextMessagePresenter(nullptr);
    }

    testkit::ScratchDir dir_;
    nettest::LocalServer server_;
    std::string body_, target_;
    std::vector<std::string> shown_, ranges_;
    std::mutex lock_;
    std::atomic<bool> cut_{true};
    apptest::TStallingPackage stall_;
};

TEST_F(HttpDownTest, ACutDownloadResumesFromOneByteBeforeTheRecordedCount) {
    std::string error;
    std::vector<int> percents;
    keelhub::TDownOptions options;
    EXPECT_FALSE(keelhub::DownloadFile(
        server_.Url("/pkg.zip"), target_, options, [&](const std::string&, int p) { percents.push_back(p); }, error));
    EXPECT_EQ(error.rfind("未知异常[", 0), 0u) << error;
    ASSERT_TRUE(winsys::FileExists(target_ + ".downbak"));
    const std::string record = testkit::ScratchDir::read(target_ + ".downbak.cfg");
    ASSERT_EQ(record.size(), 12u);
    EXPECT_EQ(Le32(record, 0), 0);
    EXPECT_EQ(Le32(record, 4), static_cast<int32_t>(kSize));
    const int32_t received = Le32(record, 8);
    EXPECT_EQ(static_cast<size_t>(received), testkit::ScratchDir::read(target_ + ".downbak").size());
    EXPECT_GT(received, 1);
    EXPECT_LE(static_cast<size_t>(received), kSize * 3 / 10);
    ASSERT_FALSE(percents.empty());
    EXPECT_LE(percents.back(), 30);
    EXPECT_FALSE(winsys::FileExists(target_));

    cut_ = false;
    ASSERT_TRUE(keelhub::DownloadFile(server_.Url("/pkg.zip"), target_, options, nullptr, error)) << error;
    ASSERT_EQ(ranges_.size(), 2u);
    EXPECT_EQ(ranges_[1], "bytes=" + std::to_string(received - 1) + "-" + std::to_string(kSize - 1));
    EXPECT_EQ(testkit::ScratchDir::read(target_), body_);
    EXPECT_FALSE(winsys::FileExists(target_ + ".downbak"));
    EXPECT_FALSE(winsys::FileExists(target_ + ".downbak.cfg"));
}

TEST_F(HttpDownTest, ARecordOfOneByteStartsOverAndAFullRecordFetchesNothing) {
    keelhub::TDownOptions options;
    std::string error;
    auto record = [](int32_t start, int32_t end, int32_t received) {
        std::string r(12, '\0');
        for (int i = 0; i < 4; ++i) {
            r[i] = static_cast<char>(static_cast<uint32_t>(start) >> (8 * i));
            r[4 + i] = static_cast<char>(static_cast<uint32_t>(end) >> (8 * i));
            r[8 + i] = static_cast<char>(static_cast<uint32_t>(received) >> (8 * i));
        }
        return r;
    };
    cut_ = false;
    dir_.write("down/pkg.zip.downbak", "A");
    dir_.write("down/pkg.zip.downbak.cfg", record(0, kSize, 1));
    ASSERT_TRUE(keelhub::DownloadFile(server_.Url("/pkg.zip"), target_, options, nullptr, error)) << error;
    EXPECT_EQ(ranges_.back(), "bytes=0-" + std::to_string(kSize - 1));
    EXPECT_EQ(testkit::ScratchDir::read(target_), body_);

    const size_t before = ranges_.size();
    dir_.write("down/pkg.zip.downbak", body_);
    dir_.write("down/pkg.zip.downbak.cfg", record(0, kSize, kSize + 1));
    ASSERT_TRUE(keelhub::DownloadFile(server_.Url("/pkg.zip"), target_, options, nullptr, error)) << error;
    EXPECT_EQ(ranges_.size(), before);  // the data was whole already
    EXPECT_EQ(testkit::ScratchDir::read(target_), body_);
}

TEST_F(HttpDownTest, ASizeBeyondThirtyTwoBitsIsRefusedWithAMessage) {
    keelhub::TDownOptions options;
    std::string error;
    EXPECT_FALSE(keelhub::DownloadFile(server_.Url("/huge.zip"), target_, options, nullptr, error));
    EXPECT_NE(error.find("2GB"), std::string::npos) << error;
    EXPECT_FALSE(winsys::FileExists(target_ + ".downbak"));
    EXPECT_FALSE(winsys::FileExists(target_ + ".downbak.cfg"));
}

TEST_F(HttpDownTest, FailuresWithoutResumeLeaveNothingAndAMissingSizeIsTold) {
    keelhub::TDownOptions options;
    options.resume = false;
    std::string error;
    EXPECT_FALSE(keelhub::DownloadFile(server_.Url("/pkg.zip"), target_, options, nullptr, error));
    EXPECT_FALSE(winsys::FileExists(target_ + ".downbak"));
    EXPECT_FALSE(winsys::FileExists(target_ + ".downbak.cfg"));

    EXPECT_FALSE(keelhub::DownloadFile(server_.Url("/nosuch.zip"), target_, options, nullptr, error));
    EXPECT_EQ(error, "获取文件大小时出现异常。");
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back(), "无法下载此文件！");
}

// The server sends a first block and then nothing: the window thread keeps
// handling its events (a timer of it fires during the stall), the progress
// arrives on it, and a cancel from that timer ends the download at once,
// while the server is still holding the connection, without an error text
// and with the data kept for a resume.
TEST_F(HttpDownTest, AStalledServerLeavesTheWindowThreadRespondingAndACancelEndsTheWait) {
    keelhub::TDownOptions options;
    std::string error;
    QTimer timer;
    int ticksWhileStalled = 0;
    int64_t cancelledAt = -1;
    std::vector<bool> progressOnWindowThread;
    int lastPercent = -1;
    int tickedAt = -1;
    // The figure of the bytes the server sends before it stalls.
    const int64_t beforeStall = 65536 * 100 / static_cast<int64_t>(kSize);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // The bytes sent before the stall may still be arriving (a loaded
        // machine reports them in more than one figure, tens of milliseconds
        // apart): the stall counts once they are all reported, from the
        // figure's last move.
        if (!stall_.stalling || lastPercent < beforeStall) return;
        if (lastPercent != tickedAt) {
            tickedAt = lastPercent;
            ticksWhileStalled = 0;
        }
        if (++ticksWhileStalled == 3) {
            cancelledAt = lastPercent;
            keelhub::CancelDownload();
        }
    });
    timer.start(10);
    const bool ok = keelhub::DownloadFile(
        server_.Url("/stall.zip"), target_, options,
        [&](const std::string&, int percent) {
            progressOnWindowThread.push_back(QThread::currentThread() == qApp->thread());
            lastPercent = percent;
        },
        error);
    const bool serverStillHolding = !stall_.heldToTheEnd;
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "") << "a cancelled download has no error text";
    EXPECT_GE(ticksWhileStalled, 3) << "the window thread handled its timer during the stall";
    EXPECT_TRUE(serverStillHolding) << "the cancel, not the server's end, ended the wait";
    EXPECT_EQ(cancelledAt, beforeStall);
    ASSERT_FALSE(progressOnWindowThread.empty());
    for (bool b : progressOnWindowThread) EXPECT_TRUE(b);
    // Cut short, the data stays for a resume.
    const std::string record = testkit::ScratchDir::read(target_ + ".downbak.cfg");
    ASSERT_EQ(record.size(), 12u);
    EXPECT_EQ(Le32(record, 8), 65536);
    EXPECT_FALSE(winsys::FileExists(target_));
    EXPECT_TRUE(shown_.empty());
}

// A server that takes the connection and never answers the size request:
// the window thread goes on, and a cancel ends the wait without a message.
TEST_F(HttpDownTest, ACancelWhileTheSizeIsAwaitedEndsTheWaitWithoutAMessage) {
    nettest::SilentServer silent;
    keelhub::TDownOptions options;
    options.readTimeoutMs = 8000;
    std::string error;
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (++ticks == 3) keelhub::CancelDownload();
    });
    timer.start(10);
    EXPECT_FALSE(keelhub::DownloadFile(silent.Url("/pkg.zip"), target_, options, nullptr, error));
    EXPECT_GE(ticks, 3);
    // A time-out would have told "获取文件大小时出现异常。" and shown a box.
    EXPECT_EQ(error, "");
    EXPECT_TRUE(shown_.empty()) << (shown_.empty() ? "" : shown_.back());
    EXPECT_FALSE(winsys::FileExists(target_ + ".downbak"));
}

}  // namespace
