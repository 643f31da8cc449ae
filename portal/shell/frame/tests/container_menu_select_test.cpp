// Menu selection: the busy latch around a selection, the navigation switch,
// whether the clicked entry stays selected (and which item is selected when
// it does not), the window's input while an entry runs, web pages below the
// installation folder, and the external login that is not offered yet.
#include <QImage>

#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_menu_select.h"
#include "portal/shell/frame/tests/container_fixture.h"

namespace {

using harrowport::GetAppContainer;
using harrowport::SubAppMenuSelect;
using harrowport::TContainerExecProps;
using harrowport::TMenuSender;

// A menu item as the main window hands it to the container: whether it may
// be selected, its icon, and how often the selection came back to it.
class FakeMenuItem : public harrowport::TContainerNavItem {
public:
    FakeMenuItem(std::string id, bool canSelect, std::vector<std::string>& log)
        : id_(std::move(id)), canSelect_(canSelect), log_(log) {}
    std::string ID() const override { return id_; }
    std::string Caption() const override { return id_; }
    bool HasExecProps() const override { return true; }
    std::string Params() const override { return params_; }
    void SetParams(const std::string& params) override { params_ = params; }
    bool Visible() const override { return true; }
    void SetVisible(bool) override {}
    void Click() override {}
    int ChildCount() const override { return 0; }
    std::shared_ptr<TContainerNavItem> Child(int) const override { return nullptr; }
    bool CanSelected() const override { return canSelect_; }
    void SelectAgain() override { log_.push_back("select " + id_); }
    bool Icon(QImage& picture) const override {
        if (icon_.isNull()) return false;
        picture = icon_;
        return true;
    }
    QImage icon_;

private:
    std::string id_, params_;
    bool canSelect_;
    std::vector<std::string>& log_;
};

class ContainerMenuSelectTest : public frametest::ContainerFixture {
protected:
    void TearDown() override {
        harrowport::SetContainerNavigationEnabled(true);
        ContainerFixture::TearDown();
    }
    static TContainerExecProps Props(uint8_t type, uint8_t mode, const std::string& app, const std::string& params) {
        TContainerExecProps p;
        p.AppType = type;
        p.ExecMode = mode;
        p.AppCode = app;
        p.Params = params;
        return p;
    }
};

TEST_F(ContainerMenuSelectTest, SelectionWhileAnotherRunsIsRefusedUnlessItSkipsTheLatch) {
    WriteContainerInstallation();
    LoadContainer();
    ASSERT_TRUE(GetAppContainer().TryEnterBusy());
    auto busy = Props(0, 1, "VZ", "funccode=VZ-RUN;");
    EXPECT_FALSE(SubAppMenuSelect(busy, TMenuSender::LeftMenuItem));
    EXPECT_EQ(FakeCount(3), 0);
    auto skip = Props(0, 1, "VZ", "funccode=VZ-RUN;NoCTRLBusy=1;");
    EXPECT_TRUE(SubAppMenuSelect(skip, TMenuSender::LeftMenuItem));
    EXPECT_EQ(FakeCount(3), 1);
    EXPECT_TRUE(GetAppContainer().IsBusy()) << "a selection that skipped the latch leaves it alone";
    GetAppContainer().LeaveBusy();
    EXPECT_TRUE(SubAppMenuSelect(busy, TMenuSender::LeftMenuItem));
    EXPECT_FALSE(GetAppContainer().IsBusy());
}

TEST_F(ContainerMenuSelectTest, DisabledNavigationRunsNothingAndReleasesTheLatch) {
    WriteContainerInstallation();
    LoadContainer();
    harrowport::SetContainerNavigationEnabled(false);
    auto run = Props(0, 1, "VZ", "funccode=VZ-RUN;");
    SubAppMenuSelect(run, TMenuSender::LeftMenuItem);
    EXPECT_EQ(FakeCount(3), 0);
    EXPECT_FALSE(GetAppContainer().IsBusy());
    harrowport::SetContainerNavigationEnabled(true);
    SubAppMenuSelect(run, TMenuSender::LeftMenuItem);
    EXPECT_EQ(FakeCount(3), 1);
}

TEST_F(ContainerMenuSelectTest, WhetherTheEntryStaysSelected) {
    WriteContainerInstallation();
    LoadContainer();
    const struct {
        const char* params;
        bool selected;
    } cases[] = {
        {"funccode=VZ-RUN;", true},
        {"funccode=VZ-RUN;CanSelect=0;", false},
        {"funccode=VZ-RUN;FailRun=1;", false},
        {"funccode=VZ-RUN;FailRun=1;CanSelect=1;", true},
        {"funccode=NO-SUCH;", false},
    };
    for (const auto& c : cases) {
        auto p = Props(0, 1, "VZ", c.params);
        EXPECT_EQ(SubAppMenuSelect(p, TMenuSender::LeftMenuItem), c.selected) << c.params;
    }
    // A view switch by "isshowview" shows the application's view.
    auto show = Props(0, 0, "VZ", "isshowview=1;");
    EXPECT_TRUE(SubAppMenuSelect(show, TMenuSender::ChannelItem));
    EXPECT_EQ(keys_, std::vector<std::string>{"VZ"});
}

TEST_F(ContainerMenuSelectTest, AViewSwitchTitlesTheMenuBarAndItsTabAndLabelsTheHomeTab) {
    WriteContainerInstallation();
    LoadContainer();
    std::vector<std::string> titles, captions, homes;
    int queueClears = 0, tabCloses = 0, reshows = 0;
    harrowport::TContainerHost host = harrowport::ContainerHost();
    host.reshowActiveTabForm = [&] { ++reshows; };
    host.setMenuBarTitle = [&](const std::string& t, int margin) { titles.push_back(t + "@" + std::to_string(margin)); };
    host.setFormTabCaption = [&](const std::string& key, const std::string& c) { captions.push_back(key + "=" + c); };
    host.setHomeCaption = [&](const std::string& c) { homes.push_back(c); };
    host.clearDelayMenuMsgs = [&] { ++queueClears; };
    host.closeAllFormTabs = [&] { ++tabCloses; };
    harrowport::SetContainerHost(host);
    const struct {
        TMenuSender sender;
        const char* entryTitle;
        const char* params;
        const char* title;    // empty: no title set
        const char* caption;  // empty: no tab caption set
        const char* home;
        int closes;
    } cases[] = {
        {TMenuSender::ChannelItem, "扣缴频道", "isshowview=1;MenuBarTitleLeftMargin=40;", "扣缴频道@40", "VZ=扣缴频道", "", 0},
        {TMenuSender::ChannelItem, "扣缴频道", "isshowview=1;MenuBarTitle=代扣代缴;", "代扣代缴@66", "VZ=代扣代缴", "", 0},
        {TMenuSender::None, "", "isshowview=1;Title=标题;HomeCaption=我的首页;", "标题@66", "", "我的首页", 0},
        {TMenuSender::None, "", "isshowview=1;MenuBarTitle=菜单;Title=标题;NeedActiveHomePage=1;", "菜单@66", "", "", 1},
        {TMenuSender::LeftMenuItem, "节点", "isshowview=1;", "", "", "", 0},
    };
    for (const auto& c : cases) {
        titles.clear(), captions.clear(), homes.clear();
        queueClears = tabCloses = reshows = 0;
        auto p = Props(0, 0, "VZ", c.params);
        if (c.sender != TMenuSender::None) p.EntryName = "CH-VZ", p.EntryTitle = c.entryTitle;
        EXPECT_TRUE(SubAppMenuSelect(p, c.sender)) << c.params;
        EXPECT_EQ(queueClears, 1) << c.params;
        EXPECT_EQ(titles, *c.title ? std::vector<std::string>{c.title} : std::vector<std::string>{}) << c.params;
        EXPECT_EQ(captions, *c.caption ? std::vector<std::string>{c.caption} : std::vector<std::string>{}) << c.params;
        EXPECT_EQ(homes, std::vector<std::string>{c.home}) << c.params;
        EXPECT_EQ(tabCloses, c.closes) << c.params;
        EXPECT_EQ(reshows, c.closes) << "the home page shows its data anew: " << c.params;
    }
    // A failed switch titles nothing.
    titles.clear(), homes.clear();
    auto failed = Props(0, 0, "QQ", "funccode=NO-SUCH;Title=标题;");
    EXPECT_FALSE(SubAppMenuSelect(failed, TMenuSender::None));
    EXPECT_TRUE(titles.empty());
    EXPECT_TRUE(homes.empty());
}

TEST_F(ContainerMenuSelectTest, ALeftMenuFunctionStaysSelectedOnlyWhenItsFormIsInFrontOrTheFormLetsTheClerkGo) {
    WriteContainerInstallation();
    LoadContainer();
    std::string active = "VZ-OTHER";
    harrowport::TContainerHost host = harrowport::ContainerHost();
    host.activeTabKey = [&] { return active; };
    host.tabCount = [] { return 2; };
    harrowport::SetContainerHost(host);
    // The function ran but another form stayed in front: the item is not selected.
    auto run = Props(0, 1, "VZ", "funccode=VZ-RUN;");
    EXPECT_FALSE(SubAppMenuSelect(run, TMenuSender::LeftMenuItem));
    EXPECT_EQ(FakeCount(3), 1);
    // The pop-up list item follows its own rule, and CanSelect decides over both.
    auto canSelect = Props(0, 1, "VZ", "funccode=VZ-RUN;CanSelect=1;");
    EXPECT_TRUE(SubAppMenuSelect(canSelect, TMenuSender::LeftMenuItem));
    active = "VZ-RUN";
    auto again = Props(0, 1, "VZ", "funccode=VZ-RUN;");
    EXPECT_TRUE(SubAppMenuSelect(again, TMenuSender::LeftMenuItem));
    EXPECT_EQ(leaveAsked_, 3) << "with one tab only, the main window is asked first";

    // The active form keeps the clerk on it: nothing runs.
    leaveAnswer_ = 999;
    const int ran = FakeCount(3);
    auto kept = Props(0, 1, "VZ", "funccode=VZ-RUN;");
    EXPECT_FALSE(SubAppMenuSelect(kept, TMenuSender::LeftMenuItem));
    EXPECT_EQ(FakeCount(3), ran);
    // A channel is no menu node: it is not asked.
    auto channel = Props(0, 1, "VZ", "funccode=VZ-RUN;");
    EXPECT_TRUE(SubAppMenuSelect(channel, TMenuSender::ChannelItem));
    EXPECT_EQ(FakeCount(3), ran + 1);
}

// While an entry runs the window takes no input, nor the channel bar for a
// channel's entry; on the way out both take it again, the client border is
// drawn anew, and a left-menu item that was refused gives the selection
// back to the item selected before.
TEST_F(ContainerMenuSelectTest, ARefusedLeftMenuItemGivesTheSelectionBackAndTheWindowTakesInputAgain) {
    WriteContainerInstallation();
    LoadContainer();
    std::vector<std::string> events;
    harrowport::TContainerHost host = harrowport::ContainerHost();
    host.setMainWindowEnabled = [&](bool on) { events.push_back(on ? "window on" : "window off"); };
    host.setChannelBarEnabled = [&](bool on) { events.push_back(on ? "channels on" : "channels off"); };
    host.applyClientBorder = [&] { events.push_back("border"); };
    host.clearChannelSelection = [&] { events.push_back("unselect"); };
    host.selectChannel = [&](const std::string& app, const std::string& id) {
        events.push_back("channel " + app + "|" + id);
    };
    harrowport::SetContainerHost(host);
    auto user = std::make_shared<FakeMenuItem>("用户管理", true, events);
    auto help = std::make_shared<FakeMenuItem>("帮助", true, events);
    auto group = std::make_shared<FakeMenuItem>("系统服务", false, events);
    auto item = [](const std::shared_ptr<FakeMenuItem>& it, const std::string& params) {
        auto p = Props(0, 1, "VZ", params);
        p.EntryName = it->ID();
        p.Item = it;
        return p;
    };
    const struct {
        std::shared_ptr<FakeMenuItem> item;
        TMenuSender sender;
        const char* params;
        bool selected;
        std::vector<std::string> events;
    } cases[] = {
        {user, TMenuSender::LeftMenuItem, "funccode=VZ-RUN;", true, {"window off", "border", "window on"}},
        // A group that only opens leaves the last selection alone.
        {group, TMenuSender::LeftMenuItem, "funccode=GNOFUNC;", true, {"window off", "border", "window on"}},
        {help, TMenuSender::LeftMenuItem, "funccode=NO-SUCH;", false,
         {"window off", "border", "window on", "select 用户管理"}},
        // Refused itself: the selection is its own already.
        {user, TMenuSender::LeftMenuItem, "funccode=VZ-RUN;FailRun=1;", false, {"window off", "border", "window on"}},
        {help, TMenuSender::ChannelItem, "funccode=VZ-RUN;", true,
         {"window off", "channels off", "border", "window on", "channels on"}},
        {help, TMenuSender::PopupListItem, "funccode=VZ-RUN;", true,
         {"window off", "channels off", "border", "window on", "channels on", "unselect"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item->ID() + " " + c.params);
        events.clear();
        auto p = item(c.item, c.params);
        EXPECT_EQ(SubAppMenuSelect(p, c.sender), c.selected);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(GetAppContainer().LastSelectedMenuItem, user);
    }
    // A bare set of properties shows its function's channel as chosen.
    events.clear();
    auto bare = Props(0, 1, "VZ", "funccode=VZ-RUN;");
    EXPECT_TRUE(SubAppMenuSelect(bare));
    EXPECT_EQ(events, (std::vector<std::string>{"window off", "border", "window on", "unselect", "channel VZ|VZ-RUN"}));
    // Refused while busy, the window was never taken.
    events.clear();
    ASSERT_TRUE(GetAppContainer().TryEnterBusy());
    auto busy = item(help, "funccode=VZ-RUN;");
    EXPECT_FALSE(SubAppMenuSelect(busy, TMenuSender::LeftMenuItem));
    EXPECT_TRUE(events.empty());
    GetAppContainer().LeaveBusy();
    GetAppContainer().LastSelectedMenuItem.reset();
}

// A channel's or menu item's view switch heads the menu with the item's
// icon; an item without one leaves the picture as it was.
TEST_F(ContainerMenuSelectTest, AViewSwitchHeadsTheMenuWithTheItemsIcon) {
    WriteContainerInstallation();
    LoadContainer();
    std::vector<QImage> pictures;
    harrowport::TContainerHost host = harrowport::ContainerHost();
    host.setMenuBarImage = [&](const QImage& picture) { pictures.push_back(picture); };
    harrowport::SetContainerHost(host);
    std::vector<std::string> log;
    auto channel = std::make_shared<FakeMenuItem>("CH-VZ", true, log);
    channel->icon_ = QImage(16, 16, QImage::Format_ARGB32);
    channel->icon_.fill(Qt::red);
    auto p = Props(0, 0, "VZ", "isshowview=1;");
    p.EntryName = "CH-VZ";
    p.Item = channel;
    EXPECT_TRUE(SubAppMenuSelect(p, TMenuSender::ChannelItem));
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0], channel->icon_);
    channel->icon_ = QImage();
    auto again = Props(0, 0, "VZ", "isshowview=1;");
    again.EntryName = "CH-VZ";
    again.Item = channel;
    EXPECT_TRUE(SubAppMenuSelect(again, TMenuSender::ChannelItem));
    EXPECT_EQ(pictures.size(), 1u);
}

