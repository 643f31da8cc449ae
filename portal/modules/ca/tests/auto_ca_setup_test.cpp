// The automatic CA set-up runs the configured function once per taxpayer
// of the edition, in the background, and stops at the first failure.
#include <gtest/gtest.h>

#include <mutex>

#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "platform/winsys/text.h"
#include "portal/common/param_list.h"
#include "portal/modules/ca/auto_ca_setup.h"

namespace {

class AutoCaSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        basalt::FunctionRunner runner;
        runner.isConfigured = [this](const std::string& code) { return configured_ && code == "56888-97"; };
        runner.executeEx = [this](const std::string&, const std::string& code, char* buffer, size_t) {
            std::lock_guard<std::mutex> lock(lock_);
            calls_.push_back(code + "|" + portal::GetParamListValue(winsys::GbkToUtf8(buffer), "NSRSBH"));
            return answer_;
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
    int answer_ = 0;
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

TEST_F(AutoCaSetupTest, AFailingCallFailsTheRun) {
    basalt::SetAppVerTypeCode("10");
    answer_ = 3;
    EXPECT_EQ(keelhub::DoCallAutoCASet(), -1);
    EXPECT_EQ(Calls().size(), 1u);
}

}  // namespace
