// libcurl behind IHttpClient. Certificate checks are never switched off: a
// client set to TLS, or an address that begins with "https" in any letter
// case, goes over TLS 1.2 or newer with the peer verified against the
// configured authorities (the system's by default). The environment's proxy
// variables are never used silently.
#include "platform/tollbury/http_client.h"

#include "platform/tollbury/multipart.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
#include <mutex>
#include <string_view>

#include <nlohmann/json.hpp>

#include "contracts/services/http_client.h"
#include "platform/tollbury/object.h"
#include "platform/tollbury/service_factory.h"
#include "contracts/services/shared_values.h"
#include "platform/winsys/json_scan.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/waiting.h"

namespace tollbury {

namespace {

// Fields whose values never reach a log.
bool IsSecretField(const std::string& name) {
    return winsys::SameText(name, "SBMM") || winsys::SameText(name, "NEWSBMM") ||
           winsys::SameText(name, "password");
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// An answer's bytes up to the client's limit; a longer answer stops the
// transfer (libcurl then ends with a write error).
struct AnswerSink {
    std::string* out;
    uint64_t limit;
    bool tooLong = false;
};

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<AnswerSink*>(user);
    const size_t n = size * count;
    if (sink->out->size() + n > sink->limit) {
        sink->tooLong = true;
        return 0;
    }
    sink->out->append(data, n);
    return n;
}

size_t CollectHeader(char* data, size_t size, size_t count, void* user) {
    auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(user);
    std::string_view line(data, size * count);
    if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") headers->clear();
    else if (auto colon = line.find(':'); colon != std::string_view::npos)
        headers->emplace_back(winsys::Trim(line.substr(0, colon)), winsys::Trim(line.substr(colon + 1)));
    return size * count;
}

int CurlErrorCode(CURLcode rc) {
    switch (rc) {
    case CURLE_ABORTED_BY_CALLBACK: return svc::httperr::kCancelled;
    case CURLE_OPERATION_TIMEDOUT: return svc::httperr::kTimeout;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return svc::httperr::kConnect;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return svc::httperr::kTLS;
    default: return svc::httperr::kOther;
    }
}

// What went wrong, for the person at the screen: libcurl's own texts are
// English (they go to the log).
std::string CurlFailureText(CURLcode rc) {
    std::string what;
    switch (rc) {
    case CURLE_OPERATION_TIMEDOUT: what = "服务器在等待时间内没有应答"; break;
    case CURLE_COULDNT_CONNECT: what = "连接不上服务器（服务器没有运行，或地址、端口不对）"; break;
    case CURLE_COULDNT_RESOLVE_HOST: what = "找不到服务器（地址不对，或网络不通）"; break;
    case CURLE_COULDNT_RESOLVE_PROXY: what = "找不到代理服务器（代理地址不对，或网络不通）"; break;
    case CURLE_GOT_NOTHING: what = "服务器没有返回任何数据就断开了连接"; break;
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR: what = "服务器的应答没有传完，连接就中断了"; break;
    case CURLE_SEND_ERROR: what = "向服务器发送数据时连接中断"; break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH: what = "服务器的证书不被信任，安全连接没有建立"; break;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER: what = "与服务器的安全连接（TLS）没有建立或被中断"; break;
    case CURLE_TOO_MANY_REDIRECTS: what = "服务器的转向次数过多"; break;
    default: what = "网络通信失败"; break;
    }
    return what + "（错误代码" + std::to_string(static_cast<int>(rc)) + "）";
}

// One transfer's handle and what it owns. Each call has its own, so an
// exchange started while another one waits does not disturb it.
struct Transfer {
    CURL* curl = nullptr;
    curl_slist* headers = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {0};
};

// libcurl asks this while a transfer runs (also while it only waits): a
// cancel from the user stops the transfer.
int StopWhenCancelled(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

std::string Stamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    int ms = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    char out[40];
    std::snprintf(out, sizeof out, "%s%03d", buf, ms);
    return out;
}

constexpr const char* kExchangeCaption = "正在与服务器交换数据，请稍候……";
// A string of a JSON body longer than this goes into the log as its length.
constexpr size_t kLogLongestString = 1024;

class TFormEncoder final : public Object<svc::IMultiPartFormDataEncoder> {
public:
    void Clear() override { parts.clear(); }
    void AddFormField(const std::string& name, const std::string& value) override {
        parts.push_back({name, {}, value});
    }
    bool AddFile(const std::string& name, const std::string& path) override {
        std::string bytes;
        if (!winsys::ReadFileBytes(winsys::ToNativePath(path), bytes)) return false;
        std::string fileName = winsys::ExtractFileName(path);
        parts.push_back({name, fileName.empty() ? name : fileName, std::move(bytes)});
        return true;
    }
    std::vector<std::string> GetFieldNames() override {
        std::vector<std::string> names;
        for (const auto& p : parts) names.push_back(p.name);
        return names;
    }
    std::vector<FormPart> parts;
};

class TGSHttpResponse final : public Object<svc::IGSHttpResponse> {
public:
    void Clear() override {
        fields.clear();
        body.clear();
        hasBody = false;
        status = 0;
    }
    std::string GetFieldValue(const std::string& name) override {
        for (const auto& [k, v] : fields)
            if (k == name) return v;
        return {};
    }
    bool HasBody() override { return hasBody; }
    bool SaveBodyToFile(const std::string& path) override {
        if (!hasBody) return false;
        return winsys::WriteFileAtomic(winsys::ToNativePath(path), body);
    }
    int GetStatusCode() override { return status; }

