// The global-variables hub: start types and the database, the
// sub-application information it picks, registration checks, the
// operation log and the network managers' start.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/winsys/paths.h"
#include "subapp/services/globevault/base_global_var.h"
#include "subapp/services/globevault/file_keys.h"
#include "subapp/services/globevault/hub_parts.h"
#include "subapp/services/globevault/kjywr_info.h"
#include "subapp/services/globevault/tests/fakes.h"
#include "contracts/services/db_service.h"
#include "contracts/services/list_service.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/service_locator.h"

using gvtest::TheWorld;

namespace gvtest {

// The current withholding agent as the hub's record unit would load it.
class FakeKjywr final : public globevault::TKjywrInfo {
    // The macro declares StaticProps and the name Inherited for the class; StaticProps still needs
    // its own definition after the class body, or the test would not link.
    SVC_CLASS(FakeKjywr, globevault::TKjywrInfo)
public:
    // The identifier 7 is what the operation log test finds again in RZB, and the code equals the
    // default curCompany of TheWorld, so the record belongs to the portal's current company.
    FakeKjywr() {
        SetKJYWRID(7);
        SetKJYWRBM("91310000TEST");
        SetZGSWJG("13100000000");
    }
    // The answer is static because the hub creates the record itself: a test sets it before the
    // hub asks, and the next record created sees it. Zero means loaded; with any other value
    // GetKjywrInfo throws. The fixture sets it back to 0.
    int Init() override { return initResult; }
    static inline int initResult = 0;
};
// The fake adds no properties of its own and hands on those of TKjywrInfo.
const svcbase::PropList& FakeKjywr::StaticProps() { return Inherited::StaticProps(); }

// One class stands for all three network managers. Only Init has a settable result; the posting
// and testing calls answer -1 and NewNetInfo gives an empty reference, because these tests never
// send anything.
class FakeNet final : public svcbase::TBusinessObject, public virtual svc::INetManager {
    SVC_CLASS(FakeNet, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::INetManager)
public:
    explicit FakeNet(int result = 0, std::string text = {}) : result_(result), text_(std::move(text)) {}
    // The start is counted before the result is looked at, so a refused start counts too. On a
    // failure the text goes into the object's own error info, from where it has to reach the
    // hub's: NetworkManagerFailures expects the same text there.
    int Init(const std::string&) override {
        ++inits;
        if (result_ != 0) error_->SetError(1, text_);
        return result_;
    }
    svc::Ref<svc::IErrorInfo> GetErrorInfo() override { return error_; }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error_; }
    int HttpPost(svc::INetInfo*) override { return -1; }
    int TestConnection() override { return -1; }
    svc::Ref<svc::INetInfo> NewNetInfo(const std::string&) override { return {}; }
    void SetWaitHandler(svc::NetWaitHandler) override {}
    // Shared by the three managers of a hub: a complete start gives 3, a start without the network
    // part 0.
    static inline int inits = 0;

private:
    int result_;
    std::string text_;
    // The error object comes from the service factory while the member is initialised, so a
    // FakeNet can only be built once the service library runs. The registered creators build it no
    // earlier than the hub asks for the part.
    svc::Ref<svc::IErrorInfo> error_ = [] {
        svc::Ref<svc::IErrorInfo> e;
        auto f = svcbase::GetServiceFactory();
        svc::Ref<svc::IInterface> obj;
        f->CreateService(svc::GuidKey(svc::IErrorInfo::kIID), svc::IErrorInfo::kIID, obj);
        return svc::QueryIntf<svc::IErrorInfo>(obj);
    }();
};
const svcbase::PropList& FakeNet::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }

}  // namespace gvtest

