// Close-time jobs on a scratch installation: when the automatic backup is
// on, that it runs through the module library's export and writes the
// backup, that the portable frames and removable drives never load it, and
// which temporary folders go.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "platform/basalt/config.h"
#include "platform/basalt/db.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "portal/shell/upkeep/close_jobs.h"
#include "portal/shell/upkeep/install_checks.h"

namespace {

namespace fs = std::filesystem;

// The tests run the close-time functions of harrowport against a scratch installation root. A test
// writes ini files below AppComs, registers sub-applications and the main frame in basalt's
// process-wide state, puts its own callbacks in place of device and drive queries, then checks
// return values and the files left on disk. Because that state outlives a test, the fixture clears
// it both before and after. The backup tests build on the same fixture and add a keyed live
// database, a backup folder and the built module library.
constexpr const char* kCloseKey = "close-test-key";

// Members are destroyed only after TearDown, so the scratch folder still exists while connections
// are closed and the old root is put back.
class CloseJobsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must be read before the next call replaces it, or TearDown would restore the scratch
        // path.
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str());
        basalt::ClearSubAppInfos();
        basalt::SetMainFrameInfo(std::nullopt);
        basalt::ClearADOConNamePaths();
        orvix::SetFrameAppCode("A01");
        // A first probe that answers true makes IsFixedDiskProgram false. The fixed answer false
        // keeps the results independent of the drive the tests run on.
        harrowport::SetDriveProbes({[](const std::string&) { return false; }, {}, {}});
    }
    // Clears the callbacks and the micro portal too, which tests set midway, so a test that stops
    // at a failed ASSERT does not pass them on. Edition, device generation and company parameters
    // are not covered here; a test that changes them restores them itself.
    void TearDown() override {
        harrowport::SetDriveProbes({});
        harrowport::SetCloseJobsEnv({});
        basalt::SetMicroPortalInfo(std::nullopt);
        basalt::CloseAllDBConn();
        basalt::ClearADOConNamePaths();
        basalt::ClearSubAppInfos();
        basalt::SetMainFrameInfo(std::nullopt);
        orvix::SetFrameAppCode("A01");
        winsys::SetInstallRoot(oldRoot_);
    }
    void SetMain(const std::string& code) {
        basalt::SubAppInfo main;
        main.appCode = code;
        basalt::SetMainFrameInfo(std::move(main));
    }
    void AddSubApp(const std::string& code) {
        basalt::SubAppInfo info;
        info.appCode = code;
        basalt::RegisterSubAppInfo(std::move(info));
    }
    // Null means that the file does not exist. Both files are removed first, so nothing of an
    // earlier table row remains. use is only the value, while autoLine is the whole line, which
    // lets a row tell an empty value ("AutoDBBackup=") from a missing key.
    void Settings(const std::string& code, const char* use, const char* autoLine) {
        fs::remove(dir_.file("AppComs/" + code + "/SysConfig.ini"));
        fs::remove(dir_.file("AppComs/" + code + "/UserData/UserConfig.ini"));
        if (use) dir_.write("AppComs/" + code + "/SysConfig.ini", std::string("[individuation]\nUseAutoBackupLocalDB=") + use + "\n");
        if (autoLine) dir_.write("AppComs/" + code + "/UserData/UserConfig.ini", std::string("[DBBackup]\n") + autoLine);
    }

    testkit::ScratchDir dir_;
    std::string oldRoot_;
};