    std::vector<std::pair<std::string, std::string>> fields;
    std::string body;
    bool hasBody = false;
    int status = 0;
};

class THttpClient final : public Object<svc::IHttpClient> {
public:
    static std::string_view StaticClassName() { return "TGSHttpClient"; }

    svc::Ref<svc::IMultiPartFormDataEncoder> NewFormEncoder() override {
        return Make<TFormEncoder, svc::IMultiPartFormDataEncoder>();
    }
    svc::Ref<svc::IGSHttpResponse> NewResponse() override { return Make<TGSHttpResponse, svc::IGSHttpResponse>(); }
    bool Initialize(int) override {
        GlobalInit();
        curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        // Without TLS support no https address could be served safely.
        return info && (info->features & CURL_VERSION_SSL);
    }
    void SetServer(int, const std::string& baseUrl, int port, int timeout, int, int) override {
        std::lock_guard l(m_);
        url_ = baseUrl;
        port_ = port;
        timeout_ = timeout;
    }
    std::string GetServerUrl() override {
        std::lock_guard l(m_);
        return url_;
    }
    void SetUseTLS(bool on) override { useTLS_ = on; }
    bool GetUseTLS() override { return useTLS_; }
    void SetTLSMode(int mode) override { tlsMode_ = mode; }
    void SetProxy(int mode, const std::string& user, int port, int timeout, const std::string& password,
                  const std::string& server) override {
        std::lock_guard l(m_);
        proxyMode_ = mode;
        proxyUser_ = user;
        proxyPort_ = port;
        proxyTimeout_ = timeout;
        proxyPassword_ = password;
        proxyServer_ = server;
    }
    void SetClientInfo(const std::string& info) override { clientInfo_ = info; }
    std::string GetClientInfo() override { return clientInfo_; }
    void SetDeleteNetFiles(bool on) override { deleteNetFiles_ = on; }
    bool GetDeleteNetFiles() override { return deleteNetFiles_; }
    void SetLogPath(const std::string& folder) override { logPath_ = folder; }
    std::string GetLogPath() override { return logPath_; }
    void SetLogMaskedKeys(const std::vector<std::string>& keys) override { maskedKeys_ = keys; }
    void SetMaxAnswerBytes(uint64_t bytes) override { maxAnswer_ = bytes ? bytes : svc::kDefaultMaxAnswerBytes; }
    uint64_t GetMaxAnswerBytes() override { return maxAnswer_; }
    std::string GetTransactionTag() override { return tag_; }
    void SetTransactionTag(const std::string& tag) override { tag_ = tag; }
    void SetCAFile(const std::string& path) override { caFile_ = path; }
    std::string GetCAFile() override { return caFile_; }
    int GetLastErrorCode() override { return lastError_; }
    std::string GetLastErrorText() override { return lastErrorText_; }

