// The guide's dictionary files: region codes and nesting, the preset area
// code, industries and posts.
#include <gtest/gtest.h>

#include "platform/testkit/scratch.h"
#include "platform/winsys/text.h"
#include "portal/modules/company/company_account.h"
#include "portal/modules/guide/guide_lists.h"

namespace {

using namespace keelhub;

// The width limits how much of the line is looked at: with 6, "1101" and two blanks give 1101, and
// with 4, 110000 is cut to 1100. Ideographic spaces, three bytes each in UTF-8, count as blanks
// too, and a line without a leading code gives an empty one.
TEST(GuideLists, RegionCodeIsTheLeadingCodeWithoutBlanks) {
    struct Case {
        const char* line;
        size_t width;
        const char* code;
    } cases[] = {
        {"110000北京市", 6, "110000"},
        {"1101  北京市辖区", 6, "1101"},
        {"3201\xE3\x80\x80\xE3\x80\x80南京市", 6, "3201"},
        {"110000北京市", 4, "1100"},
        {"－－请选择－－", 6, ""},
        {"", 6, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CantonCodeOf(c.line, c.width), c.code) << c.line;
}

// The lines must be in code order, since 32 is no leaf because 3201 follows it.
TEST(GuideLists, ARegionWithCitiesAfterItIsNotALeaf) {
    std::vector<std::string> lines = {"32    江苏省", "3201  南京市", "3202  无锡市", "33    浙江省"};
    EXPECT_FALSE(IsLeafCanton(lines, 0));
    EXPECT_TRUE(IsLeafCanton(lines, 1));
    EXPECT_TRUE(IsLeafCanton(lines, 3));  // the last item passes
}

// Blanks around the code are dropped, two digits are filled up to 3200, 132 gives the same, and
// five digits give nothing.
TEST(GuideLists, PresetAreaCodeHasFourCharacters) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"32", "3200"}, {"132", "3200"}, {"3201", "3201"}, {"32011", ""}, {"", ""}, {" 32 ", "3200"}};
    for (const Case& c : cases) EXPECT_EQ(PresetAreaCode(c.in), c.out) << c.in;
}

TEST(GuideLists, FilesAreReadAsUtf8OrGbkAndFilteredByArea) {
    testkit::ScratchDir dir;
    dir.write("c.dat", winsys::Utf8ToGbk("－－请选择－－\r\n320000江苏省\r\n330000浙江省\r\n320100南京市\r\n"));
    auto lines = LoadCantonLines(dir.file("c.dat"), "32");
    // Of four lines the one for 33 is dropped; the prompt without a code stays first.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "－－请选择－－");
    EXPECT_EQ(lines[2], "320100南京市");
    EXPECT_TRUE(LoadCantonLines(dir.file("missing.dat"), "").empty());

    dir.write("hy.txt", "01|农业\n02|\nbad line\n03|" + std::string(120, 'x') + "\n");
    auto hy = LoadIndustryList(dir.file("hy.txt"));
    // The prompt entry comes from the loader; "02|" without a name and the line without a bar are
    // skipped, leaving 01 and 03.
    ASSERT_EQ(hy.size(), 3u);
    EXPECT_EQ(hy[0].name, "请选择所属行业");
    EXPECT_EQ(hy[0].code, "");
    EXPECT_EQ(hy[1].code, "01");
    // 120 characters are cut to 100.
    EXPECT_EQ(hy[2].name.size(), 100u);

    dir.write("sygw.txt", "01=办税员\n 02 = 会计 \nnoise\n");
    auto posts = LoadPostFile(dir.file("sygw.txt"));
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1].id, "02");
    EXPECT_EQ(posts[1].name, "会计");
}

}  // namespace
