// The shell's parameter-list routines, version normalisation and byte cut.
#include "portal/common/param_list.h"

#include <gtest/gtest.h>

namespace portal {
namespace {

struct Case3 {
    const char* a;
    const char* b;
    const char* expected;
};

TEST(GetParamListValue, ReadsTheFirstItemOfTheName) {
    const Case3 cases[] = {
        {"a=1;b=2", "B", "2"},
        {"  a=x&eq%y  ", "a", "x=y"},
        {"a=1;b=2", "c", ""},
        {"a;b=2", "a", ""},      // a bare item
        {"a=;b=2", "a", ""},     // an empty value
        {"a=;b=2;a=3", "a", ""},  // the first item counts even when empty
        {"a=1;a=2", "a", "1"},
        {"", "a", ""},
        {"ab=1;b=2", "b", "2"},  // names match whole
        {"x= v ;", "x", " v "},
        {"a&eq%b=1", "a=b", "1"},
        {"a&lim%b=2", "a;b", "2"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetParamListValue(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

struct SetCase {
    const char* list;
    const char* name;
    const char* value;
    const char* expected;
};

TEST(SetParamListValue, ReplacesInPlaceOrAppends) {
    const SetCase cases[] = {
        {"", "k", "x=y", "k=x&eq%y"},
        {"a=1;b=2", "B", "3", "a=1;B=3"},
        {"a=1;b=2;", "b", "3", "a=1;b=3"},
        {"a=1;", "c", "3", "a=1;;c=3"},
        {"a;b=2", "a", "x", "a=x;b=2"},
        {" a=1 ", "", "x", "a=1"},
        {"a=1;b=2;c=3", "b", "", "a=1;b=;c=3"},
        {"ab;a", "a", "1", "ab;a=1"},      // "ab" is not a bare "a"
        {"x;a;b", "A", "1", "x;A=1;b"},
        {"a=1", "k", "v;w", "a=1;k=v&lim%w"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetParamListValue(c.list, c.name, c.value), c.expected)
            << c.list << " / " << c.name << " / " << c.value;
}

TEST(SetParamListValue, NamesWithStructuralCharactersAreFoundAgain) {
    const char* names[] = {"a=b", "a;b", "=", ";", "a&b"};
    for (const char* n : names) {
        std::string list = SetParamListValue("x=1", n, "v");
        EXPECT_EQ(GetParamListValue(list, n), "v") << n;
        list = SetParamListValue(list, n, "w");
        EXPECT_EQ(GetParamListValue(list, n), "w") << n;
        EXPECT_EQ(GetParamListValue(list, "x"), "1") << n;
    }
}

TEST(GetParamListCount, CountsEmptyItems) {
    const std::pair<const char*, int> cases[] = {{"", 0}, {"   ", 0}, {"a=1", 1}, {"a=1;b=2;", 3}, {";", 2}};
    for (const auto& [list, n] : cases) EXPECT_EQ(GetParamListCount(list), n) << list;
}

TEST(GetParamListName, NamesTheItemAtTheIndex) {
    struct C {
        const char* list;
        int index;
        const char* expected;
    };
    const C cases[] = {
        {"a=1;b=2", 1, "b"}, {"x", 0, "x"},       {"a=1", 5, ""},  {"a=1", -1, ""},
        {"", 0, ""},         {"a=1;;c=3", 1, ""}, {"a=1;;c=3", 2, "c"}, {"a&eq%b=1", 0, "a=b"},
    };
    for (const auto& c : cases) EXPECT_EQ(GetParamListName(c.list, c.index), c.expected) << c.list << c.index;
}

TEST(PosText, FoldsAsciiLettersOnly) {
    EXPECT_EQ(PosText("B", "abcb", 1), 2);
    EXPECT_EQ(PosText("B", "abcb", 3), 4);
    EXPECT_EQ(PosText("B", "abcb", 5), 0);
    EXPECT_EQ(PosText("", "abc", 1), 0);
    EXPECT_EQ(PosText("a", "abc", 0), 0);
    EXPECT_EQ(PosText("文", "中文", 1), 4);
}

TEST(NormalizeVersionText, PadsThreeParts) {
    const std::pair<const char*, const char*> cases[] = {
        {"V1.2.3", "V01.2.003"},  {"v1.2.3", "V01.2.003"}, {"10.0.12", "V10.0.012"}, {"1.2", ""},
        {"1.2.1000", ""},         {"1.a.3", ""},           {"1.2.3.4", ""},          {"", ""},
        {"1..3", ""},             {"1.2.", ""},            {"1.-1.3", ""},           {"1.-2.3", "V01.-2.003"},
        {"123.45.6789", ""},      {"123.45.678", "V123.45.678"}, {"\"1\".2.3", "V01.2.003"},
        {"1 2 3", "V01.2.003"},   {" V1.2.3", ""},         {"VV1.2.3", ""},          {"1.02.3", "V01.2.003"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(NormalizeVersionText(in), out) << in;
}

TEST(LeftBytes, CutsByGbkBytesWithoutSplittingACharacter) {
    EXPECT_EQ(LeftBytes("abc", 5), "abc");
    EXPECT_EQ(LeftBytes("abcdef", 2), "ab");
    EXPECT_EQ(LeftBytes("abc", 0), "");
    EXPECT_EQ(LeftBytes("abc", -1), "");
    EXPECT_EQ(LeftBytes("中文字", 4), "中文");
    EXPECT_EQ(LeftBytes("中文字", 5), "中文");  // the third character needs two more bytes
    EXPECT_EQ(LeftBytes("a中", 2), "a");
}

}  // namespace
}  // namespace portal