    void TestConnection() override {
        std::string url = EffectiveUrl(GetServerUrl());
        Transfer t;
        if (!Prepare(url, t)) return;
        curl_easy_setopt(t.curl, CURLOPT_CONNECT_ONLY, 1L);
        Finish(t, Perform(t, "正在连接服务器，请稍候……"), 0, false);
    }

    bool PostForm(svc::IMultiPartFormDataEncoder* encoder, svc::IGSHttpResponse* response, int) override {
        auto* form = dynamic_cast<TFormEncoder*>(encoder);
        auto* answer = dynamic_cast<TGSHttpResponse*>(response);
        if (!form || !answer) {
            SetError(svc::httperr::kOther, "表单或应答对象无效");
            return false;
        }
        answer->Clear();
        std::string url = EffectiveUrl(GetServerUrl());
        Transfer t;
        if (!Prepare(url, t)) return false;
        CURL* curl = t.curl;
        curl_mime* mime = curl_mime_init(curl);
        for (const auto& p : form->parts) {
            curl_mimepart* part = curl_mime_addpart(mime);
            curl_mime_name(part, p.name.c_str());
            curl_mime_data(part, p.data.data(), p.data.size());
            if (!p.filename.empty()) {
                curl_mime_filename(part, p.filename.c_str());
                curl_mime_type(part, "application/octet-stream");
            }
        }
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
        std::string body;
        AnswerSink sink{&body, maxAnswer_};
        std::vector<std::pair<std::string, std::string>> headers;
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &headers);
        std::string stamp = Stamp();
        LogFormRequest(stamp, url, form->parts);
        CURLcode rc = Perform(t, kExchangeCaption);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        if (!Finish(t, rc, status, true, sink.tooLong)) {
            curl_mime_free(mime);
            LogLine(stamp, "response", "失败：" + std::to_string(lastError_) + " " + lastErrorText_);
            return false;
        }
        curl_mime_free(mime);
        answer->status = static_cast<int>(status);
        std::string contentType;
        for (const auto& [k, v] : headers)
            if (winsys::SameText(k, "Content-Type")) contentType = v;
        std::vector<FormPart> parts;
        if (!ParseMultipart(body, BoundaryOf(contentType), parts)) {
            SetError(svc::httperr::kBadAnswer, "应答不是可读的表单");
            LogLine(stamp, "response", "应答不是可读的表单（" + std::to_string(body.size()) + "字节）");
            return false;
        }
        for (auto& p : parts) {
            if (p.filename.empty()) {
                answer->fields.emplace_back(p.name, p.data);
            } else if (!answer->hasBody) {
                answer->hasBody = true;
                answer->body = std::move(p.data);
            }
        }
        LogFormResponse(stamp, *answer);
        return true;
    }