TEST_F(CloseJobsTest, AutomaticBackupSwitch) {
    AddSubApp("S1");
    AddSubApp("S2");
    SetMain("M0");
    // In the first row S1's "1" makes it the deciding code, and its missing AutoDBBackup gives
    // off, although S2 has the backup on. "0" or no value passes the decision on, as in the sixth
    // row, where M0 answers. An empty AutoDBBackup counts as on, a missing one as off.
    struct Case {
        const char *s1Use, *s1Auto, *s2Use, *s2Auto, *mUse, *mAuto;
        bool on;
    } cases[] = {
        {"1", nullptr, "2", "AutoDBBackup=1\n", nullptr, nullptr, false},  // first deciding code wins
        {"1", "AutoDBBackup=1\n", nullptr, nullptr, nullptr, nullptr, true},
        {"2", "AutoDBBackup=\n", nullptr, nullptr, nullptr, nullptr, true},
        {"2", "AutoDBBackup=0\n", "1", "AutoDBBackup=1\n", nullptr, nullptr, false},
        {"2", nullptr, nullptr, nullptr, nullptr, nullptr, false},  // missing key reads "0"
        {"0", "AutoDBBackup=1\n", nullptr, nullptr, "1", "AutoDBBackup=1\n", true},  // the portal decides last
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false},
    };
    for (const auto& c : cases) {
        Settings("S1", c.s1Use, c.s1Auto);
        Settings("S2", c.s2Use, c.s2Auto);
        Settings("M0", c.mUse, c.mAuto);
        EXPECT_EQ(harrowport::IsAutoBackupEnabled(), c.on)
            << (c.s1Use ? c.s1Use : "-") << (c.s1Auto ? c.s1Auto : "-") << (c.s2Use ? c.s2Use : "-");
    }
    // The same settings as the second row, which gave true, so only the callback can turn the
    // answer to false.
    Settings("S1", "1", "AutoDBBackup=1\n");
    harrowport::SetCloseJobsEnv({[] { return true; }, {}, {}, {}});
    EXPECT_FALSE(harrowport::IsAutoBackupEnabled()) << "silent mode";
}

// Main frame "02" has one connection, MainAppCon, and its backup switch on. A test starts with the
// live database written and closed and no backup made yet.
class CloseBackupTest : public CloseJobsTest {
protected:
    void SetUp() override {
        // Has to come first: it sets the scratch root and clears the registrations that the lines
        // below fill in.
        CloseJobsTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a missing build folder
        // shows up as this message and not as a failed backup.
        ASSERT_FALSE(testkit::DistDir().empty()) << "CORVANE_DIST is not set";
        // The module library from the build; its neighbours resolve through
        // the link's real folder.
        fs::create_directory_symlink(fs::path(testkit::DistDir()) / "Modules", dir_.file("Modules"));
        SetMain("02");
        live_ = dir_.file("Data/portal.db");
        fs::create_directories(dir_.file("Data"));
        {
            sqldb::Database db(live_, kCloseKey, true);
            db.ExecScript("CREATE TABLE T(A TEXT); INSERT INTO T VALUES('x'),('O''Brien');");
        }
        basalt::RememberConnectionKey(live_, kCloseKey);
        basalt::RegisterADOConNamePath("02", {{"MainAppCon", "门户数据库", "SQLITE3", live_, kCloseKey}});
        // The slash at the end is needed because Bak() appends the file name directly.
        backups_ = dir_.file("bk") + "/";
        // Settings deletes UserConfig.ini, so the file with the backup path can only be written
        // after it.
        Settings("02", "2", nullptr);
        dir_.write("AppComs/02/UserData/UserConfig.ini",
                   "[DBBackup]\nAutoDBBackup=1\nAutoDBBackupPath=" + backups_ + "\n");
    }
    // The digits are constant, so a second backup meets the file of the first; the test of a
    // failed backup relies on this.
    std::string Bak() { return backups_ + "Backup_02_MainAppCon_99999999999999.bak"; }

    std::string live_, backups_;
};

TEST_F(CloseBackupTest, WritesTheBackupThroughTheModuleLibrary) {
    EXPECT_EQ(harrowport::DoAutoBackupOnClose(), 0);
    ASSERT_TRUE(fs::exists(Bak()));
    std::string bytes = testkit::ScratchDir::read(Bak());
    // These four bytes open the first entry of a zip archive. The content is not unpacked here.
    EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4)) << "a zip archive";
}

TEST_F(CloseBackupTest, AFailedBackupIsReportedAndKeepsThePreviousOne) {
    // Without a first backup the comparison at the end would prove nothing, hence ASSERT.
    ASSERT_EQ(harrowport::DoAutoBackupOnClose(), 0);
    std::string previous = testkit::ScratchDir::read(Bak());
    // With its source gone the second run must fail. The byte comparison then shows that the
    // earlier backup was neither deleted nor cut short.
    fs::remove(live_);
    EXPECT_EQ(harrowport::DoAutoBackupOnClose(), -1);
    EXPECT_EQ(testkit::ScratchDir::read(Bak()), previous);
}

