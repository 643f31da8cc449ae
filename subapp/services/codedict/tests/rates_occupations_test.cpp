// The limited tax rate and occupation dictionaries of both sources.
#include <gtest/gtest.h>

#include "subapp/services/codedict/limited_rate_dict.h"
#include "subapp/services/codedict/occupation_dict.h"
#include "subapp/services/codedict/tests/dict_more_fixture.h"

namespace codedict {
namespace {

using RatesTest = test::DictMoreTest;

// The first record names no item or period and serves as the fallback. It is used when no record
// for the item covers the month and is not merged into one that does: 0601 yields 10.00 without
// the fallback's 20.00.
TEST_F(RatesTest, ChoiceOfRecordByItemAndYear) {
    AddJson("ssxdGz", 1, R"({"xdslLb":[
      {"slxxLb":[{"xdgsl":"20"}]},
      {"sdxm":"0601","slxxLb":[{"xdgsl":"25"},{"xdgsl":"10"}]},
      {"sdxm":"0701","yxqq":"20190101","yxqz":"20231231","slxxLb":[{"xdgsl":"7.5"},{"xdgsl":"x"}]},
      {"sdxm":"0501","slxxLb":[{"xdgsl":"25"},{"xdgsl":"10"}]}]})");
    auto d = Make<TXDSLCodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0) << d->GetLastError()->GetErrorMsg();
    EXPECT_EQ(d->GetXdslText("0601", "202001"), "10.00\r\n");     // 25 is never offered for royalties
    // The comma form has no separator at the end, and 25 stays because this item is not 0601.
    EXPECT_EQ(d->GetXdslCommaText("0501", "202001"), "25.00,10.00");
    // The text x is not a number and reads as 20.00, which is where the second rate comes from.
    EXPECT_EQ(d->GetXdslText("0701", "202206"), "7.50\r\n20.00\r\n");  // the full record ends the search
    // Valid through 2023: every month of 2019 to 2023, none of 2018 or 2024.
    EXPECT_EQ(d->GetXdslText("0701", "201901"), "7.50\r\n20.00\r\n");
    EXPECT_EQ(d->GetXdslText("0701", "202306"), "7.50\r\n20.00\r\n");
    EXPECT_EQ(d->GetXdslText("0701", "202312"), "7.50\r\n20.00\r\n");
    // The item's own record has expired, so this 20.00 comes from the fallback record.
    EXPECT_EQ(d->GetXdslText("0701", "202401"), "20.00\r\n");
    EXPECT_EQ(d->GetXdslText("0701", "201812"), "20.00\r\n");
    EXPECT_EQ(d->IndexOfXdsl("7.50", "0701", "202206"), 0);
    EXPECT_EQ(d->IndexOfXdsl("30.00", "0701", "202206"), -1);
}

TEST_F(RatesTest, NoRecordAppliesAcceptsAnyRate) {
    AddJson("ssxdGz", 1, R"({"xdslLb":[{"sdxm":"0601","slxxLb":[{"xdgsl":"10"}]}]})");
    auto d = Make<TXDSLCodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->GetXdslText("0701", "202001"), std::nullopt);
    EXPECT_EQ(d->GetXdslCommaText("0701", "202001"), std::nullopt);
    // With no applicable record the result is 0 for any rate, though no list exists. Zero or more
    // means accepted; check the list before using it as a position.
    EXPECT_EQ(d->IndexOfXdsl("20.00", "0701", "202001"), 0);
}

TEST_F(RatesTest, ARecordWithoutRatesFailsAndKeepsTheEarlierOnes) {
    // The second record has no slxxLb. The update returns -1, but the record read before it stays
    // in place and can still be queried, so a failed update does not mean an empty dictionary.
    AddJson("ssxdGz", 1, R"({"xdslLb":[{"sdxm":"0601","slxxLb":[{"xdgsl":"10"}]},{"sdxm":"0701"}]})");
    auto d = Make<TXDSLCodeDict>();
    EXPECT_EQ(d->UpdateDict(0), -1);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 1000001);
    EXPECT_EQ(d->GetXdslText("0601", "202001"), "10.00\r\n");
}

