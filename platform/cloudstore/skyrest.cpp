// Skyrest.so: the cloud client library the shell loads from its
// "CloudBackup" folder. It carries each request to the store over HTTP(S)
// with libcurl (TLS 1.2 or newer, peer and host always verified):
//   POST <Address>/<service path>  form fields clientToken, userId, token,
//        params (the parameter text)  -> JSON {"code", "message", "answer"}
//   POST <Address>/sfs/upload      multipart, the fields below and "file"
//   POST <Address>/sfs/download    form fields; header X-Result-Code, the
//        file's bytes on 0, else the JSON above
//   GET  <Address>/sfs/ping        200 when the store is there
// The store's address and trusted certificates come from Skyrest.ini beside
// the library; without an address every request fails with its own code.
#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "contracts/export.h"
#include "platform/cloudstore/skyrest_api.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"

using namespace cloudstore;

namespace {

struct Settings {
    std::string address;  // without a trailing "/"
    std::string caFile;
    long connectTimeout = 15;
    long timeout = 600;
};

Settings ReadSettings() {
    winsys::IniFile ini(winsys::ModuleDir(reinterpret_cast<const void*>(&ReadSettings)) +
                            std::string(kSkyrestSettingsFile),
                        winsys::IniEncoding::Utf8);
    Settings s;
    s.address = winsys::Trim(ini.ReadString("Store", "Address", ""));
    while (!s.address.empty() && s.address.back() == '/') s.address.pop_back();
    if (!winsys::StartsText("http://", s.address) && !winsys::StartsText("https://", s.address)) s.address.clear();
    std::string ca = winsys::Trim(ini.ReadString("Store", "CAFile", ""));
    if (!ca.empty()) {
        if (ca[0] != '/') ca = winsys::InstallRoot() + ca;
        s.caFile = winsys::ToNativePath(ca);
    }
    s.connectTimeout = ini.ReadInteger("Store", "ConnectTimeout", 15);
    s.timeout = ini.ReadInteger("Store", "Timeout", 600);
    return s;
}

// Texts the store gave with its codes, so getErrorMessage can tell them.
std::mutex g_textsLock;
std::map<int, std::string> g_storeTexts;

void RememberText(int code, const std::string& text) {
    if (code == 0 || text.empty()) return;
    std::lock_guard<std::mutex> l(g_textsLock);
    g_storeTexts[code] = text;
}

std::string OwnText(int code) {
    switch (code) {
        case kSkyNotConfigured: return "未配置云存储服务地址";
        case kSkyNetwork: return "无法连接云存储服务";
        case kSkyBadAnswer: return "云存储服务的应答无法识别";
        case kSkyAnswerTooLong: return "云存储服务的应答过长";
        case kSkyLocalFile: return "本地文件无法读写";
        case kSkyNotSupported: return "云存储客户端不支持该操作";
        case kSkyCancelled: return "请求已取消";
        default: break;
    }
    std::lock_guard<std::mutex> l(g_textsLock);
    auto it = g_storeTexts.find(code);
    return it == g_storeTexts.end() ? std::string() : it->second;
}

struct Sink {
    std::string bytes;
    size_t limit;
    bool overflow = false;
};

size_t Collect(char* data, size_t size, size_t n, void* user) {
    auto* s = static_cast<Sink*>(user);
    if (s->bytes.size() + size * n > s->limit) {
        s->overflow = true;
        return 0;
    }
    s->bytes.append(data, size * n);
    return size * n;
}

struct Headers {
    std::string resultCode;
};

size_t CollectHeader(char* data, size_t size, size_t n, void* user) {
    std::string_view line(data, size * n);
    constexpr std::string_view kName = "X-Result-Code:";
    if (winsys::StartsText(kName, line)) static_cast<Headers*>(user)->resultCode = winsys::Trim(line.substr(kName.size()));
    return size * n;
}

// Set by cancelRequests: running requests end, new ones do not start.
std::atomic<bool> g_cancelled{false};

// libcurl asks this while a transfer runs, also while it stalls (about once
// a second); a non-zero answer ends the transfer.
int CancelCheck(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return g_cancelled.load() ? 1 : 0; }

class Request {
public:
    explicit Request(const Settings& s) : curl_(curl_easy_init()) {
        if (!curl_) return;
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, CancelCheck);
        curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(curl_, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!s.caFile.empty()) curl_easy_setopt(curl_, CURLOPT_CAINFO, s.caFile.c_str());
        curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, s.connectTimeout);
        if (s.timeout > 0) curl_easy_setopt(curl_, CURLOPT_TIMEOUT, s.timeout);
        curl_easy_setopt(curl_, CURLOPT_USERAGENT, "Corvane cloud client");
        // A store on this computer is never reached through a proxy the
        // environment names.
        curl_easy_setopt(curl_, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    }
    ~Request() {
        if (mime_) curl_mime_free(mime_);
        if (curl_) curl_easy_cleanup(curl_);
    }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    CURL* get() const { return curl_; }

