// Tests of the run-time library wrappers: which file each loads, binding by
// export name, and a missing library or export reported as a failure with a
// message, never as success.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testkit/scratch.h"
#include "portal/shell/dllwrap/base_dll.h"

using namespace harrowport;

namespace {

namespace fs = std::filesystem;

class ManagerDllTest : public ::testing::Test {
protected:
    // An installation folder whose Modules folder holds the stand-in under `name`.
    std::string Install(const std::string& name) {
        const std::string folder = dir_.str() + "/";
        fs::create_directories(folder + "Modules");
        if (!name.empty()) fs::copy_file(DLLWRAP_FAKE_MODULE, folder + "Modules/" + name);
        return folder;
    }
    testkit::ScratchDir dir_;
};

TEST_F(ManagerDllTest, ModuleLibraryPreferredThenOlderLibraries) {
    struct Case {
        const char* present;
        const char* company;
        const char* security;
    };
    const Case cases[] = {
        {"Keelhub.so", "Modules/Keelhub.so", "Modules/Keelhub.so"},
        {"Fellwick.so", "Modules/Fellwick.dll", "Modules/Warrender.dll"},
        {"", "Modules/Fellwick.dll", "Modules/Warrender.dll"},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir_.str() + "/Modules");
        const std::string folder = Install(c.present);
        EXPECT_EQ(CompanyMgrLibraryPath(folder), folder + c.company) << c.present;
        EXPECT_EQ(SecurityMgrLibraryPath(folder), folder + c.security) << c.present;
    }
    // The older company library is found by its stored name.
    fs::remove_all(dir_.str() + "/Modules");
    const std::string folder = Install("Fellwick.so");
    TCompanyMgr mgr(CompanyMgrLibraryPath(folder));
    EXPECT_TRUE(mgr.Loaded()) << mgr.LastError();
}

TEST_F(ManagerDllTest, BoundExportsAreCalled) {
    const std::string folder = Install("Keelhub.so");
    TCompanyMgr company(CompanyMgrLibraryPath(folder));
    ASSERT_TRUE(company.Loaded()) << company.LastError();
    EXPECT_EQ(company.ChangeHYxx("Q1", "6510", "软件开发"), 0);
    EXPECT_EQ(company.ChangeHYxx("Q2", "6510", "软件开发"), -1);

    std::string text = "A01\nVADIZ";
    EXPECT_TRUE(company.CheckIndivSubAppUpgrade(text));
    EXPECT_EQ(text, "A01\nVADIZ,checked");
    text = "same";
    EXPECT_TRUE(company.CheckIndivSubAppUpgrade(text));
    EXPECT_EQ(text, "same") << "a buffer left as it was gives the text back unchanged";
    text = std::string(TCompanyMgr::kUpgradeBufferSize, 'x');
    EXPECT_FALSE(company.CheckIndivSubAppUpgrade(text)) << "a text must leave room for its zero";
    EXPECT_EQ(text.size(), TCompanyMgr::kUpgradeBufferSize);

    TSecurityMgrDll security(SecurityMgrLibraryPath(folder));
    auto* calls = reinterpret_cast<int*>(winsys::GetExport(winsys::LoadModule(folder + "Modules/Keelhub.so"),
                                                           "g_FakeCryptTypeCalls"));
    ASSERT_NE(calls, nullptr);
    const int before = *calls;
    EXPECT_TRUE(security.InitCurCompanyCryptType());
    EXPECT_EQ(*calls, before + 1);
}

TEST_F(ManagerDllTest, MissingExportIsAFailureWithMessage) {
    const std::string folder = Install("Keelhub.so");
    TCompanyMgr company(CompanyMgrLibraryPath(folder));
    ASSERT_TRUE(company.Loaded());
    EXPECT_NE(company.ChangeHYxxProc, nullptr);
    EXPECT_EQ(company.SyncHZPersonAccount, nullptr) << "the stand-in lacks it";
    TSecurityMgrDll security(SecurityMgrLibraryPath(folder));
    EXPECT_EQ(security.GetCryptType, nullptr);

    // A library that loads but lacks the entry points: every call fails with a message.
    fs::copy_file(DLLWRAP_EMPTY_MODULE, folder + "Modules/Empty.so");
    TCompanyMgr empty(folder + "Modules/Empty.so");
    ASSERT_TRUE(empty.Loaded()) << empty.LastError();
    EXPECT_EQ(empty.ChangeHYxx("Q1", "6510", "软件开发"), -1);
    EXPECT_NE(empty.LastError().find("未提供导出函数：ChangeHYxx"), std::string::npos) << empty.LastError();
    std::string text = "keep";
    EXPECT_FALSE(empty.CheckIndivSubAppUpgrade(text));
    EXPECT_EQ(text, "keep");
    EXPECT_NE(empty.LastError().find("CheckIndivSubAppUpgrade"), std::string::npos);
    TSecurityMgrDll emptySecurity(folder + "Modules/Empty.so");
    EXPECT_FALSE(emptySecurity.InitCurCompanyCryptType());
    EXPECT_NE(emptySecurity.LastError().find("InitCurCompanyCryptType"), std::string::npos);
}

TEST_F(ManagerDllTest, MissingLibraryFailsEveryCallWithMessage) {
    const std::string folder = Install("");
    TCompanyMgr company(CompanyMgrLibraryPath(folder));
    EXPECT_FALSE(company.Loaded());
    EXPECT_NE(company.LastError().find("Fellwick.dll"), std::string::npos) << company.LastError();
    EXPECT_EQ(company.ChangeHYxx("Q1", "6510", "软件开发"), -1);
    std::string text = "keep me";
    EXPECT_FALSE(company.CheckIndivSubAppUpgrade(text));
    EXPECT_EQ(text, "keep me") << "the caller's text is not touched";
    EXPECT_NE(company.LastError().find("模块文件不存在"), std::string::npos);

    TSecurityMgrDll security(SecurityMgrLibraryPath(folder));
    EXPECT_FALSE(security.InitCurCompanyCryptType());
    EXPECT_NE(security.LastError().find("Warrender.dll"), std::string::npos) << security.LastError();
}

TEST_F(ManagerDllTest, UnloadClearsEntryPoints) {
    const std::string folder = Install("Keelhub.so");
    TCompanyMgr company(CompanyMgrLibraryPath(folder));
    ASSERT_NE(company.CheckIndivSubAppUpgradeProc, nullptr);
    company.Unload();
    EXPECT_FALSE(company.Loaded());
    EXPECT_EQ(company.CheckIndivSubAppUpgradeProc, nullptr);
    EXPECT_EQ(company.ChangeHYxxProc, nullptr);
    EXPECT_EQ(company.ChangeHYxx("Q1", "6510", "软件开发"), -1);
}

}  // namespace
