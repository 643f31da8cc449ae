// The entry module against the started global services of a copy of the
// installation: the cloud backup's month list through the loaded module, the
// bounded write-backs, and the start-up repairs and migrations on a keyed
// database (bound values, one transaction, the password kept enciphered).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "contracts/portal/view_module_exports.h"
#include "contracts/services/online_help_mgr.h"
#include "contracts/services/platform_manager.h"
#include "contracts/services/sb_info.h"
#include "contracts/services/shared_values.h"
#include "contracts/services/sub_app_info.h"
#include "contracts/services/sys_config.h"
#include "contracts/services/user_config.h"
#include "contracts/services/user_db_config.h"
#include "contracts/values/func_params.h"
#include "platform/basalt/db.h"
#include "platform/basalt/process_data.h"
#include "platform/dormath/dormath.h"
#include "platform/sqldb/sqldb.h"
#include "platform/testkit/scratch.h"
#include "platform/tollbury/host_connections.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "subapp/services/globevault/access/global_vars_access.h"
#include "contracts/dkdj_schema/schema.h"
#include "subapp/services/svcbase/service_locator.h"
#include "subapp/services/svcbase/testing/host_scripts.h"
#include "subapp/services/svcbase/testing/installation_copy.h"
#include "subapp/views/pierdeck/business_months.h"
#include "subapp/views/pierdeck/sb_list_provider.h"
#include "subapp/views/pierdeck/startup_migrations.h"
#include "subapp/views/pierdeck/startup_repairs.h"
#include "subapp/views/pierdeck/user_manual.h"

namespace {

class PierdeckServices : public ::testing::Test {
protected:
    void SetUp() override {
        basalt::GetMainFrameDataVO()->setStringParameter("RunMode", "");
        root_ = svctest::CopyInstallationForGlobalServices(dir.path() / "inst");
        std::filesystem::create_directories(root_ + "DKDJ/UserData");
        svctest::StartGlobalServicesFrom(root_);
        factory_ = svcbase::GetServiceFactory();
        {
            sqldb::Database db(dir.file("dkdj.db"), "k");
            dkdj_schema::Apply(db);
        }
        conn_ = dormath::NewMechanism("VADIZMainCon", dir.file("dkdj.db"), "k", false);
        auto hub = globalvars::GetGlobalVars();
        svc::QueryIntf<tollbury::IHostConnections>(hub->GetPlatformManager())
            ->SetConnection("VADIZMainCon", svc::WrapDBMechanism(conn_).get());
        ASSERT_TRUE(hub->GetDKDJConnection());
        hub->GetSysConfig()->GetPayType();
        auto agent = hub->NewKjywrInfo();
        agent->SetKJYWRID(7);
        agent->SetKJYWRBM("91310000MA1TEST07");
        hub->SetKjywrInfo(agent.get());
        platform = std::make_unique<svctest::PlatformScript>();
        ASSERT_TRUE(*platform);
    }
    void TearDown() override {
        platform.reset();
        if (module_) winsys::FreeModule(module_);
        conn_ = {};
        factory_.reset();
        svcbase::UnloadTollbury();
    }
    void Exec(const std::string& sql, dormath::Params params = {}) {
        ASSERT_TRUE(conn_->NewCommand()->ExecSQL(sql, std::move(params))) << conn_->GetLastError();
    }
    std::string Scalar(const std::string& sql, dormath::Params params = {}) {
        auto q = conn_->NewQuery();
        EXPECT_TRUE(q->OpenSQL(sql, std::move(params))) << q->GetLastError();
        if (q->Eof()) return "<none>";
        auto v = q->GetFields()->GetField(0);
        return v->IsNull() ? "<null>" : v->AsString();
    }
    void Agent(int id, const std::string& code, const std::string& djxh) {
        Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, KJYWRMC, DJXH) VALUES(?, ?, ?, ?)",
             {int64_t(id), code, std::string("单位") + std::to_string(id), djxh});
        Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(?, ?, 1)", {int64_t(id), code});
    }
    void Declaration(int agent, const std::string& month, const std::string& report) {
        Exec("INSERT INTO SBZB(KJYWRID, WYSBH, BBLB, SDYF, KJYF, SBCS) VALUES(?, ?, ?, ?, ?, 1)",
             {int64_t(agent), "W" + std::to_string(agent) + month + report, report, month, month});
    }
    // The entry module as the cloud backup loads it.
    template <class Fn>
    Fn Export(const char* name) {
        if (!module_) module_ = winsys::LoadModule(PIERDECK_MODULE);
        EXPECT_NE(module_, nullptr);
        return module_ ? winsys::GetExportAs<Fn>(module_, name) : nullptr;
    }
    void WriteFile(const std::string& rel, const std::string& text) {
        std::filesystem::path p = root_ + rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    std::string UserConfigIni() { return root_ + "DKDJ/UserData/UserConfig.ini"; }

    testkit::ScratchDir dir;
    std::string root_;
    svc::Ref<svc::IServiceFactory> factory_;
    dormath::Ref<dormath::IDBMechanism> conn_;
    std::unique_ptr<svctest::PlatformScript> platform;
    winsys::ModuleHandle module_ = nullptr;
};

