// The fake acceptance server and JSON service on cpp-httplib: a test CA
// made with OpenSSL at start, request recording in arrival order, scripted
// answers as multipart forms or JSON, and the server faults.
#include "subapp/services/testing/fake_tax_server.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <zip.h>

#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

namespace taxfake {

// ---- zips ----------------------------------------------------------------

std::string MakeZip(const std::vector<ZipEntry>& entries) {
    // libzip writes nothing for an archive without entries: the bare end record.
    if (entries.empty()) return std::string("PK\x05\x06", 4) + std::string(18, '\0');
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &err);
    if (!src) return {};
    zip_source_keep(src);
    zip_t* z = zip_open_from_source(src, ZIP_TRUNCATE, &err);
    if (!z) {
        zip_source_free(src);
        return {};
    }
    for (const auto& e : entries) {
        auto* copy = static_cast<char*>(std::malloc(e.data.size() ? e.data.size() : 1));
        std::memcpy(copy, e.data.data(), e.data.size());
        zip_source_t* s = zip_source_buffer(z, copy, e.data.size(), 1);
        if (!s || zip_file_add(z, e.name.c_str(), s, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE) < 0) {
            if (s) zip_source_free(s);
            zip_discard(z);
            zip_source_free(src);
            return {};
        }
    }
    if (zip_close(z) < 0) {
        zip_discard(z);
        zip_source_free(src);
        return {};
    }
    std::string out;
    zip_stat_t st;
    if (zip_source_stat(src, &st) == 0 && zip_source_open(src) == 0) {
        out.resize(st.size);
        zip_int64_t n = zip_source_read(src, out.data(), st.size);
        if (n < 0) out.clear();
        else out.resize(static_cast<size_t>(n));
        zip_source_close(src);
    }
    zip_source_free(src);
    return out;
}

bool ReadZip(const std::string& bytes, std::vector<ZipEntry>& out) {
    out.clear();
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
    if (!src) return false;
    zip_t* z = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!z) {
        zip_source_free(src);
        return false;
    }
    bool ok = true;
    zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n && ok; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, i, ZIP_FL_ENC_RAW, &st) != 0) {
            ok = false;
            break;
        }
        ZipEntry e;
        e.name = zip_get_name(z, i, ZIP_FL_ENC_RAW);
        zip_file_t* f = zip_fopen_index(z, i, 0);
        if (!f) {
            ok = false;
            break;
        }
        e.data.resize(st.size);
        ok = zip_fread(f, e.data.data(), st.size) == static_cast<zip_int64_t>(st.size);
        zip_fclose(f);
        out.push_back(std::move(e));
    }
    zip_discard(z);
    return ok;
}

std::string ListZip(const std::vector<ZipEntry>& entries) {
    std::string s;
    for (const auto& e : entries) s += std::to_string(e.data.size()) + " " + e.name + "\n";
    return s;
}

std::string JsonEnvelope(const std::string& type, const std::string& errorCode, const std::string& errorMessage,
                         const std::string& reason, const std::string& dataJson) {
    nlohmann::json j;
    j["type"] = type;
    j["errorCode"] = errorCode;
    j["errorMessage"] = errorMessage;
    j["reason"] = reason;
    j["data"] = dataJson.empty() ? nlohmann::json::object() : nlohmann::json::parse(dataJson);
    return j.dump();
}

std::string DeclaredInfoAnswer(const std::vector<std::string>& base64Archives) {
    nlohmann::json data = nlohmann::json::array();
    for (const std::string& b64 : base64Archives) data.push_back({{"data", b64}});
    return JsonEnvelope("SUCCESS", "", "", "", data.dump());
}

// ---- requests ------------------------------------------------------------

std::string Request::Field(const std::string& name) const {
    for (const auto& [k, v] : fields)
        if (k == name) return v;
    return {};
}

bool Request::HasField(const std::string& name) const {
    for (const auto& f : fields)
        if (f.first == name) return true;
    return false;
}

std::vector<std::string> Request::FieldNames() const {
    std::vector<std::string> names;
    for (const auto& f : fields) names.push_back(f.first);
    return names;
}

std::string Request::Header(const std::string& name) const {
    for (const auto& [k, v] : headers)
        if (strcasecmp(k.c_str(), name.c_str()) == 0) return v;
    return {};
}

// ---- certificates ----------------------------------------------------------

