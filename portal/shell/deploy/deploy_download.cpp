// The download engine on libcurl with the portal's request set-up: https
// certificates always checked, no proxy from the environment. Each request
// runs on a thread of its own (vcl::TRequestRun) while the calling (window)
// thread keeps handling its events, so the windows stay alive during a long
// transfer.
#include "portal/shell/deploy/deploy_download.h"

#include <curl/curl.h>

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/vcl/request_run.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/window.h"
#include "portal/netkit/http_curl_setup.h"

namespace harrowport::deploy {

namespace {

// Set once the application was asked to quit while the engine waited or
// handled events; a quitting program starts no further transfer.
std::atomic<bool> g_engineQuit{false};

bool OnWindowThread() {
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Notes the application's quit as it passes, and lets it through so the
// program's own event loop still ends.
class QuitWatch : public QObject {
public:
    QuitWatch() {
        if (OnWindowThread()) QCoreApplication::instance()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Quit && watched == QCoreApplication::instance()) g_engineQuit = true;
        return false;
    }
};

void PumpPendingMessages() {
    winsys::PumpMessages();
    if (OnWindowThread() && !g_engineQuit) QCoreApplication::processEvents();
}

// One request of the engine: the shared worker run, and the file its body
// goes to (written by the worker only).
struct Transfer {
    vcl::TRequestRun run{g_engineQuit};
    FILE* file = nullptr;
};

size_t DownloadWriteChunk(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (std::fwrite(data, 1, n, t->file) != n) return 0;
    t->run.received += static_cast<int64_t>(n);
    t->run.Notify();
    return n;
}

int DownloadProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    if (total > 0) t->run.announced = total;
    return t->run.abort ? 1 : 0;
}

double DownloadNowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

netkit::THttpRequest DownloadRequest(const std::string& url, const TISDownloadHelper& h) {
    netkit::THttpRequest r;
    r.url = url;
    r.connectTimeoutMs = h.timeoutMs;
    r.followRedirects = true;
    r.caFile = h.caFile;
    r.proxy = h.proxy;
    return r;
}

}  // namespace

std::string DownloadStatusText(long code) {
    static const std::map<long, const char*> texts = {
        {0, "请求异常"},         {100, "继续"},         {200, "成功"},         {201, "已创建"},
        {202, "已接受"},         {203, "非授权信息"},   {204, "无内容"},       {207, "多状态"},
        {300, "多种选择"},       {301, "永久移动"},     {302, "临时移动"},     {303, "查看其他位置"},
        {304, "未修改"},         {307, "临时重定向"},   {400, "错误请求"},     {401, "访问被拒绝"},
        {403, "访问被拒绝"},     {404, "未找到文件"},   {405, "请求方法被禁用"}, {406, "不接受本次请求"},
        {407, "需要验证代理"},   {500, "服务器内部错误"}, {503, "服务不可用"}};
    auto it = texts.find(code);
    return it != texts.end() ? it->second : "HTTP错误[" + std::to_string(code) + "]";
}

std::pair<std::string, std::string> FormatByteSize(int64_t bytes) {
    char buf[64];
    if (bytes < 1024) return {std::to_string(bytes), "B"};
    if (bytes <= 1048575) return {std::to_string(bytes / 1024), "KB"};
    if (bytes <= 1073741823) {
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(bytes) / 1048576.0);
        return {buf, "MB"};
    }
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(bytes) / 1073741824.0);
    return {buf, "GB"};
}

TISDownloadHelper::TISDownloadHelper() { netkit::HttpCurlGlobalInit(); }

void TISDownloadHelper::AddFile(const std::string& url, const std::string& target, int64_t size) {
    queue_.push_back({{url}, target, size, false});
}

void TISDownloadHelper::AddMirror(const std::string& url) {
    if (!queue_.empty()) queue_.back().urls.push_back(url);
}

bool EngineQuitFlag() { return g_engineQuit; }

