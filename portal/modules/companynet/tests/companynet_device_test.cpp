// The device interface: versions compared as numbers, the shared device API
// library taken only from version 6.1.0 on, no library taken from folders
// above the module's, nothing started from the device, and calls forwarded
// to the guard library.
#include <chrono>
#include <fstream>
#include <sstream>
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

// The local mirror root of a device that carries Up4t5.ini: the mirrors of
// the "13" zones and of the old values, asked through the device's
// unique-disk library, which is released and unloaded every time.
class DeviceMirrorRoot : public GuardLibrary {
protected:
    void SetUp() override {
        GuardLibrary::SetUp();
        log_ = dir_.file("plova.log");
        ::setenv("CORVANE_PLOVA_LOG", log_.c_str(), 1);
        std::filesystem::create_directories(dir_.file("device/Tavrin"));
        library_ = dir_.file("device/Tavrin/Pipistrel.so");
        std::filesystem::copy_file(PIPISTREL_MODULE, library_, std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override {
        ::unsetenv("CORVANE_PLOVA_LOG");
        GuardLibrary::TearDown();
    }
    void Static(const std::string& zone) {
        dir_.write("device/Tavrin/TavrinStatic.cfg", "[TavrinInfo]\r\nCpbm=07040100050000\r\nZoneCode=" + zone +
                                                         "\r\nMainAppCpbm=07040100030000\r\n");
    }
    // The mirror folders by name; the digests are MD5 of the joined codes.
    std::string Mirror(const std::string& digest) {
        std::string folder = dir_.file("drive_c/TavrinLocalMirror/{" + digest + "}/");
        std::filesystem::create_directories(folder);
        return folder;
    }
    std::string Calls() {
        std::string text = testkit::ScratchDir::read(log_);
        std::filesystem::remove(log_);
        return text;
    }
    bool LibraryMapped() {
        std::ifstream maps("/proc/self/maps");
        std::stringstream s;
        s << maps.rdbuf();
        return s.str().find(library_) != std::string::npos;
    }
    std::string log_, library_;
};

// MD5 of "07040100050000" "130100" "07040100030000" (the device's own codes).
constexpr const char* kOwnMirror = "b161632534e396a9274e83aba2357b80";
// MD5 of "07040100030000" "130100" "07040100030000" and of "07040100030000"
// "130013" "07040100030000": the earlier portal's mirrors in the "13" zones.
constexpr const char* kZoneMirror = "1218b6ddc6eb3d53f0fb0e7a22dfbdda";
constexpr const char* kZone13Mirror = "917cc4c5ae55fdf552659b14b406a15d";
// MD5 of "07040100030000" "320000" "07040100010000": the old values.
constexpr const char* kOldMirror = "991706b342ce2c5ba3603e413514151f";

TEST_F(DeviceMirrorRoot, MovedDeviceFindsTheEarlierPortalsMirror) {
    struct Case {
        const char* zone;
        bool up4t5;
        std::vector<const char*> mirrors;
        const char* expected;  // digest, "" for none
        const char* suffix;
    } cases[] = {
        {"130100", true, {kOwnMirror, kZoneMirror}, kOwnMirror, ""},
        {"130100", true, {kZoneMirror, kZone13Mirror, kOldMirror}, kZoneMirror, "Apps/OrvixPORTAL1.2_USB/"},
        {"130100", true, {kZone13Mirror}, kZone13Mirror, "Apps/OrvixPORTAL1.2_USB/"},
        {"130100", false, {kZoneMirror, kOldMirror}, "", ""},
        {"130100", true, {kOldMirror}, kOldMirror, "Apps/OrvixPORTAL3.0_USB/"},
        {"320100", true, {kOldMirror}, kOldMirror, "Apps/OrvixPORTAL3.0_USB/"},
        {"440100", true, {kOldMirror}, kOldMirror, "Apps/OrvixPORTALGD_USB/"},
        {"440300", true, {kOldMirror}, kOldMirror, "Apps/OrvixPORTAL3.0_USB/"},
        {"320100", true, {}, "", ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir_.file("drive_c/TavrinLocalMirror"));
        std::filesystem::remove(dir_.file("device/Up4t5.ini"));
        keelhub::ClearTavrinOldValues();
        Static(c.zone);
        if (c.up4t5) dir_.write("device/Up4t5.ini", "[info]\r\nOldZoneCode=320000\r\nOldMainAppCpbm=07040100010000\r\n");
        std::string expected;
        for (const char* digest : c.mirrors) {
            std::string folder = Mirror(digest);
            if (std::string(digest) == c.expected) expected = folder + c.suffix;
        }
        EXPECT_EQ(keelhub::LocalMirrorRoot(Places()), expected) << c.zone << " " << c.expected;
        EXPECT_FALSE(LibraryMapped()) << c.zone;
    }
}

TEST_F(DeviceMirrorRoot, LibraryIsReleasedAndUnloadedWhateverItAnswers) {
    Static("320100");
    dir_.write("device/Up4t5.ini", "[info]\r\nOldZoneCode=320000\r\n");
    EXPECT_TRUE(keelhub::TavrinUp4t5Exists(Places()));
    EXPECT_EQ(Calls(), "Plova_Init=0\nPlova_SelectDevice=0\nPlova_FileIsExist=0\nPlova_Free=0\n");
    EXPECT_FALSE(LibraryMapped());

    std::filesystem::remove(dir_.file("device/Up4t5.ini"));
    EXPECT_FALSE(keelhub::TavrinUp4t5Exists(Places()));
    EXPECT_EQ(Calls(), "Plova_Init=0\nPlova_SelectDevice=0\nPlova_FileIsExist=0\nPlova_Free=0\n");

    // A device that cannot be opened: no question asked, still released.
    dir_.write("device/Up4t5.ini", "[info]\r\n");
    dir_.write("device/Tavrin/Plova.locked", "");
    EXPECT_FALSE(keelhub::TavrinUp4t5Exists(Places()));
    EXPECT_EQ(Calls(), "Plova_Init=1\nPlova_Free=-1\n");
    EXPECT_FALSE(LibraryMapped());

    // Without the library nothing is found.
    std::filesystem::remove(library_);
    EXPECT_FALSE(keelhub::TavrinUp4t5Exists(Places()));
}

TEST_F(DeviceMirrorRoot, OldValuesAreReadOnceUntilTheModuleUnloads) {
    dir_.write("device/Up4t5.ini", "[info]\r\nOldZoneCode=320000\r\nOldMainAppCpbm=07040100010000\r\n");
    keelhub::TTavrinOldValues old;
    ASSERT_TRUE(keelhub::TavrinOldValues(Places(), old));
    EXPECT_EQ(old.zoneCode, "320000");
    EXPECT_EQ(old.mainAppCpbm, "07040100010000");
    // The copy sits in the module folder.
    EXPECT_TRUE(std::filesystem::exists(Places().moduleFolder + "Up4t5.ini"));

    dir_.write("device/Up4t5.ini", "[info]\r\nOldZoneCode=440000\r\nOldMainAppCpbm=X\r\n");
    Calls();
    ASSERT_TRUE(keelhub::TavrinOldValues(Places(), old));
    EXPECT_EQ(old.zoneCode, "320000");
    EXPECT_EQ(Calls(), "");

    keelhub::FreeTavrinExtInterface();
    ASSERT_TRUE(keelhub::TavrinOldValues(Places(), old));
    EXPECT_EQ(old.zoneCode, "440000");
    EXPECT_EQ(old.mainAppCpbm, "X");

    // A device without the file gives no values.
    keelhub::ClearTavrinOldValues();
    std::filesystem::remove(dir_.file("device/Up4t5.ini"));
    EXPECT_FALSE(keelhub::TavrinOldValues(Places(), old));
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