using MonthsFn = portal::TGetDataBusinessMonthsProc;

TEST_F(PierdeckServices, GetDataBusinessMonthsThroughTheLoadedModule) {
    Declaration(7, "202304", "SB0603");
    Declaration(7, "202401", "SB0603");
    Declaration(7, "202401", "SB0611");
    Declaration(8, "202402", "SB0603");   // another company's record is not listed
    globalvars::GetSBInfo()->SetDQYF("202403");
    auto months = Export<MonthsFn>("GetDataBusinessMonths");
    ASSERT_NE(months, nullptr);
    std::vector<char> buffer(pierdeck::kBusinessMonthsBufferSize + 16, '#');
    char* p = buffer.data();
    struct Case {
        int n;
        const char* expected;
    } cases[] = {{12, "202304,202401,full"}, {0, ""}, {2024, "202401,full"}, {2023, "202304,full"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(months(0, 0, c.n, &p)) << c.n;
        EXPECT_STREQ(buffer.data(), c.expected) << c.n;
    }
    // Nothing past the agreed size is ever touched.
    EXPECT_EQ(std::string(buffer.end() - 16, buffer.end()), std::string(16, '#'));
}

TEST_F(PierdeckServices, GetDataBusinessMonthsRefusesAListThatWouldNotFit) {
    // 1,500 months of 6 digits and commas need more than 10,240 bytes.
    Exec("WITH RECURSIVE m(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM m WHERE i < 1499) "
         "INSERT INTO SBZB(KJYWRID, WYSBH, BBLB, SDYF, KJYF, SBCS) "
         "SELECT 7, 'W' || i, 'SB0603', printf('%04d%02d', 1900 + i / 12, i % 12 + 1), "
         "printf('%04d%02d', 1900 + i / 12, i % 12 + 1), 1 FROM m");
    globalvars::GetSBInfo()->SetDQYF("202412");
    auto months = Export<MonthsFn>("GetDataBusinessMonths");
    ASSERT_NE(months, nullptr);
    std::vector<char> buffer(pierdeck::kBusinessMonthsBufferSize + 16, '#');
    char* p = buffer.data();
    EXPECT_FALSE(months(0, 0, 1500, &p));
    EXPECT_EQ(std::string(buffer.begin(), buffer.end()), std::string(buffer.size(), '#'));
    // A shorter span fits again.
    ASSERT_TRUE(months(0, 0, 12, &p));
    EXPECT_EQ(std::string(buffer.data()).substr(0, 7), "202401,");
}

// "YYYYMM" of today's month moved back by `back` months.
std::string MonthsAgo(int back) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const int index = (local.tm_year + 1900) * 12 + local.tm_mon - back;
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d", index / 12, index % 12 + 1);
    return text;
}

