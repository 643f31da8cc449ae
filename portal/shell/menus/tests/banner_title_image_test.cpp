// The title-image banners: registered by name, the micro portal's title
// picture (or none), the right end without other tools, and the company
// and user of TGDAppBanner.
#include <gtest/gtest.h>

#include "contracts/values/data_vo.h"
#include "menus_test_util.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/menus/banner_title_image.h"

using namespace harrowport;
using menustest::MenusEnvTest;

namespace {

// The micro portal, user and company are process-wide settings. The fixture passes the addresses
// of its own user_ and company_, so a test can change a parameter and the next Apply shows the new
// value.
class TitleBannerTest : public MenusEnvTest {
protected:
    void SetUp() override {
        MenusEnvTest::SetUp();
        basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"07390100020000", "Mirova", "02"});
        // The code "02" is the one in the micro portal's information; it ties the portal to this
        // folder, where the tests place SysConfig.ini and the title picture.
        basalt::SetSubAppPath("02", scratch_.str() + "/AppComs/Main/");
        basalt::SetUserInfoVO(&user_);
        basalt::SetCompanyInfoVO(&company_);
    }
    // The process-wide pointers are cleared before the fixture's members are destroyed, so no
    // later test can reach a dead user_ or company_.
    void TearDown() override {
        basalt::SetMicroPortalInfo(std::nullopt);
        basalt::SetUserInfoVO(nullptr);
        basalt::SetCompanyInfoVO(nullptr);
        MenusEnvTest::TearDown();
    }
    // The model is rebuilt on each call, so one banner can be applied repeatedly under changed
    // settings. With otherTools at 0 the list is empty, not null. The model and the deal are
    // fixture members and so outlive the banners local to a test.
    bool Apply(TTitleImageBanner& banner, int otherTools) {
        nav_.sysbar = std::make_unique<menustest::NodeList>();
        nav_.sysbar->Add("ORVIX-CLOSE");
        nav_.otherTool = std::make_unique<menustest::NodeList>();
        for (int i = 0; i < otherTools; ++i) nav_.otherTool->Add("tool" + std::to_string(i));
        banner.SetNavigatorViewModel(&nav_);
        banner.SetBannerDeal(svc::Ref<IBaseBannerDeal>(&deal_));
        return banner.SetViewModelToControls();
    }
    menustest::Navigator nav_;
    menustest::ScriptedDeal deal_;
    portal::TDataVO user_, company_;
};

TEST(TitleBannerRegistry, BothVariantsAreMadeByTheirNames) {
    EXPECT_EQ(CreateAppBanner("tshappbanner", nullptr)->BannerClassName(), kSHAppBannerClass);
    EXPECT_EQ(CreateAppBanner("TGDAppBanner", nullptr)->BannerClassName(), kGDAppBannerClass);
}

// The same banner goes through three states: no setting, a setting whose file is missing, and a
// file that exists. The setting and the file are looked up again on each apply, so no new banner
// is needed when they appear.
TEST_F(TitleBannerTest, TheMicroPortalsTitlePictureIsShownStretchedAndWithoutOneNothingIs) {
    TSHAppBanner banner(nullptr);
    EXPECT_TRUE(Apply(banner, 1));
    EXPECT_TRUE(banner.imgCorvaneTitle->pixmap().isNull()) << "no CorvaneTitle value";
    // The path in the setting is relative to the micro portal's folder, so Image\title.png means
    // AppComs/Main/Image/title.png.
    scratch_.write("AppComs/Main/SysConfig.ini", "[individuation]\r\nCorvaneTitle=Image\\title.png\r\n");
    EXPECT_TRUE(Apply(banner, 1));
    EXPECT_TRUE(banner.imgCorvaneTitle->pixmap().isNull()) << "the file is missing";
    WritePng("AppComs/Main/Image/title.png", 400, 60, QColor(200, 30, 30));
    EXPECT_TRUE(Apply(banner, 1));
    ASSERT_FALSE(banner.imgCorvaneTitle->pixmap().isNull());
    EXPECT_TRUE(banner.imgCorvaneTitle->hasScaledContents());
    EXPECT_TRUE(banner.btnSysMenu->isHidden());
    EXPECT_FALSE(banner.NavigatorChannelBar->isVisibleTo(&banner)) << "the channel bar is never shown";
    banner.resize(1008, 168);
    banner.show();
    const QImage picture = banner.grab().toImage();
    // The label's own rectangle is relative to its parent. mapTo converts its origin to the
    // banner's coordinates, which are those of the grabbed picture.
    const QRect title(banner.imgCorvaneTitle->mapTo(&banner, QPoint(0, 0)), banner.imgCorvaneTitle->size());
    EXPECT_EQ(picture.pixelColor(title.center()), QColor(200, 30, 30)) << "the title picture fills its place";
    kit::SaveSnapshot(&banner, scratch_.str(), "banner_sh");
}

