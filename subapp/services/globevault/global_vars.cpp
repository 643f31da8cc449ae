// The global-variables hub: makes and keeps the sub-objects, opens the
// sub-application's database, checks the registration and writes the
// operation log.
#include "subapp/services/globevault/global_vars.h"
#include "subapp/services/globevault/sb_info.h"

#include <stdexcept>

#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/db_loader.h"
#include "subapp/services/globevault/error_info.h"
#include "subapp/services/globevault/file_keys.h"
#include "subapp/services/globevault/hub_parts.h"
#include "subapp/services/globevault/kjywr_info.h"
#include "subapp/services/globevault/private_temp_file.h"
#include "subapp/services/globevault/sub_app_info.h"
#include "subapp/services/globevault/sys_config.h"
#include "subapp/services/globevault/user_config.h"
#include "subapp/services/codedict/shipped_tables.h"
#include "subapp/services/svcbase/accessor.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/svcbase/format.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"

namespace globevault {

// Creates the services and sub-objects of the sub-application on first use and hands out the
// cached ones afterwards. Getters depend on one another: the sub-application record needs the
// platform manager, and the module's own database connection needs that record, the base functions
// and the database service. Failures inside getters are thrown as std::runtime_error; Init,
// DoCheckDKDJReged and WriteDKDJLog catch them and turn them into a return code, a stored error or
// a log line. Init reads the start type first, because that decides whether the connection comes
// from the platform manager or is opened here.
const svcbase::PropList& TGlobalVars::StaticProps() { return Inherited::StaticProps(); }

namespace {

// The connection is asked for under this name from the platform manager as well as from the
// module's own database service. A configuration file loaded here therefore has to yield a
// connection of this name, or opening and reconnecting fail.
constexpr const char* kConnectionName = "VADIZMainCon";

// Throws, so code after a failed check may rely on the checked value. The text travels in what()
// and ends up in the log or in the error object, so it should be readable by itself.
[[noreturn]] void Fail(const std::string& text) { throw std::runtime_error(text); }

// A hosting-side service made by the factory from the class registered
// under its GUID; the getter's message when that fails.
template <class T>
svc::Ref<T> MakeHostService(const char* failure) {
    // The factory is needed before anything can be made, so a missing factory, a refused creation
    // and an object without interface T all end with the same caller-supplied text. Nothing is
    // cached here; a getter assigns its field only after this returns, so a failed creation is
    // tried again on the next call.
    auto factory = svcbase::GetServiceFactory();
    if (!factory) Fail(failure);
    svc::Ref<svc::IInterface> obj;
    if (!factory->CreateService(svc::GuidKey(T::kIID), T::kIID, obj) || !obj) Fail(failure);
    auto r = svc::QueryIntf<T>(obj);
    if (!r) Fail(failure);
    return r;
}

// The counterpart of MakeHostService for parts made inside this module: the maker is looked up by
// part name instead of by GUID.
template <class T>
svc::Ref<T> MakePart(const char* name, const char* failure) {
    auto r = svc::QueryIntf<T>(MakeHubPart(name));
    if (!r) Fail(failure);
    return r;
}

// The folder text with a separator at its end.
std::string Folder(std::string f) {
    // A backslash anywhere in the text selects a backslash, otherwise a slash is added: "C:\App"
    // becomes "C:\App\" and "/opt/app" becomes "/opt/app/". An empty text stays empty, so it is
    // not turned into the root folder.
    if (!f.empty() && f.back() != '/' && f.back() != '\\') f += f.find('\\') != std::string::npos ? '\\' : '/';
    return f;
}

std::string Fmt(const char* format, const std::string& value) { return svcbase::Format(format, value); }

}  // namespace

// The error object exists from construction on, because Init and the other methods store into
// errorInfo_ without testing it.
TGlobalVars::TGlobalVars() : errorInfo_(NewErrorInfo()) {}

TGlobalVars::~TGlobalVars() = default;

svc::Ref<svc::IUIService> TGlobalVars::GetUIService() {
    if (!uiService_) uiService_ = MakeHostService<svc::IUIService>("创建通用界面接口失败！");
    return uiService_;
}

svc::Ref<svc::IExcelService> TGlobalVars::GetExcelService() {
    if (!excelService_) excelService_ = MakeHostService<svc::IExcelService>("创建Excel访问接口失败！");
    return excelService_;
}

svc::Ref<svc::ITextService> TGlobalVars::GetTextService() {
    if (!textService_) textService_ = MakeHostService<svc::ITextService>("创建文本表格访问接口失败！");
    return textService_;
}

svc::Ref<svc::IBaseFuncs> TGlobalVars::GetBaseFuncs() {
    if (!baseFuncs_) baseFuncs_ = MakeHostService<svc::IBaseFuncs>("创建基础函数接口失败！");
    return baseFuncs_;
}

svc::Ref<svc::IHttpClient> TGlobalVars::GetHttpClient() {
    if (!httpClient_) httpClient_ = MakeHostService<svc::IHttpClient>("创建网络通信接口失败！");
    return httpClient_;
}

// Has its own field and its own CreateService call, so the caching of this client does not depend
// on GetHttpClient, though both ask for the same interface and share the failure text.
svc::Ref<svc::IHttpClient> TGlobalVars::GetHttpClientJson() {
    if (!httpClientJson_) httpClientJson_ = MakeHostService<svc::IHttpClient>("创建网络通信接口失败！");
    return httpClientJson_;
}

svc::Ref<svc::IHttpClient> TGlobalVars::GetHttpClientSxfw() {
    if (!httpClientSxfw_) httpClientSxfw_ = MakeHostService<svc::IHttpClient>("创建税险服务平台网络通信接口失败！");
    return httpClientSxfw_;
}

svc::Ref<svc::IPlatformManager> TGlobalVars::GetPlatformManager() {
    if (platformManager_) return platformManager_;
    const char* failure = "创建平台组件接口失败！";
    auto factory = svcbase::GetServiceFactory();
    if (!factory) Fail(failure);
    // A platform manager registered by the host is shared; else one is made
    // and registered for every module.
    auto found = svc::FindServiceAs<svc::IPlatformManager>(factory.get());
    if (!found) {
        found = MakeHostService<svc::IPlatformManager>(failure);
        factory->RegisterService(svc::IPlatformManager::kIID, found.get());
    }
    // Cached only once found or made, so a failure leaves the field empty and the next call looks
    // for a registered manager again.
    platformManager_ = found;
    return platformManager_;
}

svc::Ref<svc::IBusinFuncs> TGlobalVars::GetBusinFuncs() {
    if (!businFuncs_) businFuncs_ = MakePart<svc::IBusinFuncs>(part::kBusinFuncs, "创建业务函数接口失败！");
    return businFuncs_;
}

// Returns the record without calling its Init; GetKjywrInfo does that before it caches the record,
// and another caller has to do it itself.
svc::Ref<svc::IKjywrInfo> TGlobalVars::NewKjywrInfo() {
    // A unit may stand in a record of its own; else the module's record,
    // whose changes are announced.
    if (HasHubPart(part::kKjywrInfo)) return svc::QueryIntf<svc::IKjywrInfo>(MakeHubPart(part::kKjywrInfo));
    return svc::Ref<svc::IKjywrInfo>(new TKjywrInfo(false));
}

svc::Ref<svc::IKjywrInfo> TGlobalVars::GetKjywrInfo() {
    if (kjywrInfo_) return kjywrInfo_;
    auto info = NewKjywrInfo();
    // A record that does not load is dropped, so the next call tries again.
    if (!info || info->Init() != 0) Fail("初始化扣缴义务人信息出错！");
    kjywrInfo_ = info;
    return kjywrInfo_;
}

svc::Ref<svc::ISubAppInfo> TGlobalVars::GetSubAppInfo() {
    if (subAppInfo_) return subAppInfo_;
    auto codes = GetPlatformManager()->GetSubAppCodes();
    std::string code;
    // The order of this list decides, not the order in which the platform reports its codes. With
    // reported codes "22" and "57", "03" finds nothing, "57" matches and the loop stops, so "22"
    // is never looked at.
    for (const char* c : {"03", "57", "22", "93"}) {
        for (auto& have : codes)
            if (have == c) code = c;
        if (!code.empty()) break;
    }
    if (code.empty()) Fail("当前系统代缴代缴系统(或采集端)不可用。");
    // Only "22" gets the collection name; the other three codes share one name. The name is also
    // put into the failure text below.
    std::string name = code == "22" ? "采集端" : "代扣代缴";
    auto* obj = new TSubAppInfo();
    subAppInfo_ = svc::Ref<svc::ISubAppInfo>(obj);
    // The object stays cached even when it cannot be filled.
    if (obj->Init() != 0 || obj->UpdateByAppCode(code, name) != 0) Fail(Fmt("初始化%s系统信息出错！", name));
    return subAppInfo_;
}

svc::Ref<svc::ISubAppInfo> TGlobalVars::GetCurSubAppInfo() {
    if (curSubAppInfo_) return curSubAppInfo_;
    auto own = GetSubAppInfo();
    std::string cur = GetPlatformManager()->GetCurSubAppCode();
    // When the current sub-application is this one, both getters return the same object, so it is
    // filled only once. Otherwise a second record is filled for the current code, with an empty
    // name passed in.
    if (cur == own->GetCode()) {
        curSubAppInfo_ = own;
        return curSubAppInfo_;
    }
    auto* obj = new TSubAppInfo();
    curSubAppInfo_ = svc::Ref<svc::ISubAppInfo>(obj);
    if (obj->Init() != 0 || obj->UpdateByAppCode(cur, "") != 0) Fail("初始化系统信息出错！");
    return curSubAppInfo_;
}

// cache is a reference to the calling getter's own field, so each fixed code keeps a separate
// record. The field is set before the record is filled: a failed fill throws on that call, while
// later calls return the kept object without filling it again.
svc::Ref<svc::ISubAppInfo> TGlobalVars::FixedAppInfo(svc::Ref<svc::ISubAppInfo>& cache, const char* code,
                                                     const char* name) {
    if (cache) return cache;
    auto* obj = new TSubAppInfo();
    cache = svc::Ref<svc::ISubAppInfo>(obj);
    if (obj->Init() != 0 || obj->UpdateByAppCode(code, name) != 0) Fail(Fmt("初始化%s信息出错！", name));
    return cache;
}

svc::Ref<svc::ISubAppInfo> TGlobalVars::GetToolboxAppInfo() { return FixedAppInfo(toolboxAppInfo_, "14", "个税工具箱"); }
svc::Ref<svc::ISubAppInfo> TGlobalVars::GetAgentAppInfo() { return FixedAppInfo(agentAppInfo_, "83", "12万代理申报"); }
svc::Ref<svc::ISubAppInfo> TGlobalVars::GetCollectAppInfo() {
    return FixedAppInfo(collectAppInfo_, "13", "个税采集系统(汇总端)");
}
svc::Ref<svc::ISubAppInfo> TGlobalVars::GetScjyAppInfo() { return FixedAppInfo(scjyAppInfo_, "95", "生产经营所得"); }
svc::Ref<svc::ISubAppInfo> TGlobalVars::GetNsglSubAppInfo() { return FixedAppInfo(nsglAppInfo_, "B2", "纳税管理软件"); }

svc::Ref<svc::ISysConfig> TGlobalVars::GetSysConfig() {
    if (sysConfig_) return sysConfig_;
    auto* obj = new TSysConfig();
    sysConfig_ = svc::Ref<svc::ISysConfig>(obj);
    if (obj->Init() != 0) Fail("初始化系统配置信息出错！");
    return sysConfig_;
}

svc::Ref<svc::IUserConfig> TGlobalVars::GetUserConfig() {
    if (userConfig_) return userConfig_;
    auto* obj = new TUserConfig();
    userConfig_ = svc::Ref<svc::IUserConfig>(obj);
    if (obj->Init() != 0) Fail("初始化用户配置信息出错！");
    return userConfig_;
}

svc::Ref<svc::IUserDBConfig> TGlobalVars::GetUserDBConfig() {
    if (userDBConfig_) return userDBConfig_;
    auto* obj = new TUserDBConfig();
    userDBConfig_ = svc::Ref<svc::IUserDBConfig>(obj);
    if (obj->Init() != 0) Fail("初始化用户数据库配置信息出错！");
    return userDBConfig_;
}

svc::Ref<svc::ISBInfo> TGlobalVars::GetSBInfo() {
    if (sbInfo_) return sbInfo_;
    // A registered maker (a test's stand-in) wins over the module's own.
    sbInfo_ = HasHubPart(part::kSBInfo) ? MakePart<svc::ISBInfo>(part::kSBInfo, "初始化申报信息出错！")
                                        : svc::Ref<svc::ISBInfo>(static_cast<svc::ISBInfo*>(new TSBInfo()));
    // The field is already set when Init runs, so Init happens only on the call that created the
    // object.
    if (sbInfo_->Init() != 0) Fail("初始化申报信息出错！");
    return sbInfo_;
}

svc::Ref<svc::INetManager> TGlobalVars::NetManager(svc::Ref<svc::INetManager>& cache, const char* name) {
    if (!cache) cache = MakePart<svc::INetManager>(name, "创建网络管理接口失败！");
    return cache;
}

svc::Ref<svc::INetManager> TGlobalVars::GetNetManager() { return NetManager(netManager_, part::kNetManager); }
// Asks for the same part as GetNetManager but caches it in a field of its own. Init starts the
// manager obtained through GetNetManager and does not go through this getter.
svc::Ref<svc::INetManager> TGlobalVars::GetNetManagerEx() { return NetManager(netManagerEx_, part::kNetManager); }
svc::Ref<svc::INetManager> TGlobalVars::GetNetManagerJson() {
    return NetManager(netManagerJson_, part::kNetManagerJson);
}
svc::Ref<svc::INetManager> TGlobalVars::GetNetManagerSxfw() {
    return NetManager(netManagerSxfw_, part::kNetManagerSxfw);
}

svc::Ref<svc::ICAManager> TGlobalVars::GetCAManager() {
    if (!caManager_) caManager_ = MakePart<svc::ICAManager>(part::kCAManager, "创建CA管理接口失败！");
    return caManager_;
}

std::string TGlobalVars::GetConfigFileKey() { return ConfigFileKey(); }
std::string TGlobalVars::GetDataFileKey() { return DataFileKey(); }

// Looks for "TICKET" anywhere in the platform's login type, case-sensitively. "A_TICKET" gives
// "1"; "ticket" and an empty text give "0".
std::string TGlobalVars::GetLoginType() {
    return GetPlatformManager()->GetLoginType().find("TICKET") != std::string::npos ? "1" : "0";
}

void TGlobalVars::EnsureDBService() {
    if (dbService_) return;
    std::string error;
    // This variable shares its name with the svc namespace. The svc:: names below still resolve,
    // because lookup of a name before :: ignores variables.
    auto svc = LoadDBService(GetPlatformManager()->GetAppPath(), &error);
    if (!svc) Fail(error.empty() ? std::string("Dormath.dll") : error);
    // Registering the service under the application code lets other modules find the same instance
    // through the factory. Without a factory the service still works for this object, as
    // dbService_ holds it.
    dbService_ = svc::Ref<svc::IDBService>(new svc::DBServiceWrapper(svc));
    if (auto factory = svcbase::GetServiceFactory())
        factory->RegisterAppService(svc::IDBService::kIID, factory->GetAppCode(), dbService_.get());
}

svc::Ref<svc::IDBMechanism> TGlobalVars::OpenOwnConnection() {
    EnsureDBService();
    auto funcs = GetBaseFuncs();
    // The deciphered file holds the database key: private, and removed on
    // every path once the service has read it.
    PrivateTempFile tmp(".xml");
    std::string app = Folder(GetPlatformManager()->GetAppPath());
    std::string cfg = app + "AppModules\\VADIZ\\AppComs\\DB\\GRSDSDB.dbc";
    // The second location is tried only when the first file is missing. If neither exists, the
    // failure text names the second path, since cfg has been overwritten by then.
    if (!winsys::FileExists(cfg)) cfg = app + "AppModules\\GSCJD\\AppComs\\DB\\GSCJDDB.dbc";
    if (!winsys::FileExists(cfg)) Fail(Fmt("数据库配置文件[%s]不存在！", cfg));
    if (!funcs->DecryptConfigFile(cfg, tmp.path(), GetConfigFileKey())) Fail(Fmt("解析数据库配置文件[%s]出错！", cfg));
    if (!dbService_->LoadConfig(GetSubAppInfo()->GetPath(), tmp.path(), 0, 0))
        Fail(Fmt("加载数据库配置文件[%s]出错！", cfg));
    // LoadConfig has to come first, as the connection is fetched by name from the configuration
    // just loaded. tmp is a local, so the deciphered file outlives the load and goes when this
    // function returns or throws.
    auto con = dbService_->GetConnection(kConnectionName);
    if (!con) Fail(Fmt("加载数据库配置文件[%s]出错！", cfg));
    LoadCodeTablesInto(con.get());
    return con;
}

// The loader is an exported routine found by name, so its signature must stay in step with
// LoadShippedTablesFn; the cast hides a mismatch from the compiler. If the routine is not found,
// nothing is loaded and no error is raised. The path's temporary string lives until the call ends,
// so the loader may read the pointer only during the call.
void TGlobalVars::LoadCodeTablesInto(svc::IDBMechanism* con) {
    // A new database takes the code tables the installation ships (a failure leaves it as it was).
    if (auto load = reinterpret_cast<codedict::LoadShippedTablesFn>(svcbase::GetServiceProc(codedict::kLoadShippedTables)))
        load(con, GetSubAppInfo()->GetConfigsPath().c_str());
}

// With start type "0" the platform manager is asked on every call, so a replaced connection is
// noticed. The first call stores it and clears the flag; if PZB_NEW is missing, nothing is loaded.
// A later call with the same connection loads the tables once PZB_NEW exists, and calls after that
// skip the load. Any other start type opens the module's own connection once and keeps it.
svc::Ref<svc::IDBMechanism> TGlobalVars::GetDKDJConnection() {
    if (GetStartType() == "0") {
        svc::Ref<svc::IDBMechanism> con = GetPlatformManager()->GetConnection(kConnectionName);
        if (!con) Fail(svc::err::kDKDJConnectText);
        // The portal's connection of a new installation gets the code
        // tables as the module's own would, once per connection, but only
        // once its tables are there: the upgrade scripts make them, and must
        // find an empty database.
        if (con.get() != connection_.get()) {
            connection_ = con;
            codeTablesLoaded_ = false;
        }
        if (!codeTablesLoaded_ && con->TableExists("PZB_NEW")) {
            // Set before the load, so a load that fails is not repeated on each following call for
            // this connection.
            codeTablesLoaded_ = true;
            LoadCodeTablesInto(con.get());
        }
        return connection_;
    }
    if (!connection_) connection_ = OpenOwnConnection();
    return connection_;
}

// Gives an empty reference when this sub-application is not the current one, so callers must test
// the result. Init determines isCurSubApp_, and only after the database has been opened.
svc::Ref<svc::IDBMechanism> TGlobalVars::GetCurDKDJConnection() {
    if (!isCurSubApp_) return {};
    curConnection_ = GetDKDJConnection();
    return curConnection_;
}

void TGlobalVars::ReconnectDatabase(const std::string& folder, const std::string& configFile) {
    EnsureDBService();
    auto funcs = GetBaseFuncs();
    PrivateTempFile tmp(".xml");
    if (!winsys::FileExists(configFile)) Fail(Fmt("数据库配置文件[%s]不存在！", configFile));
    if (!funcs->DecryptConfigFile(configFile, tmp.path(), GetConfigFileKey()))
        Fail(Fmt("解析数据库配置文件[%s]出错！", configFile));
    if (!dbService_->LoadConfig(folder, tmp.path(), 1, 0)) Fail(Fmt("加载数据库配置文件[%s]出错！", configFile));
    auto con = dbService_->GetConnection(kConnectionName);
    if (!con) Fail(Fmt("加载数据库配置文件[%s]出错！", configFile));
    // Replaced only after every step has succeeded; a failure on the way throws and leaves the
    // previous connection in place. With start type "0" the next GetDKDJConnection still goes by
    // what the platform manager returns.
    connection_ = con;
}

// The getter is passed as a member pointer so that the started manager is the cached one callers
// receive later. A missing part throws even when mustSucceed is false. A failed start copies the
// manager's error into errorInfo_ in both cases, but an optional manager still returns 0, so that
// error can remain stored after a successful Init.
int TGlobalVars::InitNetManager(const char* part, svc::Ref<svc::INetManager> (TGlobalVars::*getter)(),
                                const std::string& params, bool mustSucceed) {
    // A manager whose unit is not part of this build cannot be started, and
    // a start is never claimed for it: Init fails with this text.
    if (!HasHubPart(part)) Fail(std::string("网络管理对象[") + part + "]未提供，无法初始化！");
    auto m = (this->*getter)();
    if (m->Init(params) == 0) return 0;
    errorInfo_->Assign(m->GetErrorInfo().get());
    return mustSucceed ? -1 : 0;
}

void TGlobalVars::LogCurrentSubApp() {
    if (!svcbase::DebugOutputOn()) return;
    auto cur = GetCurSubAppInfo();
    svcbase::DebugLogSeparator();
    svcbase::DebugLog("当前子系统信息:");
    svcbase::DebugLogFmt("子系统简码：%s", cur->GetCode());
    svcbase::DebugLogFmt("子系统产品代码：%s", cur->GetProductCode());
    svcbase::DebugLogFmt("子系统名称：%s", cur->GetName());
    svcbase::DebugLogFmt("子系统简称：%s", cur->GetShortName());
    svcbase::DebugLogFmt("子系统版本：%s", cur->GetVersion());
    svcbase::DebugLogFmt("子系统路径：%s", cur->GetPath());
    svcbase::DebugLogFmt("子系统用户目录：%s", cur->GetUserDataPath());
    svcbase::DebugLogSeparator();
}

// Returns 0 on success and -1 on failure, with the reason in errorInfo_. inited_ becomes true only
// at the end, so an early return leaves it false, even on a repeated call after an earlier
// success.
int TGlobalVars::Init(const std::string& params) {
    svcbase::MethodTrace trace("TGlobalVars.Init");
    inited_ = false;
    initing_ = true;
    // Clears initing_ on every way out, including the early returns and exceptions.
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{initing_};
    try {
        // Must precede the connection, which is chosen by start type. A missing STARTTYPE counts
        // as "0", the platform manager's connection.
        startType_ = GetBaseFuncs()->GetParamValue(params, "STARTTYPE");
        if (startType_.empty()) startType_ = "0";
        try {
            // Opened once and kept open: every open derives the key anew.
            GetDKDJConnection()->GetDatabase()->SetConnected(true);
        } catch (const std::exception& e) {
            // The detailed cause goes to the log only; the caller gets the fixed connection error.
            // Having its own handler keeps this case apart from the general -1 error below.
            svcbase::LogMessage(std::string("[TGlobalVars.DoInit]") + e.what());
            errorInfo_->SetError(svc::err::kDKDJConnect, svc::err::kDKDJConnectText);
            return -1;
        }
        isCurSubApp_ = GetSubAppInfo()->GetCode() == GetCurSubAppInfo()->GetCode();
        // The network managers are started for start type "0" or in this run mode; otherwise Init
        // succeeds without them. Only the first one can fail Init by its return value, the other
        // two are optional.
        if (startType_ == "0" || GetPlatformManager()->GetRunMode() == "Tavrin2") {
            if (InitNetManager(part::kNetManager, &TGlobalVars::GetNetManager, params, true) != 0) return -1;
            InitNetManager(part::kNetManagerJson, &TGlobalVars::GetNetManagerJson, params, false);
            InitNetManager(part::kNetManagerSxfw, &TGlobalVars::GetNetManagerSxfw, params, false);
            LogCurrentSubApp();
        }
        imeMode_ = 3;
        imeName_.clear();
        inited_ = true;
        return 0;
    } catch (const std::exception& e) {
        std::string text = std::string("[TGlobalVars.Init]") + e.what();
        svcbase::LogMessage(text);
        errorInfo_->SetError(-1, text);
        return -1;
    }
}

// Returns 0 when the number has a row in KJYWRXXB, 3 when it is empty, unknown or no current
// company is set, and -1 when the check itself failed. Callers must keep 3 and -1 apart, as -1
// says nothing about registration.
int TGlobalVars::DoCheckDKDJReged(const std::string& nsrsbh) {
    svcbase::MethodTrace trace("TGlobalVars.DoCheckDKDJReged");
    try {
        if (nsrsbh.empty() || GetPlatformManager()->GetCurCompany().empty()) {
            errorInfo_->SetError(svc::err::kNotRegistered, svc::err::kNotRegisteredText);
            return 3;
        }
        auto q = GetDKDJConnection()->NewQuery();
        if (!q->OpenSQL("SELECT KJYWRID FROM KJYWRXXB WHERE nsrsbh=?", {nsrsbh})) {
            svcbase::LogMessage("[TGlobalVars.DoCheckDKDJReged]" + q->GetLastError());
            errorInfo_->SetError(svc::err::kCompanyQuery, svc::err::kCompanyQueryText);
            return -1;
        }
        // The query has opened, so being at the end already means that no row matched.
        if (q->Eof()) {
            errorInfo_->SetError(svc::err::kNotRegistered, svc::err::kNotRegisteredText);
            return 3;
        }
        return 0;
    } catch (const std::exception& e) {
        std::string text = std::string("[TGlobalVars.DoCheckDKDJReged]") + e.what();
        svcbase::LogMessage(text);
        errorInfo_->SetError(-1, text);
        return -1;
    }
}

// Logging must not break the operation being logged: a std::exception, for example from a record
// that does not load, is written to the module log and swallowed, and no row is added.
void TGlobalVars::WriteDKDJLog(const std::string& text) {
    try {
        auto kjywr = GetKjywrInfo();
        // A KJYWRID that is not a number is logged as 0 instead of stopping the entry.
        int64_t id = winsys::StrToInt64Def(kjywr->GetPropTextByName("KJYWRID"), 0);
        std::string user = GetPlatformManager()->GetUserName();
        // In this pattern nn stands for minutes, because mm is already the month.
        std::string now = svcbase::FormatDateTime("yyyy-mm-dd hh:nn:ss", svcbase::Now());
        // The values are bound: a text with quotes is logged as it stands.
        GetDKDJConnection()->NewCommand()->ExecSQL(
            "INSERT INTO RZB (KJYWRID, YHM, CZSJ, CZNR) VALUES(?, ?, ?, ?)", {id, user, now, text});
    } catch (const std::exception& e) {
        svcbase::LogMessage(std::string("[TGlobalVars.WriteDKDJLog]") + e.what());
    }
}

}  // namespace globevault
