// TNetManager: one exchange with the acceptance server is a multipart form
// post (head fields in a fixed order, the zipped request files as DATA)
// answered by a form whose zip holds the business files and SB_HEAD.xml.
// Asynchronous actions submit first and then poll for the feedback.
#include "subapp/services/globevault/net_manager.h"

#include <pugixml.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/winsys/ini_file.h"
#include "platform/winsys/json_scan.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "platform/winsys/waiting.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/services/net_errors.h"
#include "contracts/services/service_factory.h"
#include "contracts/services/shca_manager.h"
#include "subapp/services/globevault/error_info.h"
#include "subapp/services/globevault/file_keys.h"
#include "subapp/services/globevault/hub_parts.h"
#include "subapp/services/globevault/net_info.h"
#include "subapp/services/globevault/net_package.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/host_accessors.h"
#include "subapp/services/svcbase/json_members.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {

namespace fs = std::filesystem;

const svcbase::PropList& TNetManager::StaticProps() { return Inherited::StaticProps(); }
const svcbase::PropList& TNetManagerJson::StaticProps() { return Inherited::StaticProps(); }

// ---- the portal's answers --------------------------------------------------

namespace {

std::mutex gPlatformMutex;
NetPlatform& Platform() {
    static NetPlatform p;
    return p;
}

NetServerAddress ServerAddress(const std::string& code) {
    std::function<NetServerAddress(const std::string&)> f;
    {
        std::lock_guard l(gPlatformMutex);
        f = Platform().serverAddress;
    }
    if (f) return f(code);
    NetServerAddress a;
    a.found = globalvars::GetPlatformManager()->GetAcceptServerAddress(code, a.host, a.path, a.port, a.timeout);
    if (!a.found) svcbase::LogMessage("[TNetManager.SetNetParam]没有子系统" + code + "的受理服务器地址");
    return a;
}

NetProxy Proxy() {
    std::function<NetProxy()> f;
    {
        std::lock_guard l(gPlatformMutex);
        f = Platform().proxy;
    }
    if (f) return f();
    NetProxy p;
    svc::ProxySettings s;
    if (globalvars::GetPlatformManager()->GetProxySettings(s)) {
        p.enabled = s.enabled;
        p.mode = s.mode;
        p.server = s.server;
        p.port = s.port;
        p.user = s.user;
        p.password = s.password;
    }
    return p;
}

NetPlatformValues Values() {
    std::function<NetPlatformValues()> f;
    {
        std::lock_guard l(gPlatformMutex);
        f = Platform().values;
    }
    if (f) return f();
    NetPlatformValues v;
    try {
        auto pm = globalvars::GetPlatformManager();
        v.runMode = pm->GetRunMode();
        v.entryMark = pm->GetEntryMark();
        v.frameAppCode = pm->GetFrameAppCode();
        v.portable = pm->IsPortableRun();
        v.areaCode = pm->GetCurrentXZQHDM();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TNetManager]") + e.what());
    }
    return v;
}

// 17 digits, year to milliseconds; never the same text twice in a process.
std::string TimeStamp() {
    static std::mutex m;
    static std::string last;
    std::lock_guard l(m);
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &tm);
    long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    char out[40];
    std::snprintf(out, sizeof out, "%s%03lld", buf, ms);
    std::string s = out;
    if (s <= last) {
        // Same millisecond: count on from the last one.
        s = last;
        for (int i = static_cast<int>(s.size()) - 1; i >= 0; --i) {
            if (s[i] < '9') {
                ++s[i];
                break;
            }
            s[i] = '0';
        }
    }
    last = s;
    return s;
}

std::string NowText() { return svcbase::FormatDateTime("yyyy-mm-dd hh:nn:ss", svcbase::Now()); }

std::string WithSlash(std::string f) {
    if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '/';
    return f;
}

std::string Native(const std::string& p) { return winsys::ToNativePath(p); }

void RemoveFile(const std::string& p) {
    if (p.empty()) return;
    std::error_code ec;
    fs::remove(Native(p), ec);
}

svc::Ref<svc::INetFileItems> NewFileItems() {
    return svc::Ref<svc::INetFileItems>(static_cast<svc::INetFileItems*>(new TNetFileItems()));
}
// A month of the declaration period service, read by its property name.
std::string PeriodText(const char* name) {
    auto obj = svc::QueryIntf<svc::IBusinessObject>(globalvars::GetSBInfo());
    return obj ? obj->GetPropTextByName(name) : std::string();
}

// The regional certificate that passed the identity check goes with every
// request; empty (so not sent) where no regional CA manager was made or no
// certificate was checked. Only one already made is asked: making it here
// would read the certificate device on every request.
std::string RegionalCANumber() {
    try {
        auto factory = svcbase::GetServiceFactory();
        if (!factory) return {};
        if (auto shca = svc::QueryIntf<svc::ISHCAManager>(factory->FindService(svc::ISHCAManager::kIID)))
            return shca->GetVerifiedCANumber();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TNetManager.InitNetInfo]") + e.what());
    }
    return {};
}

svc::Ref<svc::IHttpHead> NewHead() { return svc::Ref<svc::IHttpHead>(static_cast<svc::IHttpHead*>(new THttpHead())); }

constexpr const char* kHeadWithoutCode = "局端反馈的头文件不合法，没有处理结果代码！";
constexpr const char* kCancelledExchange = svc::err::kCancelledExchangeText;
constexpr const char* kUnreachableText = "连接税务局受理服务器失败！";
constexpr const char* kCancelledWait = svc::err::kCancelledWaitText;

}  // namespace