// The sub-application's database as the portal registers it for the
// sub-application ("VADIZMainCon"), with declarations of several companies:
// 08 with a department (id 9), 10 known by its taxpayer number only, and 07,
// the company the test's loaded state belongs to.
struct PortalRegisteredDatabase {
    explicit PortalRegisteredDatabase(const std::string& file) {
        {
            sqldb::Database db(file, "");
            dkdj_schema::Apply(db);
            auto company = [&](int64_t id, const std::string& code, const std::string& nsrsbh) {
                db.Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM, NSRSBH) VALUES(?, ?, ?)", {id, code, nsrsbh});
                db.Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(?, ?, 1)", {id, code});
            };
            company(8, "91310000MA1TEST08", "91310000MA1TEST08");
            db.Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, BMBH, YXBZ) VALUES(9, '91310000MA1TEST08', 'B1', 1)");
            company(10, "C010", "91310000MA1TEST10");
            company(7, "91310000MA1TEST07", "");
            struct Row {
                int64_t agent;
                std::string month, report;
                int64_t sbbz;
            } rows[] = {{8, "201501", "SB0603", 0}, {8, "201501", "SB0611", 2}, {8, "201505", "SB0603", 2},
                        {9, "201507", "SB0603", 0}, {8, "201509", "SB0603", 3},   // void only
                        {10, "201502", "SB0603", 0}, {7, "201501", "SB0603", 0},
                        {8, MonthsAgo(0), "SB0603", 0}, {8, MonthsAgo(11), "SB0603", 0},
                        {8, MonthsAgo(12), "SB0603", 0}};
            int n = 0;
            for (const Row& r : rows)
                db.Exec("INSERT INTO SBZB(KJYWRID, WYSBH, BBLB, SDYF, KJYF, SBCS, SBBZ) VALUES(?, ?, ?, ?, ?, 1, ?)",
                        {r.agent, "P" + std::to_string(++n), r.report, r.month, r.month, r.sbbz});
        }
        std::string error;
        ok = basalt::InitADOCon("VADIZMainCon", file, "", error);
        if (!ok) std::fprintf(stderr, "%s\n", error.c_str());
    }
    ~PortalRegisteredDatabase() { basalt::CloseAllDBConn(); }
    bool ok = false;
};

TEST_F(PierdeckServices, GetDataBusinessMonthsOfAnotherCompanyAreReadFromTheDatabase) {
    // The loaded state (company 07) holds 201504; the registered database
    // holds other months for 07, which the loaded state hides.
    Declaration(7, "201504", "SB0603");
    globalvars::GetSBInfo()->SetDQYF("201512");
    PortalRegisteredDatabase portal(dir.file("portal_dkdj.db"));
    ASSERT_TRUE(portal.ok);
    auto months = Export<MonthsFn>("GetDataBusinessMonths");
    ASSERT_NE(months, nullptr);
    const std::string recent = MonthsAgo(11) + "," + MonthsAgo(0) + ",full";
    struct Case {
        const char* nsrsbh;
        int n;
        std::string expected;
    } cases[] = {
        {"91310000MA1TEST08", 2015, "201501,201505,201507,full"},   // department rows count, void months do not
        {" 91310000MA1TEST08 ", 2015, "201501,201505,201507,full"},
        {"91310000MA1TEST10", 2015, "201502,full"},                  // known by its taxpayer number
        {"91310000MA1TEST11", 2015, ""},                             // no such company
        {"91310000MA1TEST08", 12, recent},                           // the span ends with today's month
        {"91310000MA1TEST08", 0, ""},
        {"91310000MA1TEST07", 2015, "201504,full"},                  // the loaded company: its loaded state
        {"", 2015, "201504,full"},                                   // no company named: the loaded one
    };
    std::vector<char> buffer(pierdeck::kBusinessMonthsBufferSize, '#');
    char* p = buffer.data();
    for (const Case& c : cases) {
        ASSERT_TRUE(months(0, reinterpret_cast<intptr_t>(c.nsrsbh), c.n, &p)) << c.nsrsbh << " " << c.n;
        EXPECT_EQ(std::string(buffer.data()), c.expected) << c.nsrsbh << " " << c.n;
    }
    // Without the registered connection the answer is a failure, not an empty list.
    basalt::CloseAllDBConn();
    std::fill(buffer.begin(), buffer.end(), '#');
    EXPECT_FALSE(months(0, reinterpret_cast<intptr_t>("91310000MA1TEST08"), 2015, &p));
    EXPECT_EQ(buffer.front(), '#');
}

