// The download engine on libcurl with the portal's request set-up: https
// certificates always checked, no proxy from the environment.
#include "portal/shell/deploy/deploy_download.h"

#include <curl/curl.h>

#include <cstdio>
#include <map>

#include "platform/winsys/log.h"
#include "portal/modules/net/http_curl_setup.h"

namespace harrowport::deploy {

namespace {

struct DownloadSink {
    FILE* file = nullptr;
    int64_t received = 0;
    TISDownloadHelper* helper = nullptr;
    TDLFile* item = nullptr;
};

size_t DownloadWriteChunk(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<DownloadSink*>(user);
    size_t n = size * count;
    if (std::fwrite(data, 1, n, sink->file) != n) return 0;
    sink->received += static_cast<int64_t>(n);
    return n;
}

int DownloadProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* sink = static_cast<DownloadSink*>(user);
    auto& model = sink->helper->EnsureUIModel();
    if (total > 0) {
        sink->item->size = total;
        model.FileProgress.max = total;
    }
    model.FileProgress.position = now;
    if (sink->helper->OnStatus) sink->helper->OnStatus(1);
    return sink->helper->Cancel ? 1 : 0;
}

keelhub::THttpRequest DownloadRequest(const std::string& url, const TISDownloadHelper& h) {
    keelhub::THttpRequest r;
    r.url = url;
    r.connectTimeoutMs = h.timeoutMs;
    r.followRedirects = true;
    r.caFile = h.caFile;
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

TISDownloadHelper::TISDownloadHelper() { keelhub::HttpCurlGlobalInit(); }

void TISDownloadHelper::AddFile(const std::string& url, const std::string& target, int64_t size) {
    queue_.push_back({{url}, target, size, false});
}

void TISDownloadHelper::AddMirror(const std::string& url) {
    if (!queue_.empty()) queue_.back().urls.push_back(url);
}

bool TISDownloadHelper::GetRemoteSize(const std::string& url, int64_t& size) {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    char errbuf[CURL_ERROR_SIZE] = {};
    auto req = DownloadRequest(url, *this);
    keelhub::HttpCurlApplyRequest(curl, req, errbuf);
    keelhub::HttpCurlApplyProxy(curl, req.proxy, false);
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_off_t length = -1;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK || (status != 200 && status != 202 && status != 204)) return false;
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
    keelhub::HttpCurlApplyRequest(curl, req, errbuf);
    keelhub::HttpCurlApplyProxy(curl, req.proxy, false);
    DownloadSink sink{f, 0, this, &queue_.front()};
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DownloadWriteChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, DownloadProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    // A stalled transfer ends after the time-out instead of hanging.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, timeoutMs / 1000));
    if (OnStatus) OnStatus(0);
    CURLcode rc = curl_easy_perform(curl);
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
    queue_.front().size = sink.received;
    model_.FileProgress.position = sink.received;
    if (OnStatus) OnStatus(2);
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

int TISDownloadHelper::DownloadFiles() {
    model_.StatusText = "获取文件信息...";
    model_.FileProgress = {};
    for (auto& f : queue_) {
        if (f.size == 0) ProbeFileSize(f);
    }
    int result = 0;
    while (!queue_.empty()) {
        if (Cancel) {
            result = 1;
            break;
        }
        TDLFile& f = queue_.front();
        model_.StatusText = "开始下载...";
        model_.FileNameText = f.fileName;
        model_.FileProgress = {0, f.size};
        bool ok = false;
        for (const auto& url : f.urls) {
            if ((ok = DownloadToFile(url, f.fileName))) break;
        }
        if (!ok) {
            result = Cancel ? 1 : 3;
            break;
        }
        queue_.erase(queue_.begin());
    }
    if (result == 0) {
        model_.StatusText = "下载完成！";
    } else {
        model_.StatusText = "下载失败[" + LastError + "]";
        model_.FileProgress.position = 0;
        if (OnStatus) OnStatus(3);
    }
    return result;
}

}  // namespace harrowport::deploy
