// The menu tree of a switched-in view: entering a business system or
// switching to a child view builds the view's tree (menu positions for the
// main view, the channel's menus file for a child view) and hands it to the
// left menu with the container's handlers; the banner follows the child
// view; a failed switch leaves the left menu as it was; a menu node takes in
// a sub-application's menu when it is first chosen.
#include <filesystem>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/sub_app_menus.h"
#include "platform/orvixlib/orvix_services.h"
#include "contracts/values/func_params.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_menu_select.h"
#include "portal/shell/frame/mainframe_env_update.h"
#include "portal/shell/frame/mainframe_form.h"
#include "portal/shell/frame/tests/container_fixture.h"
#include "portal/shell/nav/nav_menu_model.h"
#include "portal/shell/notice/bulletin_form.h"

namespace {

using harrowport::GetAppContainer;
using harrowport::TAppMenuNode;
using harrowport::TContainerExecProps;
using harrowport::TMenuSender;

// "caption:ID=name;ID=name[child...]" of a tree, children in order.
std::string MenuViewTree(TAppMenuNode* node) {
    std::string text;
    for (int i = 0; i < node->GetChildCount(); ++i) {
        TAppMenuNode* c = node->GetChild(i);
        text += (i ? ";" : "") + c->GetID() + "=" + c->GetDisplayName();
        if (c->GetChildCount() > 0) text += "[" + MenuViewTree(c) + "]";
    }
    return text;
}

TAppMenuNode* MenuViewFind(TAppMenuNode* node, const std::string& id) {
    for (int i = 0; i < node->GetChildCount(); ++i) {
        if (node->GetChild(i)->GetID() == id) return node->GetChild(i);
        if (TAppMenuNode* found = MenuViewFind(node->GetChild(i), id)) return found;
    }
    return nullptr;
}

// The execution properties a left-menu item built from the node carries.
TContainerExecProps MenuViewProps(TAppMenuNode* node) {
    TContainerExecProps p;
    p.AppType = node->ExecPropModel()->GetAppType();
    p.AppCode = node->ExecPropModel()->GetAppCode();
    p.ExecMode = node->ExecPropModel()->GetExecMode();
    p.Params = node->ExecPropModel()->GetParams();
    return p;
}

std::string MenuViewNode(const std::string& id, const std::string& parent, const std::string& funcCode) {
    return "<node><id>" + id + "</id><parentid>" + parent + "</parentid><displayname>名" + id +
           "</displayname><execprop><eventtype>1</eventtype><apptype>0</apptype><appcode>VZ</appcode>"
           "<execmode>1</execmode><params><param><name>funccode</name><value>" + funcCode +
           "</value></param></params></execprop></node>";
}

class ContainerMenuViewTest : public frametest::ContainerFixture {
protected:
    struct Load {
        std::string folder;
        TAppMenuNode* root = nullptr;
        harrowport::TContainerMenuSelect onSelect;
        harrowport::TContainerMenuClick onClick;
        std::string tree;
    };

    void SetUp() override {
        ContainerFixture::SetUp();
        harrowport::TContainerHost host = harrowport::ContainerHost();
        host.loadLeftMenu = [this](const std::string& folder, TAppMenuNode* root, harrowport::TContainerMenuSelect s,
                                   harrowport::TContainerMenuClick c) {
            events_.push_back(std::string("load") + (harrowport::IsMainCloseEnabled() ? "" : "(no close)"));
            loads_.push_back({folder, root, std::move(s), std::move(c), root ? MenuViewTree(root) : ""});
            return true;
        };
        host.dropLeftMenuRoot = [this](TAppMenuNode* root) { dropped_.push_back(root); };
        host.clearDelayMenuMsgs = [this] { events_.push_back("clear"); };
        host.setDelayMenuVisible = [this](const std::string&) { events_.push_back("delay"); };
        host.clearChannelSelection = [this] { events_.push_back("unselect"); };
        host.selectChannel = [this](const std::string& app, const std::string& id) {
            events_.push_back("select " + app + "|" + id);
        };
        host.setToolBarsVisible = [this](bool menu, bool tools) {
            events_.push_back("bars " + std::to_string(menu) + std::to_string(tools));
        };
        host.setMainCaption = [this](const std::string& text) { captions_.push_back(text); };
        host.hideWebPageArea = [this] { events_.push_back("hide web"); };
        // Closing the business tabs closes the views' forms.
        host.closeAllFormTabs = [this] {
            while (tabs_.count() > 0) tabs_.widget(0)->setParent(nullptr), tabs_.removeTab(0);
            keys_.clear();
        };
        harrowport::SetContainerHost(host);
        harrowport::SetMainCloseEnabled(true);
    }
    void TearDown() override {
        harrowport::SetMainCloseEnabled(true);
        ContainerFixture::TearDown();
    }