namespace {

X509* NewCert(EVP_PKEY* key, const char* cn, X509* issuer, EVP_PKEY* issuerKey, bool ca, long serial) {
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    std::vector<std::pair<int, const char*>> exts;
    if (ca) exts = {{NID_basic_constraints, "critical,CA:TRUE"}, {NID_key_usage, "critical,keyCertSign,cRLSign"}};
    else exts = {{NID_basic_constraints, "critical,CA:FALSE"}, {NID_subject_alt_name, "IP:127.0.0.1"}};
    for (auto [nid, value] : exts) {
        X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
        if (ext) {
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
    }
    X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}

bool WritePem(const std::string& file, X509* cert, EVP_PKEY* key) {
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) return false;
    bool ok = cert ? PEM_write_X509(f, cert) : PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
    return ok;
}

std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(gen() & 0xFF);
    // Never a zip signature at the start.
    s[0] = 'X';
    return s;
}

}  // namespace

// ---- server --------------------------------------------------------------

struct FakeTaxServer::Impl {
    bool https = false;
    std::filesystem::path dir;
    std::string caFile;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> timeoutDelayMs{3000};
    std::atomic<int> answerDelayMs{0};

    mutable std::mutex m;
    std::vector<Request> requests;
    std::map<std::string, std::deque<FormAnswer>> formQueue;
    std::map<std::string, FormAnswer> formStanding;
    std::map<std::string, FakeTaxServer::FormResponder> formResponders;
    std::map<std::string, std::deque<JsonAnswer>> jsonQueue;
    std::map<std::string, JsonAnswer> jsonStanding;
    FakeTaxServer::PackageCipher decipher, encipher;
    std::string cipherType;

    void Sleep(int ms) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!stopping && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    FormAnswer NextForm(const std::string& code, const Request& r) {
        FakeTaxServer::FormResponder responder;
        {
            std::lock_guard l(m);
            auto& q = formQueue[code];
            if (!q.empty()) {
                FormAnswer a = std::move(q.front());
                q.pop_front();
                return a;
            }
            auto f = formResponders.find(code);
            if (f != formResponders.end()) responder = f->second;
        }
        if (responder) return responder(r);
        std::lock_guard l(m);
        auto it = formStanding.find(code);
        return it != formStanding.end() ? it->second : FormAnswer{};
    }

    JsonAnswer NextJson(const std::string& path) {
        std::lock_guard l(m);
        auto& q = jsonQueue[path];
        if (!q.empty()) {
            JsonAnswer a = std::move(q.front());
            q.pop_front();
            return a;
        }
        auto it = jsonStanding.find(path);
        if (it != jsonStanding.end()) return it->second;
        return JsonAnswer{Fault::None, R"({"type":"SUCCESS","errorCode":"","errorMessage":"","reason":"","data":{}})"};
    }

