// The company manager's own login: the class of the region, the shortcut
// start and the start by another program against the real services, the
// checks before entering, and the Shanghai CA check against a scripted CA
// manager. Its dialogs are scripted through the module's view hooks.
#include <gtest/gtest.h>

#include <deque>

#include "subapp/views/rosterdeck/roster_services.h"
#include "subapp/views/rosterdeck/tests/forwarding_dkdj_manager.h"
#include "subapp/views/rosterdeck/tests/roster_fixture.h"

namespace rostertest {
namespace {

// The withholding-system manager the company part reaches, registered in
// place of the real one: every call goes to the real manager except entering
// a company, whose answer the test gives.
svc::Ref<ForwardingDKDJManager> ForwardEnterCompany(svc::IServiceFactory* factory) {
    svc::Ref<svc::IDKDJManager> real = svc::QueryIntf<svc::IDKDJManager>(factory->FindService(svc::IDKDJManager::kIID));
    if (!real) {
        svc::Ref<svc::IInterface> obj;
        if (!factory->CreateService(svc::GuidKey(svc::IDKDJManager::kIID), svc::IDKDJManager::kIID, obj)) return {};
        real = svc::QueryIntf<svc::IDKDJManager>(obj);
    }
    if (!real) return {};
    svc::Ref<ForwardingDKDJManager> manager(new ForwardingDKDJManager(real));
    factory->RegisterService(svc::IDKDJManager::kIID, static_cast<svc::IDKDJManager*>(manager.get()));
    return manager;
}

using CompanyMgrRegion = RosterFixture;
class CompanyMgrLogin : public RosterFixture {
protected:
    svc::Ref<ForwardingDKDJManager> ForwardEnterCompany() { return rostertest::ForwardEnterCompany(factory_.get()); }
};
using CompanyMgrChecks = RosterFixture;

TEST_F(CompanyMgrRegion, TheRegionCodeChoosesTheClass) {
    struct Case {
        const char* area;
        const char* cls;
    } cases[] = {{"11", "TCompanyMgr_BJ"},  {"1100", "TCompanyMgr_BJ"},  {"31", "TCompanyMgr_SH"},
                 {"3100", "TCompanyMgr_SH"}, {"33", "TCompanyMgr_ZJ"},  {"3300", "TCompanyMgr_ZJ"},
                 {"3302", "TCompanyMgr_STD"}, {"4400", "TCompanyMgr_STD"}, {"", "TCompanyMgr_STD"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area);
        rosterdeck::FreeCompanyManager();
        Answer("GetCurrentXZQHDM", c.area);
        ASSERT_TRUE(Mgr());
        EXPECT_STREQ(Mgr()->ClassName(), c.cls);
        EXPECT_EQ(Mgr()->AreaCode(), c.area);
    }
}

TEST_F(CompanyMgrRegion, TheRegistrationStepsFollowTheRegionAndTheSettings) {
    struct Case {
        const char* area;
        bool ledgerdock, checkSBMM;
        std::vector<std::string> steps;
        bool taxInfoOnly;
    } cases[] = {
        {"4400", false, false, {"TFrameBaseInfo_STD", "TframeTaxInfo", "TframeTaxorCollect", "TframePWDSet",
                                "TframeDBBackup"}, false},
        {"4400", false, true, {"TframeBaseInfo_SBMM", "TframeTaxInfo", "TframeTaxorCollect", "TframePWDSet",
                               "TframeDBBackup"}, false},
        {"1100", true, false, {"TframeTaxInfo"}, true},
        {"3100", true, true, {"TframeBaseInfo_SH", "TframeTaxInfo", "TframeTaxorCollect", "TframePWDSet",
                              "TframeDBBackup"}, false},
        {"3300", false, false, {"TframeBaseInfo_ZJ", "TframeTaxInfo", "TframeTaxorCollect", "TframePWDSet",
                                "TframeDBBackup"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.area) + (c.ledgerdock ? " portal login" : "") + (c.checkSBMM ? " SBMM" : ""));
        rosterdeck::FreeCompanyManager();
        Answer("GetCurrentXZQHDM", c.area);
        SetSysConfig("IsLogInByLedgerdock", c.ledgerdock ? "1" : "0");
        SetSysConfig("IsRegCheckSBMM", c.checkSBMM ? "1" : "0");
        auto plan = Mgr()->InitRegisteStepUI();
        EXPECT_EQ(plan.steps, c.steps);
        EXPECT_EQ(plan.taxInfoOnly, c.taxInfoOnly);
    }
}

TEST_F(CompanyMgrLogin, StartByAnotherProgramWithAnEmptyNumberStopsWithoutAMessage) {
    EXPECT_FALSE(Mgr()->DoLogInByThirdPart(""));
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(server_.FormRequests().empty());
}

TEST_F(CompanyMgrLogin, SeveralDepartmentsOfTheNumberAreOfferedToTheDepartmentPick) {
    std::string kzxx = R"({"fbmsbbabz":"1"})";
    for (const char* djxh : {"10114403000041", "10114403000042"}) {
        QueueCompanies("J034", {companytest::Qyxx("91440300DEPT0041", "部门公司", djxh, kzxx)});
        auto info = Manager()->NewRegisteInfo();
        info->SetKJYWRBM("91440300DEPT0041");
        svc::Ref<svc::IKjywrInfo> company;
        Manager()->RegisteCompany(info.get(), nullptr, company);
        ASSERT_TRUE(company) << Manager()->GetLastError()->GetErrorMsg();
    }
    std::vector<int> offered;
    rosterdeck::ViewHooks().showSelectBMDialog = [&](const rosterdeck::Companies& departments) {
        for (auto& d : departments) offered.push_back(d->GetKJYWRID());
        return true;
    };
    EXPECT_TRUE(Mgr()->DoLogInByThirdPart("91440300DEPT0041"));
    EXPECT_EQ(offered, (std::vector<int>{0, 1}));
    // Both are known: the tax authority was not asked.
    EXPECT_TRUE(server_.FormRequests().empty());
}

TEST_F(CompanyMgrLogin, ShortcutStartWithoutACompanyShowsTheRegistrationWizard) {
    std::vector<rosterdeck::TRegisteStepPlan> shown;
    rosterdeck::ViewHooks().showRegisteView = [&](const rosterdeck::TRegisteStepPlan& plan) {
        shown.push_back(plan);
        return true;
    };
    EXPECT_TRUE(Mgr()->DoLogInByShortCut());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].steps.front(), "TFrameBaseInfo_STD");
}