void SetNetPlatform(NetPlatform platform) {
    std::lock_guard l(gPlatformMutex);
    Platform() = std::move(platform);
}

std::string RequestSource(const NetPlatformValues& v) {
    if (v.runMode == "13") return "Quellmark.SJXT";
    if (v.entryMark.empty() && v.frameAppCode == "A02") return "Quellmark.TAMLO11";
    if (v.entryMark != "tamlo20" && !v.portable) return "Quellmark";
    if (winsys::SameText(v.runMode, "Tavrin2")) return "Quellmark.XINSB2";
    return "Quellmark.TAMLO20";
}

// ---- TNetManager -------------------------------------------------------------

TNetManager::TNetManager() : error_(NewErrorInfo()) {}

TNetManager::~TNetManager() = default;

svc::Ref<svc::IHttpClient> TNetManager::Client() { return globalvars::GetHttpClient(); }

void TNetManager::Fail(int code, const std::string& text) {
    svcbase::LogMessage(text);
    error_->SetError(code, text);
}

std::string TNetManager::SubAppPath() { return WithSlash(globalvars::GetSubAppInfo()->GetPath()); }

std::string TNetManager::IncomeMonth() {
    try {
        std::string m = PeriodText("SDYF");
        if (!m.empty()) return m;
    } catch (const std::exception& e) {
        svcbase::LogMessage("[" + LogClass() + ".SetLogPath]" + e.what());
    }
    return svcbase::FormatDateTime("yyyymm", svcbase::Now());
}

void TNetManager::Prepare() {
    if (prepared_) return;
    auto client = Client();
    encoder_ = client->NewFormEncoder();
    response_ = client->NewResponse();
    tempPath_ = WithSlash(globalvars::GetSubAppInfo()->GetTempPath());
    prepared_ = true;
    PurgeOldLogs();
}

void TNetManager::PurgeOldLogs() {
    // The folders 6 to 17 months before the withholding month go.
    try {
        auto funcs = globalvars::GetBaseFuncs();
        std::string m = PeriodText("KJYF");
        for (int i = 0; i < 5 && !m.empty(); ++i) m = funcs->GetPriorMonth(m);
        std::string root = SubAppPath() + "Logs/NetworkInteraction/";
        for (int i = 0; i < 12 && !m.empty(); ++i) {
            m = funcs->GetPriorMonth(m);
            if (m.empty()) break;
            std::error_code ec;
            std::string folder = Native(root + m);
            if (fs::is_directory(folder, ec)) fs::remove_all(folder, ec);
        }
    } catch (const std::exception& e) {
        svcbase::LogMessage("[" + LogClass() + ".Create]" + e.what());
    }
}

bool TNetManager::SetNetParam(bool withPath) {
    auto client = Client();
    std::string code = globalvars::GetSubAppInfo()->GetCode();
    NetServerAddress a = ServerAddress(code);
    serverSet_ = a.found;
    if (a.found) {
        std::string host = winsys::Trim(a.host);
        // Any letter case of "https" asks for TLS: "HTTPS://" must not go in clear.
        if (winsys::StartsText("https", host)) {
            client->SetUseTLS(true);
            client->SetTLSMode(2);
        }
        std::string url = host + ":" + std::to_string(a.port);
        if (withPath) url += "/" + winsys::Trim(a.path);
        client->SetServer(0, url, a.port, a.timeout, 0, 0);
    }
    ApplyClientSettings();
    return a.found;
}

void TNetManager::ApplyClientSettings() {
    auto client = Client();
    NetProxy p = Proxy();
    if (p.enabled) client->SetProxy(p.mode, p.user, p.port, 120, p.password, p.server);
    client->SetMaxAnswerBytes(globalvars::AnswerLimitBytes());
    // The authorities to trust, when the installation names its own.
    std::string ca = winsys::IniFile(KeySettingsFile()).ReadString("Network", "CAFile", "");
    if (!ca.empty()) client->SetCAFile(ca);
}

bool TNetManager::InitClient(const std::string& /*method*/) {
    auto client = Client();
    if (!client->Initialize(0)) return false;
    std::string del;
    if (auto factory = svcbase::GetServiceFactory())
        if (auto values = factory->GetSharedValues()) del = values->Value("DeleteNetFile");
    client->SetDeleteNetFiles(del != "FALSE");
    // The acceptance server reads this text as it has always been sent: the format
    // "TaxId=%s\r\nVersion=" filled with the protocol version, so the version stands
    // after "TaxId=" and no company's number goes with it.
    const std::string version = "06";
    client->SetClientInfo("TaxId=" + version + "\r\nVersion=");
    return true;
}

int TNetManager::Init(const std::string&) {
    svcbase::MethodTrace trace("TNetManager.Init");
    try {
        Prepare();
        SetNetParam(true);
        if (!InitClient("TNetManager.Init")) return -1;
        return 0;
    } catch (const std::exception& e) {
        Fail(-1, std::string("[TNetManager.Init]") + e.what());
        return -1;
    }
}

