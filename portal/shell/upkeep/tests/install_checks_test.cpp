// Installation checks on a scratch installation: the restart marker, the
// drive kind against where the program runs, the version type, and the
// company hooks confined to the installation folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/ciphers/scrambler.h"
#include "portal/shell/upkeep/install_checks.h"

namespace {

namespace fs = std::filesystem;

class InstallChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str());
        basalt::ClearSubAppInfos();
    }
    void TearDown() override {
        harrowport::SetDriveProbes({});
        basalt::ClearSubAppInfos();
        winsys::SetInstallRoot(oldRoot_);
        ::unsetenv("CORVANE_USB_FOLDERS");
        ::unsetenv("FAKE_HOOK_LOG");
    }
    void Removable(bool on) {
        harrowport::SetDriveProbes({[on](const std::string&) { return on; }, {}, {}});
    }
    void AddSubApp(const std::string& code) {
        basalt::SubAppInfo info;
        info.appCode = code;
        basalt::RegisterSubAppInfo(std::move(info));
    }

    testkit::ScratchDir dir_;
    std::string oldRoot_;
};

TEST_F(InstallChecksTest, RestartMarkerZeroStopsOnceAndIsConsumed) {
    Removable(false);
    bool flag = true;
    dir_.write("UpdateCtrl.ini", "[Control]\nReStartExe=0\n");
    std::string why = "old";
    EXPECT_FALSE(harrowport::CheckSystemInit(flag, &why));
    EXPECT_EQ(why, "") << "the updater's stop is no refusal";
    EXPECT_FALSE(fs::exists(dir_.file("UpdateCtrl.ini")));
    EXPECT_TRUE(harrowport::CheckSystemInit(flag)) << "the next start passes";

    dir_.write("UpdateCtrl.ini", "[Control]\nReStartExe=1\n");
    EXPECT_TRUE(harrowport::CheckSystemInit(flag));
    EXPECT_FALSE(fs::exists(dir_.file("UpdateCtrl.ini")));
}

TEST_F(InstallChecksTest, DriveKindAgainstWhereTheProgramRuns) {
    struct Case {
        const char* kind;  // nullptr: no key (DISK)
        bool removable, result, flag;
    } cases[] = {
        {nullptr, false, true, false}, {nullptr, true, false, false}, {"DISK", false, true, false},
        {"DISK", true, false, false},  {"USB", false, true, false},   {"USB", true, true, true},
        {"CDROM", false, false, false},
    };
    for (const auto& c : cases) {
        dir_.write("AppComs/Main/OrvixStatic.cfg",
                   c.kind ? "[StaticInfo]\nEXECDEVICETYPE=" + ciphers::EncryptStr(c.kind) + "\n" : "[StaticInfo]\n");
        Removable(c.removable);
        bool flag = !c.flag;
        std::string why = "old";
        EXPECT_EQ(harrowport::CheckSystemInit(flag, &why), c.result) << (c.kind ? c.kind : "none") << c.removable;
        EXPECT_EQ(flag, c.flag) << (c.kind ? c.kind : "none") << c.removable;
        // A refused drive kind says why; a passed check says nothing.
        EXPECT_EQ(why.empty(), c.result) << (c.kind ? c.kind : "none") << c.removable << ": " << why;
    }
}

TEST_F(InstallChecksTest, ConfiguredFolderPlaysTheRemovableDevice) {
    fs::create_directories(dir_.file("stick/inst"));
    fs::create_directories(dir_.file("disk"));
    std::string list = "/nonexistent:" + dir_.file("stick");
    ::setenv("CORVANE_USB_FOLDERS", list.c_str(), 1);
    EXPECT_TRUE(harrowport::IsRemovablePath(dir_.file("stick/inst")));
    EXPECT_FALSE(harrowport::IsRemovablePath(dir_.file("disk")));
    EXPECT_FALSE(harrowport::IsRemovablePath(dir_.file("stick/../disk")));

    ::setenv("CORVANE_DRIVE_U", dir_.file("stick").c_str(), 1);
    EXPECT_TRUE(harrowport::IsUsbDrive("u"));
    EXPECT_GT(harrowport::GetVolumeSize("U"), 0);
    ::unsetenv("CORVANE_DRIVE_U");
}

TEST_F(InstallChecksTest, PortalVersionType) {
    AddSubApp("A1");
    AddSubApp("A2");
    struct Case {
        const char* staticCfg;
        const char* table;  // nullptr: no PortalVer.cfg
        int expected;
    } cases[] = {
        {"UserType=1\nInnerVerType=2\n", nullptr, 3},
        {"InnerVerType=2\n", nullptr, 2},
        {"InnerVerType=1\n", "<v><a name='A1.app' ver='2'/></v>", 1},
        {"", nullptr, 1},
        {"", "<v><a name='a1.APP' ver='2'/><a name='A2.app' ver='1'/></v>", 1},
        {"", "<v><a name='A1.app' ver='2'/><a name='A2.app' ver='2'/></v>", 2},
        {"", "<v><a name='A1.app' ver='2'/><a name='A2.app' ver='3'/></v>", 2},
        {"", "<v><a name='Other.app' ver='2'/></v>", 1},
        {"", "not xml", 1},
    };
    for (const auto& c : cases) {
        dir_.write("AppComs/Main/OrvixStatic.cfg", std::string("[StaticInfo]\n") + c.staticCfg);
        fs::remove(dir_.file("AppComs/Main/PortalVer.cfg"));
        if (c.table) dir_.write("AppComs/Main/PortalVer.cfg", c.table);
        EXPECT_EQ(harrowport::GetPortalVerType(dir_.str()), c.expected) << c.staticCfg << " | "
                                                                         << (c.table ? c.table : "none");
    }
}

TEST_F(InstallChecksTest, HooksRunOnlyFromInsideTheInstallation) {
    fs::create_directories(dir_.file("outside"));
    fs::copy_file(UPKEEP_FAKE_HOOK, dir_.file("outside/FakeHook.so"));
    // The installation is a sub-folder so that "outside" lies beyond it.
    std::string inst = dir_.file("inst");
    fs::create_directories(inst + "/Hooks");
    fs::copy_file(UPKEEP_FAKE_HOOK, inst + "/Hooks/FakeHook.so");
    winsys::SetInstallRoot(inst);
    std::string log = dir_.file("calls.log");
    ::setenv("FAKE_HOOK_LOG", log.c_str(), 1);
    std::string other = dir_.file("outside/FakeHook.so");
    fs::create_directories(inst + "/AppComs/Main");
    std::string xml = "<hooks>"
                      "<h name='Hooks\\FakeHook.dll' proc='HookRecord'/>"
                      "<h name='..\\outside\\FakeHook.so' proc='HookRecord'/>"
                      "<h name='" + other + "' proc='HookRecord'/>"
                      "<h name='Hooks\\FakeHook.so' proc='NoSuchExport'/>"
                      "<h name='Hooks\\Missing.so' proc='HookRecord'/>"
                      "</hooks>";
    {
        std::FILE* f = std::fopen((inst + "/AppComs/Main/otherProc.xml").c_str(), "w");
        ASSERT_TRUE(f);
        std::fputs(xml.c_str(), f);
        std::fclose(f);
    }

    harrowport::ExecOherProc("Q1", "  ");
    EXPECT_FALSE(fs::exists(log)) << "an empty taxpayer number runs no hook";

    harrowport::ExecOherProc("Q1", " 9133 ");
    EXPECT_EQ(testkit::ScratchDir::read(log), "Q1| 9133 \n") << "only the hook inside ran, once, number untrimmed";
}

}  // namespace
