// XML entities of hand-written XML: escaping with the apostrophe the reader
// expects, attributes that keep their line breaks, and unescaping in order.
#include <gtest/gtest.h>

#include "platform/winsys/xml_text.h"

using namespace winsys;

TEST(XmlText, EscapingTakesTheAmpersandFirstAndTheApostropheAsAsked) {
    struct Case {
        const char *in, *apostrophe, *out;
    } cases[] = {
        {"a&lt;b", "&apos;", "a&amp;lt;b"},
        {"a&b<c>\"d'", "&apos;", "a&amp;b&lt;c&gt;&quot;d&apos;"},
        {"<\"'>&", "&apos;", "&lt;&quot;&apos;&gt;&amp;"},
        {"税务<局>", "&apos;", "税务&lt;局&gt;"},
        {"it's", "&#39;", "it&#39;s"},
        {"it's \"x\"", "'", "it's &quot;x&quot;"},
        {"", "&apos;", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(XmlEscaped(c.in, c.apostrophe), c.out) << c.in;
}

TEST(XmlText, AnAttributeKeepsItsLineBreaksAndTabsAsReferences) {
    EXPECT_EQ(XmlAttrEscaped("a\r\nb\tc<'>"), "a&#13;&#10;b&#9;c&lt;&apos;&gt;");
    EXPECT_EQ(XmlAttrEscaped("it's", "&#39;"), "it&#39;s");
    EXPECT_EQ(XmlEscaped("a\r\nb\tc"), "a\r\nb\tc");
}

TEST(XmlText, UnescapingTakesTheAmpersandLastSoATwiceEscapedTextKeepsOneLevel) {
    EXPECT_EQ(XmlUnescaped("&lt;a&gt; &quot;b&quot; &apos;c&apos; &amp;"), "<a> \"b\" 'c' &");
    EXPECT_EQ(XmlUnescaped("&amp;lt;"), "&lt;");
    EXPECT_EQ(XmlUnescaped(XmlEscaped("税务<局>&'\"")), "税务<局>&'\"");
    EXPECT_EQ(XmlUnescaped("&#39;"), "&#39;");
}
