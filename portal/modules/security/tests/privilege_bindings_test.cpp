// The privilege and security-manager bindings against scratch installations:
// which library file is bound, what the wrappers do with a bound or missing
// export, and the role codes.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "portal/modules/onlinelogin/online_login.h"
#include "portal/modules/security/privilege_interface_mgr.h"
#include "portal/modules/security/security_mgr_dll.h"

using namespace keelhub;
namespace fs = std::filesystem;

namespace {

class Bindings : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_.path() / "Modules");
        winsys::SetInstallRoot(dir_.str());
    }
    void TearDown() override {
        FreePrivilegeInterfaceMgr();
        FreeSecurityMgrDll();
        winsys::SetInstallRoot("");
    }
    void Place(const std::string& from, const std::string& name) {
        fs::copy_file(from, dir_.path() / "Modules" / name, fs::copy_options::overwrite_existing);
    }
    std::string FakeLastCall(winsys::ModuleHandle h) {
        auto fn = winsys::GetExportAs<const char* (*)()>(h, "FakeLastCall");
        return fn ? fn() : "";
    }

    testkit::ScratchDir dir_;
};

TEST_F(Bindings, ModuleLibraryWinsOverComponentFile) {
    Place(FAKE_SECURITY_MODULE, "Keelhub.so");
    Place(STAVEWOOD_MODULE, "Stavewood.so");
    auto& mgr = GetPrivilegeInterfaceMgr();
    EXPECT_EQ(winsys::ExtractFileName(mgr.FileName()), "Keelhub.dll");
    ASSERT_NE(mgr.Handle(), nullptr);
    EXPECT_NE(mgr.fnGetOperatorList, nullptr);
    EXPECT_EQ(mgr.fnAddOperator, nullptr);  // the module lacks it

    std::string params = "CZY_DM=admin;", error;
    EXPECT_TRUE(CallInitGlobalUserInfo(params, error));
    EXPECT_EQ(params, "CZY_DM=admin;done=1;");
    EXPECT_EQ(error, "");
    EXPECT_EQ(FakeLastCall(mgr.Handle()), "InitGlobalUserInfo:0:CZY_DM=admin;");

    std::shared_ptr<IOnlineLogin> login;
    CallGetPrivilegeOnlineLogin(login);
    EXPECT_NE(login, nullptr);
    CallFreeOnlineLogin();
    EXPECT_EQ(winsys::GetExportAs<int (*)()>(mgr.Handle(), "FakeFreeCalls")(), 1);
}

TEST_F(Bindings, ComponentFileIsBoundWithoutModuleLibrary) {
    Place(STAVEWOOD_MODULE, "Stavewood.so");
    auto& mgr = GetPrivilegeInterfaceMgr();
    EXPECT_EQ(winsys::ExtractFileName(mgr.FileName()), "Stavewood.dll");
    EXPECT_NE(mgr.fnInitGlobalUserInfo, nullptr);
    std::string params = "CZY_DM=op1;CZY_MAINID=9;", error;
    EXPECT_TRUE(CallInitGlobalUserInfo(params, error));
    std::shared_ptr<IOnlineLogin> login;
    CallGetPrivilegeOnlineLogin(login);
    EXPECT_EQ(login, nullptr);
}

TEST_F(Bindings, FailingExportExplainsThroughTheBuffer) {
    Place(FAKE_SECURITY_MODULE, "Keelhub.so");
    std::string params = "CZY_DM=x;fail=1;", error;
    EXPECT_FALSE(CallInitGlobalUserInfo(params, error));
    EXPECT_EQ(error, "系统调用用户信息设置模块时出错CZY_DM=;ResultMsgStr=操作员不存在;");
    EXPECT_EQ(params, "CZY_DM=;ResultMsgStr=操作员不存在;");

    params = "CZY_DM=x;raise=1;";
    EXPECT_FALSE(CallInitGlobalUserInfo(params, error));
    EXPECT_EQ(error, "系统调用用户信息设置模块时出错 模块异常");
    EXPECT_EQ(params, "CZY_DM=x;raise=1;");
}