namespace {

using namespace gvtest;

// Gives each test a hub whose parts all succeed: an agent record that loads, three network
// managers that start, and a portal connection over a keyed database in the scratch folder. A test
// then spoils the one thing it is about, before it calls Init.
class Hub : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        // These two are static and outlive a test, so a value left by the test before would
        // falsify the counts or make the record fail.
        FakeNet::inits = 0;
        FakeKjywr::initResult = 0;
        globevault::RegisterHubPart(globevault::part::kKjywrInfo,
                                    [] { return svc::Ref<svc::IInterface>(static_cast<svc::IKjywrInfo*>(new FakeKjywr())); });
        SetNet(0, 0, 0);
        // The file name and the key "pk" are used again by AStartOpensTheDatabaseOnce, which makes
        // its own unopened connection to this database.
        TheWorld().portalConnection = MakeDatabase(dir.file("portal.db"), "pk");
    }
    void TearDown() override {
        // A null creator withdraws the part. The registrations are not bound to the fixture
        // object, so without this the fakes would still be there for whatever test runs next.
        for (auto* p : {globevault::part::kKjywrInfo, globevault::part::kNetManager, globevault::part::kNetManagerJson,
                        globevault::part::kNetManagerSxfw})
            globevault::RegisterHubPart(p, nullptr);
        HubTest::TearDown();
    }
    // Takes the Init results of the plain, JSON and SXFW managers in that order; SetNet(0, 1, 0)
    // lets only the JSON one fail. Registering again replaces the creator, so a test may call it
    // repeatedly, but before the hub's Init, which is when the managers are created.
    static void SetNet(int decl, int json, int sxfw) {
        // The result is captured by value because the creator runs long after this helper has
        // returned.
        auto reg = [](const char* part, int r) {
            globevault::RegisterHubPart(part, [r] {
                return svc::Ref<svc::IInterface>(static_cast<svc::INetManager*>(new FakeNet(r, "网络初始化失败")));
            });
        };
        reg(globevault::part::kNetManager, decl);
        reg(globevault::part::kNetManagerJson, json);
        reg(globevault::part::kNetManagerSxfw, sxfw);
    }
    // The enciphered connection configuration of the sub-application's own database.
    void WriteDbc(const std::string& relPath, const std::string& dbFile, const std::string& key) {
        // The configuration is first written plainly to dbc.xml in the scratch folder, which each
        // call overwrites, then enciphered to the place where the hub looks for it. The database
        // path inside is relative: "Data/DKDJ.db" is found under DKDJ/ for the own start types.
        std::string plain = dir.write("dbc.xml", "<DBConfig><Connection Name=\"VADIZMainCon\" Type=\"SQLITE\" Database=\"" +
                                                     dbFile + "\" Key=\"" + key + "\"/></DBConfig>");
        auto target = dir.path() / relPath;
        std::filesystem::create_directories(target.parent_path());
        // The assertion leaves only this helper when it fails; the calling test is marked as
        // failed but runs on.
        ASSERT_TRUE(FakeEncrypt(plain, target.string(), globevault::ConfigFileKey()));
    }
    // The tests that open a database through a configuration file call this first. It may be
    // called once per test, since create_symlink throws when the link already exists.
    void LinkDormath() {
        std::filesystem::create_symlink(Dist() + "Dormath.so", dir.path() / "Dormath.so");
    }
};

// Empty parameters select start type "0", in which the hub opens nothing of its own but works on
// the portal's connection.
TEST_F(Hub, StartTypeZeroUsesThePortalConnectionAndStartsTheNetworkManagers) {
    auto hub = GV();
    ASSERT_EQ(hub->Init(""), 0) << hub->GetErrorInfo()->GetErrorMsg();
    EXPECT_EQ(hub->GetStartType(), "0");
    EXPECT_TRUE(hub->GetInited());
    EXPECT_FALSE(hub->GetIniting());
    // The underlying mechanisms are compared, not the service objects around them, so the check
    // holds even if the hub wraps the connection anew.
    EXPECT_EQ(hub->GetDKDJConnection()->Mechanism().get(), TheWorld().portalConnection->Mechanism().get());
    EXPECT_EQ(FakeNet::inits, 3);
    EXPECT_EQ(hub->GetImeMode(), 3);
    EXPECT_NE(hub->GetNetManager().get(), hub->GetNetManagerEx().get());
    EXPECT_EQ(hub->GetNetManagerJson().get(), hub->GetNetManagerJson().get());
}

