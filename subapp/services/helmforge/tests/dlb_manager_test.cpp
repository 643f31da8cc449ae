// The agency edition's manager reached by GUID: the income month's
// declaration records of every agent, the agents with taxpayer changes, the
// agents' registration information asked once, and switching to an agent.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>

#include "contracts/services/dlb_manager.h"
#include "contracts/services/kjywr_info_manager.h"
#include "contracts/services/tax_nsr_manager.h"
#include "contracts/services/ui_service.h"
#include "platform/winsys/log.h"
#include "subapp/services/helmforge/tests/managers_fixture.h"
#include "subapp/services/svcbase/testing/null_tax_nsr_manager.h"
#include "subapp/services/svcbase/shared_objects.h"

namespace mgrtest {

// Stands in for the taxpayer manager: calls are counted or recorded, and the result codes a test
// sets are what the manager under test gets back. A test may change them between two switches,
// since they are read at the time of the call.
class FakeNsrManager final : public svctest::NullTaxNsrManager {
    SVC_CLASS(FakeNsrManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::ITaxNsrManager)
public:
    svc::Ref<svc::IErrorInfo> GetLastError() override { return error; }
    // The error text is set only for a nonzero result, so a caller can find this callee's own
    // reason through GetLastError. A null progress view is noted as a test failure, yet the call
    // still goes on and returns its result.
    int Init(int, svc::IProgressView* progress) override {
        ++inits;
        EXPECT_TRUE(progress);
        if (initResult != 0) error->SetError(1, "纳税人信息加载失败");
        return initResult;
    }
    void Clear() override { ++clears; }
    // The month is recorded before the result is returned, so a failing change appears in months
    // too. No error text is set here, which leaves the caller to supply its own message.
    int ChangeBLSDYF(const std::string& month) override {
        months.push_back(month);
        // The view is sampled during the call because it is hidden again once the switch is over.
        // A missing view counts as not showing.
        auto view = globalvars::GetUIService()->GetProgressView();
        viewShown.push_back(view && view->IsShowing());
        return changeResult;
    }
    svc::Ref<svc::IErrorInfo> error = svcbase::CreateErrorInfo();
    int inits = 0, clears = 0, initResult = 0, changeResult = 0;
    std::vector<std::string> months;
    std::vector<bool> viewShown;   // whether the progress view showed during each month change
};
inline const svcbase::PropList& FakeNsrManager::StaticProps() { return Inherited::StaticProps(); }

// Serves whatever agents the test puts in the list, while Init and the portal reload merely count
// their calls.
class FakeKjywrManager final : public svcbase::TBusinessObject, public virtual svc::IKjywrInfoManager {
    SVC_CLASS(FakeKjywrManager, svcbase::TBusinessObject)
    SVC_INTERFACES(svc::IKjywrInfoManager)
public:
    std::vector<svc::Ref<svc::IKjywrInfo>> GetKjywrInfoList() override { return agents; }
    int Init() override { return ++inits, 0; }
    // The agents keep the values the test gave them: one without a DJXH still has none after a
    // reload.
    int LoadAllKjywrInfosByOrvixportal() override { return ++reloads, 0; }
    // What these tests never ask of the manager.
    std::string GetKJYWRIDText(const std::string&, const std::string&) override { return {}; }
    svc::Ref<svc::IColumnInfos> GetColumnInfos() override { return {}; }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return {}; }
    svc::Ref<svc::IKjywrInfo> GetKjywrInfo() override { return {}; }
    void SetKjywrInfo(svc::IKjywrInfo*) override {}
    svc::Ref<svc::IKjywrInfos> GetKjywrInfos() override { return {}; }
    void SetKjywrInfos(svc::IKjywrInfos*) override {}
    int GetTempCount() override { return 0; }
    int GetIDCounter() override { return 1; }
    svc::Ref<svc::IKjywrInfo> NewKjywrInfo() override { return {}; }
    svc::Ref<svc::IKjywrInfo> NewKjywrInfoByID(int) override { return {}; }
    svc::Ref<svc::IKjywrInfos> NewKjywrInfos() override { return {}; }
    // Zero means success in these interfaces, so -1 makes an unexpected use show up as a failure
    // instead of an empty success.
    int LoadAllKjywrInfos(const std::string&) override { return -1; }
    bool DoPrintObjects(svc::IKjywrInfos*) override { return false; }
    int ExportObjects(svc::IExportInfo*, svc::IProgressView*) override { return -1; }
    int LoadAllKjywrInfosByDKDJ(svc::Ref<svc::IKjywrInfos>&, const std::string&, bool) override { return -1; }
    int GetMaxKJYWRID() override { return -1; }
    void ExistKjywrByKJYWRBMAndBMBH(const std::string&, const std::string&, bool, svc::Ref<svc::IKjywrInfo>&) override {}
    int addBMInfo(const std::string&, const std::string&, const std::string&) override { return -1; }
    std::vector<svc::Ref<svc::IKjywrInfo>> agents;
    int inits = 0, reloads = 0;
};
inline const svcbase::PropList& FakeKjywrManager::StaticProps() { return Inherited::StaticProps(); }

}  // namespace mgrtest

