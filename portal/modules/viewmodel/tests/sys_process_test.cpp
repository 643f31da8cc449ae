// The start-up process model read from its XML: steps in order, values as
// child elements or attributes with their defaults, and the lookup of steps
// by ID.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "portal/modules/viewmodel/polymer_xml_utils.h"
#include "portal/modules/viewmodel/sys_process_impl.h"

namespace {

svc::Ref<keelhub::TSysProcess> Load(const std::string& xml, bool* ok = nullptr) {
    pugi::xml_document doc;
    keelhub::ParseXmlText(xml, doc);
    svc::Ref<keelhub::TSysProcess> p(new keelhub::TSysProcess);
    bool r = p->LoadFromXml(doc);
    if (ok) *ok = r;
    return p;
}

svc::Ref<portal::ISysProcNode> Node(const svc::Ref<keelhub::TSysProcess>& p, int i) {
    auto n = p->GetNode(i);
    EXPECT_TRUE(n) << i;
    return n;
}

}  // namespace

TEST(SysProcessModelTest, StepsKeepDocumentOrderWithTheirValuesAndDefaults) {
    bool ok = false;
    auto p = Load(R"(<?xml version="1.0" encoding="UTF-8"?>
<sysprcoess>
  <node><id>OrvixLogin</id><comment> 登录 </comment></node>
  <anyname>
    <id>Guide1</id><type>SubApp</type><visible>false</visible><enable>FALSE</enable>
    <procprop><excmode>single</excmode><funccode>57|Guide</funccode>
      <params>a=1;b=2;</params><waitforSingle>false</waitforSingle></procprop>
  </anyname>
  <node><id>OrvixMainForm</id><procprop><funccode>x</funccode></procprop></node>
</sysprcoess>)",
                  &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(p->GetCount(), 3);

    auto login = Node(p, 0);
    EXPECT_EQ(login->GetID(), "OrvixLogin");
    EXPECT_EQ(login->GetComment(), "登录");
    EXPECT_TRUE(login->GetVisible());
    EXPECT_TRUE(login->GetEnable());
    EXPECT_EQ(login->GetNodeType(), 0);

    auto guide = Node(p, 1);
    EXPECT_EQ(guide->GetNodeType(), 1);
    EXPECT_FALSE(guide->GetVisible());
    EXPECT_FALSE(guide->GetEnable());
    auto prop = guide->GetProcProp();
    ASSERT_TRUE(prop);
    EXPECT_EQ(prop->GetExcMode(), 1);
    EXPECT_EQ(prop->GetFuncCode(), "57|Guide");
    EXPECT_EQ(prop->GetParams(), "a=1;b=2;");
    EXPECT_FALSE(prop->GetWaitForSingle());

    // A procprop without waitforSingle runs the step (True); its mode is Always.
    auto main = Node(p, 2)->GetProcProp();
    EXPECT_EQ(main->GetExcMode(), 0);
    EXPECT_TRUE(main->GetWaitForSingle());
}

TEST(SysProcessModelTest, StepFieldsFollowTheirTextRules) {
    struct Case {
        const char* step;
        bool visible;
        uint8_t type;
        uint8_t excMode;
        bool wait;
    };
    const Case cases[] = {
        // Only "true" in any letter case is True.
        {"<visible>1</visible>", false, 0, 0, false},
        {"<visible>TRUE</visible>", true, 0, 0, false},
        {"<visible></visible>", false, 0, 0, false},
        {"<type>subapp</type>", true, 1, 0, false},
        {"<type>other</type>", true, 0, 0, false},
        {"<type>ORVIX</type>", true, 0, 0, false},
        // A step without procprop keeps the start values: Always, no wait flag.
        {"<procprop/>", true, 0, 0, true},
        {"<procprop><excmode>Once</excmode></procprop>", true, 0, 0, true},
        {"<procprop><excmode>SINGLE</excmode><waitforSingle>yes</waitforSingle></procprop>", true, 0, 1, false},
    };
    for (const auto& c : cases) {
        auto p = Load(std::string("<sysprcoess><n>") + c.step + "</n></sysprcoess>");
        auto n = Node(p, 0);
        EXPECT_EQ(n->GetVisible(), c.visible) << c.step;
        EXPECT_EQ(n->GetNodeType(), c.type) << c.step;
        EXPECT_EQ(n->GetProcProp()->GetExcMode(), c.excMode) << c.step;
        EXPECT_EQ(n->GetProcProp()->GetWaitForSingle(), c.wait) << c.step;
    }
    auto bare = Node(Load("<sysprcoess><n><id>x</id></n></sysprcoess>"), 0)->GetProcProp();
    EXPECT_EQ(bare->GetFuncCode(), "");
    EXPECT_EQ(bare->GetParams(), "");
}