// With start type 1 the hub finds its database through the enciphered file of the VADIZ module and
// leaves the network managers alone: the run mode "97" set here does not start them either, so the
// count stays 0.
TEST_F(Hub, OwnStartTypeOpensTheDatabaseOfTheConfigurationFile) {
    LinkDormath();
    std::filesystem::create_directories(dir.path() / "DKDJ" / "Data");
    MakeDatabase(dir.file("DKDJ/Data/DKDJ.db"), "dbkey");
    // The backslash is deliberate: the path in the configuration may use it as separator and must
    // still lead to DKDJ/Data/DKDJ.db.
    WriteDbc("AppModules/VADIZ/AppComs/DB/GRSDSDB.dbc", "Data\\DKDJ.db", "dbkey");
    TheWorld().runMode = "97";
    auto hub = GV();
    ASSERT_EQ(hub->Init("STARTTYPE=1;"), 0) << hub->GetErrorInfo()->GetErrorMsg();
    EXPECT_EQ(hub->GetStartType(), "1");
    EXPECT_EQ(FakeNet::inits, 0);
    auto con = hub->GetDKDJConnection();
    EXPECT_TRUE(con->TableExists("KJYWRXXB"));
    EXPECT_EQ(con.get(), hub->GetDKDJConnection().get());
    // The deciphered configuration (it holds the key) is gone.
    for (auto& e : std::filesystem::directory_iterator(TheWorld().tempDir))
        EXPECT_NE(e.path().extension(), ".xml") << e.path();
    // A successful start also leaves a database service that others can find under the application
    // code of the factory.
    auto db = svcbase::GetServiceFactory()->FindAppService(svc::IDBService::kIID,
                                                            svcbase::GetServiceFactory()->GetAppCode());
    EXPECT_TRUE(db);
}

// Three starts of type 2 against one database: no configuration file, a file with the wrong key,
// and a file with the right one. The first two give the same error code, so a caller of Init
// cannot tell them apart by it.
TEST_F(Hub, CollectionEndConfigurationAndMissingOrWrongDatabase) {
    LinkDormath();
    std::filesystem::create_directories(dir.path() / "DKDJ" / "Data");
    MakeDatabase(dir.file("DKDJ/Data/GSCJ.db"), "right");
    {
        // Neither file: the error names the collection end's file.
        auto hub = GV();
        EXPECT_EQ(hub->Init("STARTTYPE=2"), -1);
        EXPECT_EQ(hub->GetErrorInfo()->GetErrorCode(), 2000001);
        EXPECT_EQ(hub->GetErrorInfo()->GetErrorMsg(), "连接代扣代缴数据库失败！");
        // Init reports only the general text; the getter tries again and its exception names the
        // file that was looked for.
        try {
            hub->GetDKDJConnection();
            ADD_FAILURE();
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("AppModules\\GSCJD\\AppComs\\DB\\GSCJDDB.dbc"), std::string::npos);
        }
        // Takes the used hub out of the factory, so that the next GV() starts with a fresh one
        // instead of the one whose start failed.
        svcbase::GetServiceFactory()->UnregisterService(svc::IGlobalVars::kIID);
    }
    WriteDbc("AppModules/GSCJD/AppComs/DB/GSCJDDB.dbc", "Data/GSCJ.db", "wrong");
    {
        auto hub = GV();
        EXPECT_EQ(hub->Init("STARTTYPE=2"), -1);
        EXPECT_EQ(hub->GetErrorInfo()->GetErrorCode(), 2000001);
        svcbase::GetServiceFactory()->UnregisterService(svc::IGlobalVars::kIID);
    }
    // Overwrites the same file; only the key differs from the attempt before, which shows that the
    // key alone made that one fail.
    WriteDbc("AppModules/GSCJD/AppComs/DB/GSCJDDB.dbc", "Data/GSCJ.db", "right");
    auto hub = GV();
    EXPECT_EQ(hub->Init("STARTTYPE=2"), 0) << hub->GetErrorInfo()->GetErrorMsg();
}

