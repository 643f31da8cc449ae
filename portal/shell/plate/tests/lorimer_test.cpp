// The upgrade plates at start-up: the pages and buttons written for the
// plate program, the version section chosen per application (versions in
// numeric order, deadlines), the run of the program with its arguments, and
// the shown marks written only after it ran.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/common/date_time.h"
#include "portal/shell/plate/lorimer.h"

namespace {

namespace fs = std::filesystem;

std::string TemplateWithWidth(const std::string& widthAttr) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<UpgradeConfig version=\"1\">\n"
           "  <RectDefs><RectDef name=\"clickClose\"><Rect content=\"[700,10,715,25]\"/></RectDef></RectDefs>\n"
           "  <PlateDefs><PlateDef name=\"pageEnd\" content=\"Images\\end.png\"/></PlateDefs>\n"
           "  <Display name=\"DisplayMain\" " + widthAttr + "><Plates/></Display>\n"
           "</UpgradeConfig>\n";
}

class LorimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot_ = winsys::InstallRoot();
        install_ = dir_.str() + "/inst/";
        fs::create_directories(install_);
        winsys::SetInstallRoot(install_);
        basalt::ClearSubAppInfos();
        basalt::SetMainFrameInfo(std::nullopt);
        if (const char* d = std::getenv("CORVANE_DRIVE_D")) oldDriveD_ = d;
        setenv("CORVANE_DRIVE_D", (dir_.str() + "/driveD").c_str(), 1);
        plateFolder_ = install_ + "Startup/Lorimer/";
    }
    void TearDown() override {
        basalt::ClearSubAppInfos();
        basalt::SetMainFrameInfo(std::nullopt);
        winsys::SetInstallRoot(oldRoot_);
        if (oldDriveD_.empty()) unsetenv("CORVANE_DRIVE_D");
        else setenv("CORVANE_DRIVE_D", oldDriveD_.c_str(), 1);
    }

    // The stand-in as Lorimer.exe and the template beside it.
    void InstallPlateProgram(const std::string& templ = TemplateWithWidth("")) {
        fs::create_directories(plateFolder_);
        fs::copy_file(LORIMER_STANDIN, plateFolder_ + "Lorimer.exe", fs::copy_options::overwrite_existing);
        if (!templ.empty()) dir_.write("inst/Startup/Lorimer/TemplateConfig.xml", templ);
    }
    void AddApp(const std::string& code, const std::string& version, const std::string& rootPath, bool enabled = true,
                bool mainFrame = false) {
        basalt::SubAppInfo info;
        info.appCode = code;
        info.version = version;
        info.rootPath = rootPath;
        info.enabled = enabled;
        if (mainFrame) basalt::SetMainFrameInfo(std::move(info));
        else basalt::RegisterSubAppInfo(std::move(info));
    }
    std::string Picture(const std::string& relToInstall) { return dir_.write("inst/" + relToInstall, "png"); }
    std::string Mark(const std::string& code, const std::string& section) {
        return basalt::GetSubAppUserConfigParam(code, "Lorimer", "HasShowed_" + section, "");
    }
    bool Ran() const { return fs::exists(plateFolder_ + "LorimerRun.txt"); }
    std::vector<std::string> RunLines() const {
        std::ifstream in(plateFolder_ + "LorimerRun.txt");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    testkit::ScratchDir dir_;
    std::string oldRoot_, oldDriveD_, install_, plateFolder_;
};

std::vector<std::string> ChildAttrs(pugi::xml_node parent, const char* attr) {
    std::vector<std::string> v;
    for (pugi::xml_node c : parent.children()) v.push_back(c.attribute(attr).value());
    return v;
}