namespace {

using namespace mgrtest;

class AgencyEdition : public ManagersTest {
protected:
    void SetUp() override {
        // The base must run first, since it creates the factory_ that the registrations below use.
        ManagersTest::SetUp();
        nsr = new FakeNsrManager();
        nsrRef = svc::Ref<svc::ITaxNsrManager>(nsr);
        factory_->RegisterService(svc::ITaxNsrManager::kIID, static_cast<svc::IInterface*>(nsr));
        agents = new FakeKjywrManager();
        agentsRef = svc::Ref<svc::IKjywrInfoManager>(agents);
        factory_->RegisterService(svc::IKjywrInfoManager::kIID, static_cast<svc::IInterface*>(agents));
        tax = new FakeTaxService();
        RegisterTaxService(tax);
    }
    // The references go before the base's TearDown, which ends by unloading the service library.
    // The raw pointers must not be used after this.
    void TearDown() override {
        nsrRef.reset();
        agentsRef.reset();
        ManagersTest::TearDown();
    }
    // The WYSBH is put together from agent, month and SBCS, so rows differing in one of them get
    // different values: agent 5, 202403, SBCS 2 gives "W52024032". The month fills both SDYF and
    // KJYF.
    void Declaration(int kjywrid, const std::string& month, int sbcs, int sbfkbz = 0) {
        Exec("INSERT INTO SBZB(KJYWRID, WYSBH, BBLB, SDYF, KJYF, SBCS, SBFKBZ) VALUES(?, ?, 'SB0603', ?, ?, ?, ?)",
             {int64_t(kjywrid), "W" + std::to_string(kjywrid) + month + std::to_string(sbcs), month, month,
              int64_t(sbcs), int64_t(sbfkbz)});
    }
    // An agent needs a row in both tables. They share the KJYWRBM code, but the KJYWRID that a
    // switch asks for is written only to the second.
    void Agent(int kjywrid, const std::string& code) {
        Exec("INSERT INTO KJYWRXXB(KJYWRBM, KJYWRMC, NSRSBH) VALUES(?, ?, ?)", {code, "企业" + code, code});
        Exec("INSERT INTO KJYWRXXBMFB(KJYWRID, KJYWRBM, YXBZ) VALUES(?, ?, 1)", {int64_t(kjywrid), code});
    }
    // The count comes back as text, so tests compare it with "0" or "1".
    std::string Records(int kjywrid, const std::string& month) {
        return Scalar("SELECT COUNT(*) FROM SBZB WHERE KJYWRID = ? AND SDYF = ? AND BBLB = 'SB0603'",
                      {int64_t(kjywrid), month});
    }

