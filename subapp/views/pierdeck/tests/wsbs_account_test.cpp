// The online filing account after a tax number change: the suffix kept from
// the stored account and the character rule of a new one.
#include <gtest/gtest.h>

#include "subapp/views/pierdeck/wsbs_account.h"

namespace {

TEST(WsbsAccount, SuffixFromTheFirstHyphen) {
    struct Case {
        const char* stored;
        const char* suffix;
    } cases[] = {{"91310000OLD-01", "-01"}, {"OLD-01-02", "-01-02"}, {"91310000OLD", ""}, {"", ""}, {"-", "-"}};
    for (const Case& c : cases) EXPECT_EQ(pierdeck::WsbsSuffix(c.stored), c.suffix) << c.stored;
}

TEST(WsbsAccount, OnlyDigitsLettersAndHyphens) {
    const std::string charRule = "网上报税账号只允许填写数字和字母和\"-\"";
    struct Case {
        const char* account;
        std::string message;
    } cases[] = {{"91310000NEW-01", ""}, {"abcXYZ-09", ""},           {"", "网上报税账号不能为空"},
                 {"NEW 01", charRule}, {"   ", charRule},             {"NEW_01", charRule},
                 {"税号", charRule}};
    for (const Case& c : cases) EXPECT_EQ(pierdeck::CheckWsbsAccount(c.account), c.message) << c.account;
}

}  // namespace