    // "VZ" with menu positions for its main view and three channels: "c1"
    // with its menus file, "c2" whose show names the channel to select, "c3"
    // whose init export is missing.
    void WriteMenuInstallation() {
        WriteContainerInstallation();
        // The view-model library is the installation's module library.
        std::filesystem::create_directories(dir_.file("Modules"));
        std::filesystem::create_symlink(testkit::DistDir() + "/Modules/Keelhub.so", dir_.file("Modules/Keelhub.so"));
        Enciphered("AppComs/Main/Vadiz.app",
                   frametest::AppFile(
                       "VZ", "<SUBAPPNAME>扣缴</SUBAPPNAME><PRODUCTCODE>PVZ</PRODUCTCODE><VERSION>1.2</VERSION>"
                             "<ROOTPATH>AppModules\\VADIZ\\</ROOTPATH><ENABLE>1</ENABLE><VISIBLE>1</VISIBLE>"
                             "<FRAMELOWVERSION>V3.9.0</FRAMELOWVERSION><FUNCONFIG>Funcs\\VzFunc.fnc</FUNCONFIG>"
                             "<FUNCONFIGTYPE>Funcs\\VzType.fnc</FUNCONFIGTYPE><MENUCONFIG>Menus\\VzMenu.mnu</MENUCONFIG>"
                             "<MAINVIEW><MODULECODE>VZ01</MODULECODE><MENUBARVISBLE>1</MENUBARVISBLE><CHILDVIEWCONFIG>Views\\channels.xml"
                             "</CHILDVIEWCONFIG></MAINVIEW>"
                             "<MODULES><MODULE><MODULECODE>VZ01</MODULECODE><DLL_NAME>" FAKE_VIEW_MODULE
                             "</DLL_NAME></MODULE></MODULES>"));
        Enciphered("AppModules/VADIZ/Menus/VzMenu.mnu",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\"?><MENUS>"
                   "<POSTTION><CODE>VZ-RUN</CODE><DISPLAYNAME>运行</DISPLAYNAME><PARENT>0</PARENT></POSTTION>"
                   "<POSTTION><CODE>GNOFUNC</CODE><DISPLAYNAME>分组</DISPLAYNAME><PARENT>0</PARENT></POSTTION>"
                   "<POSTTION><CODE>VZ-VIEW</CODE><PARENT>GNOFUNC</PARENT></POSTTION></MENUS>");
        Enciphered("AppModules/VADIZ/Views/channels.xml",
                   "<channels>"
                   "<channel><id>c1</id><view_module>VZ01</view_module><display_type>WIN</display_type>"
                   "<exportname_init>InitSubApp</exportname_init>"
                   "<menucfg>Views/menus_c1.xml</menucfg></channel>"
                   "<channel><id>c2</id><view_module>VZ01</view_module><display_type>WIN</display_type>"
                   "<exportname_init>InitSubApp</exportname_init>"
                   "<exportname_show>FakeShowDefNav</exportname_show><menucfg>Views/menus_c1.xml</menucfg></channel>"
                   "<channel><id>c3</id><view_module>VZ01</view_module><display_type>WIN</display_type>"
                   "<exportname_init>NoSuchInit</exportname_init><menucfg>Views/menus_c1.xml</menucfg></channel>"
                   "</channels>");
        Enciphered("AppModules/VADIZ/Views/menus_c1.xml",
                   "<m><default><visible>true</visible></default><menus>" + MenuViewNode("n1", "", "VZ-RUN") +
                       MenuViewNode("n2", "", "VZ-VIEW") + MenuViewNode("n21", "n2", "VZ-RUN") + "</menus></m>");
    }

