// TNetManagerSxfw: JSON posts to the tax-risk platform. Its server is not the
// portal's but the one the sub-application's communication file names; the
// file is read again before every post, so an edited file takes effect at
// the next one.
#include <pugixml.hpp>

#include <nlohmann/json.hpp>

#include <climits>
#include <cstdint>
#include <stdexcept>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/globevault/net_manager.h"
#include "subapp/services/svcbase/host_accessors.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {

// Configures the tax-risk platform's HTTP client from the communication file, sends a record's
// JSON text with it and sorts the answer into success or failure. A post runs from HttpPost
// through SendSxfwRequest, which calls TestConnection (and through it SetSxfwNetParam) before
// BuildSxfwRequest fills body_ and the client sends it. The methods share body_, error_ and the
// one client that Client() fetches, so the server address must be set before the post URL is
// built. Int results are 0 for success, and exceptions caught on the way become -1 with the text
// recorded through Fail.
const svcbase::PropList& TNetManagerSxfw::StaticProps() { return Inherited::StaticProps(); }

namespace {

// A decimal integer of the communication file; anything else raises.
int SxfwFileInteger(const std::string& text) {
    int64_t n = 0;
    // The value is parsed as 64 bits first so that the range test can see an overflow:
    // "2147483648" parses, but is one above INT32_MAX and raises instead of wrapping when it is
    // narrowed.
    if (!winsys::TryStrToInt64(winsys::Trim(text), n) || n < INT32_MIN || n > INT32_MAX)
        throw std::runtime_error("'" + text + "' is not a valid integer value");
    return static_cast<int>(n);
}

// The text of a direct child of the root; a missing element raises.
std::string SxfwFileElement(const pugi::xml_node& root, const char* name) {
    auto node = root.child(name);
    if (!node) throw std::runtime_error(std::string("没有节点") + name);
    return node.text().get();
}

// A member of the platform's answer as text: strings as they are, null and
// absent as empty, other values in their JSON form.
std::string SxfwAnswerText(const nlohmann::json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    // A numeric code such as 500 comes back as "500" and true as "true", so the caller can compare
    // and store texts whichever JSON type the platform chose.
    return it->dump();
}

}  // namespace

std::string TNetManagerSxfw::CommunicationFile(const std::string& subAppPath) {
    std::string p = subAppPath;
    // The separator is added only when it is missing: "/opt/app" and "/opt/app/" both give
    // "/opt/app/AppComs/Net/SxfwCommunication.ncc". An empty path stays empty, which makes the
    // result a relative path.
    if (!p.empty() && p.back() != '/' && p.back() != '\\') p += '/';
    return p + "AppComs/Net/SxfwCommunication.ncc";
}

svc::Ref<svc::IHttpClient> TNetManagerSxfw::Client() { return globalvars::GetHttpClientSxfw(); }

// Nothing is returned or raised for a bad file: the reason is logged and the client is left
// without a server. Callers learn of it from the connection test or the post that follows.
void TNetManagerSxfw::SetSxfwNetParam() {
    svcbase::MethodTrace trace("TNetManagerSXFW.SetNetParam");
    // A file that cannot be used leaves no server at all: the post fails
    // instead of going where an earlier file pointed.
    auto clearServer = [this] {
        auto client = Client();
        client->SetUseTLS(false);
        client->SetServer(0, "", 0, 0, 0, 0);
    };
    try {
        std::string file = winsys::ToNativePath(CommunicationFile(SubAppPath()));
        if (!winsys::FileExists(file)) {
            svcbase::LogMessage("[TNetManagerSXFW.SetNetParam] 税险服务网络配置文件不存在！");
            clearServer();
            return;
        }
        pugi::xml_document doc;
        doc.load_file(file.c_str());
        auto root = doc.document_element();
        if (!root) {
            svcbase::LogMessage("[TNetManagerSXFW.SetNetParam] 解析税险服务网络配置文件失败！");
            clearServer();
            return;
        }
        std::string serverIp = SxfwFileElement(root, "SERVERIP");
        std::string portText = SxfwFileElement(root, "PORT");
        std::string timeoutText = SxfwFileElement(root, "TIMEOUT");
        // Both numbers are converted before the client is touched, so a bad PORT or TIMEOUT raises
        // while no part of the new settings has been applied.
        int timeout = SxfwFileInteger(timeoutText);
        int port = SxfwFileInteger(portText);
        auto client = Client();
        std::string host = winsys::Trim(serverIp);
        // Any letter case of "https" asks for TLS.
        bool tls = winsys::StartsText("https", host);
        // TLS is set on each pass, also to false, because the client is kept between posts and
        // would otherwise hold the choice made for an earlier address.
        client->SetUseTLS(tls);
        if (tls) client->SetTLSMode(2);
        client->SetServer(0, host + ":" + portText, port, timeout, 0, 0);
        ApplyClientSettings();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TNetManagerSXFW.SetNetParam]") + e.what());
        clearServer();
    }
}

int TNetManagerSxfw::Init(const std::string&) {
    svcbase::MethodTrace trace("TNetManagerSxfw.Init");
    try {
        Prepare();
        SetSxfwNetParam();
        auto client = Client();
        if (!client->Initialize(0)) return -1;
        // The text stays empty when there is no factory or no shared values. Only the exact text
        // "FALSE" turns deletion off, so an empty value or "false" leaves it on.
        std::string del;
        if (auto factory = svcbase::GetServiceFactory())
            if (auto values = factory->GetSharedValues()) del = values->Value("DeleteNetFile");
        client->SetDeleteNetFiles(del != "FALSE");
        return 0;
    } catch (const std::exception& e) {
        Fail(-1, std::string("[TNetManagerSxfw.Init]") + e.what());
        return -1;
    }
}

