// The desktop agent helper: the tool list becomes the agent's group XML with
// every value escaped, the caption markup, the groups by mode, the show
// decision (the assistant program's own style in frame A01), the start-up
// and frame looks, and clicks that run only configured functions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "contracts/values/func_params.h"
#include "platform/basalt/frame.h"
#include "platform/basalt/frame_version.h"
#include "platform/basalt/process_data.h"
#include "platform/orvixlib/orvix_funcs.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/orvixlib/orvix_state.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/keystore.h"
#include "platform/winsys/paths.h"
#include "portal/common/param_list.h"
#include "portal/shell/agent/agent_helper.h"

namespace {

using namespace harrowport::agent;

class FakeAgent : public TAbstractCorvaneAgent {
public:
    explicit FakeAgent(std::vector<std::string>* calls) : calls_(calls) {}
    void StartAppMonitor(int a, int b) override {
        calls_->push_back("monitor " + std::to_string(a) + " " + std::to_string(b));
    }
    void StopAppMonitor() override {}
    void HideCorvaneAgent() override {}
    int ExecAppRegFunc(int, int, const std::string& id, std::string&) override {
        calls_->push_back("exec " + id);
        return 0;
    }
    int ExecAppRegFuncByCode(int, int, const std::string& code, std::string&) override {
        calls_->push_back("bycode " + code);
        return 0;
    }
    void InitMonitor(void*, std::string& params, portal::agent::ItemClickFn, portal::agent::AgentDataFn,
                     portal::agent::ParamRequestFn, void*) override {
        calls_->push_back("init " + params);
    }
    void ClearFixedOptions(const std::string& id) override { calls_->push_back("clear " + id); }
    void AddFixedOptions(const std::string& id, const std::string& json) override {
        calls_->push_back("add " + id + " " + json);
    }
    void ShowCorvaneAgent(int mode) override { calls_->push_back("show " + std::to_string(mode)); }
    void RefreshCorvaneAgent() override {}
    void CloseCorvaneAgent() override { calls_->push_back("close"); }
    void ChangeCorvaneAgentStyle(const std::string& t, const std::string& v) override {
        calls_->push_back("style " + t + "=" + v);
    }

private:
    std::vector<std::string>* calls_;
};

TEST(AgentTools, ToolListValuesAreEscapedInTheGroupXml) {
    const std::string data = R"([{"ID":"01004-02-11","Caption":"税\"务<b>&","Hint":"提示'\"/><Evil/>",
        "Code":"A\"1","Params":"x=1;"}, 5, {"ID":"2","Caption":"二","Hint":"","Code":"B2"}])";
    const std::string xml = BuildToolsHelpXml(data, "qoxExtTools");
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.c_str())) << xml;
    const pugi::xml_node list = doc.child("OnlineHelps").child("ShowByID").child("Group").child("List");
    ASSERT_TRUE(list);
    ASSERT_EQ(std::distance(list.children().begin(), list.children().end()), 2);
    const pugi::xml_node first = list.first_child();
    EXPECT_STREQ(first.attribute("id").value(), "0");
    EXPECT_STREQ(first.attribute("Title").value(), "税\"务<b>&");
    EXPECT_STREQ(first.attribute("caption").value(), "提示'\"/><Evil/>");
    EXPECT_STREQ(first.attribute("funccode").value(), "01004-02-11");
    EXPECT_STREQ(first.attribute("funParams").value(), "x=1;AntCode=A\"1;AntTitle=税\"务<b>&");
    EXPECT_STREQ(first.next_sibling().attribute("id").value(), "2");
    for (const char* bad : {"", "[1]", "{\"a\":12345678}", "[1,2,3,4,5,6]"}) EXPECT_EQ(BuildToolsHelpXml(bad, "g"), "");
}

TEST(AgentCaption, ColorTagsAreRemovedFromThePlainText) {
    TStrParse p("a[color=255;URL=url=http://x|UseDefaultBrowser=0]b[/Color]c");
    EXPECT_EQ(p.PlainText(), "abc");
    ASSERT_EQ(p.Children().size(), 1u);
    EXPECT_EQ(p.Children()[0]->Color(), 255);
    TStrParse open("ab[COLOR=1]cd");
    EXPECT_EQ(open.PlainText(), "ab");
    EXPECT_EQ(open.Error(), "未找到结束标记，开始位置3");
}

class AgentHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        winsys::SetInstallRoot(dir_.str() + "/");
        helper_ = std::make_unique<TCorvaneAgentHelper>(std::make_unique<FakeAgent>(&calls_));
    }
    testkit::ScratchDir dir_;
    std::vector<std::string> calls_;
    std::unique_ptr<TCorvaneAgentHelper> helper_;
};