TEST_F(CloseBackupTest, PortableFramesAndRemovableDrivesNeverRunTheModuleBackup) {
    int deviceBackups = 0;
    // The fourth callback is the device backup. It returns -1 here, yet the close job still
    // reports 0.
    harrowport::SetCloseJobsEnv({{}, {}, {}, [&](int mode) {
                                     EXPECT_EQ(mode, 1);
                                     ++deviceBackups;
                                     return -1;
                                 }});
    orvix::SetFrameAppCode("A02");
    EXPECT_EQ(harrowport::DoAutoBackupOnClose(), 0) << "whatever the device backup reports";
    EXPECT_EQ(deviceBackups, 1);
    EXPECT_FALSE(fs::exists(Bak()));

    orvix::SetFrameAppCode("A01");
    // A01 on a removable drive gets neither kind of backup, so the result is -1.
    harrowport::SetDriveProbes({[](const std::string&) { return true; }, {}, {}});
    EXPECT_FALSE(harrowport::IsFixedDiskProgram());
    EXPECT_EQ(harrowport::DoAutoBackupOnClose(), -1);
    EXPECT_FALSE(fs::exists(Bak()));

    // A01 on a fifth-generation device: the device panel switch decides.
    harrowport::SetDriveProbes({[](const std::string&) { return false; }, {}, {}});
    harrowport::SetCloseJobsEnv({{}, [] { return true; }, {}, [&](int) { return ++deviceBackups; }});
    EXPECT_EQ(harrowport::DoAutoBackupOnClose(), 0);
    // One call came from A02 and one from this run, so the removable-drive run in between made
    // none. The callback returned 2, and the job still reported 0.
    EXPECT_EQ(deviceBackups, 2);
    EXPECT_FALSE(fs::exists(Bak()));
    // Until now this file did not exist, and the missing switch counted as on. The section name
    // has to stay spelled as it is here for the switch to be found.
    dir_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\nShowTavrinPanel=0\n");
    EXPECT_EQ(harrowport::DoAutoBackupOnClose(), 0);
    EXPECT_EQ(deviceBackups, 2);
    EXPECT_TRUE(fs::exists(Bak())) << "panel off: the module library's backup";

    harrowport::SetCloseJobsEnv({});
    orvix::SetFrameAppCode("A03");
    EXPECT_EQ(harrowport::DoAutoBackupOnClose(), -1) << "no device backup offered: not done";
}

TEST_F(CloseJobsTest, AgencyTypeFromTheMicroPortalsUserConfiguration) {
    EXPECT_FALSE(harrowport::IsAgencyType()) << "no micro portal";
    // The third value names the folder below AppComs whose user configuration is read.
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"P", "门户", "MP"});
    // The last row leaves the section without the key, which reads as no agency.
    for (auto [line, agency] : {std::pair{"AgencyType=1\n", true}, {"AgencyType=0\n", false}, {"", false}}) {
        dir_.write("AppComs/MP/UserData/UserConfig.ini", std::string("[UserConfig]\n") + line);
        EXPECT_EQ(harrowport::IsAgencyType(), agency) << line;
    }
    basalt::SetMicroPortalInfo(std::nullopt);
}

// The first micro-portal application whose user configuration holds a value
// decides; without one, the current micro portal does.
TEST_F(CloseJobsTest, AgencyTypeOfTheFirstMicroPortalApplicationThatHoldsIt) {
    harrowport::TCloseJobsEnv env;
    env.microPortalAppCodes = [] { return std::vector<std::string>{"MP1", "MP2", "MP3"}; };
    harrowport::SetCloseJobsEnv(env);
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"P", "门户", "MP"});
    // mp holds only a value, the other columns a whole line or null for no file. In the first row
    // MP1 has no file, MP2 says 1 and decides, and neither MP3's 0 nor the current portal's 0 is
    // reached. In the third row MP1's empty value is passed over and the current portal's 1
    // counts.
    const struct {
        const char *mp, *mp1, *mp2, *mp3;
        bool agency;
    } cases[] = {
        {"0", nullptr, "AgencyType=1\n", "AgencyType=0\n", true},
        {"1", nullptr, "AgencyType=0\n", "AgencyType=1\n", false},
        {"1", "AgencyType=\n", nullptr, nullptr, true},  // an empty value counts as none
        {"0", nullptr, nullptr, nullptr, false},
        {"1", nullptr, nullptr, nullptr, true},
    };
    for (const auto& c : cases) {
        dir_.write("AppComs/MP/UserData/UserConfig.ini", std::string("[UserConfig]\nAgencyType=") + c.mp + "\n");
        for (auto [code, line] : {std::pair{"MP1", c.mp1}, {"MP2", c.mp2}, {"MP3", c.mp3}}) {
            // A file left from the previous row would decide in place of a null column.
            fs::remove(dir_.file(std::string("AppComs/") + code + "/UserData/UserConfig.ini"));
            if (line) dir_.write(std::string("AppComs/") + code + "/UserData/UserConfig.ini", std::string("[UserConfig]\n") + line);
        }
        EXPECT_EQ(harrowport::IsAgencyType(), c.agency)
            << c.mp << " " << (c.mp1 ? c.mp1 : "-") << (c.mp2 ? c.mp2 : "-") << (c.mp3 ? c.mp3 : "-");
    }
    basalt::SetMicroPortalInfo(std::nullopt);
}