TEST_F(LorimerTest, TwoPicturesGiveThreePagesWithTheirButtonsAndRunTheProgramOnThem) {
    InstallPlateProgram();
    const std::vector<std::string> pics = {Picture("AppComs/X/plates/1.png"), Picture("AppComs/X/plates/2.png")};
    ASSERT_TRUE(harrowport::RunLorimer(pics));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((plateFolder_ + "LorimerConfig.xml").c_str()));
    pugi::xml_node root = doc.child("UpgradeConfig");
    pugi::xml_node plates = root.child("Display").child("Plates");
    EXPECT_EQ(ChildAttrs(plates, "name"), (std::vector<std::string>{"page1", "page2", "pageEnd"}));
    EXPECT_EQ(ChildAttrs(plates, "rects"),
              (std::vector<std::string>{"clickClose,clickNextPage,currentPage1,clickGoPage2,clickGoPage3",
                                        "clickClose,clickPrevPage,clickNextPage,clickGoPage1,currentPage2,clickGoPage3",
                                        "clickClose,clickPrevPage,clickGoPage1,clickGoPage2,currentPage3,clickIKnow"}));
    EXPECT_EQ(ChildAttrs(root.child("RectDefs"), "name"),
              (std::vector<std::string>{"clickClose", "clickGoPage1", "currentPage1", "clickGoPage2", "currentPage2",
                                        "clickGoPage3", "currentPage3"}));
    pugi::xml_node go3 = root.child("RectDefs").find_child_by_attribute("name", "clickGoPage3");
    EXPECT_STREQ(go3.attribute("comment").value(), "第3页");
    EXPECT_EQ(ChildAttrs(go3.child("RectActions"), "type"), (std::vector<std::string>{"click", "Image", "mouseHover"}));
    EXPECT_EQ(ChildAttrs(go3.child("RectActions"), "content"),
              (std::vector<std::string>{"pageEnd", "Images\\GoPage_Normal.png", "Images\\GoPage_Hover.png"}));
    pugi::xml_node cur2 = root.child("RectDefs").find_child_by_attribute("name", "currentPage2");
    EXPECT_STREQ(cur2.attribute("comment").value(), "当前页_2");
    EXPECT_STREQ(cur2.child("RectActions").first_child().attribute("content").value(), "Images\\GoPage_Hover.png");

    // Plate definitions for the two pictures only; the closing page's comes
    // from the template.
    pugi::xml_node defs = root.child("PlateDefs");
    EXPECT_EQ(ChildAttrs(defs, "name"), (std::vector<std::string>{"pageEnd", "page1", "page2"}));
    pugi::xml_node def1 = defs.find_child_by_attribute("name", "page1");
    EXPECT_STREQ(def1.attribute("content").value(), "..\\..\\AppComs\\X\\plates\\1.png");
    EXPECT_STREQ(def1.attribute("comment").value(), "第1页");
    EXPECT_STREQ(def1.attribute("type").value(), "image");
    EXPECT_STREQ(def1.attribute("drawArea").value(), "false");
    EXPECT_STREQ(def1.attribute("alphaX").value(), "12");
    EXPECT_STREQ(def1.attribute("alphaY").value(), "12");

    // The program ran in its folder with its two arguments, on that file.
    const std::vector<std::string> lines = RunLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(fs::path(lines[0].substr(4)), fs::canonical(plateFolder_));
    EXPECT_EQ(lines[1], "arg=--ConfigFile=LorimerConfig.xml");
    EXPECT_EQ(lines[2], "arg=--DisplayName=DisplayMain");
    EXPECT_EQ(lines[3], "copied=1");
    EXPECT_EQ(testkit::ScratchDir::read(plateFolder_ + "LorimerSeen.xml"),
              testkit::ScratchDir::read(plateFolder_ + "LorimerConfig.xml"));
}

TEST_F(LorimerTest, PageButtonsAreCentredInTheDisplayWidthOrLeftOutWhenTheyDoNotFit) {
    struct Case {
        const char* widthAttr;
        int pictures;
        std::vector<std::string> buttonRects;  // content of each clickGoPage rectangle
    } cases[] = {
        {"", 1, {"[343,451,343+15,451+15]", "[371,451,371+15,451+15]"}},  // default 730, row 43
        {"width=\"wide\"", 1, {"[343,451,343+15,451+15]", "[371,451,371+15,451+15]"}},
        {"width=\"800\"", 2, {"[364,451,364+15,451+15]", "[392,451,392+15,451+15]", "[420,451,420+15,451+15]"}},
        {"width=\"71\"", 2, {"[0,451,0+15,451+15]", "[28,451,28+15,451+15]", "[56,451,56+15,451+15]"}},
        {"width=\"40\"", 3, {}},  // row 99 does not fit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.widthAttr);
        InstallPlateProgram(TemplateWithWidth(c.widthAttr));
        std::vector<std::string> pics;
        for (int i = 0; i < c.pictures; ++i) pics.push_back(Picture("pics/" + std::to_string(i) + ".png"));
        ASSERT_TRUE(harrowport::RunLorimer(pics));
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((plateFolder_ + "LorimerConfig.xml").c_str()));
        pugi::xml_node root = doc.child("UpgradeConfig");
        std::vector<std::string> rects;
        int currentPages = 0;
        for (pugi::xml_node d : root.child("RectDefs").children()) {
            const std::string name = d.attribute("name").value();
            if (name.rfind("clickGoPage", 0) == 0) rects.push_back(d.child("Rect").attribute("content").value());
            if (name.rfind("currentPage", 0) == 0) ++currentPages;
        }
        EXPECT_EQ(rects, c.buttonRects);
        EXPECT_EQ(currentPages, static_cast<int>(c.buttonRects.size()));
        // Pages and picture definitions are written either way.
        EXPECT_EQ(ChildAttrs(root.child("Display").child("Plates"), "name").size(), static_cast<size_t>(c.pictures + 1));
        EXPECT_EQ(ChildAttrs(root.child("PlateDefs"), "name").size(), static_cast<size_t>(c.pictures + 1));
    }
}

