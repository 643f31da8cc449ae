// The view-model objects and the wrappers that copy entity records into
// them: start values, the entry list's operations, lifetime under reference
// counting, and the full and short copies of the navigator, menus, menu bar
// and child views.
#include <gtest/gtest.h>

#include <stdexcept>

#include "portal/modules/viewmodel/view_model_wrappers.h"

using keelhub::TAction;
using keelhub::TActionList;

TEST(ViewModelObjectsTest, NewEntryStartsEmptyWithItsSubObjects) {
    TAction a;
    EXPECT_EQ(a.GetID(), "");
    EXPECT_EQ(a.GetDisplayName(), "");
    EXPECT_EQ(a.GetParentID(), "");
    EXPECT_EQ(a.GetHint(), "");
    EXPECT_EQ(a.GetComment(), "");
    EXPECT_EQ(a.GetDisplayIndex(), 0);
    EXPECT_EQ(a.GetTopMargin() | a.GetLeftMargin() | a.GetRightMargin() | a.GetBottomMargin(), 0);
    EXPECT_EQ(a.GetTitleTopMargin() | a.GetTitleBottomMargin() | a.GetIconLayout(), 0);
    EXPECT_FALSE(a.GetStateFlag() || a.GetAlwaysDisplay() || a.GetShowSpliter() || a.GetEnabled() || a.GetVisible());
    EXPECT_EQ(a.GetWidth() | a.GetHeight(), 0);
    EXPECT_TRUE(a.GetFont() && a.GetBackColor() && a.GetBackImage() && a.GetExecProp() && a.GetIcon() && a.GetSubMenuSign());
    auto x = a.GetExecProp();
    EXPECT_EQ(x->GetEventType() | x->GetAppType() | x->GetExecMode(), 0);
    EXPECT_EQ(x->GetAppCode() + x->GetParams() + x->GetExecCode(), "");
    EXPECT_TRUE(a.GetIcon()->GetNormal());
}

TEST(ViewModelObjectsTest, EntryListOperations) {
    TActionList list;
    list.Clear();  // empty: nothing happens
    for (const char* id : {"a", "Bb", "c"}) list.NewAction()->SetID(id);
    auto fourth = list.NewAction();
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(list.GetItem(3).get(), fourth.get());
    EXPECT_EQ(list.IndexOf("BB"), 1);
    EXPECT_EQ(list.IndexOf("zz"), -1);
    list.Delete(-1);
    EXPECT_EQ(list.GetCount(), 4);
    list.Delete(0);
    EXPECT_EQ(list.GetItem(0)->GetID(), "Bb");
    EXPECT_THROW(list.GetItem(3), std::out_of_range);

    TAction other;
    other.SetID("bB");
    try {
        list.AddAction(&other);
        FAIL() << "a duplicate ID was added";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "新增失败. ID已经存在.");
    }
    EXPECT_EQ(list.GetCount(), 3);
    other.SetID("d");
    list.AddAction(&other);
    EXPECT_EQ(list.IndexOf("d"), 3);
    fourth->SetHint("held");
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    // A caller's reference outlives the list's: the entry stays usable.
    EXPECT_EQ(fourth->GetHint(), "held");
}

TEST(ViewModelObjectsTest, LastReleaseLeavesAViewModelAlive) {
    keelhub::TNavigatorViewModel nav;
    {
        svc::Ref<portal::INavigatorViewModel> r(&nav);
        auto q = svc::QueryIntf<portal::IPanel>(r);
        ASSERT_TRUE(q);
        auto base = svc::QueryIntf<portal::IBaseViewModel>(r);
        ASSERT_TRUE(base);
        EXPECT_FALSE(svc::QueryIntf<portal::IAction>(r));
    }
    EXPECT_EQ(nav.RefCount(), 0);
    nav.GetChannelPanel()->NewAction()->SetID("still here");
    EXPECT_EQ(nav.GetChannelPanel()->GetItem(0)->GetID(), "still here");
    // A setter replaces the reference; the own object stays with its owner.
    keelhub::TImageModel replacement;
    TAction a;
    auto own = a.GetIcon();
    a.SetIcon(&replacement);
    EXPECT_EQ(a.GetIcon().get(), static_cast<portal::IImageModel*>(&replacement));
    own->SetHAlign(2);
    EXPECT_EQ(own->GetHAlign(), 2);
}

