#pragma once
// The download engine: a queue of files, each from a list of mirror URLs,
// probed with HEAD (200/202/204 and Content-Length) and fetched with GET
// over verified TLS, with a progress model the deployment reads.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace harrowport::deploy {

// Text of an HTTP status code as the download's error text.
std::string DownloadStatusText(long code);
// (number text, unit text): "1023" "B", "1" "KB", "1.00" "MB", ...
std::pair<std::string, std::string> FormatByteSize(int64_t bytes);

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
    std::string StatusText;
    std::string FileNameText;
    TDownloadModelProgress FileProgress;
    TDownloadModelProgress TotalProgress;
};

class TISDownloadHelper {
public:
    TISDownloadHelper();
    void AddFile(const std::string& url, const std::string& target, int64_t size);
    void AddMirror(const std::string& url);  // to the last added file
    // 0 all files arrived, 1 cancelled, 3 failed.
    int DownloadFiles();
    TDownloadUIModel& EnsureUIModel() { return model_; }
    // Called with the states 0 started, 1 progress, 2 done, 3 failed.
    std::function<void(int state)> OnStatus;
    std::string caFile;         // trusted authorities (tests); empty: the system's
    long timeoutMs = 10000;     // connect, and the longest stall of a transfer
    std::string LastError;
    bool Cancel = false;
    const std::vector<TDLFile>& Queue() const { return queue_; }

    // HEAD: true with the size when the status is 200, 202 or 204.
    bool GetRemoteSize(const std::string& url, int64_t& size);
    bool DownloadToFile(const std::string& url, const std::string& target);

private:
    void ProbeFileSize(TDLFile& f);
    std::vector<TDLFile> queue_;
    TDownloadUIModel model_;
};

}  // namespace harrowport::deploy