TEST_F(LorimerTest, VersionSectionIsTheLatestNotLaterThanTheVersionAndNotExpired) {
    struct Case {
        const char* version;
        const char* ini;
        const char* chosen;
    } cases[] = {
        {"3.1.0", "[3.0.9]\n[3.1.0]\n[3.2.0]\n[DeadLine]\n3.1.0=2000-01-01\n", "3.0.9"},
        // Numeric order: 3.10 is later than 3.9, not earlier.
        {"3.10.0", "[3.2.0]\n[3.9.0]\n", "3.9.0"},
        {"3.10.0", "[3.9.0]\n[3.10.0]\n[3.11.0]\n", "3.10.0"},
        {"3.9.5", "[3.10.0]\n[3.9.0]\n", "3.9.0"},
        {"3.1.0.5", "[3.1.0]\n[3.1.0.6]\n", "3.1.0"},
        {"3.1.0", "[3.1.0]\n[DeadLine]\n3.1.0=2999-12-31\n", "3.1.0"},
        {"3.1.0", "[3.1.0]\n[DeadLine]\n3.1.0=soon\n", "3.1.0"},       // unreadable: not expired
        {"3.1.0", "[3.1.0]\n[DeadLine]\n3.1.0=2000/1/1\n", ""},         // short date form, past
        {"4.0.0", "[3.0.0]\n", ""},                                      // another major version
        {"310", "[1.0]\n[2.0]\n", "2.0"},                                // no '.': every section may match
        {"3.1.0", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " / " + c.ini);
        const std::string ini = dir_.write("plates.ini", c.ini);
        EXPECT_EQ(harrowport::ChooseVersionSection(ini, c.version), c.chosen);
    }
}

