// The fake hosting side and the environment of the hub tests.
#include "subapp/services/globevault/tests/fakes.h"

#include <sys/stat.h>

#include <atomic>
#include <filesystem>

#include <nlohmann/json_fwd.hpp>

#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/log.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "subapp/services/globevault/hub_parts.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/business_object.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/service_module.h"

namespace gvtest {

// Holds the one state that the fakes and the tests share: a test writes its settings here, the
// fakes read them on each call and record what the hub asked of them. HubTest::SetUp assigns a
// fresh value into the same object, so references taken earlier stay valid but see the new
// contents. It is built on first use, which makes it independent of the order in which static
// objects are initialised.
World& TheWorld() {
    static World w;
    return w;
}

// Finds the build output through the module that contains dormath::NewService, so the tests do not
// depend on the current working directory.
std::string Dist() { return winsys::ModuleDir(reinterpret_cast<const void*>(&dormath::NewService)); }

// Writes a readable header in place of real encryption, so a test can see which key was used. Key
// "k" and content "abc" give "FAKECIPHER:k", a line feed and "abc"; FakeDecrypt expects exactly
// this form. A source that cannot be read returns false before the target is touched.
bool FakeEncrypt(const std::string& src, const std::string& dst, const std::string& key) {
    std::string body;
    if (!winsys::ReadFileBytes(winsys::ToNativePath(src), body)) return false;
    return winsys::WriteFileAtomic(winsys::ToNativePath(dst), "FAKECIPHER:" + key + "\n" + body);
}

// The log folder is a setting of the whole process, so captures must not overlap: the one
// destroyed first would redirect the other's log as well.
LogCapture::LogCapture() { winsys::SetLogFolder(dir.str()); }
// The destructor body runs before the members are destroyed, so logging has moved away from dir by
// the time the folder goes.
LogCapture::~LogCapture() { winsys::SetLogFolder(""); }
// The read result is not checked, so a log that was never written is not reported as an error
// here; a test sees it only through the text it expects.
std::string LogCapture::Text() const {
    std::string t;
    winsys::ReadFileBytes(winsys::LogFilePath("Tollbury"), t);
    return t;
}

// Judges the modes noted while each plain file existed, since by now the files must be gone. Call
// it after the work that should have removed them.
void ExpectPlainFilesPrivateAndGone() {
    auto& files = TheWorld().plainFiles;
    // An empty list would let the loop pass without checking anything, so at least one plain file
    // must have been noted.
    EXPECT_FALSE(files.empty());
    for (const auto& f : files) {
        EXPECT_EQ(f.fileMode, 0600u) << f.path;
        EXPECT_EQ(f.folderMode, 0700u) << f.path;
        EXPECT_FALSE(std::filesystem::exists(f.path)) << f.path;
    }
    // Emptied so that a second call in the same test judges only the files noted since this one.
    files.clear();
}

namespace {

// The mask drops the file type and keeps the permission bits with setuid, setgid and sticky: a
// regular file with st_mode 0100600 gives 0600. A path that cannot be examined gives 0, which
// fails both mode checks in ExpectPlainFilesPrivateAndGone.
unsigned ModeOf(const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_mode & 07777) : 0u;
}

// Has to run while the file still exists, because the modes are read now and compared later. The
// native form of the path is stored, so the later existence check looks at the same file.
void NotePlainFile(const std::string& file) {
    std::filesystem::path p(winsys::ToNativePath(file));
    TheWorld().plainFiles.push_back({p.string(), ModeOf(p), ModeOf(p.parent_path())});
}

// Undoes FakeEncrypt and insists on the same key. The call is counted before anything can fail, so
// decryptCalls includes unsuccessful attempts.
bool FakeDecrypt(const std::string& src, const std::string& dst, const std::string& key) {
    ++TheWorld().decryptCalls;
    std::string all;
    bool ok = winsys::ReadFileBytes(winsys::ToNativePath(src), all);
    std::string head = "FAKECIPHER:" + key + "\n";
    // Each step runs only if the one before succeeded, so a wrong key or a file shorter than the
    // header writes nothing. With key "k" the header is 13 characters long, and substr(13) of the
    // encrypted "abc" gives "abc" back.
    ok = ok && all.compare(0, head.size(), head) == 0 &&
         winsys::WriteFileAtomic(winsys::ToNativePath(dst), all.substr(head.size()));
    // Noted after the write, when the target can be examined, and on failure too; a target that
    // does not exist is then listed with file mode 0.
    NotePlainFile(dst);
    return ok;
}

// Keeps no state of its own. The service factory creates it from the registered class, so a test
// cannot hand it values directly; reading the shared world on each call also lets a test change an
// answer after the hub has obtained the manager.
class FakePlatformManager final : public svcbase::TBusinessObject, public virtual svc::IPlatformManager {
    SVC_CLASS(FakePlatformManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IPlatformManager)
public:
    std::string GetAppPath() override { return W().appPath; }
    std::string GetCurSubAppCode() override { return W().curCode; }
    std::vector<std::string> GetSubAppCodes() override { return W().codes; }
    std::string GetRunMode() override { return W().runMode; }
    std::string GetCurCompany() override { return W().curCompany; }
    std::string GetLoginType() override { return W().loginType; }
    std::string GetUserName() override { return W().userName; }
    std::string GetRegionCode() override { return W().regionCode; }
    // The connection name is ignored: any name gets the connection the test placed in the world,
    // or an empty reference if it placed none.
    svc::Ref<svc::IDBMechanism> GetConnection(const std::string&) override { return W().portalConnection; }
    bool GetSubAppEnable(const std::string&) override { return true; }
    std::string GetSubAppName(const std::string& c) override { return "子系统" + c; }
    // An entry in folders wins over the default layout. HubTest registers "57" under its scratch
    // folder; code "58" without an entry and appPath "/x/" gives "/x/AppModules/58/". The callers
    // below append names directly, so an entry in folders must end with a slash.
    std::string GetSubAppPath(const std::string& c) override {
        auto it = W().folders.find(c);
        return it != W().folders.end() ? it->second : W().appPath + "AppModules/" + c + "/";
    }
    std::string GetSubAppUserDataPath(const std::string& c) override { return GetSubAppPath(c) + "User/"; }
    std::string GetSubAppProductCode(const std::string& c) override { return "P" + c; }
    std::string GetSubAppVersion(const std::string&) override { return "2.1.300"; }
    std::string GetSubAppFrameLowVersion(const std::string&) override { return "1.0"; }
    std::string GetSubAppDbcFile(const std::string& c) override { return GetSubAppPath(c) + "db.dbc"; }
    std::string GetSubAppSysConfigFile(const std::string& c) override { return GetSubAppPath(c) + "SysConfig.ini"; }
    std::string GetSubAppUserConfigFile(const std::string& c) override { return GetSubAppPath(c) + "User.ini"; }
    // The portal operations these tests do not reach.
    std::string GetCurrentCompanyCode() override { return W().curCompany; }
    std::string GetCurrentCompanyId() override { return W().curCompanyId; }
    std::string GetCurrentCompanyName() override { return W().curCompanyName; }
    std::string GetCurrentCompanyText() override { return {}; }
    std::string GetCurrentCompanyVO() override { return W().curCompanyVO; }
    std::string GetCurrentCompanyKey() override { return W().curCompanyId; }
    bool IsListedCompany() override { return W().curCompanyListed; }
    // The write is recorded before the configured result is returned, so companyWrites also shows
    // attempts that a test made fail through writesSucceed.
    bool WriteCompanyBaseData(const std::string& key, const std::string& data) override {
        W().companyWrites.push_back("base:" + key + ":" + data);
        return W().writesSucceed;
    }
    // Goes into the same list as the base data under another prefix, which lets a test check the
    // order of the two kinds of write.
    bool WriteCompanyTaxOfficeData(const std::string& key, const std::string& data) override {
        W().companyWrites.push_back("tax:" + key + ":" + data);
        return W().writesSucceed;
    }
    void SetFrameCompanyCaption(const std::string&, int) override {}
    std::string GetCurrentXZQHDM() override { return W().regionCode; }
    std::string GetPlatformCode() override { return {}; }
    int GetPlatformMode() override { return 0; }
    bool IsMultiCompany() override { return false; }
    bool IsTavrinMode() override { return false; }
    bool IsTavrinRun() override { return false; }
    bool IsPortableRun() override { return false; }
    std::string GetEntryMark() override { return {}; }
    std::string GetFrameAppCode() override { return {}; }
    int GetAppNumber() override { return 0; }
    std::string GetCertType() override { return {}; }
    std::string GetPlatformParam(const std::string&) override { return {}; }
    std::string GetStartParam(const std::string&) override { return {}; }
    std::string GetAppInfo(const std::string&) override { return {}; }
    bool ExecAppFunction(const std::string&, const std::string&, std::string&) override { return false; }
    // No application is installed here, so no channel has a notice.
    bool ShowNotice(const std::string&, const std::string&, std::string&) override { return false; }
    bool GetAcceptServerAddress(const std::string&, std::string&, std::string&, int&, int&) override { return false; }
    bool GetProxySettings(svc::ProxySettings&) override { return false; }
    bool EncryptFile(const std::string&, const std::string&, const std::string&, const std::string&,
                     std::string&) override { return false; }
    bool DecryptFile(const std::string&, const std::string&, const std::string&, const std::string&,
                     std::string&) override { return false; }
    bool GetPortalCompanies(std::vector<std::string>&) override { return false; }
    std::string GetQyidByNsrsbh(const std::string&, bool) override { return {}; }
    int SwitchPortalCompany(const std::string&) override { return -1; }
    int SwitchCompanyContext(const std::string&) override { return -1; }
    int SwitchCompanyById(const std::string&, int) override { return -1; }
    int AddPortalCompany(const std::string&, const std::string&, const std::string&, std::string&) override { return -1; }
    int AddCompany(int, const std::string&, const std::string&, const std::string&, const std::string&, std::string&,
                   std::string&) override { return -1; }
    int GetPortalCompanyInfo(const std::string&, std::string&) override { return -1; }
    int UpdatePortalCompany(const std::string&, const std::string&) override { return -1; }
    int SyncPortalCompany(const std::string&, const std::string&, const std::string&, const std::string&) override {
        return -1;
    }
    int AddPortalTaxPerson(const std::string&, const std::string&, const std::string&, const std::string&,
                           const std::string&, const std::string&, std::string&) override { return -1; }
    int GetBsyUser(std::string&) override { return -1; }
    int DeleteCompany(const std::string&, int, const std::string&, std::string&) override { return -1; }
    void NotifyCompanyCodeChanged(const std::string&, const std::string&) override {}
    void SetSubAppCompany(int, const std::string&) override {}
    std::vector<std::string> GetSubAppMenus() override { return {}; }
    void SetMenusState(const std::string&, int) override {}
    bool ShowOnlineHelps(const std::string&, std::string&) override { return false; }
    std::string GetTutorvalePath() override { return {}; }
    void AddInnerURL(std::string&, const std::string&) override {}
    std::string TransformPassword(const std::string&) override { return {}; }
    bool GetUpgradeFailMessage(std::string& message) override {
        message.clear();
        return false;
    }
    void RegisterNetDeclare(const std::string&, const std::string&, const std::string&, std::string&, int) override {}
    // The buffer is both input and output. It is recorded as received, before the failure text
    // replaces it: codes "A" and "B" with buffer "x" are noted as "A|B|x". With result 0 the
    // buffer goes back unchanged.
    int StartChangeNsrsbhTool(const std::string& oldCode, const std::string& newCode, std::string& buffer) override {
        W().taxNumberChanges.push_back(oldCode + "|" + newCode + "|" + buffer);
        if (W().taxNumberChangeResult != 0) buffer = "ResultMsgStr=换证工具不存在，无法进行换证！;";
        return W().taxNumberChangeResult;
    }
    void NotifyTableChange(const std::string& table, const std::string&, int, const std::string&,
                           const std::string&, const std::string& key) override {
        // Only the table name and the last argument are kept, so a test cannot tell notifications
        // apart by the other arguments.
        W().tableChanges.push_back(table + ":" + key);
    }

private:
    static World& W() { return TheWorld(); }
};

// Gives the hub the helpers it really uses (parameters, temporary names, file encryption and INI
// access) with working behaviour, while most others return fixed or unchanged values. The only
// state of its own is the counter for temporary names; the rest lives in the shared world or in
// files.
class FakeBaseFuncs final : public svcbase::TBusinessObject, public virtual svc::IBaseFuncs {
    SVC_CLASS(FakeBaseFuncs, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IBaseFuncs)
public:
    // The first matching pair wins, and a piece without an equals sign is skipped. Only the first
    // equals sign divides, and only the name is trimmed: "A=1; b=x=y" asked for "b" gives "x=y". A
    // missing name and an empty value both come back as empty text.
    std::string GetParamValue(const std::string& params, const std::string& key) override {
        for (auto& pair : winsys::Split(params, ';')) {
            auto eq = pair.find('=');
            if (eq != std::string::npos && winsys::SameText(winsys::Trim(pair.substr(0, eq)), key))
                return pair.substr(eq + 1);
        }
        return {};
    }
    // Adds the pair at the end, so the text passed in must be empty or already end with a
    // semicolon: "A=1;" with B and 2 gives "A=1;B=2;".
    std::string SetParamValue(const std::string& p, const std::string& k, const std::string& v) override {
        return p + k + "=" + v + ";";
    }
    std::string GetTempFileNameWithExt(const std::string& ext) override {
        // The counter runs on across tests and the increment is atomic, so two calls in one
        // process do not get the same name, even from different threads. The name is only
        // composed; no file is created.
        static std::atomic<int> n{0};
        return TheWorld().tempDir + "t" + std::to_string(++n) + ext;
    }
    void SetTempPath(const std::string&, int) override {}
    bool DecryptConfigFile(const std::string& s, const std::string& d, const std::string& k) override {
        return FakeDecrypt(s, d, k);
    }
    // The number is ignored, so data files and configuration files share one fake format and only
    // the key has to match.
    bool DecryptDataFile(const std::string& s, const std::string& d, int, const std::string& k) override {
        return FakeDecrypt(s, d, k);
    }
    bool EncryptDataFile(const std::string& s, const std::string& d, int, const std::string& k) override {
        // Here the source is the plain file. It is noted before the encryption, while it is still
        // there, because the caller is expected to remove it afterwards.
        NotePlainFile(s);
        return FakeEncrypt(s, d, k);
    }
    std::string ReadIniString(const std::string& f, const std::string& s, const std::string& k,
                              const std::string& def) override {
        // Opens the INI file anew on each call, so the fake itself holds no settings between
        // calls.
        return winsys::IniFile(f).ReadString(s, k, def);
    }
    bool WriteIniString(const std::string& f, const std::string& s, const std::string& k,
                        const std::string& v) override {
        return winsys::IniFile(f).WriteString(s, k, v);
    }
    bool IniSectionExists(const std::string& f, const std::string& s) override {
        return winsys::IniFile(f).SectionExists(s);
    }
    bool EraseIniSection(const std::string& f, const std::string& s) override {
        return winsys::IniFile(f).EraseSection(s);
    }
    // Operations other parts rely on; these tests do not use them. Written
    // without "override", so the fake builds against an older or newer list.
    bool HasParam(const std::string& p, const std::string& k) { return !GetParamValue(p, k).empty(); }
    // Takes its number from the same counter as the temporary files, so an ID is a full path in
    // the temp folder without an extension.
    std::string CreateUniqueID() { return GetTempFileNameWithExt(""); }
    std::string GetTempFileName(const std::string& ext) { return GetTempFileNameWithExt(ext); }
    std::string FormatYM(const std::string& m, const std::string&) { return m; }
    std::string GetPriorMonth(const std::string&) { return {}; }
    int CompareGH(const std::string& a, const std::string& b) { return a.compare(b); }
    int CompareSL(const std::string& a, const std::string& b) { return a.compare(b); }
    double RoundFloat(int, double v) { return v; }
    std::string FormatAmount(int, double v) { return std::to_string(v); }
    // Doubles single quotes as SQL text literals require: O'Neil becomes O''Neil. The surrounding
    // quotes are left to the caller.
    std::string EscapeSQLValue(const std::string& t) { return winsys::ReplaceAll(t, "'", "''"); }
    std::string GetJsonMemberText(const nlohmann::json&, const std::string&) { return {}; }
    bool DecryptFile(const std::string& s, const std::string& d, int, const std::string& k) {
        return FakeDecrypt(s, d, k);
    }
    std::string DecodeDataLine(const std::string& l) { return l; }
    bool IsFileInUse(const std::string&) { return false; }
    bool CheckExportFile(std::string&) { return true; }
    bool CheckSaveFile(std::string&) { return true; }
    std::string SFZ15To18(const std::string&) { return {}; }
    std::string SFZ18To15(const std::string&) { return {}; }
    std::string BirthDateOfSFZ(const std::string&) { return {}; }
    int SexOfSFZ(const std::string&) { return -1; }
    int CheckSFZ(const std::string&, std::string&) { return 0; }
    bool CheckZZHMFormat(const std::string&) { return true; }
    bool CheckEmail(const std::string&) { return true; }
    bool CheckMobile(const std::string&) { return true; }
    bool CheckPostcode(const std::string&) { return true; }
    int CompareTexts(const std::string& a, const std::string& b) { return a.compare(b); }
    bool MatchWildcard(const std::string& t, const std::string& p) { return t == p; }
    std::string DropText(const std::string& t, const std::string& p, int) {
        return winsys::ReplaceAll(t, p, "");
    }
    bool TextToBool(const std::string& t) { return t == "1"; }
    std::string BoolToText(bool v) { return v ? "1" : "0"; }
    bool TextToDateTime(const std::string&, double&) { return false; }
    std::string BoolToSQL(bool v) { return v ? "1" : "0"; }
    std::string XMLText(const std::string& t) { return t; }
    std::string RequestNameText(const std::string& n) { return n; }
    std::string GetJSONText(const std::string&, const std::string&) { return {}; }
    std::string NextMonth(const std::string&) { return {}; }
    std::string PadNumber(const std::string& n, int, int) { return n; }
    int FieldCount(const std::string&, char) { return 0; }
    std::string GetField(const std::string&, char, int) { return {}; }
    std::string GetClipboardText() { return {}; }
    // Months and amounts of the views play no part in these tests.
    std::string ParseMonth(const std::string&) override { return {}; }
    std::string FormatMonth(const std::string&, const std::string&) override { return {}; }
    double FirstDayOfMonth(const std::string&) override { return -657434.0; }
    double LastDayOfMonth(const std::string&) override { return -657434.0; }
    std::string FormatMoney(winsys::Currency amount) override { return amount.ToString(2); }
    int CompareNumbers(const std::string& a, const std::string& b) override { return a.compare(b); }
};

// The fakes publish no properties of their own, so both return the base class's list as it is.
const svcbase::PropList& FakePlatformManager::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }
const svcbase::PropList& FakeBaseFuncs::StaticProps() { return svcbase::TBusinessObject::StaticProps(); }

