// The account service over the account component: missing component,
// refused long requests, the request envelope, synchronisation starts and
// the password digest.
#include <gtest/gtest.h>

#include <filesystem>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "portal/modules/company/company_info.h"
#include "portal/modules/company/orvix_account_imp.h"

namespace {

using keelhub::TOrvixAccountInterfaceImp;

class AccountServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str() + "/");
        basalt::SetUserInfoVO(&user_);
        basalt::SetCompanyInfoVO(&company_);
        basalt::SetAppVerTypeCode("10");
        keelhub::ReleaseOrvixAccountImp();
    }
    void TearDown() override {
        keelhub::ReleaseOrvixAccountImp();
        basalt::SetUserInfoVO(nullptr);
        basalt::SetCompanyInfoVO(nullptr);
        basalt::SetAppVerTypeCode("");
        winsys::SetInstallRoot(oldRoot_);
    }
    std::unique_ptr<TOrvixAccountInterfaceImp> OpenService() {
        auto service = std::make_unique<TOrvixAccountInterfaceImp>(QUORLIN_MODULE);
        std::string params = portal::SetFuncParamsValue("", "DBFileDir", dir_.str() + "/");
        EXPECT_EQ(service->InitDB(params, "", ""), 0) << params;
        return service;
    }

    testkit::ScratchDir dir_;
    std::string oldRoot_;
    portal::TDataVO user_, company_;
};

TEST_F(AccountServiceTest, WithoutTheComponentEveryOperationFailsAndNothingSyncs) {
    TOrvixAccountInterfaceImp service(dir_.file("Missing.dll"));
    int syncs = 0;
    service.SetSyncStarter([&] { ++syncs; });
    EXPECT_FALSE(service.Loaded());
    std::string params = "account=admin;", list;
    EXPECT_EQ(service.GetAccount(params), keelhub::kAccountCallFailed);
    EXPECT_EQ(params, "account=admin;");
    EXPECT_EQ(service.AddUser(params), keelhub::kAccountCallFailed);
    EXPECT_EQ(service.GetAccountList(list, params), keelhub::kAccountCallFailed);
    EXPECT_EQ(service.CheckUser("admin", "x", params), keelhub::kAccountCallFailed);
    std::string token = "old";
    service.GetCurToken(token);
    EXPECT_EQ(token, "");
    EXPECT_EQ(syncs, 0);
    // The process's service exists also without the component.
    EXPECT_NE(keelhub::GetOrvixAccountImp(), nullptr);
}

TEST_F(AccountServiceTest, RequestLongerThanTheComponentBufferIsRefused) {
    auto service = OpenService();
    std::string params = portal::SetFuncParamsValue("", "account", "long");
    params = portal::SetFuncParamsValue(params, "describe", std::string(1000, 'x'));
    EXPECT_EQ(service->AddAccount(params), keelhub::kAccountCallFailed);
    EXPECT_FALSE(portal::GetFuncParamsValue(params, "ResultMsgStr").empty());
    std::string check = "account=long;";
    EXPECT_NE(service->GetAccount(check), 0);  // nothing was stored
}

TEST_F(AccountServiceTest, RequestsCarryTheStoredSyncDirectionAndAToken) {
    dir_.write("AppComs/Main/SysConfig.ini", "[individuation]\r\nPhoneVerifyType=2\r\n");
    auto service = OpenService();
    std::string params = "account=admin;SyncDirection=0;";
    ASSERT_EQ(service->GetAccount(params), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "SyncDirection"), "2");
    EXPECT_EQ(portal::GetFuncParamsValue(params, "token").size(), 30u);
}

TEST_F(AccountServiceTest, AccountTypeCodeFollowsTheEdition) {
    struct Case {
        const char* edition;
        const char* code;
    } cases[] = {{"200", "3"}, {"100", "2"}, {"50", "1"}, {"10", "0"}, {"19", "0"}, {"", "0"}};
    for (const auto& c : cases) EXPECT_EQ(TOrvixAccountInterfaceImp::AccountTypeCode(c.edition), c.code) << c.edition;
}

TEST_F(AccountServiceTest, OnlySuccessfulMarkedChangesStartTheSync) {
    auto service = OpenService();
    int syncs = 0;
    service->SetSyncStarter([&] { ++syncs; });
    std::string params = "account=a;xm=Person;personType=1;";
    ASSERT_EQ(service->AddUser(params), 0) << params;
    EXPECT_EQ(syncs, 1);
    params = "userID=unknown;";
    EXPECT_NE(service->ChangeUserInfo(params), 0);
    EXPECT_EQ(syncs, 1);
    params = "account=b;";
    ASSERT_EQ(service->AddAccount(params), 0);  // not a marked operation
    EXPECT_EQ(syncs, 1);
    EXPECT_EQ(service->Reserved19(), 0);
    EXPECT_EQ(service->Reserved20(), keelhub::kAccountCallFailed);
}

TEST_F(AccountServiceTest, PasswordDigestIsLowerCaseHexMd5OfUtf8) {
    EXPECT_EQ(keelhub::AccountPasswordDigest(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(keelhub::AccountPasswordDigest("abc"), "900150983cd24fb0d6963f7d28e17f72");
    std::string digest;
    TOrvixAccountInterfaceImp(dir_.file("Missing.dll")).GetMD5Str("abc", digest);
    EXPECT_EQ(digest, "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(AccountServiceTest, UserCompanyListAndGuideFollowTheAccountStore) {
    std::filesystem::create_symlink(QUORLIN_MODULE, dir_.file("Quorlin.so"));
    EXPECT_TRUE(keelhub::IsGuideNeeded(0));
    std::string params = "nsrsbh=915000001;qymc=One;qyType=10;";
    ASSERT_EQ(keelhub::GetOrvixAccountImp()->AddCompany(params), 0) << params;
    keelhub::TCompanyBaseInfoList list;
    ASSERT_TRUE(keelhub::GetUserCompanyList(list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].nsrsbh, "915000001");
    EXPECT_EQ(keelhub::GetQyidByNsrsbh("915000001", false), list[0].qyid);
    EXPECT_EQ(keelhub::GetQyidByNsrsbh("915000009", false), "");
    EXPECT_FALSE(keelhub::IsGuideNeeded(0));
}

}  // namespace

namespace {

TEST_F(AccountServiceTest, AnswerWithoutAValidCheckStringIsRejected) {
    TOrvixAccountInterfaceImp service(FORGED_COMPONENT);
    ASSERT_TRUE(service.Loaded());
    std::string params = "account=admin;";
    EXPECT_EQ(service.GetAccount(params), quorlin::kBadCheckString);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "status"), "");
    EXPECT_FALSE(portal::GetFuncParamsValue(params, "ResultMsgStr").empty());
    std::string token;
    service.GetCurToken(token);
    EXPECT_EQ(token, "");
}

}  // namespace
