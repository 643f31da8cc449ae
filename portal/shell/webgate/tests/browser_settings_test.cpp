// The browser settings of the start: emulation values from the engine
// version, written once into the key store, and the version menu entries
// ask for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/testkit/scratch.h"
#include "platform/winsys/keystore.h"
#include "portal/shell/webgate/browser_settings.h"

namespace {

using namespace harrowport::web;

TEST(EmulationTest, VersionsGiveTheirEmulationValues) {
    struct Case {
        const char* version;
        int value;
    } cases[] = {{"9.11.9600", 9000}, {"8.0", 8000}, {"10.0", 10000}, {"7", 8000}, {"11.0", 9000}, {"", 8000},
                 {"x.1", 8000}};
    for (const auto& c : cases) EXPECT_EQ(EmulationValueForVersion(c.version), c.value) << c.version;
}

TEST(EmulationTest, ValuesAreWrittenOnceIntoTheKeyStore) {
    testkit::ScratchDir dir;
    const char* old = getenv("CORVANE_REGISTRY_DIR");
    std::string saved = old ? old : "";
    setenv("CORVANE_REGISTRY_DIR", dir.str().c_str(), 1);
    using winsys::Hive;
    winsys::keystore::WriteString(Hive::LocalMachine, "Software\\Microsoft\\Internet Explorer", "Version", "9.11.9600");
    EXPECT_TRUE(SetupBrowserEmulation("Harrowport"));
    EXPECT_EQ(winsys::keystore::ReadInteger(
                  Hive::LocalMachine, "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION",
                  "Harrowport"),
              9000);
    EXPECT_EQ(winsys::keystore::ReadInteger(
                  Hive::LocalMachine,
                  "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_ZONE_ELEVATION", "Harrowport"),
              1);
    EXPECT_FALSE(SetupBrowserEmulation("Harrowport"));  // nothing differs: nothing written
    EXPECT_EQ(GetIEMajorVersion(), 8);                   // no "IE" value yet
    winsys::keystore::WriteString(Hive::LocalMachine, "Software\\Microsoft\\Internet Explorer\\Version Vector", "IE",
                                  "11.000");
    EXPECT_EQ(GetIEMajorVersion(), 11);
    if (old)
        setenv("CORVANE_REGISTRY_DIR", saved.c_str(), 1);
    else
        unsetenv("CORVANE_REGISTRY_DIR");
}

}  // namespace