// Starts the service library once for the test process and registers the
// module's classes and the fakes.
class Environment final : public ::testing::Environment {
public:
    void SetUp() override {
        // Loading comes first because the registrations below need the library's service factory.
        // ASSERT_TRUE returns from SetUp on failure, so nothing is registered with a library that
        // did not load.
        ASSERT_TRUE(svcbase::LoadTollbury(Dist() + "DKDJ/Tollbury.so")) << Dist();
        svcbase::ProtocolServicesInit("");
        // Registers classes, not objects, so one registration serves the whole run while each test
        // can still get a fresh instance.
        svcbase::RegisterServiceClass(svc::IPlatformManager::kIID, svc::ClassOf<FakePlatformManager>());
        svcbase::RegisterServiceClass(svc::IBaseFuncs::kIID, svc::ClassOf<FakeBaseFuncs>());
    }
};
// The variable exists only for its initialiser, which adds the environment before main runs the
// tests. GoogleTest takes ownership of the object and deletes it, so it must not be deleted here.
const auto* gEnv = ::testing::AddGlobalTestEnvironment(new Environment);

}  // namespace

}  // namespace gvtest

namespace gvtest {

void HubTest::SetUp() {
    World& w = TheWorld();
    // Comes before the other assignments because it wipes the whole world: settings, recorded
    // calls and the noted plain files of the previous test.
    w = World();
    // The trailing slash is part of the contract, since the fakes build paths by plain
    // concatenation.
    w.appPath = dir.str() + "/";
    w.tempDir = dir.str() + "/tmp/";
    std::filesystem::create_directories(w.tempDir);
    w.folders["57"] = dir.str() + "/DKDJ/";
    std::filesystem::create_directories(dir.path() / "DKDJ");
    // The hub keeps the keys in a settings file beside the module; the
    // defaults apply here.
}

// Removes the hub and the platform manager so that the next test starts with new ones. The base
// functions stay registered, as they read the world afresh on each call. The factory is tested
// first because it may be absent if the library did not load.
void HubTest::TearDown() {
    if (auto f = svcbase::GetServiceFactory()) {
        f->UnregisterService(svc::IGlobalVars::kIID);
        f->UnregisterService(svc::IPlatformManager::kIID);
    }
    // Lets go of the database before the fixture's scratch folder, which may hold its file, is
    // removed.
    TheWorld().portalConnection.reset();
}

svc::Ref<svc::IGlobalVars> HubTest::GV() { return globalvars::GetGlobalVars(); }

// Creates the database file with the full schema, then returns a connection to it as the portal
// would supply it. A test usually stores the result in portalConnection before starting the hub.
svc::Ref<svc::IDBMechanism> HubTest::MakeDatabase(const std::string& file, const std::string& key) {
    {
        // The inner block closes this handle before the mechanism is made, so the schema is
        // complete and the file is not held open twice. Both must use the same key, or the second
        // could not read what the first wrote.
        sqldb::Database db(file, key);
        dkdj_schema::Apply(db);
    }
    return svc::WrapDBMechanism(dormath::NewMechanism("VADIZMainCon", file, key, false));
}

}  // namespace gvtest