bool TNetManager::Wait(int ms) {
    if (wait_) {
        wait_(ms);
        return true;
    }
    // The shared progress view moves on by one step each whole second; a
    // wait of less than a second has no steps (nothing is divided by zero).
    svc::Ref<svc::IProgressView> view;
    try {
        view = globalvars::GetUIService()->GetProgressView();
    } catch (const std::exception& e) {
        svcbase::DebugLog(std::string("[TNetManager.WaitWithProgress]") + e.what());
    }
    int seconds = ms / 1000;
    int step = view && seconds > 0 ? (view->GetMax() - view->GetPosition()) / seconds : 0;
    long long stepped = 0;
    auto stepTo = [&](long long whole) {
        for (; stepped < whole; ++stepped)
            if (view && view->IsShowing() && view->GetPosition() < view->GetMax())
                view->SetPosition(view->GetPosition() + step);
    };
    // The view belongs to the caller's thread: where the wait runs on a
    // worker, the steps follow at its end.
    const auto caller = std::this_thread::get_id();
    const bool cancelled =
        winsys::RunWaiting("正在等待税务局受理服务器的处理结果，请稍候……", [&](const std::atomic<bool>& cancel) {
            const bool here = std::this_thread::get_id() == caller;
            auto start = std::chrono::steady_clock::now();
            auto end = start + std::chrono::milliseconds(ms > 0 ? ms : 0);
            while (!cancel && std::chrono::steady_clock::now() < end) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                long long whole =
                    std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
                if (here) stepTo(std::min<long long>(whole, seconds));
            }
        });
    if (cancelled) return false;
    stepTo(seconds);
    return true;
}

int TNetManager::TestConnection() {
    svcbase::MethodTrace trace("TNetManager.TestConnection");
    try {
        SetNetParam(true);
        auto client = Client();
        client->TestConnection();
        int code = client->GetLastErrorCode();
        // The failure's cause for the callers that tell the clerk: no address
        // is something the clerk can set, a cancel was the clerk's own.
        if (code == svc::httperr::kCancelled)
            error_->SetError(1, kCancelledExchange);
        else if (code != 0)
            error_->SetError(1, serverSet_ ? kUnreachableText : svc::err::kNoAcceptServerText);
        return code;
    } catch (const std::exception& e) {
        Fail(-1, std::string("[TNetManager.TestConnection]") + e.what());
        return -1;
    }
}

svc::Ref<svc::INetInfo> TNetManager::NewNetInfo(const std::string& actionCode) {
    svcbase::MethodTrace trace("TNetManager.NewNetInfo");
    try {
        auto info = svc::Ref<svc::INetInfo>(static_cast<svc::INetInfo*>(new TNetInfo()));
        InitNetInfo(info.get(), actionCode);
        return info;
    } catch (const std::exception& e) {
        Fail(-1, std::string("[TNetManager.NewNetInfo]") + e.what());
        return {};
    }
}

void TNetManager::InitNetInfo(svc::INetInfo* info, const std::string& code) {
    auto h = info->GetHead();
    try {
        auto funcs = globalvars::GetBaseFuncs();
        std::string ini = SubAppPath() + "Action.ini";
        auto read = [&](const char* key, const char* def) { return funcs->ReadIniString(ini, code, key, def); };
        h->SetHAS_BODY(read("HasBody", "1"));
        h->SetIS_COMPRESS(read("IsCompress", "1"));
        h->SetIS_CRYPT(read("IsCrypt", "1"));
        h->SetACTION_CODE(code);
        // Without a CA manager the certificate type stays empty.
        try {
            h->SetSJJMFS(globalvars::GetGlobalVars()->GetCAManager()->GetCertType());
        } catch (const std::exception& e) {
            svcbase::DebugLog(std::string("[TNetManager.InitNetInfo]") + e.what());
        }
        try {
            auto k = globalvars::GetGlobalVars()->GetKjywrInfo();
            h->SetSENDER(k->GetKJYWRBM());
            std::string xj = k->GetXJHZBZ();
            h->SetXJHZBZ(xj.empty() ? "N" : xj);
            h->SetZZDJXH(k->GetDJXH());
            h->SetDZBSZHH(k->GetDZBSZH());
            h->SetSWJGDM(k->GetZGSWJG());
            h->SetDJXHHZBZ(std::to_string(winsys::StrToIntDef(k->GetPropTextByName("DJXHHZBZ"), 0)));
        } catch (const std::exception& e) {
            svcbase::LogMessage(std::string("[TNetManager.InitNetInfo]") + e.what());
            if (h->GetXJHZBZ().empty()) h->SetXJHZBZ("N");
            if (h->GetDJXHHZBZ().empty()) h->SetDJXHHZBZ("0");
        }
        h->SetCREATE_DATE(NowText());
        auto app = globalvars::GetSubAppInfo();
        h->SetCPBM(app->GetProductCode());
        h->SetVERSION(app->GetVersion());
        h->SetCAXLH(RegionalCANumber());
        h->SetYBFK(read("YBFK", "0"));
        h->SetYBFKSJ(winsys::StrToIntDef(winsys::Trim(read("YBFKSJ", "5")), 5));
        if (h->GetYBFK() == "1") h->SetYBLSH(funcs->CreateUniqueID());
        h->SetYBQQCS(winsys::StrToIntDef(winsys::Trim(read("YBQQCS", "2")), 2));
        h->SetJSONUrl(read("JSONUrl", ""));
        h->SetJSONUrlFK(read("JSONUrlFK", "/dkdj/service/synfk"));
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TNetManager.InitNetInfo]") + e.what());
    }
}

int TNetManager::EncryptPackage(const std::string& plain, const std::string& enciphered) {
    // Packages are enciphered by the CA manager, with its hooks around the work.
    svc::Ref<svc::ICAManager> ca;
    try {
        ca = globalvars::GetGlobalVars()->GetCAManager();
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TNetManager.EncryptPackage]") + e.what());
    }
    if (!ca) {
        Fail(-1, "CA管理对象未提供，无法加密请求报文！");
        return -1;
    }
    if (auto before = ca->GetOnBeforeEncrypt()) before(nullptr);
    std::string message;
    bool ok = ca->Encrypt(plain, enciphered, message);
    // Only a package that was enciphered is announced as such.
    if (ok)
        if (auto after = ca->GetOnAfterEncrypt()) after(nullptr);
    if (ok) return 0;
    Fail(-1, message);
    return -1;
}