    // Answers that never complete: a time-out, a 500, a dropped connection.
    bool ApplyTransportFault(Fault f, httplib::Response& res) {
        switch (f) {
        case Fault::Timeout:
            Sleep(timeoutDelayMs);
            res.status = 504;
            res.set_content("late", "text/plain");
            return true;
        case Fault::Status500:
            res.status = 500;
            res.set_content("Internal Server Error", "text/plain");
            return true;
        case Fault::DropConnection:
            res.set_content_provider(
                100000, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
                    if (offset > 0) return false;
                    std::string part(1000, 'x');
                    sink.write(part.data(), part.size());
                    return false;  // abandons the answer: the connection is closed
                });
            return true;
        default:
            return false;
        }
    }

    void HandleForm(Request r, httplib::Response& res) {
        std::string code = r.Field("ACTION_CODE");
        {
            std::lock_guard l(m);
            requests.push_back(r);
        }
        FormAnswer a = NextForm(code, r);
        Sleep(answerDelayMs);
        if (ApplyTransportFault(a.fault, res)) return;
        std::map<std::string, std::string> head = a.head;
        auto put = [&](const char* k, const std::string& v) {
            if (!head.count(k)) head[k] = v;
        };
        FakeTaxServer::PackageCipher encipherAnswer;
        std::string answerType;
        {
            std::lock_guard l(m);
            if (r.Field("IS_CRYPT") == "1" && a.hasBody && !head.count("IS_CRYPT")) {
                encipherAnswer = encipher;
                answerType = cipherType;
            }
        }
        if (encipherAnswer) put("SJJMFS", answerType);
        put("HAS_BODY", a.hasBody ? "1" : "0");
        put("IS_CRYPT", encipherAnswer ? "1" : "0");
        put("IS_COMPRESS", "1");
        put("ACTION_CODE", code);
        put("SENDER", r.Field("SENDER"));
        put("ZIPFILENAME", "Response_" + code + ".zip");
        std::string package;
        if (a.hasBody) {
            if (!a.rawPackage.empty()) {
                package = a.rawPackage;
            } else {
                std::vector<ZipEntry> entries = a.files;
                if (a.withHeadFile) {
                    std::string xml = a.headXml;
                    if (xml.empty())
                        xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SB_HEAD><GGCW><GGCWDM>" + a.ggcwdm +
                              "</GGCWDM><GGCWXX>" + a.ggcwxx + "</GGCWXX></GGCW></SB_HEAD>";
                    entries.push_back({"SB_HEAD.xml", xml});
                }
                package = MakeZip(entries);
            }
            if (encipherAnswer) {
                std::string sealed;
                if (encipherAnswer(package, sealed)) package = sealed;
            }
            if (a.fault == Fault::GarbledZip) package = RandomBytes(std::max<size_t>(package.size(), 64), 7);
            if (a.fault == Fault::TruncatedZip) package = package.substr(0, package.size() / 2);
        }
        const std::string boundary = "----FakeTaxServerAnswer7MA4YWxkTrZu0gW";
        std::string body;
        for (const auto& [k, v] : head)
            body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + k + "\"\r\n\r\n" + v + "\r\n";
        if (a.hasBody)
            body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"DATA\"; filename=\"" +
                    head["ZIPFILENAME"] + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + package + "\r\n";
        body += "--" + boundary + "--\r\n";
        res.set_content(body, ("multipart/form-data; boundary=" + boundary).c_str());
    }

    void HandleJson(Request r, httplib::Response& res) {
        std::string path = r.path;
        {
            std::lock_guard l(m);
            requests.push_back(r);
        }
        JsonAnswer a = NextJson(path);
        Sleep(answerDelayMs);
        if (ApplyTransportFault(a.fault, res)) return;
        if (a.fault == Fault::GarbledZip || a.fault == Fault::TruncatedZip) {
            std::string bad = a.body.empty() ? std::string("<html>not json</html>") : a.body.substr(0, a.body.size() / 2);
            res.set_content(bad, "application/json");
            return;
        }
        res.set_content(a.body, "application/json;charset=UTF-8");
    }

    void Handle(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        Request r;
        r.path = req.path;
        r.method = req.method;
        for (const auto& [k, v] : req.headers) r.headers.emplace_back(k, v);
        if (req.is_multipart_form_data()) {
            std::vector<httplib::MultipartFormData> parts;
            reader(
                [&](const httplib::MultipartFormData& part) {
                    parts.push_back(part);
                    return true;
                },
                [&](const char* data, size_t n) {
                    parts.back().content.append(data, n);
                    return true;
                });
            for (const auto& p : parts) {
                r.partNames.push_back(p.name);
                if (p.filename.empty()) {
                    r.fields.emplace_back(p.name, p.content);
                } else if (p.name == "DATA") {
                    r.hasData = true;
                    r.data = p.content;
                }
            }
            if (r.hasData) {
                FakeTaxServer::PackageCipher opener;
                {
                    std::lock_guard l(m);
                    if (r.Field("IS_CRYPT") == "1") opener = decipher;
                }
                std::string plain;
                if (opener) {
                    r.encipheredData = r.data;
                    if (opener(r.encipheredData, plain)) r.data = plain;
                    else r.data.clear();
                }
                ReadZip(r.data, r.entries);
            }
            HandleForm(std::move(r), res);
        } else {
            reader([&](const char* data, size_t n) {
                r.body.append(data, n);
                return true;
            });
            HandleJson(std::move(r), res);
        }
    }
};

