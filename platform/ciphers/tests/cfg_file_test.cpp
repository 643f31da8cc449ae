// Enciphered configuration files: the file layout, round trips for every
// length, refusal of damaged or foreign files, and messages on failure.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testkit/scratch.h"
#include "platform/winsys/paths.h"
#include "platform/ciphers/cfg_file.h"
#include "platform/ciphers/des_file.h"
#include "test_util.h"

using namespace ciphers;
namespace fs = std::filesystem;

namespace {

// Enciphers small files into a scratch installation, reads them back from memory, from file to
// file and through the loaders, and compares bytes, return codes and messages. A stored text is 32
// characters of check code followed by an enciphered body as long as the plain text. The check
// code is computed over the body, so it shows damage but not a wrong key. The fixture redirects
// the installation root before each test and puts it back afterwards, so settings and intermediate
// files stay inside the scratch folder.
const char* kKey = "QmtrUV73HARBOR";
// Upper-case MD5 of zero bytes, and so the complete stored form of an empty plain text: a check
// code with no body after it.
const char* kEmptyMd5 = "D41D8CD98F00B204E9800998ECF8427E";

// Points the installation at a scratch folder for the test's lifetime.
class CfgFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The old root has to be read before it is replaced, because TearDown puts it back.
        // Without that, later tests in the same process would keep using this fixture's folder.
        old_ = winsys::InstallRoot();
        winsys::SetInstallRoot(dir_.str());
    }
    void TearDown() override { winsys::SetInstallRoot(old_); }
    // Built before SetUp and destroyed after TearDown, so the folder exists for as long as the
    // root points at it.
    testkit::ScratchDir dir_;
    std::string old_;
};

}  // namespace

TEST_F(CfgFileTest, RoundTripsPlainFilesOfEveryLength) {
    std::mt19937 gen(9);
    // The lengths sit on both sides of the 8-byte block size. No padding is added: 9 plain bytes
    // give 32 + 9 = 41 stored bytes.
    for (size_t len : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 100u, 1000u}) {
        std::string plain = crypttest::RandomBytes(gen, len);
        std::string src = dir_.write("plain.xml", plain), dst = dir_.file("AppComs/x.cfg");
        winsys::ForceDirectories(dir_.file("AppComs"));
        ASSERT_EQ(EncryptCfgFile(src, dst, kKey), 0) << len;
        std::string text = testkit::ScratchDir::read(dst);
        ASSERT_EQ(text.size(), 32 + len);
        // Computed over what follows the first 32 characters, which is the enciphered body and not
        // the plain text.
        EXPECT_EQ(text.substr(0, 32), CfgCheckCode(text.substr(32)));
        std::string out;
        EXPECT_EQ(GetDecryptCfgMemToMem(text, kKey, out), 0);
        EXPECT_EQ(out, plain);
    }
    // The intermediate files do not stay behind.
    EXPECT_TRUE(fs::is_empty(dir_.file("Temp")));
}

TEST_F(CfgFileTest, EmptySourceGivesOnlyTheCheckCodeOfEmptyInput) {
    std::string src = dir_.write("empty.txt", "");
    ASSERT_EQ(EncryptCfgFile(src, dir_.file("e.cfg"), kKey), 0);
    EXPECT_EQ(testkit::ScratchDir::read(dir_.file("e.cfg")), kEmptyMd5);
    // Starts non-empty so the test can tell that success assigns an empty result instead of
    // leaving the argument alone.
    std::string out = "unchanged";
    EXPECT_EQ(GetDecryptCfgMemToMem(kEmptyMd5, kKey, out), 0);
    EXPECT_EQ(out, "");
}

TEST_F(CfgFileTest, DamagedTextsAreRefusedWithCode2) {
    std::string src = dir_.write("p.xml", "<root a=\"1\">配置</root>");
    ASSERT_EQ(EncryptCfgFile(src, dir_.file("p.cfg"), kKey), 0);
    std::string good = testkit::ScratchDir::read(dir_.file("p.cfg"));
    std::string lower = good;
    for (size_t i = 0; i < 32; ++i) lower[i] = static_cast<char>(tolower(static_cast<unsigned char>(lower[i])));
    // One byte short, empty, shorter than a check code, and a check code in lower case. The last
    // holds the same hex digits, so the comparison is sensitive to case.
    std::vector<std::string> bad = {good.substr(0, good.size() - 1), "", good.substr(0, 20), lower};
    // Every single-byte change, in the check code or in the body.
    for (size_t i = 0; i < good.size(); ++i) {
        std::string t = good;
        // Writing '1' over '0' and '0' over anything else guarantees that the byte really changes.
        t[i] = static_cast<char>(t[i] == '0' ? '1' : '0');
        bad.push_back(t);
    }
    for (const auto& t : bad) {
        // The marker must survive: output is assigned only once the check has passed, so a caller
        // keeps its earlier value on code 2.
        std::string out = "untouched";
        EXPECT_EQ(GetDecryptCfgMemToMem(t, kKey, out), 2);
        EXPECT_EQ(out, "untouched");
    }
}

