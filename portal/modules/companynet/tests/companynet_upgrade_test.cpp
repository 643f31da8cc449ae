// The upgrade requests through the update component stand-in: the check's
// answer with its "urls", the company pair without any company, the login
// company of the caller preferred, the password handed over as a private
// file, and a missing component.
#include <nlohmann/json.hpp>

#include "contracts/values/func_params.h"
#include "platform/orvixlib/orvix_state.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "portal/modules/companynet/companynet_upgrade.h"
#include "portal/modules/companynet/tests/companynet_fixture.h"

namespace {

class Upgrade : public cnettest::CompanyNetTest {
protected:
    void SetUp() override {
        CompanyNetTest::SetUp();
        keelhub::SetUpdateComponentFile(ORVIXUPDATE_MODULE);
        keelhub::SetProgramArguments({});
        orvix::SetFrameAppCode("A01");
        user_.setStringParameter("CZY_DM", "admin");
        user_.setStringParameter("PWD", "digest-xyz");
    }
    void TearDown() override {
        keelhub::SetUpdateComponentFile("");
        CompanyNetTest::TearDown();
    }
    std::string Calls() const { return testkit::ScratchDir::read(winsys::LogFilePath("OrvixUpdate")); }
    int PasswordFiles() const {
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir_.file("OrvixPortalTemp"), ec))
            n += e.path().extension() == ".pwd";
        return n;
    }
};

TEST_F(Upgrade, CheckAnswersTheComponentsUrlsForNoCompany) {
    dir_.write("AppComs/Main/UpdateAnswer.json", R"({"urls":["https://upd.example/a.zip"]})");
    std::string result, params = "mine=1;";
    EXPECT_EQ(keelhub::CheckUpgrade(result, params), 0);
    auto json = nlohmann::json::parse(result);
    ASSERT_TRUE(json["urls"].is_array());
    EXPECT_EQ(json["urls"].size(), 1u);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "mine"), "1");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "cpxllx"), "A01");
    EXPECT_NE(Calls().find("check|nsrsbh=000000000000000|"), std::string::npos) << Calls();
}

// Without an update service nothing was checked: the check fails and says why,
// where it answered that this was the newest version before.
TEST_F(Upgrade, ACheckWithoutAnUpdateServiceFailsAndSaysSo) {
    std::string result, params = "mine=1;";
    EXPECT_EQ(keelhub::CheckUpgrade(result, params), -1);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "ResultMsgStr"), "未配置升级服务，无法检查是否有新版本。");
    EXPECT_EQ(result.find("urls"), std::string::npos) << result;
}

TEST_F(Upgrade, LoginCompanyOfTheCallerComesFirstAndNoPasswordTravelsInText) {
    company_.setStringParameter("QYSBH", "CURRENT");
    company_.setStringParameter("QYID", "1");
    std::string params = "LoginQysbh=91310000LOGIN;LoginQyId=9;";
    EXPECT_EQ(keelhub::UpgradeApp(params), 0);
    std::string calls = Calls();
    EXPECT_NE(calls.find("upgrade|nsrsbh=91310000LOGIN|"), std::string::npos) << calls;
    EXPECT_NE(calls.find("pwdfile=taken"), std::string::npos) << calls;
    EXPECT_EQ(calls.find("digest-xyz"), std::string::npos);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "AppCMDParams").find("PWD="), std::string::npos);
}

TEST_F(Upgrade, MissingComponentAnswersMinusOne) {
    keelhub::SetUpdateComponentFile(dir_.file("Modules/None.so"));
    std::string result, params;
    EXPECT_EQ(keelhub::CheckUpgrade(result, params), -1);
    EXPECT_EQ(keelhub::UpgradeApp(params), -1);
    EXPECT_EQ(keelhub::CheckUpgradeOnLogin(), -1);
    // No password file is left behind for a component that is not there.
    EXPECT_EQ(PasswordFiles(), 0);
}

TEST_F(Upgrade, LoginCheckHandsThePasswordFileOver) {
    EXPECT_EQ(keelhub::CheckUpgradeOnLogin(), 0);
    std::string calls = Calls();
    EXPECT_NE(calls.find("login|"), std::string::npos) << calls;
    EXPECT_NE(calls.find("AsyncCallStep=1"), std::string::npos) << calls;
    EXPECT_NE(calls.find("pwdfile=taken"), std::string::npos) << calls;
    EXPECT_EQ(PasswordFiles(), 0);
}

}  // namespace

namespace {

// The check for given products asks the component about exactly that tax
// number and product list, whatever company the session has open.
TEST_F(Upgrade, TheCheckForGivenProductsHandsThemOverUnchanged) {
    company_.setStringParameter("QYSBH", "CURRENT");
    company_.setStringParameter("QYID", "1");
    dir_.write("AppComs/Main/UpdateAnswer.json", R"({"urls":[]})");
    std::string result, params = "SWJG_DM=11101000000;";
    EXPECT_EQ(keelhub::CheckUpdateInfo("91310000INDIV", "P01=6.1.0;", params, result), 0);
    EXPECT_EQ(nlohmann::json::parse(result)["urls"].size(), 0u);
    const std::string calls = Calls();
    EXPECT_NE(calls.find("check|nsrsbh=91310000INDIV|products=P01=6.1.0;|params=SWJG_DM=11101000000;"),
              std::string::npos)
        << calls;
    keelhub::SetUpdateComponentFile(dir_.file("Modules/None.so"));
    EXPECT_EQ(keelhub::CheckUpdateInfo("91310000INDIV", "P01=6.1.0;", params, result), -1);
}

}  // namespace
