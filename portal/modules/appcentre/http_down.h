// Resumable download of one file over HTTP(S): the data goes into
// target + ".downbak", the progress into the 12-byte record
// target + ".downbak.cfg" (range start, range end, bytes received, 32-bit
// little-endian) after every block, so a cut download goes on where it
// stopped; the complete file is renamed to the target. One download runs
// at a time; another control may cancel it. The requests run on a thread of
// their own while the calling (window) thread keeps handling its events, so
// a stalled server leaves the windows responsive and a cancel ends the wait
// at once; the progress is reported on the calling thread.
#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "portal/netkit/http_client.h"

namespace keelhub {

// (text "received/total KB", percent).
using TDownProgress = std::function<void(const std::string& text, int percent)>;

struct TDownOptions {
    netkit::THttpProxy proxy;
    bool resume = true;
    long readTimeoutMs = 60000;
    // Certificate authorities instead of the system's (a seam for tests).
    std::string caFile;
};

// True when the target is complete; false with the reason in error (empty
// when cancelled).
bool DownloadFile(const std::string& url, const std::string& target, const TDownOptions& options,
                  const TDownProgress& progress, std::string& error);
// Stops the running download, if any.
void CancelDownload();

class TDownFile {
public:
    TDownFile(std::string url, std::string target, TDownOptions options);
    bool Run(const TDownProgress& progress);
    // From any thread: stops the running request, closing its connection
    // so that a wait for the server ends at once.
    void Cancel();
    const std::string& Error() const { return error_; }
    const std::string& TempFile() const { return temp_; }
    const std::string& CfgFile() const { return cfg_; }

private:
    bool QuerySize(int64_t& size);
    bool Download(const TDownProgress& progress);
    bool WriteRecord(int64_t received);
    // The connections of the running request (libcurl's socket callbacks).
    int OpenSocket(int family, int type, int protocol);
    void CloseSocket(int fd);
    friend struct TDownSockets;

    std::string url_, target_, temp_, cfg_, error_;
    TDownOptions options_;
    int32_t rangeStart_ = 0, rangeEnd_ = 0, total_ = 0, before_ = 0;
    std::atomic<bool> cancelled_{false};
    std::mutex socketsLock_;
    std::vector<int> sockets_;
};

}  // namespace keelhub