    bool PostStream(const std::string& url, const std::string& body, std::string& answer) override {
        answer.clear();
        std::string target = EffectiveUrl(url);
        Transfer t;
        if (!Prepare(target, t)) return false;
        CURL* curl = t.curl;
        t.headers = curl_slist_append(t.headers, "Content-Type: application/json;charset=UTF-8");
        // The company and program values the JSON services expect beside the
        // body travel as headers, from the factory's shared values.
        if (auto values = AcquireFactory()->GetSharedValues()) {
            for (const char* name : {"DJXH", "NSRSBH", "VERSION", "REQSOURCE"}) {
                if (values->IndexOfName(name) < 0) continue;
                std::string v = values->Value(name);
                if (v.find_first_of("\r\n") != std::string::npos) continue;
                t.headers = curl_slist_append(t.headers, (std::string("X-") + name + ": " + v).c_str());
            }
            // The insurance and tax-risk platforms take the credential and the
            // company's values under their own names.
            for (const char* name : {"sfpz", "qydjxh", "nsrsbh", "nsrmc", "zgswjg"}) {
                if (values->IndexOfName(name) < 0) continue;
                std::string v = values->Value(name);
                if (v.empty() || v.find_first_of("\r\n") != std::string::npos) continue;
                t.headers = curl_slist_append(t.headers, (std::string(name) + ": " + v).c_str());
            }
        }
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, t.headers);
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        AnswerSink sink{&answer, maxAnswer_};
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
        std::string stamp = Stamp();
        // The log forms of a body of megabytes take a while: they are made
        // beside the transfer, off the window's thread.
        std::string answerLog;
        CURLcode rc = Perform(
            t, kExchangeCaption, [&] { LogLine(stamp, "request", "POST " + target + "\n" + JsonLog(body)); },
            [&](CURLcode done) {
                if (done == CURLE_OK) answerLog = JsonLog(answer);
            });
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        bool ok = Finish(t, rc, status, true, sink.tooLong);
        LogLine(stamp, "response", ok ? answerLog : "失败：" + std::to_string(lastError_) + " " + lastErrorText_);
        if (!ok) answer.clear();
        return ok;
    }

private:
    // The URL with the scheme TLS asks for: a client set to TLS never
    // speaks plain http.
    std::string EffectiveUrl(std::string url) {
        url = winsys::Trim(url);
        if (winsys::StartsText("https://", url)) return "https://" + url.substr(8);
        if (winsys::StartsText("http://", url)) return (useTLS_ ? "https://" : "http://") + url.substr(7);
        return (useTLS_ ? "https://" : "http://") + url;
    }

    void SetError(int code, std::string text) {
        lastError_ = code;
        lastErrorText_ = std::move(text);
    }

