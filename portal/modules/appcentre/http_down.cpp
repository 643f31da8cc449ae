/*
 * Downloads one file at a time over libcurl into a temporary file beside the target and renames it
 * once every byte has arrived. DownloadFile registers the running TDownFile, whose Run asks for
 * the size, lets Download fetch the rest and then puts the file in place. A small record file,
 * rewritten after each block, lets a later run continue a broken transfer. Requests run through
 * vcl::TRequestRun, and a cancel shuts down the sockets the downloader keeps for libcurl.
 */
#include "portal/modules/appcentre/http_down.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <mutex>

#include "platform/basalt/runtime.h"
#include "platform/vcl/request_run.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/netkit/http_curl_setup.h"

namespace keelhub {
namespace {

// Guards g_running, which points at a TDownFile on DownloadFile's stack and is null when nothing
// runs.
std::mutex g_runningLock;
TDownFile* g_running = nullptr;
// Raised once the application was asked to quit while a download waited: the
// download stops, and a quitting program waits for no further request.
std::atomic<bool> g_quit{false};

// Lowest byte first whatever the machine's byte order: 258 is stored as 2, 1, 0, 0.
void PutLe32(unsigned char* p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(u >> (8 * i));
}

// Bytes from a damaged record can give a negative number, so the caller has to check the range.
int32_t GetLe32(const unsigned char* p) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

// "1,234.5" as the progress text shows kilobytes.
std::string Kb(int64_t bytes) {
    char raw[64];
    std::snprintf(raw, sizeof raw, "%.2f", static_cast<double>(bytes) / 1024.0);
    std::string s = raw;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    const size_t dot = s.find('.') == std::string::npos ? s.size() : s.find('.');
    std::string grouped;
    for (size_t i = 0; i < dot; ++i) {
        // A comma goes in where the digits left before the point are a multiple of three: 1264128
        // bytes give "1234.5", and at i = 1 three digits are left, hence "1,234.5".
        if (i && (dot - i) % 3 == 0) grouped += ',';
        grouped += s[i];
    }
    grouped += s.substr(dot);
    // A count that rounds to 0.00 KB gives an empty text, not "0".
    return grouped == "0" ? std::string() : grouped;
}

// The descriptor is borrowed from Download, which closes it. The count covers this request alone,
// without the bytes kept from an earlier run.
struct WriteState {
    int fd = -1;
    int64_t count = 0;
    std::function<bool(int64_t)> onBlock;
    bool failed = false;
};

// Loops because write may take only part of a block. Returning a number other than the block's
// size makes libcurl end the transfer with an error, which is how a failed write or a refusal by
// onBlock stops the download.
size_t WriteBlock(char* data, size_t size, size_t n, void* user) {
    auto* s = static_cast<WriteState*>(user);
    const size_t bytes = size * n;
    size_t done = 0;
    while (done < bytes) {
        const ssize_t w = ::write(s->fd, data + done, bytes - done);
        if (w <= 0) {
            s->failed = true;
            return 0;
        }
        done += static_cast<size_t>(w);
    }
    s->count += static_cast<int64_t>(bytes);
    if (s->onBlock && !s->onBlock(s->count)) return 0;
    return bytes;
}

// Without a write function libcurl would print a body to standard output; claiming the full size
// lets the request go on.
size_t Discard(char*, size_t size, size_t n, void*) { return size * n; }

}  // namespace

// libcurl's socket callbacks: the downloader keeps the connections of its
// request so that a cancel can close them under a waiting transfer.
struct TDownSockets {
    static curl_socket_t Open(void* user, curlsocktype, curl_sockaddr* a) {
        const int fd = static_cast<TDownFile*>(user)->OpenSocket(a->family, a->socktype, a->protocol);
        return fd < 0 ? CURL_SOCKET_BAD : fd;
    }
    // libcurl may keep a connection open until curl_easy_cleanup, so the owner must outlive the
    // handle.
    static int Close(void* user, curl_socket_t fd) {
        static_cast<TDownFile*>(user)->CloseSocket(fd);
        return 0;
    }
    static void Apply(CURL* curl, TDownFile* owner) {
        curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, Open);
        curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, owner);
        curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, Close);
        curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, owner);
    }
};

// The flag is tested under the lock Cancel takes, so a socket is either in the list when Cancel
// walks it or not opened at all.
int TDownFile::OpenSocket(int family, int type, int protocol) {
    std::lock_guard<std::mutex> lock(socketsLock_);
    if (cancelled_) return -1;
    const int fd = ::socket(family, type | SOCK_CLOEXEC, protocol);
    if (fd >= 0) sockets_.push_back(fd);
    return fd;
}

// Removal and close share one lock; otherwise Cancel could shut down a descriptor number already
// reused for something else.
void TDownFile::CloseSocket(int fd) {
    std::lock_guard<std::mutex> lock(socketsLock_);
    std::erase(sockets_, fd);
    ::close(fd);
}