// Start type 0 has no other source for its database, so an empty portal connection ends Init with
// -1.
TEST_F(Hub, AMissingPortalConnectionFailsInit) {
    TheWorld().portalConnection.reset();
    auto hub = GV();
    EXPECT_EQ(hub->Init(""), -1);
    // GetErrorText is the text for the user with the code in brackets, unlike GetErrorMsg, which
    // gives the bare cause.
    EXPECT_EQ(hub->GetErrorInfo()->GetErrorText(), "系统处理失败，请联系服务商。错误代码[2000001]");
    EXPECT_FALSE(hub->GetInited());
    // The mark for a start in progress must be cleared on the failing path too, not only after a
    // success.
    EXPECT_FALSE(hub->GetIniting());
}

// A refused start of the JSON manager is tolerated: Init answers 0 and only the error info keeps
// the text. A refused start of the plain manager makes Init fail, and the hub stays uninitialised.
TEST_F(Hub, NetworkManagerFailures) {
    SetNet(0, 1, 0);
    auto hub = GV();
    EXPECT_EQ(hub->Init(""), 0);
    EXPECT_EQ(hub->GetErrorInfo()->GetErrorMsg(), "网络初始化失败");
    svcbase::GetServiceFactory()->UnregisterService(svc::IGlobalVars::kIID);
    SetNet(1, 0, 0);
    auto hub2 = GV();
    EXPECT_EQ(hub2->Init(""), -1);
    EXPECT_FALSE(hub2->GetInited());
}

// A part without a creator is treated more strictly than one whose Init fails: even the JSON
// manager, whose refusal is tolerated above, ends Init with -1 when it is absent. The text names
// the part, in the error info and in the log.
TEST_F(Hub, ANetworkManagerWithoutItsUnitFailsInitWithItsName) {
    for (const char* part : {globevault::part::kNetManager, globevault::part::kNetManagerJson,
                             globevault::part::kNetManagerSxfw}) {
        SCOPED_TRACE(part);
        // Puts back the part withdrawn in the round before, so that exactly one is absent each
        // time.
        SetNet(0, 0, 0);
        globevault::RegisterHubPart(part, nullptr);
        // Has to exist before Init, because it catches only what is logged while it lives.
        LogCapture log;
        auto hub = GV();
        EXPECT_EQ(hub->Init(""), -1);
        EXPECT_FALSE(hub->GetInited());
        std::string text = std::string("网络管理对象[") + part + "]未提供，无法初始化！";
        EXPECT_EQ(hub->GetErrorInfo()->GetErrorCode(), -1);
        EXPECT_NE(hub->GetErrorInfo()->GetErrorMsg().find(text), std::string::npos)
            << hub->GetErrorInfo()->GetErrorMsg();
        EXPECT_NE(log.Text().find("[TGlobalVars.Init]" + text), std::string::npos) << log.Text();
        svcbase::GetServiceFactory()->UnregisterService(svc::IGlobalVars::kIID);
    }
    // The network part is started only for the portal's start or run mode.
    SetNet(0, 0, 0);
    for (const char* part : {globevault::part::kNetManager, globevault::part::kNetManagerJson,
                             globevault::part::kNetManagerSxfw})
        globevault::RegisterHubPart(part, nullptr);
    LinkDormath();
    std::filesystem::create_directories(dir.path() / "DKDJ" / "Data");
    MakeDatabase(dir.file("DKDJ/Data/DKDJ.db"), "dbkey");
    WriteDbc("AppModules/VADIZ/AppComs/DB/GRSDSDB.dbc", "Data/DKDJ.db", "dbkey");
    // All three managers are absent here, yet start type 1 succeeds because it never asks for
    // them. Each GV() gives the same registered hub, so the message comes from the start that was
    // made.
    EXPECT_EQ(GV()->Init("STARTTYPE=1"), 0) << GV()->GetErrorInfo()->GetErrorMsg();
}