TEST_F(CloseJobsTest, OnTheDeviceTheFormerTaxNumbersOfTheEditionsCompaniesAreRecorded) {
    std::vector<std::string> asked;
    harrowport::TCloseJobsEnv env;
    env.agencyCompanyNumbers = [&asked](bool personal) {
        asked.push_back(personal ? "personal" : "agency");
        // The empty number must be skipped: the callback below would turn it into "OLD", and an
        // extra entry would appear in the recorded list.
        return std::vector<std::string>{"9100A", "", "9100B"};
    };
    // 9100B was never renamed.
    env.formerNsrsbh = [](const std::string& n) { return n == "9100B" ? std::string() : "OLD" + n; };
    harrowport::SetCloseJobsEnv(env);
    basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "9100C");
    basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"P", "门户", "MP"});
    const std::string file = winsys::ToNativePath(basalt::GetSubAppUserPath("") + "HZXX.ini");
    const std::string oldEdition = basalt::GetAppVerTypeCode();
    // Edition 10 records its own company's number from QYSBH and asks for no list. Edition 100
    // asks for the agency list even with the agency type off, 50 picks the list by agency type,
    // and 20 asks only when the type is agency. Off the device nothing is recorded.
    const struct {
        const char* edition;
        bool device, agencyType;
        const char* asked;
        std::vector<std::pair<std::string, std::string>> recorded;
    } cases[] = {
        {"10", true, false, "", {{"OLD9100C", "9100C"}}},
        {"100", true, false, "agency", {{"OLD9100A", "9100A"}}},
        {"50", true, false, "personal", {{"OLD9100A", "9100A"}}},
        {"50", true, true, "agency", {{"OLD9100A", "9100A"}}},
        {"20", true, true, "agency", {{"OLD9100A", "9100A"}}},
        {"20", true, false, "", {}},
        {"10", false, false, "", {}},
    };
    for (const auto& c : cases) {
        const std::string trace = std::string(c.edition) + (c.device ? " device" : "") + (c.agencyType ? " agency" : "");
        // Entries of the previous row would otherwise be read again, and the rows that expect none
        // would fail.
        fs::remove(file);
        asked.clear();
        dir_.write("AppComs/MP/UserData/UserConfig.ini",
                   std::string("[UserConfig]\nAgencyType=") + (c.agencyType ? "1" : "0") + "\n");
        basalt::SetAppVerTypeCode(c.edition);
        basalt::SetTavrinGeneration(c.device ? 5 : 0);
        harrowport::WriteHZXXIni();
        // An empty asked column means that the callback must not have been called at all.
        EXPECT_EQ(asked, *c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{}) << trace;
        EXPECT_EQ(winsys::IniFile(file).ReadSectionValues("HXQYXX"), c.recorded) << trace;
    }
    // TearDown does not reset the edition, the generation or QYSBH, so they are put back here.
    basalt::SetTavrinGeneration(0);
    basalt::SetAppVerTypeCode(oldEdition);
    basalt::SetMicroPortalInfo(std::nullopt);
    basalt::GetCompanyInfoVO()->delParameter("QYSBH");
}