// The login case below, in its own process: 0 when every answer is right.
int MonthsAtLoginFailures() {
    int failures = 0;
    testkit::ScratchDir dir;
    PortalRegisteredDatabase portal(dir.file("dkdj.db"));
    winsys::ModuleHandle module = winsys::LoadModule(PIERDECK_MODULE);
    auto months = module ? winsys::GetExportAs<MonthsFn>(module, "GetDataBusinessMonths") : nullptr;
    if (!portal.ok || !months) return 100;
    struct Case {
        const char* nsrsbh;
        int n;
        std::string expected;
    } cases[] = {{"91310000MA1TEST08", 2015, "201501,201505,201507,full"},
                 {"91310000MA1TEST10", 2015, "201502,full"},
                 {"91310000MA1TEST08", 12, MonthsAgo(11) + "," + MonthsAgo(0) + ",full"},
                 {"91310000MA1TEST11", 2015, ""}};
    std::vector<char> buffer(pierdeck::kBusinessMonthsBufferSize, '\0');
    char* p = buffer.data();
    for (const Case& c : cases) {
        const bool ok = months(0, reinterpret_cast<intptr_t>(c.nsrsbh), c.n, &p);
        if (!ok || std::string(buffer.data()) != c.expected) {
            std::fprintf(stderr, "%s %d: %d [%s]\n", c.nsrsbh, c.n, ok, buffer.data());
            ++failures;
        }
    }
    // No company named and none loaded: nothing to read for.
    if (months(0, 0, 2015, &p)) {
        std::fprintf(stderr, "no company named: answered [%s]\n", buffer.data());
        ++failures;
    }
    return failures;
}

// At the portal's login the sub-application is not opened: no service
// library in the process, only the connection the portal registered. Run in
// a fresh process, where no earlier test has started the services.
TEST(PierdeckAtLogin, GetDataBusinessMonthsReadsTheNamedCompanysDeclarations) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(MonthsAtLoginFailures()), ::testing::ExitedWithCode(0), "");
}

TEST_F(PierdeckServices, DeclaredMonthsAreListedPerReportKindEachOnceInOrder) {
    Declaration(7, "202401", "SB0603");
    Declaration(7, "202304", "SB0603");
    Declaration(7, "202402", "SB0611");
    Declaration(8, "202403", "SB0603");   // another company's record
    const pierdeck::TSBListProvider provider;
    std::set<std::string> months = {"209912"};   // what the list held stays
    provider.MonthList(months, "SB0603");
    EXPECT_EQ(months, (std::set<std::string>{"202304", "202401", "209912"}));
    struct Case {
        const char* month;
        const char* kind;
        bool declared;
    } cases[] = {{"202401", "SB0603", true},  {"202304", "SB0603", true}, {"202402", "SB0603", false},
                 {"202402", "SB0611", true},  {"202401", "SB0611", false}, {"202403", "SB0603", false},
                 {"202401", "SB0636", false}};
    for (const Case& c : cases) EXPECT_EQ(provider.MonthDeclared(c.month, c.kind), c.declared) << c.month << c.kind;
}

TEST_F(PierdeckServices, ShowScjyClAnswersWithinItsBufferAndRefusesMore) {
    (*platform)->SetAnswer("GetCompanyValue:DJZCLX", "421");
    auto scjy = Export<portal::TViewFuncProc>("ShowSCJY_CL");
    ASSERT_NE(scjy, nullptr);
    const int32_t size = static_cast<int32_t>(pierdeck::kExportBufferSize);
    std::vector<char> buffer(pierdeck::kExportBufferSize + 16, '#');
    std::strcpy(buffer.data(), "A=1;");
    auto run = [&] { return scjy(0, "57100-02-00-00-00", nullptr, 0, nullptr, 0, buffer.data(), size); };
    EXPECT_TRUE(run());
    EXPECT_STREQ(buffer.data(), "A=1;ChannelCanVisible=1");

    (*platform)->SetAnswer("GetCompanyValue:DJZCLX", "");
    EXPECT_TRUE(run());
    EXPECT_EQ(portal::GetFuncParamsValue(buffer.data(), "ChannelCanVisible"), "0");
    EXPECT_EQ(portal::GetFuncParamsValue(buffer.data(), "A"), "1");

    // A parameter string that leaves no room for the answer stays as it was.
    const std::string full = "X=" + std::string(pierdeck::kExportBufferSize - 4, 'x') + ";";
    std::memcpy(buffer.data(), full.c_str(), full.size() + 1);
    EXPECT_FALSE(run());
    EXPECT_EQ(std::string(buffer.data()), full);
    EXPECT_EQ(std::string(buffer.end() - 16, buffer.end()), std::string(16, '#'));
}