FakeTaxServer::FakeTaxServer(bool https, bool untrustedCert) : d(std::make_unique<Impl>()) {
    d->https = https;
    if (https) {
        d->dir = std::filesystem::temp_directory_path() /
                 ("fake_tax_server_" + std::to_string(::getpid()) + "_" +
                  std::to_string(reinterpret_cast<uintptr_t>(this)));
        std::filesystem::create_directories(d->dir);
        std::filesystem::permissions(d->dir, std::filesystem::perms::owner_all);
        EVP_PKEY* caKey = EVP_EC_gen("P-256");
        X509* ca = NewCert(caKey, "Corvane Test CA", nullptr, nullptr, true, 1);
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = untrustedCert ? NewCert(key, "127.0.0.1", nullptr, nullptr, false, 3)
                                   : NewCert(key, "127.0.0.1", ca, caKey, false, 2);
        d->caFile = (d->dir / "ca.pem").string();
        std::string certFile = (d->dir / "server.pem").string();
        std::string keyFile = (d->dir / "server.key").string();
        WritePem(d->caFile, ca, nullptr);
        WritePem(certFile, cert, nullptr);
        WritePem(keyFile, nullptr, key);
        X509_free(ca);
        X509_free(cert);
        EVP_PKEY_free(caKey);
        EVP_PKEY_free(key);
        d->server = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
    } else {
        d->server = std::make_unique<httplib::Server>();
    }
    // The person declaration of 100,000 persons is about 150 MB.
    d->server->set_payload_max_length(512 * 1024 * 1024);
    d->server->set_keep_alive_max_count(1);
    d->server->Post(".*", [this](const httplib::Request& req, httplib::Response& res,
                                 const httplib::ContentReader& reader) { d->Handle(req, res, reader); });
    d->port = d->server->bind_to_any_port("127.0.0.1");
    d->thread = std::thread([this] { d->server->listen_after_bind(); });
    for (int i = 0; i < 2000 && !d->server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeTaxServer::~FakeTaxServer() {
    d->stopping = true;
    d->server->stop();
    if (d->thread.joinable()) d->thread.join();
    if (!d->dir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(d->dir, ec);
    }
}

bool FakeTaxServer::Https() const { return d->https; }
std::string FakeTaxServer::Host() const { return d->https ? "https://127.0.0.1" : "http://127.0.0.1"; }
int FakeTaxServer::Port() const { return d->port; }
std::string FakeTaxServer::Path() const { return std::string(kFormPath).substr(1); }
std::string FakeTaxServer::BaseUrl() const { return Host() + ":" + std::to_string(d->port); }
std::string FakeTaxServer::CAFile() const { return d->caFile; }

void FakeTaxServer::SetAnswer(const std::string& code, FormAnswer a) {
    std::lock_guard l(d->m);
    d->formStanding[code] = std::move(a);
}
void FakeTaxServer::QueueAnswer(const std::string& code, FormAnswer a) {
    std::lock_guard l(d->m);
    d->formQueue[code].push_back(std::move(a));
}
void FakeTaxServer::SetJson(const std::string& path, JsonAnswer a) {
    std::lock_guard l(d->m);
    d->jsonStanding[path] = std::move(a);
}
void FakeTaxServer::QueueJson(const std::string& path, JsonAnswer a) {
    std::lock_guard l(d->m);
    d->jsonQueue[path].push_back(std::move(a));
}
void FakeTaxServer::SetTimeoutDelayMs(int ms) { d->timeoutDelayMs = ms; }
void FakeTaxServer::SetAnswerDelayMs(int ms) { d->answerDelayMs = ms; }
void FakeTaxServer::SetFormResponder(const std::string& code, FormResponder responder) {
    std::lock_guard l(d->m);
    if (responder) d->formResponders[code] = std::move(responder);
    else d->formResponders.erase(code);
}

void FakeTaxServer::SetPackageCipher(PackageCipher decipher, PackageCipher encipher, const std::string& answerType) {
    std::lock_guard l(d->m);
    d->decipher = std::move(decipher);
    d->encipher = std::move(encipher);
    d->cipherType = answerType;
}

std::vector<Request> FakeTaxServer::Requests() const {
    std::lock_guard l(d->m);
    return d->requests;
}
std::vector<Request> FakeTaxServer::FormRequests() const {
    std::lock_guard l(d->m);
    std::vector<Request> out;
    for (const auto& r : d->requests)
        if (!r.partNames.empty()) out.push_back(r);
    return out;
}
std::vector<Request> FakeTaxServer::JsonRequests(const std::string& path) const {
    std::lock_guard l(d->m);
    std::vector<Request> out;
    for (const auto& r : d->requests)
        if (r.partNames.empty() && r.path == path) out.push_back(r);
    return out;
}
void FakeTaxServer::ClearRequests() {
    std::lock_guard l(d->m);
    d->requests.clear();
}

}  // namespace taxfake
