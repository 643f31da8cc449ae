// The about box of the real program started from the portable device, on a
// virtual X display, as a clerk opens it with 关于: on a fifth-generation
// device its last row names the device with the version the device reports;
// on a fourth-generation device it has no such row. Set
// CORVANE_KEEP_PICTURES to a folder to keep the pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/winsys/paths.h"
#include "portal/shell/app/tests/withholding_on_display.h"

namespace {

using shelltest::ProbeEntry;
using shelltest::WidgetState;

class AboutOnDisplayTest : public shelltest::WithholdingOnDisplay {
protected:
    // The program started from a device of that generation, its about box
    // open with its rows.
    WidgetState OpenTheAboutBoxOnTheDevice(int generation) {
        const std::string device = install_.Scratch() + "/device/";
        std::filesystem::create_directories(device + "Tavrin");
        EXPECT_TRUE(winsys::WriteFileAtomic(device + "Tavrin/TavrinStatic.cfg",
                                            "[TavrinInfo]\r\nVersion=5.2.1\r\nGeneration=" +
                                                std::to_string(generation) + "\r\n"));
        startEnv_.push_back("CORVANE_TAVRIN_DIR=" + device);
        WidgetState s = StartToTheHomePage();
        EXPECT_NE(install_.Log().find("程序运行于Tavrin设备"), std::string::npos) << install_.Log();
        s = ClickUntil(s.Widget("lblAbout", "frm_MainFrame"), "关于",
                       [](const WidgetState& st) { return st.Window("frmOrvixAbout").has_value(); });
        // The installation's two applications are the first rows.
        return Await("the about box's rows", [](const WidgetState& st) {
            return st.Widget("lblAppName1", "frmOrvixAbout").has_value();
        });
    }
    static std::optional<ProbeEntry> DeviceRow(const WidgetState& st) {
        return st.Find([](const ProbeEntry& e) {
            return e.kind == 'W' && e.window == "frmOrvixAbout" && e.name.rfind("lblAppName", 0) == 0 &&
                   e.text == "安全U盾";
        });
    }
};

TEST_F(AboutOnDisplayTest, OnAFifthGenerationDeviceTheAboutBoxEndsWithTheDevicesRow) {
    WidgetState s = OpenTheAboutBoxOnTheDevice(5);
    s = Await("the device's row in the about box", [](const WidgetState& st) { return DeviceRow(st).has_value(); });
    const ProbeEntry name = *DeviceRow(s);
    const std::string row = name.name.substr(std::string("lblAppName").size());
    // The last row, with the device's version beside it.
    EXPECT_FALSE(s.Widget("lblAppName" + std::to_string(std::stoi(row) + 1), "frmOrvixAbout"));
    const auto version = s.Widget("lblVer" + row, "frmOrvixAbout");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->text, "5.2.1");
    EXPECT_EQ(version->rect.top(), name.rect.top());
    PictureShowing(s, "about_box_on_the_fifth_generation", "frmOrvixAbout", name.name, 20,
                   "the device's row shows nothing");
}

// The main window on the same device: the banner's companion button wears
// the installation's pictures (without them it is a dashed outline) and the
// status line's eject link stands among its links, not over the company.
TEST_F(AboutOnDisplayTest, OnAFifthGenerationDeviceTheCompanionButtonAndTheEjectLinkShowInTheirPlaces) {
    const WidgetState s = OpenTheAboutBoxOnTheDevice(5);
    for (const char* picture : {"Image/TavrinPngImg.png", "Image/TavrinPngOver.png"})
        EXPECT_TRUE(std::filesystem::exists(install_.Root() + picture)) << picture;
    const auto button = s.Widget("btnTavrin", "frm_MainFrame");
    ASSERT_TRUE(button) << "no companion button on the fifth generation";
    const auto eject = s.Widget("lblPopTavrin", "frm_MainFrame");
    const auto company = s.Widget("lbl_qymc_bottom", "frm_MainFrame");
    ASSERT_TRUE(eject && company);
    EXPECT_EQ(eject->text, "拔出U盘");
    EXPECT_GE(eject->rect.left(), company->rect.right()) << "the eject link over the company's name";
    // White strokes on the banner's blue, no dark dashes of a button
    // without pictures.
    const QImage shot = Picture("main_window_on_the_fifth_generation");
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shelltest::CountPixels(shot, button->rect, shelltest::IsLight), 8) << "the companion button shows nothing";
    EXPECT_EQ(shelltest::CountPixels(shot, button->rect, shelltest::IsDark), 0) << "the companion button's dashed outline";
}

TEST_F(AboutOnDisplayTest, OnAFourthGenerationDeviceTheAboutBoxHasNoDeviceRow) {
    const WidgetState s = OpenTheAboutBoxOnTheDevice(4);
    EXPECT_FALSE(DeviceRow(s)) << "a device row on the fourth generation";
    EXPECT_FALSE(s.Widget("lblAppName2", "frmOrvixAbout")) << "a third row beside the two applications";
    PictureShowing(s, "about_box_on_the_fourth_generation", "frmOrvixAbout", "lblAppName1", 20,
                   "the application rows show nothing");
}

}  // namespace
