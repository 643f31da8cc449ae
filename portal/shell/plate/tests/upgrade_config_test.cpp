// The upgrade plate configuration document: typed reads and writes, lists
// that keep to their own element, elements created on reading, indented
// saving that keeps the template whole, GBK files, and load failures.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <stdexcept>

#include "platform/testkit/scratch.h"
#include "platform/winsys/text.h"
#include "portal/shell/plate/upgrade_config.h"

namespace {

using harrowport::LoadUpgradeConfig;
using harrowport::SaveUpgradeConfig;

const char kTwoDisplays[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<UpgradeConfig version=\"2\" extra=\"kept\">\n"
    "  <RectDefs>\n"
    "    <RectDef name=\"clickClose\" comment=\"close\"><Rect content=\"[1,2,3,4]\"/>"
    "<RectActions><RectAction type=\"click\" action=\"Close\" content=\"\"/></RectActions></RectDef>\n"
    "  </RectDefs>\n"
    "  <PlateDefs>\n"
    "    <PlateDef name=\"pageEnd\" alphaX=\"12\" alphaY=\"x\" content=\"Images\\end.png\"/>\n"
    "  </PlateDefs>\n"
    "  <Display name=\"DisplayMain\" width=\"800\" bkColor=\"#fff\"><Plates/></Display>\n"
    "  <Display name=\"DisplayOther\" width=\"600\"><Plates><Plate name=\"o1\" rects=\"a\"/></Plates></Display>\n"
    "  <Unknown keep=\"1\"/>\n"
    "</UpgradeConfig>\n";

class UpgradeConfigTest : public ::testing::Test {
protected:
    testkit::ScratchDir dir_;
};

TEST_F(UpgradeConfigTest, TwoDisplaysStayAndItemsGoIntoTheFirstOnly) {
    auto cfg = LoadUpgradeConfig(dir_.write("t.xml", kTwoDisplays));
    ASSERT_EQ(cfg->GetDisplay()->GetCount(), 2);
    auto plate = cfg->GetDisplay()->Get(0)->GetPlates()->Add();
    plate->SetName("page1");
    plate->SetRects("clickClose");
    const std::string out = dir_.file("o.xml");
    SaveUpgradeConfig(out, cfg);

    auto back = LoadUpgradeConfig(out);
    ASSERT_EQ(back->GetDisplay()->GetCount(), 2);
    EXPECT_EQ(back->GetDisplay()->Get(0)->GetName(), "DisplayMain");
    ASSERT_EQ(back->GetDisplay()->Get(0)->GetPlates()->GetCount(), 1);
    EXPECT_EQ(back->GetDisplay()->Get(0)->GetPlates()->Get(0)->GetName(), "page1");
    ASSERT_EQ(back->GetDisplay()->Get(1)->GetPlates()->GetCount(), 1);
    EXPECT_EQ(back->GetDisplay()->Get(1)->GetPlates()->Get(0)->GetName(), "o1");
}

TEST_F(UpgradeConfigTest, IntegerAttributesReadAsIntegersAndOthersAsText) {
    auto cfg = LoadUpgradeConfig(dir_.write("t.xml", kTwoDisplays));
    auto def = cfg->GetPlateDefs()->Get(0);
    EXPECT_EQ(def->GetAlphaX(), 12);
    EXPECT_THROW(def->GetAlphaY(), std::invalid_argument);  // "x"
    def->SetAlphaY(7);
    EXPECT_EQ(def->GetAlphaY(), 7);
    EXPECT_EQ(def->GetContent(), "Images\\end.png");
    EXPECT_EQ(cfg->GetDisplay()->Get(0)->GetWidth(), "800");
    EXPECT_EQ(cfg->GetDisplay()->Get(1)->GetBkColor(), "");  // absent attribute
    EXPECT_EQ(cfg->GetVersion(), "2");
    auto action = cfg->GetRectDefs()->Get(0)->GetRectActions()->Get(0);
    EXPECT_EQ(action->GetType(), "click");
    EXPECT_EQ(action->GetAction(), "Close");
    EXPECT_EQ(cfg->GetRectDefs()->Get(0)->GetRect()->GetContent(), "[1,2,3,4]");
}

TEST_F(UpgradeConfigTest, AppendedRectDefIsLastIndentedOnItsOwnLineAndTheTemplateKeepsItsPlaces) {
    auto cfg = LoadUpgradeConfig(dir_.write("t.xml", kTwoDisplays));
    auto def = cfg->GetRectDefs()->Add();
    def->SetName("clickGoPage1");
    def->GetRect()->SetContent("[343,451,343+15,451+15]");
    const std::string out = dir_.file("o.xml");
    SaveUpgradeConfig(out, cfg);
    const std::string text = testkit::ScratchDir::read(out);
    EXPECT_NE(text.find("\n    <RectDef name=\"clickGoPage1\">\n      <Rect content=\"[343,451,343+15,451+15]\" />"),
              std::string::npos)
        << text;

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    pugi::xml_node root = doc.child("UpgradeConfig");
    EXPECT_STREQ(root.attribute("extra").value(), "kept");
    std::vector<std::string> order;
    for (pugi::xml_node c : root.children()) order.push_back(c.name());
    EXPECT_EQ(order, (std::vector<std::string>{"RectDefs", "PlateDefs", "Display", "Display", "Unknown"}));
    std::vector<std::string> rects;
    for (pugi::xml_node c : root.child("RectDefs").children()) rects.push_back(c.attribute("name").value());
    EXPECT_EQ(rects, (std::vector<std::string>{"clickClose", "clickGoPage1"}));
}

TEST_F(UpgradeConfigTest, MissingElementsAreCreatedWhenRead) {
    auto cfg = LoadUpgradeConfig(dir_.write("t.xml", "<UpgradeConfig><Display name=\"DisplayMain\"/></UpgradeConfig>"));
    cfg->GetRectDefs()->Add()->SetName("r");
    cfg->GetPlateDefs()->Add()->SetName("p");
    cfg->GetDisplay()->Get(0)->GetPlates()->Add()->SetName("page1");
    const std::string out = dir_.file("o.xml");
    SaveUpgradeConfig(out, cfg);
    auto back = LoadUpgradeConfig(out);
    EXPECT_EQ(back->GetRectDefs()->Get(0)->GetName(), "r");
    EXPECT_EQ(back->GetPlateDefs()->Get(0)->GetName(), "p");
    EXPECT_EQ(back->GetDisplay()->Get(0)->GetPlates()->Get(0)->GetName(), "page1");
}

TEST_F(UpgradeConfigTest, ListsInsertDeleteRemoveAndClearTheirOwnItems) {
    auto cfg = LoadUpgradeConfig(dir_.write("t.xml", kTwoDisplays));
    auto plates = cfg->GetDisplay()->Get(1)->GetPlates();
    plates->Add()->SetName("o3");
    plates->Insert(1)->SetName("o2");
    plates->Insert(0)->SetName("o0");
    auto names = [&] {
        std::vector<std::string> v;
        for (int i = 0; i < plates->GetCount(); ++i) v.push_back(plates->Get(i)->GetName());
        return v;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"o0", "o1", "o2", "o3"}));
    plates->Delete(0);
    EXPECT_EQ(plates->Remove(plates->Get(1)), 1);
    EXPECT_EQ(plates->Remove(cfg->GetDisplay()->Get(0)->GetPlates()->Add()), -1);  // another list's item
    EXPECT_EQ(names(), (std::vector<std::string>{"o1", "o3"}));
    EXPECT_THROW(plates->Get(2), std::out_of_range);
    EXPECT_THROW(plates->Get(-1), std::out_of_range);
    EXPECT_THROW(plates->Insert(3), std::out_of_range);
    // A new display joins the others, before the element that follows them.
    cfg->GetDisplay()->Add()->SetName("DisplayThird");
    plates->Clear();
    EXPECT_EQ(plates->GetCount(), 0);
    SaveUpgradeConfig(dir_.file("o.xml"), cfg);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(dir_.file("o.xml").c_str()));
    EXPECT_STREQ(doc.child("UpgradeConfig").last_child().name(), "Unknown");
    EXPECT_STREQ(doc.child("UpgradeConfig").last_child().previous_sibling().attribute("name").value(),
                 "DisplayThird");
}

