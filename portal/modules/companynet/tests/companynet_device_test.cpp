// The device interface: versions compared as numbers, the shared device API
// library taken only from version 6.1.0 on, no library taken from folders
// above the module's, nothing started from the device, and calls forwarded
// to the guard library.
#include <chrono>
#include <thread>

#include "contracts/values/func_params.h"
#include "platform/orvixlib/orvix_gather.h"
#include "portal/modules/companynet/companynet_device.h"
#include "portal/modules/companynet/companynet_settings.h"
#include "portal/modules/companynet/tests/companynet_fixture.h"

namespace {

TEST(DeviceVersion, NormalisedAndComparedAsNumbers) {
    struct Norm {
        const char* text;
        const char* normal;
    };
    const Norm norms[] = {{"5.2.0", "V05.2.000"}, {"v5.2.0", "V05.2.000"}, {"5.10.1", "V05.10.001"},
                          {"6.1.0.5", ""},        {"1000.0.0", ""},        {"a.b.c", ""},
                          {"5.2", ""},            {"", ""}};
    for (const Norm& n : norms) EXPECT_EQ(keelhub::NormalizeVersion(n.text), n.normal) << n.text;

    struct Cmp {
        const char* a;
        const char* b;
        int sign;
    };
    const Cmp cmps[] = {{"6.10.0", "6.9.0", 1},   {"6.9.0", "6.10.0", -1}, {"V5.2.000", "5.2.0", 0},
                        {"5.1.999", "5.2.0", -1}, {"6.1.0.5", "0.0.1", -1}, {"10.0.0", "9.99.999", 1}};
    for (const Cmp& c : cmps) {
        int r = keelhub::CompareVersion(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

class GuardLibrary : public cnettest::CompanyNetTest {
protected:
    keelhub::TTavrinPlaces Places() {
        keelhub::TTavrinPlaces p;
        p.deviceFolder = dir_.file("device/");
        p.systemRoot = dir_.file("drive_c/");
        p.fixedRoot = dir_.file("drive_c/");
        p.moduleFolder = dir_.file("inst/Modules/");
        std::filesystem::create_directories(p.moduleFolder);
        return p;
    }
    std::string PlaceOxbane(const std::string& version) {
        dir_.write("drive_c/Corvane/CommonFiles/Setupwell/Oxbane.ver", "FileVersion=" + version + "\r\n");
        return dir_.write("drive_c/Corvane/CommonFiles/Setupwell/Oxbane.so", "");
    }
};

TEST_F(GuardLibrary, SharedLibraryIsTakenFromVersion610On) {
    struct Case {
        const char* version;
        bool taken;
    };
    const Case cases[] = {{"6.0.9", false}, {"6.1.0", true}, {"6.10.0", true}, {"6.9.9.1", true}, {"", false}};
    for (const Case& c : cases) {
        std::string oxbane = PlaceOxbane(c.version);
        EXPECT_EQ(keelhub::LocateGuardLibrary(Places()) == oxbane, c.taken) << c.version;
    }
}

TEST_F(GuardLibrary, FoldersAboveTheModuleAreNeverSearched) {
    dir_.write("inst/Wardlock.so", "");
    dir_.write("inst/Tavrin/Wardlock.so", "");
    dir_.write("Wardlock.so", "");
    EXPECT_EQ(keelhub::LocateGuardLibrary(Places()), "");
    std::string own = dir_.write("inst/Modules/Tavrin/Wardlock.so", "");
    EXPECT_EQ(keelhub::LocateGuardLibrary(Places()), own);
}

TEST_F(GuardLibrary, NothingOnTheDeviceIsStartedWhenNoLibraryIsFound) {
    std::string out = dir_.file("started.txt");
    ::setenv("CORVANE_RECORDER_OUT", out.c_str(), 1);
    std::string launcher = PlaceRecorder("device/Tavrin/Startwell.exe");
    std::string autorun = PlaceRecorder("resource/setup.exe");
    dir_.write("resource/AUTORUN.INF", "[AutoRun]\r\nopen=setup.exe\r\n");
    keelhub::TTavrinPlaces places = Places();
    places.resourceFolder = dir_.file("resource/");
    keelhub::TTavrinExtInterface device(places);
    EXPECT_FALSE(device.Loaded());
    EXPECT_EQ(device.GetTavrinIsInsert(), -1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(GuardLibrary, MirrorNamedByTheDeviceIsPreferredToTheModuleFolder) {
    dir_.write("device/Tavrin/TavrinCore.dat", "[mir]\r\npath=\\Mirror7\r\n");
    std::string mirrored = dir_.write("drive_c/Mirror7/Tavrin/Wardlock.so", "");
    dir_.write("inst/Modules/Tavrin/Wardlock.so", "");
    auto found = keelhub::FindTavrinDevice(Places());
    EXPECT_TRUE(found.found);
    EXPECT_EQ(found.mirrorFolder, dir_.file("drive_c/Mirror7/"));
    EXPECT_EQ(keelhub::LocateGuardLibrary(Places()), mirrored);
}

TEST_F(GuardLibrary, CallsReachTheStandInDevice) {
    MakeDevice("5.2.1", false);
    UseGuardLibrary();
    EXPECT_EQ(keelhub::GetTavrinExtInterface().GetTavrinIsInsert(), 1);
    std::string params;
    EXPECT_EQ(keelhub::TavrinVersion(params), 0);
    EXPECT_EQ(portal::GetFuncParamsValue(params, "Version"), "5.2.1");
    // An export the library does not have, or a wrong name, answers -1.
    EXPECT_EQ(keelhub::GetTavrinExtInterface().Call("NoSuchExport"), -1);
}

}  // namespace

namespace {

class DeviceSyncSwitch : public cnettest::CompanyNetTest {
protected:
    void SetUp() override {
        CompanyNetTest::SetUp();
        keelhub::InstallTavrinVersionReader();
        orvix::SetTavrinGeneration(5);
    }
    void TearDown() override {
        orvix::SetTavrinGeneration(0);
        keelhub::RemoveTavrinVersionReader();
        CompanyNetTest::TearDown();
    }
};

TEST_F(DeviceSyncSwitch, OnlyAFifthGenerationDeviceFrom520WithTheLoginSwitch) {
    struct Case {
        const char* version;
        const char* loginSwitch;
        bool enabled;
    };
    const Case cases[] = {{"5.2.0", "1", true},  {"5.10.0", "1", true}, {"5.1.9", "1", false},
                          {"5.2.0", "0", false}, {"bad", "1", false},   {"5.2.0.1", "1", false}};
    for (const Case& c : cases) {
        keelhub::FreeTavrinExtInterface();
        MakeDevice(c.version, false);
        UseGuardLibrary();
        main_.setStringParameter("DLCS_SyncTavrin", c.loginSwitch);
        EXPECT_EQ(keelhub::IsTavrinCompanySyncEnabled(), c.enabled) << c.version << " " << c.loginSwitch;
    }
    orvix::SetTavrinGeneration(4);
    EXPECT_FALSE(keelhub::IsTavrinCompanySyncEnabled());
}

}  // namespace