TEST(ViewModelWrapperTest, ChannelsAccumulateAndTheLastMainChannelWins) {
    auto views = keelhub::TOrvixChildViewModelWrapper::Obtain();
    ASSERT_TRUE(views->LoadChildViews(R"(<channels><channel><id>A1</id><menucfg>a1.xml</menucfg></channel>
        <channel><id>A2</id><display_type>WIN</display_type><exportname_show>ShowA2</exportname_show>
        <exportname_initCompany>ic</exportname_initCompany></channel></channels>)"));
    EXPECT_FALSE(views->GetMainView());  // no main_chanel
    ASSERT_TRUE(views->LoadChildViews(R"(<channels main_chanel="a2"><channel><id>B1</id></channel></channels>)"));
    ASSERT_GE(views->GetCount(), 3);
    int n = views->GetCount();
    EXPECT_EQ(views->GetItem(n - 3)->GetID(), "A1");
    EXPECT_EQ(views->GetItem(n - 1)->GetID(), "B1");
    auto main = views->GetMainView();
    ASSERT_TRUE(main);
    EXPECT_EQ(main->GetID(), "A2");
    EXPECT_TRUE(main->GetDisplayType());
    EXPECT_EQ(main->GetShowExportName(), "ShowA2");
    EXPECT_EQ(main->GetInitCompanyExportName(), "");
    EXPECT_EQ(main->GetAppCode(), "");
    EXPECT_TRUE(main->GetMenubarVisible());
    EXPECT_FALSE(main->GetToolbarVisible());
    // Once released, the next request builds a new list.
    auto* first = views.get();
    views = nullptr;
    auto next = keelhub::TOrvixChildViewModelWrapper::Obtain();
    EXPECT_EQ(next->GetCount(), 0);
    (void)first;
}

TEST(ViewModelWrapperTest, NavigatorCopiesEveryValueAndMenusAShortForm) {
    const std::string entry = R"(<node><id>e</id><visible>true</visible><color>255</color><iconlayout>1</iconlayout>
        <showspliter>true</showspliter><title><leftmargin>6</leftmargin></title>
        <icon><halign>2</halign><NormalColor>99</NormalColor><normal>n.png</normal><leftmargin>3</leftmargin></icon></node>)";
    keelhub::TOrvixNavigatorViewModelWrapper nav;
    ASSERT_TRUE(nav.LoadNavigatorView("<n><container><top>5</top><halign>2</halign></container><channel_panel><buttons>" +
                                          entry + "</buttons></channel_panel></n>",
                                      false));
    EXPECT_EQ(nav.GetTop(), 5);
    EXPECT_EQ(nav.GetHAlign(), 2);
    auto e = nav.GetChannelPanel()->GetItem(0);
    EXPECT_EQ(e->GetColor(), 255);
    EXPECT_EQ(e->GetIconLayout(), 1);
    EXPECT_TRUE(e->GetShowSpliter());
    EXPECT_EQ(e->GetTitleLeftMargin(), 6);
    EXPECT_EQ(e->GetIcon()->GetHAlign(), 2);
    EXPECT_EQ(e->GetIcon()->GetNormal()->GetStateColor(), 99);
    EXPECT_EQ(e->GetIcon()->GetNormal()->GetLeftMargin(), 3);

    keelhub::TMenusViewModelWrapper menus;
    ASSERT_TRUE(menus.LoadMenusView("<m><container><top>5</top><halign>2</halign></container><menus>" + entry + "</menus></m>",
                                    "chanA", false));
    EXPECT_EQ(menus.GetTop(), 0);
    EXPECT_EQ(menus.GetHAlign(), 2);
    auto m = menus.GetMenus()->GetItem(0);
    EXPECT_EQ(m->GetColor(), 0);
    EXPECT_EQ(m->GetIconLayout(), 0);
    EXPECT_FALSE(m->GetShowSpliter());
    EXPECT_EQ(m->GetTitleLeftMargin(), 0);
    EXPECT_EQ(m->GetIcon()->GetHAlign(), 0);
    EXPECT_EQ(m->GetIcon()->GetNormal()->GetStateColor(), 0);
    EXPECT_EQ(m->GetIcon()->GetNormal()->GetLeftMargin(), 0);
    EXPECT_EQ(m->GetIcon()->GetNormal()->GetImageFile(), "n.png");
}

TEST(ViewModelWrapperTest, MenusOfTheNextChannelReplaceThePrevious) {
    keelhub::TMenusViewModelWrapper menus;
    ASSERT_TRUE(menus.LoadMenusView(
        "<m><default><visible>1</visible></default><menus><node><id>a1</id></node><node><id>a2</id></node></menus></m>", "A", false));
    ASSERT_TRUE(menus.LoadMenusView("<m><menus><node><id>b1</id><execprop><params><param><name>funccode</name>"
                                    "<value>57|x=1;y</value></param></params></execprop></node></menus></m>",
                                    "B", false));
    ASSERT_EQ(menus.GetMenus()->GetCount(), 1);
    auto b = menus.GetMenus()->GetItem(0);
    EXPECT_EQ(b->GetID(), "b1");
    EXPECT_EQ(b->GetExecProp()->GetParams(), "funccode=57|x&eq%1&lim%y;");
    // A load that fails leaves the list empty.
    EXPECT_FALSE(menus.LoadMenusView("<m><menus><node><id>c</id><visible/></node></menus></m>", "C", false));
    EXPECT_EQ(menus.GetMenus()->GetCount(), 0);
}

TEST(ViewModelWrapperTest, MenuBarTakesTheCaptionsNormalPictureAndItsBars) {
    keelhub::TOrvixMenubarViewModelWrapper bar;
    bar.LoadMenuBarView(R"(<bar><caption><normal>cap.png</normal><width>120</width><NormalColor>7</NormalColor></caption>
        <captionbar><buttons><node><id>b1</id></node><node><id>b2</id></node></buttons></captionbar>
        <bottombar><expanded><id>ex</id><displayname>收起</displayname></expanded><advtimage><normal>ad.png</normal></advtimage></bottombar>
        </bar>)");
    EXPECT_EQ(bar.GetCaption()->GetImageFile(), "cap.png");
    EXPECT_EQ(bar.GetCaption()->GetWidth(), 120);
    EXPECT_EQ(bar.GetCaption()->GetStateColor(), 0);
    EXPECT_EQ(bar.GetCaptionBar()->GetCount(), 2);
    EXPECT_EQ(bar.GetBottomBar()->GetExpanded()->GetDisplayName(), "收起");
    EXPECT_EQ(bar.GetBottomBar()->GetAdvtImage()->GetNormal()->GetImageFile(), "ad.png");
    // Reloaded, the caption bar holds the new file's entries only.
    bar.LoadMenuBarView("<bar><captionbar><buttons><node><id>b3</id></node></buttons></captionbar></bar>");
    ASSERT_EQ(bar.GetCaptionBar()->GetCount(), 1);
    EXPECT_EQ(bar.GetCaptionBar()->GetItem(0)->GetID(), "b3");
    EXPECT_THROW(bar.LoadMenuBarView("<bar><captionaction><enabled>?</enabled></captionaction></bar>"), std::exception);
}