int TNetManager::BuildHttpRequest(svc::INetInfo* info, int kind, std::string& packageFile) {
    svcbase::MethodTrace trace("TNetManager.BuildHttpRequest");
    try {
        auto h = info->GetHead();
        auto funcs = globalvars::GetBaseFuncs();
        encoder_->Clear();
        encoder_->AddFormField("HAS_BODY", h->GetHAS_BODY());
        std::string crypt = kind == 2 ? std::string("0") : h->GetIS_CRYPT();
        encoder_->AddFormField("IS_CRYPT", crypt);
        std::string type = winsys::Trim(h->GetSJJMFS());
        if (type == "0006" || type == "0011" || type == "0012" || type == "0016" || type == "0017")
            type = "0004";
        else if (type == "0018" && globalvars::GetPlatformManager()->GetPlatformParam("SFCAYH") == "0")
            type = "0004";
        encoder_->AddFormField("SJJMFS", type);
        const std::pair<const char*, std::string> fixed[] = {
            {"IS_COMPRESS", h->GetIS_COMPRESS()}, {"ACTION_CODE", h->GetACTION_CODE()},
            {"SENDER", h->GetSENDER()},           {"XJHZBZ", h->GetXJHZBZ()},
            {"ZZDJXH", h->GetZZDJXH()},           {"CREATE_DATE", h->GetCREATE_DATE()},
            {"CPBM", h->GetCPBM()},               {"RESERVE", h->GetRESERVE()},
            {"SBMM", h->GetSBMM()},               {"NEWSBMM", h->GetNEWSBMM()},
            {"WYSBH", h->GetWYSBH()},             {"ZYXX", h->GetZYXX()},
            {"RESUME", h->GetRESUME()},           {"RESUME_BEGIN", h->GetRESUME_BEGIN()}};
        for (const auto& [name, value] : fixed) encoder_->AddFormField(name, value);
        const std::pair<const char*, std::string> optional[] = {{"SBPCH", h->GetSBPCH()},
                                                                {"SWJGDM", h->GetSWJGDM()},
                                                                {"DZBSZHH", h->GetDZBSZHH()},
                                                                {"CAXLH", h->GetCAXLH()},
                                                                {"ZFPCH", h->GetZFPCH()}};
        for (const auto& [name, value] : optional)
            if (!value.empty()) encoder_->AddFormField(name, value);
        std::string tag = h->GetTAG();
        if (!tag.empty() && tag.back() != ';') tag += ';';
        if (!funcs->HasParam(tag, "reqsource")) tag += "reqsource=" + RequestSource(Values()) + ";";
        if (!tag.empty()) encoder_->AddFormField("TAG", tag);
        encoder_->AddFormField("DJXHHZBZ", h->GetDJXHHZBZ());
        if (kind == 1) {
            encoder_->AddFormField("YBFK", "N");
            encoder_->AddFormField("YBLSH", h->GetYBLSH());
        } else if (kind == 2) {
            encoder_->AddFormField("YBFK", "Y");
            encoder_->AddFormField("YBLSH", h->GetYBLSH());
        } else {
            // Every request that is not a feedback poll tells the peer it
            // wants its answer at once, also a plain one.
            encoder_->AddFormField("YBFK", "N");
            if (!h->GetYBLSH().empty()) encoder_->AddFormField("YBLSH", h->GetYBLSH());
        }
        encoder_->AddFormField("VERSION", h->GetVERSION());
        if (h->GetHAS_BODY() == "1") {
            auto files = info->GetRequestFiles();
            std::vector<std::string> paths;
            for (int i = 0; i < files->GetCount(); ++i) paths.push_back(Native(files->GetItem(i)->GetFilePath()));
            std::string base = Native(tempPath_) + "Request_" + h->GetACTION_CODE() + "_" + TimeStamp();
            std::string pkg = base + ".dat";
            std::error_code ec;
            fs::create_directories(fs::path(pkg).parent_path(), ec);
            if (h->GetIS_COMPRESS() == "1") {
                std::string why;
                if (!ZipNetFiles(paths, pkg, &why)) {
                    Fail(-1, "系统异常，压缩报文失败！");
                    svcbase::LogMessage("[TNetManager.BuildHttpRequest]" + why);
                    return -1;
                }
            } else {
                if (paths.size() != 1) {
                    Fail(-1, "系统异常，请求报文必须进行压缩！");
                    return -1;
                }
                fs::copy_file(paths.front(), pkg, fs::copy_options::overwrite_existing, ec);
                if (ec) {
                    Fail(-1, "系统异常，压缩报文失败！");
                    return -1;
                }
            }
            packageFile = pkg;
            if (crypt == "1") {
                auto client = Client();
                // The client's own tag comes back however the encryption ends.
                struct TagBack {
                    svc::Ref<svc::IHttpClient> client;
                    std::string saved;
                    ~TagBack() { client->SetTransactionTag(saved); }
                } tagBack{client, client->GetTransactionTag()};
                client->SetTransactionTag(funcs->CreateUniqueID());
                int r = EncryptPackage(pkg, base + "_Encrpt.dat");
                if (r != 0) return -1;
                RemoveFile(pkg);
                packageFile = base + "_Encrpt.dat";
            }
            if (!encoder_->AddFile("DATA", packageFile)) {
                Fail(-1, "系统异常，压缩报文失败！");
                return -1;
            }
        }
        encoder_->AddFormField("ZIPFILENAME", h->GetZIPFILENAME());
        return 0;
    } catch (const std::exception& e) {
        Fail(-1, std::string("[TNetManager.BuildHttpRequest]") + e.what());
        return -1;
    }
}

