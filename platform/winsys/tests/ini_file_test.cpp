// INI files: the profile routines' rules, GBK on disk, writes that keep the
// other lines, malformed input, writes that would add lines of their own,
// and writers in several processes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/testkit/scratch.h"
#include "platform/winsys/ini_file.h"
#include "platform/winsys/text.h"

using winsys::IniFile;

TEST(IniFile, WindowsProfileRules) {
    testkit::ScratchDir dir;
    auto f = dir.write("a.ini", winsys::Utf8ToGbk(
        "; comment\r\n[SysConfig]\r\n Name = 代扣 \r\nQuoted=\"x y\"\r\n[Other]\r\nName=2\r\n"));
    IniFile ini(f);
    // Section and key match whatever their case, and the blanks around both name and value are
    // dropped.
    EXPECT_EQ(ini.ReadString("sysconfig", "NAME", "d"), "代扣");
    // The enclosing quotes are not part of the value.
    EXPECT_EQ(ini.ReadString("SysConfig", "Quoted", ""), "x y");
    EXPECT_EQ(ini.ReadString("SysConfig", "Missing", "d"), "d");
    // "Name" stands in both sections; the 2 shows that the lookup stays within the section asked
    // for.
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
    // "X" replaced the value of the existing x in place and kept the file's spelling. The new z
    // went after the last key of [A], ahead of the comment line, and the unknown section C was
    // added at the end.
    EXPECT_EQ(winsys::GbkToUtf8(disk), "[A]\r\nx=3\r\nz=税\r\n; keep\r\n[B]\r\ny=2\r\n[C]\r\nw=4\r\n");
    EXPECT_TRUE(ini.DeleteKey("B", "y"));
    EXPECT_TRUE(ini.EraseSection("C"));
    // Deleting the only key of [B] leaves its header, so [A] and [B] remain.
    EXPECT_EQ(ini.ReadSections().size(), 2u);
}

TEST(IniFile, SeveralKeysOfASectionGoInOneWriteAsSingleWritesWouldPutThem) {
    testkit::ScratchDir dir;
    auto f = dir.write("d.ini", "[A]\r\nx=1\r\n; keep\r\n[B]\r\ny=2\r\n");
    IniFile ini(f);
    // One existing key between two new ones: x is changed where it stands, while z and w are added
    // after it in the order given.
    ASSERT_TRUE(ini.WriteStrings("a", {{"z", "税"}, {"X", "3"}, {"w", "4"}}));
    ASSERT_TRUE(ini.WriteStrings("C", {{"v", "5"}, {"u", "6"}}));
    EXPECT_EQ(winsys::GbkToUtf8(testkit::ScratchDir::read(f)),
              "[A]\r\nx=3\r\nz=税\r\nw=4\r\n; keep\r\n[B]\r\ny=2\r\n[C]\r\nv=5\r\nu=6\r\n");
    // One refused pair refuses them all.
    const std::string before = testkit::ScratchDir::read(f);
    // The pair x=7 would be accepted alone, so an unchanged file shows that nothing is written
    // before all pairs have been checked.
    EXPECT_FALSE(ini.WriteStrings("A", {{"x", "7"}, {"k", "evil\r\n[B]\r\ny=9"}}));
    EXPECT_EQ(testkit::ScratchDir::read(f), before);
}

TEST(IniFile, MissingFolderFailsWithoutThrowing) {
    testkit::ScratchDir dir;
    IniFile ini(dir.file("no/such/dir/c.ini"));
    // The writer does not create missing folders; it answers false, and a read then yields the
    // default.
    EXPECT_FALSE(ini.WriteString("s", "k", "v"));
    EXPECT_EQ(ini.ReadString("s", "k", "def"), "def");
}

TEST(IniFile, MalformedLinesAreIgnored) {
    auto lines = IniFile::Parse("[unterminated\nnoequals\n=novalue\n[ok]\nk=v=w\n");
    // Ignored lines are still kept as entries, one for each of the five lines, so a rewrite can
    // put them back. The final newline adds no sixth.
    ASSERT_EQ(lines.size(), 5u);
    // A header without its closing bracket still counts as a section.
    EXPECT_EQ(lines[0].kind, IniFile::Line::Section);
    EXPECT_EQ(lines[1].kind, IniFile::Line::Other);
    // Only the first '=' separates key from value.
    EXPECT_EQ(lines[4].value, "v=w");
}

