// A program that ends with the service library and its modules still loaded:
// the library is stopped while the process exits, after the modules' own
// static objects are gone, and the exit must stay clean.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/testkit/scratch.h"
#include "subapp/services/svcbase/testing/installation_copy.h"

namespace {

TEST(ExitUnload, AProgramEndingWithTheModulesLoadedExitsCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testkit::ScratchDir scratch;
    std::string root = svctest::CopyInstallationForGlobalServices(scratch.path());
    EXPECT_EXIT(
        {
            // The child runs the test again with a copy of its own, which
            // the exit would leave behind: it goes last, after the modules.
            static std::string copy;
            copy = scratch.str();
            std::atexit([] {
                std::error_code ec;
                std::filesystem::remove_all(copy, ec);
            });
            svctest::StartGlobalServicesFrom(root);
            std::exit(HasFatalFailure() ? 2 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