// Reloads the server settings and then tries them, which is how a post comes to use the current
// file. The result is the client's last error code, where SendSxfwRequest takes 0 as connected; an
// exception gives -1.
int TNetManagerSxfw::TestConnection() {
    svcbase::MethodTrace trace("TNetManagerSxfw.TestConnection");
    try {
        SetSxfwNetParam();
        auto client = Client();
        client->TestConnection();
        return client->GetLastErrorCode();
    } catch (const std::exception& e) {
        Fail(-1, std::string("[TNetManagerSxfw.TestConnection]") + e.what());
        return -1;
    }
}

// Puts the request text into body_, which SendSxfwRequest posts afterwards, and logs what
// identifies the request. It must succeed before the post, or body_ could still hold the text of
// an earlier one.
int TNetManagerSxfw::BuildSxfwRequest(svc::INetInfo* info) {
    svcbase::MethodTrace trace("TNetManagerSxfw.BuildHttpRequest");
    try {
        auto h = info->GetHead();
        // Texts are UTF-8 inside already: the body is the text's bytes.
        body_ = info->GetRequestText();
        svcbase::LogMessage("请求ID：" + h->GetACTION_CODE());
        svcbase::LogMessage("JSon请求URL：" + h->GetJSONUrl());
        svcbase::LogMessage("扣缴义务人编码：" + globalvars::GetGlobalVars()->GetKjywrInfo()->GetKJYWRBM());
        return 0;
    } catch (const std::exception& e) {
        Fail(-1, std::string("[TNetManagerSxfw.BuildHttpRequest]") + e.what());
        return -1;
    }
}

// The checks that need no network come first, so a blank URL or bad JSON is refused without
// contacting the server. Refusals found here and those of the platform carry code 1; a failed post
// or an unreadable answer carries kNetAnswerUnknown.
int TNetManagerSxfw::SendSxfwRequest(svc::INetInfo* info) {
    auto h = info->GetHead();
    if (winsys::Trim(h->GetJSONUrl()).empty()) {
        error_->SetError(1, "JSON请求配置地址为空！");
        return -1;
    }
    {
        // With exceptions switched off, a syntax error gives a discarded value. Valid JSON that is
        // not an object, such as [1,2], is refused too. The parsed value serves only this check;
        // the original text is what gets sent.
        nlohmann::json j = nlohmann::json::parse(info->GetRequestText(), nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            error_->SetError(1, "JSON请求字符串不合法！");
            return -1;
        }
    }
    if (TestConnection() != 0) {
        error_->SetError(1, "连接税险服务器失败！");
        return -1;
    }
    svcbase::LogMessage("连接税险服务器成功...");
    if (BuildSxfwRequest(info) != 0) return -1;
    auto client = Client();
    client->SetLogPath(SubAppPath() + "Logs/NetworkInteraction/" + IncomeMonth() + "/" + h->GetACTION_CODE() + "/");
    // The folder depends on the month and the action code, so it may not exist yet and is made
    // before the post.
    winsys::ForcePrivateDirectories(winsys::ToNativePath(client->GetLogPath()));
    // The values the platform expects beside the body, replaced each time.
    if (auto factory = svcbase::GetServiceFactory()) {
        if (auto values = factory->GetSharedValues()) {
            auto k = globalvars::GetGlobalVars()->GetKjywrInfo();
            const std::pair<const char*, std::string> shared[] = {{"sfpz", h->GetSFPZ()},
                                                                  {"qydjxh", k->GetDJXH()},
                                                                  {"nsrsbh", k->GetSWDJZH()},
                                                                  {"nsrmc", k->GetKJYWRMC()},
                                                                  {"zgswjg", k->GetZGSWJG()}};
            for (const auto& [name, value] : shared) {
                values->Remove(name);
                values->Add(name, value);
            }
        }
    }
    // The server part is read from the client only now, after TestConnection has loaded the
    // current file into it.
    std::string url = client->GetServerUrl() + winsys::Trim(h->GetJSONUrl());
    std::string answer;
    if (!client->PostStream(url, body_, answer)) {
        error_->SetError(svc::kNetAnswerUnknown, "系统异常，请稍后再试！");
        svcbase::LogMessage("POST请求失败:" + url);
        return -1;
    }
    nlohmann::json j = nlohmann::json::parse(answer, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error_->SetError(svc::kNetAnswerUnknown, "税险系统返回信息有误。");
        svcbase::LogMessage("税险系统返回信息有误:" + answer);
        return -1;
    }
    // The answer is stored before its type is looked at, so the caller can read the full text of a
    // refusal as well.
    info->SetResponseText(answer);
    // An answer without a "type" member gives an empty text here and so counts as a refusal. The
    // details go to the record, and the message also goes to error_.
    if (SxfwAnswerText(j, "type") != "SUCCESS") {
        std::string content = SxfwAnswerText(j, "content");
        info->SetErrorCode(SxfwAnswerText(j, "code"));
        info->SetErrorMessage(content);
        info->SetReason(SxfwAnswerText(j, "cause"));
        error_->SetError(1, content);
        return -1;
    }
    return 0;
}

// The entry point for callers: it turns a missing record and exceptions from the steps below into
// -1, so std::exception errors do not leave it.
int TNetManagerSxfw::HttpPost(svc::INetInfo* info) {
    svcbase::MethodTrace trace("TNetManagerSxfw.HttpPost");
    try {
        Prepare();
        if (!info) {
            Fail(-1, "[TNetManagerSxfw.HttpPost]没有交换记录");
            return -1;
        }
        return SendSxfwRequest(info);
    } catch (const std::exception& e) {
        Fail(-1, std::string("[TNetManagerSxfw.HttpPost]") + e.what());
        return -1;
    }
}

}  // namespace globevault
