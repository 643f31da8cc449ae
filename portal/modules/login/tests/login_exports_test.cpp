// The login exports as the shell and other modules call them in the built
// module library: the CA check of a company never writes past the agreed
// buffer and fails closed while no CA check is there.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "contracts/values/func_params.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/module.h"

namespace {

using ValidateCACompanyFn = int (*)(const char*, char**);

class LoginExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(testkit::DistDir().empty()) << "CORVANE_DIST is not set";
        std::string error;
        module_ = winsys::LoadModule("Modules\\Keelhub.dll", &error, testkit::DistDir());
        ASSERT_NE(module_, nullptr) << error;
    }
    // Unloaded again, so that its message boxes do not outlive the test.
    void TearDown() override {
        if (module_) winsys::FreeModule(module_);
    }
    winsys::ModuleHandle module_ = nullptr;
};

// With the check switched off the company passes; the answer never runs
// past the agreed buffer.
TEST_F(LoginExportsTest, CompanyCaCheckAnswersInsideTheBuffer) {
    auto validate = winsys::GetExportAs<ValidateCACompanyFn>(module_, "ValidateCACompany");
    ASSERT_NE(validate, nullptr);
    for (size_t length : {size_t(20), size_t(5000), size_t(5119)}) {
        // The agreed 5,120 bytes, then guard bytes that must stay untouched.
        std::vector<char> memory(portal::kExportBufferSize + 64, '\x5A');
        std::string params = "NeedInputPWD=0;X=" + std::string(length - 17, 'a');
        std::memcpy(memory.data(), params.c_str(), params.size() + 1);
        char* buffer = memory.data();
        EXPECT_EQ(validate("91500000MA5U000001", &buffer), 0) << length;
        for (size_t i = portal::kExportBufferSize; i < memory.size(); ++i) ASSERT_EQ(memory[i], '\x5A') << length;
        const std::string answer(memory.data(), ::strnlen(memory.data(), portal::kExportBufferSize));
        EXPECT_LT(answer.size(), portal::kExportBufferSize);
    }
}

}  // namespace