TEST_F(ContainerMenuSelectTest, PageCloseSwitchAfterCaretIsApplied) {
    WriteContainerInstallation();
    LoadContainer();
    std::vector<bool> pageClose;
    harrowport::TContainerHost host = harrowport::ContainerHost();
    host.setPageCloseEnabled = [&](bool on) { pageClose.push_back(on); };
    harrowport::SetContainerHost(host);
    auto p = Props(0, 1, "VZ", portal::SetFuncParamsValue("", "funccode", "VZ-RUN^disablePageClose=1"));
    EXPECT_TRUE(SubAppMenuSelect(p, TMenuSender::LeftMenuItem));
    EXPECT_EQ(FakeCount(3), 1);
    EXPECT_EQ(pageClose, std::vector<bool>{false});
}

TEST_F(ContainerMenuSelectTest, WebPageUnderTheInstallationAndTrackEvent) {
    WriteContainerInstallation();
    LoadContainer();
    auto p = Props(2, 0, "", portal::SetFuncParamsValue("CanSelect=0;", "url", "%OrvixPath%Help/index.html"));
    EXPECT_FALSE(SubAppMenuSelect(p, TMenuSender::PopupListItem));
    ASSERT_EQ(webPages_.size(), 1u);
    EXPECT_EQ(webPages_[0], root_ + "Help/index.html||panel");
}

