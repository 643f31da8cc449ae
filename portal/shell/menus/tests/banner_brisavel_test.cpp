// The Brisavel banner: the channel buttons centred as a group or started at
// the panel's left, a rebuild asked for during a rebuild, the switches that
// hide its parts, the industry fixed or changeable, and channels selected
// and found by their execution properties without starting them.
#include <gtest/gtest.h>

#include "contracts/values/data_vo.h"
#include "menus_test_util.h"
#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/process_data.h"
#include "portal/kit/kit_skin.h"
#include "portal/shell/menus/banner_brisavel.h"

using namespace harrowport;
using menustest::MenusEnvTest;

namespace {

// A channel panel with its alignment, left, width and a back image whose
// normal picture is 100 wide.
class ChannelPanel : public menustest::NodeList {
public:
    ChannelPanel() {
        // The width of this picture is the width of a channel button in the tests: two channels
        // and the "more" button make the total of 300.
        back->GetNormal()->SetWidth(100);
        // This colour is expected again as the normal style's colour of the first channel button.
        back->GetNormal()->SetStateColor(0x00AD631F);
        back->GetSelected()->SetStateColor(0x0000D2FF);
    }
    // The tests write the public fields below, and the banner reads the new values at its next
    // SetViewModelToControls().
    uint8_t GetHAlign() override { return halign; }
    int32_t GetLeft() override { return left; }
    int32_t GetWidth() override { return width; }
    int32_t GetHeight() override { return 41; }
    svc::Ref<portal::IImageModel> GetBackImage() override { return back.get(); }
    uint8_t halign = 1;
    int left = 0, width = 0;
    std::unique_ptr<portal::TBaseImageModel> back = std::make_unique<portal::TBaseImageModel>();
};

// A deal whose industry calls the test scripts.
class IndustryDeal : public menustest::ScriptedDeal {
public:
    bool LoadIndustries(TNavIndustryList& list) override {
        ++loads;
        // The lines and objects run in parallel, one record for each caption. Two entries also
        // keep the list under the ten at which the banner stops loading.
        list.lines = {"农业", "制造业"};
        // Emptied first so that a second load replaces the records instead of adding to them.
        list.objects.clear();
        list.objects.push_back(std::make_unique<THyInfo>(THyInfo{"A01", "农业"}));
        list.objects.push_back(std::make_unique<THyInfo>(THyInfo{"C13", "制造业"}));
        return true;
    }
    bool ChangeIndustry(const THyInfo* record) override {
        // A null record is refused before anything is stored, so changed lists only real choices.
        if (!record) return false;
        changed.push_back(record->Code);
        // Writes to the process-wide company object, which SetUp() points at company_; without it
        // there would be nothing to write to.
        basalt::GetCompanyInfoVO()->setStringParameter("HYMC", record->Name);
        return true;
    }
    // The record returned belongs to the list and is valid only while the list keeps it. An empty
    // or unknown currentCode gives null, which stands for a company without an industry.
    const THyInfo* FindCurIndustry(const TNavIndustryList& list) override {
        for (const auto& r : list.objects)
            if (r && r->Code == currentCode) return r.get();
        return nullptr;
    }
    void ApplyMenuBar(INavMenuBar* bar, portal::IActionList* list, int kind) override {
        // The base class goes first so that the outer build is noted in bars ahead of the one
        // nested below.
        menustest::ScriptedDeal::ApplyMenuBar(bar, list, kind);
        if (kind == 5 && rebuildDuring && banner) {
            // Cleared before the nested call, so the request is made once and cannot repeat itself
            // in the build it causes.
            rebuildDuring = false;
            banner->SetViewModelToNavigatebar();
        }
    }
    bool ApplyDivider(TNavDividerFill& d, portal::IAction*, bool atBegin) override {
        // Hands back the side the banner asked for, so the divider test sees the banner's own
        // choice, together with the recognisable size 7.
        d.atBegin = atBegin;
        d.size = 7;
        return true;
    }
    int loads = 0;
    std::string currentCode;
    std::vector<std::string> changed;
    bool rebuildDuring = false;
    TBrisavelAppBanner* banner = nullptr;
};

class BrisavelTest : public MenusEnvTest {
protected:
    void SetUp() override {
        MenusEnvTest::SetUp();
        basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"07390100020000", "Mirova", "02"});
        // Maps the portal's sub-application to the scratch folder, so a SysConfig.ini written by a
        // test under AppComs/Main is the one the banner reads.
        basalt::SetSubAppPath("02", scratch_.str() + "/AppComs/Main/");
        basalt::SetCompanyInfoVO(&company_);
        // The channel panel is complete before the banner receives the view model, and the deal is
        // handed over last.
        nav_.channel = std::make_unique<ChannelPanel>();
        nav_.channel->Add("CH-HOME");
        nav_.channel->Add("CH-KJSB");
        nav_.channel->more->SetID("ORVIX-NAVMORE");
        deal_.banner = &banner_;
        // The width of 1,000 is what the expected positions of the centred buttons are worked out
        // from.
        banner_.resize(1000, 129);
        banner_.show();
        banner_.SetNavigatorViewModel(&nav_);
        banner_.SetBannerDeal(svc::Ref<IBaseBannerDeal>(&deal_));
    }
    void TearDown() override {
        // These are process-wide values, and the company pointer refers to a member of this
        // fixture, so both are reset before the fixture goes away.
        basalt::SetMicroPortalInfo(std::nullopt);
        basalt::SetCompanyInfoVO(nullptr);
        MenusEnvTest::TearDown();
    }
    // The cast relies on SetUp() having put a ChannelPanel there.
    ChannelPanel& Panel() { return static_cast<ChannelPanel&>(*nav_.channel); }
    menustest::Navigator nav_;
    IndustryDeal deal_;
    portal::TDataVO company_;
    // Declared last and therefore destroyed first, while the view model, deal and company it was
    // given still exist.
    TBrisavelAppBanner banner_{nullptr};
};