TEST_F(CompanyMgrLogin, ShortcutStartInPortalLoginModeWithoutACurrentAgentStopsAtOnce) {
    SetSysConfig("IsLogInByLedgerdock", "1");
    globalvars::GetKjywrInfo()->Clear();
    bool wizard = false;
    rosterdeck::ViewHooks().showRegisteView = [&](const rosterdeck::TRegisteStepPlan&) { return wizard = true; };
    EXPECT_FALSE(Mgr()->DoLogInByShortCut());
    EXPECT_FALSE(wizard);
}

TEST_F(CompanyMgrLogin, ShortcutStartWithTwoCompaniesLeavesTheChoiceToTheCompanyList) {
    ASSERT_TRUE(RegisterByCode("91440300TWOA0051", "甲", "10114403000051"));
    ASSERT_TRUE(RegisterByCode("91440300TWOB0052", "乙", "10114403000052"));
    std::vector<int> flags;
    rosterdeck::ViewHooks().showMutilSelector = [&](int entryFlag) {
        flags.push_back(entryFlag);
        return true;
    };
    EXPECT_TRUE(Mgr()->DoLogInByShortCut());
    EXPECT_EQ(flags, std::vector<int>{0});
}

TEST_F(CompanyMgrLogin, ShortcutStartWithOneCompanyEntersItWithoutTheCompanyList) {
    auto company = RegisterByCode("91440300ONLY0091", "独家公司", "10114403000091");
    ASSERT_TRUE(company);
    auto manager = ForwardEnterCompany();
    ASSERT_TRUE(manager);
    manager->enterAnswer = true;
    bool listed = false;
    rosterdeck::ViewHooks().showMutilSelector = [&](int) { return listed = true; };
    EXPECT_TRUE(Mgr()->DoLogInByShortCut());
    EXPECT_FALSE(listed);
    EXPECT_EQ(manager->entered, 1);
    // Entering that fails is told to the clerk and stops the start.
    manager->enterAnswer = false;
    EXPECT_FALSE(Mgr()->DoLogInByShortCut());
    EXPECT_EQ(manager->entered, 2);
    EXPECT_EQ(Messages().size(), 1u);
}

TEST_F(CompanyMgrLogin, AStartByAnotherProgramGoesOnOnlyWhenItsCompanyWasEntered) {
    ASSERT_TRUE(RegisterByCode("91440300ONE00081", "一号公司", "10114403000081"));
    auto manager = ForwardEnterCompany();
    ASSERT_TRUE(manager);
    for (bool entered : {false, true}) {
        SCOPED_TRACE(entered ? "entered" : "not entered");
        rosterdeck::FreeCompanyManager();
        manager->enterAnswer = entered;
        EXPECT_EQ(Mgr()->DoLogInByThirdPart("91440300ONE00081"), entered);
    }
    EXPECT_EQ(manager->entered, 2);
    EXPECT_TRUE(server_.FormRequests().empty());
}