    std::vector<Load> loads_;
    std::vector<TAppMenuNode*> dropped_;
    std::vector<std::string> events_, captions_;
};

TEST_F(ContainerMenuViewTest, EnteringABusinessSystemHandsItsMenuTreeAndHandlersToTheLeftMenu) {
    WriteMenuInstallation();
    LoadContainer();
    harrowport::SetMainCloseEnabled(true);
    bool entered = false;
    GetAppContainer().EnterBusinessSystem("VZ", entered, false);
    ASSERT_TRUE(entered);
    ASSERT_EQ(loads_.size(), 1u);
    harrowport::TSubAppView* view = GetAppContainer().GetSubAppView("VZ");
    EXPECT_EQ(loads_[0].root, view->MenuRoot());
    EXPECT_EQ(loads_[0].folder, basalt::GetSubAppPath("VZ"));
    EXPECT_EQ(loads_[0].tree, "VZ-RUN=运行;GNOFUNC=分组[VZ-VIEW=显示VZ-VIEW]");
    EXPECT_EQ(view->MenuRoot()->GetDisplayName(), "扣缴");
    // The queued visibility rules are dropped first and replayed once the new
    // menu stands; the window may not close meanwhile.
    EXPECT_EQ(events_, (std::vector<std::string>{"clear", "bars 11", "hide web", "load(no close)", "delay"}));
    EXPECT_TRUE(harrowport::IsMainCloseEnabled());
    ASSERT_FALSE(GetAppContainer().AppTitle().empty());
    EXPECT_EQ(captions_, std::vector<std::string>{GetAppContainer().AppTitle()});

    // An entry of that menu runs its function through the menu selection;
    // the click runs it too.
    TContainerExecProps run = MenuViewProps(MenuViewFind(loads_[0].root, "VZ-RUN"));
    EXPECT_TRUE(loads_[0].onSelect(run, TMenuSender::LeftMenuItem));
    EXPECT_EQ(FakeCount(3), 1);
    loads_[0].onClick(run, TMenuSender::LeftMenuItem);
    EXPECT_EQ(FakeCount(3), 2);
    EXPECT_FALSE(GetAppContainer().IsBusy());

    const struct {
        const char* code;
        const char* path;
    } paths[] = {{"VZ-RUN", " >> 运行=VZ-RUN"}, {"VZ-VIEW", " >> 分组=GNOFUNC >> 显示VZ-VIEW=VZ-VIEW"}, {"NOPE", ""}};
    for (const auto& p : paths) EXPECT_EQ(view->GetMenuPathText(p.code), p.path) << p.code;
}

TEST_F(ContainerMenuViewTest, AnApplicationsMenuCodesReachItsServicesWithoutItsGroups) {
    WriteMenuInstallation();
    LoadContainer();
    // What the platform manager of the application's services answers.
    EXPECT_EQ(basalt::GetSubAppMenuCodes("vz"), (std::vector<std::string>{"VZ-RUN", "VZ-VIEW"}));
    EXPECT_TRUE(basalt::GetSubAppMenuCodes("W1").empty());
}

namespace {
struct ProductStarts : orvix::IOrvixEnvUpdate {
    std::vector<std::string> started;
    int DataCollection(const std::string&, const std::string&, const std::string&, const std::string&) override {
        return 0;
    }
    int ProductStart(const std::string&, const std::string&, const std::string& params) override {
        started.push_back(portal::GetFuncParamsValue(params, "subAppCode"));
        return 0;
    }
};
}  // namespace

// A business system that becomes the current one opens its product's usage
// record for the environment updater (after the base application's).
TEST_F(ContainerMenuViewTest, ABusinessSystemThatBecomesCurrentOpensItsProductsUsageRecord) {
    WriteMenuInstallation();
    LoadContainer();
    auto env = std::make_shared<ProductStarts>();
    orvix::SetOrvixEnvUpdateObject(env);
    harrowport::SetEnvUpdatePause([](int) {});
    harrowport::ResetBaseUsageFlag();
    ASSERT_TRUE(GetAppContainer().CanEnterSubApp("VZ"));
    std::string error;
    ASSERT_TRUE(GetAppContainer().LoadSubAppSystem("VZ", error, false)) << error;
    EXPECT_EQ(env->started, (std::vector<std::string>{"01", "VZ"}));
    EXPECT_EQ(harrowport::OpenUsageRecords().size(), 2u);
    harrowport::EndAllUsage();
    harrowport::ResetBaseUsageFlag();
    orvix::SetOrvixEnvUpdateObject(nullptr);
}

TEST_F(ContainerMenuViewTest, TheStartUpsDirectLoadOfTheDefaultApplicationFillsTheLeftMenuToo) {
    WriteMenuInstallation();
    LoadContainer();
    ASSERT_TRUE(GetAppContainer().CanEnterSubApp("VZ"));
    std::string error;
    ASSERT_TRUE(GetAppContainer().LoadSubAppSystem("VZ", error, false)) << error;
    ASSERT_EQ(loads_.size(), 1u);
    EXPECT_EQ(loads_[0].root, GetAppContainer().GetSubAppView("VZ")->MenuRoot());
    EXPECT_EQ(loads_[0].tree, "VZ-RUN=运行;GNOFUNC=分组[VZ-VIEW=显示VZ-VIEW]");
}

TEST_F(ContainerMenuViewTest, SwitchingToAChildViewLoadsItsChannelsMenusAndSelectsItsChannel) {
    WriteMenuInstallation();
    LoadContainer();
    const struct {
        const char* child;
        const char* selected;
    } cases[] = {{"c1", "select VZ|c1"}, {"c2", "select VZ|VZ-RUN"}};
    for (const auto& c : cases) {
        events_.clear();
        loads_.clear();
        std::string params;
        bool switched = false;
        ASSERT_TRUE(GetAppContainer().SwitchChildView("VZ", c.child, params, switched)) << c.child;
        EXPECT_TRUE(switched);
        ASSERT_EQ(loads_.size(), 1u) << c.child;
        EXPECT_EQ(loads_[0].root, GetAppContainer().FindSubAppView("VZ", c.child)->MenuRoot());
        EXPECT_EQ(loads_[0].folder, basalt::GetSubAppPath("VZ"));
        EXPECT_EQ(loads_[0].tree, "n1=名n1;n2=名n2[n21=名n21]") << c.child;
        EXPECT_EQ(events_, (std::vector<std::string>{"clear", "bars 11", "unselect", c.selected, "hide web", "load",
                                                     "delay"}))
            << c.child;
        // A selection of that menu runs the item's function.
        const int before = FakeCount(3);
        TContainerExecProps run = MenuViewProps(MenuViewFind(loads_[0].root, "n21"));
        EXPECT_TRUE(loads_[0].onSelect(run, TMenuSender::LeftMenuItem));
        EXPECT_EQ(FakeCount(3), before + 1) << c.child;
    }
}

// With business tabs open, leaving the current application or child view
// asks the clerk first (message 101028), a "no" keeping everything as it
// was; the agency edition closes the tabs without asking.
TEST_F(ContainerMenuViewTest, TheCloseQuestionOfASwitchIsAskedExceptInTheAgencyEdition) {
    WriteMenuInstallation();
    LoadContainer();
    std::string params, error;
    bool switched = false;
    ASSERT_TRUE(GetAppContainer().SwitchChildView("VZ", "c1", params, switched));
    int asked = 0, closes = 0;
    basalt::MessagePresenter presenter;
    presenter.inforMsg = [&](int msgNo, const std::string&, const std::string&, int) {
        if (msgNo == 101028) ++asked;
        return 7;  // no
    };
    presenter.owner = this;  // taken back with the fixture's
    basalt::SetMessagePresenter(presenter);
    harrowport::TContainerHost host = harrowport::ContainerHost();
    host.tabCount = [] { return 2; };  // a form that stays open
    host.closeAllFormTabs = [&] { ++closes; };
    harrowport::SetContainerHost(host);
    struct Back {
        ~Back() { basalt::SetgbAgencyVerExist(false); }
    } back;
    basalt::SetCurSubAppCode("VZ");
    for (const bool agency : {false, true}) {
        basalt::SetgbAgencyVerExist(agency);
        asked = closes = 0;
        EXPECT_FALSE(GetAppContainer().PrepareViewSwitch("VZ", "c2", true));
        EXPECT_FALSE(GetAppContainer().LoadSubAppSystem("VZ", error, true));
        EXPECT_EQ(asked, agency ? 0 : 2) << "agency " << agency;
        EXPECT_EQ(closes, agency ? 2 : 0) << "agency " << agency;
    }
    basalt::SetMessagePresenter({[](int, const std::string&, const std::string&, int) { return 6; }, nullptr, this});
}

// An entry of the portal's menu that includes a sub-application's menu
// ("include_appmenu") takes in the menu of the application's main view or
// of its child view below itself the first time it is chosen, one level
// down, and marks itself loaded; a child view without entity or module
// refuses the entry and takes in nothing.
TEST_F(ContainerMenuViewTest, AMenuNodeTakesInTheSubApplicationsMenuOnce) {
    WriteMenuInstallation();
    LoadContainer();
    const struct {
        const char* params;
        bool selected;
        const char* tree;
    } cases[] = {
        {"include_appmenu=1;isshowview=1;", true, "VZ-RUN=运行;GNOFUNC=分组[VZ-VIEW=显示VZ-VIEW]"},
        {"include_appmenu=1;childViewID=c1;NeedShowChannelView=0;", true, "n1=名n1;n2=名n2[n21=名n21]"},
        {"include_appmenu=1;childViewID=c9;NeedShowChannelView=0;", false, ""},
        // Without the switch, or with the menu loaded already, nothing comes in.
        {"isshowview=1;", true, ""},
        {"include_appmenu=1;isshowview=1;loadSubApp=0;", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params);
        TAppMenuNode root;
        TAppMenuNode* entry = root.AddChild();
        entry->SetID("ENTRY");
        entry->SetLevel(1);
        entry->ExecPropModel()->SetAppCode("VZ");
        entry->ExecPropModel()->SetParams(c.params);
        events_.clear();
        TContainerExecProps p = MenuViewProps(entry);
        p.Node = entry;
        EXPECT_EQ(harrowport::SubAppMenuSelect(p, TMenuSender::LeftMenuItem), c.selected);
        EXPECT_EQ(MenuViewTree(entry), c.tree);
        if (!*c.tree) continue;
        EXPECT_EQ(entry->GetChild(0)->Level(), 2);
        EXPECT_EQ(entry->GetChild(0)->GetParentID(), "ENTRY");
        EXPECT_EQ(portal::GetFuncParamsValue(p.Params, "loadSubApp"), "0");
        EXPECT_EQ(portal::GetFuncParamsValue(entry->ExecPropModel()->GetParams(), "loadSubApp"), "0");
        EXPECT_NE(std::find(events_.begin(), events_.end(), "delay"), events_.end());
        // Chosen again, the node keeps what it took in.
        TContainerExecProps again = MenuViewProps(entry);
        again.Node = entry;
        EXPECT_TRUE(harrowport::SubAppMenuSelect(again, TMenuSender::LeftMenuItem));
        EXPECT_EQ(MenuViewTree(entry), c.tree);
    }
}

// A child view's window show is told which child view it shows; a main
// view's is not. Without a main window the views' host form, which the
// activation shows, stays hidden rather than open as a window of its own.
TEST_F(ContainerMenuViewTest, AChildViewsShowIsToldWhichChildViewItShows) {
    WriteMenuInstallation();
    LoadContainer();
    const struct {
        const char* child;
        const char* given;  // the parameter string the show gets
        const char* told;
    } cases[] = {{"", "", ""}, {"c1", "", "c1"}, {"c1", "childViewID=c2;", "c2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.child + std::string(" ") + c.given);
        harrowport::TSubAppView* view = GetAppContainer().CreateSubAppView("VZ", c.child);
        ASSERT_NE(view, nullptr);
        view->FormOpen = false;
        std::string params = c.given;
        ASSERT_TRUE(view->CallDisplayView(params));
        EXPECT_EQ(portal::GetFuncParamsValue(params, "childViewID"), c.told);
    }
    std::string params;
    bool switched = false;
    ASSERT_TRUE(GetAppContainer().SwitchChildView("VZ", "c2", params, switched));
    ASSERT_TRUE(switched);
    QWidget* form = harrowport::FindWidgetOfHandle(harrowport::GetFrmViewHandle());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isHidden());
    EXPECT_EQ(form->parentWidget(), nullptr);
}

// A switch that breaks off names the application current then by its name
// in message 101029, as the log shows it.
TEST_F(ContainerMenuViewTest, ABrokenOffSwitchNamesTheCurrentApplicationInItsMessage) {
    WriteMenuInstallation();
    LoadContainer();
    harrowport::TContainerHost host = harrowport::ContainerHost();
    host.selectChannel = [](const std::string&, const std::string&) { throw std::runtime_error("频道按钮不可用"); };
    harrowport::SetContainerHost(host);
    std::string params;
    bool switched = false;
    EXPECT_FALSE(GetAppContainer().SwitchChildView("VZ", "c2", params, switched));
    EXPECT_FALSE(switched);
    const std::string log = LogText();
    EXPECT_NE(log.find("SwitchChildView Err:[101029] 70017028 扣缴"), std::string::npos) << log;
    EXPECT_NE(log.find("原因：频道按钮不可用"), std::string::npos);
}

// Entering a business system that breaks off half way shows message 101029
// with the application's name and the reason, and leaves no application
// current; the window may close again.
TEST_F(ContainerMenuViewTest, ABrokenOffEntryTellsWhyAndLeavesThePreviousApplicationCurrent) {
    WriteMenuInstallation();
    LoadContainer();
    harrowport::TContainerHost host = harrowport::ContainerHost();
    host.hideWebPageArea = [] { throw std::runtime_error("网页区域不可用"); };
    harrowport::SetContainerHost(host);
    basalt::SetCurSubAppCode("");
    bool entered = true;
    GetAppContainer().EnterBusinessSystem("VZ", entered, false);
    EXPECT_FALSE(entered);
    ASSERT_EQ(texts_.size(), 1u);
    EXPECT_EQ(texts_[0].rfind("[101029] 70017028 扣缴\r\n原因：网页区域不可用", 0), 0u) << texts_[0];
    std::string cur;
    basalt::GetCurSubAppCode(cur);
    EXPECT_EQ(cur, "");
    EXPECT_TRUE(harrowport::IsMainCloseEnabled());
}

TEST_F(ContainerMenuViewTest, AFailedSwitchLeavesTheLeftMenuOnThePreviousTree) {
    WriteMenuInstallation();
    LoadContainer();
    bool entered = false;
    GetAppContainer().EnterBusinessSystem("VZ", entered, false);
    ASSERT_TRUE(entered);
    ASSERT_EQ(loads_.size(), 1u);
    TAppMenuNode* root = loads_[0].root;
    const std::string tree = loads_[0].tree;
    for (const char* child : {"c3", "no-such-view"}) {
        std::string params;
        bool switched = true;
        EXPECT_FALSE(GetAppContainer().SwitchChildView("VZ", child, params, switched)) << child;
        EXPECT_FALSE(switched);
    }
    GetAppContainer().EnterBusinessSystem("ZZ", entered, false);
    EXPECT_FALSE(entered);
    EXPECT_EQ(loads_.size(), 1u) << "no other tree was handed over";
    EXPECT_EQ(MenuViewTree(root), tree) << "the shown tree was not rebuilt";
    EXPECT_TRUE(harrowport::IsMainCloseEnabled()) << "a failed entry gives the close back";
}

// The notice form docked over the window's edge makes way for the entered
// application; a floating one stays where the clerk put it.
TEST_F(ContainerMenuViewTest, EnteringABusinessSystemHidesADockedNoticeFormOnly) {
    WriteMenuInstallation();
    LoadContainer();
    harrowport::Tfrm_bulletin* notice = harrowport::GetBulletinForm();
    for (const uint8_t mode : {harrowport::Tfrm_bulletin::kModeFloating, harrowport::Tfrm_bulletin::kModeDocked}) {
        SCOPED_TRACE(static_cast<int>(mode));
        notice->SetDockMode(mode);
        notice->show();
        bool entered = false;
        GetAppContainer().EnterBusinessSystem("VZ", entered, false);
        ASSERT_TRUE(entered);
        EXPECT_EQ(notice->isVisible(), mode == harrowport::Tfrm_bulletin::kModeFloating);
    }
    harrowport::FreeBulletinForm();
}

// A function run before leaves no current function code behind for the
// system entered or the channel switched to: their forms take none.
TEST_F(ContainerMenuViewTest, EnteringASystemOrSwitchingAChannelLeavesNoFunctionCurrent) {
    WriteMenuInstallation();
    LoadContainer();
    basalt::SetCurFuncCode("VZ-RUN");
    bool entered = false;
    GetAppContainer().EnterBusinessSystem("VZ", entered, false);
    ASSERT_TRUE(entered);
    EXPECT_EQ(basalt::GetCurFuncCode(), "");
    basalt::SetCurFuncCode("VZ-RUN");
    std::string params;
    bool switched = false;
    ASSERT_TRUE(GetAppContainer().SwitchChildView("VZ", "c1", params, switched));
    EXPECT_EQ(basalt::GetCurFuncCode(), "");
}

TEST_F(ContainerMenuViewTest, FreedViewsTakeTheirTreesFromTheLeftMenu) {
    WriteMenuInstallation();
    LoadContainer();
    bool entered = false;
    GetAppContainer().EnterBusinessSystem("VZ", entered, false);
    ASSERT_TRUE(entered);
    std::string params;
    bool switched = false;
    ASSERT_TRUE(GetAppContainer().SwitchChildView("VZ", "c1", params, switched));
    ASSERT_EQ(loads_.size(), 2u);
    GetAppContainer().FreeSubAppViewHash();
    EXPECT_NE(std::find(dropped_.begin(), dropped_.end(), loads_[0].root), dropped_.end());
    EXPECT_NE(std::find(dropped_.begin(), dropped_.end(), loads_[1].root), dropped_.end());
}

}  // namespace
