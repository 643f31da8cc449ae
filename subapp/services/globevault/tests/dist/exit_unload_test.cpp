// A program that ends with the service library and its modules still loaded:
// the library is stopped while the process exits, after the modules' own
// static objects are gone, and the exit must stay clean.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/testkit/scratch.h"
#include "subapp/services/svcbase/testing/installation_copy.h"

namespace {

TEST(ExitUnload, AProgramEndingWithTheModulesLoadedExitsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testkit::ScratchDir scratch;
    std::string root = svctest::CopyInstallationForGlobalServices(scratch.path());
    EXPECT_EXIT(
        {
            svctest::StartGlobalServicesFrom(root);
            std::exit(HasFatalFailure() ? 2 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