    std::string Escape(std::string_view v) const {
        char* e = curl_easy_escape(curl_, v.data(), static_cast<int>(v.size()));
        std::string out = e ? e : "";
        curl_free(e);
        return out;
    }
    void AddField(std::string& body, std::string_view name, const char* value) const {
        if (!body.empty()) body += '&';
        body += name;
        body += '=';
        body += Escape(corvane::ArgText(value));
    }
    curl_mime* Mime() {
        if (!mime_) mime_ = curl_mime_init(curl_);
        return mime_;
    }
    void AddPart(const char* name, const char* value) {
        curl_mimepart* p = curl_mime_addpart(Mime());
        curl_mime_name(p, name);
        curl_mime_data(p, value ? value : "", CURL_ZERO_TERMINATED);
    }

private:
    CURL* curl_;
    curl_mime* mime_ = nullptr;
};

// Reads the store's JSON answer into code, message and answer text.
int ReadAnswer(const std::string& body, std::string& answer) {
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (!j.is_object() || !j.contains("code") || !j["code"].is_number_integer()) return kSkyBadAnswer;
    int code = j["code"].get<int>();
    if (j.contains("message") && j["message"].is_string()) RememberText(code, j["message"].get<std::string>());
    if (j.contains("answer") && j["answer"].is_string()) answer = j["answer"].get<std::string>();
    return code;
}

// Writes the answer text into the caller's buffer, refusing one that does
// not fit rather than cutting it.
int PutAnswer(int code, const std::string& answer, char** buffer) {
    if (!buffer || !*buffer) return code;
    if (answer.size() + 1 > kAnswerBufferSize) {
        (*buffer)[0] = '\0';
        return kSkyAnswerTooLong;
    }
    std::memcpy(*buffer, answer.c_str(), answer.size() + 1);
    return code;
}