bool TISDownloadHelper::GetRemoteSize(const std::string& url, int64_t& size) {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    char errbuf[CURL_ERROR_SIZE] = {};
    auto req = DownloadRequest(url, *this);
    netkit::HttpCurlApplyRequest(curl, req, errbuf);
    netkit::HttpCurlApplyProxy(curl, req.proxy, true);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    Transfer t;
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, DownloadProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    CURLcode rc = CURLE_OK;
    const bool stayed = t.run.Run([&] { rc = curl_easy_perform(curl); }, {});
    long status = 0;
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_cleanup(curl);
    if (!stayed || rc != CURLE_OK || (status != 200 && status != 202 && status != 204)) return false;
    size = length > 0 ? length : 0;
    return true;
}

bool TISDownloadHelper::DownloadToFile(const std::string& url, const std::string& target) {
    FILE* f = std::fopen(target.c_str(), "wb");
    if (!f) {
        LastError = "无法创建文件" + target;
        return false;
    }
    CURL* curl = curl_easy_init();
    char errbuf[CURL_ERROR_SIZE] = {};
    auto req = DownloadRequest(url, *this);
    netkit::HttpCurlApplyRequest(curl, req, errbuf);
    netkit::HttpCurlApplyProxy(curl, req.proxy, true);
    Transfer t;
    t.file = f;
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DownloadWriteChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, DownloadProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // A stalled transfer ends after the time-out instead of hanging.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, timeoutMs / 1000));
    TDLFile& item = queue_.front();
    OnTransferProgress(0, 0, item, 0);
    CURLcode rc = CURLE_OK;
    t.run.Run([&] { rc = curl_easy_perform(curl); },
              [&] { return OnTransferProgress(1, t.run.received, item, t.run.announced); });
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    bool closed = std::fclose(f) == 0;
    bool ok = rc == CURLE_OK && closed && (status == 200 || status == 202 || status == 204);
    if (!ok) {
        LastError = rc != CURLE_OK ? (errbuf[0] ? errbuf : curl_easy_strerror(rc)) : DownloadStatusText(status);
        if (OnStatus) OnStatus(3);
        return false;
    }
    OnTransferProgress(2, t.run.received, item, 0);
    return true;
}

void TISDownloadHelper::ProbeFileSize(TDLFile& f) {
    for (size_t i = 0; i < f.urls.size(); ++i) {
        int64_t size = 0;
        if (GetRemoteSize(f.urls[i], size)) {
            f.size = size;
            f.sizeUnknown = size == 0;
            if (i != 0) std::swap(f.urls[0], f.urls[i]);  // the answering mirror goes first
            return;
        }
    }
    f.size = 0;
    f.sizeUnknown = true;
}

TDownloadUIModel& TISDownloadHelper::EnsureUIModel() {
    if (!modelReady_) {
        modelReady_ = true;
        model_.FileCaption = Strings.GetString(300);
        model_.SpeedCaption = Strings.GetString(301);
        model_.StatusCaption = Strings.GetString(302);
        model_.ElapsedCaption = Strings.GetString(303);
        model_.RemainingCaption = Strings.GetString(304);
        model_.CurrentFileCaption = Strings.GetString(305);
    }
    return model_;
}

int64_t TISDownloadHelper::GetTotalSize() {
    int64_t total = finishedBytes_;
    totalUnknown_ = false;
    for (const auto& f : queue_) {
        total += f.size;
        if (f.size == 0) totalUnknown_ = true;
    }
    return total;
}

void TISDownloadHelper::UpdateCurrentFileTexts(const TDLFile& item, int64_t bytes, int64_t overallDone,
                                               int64_t overallTotal) {
    auto& m = EnsureUIModel();
    if (item.size < bytes) {
        m.CurrentFileText = FormatProgressText(Strings, bytes, 0, true);
    } else {
        m.CurrentFileText = FormatProgressText(Strings, bytes, item.size, false);
        m.FileProgress.position = bytes;
    }
    m.TotalProgress.max = overallTotal;
    m.TotalText = FormatProgressText(Strings, overallDone, overallTotal, totalUnknown_);
    m.TotalProgress.position = overallDone;
}

