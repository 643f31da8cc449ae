#include "platform/cloudstore/zip_archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>

#include "platform/testkit/scratch.h"

using cloudstore::ZipFileList;
using cloudstore::ZipFolder;
namespace fs = std::filesystem;

namespace {

// Entry name -> (bytes, compression method) of an archive.
std::map<std::string, std::pair<std::string, int>> Entries(const std::string& path) {
    std::map<std::string, std::pair<std::string, int>> out;
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!za) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(za, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st);
        std::string data(st.size, '\0');
        zip_file_t* f = zip_fopen_index(za, static_cast<zip_uint64_t>(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        out[st.name] = {data, st.comp_method};
    }
    zip_close(za);
    return out;
}

}  // namespace

TEST(ZipFileList, EntriesTakeTheTrimmedNamesAndAreDeflated) {
    testkit::ScratchDir d;
    std::string pack = d.write("tmp/a1.tmp", std::string(2000, 'x'));
    std::string idx = d.write("tmp/idx.tmp", "index");
    std::string zip = d.file("out.pck");
    std::string msg;
    ASSERT_TRUE(ZipFileList({" SBZB_202612.exp | " + pack + " ", "", "FilesIdx.cfg|" + idx}, zip, msg)) << msg;
    auto e = Entries(zip);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e["SBZB_202612.exp"].first, std::string(2000, 'x'));
    EXPECT_EQ(e["SBZB_202612.exp"].second, ZIP_CM_DEFLATE);
    EXPECT_EQ(e["FilesIdx.cfg"].first, "index");

    // Made anew by default; joined to the old entries when kept.
    std::string more = d.write("tmp/more.tmp", "more");
    ASSERT_TRUE(ZipFileList({"more.exp|" + more}, zip, msg, true, true)) << msg;
    EXPECT_EQ(Entries(zip).size(), 3u);
    ASSERT_TRUE(ZipFileList({"more.exp|" + more}, zip, msg)) << msg;
    EXPECT_EQ(Entries(zip).size(), 1u);
}

TEST(ZipFileList, AMissingSourceFailsAndLeavesTheOldArchiveWhole) {
    testkit::ScratchDir d;
    std::string a = d.write("a.tmp", "aaa");
    std::string zip = d.file("out.pck");
    std::string msg;
    ASSERT_TRUE(ZipFileList({"a.exp|" + a}, zip, msg));
    std::string before = testkit::ScratchDir::read(zip);

    for (bool keep : {false, true}) {
        EXPECT_FALSE(ZipFileList({"b.exp|" + a, "c.exp|" + d.file("missing.tmp")}, zip, msg, keep));
        EXPECT_EQ(msg.rfind("压缩文件出现异常: ", 0), 0u) << msg;
        EXPECT_NE(msg.find("missing.tmp"), std::string::npos) << msg;
        EXPECT_EQ(testkit::ScratchDir::read(zip), before);
    }
    // Nothing at all is left where there was no archive.
    std::string fresh = d.file("fresh.pck");
    EXPECT_FALSE(ZipFileList({"c.exp|" + d.file("missing.tmp")}, fresh, msg));
    EXPECT_FALSE(fs::exists(fresh));
    for (const auto& e : fs::directory_iterator(d.path())) EXPECT_EQ(e.path().string().find("fresh"), std::string::npos);
    EXPECT_FALSE(ZipFileList({"no bar here"}, fresh, msg));
    EXPECT_EQ(msg.rfind("压缩文件出现异常: ", 0), 0u);
}

TEST(ZipFolder, StoresFilesMatchingTheMaskUnderTheirRelativePaths) {
    testkit::ScratchDir d;
    d.write("base/a.exp", "a");
    d.write("base/sub/b.exp", "b");
    d.write("base/sub/c.txt", "c");
    d.write("outside/secret.exp", "s");
    fs::create_symlink(d.str() + "/outside", d.str() + "/base/link");
    std::string msg;
    ASSERT_TRUE(ZipFolder(d.str() + "/base", d.file("all.zip"), msg)) << msg;
    auto all = Entries(d.file("all.zip"));
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(all["sub/b.exp"].first, "b");
    ASSERT_TRUE(ZipFolder(d.str() + "/base", d.str() + "/base/self.zip", msg, "*.exp")) << msg;
    auto exp = Entries(d.str() + "/base/self.zip");
    EXPECT_EQ(exp.size(), 2u);
    EXPECT_TRUE(exp.count("a.exp"));
    EXPECT_TRUE(exp.count("sub/b.exp"));
    EXPECT_FALSE(ZipFolder(d.str() + "/nope", d.file("n.zip"), msg));
    EXPECT_EQ(msg.rfind("压缩文件出现异常: ", 0), 0u);
}
