// The upgrade URL rules: versions ordered by their parts as numbers, the
// pieces a line reaches, the wildcard and date tests, and the two carriers.
#include <gtest/gtest.h>

#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/winsys/text.h"
#include "portal/shell/upgrade/url_map.h"

namespace {

using namespace harrowport;

TEST(UpgradeUrlMap, VersionsCompareTheirPartsAsNumbers) {
    EXPECT_EQ(NormalizeVersion("V3.1.8"), NormalizeVersion("3.1.008"));
    EXPECT_EQ(NormalizeVersion("v3.1.8"), "V03.001.008");
    struct Case {
        const char *a, *b;
        int sign;
    } cases[] = {
        {"3.10.1", "V03.2.001", 1},   // the middle part as a number, not padded to one digit
        {"V03.2.001", "3.10.1", -1},
        {"3.1.8", "V3.1.008", 0},
        {"3.1.10", "3.1.9", 1},
        {"10.0.0", "9.99.999", 1},
        {"3.1", "3.1.0", -1},          // not three parts: sorts first
        {"3.1000.0", "3.1.0", -1},     // a part of 1,000 or more is no version
    };
    for (const Case& c : cases) {
        const int r = CompareProductVersion(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(NormalizeVersion("3.1"), "");
    EXPECT_EQ(NormalizeVersion("a.b.c"), "");
}

TEST(UpgradeUrlMap, InstalledVersionFitsTheRangeOfTheRule) {
    TProductVerLst rule, inst;
    rule.Parse("DKDJ=3.1.0_3.10.5;");
    struct Case {
        const char* installed;
        bool fits;
    } cases[] = {{"DKDJ=3.2.0", true}, {"DKDJ=3.10.5", true}, {"DKDJ=3.10.6", false},
                 {"DKDJ=3.0.9", false}, {"dkdj=3.9.0_3.10.1", true}};
    for (const Case& c : cases) {
        inst.Parse(c.installed);
        ASSERT_NE(inst.Find("DKDJ"), nullptr);
        EXPECT_EQ(ProductVersionFits(*rule.Find("dkdj"), *inst.Find("DKDJ")), c.fits) << c.installed;
    }
}

TEST(UpgradeUrlMap, ListValueTakesTheExactKeyAndItsEscapes) {
    const std::string spec = "DX=no;dx=;dx=http://a/b?x&EQ%1&lim%y=2;wt=http://w/";
    EXPECT_EQ(GetListValue(spec, "dx"), "http://a/b?x=1;y=2");
    EXPECT_EQ(GetListValue(spec, "wt"), "http://w/");
    EXPECT_EQ(GetListValue(spec, "xx"), "");
}

TEST(UpgradeUrlMap, FirstFittingRuleWinsAndShortLinesNeverMatch) {
    TURLMap map({"3200", "A01", "1", "DKDJ=3.2.0;MAIN=1.0.1"});
    map.Today = [] { return std::string("20260615"); };
    map.LoadText(
        "3200|1|A01|http://short/\n"                     // four pieces: no product piece
        "3300|||DKDJ=3.0.0_3.9.9|_|http://other-area/\n"
        "3200|2||DKDJ=3.0.0_3.9.9||http://other-edition/\n"
        "3200||||20250101_20251231|dx=http://dx/;wt=http://wt/\n"
        "3200||a01|DKDJ=3.0.0_3.9.9;MAIN=1.0.0_1.0.5||http://fits/\n"
        "3200|||||http://later/\n");
    const TURLRule* rule = map.Match();
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->URLSpec, "http://fits/");
    EXPECT_EQ(map.Rules().size(), 6u);
    EXPECT_EQ(map.Rules()[0]->HasProductPiece, false);

    TURLMap empty({"3200", "A01", "1", ""});
    empty.LoadText("3200|||||http://any/\n");
    EXPECT_EQ(empty.Match(), nullptr);  // an empty product list matches nothing
}

TEST(UpgradeUrlMap, DateRangeCoversOneYearAndLowerCaseAreaMatches) {
    testkit::ScratchDir dir;
    // The rule file is in the system code page.
    const std::string file = dir.write(
        "UpdateUrlRule.cfg", winsys::Utf8ToGbk("  32ab||||20260101_20261231|dx=http://dx/升级;wt=http://wt/  \r\n"));
    struct Case {
        const char* today;
        bool match;
    } cases[] = {{"20251231", false}, {"20260101", true}, {"20261231", true}, {"20270101", false}};
    for (const Case& c : cases) {
        const TMatchedURL m = GetMatchedURL("32AB", "A03", "9", "ANY=1.0.0", file, c.today);
        EXPECT_EQ(!m.URL.empty(), c.match) << c.today;
        if (c.match) {
            EXPECT_EQ(m.Dx, "http://dx/升级");
            EXPECT_EQ(m.Wt, "http://wt/");
        }
    }
    EXPECT_TRUE(GetMatchedURL("32AB", "A03", "9", "ANY=1.0.0", dir.file("missing.cfg"), "20260601").URL.empty());
}

}  // namespace