TEST_F(UpgradeConfigTest, GbkTemplateIsReadAndSavedAsGbk) {
    const std::string gbk = winsys::Utf8ToGbk(
        "<?xml version=\"1.0\" encoding=\"GB2312\"?>\n<UpgradeConfig><Display name=\"主窗口\"/></UpgradeConfig>\n");
    auto cfg = LoadUpgradeConfig(dir_.write("t.xml", gbk));
    EXPECT_EQ(cfg->GetDisplay()->Get(0)->GetName(), "主窗口");
    cfg->GetPlateDefs()->Add()->SetComment("第1页");
    SaveUpgradeConfig(dir_.file("o.xml"), cfg);
    const std::string saved = testkit::ScratchDir::read(dir_.file("o.xml"));
    EXPECT_NE(saved.find(winsys::Utf8ToGbk("第1页")), std::string::npos);
    EXPECT_NE(saved.find(winsys::Utf8ToGbk("主窗口")), std::string::npos);
    EXPECT_EQ(saved.find("第1页"), std::string::npos);  // not UTF-8
}

TEST_F(UpgradeConfigTest, UnreadableFilesFailWithTheReason) {
    struct Case {
        const char* name;
        const char* bytes;  // null: no file
    } cases[] = {
        {"missing.xml", nullptr},
        {"broken.xml", "<UpgradeConfig><Display></UpgradeConfig>"},
        {"other_root.xml", "<Config><Display/></Config>"},
        {"empty.xml", ""},
    };
    for (const Case& c : cases) {
        const std::string file = c.bytes ? dir_.write(c.name, c.bytes) : dir_.file(c.name);
        try {
            LoadUpgradeConfig(file);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
        }
    }
}

}  // namespace