void TDownFile::Cancel() {
    std::lock_guard<std::mutex> lock(socketsLock_);
    cancelled_ = true;
    // The transfer, blocked in its wait for the server, sees the connection
    // end at once; the descriptors stay libcurl's to close.
    for (int fd : sockets_) ::shutdown(fd, SHUT_RDWR);
}

// For "a.zip" the names are "a.zip.downbak" and "a.zip.downbak.cfg".
TDownFile::TDownFile(std::string url, std::string target, TDownOptions options)
    : url_(winsys::Trim(url)), target_(winsys::Trim(target)), options_(std::move(options)) {
    temp_ = target_.empty() ? std::string() : target_ + ".downbak";
    cfg_ = temp_ + ".cfg";
}

// Sends a request for the headers alone and takes the size from the content length. The size
// argument is left untouched on failure.
bool TDownFile::QuerySize(int64_t& size) {
    netkit::HttpCurlGlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    char errbuf[CURL_ERROR_SIZE] = {};
    netkit::THttpRequest request;
    request.url = url_;
    request.connectTimeoutMs = options_.readTimeoutMs;
    request.timeoutMs = options_.readTimeoutMs;
    request.caFile = options_.caFile;
    request.cancel = &cancelled_;
    request.proxy = options_.proxy;
    netkit::HttpCurlApplyRequest(curl, request, errbuf);
    netkit::HttpCurlApplyProxy(curl, options_.proxy, false);
    TDownSockets::Apply(curl, this);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Discard);
    CURLcode rc = CURLE_OK;
    vcl::TRequestRun run(g_quit);
    run.Run([&] { rc = curl_easy_perform(curl); }, {}, [this] { Cancel(); });
    long status = 0;
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_cleanup(curl);
    // HTTP errors do not fail the transfer by themselves here, so the status is checked too; a
    // length of -1 means the server gave none.
    if (rc != CURLE_OK || status >= 400 || length < 0) return false;
    size = static_cast<int64_t>(length);
    return true;
}

// Three 32-bit numbers: range start, range end and bytes received so far. Download reads back only
// the third.
bool TDownFile::WriteRecord(int64_t received) {
    unsigned char rec[12];
    PutLe32(rec, rangeStart_);
    PutLe32(rec + 4, rangeEnd_);
    PutLe32(rec + 8, static_cast<int32_t>(received));
    const int fd = ::open(cfg_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const bool ok = ::write(fd, rec, sizeof rec) == static_cast<ssize_t>(sizeof rec);
    ::close(fd);
    return ok;
}

bool TDownFile::Run(const TDownProgress& progress) {
    cancelled_ = false;
    int64_t size = 0;
    if (!QuerySize(size)) {
        // A cancelled download ends without a word.
        if (cancelled_) return false;
        error_ = "获取文件大小时出现异常。";
        basalt::InfoMsgBox("无法下载此文件！");
        return false;
    }
    // The progress record holds 32-bit counts; a larger file cannot be
    // recorded faithfully and is refused rather than wrapped.
    if (size > INT32_MAX) {
        error_ = "文件大小超出了断点续传记录的范围(2GB)，无法下载此文件。";
        return false;
    }
    // The end is exclusive: a file of 1000 bytes has the range 0 to 1000.
    rangeStart_ = 0;
    rangeEnd_ = total_ = static_cast<int32_t>(size);
    if (!Download(progress)) return false;
    std::error_code ec;
    std::remove(target_.c_str());
    // The record goes only after the rename has worked, so a failed rename leaves both the
    // temporary file and its record for the next run.
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        error_ = "无法保存下载的文件。";
        return false;
    }
    std::remove(cfg_.c_str());
    return true;
}