TEST_F(CfgFileTest, DamagedFilesOnDiskAreRefusedWithTheirMessageAndLeftAsTheyWere) {
    std::string src = dir_.write("p.xml", "<root a=\"1\">配置内容</root>");
    ASSERT_EQ(EncryptCfgFile(src, dir_.file("p.cfg"), kKey), 0);
    const std::string good = testkit::ScratchDir::read(dir_.file("p.cfg"));
    std::string otherCheck = good;
    otherCheck[5] = static_cast<char>(otherCheck[5] == 'A' ? 'B' : 'A');
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"check code not the MD5 of the body", otherCheck},
        {"body cut short", good.substr(0, good.size() - 3)},
        {"only part of the check code", good.substr(0, 20)},
        {"empty file", ""},
        {"one byte of the body changed", good.substr(0, 40) + static_cast<char>(good[40] ^ 1) + good.substr(41)},
    };
    // Each damaged text goes through three readers that report failure differently: 0 with a
    // message, false with a reason, and code 2 with no destination file created.
    for (const Case& c : cases) {
        std::string file = dir_.write("bad.cfg", c.text);
        std::string plain = "untouched", msg;
        // Here 0 means failure and 1 success, the reverse of EncryptCfgFile and DecryptCfgFile,
        // where 0 is success.
        EXPECT_EQ(LoadEncryptedCfgFile(file, plain, msg), 0) << c.name;
        EXPECT_EQ(msg, "解密源文件时校验码检查不一致。") << c.name;
        EXPECT_EQ(plain, "untouched") << c.name;
        std::string reason, content;
        EXPECT_FALSE(FileDecrypt(file, content, reason)) << c.name;
        EXPECT_EQ(reason, "解密源文件时校验码检查不一致。") << c.name;
        EXPECT_EQ(DecryptCfgFile(file, dir_.file("bad.xml"), kKey), 2) << c.name;
        EXPECT_FALSE(fs::exists(dir_.file("bad.xml"))) << c.name;
        EXPECT_EQ(testkit::ScratchDir::read(file), c.text) << c.name;
    }
}

TEST_F(CfgFileTest, WrongKeyPassesTheCheckAndGivesOtherBytes) {
    std::string src = dir_.write("p.xml", "<root>0123456789</root>");
    ASSERT_EQ(EncryptCfgFile(src, dir_.file("p.cfg"), kKey), 0);
    std::string out;
    // Code 0 says only that the body matches its check code. The key plays no part in that check,
    // so a caller cannot take 0 as proof that the key was right.
    EXPECT_EQ(GetDecryptCfgMemToMem(testkit::ScratchDir::read(dir_.file("p.cfg")), "other", out), 0);
    EXPECT_NE(out, "<root>0123456789</root>");
    // The same from file to file; the enciphered file stays as it was.
    const std::string stored = testkit::ScratchDir::read(dir_.file("p.cfg"));
    EXPECT_EQ(DecryptCfgFile(dir_.file("p.cfg"), dir_.file("p.out"), "other"), 0);
    EXPECT_NE(testkit::ScratchDir::read(dir_.file("p.out")), "<root>0123456789</root>");
    EXPECT_EQ(testkit::ScratchDir::read(dir_.file("p.cfg")), stored);
}

TEST_F(CfgFileTest, MissingSourceGives11AndCreatesNothing) {
    // A missing source is 11 when enciphering but 1 when deciphering, so the two directions need
    // separate handling.
    EXPECT_EQ(EncryptCfgFile(dir_.file("none.xml"), dir_.file("none.cfg"), kKey), 11);
    EXPECT_FALSE(fs::exists(dir_.file("none.cfg")));
}

TEST_F(CfgFileTest, LoadEncryptedCfgFileMessages) {
    std::string plain, msg;
    // A blank name fails with an empty message, so the return value has to be tested and not the
    // message alone.
    EXPECT_EQ(LoadEncryptedCfgFile("  ", plain, msg), 0);
    EXPECT_EQ(msg, "");
    EXPECT_EQ(LoadEncryptedCfgFile(dir_.file("missing.cfg"), plain, msg), 0);
    EXPECT_EQ(msg, "该文件不存在！");
    // The check code of an empty body followed by a one-byte body: well formed in length, but the
    // two do not match.
    std::string damaged = dir_.write("d.cfg", std::string(kEmptyMd5) + "x");
    EXPECT_EQ(LoadEncryptedCfgFile(damaged, plain, msg), 0);
    EXPECT_EQ(msg, "解密源文件时校验码检查不一致。");
    EXPECT_EQ(testkit::ScratchDir::read(damaged), std::string(kEmptyMd5) + "x");  // left as it was

    std::string src = dir_.write("ok.xml", "<ok/>");
    ASSERT_EQ(EncryptCfgFile(src, dir_.file("ok.cfg"), kKey), 0);
    // Spaces around the file name are trimmed before the file is opened.
    EXPECT_EQ(LoadEncryptedCfgFile(" " + dir_.file("ok.cfg") + " ", plain, msg), 1);
    EXPECT_EQ(plain, "<ok/>");
}