TEST(LorimerVersionTest, VersionsCompareNumericallyPartByPart) {
    struct Case {
        const char* a;
        const char* b;
        int result;
    } cases[] = {
        {"3.9", "3.10", -1}, {"3.10", "3.9", 1},   {"3.1.0", "3.1.0", 0}, {"3.01", "3.1", 0},
        {"3.1", "3.1.0", -1}, {"3.1.0.5", "3.1.0", 1}, {"3.a", "3.B", -1},  {"3.1a", "3.1A", 0},
        {"", "1", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(harrowport::CompareVersionText(c.a, c.b), c.result) << c.a << " " << c.b;
}

TEST(LorimerDeadLineTest, DeadLinesReadInTheShortDateFormOrByPosition) {
    struct Case {
        const char* text;
        bool ok;
        int y, m, d;
    } cases[] = {
        {"2019-06-30", true, 2019, 6, 30}, {"2019/6/30", true, 2019, 6, 30}, {"2019.06.30", true, 2019, 6, 30},
        {"2019/06/30 ", true, 2019, 6, 30}, {"2019-02-29", false, 0, 0, 0}, {"2020-02-29", true, 2020, 2, 29},
        {"2019-13-01", false, 0, 0, 0},    {"soon", false, 0, 0, 0},        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        portal::TDateTime date = -1;
        ASSERT_EQ(harrowport::DeadLineToDate(c.text, date), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(date, portal::EncodeDate(c.y, c.m, c.d)) << c.text;
        }
    }
}

TEST_F(LorimerTest, ShowLorimerShowsUnseenPicturesOfEnabledApplicationsAndMarksTheirSections) {
    InstallPlateProgram();
    // The main frame: two pictures of its version (one absolute), a missing
    // one, a key that is no picture, and a later version's section.
    AddApp("A01", "3.1.0.5", "AppComs\\Main", true, true);
    Picture("AppComs/Main/plates/1.png");
    Picture("AppComs/Main/ignored.png");
    Picture("AppComs/Main/plates/later.png");
    dir_.write("driveD/pic/2.png", "png");
    dir_.write("inst/AppComs/Main/UpdatePlateConfig.ini",
               "[3.1.0]\nPlate_1=plates\\1.png\nOther=ignored.png\nPLATE_2=D:\\pic\\2.png\nPlate_3=plates\\none.png\n"
               "[3.2.0]\nPlate_1=plates\\later.png\n");
    // A sub-application whose chosen section has no picture of its own.
    AddApp("VADIZ", "3.1.0", "AppModules/VADIZ");
    Picture("AppModules/VADIZ/old.png");
    dir_.write("inst/AppModules/VADIZ/UpdatePlateConfig.ini", "[3.0.9]\nPlate_1=old.png\n[3.1.0]\nNote=1\n");
    // One that saw its version already: the older section is not taken instead.
    AddApp("SEEN", "3.1.0", "AppModules/SEEN");
    Picture("AppModules/SEEN/a.png");
    Picture("AppModules/SEEN/b.png");
    dir_.write("inst/AppModules/SEEN/UpdatePlateConfig.ini", "[3.0.9]\nPlate_1=b.png\n[3.1.0]\nPlate_1=a.png\n");
    fs::create_directories(basalt::GetSubAppUserPath("SEEN"));
    ASSERT_TRUE(basalt::WriteIniValueStr(basalt::GetSubAppUserConfigFile("SEEN"), "Lorimer", "HasShowed_3.1.0", "1"));
    // A switched-off one is not looked at.
    AddApp("OFF", "3.1.0", "AppModules/OFF", false);
    Picture("AppModules/OFF/off.png");
    dir_.write("inst/AppModules/OFF/UpdatePlateConfig.ini", "[3.1.0]\nPlate_1=off.png\n");

    harrowport::ShowLorimer();

    ASSERT_TRUE(Ran());
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((plateFolder_ + "LorimerSeen.xml").c_str()));
    std::vector<std::string> contents;
    for (pugi::xml_node d : doc.child("UpgradeConfig").child("PlateDefs").children())
        if (std::string(d.attribute("name").value()) != "pageEnd") contents.push_back(d.attribute("content").value());
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_EQ(contents[0], "..\\..\\AppComs\\Main\\plates\\1.png");
    EXPECT_TRUE(contents[1].ends_with("driveD\\pic\\2.png")) << contents[1];

    EXPECT_EQ(Mark("A01", "3.1.0"), "1");
    EXPECT_EQ(Mark("VADIZ", "3.1.0"), "1");
    EXPECT_EQ(Mark("VADIZ", "3.0.9"), "");
    EXPECT_EQ(Mark("SEEN", "3.0.9"), "");
    EXPECT_EQ(Mark("OFF", "3.1.0"), "");
}

TEST_F(LorimerTest, NothingIsShownOrMarkedWithoutPicturesProgramOrTemplate) {
    enum Setup { kAllSeen, kNoProgram, kNoTemplate, kPictureMissing };
    for (Setup s : {kAllSeen, kNoProgram, kNoTemplate, kPictureMissing}) {
        SCOPED_TRACE(static_cast<int>(s));
        fs::remove_all(install_);
        fs::create_directories(install_);
        basalt::ClearSubAppInfos();
        InstallPlateProgram(s == kNoTemplate ? "" : TemplateWithWidth(""));
        if (s == kNoProgram) fs::remove(plateFolder_ + "Lorimer.exe");
        AddApp("A01", "3.1.0", "AppComs/Main", true, true);
        if (s != kPictureMissing) Picture("AppComs/Main/1.png");
        dir_.write("inst/AppComs/Main/UpdatePlateConfig.ini", "[3.1.0]\nPlate_1=1.png\n");
        if (s == kAllSeen) {
            fs::create_directories(basalt::GetSubAppUserPath("A01"));
            basalt::WriteIniValueStr(basalt::GetSubAppUserConfigFile("A01"), "Lorimer", "HasShowed_3.1.0", "1");
        }
        harrowport::ShowLorimer();
        EXPECT_FALSE(Ran());
        EXPECT_FALSE(fs::exists(plateFolder_ + "LorimerConfig.xml"));
        if (s != kAllSeen) {
            EXPECT_EQ(Mark("A01", "3.1.0"), "");
        }
    }
}

TEST_F(LorimerTest, ATemplateWithoutDisplayFailsBeforeAnythingIsShownOrMarked) {
    InstallPlateProgram("<UpgradeConfig><RectDefs/></UpgradeConfig>");
    AddApp("A01", "3.1.0", "AppComs/Main", true, true);
    Picture("AppComs/Main/1.png");
    dir_.write("inst/AppComs/Main/UpdatePlateConfig.ini", "[3.1.0]\nPlate_1=1.png\n");
    EXPECT_THROW(harrowport::ShowLorimer(), std::out_of_range);
    EXPECT_FALSE(Ran());
    EXPECT_EQ(Mark("A01", "3.1.0"), "");
}

TEST_F(LorimerTest, APlateProgramThatLeadsOutOfTheInstallationIsNotRunAndNothingIsMarked) {
    InstallPlateProgram();
    fs::remove(plateFolder_ + "Lorimer.exe");
    fs::create_symlink(LORIMER_STANDIN, plateFolder_ + "Lorimer.exe");
    AddApp("A01", "3.1.0", "AppComs/Main", true, true);
    Picture("AppComs/Main/1.png");
    dir_.write("inst/AppComs/Main/UpdatePlateConfig.ini", "[3.1.0]\nPlate_1=1.png\n");
    harrowport::ShowLorimer();
    EXPECT_FALSE(Ran());
    EXPECT_EQ(Mark("A01", "3.1.0"), "");
}

}  // namespace