    FakeNsrManager* nsr = nullptr;
    FakeKjywrManager* agents = nullptr;
    FakeTaxService* tax = nullptr;
    svc::Ref<svc::ITaxNsrManager> nsrRef;
    svc::Ref<svc::IKjywrInfoManager> agentsRef;
};

TEST_F(AgencyEdition, IncomeMonthRecordsOfEveryAgentReloadOnlyWhenTheMonthChanges) {
    Declaration(5, "202403", 1);
    Declaration(5, "202403", 2);
    Declaration(6, "202403", 1);
    Declaration(6, "202404", 1);
    auto m = Create<svc::IDLBManager>();
    ASSERT_TRUE(m);
    m->SetSDYF("202403");
    // Three rows match the month, but agent 5 has two of them (SBCS 1 and 2), which leaves one
    // record each for agents 5 and 6.
    ASSERT_EQ(m->GetDeclareInfos()->GetCount(), 2);   // the latest of each agent
    // This row is added without the manager knowing. Setting the same month again must keep the
    // loaded 2; a fresh read would give 3.
    Declaration(7, "202403", 1);
    m->SetSDYF("202403");
    EXPECT_EQ(m->GetDeclareInfos()->GetCount(), 2);
    m->SetSDYF("202404");
    EXPECT_EQ(m->GetSDYF(), "202404");
    EXPECT_EQ(m->GetDeclareInfos()->GetCount(), 1);
}

TEST_F(AgencyEdition, AgentsWithTaxpayerChangesInAMonth) {
    // The first element alone names its type; the braced ones after it take the tuple type deduced
    // from it.
    for (auto [id, nsrid, month] : {std::tuple{5, "N1", "202403"}, {5, "N2", "202403"}, {8, "N3", "202403"},
                                    {9, "N4", "202404"}})
        Exec("INSERT INTO NSRJCXXBDB(KJYWRID, NSRID, SDYF) VALUES(?, ?, ?)", {int64_t(id), nsrid, month});
    auto m = Create<svc::IDLBManager>();
    // The 1 is there beforehand to show that the method appends to the caller's list and does not
    // clear it.
    std::vector<int> ids{1};
    ASSERT_EQ(m->GetKJYWRIDListOfBDNsr(ids, "202403"), 0);
    // Sorting starts after the existing entry, so the order of the appended ids does not matter.
    // Agent 5 has two changed taxpayers, N1 and N2, but must appear once.
    std::sort(ids.begin() + 1, ids.end());
    EXPECT_EQ(ids, (std::vector<int>{1, 5, 8}));
    ids.clear();
    // A month without changes is a success with nothing appended, unlike the failing query below,
    // which returns -1.
    EXPECT_EQ(m->GetKJYWRIDListOfBDNsr(ids, "202405"), 0);
    EXPECT_TRUE(ids.empty());
    Exec("DROP TABLE NSRJCXXBDB");
    EXPECT_EQ(m->GetKJYWRIDListOfBDNsr(ids, "202403"), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorCode(), 1000002);
}

TEST_F(AgencyEdition, RegistrationInformationIsAskedOnceAndTheCurrentAgentKept) {
    auto hub = globalvars::GetGlobalVars();
    auto current = hub->GetKjywrInfo();
    auto make = [&](int id, const std::string& djxh, bool sfzc) {
        auto a = hub->NewKjywrInfo();
        a->SetKJYWRID(id);
        a->SetDJXH(djxh);
        a->SetSFZC(sfzc);
        return a;
    };
    // Of the three, only 13 both lacks a DJXH and has SFZC set, so it is the one agent the portal
    // is asked about: 11 has its number already and 12 has SFZC false.
    agents->agents = {make(11, "10012345", true), make(12, "", false), make(13, "", true)};
    auto m = Create<svc::IDLBManager>();
    EXPECT_EQ(m->InitKjywrInfos(), 0);
    EXPECT_EQ(m->InitKjywrInfos(), 0);
    // The agent manager is initialised on both calls, while the reload and the portal request
    // happen on the first call alone.
    EXPECT_EQ(agents->inits, 2);
    EXPECT_EQ(agents->reloads, 1);
    EXPECT_EQ(PortalCalls("SetSubAppCompany"), std::vector<std::string>{"13|57"});
    // Comparing pointers proves that the very same agent object is current again, not one with
    // equal values.
    EXPECT_EQ(hub->GetKjywrInfo().get(), current.get());

    globalvars::GetSysConfig()->SetConnectedBIMS(true);
    (*platform)->ClearCalls();
    // A new manager is needed because the first has already asked; its silence would prove nothing
    // about the BIMS setting.
    auto bims = Create<svc::IDLBManager>();
    EXPECT_EQ(bims->InitKjywrInfos(), 0);
    EXPECT_TRUE(PortalCalls("SetSubAppCompany").empty());
    EXPECT_EQ(hub->GetKjywrInfo().get(), current.get());
}

TEST_F(AgencyEdition, SwitchingMakesSureTheMonthsRecordsExist) {
    Agent(5, "91310000MA1AGENT5");
    auto m = Create<svc::IDLBManager>();
    m->SetSDYF("202403");
    ASSERT_EQ(m->ReSetDKDJGlobalVar(5, true, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRID(), 5);
    EXPECT_EQ(nsr->months, std::vector<std::string>{"202403"});
    // ChangeBLSDYF took this sample while it ran, so it proves the view was up during the work;
    // the next check proves it was taken down afterwards.
    EXPECT_EQ(nsr->viewShown, std::vector<bool>{true}) << "the month change showed no sign of work before";
    EXPECT_FALSE(globalvars::GetUIService()->GetProgressView()->IsShowing());
    EXPECT_EQ(Records(5, "202403"), "1");
    EXPECT_EQ(PortalCalls("SetSubAppCompany"), std::vector<std::string>{"5|57"});
    EXPECT_FALSE(m->GetSwitching());
    EXPECT_EQ(nsr->inits, 1);
    EXPECT_EQ(nsr->clears, 1);
    // The interface is a virtual base, from which static_cast cannot go down to the fake, so the
    // way leads through GetObject. The cast holds because FakeTaxService::Add creates nothing but
    // FakeTaxManager objects.
    for (auto& item : tax->GetTaxItemManagers())
        EXPECT_EQ(static_cast<FakeTaxManager*>(svc::QueryIntf<svc::IBusinessObject>(item)->GetObject())->resets, 1);

    // The record exists now: the taxpayers' month is left alone.
    ASSERT_EQ(m->ReSetDKDJGlobalVar(5, false, nullptr), 0);
    EXPECT_EQ(nsr->months.size(), 1u);
    // The count is still the one from the first switch: this one, with false for the agent already
    // current, asked the portal nothing.
    EXPECT_EQ(PortalCalls("SetSubAppCompany").size(), 1u);

    // Declared successfully: the next month's record is made as well.
    Exec("UPDATE SBZB SET SBFKBZ = 3 WHERE KJYWRID = 5 AND SDYF = '202403'");
    ASSERT_EQ(m->ReSetDKDJGlobalVar(5, false, nullptr), 0) << m->GetLastError()->GetErrorMsg();
    // The vector adds up all three switches: 202403 from the first, nothing from the second, and
    // 202404 from the third.
    EXPECT_EQ(nsr->months, (std::vector<std::string>{"202403", "202404"}));
    EXPECT_EQ(Records(5, "202404"), "1");
}

TEST_F(AgencyEdition, SwitchingFailuresCarryTheCalleesReason) {
    Agent(5, "91310000MA1AGENT5");
    auto m = Create<svc::IDLBManager>();
    m->SetSDYF("202403");
    nsr->changeResult = -1;
    EXPECT_EQ(m->ReSetDKDJGlobalVar(5, true, nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "更新纳税人所得月份失败！");
    // No record may be left behind when the month change fails, or the next switch would find one
    // and skip the change.
    EXPECT_EQ(Records(5, "202403"), "0");
    // With the month change working again, the taxpayer Init is the step that fails, and its own
    // text must come through unchanged.
    nsr->changeResult = 0;
    nsr->initResult = -1;
    EXPECT_EQ(m->ReSetDKDJGlobalVar(5, true, nullptr), -1);
    EXPECT_EQ(m->GetLastError()->GetErrorMsg(), "纳税人信息加载失败");
    EXPECT_TRUE(PortalCalls("SetSubAppCompany").empty());
    EXPECT_EQ(m->ReSetDKDJGlobalVar(99, true, nullptr), -1);   // no such agent
    EXPECT_TRUE(PortalCalls("SetSubAppCompany").empty());
}

// What the service library's log holds now (earlier runs stay in it).
std::string LibraryLog() {
    // A log that does not exist yet reads as an empty string. Binary mode keeps the bytes as
    // written, so sizes and line ends can be compared exactly.
    std::ifstream f(winsys::LogFilePath("Tollbury"), std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

TEST_F(AgencyEdition, StartingTheManagerIsTracedUnderItsOwnName) {
    auto m = Create<svc::IDLBManager>();
    // Marks where this test's part of the log begins. It is taken after Create and before tracing
    // is on, so lines from earlier runs cannot satisfy the searches below.
    const size_t before = LibraryLog().size();
    svcbase::GetDebugger()->SetDebugOn(true);
    m->Init();
    svcbase::GetDebugger()->SetDebugOn(false);
    const std::string log = LibraryLog().substr(before);
    // The callees' own lines begin the same way; the manager's end with its name.
    EXPECT_NE(log.find("Enter TDLBManager.Init\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Leave TDLBManager.Init\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Enter TDLBManager.InitDeclareInfos\n"), std::string::npos) << log;
}

}  // namespace