int TNetManager::PhraseHttpRespose(svc::INetInfo* info) {
    svcbase::MethodTrace trace("TNetManager.PhraseHttpRespose");
    std::string saved, plain, folder;
    // The saved answer and its deciphered copy go once the answer is read or
    // has failed; the unpacked files go with the answer's file list, or at
    // once when the answer failed. "DeleteNetFile" "FALSE" keeps them all.
    bool unpackedKept = false;
    struct Sweep {
        TNetManager* self;
        std::string &saved, &plain, &folder;
        bool& kept;
        ~Sweep() {
            if (!self->Client()->GetDeleteNetFiles()) return;
            std::error_code ec;
            for (const std::string* f : {&saved, &plain})
                if (!f->empty()) fs::remove(*f, ec);
            if (!kept && !folder.empty()) fs::remove_all(folder, ec);
        }
    } sweep{this, saved, plain, folder, unpackedKept};
    try {
        auto rh = info->GetResponseHead();
        rh->SetHAS_BODY(response_->GetFieldValue("HAS_BODY"));
        rh->SetIS_CRYPT(response_->GetFieldValue("IS_CRYPT"));
        rh->SetSJJMFS(winsys::Trim(response_->GetFieldValue("SJJMFS")));
        rh->SetIS_COMPRESS(response_->GetFieldValue("IS_COMPRESS"));
        rh->SetACTION_CODE(response_->GetFieldValue("ACTION_CODE"));
        rh->SetSENDER(response_->GetFieldValue("SENDER"));
        rh->SetXJHZBZ(response_->GetFieldValue("XJHZBZ"));
        rh->SetZZDJXH(response_->GetFieldValue("ZZDJXH"));
        rh->SetCREATE_DATE(response_->GetFieldValue("CREATE_DATE"));
        rh->SetCPBM(response_->GetFieldValue("CPBM"));
        rh->SetDATA(response_->GetFieldValue("DATA"));
        rh->SetZIPFILENAME(response_->GetFieldValue("ZIPFILENAME"));
        rh->SetRESERVE(response_->GetFieldValue("RESERVE"));
        rh->SetSBMM(response_->GetFieldValue("SBMM"));
        rh->SetNEWSBMM(response_->GetFieldValue("NEWSBMM"));
        rh->SetWYSBH(response_->GetFieldValue("WYSBH"));
        rh->SetZYXX(response_->GetFieldValue("ZYXX"));
        rh->SetRESUME(response_->GetFieldValue("RESUME"));
        rh->SetRESUME_BEGIN(response_->GetFieldValue("RESUME_BEGIN"));
        if (rh->GetHAS_BODY() != "1") return 0;
        // Named after the request: the answer's own code is the peer's text.
        std::string code = info->GetHead()->GetACTION_CODE();
        saved = Native(tempPath_) + "Response_" + code + "_" + TimeStamp() + ".dat";
        std::error_code ec;
        fs::create_directories(fs::path(saved).parent_path(), ec);
        if (!response_->SaveBodyToFile(saved)) {
            Fail(-1, "系统异常，保存局端反馈报文失败！");
            return -1;
        }
        std::string package = saved;
        if (rh->GetIS_CRYPT() == "1") {
            svc::Ref<svc::ICAManager> ca;
            try {
                ca = globalvars::GetGlobalVars()->GetCAManager();
            } catch (const std::exception& e) {
                svcbase::LogMessage(std::string("[TNetManager.PhraseHttpRespose]") + e.what());
            }
            std::string message;
            plain = saved.substr(0, saved.size() - 4) + "_Decrpt.dat";
            if (!ca || !ca->Dncrypt(rh->GetSJJMFS(), saved, message, plain)) {
                Fail(-1, ca ? message : std::string("CA管理对象未提供，无法解密局端反馈报文！"));
                return -1;
            }
            package = plain;
        }
        if (rh->GetIS_COMPRESS() == "1") {
            // The package's own folder, named like the saved answer.
            folder = saved.substr(0, saved.size() - 4);
            std::vector<std::pair<std::string, std::string>> files;
            std::string why;
            if (!UnzipNetPackage(package, folder, files, &why, Client()->GetMaxAnswerBytes())) {
                svcbase::LogMessage("[TNetManager.PhraseHttpRespose]" + why);
                Fail(-1, "系统异常，解压缩失败！");
                return -1;
            }
            auto list = info->GetResponseFiles();
            for (const auto& [name, path] : files) {
                auto item = list->NewItem();
                item->SetFileName(name);
                item->SetFilePath(path);
                list->Add(item.get());
            }
            // A list of someone else's making cannot take the folder along.
            if (auto* own = dynamic_cast<TNetFileItems*>(list.get()); own && Client()->GetDeleteNetFiles())
                own->OwnFolder(folder);
            unpackedKept = true;
        }
        if (code == "6032") rh->SetZYXX(FileMD5Hex(package));
        return 0;
    } catch (const std::exception& e) {
        Fail(-1, std::string("[TNetManager.PhraseHttpRespose]") + e.what());
        return -1;
    }
}