TEST_F(AgentHelperTest, GroupsByModeAndTheirOptions) {
    ASSERT_TRUE(helper_->ParseOnlineHelps(R"(<OnlineHelps><ShowByID>
        <!-- comment -->
        <G1 id="help" Mode="1"><List><I id="1" Title="申,报" caption="[COLOR=255]填,表[/COLOR]" funccode="02101-01-01" funParams="a=1|b=2"/></List></G1>
        <G2 id="tools" Mode="2"><List><I id="1" Title="工具" funccode="x"/></List></G2>
        <G3 id="empty"><List/></G3><G4><List><I id="1"/></List></G4></ShowByID></OnlineHelps>)"));
    ASSERT_EQ(helper_->Groups().size(), 2u);
    EXPECT_EQ(helper_->Groups()[0]->Items[0].FunParams, "a=1&b=2");
    EXPECT_EQ(BuildAgentOptions(*helper_->Groups()[0]),
              R"({"RegInfo":[{"ActType":"4","Code":"02101-01-01","Params":"a=1&b=2","Title":"申#44报,填#44表,"}]})");
    helper_->RemoveGroups(1);
    ASSERT_EQ(helper_->Groups().size(), 1u);  // the tool group of mode 2 stays
    EXPECT_EQ(helper_->Groups()[0]->ID, "tools");
    helper_->RemoveGroups(0);
    EXPECT_TRUE(helper_->Groups().empty());
}

TEST_F(AgentHelperTest, CustomSkinValueDecidesTheFloat) {
    winsys::IniFile ini(dir_.write("AppComs/Main/SysConfig.ini", "[MainView]\nShowHelpFloat=1\n[CustomSkin]\nShowHelpFloat=0\n"));
    EXPECT_FALSE(helper_->IsShowHelpFloat());
    helper_->LoadAgent(nullptr, "Path=x;");
    EXPECT_TRUE(calls_.empty());  // nothing loaded, nothing initialised
    ini.WriteString("CustomSkin", "ShowHelpFloat", "");
    EXPECT_TRUE(helper_->IsShowHelpFloat());
    helper_->LoadAgent(nullptr, "Path=x;");
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].rfind("init Path=x;stylecode=;", 0), 0u);
}

// At the program's end only a shown agent is closed.
TEST_F(AgentHelperTest, AtTheEndOnlyAShownAgentIsClosed) {
    helper_->CloseAgentIfShown();
    EXPECT_TRUE(calls_.empty()) << "no float, nothing closed";
    dir_.write("AppComs/Main/SysConfig.ini", "[MainView]\nShowHelpFloat=1\n");
    TCorvaneAgentHelper shown(std::make_unique<FakeAgent>(&calls_));
    shown.CloseAgentIfShown();
    EXPECT_EQ(calls_, std::vector<std::string>{"close"});
}

TEST_F(AgentHelperTest, AfterTheStartUpTheShownAgentWatchesAndShowsItself) {
    helper_->StartAfterStartup();
    EXPECT_TRUE(calls_.empty()) << "no float, nothing started";
    dir_.write("AppComs/Main/SysConfig.ini", "[MainView]\nShowHelpFloat=1\n");
    TCorvaneAgentHelper shown(std::make_unique<FakeAgent>(&calls_));
    shown.StartAfterStartup();
    EXPECT_EQ(calls_, (std::vector<std::string>{"monitor 0 1", "show 1"}));
}

TEST_F(AgentHelperTest, FrameA01TakesTheLookTheInstallationAnswers) {
    const struct {
        const char* config;
        const char* frame;
        const char* answer;
        std::vector<std::string> calls;
    } cases[] = {
        {"", "A01", "1", {"style Style=2"}},
        {"", "A01", "0", {"style Style=1"}},
        {"", "A01", "", {"style Style=1"}},
        {"", "A02", "1", {}},
        {"[MainView]\nStylecode=SG\n", "A01", "1", {}},
    };
    for (const auto& c : cases) {
        dir_.write("AppComs/Main/SysConfig.ini", c.config);
        calls_.clear();
        TCorvaneAgentHelper helper(std::make_unique<FakeAgent>(&calls_));
        helper.ApplyFrameStyle(c.frame, [&] { return std::string(c.answer); });
        EXPECT_EQ(calls_, c.calls) << c.frame << " " << c.answer << " " << c.config;
    }
}