// Start, connection getter, registration check and log entry have to share one open database, for
// the portal's connection as well as for the hub's own.
TEST_F(Hub, AStartOpensTheDatabaseOnce) {
    LinkDormath();
    std::filesystem::create_directories(dir.path() / "DKDJ" / "Data");
    MakeDatabase(dir.file("DKDJ/Data/DKDJ.db"), "dbkey");
    WriteDbc("AppModules/VADIZ/AppComs/DB/GRSDSDB.dbc", "Data/DKDJ.db", "dbkey");
    for (const char* params : {"", "STARTTYPE=1;"}) {
        SCOPED_TRACE(params);
        // The portal's connection, not opened yet.
        TheWorld().portalConnection =
            svc::WrapDBMechanism(dormath::NewMechanism("VADIZMainCon", dir.file("portal.db"), "pk", false));
        // The counter runs on for the whole process, so only the difference counts. It is read
        // after the portal's connection was made, which is still closed and so adds nothing.
        int64_t before = dormath::DatabaseOpenCount();
        auto hub = GV();
        ASSERT_EQ(hub->Init(params), 0) << hub->GetErrorInfo()->GetErrorMsg();
        EXPECT_TRUE(hub->GetDKDJConnection()->GetDatabase()->GetConnected());
        // The answer 3 means not registered; it takes a query that ran, so the connection was
        // really used.
        EXPECT_EQ(hub->DoCheckDKDJReged("N1"), 3);
        hub->WriteDKDJLog("x");
        EXPECT_EQ(dormath::DatabaseOpenCount() - before, 1);
        svcbase::GetServiceFactory()->UnregisterService(svc::IGlobalVars::kIID);
    }
}

TEST_F(Hub, TheDecipheredConnectionFileIsPrivateAndRemoved) {
    LinkDormath();
    std::filesystem::create_directories(dir.path() / "DKDJ" / "Data");
    MakeDatabase(dir.file("DKDJ/Data/DKDJ.db"), "dbkey");
    WriteDbc("AppModules/VADIZ/AppComs/DB/GRSDSDB.dbc", "Data/DKDJ.db", "dbkey");
    auto hub = GV();
    ASSERT_EQ(hub->Init("STARTTYPE=1"), 0) << hub->GetErrorInfo()->GetErrorMsg();
    // The call also clears the notes, so the second one below judges only the files of the
    // reconnection.
    ExpectPlainFilesPrivateAndGone();
    // Also when the service refuses what it reads.
    std::string bad = dir.write("bad.xml", "<DBConfig>");
    // The file deciphers properly but holds an element that is never closed. The failure therefore
    // comes after the plain file was written, when it must still be removed.
    ASSERT_TRUE(FakeEncrypt(bad, dir.file("Bad.dbc"), globevault::ConfigFileKey()));
    EXPECT_THROW(hub->ReconnectDatabase(dir.str() + "/", dir.file("Bad.dbc")), std::runtime_error);
    ExpectPlainFilesPrivateAndGone();
}

// The hub looks for a code it knows among those the portal lists, wherever it stands: {"57", "03"}
// gives "03" and {"93", "22"} gives "22".
TEST_F(Hub, PicksTheSubApplicationByItsCodes) {
    struct Case {
        std::vector<std::string> codes;
        const char* code;
        const char* shortName;
    } cases[] = {{{"57", "03"}, "03", "代扣代缴"}, {{"22"}, "22", "采集端"}, {{"93", "22"}, "22", "采集端"}};
    for (auto& c : cases) {
        TheWorld().codes = c.codes;
        auto info = GV()->GetSubAppInfo();
        EXPECT_EQ(info->GetCode(), c.code);
        EXPECT_EQ(info->GetShortName(), c.shortName);
        svcbase::GetServiceFactory()->UnregisterService(svc::IGlobalVars::kIID);
    }
    // No listed code is known, and the getter raises an error instead of falling back to a
    // default.
    TheWorld().codes = {"10"};
    EXPECT_THROW(GV()->GetSubAppInfo(), std::runtime_error);
}