int TNetManager::PhraseSBHeadFile(svc::INetInfo* info) {
    svcbase::MethodTrace trace("TNetManager.PhraseSBHeadFile");
    try {
        auto list = info->GetResponseFiles();
        svc::Ref<svc::INetFileItem> head;
        for (int i = 0; i < list->GetCount() && !head; ++i)
            if (list->GetItem(i)->GetFileName() == "SB_HEAD.xml") head = list->GetItem(i);
        if (!head) {
            svcbase::LogMessage("[局端反馈文件中没有反馈头文件！]");
            // A declaration without its head file is not known to be
            // accepted: a failure, with the hint to fetch the feedback.
            if (info->GetHead()->GetACTION_CODE() == "6012")
                error_->SetError(1, "当前网络不稳定，请检查网络后，点击【获取反馈】按钮，获取申报结果。");
            else
                error_->SetError(1, "当前网络不稳定，请检查网络并稍后重试。");
            return -1;
        }
        pugi::xml_document doc;
        if (!doc.load_file(Native(head->GetFilePath()).c_str(), pugi::parse_default | pugi::parse_declaration) || !doc.document_element()) {
            error_->SetError(1, "局端反馈的头文件不合法，不是合法的XML文件！");
            return -1;
        }
        // A head file written in GBK carries its message in GBK bytes.
        bool gbk = false;
        if (auto first = doc.first_child(); first.type() == pugi::node_declaration) {
            std::string enc = winsys::AsciiUpper(first.attribute("encoding").value());
            gbk = enc == "GBK" || enc == "GB2312" || enc == "GB18030";
        }
        // Only a result code says what the server did with the request: a
        // head without one (no GGCW, an empty GGCWDM) is no acceptance, the
        // request's outcome stays unknown.
        auto ggcw = doc.document_element().child("GGCW");
        if (!ggcw) {
            error_->SetError(1, kHeadWithoutCode);
            return -1;
        }
        auto dm = ggcw.child("GGCWDM");
        auto xx = ggcw.child("GGCWXX");
        if (!dm || !xx) {
            error_->SetError(1, "局端反馈的头文件不合法， 没有错误提示信息！");
            return -1;
        }
        std::string code = winsys::Trim(dm.text().get());
        if (code.empty()) {
            error_->SetError(1, kHeadWithoutCode);
            return -1;
        }
        std::string msg = xx.text().get();
        if (gbk) msg = winsys::GbkToUtf8(msg);
        error_->SetError(1, "局端服务器处理结果如下：\r\n[" + code + "]" + msg);
        list->Remove(head.get());
        int64_t n = 0;
        if (!winsys::TryStrToInt64(code, n)) throw std::runtime_error("'" + code + "' is not a valid integer value");
        return static_cast<int>(n);
    } catch (const std::exception& e) {
        Fail(-1, std::string("[TNetManager.PhraseSBHeadFile]") + e.what());
        return -1;
    }
}

int TNetManager::SendRequest(svc::INetInfo* info, int kind) {
    // Nothing of an earlier answer stays on the record.
    info->SetResponseHead(NewHead().get());
    info->SetResponseFiles(NewFileItems().get());
    std::string package;
    if (BuildHttpRequest(info, kind, package) != 0) {
        RemoveFile(package);
        return -1;
    }
    auto h = info->GetHead();
    svcbase::LogMessage("请求/响应码（ACTION_CODE）：" + h->GetACTION_CODE());
    svcbase::LogMessage("扣缴义务人编码（SENDER ACTION_CODE）：" + h->GetSENDER());
    response_->Clear();
    auto client = Client();
    std::string logPath = SubAppPath() + "Logs/NetworkInteraction/" + IncomeMonth() + "/" + h->GetSENDER() + "/" +
                          h->GetACTION_CODE() + "/";
    client->SetLogPath(logPath);
    winsys::ForcePrivateDirectories(Native(client->GetLogPath()));
    auto start = std::chrono::steady_clock::now();
    bool posted = client->PostForm(encoder_.get(), response_.get(), 0);
    RemoveFile(package);
    if (!posted) {
        int code = client->GetLastErrorCode();
        if (code == svc::httperr::kCancelled) {
            error_->SetError(1, kCancelledExchange);
            return code;
        }
        if (code == 0 || code == -1) code = svc::httperr::kOther;
        error_->SetError(1, "与税务局受理服务器通信失败，请检查网络后重试。[" + std::to_string(code) + "]" +
                                client->GetLastErrorText());
        return code;
    }
    if (h->GetACTION_CODE() == "6012") {
        NetPlatformValues v = Values();
        if (v.areaCode.rfind("11", 0) == 0 || v.areaCode.rfind("31", 0) == 0) {
            long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                 start).count();
            std::string count = "0";
            try {
                count = globalvars::GetSubAppInfo()->ReadUserConfig("XNCJ", "KJBGBCount", "0");
            } catch (const std::exception&) {
            }
            // The count is a configured text: the library quotes it.
            nlohmann::ordered_json record = {{"Type", "sendTime"}, {"ReportName", "扣缴报告表"}, {"Ret", "成功"},
                                             {"Count", count}, {"Time", ms}};
            if (auto rdcj = svcbase::GetRDCJManager())
                rdcj->Record("sendTime", record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), 0);
        }
    }
    svcbase::LogMessage("POST数据成功");
    if (PhraseHttpRespose(info) != 0) {
        info->SetResponseHead(NewHead().get());
        info->SetResponseFiles(NewFileItems().get());
        return -1;
    }
    return PhraseSBHeadFile(info);
}

