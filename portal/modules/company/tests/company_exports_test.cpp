// The company exports of the module library as a caller binds them: results
// stay inside the caller's 5,120-byte buffer, a result that would not fit is
// refused whole, and the company service answers its two interfaces.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "contracts/values/func_params.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"
#include "portal/modules/company/company_mgr_binding.h"
#include "portal/modules/company/company_service.h"

namespace {

using AddICCardInfoFn = int (*)(const char*, const char*, const char*, const char*, const char*, char*);
using SyncHZPersonAccountFn = int (*)(char**);

class CompanyExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(testkit::DistDir().empty()) << "CORVANE_DIST is not set";
        std::string error;
        module_ = winsys::LoadModule("Modules\\Keelhub.dll", &error, testkit::DistDir());
        ASSERT_NE(module_, nullptr) << error;
    }
    void TearDown() override {
        if (module_) winsys::FreeModule(module_);
    }
    winsys::ModuleHandle module_ = nullptr;
};

constexpr size_t kBuffer = portal::kExportBufferSize;
constexpr char kGuard = '\x5A';

TEST_F(CompanyExportsTest, IcCardListIsRefusedRatherThanWrittenPastTheBuffer) {
    auto add = winsys::GetExportAs<AddICCardInfoFn>(module_, "AddICCardInfo");
    ASSERT_NE(add, nullptr);
    std::vector<char> buffer(kBuffer + 64, kGuard);

    ASSERT_EQ(add("", "1", "2", "3", "S1", buffer.data()), 0);
    EXPECT_STREQ(buffer.data(), "ICSERIALE=S1;ICBH=1;ICLX=2;KPJH=3;\r\n");

    // A list that would end exactly at the buffer's last byte still fits;
    // one byte more is refused and nothing beyond the buffer is touched.
    const std::string line = "ICSERIALE=S2;ICBH=1;ICLX=2;KPJH=3;\r\n";
    std::string list(kBuffer - 1 - line.size() - 2, 'x');
    list += "\r\n";
    ASSERT_EQ(add(list.c_str(), "1", "2", "3", "S2", buffer.data()), 0);
    EXPECT_EQ(std::strlen(buffer.data()), kBuffer - 1);
    std::fill(buffer.begin(), buffer.end(), kGuard);
    list.insert(0, "y");
    EXPECT_EQ(add(list.c_str(), "1", "2", "3", "S2", buffer.data()), -1);
    EXPECT_EQ(buffer[0], '\0');
    for (size_t i = kBuffer; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kGuard) << i;
}

TEST_F(CompanyExportsTest, SyncAnswerStaysInsideTheBuffer) {
    auto sync = winsys::GetExportAs<SyncHZPersonAccountFn>(module_, "SyncHZPersonAccount");
    ASSERT_NE(sync, nullptr);
    std::vector<char> buffer(kBuffer + 64, kGuard);
    // A caller's string that leaves no room for the outcome text.
    std::string params = "pad=" + std::string(kBuffer - 10, 'p') + ";";
    params.resize(kBuffer - 1);
    std::memcpy(buffer.data(), params.c_str(), params.size() + 1);
    char* data = buffer.data();
    EXPECT_EQ(sync(&data), -1);
    EXPECT_NE(std::string(buffer.data()).find("ResultMsgStr"), std::string::npos);
    for (size_t i = kBuffer; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kGuard) << i;
}

TEST_F(CompanyExportsTest, CompanyServiceAnswersBothInterfaces) {
    auto make = winsys::GetExportAs<keelhub::NewCompanyMgrServiceFn>(module_, "NewCompanyMgrService");
    ASSERT_NE(make, nullptr);
    keelhub::ICompanyInterface* service = make();
    ASSERT_NE(service, nullptr);
    void* user = nullptr;
    ASSERT_EQ(service->QueryInterface(keelhub::ICompanyUserInterface::kIID, &user), 0);
    ASSERT_NE(user, nullptr);
    std::string qyid = "stale";
    EXPECT_EQ(service->GetCompanyIdByNsrsbh("", qyid), -1);
    EXPECT_EQ(qyid, "");
    EXPECT_EQ(service->ReservedA(0), -1);
    static_cast<keelhub::ICompanyUserInterface*>(user)->Release();
    service->Release();
}

TEST_F(CompanyExportsTest, BindingCachesOneServiceAndReportsMissingExports) {
    keelhub::TCompanyMgrBinding bound(winsys::JoinPath(testkit::DistDir(), "Modules/Keelhub.so"));
    ASSERT_TRUE(bound.Loaded());
    keelhub::ICompanyInterface* first = bound.CallNewCompanyMgrService();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(bound.CallNewCompanyMgrService(), first);
    EXPECT_NE(bound.Export("ChangeHYxx"), nullptr);

    keelhub::TCompanyMgrBinding missing(winsys::JoinPath(testkit::DistDir(), "Modules/NoSuchLibrary.so"));
    EXPECT_FALSE(missing.Loaded());
    EXPECT_EQ(missing.CallNewCompanyMgrService(), nullptr);
    std::vector<char> buffer(kBuffer, kGuard);
    EXPECT_EQ(missing.CallUpgradeApp(buffer.data(), buffer.size()), -1);
    EXPECT_NE(std::string(buffer.data()).find("未提供"), std::string::npos);
}

}  // namespace
