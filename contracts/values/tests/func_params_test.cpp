// Parameter strings: reading, setting and deleting keys, the escapes, the
// helpers beside them and the exported-call buffers.
#include "contracts/values/func_params.h"

#include <gtest/gtest.h>

#include <cstring>

namespace portal {
namespace {

struct GetCase {
    const char* params;
    const char* key;
    const char* expected;
};

TEST(GetFuncParamsValue, ReadsTheFirstNonEmptyValueOfTheKey) {
    const GetCase cases[] = {
        {"a=1;b=2", "B", "2"},
        {"a=1;b=2;", "c", ""},
        {"a=;b=2;a=3", "a", "3"},
        {"a=1;a=2", "a", "1"},
        {"x=a&eq%b&lim%c", "x", "a=b;c"},
        {"x=&amp&eq%%", "x", "&amp=%"},         // nothing else is escaped
        {"k=v=w", "k", "v=w"},                  // the first "=" splits
        {"", "a", ""},
        {";;;", "a", ""},
        {"a", "a", ""},                         // an item without "="
        {"a;b=2", "b", "2"},
        {" a=1", "a", ""},                      // spaces belong to the key
        {"a= 1 ", "a", " 1 "},
        {"名称=值", "名称", "值"},
        {"=v", "", "v"},
        {"a=1;b=2", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFuncParamsValue(c.params, c.key), c.expected) << c.params << " / " << c.key;
}

TEST(GetFuncParamsValue, ValueHoldingTheEscapeTextReadsBackWithItsCharacter) {
    // "&eq%" inside an unescaped value cannot be told from an escaped "=".
    EXPECT_EQ(GetFuncParamsValue("x=1&eq%2", "x"), "1=2");
    EXPECT_EQ(GetFuncParamsValue(SetFuncParamsValue("", "x", "p&eq%q"), "x"), "p=q");
}

struct SetCase {
    const char* params;
    const char* key;
    const char* value;
    const char* expected;
};

TEST(SetFuncParamsValue, AppendsReplacesAndRebuilds) {
    const SetCase cases[] = {
        {"", "k", "v", "k=v"},
        {"a=1", "k", "v", "a=1;k=v"},
        {"a=1;", "k", "v", "a=1;k=v"},
        {"a=1;;b=2", "A", "x;y", "a=x&lim%y;b=2;"},
        {"a=1;b=2", "a", "", "b=2;"},
        {"a=1", "k", "", "a=1;k="},
        {"", "k", "", "k="},
        {"a=1;b=2;a=3", "A", "9", "a=9;b=2;a=3;"},   // only the first occurrence
        {"a=1;;", "b", "2", "a=1;;b=2"},              // appended to the text as it stands
        {"a=1", "k", "=;", "a=1;k=&eq%&lim%"},
        {"x;a=1", "a", "2", "x;a=2;"},                // items without "=" are kept as they are
        {"x;a=1", "", "v", "=v;a=1;"},                 // a bare item has an empty key
    };
    for (const auto& c : cases)
        EXPECT_EQ(SetFuncParamsValue(c.params, c.key, c.value), c.expected)
            << c.params << " / " << c.key << " / " << c.value;
}

TEST(SetFuncParamsValue, WhatIsWrittenReadsBack) {
    const char* values[] = {"plain", "a=b", "a;b", "&eq%", "=;=;", "中文;值", " "};
    for (const char* v : values) {
        std::string p = SetFuncParamsValue("a=1;b=2", "key", v);
        EXPECT_EQ(GetFuncParamsValue(p, "KEY"), std::string(v) == "&eq%" ? "=" : v) << v;
        EXPECT_EQ(GetFuncParamsValue(p, "a"), "1");
    }
}

TEST(DeleteFuncParamsKeyValue, RemovesTheFirstOccurrenceOnly) {
    const SetCase cases[] = {
        {"a=1;b=2", "a", "", "b=2;"},
        {"a=1;b=2", "c", "", "a=1;b=2"},
        {"a=1;;b=2", "c", "", "a=1;;b=2"},
        {"a=1;b=2;a=3", "A", "", "b=2;a=3;"},
        {"", "a", "", ""},
        {"a=1", "a", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeleteFuncParamsKeyValue(c.params, c.key), c.expected) << c.params << " / " << c.key;
}

TEST(FuncParamsEscapes, EncodeAndDecodeInTheirOrder) {
    EXPECT_EQ(EncodeFuncParamsValue("a=b;c"), "a&eq%b&lim%c");
    EXPECT_EQ(DecodeFuncParamsValue("a&eq%b&lim%c"), "a=b;c");
    EXPECT_EQ(EncodeFuncParamsValue("&%"), "&%");
    EXPECT_EQ(DecodeFuncParamsValue("&EQ%"), "&EQ%");  // case-sensitive
    EXPECT_EQ(GetFuncParamItemValue("A=1=2", "a"), "1=2");
    EXPECT_EQ(GetFuncParamItemValue("A", "a"), "");
    EXPECT_EQ(GetFuncParamItemValue("b=1", "a"), "");
}

TEST(SplitStrToList, AppendsNonEmptyPieces) {
    std::vector<std::string> list{"kept"};
    SplitStrToList(";a;;b|c;", list, ';');
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "a", "b|c"}));
    list.clear();
    SplitStrToList("", list, '|');
    EXPECT_TRUE(list.empty());
    SplitStrToList("x|y", list, '|');
    EXPECT_EQ(list, (std::vector<std::string>{"x", "y"}));
}

TEST(ReplaceStrCase, HonoursTheCaseFlag) {
    EXPECT_EQ(ReplaceStrCase("aAa", "a", "b", true), "bAb");
    EXPECT_EQ(ReplaceStrCase("aAa", "a", "b", false), "bbb");
    EXPECT_EQ(ReplaceStrCase("abc", "", "x", false), "abc");
}

TEST(PlovaGetMem, GivesZeroFilledBlocksAndTakesThemBack) {
    char* p = reinterpret_cast<char*>(1);
    ASSERT_TRUE(PlovaGetMem(p, 0));
    EXPECT_EQ(p, nullptr);
    EXPECT_TRUE(PlovaFreeMem(nullptr));

    ASSERT_TRUE(PlovaGetMem(p, 5120));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 5120; ++i) ASSERT_EQ(p[i], 0);
    std::memset(p, 'x', 5120);  // the whole size is the caller's
    EXPECT_TRUE(PlovaFreeMem(p));