TEST_F(PierdeckServices, AmendKjywridRunsAsOneTransaction) {
    Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(-1, 'A', 1)");
    Exec("INSERT INTO KJYWRXXB(KJYWRID, KJYWRBM) VALUES(-1, 'A')");
    Declaration(-1, "202401", "SB0603");
    // A statement in the middle fails: nothing of the batch stays.
    Exec("CREATE TRIGGER stop_fgzxj BEFORE DELETE ON FGZXJB BEGIN SELECT RAISE(ABORT, 'blocked'); END");
    Exec("INSERT INTO FGZXJB(KJYWRID) VALUES(-1)");
    EXPECT_FALSE(pierdeck::AmendKJYWRID(globalvars::GetDKDJConnection().get()));
    EXPECT_EQ(Scalar("SELECT KJYWRID FROM KJYWRXXB"), "-1");
    EXPECT_EQ(Scalar("SELECT KJYWRID FROM KJYWRXXBMFB"), "-1");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SBZB WHERE KJYWRID = -1"), "1");

    Exec("DROP TRIGGER stop_fgzxj");
    EXPECT_TRUE(pierdeck::AmendKJYWRID(globalvars::GetDKDJConnection().get()));
    EXPECT_EQ(Scalar("SELECT KJYWRID FROM KJYWRXXB"), "0");
    EXPECT_EQ(Scalar("SELECT KJYWRID FROM KJYWRXXBMFB"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SBZB"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM FGZXJB"), "0");
}

TEST_F(PierdeckServices, AmendKjywridLeavesTwoValidCompaniesAlone) {
    Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(-1, 'A', 1)");
    Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(3, 'B', 1)");
    Declaration(-1, "202401", "SB0603");
    EXPECT_FALSE(pierdeck::AmendKJYWRID(globalvars::GetDKDJConnection().get()));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SBZB WHERE KJYWRID = -1"), "1");
}

TEST_F(PierdeckServices, WhiteListLinesAreBoundValues) {
    (*platform)->SetAnswer("GetCurrentXZQHDM", "440100");
    Exec("INSERT INTO NSRJCXXZB(NSRID, KJYWRID, ZZLX, ZZHM, SFBMD) VALUES(1, 7, '10', ?, 0)",
         {std::string("11010519491231002X")});
    Exec("INSERT INTO NSRJCXXZB(NSRID, KJYWRID, ZZLX, ZZHM, SFBMD) VALUES(2, 7, '10', ?, 0)", {std::string("A'B")});
    Exec("INSERT INTO NSRJCXXZB(NSRID, KJYWRID, ZZLX, ZZHM, SFBMD) VALUES(3, 7, '10', 'other', 0)");
    // A line with a quote neither breaks the statement nor reaches other rows.
    WriteFile("DKDJ/AppComs/Difference/44/BMDList.txt", "11010519491231002X\r\nA'B\r\nx' OR '1'='1\r\n");
    pierdeck::SetNsrItemsBaiMingDan();
    EXPECT_EQ(Scalar("SELECT group_concat(NSRID || ':' || SFBMD, ',') FROM NSRJCXXZB ORDER BY NSRID"), "1:1,2:1,3:0");
    EXPECT_EQ(globalvars::GetUserConfig()->ReadUserValue("RepairBMD", "Repaired", "0"), "1");
}

TEST_F(PierdeckServices, WhiteListOfACityWithItsOwnPlanUsesTheFourCharacterFolder) {
    (*platform)->SetAnswer("GetCurrentXZQHDM", "440300");
    Exec("INSERT INTO NSRJCXXZB(NSRID, KJYWRID, ZZLX, ZZHM, SFBMD) VALUES(1, 7, '10', 'P1', 0)");
    WriteFile("DKDJ/AppComs/Difference/4403/BMDList.txt", "P1\n");
    (*platform)->SetAnswer("GetCurrentXZQHDM", "440301");   // holds "4403"
    pierdeck::SetNsrItemsBaiMingDan();
    EXPECT_EQ(Scalar("SELECT SFBMD FROM NSRJCXXZB"), "1");
}

