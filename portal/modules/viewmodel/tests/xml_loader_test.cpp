// The view-model XML loader: values from child elements against a list's
// template entry and the built-in defaults, strict and lenient booleans,
// names matched with or without case, duplicates, partner entries and the
// ordering of menus.
#include <gtest/gtest.h>

#include <climits>

#include "platform/basalt/frame.h"
#include "platform/basalt/partner_apps.h"
#include "portal/modules/viewmodel/polymer_xml_loader.h"
#include "portal/modules/viewmodel/polymer_xml_utils.h"

using keelhub::TActionListEntity;
using keelhub::TXMLLoader;

namespace {

std::string Menus(const std::string& defaultEntry, const std::string& nodes) {
    return "<root><container><width>10</width></container>" + defaultEntry + "<menus>" + nodes + "</menus></root>";
}

const char* kDefault = "<default><visible>true</visible><enabled>true</enabled></default>";

}  // namespace

TEST(ViewModelLoaderTest, EntriesInheritFromTheTemplateEntry) {
    TActionListEntity rec;
    ASSERT_TRUE(TXMLLoader().LoadMenus(rec, Menus(R"(<default><hint>h</hint><displayindex>7</displayindex>
        <font><name>宋体</name><bold>1</bold></font><icon><width>16</width><normal>a.png</normal></icon>
        <execprop><appcode>57</appcode><execmode>1</execmode><params><param><name>k</name><value>v</value></param></params></execprop>
        </default>)",
                                                 R"(<node><id>a</id><icon><height>9</height></icon></node>
        <node><id>b</id><font><size>12</size></font><execprop><eventtype>1</eventtype></execprop></node>)")));
    ASSERT_EQ(rec.entries.size(), 2u);
    const auto& a = rec.entries[0];
    EXPECT_EQ(a.hint, "h");
    EXPECT_EQ(a.displayindex, 7);
    EXPECT_EQ(a.icon.width, 16);
    EXPECT_EQ(a.icon.height, 9);
    EXPECT_EQ(a.icon.normal, "a.png");
    EXPECT_EQ(a.font.name, "宋体");
    EXPECT_TRUE(a.font.bold);
    EXPECT_EQ(a.font.size, 10);  // the template's own missing value: the built-in default
    EXPECT_EQ(a.execprop.params, std::vector<std::string>{"k=v"});
    const auto& b = rec.entries[1];
    EXPECT_EQ(b.font.size, 12);
    EXPECT_EQ(b.font.name, "宋体");
    // An execprop element lists its params itself; the template's are not inherited.
    EXPECT_EQ(b.execprop.eventtype, 1);
    EXPECT_EQ(b.execprop.appcode, "57");
    EXPECT_TRUE(b.execprop.params.empty());
    EXPECT_EQ(rec.container.width, 10);
    EXPECT_EQ(rec.container.height, 48);
}

TEST(ViewModelLoaderTest, DisplayIndexMinusOneSortsAfterEverySibling) {
    TActionListEntity rec;
    ASSERT_TRUE(TXMLLoader().LoadMenus(
        rec, Menus(kDefault, "<node><id>x</id><displayindex>-1</displayindex></node>"
                             "<node><id>y</id><displayindex>500</displayindex></node>")));
    EXPECT_EQ(rec.entries[0].displayindex, INT32_MAX);
    TXMLLoader::SortMenus(rec);
    EXPECT_EQ(rec.entries[0].id, "y");
    EXPECT_EQ(rec.entries[1].id, "x");
}

TEST(ViewModelLoaderTest, SortingOrdersSiblingsAndLeavesOtherParentsInPlace) {
    TActionListEntity rec;
    auto entry = [](std::string id, std::string parent, int index) {
        keelhub::TActionEntity e;
        e.id = id;
        e.parentid = parent;
        e.displayindex = index;
        return e;
    };
    rec.entries = {entry("A1", "A", 5), entry("B1", "B", 9), entry("A2", "A", 1), entry("B2", "B", 10)};
    TXMLLoader::SortMenus(rec);
    std::vector<std::string> ids;
    for (const auto& e : rec.entries) ids.push_back(e.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"A2", "B1", "A1", "B2"}));
}

TEST(ViewModelLoaderTest, EntryWithoutIdIsDroppedAsADuplicateOfTheFirst) {
    TActionListEntity rec;
    ASSERT_TRUE(TXMLLoader().LoadMenus(
        rec, Menus("<default><id>tpl</id></default>",
                   "<node><hint>1</hint></node><node><hint>2</hint></node><node><id>TPL</id></node><node><id>z</id></node>")));
    ASSERT_EQ(rec.entries.size(), 2u);
    EXPECT_EQ(rec.entries[0].id, "tpl");
    EXPECT_EQ(rec.entries[0].hint, "1");
    EXPECT_EQ(rec.entries[1].id, "z");
}