TEST_F(AgentHelperTest, AnInstalledAssistantProgramShowsTheFloatInItsOwnStyleInFrameA01) {
    ::setenv("CORVANE_REGISTRY_DIR", dir_.file("registry").c_str(), 1);
    const std::string oldFrame = orvix::GetRealFrameCode();
    const int oldVer = basalt::GetFrameInnerVer();
    orvix::SetRealFrameCode("A01");
    basalt::SetFrameInnerVer(1);
    const char* key = "Software\\Corvane\\vmbo2.0";
    winsys::keystore::WriteString(winsys::Hive::CurrentUser, key, "InstalledPath", dir_.str() + "/vmbo");
    winsys::keystore::WriteString(winsys::Hive::CurrentUser, key, "FileName", "assistant");
    const struct {
        bool installed;
        const char* config;
        const char* style;
        bool shown;
    } cases[] = {
        {false, "", "", false},
        {true, "", "zs", true},
        {true, "[MainView]\nStylecode=sg\n", "sg", false},
    };
    for (const auto& c : cases) {
        if (c.installed) dir_.write("vmbo/assistant", "");
        dir_.write("AppComs/Main/SysConfig.ini", c.config);
        basalt::GetMainFrameDataVO()->delParameter("AgentStylecode");
        TCorvaneAgentHelper helper(std::make_unique<FakeAgent>(&calls_));
        EXPECT_EQ(helper.IsShowHelpFloat(), c.shown) << c.config;
        EXPECT_EQ(helper.GetAgentStylecode(), c.style) << c.config;
        EXPECT_EQ(basalt::GetMainFrameDataVO()->getStringParameter("AgentStylecode", ""),
                  std::string(c.shown ? "zs" : ""));
    }
    basalt::GetMainFrameDataVO()->delParameter("AgentStylecode");
    orvix::SetRealFrameCode(oldFrame);
    basalt::SetFrameInnerVer(oldVer);
    ::unsetenv("CORVANE_REGISTRY_DIR");
}

// Keeps what the use records send.
class RecordingEnvUpdate : public orvix::IOrvixEnvUpdate {
public:
    int DataCollection(const std::string&, const std::string&, const std::string& params,
                       const std::string&) override {
        sent.push_back(params);
        return 0;
    }
    std::vector<std::string> sent;
};

// The "kzxx" of the agent's use record in what was sent.
std::string SentExtension(const std::string& params) {
    const nlohmann::json doc = nlohmann::json::parse(portal::GetParamListValue(params, "gatherData"));
    for (const auto& e : doc["body"]["params"]["param"])
        if (e["key"] == "Rdcj_TyczCj")
            return nlohmann::json::parse(e["value"].get<std::string>())["gxcj-tycz"]["kzxx"].get<std::string>();
    return {};
}

TEST_F(AgentHelperTest, AClickNamesTheActiveFunctionTabInItsUseRecord) {
    auto env = std::make_shared<RecordingEnvUpdate>();
    orvix::SetOrvixEnvUpdateObject(env);
    bool onTab = true;
    helper_->ActiveTab = [&](std::string& app, std::string& func, std::string& name) {
        if (!onTab) return false;
        app = "02";
        func = "02103-01-01";
        name = "收入填报";
        return true;
    };
    std::string params = "RDCJ_KZXX=x%3D1%3B;Title=申报;";
    helper_->OnAgentItemClick(0, "", params);
    onTab = false;
    helper_->OnAgentItemClick(0, "", params);
    orvix::SetOrvixEnvUpdateObject(nullptr);
    ASSERT_EQ(env->sent.size(), 2u);
    const std::string onTabText = SentExtension(env->sent[0]);
    for (const char* part : {"AppCode=02;", "FunCode=02103-01-01;", "TabName=收入填报;", "EnterType=dtAnt"})
        EXPECT_NE(onTabText.find(part), std::string::npos) << part << " in " << onTabText;
    EXPECT_EQ(SentExtension(env->sent[1]).find("AppCode"), std::string::npos) << "the home tab names no function";
}

TEST_F(AgentHelperTest, ClicksRunOnlyConfiguredFunctions) {
    std::vector<std::string> ran;
    basalt::FunctionRunner runner;
    runner.execute = [&](void*, const std::string& code, char*, size_t) {
        ran.push_back(code);
        return true;
    };
    basalt::SetFunctionRunner(runner);
    orvix::RegisterFuncNode("02101-01-01", true);
    std::string params = "Title=申报;";
    EXPECT_EQ(helper_->OnAgentItemClick(0, "02101-01-01", params), 0);
    EXPECT_EQ(helper_->OnAgentItemClick(0, "09999-99-99", params), 0);
    std::string big(6000, 'x');
    EXPECT_EQ(TCorvaneAgentHelper::ExecAppRegFunc(0, "02101-01-01", big), 0);  // too long for its buffer: not run
    EXPECT_EQ(ran, std::vector<std::string>{"02101-01-01"});
    EXPECT_NE(params.find("AntCall=1;"), std::string::npos);
    basalt::SetFunctionRunner({});
    orvix::ClearFuncNodes();
}

TEST_F(AgentHelperTest, ToolListReachesTheToolsHandlerAndIsKeptForTheGuide) {
    std::string got = "unset";
    helper_->ToolsHandler = [&](const std::string& xml) { got = xml; };
    std::string params = "AntCode=Q7;";
    helper_->OnAgentData(0, "not a list", params);
    EXPECT_EQ(got, "");
    const std::string list = R"([{"ID":"1","Caption":"c","Code":"Q7","GuideInfo":{"ID":"s1"}}])";
    helper_->OnAgentData(0, list, params);
    EXPECT_NE(got.find("<Item id=\"0\""), std::string::npos);
    EXPECT_EQ(helper_->ToolList(), list);
    EXPECT_EQ(helper_->AgentParams(), "AntCode=Q7;IsAgent=1");
}

}  // namespace
