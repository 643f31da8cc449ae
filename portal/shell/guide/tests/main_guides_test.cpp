// The main window's assistant guide: its steps written into the guide file
// with every value escaped, filtered by the last notice's code; the
// assistant's clicks recorded unless they are of kind 4.
#include <gtest/gtest.h>

#include <QApplication>
#include <pugixml.hpp>

#include "platform/basalt/config.h"
#include "platform/basalt/frame.h"
#include "platform/orvixlib/orvix_services.h"
#include "platform/winsys/ini_file.h"
#include "platform/testkit/scratch.h"
#include "portal/shell/guide/main_guides.h"
#include "portal/shell/guide/tests/guide_fixture.h"

namespace {

using namespace harrowport::guide;

const char* const kTemplate =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Guide ID=\"AntGuide\"><Forms><F ID=\"F1\"><HighLight/></F></Forms>"
    "<guidesteps></guidesteps></Guide>";

TEST(MainGuides, AssistantStepsAreEscapedInTheGuideFile) {
    const std::string data = R"([
        {"GuideInfo": {"ID": "s\"1", "ShowFlag": "1", "FindPath": "frmMain,btn<x>", "MenuPath": "a&b",
                       "ShowParams": "AntCode=A1", "FormID": "F1", "ContentTitle": "标题\"><Evil/>",
                       "Content": "先点</Content><Step ID=\"x\"/>再点"}},
        {"NoGuide": 1}, {"GuideInfo": "not an object"}, 7])";
    const std::string steps = BuildAntGuideSteps(data, "IsAgent=1");
    EXPECT_EQ(steps.rfind("\r\n<Step ID=\"s&quot;1\" ShowFlag=\"1\" FindPath=\"frmMain,btn&lt;x&gt;\" MenuPath=\"a&amp;b\" "
                          "ShowParams=\"AntCode=A1;IsAgent=1\" FormID=\"F1\"><Content  Title=",
                          0),
              0u)
        << steps;
    guidetest::GuideFolder folder;
    folder.Write("Guide/AntGuide_Template.xml", kTemplate);
    ASSERT_TRUE(WriteAntGuideFile(folder.root, steps));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((folder.root + "Guide/AntGuide.xml").c_str()));
    const pugi::xml_node list = doc.document_element().child("GuideSteps");
    ASSERT_TRUE(list);
    // One step only, holding the texts exactly as the assistant gave them.
    ASSERT_EQ(std::distance(list.children().begin(), list.children().end()), 1);
    const pugi::xml_node step = list.child("Step");
    EXPECT_STREQ(step.attribute("ID").value(), "s\"1");
    EXPECT_STREQ(step.child("Content").attribute("Title").value(), "标题\"><Evil/>");
    EXPECT_STREQ(step.child("Content").text().get(), "先点</Content><Step ID=\"x\"/>再点");
}

TEST(MainGuides, DataThatIsNoArrayGivesAnEmptyStepList) {
    guidetest::GuideFolder folder;
    folder.Write("Guide/AntGuide_Template.xml", kTemplate);
    for (const char* data : {"", "{\"GuideInfo\":{}}", "[1,2]", "[{\"GuideInfo\":[]}]"}) {
        EXPECT_EQ(BuildAntGuideSteps(data, ""), "") << data;
        ASSERT_TRUE(WriteAntGuideFile(folder.root, BuildAntGuideSteps(data, "")));
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((folder.root + "Guide/AntGuide.xml").c_str()));
        EXPECT_FALSE(doc.document_element().child("GuideSteps").first_child());
    }
}

TEST(MainGuides, OnlyStepsOfTheLastNoticeCodePass) {
    SetAntNotifyParams("AntCode=Q7;other=1;");
    EXPECT_TRUE(AntStepFilter("AntCode=Q7;"));
    EXPECT_FALSE(AntStepFilter("AntCode=q7;"));
    EXPECT_FALSE(AntStepFilter("x=1;"));
}

class RecordingEnv : public orvix::IOrvixEnvUpdate {
public:
    int DataCollection(const std::string&, const std::string&, const std::string& params,
                       const std::string&) override {
        records.push_back(params);
        return 0;
    }
    std::vector<std::string> records;
};

TEST(MainGuides, AssistantClicksAreRecordedUnlessKindFour) {
    auto env = std::make_shared<RecordingEnv>();
    orvix::SetOrvixEnvUpdateObject(env);
    EXPECT_TRUE(AgentClickCallBack(R"({"Code":"01004-01","Caption":"申报","ActionType":"1"})", "RDCJ_KZXX=a;", "zs"));
    EXPECT_FALSE(AgentClickCallBack(R"({"Code":"01004-01","Caption":"申报","ActionType":"4"})", "", "zs"));
    EXPECT_FALSE(AgentClickCallBack("not json", "", "zs"));
    EXPECT_EQ(env->records.size(), 1u);
    orvix::SetOrvixEnvUpdateObject(nullptr);
}

}  // namespace

namespace {

class CustomGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        basalt::SetSubAppPath("02", folder_.root);
        basalt::SetMicroPortalInfo(basalt::MicroPortalInfo{"07390100020000", "Mirova", "02"});
        window_.setObjectName("frmHome");
        window_.resize(640, 480);
        window_.show();
        folder_.Write("Guide/Home.xml", guidetest::GuideXml(
            "<Step ID='h1' FormID='F1' FindPath='frmHome'><Content Title='首页'>欢迎</Content></Step>"));
        // Outside the micro portal's folder.
        outside_.write("Evil.xml", guidetest::GuideXml("<Step ID='e' FormID='F1'><Content>x</Content></Step>"));
    }
    void TearDown() override {
        FreeMainGuides();
        basalt::SetMicroPortalInfo(std::nullopt);
    }
    void Configure(const std::string& func, const std::string& file) {
        winsys::IniFile(folder_.root + "SysConfig.ini").WriteString("CustomGuideFile", func, file);
    }
    guidetest::GuideFolder folder_;
    testkit::ScratchDir outside_;
    QWidget window_;
};

TEST_F(CustomGuideTest, FunctionInFrontShowsItsConfiguredGuideOnce) {
    Configure("02099-01-01", "Guide\\Home.xml");
    ShowCustomGuide(&window_, "02099-01-01");
    TFunNavigation* guide = GetFunctionGuide(&window_);
    ASSERT_TRUE(guide->IsRunning());
    EXPECT_EQ(guide->Title(), "首页");
    guide->RunAction("ACFinished");
    EXPECT_FALSE(guide->IsRunning());
    ShowCustomGuide(&window_, "02099-01-01");  // every step seen
    EXPECT_FALSE(guide->IsRunning());
}

TEST_F(CustomGuideTest, MissingOrOutsideFilesShowNothing) {
    struct Case {
        const char *func, *file;
    } cases[] = {{"02101-01-01", "Guide\\NoSuch.xml"},
                 {"02102-01-01", ""},
                 {"02103-01-01", "..\\..\\Evil.xml"}};
    for (const Case& c : cases) {
        Configure(c.func, c.file);
        ShowCustomGuide(&window_, c.func);
        EXPECT_FALSE(GetFunctionGuide(&window_)->IsRunning()) << c.func;
    }
    ShowCustomGuide(&window_, "09999-99-99");
    EXPECT_FALSE(GetFunctionGuide(&window_)->IsRunning());
}

}  // namespace