TEST_F(Bindings, OverlongParamsAreRefusedBeforeTheCall) {
    Place(FAKE_SECURITY_MODULE, "Keelhub.so");
    std::string params(kPrivilegeBufferSize, 'a'), error;
    EXPECT_FALSE(CallInitGlobalUserInfo(params, error));
    EXPECT_NE(error.find("5119"), std::string::npos);
    EXPECT_EQ(params.size(), kPrivilegeBufferSize);
    EXPECT_EQ(FakeLastCall(GetPrivilegeInterfaceMgr().Handle()), "");
}

TEST_F(Bindings, MissingLibraryLeavesEverythingEmpty) {
    auto& mgr = GetPrivilegeInterfaceMgr();
    EXPECT_EQ(mgr.Handle(), nullptr);
    std::string params = "CZY_DM=a;", error = "unchanged";
    EXPECT_FALSE(CallInitGlobalUserInfo(params, error));
    EXPECT_EQ(params, "CZY_DM=a;");
    EXPECT_EQ(error, "unchanged");
    std::shared_ptr<IOnlineLogin> login(reinterpret_cast<IOnlineLogin*>(&params), [](IOnlineLogin*) {});
    CallGetPrivilegeOnlineLogin(login);
    EXPECT_EQ(login, nullptr);
    CallFreeOnlineLogin();
    GetSecurityMgrDll().DeleteUserCAFile("91110000");
    EXPECT_EQ(GetSecurityMgrDll().fnDeleteUserCAFile, nullptr);
}

TEST_F(Bindings, SecurityManagerFallsBackToItsOwnLibrary) {
    Place(FAKE_SECURITY_MODULE, "Warrender.so");
    auto& sec = GetSecurityMgrDll();
    EXPECT_EQ(winsys::ExtractFileName(sec.FileName()), "Warrender.dll");
    EXPECT_NE(sec.fnTransCert, nullptr);
    EXPECT_EQ(sec.fnGetCryptType, nullptr);
    sec.DeleteUserCAFile("91110000MA01");
    EXPECT_EQ(FakeLastCall(sec.Handle()), "DeleteUserCAFile:91110000MA01");
}

// The built installation: Keelhub exports the online-login routines, so the
// module library is the one bound, and its current online login is handed
// out through the binding (the Chongqing token login by default).
TEST_F(Bindings, RealInstallationBindsTheModuleLibrary) {
    ASSERT_FALSE(testkit::DistDir().empty()) << "CORVANE_DIST is not set";
    winsys::SetInstallRoot(testkit::DistDir());
    ASSERT_FALSE(winsys::FindModuleFile("Modules\\Keelhub.dll").empty());
    auto& mgr = GetPrivilegeInterfaceMgr();
    EXPECT_EQ(winsys::ExtractFileName(mgr.FileName()), "Keelhub.dll");
    ASSERT_NE(mgr.Handle(), nullptr);
    EXPECT_NE(mgr.fnGetPrivilegeOnlineLogin, nullptr);
    EXPECT_NE(mgr.fnFreeOnlineLogin, nullptr);
    EXPECT_EQ(mgr.BindError(), "");
    {
        std::shared_ptr<IOnlineLogin> login;
        CallGetPrivilegeOnlineLogin(login);
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->GetLoginType(), kLoginTypeCQ);
        std::shared_ptr<IOnlineLogin> again;
        CallGetPrivilegeOnlineLogin(again);
        EXPECT_EQ(again.get(), login.get());
        CallFreeOnlineLogin();
        // The holders keep the object after the module let it go.
        EXPECT_EQ(login->GetCompanyCount(), 0);
    }
}

