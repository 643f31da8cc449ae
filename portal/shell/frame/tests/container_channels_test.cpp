// The container on the banner's channels and the left menu: a channel/menu
// path is clicked entry by entry with its external parameter, a channel view
// is switched with its title and tab caption, the pause after a tree
// function keeps the window working and hands the agent its function after, the channel buttons follow the
// navigator after an installation, and the channel list comes as JSON.
#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/ciphers/cfg_file.h"
#include "portal/shell/frame/app_container.h"
#include "portal/shell/frame/container_navbar.h"
#include "portal/shell/frame/tests/container_fixture.h"

namespace {

using harrowport::GetAppContainer;
using harrowport::TContainerNavItem;

// An entry that records its clicks (with the parameters it had then).
class FakeNavItem : public TContainerNavItem {
public:
    FakeNavItem(std::string id, std::vector<std::string>* clicks, bool props = true)
        : id_(std::move(id)), clicks_(clicks), props_(props) {}
    std::string ID() const override { return id_; }
    std::string Caption() const override { return id_; }
    bool HasExecProps() const override { return props_; }
    std::string Params() const override { return params_; }
    void SetParams(const std::string& p) override { params_ = p; }
    bool Visible() const override { return visible_; }
    void SetVisible(bool v) override { visible_ = v; }
    void Click() override { clicks_->push_back(id_ + "[" + params_ + "]"); }
    int ChildCount() const override { return static_cast<int>(children.size()); }
    std::shared_ptr<TContainerNavItem> Child(int i) const override { return children[i]; }
    std::vector<std::shared_ptr<FakeNavItem>> children;
    std::string params_ = "own=1;";
    bool visible_ = true;

private:
    std::string id_;
    std::vector<std::string>* clicks_;
    bool props_;
};

const char kChannelNavigator[] =
    R"(<navigator AppBannerClass="TMyBanner"><channel_panel><default><visible>true</visible></default><buttons>)"
    R"(<node><id>CH1</id><displayname>扣缴</displayname><visible>true</visible><execprop><appcode>VZ</appcode>)"
    R"(<execmode>129</execmode><params><param><name>childViewID</name><value>c1</value></param>)"
    R"(<param><name>FuncCode</name><value>VZ-RUN</value></param></params></execprop></node>)"
    R"(<node><id>CH2</id><displayname>隐藏</displayname><visible>false</visible></node>)"
    R"(<node><id>CH3</id><displayname>不识</displayname><visible>true</visible><execprop><appcode>QQ</appcode>)"
    R"(</execprop></node>)"
    R"(</buttons></channel_panel></navigator>)";

class ContainerChannelsTest : public frametest::ContainerFixture {
protected:
    void SetUp() override {
        ContainerFixture::SetUp();
        harrowport::SetTreeFuncWaitMs(0);
        channels_ = {Item("CH1"), Item("ch1"), Item("CH9")};
        auto top = Item("a|M1");
        top->children = {Item("b|X"), Item("b|M2")};
        menu_ = {Item("M1"), top};
        harrowport::TContainerHost host = harrowport::ContainerHost();
        host.channelItems = [this] { return harrowport::TContainerNavItems(channels_.begin(), channels_.end()); };
        host.leftMenuItems = [this] { return harrowport::TContainerNavItems(menu_.begin(), menu_.end()); };
        host.sendAgentFunction = [this](const std::string& p) { agent_.push_back(p); };
        host.setMenuBarTitle = [this](const std::string& t, int margin) {
            title_ = t;
            margin_ = margin;
        };
        host.menuBarTitle = [this] { return title_; };
        host.setFormTabCaption = [this](const std::string& key, const std::string& caption) {
            captions_.push_back(key + "=" + caption);
        };
        host.channelParams = [](const std::string& app, const std::string&) {
            return app == "VZ" ? std::string("MenuTitle=扣缴申报;MenuBarTitleLeftMargin=40;") : std::string();
        };
        host.lockChannels = [this](bool locked) { locks_.push_back(locked); };
        host.refillChannels = [this] { ++refills_; };
        harrowport::SetContainerHost(host);
    }
    void TearDown() override {
        harrowport::SetTreeFuncWaitMs(2000);
        ContainerFixture::TearDown();
    }
    std::shared_ptr<FakeNavItem> Item(const std::string& id) { return std::make_shared<FakeNavItem>(id, &clicks_); }
    // The portal names an enciphered navigator; the module library reads it
    // from the installation's module folder.
    void WriteNavigator() {
        std::filesystem::create_directories(root_ + "Modules");
        std::filesystem::create_symlink(testkit::DistDir() + "/Modules/Keelhub.so", root_ + "Modules/Keelhub.so");
        std::string reason;
        ASSERT_TRUE(ciphers::FileEncrypt(root_ + "AppComs/Main/Nav.xml", kChannelNavigator, reason)) << reason;
    }