TEST(SysProcessModelTest, FindNodeAnswersTheLastStepOfAnIdIgnoringCase) {
    auto p = Load("<sysprcoess><a><id>OrvixLogin</id></a><b><id>x</id></b><c><id>orvixlogin</id></c></sysprcoess>");
    svc::Ref<portal::ISysProcNode> found;
    EXPECT_EQ(p->FindNode("ORVIXLOGIN", found), 2);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetID(), "orvixlogin");

    svc::Ref<portal::ISysProcNode> untouched = p->GetNode(1);
    EXPECT_EQ(p->FindNode("OrvixGuide", untouched), -1);
    ASSERT_TRUE(untouched);
    EXPECT_EQ(untouched->GetID(), "x");

    EXPECT_FALSE(p->GetNode(-1));
    EXPECT_FALSE(p->GetNode(p->GetCount()));
}

TEST(SysProcessModelTest, RootIsMatchedWithCaseAndItsAbsenceGivesAnEmptyProcess) {
    bool ok = false;
    auto p = Load("<SysPrcoess><a><id>x</id></a></SysPrcoess>", &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p->GetCount(), 0);
}

// A definition gives its values as attributes of the step and of its
// procprop, or as child elements: both read alike. Where both are given, the
// child element counts.
TEST(SysProcessModelTest, StepValuesAreReadFromAttributesAsFromChildElements) {
    const char* forms[] = {
        R"(<sysprcoess><node id=" Guide1 " comment="向导" type="SubApp" visible="false" enable="FALSE">
             <procprop excmode="single" funccode="57|Guide" params="a=1;b=2;" waitforSingle="false"/>
           </node></sysprcoess>)",
        R"(<sysprcoess><node><id>Guide1</id><comment>向导</comment><type>SubApp</type><visible>false</visible>
             <enable>FALSE</enable><procprop><excmode>single</excmode><funccode>57|Guide</funccode>
             <params>a=1;b=2;</params><waitforSingle>false</waitforSingle></procprop>
           </node></sysprcoess>)",
        // Mixed: the child elements hold the values, the attributes differ.
        R"(<sysprcoess><node id="Other" type="Orvix" visible="true"><id>Guide1</id><comment>向导</comment>
             <type>SubApp</type><visible>false</visible><enable>false</enable>
             <procprop excmode="Always" funccode="x" waitforSingle="true"><excmode>Single</excmode>
               <funccode>57|Guide</funccode><params>a=1;b=2;</params><waitforSingle>false</waitforSingle></procprop>
           </node></sysprcoess>)",
    };
    for (const char* xml : forms) {
        bool ok = false;
        auto p = Load(xml, &ok);
        ASSERT_TRUE(ok) << xml;
        ASSERT_EQ(p->GetCount(), 1) << xml;
        auto n = Node(p, 0);
        EXPECT_EQ(n->GetID(), "Guide1") << xml;
        EXPECT_EQ(n->GetComment(), "向导") << xml;
        EXPECT_EQ(n->GetNodeType(), 1) << xml;
        EXPECT_FALSE(n->GetVisible()) << xml;
        EXPECT_FALSE(n->GetEnable()) << xml;
        auto prop = n->GetProcProp();
        EXPECT_EQ(prop->GetExcMode(), 1) << xml;
        EXPECT_EQ(prop->GetFuncCode(), "57|Guide") << xml;
        EXPECT_EQ(prop->GetParams(), "a=1;b=2;") << xml;
        EXPECT_FALSE(prop->GetWaitForSingle()) << xml;
    }
    // Attributes that are absent keep the defaults.
    auto bare = Node(Load(R"(<sysprcoess><node id="A"><procprop funccode="F"/></node></sysprcoess>)"), 0);
    EXPECT_TRUE(bare->GetVisible());
    EXPECT_TRUE(bare->GetEnable());
    EXPECT_EQ(bare->GetNodeType(), 0);
    EXPECT_EQ(bare->GetProcProp()->GetExcMode(), 0);
    EXPECT_TRUE(bare->GetProcProp()->GetWaitForSingle());
}

TEST(SysProcessModelTest, ReloadReplacesTheStepsAndStepsLiveWhileHeld) {
    auto p = Load("<sysprcoess><a><id>1</id></a><b><id>2</id></b></sysprcoess>");
    svc::Ref<portal::ISysProcNode> held = p->GetNode(0);
    pugi::xml_document doc;
    keelhub::ParseXmlText("<sysprcoess><c><id>3</id></c></sysprcoess>", doc);
    ASSERT_TRUE(p->LoadFromXml(doc));
    EXPECT_EQ(p->GetCount(), 1);
    EXPECT_EQ(p->GetNode(0)->GetID(), "3");
    EXPECT_EQ(held->GetID(), "1");  // freed only with its last reference
    EXPECT_FALSE(p->LoadFromXml(pugi::xml_node()));
    EXPECT_EQ(p->GetCount(), 0);
}