TEST_F(PierdeckServices, RepairDeclareInfosBindsTheFilesIdentifiersAndRunsUntilItWentThrough) {
    (*platform)->SetAnswer("GetCurrentXZQHDM", "310000");
    Agent(7, "91310000MA1TEST07", "D7");
    Declaration(7, "201706", "SB0603");
    auto config = globalvars::GetUserConfig();
    pierdeck::RepairDeclareInfos();   // no file yet: tried again next time
    EXPECT_EQ(config->ReadUserValue("RepairDeclareInfos", "Repaired2", "0"), "0");
    WriteFile("DKDJ/AppComs/Difference/31/WYSBH.txt", "D7=ID'7\r\nD9=ID9\r\n");
    pierdeck::RepairDeclareInfos();
    EXPECT_EQ(Scalar("SELECT WYSBH || '|' || SBBZ || '|' || SBFKBZ FROM SBZB WHERE KJYWRID = 7"), "ID'7|2|3");
    EXPECT_EQ(config->ReadUserValue("RepairDeclareInfos", "Repaired2", "0"), "1");
}

TEST_F(PierdeckServices, TransferSbmmKeepsThePasswordOnlyEncipheredAndTakesItOutOfTheIni) {
    Agent(7, "91310000MA1TEST07", "D7");
    globalvars::GetSubAppInfo()->WriteSysConfig("SysConfig", "SaveSBMM", "1");
    auto pm = globalvars::GetPlatformManager();
    auto config = globalvars::GetUserConfig();
    config->WriteUserValue("CA7", "SAVEPWD", pm->EncodePasswordText("1"));
    config->WriteUserValue("CA7", "CAPWD", "s3cret");
    pierdeck::TransferSBMMtoDB();
    auto db = globalvars::GetUserDBConfig();
    EXPECT_EQ(db->GetConfigParam(7, "SFJZSBMM", "0", ""), "1");
    const std::string stored = db->GetConfigParam(7, "SBMMPWD", "2", "");
    EXPECT_EQ(stored.find("s3cret"), std::string::npos) << "stored in the clear";
    EXPECT_EQ(pm->DecodePasswordText(stored), "s3cret");
    EXPECT_EQ(config->ReadUserValue("CA7", "CAPWD", "<gone>"), "<gone>");
    EXPECT_EQ(config->ReadUserValue("TransferSBMMs", "TransferSBMM", "0"), "1");
}

TEST_F(PierdeckServices, JiangsuCryptTypeMovesOnceTheUserFileIsThereAndComparesTrimmedLines) {
    (*platform)->SetAnswer("GetCurrentXZQHDM", "320100");
    std::filesystem::remove(UserConfigIni());
    pierdeck::ModifyCryptType_JS();   // no file yet: tried again at the next start
    EXPECT_FALSE(std::filesystem::exists(UserConfigIni()));
    WriteFile("DKDJ/UserData/UserConfig.ini",
              "[91320000A]\r\ncryptType=0015 \r\n[91320000B]\r\nCRYPTTYPE=0015\r\ncryptType=0016\r\n");
    pierdeck::ModifyCryptType_JS();
    auto config = globalvars::GetUserConfig();
    EXPECT_EQ(config->ReadUserValue("91320000A", "cryptType", ""), "0020");
    EXPECT_EQ(config->ReadUserValue("91320000B", "CRYPTTYPE", ""), "0015") << "only the exact text is replaced";
    EXPECT_EQ(config->ReadUserValue("ModifyCryptType", "Modified", "0"), "1");
    // Done once: a later 0015 stays.
    config->WriteUserValue("91320000A", "cryptType", "0015");
    pierdeck::ModifyCryptType_JS();
    EXPECT_EQ(config->ReadUserValue("91320000A", "cryptType", ""), "0015");
}