    std::vector<std::shared_ptr<FakeNavItem>> channels_, menu_;
    std::vector<std::string> clicks_, agent_, captions_;
    std::vector<bool> locks_;
    std::string title_;
    int margin_ = 0, refills_ = 0;
};

TEST_F(ContainerChannelsTest, MenuPathClicksChannelAndMenusWithTheirExternalParameter) {
    WriteContainerInstallation();
    LoadContainer();
    std::string params = "CH1=c;M1=m1;M2=m2;";
    EXPECT_EQ(GetAppContainer().RunDiffAppFuncByMenuPath("", "", params, "CH1|M1|M2"), 0);
    // The last channel of the ID wins; a menu matches by its ID's second
    // column; each click sees ExternalParam and NoCTRLBusy, then its own
    // parameters come back.
    EXPECT_EQ(clicks_, (std::vector<std::string>{"ch1[own=1;ExternalParam=c;NoCTRLBusy=1]",
                                                  "a|M1[own=1;ExternalParam=m1;NoCTRLBusy=1]",
                                                  "b|M2[own=1;ExternalParam=m2;NoCTRLBusy=1]"}));
    EXPECT_EQ(channels_[1]->params_, "own=1;");
    EXPECT_EQ(menu_[1]->children[1]->params_, "own=1;");
    EXPECT_TRUE(agent_.empty());
}

TEST_F(ContainerChannelsTest, MenuPathOutcomes) {
    WriteContainerInstallation();
    LoadContainer();
    const struct {
        const char* path;
        const char* params;
        int answer;
        size_t clicks, runs, agent;
    } cases[] = {
        {"", "", -1, 0, 0, 0},
        {"CH1|NOPE|M2", "", -1, 1, 0, 0},
        {"CH1|NOPE", "treefunccode=VZ-RUN;", 0, 1, 1, 0},
        {"NOCH|M1", "", -1, 1, 0, 0},
        {"CH1|M1", "AntId=77;", 0, 2, 0, 1},
        {"CH1|M1", "AntId=77;CanContinue=0;", 0, 2, 0, 0},
    };
    for (const auto& c : cases) {
        clicks_.clear();
        agent_.clear();
        winsys::GetExportAs<void (*)()>(fake_, "FakeReset")();
        std::string params = c.params;
        EXPECT_EQ(GetAppContainer().RunDiffAppFuncByMenuPath("", "", params, c.path), c.answer) << c.path << c.params;
        EXPECT_EQ(clicks_.size(), c.clicks) << c.path << c.params;
        EXPECT_EQ(FakeCount(3), static_cast<int>(c.runs)) << c.path << c.params;
        EXPECT_EQ(agent_.size(), c.agent) << c.path << c.params;
    }
}

TEST_F(ContainerChannelsTest, TheTreeFunctionsPauseLeavesTheWindowWorkingAndTheAgentFollowsAfterIt) {
    WriteContainerInstallation();
    LoadContainer();
    harrowport::SetTreeFuncWaitMs(300);
    std::vector<std::string> order;
    harrowport::TContainerHost host = harrowport::ContainerHost();
    host.sendAgentFunction = [&](const std::string& p) { order.push_back("agent:" + portal::GetFuncParamsValue(p, "AntId")); };
    harrowport::SetContainerHost(host);
    // A timer of the window that falls due while the pause runs.
    QTimer::singleShot(0, [&] { order.push_back("window"); });
    std::string params = "treefunccode=VZ-RUN;AntId=77;";
    EXPECT_EQ(GetAppContainer().RunDiffAppFuncByMenuPath("", "", params, "CH1|M1"), 0);
    EXPECT_EQ(FakeCount(3), 1);
    // The call does not sit out the pause: the agent has nothing yet.
    EXPECT_TRUE(order.empty());
    for (int i = 0; i < 400 && order.size() < 2; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 25);
        QThread::msleep(5);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"window", "agent:77"}));
}

