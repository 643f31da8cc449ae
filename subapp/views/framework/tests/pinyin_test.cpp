// Pinyin initials, combinations and the search list's filter.
#include <gtest/gtest.h>

#include "platform/winsys/text.h"
#include "subapp/views/framework/pinyin.h"

using namespace viewfw;

namespace {
std::string Gbk(const char* utf8) { return winsys::Utf8ToGbk(utf8); }
std::string Initials(const char* utf8, bool firstOnly = false) {
    const std::string g = Gbk(utf8);
    return GetPinyinInitials(static_cast<unsigned char>(g[0]), static_cast<unsigned char>(g[1]), firstOnly);
}
}  // namespace

TEST(PinyinInitials, TellingRowsOfTheTable) {
    struct Case {
        const char* ch;
        const char* all;
    };
    const Case cases[] = {{"啊", "a"}, {"阿", "ae"}, {"长", "cz"}, {"单", "dcs"}, {"乐", "ly"},
                          {"行", "xh"}, {"中", "z"},  {"国", "g"},  {"银", "y"},   {"工", "g"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ch);
        EXPECT_EQ(Initials(c.ch), c.all);
        EXPECT_EQ(Initials(c.ch, true), std::string(1, c.all[0]));
    }
}

TEST(PinyinInitials, EveryRegionAndCharactersWithoutAnEntry) {
    // One character of each GBK region with a reading.
    EXPECT_EQ(Initials("亍", true), "c");    // D8A1, second level of GB 2312
    EXPECT_EQ(Initials("丂", true), "k");    // 8140, low trail bytes below lead 0xA1
    EXPECT_EQ(Initials("燉", true), "d");    // 9FF5, high trail bytes below lead 0xA1
    EXPECT_EQ(Initials("纮", true), "h");    // C080, low trail bytes from lead 0xB0, past the gap at 0x7F
    // Symbols and full-width forms come back as their two bytes.
    for (const char* s : {"，", "Ａ", "①"}) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Initials(s), Gbk(s));
    }
    EXPECT_EQ(GetPinyinInitials(0xB0, 0x7F, false), std::string("\xB0\x7F"));   // excluded trail byte
}

TEST(PinyinCombos, EveryCombinationLetterByLetter) {
    EXPECT_EQ(GetPinyinCombos(Gbk("中国银行")), "zgyx,zgyh");
    EXPECT_EQ(GetPinyinCombos(Gbk("a中")), "az");
    EXPECT_EQ(GetPinyinCombos(Gbk("a b")), "\"a b\"");
    EXPECT_EQ(GetPinyinCombos(""), "");
    // Three characters of two readings each: eight combinations.
    const std::string eight = GetPinyinCombos(Gbk("行乐长"));
    EXPECT_EQ(std::count(eight.begin(), eight.end(), ','), 7);
    EXPECT_EQ(eight.substr(0, 3), "xlc");
    // A character without an entry gives its two bytes as two alternatives.
    const std::string sym = Gbk("，");
    EXPECT_EQ(GetPinyinCombos(sym), std::string(1, sym[0]) + "," + std::string(1, sym[1]));
}

TEST(PinyinSearchList, FindsRowsByTextOrInitials) {
    TPinyinSearchList list;
    int a = 1, b = 2;
    ASSERT_TRUE(list.Add("中国银行", &a));
    ASSERT_TRUE(list.Add("中国工商银行", &b));
    EXPECT_FALSE(list.Add("   ", nullptr));
    EXPECT_EQ(list.Count(), 2u);
    struct Case {
        const char* query;
        std::vector<size_t> rows;
    };
    const Case cases[] = {
        {"zgyh", {0}}, {"ZGYX", {0}}, {"zggsyh", {1}}, {"银行", {0, 1}}, {"   ", {0, 1}},
        {"", {0, 1}},  {"gsy", {1}},  {"zgyhx", {}},   {"国银", {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(list.Filter(c.query), c.rows);
    }
    EXPECT_EQ(list.Data(1), &b);
}

TEST(PinyinSearchList, LatinTextMatchesIgnoringCase) {
    TPinyinSearchList list;
    list.Add("ABC", nullptr);
    list.Add("abc", nullptr);
    list.Add("xyz", nullptr);
    EXPECT_EQ(list.Filter("abc"), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(list.Filter("ABC"), (std::vector<size_t>{0, 1}));
}

TEST(PinyinSearchList, LongNamesOfManyReadingsMatchWithoutExpanding) {
    // 40 characters of two readings each would be 2^40 combinations.
    std::string name;
    for (int i = 0; i < 40; ++i) name += "行";
    TPinyinSearchList list;
    list.Add(name, nullptr);
    EXPECT_EQ(list.Filter("xhxhhx"), (std::vector<size_t>{0}));
    EXPECT_TRUE(list.Filter("xz").empty());
}

TEST(PinyinMatch, AgreesWithASearchOverTheCombinations) {
    for (const char* text : {"中国银行", "行乐长单", "a行b"}) {
        const std::string gbk = Gbk(text);
        const std::string combos = UpperAscii(GetPinyinCombos(gbk));
        const auto alts = PinyinAlternatives(gbk);
        for (const char* q : {"X", "XL", "LC", "HY", "ZGYH", "GYX", "CD", "AXB", "AHB", "AB", "DCS"}) {
            SCOPED_TRACE(std::string(text) + " " + q);
            EXPECT_EQ(MatchPinyinAlternatives(alts, q), combos.find(q) != std::string::npos);
        }
    }
}

TEST(PinyinSearchList, TextNeverMatchesAcrossTwoCharacters) {
    // In GBK, 中国 is D6 D0 B9 FA and 泄 is D0 B9: a byte search would find 泄 in 中国.
    TPinyinSearchList list;
    list.Add("中国", nullptr);
    EXPECT_TRUE(list.Filter("泄").empty());
    EXPECT_EQ(list.Filter("国").size(), 1u);
}
