// File utilities shared by the shell and the module library.
#include "portal/common/shell_utils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testkit/scratch.h"

namespace fs = std::filesystem;

namespace portal {
namespace {

// Runs the file helpers against real files in a fresh scratch folder: hashing, an INI key lookup,
// the removal of a folder tree and the program's own path. Each test builds what it needs and also
// feeds in missing or unsuitable paths, which must give an empty or false answer, or change
// nothing.
TEST(GetFileMD5, GivesUpperCaseHexOfTheBytes) {
    testkit::ScratchDir dir;
    EXPECT_EQ(GetFileMD5(dir.write("empty", "")), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(GetFileMD5(dir.write("abc", "abc")), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(GetFileMD5(dir.write("fox", "The quick brown fox jumps over the lazy dog")),
              "9E107D9D372BB6826BD81D3542A419D6");
    EXPECT_EQ(GetFileMD5(dir.file("missing")), "");
    EXPECT_EQ(GetFileMD5(dir.str()), "");  // a folder is not a file
}

TEST(IniKeyExists, LooksInTheNamedSectionOnly) {
    testkit::ScratchDir dir;
    // The same two-section file serves the lookups below: names match without regard to case, a
    // key with no value still counts as present, and More is not found through Main because it
    // stands under Other.
    std::string ini = dir.write("a.ini", "[Main]\r\nKey=1\r\nEmpty=\r\n[Other]\r\nMore=2\r\n");
    EXPECT_TRUE(IniKeyExists(ini, "main", "KEY"));
    EXPECT_TRUE(IniKeyExists(ini, "Main", "Empty"));
    EXPECT_FALSE(IniKeyExists(ini, "Main", "More"));
    EXPECT_FALSE(IniKeyExists(ini, "Nope", "Key"));
    EXPECT_FALSE(IniKeyExists(dir.file("missing.ini"), "Main", "Key"));
}

TEST(DeleteFolderTree, RemovesEverythingButFollowsNoLink) {
    testkit::ScratchDir dir;
    dir.write("tree/a.txt", "a");
    dir.write("tree/sub/deeper/b.txt", "b");
    std::string outside = dir.write("outside/keep.txt", "k");
    fs::permissions(dir.file("tree/a.txt"), fs::perms::owner_read, fs::perm_options::replace);
    // Without write permission on this folder its file cannot normally be unlinked, so the removal
    // has to cope with permissions at depth as well as with the read-only file above.
    fs::permissions(dir.file("tree/sub/deeper"), fs::perms::owner_read | fs::perms::owner_exec,
                    fs::perm_options::replace);
    fs::create_directory_symlink(dir.file("outside"), dir.file("tree/link"));
    DeleteFolderTree(dir.file("tree"));
    EXPECT_FALSE(fs::exists(dir.file("tree")));
    // The link inside the tree must go while the file behind it stays.
    EXPECT_TRUE(fs::exists(outside));

    DeleteFolderTree("");                     // nothing
    DeleteFolderTree(dir.file("missing"));    // nothing
    DeleteFolderTree(outside);                // a file is not a folder
    EXPECT_TRUE(fs::exists(outside));
}

TEST(ModuleFolders, EndWithASeparator) {
    EXPECT_EQ(GetExePath().back(), '/');
    EXPECT_EQ(GetModulePath(), GetExePath());  // compiled into the test program itself
}

}  // namespace
}  // namespace portal