// Centred means half of what the buttons leave free: (1000 - 300) / 2 = 350, and with the panel's
// width of 800, (1000 - 800) / 2 = 100. With halign 0 the left area is simply the panel's left,
// 40.
TEST_F(BrisavelTest, TheChannelButtonsAreCentredAsAGroupOrStartAtThePanelsLeft) {
    const struct {
        uint8_t halign;
        int left, width;
        int total, leftArea;
    } cases[] = {
        {1, 0, 0, 300, 350},    // three buttons of 100 in a banner 1,000 wide
        {1, 0, 800, 800, 100},  // the panel's width replaces the total
        {0, 40, 0, 300, 40},    // started at the panel's left
    };
    for (const auto& c : cases) {
        Panel().halign = c.halign;
        Panel().left = c.left;
        Panel().width = c.width;
        ASSERT_TRUE(banner_.SetViewModelToControls());
        EXPECT_EQ(banner_.TotalChannelWidth, c.total) << int(c.halign) << " " << c.width;
        EXPECT_EQ(banner_.pnlLeftArea->width(), c.leftArea) << int(c.halign) << " " << c.width;
    }
    auto& items = banner_.NavigatorChannelBar->Menus();
    // The two channels added in SetUp() and the "more" button; an assertion, because the items are
    // indexed right after it.
    ASSERT_EQ(items.Count(), 3);
    EXPECT_EQ(items.Items(0)->Styles().NormalStyle().Color(), vcl::TColor(0x00AD631F));
    EXPECT_TRUE(items.Items(0)->ShowDivider());
    EXPECT_FALSE(items.Items(2)->ShowDivider()) << "the last button shows no divider";
}

TEST_F(BrisavelTest, TheChannelBarsDividerComesFromTheSpliterAtTheEndOfEachButton) {
    ASSERT_TRUE(banner_.SetViewModelToControls());
    const auto& divider = banner_.NavigatorChannelBar->Menus().MenuContainer().Divider();
    // The size comes from IndustryDeal::ApplyDivider and passes through the fill and
    // TQoxNavMenuBar::EndUpdate on its way to the bar.
    EXPECT_EQ(divider.Size(), 7);
    EXPECT_EQ(divider.DividerPosion(), menubar::dpEnd);
}

TEST_F(BrisavelTest, ARebuildAskedForDuringABuildRunsOnceMoreAtItsEnd) {
    // Makes the deal call SetViewModelToNavigatebar() from inside the first build of the channel
    // bar, which is kind 5.
    deal_.rebuildDuring = true;
    EXPECT_TRUE(banner_.SetViewModelToNavigatebar());
    // Two builds are the first one and a single repeat. The depth must be back at 0, and three
    // buttons rather than six show that the repeat replaced the first result.
    EXPECT_EQ(std::count(deal_.bars.begin(), deal_.bars.end(), 5), 2);
    EXPECT_EQ(banner_.ApplyDepth, 0);
    EXPECT_EQ(banner_.NavigatorChannelBar->Menus().Count(), 3);
}