TEST_F(ContainerMenuSelectTest, WebPageEntryOpensInTheDefaultBrowserOrNeedsItsInternetExplorerVersion) {
    WriteContainerInstallation();
    LoadContainer();
    std::vector<std::string> external;
    int installedIE = 0;
    harrowport::TContainerHost host = harrowport::ContainerHost();
    host.openInDefaultBrowser = [&](const std::string& url) {
        external.push_back(url);
        return true;
    };
    host.ieMajorVersion = [&] { return installedIE; };
    harrowport::SetContainerHost(host);
    const std::string url = "url=http://example.test/a;";
    const struct {
        const char* params;
        int ie;
        bool inPanel;     // opened in the main window's page area
        bool inBrowser;   // opened in the default web browser
        bool tips;        // the entry's IEVerTips were shown
    } cases[] = {
        {"UseDefaultBrowser=1;openMode=IE;IEVer=11;IEVerTips=old;", 0, false, true, false},
        {"openMode=ie;IEVer=9;IEVerTips=old;", 8, false, false, true},
        {"openMode=IE;IEVer=9;IEVerTips=old;IEVerLowCanContinue=1;", 8, true, false, true},
        {"openMode=IE;IEVerTips=old;", 8, true, false, false},  // IEVer 8 by default
        {"openMode=IE;IEVerTips=old;", 7, false, false, true},
        {"openMode=IE;IEVer=x;IEVerTips=old;", 8, true, false, false},
        {"openMode=webkit;IEVer=11;IEVerTips=old;", 0, true, false, false},
    };
    for (const auto& c : cases) {
        webPages_.clear();
        external.clear();
        texts_.clear();
        installedIE = c.ie;
        auto p = Props(2, 0, "", url + c.params);
        SubAppMenuSelect(p, TMenuSender::LeftMenuItem);
        EXPECT_EQ(webPages_.size(), c.inPanel ? 1u : 0u) << c.params;
        EXPECT_EQ(external, c.inBrowser ? std::vector<std::string>{"http://example.test/a"} : std::vector<std::string>{})
            << c.params;
        EXPECT_EQ(texts_, c.tips ? std::vector<std::string>{"old"} : std::vector<std::string>{}) << c.params;
    }
}