TEST_F(TitleBannerTest, WithoutOtherToolsTheRightEndShowsOnlyItsSpacer) {
    TSHAppBanner banner(nullptr);
    EXPECT_TRUE(Apply(banner, 0));
    EXPECT_TRUE(banner.PlovaPanel1->isHidden());
    EXPECT_TRUE(banner.shp1->isHidden());
    EXPECT_FALSE(banner.shp2->isHidden());
    // A second banner keeps the two cases independent: what the first one hid cannot affect this
    // one.
    TSHAppBanner withTools(nullptr);
    EXPECT_TRUE(Apply(withTools, 2));
    EXPECT_FALSE(withTools.PlovaPanel1->isHidden());
    EXPECT_EQ(withTools.OtherToolbar->Menus().Count(), 2);
}

TEST_F(TitleBannerTest, TheCompanyLabelFallsBackOnTheTaxNumberAndTheUserLabelNamesTheUser) {
    // The apostrophe must reach the label unchanged.
    company_.setStringParameter("QYMC", "O'Neil 商贸");
    company_.setStringParameter("QYSBH", "91110108MA01TEST9X");
    user_.setStringParameter("GD_YHM", "wang");
    TGDAppBanner banner(nullptr);
    EXPECT_TRUE(Apply(banner, 1));
    EXPECT_EQ(banner.lblQyMC->text().toStdString(), "企业：O'Neil 商贸（91110108MA01TEST9X）");
    EXPECT_EQ(banner.lblNsrsbhUser->text().toStdString(), "用户名：wang");
    // SHXYDM takes precedence over QYSBH. The tax number stays set, so the new text shows a
    // preference, not just the only value available.
    company_.setStringParameter("SHXYDM", "91110108MA01CRED1T");
    EXPECT_TRUE(Apply(banner, 1));
    EXPECT_EQ(banner.lblQyMC->text().toStdString(), "企业：O'Neil 商贸（91110108MA01CRED1T）");
    // This variant has no companion button, so the base getter answers with null and its log line.
    EXPECT_EQ(banner.GetBtnTavrinMenu(), nullptr);
    EXPECT_NE(DebugLog().find("错误：GetBtnTavrinMenu未实现！"), std::string::npos);
    kit::SaveSnapshot(&banner, scratch_.str(), "banner_gd");
}

TEST_F(TitleBannerTest, TheCompanyLabelKeepsToTheRightEndWhenTheRightPanelNarrows) {
    TGDAppBanner banner(nullptr);
    banner.resize(1008, 168);
    EXPECT_TRUE(Apply(banner, 1));
    // QRect::right() is the last pixel inside the rectangle, x + width - 1, hence the extra - 1
    // for the free pixels to the right of the label. The expected gap is 528 - 440 = 88.
    const auto rightGap = [&] { return banner.pnlNavBar_Sys->width() - banner.lblQyMC->geometry().right() - 1; };
    ASSERT_EQ(rightGap(), 528 - 440);
    // The navigator's right background gives the panel its width.
    banner.pnlNavbar_right->resize(326, banner.pnlNavbar_right->height());
    // Resizing the panel alone does not place its children; Realign gives pnlNavBar_Sys the new
    // width, which is checked before the gap is measured.
    banner.pnlNavbar_right->Realign();
    ASSERT_EQ(banner.pnlNavBar_Sys->width(), 326);
    EXPECT_EQ(rightGap(), 528 - 440) << "the label stays clear of the system buttons";
    EXPECT_EQ(banner.lblQyMC->width(), 306);
    // The user label grows to the left with a longer name.
    const int userRight = banner.lblNsrsbhUser->geometry().right();
    // With the right edge fixed, a longer name can only move the left edge, which must not pass
    // the panel's left side at 0.
    user_.setStringParameter("GD_YHM", "wang.xiaoming.longer");
    EXPECT_TRUE(Apply(banner, 1));
    EXPECT_EQ(banner.lblNsrsbhUser->geometry().right(), userRight);
    EXPECT_GE(banner.lblNsrsbhUser->x(), 0);
}

}  // namespace