// With the filer's login password on, the module's own login asks for it
// on a start from a shortcut and on a start by another program before the
// company is entered; a declined password enters nothing.
TEST_F(CompanyMgrLogin, WithTheLoginPasswordOnBothStartsAskForItBeforeEntering) {
    ASSERT_TRUE(RegisterByCode("91440300ONE00082", "二号公司", "10114403000082"));
    auto manager = ForwardEnterCompany();
    ASSERT_TRUE(manager);
    manager->enterAnswer = true;
    int asked = 0;
    bool answer = false;
    const auto kept = rosterdeck::ViewHooks().showLogInView;
    rosterdeck::ViewHooks().showLogInView = [&] {
        ++asked;
        return answer;
    };
    rosterdeck::CZYManager()->SetSFQY(true);
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "the right password" : "declined");
        answer = right;
        asked = 0;
        const int before = manager->entered;
        EXPECT_EQ(Mgr()->DoLogInByShortCut(), right);
        EXPECT_EQ(Mgr()->DoLogInByThirdPart("91440300ONE00082"), right);
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(manager->entered - before, right ? 2 : 0);
    }
    rosterdeck::CZYManager()->SetSFQY(false);
    rosterdeck::ViewHooks().showLogInView = kept;
}

// A regional CA manager answering from a script: each VeryPassWord takes the
// next code (0 accepted).
class ScriptedSHCA final : public virtual svc::ISHCAManager {
public:
    int32_t QueryInterface(std::string_view iid, void** out) override {
        if (svc::SameGuid(iid, svc::ISHCAManager::kIID) || svc::SameGuid(iid, svc::IInterface::kIID)) {
            *out = static_cast<svc::ISHCAManager*>(this);
            AddRef();
            return svc::S_OK_;
        }
        *out = nullptr;
        return svc::E_NOINTERFACE_;
    }
    int32_t AddRef() override { return ++refs; }
    int32_t Release() override { return --refs; }
    int Init(const std::string&) override { return 0; }
    int VeryPassWord(const std::string& password) override {
        tried.push_back(password);
        lastCode = codes.empty() ? 0 : codes.front();
        if (!codes.empty()) codes.pop_front();
        return lastCode == 0 ? 0 : -1;
    }
    int ResetPassWord(const std::string&, const std::string&) override { return -1; }
    int SavePassWord() override { return ++saved, 0; }
    bool Encrypt(const std::string&, const std::string&) override { return false; }
    bool InitialSession() override { return false; }
    std::string GetCARule() override { return {}; }
    std::string GetCANumber() override { return "CA-1"; }
    std::string GetCAPassword() override { return "saved-pw"; }
    bool GetEngineLoaded() override { return true; }
    int GetLastCode() override { return static_cast<int>(lastCode); }
    svc::Ref<svc::IErrorInfo> GetLastError() override { return nullptr; }
    bool GetIdentityVerified() override { return false; }
    bool RemindOverDate() override { return false; }
    std::string GetOverDate() override { return {}; }
    bool GetRemindFlag() override { return remind; }
    bool GetDebugModel() override { return false; }
    std::string GetVerifiedCANumber() override { return {}; }
    void SetPIN(const std::string&) override {}
    void SetIdentityVerified(bool) override {}
    void SetVerifiedCANumber(const std::string&) override {}
    int SecurityCheck(svc::IKjywrInfo*, svc::IProgressView*) override { return -1; }
    svc::Ref<svc::ISHCAPasswordViewer> GetPasswordViewer() override { return nullptr; }
    void SetPasswordViewer(svc::ISHCAPasswordViewer*) override {}
    int SecurityCheckWhenRegiste(svc::IKjywrInfo*, const std::string&, svc::IProgressView*) override { return -1; }

    int refs = 1;
    std::deque<uint32_t> codes;
    uint32_t lastCode = 0;
    std::vector<std::string> tried;
    int saved = 0;
    bool remind = false;
};

