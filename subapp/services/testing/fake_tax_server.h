// A fake acceptance server and JSON service for the tests (127.0.0.1, HTTP
// or HTTPS with a test CA made at start). It records every request as it
// arrived and answers as the test scripts it, faults included.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace taxfake {

// One entry of a zip: its name as stored and its bytes.
struct ZipEntry {
    std::string name;
    std::string data;
};

// A zip holding the entries in order (deflated); empty on failure.
std::string MakeZip(const std::vector<ZipEntry>& entries);
// The entries of a zip in stored order; false when it is no readable zip.
bool ReadZip(const std::string& bytes, std::vector<ZipEntry>& out);
// "unzip -l"-like listing: one line per entry "<size> <name>".
std::string ListZip(const std::vector<ZipEntry>& entries);

// What the server does instead of answering normally.
enum class Fault {
    None,
    Timeout,          // waits TimeoutDelayMs before answering
    Status500,        // HTTP 500 with a short text
    GarbledZip,       // a normal head, the file part random bytes
    TruncatedZip,     // a normal head, the file part a zip cut in half
    DropConnection,   // starts the answer and closes the connection
};

// One answer of the acceptance server.
struct FormAnswer {
    Fault fault = Fault::None;
    // Result of SB_HEAD.xml; with withHeadFile false no head file is sent.
    std::string ggcwdm = "0";
    std::string ggcwxx = "成功";
    bool withHeadFile = true;
    // Replaces the generated SB_HEAD.xml bytes when not empty.
    std::string headXml;
    // Business files beside the head file in the package.
    std::vector<ZipEntry> files;
    // Head fields of the answer; HAS_BODY, IS_CRYPT "0", IS_COMPRESS and
    // ACTION_CODE (the request's) are filled when not given here.
    std::map<std::string, std::string> head;
    // false: HAS_BODY "0" and no file part.
    bool hasBody = true;
    // Replaces the package bytes when not empty (a package of the test's own).
    std::string rawPackage;
};

// One answer of the JSON service.
struct JsonAnswer {
    Fault fault = Fault::None;  // GarbledZip and TruncatedZip send a body that is not JSON
    std::string body;           // the JSON text
};
// {"type":…, "errorCode":…, "errorMessage":…, "reason":…, "data":<dataJson>}
// (dataJson is JSON text; empty gives {}).
std::string JsonEnvelope(const std::string& type, const std::string& errorCode, const std::string& errorMessage,
                         const std::string& reason, const std::string& dataJson);

// The answer of the declared information service (J077): a success whose
// "data" array holds one object per archive, its member "data" the archive's
// Base64 text (an empty list: nothing was declared).
std::string DeclaredInfoAnswer(const std::vector<std::string>& base64Archives);

// A request as the server received it.
struct Request {
    std::string path;
    std::string method;
    std::vector<std::pair<std::string, std::string>> headers;
    // Form posts: the text fields in arrival order; every part's name in
    // order (file parts too); the DATA part's bytes and its entries when it
    // is a zip.
    std::vector<std::pair<std::string, std::string>> fields;
    std::vector<std::string> partNames;
    bool hasData = false;
    std::string data;
    // The DATA part as it arrived, when it came enciphered (IS_CRYPT "1"
    // and a package cipher set); data then holds it deciphered.
    std::string encipheredData;
    std::vector<ZipEntry> entries;
    // JSON posts: the body as sent.
    std::string body;

    std::string Field(const std::string& name) const;   // empty when absent
    bool HasField(const std::string& name) const;
    std::vector<std::string> FieldNames() const;        // text fields, in order
    std::string Header(const std::string& name) const;  // ignoring case
};

class FakeTaxServer {
public:
    // The acceptance server path and the JSON feedback path.
    static constexpr const char* kFormPath = "/sbservice";
    static constexpr const char* kSynfkPath = "/dkdj/service/synfk";

    // https: a fresh test CA and a server certificate for 127.0.0.1 signed
    // by it (CAFile); untrustedCert: a self-signed certificate the CA file
    // does not cover.
    explicit FakeTaxServer(bool https = false, bool untrustedCert = false);
    ~FakeTaxServer();
    FakeTaxServer(const FakeTaxServer&) = delete;
    FakeTaxServer& operator=(const FakeTaxServer&) = delete;

    bool Https() const;
    std::string Host() const;   // "http://127.0.0.1" or "https://127.0.0.1"
    int Port() const;
    std::string Path() const;   // kFormPath without the leading "/"
    std::string BaseUrl() const;  // Host + ":" + port
    std::string CAFile() const;   // PEM of the test CA; empty for http

    // Acceptance server, per action code: queued answers are used first, one
    // per request, then the standing answer, then a plain success.
    void SetAnswer(const std::string& actionCode, FormAnswer answer);
    void QueueAnswer(const std::string& actionCode, FormAnswer answer);
    // JSON service, per request path (the JSONUrl or kSynfkPath): the same rules,
    // the default being {"type":"SUCCESS","errorCode":"","data":{}}.
    void SetJson(const std::string& path, JsonAnswer answer);
    void QueueJson(const std::string& path, JsonAnswer answer);
    void SetTimeoutDelayMs(int ms);
    // Every answer (form or JSON) is sent this long after the request was
    // taken and its answer made: a slow server.
    void SetAnswerDelayMs(int ms);
    // A stateful answerer of an action code, asked after the queued answers
    // and before the standing one (an empty function removes it). It runs on
    // the server's thread, with the request as recorded.
    using FormResponder = std::function<FormAnswer(const Request&)>;
    void SetFormResponder(const std::string& actionCode, FormResponder responder);
    // Enciphered exchanges: a request with IS_CRYPT "1" has its DATA
    // deciphered before it is read, and the answer's package is enciphered
    // (head IS_CRYPT "1" and SJJMFS answerType). Empty functions: packages
    // travel as they are.
    using PackageCipher = std::function<bool(const std::string& in, std::string& out)>;
    void SetPackageCipher(PackageCipher decipher, PackageCipher encipher, const std::string& answerType);

    std::vector<Request> Requests() const;          // all, in arrival order
    std::vector<Request> FormRequests() const;      // to kFormPath
    std::vector<Request> JsonRequests(const std::string& path) const;
    void ClearRequests();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace taxfake
