// The automatic CA set-up runs the configured function once per taxpayer
// of the edition, in the background, and stops at the first failure.
#include <gtest/gtest.h>

#include <mutex>

#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/modules/ca/auto_ca_setup.h"
#include "portal/modules/ca/tests/ca_fixture.h"
#include "portal/modules/company/agency_mgr.h"
#include "portal/modules/company/company_list_mgr.h"

namespace {

class AutoCaSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        basalt::FunctionRunner runner;
        runner.funcEntry = [this](const std::string& code, std::string& exportName, std::string& moduleFile) {
            if (!configured_ || code != "56888-97") return false;
            exportName = "AutoSetCa";
            moduleFile = moduleFile_;
            return true;
        };
        runner.executeEx = [this](const std::string&, const std::string& code, char* buffer, size_t) {
            std::lock_guard<std::mutex> lock(lock_);
            calls_.push_back(code + "|" + portal::GetParamListValue(winsys::GbkToUtf8(buffer), "NSRSBH"));
            return calls_.size() == failingCall_ ? 1 : answer_;
        };
        basalt::SetFunctionRunner(runner);
    }
    void TearDown() override {
        basalt::SetFunctionRunner({});
        basalt::SetAppVerTypeCode("");
        basalt::GetCompanyInfoVO()->delParameter("QYSBH");
    }
    std::vector<std::string> Calls() {
        std::lock_guard<std::mutex> lock(lock_);
        return calls_;
    }
    bool configured_ = true;
    std::string moduleFile_ = catest::StandIn("Rededov");
    int answer_ = 0;
    size_t failingCall_ = 0;  // the call (counted from 1) that answers 1
    std::mutex lock_;
    std::vector<std::string> calls_;
};

TEST_F(AutoCaSetupTest, SingleCompanyEditionCallsOnceEvenWithoutATaxNumber) {
    basalt::SetAppVerTypeCode("10");
    keelhub::StartAutoSetHBLTCACert();
    keelhub::WaitAutoCASetRuns();
    EXPECT_EQ(Calls(), std::vector<std::string>{"56888-97|"});
    basalt::GetCompanyInfoVO()->setStringParameter("QYSBH", "91110000AUTO");
    EXPECT_EQ(keelhub::DoCallAutoCASet(), 0);
    EXPECT_EQ(Calls().back(), "56888-97|91110000AUTO");
}

TEST_F(AutoCaSetupTest, WithoutTheFunctionNothingIsCalled) {
    configured_ = false;
    basalt::SetAppVerTypeCode("10");
    EXPECT_EQ(keelhub::DoCallAutoCASet(), -1);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(AutoCaSetupTest, AFunctionWhoseModuleIsNotOnDiskIsNotCalled) {
    moduleFile_ = std::string(CA_STANDIN_DIR) + "/NotInstalled.so";
    basalt::SetAppVerTypeCode("10");
    EXPECT_EQ(keelhub::DoCallAutoCASet(), -1);
    EXPECT_TRUE(Calls().empty());
}

// The personal login's object of the multi-company edition, with its list.
class FakePersonalLogin : public keelhub::TBaseAgencyMgr {
public:
    explicit FakePersonalLogin(std::vector<std::string> lines, std::string code = "")
        : lines_(std::move(lines)), code_(std::move(code)) {}
    std::string GetID() const override { return "P1"; }
    std::string GetCode() const override { return code_; }
    void SetCode(const std::string& v) override { code_ = v; }
    std::string GetName() const override { return {}; }
    void SetName(const std::string&) override {}
    std::string GetTaxOffice() const override { return {}; }
    void SetTaxOffice(const std::string&) override {}
    std::string GetRegion() const override { return {}; }
    void SetRegion(const std::string&) override {}
    std::string GetLegalPerson() const override { return {}; }
    void SetLegalPerson(const std::string&) override {}
    std::string GetPhone() const override { return {}; }
    void SetPhone(const std::string&) override {}
    std::string GetPostCode() const override { return {}; }
    void SetPostCode(const std::string&) override {}
    std::string GetAddress() const override { return {}; }
    void SetAddress(const std::string&) override {}
    std::string GetReserved() const override { return {}; }
    void SetReserved(const std::string&) override {}
    int GetCompanyCount() override { return int(lines_.size()); }
    std::string GetParam(const std::string&) const override { return {}; }
    void SetParam(const std::string&, const std::string&) override {}
    bool Save() override { return true; }
    bool DeleteAgencyCompany(const std::string&) override { return false; }
    bool QueryCompanies(const std::string&, const std::string&, std::vector<portal::TCompanyMainInfo>&) override {
        return false;
    }
    bool Load(const std::string&) override { return true; }
    bool Reload() override { return true; }
    bool GetCompanyList(std::vector<std::string>& lines) override {
        lines = lines_;
        return true;
    }

private:
    std::vector<std::string> lines_;
    std::string code_;
};

class AutoCaSetupEditionTest : public AutoCaSetupTest {
protected:
    void TearDown() override {
        basalt::GetCompanyInfoVO()->delParameter("GRDLXX");
        basalt::GetCompanyInfoVO()->delParameter("DLJGXX");
        AutoCaSetupTest::TearDown();
    }
    FakePersonalLogin personal_{{"qyid=1;nsrsbh=91110000MUL1;qymc=甲;", "qyid=2;nsrsbh=91110000MUL2;qymc=乙;",
                                 "qyid=3;nsrsbh=91110000MUL3;qymc=丙;"}};
};

TEST_F(AutoCaSetupEditionTest, MultiCompanyEditionCallsOncePerCompanyOfThePersonalLoginInListOrder) {
    basalt::SetAppVerTypeCode("50");
    basalt::GetCompanyInfoVO()->setObjectParameter("GRDLXX", &personal_);
    keelhub::StartAutoSetHBLTCACert();
    keelhub::WaitAutoCASetRuns();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"56888-97|91110000MUL1", "56888-97|91110000MUL2",
                                                 "56888-97|91110000MUL3"}));
}

