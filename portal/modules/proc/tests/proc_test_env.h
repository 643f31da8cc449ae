// Shared fixture of the process-area tests: a scratch drive C, registry and
// runtime folder, and Basalt state put back after each test.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"

namespace proc_test {

class ScratchEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("CORVANE_DRIVE_C", scratch_.file("drive_c").c_str(), 1);
        ::setenv("CORVANE_REGISTRY_DIR", scratch_.file("registry").c_str(), 1);
        ::setenv("CORVANE_RUNTIME_DIR", scratch_.file("rt").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("CORVANE_DRIVE_C");
        ::unsetenv("CORVANE_REGISTRY_DIR");
        ::unsetenv("CORVANE_RUNTIME_DIR");
        basalt::SetMainFrameHandle(0);
        basalt::SetMicroPortalInfo(std::nullopt);
        basalt::SetFunctionRunner({});
        basalt::SetMessagePresenter({});
        basalt::ClearSubAppInfos();
        basalt::SetCurSubAppCode("");
    }
    testkit::ScratchDir scratch_;
};

}  // namespace proc_test