TEST_F(PierdeckServices, HeilongjiangCryptTypesOtherThan0022AreEmptiedOnce) {
    Agent(7, "91230000HLJ00007", "D7");
    Agent(8, "91230000HLJ00008", "D8");
    auto config = globalvars::GetUserConfig();
    config->WriteUserValue("91230000HLJ00007", "cryptType", "0015");
    config->WriteUserValue("91230000HLJ00008", "cryptType", "0022");
    (*platform)->SetAnswer("GetCurrentXZQHDM", "440100");
    pierdeck::ModifyCryptType_HLJ();   // another region: nothing
    EXPECT_EQ(config->ReadUserValue("91230000HLJ00007", "cryptType", ""), "0015");
    (*platform)->SetAnswer("GetCurrentXZQHDM", "230100");
    pierdeck::ModifyCryptType_HLJ();
    EXPECT_EQ(config->ReadUserValue("91230000HLJ00007", "cryptType", "<none>"), "");
    EXPECT_EQ(config->ReadUserValue("91230000HLJ00008", "cryptType", ""), "0022");
    EXPECT_EQ(config->ReadUserValue("ModifyCryptType", "Modified", "0"), "1");
}

TEST_F(PierdeckServices, BackupHintIsSwitchedOnInZhejiangButNingboAndXinjiangDropsTheBackupSettings) {
    const std::string file = winsys::ToNativePath(globalvars::GetSubAppInfo()->GetDKDJPath()) +
                             "AppComs/Main/AutoBackupConfig.ini";
    struct Case {
        const char* region;
        bool fileLeft;
        const char* hint;   // HintWhenBak afterwards
        bool flagged;
    } cases[] = {
        {"330100", true, "1", true},
        {"330201", true, "0", false},   // Ningbo keeps its own setting
        {"650100", false, "", true},
        {"440100", true, "0", false},
    };
    auto config = globalvars::GetUserConfig();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.region);
        config->WriteUserValue("ModifyDBBackupConfig", "Modified", "0");
        WriteFile("DKDJ/AppComs/Main/AutoBackupConfig.ini", "[autoBakup]\r\nHintWhenBak=0\r\nEnable=1\r\n");
        (*platform)->SetAnswer("GetCurrentXZQHDM", c.region);
        pierdeck::ModifyDBBackupConfig();
        EXPECT_EQ(std::filesystem::exists(file), c.fileLeft);
        if (c.fileLeft) EXPECT_EQ(winsys::IniFile(file).ReadString("autoBakup", "HintWhenBak", ""), c.hint);
        EXPECT_EQ(config->ReadUserValue("ModifyDBBackupConfig", "Modified", "0"), c.flagged ? "1" : "0");
    }
}

TEST_F(PierdeckServices, TheEditionSwitchToolThreeLevelsUpIsDeletedAtEveryStart) {
    ASSERT_EQ(globalvars::GetSubAppInfo()->GetPath(), root_ + "DKDJ/");
    const std::filesystem::path tool = dir.path() / "Flintmoss.exe";
    pierdeck::DeleteSXUpdateTools();   // nothing there: nothing happens
    std::ofstream(tool) << "tool";
    pierdeck::DeleteSXUpdateTools();
    EXPECT_FALSE(std::filesystem::exists(tool));
    std::ofstream(tool) << "tool";     // no done flag: the next start deletes it again
    pierdeck::DeleteSXUpdateTools();
    EXPECT_FALSE(std::filesystem::exists(tool));
}

TEST_F(PierdeckServices, OldTaxpayerImportSettingsAreClearedFromTheUserFileOnce) {
    Agent(7, "91310000MA1TEST07", "D7");
    WriteFile("DKDJ/UserData/UserConfig.ini",
              "[DKDJ7]\r\nNSRJCXXB_ZGJ=a\r\nNSRJCXXB_WJR=b\r\nKeep=c\r\n"
              "[DRXXGZ]\r\nNSRJCXXZBEXCEL=d\r\nAEXCEL=e\r\n[NSRJCXXZB]\r\nX=f\r\n");
    pierdeck::ClearNsrjcxxInUserConfig();
    auto config = globalvars::GetUserConfig();
    EXPECT_EQ(config->ReadUserValue("DKDJ7", "NSRJCXXB_ZGJ", "<gone>"), "<gone>");
    EXPECT_EQ(config->ReadUserValue("DKDJ7", "NSRJCXXB_WJR", "<gone>"), "<gone>");
    EXPECT_EQ(config->ReadUserValue("DKDJ7", "Keep", ""), "c");
    EXPECT_EQ(config->ReadUserValue("DRXXGZ", "NSRJCXXZBEXCEL", "<gone>"), "<gone>");
    EXPECT_EQ(config->ReadUserValue("DRXXGZ", "AEXCEL", ""), "e");
    EXPECT_FALSE(config->UserSectionExists("NSRJCXXZB"));
    EXPECT_EQ(config->ReadUserValue("ClearNsrjcxxInUserConfig", "Clear", "0"), "1");
}

