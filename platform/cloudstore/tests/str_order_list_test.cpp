#include "platform/cloudstore/str_order_list.h"

#include <gtest/gtest.h>

#include <vector>

using cloudstore::TStrOrderList;

namespace {
std::vector<std::string> Keys(const TStrOrderList& l) {
    std::vector<std::string> out;
    for (size_t i = 0; i < l.Count(); ++i) out.push_back(l.Items(i).name);
    return out;
}
void* P(intptr_t v) { return reinterpret_cast<void*>(v); }
}  // namespace

TEST(TStrOrderList, KeysStayInByteOrderAndAreUnique) {
    TStrOrderList l;
    EXPECT_TRUE(l.Add("b", P(2)));
    EXPECT_TRUE(l.Add("a", P(1)));
    EXPECT_TRUE(l.Add("c", P(3)));
    EXPECT_FALSE(l.Add("b", P(9)));
    EXPECT_EQ(Keys(l), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(l.FindNode("b")->data, P(2));
    // Letter case counts; a prefix sorts before the longer key; bytes above
    // 0x7F (GBK, UTF-8) sort after ASCII.
    EXPECT_TRUE(l.Add("B", P(4)));
    EXPECT_TRUE(l.Add("ab", P(5)));
    EXPECT_TRUE(l.Add("税", P(6)));
    EXPECT_TRUE(l.Add("", P(7)));
    EXPECT_EQ(Keys(l), (std::vector<std::string>{"", "B", "a", "ab", "b", "c", "税"}));
    EXPECT_FALSE(l.Find("A"));
    EXPECT_TRUE(l.Find("B"));
}

TEST(TStrOrderList, FindAndDeleteOverManyKeys) {
    TStrOrderList l;
    for (int i = 999; i >= 0; --i) ASSERT_TRUE(l.Add("k" + std::to_string(i), P(i)));
    ASSERT_EQ(l.Count(), 1000u);
    for (size_t i = 1; i < l.Count(); ++i) EXPECT_LT(l.Items(i - 1).name, l.Items(i).name);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(l.FindNode("k" + std::to_string(i))->data, P(i));
    EXPECT_FALSE(l.Find("k1000"));
    EXPECT_TRUE(l.Delete("k500"));
    EXPECT_FALSE(l.Delete("k500"));
    EXPECT_FALSE(l.Find("k500"));
    EXPECT_EQ(l.Count(), 999u);
}

TEST(TStrOrderList, ClearHandsEachDatumToTheCallbackInKeyOrderButDestructionDoesNot) {
    std::vector<intptr_t> freed;
    {
        TStrOrderList l;
        l.SetOnFree([&](void* d) { freed.push_back(reinterpret_cast<intptr_t>(d)); });
        l.Add("c", P(3));
        l.Add("a", P(1));
        l.Add("b", P(2));
        l.Clear();
        EXPECT_EQ(l.Count(), 0u);
        EXPECT_EQ(freed, (std::vector<intptr_t>{1, 2, 3}));
        l.Add("d", P(4));
    }
    EXPECT_EQ(freed.size(), 3u);
    TStrOrderList plain;
    plain.Add("x", P(1));
    plain.Clear();  // no callback set
    EXPECT_EQ(plain.Count(), 0u);
}