int Perform(Request& r, const std::string& url, Sink& sink, Headers* headers = nullptr) {
    curl_easy_setopt(r.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(r.get(), CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(r.get(), CURLOPT_WRITEDATA, &sink);
    if (headers) {
        curl_easy_setopt(r.get(), CURLOPT_HEADERFUNCTION, CollectHeader);
        curl_easy_setopt(r.get(), CURLOPT_HEADERDATA, headers);
    }
    if (g_cancelled.load()) return kSkyCancelled;
    CURLcode rc = curl_easy_perform(r.get());
    if (sink.overflow) return kSkyAnswerTooLong;
    if (rc == CURLE_ABORTED_BY_CALLBACK) return kSkyCancelled;
    if (rc != CURLE_OK) return kSkyNetwork;
    long status = 0;
    curl_easy_getinfo(r.get(), CURLINFO_RESPONSE_CODE, &status);
    return status == 200 ? 0 : kSkyBadAnswer;
}

}  // namespace

CORVANE_EXPORT int doService(const char* clientToken, const char* userId, const char* loginToken,
                             const char* servicePath, const char* /*reserved*/, const char* params,
                             int /*reservedInt*/, char** answer) {
    if (answer && *answer) (*answer)[0] = '\0';
    Settings s = ReadSettings();
    if (s.address.empty()) return kSkyNotConfigured;
    std::string path = winsys::Trim(corvane::ArgText(servicePath));
    // A service path names a service of the store, nothing else.
    if (path.empty() || path.find("..") != std::string::npos || path.find_first_of("?#") != std::string::npos)
        return kSkyNotSupported;
    Request r(s);
    if (!r.get()) return kSkyNetwork;
    std::string body;
    r.AddField(body, "clientToken", clientToken);
    r.AddField(body, "userId", userId);
    r.AddField(body, "token", loginToken);
    r.AddField(body, "params", params);
    curl_easy_setopt(r.get(), CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(r.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    Sink sink{{}, 3 * kAnswerBufferSize};
    int rc = Perform(r, s.address + "/" + path, sink);
    if (rc != 0) return rc;
    std::string text;
    int code = ReadAnswer(sink.bytes, text);
    return PutAnswer(code, text, answer);
}

CORVANE_EXPORT int doUploadFile(const char* clientToken, const char* userId, const char* loginToken,
                                const char* localFile, const char* fileName, const char*, const char*, const char*,
                                const char* serverDir, const char* serverPath, const char*, const char* callerText,
                                const char* mode, const char* storageType, const char* storageKey, char /*flag*/,
                                int /*reservedInt*/, char** answer) {
    if (answer && *answer) (*answer)[0] = '\0';
    Settings s = ReadSettings();
    if (s.address.empty()) return kSkyNotConfigured;
    std::string local = winsys::ToNativePath(corvane::ArgText(localFile));
    if (local.empty() || access(local.c_str(), R_OK) != 0) return kSkyLocalFile;
    Request r(s);
    if (!r.get()) return kSkyNetwork;
    r.AddPart("clientToken", clientToken);
    r.AddPart("userId", userId);
    r.AddPart("token", loginToken);
    r.AddPart("fileName", fileName);
    r.AddPart("serverDir", serverDir);
    r.AddPart("serverPath", serverPath);
    r.AddPart("callerText", callerText);
    r.AddPart("mode", mode);
    r.AddPart("storageType", storageType);
    r.AddPart("storageKey", storageKey);
    curl_mimepart* file = curl_mime_addpart(r.Mime());
    curl_mime_name(file, "file");
    if (curl_mime_filedata(file, local.c_str()) != CURLE_OK) return kSkyLocalFile;
    curl_mime_filename(file, "upload.dat");
    curl_easy_setopt(r.get(), CURLOPT_MIMEPOST, r.Mime());
    Sink sink{{}, 3 * kAnswerBufferSize};
    int rc = Perform(r, s.address + "/sfs/upload", sink);
    if (rc != 0) return rc;
    std::string text;
    int code = ReadAnswer(sink.bytes, text);
    return PutAnswer(code, text, answer);
}

namespace {

struct FileSink {
    int fd = -1;
    bool failed = false;
    std::string errorBody;  // the JSON answer of a refused download
    Headers headers;
};

size_t WriteDownload(char* data, size_t size, size_t n, void* user) {
    auto* f = static_cast<FileSink*>(user);
    size_t len = size * n;
    if (f->headers.resultCode != "0") {
        if (f->errorBody.size() + len > 65536) return 0;
        f->errorBody.append(data, len);
        return len;
    }
    size_t done = 0;
    while (done < len) {
        ssize_t w = ::write(f->fd, data + done, len - done);
        if (w <= 0) {
            f->failed = true;
            return 0;
        }
        done += static_cast<size_t>(w);
    }
    return len;
}

}  // namespace

CORVANE_EXPORT int doDownloadFile(const char* clientToken, const char* userId, const char* loginToken,
                                  const char* fileId, const char* filePath, const char* localFile,
                                  const char* storageKey, char /*flag*/, int /*reservedInt*/) {
    Settings s = ReadSettings();
    if (s.address.empty()) return kSkyNotConfigured;
    std::string target = winsys::ToNativePath(corvane::ArgText(localFile));
    if (target.empty()) return kSkyLocalFile;
    // The file arrives under a temporary name and takes its own only when
    // whole, so a broken transfer never leaves a part of it as the file.
    std::string part = target + ".part~";
    FileSink sink;
    sink.fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (sink.fd < 0) return kSkyLocalFile;
    Request r(s);
    int rc = kSkyNetwork;
    if (r.get()) {
        std::string body;
        r.AddField(body, "clientToken", clientToken);
        r.AddField(body, "userId", userId);
        r.AddField(body, "token", loginToken);
        r.AddField(body, "fileId", fileId);
        r.AddField(body, "filePath", filePath);
        r.AddField(body, "storageKey", storageKey);
        curl_easy_setopt(r.get(), CURLOPT_URL, (s.address + "/sfs/download").c_str());
        curl_easy_setopt(r.get(), CURLOPT_POSTFIELDS, body.c_str());
        curl_easy_setopt(r.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(r.get(), CURLOPT_HEADERFUNCTION, CollectHeader);
        curl_easy_setopt(r.get(), CURLOPT_HEADERDATA, &sink.headers);
        curl_easy_setopt(r.get(), CURLOPT_WRITEFUNCTION, WriteDownload);
        curl_easy_setopt(r.get(), CURLOPT_WRITEDATA, &sink);
        CURLcode c = g_cancelled.load() ? CURLE_ABORTED_BY_CALLBACK : curl_easy_perform(r.get());
        long status = 0;
        curl_easy_getinfo(r.get(), CURLINFO_RESPONSE_CODE, &status);
        if (sink.failed) {
            rc = kSkyLocalFile;
        } else if (c == CURLE_ABORTED_BY_CALLBACK) {
            rc = kSkyCancelled;
        } else if (c != CURLE_OK) {
            rc = kSkyNetwork;
        } else if (status != 200) {
            rc = kSkyBadAnswer;
        } else if (sink.headers.resultCode == "0") {
            rc = 0;
        } else {
            std::string ignored;
            rc = ReadAnswer(sink.errorBody, ignored);
            if (rc == 0) rc = kSkyBadAnswer;
        }
    }
    bool closed = ::close(sink.fd) == 0;
    if (rc == 0 && (!closed || std::rename(part.c_str(), target.c_str()) != 0)) rc = kSkyLocalFile;
    if (rc != 0) ::unlink(part.c_str());
    return rc;
}

CORVANE_EXPORT int testConn() {
    Settings s = ReadSettings();
    if (s.address.empty()) return kSkyNotConfigured;
    Request r(s);
    if (!r.get()) return kSkyNetwork;
    curl_easy_setopt(r.get(), CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(r.get(), CURLOPT_TIMEOUT, s.connectTimeout);
    Sink sink{{}, 4096};
    return Perform(r, s.address + "/sfs/ping", sink);
}

CORVANE_EXPORT void getErrorMessage(int code, char** buffer) {
    if (!buffer || !*buffer) return;
    // The text goes whole or as many whole characters as the buffer holds.
    std::string text = OwnText(code);
    if (text.size() + 1 > kErrorTextSize) {
        size_t end = kErrorTextSize - 1;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        text.resize(end);
    }
    std::memcpy(*buffer, text.c_str(), text.size() + 1);
}

// The store's address comes from Skyrest.ini; this library takes no
// configuration through the call.
CORVANE_EXPORT int initNetworkConfig(const char*) { return kSkyNotSupported; }

CORVANE_EXPORT int cancelRequests(int on) {
    g_cancelled.store(on != 0);
    return 0;
}
