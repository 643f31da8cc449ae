// The network managers: TNetManager talks to the tax authority's acceptance
// server in its multipart format; TNetManagerJson posts JSON texts to the
// JSON services and polls their feedback; TNetManagerSxfw posts JSON texts
// to the tax-risk platform named by its own communication file.
#pragma once
#include <functional>
#include <string>

#include "contracts/services/http_client.h"
#include "contracts/services/net_manager.h"
#include "subapp/services/svcbase/business_object.h"

namespace globevault {

// What the portal tells the network managers: the acceptance server of a
// sub-application, the proxy and the values the request source is made of.
struct NetServerAddress {
    bool found = false;
    std::string host, path;
    int port = 0;
    int timeout = 0;
};
struct NetProxy {
    bool enabled = false;
    int mode = 0;
    std::string server;
    int port = 0;
    std::string user, password;
};
struct NetPlatformValues {
    std::string runMode, entryMark, frameAppCode, areaCode;
    bool portable = false;
};
struct NetPlatform {
    std::function<NetServerAddress(const std::string& subAppCode)> serverAddress;
    std::function<NetProxy()> proxy;
    std::function<NetPlatformValues()> values;
};
// Replaces the answers (tests); an empty member asks the platform manager.
void SetNetPlatform(NetPlatform platform);

// Registers the makers the hub takes its declaration, JSON and tax-risk
// managers from (done when the module loads).
void RegisterNetManagerParts();

// The request source of a request (the "reqsource" value).
std::string RequestSource(const NetPlatformValues& v);

class TNetManager : public svcbase::TBusinessObject, public virtual svc::INetManager {
    SVC_CLASS(TNetManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::INetManager)

public:
    TNetManager();
    ~TNetManager() override;
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    svc::Ref<svc::IErrorInfo> GetErrorInfo() override { return error_; }
    int Init(const std::string& params) override;
    int HttpPost(svc::INetInfo* netInfo) override;
    int TestConnection() override;
    svc::Ref<svc::INetInfo> NewNetInfo(const std::string& actionCode) override;
    void SetWaitHandler(svc::NetWaitHandler handler) override { wait_ = std::move(handler); }

protected:
    // The client of this manager's server kind.
    virtual svc::Ref<svc::IHttpClient> Client();
    virtual std::string LogClass() const { return "TNetManager"; }
    // Server and proxy set-up; withPath: the base URL carries the path.
    // False when the portal has no acceptance server address (none set yet).
    bool SetNetParam(bool withPath);
    // The portal's proxy, the installation's trusted authorities and the
    // most an answer may hold, the same for every server kind.
    void ApplyClientSettings();
    void InitNetInfo(svc::INetInfo* info, const std::string& actionCode);
    // Prepares the client's shared settings (information text, file flag).
    bool InitClient(const std::string& method);
    // The wait between a submission and its feedback polls; false when the
    // user cancelled it.
    bool Wait(int ms);
    // The month folder of the network logs.
    std::string IncomeMonth();
    std::string SubAppPath();
    void Fail(int code, const std::string& text);
    // Lazy part of the creation: the encoder, the answer object, the work
    // folder, and the purge of old network logs.
    void Prepare();

    svc::Ref<svc::IErrorInfo> error_;
    svc::NetWaitHandler wait_;
    std::string tempPath_;

private:
    int SendRequest(svc::INetInfo* info, int kind);
    int BuildHttpRequest(svc::INetInfo* info, int kind, std::string& packageFile);
    int PhraseHttpRespose(svc::INetInfo* info);
    int PhraseSBHeadFile(svc::INetInfo* info);
    int EncryptPackage(const std::string& plain, const std::string& enciphered);
    void PurgeOldLogs();

    bool prepared_ = false;
    // Whether the last set-up found an acceptance server address.
    bool serverSet_ = true;
    svc::Ref<svc::IMultiPartFormDataEncoder> encoder_;
    svc::Ref<svc::IGSHttpResponse> response_;
};

class TNetManagerJson : public TNetManager {
    SVC_CLASS(TNetManagerJson, TNetManager)

public:
    int Init(const std::string& params) override;
    int HttpPost(svc::INetInfo* netInfo) override;

protected:
    svc::Ref<svc::IHttpClient> Client() override;
    std::string LogClass() const override { return "TNetManagerJson"; }

private:
    int SendRequest(svc::INetInfo* info, int kind);
    int BuildHttpRequest(svc::INetInfo* info, int kind);
    int ParseJsonAnswer(svc::INetInfo* info, const std::string& answer);

    std::string body_;
    // What is sent: the request record's own text, or body_ when it had to
    // be copied; set by BuildHttpRequest for the post that follows it.
    const std::string* bodyText_ = nullptr;
};

// The tax-risk platform's manager: its server comes from the
// sub-application's "AppComs/Net/SxfwCommunication.ncc" (plain XML,
// SERVERIP, PORT, TIMEOUT), read again before every post; it works on the
// hub's third HTTP client. One request per post, no polling.
class TNetManagerSxfw : public TNetManager {
    SVC_CLASS(TNetManagerSxfw, TNetManager)

public:
    int Init(const std::string& params) override;
    int HttpPost(svc::INetInfo* netInfo) override;
    int TestConnection() override;

    // The communication file of the sub-application at subAppPath.
    static std::string CommunicationFile(const std::string& subAppPath);

protected:
    svc::Ref<svc::IHttpClient> Client() override;
    std::string LogClass() const override { return "TNetManagerSxfw"; }

private:
    void SetSxfwNetParam();
    int BuildSxfwRequest(svc::INetInfo* info);
    int SendSxfwRequest(svc::INetInfo* info);

    std::string body_;
};

}  // namespace globevault