    bool Prepare(const std::string& url, Transfer& t) {
        GlobalInit();
        lastError_ = 0;
        lastErrorText_.clear();
        CURL* curl = curl_easy_init();
        if (!curl) {
            SetError(svc::httperr::kOther, "无法创建HTTP连接");
            return false;
        }
        t.curl = curl;
        t.errbuf[0] = 0;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, t.errbuf);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!caFile_.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile_.c_str());
        int timeout;
        {
            std::lock_guard l(m_);
            timeout = timeout_;
        }
        if (timeout > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeout));
        // An answer that announces more than the limit is refused before it comes.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxAnswer_));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
        // The client information goes as one header; its line break is
        // carried percent-encoded.
        std::string info = clientInfo_;
        std::string encoded;
        for (char c : info) {
            if (c == '\r') encoded += "%0D";
            else if (c == '\n') encoded += "%0A";
            else encoded += c;
        }
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Corvane GS client");
        t.headers = curl_slist_append(nullptr, ("X-Client-Info: " + encoded).c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, t.headers);
        ApplyProxy(curl);
        return true;
    }

    // The transfer, off the window's thread where the program has a window;
    // a cancel by the user stops it (CURLE_ABORTED_BY_CALLBACK).
    // before and after run on the transfer's thread, before it and after
    // it (with its result).
    static CURLcode Perform(Transfer& t, const char* caption, const std::function<void()>& before = {},
                            const std::function<void(CURLcode)>& after = {}) {
        CURLcode rc = CURLE_OK;
        winsys::RunWaiting(caption, [&](const std::atomic<bool>& cancelled) {
            if (before) before();
            curl_easy_setopt(t.curl, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(t.curl, CURLOPT_XFERINFOFUNCTION, StopWhenCancelled);
            curl_easy_setopt(t.curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancelled));
            rc = cancelled ? CURLE_ABORTED_BY_CALLBACK : curl_easy_perform(t.curl);
            if (after) after(rc);
        });
        return rc;
    }

    void ApplyProxy(CURL* curl) {
        std::lock_guard l(m_);
        if (winsys::Trim(proxyServer_).empty()) {
            curl_easy_setopt(curl, CURLOPT_PROXY, "");
            return;
        }
        curl_easy_setopt(curl, CURLOPT_PROXY, proxyServer_.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPORT, static_cast<long>(proxyPort_));
        long type = proxyMode_ == 1 ? CURLPROXY_SOCKS4 : proxyMode_ == 2 ? CURLPROXY_SOCKS5 : CURLPROXY_HTTP;
        curl_easy_setopt(curl, CURLOPT_PROXYTYPE, type);
        if (!winsys::Trim(proxyUser_).empty()) {
            curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxyUser_.c_str());
            curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxyPassword_.c_str());
        }
    }

    // Runs the cleanup and notes the outcome; true when an answer with a
    // success status arrived (or, for a connection test, the connection).
    bool Finish(Transfer& t, CURLcode rc, long status, bool wantStatus, bool tooLong = false) {
        curl_easy_cleanup(t.curl);
        t.curl = nullptr;
        curl_slist_free_all(t.headers);
        t.headers = nullptr;
        if (tooLong || rc == CURLE_FILESIZE_EXCEEDED) {
            SetError(svc::httperr::kTooLarge, "应答超过" + std::to_string(maxAnswer_) + "字节的上限，已拒绝");
            return false;
        }
        if (rc == CURLE_ABORTED_BY_CALLBACK) {
            SetError(svc::httperr::kCancelled, "已取消");
            return false;
        }
        if (rc != CURLE_OK) {
            winsys::LogLine(winsys::LogLevel::Warn, std::string("HTTP transfer failed: ") +
                                                        (t.errbuf[0] ? t.errbuf : curl_easy_strerror(rc)));
            SetError(CurlErrorCode(rc), CurlFailureText(rc));
            return false;
        }
        if (wantStatus && (status < 200 || status >= 300)) {
            SetError(svc::httperr::kHttpStatusBase + static_cast<int>(status), "HTTP " + std::to_string(status));
            return false;
        }
        return true;
    }

    void LogFormRequest(const std::string& stamp, const std::string& url, const std::vector<FormPart>& parts) {
        std::string text = "POST " + url + "\n";
        for (const auto& p : parts) {
            if (!p.filename.empty())
                text += p.name + "=<文件 " + p.filename + "，" + std::to_string(p.data.size()) + "字节>\n";
            else
                text += p.name + "=" + (IsSecretField(p.name) && !p.data.empty() ? std::string("******") : p.data) + "\n";
        }
        LogLine(stamp, "request", text);
    }

    void LogFormResponse(const std::string& stamp, TGSHttpResponse& answer) {
        std::string text = "HTTP " + std::to_string(answer.status) + "\n";
        for (const auto& [k, v] : answer.fields)
            text += k + "=" + (IsSecretField(k) && !v.empty() ? std::string("******") : v) + "\n";
        if (answer.hasBody) text += "DATA=<" + std::to_string(answer.body.size()) + "字节>\n";
        LogLine(stamp, "response", text);
    }

    // A JSON body as its log shows it: passwords and the request's masked
    // members hidden, and long strings (a declaration's Base64 document of
    // persons, megabytes) as their length, so a log stays small and holds
    // no person's registration data.
    std::string JsonLog(const std::string& body) const {
        return winsys::JsonLogForm(body, maskedKeys_, kLogLongestString);
    }

    // One private file per exchange and direction in the log folder.
    void LogLine(const std::string& stamp, const char* kind, const std::string& text) {
        if (logPath_.empty()) return;
        std::string folder = winsys::ToNativePath(logPath_);
        if (!winsys::ForcePrivateDirectories(folder)) return;
        std::string file = winsys::JoinPath(folder, stamp + "_" + kind + ".log");
        int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) return;
        std::FILE* f = ::fdopen(fd, "ab");
        if (!f) {
            ::close(fd);
            return;
        }
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }

    std::mutex m_;
    std::string url_;
    int port_ = 0;
    int timeout_ = 0;
    bool useTLS_ = false;
    int tlsMode_ = 0;
    int proxyMode_ = 0;
    std::string proxyUser_, proxyPassword_, proxyServer_;
    int proxyPort_ = 0;
    int proxyTimeout_ = 0;
    std::string clientInfo_;
    bool deleteNetFiles_ = true;
    std::string logPath_;
    std::vector<std::string> maskedKeys_;
    uint64_t maxAnswer_ = svc::kDefaultMaxAnswerBytes;
    std::string tag_;
    std::string caFile_;
    int lastError_ = 0;
    std::string lastErrorText_;
};

}  // namespace

const svc::ClassRef* HttpClientClass() { return svc::ClassOf<THttpClient>(); }

}  // namespace tollbury