TEST_F(CfgFileTest, ConfigurationKeyIsAnInstallationSetting) {
    std::string src = dir_.write("ok.xml", "<settings>value</settings>");
    ASSERT_EQ(EncryptCfgFile(src, dir_.file("ok.cfg"), "AnotherKey"), 0);
    std::string plain, msg;
    EXPECT_EQ(LoadEncryptedCfgFile(dir_.file("ok.cfg"), plain, msg), 1);
    EXPECT_NE(plain, "<settings>value</settings>");  // the default key reads other bytes
    // Written between two loads in one process. The next load must already use it, so a key
    // remembered from the first load would break this test.
    dir_.write("AppComs/Main/Crypt.ini", "[Keys]\r\nConfigFileKey=AnotherKey\r\n");
    EXPECT_EQ(LoadEncryptedCfgFile(dir_.file("ok.cfg"), plain, msg), 1);
    EXPECT_EQ(plain, "<settings>value</settings>");
}

TEST_F(CfgFileTest, FailedWriteKeepsTheOldDestination) {
    std::string src = dir_.write("p.xml", "new");
    // A destination name so long that no temporary name can be made beside
    // it: the write fails, and the old file must survive.
    std::string dst = dir_.write(std::string(245, 'd'), "old file");
    EXPECT_EQ(EncryptCfgFile(src, dst, kKey), 14);
    EXPECT_EQ(testkit::ScratchDir::read(dst), "old file");
}

TEST_F(CfgFileTest, DecryptCfgFileRestoresThePlainFile) {
    std::string plain = "<a>配置文件</a>\r\n12345";
    std::string src = dir_.write("p.xml", plain);
    ASSERT_EQ(EncryptCfgFile(src, dir_.file("p.cfg"), kKey), 0);
    // The test does not make the folder "out"; DecryptCfgFile has to create it.
    EXPECT_EQ(DecryptCfgFile(dir_.file("p.cfg"), dir_.file("out/p.xml"), kKey), 0);
    EXPECT_EQ(testkit::ScratchDir::read(dir_.file("out/p.xml")), plain);
    EXPECT_EQ(DecryptCfgFile(dir_.file("none.cfg"), dir_.file("n.xml"), kKey), 1);
    std::string damaged = dir_.write("bad.cfg", testkit::ScratchDir::read(dir_.file("p.cfg")) + "!");
    EXPECT_EQ(DecryptCfgFile(damaged, dir_.file("bad.xml"), kKey), 2);
    EXPECT_FALSE(fs::exists(dir_.file("bad.xml")));
    // A valid file of an empty plain text round-trips to an empty file.
    dir_.write("empty.cfg", kEmptyMd5);
    EXPECT_EQ(DecryptCfgFile(dir_.file("empty.cfg"), dir_.file("empty.xml"), kKey), 0);
    EXPECT_EQ(testkit::ScratchDir::read(dir_.file("empty.xml")), "");
}

TEST_F(CfgFileTest, RuntimeFileFormsRoundTrip) {
    std::string reason, content;
    // Neither this call nor the two readers below take a key, so all three must agree on the
    // installation's own.
    ASSERT_TRUE(FileEncrypt(dir_.file("db/DBConfig.xml"), "<DATABASES/>", reason)) << reason;
    EXPECT_TRUE(FileDecrypt(dir_.file("db/DBConfig.xml"), content, reason));
    EXPECT_EQ(content, "<DATABASES/>");
    std::string plain, msg;
    EXPECT_EQ(LoadEncryptedCfgFile(dir_.file("db/DBConfig.xml"), plain, msg), 1);
    EXPECT_FALSE(FileDecrypt(dir_.file("db/none.xml"), content, reason));
    EXPECT_EQ(reason, "该文件不存在！");
    // This text is exactly 32 characters long, so it is read as a check code with an empty body,
    // and it is not the MD5 of empty input.
    dir_.write("db/bad.xml", "not enciphered at all, just text");
    EXPECT_FALSE(FileDecrypt(dir_.file("db/bad.xml"), content, reason));
    EXPECT_EQ(reason, "解密源文件时校验码检查不一致。");
}

TEST_F(CfgFileTest, SaveAndLoadString) {
    // Empty content is refused and no file appears, whereas DecryptCfgFile does write an empty
    // file for an empty plain text.
    EXPECT_FALSE(SaveStringToFile(dir_.file("a/b/c.txt"), ""));
    EXPECT_FALSE(fs::exists(dir_.file("a/b/c.txt")));
    // Both missing folder levels, a and a/b, are created on the way.
    EXPECT_TRUE(SaveStringToFile(dir_.file("a/b/c.txt"), "bytes"));
    std::string out;
    EXPECT_TRUE(LoadStringFromFile(dir_.file("a/b/c.txt"), out));
    EXPECT_EQ(out, "bytes");
    EXPECT_FALSE(LoadStringFromFile(dir_.file("a/b/none.txt"), out));
}