TEST(IniFile, WritesThatWouldAddKeysOrSectionsAreRefusedAndLeaveTheFile) {
    testkit::ScratchDir dir;
    const std::string before = "[Proxy]\r\nProxyUser=alice\r\n[Keys]\r\nk=1\r\n";
    auto f = dir.write("proxy.ini", before);
    IniFile ini(f);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Line breaks are tried as CRLF, LF and CR alone, in values, keys and section names. The other
    // cases would read back as something else: key "ProxyServer=evil" with value "y" gives the
    // line "ProxyServer=evil=y", which is key ProxyServer. A leading '[' or ';' turns a key into a
    // header or a comment, and ']' ends a section name early.
    const Case refused[] = {
        {"Proxy", "ProxyUser", "bob\r\nProxyServer=evil:8080\r\n[Keys]\r\nk=2"},
        {"Proxy", "ProxyUser", "bob\nProxyServer=evil"},
        {"Proxy", "ProxyUser", "bob\rProxyServer=evil"},
        {"Proxy", "Proxy\nServer", "x"},
        {"Proxy", "ProxyServer=evil\r\nx", "y"},
        {"Proxy", "ProxyServer=evil", "y"},
        {"Proxy", "[Keys", "y"},
        {"Proxy", " ;hidden", "y"},
        {"Keys]\r\n[Proxy", "ProxyServer", "evil"},
        {"Keys]x", "k", "2"},
        {"New\nSection", "k", "v"},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.section << "|" << c.key << "|" << c.value;
        // Compared after each case, so the message names the input that changed the file.
        EXPECT_EQ(testkit::ScratchDir::read(f), before) << c.section << "|" << c.key << "|" << c.value;
    }
    EXPECT_EQ(ini.ReadString("Proxy", "ProxyServer", "none"), "none");
    // '=' and ']' inside a value keep their meaning as text.
    ASSERT_TRUE(ini.WriteString("Proxy", "ProxyUser", "b=o]b"));
    EXPECT_EQ(ini.ReadString("Proxy", "ProxyUser", ""), "b=o]b");
    EXPECT_EQ(ini.ReadSection("Proxy"), std::vector<std::string>{"ProxyUser"});
}

TEST(IniFile, WritersInTwoProcessesLoseNoKeys) {
    testkit::ScratchDir dir;
    const std::string f = dir.write("shared.ini", "");
    // Both writers use the same section but different key names, w0_0 to w0_199 and w1_0 to
    // w1_199, so no write may replace another.
    constexpr int kPerWriter = 200;
    pid_t children[2];
    for (int w = 0; w < 2; ++w) {
        children[w] = ::fork();
        ASSERT_GE(children[w], 0);
        if (children[w] == 0) {
            IniFile ini(f);
            bool ok = true;
            // The write stands before "&& ok", so the loop goes on writing after a failure and
            // still remembers it.
            for (int i = 0; i < kPerWriter; ++i)
                ok = ini.WriteInteger("Load", "w" + std::to_string(w) + "_" + std::to_string(i), i) && ok;
            // The child leaves here without unwinding; returning would let it carry on with the
            // parent's test run and destroy its copy of the parent's objects.
            std::_Exit(ok ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // All 400 keys must be there. A writer that read the file before the other's write and
    // replaced it afterwards would drop a key, even though both had reported success.
    EXPECT_EQ(IniFile(f).ReadSection("Load").size(), static_cast<size_t>(2 * kPerWriter));
}

// Each write goes through a new file renamed over the old one; a write of
// what the file already holds makes none.
TEST(IniFile, AWriteThatChangesNothingLeavesTheFileItself) {
    testkit::ScratchDir dir;
    auto f = dir.write("e.ini", winsys::Utf8ToGbk("[A]\r\nx=税\r\ny=2\r\n"));
    IniFile ini(f);
    // The inode number tells whether the path still names the same file, which equal contents
    // cannot show. 0 stands for a failed stat.
    auto inode = [&] {
        struct stat st {};
        return ::stat(f.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t first = inode();
    // Without this, two failed stats would compare equal below and pass as an untouched file.
    ASSERT_NE(first, ino_t(0));
    // Section and key differ from the file in case only, so this too counts as no change.
    EXPECT_TRUE(ini.WriteString("a", "X", "税"));
    EXPECT_TRUE(ini.WriteStrings("A", {{"x", "税"}, {"y", "2"}}));
    EXPECT_TRUE(ini.WriteInteger("A", "y", 2));
    EXPECT_EQ(inode(), first);
    EXPECT_EQ(winsys::GbkToUtf8(testkit::ScratchDir::read(f)), "[A]\r\nx=税\r\ny=2\r\n");
    // A changed value, and a file not there yet, are written.
    EXPECT_TRUE(ini.WriteString("A", "y", "3"));
    // The old file still exists while its replacement is made, so the two cannot have the same
    // inode number.
    EXPECT_NE(inode(), first);
    EXPECT_EQ(winsys::GbkToUtf8(testkit::ScratchDir::read(f)), "[A]\r\nx=税\r\ny=3\r\n");
    // A missing file is treated as an empty one: the write creates it, section header first.
    IniFile fresh(dir.file("f.ini"));
    EXPECT_TRUE(fresh.WriteString("B", "z", "1"));
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("f.ini")), "[B]\r\nz=1\r\n");
}