// The two fixed entries are separate objects, each kept by the hub, and do not depend on the
// portal's codes. The current one does: with the code "57" it is the very object GetSubAppInfo
// gives.
TEST_F(Hub, FixedSubApplicationsAndTheCurrentOne) {
    auto hub = GV();
    auto scjy = hub->GetScjyAppInfo();
    auto nsgl = hub->GetNsglSubAppInfo();
    EXPECT_NE(scjy.get(), nsgl.get());
    EXPECT_EQ(scjy->GetCode(), "95");
    EXPECT_EQ(nsgl->GetCode(), "B2");
    EXPECT_EQ(nsgl->GetShortName(), "纳税管理软件");
    EXPECT_EQ(hub->GetScjyAppInfo().get(), scjy.get());
    EXPECT_EQ(hub->GetCurSubAppInfo().get(), hub->GetSubAppInfo().get());
    ASSERT_EQ(hub->Init(""), 0);
    EXPECT_TRUE(hub->GetCurDKDJConnection());
    svcbase::GetServiceFactory()->UnregisterService(svc::IGlobalVars::kIID);
    TheWorld().curCode = "14";
    auto hub2 = GV();
    ASSERT_EQ(hub2->Init(""), 0);
    EXPECT_EQ(hub2->GetCurSubAppInfo()->GetCode(), "14");
    // The start itself succeeded, but while another sub-application is current there is no current
    // connection to hand out.
    EXPECT_FALSE(hub2->GetCurDKDJConnection());
}

// The check answers 0 for a registered number, 3 for one that is not, and -1 when the query itself
// fails.
TEST_F(Hub, RegistrationCheck) {
    auto hub = GV();
    ASSERT_EQ(hub->Init(""), 0);
    auto cmd = hub->GetDKDJConnection()->NewCommand();
    ASSERT_TRUE(cmd->ExecSQL("INSERT INTO KJYWRXXB (KJYWRBM, NSRSBH, KJYWRID) VALUES ('A', 'N1', 1)"));
    EXPECT_EQ(hub->DoCheckDKDJReged("N1"), 0);
    EXPECT_EQ(hub->DoCheckDKDJReged("N2"), 3);
    EXPECT_EQ(hub->GetErrorInfo()->GetErrorCode(), 2000003);
    EXPECT_EQ(hub->DoCheckDKDJReged(""), 3);
    // The text must be compared as a plain value. Put into the statement as it stands, its OR
    // would be true for the row of N1 and the answer would be 0.
    EXPECT_EQ(hub->DoCheckDKDJReged("x' OR '1'='1"), 3);
    // Without a current company even the registered N1 counts as not registered.
    TheWorld().curCompany.clear();
    EXPECT_EQ(hub->DoCheckDKDJReged("N1"), 3);
    // A company is needed again, otherwise the answer would be 3 before the dropped table is ever
    // queried.
    TheWorld().curCompany = "C";
    ASSERT_TRUE(cmd->ExecSQL("DROP TABLE KJYWRXXB"));
    EXPECT_EQ(hub->DoCheckDKDJReged("N1"), -1);
    EXPECT_EQ(hub->GetErrorInfo()->GetErrorMsg(), "查询当前企业信息出错，请检查代扣代缴安装是否正确！");
}

