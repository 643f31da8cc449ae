// The online login's JSON company list into company records.
#include "portal/modules/infra/company_list_json.h"

#include <gtest/gtest.h>

namespace portal {
namespace {

TEST(JsonToCompanyAllInfoList, FillsTheTenFieldsInOrder) {
    TCompanyAllInfoList list(3);  // emptied first
    const char* json = R"([
      {"sQYSBH":"91310000X","sQYDJXH":"10013","sQYMC":"上海某公司","sFDDBRMC":"张三","sBSY":"李四",
       "sBSYLXHM":"13800000000","sJYDXZQHDM":"310000","sYYDZ":"上海市","sHYDM":"7010","sZONECODE":"13100000000",
       "sOther":"ignored"},
      {"sQYSBH":"2"}
    ])";
    ASSERT_TRUE(JsonToCompanyAllInfoList(json, list));
    ASSERT_EQ(list.size(), 2u);
    const TCompanyBaseInfo& b = list[0].main.base;
    EXPECT_EQ(b.QYSBH.Get(), "91310000X");
    EXPECT_EQ(b.QYDJXH.Get(), "10013");
    EXPECT_EQ(b.QYMC.Get(), "上海某公司");
    EXPECT_EQ(b.QYMC.length, 10);  // GBK bytes
    EXPECT_EQ(b.FDDBRMC.Get(), "张三");
    EXPECT_EQ(b.BSY.Get(), "李四");
    EXPECT_EQ(b.BSYLXHM.Get(), "13800000000");
    EXPECT_EQ(b.JYDXZQHDM.Get(), "310000");
    EXPECT_EQ(b.YYDZ.Get(), "上海市");
    EXPECT_EQ(b.HYDM.Get(), "7010");
    EXPECT_EQ(list[0].main.ext.SSSWJG.Get(), "13100000000");
    EXPECT_EQ(b.QYID.length, 0);     // not filled
    EXPECT_EQ(b.XZQHDM.length, 0);
    EXPECT_EQ(list[1].main.base.QYSBH.Get(), "2");
    EXPECT_EQ(list[1].main.base.QYMC.length, 0);  // a missing key is empty
}

TEST(JsonToCompanyAllInfoList, CutsLongTextsToTheFieldWidth) {
    TCompanyAllInfoList list;
    std::string name(100, 'N');
    ASSERT_TRUE(JsonToCompanyAllInfoList(R"([{"sQYMC":")" + name + R"("}])", list));
    EXPECT_EQ(list[0].main.base.QYMC.Get(), std::string(80, 'N'));
    // 41 Chinese characters are 82 GBK bytes: 40 whole ones fit in 80.
    std::string chinese, fits;
    for (int i = 0; i < 41; ++i) chinese += "企";
    for (int i = 0; i < 40; ++i) fits += "企";
    ASSERT_TRUE(JsonToCompanyAllInfoList(R"([{"sQYMC":")" + chinese + R"("}])", list));
    EXPECT_EQ(list[0].main.base.QYMC.Get(), fits);
    // An odd cut: "a" + 40 characters is 81 bytes; the last whole character ends at 79.
    ASSERT_TRUE(JsonToCompanyAllInfoList(R"([{"sQYMC":"a)" + fits + R"("}])", list));
    EXPECT_EQ(list[0].main.base.QYMC.length, 79);
}

TEST(JsonToCompanyAllInfoList, RefusesWhatIsNotAnArray) {
    const char* bad[] = {R"({"sQYSBH":"1"})", "not json", "", "[1,", "\"text\"", "null",
                         "[{\"sQYMC\":\"\xFF\"}]"};  // not UTF-8
    for (const char* text : bad) {
        TCompanyAllInfoList list(2);
        EXPECT_FALSE(JsonToCompanyAllInfoList(text, list)) << text;
        EXPECT_TRUE(list.empty()) << text;
    }
    TCompanyAllInfoList list(2);
    EXPECT_TRUE(JsonToCompanyAllInfoList("[]", list));
    EXPECT_TRUE(list.empty());
}

TEST(JsonToCompanyAllInfoList, OddElementsGiveEmptyOrTextFields) {
    TCompanyAllInfoList list;
    ASSERT_TRUE(JsonToCompanyAllInfoList(R"([1, "x", {"sQYSBH": 12345, "sQYMC": null, "sBSY": {"a":1}}])", list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].main.base.QYSBH.length, 0);
    EXPECT_EQ(list[2].main.base.QYSBH.Get(), "12345");
    EXPECT_EQ(list[2].main.base.QYMC.length, 0);
    EXPECT_EQ(list[2].main.base.BSY.length, 0);
}

}  // namespace
}  // namespace portal
