// Basalt configuration: sub-application folders, INI values with defaults
// and the sub-applications' system configuration.
#include <gtest/gtest.h>

#include "platform/basalt/config.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"

// Writes a SysConfig.ini under a scratch install root and reads it back.
TEST(BasaltConfig, SubAppFoldersAndSysConfig) {
    testkit::ScratchDir dir;
    winsys::SetInstallRoot(dir.str());
    dir.write("AppComs/Drovemere/SysConfig.ini", "[Drovemere]\r\nIsOneDb=0\r\n");
    EXPECT_EQ(basalt::GetSubAppPath(""), dir.str() + "/");
    // All three names differ in case from the folder, section and key on disk; "0" instead of the
    // default "x" shows that case is ignored.
    EXPECT_EQ(basalt::GetSubAppSysConfigParam("drovemere", "DROVEMERE", "isonedb", "x"), "0");
    EXPECT_EQ(basalt::GetSubAppSysConfigParam("Drovemere", "Drovemere", "Missing", "x"), "x");
    // Given without a closing slash, which the answer adds.
    basalt::SetSubAppPath("OTHER", dir.str() + "/elsewhere");
    EXPECT_EQ(basalt::GetSubAppPath("other"), dir.str() + "/elsewhere/");
    winsys::SetInstallRoot("");
}