TEST(ViewModelLoaderTest, BooleansAreStrictInEntriesAndLenientInContainers) {
    struct Case {
        std::string xml;
        bool loads;
    };
    const Case cases[] = {
        {Menus(kDefault, "<node><id>a</id><visible></visible></node>"), false},
        {Menus(kDefault, "<node><id>a</id><alwaysdisplay>yes</alwaysdisplay></node>"), false},
        {Menus(kDefault, "<node><id>a</id><icon><tile>maybe</tile></icon></node>"), false},
        {Menus(kDefault, "<node><id>a</id><enabled>0</enabled><visible>TRUE</visible></node>"), true},
        {"<root><container><visible></visible><enabled>x</enabled></container><menus/></root>", true},
    };
    for (const auto& c : cases) {
        TActionListEntity rec;
        EXPECT_EQ(TXMLLoader().LoadMenus(rec, c.xml), c.loads) << c.xml;
    }
    TActionListEntity rec;
    ASSERT_TRUE(TXMLLoader().LoadMenus(rec, cases[4].xml));
    EXPECT_TRUE(rec.container.visible);
    EXPECT_TRUE(rec.container.enabled);
}

TEST(ViewModelLoaderTest, ListItemsIgnoreCaseButValuesDoNot) {
    TActionListEntity rec;
    ASSERT_TRUE(TXMLLoader().LoadMenus(rec, Menus(kDefault, "<Node><ID>upper</ID><id>lower</id></Node><NODE><id>n2</id></NODE>")));
    ASSERT_EQ(rec.entries.size(), 2u);
    EXPECT_EQ(rec.entries[0].id, "lower");

    keelhub::TPolymerChannelsEntity channels;
    ASSERT_TRUE(TXMLLoader().LoadChannels(channels, R"(<channels main_chanel=" c1 ">
        <CHANNEL><id>c1</id><display_type>win</display_type></CHANNEL>
        <channel><id>c2</id><menubar_visble>nonsense</menubar_visble><toolbar_visble>1</toolbar_visble></channel>
        </channels>)"));
    ASSERT_EQ(channels.channels.size(), 2u);
    EXPECT_EQ(channels.mainChannelId, "c1");
    EXPECT_TRUE(channels.channels[0].windowDisplay);
    EXPECT_TRUE(channels.channels[1].menubarVisible);
    EXPECT_TRUE(channels.channels[1].toolbarVisible);
    EXPECT_FALSE(TXMLLoader().LoadChannels(channels, "<Channels/>"));
}

TEST(ViewModelLoaderTest, BannerClassFollowsTheRootAttribute) {
    keelhub::TPolymerNavigatebarEntity nav;
    ASSERT_TRUE(TXMLLoader().LoadNavigator(nav, R"(<navigator AppBannerClass=""/>)"));
    EXPECT_EQ(nav.appBannerClass, std::optional<std::string>("TAppStandardBanner"));
    ASSERT_TRUE(TXMLLoader().LoadNavigator(nav, R"(<navigator AppBannerClass="TAppBrisavelBanner"/>)"));
    EXPECT_EQ(nav.appBannerClass, std::optional<std::string>("TAppBrisavelBanner"));
    ASSERT_TRUE(TXMLLoader().LoadNavigator(nav, "<navigator/>"));
    EXPECT_FALSE(nav.appBannerClass.has_value());
}

TEST(ViewModelLoaderTest, EntryOfAnUnknownSubApplicationIsHidden) {
    basalt::ClearSubAppInfos();
    basalt::SubAppInfo known;
    known.appCode = "57";
    basalt::RegisterSubAppInfo(std::move(known));
    struct Case {
        const char* execprop;
        bool visible;
    };
    const Case cases[] = {
        {"<appcode>99</appcode>", false},
        {"<appcode>57</appcode>", true},
        {"<appcode> </appcode>", true},
        {"<appcode>99</appcode><execmode>1</execmode>", true},
        {"<appcode>99</appcode><params><param><name>childViewID</name><value>v1</value></param></params>", true},
        {"<appcode>99</appcode><params><param><name>childViewID</name><value> </value></param></params>", false},
    };
    for (const auto& c : cases) {
        TActionListEntity rec;
        ASSERT_TRUE(TXMLLoader().LoadMenus(
            rec, Menus(kDefault, std::string("<node><id>a</id><visible>true</visible><execprop>") + c.execprop + "</execprop></node>")));
        EXPECT_EQ(rec.entries[0].visible, c.visible) << c.execprop;
    }
    basalt::ClearSubAppInfos();
}

TEST(ViewModelLoaderTest, MenusWithoutTemplateAreInvisibleAndDisabled) {
    TActionListEntity rec;
    ASSERT_TRUE(TXMLLoader().LoadMenus(rec, Menus("", "<node><id>a</id></node><node><id>b</id><visible>1</visible></node>")));
    EXPECT_FALSE(rec.entries[0].visible);
    EXPECT_FALSE(rec.entries[0].enabled);
    EXPECT_TRUE(rec.entries[1].visible);
    // Read without a template, the decoration entries take the built-in defaults.
    keelhub::TPolymerNavigatebarEntity nav;
    ASSERT_TRUE(TXMLLoader().LoadNavigator(nav, "<n><channel_panel><arrow><id>ar</id></arrow></channel_panel></n>"));
    EXPECT_TRUE(nav.channelPanel.arrow.visible);
    EXPECT_TRUE(nav.channelPanel.arrow.alwaysdisplay);
    EXPECT_EQ(nav.channelPanel.arrow.color, keelhub::kWhite);
    EXPECT_EQ(nav.channelPanel.arrow.font.name, "微软雅黑");
    EXPECT_FALSE(nav.channelPanel.spliter.visible);  // missing: left as it was
}

TEST(ViewModelLoaderTest, TextThatIsNotWellFormedXmlThrowsFromEveryLoad) {
    for (const char* text : {"<root><menus></root>", "", "<!-- nothing -->", "plain text"}) {
        TActionListEntity rec;
        EXPECT_THROW(TXMLLoader().LoadMenus(rec, text), keelhub::XmlValueError) << text;
        keelhub::TPolymerNavigatebarEntity nav;
        EXPECT_THROW(TXMLLoader().LoadNavigator(nav, text), keelhub::XmlValueError) << text;
        keelhub::TPolymerChannelsEntity channels;
        EXPECT_THROW(TXMLLoader().LoadChannels(channels, text), keelhub::XmlValueError) << text;
        keelhub::TPolymerMenubarEntity bar;
        EXPECT_THROW(TXMLLoader().LoadMenuBar(bar, text), keelhub::XmlValueError) << text;
    }
}

TEST(ViewModelLoaderTest, GbkDeclaredTextIsReadAsChinese) {
    std::string gbk = "<?xml version=\"1.0\" encoding=\"GBK\"?><r><default/><menus><node><id>a</id><displayname>\xB1\xA8\xB1\xED</displayname></node></menus></r>";
    TActionListEntity rec;
    ASSERT_TRUE(TXMLLoader().LoadMenus(rec, gbk));
    EXPECT_EQ(rec.entries[0].displayname, "报表");
}

TEST(ViewModelLoaderTest, PartnerEntriesJoinTheListTheyBelongTo) {
    basalt::Clear3rdAppInfos();
    basalt::SetFrameAppCode("A01");
    auto partner = [](std::string code, std::string params, std::string frames) {
        basalt::ThirdAppInfo a;
        a.name = "伙伴" + code;
        a.appCode = code;
        a.visible = true;
        a.iconFile = code + ".png";
        a.params = params;
        a.frameAppCodes = frames;
        basalt::Register3rdAppInfo(a);
    };
    partner("P1", "DISPLAYINDEX=3", "A01, B02");
    partner("P2", "BELONGCHILDVIEW=ch1;DISPLAYINDEX=-1", "A01");
    partner("P3", "", "B02");  // another frame's
    keelhub::TActionEntity templ = TXMLLoader::BuiltInDefaultEntry();
    templ.leftmargin = 4;
    templ.icon.width = 24;

    TActionListEntity bar;
    ASSERT_TRUE(TXMLLoader().LoadPartnerEntries(bar, templ));
    ASSERT_EQ(bar.entries.size(), 1u);
    const auto& e = bar.entries[0];
    EXPECT_EQ(e.id, "P1");
    EXPECT_EQ(e.displayname, "伙伴P1");
    EXPECT_EQ(e.displayindex, 3);
    EXPECT_EQ(e.icon.normal, "P1.png");
    EXPECT_EQ(e.icon.width, 24);
    EXPECT_EQ(e.leftmargin, 4);
    EXPECT_EQ(e.execprop.apptype, 1);
    EXPECT_EQ(e.execprop.execmode, 2);
    EXPECT_EQ(e.execprop.appcode, "P1");

    TActionListEntity menus;
    menus.isMenus = true;
    menus.channelId = "CH1";
    ASSERT_TRUE(TXMLLoader().LoadPartnerEntries(menus, templ));
    ASSERT_EQ(menus.entries.size(), 1u);
    EXPECT_EQ(menus.entries[0].id, "P2");
    EXPECT_EQ(menus.entries[0].displayindex, INT32_MAX);
    basalt::Clear3rdAppInfos();
    basalt::SetFrameAppCode("");
}