TEST_F(ContainerMenuSelectTest, AGroupEntryOfTheMenuRunsNothing) {
    WriteContainerInstallation();
    LoadContainer();
    // The menu maker's group marker in the code: a folder, no function.
    auto group = Props(0, 1, "VZ", "funccode=G01NOFUNC;");
    EXPECT_TRUE(SubAppMenuSelect(group, TMenuSender::LeftMenuItem));
    EXPECT_EQ(FakeCount(0), 0) << "the application's view was not activated";
    EXPECT_EQ(LogText().find("未找到功能点[G01NOFUNC]"), std::string::npos) << LogText();
}

TEST_F(ContainerMenuSelectTest, SystemMenuCommandsGoToTheMainWindowAndOtherEntriesRunTheirFunction) {
    WriteContainerInstallation();
    LoadContainer();
    const struct {
        const char* hint;
        uint32_t message;
    } commands[] = {{"AppExit", 1305}, {"AppLogout", 1312}, {"AppChangeCompany", 1313}};
    for (const auto& c : commands) {
        messages_received_.clear();
        harrowport::DoAppMenuEvent(c.hint);
        winsys::PumpMessages();
        EXPECT_EQ(messages_received_, std::vector<uint32_t>{c.message}) << c.hint;
    }
    EXPECT_EQ(FakeCount(3), 0);
    messages_received_.clear();
    harrowport::DoAppMenuEvent("VZ-RUN");
    EXPECT_EQ(FakeCount(3), 1) << "any other entry runs its function";
    winsys::PumpMessages();
    EXPECT_TRUE(messages_received_.empty());
}

