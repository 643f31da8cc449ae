// The company exports as the shell calls them in the built module library:
// InitGlobalCompanyInfo without QYID leaves the buffer as it was, and no
// answer runs past the agreed 5,120 bytes: one that would is refused.
#include <cstring>

#include "platform/winsys/module.h"
#include "portal/modules/companysel/tests/companysel_test_env.h"

namespace {

using CompanyBufferFn = bool (*)(uint32_t, char**);

class CompanySelExportsTest : public companyseltest::CompanySelEnv {
protected:
    void SetUp() override {
        CompanySelEnv::SetUp();
        ASSERT_FALSE(testkit::DistDir().empty()) << "CORVANE_DIST is not set";
        std::string error;
        module_ = winsys::LoadModule("Modules\\Keelhub.dll", &error, testkit::DistDir());
        ASSERT_NE(module_, nullptr) << error;
    }
    void TearDown() override {
        if (module_) winsys::FreeModule(module_);
        CompanySelEnv::TearDown();
    }
    CompanyBufferFn Export(const char* name) { return winsys::GetExportAs<CompanyBufferFn>(module_, name); }

    // The agreed buffer holding text, then guard bytes that must stay.
    static std::vector<char> Buffer(const std::string& text) {
        std::vector<char> memory(portal::kExportBufferSize + 64, '\x5A');
        std::memset(memory.data(), 0, portal::kExportBufferSize);
        std::memcpy(memory.data(), text.c_str(), text.size() + 1);
        return memory;
    }
    winsys::ModuleHandle module_ = nullptr;
};

TEST_F(CompanySelExportsTest, InitGlobalCompanyInfoWithoutQyidAnswersTrueAndLeavesTheBuffer) {
    auto init = Export("InitGlobalCompanyInfo");
    ASSERT_NE(init, nullptr);
    std::vector<char> memory = Buffer("occasion=InitSystem;CZY_DM=admin;");
    const std::vector<char> before = memory;
    char* buffer = memory.data();
    EXPECT_TRUE(init(0, &buffer));
    EXPECT_EQ(memory, before);
}

TEST_F(CompanySelExportsTest, AnAnswerThatWouldPassTheBufferIsRefusedAndTheBufferKept) {
    auto init = Export("InitGlobalCompanyInfo");
    ASSERT_NE(init, nullptr);
    // An unknown company: the answer gains ResultMsgStr and no longer fits.
    const std::string params = "QYID=987654;X=" + std::string(portal::kExportBufferSize - 1 - 14, 'a');
    ASSERT_EQ(params.size(), portal::kExportBufferSize - 1);
    std::vector<char> memory = Buffer(params);
    const std::vector<char> before = memory;
    char* buffer = memory.data();
    EXPECT_FALSE(init(0, &buffer));
    EXPECT_EQ(memory, before);

    // The same failure with room to answer says why.
    memory = Buffer("QYID=987654;");
    buffer = memory.data();
    EXPECT_FALSE(init(0, &buffer));
    const std::string answer(memory.data(), ::strnlen(memory.data(), portal::kExportBufferSize));
    EXPECT_EQ(portal::GetFuncParamsValue(answer, "ResultMsgStr"), "[70019504]系统初始化企业信息失败。");
    for (size_t i = portal::kExportBufferSize; i < memory.size(); ++i) ASSERT_EQ(memory[i], '\x5A');
}

}  // namespace