TEST_F(AutoCaSetupEditionTest, MultiCompanyEditionStopsAtTheFirstFailingCompany) {
    basalt::SetAppVerTypeCode("50");
    basalt::GetCompanyInfoVO()->setObjectParameter("GRDLXX", &personal_);
    failingCall_ = 2;
    EXPECT_EQ(keelhub::DoCallAutoCASet(), -1);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"56888-97|91110000MUL1", "56888-97|91110000MUL2"}));
}

TEST_F(AutoCaSetupEditionTest, MultiCompanyEditionWithoutAPersonalLoginCallsNothingAndSucceeds) {
    basalt::SetAppVerTypeCode("50");
    EXPECT_EQ(keelhub::DoCallAutoCASet(), 0);
    EXPECT_TRUE(Calls().empty());
}

// An agency user (a sub-application's or else the micro portal's user
// setting [UserConfig] AgencyType "1") of the multi-company edition sets up
// only the agency's own tax number, not the personal login's companies.
TEST_F(AutoCaSetupEditionTest, AnAgencyUserOfTheMultiCompanyEditionGetsOnlyTheAgencysTaxNumber) {
    const std::vector<std::string> agency{"56888-97|91110000AGENCY"},
        companies{"56888-97|91110000MUL1", "56888-97|91110000MUL2", "56888-97|91110000MUL3"};
    struct Case {
        const char* what;
        const char* subAppSetting;  // null: no user configuration of the sub-application
        const char* portalSetting;  // null: no micro portal
        const std::vector<std::string>& calls;
    } cases[] = {
        {"agency type in a sub-application", "1", nullptr, agency},
        {"the first sub-application with a value decides", "0", "1", companies},
        {"only the micro portal says agency", nullptr, "1", agency},
        {"no agency type anywhere", nullptr, nullptr, companies},
    };
    const std::string oldRoot = winsys::InstallRoot();
    FakePersonalLogin agencyObject{{}, "91110000AGENCY"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testkit::ScratchDir dir;
        winsys::SetInstallRoot(dir.str() + "/");
        basalt::ClearSubAppInfos();
        basalt::SubAppInfo app;
        app.appCode = "A01";
        basalt::RegisterSubAppInfo(std::move(app));
        if (c.subAppSetting)
            dir.write("AppComs/A01/UserData/UserConfig.ini", std::string("[UserConfig]\r\nAgencyType=") + c.subAppSetting + "\r\n");
        if (c.portalSetting) {
            basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"10110000000000", "门户", "MP"});
            dir.write("AppComs/MP/UserData/UserConfig.ini", std::string("[UserConfig]\r\nAgencyType=") + c.portalSetting + "\r\n");
        } else {
            basalt::SetMicroPortalInfo(std::nullopt);
        }
        basalt::SetAppVerTypeCode("50");
        basalt::GetCompanyInfoVO()->setObjectParameter("GRDLXX", &personal_);
        basalt::GetCompanyInfoVO()->setObjectParameter("DLJGXX", &agencyObject);
        {
            std::lock_guard<std::mutex> lock(lock_);
            calls_.clear();
        }
        EXPECT_EQ(keelhub::DoCallAutoCASet(), 0);
        EXPECT_EQ(Calls(), c.calls);
        basalt::GetCompanyInfoVO()->delParameter("DLJGXX");
    }
    basalt::SetMicroPortalInfo(std::nullopt);
    basalt::ClearSubAppInfos();
    winsys::SetInstallRoot(oldRoot);
}

TEST_F(AutoCaSetupTest, AFailingCallFailsTheRun) {
    basalt::SetAppVerTypeCode("10");
    answer_ = 3;
    EXPECT_EQ(keelhub::DoCallAutoCASet(), -1);
    EXPECT_EQ(Calls().size(), 1u);
}

}  // namespace
