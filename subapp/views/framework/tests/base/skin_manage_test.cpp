// Skins: the skin type follows the run mode, the title panel's picture in
// the portable companion's mode, the style bits, the palette of the
// tax-management skin, the fixed scheme and the owner-drawn menus.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <filesystem>

#include "platform/winsys/paths.h"
#include "portal/kit/plova_panel.h"
#include "subapp/views/framework/its_edit.h"
#include "subapp/views/framework/its_speed_button.h"
#include "subapp/views/framework/skin_manage.h"
#include "subapp/views/framework/skin_menu.h"
#include "vfbase_fixture.h"

using namespace viewfw;
using vfbasetest::Px;
using vfbasetest::Rgb;

namespace {

class SkinTest : public vfbasetest::ServicesTest {};

// A red picture under the sub-application's images folder.
QImage WritePicture(const std::string& rel) {
    namespace fs = std::filesystem;
    const fs::path file(winsys::ToNativePath(vfbasetest::ServicesTest::ImagesFolderPublic() + rel));
    fs::create_directories(file.parent_path());
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(QString::fromStdString(file.string()));
    return img;
}

}  // namespace

TEST_F(SkinTest, SkinTypeFollowsTheRunModeAtEveryCall) {
    struct Case {
        const char* mode;
        TSkinType type;
    } cases[] = {{"", stDKDJ}, {"93", stDKDJ}, {"97", stNSGL}, {"Tavrin2", stTavrin2}, {"TAVRIN2", stTavrin2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        SetRunMode(c.mode);
        EXPECT_EQ(GetSkinManage().GetSkinType(), c.type);
    }
}

TEST_F(SkinTest, TitlePanelShowsTheTavrinPictureOnlyInTheTavrinMode) {
    WritePicture("Tavrin/Tavrin_PNL_TITLE.png");
    for (const char* mode : {"", "Tavrin2"}) {
        SCOPED_TRACE(mode);
        SetRunMode(mode);
        QWidget form;
        auto* title = new kit::TPlovaPanel(&form);
        title->setObjectName("pnl_Titile");
        auto* bottom = new kit::TPlovaPanel(&form);
        bottom->setObjectName("pnl_bottom");
        bottom->SetColor(vcl::clWhite);
        GetSkinManage().SetSkinTheme(&form, true, 1);
        if (std::string(mode) == "Tavrin2") {
            ASSERT_FALSE(title->BackgroundPicture().isNull());
            EXPECT_EQ(Px(title->BackgroundPicture(), 1, 1), 0xFF0000u);
            EXPECT_EQ(bottom->Color(), 16249840u);
        } else {
            EXPECT_TRUE(title->BackgroundPicture().isNull());
            EXPECT_EQ(bottom->Color(), vcl::clWhite);
        }
    }
}

TEST_F(SkinTest, StyleBitsDecideWhetherButtonsAndLabelFontsAreRecoloured) {
    SetRunMode("");
    for (uint16_t style : {uint16_t(0), uint16_t(1), uint16_t(33)}) {
        SCOPED_TRACE(style);
        QWidget form;
        auto* label = new QLabel("标签", &form);
        QFont f = label->font();
        f.setPointSize(15);
        label->setFont(f);
        auto* button = new TITSSpeedButton(&form);
        button->SetColor(0x123456);
        GetSkinManage().SetSkinTheme(&form, true, style);
        EXPECT_EQ(label->font().family(), kit::QtFontFamily(kViewFontName)) << "the name always";
        EXPECT_EQ(label->font().pointSize(), (style & 1) ? 15 : 10);
        EXPECT_EQ(button->Color(), (style & 32) ? 0x123456u : 13273922u);
    }
}

TEST_F(SkinTest, CancelButtonOfTheTaxManagementSkinTakesOneGreyForItsFirstFourColours) {
    SetRunMode("97");
    QWidget form;
    auto* cancel = new TITSSpeedButton(&form);
    cancel->SetButtonKind(mbkCancel);
    auto* normal = new TITSSpeedButton(&form);
    GetSkinManage().SetSkinTheme(&form, true, 1);
    EXPECT_EQ(cancel->Color(), 12827307u);
    EXPECT_EQ(cancel->BorderFocusColor(), 12827307u);
    EXPECT_EQ(cancel->ColorWhenDown(), 12827307u);
    EXPECT_EQ(cancel->ShadowColor(), 12827307u);
    EXPECT_EQ(normal->Color(), 6932860u);
    EXPECT_EQ(normal->BorderFocusColor(), 5282142u);
}

TEST_F(SkinTest, OwnedComponentsStopAtANestedFrame) {
    SetRunMode("");
    QWidget form;
    auto* panel = new QWidget(&form);
    auto* inPanel = new TITSSpeedButton(panel);
    auto* frame = new QWidget(&form);
    MarkComponentOwner(frame);
    auto* inFrame = new TITSSpeedButton(frame);
    inPanel->SetColor(1);
    inFrame->SetColor(1);
    GetSkinManage().SetSkinTheme(&form, true, 1);
    EXPECT_EQ(inPanel->Color(), 13273922u) << "a plain panel's controls are the form's";
    EXPECT_EQ(inFrame->Color(), 1u) << "a frame's controls are its own";
}

TEST(SkinScheme, FixedSchemeGivesTheEditsTheirFrameColoursAndFace) {
    QWidget form;
    auto* edit = new TITSEdit(&form);
    auto* button = new TITSSpeedButton(&form);
    button->SetButtonKind(mbkCancel);
    SetSkinSchemeCtrls(&form);
    EXPECT_EQ(edit->BorderColor(), 11908533u);
    EXPECT_EQ(edit->DisableColor(), 14013909u);
    EXPECT_EQ(edit->UnfocusedColor(), 14013909u);
    EXPECT_EQ(edit->font().family(), kit::QtFontFamily(kViewFontName));
    EXPECT_EQ(edit->font().pointSize(), 9);
    EXPECT_EQ(button->Color(), 12827307u);
    EXPECT_EQ(button->ColorWhenDown(), 12038048u);
}

TEST(SkinMenu, ItemsDrawTheirBarBandAndSeparator) {
    QImage img(200, 72, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    TMenuItemLook plain;
    plain.caption = "复制";
    DrawMenuItem(p, QRect(0, 0, 200, 24), plain);
    TMenuItemLook selected = plain;
    selected.selected = true;
    DrawMenuItem(p, QRect(0, 24, 200, 24), selected);
    TMenuItemLook separator;
    separator.separator = true;
    DrawMenuItem(p, QRect(0, 48, 200, 24), separator);
    p.end();
    EXPECT_EQ(Px(img, 5, 2), Rgb(kMenuBandColor)) << "icon band of an idle item";
    EXPECT_EQ(Px(img, 190, 2), 0xFFFFFFu);
    EXPECT_EQ(Px(img, 5, 26), Rgb(kMenuSelectedColor)) << "the bar covers the band";
    EXPECT_EQ(Px(img, 190, 26), Rgb(kMenuSelectedColor));
    EXPECT_EQ(Px(img, 100, 48 + 11), Rgb(kMenuSeparatorColor));
    EXPECT_EQ(Px(img, 20, 48 + 11), Rgb(kMenuBandColor)) << "the line starts after the band";
    EXPECT_EQ(Px(img, 100, 48 + 5), 0xFFFFFFu);
}

TEST_F(SkinTest, PopupMenusOfAViewBecomeOwnerDrawn) {
    SetRunMode("");
    QWidget form;
    auto* menu = new QMenu(&form);
    menu->addAction("导出");
    GetSkinManage().SetSkinTheme(&form, true, 1);
    EXPECT_TRUE(IsMenuOwnerDrawn(menu));
}