    EXPECT_FALSE(PlovaGetMem(p, -1));
    EXPECT_EQ(p, nullptr);
    EXPECT_FALSE(PlovaGetMem(p, INT64_MAX));
    EXPECT_EQ(p, nullptr);
}

TEST(TParamsBuffer, CarriesTheTextBothWaysAndRefusesWhatDoesNotFit) {
    TParamsBuffer buf("a=1;", 8);
    ASSERT_NE(buf.Data(), nullptr);
    EXPECT_EQ(buf.Size(), 8u);
    EXPECT_EQ(std::string(buf.Data(), 8), std::string("a=1;\0\0\0\0", 8));
    std::memcpy(buf.Data(), "b=22;", 6);  // the callee's answer
    EXPECT_EQ(buf.Text(), "b=22;");
    std::memset(buf.Data(), 'x', 8);  // an answer without its zero ends before the last byte
    EXPECT_EQ(buf.Text(), "xxxxxxx");

    TParamsBuffer full("1234567", 8);  // seven bytes and the zero fit
    EXPECT_NE(full.Data(), nullptr);
    TParamsBuffer over("12345678", 8);
    EXPECT_EQ(over.Data(), nullptr);
    EXPECT_EQ(over.Size(), 0u);
    EXPECT_EQ(over.Text(), "");
}

TEST(FillBytes, SetsExactlyCountBytes) {
    char buf[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    FillBytes(buf, 0, 5);
    EXPECT_EQ(std::string(buf, 8), std::string("\0\0\0\0\0\1\1\1", 8));
    FillBytes(nullptr, 0, 5);  // nothing to do
}

TEST(WriteResultText, RefusesWhatDoesNotFitAndNeverWritesPastTheBuffer) {
    char buf[6];
    std::memset(buf, '#', sizeof buf);
    std::string err;
    EXPECT_TRUE(WriteResultText("abcde", buf, 6, &err));
    EXPECT_STREQ(buf, "abcde");
    std::memset(buf, '#', sizeof buf);
    EXPECT_FALSE(WriteResultText("abcdef", buf, 5, &err));
    EXPECT_EQ(buf[0], '\0');
    EXPECT_EQ(buf[5], '#');
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(WriteResultText("a", nullptr, 10, &err));
    // An answer that lies in the buffer itself is moved into place.
    char same[16] = "xxa=1;b=2";
    EXPECT_TRUE(WriteResultText(std::string_view(same + 2), same, sizeof same));
    EXPECT_STREQ(same, "a=1;b=2");
}

}  // namespace
}  // namespace portal
