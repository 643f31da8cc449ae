// The list rules shared by the income controller and the simple-mode view.
#include <gtest/gtest.h>

#include "subapp/views/sheafview/importer/import_rule.h"
#include "subapp/views/sheafview/income/income_base.h"

namespace {

using namespace sheafview::income;
using sheafview::ImportRuleParam;

// The property name can matter as well as the type: type 0 gives sort kind 1 for XM but 2 for GH.
// Types 4 and 9 stand for unknown ones, where known is false and the other three fields stay 0.
TEST(IncomeRules, ColumnLookFollowsTheColumnType) {
    struct Case {
        int type;
        const char* prop;
        bool known;
        int align, sort, value;
    } cases[] = {
        {0, "XM", true, 0, 1, 0},  {0, "GH", true, 0, 2, 0},  {12, "ZZHM", true, 0, 1, 0},
        {10, "SL", true, 1, 2, 1}, {1, "RS", true, 1, 0, 1},  {3, "SRE", true, 1, 0, 1},
        {6, "SRE", true, 1, 0, 2}, {8, "YNSE", true, 1, 0, 2}, {11, "SFJM", true, 0, 1, 3},
        {4, "X", false, 0, 0, 0},  {9, "X", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const TIncomeColumnLook look = ColumnLookOf(c.type, c.prop);
        EXPECT_EQ(look.known, c.known) << c.type;
        EXPECT_EQ(look.alignment, c.align) << c.type;
        // The property is printed too, because type 0 appears twice with different sort kinds.
        EXPECT_EQ(look.sortKind, c.sort) << c.type << c.prop;
        EXPECT_EQ(look.valueKind, c.value) << c.type;
    }
}

// Kind 4 counts, 1 sums and 0 leaves the footer empty. For type 3 the third argument decides: YNSE
// sums with "1" but not with "0".
TEST(IncomeRules, FootersCountNamesAndSumAmountsButNotRatesOrDeductionStandards) {
    EXPECT_EQ(FooterKindOf("XM", 0, ""), 4);
    EXPECT_EQ(FooterKindOf("SRE", 2, ""), 1);
    EXPECT_EQ(FooterKindOf("YNSE", 3, "1"), 1);
    EXPECT_EQ(FooterKindOf("YNSE", 3, "0"), 0);
    for (const char* prop : {"SSKCS", "FYKCBZ", "SL"}) EXPECT_EQ(FooterKindOf(prop, 2, ""), 0) << prop;
    EXPECT_EQ(FooterKindOf("SRE", 6, ""), 0);
}

TEST(IncomeRules, PageSizeIsAThousandUnlessAPositiveInteger) {
    EXPECT_EQ(PageSizeOf("50"), 50);
    EXPECT_EQ(PageSizeOf(" 200 "), 200);
    // "12.5" must fall back to 1000, not be cut to 12.
    for (const char* bad : {"", "abc", "0", "-5", "12.5"}) EXPECT_EQ(PageSizeOf(bad), 1000) << bad;
}

TEST(IncomeRules, ColumnEditSignsAndImportParameters) {
    EXPECT_EQ(EditColSign(1), "=");
    // The signs are the full-width characters, so an ASCII "+" would not match. Number 6 lies past
    // the last operator and gives an empty text.
    EXPECT_EQ(EditColSign(2), "＋");
    EXPECT_EQ(EditColSign(3), "－");
    EXPECT_EQ(EditColSign(4), "×");
    EXPECT_EQ(EditColSign(5), "÷");
    EXPECT_EQ(EditColSign(6), "");
    // The title-line tick reaches the manager as it stands.
    EXPECT_EQ(ImportRuleParam(false, "A=1"), "0|A=1");
    EXPECT_EQ(ImportRuleParam(true, "A=1"), "1|A=1");
    EXPECT_EQ(ImportFileKind("/x/a.TXT"), 0);
    EXPECT_EQ(ImportFileKind("a.xlsx"), 1);
    EXPECT_EQ(ImportFileKind("a.et"), 1);
    EXPECT_EQ(ImportFileKind("a.csv"), -1);
    // The dot belongs to the folder, so the path counts as having no extension.
    EXPECT_EQ(ImportFileKind("dir.x/a"), -1);
}

TEST(IncomeRules, ConfirmationAndLockTexts) {
    EXPECT_EQ(DeleteConfirmText(1, "张三"), "确认要删除[张三]这条信息？");
    // Above one row the name is dropped and the count takes its place.
    EXPECT_EQ(DeleteConfirmText(3, "张三"), "确认要删除这[3]条信息？");
    EXPECT_EQ(LockedMonthText("2024年02月"), "您本月[2024年02月]数据已经申报，不能修改明细数据！");
}

}  // namespace