// The online help manager as the entry's help export reaches it: records
// which of its doors was asked.
class HelpSpy final : public svc::IOnlineHelpMgr {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        *out = nullptr;
        if (svc::SameGuid(iid, svc::IOnlineHelpMgr::kIID) || svc::SameGuid(iid, svc::IInterface::kIID))
            *out = static_cast<svc::IOnlineHelpMgr*>(this);
        if (!*out) return svc::E_NOINTERFACE_;
        AddRef();
        return svc::S_OK_;
    }
    int32_t AddRef() override { return ++refs; }
    int32_t Release() override { return --refs; }
    void ShowYWZY(const std::string&) override {}
    void ShowCJWT(const std::string&) override {}
    void ShowOnlineHelps(const std::string&, std::string&) override {}
    void CloseOnlineHelps(std::string&) override {}
    void OpenCenterStudy(const std::string& key) override { calls.push_back("centre:" + key); }
    bool OpenCenterStudyByParams(const std::string& params) override {
        calls.push_back("classroom:" + params);
        return true;
    }
    void OpenCenterStudyContent(const std::string&) override {}

    std::atomic<int32_t> refs{1};
    std::vector<std::string> calls;
};

TEST_F(PierdeckServices, TheHelpExportOpensTheClassroomForATypeInAnyLetterCaseElseTheStudyCentre) {
    // Outlives the loaded module, whose accessor keeps a reference until it unloads.
    static HelpSpy helps;
    factory_->RegisterService(svc::IOnlineHelpMgr::kIID, static_cast<svc::IOnlineHelpMgr*>(&helps));
    using HelpsFn = int32_t (*)(intptr_t, intptr_t, char*, int32_t);
    auto show = Export<HelpsFn>("ShowOnlineHelps");
    ASSERT_NE(show, nullptr);
    struct Case {
        const char* params;
        int32_t answer;
        const char* call;
    } cases[] = {
        {"FunCode=57101-01-00-00-00;", 0, "centre:1"},
        {"type=2;FunCode=57101-01-00-00-00;", 1, "classroom:type=2;FunCode=57101-01-00-00-00;"},
        {"TYPE=2;FunCode=57101-01-00-00-00;", 1, "classroom:TYPE=2;FunCode=57101-01-00-00-00;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        helps.calls.clear();
        std::string buffer = c.params;
        EXPECT_EQ(show(0, 0, buffer.data(), static_cast<int32_t>(buffer.size() + 1)), c.answer);
        EXPECT_EQ(helps.calls, std::vector<std::string>{c.call});
    }
    factory_->UnregisterService(svc::IOnlineHelpMgr::kIID);
}

TEST_F(PierdeckServices, TheUserManualIsSavedWhereTheClerkSaysWithoutOverwritingAFile) {
    svctest::UIScript ui;
    ASSERT_TRUE(ui);
    const std::string manual = root_ + "DKDJ/Help/Tessaline用户手册.docx";
    EXPECT_FALSE(pierdeck::OfferUserManual());
    EXPECT_EQ(ui->Shown(), std::vector<std::string>{"message|系统文件丢失，请联系服务提供商：" + manual});

    WriteFile("DKDJ/Help/Tessaline用户手册.docx", "manual");
    const std::string target = dir.file("copy.docx");
    ui->QueueText(target);
    EXPECT_TRUE(pierdeck::OfferUserManual());
    std::ifstream copied(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "manual");

    const std::string kept = dir.write("kept.docx", "mine");
    ui->QueueText(kept);
    EXPECT_FALSE(pierdeck::OfferUserManual());
    std::ifstream left(kept, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(left), {}), "mine");
    EXPECT_FALSE(pierdeck::OfferUserManual()) << "cancelled";
}

}  // namespace