bool TISDownloadHelper::OnTransferProgress(int state, int64_t bytes, TDLFile& item, int64_t contentLength) {
    if (Cancel) return false;
    auto& m = EnsureUIModel();
    if (contentLength != 0) {
        item.size = contentLength;
        m.FileProgress.max = contentLength;
    }
    const int64_t overallDone = finishedBytes_ + bytes;
    int64_t overallTotal = GetTotalSize();
    const std::string downloading =
        winsys::ReplaceAll(Strings.GetString(105), "%s", winsys::ExtractFileName(item.fileName));
    if (state == 0) {
        fileStart_ = DownloadNowSeconds();
        m.SetStatus(Strings.GetString(101));
        m.FileNameText = winsys::ExtractFileName(item.fileName);
        m.FileProgress.max = item.size;
        UpdateCurrentFileTexts(item, bytes, overallDone, overallTotal);
        m.OverallStatusText = downloading;
        PumpPendingMessages();
    } else if (state == 1) {
        const double now = DownloadNowSeconds();
        if (lastUpdate_ >= 0 && now - lastUpdate_ < 0.5) {
            if (OnStatus) OnStatus(1);
            return true;
        }
        lastUpdate_ = now;
        m.OverallStatusText = downloading;
        if (const double spent = now - fileStart_; spent > 0)
            m.SpeedText = FormatSpeedText(Strings, std::llround(static_cast<double>(bytes) / spent));
        const double elapsed = now - runStart_;
        m.ElapsedText = Strings.FormatDuration(elapsed / 86400.0);
        if (totalUnknown_ || overallDone <= 0) {
            m.RemainingText = Strings.GetString(400);
        } else {
            const double remaining =
                std::max(0.0, elapsed * static_cast<double>(overallTotal) / static_cast<double>(overallDone) - elapsed);
            m.RemainingText = Strings.FormatDuration(remaining / 86400.0);
        }
        UpdateCurrentFileTexts(item, bytes, overallDone, overallTotal);
    } else if (state == 2) {
        item.size = bytes;
        overallTotal = GetTotalSize();
        UpdateCurrentFileTexts(item, bytes, overallDone, overallTotal);
    }
    if (OnStatus) OnStatus(state);
    return true;
}

int TISDownloadHelper::DownloadFiles() {
    auto& m = EnsureUIModel();
    Cancel = false;
    m.SetStatus(Strings.GetString(100));
    m.ElapsedText.clear();
    m.TotalText.clear();
    m.CurrentFileText.clear();
    m.FileProgress.position = 0;
    QuitWatch quitWatch;
    PumpPendingMessages();
    int result = 0;
    for (auto& f : queue_) {
        if (f.size == 0) ProbeFileSize(f);
        PumpPendingMessages();
        if (Cancel || g_engineQuit) {
            result = 1;
            break;
        }
    }
    runStart_ = DownloadNowSeconds();
    lastUpdate_ = -1;
    finishedBytes_ = 0;
    while (result == 0 && !queue_.empty()) {
        if (Cancel || g_engineQuit) {
            result = 1;
            break;
        }
        TDLFile& f = queue_.front();
        m.FileProgress = {0, f.size};
        bool ok = false;
        for (const auto& url : f.urls) {
            if ((ok = DownloadToFile(url, f.fileName)) || g_engineQuit) break;
        }
        if (!ok) {
            result = Cancel || g_engineQuit ? 1 : 3;
            break;
        }
        finishedBytes_ += f.size;
        queue_.erase(queue_.begin());
    }
    if (result == 0) {
        m.SetStatus(Strings.GetString(103));
        m.FileNameText.clear();
        m.SpeedText.clear();
        m.RemainingText.clear();
    } else {
        m.SetStatus(Strings.GetString(104) + "[" + LastError + "]");
        m.FileNameText.clear();
        m.CurrentFileText.clear();
        m.SpeedText.clear();
        m.RemainingText.clear();
        m.FileProgress.position = 0;
        if (OnStatus) OnStatus(3);
    }
    return result;
}

}  // namespace harrowport::deploy