TEST_F(ContainerChannelsTest, MenuPathWithoutBannerOrMenuFails) {
    WriteContainerInstallation();
    LoadContainer();
    harrowport::TContainerHost host = harrowport::ContainerHost();
    host.channelItems = nullptr;
    harrowport::SetContainerHost(host);
    std::string params;
    EXPECT_EQ(GetAppContainer().RunDiffAppFuncByMenuPath("", "", params, "CH1|M1"), -1);
    EXPECT_NE(LogText().find("主窗口未提供频道栏和左侧菜单"), std::string::npos);
}

TEST_F(ContainerChannelsTest, ChannelViewShowsTheViewAndTitlesMenuBarAndTab) {
    WriteContainerInstallation();
    LoadContainer();
    std::string params = "isshowview=1;";
    ASSERT_EQ(GetAppContainer().SwitchChannelView("VZ", params), 0) << LogText();
    EXPECT_EQ(keys_, std::vector<std::string>{"VZ"});
    EXPECT_EQ(title_, "扣缴申报");
    EXPECT_EQ(margin_, 40);
    EXPECT_EQ(captions_, std::vector<std::string>{"VZ=扣缴申报"});

    params = "isshowview=1;MenuCaption=我的标题;";
    ASSERT_EQ(GetAppContainer().SwitchChannelView("VZ", params), 0);
    EXPECT_EQ(title_, "我的标题");
    EXPECT_EQ(margin_, -1);

    params = "funccode=NO-SUCH;";
    EXPECT_EQ(GetAppContainer().SwitchChannelView("VZ", params), -1);
    params = "isshowview=1;";
    EXPECT_EQ(GetAppContainer().SwitchChannelView("QQ", params), -1) << "no such application";
}

TEST_F(ContainerChannelsTest, NavigatorGivesBannerClassChannelJsonAndButtonVisibility) {
    WriteContainerInstallation("V3.10.0", "V3.9.0", {}, "<NAVBARCONFIG>Nav.xml</NAVBARCONFIG>");
    LoadContainer();
    WriteNavigator();
    EXPECT_EQ(harrowport::GetAppBannerClass(), "TMyBanner");

    std::string json;
    ASSERT_TRUE(GetAppContainer().GetChannelJson(json));
    const auto list = nlohmann::json::parse(json);
    ASSERT_EQ(list.size(), 1u) << json;  // CH2 is hidden, CH3's application unknown
    EXPECT_EQ(list[0]["channelId"], "CH1");
    EXPECT_EQ(list[0]["displayName"], "扣缴");
    EXPECT_EQ(list[0]["childViewID"], "c1");
    EXPECT_EQ(list[0]["AppCode"], "VZ");
    EXPECT_EQ(list[0]["execmode"], "1");
    EXPECT_EQ(list[0]["FuncCode"], "VZ-RUN");

    channels_ = {Item("CH1"), Item("CH2"), Item("CH9")};
    for (auto& c : channels_) c->visible_ = !(c->ID() == "CH1");
    ASSERT_TRUE(GetAppContainer().FastRefreshAppNavBar());
    EXPECT_TRUE(channels_[0]->visible_);
    EXPECT_FALSE(channels_[1]->visible_);
    EXPECT_TRUE(channels_[2]->visible_) << "a button without navigator item keeps its state";
    EXPECT_EQ(locks_, (std::vector<bool>{true, false}));
    EXPECT_EQ(refills_, 1);
}

TEST_F(ContainerChannelsTest, WithoutNavigatorTheStandardBannerAndNoRefresh) {
    WriteContainerInstallation();
    LoadContainer();
    EXPECT_EQ(harrowport::GetAppBannerClass(), "TAppStandardBanner");
    std::string json = "x";
    EXPECT_FALSE(GetAppContainer().GetChannelJson(json));
    EXPECT_TRUE(json.empty());
    EXPECT_FALSE(GetAppContainer().FastRefreshAppNavBar());
    EXPECT_TRUE(locks_.empty());
}

}  // namespace
