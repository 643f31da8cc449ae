// The company network exports called by name from the built module library:
// results come back in the caller's buffer and never past its agreed size.
#include <cstring>
#include <vector>

#include "contracts/values/func_params.h"
#include "platform/winsys/module.h"
#include "portal/modules/companynet/tests/companynet_fixture.h"

namespace {

class CompanyNetExports : public cnettest::CompanyNetTest {
protected:
    void SetUp() override {
        CompanyNetTest::SetUp();
        std::string error;
        module_ = winsys::LoadModule("Keelhub.dll", &error, winsys::JoinPath(testkit::DistDir(), "Modules"));
        ASSERT_NE(module_, nullptr) << error;
    }
    void TearDown() override {
        if (module_) winsys::FreeModule(module_);
        CompanyNetTest::TearDown();
    }
    winsys::ModuleHandle module_ = nullptr;
};

constexpr size_t kAgreed = portal::kExportBufferSize;

TEST_F(CompanyNetExports, ChangeWithoutToolAnswersInTheBuffer) {
    auto change = winsys::GetExportAs<int (*)(const char*, const char*, char*)>(module_, "ChangeNsrsbh");
    ASSERT_NE(change, nullptr);
    std::vector<char> buffer(kAgreed, '\0');
    std::strcpy(buffer.data(), "keep=1;");
    EXPECT_EQ(change("OLD", "NEW", buffer.data()), -1);
    std::string text(buffer.data());
    EXPECT_EQ(portal::GetFuncParamsValue(text, "ResultMsgStr"), "换证工具不存在，无法进行换证！");
    EXPECT_EQ(portal::GetFuncParamsValue(text, "keep"), "1");
}

TEST_F(CompanyNetExports, ResultLongerThanTheBufferIsRefusedNotCut) {
    auto change = winsys::GetExportAs<int (*)(const char*, const char*, char*)>(module_, "ChangeNsrsbh");
    ASSERT_NE(change, nullptr);
    // The caller's text fills the buffer; the answer's message would not fit.
    std::vector<char> buffer(kAgreed + 64, 'Z');
    std::string filler = "x=" + std::string(kAgreed - 10, 'a') + ";";
    std::memcpy(buffer.data(), filler.c_str(), filler.size() + 1);
    EXPECT_EQ(change("OLD", "NEW", buffer.data()), -1);
    for (size_t i = kAgreed; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 'Z') << i;
    std::string text(buffer.data());
    EXPECT_LT(text.size(), kAgreed);
    EXPECT_EQ(portal::GetFuncParamsValue(text, "ResultMsgStr"), "返回结果超出缓冲区大小");
}

TEST_F(CompanyNetExports, UpgradeNeverWritesPastTheLoginsBuffer) {
    std::filesystem::create_directories(dir_.file("Modules"));
    std::filesystem::copy_file(ORVIXUPDATE_MODULE, dir_.file("Modules/OrvixUpdate.so"));
    auto upgrade = winsys::GetExportAs<int (*)(char**)>(module_, "UpgradeApp");
    ASSERT_NE(upgrade, nullptr);
    constexpr size_t kLogin = 10240;
    std::vector<char> buffer(kLogin + 256, 'Z');
    std::string filler = "NeedDownLoadErrHint=0;x=" + std::string(kLogin - 100, 'a') + ";";
    std::memcpy(buffer.data(), filler.c_str(), filler.size() + 1);
    char* ref = buffer.data();
    upgrade(&ref);
    for (size_t i = kLogin; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], 'Z') << i;
    EXPECT_EQ(portal::GetFuncParamsValue(std::string(buffer.data()), "ResultMsgStr"), "返回结果超出缓冲区大小");

    auto login = winsys::GetExportAs<bool (*)(char*)>(module_, "CheckUpgradeOnLogin");
    ASSERT_NE(login, nullptr);
    char small[255] = {};
    EXPECT_TRUE(login(small));
}

TEST_F(CompanyNetExports, NoticeAndInvoiceExportsAnswerAsAgreed) {
    auto notice = winsys::GetExportAs<bool (*)(const char*, const char*, char*)>(module_, "DoGetInvoiceToReceiveNotice");
    ASSERT_NE(notice, nullptr);
    char params[32] = "a=1;";
    EXPECT_FALSE(notice("x", "y", params));
    EXPECT_STREQ(params, "a=1;");
    auto invoice = winsys::GetExportAs<int (*)(const char*)>(module_, "doInvoiceInfoEx");
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice(nullptr), 0);
    auto history = winsys::GetExportAs<int (*)(const char*, char*)>(module_, "GetHistoryNsrsbhList");
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history("9131", nullptr), -1);
}

}  // namespace
