#pragma once
// The download engine: a queue of files, each from a list of mirror URLs,
// probed with HEAD (200/202/204 and Content-Length) and fetched with GET
// over verified TLS, with a progress model the deployment reads.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "portal/netkit/http_client.h"
#include "portal/shell/deploy/deploy_itd_strings.h"

namespace harrowport::deploy {

// Text of an HTTP status code as the download's error text.
std::string DownloadStatusText(long code);
// (number text, unit text): "1023" "B", "1" "KB", "1.00" "MB", ...
std::pair<std::string, std::string> FormatByteSize(int64_t bytes);

// True once the application was asked to quit while a download waited or
// handled events (never cleared: a quitting program starts no transfer).
bool EngineQuitFlag();

struct TDLFile {
    std::vector<std::string> urls;
    std::string fileName;
    int64_t size = 0;  // 0: not known
    bool sizeUnknown = false;
};

struct TDownloadModelProgress {
    int64_t position = 0;
    int64_t max = 0;
};

struct TDownloadUIModel {
    // Setting the status also sets the overall status.
    void SetStatus(const std::string& text) { StatusText = OverallStatusText = text; }
    std::string OverallStatusText;
    std::string StatusText;
    std::string FileNameText;
    std::string SpeedText;
    std::string ElapsedText;
    std::string RemainingText;
    std::string CurrentFileText;  // done of total for the current file
    std::string TotalText;        // done of total over all files
    // Captions of a progress display (texts 300 to 305).
    std::string FileCaption, SpeedCaption, StatusCaption, ElapsedCaption, RemainingCaption, CurrentFileCaption;
    TDownloadModelProgress FileProgress;
    TDownloadModelProgress TotalProgress;
};

class TISDownloadHelper {
public:
    TISDownloadHelper();
    void AddFile(const std::string& url, const std::string& target, int64_t size);
    void AddMirror(const std::string& url);  // to the last added file
    // 0 all files arrived, 1 cancelled or the application quit, 3 failed.
    // Each request runs on a worker thread; the calling (window) thread
    // handles its events meanwhile, progress is raised on it.
    int DownloadFiles();
    TDownloadUIModel& EnsureUIModel();
    // Called with the states 0 started, 1 progress, 2 done, 3 failed.
    std::function<void(int state)> OnStatus;
    std::string caFile;         // trusted authorities (tests); empty: the system's
    netkit::THttpProxy proxy;  // of every request (none: direct)
    TITDStrings Strings;        // the message table of the status texts
    long timeoutMs = 10000;     // connect, and the longest stall of a transfer
    std::string LastError;
    bool Cancel = false;
    const std::vector<TDLFile>& Queue() const { return queue_; }

    // HEAD: true with the size when the status is 200, 202 or 204.
    bool GetRemoteSize(const std::string& url, int64_t& size);
    bool DownloadToFile(const std::string& url, const std::string& target);

    // The progress of a transfer (state 0 started, 1 progress, 2 done) with
    // the bytes of the current file and the size the server announced (0:
    // none); false stops the transfer. Model texts of state 1 are refreshed
    // at most every 0.5 s.
    bool OnTransferProgress(int state, int64_t bytes, TDLFile& item, int64_t contentLength);
    // Bytes of the finished files plus the sizes of the queued ones; sets
    // the total-unknown flag when a queued size is 0.
    int64_t GetTotalSize();

private:
    void ProbeFileSize(TDLFile& f);
    void UpdateCurrentFileTexts(const TDLFile& item, int64_t bytes, int64_t overallDone, int64_t overallTotal);
    std::vector<TDLFile> queue_;
    TDownloadUIModel model_;
    bool modelReady_ = false;
    bool totalUnknown_ = false;
    int64_t finishedBytes_ = 0;
    double runStart_ = 0, fileStart_ = 0, lastUpdate_ = -1;
};

}  // namespace harrowport::deploy
