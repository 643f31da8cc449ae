// The taxpayer record's compact text field: texts of every length keep
// their bytes through copies, moves and assignments, also from themselves.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "subapp/services/payerforge/nsr_text_field.h"

namespace {

using payerforge::NsrTextField;

TEST(NsrTextField, TextsOfEveryLengthKeepTheirBytes) {
    const std::string cases[] = {"",          "1",        "10",  "1234567", "12345678", "张三",
                                 "欧阳娜娜",  std::string("a\0b", 3), std::string(7, '\0'),
                                 std::string(300, 'x'), "2023-05-01 10:00:00",
                                 // the edges of the blocks' size classes (16 to 64 bytes with
                                 // the length and the closing zero) and the first beyond them
                                 std::string(11, 'k'), std::string(12, 'k'), std::string(59, 'm'),
                                 std::string(60, 'm')};
    for (const std::string& text : cases) {
        NsrTextField f(text);
        EXPECT_EQ(f.view(), text) << text.size();
        EXPECT_EQ(f.size(), text.size());
        EXPECT_EQ(f.empty(), text.empty());
        EXPECT_EQ(std::string(f), text);
        EXPECT_TRUE(f == text);
        NsrTextField copy(f);
        EXPECT_EQ(copy.view(), text);
        NsrTextField moved(std::move(copy));
        EXPECT_EQ(moved.view(), text);
        EXPECT_TRUE(copy.empty());
        // Every length over every other: the old text goes, the new one stays whole.
        for (const std::string& other : cases) {
            NsrTextField g(other);
            g = f;
            EXPECT_EQ(g.view(), text);
            g = other;
            EXPECT_EQ(g.view(), other);
            g = NsrTextField(text);
            EXPECT_EQ(g.view(), text);
        }
    }
}

// Many texts of every class held at once, half of them let go and made
// anew (reusing the blocks let go), keep their own bytes.
TEST(NsrTextField, BlocksLetGoServeNewTextsWithoutMixingBytes) {
    std::vector<NsrTextField> fields;
    auto text = [](size_t i, char base) { return std::string(8 + i % 70, static_cast<char>(base + i % 20)); };
    for (size_t i = 0; i < 20000; ++i) fields.emplace_back(text(i, 'a'));
    for (size_t i = 0; i < fields.size(); i += 2) fields[i].clear();
    for (size_t i = 0; i < fields.size(); i += 2) fields[i] = text(i + 1, 'A');
    for (size_t i = 0; i < fields.size(); ++i)
        ASSERT_EQ(fields[i].view(), i % 2 ? text(i, 'a') : text(i + 1, 'A')) << i;
}

TEST(NsrTextField, AssigningItsOwnTextOrPartOfItKeepsTheRightBytes) {
    for (const std::string text : {"abc", "0123456789abcdef"}) {
        NsrTextField f(text);
        f = f;
        EXPECT_EQ(f.view(), text);
        f = f.view().substr(1);
        EXPECT_EQ(f.view(), text.substr(1));
        f.clear();
        EXPECT_TRUE(f.empty());
        EXPECT_EQ(f.view(), "");
    }
}

TEST(NsrTextField, ComparesWithTextsOfEveryKind) {
    NsrTextField f("10");
    EXPECT_TRUE(f == "10");
    EXPECT_TRUE(f != "208");
    EXPECT_TRUE(f == std::string("10"));
    EXPECT_TRUE(f == NsrTextField("10"));
    EXPECT_FALSE(f == NsrTextField("1"));
    EXPECT_TRUE(NsrTextField() == "");
}

}  // namespace
