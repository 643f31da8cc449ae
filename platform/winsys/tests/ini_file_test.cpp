// INI files: the profile routines' rules, GBK on disk, writes that keep the
// other lines, and malformed input.
#include <gtest/gtest.h>

#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/text.h"

using winsys::IniFile;

TEST(IniFile, WindowsProfileRules) {
    testkit::ScratchDir dir;
    auto f = dir.write("a.ini", winsys::Utf8ToGbk(
        "; comment\r\n[SysConfig]\r\n Name = 代扣 \r\nQuoted=\"x y\"\r\n[Other]\r\nName=2\r\n"));
    IniFile ini(f);
    EXPECT_EQ(ini.ReadString("sysconfig", "NAME", "d"), "代扣");
    EXPECT_EQ(ini.ReadString("SysConfig", "Quoted", ""), "x y");
    EXPECT_EQ(ini.ReadString("SysConfig", "Missing", "d"), "d");
    EXPECT_EQ(ini.ReadInteger("Other", "Name", 0), 2);
    EXPECT_EQ(ini.ReadInteger("Other", "Nope", 7), 7);
    EXPECT_TRUE(ini.ValueExists("OTHER", "name"));
    EXPECT_FALSE(ini.SectionExists("Third"));
}

TEST(IniFile, WritesKeepOtherLinesAndStayGbk) {
    testkit::ScratchDir dir;
    auto f = dir.write("b.ini", "[A]\r\nx=1\r\n; keep\r\n[B]\r\ny=2\r\n");
    IniFile ini(f);
    ASSERT_TRUE(ini.WriteString("a", "z", "税"));
    ASSERT_TRUE(ini.WriteString("A", "X", "3"));
    ASSERT_TRUE(ini.WriteString("C", "w", "4"));
    std::string disk = testkit::ScratchDir::read(f);
    EXPECT_EQ(winsys::GbkToUtf8(disk), "[A]\r\nx=3\r\nz=税\r\n; keep\r\n[B]\r\ny=2\r\n[C]\r\nw=4\r\n");
    EXPECT_TRUE(ini.DeleteKey("B", "y"));
    EXPECT_TRUE(ini.EraseSection("C"));
    EXPECT_EQ(ini.ReadSections().size(), 2u);
}

TEST(IniFile, MissingFolderFailsWithoutThrowing) {
    testkit::ScratchDir dir;
    IniFile ini(dir.file("no/such/dir/c.ini"));
    EXPECT_FALSE(ini.WriteString("s", "k", "v"));
    EXPECT_EQ(ini.ReadString("s", "k", "def"), "def");
}

TEST(IniFile, MalformedLinesAreIgnored) {
    auto lines = IniFile::Parse("[unterminated\nnoequals\n=novalue\n[ok]\nk=v=w\n");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0].kind, IniFile::Line::Section);
    EXPECT_EQ(lines[1].kind, IniFile::Line::Other);
    EXPECT_EQ(lines[4].value, "v=w");
}
