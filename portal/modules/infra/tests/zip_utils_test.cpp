// Zipping listed files and unpacking archives, including archives whose
// entries try to leave the destination folder.
#include "portal/modules/infra/zip_utils.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>

#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"

namespace fs = std::filesystem;

namespace portal {
namespace {

// Writes a zip with the given entry names and contents, as another program might.
void MakeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, data] : entries) {
        if (!name.empty() && name.back() == '/') {
            zip_dir_add(z, name.c_str(), 0);
            continue;
        }
        zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
        ASSERT_GE(zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(z), 0);
}

TEST(ZipFiles, ZipsExactlyTheListedFilesAndUnzipsThemBack) {
    testkit::ScratchDir dir;
    std::string a = dir.write("src/a.txt", "alpha");
    std::string b = dir.write("src/sub/数据.db", std::string("\0\1\2", 3));
    dir.write("src/not-listed.txt", "x");
    std::string zipFile = dir.file("out.zip");
    ASSERT_TRUE(ZipFiles(a + "\r\n" + b + "\n", zipFile));

    ASSERT_TRUE(UnZipFile(zipFile, dir.file("dest"), true));
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("dest/a.txt")), "alpha");
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("dest/数据.db")), std::string("\0\1\2", 3));
    EXPECT_FALSE(fs::exists(dir.file("dest/not-listed.txt")));

    // Zipping again replaces the archive's content.
    ASSERT_TRUE(ZipFiles(a, zipFile));
    ASSERT_TRUE(UnZipFile(zipFile, dir.file("dest2"), true));
    EXPECT_FALSE(fs::exists(dir.file("dest2/数据.db")));
}

TEST(ZipFiles, RefusesMissingFilesAndKeepsTheOldZip) {
    testkit::ScratchDir dir;
    std::string a = dir.write("a.txt", "alpha");
    std::string zipFile = dir.file("out.zip");
    ASSERT_TRUE(ZipFiles(a, zipFile));
    std::string before = testkit::ScratchDir::read(zipFile);
    EXPECT_FALSE(ZipFiles(a + "\n" + dir.file("missing.txt"), zipFile));
    EXPECT_EQ(testkit::ScratchDir::read(zipFile), before);
    std::string twin = dir.write("other/a.txt", "same name");
    EXPECT_FALSE(ZipFiles(a + "\n" + twin, zipFile));
}

TEST(UnZipFile, OverwritesAndDropsFoldersOnRequest) {
    testkit::ScratchDir dir;
    std::string zipFile = dir.file("in.zip");
    MakeZip(zipFile, {{"top.txt", "new top"}, {"folder/", ""}, {"folder/inner.txt", "inner"},
                      {"win\\style.txt", "backslash"}});
    std::string old = dir.write("flat/top.txt", "old");
    fs::permissions(old, fs::perms::owner_read, fs::perm_options::replace);
    ASSERT_TRUE(UnZipFile(zipFile, dir.file("flat"), false));
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("flat/top.txt")), "new top");
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("flat/inner.txt")), "inner");
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("flat/style.txt")), "backslash");
    EXPECT_FALSE(fs::exists(dir.file("flat/folder")));

    ASSERT_TRUE(UnZipFile(zipFile, dir.file("tree"), true));
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("tree/folder/inner.txt")), "inner");
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("tree/win/style.txt")), "backslash");
}

TEST(UnZipFile, RefusesEntriesThatLeaveTheFolder) {
    testkit::ScratchDir dir;
    const char* evil[] = {"../escaped.txt", "a/../../escaped.txt", "/abs/escaped.txt", "..\\escaped.txt"};
    for (const char* name : evil) {
        std::string zipFile = dir.file("evil.zip");
        MakeZip(zipFile, {{"fine.txt", "ok"}, {name, "bad"}});
        EXPECT_FALSE(UnZipFile(zipFile, dir.file("dest/inner"), true)) << name;
        EXPECT_FALSE(fs::exists(dir.file("dest/escaped.txt"))) << name;
        EXPECT_FALSE(fs::exists(dir.file("escaped.txt"))) << name;
        EXPECT_FALSE(fs::exists(dir.file("dest/inner/fine.txt"))) << name;  // nothing was extracted
    }
    // Without folders only the file names count, which stay inside.
    std::string zipFile = dir.file("evil.zip");
    MakeZip(zipFile, {{"../escaped.txt", "flat"}});
    EXPECT_TRUE(UnZipFile(zipFile, dir.file("flat"), false));
    EXPECT_EQ(testkit::ScratchDir::read(dir.file("flat/escaped.txt")), "flat");
}

// An archive that deflates into more than the limit is refused before
// anything of it is written.
TEST(UnZipFile, RefusesArchivesThatUnpackBeyondTheLimit) {
    testkit::ScratchDir dir;
    std::string bomb = dir.file("bomb.zip");
    MakeZip(bomb, {{"a.txt", "small"}, {"bomb.txt", std::string(300000, 'A')}});
    EXPECT_FALSE(UnZipFile(bomb, dir.file("dest"), true, 200000));
    EXPECT_FALSE(fs::exists(dir.file("dest/a.txt")));
    EXPECT_FALSE(fs::exists(dir.file("dest/bomb.txt")));
    // The installation's setting, in MiB, holds when the caller gives none.
    winsys::SetInstallRoot(dir.str() + "/");
    dir.write("AppComs/Main/SysConfig.ini", "[NetWork]\r\nMaxAnswerMB=1\r\n");
    MakeZip(bomb, {{"bomb.txt", std::string(3 << 20, 'A')}});
    EXPECT_FALSE(UnZipFile(bomb, dir.file("dest"), true));
    EXPECT_FALSE(fs::exists(dir.file("dest/bomb.txt")));
    MakeZip(bomb, {{"fine.txt", std::string(100000, 'A')}});
    EXPECT_TRUE(UnZipFile(bomb, dir.file("dest"), true));
    winsys::SetInstallRoot("");
}

TEST(UnZipFile, ReportsUnreadableArchives) {
    testkit::ScratchDir dir;
    EXPECT_FALSE(UnZipFile(dir.file("missing.zip"), dir.file("d"), true));
    EXPECT_FALSE(UnZipFile(dir.write("junk.zip", "not a zip at all"), dir.file("d"), true));
}

}  // namespace
}  // namespace portal