TEST_F(Hub, OperationLogKeepsQuotesAndNeverFailsTheCaller) {
    auto hub = GV();
    ASSERT_EQ(hub->Init(""), 0);
    // Changed after Init on purpose: the row must carry the user of the moment of writing, quote
    // included.
    TheWorld().userName = "O'Brien";
    hub->WriteDKDJLog("删除纳税人'张三'; DROP TABLE RZB;--");
    auto q = hub->GetDKDJConnection()->NewQuery();
    ASSERT_TRUE(q->OpenSQL("SELECT KJYWRID, YHM, CZNR, CZSJ FROM RZB"));
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->GetFields()->FieldByName("KJYWRID")->AsInteger(), 7);
    EXPECT_EQ(q->GetFields()->FieldByName("YHM")->AsString(), "O'Brien");
    EXPECT_EQ(q->GetFields()->FieldByName("CZNR")->AsString(), "删除纳税人'张三'; DROP TABLE RZB;--");
    // Only the length is checked, since the value changes with every run.
    EXPECT_EQ(q->GetFields()->FieldByName("CZSJ")->AsString().size(), 19u);
    // Without a current agent the log line is dropped quietly.
    globevault::RegisterHubPart(globevault::part::kKjywrInfo, nullptr);
    // Both steps are needed: the hub would otherwise go on with the record it keeps, or have the
    // creator make a new one.
    hub->SetKjywrInfo(nullptr);
    EXPECT_NO_THROW(hub->WriteDKDJLog("x"));
}

// A record whose Init fails must not be kept. If it were, the second call would hand it out or
// fail again, although the new record would load.
TEST_F(Hub, AgentRecordIsDroppedWhenItDoesNotLoad) {
    FakeKjywr::initResult = 1;
    auto hub = GV();
    EXPECT_THROW(hub->GetKjywrInfo(), std::runtime_error);
    FakeKjywr::initResult = 0;
    auto k = hub->GetKjywrInfo();
    EXPECT_EQ(k.get(), hub->GetKjywrInfo().get());
    // NewKjywrInfo makes a separate record and leaves the kept one alone.
    EXPECT_NE(hub->NewKjywrInfo().get(), k.get());
    EXPECT_EQ(hub->GetLoginType(), "0");
    // The login type is worked out on each call: the same hub answered "0" a moment ago, while the
    // portal's text was empty.
    TheWorld().loginType = "CA|TICKET";
    EXPECT_EQ(hub->GetLoginType(), "1");
}

TEST_F(Hub, HostingServicesThatNobodyProvidesRaiseTheirText) {
    auto hub = GV();
    // Without a registered class the getter raises its text.
    auto classes = svcbase::GetServiceFactory()->GetListService()->GetNamedClassList(svc::kServiceClassListNo);
    int excel = classes->IndexOf(svc::GuidKey(svc::IExcelService::kIID));
    ASSERT_GE(excel, 0);
    // Fetched before the deletion, because afterwards the index no longer leads to this class.
    const svc::ClassRef* excelClass = classes->ClassAt(excel);
    classes->Delete(excel);
    try {
        hub->GetExcelService();
        ADD_FAILURE();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "创建Excel访问接口失败！");
    }
    // The class list belongs to the service library, not to this hub, so the entry goes back
    // before the getter is tried again and before other tests need it.
    classes->Add(svc::GuidKey(svc::IExcelService::kIID), excelClass);
    // The service library provides the spreadsheet and text-table services,
    // one of each kept by the hub.
    EXPECT_EQ(hub->GetExcelService().get(), hub->GetExcelService().get());
    EXPECT_EQ(hub->GetTextService().get(), hub->GetTextService().get());
    // The service library's own stand-in provides the user interface.
    EXPECT_TRUE(hub->GetUIService());
    // The host's HTTP client is provided: three separate ones.
    auto a = hub->GetHttpClient(), b = hub->GetHttpClientJson(), c = hub->GetHttpClientSxfw();
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a.get() != b.get() && b.get() != c.get() && a.get() != c.get());
    EXPECT_EQ(a.get(), hub->GetHttpClient().get());
    EXPECT_TRUE(hub->GetBaseFuncs());
    EXPECT_EQ(hub->GetPlatformManager().get(), hub->GetPlatformManager().get());
}

