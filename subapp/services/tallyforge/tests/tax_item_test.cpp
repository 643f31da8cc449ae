// TTaxItem: the verification rules at their edges, the deductible donation,
// the user-change test, the key, the report category, the row-state text,
// the taxpayer link and the month-count captions.
#include <gtest/gtest.h>

#include "subapp/services/payerforge/access/nsr_access.h"
#include "subapp/services/svcbase/date_time.h"
#include "subapp/services/tallyforge/tax_item.h"
#include "subapp/services/tallyforge/tests/tally_fixture.h"

namespace {

using winsys::Currency;
// Takes amounts as decimal text, so a figure such as 0.01 never passes through a binary
// floating-point value on its way to a Currency.
Currency Yuan(const char* text) { return Currency::ParseOr(text); }

// An item with the zero-income check off, as the wage items have it.
class TallyNoZeroCheckItem : public tallyforge::TTaxItem {
public:
    // The flag is a member of the item that tests cannot set from outside through this interface,
    // so a subclass turns it off on construction.
    TallyNoZeroCheckItem() { checkZeroIncome_ = false; }
};

// The baseline row that passes every rule; a case changes only what it needs to trip one of them.
// SRE_CJ and SRE start equal. The period starts and ends on the same day, so moving the end back
// by one day is enough to put it before the start.
svc::Ref<tallyforge::TTaxItem> TallyNewItem() {
    svc::Ref<tallyforge::TTaxItem> item(new tallyforge::TTaxItem());
    item->SDXM = "0101";
    item->SRE_CJ = item->SRE = Yuan("10000");
    item->QSRQ = item->ZZRQ = svcbase::EncodeDate(2018, 12, 1);
    return item;
}

// One row of the table: change edits a fresh baseline item, and the remaining members are what
// Verify should answer, record and name.
struct TallyVerifyCase {
    const char* name;
    std::function<void(tallyforge::TTaxItem&)> change;
    int result;
    int code;           // the recorded error number (0: not checked)
    const char* field;  // the column named
};

// One case per rule at the edge where it starts to fire. A failing rule
// answers -1 whatever its number; only the donation hint answers 1.
TEST(TaxItemVerify, EachRuleFiresAtItsEdgeAndNamesItsColumn) {
    // A raw unit is one ten-thousandth, so FromRaw(1) is 0.0001, FromRaw(10) is 0.001 and
    // FromRaw(11) is 0.0011. The zero check thus includes 0.001 and lets 0.0011 through. The upper
    // limit is inclusive too: the largest amount passes and 0.0001 more fails. Rules that compare
    // two columns also accept equality, so their failing cases lie just past it.
    const std::vector<TallyVerifyCase> cases = {
        {"valid row", [](auto&) {}, 0, 0, ""},
        {"income at the largest amount", [](auto& i) { i.SRE_CJ = i.SRE = tallyforge::kTaxMaxAmount; }, 0, 0, ""},
        {"income one ten-thousandth above it",
         [](auto& i) { i.SRE_CJ = tallyforge::kTaxMaxAmount + Currency::FromRaw(1); }, -1, 2002049, "SRE_CJ"},
        {"income 0", [](auto& i) { i.SRE_CJ = Currency(); }, -1, 2002052, "SRE_CJ"},
        {"income 0.001 counts as zero", [](auto& i) { i.SRE_CJ = Currency::FromRaw(10); }, -1, 2002052, "SRE_CJ"},
        {"income 0.0011 passes the zero check", [](auto& i) { i.SRE_CJ = Currency::FromRaw(11); }, 0, 0, ""},
        {"negative tax-free income", [](auto& i) { i.MSSD = Yuan("-0.01"); }, -1, 2002048, "MSSD"},
        {"negative tax withheld before", [](auto& i) { i.YSBSE = Yuan("-0.01"); }, -1, 2002048, "YSBSE"},
        {"negative donation", [](auto& i) { i.SJJZE = Yuan("-1"); }, -1, 2002048, "SJJZE"},
        {"deductible donation above the donation",
         [](auto& i) { i.SJJZE = Yuan("100"); i.ZYKCJZE = Yuan("100.01"); }, -1, 1, "ZYKCJZE"},
        {"tax-free income above the income", [](auto& i) { i.MSSD = Yuan("10000.01"); }, -1, 1, "MSSD"},
        {"negative tax", [](auto& i) { i.YNSE = Yuan("-1"); }, -1, 1, "YNSE"},
        {"end before start", [](auto& i) { i.ZZRQ = i.QSRQ - 1; }, -1, 1, "QSRQ"},
        {"reduction above the tax", [](auto& i) { i.YNSE = Yuan("10"); i.JMSE = Yuan("10.01"); }, -1, 1, "JMSE"},
        {"negative tax to withhold", [](auto& i) { i.SJYNSE = Yuan("-0.01"); }, -1, 1, "SRE_CJ"},
        {"employer share exactly 1", [](auto& i) { i.SKFDFS = tallyforge::kFDFS_GZBLFD; i.GZFDBL = 1.0; }, 0, 0, ""},
        {"employer share exactly 0", [](auto& i) { i.SKFDFS = tallyforge::kFDFS_GZBLFD; i.GZFDBL = 0.0; }, 0, 0, ""},
        {"employer share above 1", [](auto& i) { i.SKFDFS = tallyforge::kFDFS_GZBLFD; i.GZFDBL = 1.01; }, -1, 1,
         "GZFDBL"},
        {"a share above 1 in another mode is not checked", [](auto& i) { i.GZFDBL = 2.0; }, 0, 0, ""},
        {"deduction total above the largest amount",
         [](auto& i) { i.KCJJCXMHJ = tallyforge::kTaxMaxAmount + Currency::FromRaw(1); }, -1, 2002049, "KCJJCXMHJ"},
        {"typed donation above its ceiling is a hint",
         [](auto& i) {
             // Both donation columns are 4000, so the rule against deducting more than was donated
             // stays quiet and only the ceiling can answer. 4000 is above 2700, which gives the
             // hint result 1 and not a failure. The tag marks ZYKCJZE as typed by the user.
             i.SJJZE = i.ZYKCJZE = Yuan("4000");
             i.YNSSDE = Yuan("5000");   // ceiling (5000 + 4000) × 0.3 = 2700
             i.Tag = "COL_USERCHANGE=ZYKCJZE;";
         },
         1, 1, "ZYKCJZE"},
        {"typed donation at its ceiling",
         [](auto& i) {
             // Here the deductible amount equals the ceiling of 2100, and equality gives no hint.
             i.SJJZE = i.ZYKCJZE = Yuan("2100");
             i.YNSSDE = Yuan("4900");   // (4900 + 2100) × 0.3 = 2100
             i.Tag = "COL_USERCHANGE=ZYKCJZE;";
         },
         0, 0, ""},
    };
    for (const auto& c : cases) {
        // A new item for each case keeps changed columns and a recorded error from reaching the
        // next case.
        auto item = TallyNewItem();
        c.change(*item);
        std::string field;
        EXPECT_EQ(item->Verify(field, ""), c.result) << c.name;
        EXPECT_EQ(field, c.field) << c.name;
        // Passing cases carry code 0 and skip this check; for them the result and the empty column
        // name are enough.
        if (c.code) {
            EXPECT_EQ(item->GetLastError()->GetErrorCode(), c.code) << c.name;
        }
    }
}

TEST(TaxItemVerify, MessagesCarryTheIncomeCaption) {
    auto item = TallyNewItem();
    // Zero and negative incomes get different messages. With the zero check on, 0 is refused as
    // "not above zero", while -5 below is refused as "less than zero". Both texts carry the
    // caption 收入额 in brackets.
    item->SRE_CJ = Yuan("0");
    std::string field;
    item->Verify(field, "");
    EXPECT_EQ(item->GetLastError()->GetErrorMsg(), "项目[收入额]不能小于等于零！");
    item->SRE_CJ = Yuan("-5");   // not near zero: the rule below zero answers
    item->Verify(field, "");
    EXPECT_EQ(item->GetLastError()->GetErrorMsg(), "项目[收入额]不能小于零！");
    // Turning the zero check off does not let negative incomes through: -1 still meets the rule
    // against amounts below zero, with the same text as before.
    svc::Ref<TallyNoZeroCheckItem> wage(new TallyNoZeroCheckItem());
    wage->SDXM = "0101";
    wage->SRE_CJ = Yuan("-1");
    wage->Verify(field, "");
    EXPECT_EQ(wage->GetLastError()->GetErrorMsg(), "项目[收入额]不能小于零！");
}

// Without the zero-income check, a wage code passes an income of 0 and any
// other code fails at "收入不能等于0。".
TEST(TaxItemVerify, ZeroIncomeWithoutTheCheckPassesOnlyForWageCodes) {
    // The first element spells out std::pair so that the type of the list can be deduced; the
    // others are converted to it.
    for (auto [code, result] : {std::pair{"0101", 0}, {"0103", 0}, {"0401", -1}, {"9901", -1}}) {
        // No income is assigned, so the zero that a new row starts with is the value under test.
        // The code alone decides: 0101 and 0103 pass, 0401 and 9901 fail.
        svc::Ref<TallyNoZeroCheckItem> item(new TallyNoZeroCheckItem());
        item->SDXM = code;
        std::string field;
        EXPECT_EQ(item->Verify(field, ""), result) << code;
        if (result) {
            EXPECT_EQ(item->GetLastError()->GetErrorMsg(), "收入不能等于0。") << code;
        }
    }
}

// Verification reads the row and never changes it.
TEST(TaxItemVerify, LeavesTheRowUnchanged) {
    auto item = TallyNewItem();
    // These are the figures of the ceiling hint, so Verify works out 2700 for a typed 4000. It
    // must report that and leave the 4000 in place.
    item->SJJZE = item->ZYKCJZE = Yuan("4000");
    item->YNSSDE = Yuan("5000");
    item->Tag = "COL_USERCHANGE=ZYKCJZE;";
    std::vector<std::string> before;
    // Every property except ZYKCJZE_SX is compared as text. The loop after Verify has to skip the
    // same name, otherwise the two lists differ in length and the comparison fails for no real
    // change.
    for (int i = 0; i < item->GetPropCount(); ++i)
        if (item->GetPropName(i) != "ZYKCJZE_SX") before.push_back(item->GetPropText(i));
    std::string field;
    item->Verify(field, "");
    std::vector<std::string> after;
    for (int i = 0; i < item->GetPropCount(); ++i)
        if (item->GetPropName(i) != "ZYKCJZE_SX") after.push_back(item->GetPropText(i));
    EXPECT_EQ(before, after);
}

TEST(TaxItemUserChangeProp, MatchesWholeNamesOnly) {
    tallyforge::TTaxItem item;
    struct Case {
        const char* params;
        const char* prop;
        bool expected;
    };
    // Names are separated by commas and compared without regard to case. SRE must not match inside
    // SRE_CJ, nor ZYKCJZE inside ZYKCJZE_SX, and a matching value under another parameter such as
    // SAVETYPE does not count.
    for (const auto& c : std::vector<Case>{{"COL_USERCHANGE=SRE_CJ;", "SRE", false},
                                           {"COL_USERCHANGE=SRE_CJ;", "SRE_CJ", true},
                                           {"COL_USERCHANGE=sre;", "SRE", true},
                                           {"COL_USERCHANGE=SL,ZYKCJZE;", "ZYKCJZE", true},
                                           {"COL_USERCHANGE=ZYKCJZE_SX;", "ZYKCJZE", false},
                                           {"SAVETYPE=SRE;", "SRE", false},
                                           {"", "SRE", false}})
        EXPECT_EQ(item.UserChangeProp(c.params, c.prop), c.expected) << c.params << " / " << c.prop;
}

TEST(TaxItemDonation, ThirtyPercentCeilingAndFullRatio) {
    // Ratio 0 applies the 30 % ceiling and ratio 1 allows the full donation. Under ratio 0 the
    // smaller of donation and ceiling wins: 2000 is cut to 1500, while 1000 stays 1000.
    struct Case {
        int ratio;
        const char* donation;
        const char* expected;
    };
    // Base 10000 − (0 + 0 + 5000) = 5000; 30 % is 1500.
    for (const auto& c : std::vector<Case>{{0, "2000", "1500"}, {0, "1000", "1000"}, {0, "0", "0"}, {1, "2000", "2000"}}) {
        auto item = TallyNewItem();
        // Set here explicitly so that the base of 5000 does not depend on the standard deduction a
        // new item starts with.
        item->FYKCBZ = Yuan("5000");
        item->YXLZJZBL = c.ratio;
        item->SJJZE = Yuan(c.donation);
        item->CalcZYKCJZE();
        EXPECT_EQ(item->ZYKCJZE, Yuan(c.expected)) << c.ratio << " " << c.donation;
    }
    auto poor = TallyNewItem();   // income below the deductions: nothing deductible
    poor->SRE_CJ = Yuan("4000");
    poor->FYKCBZ = Yuan("5000");
    poor->SJJZE = Yuan("100");
    // The income less the deductions is 4000 − 5000 = −1000. The column is filled with 50
    // beforehand, so the expected 0 shows that the calculation overwrote it and did not simply
    // return early.
    poor->ZYKCJZE = Yuan("50");
    poor->CalcZYKCJZE();
    EXPECT_EQ(poor->ZYKCJZE, Currency());
    auto mixed = TallyNewItem();   // the mixed ratio leaves the figure as it is
    mixed->YXLZJZBL = 2;
    mixed->SJJZE = Yuan("100");
    // The 70 is neither the full donation of 100 nor a result of the ceiling, so finding it
    // afterwards shows that ratio 2 wrote nothing.
    mixed->ZYKCJZE = Yuan("70");
    mixed->CalcZYKCJZE();
    EXPECT_EQ(mixed->ZYKCJZE, Yuan("70"));
}

TEST(TaxItem, UniqueKeyJoinsTaxpayerCodeAndPeriod) {
    tallyforge::TTaxItem item;
    item.NSRID = "1001";
    item.SDXM = "0101";
    item.QSRQ = svcbase::EncodeDate(2019, 1, 1);
    item.ZZRQ = svcbase::EncodeDate(2019, 1, 31);
    // The dates go into the key as eight digits without separators, so rows of the same taxpayer
    // and code differ as soon as either end of the period does.
    EXPECT_EQ(item.GetUniqueKey(), "1001_0101_20190101_20190131");
}

TEST(TaxItem, ReportCategoryFollowsTheCodeUnlessSet) {
    // 0904 and 0106 have categories of their own; 0101 and 0401 both end at SB0603.
    for (auto [code, bblb] : {std::pair{"0904", "SB0636"}, {"0106", "SB0611"}, {"0101", "SB0603"}, {"0401", "SB0603"}}) {
        tallyforge::TTaxItem item;
        item.SDXM = code;
        EXPECT_EQ(item.GetBBLB(), bblb) << code;
    }
    tallyforge::TTaxItem set;
    set.SDXM = "0904";
    // The code 0904 alone would give SB0636, so the answer SB0603 can only come from the value set
    // here.
    set.SetBBLB("SB0603");
    EXPECT_EQ(set.GetBBLB(), "SB0603");
}

TEST(TaxItem, TagParametersSetReadAndDelete) {
    tallyforge::TTaxItem item;
    item.SetTagParam("SAVETYPE", "INSERT");
    item.SetTagParam("BZ", "a=b;c");   // "=" and ";" inside a value survive
    // The key differs from the first one in case only, so this replaces INSERT and adds no second
    // parameter.
    item.SetTagParam("savetype", "UPDATE");
    EXPECT_EQ(item.GetTagParam("SAVETYPE"), "UPDATE");
    EXPECT_EQ(item.GetTagParam("BZ"), "a=b;c");
    EXPECT_TRUE(item.ExistsTagParam("bz"));
    // Only the named parameter goes. BZ must come through unharmed although its value holds both
    // separators, which works because they are encoded in the stored text.
    item.DeleteTagParam("SAVETYPE");
    EXPECT_FALSE(item.ExistsTagParam("SAVETYPE"));
    EXPECT_EQ(item.GetTagParam("SAVETYPE"), "");
    EXPECT_EQ(item.GetTagParam("BZ"), "a=b;c");
    item.ClearTag();
    EXPECT_EQ(item.GetTag(), "");
}

// Stored tag texts as other code writes them: blanks around a name, empty
// parts, a name without a value, the same name twice.
TEST(TaxItem, TagTextsAsStored) {
    // Reading ignores case and blanks around a name. Setting writes the caller's spelling of the
    // key, so "b" turns B=2 into b=v, and it tidies the text: " a =1;;B=2" becomes "A=v;B=2;",
    // without the blanks and the empty part and with a closing semicolon. Where a name occurs
    // twice, only the first is read, set or deleted, so deleting A from "A=1;A=2;" leaves "A=2;".
    // A value holds "=" as &eq% and ";" as &lim%.
    struct Case {
        const char* tag;
        const char* key;
        const char* value;      // TaxParamValue
        bool exists;            // TaxParamExists
        const char* afterSet;   // TaxParamSet(tag, key, "v")
        const char* afterDel;   // TaxParamDelete(tag, key)
    } cases[] = {
        {"", "A", "", false, "A=v;", ""},
        {"A=1;B=2;", "b", "2", true, "A=1;b=v;", "A=1;"},
        {" a =1;;B=2", "A", "1", true, "A=v;B=2;", "B=2;"},
        {"A;B=2;", "A", "", true, "A=v;B=2;", "B=2;"},
        {"A=1;A=2;", "A", "1", true, "A=v;A=2;", "A=2;"},
        {"AB=1;", "A", "", false, "AB=1;A=v;", "AB=1;"},
        {"A=x&eq%y&lim%z;", "A", "x=y;z", true, "A=v;", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tallyforge::TaxParamValue(c.tag, c.key), c.value) << c.tag;
        EXPECT_EQ(tallyforge::TaxParamExists(c.tag, c.key), c.exists) << c.tag;
        EXPECT_EQ(tallyforge::TaxParamSet(c.tag, c.key, "v"), c.afterSet) << c.tag;
        EXPECT_EQ(tallyforge::TaxParamDelete(c.tag, c.key), c.afterDel) << c.tag;
        // Set in the text itself, the same text comes out, and a second set
        // of the same value leaves it as it is.
        std::string inPlace = c.tag;
        tallyforge::TaxParamSetInPlace(inPlace, c.key, "v");
        EXPECT_EQ(inPlace, c.afterSet) << c.tag;
        tallyforge::TaxParamSetInPlace(inPlace, c.key, "v");
        EXPECT_EQ(inPlace, c.afterSet) << c.tag;
        // The new value is longer than "v" and needs encoding, so the text has to grow in place.
        // The result must equal what the copying form makes of the same starting text, and reading
        // it must give the plain value back.
        tallyforge::TaxParamSetInPlace(inPlace, c.key, "a=b;c");
        EXPECT_EQ(inPlace, tallyforge::TaxParamSet(c.afterSet, c.key, "a=b;c")) << c.tag;
        EXPECT_EQ(tallyforge::TaxParamValue(inPlace, c.key), "a=b;c") << c.tag;
    }
}

// Several keys set in one pass give the text the sets one after the other
// give: a key present, one absent, one in another case, a value to encode, a
// value already there, the same key twice, and a text not as written.
TEST(TaxItem, SeveralTagParametersSetAtOnceAsOneAfterTheOther) {
    using Values = std::vector<std::pair<std::string, std::string>>;
    // The expected text is not written out, because setting the values one at a time defines it.
    // In the case with keys A and a, for example, the second set replaces what the first wrote, so
    // the combined call has to treat both as one key and let the later value win. The longer
    // values check that growing one parameter does not damage its neighbours.
    struct Case {
        const char* tag;
        Values values;
    } cases[] = {
        {"", {{"SAVETYPE", "INSERT"}, {"SAVERESULT", ""}}},
        {"STATE=1;EDITSTATE=0;SAVETYPE=INSERT;SAVERESULT=;", {{"STATE", "0"}, {"SAVERESULT", "1"}, {"EDITSTATE", "0"}}},
        {"state=1;B=2;", {{"STATE", "0"}, {"C", "x=y;z"}, {"B", "2"}}},
        {"A=1;A=2;", {{"A", "3"}, {"B", "4"}}},
        {"A=1;", {{"A", "2"}, {"a", "3"}}},
        {" a =1;;B=2", {{"A", "v"}, {"B", "w"}}},
        {"AB=1;A=longer value;", {{"A", "v"}, {"AB", "a much longer value than before"}}},
        {"A=1;B=22;C=3;", {{"B", "4"}, {"A", "x=y;z"}, {"C", "a much longer value than before"}}},
        {" A=1;b=2;", {{"A", "v"}, {"B", "w"}}},
    };
    for (const Case& c : cases) {
        // The reference result: the pairs are applied in their listed order, which matters when a
        // key comes twice.
        std::string oneByOne = c.tag;
        for (const auto& [key, value] : c.values) tallyforge::TaxParamSetInPlace(oneByOne, key, value);
        std::string atOnce = c.tag;
        // A braced list has its length fixed in the source, so the pairs are written out once for
        // two values and once for three. Each row of the table must hold two or three: the else
        // branch reads values[2], which a shorter row does not have, and a fourth value would be
        // left out of the combined call only.
        if (c.values.size() == 2)
            tallyforge::TaxParamSetInPlace(atOnce, {{c.values[0].first, c.values[0].second}, {c.values[1].first, c.values[1].second}});
        else
            tallyforge::TaxParamSetInPlace(atOnce, {{c.values[0].first, c.values[0].second},
                                                    {c.values[1].first, c.values[1].second},
                                                    {c.values[2].first, c.values[2].second}});
        EXPECT_EQ(atOnce, oneByOne) << c.tag;
    }
}

TEST(TaxItem, PropertiesReadAndWriteByName) {
    tallyforge::TTaxItem item;
    // The text is converted to the type of the named property: an amount with all four decimals, a
    // date, a whole number and a flag follow in turn.
    item.SetPropTextByName("SRE_CJ", "1234.5678");
    item.SetPropTextByName("QSRQ", "2018-12-01");
    item.SetPropTextByName("SKFDFS", "3");
    item.SetPropTextByName("CanUseXdsl", "1");
    EXPECT_EQ(item.SRE_CJ, Yuan("1234.5678"));
    EXPECT_EQ(item.GetPropTextByName("QSRQ"), "2018-12-01");
    EXPECT_EQ(item.SKFDFS, 3);
    EXPECT_TRUE(item.CanUseXdsl);
    EXPECT_EQ(item.GetPropKindByName("GJ"), 1);
    EXPECT_TRUE(item.HasProp("YINGKJSE"));
    // HasProp has to answer false for a name the item does not know, so callers can ask before
    // they read or write.
    EXPECT_FALSE(item.HasProp("DYGZ"));
}

TEST(TaxItem, DispatchesTheBurdenModeAndRefusesAnUnknownOne) {
    // Each hook is overridden to record its name and calculate nothing, so the test sees only
    // which one CalcTax picks for a mode.
    struct Probe : tallyforge::TTaxItem {
        std::string ran;
        int CalcTax_HS(const std::string&) override { ran = "HS"; return 0; }
        int CalcTax_BHS(const std::string&) override { ran = "BHS"; return 0; }
        int CalcTax_SFSR(const std::string&) override { ran = "SFSR"; return 0; }
        int CalcTax_YNSE(const std::string&) override { ran = "YNSE"; return 0; }
        int CalcTax_DEFD(const std::string&) override { ran = "DEFD"; return 0; }
        // The one hook that fails, which shows that CalcTax hands the hook's result on and does
        // not answer 0 by itself.
        int CalcTax_BLFD(const std::string&) override { ran = "BLFD"; return -1; }
        int CalcTax_FDCGYJZGSK(const std::string&) override { ran = "FDCG"; return 0; }
    };
    svc::Ref<Probe> item(new Probe());
    // CalcTax refuses a row without a valid month before it reaches a hook, so the probe needs
    // one.
    item->SDYF = "201812";
    // The numbers do not follow the order in which the hooks are declared above: 2 leads to DEFD
    // and 5 to SFSR, for instance.
    const std::vector<std::pair<int, std::string>> modes = {{0, "HS"},   {1, "BHS"},  {2, "DEFD"}, {3, "BLFD"},
                                                            {4, "FDCG"}, {5, "SFSR"}, {6, "YNSE"}};
    for (auto& [mode, hook] : modes) {
        item->SKFDFS = mode;
        EXPECT_EQ(item->CalcTax(""), hook == "BLFD" ? -1 : 0) << mode;
        EXPECT_EQ(item->ran, hook) << mode;
    }
    item->SKFDFS = 7;
    // Cleared because the last valid mode left "YNSE" here; without this the final check could not
    // tell an old name from a new call.
    item->ran.clear();
    EXPECT_EQ(item->CalcTax(""), -1);
    EXPECT_EQ(item->ran, "");
}

// A month that is no month would be computed with another month's table.
TEST(TaxItem, AMonthThatIsNoMonthIsNotComputed) {
    // The flag tells whether the calculation was entered at all; the result -1 alone could also
    // come from a hook.
    struct Probe : tallyforge::TTaxItem {
        bool ran = false;
        int CalcTax_HS(const std::string&) override { ran = true; return 0; }
    };
    // A month must be exactly six digits, with the last two from 01 to 12. 201813 and 201800 fail
    // on the month part, the others on length or on characters that are not digits.
    for (const char* month : {"", "201813", "201800", "2018", "2018-12", "20181", "2018121", "abcdef"}) {
        svc::Ref<Probe> item(new Probe());
        item->SDXM = "0101";
        item->SDYF = month;
        EXPECT_EQ(item->CalcTax(""), -1) << month;
        EXPECT_FALSE(item->ran) << month;
        // The refused text is quoted in the message, even when it is empty. Searching for this
        // part leaves the rest of the wording free.
        EXPECT_NE(item->GetLastError()->GetErrorMsg().find(std::string("所得月份[") + month + "]"), std::string::npos)
            << item->GetLastError()->GetErrorMsg();
    }
    // The counterpart with a valid month: the same probe now runs. No mode is set, so this also
    // relies on the mode a new item starts with leading to CalcTax_HS.
    svc::Ref<Probe> item(new Probe());
    item->SDYF = "201812";
    EXPECT_EQ(item->CalcTax(""), 0);
    EXPECT_TRUE(item->ran);
}

TEST(TaxItem, ClearDataResetsFiguresAndOptionallyTheTag) {
    auto item = TallyNewItem();
    item->SKFDFS = 3;
    item->YNSE = Yuan("10");
    item->SetReservedAmount(Yuan("5"));
    item->Tag = "SAVETYPE=INSERT;";
    // With false the tag stays, so a parameter such as SAVETYPE outlives the reset of the figures.
    // The mode goes back to kFDFS_ZXFD, away from the 3 set above, and the reserved amount is
    // emptied with the rest.
    item->ClearData(false);
    EXPECT_EQ(item->SDXM, "");
    EXPECT_EQ(item->SRE, Currency());
    EXPECT_EQ(item->YNSE, Currency());
    EXPECT_EQ(item->GetReservedAmount(), Currency());
    EXPECT_EQ(item->SKFDFS, tallyforge::kFDFS_ZXFD);
    EXPECT_EQ(item->Tag, "SAVETYPE=INSERT;");
    item->ClearData(true);
    EXPECT_EQ(item->Tag, "");
}

TEST(TaxPublic, MonthCountCaptions) {
    // 13 stands for every count above twelve, so both "12个月以上" and "20个月" give 13. Blanks around
    // the number are ignored, and text without a number or with a negative one gives 0.
    for (auto [text, n] : {std::pair{"12个月以上", 13}, {"5个月", 5}, {" 7 个月", 7}, {"abc", 0}, {"", 0}, {"20个月", 13},
                           {"-2个月", 0}})
        EXPECT_EQ(tallyforge::StrToYFS(text), n) << text;
    // In the other direction 12 is still an ordinary count and only 13 takes the "以上" caption.
    // Counts of zero or below have no caption.
    for (auto [n, text] : {std::pair{13, "12个月以上"}, {3, "3个月"}, {12, "12个月"}, {0, ""}, {-1, ""}})
        EXPECT_EQ(tallyforge::YFSToStr(n), text) << n;
}

// ---- with the taxpayer services ----

class TaxItemNsrTest : public tallytest::TallyDbTest {};

TEST_F(TaxItemNsrTest, TaxpayerIsLookedUpOnceUntilTheIdChanges) {
    auto mgr = nsraccess::TaxNsrManager();
    // The loader below calls through mgr, so the test has to end here if there is no manager.
    ASSERT_TRUE(mgr);
    // The loader captures this counter and mgr by reference. The item is declared after both and
    // so lets go of the loader before they end.
    int asked = 0;
    svc::Ref<tallyforge::TTaxItem> item(new tallyforge::TTaxItem());
    item->NSRID = "1001";
    item->XM = "stored";
    item->SetNsrItemLoader([&](const std::string& nsrid) -> svc::Ref<svc::INsrItem> {
        ++asked;
        // An empty Ref means that no taxpayer was found. Only 1002 is known, so the first id
        // exercises the failed lookup.
        if (nsrid != "1002") return {};
        auto n = mgr->NewNsrItem();
        n->SetNSRID("1002");
        n->SetXM("李四");
        n->SetGJ("156");
        return n;
    });
    // With no taxpayer found, the name falls back to the XM stored in the row, while GetGJ has
    // nothing to fall back on and is empty. The failed lookup is remembered as well: the two reads
    // together ask the loader once.
    EXPECT_EQ(item->GetXM(), "stored");   // nothing found for 1001
    EXPECT_EQ(item->GetGJ(), "");
    EXPECT_EQ(asked, 1);                  // not asked again
    // A new id makes the remembered result invalid, so the next read asks again. The name found
    // then takes precedence over the stored one, and the second read shares that lookup, which
    // brings the count to 2.
    item->SetNSRID("1002");
    EXPECT_EQ(item->GetXM(), "李四");
    EXPECT_EQ(item->GetGJ(), "156");
    EXPECT_EQ(asked, 2);
    // Detaching drops the taxpayer but keeps the id and the loader, so the following read finds
    // 1002 once more.
    item->SetNsrItem(nullptr);   // detached: the loader is asked again
    EXPECT_EQ(item->GetXM(), "李四");
    EXPECT_EQ(asked, 3);
}

TEST_F(TaxItemNsrTest, AssignFromCopiesFiguresAndTheTaxpayer) {
    auto mgr = nsraccess::TaxNsrManager();
    auto n = mgr->NewNsrItem();
    n->SetNSRID("1001");
    n->SetXM("张三");
    auto src = TallyNewItem();
    // No XM is assigned on either row, so the name read from the copy at the end has to come by
    // way of this taxpayer.
    src->SetNsrItem(n.get());
    src->YNSE = Yuan("290");
    svc::Ref<tallyforge::TTaxItem> copy(new tallyforge::TTaxItem());
    copy->AssignFrom(src.get());
    EXPECT_EQ(copy->YNSE, Yuan("290"));
    EXPECT_EQ(copy->SDXM, "0101");
    // Both rows refer to the same taxpayer object, so a change made to it later is seen through
    // either of them.
    EXPECT_EQ(copy->GetNsrItem().get(), n.get());
    EXPECT_EQ(copy->GetXM(), "张三");
}

TEST_F(TaxItemNsrTest, NewItemTakesTheStandardDeduction) {
    tallyforge::TTaxItem item;
    // The test asks only for an amount above zero, so it does not tie itself to one particular
    // standard deduction.
    EXPECT_GT(item.FYKCBZ, Currency());
}

}  // namespace

namespace {

TEST_F(TaxItemNsrTest, RowIdFieldOfTheSqliteDatabase) {
    // SQLite gives ordinary tables a built-in ROWID column, so a row can be addressed by this name
    // without a column of its own for it.
    EXPECT_EQ(tallyforge::GetRowIDField("ZCGZXJMXB"), "ROWID");
}

}  // namespace