TEST_F(RatesTest, XmlRecords) {
    AddXml("1005", 1, R"(<R><Record SDXM="0601"><Row Xdgsl="25"/><Row Xdgsl="20"/></Record>
                        <Record SDXM="0701" QSRQ="2019-01-01" ZZRQ="2030-12-31"><Row Xdgsl="abc"/><Row/><Row Xdgsl="5"/></Record>
                        <Record SDXM="0501"/></R>)");
    auto d = Make<TXDSLCodeDict_XML>();
    EXPECT_EQ(d->UpdateDict(0), -1);
    EXPECT_EQ(d->GetLastError()->GetErrorCode(), 2000006);
    // The 25 is dropped for 0601 here as well, leaving 20.
    EXPECT_EQ(d->GetXdslText("0601", "202001"), "20.00\r\n");
    // The text abc reads as 20.00, then the row without Xdgsl stops the reading, so the 5 after it
    // is never offered.
    EXPECT_EQ(d->GetXdslText("0701", "202001"), "20.00\r\n");  // the row without a rate ends that record
}

using OccupationTest = test::DictMoreTest;

// Rows with lbbz 1 are categories and rows with lbbz 2 are occupations, which belong to the
// category whose code is their first digit: 21 goes under 2 and 41 under 4. The row with an empty
// name and the one with lbbz 9 leave no category behind.
TEST_F(OccupationTest, CategoriesAndTheirOccupations) {
    AddJson("zyxxGz", 1, R"({"zyxxLB":[
      {"zy_dm":"3","zymc":"办事人员","lbbz":"1","xybz":"Y"},
      {"zy_dm":"2","zymc":"办事人员","lbbz":"1"},
      {"zy_dm":"4","zymc":"商业服务人员","lbbz":"1"},
      {"zy_dm":"21","zymc":"工程技术人员","lbbz":"2"},
      {"zy_dm":"25","zymc":"会计","lbbz":"2"},
      {"zy_dm":"23","zymc":"会计","lbbz":"2"},
      {"zy_dm":"41","zymc":"售货员","lbbz":"2"},
      {"zy_dm":"91","zymc":"其他从业人员","lbbz":"2"},
      {"zy_dm":"","zymc":"无代码","lbbz":"2"},
      {"zy_dm":"5","zymc":"","lbbz":"1"},
      {"zy_dm":"6","zymc":"其他","lbbz":"9"}]})");
    auto d = Make<TZIYECodeDict>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    EXPECT_EQ(d->GetCodeList(), "2\r\n4\r\n");  // one entry per name, the smaller code
    EXPECT_EQ(d->GetNameList(), "办事人员\r\n商业服务人员\r\n");
    // 23 is missing because 会计 was already taken by 25, which comes earlier in the data. Within a
    // category the first row of a name stays, whereas the global list prefers the smaller code.
    EXPECT_EQ(d->GetSubCodeList("办事人员"), "21\r\n25\r\n");
    EXPECT_EQ(d->GetOccupations("办事人员"), "工程技术人员\r\n会计\r\n");
    EXPECT_EQ(d->GetSubCodeByName("会计"), "23");  // the global list keeps the smaller code
    EXPECT_EQ(d->GetSubCode("办事人员", "会计"), "25");
    // 售货员 has code 41 and so sits under category 4; asking for it under another category finds
    // nothing, though the global lookup below does.
    EXPECT_EQ(d->GetSubCode("办事人员", "售货员"), std::nullopt);
    EXPECT_EQ(d->GetSubCodeByName("售货员"), "41");
    // The category can be given by its code here, not just by its name.
    EXPECT_EQ(d->GetSubName("4", "41"), "售货员");
    EXPECT_EQ(d->GetSubCodeByName("其他从业人员"), "91");  // in no category
    // This dictionary has no short names: a single lookup gives nullopt, the list an empty string.
    EXPECT_EQ(d->GetShortNameByCode("2"), std::nullopt);
    EXPECT_EQ(d->GetShortNameList(), "");
}

TEST_F(OccupationTest, MissingConfiguration) {
    auto d = Make<TZIYECodeDict>();
    EXPECT_EQ(d->UpdateDict(0), -1);
    // A configuration without the zyxxLB array fails just as a missing one does, and the code list
    // is then empty.
    AddJson("zyxxGz", 1, R"({"other":[]})");
    EXPECT_EQ(d->UpdateDict(0), -1);
    EXPECT_EQ(d->GetCodeList(), "");
}

TEST_F(OccupationTest, XmlSourceHasNoCategories) {
    AddXml("1014", 1, R"(<R><Record><Row Zydm="21" Zymc="工程技术人员"/><Row Zydm="41" Zymc="售货员"/></Record></R>)");
    auto d = Make<TZIYECodeDict_XML>();
    ASSERT_EQ(d->UpdateDict(0), 0);
    // Both occupations become top-level entries here, so asking one for its sub codes gives
    // nullopt.
    EXPECT_EQ(d->GetCodeList(), "21\r\n41\r\n");
    EXPECT_EQ(d->GetSubCodeList("工程技术人员"), std::nullopt);
}

}  // namespace
}  // namespace codedict
