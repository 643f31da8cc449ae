// Faults the fuzz targets found in the text layer beneath these routines,
// kept as regressions: broken UTF-8 must not swallow the bytes after it.
#include <gtest/gtest.h>

#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/text.h"
#include "contracts/values/company_records.h"

namespace portal {
namespace {

TEST(TextRegressions, BrokenUtf8LosesOnlyItsLeadByte) {
    EXPECT_EQ(winsys::Utf8ToGbk("a\xEF\r\nb"), "a?\r\nb");
    EXPECT_EQ(winsys::Utf8ToGbk("\xE4\xB8" "x"), "??x");
    EXPECT_EQ(winsys::Utf8ToGbk("\xE4\xB8\xAD"), "\xD6\xD0");  // a whole character still converts
    ShortText<10> t;
    t.Set("\xF0" "abc");
    EXPECT_EQ(t.Get(), "?abc");
}

TEST(TextRegressions, IniWriteKeepsTheLinesAfterABrokenOne) {
    testkit::ScratchDir dir;
    // A UTF-8 marker followed by a stray lead byte, as a damaged file may hold.
    std::string file = dir.write("damaged.ini", "\xEF\xBB\xBF\xEF");
    winsys::IniFile ini(file);
    ASSERT_TRUE(ini.WriteString("Section", "Key", "Value"));
    EXPECT_EQ(ini.ReadString("section", "KEY", ""), "Value");
}

}  // namespace
}  // namespace portal