bool TDownFile::Download(const TDownProgress& progress) {
    int64_t received = 0;
    int fd = -1;
    std::string record;
    // The temporary file and its record are useful only together; if either is missing, or the
    // record is not 12 bytes long, both are dropped and the download starts from zero.
    const bool haveBoth = winsys::FileExists(temp_) && winsys::FileExists(cfg_);
    if (haveBoth && winsys::ReadFileBytes(cfg_, record) && record.size() == 12) {
        received = std::max<int32_t>(0, GetLe32(reinterpret_cast<const unsigned char*>(record.data()) + 8));
        fd = ::open(temp_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            error_ = "创建本地文件句柄出现异常。";
            basalt::InfoMsgBox("无法下载此文件!!");
            return false;
        }
    } else {
        std::remove(temp_.c_str());
        std::remove(cfg_.c_str());
        fd = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            error_ = "创建本地文件句柄出现异常。";
            basalt::InfoMsgBox("无法下载此文件!!");
            return false;
        }
    }
    int64_t position = 0;
    int32_t start = rangeStart_;
    if (options_.resume) {
        // One byte before the count: the last byte written may not have
        // been whole when the transfer broke off.
        position = received >= 2 ? received - 1 : 0;
        start = static_cast<int32_t>(position + rangeStart_);
    }
    // A record may stem from a longer file: with 5000 bytes received and a size now of 3000, start
    // is 4999, so the download begins again.
    if (start > rangeEnd_) start = 0, position = 0;
    before_ = static_cast<int32_t>(position);
    bool done = false;
    // An empty file ends here without a request, since its range would have no last byte.
    if (start == rangeEnd_) {
        done = true;
    } else if (::lseek(fd, position, SEEK_SET) < 0 || ::ftruncate(fd, position) != 0) {
        error_ = "创建本地文件句柄出现异常。";
    } else {
        netkit::HttpCurlGlobalInit();
        CURL* curl = curl_easy_init();
        char errbuf[CURL_ERROR_SIZE] = {};
        netkit::THttpRequest request;
        request.url = url_;
        request.connectTimeoutMs = options_.readTimeoutMs;
        request.caFile = options_.caFile;
        request.cancel = &cancelled_;
        netkit::HttpCurlApplyRequest(curl, request, errbuf);
        netkit::HttpCurlApplyProxy(curl, options_.proxy, false);
        TDownSockets::Apply(curl, this);
        // No whole-transfer limit: a large file may take long; a stalled
        // one is given up after the read time-out.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // With a read time-out under 1000 ms the division gives 0, which would switch libcurl's
        // stall check off, so at least one second is used.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, options_.readTimeoutMs / 1000));
        curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
        // Otherwise the body of an error page would be written into the file.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        // HTTP ranges include their last byte. With 400 of 1000 bytes recorded, position is 399
        // and the range "399-999", so 601 bytes are due.
        const std::string range = std::to_string(start) + "-" + std::to_string(rangeEnd_ - 1);
        curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
        vcl::TRequestRun run(g_quit);
        WriteState state;
        state.fd = fd;
        // On the worker: the record after every block, then word to the
        // waiting thread, which reports the progress.
        state.onBlock = [&](int64_t count) {
            const int64_t now = before_ + count;
            // More data than the range holds, or a record that cannot be written, stops the
            // transfer.
            if (now > rangeEnd_ || !WriteRecord(now)) return false;
            run.received = now;
            run.Notify();
            return true;
        };
        // Starts at -1 so that the first report goes out even at 0 bytes; after that an unchanged
        // count is not reported again.
        int64_t reported = -1;
        auto report = [&] {
            const int64_t now = run.received;
            if (progress && now != reported) {
                reported = now;
                // The product is computed in 64 bits, as a count near 2 GB times 100 would
                // overflow 32. Fractions are cut: 399 of 1000 gives 39.
                const int percent = total_ > 0 ? static_cast<int>(now * 100 / total_) : 0;
                progress(Kb(now) + "/" + Kb(total_) + " KB", percent);
            }
            return true;
        };
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBlock);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
        CURLcode rc = CURLE_OK;
        run.received = before_;
        run.Run([&] { rc = curl_easy_perform(curl); }, report, [this] { Cancel(); });
        // The last block may have arrived just as the request ended.
        if (state.count > 0) report();
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        curl_easy_cleanup(curl);
        // A clean end is not enough: the bytes kept and the bytes received must add up to the
        // whole size, as in 399 + 601 = 1000.
        if (rc == CURLE_OK && before_ + state.count == rangeEnd_) {
            done = true;
        } else if (cancelled_) {
            // An empty error text together with a false result marks a cancelled download.
            error_.clear();
        } else {
            const std::string why =
                rc != CURLE_OK ? (errbuf[0] ? errbuf : curl_easy_strerror(rc)) : "收到的数据与文件大小不符";
            error_ = "未知异常[" + why + "]";
        }
    }
    ::close(fd);
    // With resume on, the partial file and its record stay for the next run.
    if (!done && !options_.resume) {
        std::remove(temp_.c_str());
        std::remove(cfg_.c_str());
    }
    return done;
}

// A second call while one download runs is refused, not queued. A false result with an empty error
// means the download was cancelled.
bool DownloadFile(const std::string& url, const std::string& target, const TDownOptions& options,
                  const TDownProgress& progress, std::string& error) {
    error.clear();
    const std::string native = winsys::ToNativePath(target);
    if (!winsys::ForceDirectories(winsys::ExtractFileDir(native))) {
        error = "创建本地保存文件目录失败。";
        return false;
    }
    TDownFile down(url, native, options);
    {
        std::lock_guard<std::mutex> lock(g_runningLock);
        if (g_running) {
            error = "已有文件正在下载，请稍候。";
            return false;
        }
        g_running = &down;
    }
    const bool ok = down.Run(progress);
    {
        // Cleared under the lock before down is destroyed, so CancelDownload cannot reach a dead
        // object.
        std::lock_guard<std::mutex> lock(g_runningLock);
        g_running = nullptr;
    }
    if (!ok) error = down.Error();
    return ok;
}

// Holds the lock throughout Cancel so that the download cannot finish and vanish meanwhile; does
// nothing when none runs.
void CancelDownload() {
    std::lock_guard<std::mutex> lock(g_runningLock);
    if (g_running) g_running->Cancel();
}

}  // namespace keelhub
