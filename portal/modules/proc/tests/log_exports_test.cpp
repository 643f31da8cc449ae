// Keelhub's log exports as another module uses them: the library loaded by
// file name, Error, Info, Warn, Fatal and Debug resolved by name, each
// appending one line with its kind and text to the portal log.
#include <gtest/gtest.h>

#include "platform/testkit/scratch.h"
#include "platform/winsys/log.h"
#include "platform/winsys/module.h"
#include "platform/winsys/paths.h"

namespace {

using LogFn = void (*)(const char* kind, const char* text);

TEST(KeelhubLogExports, EachAppendsOneLineWithItsLevelKindAndText) {
    ASSERT_FALSE(testkit::DistDir().empty()) << "CORVANE_DIST is not set";
    std::string error;
    winsys::ModuleHandle keelhub = winsys::LoadModule("Modules\\Keelhub.dll", &error, testkit::DistDir());
    ASSERT_NE(keelhub, nullptr) << error;

    testkit::ScratchDir dir;
    const std::string oldFolder = winsys::LogFolder();
    winsys::SetLogFolder(dir.str());
    winsys::SetLogName("LogExports");

    struct Case {
        const char* exportName;
        const char* level;
        const char* kind;
    } const cases[] = {{"Error", "[ERROR]", "1"}, {"Info", "[INFO]", "0"}, {"Warn", "[WARN]", "0"},
                       {"Fatal", "[FATAL]", "1"}, {"Debug", "[DEBUG]", "0"}};
    for (const auto& c : cases) {
        auto fn = winsys::GetExportAs<LogFn>(keelhub, c.exportName);
        ASSERT_NE(fn, nullptr) << c.exportName;
        fn(c.kind, (std::string("日志 ") + c.exportName).c_str());
    }
    // A missing text is logged as empty, never a crash.
    winsys::GetExportAs<LogFn>(keelhub, "Info")(nullptr, nullptr);

    winsys::SetLogName("Corvane");
    winsys::SetLogFolder(oldFolder == winsys::InstallRoot() + "Log" ? std::string() : oldFolder);
    winsys::FreeModule(keelhub);

    const std::string log = testkit::ScratchDir::read(dir.str() + "/" +
                                                      winsys::ExtractFileName(winsys::LogFilePath("LogExports")));
    size_t at = 0;
    for (const auto& c : cases) {
        const std::string expected = std::string(c.level) + " [" + c.kind + "] 日志 " + c.exportName + "\n";
        size_t found = log.find(expected, at);
        ASSERT_NE(found, std::string::npos) << expected << "\nin:\n" << log;
        at = found + expected.size();
    }
    EXPECT_NE(log.find("[INFO] [] \n", at), std::string::npos) << log;
}

}  // namespace