int TNetManager::HttpPost(svc::INetInfo* info) {
    svcbase::MethodTrace trace("TNetManager.HttpPost");
    try {
        Prepare();
        if (!info) {
            Fail(-1, "[TNetManager.HttpPost]没有交换记录");
            return -1;
        }
        // The second manager may post before any Init of the shared client.
        if (Client()->GetClientInfo().empty() && !InitClient("TNetManager.HttpPost")) {
            error_->SetError(1, "连接税务局受理服务器失败！");
            return -1;
        }
        // The connection test reads the address; without one nothing goes out.
        const int c = TestConnection();
        if (c != 0 || !serverSet_) {
            if (c == 0) error_->SetError(1, svc::err::kNoAcceptServerText);
            return -1;
        }
        svcbase::LogMessage("连税局网站成功...");
        auto h = info->GetHead();
        std::string ybfk = h->GetYBFK();
        if (ybfk == "1") {
            int r = SendRequest(info, 1);
            if (r == -1) return -1;
            if (r == 8001 || r == 9001 || r == 9002 || r == 9999) {
                svcbase::LogMessage("[TNetManager.HttpPost]第一次请求反馈错误：" + std::to_string(r));
                return r;
            }
            for (int i = 1; i < h->GetYBQQCS(); ++i) {
                if (!Wait(h->GetYBFKSJ() * 1000)) {
                    error_->SetError(1, kCancelledWait);
                    return -1;
                }
                r = SendRequest(info, 2);
                if (r == 0) break;
            }
            return r;
        }
        if (ybfk == "2") return SendRequest(info, 1);
        if (ybfk == "3") return SendRequest(info, 2);
        return SendRequest(info, 0);
    } catch (const std::exception& e) {
        Fail(-1, std::string("[TNetManager.HttpPost]") + e.what());
        return -1;
    }
}

// ---- TNetManagerJson -----------------------------------------------------------

namespace {

// How much of an answer that is not JSON goes into the log.
constexpr size_t kLoggedAnswerBytes = 1024;

// The request's text: our own record's without a copy, another's copied
// into the given text.
const std::string& RequestText(svc::INetInfo* info, std::string& copy) {
    if (auto* own = dynamic_cast<TNetInfo*>(info)) return own->JsonRequestText();
    copy = info->GetRequestText();
    return copy;
}

// A request or an answer from this size on is read beside the window.
constexpr size_t kBesideCheckBytes = size_t(1) << 20;

bool RequestIsJsonObject(const std::string& text) {
    std::vector<winsys::JsonMember> members;
    return winsys::JsonTopMembers(text, members);
}

}  // namespace

svc::Ref<svc::IHttpClient> TNetManagerJson::Client() { return globalvars::GetHttpClientJson(); }

int TNetManagerJson::Init(const std::string&) {
    svcbase::MethodTrace trace("TNetManagerJson.Init");
    try {
        Prepare();
        SetNetParam(false);
        if (!InitClient("TNetManagerJson.Init")) return -1;
        return 0;
    } catch (const std::exception& e) {
        Fail(-1, std::string("[TNetManagerJson.Init]") + e.what());
        return -1;
    }
}

int TNetManagerJson::BuildHttpRequest(svc::INetInfo* info, int kind) {
    svcbase::MethodTrace trace("TNetManager.BuildHttpRequest");
    try {
        auto h = info->GetHead();
        if (kind == 1) {
            auto j = nlohmann::json::parse(info->GetRequestText());
            j["yblsh"] = h->GetYBLSH();
            info->SetRequestText(j.dump());
        } else if (kind == 2) {
            nlohmann::json j = nlohmann::json::object();
            j["yblsh"] = h->GetYBLSH();
            info->SetRequestText(j.dump());
        }
        // Texts are UTF-8 inside already: the body is the text's bytes
        // (sent from our own record where the request is one).
        body_.clear();
        bodyText_ = &RequestText(info, body_);
        svcbase::LogMessage("请求ID：" + h->GetACTION_CODE());
        svcbase::LogMessage("JSon请求URL：" + (kind == 2 ? h->GetJSONUrlFK() : h->GetJSONUrl()));
        svcbase::LogMessage("加密方式：" + h->GetSJJMFS());
        std::string code;
        try {
            code = globalvars::GetGlobalVars()->GetKjywrInfo()->GetKJYWRBM();
        } catch (const std::exception&) {
        }
        svcbase::LogMessage("扣缴义务人编码：" + code);
        return 0;
    } catch (const std::exception& e) {
        Fail(-1, std::string("[TNetManager.BuildHttpRequest]") + e.what());
        return -1;
    }
}

int TNetManagerJson::ParseJsonAnswer(svc::INetInfo* info, const std::string& answer) {
    // Read, not parsed into a document: the answer's document of persons is
    // megabytes of Base64, and only the envelope's members are wanted here;
    // a large one is read beside the window.
    svcbase::TJsonMembers j;
    bool read = false;
    const bool large = answer.size() >= kBesideCheckBytes;
    if (!large)
        read = j.Read(answer);
    else
        winsys::RunWaiting("正在读取税务局的应答，请稍候……", [&](const std::atomic<bool>&) {
            read = j.Read(answer);
            // Into the record here too: the copy's megabytes of fresh pages
            // took the window's thread 0.07 s at a hundred thousand persons.
            if (read) info->SetResponseText(answer);
        });
    if (!read) {
        svcbase::LogMessage("局端返回信息有误:" + winsys::JsonLogForm(answer, {}, kLoggedAnswerBytes));
        error_->SetError(1, "局端返回信息有误。");
        return -1;
    }
    if (!large) info->SetResponseText(answer);
    if (j.Text("type") != "SUCCESS") {
        info->SetErrorCode(j.Text("errorCode"));
        info->SetErrorMessage(j.Text("errorMessage"));
        info->SetReason(j.Text("reason"));
        error_->SetError(1, j.Text("errorMessage"));
        return -1;
    }
    return 0;
}