TEST_F(BrisavelTest, TheSwitchesHideTheCompanyAndTheChannelStrip) {
    scratch_.write("AppComs/Main/SysConfig.ini", "[individuation]\r\nShowNavChannel=0\r\nshowQYXX=0\r\n");
    banner_.SetViewModelToControls();
    // isHidden() reports the widget's own flag, so the check does not depend on whether its
    // parents are shown.
    EXPECT_TRUE(banner_.pnlNavBarBackground->isHidden());
    for (QWidget* w : {banner_.pnlEdit, banner_.pnlEditHYMC, static_cast<QWidget*>(banner_.lblHyMc),
                       static_cast<QWidget*>(banner_.lblTitleInfo)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(deal_.loads, 1) << "the industries are loaded while fewer than ten";
}

TEST_F(BrisavelTest, TheCompanysIndustryIsFixedUnlessTheSettingLetsTheUserChangeIt) {
    banner_.SetViewModelToControls();
    // FindCurIndustry will now return the second record, 制造业, when the banner looks for the
    // company's industry.
    deal_.currentCode = "C13";
    banner_.SetCompanyTitle("");
    EXPECT_EQ(banner_.lblTitleInfo->text().toStdString(), "您还没有选择企业，请选择企业");
    banner_.SetIndustryName("x");
    EXPECT_TRUE(banner_.lblHyMc->text().isEmpty()) << "no company, no industry";
    banner_.SetCompanyTitle("O'Neil 商贸");
    banner_.SetIndustryName("");
    // Exactly one change: the call made while there was no company did not reach the deal, and the
    // empty name afterwards made the banner take the current industry.
    EXPECT_EQ(deal_.changed, (std::vector<std::string>{"C13"}));
    EXPECT_EQ(banner_.lblHyMc->text().toStdString(), "(制造业");
    EXPECT_TRUE(banner_.btnHyDropDown->isHidden()) << "fixed";
    EXPECT_EQ(banner_.pnlEditHYMC->width(), 20);
    // Written in the middle of the test, so the banner has to read the setting afresh and not keep
    // the earlier answer.
    scratch_.write("AppComs/Main/SysConfig.ini", "[SysCofig]\r\nCanChangeHY=1\r\n");
    // With no current industry to find, the label falls back to its prompt.
    deal_.currentCode.clear();
    banner_.SetIndustryName("");
    EXPECT_FALSE(banner_.btnHyDropDown->isHidden()) << "changeable";
    EXPECT_EQ(banner_.lblHyMc->text().toStdString(), "(请设置所属行业");
    banner_.show();
    banner_.lblHyMcClick();
    // Asserted and not merely expected, because the next lines use the form.
    ASSERT_TRUE(banner_.SelectIndustryForm);
    EXPECT_TRUE(banner_.SelectIndustryForm->isVisible());
    // Item 0 matches the first record of LoadIndustries, so the choice must arrive at the deal as
    // code "A01".
    banner_.SelectIndustryForm->mbHySelect->Menus().Items(0)->SetSelected(true);  // the user picks 农业
    EXPECT_EQ(deal_.changed.back(), "A01");
    EXPECT_EQ(banner_.lblHyMc->text().toStdString(), "(农业");
    kit::SaveSnapshot(&banner_, scratch_.str(), "banner_brisavel");
}

TEST_F(BrisavelTest, ChannelsAreSelectedAndFoundByTheirExecutionPropertiesWithoutStartingThem) {
    ASSERT_TRUE(banner_.SetViewModelToNavigatebar());
    auto& items = banner_.NavigatorChannelBar->Menus();
    // One model is known by its ExecCode, the other only by the funccode inside its Params, so
    // both ways of matching a channel are covered.
    portal::TExecPropModel home, declare;
    home.SetExecCode("02099-01-01");
    declare.SetAppCode("57");
    declare.SetParams("childViewID=KJSB;funccode=57100-00-00-00-00;");
    // The models replace the data in the buttons' fills, and the search below is checked by the
    // address it returns.
    TQoxNavMenuItem::Of(items.Items(0))->Fill().data = &home;
    TQoxNavMenuItem::Of(items.Items(1))->Fill().data = &declare;
    for (int i = 0; i < items.Count(); ++i) items.Items(i)->SetCanSelected(true);
    int started = 0;
    // Takes the place of the handler that would start the channel, so started stays 0 only if
    // SelectChannel() selects without raising the event.
    items.Items(1)->OnSelected = [&](menubar::TQoxMenuItem*, bool&) { ++started; };
    banner_.SelectChannel("", "57100-00-00-00-00");
    EXPECT_TRUE(items.Items(1)->Selected());
    EXPECT_EQ(started, 0);
    EXPECT_EQ(banner_.FindChannelExecProp("57", "KJSB"), nullptr) << "an already selected channel is not found";
    EXPECT_EQ(banner_.FindChannelExecProp("", "02099-01-01"), &home);
    // The test never sets Params on home, so a MenuTitle found there was put in by the banner from
    // the button's title.
    EXPECT_EQ(portal::GetFuncParamsValue(home.GetParams(), "MenuTitle"), items.Items(0)->Title());
    // Names the first channel as the one to keep, so the second, selected above, must lose its
    // selection.
    banner_.UnselectOtherChannels("", "02099-01-01");
    EXPECT_FALSE(items.Items(1)->Selected());
}

}  // namespace
