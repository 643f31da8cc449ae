// Text helpers: GBK conversion and cuts, case-insensitive comparison,
// splitting, trimming and number parsing.
#include <gtest/gtest.h>

#include "platform/winsys/text.h"

using namespace winsys;

TEST(Text, GbkRoundTrip) {
    std::string s = "代扣代缴 ABC 123";
    std::string g = Utf8ToGbk(s);
    EXPECT_EQ(g.size(), 4u * 2 + 8);
    EXPECT_EQ(GbkToUtf8(g), s);
}

TEST(Text, TruncatedGbkBecomesReplacementNotCrash) {
    std::string g = Utf8ToGbk("税");
    ASSERT_EQ(g.size(), 2u);
    std::string cut = g.substr(0, 1);
    EXPECT_EQ(GbkToUtf8("A" + cut), "A\xEF\xBF\xBD");
}

TEST(Text, CutNeverSplitsACharacter) {
    struct Case { const char* in; size_t n; const char* out; } cases[] = {
        {"税务局", 0, ""}, {"税务局", 1, ""}, {"税务局", 2, "税"}, {"税务局", 3, "税"},
        {"a税b", 2, "a"}, {"a税b", 3, "a税"}, {"abc", 5, "abc"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(CutToGbkBytes(c.in, c.n), c.out) << c.in << " " << c.n;
        EXPECT_EQ(CutGbkBytes(Utf8ToGbk(c.in), c.n), Utf8ToGbk(c.out)) << c.in << " " << c.n;
    }
}

// The byte count in GBK is counted directly for ASCII and the common
// ideographs; it must equal the converted text's length for every text,
// those with other characters, unmapped or broken ones included.
TEST(Text, GbkLengthIsTheConvertedLength) {
    const std::string texts[] = {"", "abc 123", "张三", "一", "\xE9\xBE\xA5" /* U+9FA5 */,
                                 "\xE9\xBE\xA6" /* U+9FA6 */, "\xE4\xB8\x80\xE4\xB8" /* cut */,
                                 "\xE4\xB7\xBF" /* U+4DFF */, "阿卜杜·买买提", "北京市—朝阳区", "€", "😀x", "\xFFa",
                                 "a\xE4\xB8", "Müller 张"};
    for (const auto& t : texts) EXPECT_EQ(GbkLength(t), Utf8ToGbk(t).size()) << t;
    EXPECT_EQ(GbkLength("代扣代缴 ABC"), 12u);
}

TEST(Text, CaseInsensitiveOnlyForAscii) {
    EXPECT_TRUE(SameText("ResultMsgStr", "RESULTMSGSTR"));
    EXPECT_FALSE(SameText("a", "ab"));
    EXPECT_EQ(FindText("xxABcd", "abC"), 2u);
    EXPECT_EQ(ReplaceAll("aXbxc", "x", "-", true), "a-b-c");
    EXPECT_EQ(ReplaceAll("aXbxc", "x", "-", false), "aXb-c");
}

TEST(Text, TrimAndNumbers) {
    EXPECT_EQ(Trim("\t a b \r\n"), "a b");
    EXPECT_EQ(StrToIntDef(" 42 ", 0), 42);
    EXPECT_EQ(StrToIntDef("4x", -1), -1);
    EXPECT_EQ(StrToIntDef("99999999999", -1), -1);
    EXPECT_EQ(Split("a;;b", ';').size(), 3u);
    EXPECT_EQ(Split("a;;b", ';', false).size(), 2u);
}