TEST_F(ContainerMenuSelectTest, ExternalLoginReachesTheModuleLibrarysExport) {
    WriteContainerInstallation();
    LoadContainer();
    // Without a configuration the module library's login says no.
    EXPECT_FALSE(harrowport::Login3rdPartSys("X1", ""));
    // A web site opened in the portal's own browser logs in.
    dir_.write("AppModules/X1/AppComs/X13rdPartCfg.xml",
               "<?xml version=\"1.0\"?><root><sysinfo><apppartname>X1</apppartname><visittype>20</visittype>"
               "<webmode>1</webmode><loginsetting>0</loginsetting><entrypath>https://x1.test/</entrypath>"
               "</sysinfo></root>");
    EXPECT_TRUE(harrowport::Login3rdPartSys("X1", ""));
    EXPECT_EQ(LogText().find("[70017037]"), std::string::npos) << "the export was found";
    auto p = Props(1, 0, "X1", "");
    EXPECT_TRUE(SubAppMenuSelect(p, TMenuSender::ChannelItem)) << "the entry stays selected, as the menu expects";
}

}  // namespace

namespace {

TEST_F(ContainerMenuSelectTest, ExternalWebSystemCountsAsLoggedInOnlyOnceItsPageIsOpen) {
    WriteContainerInstallation();
    LoadContainer();
    std::vector<std::string> own;
    bool pageOpens = true;
    harrowport::TContainerHost host = harrowport::ContainerHost();
    host.openWebPage = [&](const std::string& url, const std::string&, std::string& params, bool) {
        webPages_.push_back(url + "|" + portal::GetFuncParamsValue(params, "MuliTab") + "|" +
                            portal::GetFuncParamsValue(params, "openMode") + "|" +
                            portal::GetFuncParamsValue(params, "modalCaption"));
        return pageOpens;
    };
    host.openWebProcess = [&](const std::string& url, bool useIE, const std::string& options) {
        own.push_back(url + "|" + (useIE ? "ie" : "other") + "|" + options);
        return pageOpens;
    };
    harrowport::SetContainerHost(host);
    const struct {
        int webmode;
        const char* entry;
        bool opens;
        bool result;
        const char* page;    // what the main window's page area received
        const char* window;  // what a browser window of its own received
    } cases[] = {
        {1, "https://x1.test/", true, true, "https://x1.test/|0|ie|网上系统", ""},
        {10, "https://x1.test/", true, true, "https://x1.test/|1|ie|网上系统", ""},
        {30, "https://x1.test/", true, true, "https://x1.test/|0|webkit|网上系统", ""},
        {20, "https://x1.test/", true, true, "", "https://x1.test/|ie|OpenMode=2;HideToolBar=1"},
        // A page that cannot be opened, or a web system with no address, is
        // a failed login, not a success.
        {1, "https://x1.test/", false, false, "https://x1.test/|0|ie|网上系统", ""},
        {20, "https://x1.test/", false, false, "", "https://x1.test/|ie|OpenMode=2;HideToolBar=1"},
        {1, "", true, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.webmode) + " " + c.entry + (c.opens ? " opens" : " fails"));
        dir_.write("AppModules/X1/AppComs/X13rdPartCfg.xml",
                   std::string("<?xml version=\"1.0\"?><root><sysinfo><apppartname>网上系统</apppartname>"
                               "<visittype>20</visittype><webmode>") +
                       std::to_string(c.webmode) + "</webmode><loginsetting>0</loginsetting><entrypath>" + c.entry +
                       "</entrypath></sysinfo></root>");
        webPages_.clear();
        own.clear();
        pageOpens = c.opens;
        EXPECT_EQ(harrowport::Login3rdPartSys("X1", ""), c.result);
        EXPECT_EQ(webPages_.empty() ? std::string() : webPages_.front(), c.page);
        EXPECT_EQ(own.empty() ? std::string() : own.front(), c.window);
    }
}

}  // namespace
