// File, folder, INI, text and date helpers.
#include "portal/modules/infra/file_utils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testkit/scratch.h"

namespace fs = std::filesystem;

namespace portal {
namespace {

TEST(SaveStrToFile, CreatesFoldersAndReplacesTheFile) {
    testkit::ScratchDir dir;
    std::string file = dir.file("a/b/c.txt");
    ASSERT_TRUE(SaveStrToFile(file, "first, longer text"));
    ASSERT_TRUE(WriteTextFile(file, std::string("x\0y", 3)));
    EXPECT_EQ(LoadStrFromFile(file), std::string("x\0y", 3));  // bytes as given, cut at the end
    EXPECT_EQ(ReadTextFile(file), std::string("x\0y", 3));
}

TEST(SaveStrToFile, ReportsAFileThatCannotBeWritten) {
    testkit::ScratchDir dir;
    dir.write("plain", "x");
    EXPECT_FALSE(SaveStrToFile(dir.file("plain/under/file.txt"), "x"));
    EXPECT_FALSE(SaveStrToFile(dir.str(), "x"));  // a folder is in the way
}

TEST(LoadStrFromFile, MissingOrUnreadableGivesEmptyText) {
    testkit::ScratchDir dir;
    EXPECT_EQ(LoadStrFromFile(dir.file("missing")), "");
    EXPECT_EQ(LoadStrFromFile(dir.str()), "");
    EXPECT_EQ(ReadTextFile(""), "");
}

TEST(ForceDeleteFile, DeletesReadOnlyFilesAndAcceptsMissingOnes) {
    testkit::ScratchDir dir;
    std::string f = dir.write("ro.txt", "x");
    fs::permissions(f, fs::perms::owner_read, fs::perm_options::replace);
    EXPECT_TRUE(ForceDeleteFile(f));
    EXPECT_FALSE(fs::exists(f));
    EXPECT_TRUE(ForceDeleteFile(dir.file("never")));
    EXPECT_FALSE(ForceDeleteFile(dir.str()));  // a folder is not deleted as a file
}

TEST(DeleteFolder, RemovesTheTreeAndIgnoresNonFolders) {
    testkit::ScratchDir dir;
    dir.write("t/x/y.txt", "y");
    std::string file = dir.write("f.txt", "f");
    DeleteFolder(dir.file("t"));
    EXPECT_FALSE(fs::exists(dir.file("t")));
    DeleteFolder(file);
    DeleteFolder("");
    EXPECT_TRUE(fs::exists(file));
}

TEST(ForceFolders, CreatesParentsAndFailsQuietly) {
    testkit::ScratchDir dir;
    ForceFolders(dir.file("p/q/r") + "\\");
    EXPECT_TRUE(IsDirectory(dir.file("p/q/r")));
    ForceFolders("");
    // Below a file nothing can be created; no error either.
    std::string file = dir.write("file", "x");
    ForceFolders(file + "/sub/folder");
    EXPECT_FALSE(fs::exists(file + "/sub"));
    EXPECT_FALSE(IsDirectory(file));
    EXPECT_FALSE(IsDirectory(""));
}

TEST(IncludePathEnd, TrimsAndAddsOneSeparator) {
    const std::pair<const char*, const char*> cases[] = {
        {"   ", ""}, {"C:\\a", "C:\\a\\"}, {" C:\\a\\ ", "C:\\a\\"}, {"", ""}, {"/tmp/x/", "/tmp/x/"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(IncludePathEnd(in), out) << in;
}

TEST(IniReadWrite, GoThroughTheProfileRules) {
    testkit::ScratchDir dir;
    std::string ini = dir.file("x.ini");
    EXPECT_EQ(IniReadString(ini, "S", "K", "dflt"), "dflt");
    EXPECT_TRUE(IniWriteString(ini, "S", "K", "值"));
    EXPECT_EQ(IniReadString(ini, "s", "k", ""), "值");
}

TEST(FastReplace, ReplacesLeftToRightWithoutOverlap) {
    struct C {
        const char* search;
        const char* repl;
        const char* text;
        const char* expected;
    };
    const C cases[] = {
        {"aa", "b", "aaaaa", "bba"}, {"x", "yy", "axbxc", "ayybyyc"}, {"q", "z", "abc", "abc"},
        {"", "z", "abc", "abc"},     {"abc", "", "abc", ""},          {"a", "A", "", ""},
        {"中", "文", "中中", "文文"},
    };
    for (const auto& c : cases) EXPECT_EQ(FastReplace(c.search, c.repl, c.text), c.expected) << c.text;
}

TEST(PosFrom, FindsFromAOneBasedStart) {
    struct C {
        const char* search;
        const char* text;
        int start;
        int expected;
    };
    const C cases[] = {
        {"b", "abcb", 1, 2}, {"b", "abcb", 3, 4}, {"cb", "abcb", 4, 0}, {"b", "abcb", 5, 0},
        {"", "abc", 1, 0},   {"a", "", 1, 0},     {"a", "abc", 0, 0},   {"abcd", "abc", 1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PosFrom(c.search, c.text, c.start), c.expected) << c.text << c.start;
}

TEST(DateToInt, GivesTheDigitsOfTheDate) {
    EXPECT_EQ(DateToInt(EncodeDate(2024, 1, 1)), 20240101);
    EXPECT_EQ(DateToInt(EncodeDate(2000, 2, 29) + 0.75), 20000229);
    EXPECT_EQ(DateToInt(0), 18991230);
    EXPECT_EQ(DateToInt(45658), 20250101);  // a known TDateTime value
    int y, m, d;
    DecodeDate(EncodeDate(1999, 12, 31), y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 19991231);
}

TEST(IsDigitChar, AcceptsOnlyAsciiDigits) {
    EXPECT_TRUE(IsDigitChar('0'));
    EXPECT_TRUE(IsDigitChar('9'));
    EXPECT_FALSE(IsDigitChar('a'));
    EXPECT_FALSE(IsDigitChar('\xB2'));
}

TEST(PortalFolders, AreStoredWindowsPaths) {
    EXPECT_EQ(GetWindowsFolder(), "C:\\Windows");
    EXPECT_EQ(GetCorvaneFolder(), "C:\\corvane");
    EXPECT_EQ(GetCorvaneFolderPath(), "C:\\corvane\\");
    EXPECT_FALSE(GetModuleFileNameStr().empty());
    EXPECT_EQ(GetLibraryPath().back(), '/');
}

}  // namespace
}  // namespace portal
