// The fixed-width company records: GBK widths and cuts.
#include "contracts/values/company_records.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace portal {
namespace {

TEST(CompanyRecords, FieldsLieInTheAgreedPlaces) {
    EXPECT_EQ(sizeof(TCompanyAllInfo), 2024u);
    EXPECT_EQ(offsetof(TCompanyBaseInfo, QYSBH), 21u);   // after the 20-byte company id
    EXPECT_EQ(offsetof(TCompanyBaseInfo, QYDJXH), 52u);
    EXPECT_EQ(offsetof(TCompanyAllInfo, OtherInfo), 2024u - 5 * 31);
}

TEST(ShortText, CutsToTheWidthInGbkBytes) {
    ShortText<6> t;
    t.Set("abc");
    EXPECT_EQ(t.length, 3);
    EXPECT_EQ(t.Get(), "abc");
    t.Set("中文字");  // 6 GBK bytes
    EXPECT_EQ(t.length, 6);
    EXPECT_EQ(t.Get(), "中文字");
    t.Set("a中文字");  // 7 bytes: the last character does not fit whole
    EXPECT_EQ(t.length, 5);
    EXPECT_EQ(t.Get(), "a中文");
    t.Set("");
    EXPECT_EQ(t.length, 0);
    EXPECT_EQ(t.bytes[0], 0);  // a shorter text clears what was there
}

TEST(ShortText, TruncatedGbkReadsWithAReplacementCharacter) {
    ShortText<4> t;
    t.SetGbk("ab\xD6");  // the lead byte of a character whose trail byte is missing
    EXPECT_EQ(t.length, 3);
    EXPECT_EQ(t.Get(), "ab\xEF\xBF\xBD");
    t.SetGbk("a\xD6\xD0\xCE\xC4");  // 5 bytes into 4: the second character is dropped whole
    EXPECT_EQ(t.length, 3);
    EXPECT_EQ(t.Get(), "a中");
}

TEST(ShortText, ReadsARecordWithABrokenLengthSafely) {
    ShortText<4> t;
    t.SetGbk("abcd");
    t.length = 200;  // written by someone else
    EXPECT_EQ(t.Get(), "abcd");
}

}  // namespace
}  // namespace portal