TEST_F(CloseJobsTest, OnTheDeviceEachCheckedSubApplicationsVersionIsKeptUnlessAHigherOneIs) {
    SetMain("M0");
    // The registered version is 3.1.2 throughout. S1 has none kept and gets it, S2's lower 3.0.9
    // is replaced, and S3's higher 3.2.0 stays. S4 keeps 3.0.0 although it is lower, because its
    // CheckEnv is 0.
    const struct {
        const char* code;
        const char* checkEnv;
        const char* kept;      // upgradeinfo/Version before the close
        const char* expected;  // and after
    } cases[] = {
        {"S1", "1", nullptr, "3.1.2"},
        {"S2", "1", "3.0.9", "3.1.2"},
        {"S3", "1", "3.2.0", "3.2.0"},
        {"S4", "0", "3.0.0", "3.0.0"},
    };
    for (const auto& c : cases) {
        basalt::SubAppInfo info;
        info.appCode = c.code;
        info.version = "3.1.2";
        basalt::RegisterSubAppInfo(std::move(info));
        dir_.write("AppComs/" + std::string(c.code) + "/SysConfig.ini",
                   std::string("[individuation]\nCheckEnv=") + c.checkEnv + "\n");
        if (c.kept)
            dir_.write("AppComs/" + std::string(c.code) + "/UserData/UserConfig.ini",
                       std::string("[upgradeinfo]\nVersion=") + c.kept + "\n");
    }
    // The run off the device comes first, while S1 still has no kept version, so that any write
    // would show.
    basalt::SetTavrinGeneration(0);
    harrowport::WriteSubAppVerInfo();
    EXPECT_EQ(basalt::GetSubAppUserConfigParam("S1", "upgradeinfo", "Version", ""), "") << "off the device";
    basalt::SetTavrinGeneration(5);
    harrowport::WriteSubAppVerInfo();
    basalt::SetTavrinGeneration(0);
    for (const auto& c : cases)
        EXPECT_EQ(basalt::GetSubAppUserConfigParam(c.code, "upgradeinfo", "Version", ""), c.expected) << c.code;
}

TEST_F(CloseJobsTest, TemporaryFoldersAreRemovedAndNothingElse) {
    // The file two levels down in OrvixPortalTemp shows that whole trees are removed, not just
    // empty folders.
    for (const char* f : {"OrvixPortalTemp/a/b.txt", "KVPXTemp/c.txt", "task_temp/d.txt", "Data/keep.txt"})
        dir_.write(f, "x");
    harrowport::ClearOrvixportalTempDir();
    EXPECT_FALSE(fs::exists(dir_.file("OrvixPortalTemp")));
    EXPECT_FALSE(fs::exists(dir_.file("KVPXTemp")));
    EXPECT_FALSE(fs::exists(dir_.file("task_temp")));
    EXPECT_TRUE(fs::exists(dir_.file("Data/keep.txt")));

    ::setenv("CORVANE_DRIVE_C", dir_.file("c").c_str(), 1);
    // The variable set above stands for drive C, so the job works inside the scratch folder.
    for (const char* f : {"c/Corvane/OrvixPortalTemp/x", "c/Corvane/KVPXTemp/y", "c/Corvane/keep/z"}) dir_.write(f, "x");
    harrowport::ClearCorvaneTempDir();
    ::unsetenv("CORVANE_DRIVE_C");
    EXPECT_FALSE(fs::exists(dir_.file("c/Corvane/OrvixPortalTemp")));
    EXPECT_FALSE(fs::exists(dir_.file("c/Corvane/KVPXTemp")));
    EXPECT_TRUE(fs::exists(dir_.file("c/Corvane/keep/z")));
}

TEST_F(CloseJobsTest, DeleteFileForceAndWriteFileText) {
    // A file that is not there counts as deleted.
    EXPECT_EQ(harrowport::DeleteFileForce(dir_.file("missing.txt")), 1);
    std::string ro = dir_.write("ro.txt", "x");
    ::chmod(ro.c_str(), 0400);
    EXPECT_EQ(harrowport::DeleteFileForce(ro), 1);
    EXPECT_FALSE(fs::exists(ro));

    // Neither new nor deep exists yet, so the call has to create both folders.
    harrowport::WriteFileText(dir_.file("new/deep/f.txt"), "第一行");
    EXPECT_EQ(testkit::ScratchDir::read(dir_.file("new/deep/f.txt")), "第一行");
    // One byte over the nine of the first text: had the old content only been overwritten from the
    // start, its remaining bytes would show.
    harrowport::WriteFileText(dir_.file("new/deep/f.txt"), "b");
    EXPECT_EQ(testkit::ScratchDir::read(dir_.file("new/deep/f.txt")), "b") << "truncated, not appended";
}

}  // namespace
