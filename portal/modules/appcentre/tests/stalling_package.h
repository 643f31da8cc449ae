// A package route of the tests' local server that sends a first block and
// then nothing, holding the connection until the test releases it or ten
// seconds pass, as a stalled download server does.
#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace apptest {

struct TStallingPackage {
    std::atomic<bool> stalling{false}, released{false}, heldToTheEnd{false};

    // GET path: size bytes announced, first sent, then the stall.
    void Serve(httplib::Server& server, const std::string& path, size_t size, std::string first) {
        server.Get(path, [this, size, first](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(size, "application/zip",
                                     [this, first](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) {
                                             sink.write(first.data(), first.size());
                                             return true;
                                         }
                                         stalling = true;
                                         const auto deadline =
                                             std::chrono::steady_clock::now() + std::chrono::seconds(10);
                                         while (!released && std::chrono::steady_clock::now() < deadline) {
                                             if (!sink.is_writable()) return false;
                                             std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                         }
                                         heldToTheEnd = !released;
                                         return false;
                                     });
        });
    }
};

}  // namespace apptest