// The shipped privilege component answers the operator's global information.
TEST_F(Bindings, PrivilegeComponentSetsTheOperatorsGlobalInformation) {
    ASSERT_FALSE(testkit::DistDir().empty()) << "CORVANE_DIST is not set";
    winsys::SetInstallRoot(testkit::DistDir());
    TPrivilegeInterfaceMgr mgr({winsys::InstallRoot() + "Modules\\Stavewood.dll"});
    EXPECT_EQ(winsys::ExtractFileName(mgr.FileName()), "Stavewood.dll");
    ASSERT_NE(mgr.fnInitGlobalUserInfo, nullptr);
    std::string params = "CZY_DM=op7;CZY_MAINID=3;", error;
    EXPECT_TRUE(mgr.InitGlobalUserInfo(params, error)) << error;
    params = "CZY_DM=;";
    EXPECT_FALSE(mgr.InitGlobalUserInfo(params, error));
    EXPECT_NE(error.find("CZY_DM"), std::string::npos) << error;
}

// No module of the built installation exports the security-manager routines:
// the binding stays empty and says so instead of binding Keelhub.
TEST_F(Bindings, RealInstallationHasNoSecurityManagerToBind) {
    ASSERT_FALSE(testkit::DistDir().empty()) << "CORVANE_DIST is not set";
    winsys::SetInstallRoot(testkit::DistDir());
    auto& sec = GetSecurityMgrDll();
    EXPECT_EQ(sec.Handle(), nullptr);
    EXPECT_EQ(sec.FileName(), "");
    EXPECT_EQ(sec.fnInitCurCompanyCryptType, nullptr);
    EXPECT_EQ(sec.fnDeleteUserCAFile, nullptr);
    const std::string& why = sec.BindError();
    EXPECT_NE(why.find("安全管理"), std::string::npos) << why;
    EXPECT_NE(why.find("Keelhub.dll"), std::string::npos) << why;
    EXPECT_NE(why.find("Warrender.dll"), std::string::npos) << why;
    sec.DeleteUserCAFile("91110000MA01");  // nothing to call, nothing happens
}

// A module library that exports none of the routines is passed over for the
// next file in order, also when both files are there.
TEST_F(Bindings, LibraryWithoutTheRoutinesIsPassedOver) {
    Place(STAVEWOOD_MODULE, "Keelhub.so");          // exports privilege routines only
    Place(FAKE_SECURITY_MODULE, "Warrender.so");
    auto& sec = GetSecurityMgrDll();
    EXPECT_EQ(winsys::ExtractFileName(sec.FileName()), "Warrender.dll");
    EXPECT_NE(sec.fnDeleteUserCAFile, nullptr);
    EXPECT_EQ(sec.BindError(), "");
    auto& mgr = GetPrivilegeInterfaceMgr();
    EXPECT_EQ(winsys::ExtractFileName(mgr.FileName()), "Keelhub.dll");
    EXPECT_NE(mgr.fnInitGlobalUserInfo, nullptr);
}

TEST(Roles, BuiltInCodesCompareExactly) {
    struct Case {
        const char* code;
        bool withSuper, withoutSuper;
    } cases[] = {{"0", true, false},      {"SYSTEM", true, true},  {"system", false, false},
                 {"BUSINESS", true, true}, {"AUDITOR", true, true}, {"Auditor", false, false},
                 {"", false, false},       {"SYSTEM ", false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(IsBuiltInRole(c.code, true), c.withSuper) << c.code;
        EXPECT_EQ(IsBuiltInRole(c.code, false), c.withoutSuper) << c.code;
    }
    EXPECT_TRUE(IsSuperAdminRole("0"));
    EXPECT_FALSE(IsSuperAdminRole("00"));
    EXPECT_TRUE(IsSystemAdminRole("SYSTEM"));
    EXPECT_TRUE(IsBusinessAdminRole("BUSINESS"));
    EXPECT_FALSE(IsAuditorRole("auditor"));
}

}  // namespace
