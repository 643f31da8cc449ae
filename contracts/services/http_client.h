// IHttpClient: the HTTP client of the hosting side, one instance per server
// kind, with its multipart form encoder and its answer object. Requests to
// an "https" address (any letter case) go over verified TLS.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contracts/services/interface.h"

namespace svc {

// The body of a multipart form post: text fields and file parts in the
// order they are added.
class IMultiPartFormDataEncoder : public virtual IInterface {
public:
    static constexpr const char* kIID = "{4F7A2C91-3B6E-4D08-A5E1-92C0D7B8163F}";
    virtual void Clear() = 0;
    virtual void AddFormField(const std::string& name, const std::string& value) = 0;
    // The file's bytes under the part name; false when it cannot be read.
    virtual bool AddFile(const std::string& name, const std::string& path) = 0;
    // Names of the parts, in order (files too).
    virtual std::vector<std::string> GetFieldNames() = 0;
};

// The answer of a form post: its text fields and the body of its file part.
class IGSHttpResponse : public virtual IInterface {
public:
    static constexpr const char* kIID = "{C6D3E804-91A7-4B52-8F0E-2D5B6A17C9E4}";
    virtual void Clear() = 0;
    // Empty when the answer has no such field.
    virtual std::string GetFieldValue(const std::string& name) = 0;
    virtual bool HasBody() = 0;
    // Writes the file part's bytes; false when there is none or it cannot be written.
    virtual bool SaveBodyToFile(const std::string& path) = 0;
    virtual int GetStatusCode() = 0;
};

class IHttpClient : public virtual IInterface {
public:
    static constexpr const char* kIID = "{B090CDDC-4970-4487-9A80-11BCEC534A97}";
    virtual Ref<IMultiPartFormDataEncoder> NewFormEncoder() = 0;
    virtual Ref<IGSHttpResponse> NewResponse() = 0;
    // flag 0; false when the client cannot work (no TLS library …).
    virtual bool Initialize(int flag) = 0;
    // kind 0; the base URL posts go to, the port, the time-out in seconds.
    virtual void SetServer(int kind, const std::string& baseUrl, int port, int timeout, int reserved1,
                           int reserved2) = 0;
    virtual std::string GetServerUrl() = 0;
    virtual void SetUseTLS(bool on) = 0;
    virtual bool GetUseTLS() = 0;
    virtual void SetTLSMode(int mode) = 0;
    // mode 0 http proxy, 1 socks4, 2 socks5; timeout in seconds.
    virtual void SetProxy(int mode, const std::string& user, int port, int timeout, const std::string& password,
                          const std::string& server) = 0;
    // Sent with every request (the "TaxId=06\r\nVersion=" text the server reads).
    virtual void SetClientInfo(const std::string& info) = 0;
    virtual std::string GetClientInfo() = 0;
    virtual void SetDeleteNetFiles(bool on) = 0;
    virtual bool GetDeleteNetFiles() = 0;
    // The folder the exchange logs go to (secrets masked); empty: none.
    virtual void SetLogPath(const std::string& folder) = 0;
    virtual std::string GetLogPath() = 0;
    virtual std::string GetTransactionTag() = 0;
    virtual void SetTransactionTag(const std::string& tag) = 0;
    // The certificate authorities to trust (PEM file); empty: the system's.
    virtual void SetCAFile(const std::string& path) = 0;
    virtual std::string GetCAFile() = 0;
    // The transfers of the three calls below wait through the program's wait
    // runner (winsys::RunWaiting): a program with a window stays alive
    // meanwhile, and a user's cancel ends them with kCancelled.
    // Tries to reach the server; the outcome is GetLastErrorCode.
    virtual void TestConnection() = 0;
    // 0 after success; otherwise a code of the failure (see the client's
    // error codes: no answer, time-out, TLS, HTTP status).
    virtual int GetLastErrorCode() = 0;
    virtual std::string GetLastErrorText() = 0;
    // Posts the form to the server URL; true when an answer arrived and was
    // read into the answer object.
    virtual bool PostForm(IMultiPartFormDataEncoder* encoder, IGSHttpResponse* response, int flag) = 0;
    // Posts the bytes (UTF-8 JSON) to the URL; true when an answer arrived.
    virtual bool PostStream(const std::string& url, const std::string& body, std::string& answer) = 0;
    // Members of JSON bodies and answers whose values the exchange log masks
    // besides the passwords (a credential under a generic name); kept until
    // set again.
    virtual void SetLogMaskedKeys(const std::vector<std::string>& keys) = 0;
    // The most bytes one answer may hold; a longer answer is refused
    // (kTooLarge) before it is read whole. 0 sets the default.
    virtual void SetMaxAnswerBytes(uint64_t bytes) = 0;
    virtual uint64_t GetMaxAnswerBytes() = 0;
};

// The default of the most one answer of a server may hold, as it arrives
// and unpacked, in MiB: far above any real answer, low enough that a hostile
// one cannot fill the memory or the disk. The installation's setting
// [NetWork] MaxAnswerMB replaces it.
inline constexpr uint64_t kDefaultMaxAnswerMB = 64;
inline constexpr uint64_t kDefaultMaxAnswerBytes = kDefaultMaxAnswerMB << 20;

// Error codes of the host client (GetLastErrorCode).
namespace httperr {
inline constexpr int kConnect = 10061;     // no connection to the server
inline constexpr int kTimeout = 10060;     // no answer in time
inline constexpr int kTLS = 10070;         // TLS failed (certificate not trusted …)
inline constexpr int kBadAnswer = 10080;   // the answer is not a readable form
inline constexpr int kTooLarge = 10081;    // the answer is longer than the client takes
inline constexpr int kCancelled = 10090;   // the user cancelled the exchange
inline constexpr int kHttpStatusBase = 20000;  // + the HTTP status of a refused answer
inline constexpr int kOther = 10099;
}  // namespace httperr

}  // namespace svc