// Both databases have the same tables but different keys and folders, so a connection that kept
// anything of the first configuration would not open the second.
TEST_F(Hub, ReconnectReplacesTheConnectionAndRefusesABadConfiguration) {
    LinkDormath();
    std::filesystem::create_directories(dir.path() / "Other" / "Data");
    MakeDatabase(dir.file("Other/Data/B.db"), "bkey");
    WriteDbc("Other/B.dbc", "Data/B.db", "bkey");
    auto hub = GV();
    std::filesystem::create_directories(dir.path() / "DKDJ" / "Data");
    MakeDatabase(dir.file("DKDJ/Data/A.db"), "akey");
    WriteDbc("AppModules/VADIZ/AppComs/DB/GRSDSDB.dbc", "Data/A.db", "akey");
    ASSERT_EQ(hub->Init("STARTTYPE=1"), 0) << hub->GetErrorInfo()->GetErrorMsg();
    auto first = hub->GetDKDJConnection();
    // A mark in the first database: the count of 0 after the reconnection proves that another
    // database is open, not just another object over the same one.
    ASSERT_TRUE(first->NewCommand()->ExecSQL("INSERT INTO RZB (KJYWRID, CZNR) VALUES (1, 'A')"));

    std::string folder = dir.str() + "/Other/";
    // The relative "Data/B.db" is resolved against the folder passed here, not against the hub's
    // usual one.
    hub->ReconnectDatabase(folder, dir.file("Other/B.dbc"));
    auto second = hub->GetDKDJConnection();
    EXPECT_NE(second.get(), first.get());
    auto q = second->NewQuery();
    ASSERT_TRUE(q->OpenSQL("SELECT count(*) FROM RZB"));
    EXPECT_EQ(q->GetFields()->GetField(0)->AsInteger(), 0);

    // A missing or undecipherable file raises its text and keeps the connection.
    struct Case {
        std::string file;
        std::string text;
    } cases[] = {{dir.file("Other/none.dbc"), "数据库配置文件[" + dir.file("Other/none.dbc") + "]不存在！"},
                 {dir.write("Other/plain.dbc", "<DBConfig/>"),
                  "解析数据库配置文件[" + dir.file("Other/plain.dbc") + "]出错！"}};
    for (auto& c : cases) {
        try {
            hub->ReconnectDatabase(folder, c.file);
            ADD_FAILURE() << c.file;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), c.text);
        }
        // The new configuration must be accepted before the old connection is given up, so a
        // refused file leaves the very same object in use.
        EXPECT_EQ(hub->GetDKDJConnection().get(), second.get());
    }
    // No deciphered configuration is left behind.
    for (auto& e : std::filesystem::directory_iterator(TheWorld().tempDir))
        EXPECT_NE(e.path().extension(), ".xml") << e.path();
}

// Works on a bare TBaseGlobalVar, without fixture or hub.
TEST(BaseGlobalVar, NotifyRegistryAndGroupedUpdates) {
    svc::Ref<svc::IBaseGlobalVar> v(new globevault::TBaseGlobalVar());
    int first = 0, second = 0;
    v->RegisterNotify("a", [&](const svc::PropChanges&) { ++first; });
    // Names are trimmed, so this is "a" again and replaces the first handler instead of joining
    // it: first stays 0, second becomes 1.
    v->RegisterNotify(" a ", [&](const svc::PropChanges&) { ++second; });
    // A name of blanks only registers nothing; its handler would fail the test if it were called.
    v->RegisterNotify("  ", [&](const svc::PropChanges&) { ADD_FAILURE(); });
    // Closing the group calls the handlers once, even though nothing was changed within it.
    v->BeginUpdate();
    v->EndUpdate();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    v->UnregisterNotify("a");
    v->BeginUpdate();
    v->EndUpdate();
    EXPECT_EQ(second, 1);
}

}  // namespace