int TNetManagerJson::SendRequest(svc::INetInfo* info, int kind) {
    auto h = info->GetHead();
    if (winsys::Trim(h->GetJSONUrl()).empty()) {
        error_->SetError(1, "JSON请求配置地址为空！");
        return -1;
    }
    // Checked in one pass over the text: a declaration's request is
    // megabytes, and a document built only to be thrown away costs seconds.
    // A large one beside the window where the program has one (the runner):
    // at a hundred thousand persons the pass alone is a tenth of a second.
    std::string copy;
    const std::string& text = RequestText(info, copy);
    bool isObject = false;
    bool cancelled = false;
    if (text.size() < kBesideCheckBytes)
        isObject = RequestIsJsonObject(text);
    else
        cancelled = winsys::RunWaiting("正在准备请求，请稍候……", [&](const std::atomic<bool>&) {
            isObject = RequestIsJsonObject(text);
        });
    if (cancelled) {
        error_->SetError(1, kCancelledExchange);
        return -1;
    }
    if (!isObject) {
        error_->SetError(1, "JSON请求字符串不合法！");
        return -1;
    }
    if (BuildHttpRequest(info, kind) != 0) return -1;
    auto client = Client();
    client->SetLogPath(SubAppPath() + "Logs/NetworkInteraction/" + IncomeMonth() + "/" + h->GetACTION_CODE() + "/");
    winsys::ForcePrivateDirectories(Native(client->GetLogPath()));
    std::string url = client->GetServerUrl() + winsys::Trim(kind == 2 ? h->GetJSONUrlFK() : h->GetJSONUrl());
    // The values the JSON client sends beside the body, replaced each time.
    if (auto factory = svcbase::GetServiceFactory()) {
        if (auto values = factory->GetSharedValues()) {
            std::string djxh, nsrsbh;
            try {
                auto k = globalvars::GetGlobalVars()->GetKjywrInfo();
                djxh = k->GetDJXH();
                nsrsbh = k->GetSWDJZH();
            } catch (const std::exception&) {
            }
            const std::pair<const char*, std::string> shared[] = {{"DJXH", djxh},
                                                                  {"NSRSBH", nsrsbh},
                                                                  {"VERSION", h->GetVERSION()},
                                                                  {"REQSOURCE", RequestSource(Values())}};
            for (const auto& [name, value] : shared) {
                values->Remove(name);
                values->Add(name, value);
            }
        }
    }
    std::string answer;
    if (!client->PostStream(url, bodyText_ ? *bodyText_ : body_, answer)) {
        svcbase::LogMessage("POST请求失败:" + url);
        error_->SetError(1, client->GetLastErrorCode() == svc::httperr::kCancelled ? kCancelledExchange
                                                                                  : "系统异常，请稍后再试！");
        return -1;
    }
    return ParseJsonAnswer(info, answer);
}

int TNetManagerJson::HttpPost(svc::INetInfo* info) {
    svcbase::MethodTrace trace("TNetManagerJson.HttpPost");
    try {
        Prepare();
        if (!info) {
            Fail(-1, "[TNetManagerJson.HttpPost]没有交换记录");
            return -1;
        }
        // The server is read again for every request: an address saved in
        // the network settings meanwhile is used from the next one on.
        if (!SetNetParam(false)) {
            error_->SetError(svc::err::kMessage, svc::err::kNoAcceptServerText);
            return -1;
        }
        auto h = info->GetHead();
        if (h->GetYBFK() != "1") return SendRequest(info, 0);
        int r = SendRequest(info, 1);
        if (r == -1) return -1;
        for (int n = h->GetYBQQCS() - 1; n >= 1;) {
            if (!Wait(h->GetYBFKSJ() * 1000)) {
                error_->SetError(1, kCancelledWait);
                return -1;
            }
            r = SendRequest(info, 2);
            if (r == -1) return -1;
            svcbase::TJsonMembers j;
            j.Read(info->GetResponseText());
            std::string code = j.Text("errorCode");
            std::string msg = j.Text("errorMessage");
            info->SetErrorCode(code);
            info->SetErrorMessage(msg);
            info->SetReason(j.Text("reason"));
            if (code.empty() || code == "null") {
                error_->Clear();
                return 0;
            }
            r = -1;
            error_->SetError(1, msg);
            if (code != "10042") {
                svcbase::LogMessage("[TNetManager.HttpPost]异步请求反馈错误：" + msg);
                return -1;
            }
            svcbase::LogMessage("[TNetManager.HttpPost]异步请求反馈正在处理中：" + msg);
            --n;
        }
        return r;
    } catch (const std::exception& e) {
        Fail(-1, std::string("[TNetManagerJson.HttpPost]") + e.what());
        return -1;
    }
}

void RegisterNetManagerParts() {
    RegisterHubPart(part::kNetManager,
                    [] { return svc::Ref<svc::IInterface>(static_cast<svc::INetManager*>(new TNetManager())); });
    RegisterHubPart(part::kNetManagerJson,
                    [] { return svc::Ref<svc::IInterface>(static_cast<svc::INetManager*>(new TNetManagerJson())); });
    RegisterHubPart(part::kNetManagerSxfw,
                    [] { return svc::Ref<svc::IInterface>(static_cast<svc::INetManager*>(new TNetManagerSxfw())); });
}

namespace {
// The hub makes its network managers from these makers.
struct RegisterNetManagers {
    RegisterNetManagers() { RegisterNetManagerParts(); }
} gRegisterNetManagers;
}  // namespace

}  // namespace globevault
