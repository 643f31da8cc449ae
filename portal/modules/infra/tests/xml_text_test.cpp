// XML text helpers.
#include "portal/modules/infra/xml_text.h"

#include <gtest/gtest.h>

namespace portal {
namespace {

TEST(XmlText, NodeTextIsTrimmedAndMissingNodesAreEmpty) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<r><a>  value \n</a><b/></r>"));
    EXPECT_EQ(GetXmlNodeText(doc.child("r").child("a")), "value");
    EXPECT_EQ(GetXmlNodeText(doc.child("r").child("b")), "");
    EXPECT_EQ(GetXmlNodeText(doc.child("r").child("missing")), "");
}

TEST(XmlText, TagsAreBuiltAsTheyStand) {
    EXPECT_EQ(XmlOpenTag("a"), "<a>");
    EXPECT_EQ(XmlCloseTag("a"), "</a>");
    EXPECT_EQ(XmlElementText("a", "x<y"), "<a>x<y</a>");  // not escaped
}

}  // namespace
}  // namespace portal