TEST_F(CompanyMgrChecks, ShanghaiCACheckActsOnTheDevicesAnswer) {
    using namespace rosterdeck::caerr;
    struct Case {
        const char* name;
        std::deque<uint32_t> codes;
        bool allowRetry;
        std::vector<std::string> typed;   // what the clerk types at each question
        bool passed;
        std::vector<std::string> dialogs;
        std::vector<std::string> messages;
    } cases[] = {
        {"accepted", {0}, true, {"pw1"}, true, {"ask:pw1"}, {}},
        {"wrong then right with retry", {kWrongPassword1, 0}, true, {"pw1", "pw2"}, true,
         {"ask:pw1", "panel 1", "ask:pw2"}, {}},
        {"wrong without retry", {kWrongPassword2}, false, {"pw1"}, false, {"ask:pw1", "panel 1"}, {}},
        {"wrong then cancelled", {kWrongPassword1}, true, {"pw1", ""}, false, {"ask:pw1", "panel 1", "ask:"}, {}},
        {"device not initialised", {kInitFailed2}, true, {"pw1"}, false, {"ask:pw1", "panel 0"}, {}},
        {"no driver", {kNoDriver}, true, {"pw1"}, false, {"ask:pw1", "no driver"}, {}},
        {"locked", {kLocked}, true, {"pw1"}, false, {"ask:pw1"},
         {"密码输入错误次数超限，当前CA已锁定，请至上海CA中心办理解锁业务。"}},
        {"another answer", {0x82049999u}, true, {"pw1"}, false, {"ask:pw1", "panel 2"}, {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Answer("GetCurrentXZQHDM", "3100");
        ScriptedSHCA shca;
        shca.codes = c.codes;
        factory_->RegisterService(svc::ISHCAManager::kIID, static_cast<svc::ISHCAManager*>(&shca));
        std::vector<std::string> dialogs;
        size_t question = 0;
        auto& hooks = rosterdeck::ViewHooks();
        hooks.askCAPassword = [&](std::string& pw, const std::string&, bool, bool, const std::string&) {
            pw = question < c.typed.size() ? c.typed[question++] : std::string();
            dialogs.push_back("ask:" + pw);
            return !pw.empty();
        };
        hooks.showCANumberErr = [&](int panel) { dialogs.push_back("panel " + std::to_string(panel)); };
        hooks.showNoDriverHint = [&] { dialogs.push_back("no driver"); };

        EXPECT_EQ(Mgr()->DoCACheck(c.allowRetry), c.passed);
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(shca.saved, c.passed ? 1 : 0);
        if (c.passed)
            EXPECT_EQ(globalvars::GetUserConfig()->ReadUserValue("XNCJ", "caCheckTime", ""),
                      std::to_string(Mgr()->GetCACheckTime()));
        factory_->UnregisterService(svc::ISHCAManager::kIID);
        rosterdeck::FreeCompanyManager();
    }
}

TEST_F(CompanyMgrChecks, EnterChecksRunOnTheCandidateAndPutTheCurrentCompanyBack) {
    Answer("GetCurrentXZQHDM", "3100");
    auto company = RegisterByCode("91310000CHK00061", "沪检公司", "10113101000061");
    ASSERT_TRUE(company);
    auto current = globalvars::GetKjywrInfo();
    current->SetKJYWRBM("91310000CURR0001");
    ScriptedSHCA shca;
    shca.codes = {rosterdeck::caerr::kInitFailed1};
    factory_->RegisterService(svc::ISHCAManager::kIID, static_cast<svc::ISHCAManager*>(&shca));
    std::string seenDuringCheck;
    rosterdeck::ViewHooks().askCAPassword = [&](std::string& pw, const std::string&, bool, bool, const std::string&) {
        seenDuringCheck = globalvars::GetKjywrInfo()->GetKJYWRBM();
        pw = "pw";
        return true;
    };
    EXPECT_FALSE(Mgr()->CheckEnterCompany(company.get(), 0, false));
    EXPECT_EQ(seenDuringCheck, "91310000CHK00061");
    EXPECT_EQ(globalvars::GetKjywrInfo()->GetKJYWRBM(), "91310000CURR0001");
    factory_->UnregisterService(svc::ISHCAManager::kIID);
}

TEST_F(CompanyMgrChecks, TheLoginPasswordSwitchOrACompanyThatDeclaresNothingSkipsTheChecks) {
    Answer("GetCurrentXZQHDM", "3100");
    auto company = RegisterByCode("91310000SKIP0071", "沪免检公司", "10113101000071");
    ASSERT_TRUE(company);
    ScriptedSHCA shca;
    factory_->RegisterService(svc::ISHCAManager::kIID, static_cast<svc::ISHCAManager*>(&shca));
    int asked = 0;
    rosterdeck::ViewHooks().askCAPassword = [&](std::string& pw, const std::string&, bool, bool, const std::string&) {
        ++asked;
        pw = "pw";
        return true;
    };
    struct Case {
        const char* name;
        bool loginPassword;   // the filer's login-password switch SFQY
        int sbms;             // the company's declaration mode
        int asked;
    } cases[] = {
        {"the checks run", false, 1, 1},
        {"login-password switch on", true, 1, 0},
        {"declaration mode 0", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked = 0;
        shca.codes = {rosterdeck::caerr::kInitFailed1};
        rosterdeck::CZYManager()->SetSFQY(c.loginPassword);
        company->SetSBMS(c.sbms);
        EXPECT_EQ(Mgr()->CheckEnterCompany(company.get(), 0, false), c.asked == 0);
        EXPECT_EQ(asked, c.asked);
    }
    rosterdeck::CZYManager()->SetSFQY(false);
    factory_->UnregisterService(svc::ISHCAManager::kIID);
}

}  // namespace
}  // namespace rostertest
