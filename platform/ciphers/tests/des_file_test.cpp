// DES file and memory cipher: lengths and tails, round trips, in-place
// enciphering, refusals that touch nothing, and the result texts.
#include <gtest/gtest.h>

#include <cstring>
#include <openssl/des.h>

#include <filesystem>
#include <vector>

#include "platform/testkit/scratch.h"
#include "platform/ciphers/des_file.h"
#include "test_util.h"

using namespace ciphers;
namespace fs = std::filesystem;

namespace {

// Compares the DES file and memory routines with OpenSSL's single-block DES, then checks what they
// do to the files they are given. Each whole 8-byte block is enciphered on its own and a shorter
// tail is copied as it is, so the length never changes and no header is added. The reference
// helper reads exactly eight bytes of key and of block, so both arguments must hold at least that
// many. The later tests cover the replace flag, which enciphers in place when both names mean one
// file and otherwise removes the source, and the failures that must leave existing files alone.
std::string StandardDes(const std::string& key8, const std::string& block) {
    DES_cblock k, in, out;
    std::memcpy(k, key8.data(), 8);
    std::memcpy(in, block.data(), 8);
    DES_key_schedule ks;
    DES_set_key_unchecked(&k, &ks);
    DES_ecb_encrypt(&in, &out, &ks, DES_ENCRYPT);
    return std::string(reinterpret_cast<char*>(out), 8);
}

}  // namespace

TEST(DesFile, LengthsAndUnchangedTail) {
    testkit::ScratchDir dir;
    struct {
        size_t len;
    } cases[] = {{16}, {10}, {5}, {0}, {8}, {23}};
    std::mt19937 gen(1);
    for (auto c : cases) {
        std::string plain = crypttest::RandomBytes(gen, c.len);
        std::string src = dir.write("p" + std::to_string(c.len), plain);
        std::string dst = dir.file("e" + std::to_string(c.len));
        ASSERT_TRUE(EncryptFile(src, dst, "QmtrUV73HARBOR")) << c.len;
        std::string enc = testkit::ScratchDir::read(dst);
        ASSERT_EQ(enc.size(), c.len);
        // Integer division rounds down to whole blocks: 23 bytes give 16 enciphered and 7 copied,
        // while 5 bytes give 0, so that file comes out identical to its source.
        size_t whole = c.len / 8 * 8;
        EXPECT_EQ(enc.substr(whole), plain.substr(whole));
        // Whole blocks are standard DES under the key's first eight bytes.
        for (size_t i = 0; i < whole; i += 8) EXPECT_EQ(enc.substr(i, 8), StandardDes("QmtrUV73", plain.substr(i, 8)));
        std::string back;
        // The bytes read from the file go straight into the memory form, which shows that both
        // share one layout.
        ASSERT_TRUE(DecryptMemory(enc, "QmtrUV73HARBOR", back));
        EXPECT_EQ(back, plain);
    }
}

TEST(DesFile, ShortKeyIsFilledWithQuestionMarksAndLongKeyCut) {
    std::string plain(16, 'x');
    TDes shortKey(Utf8ToWide("abc"));
    // Three key characters and five question marks make up the eight key bytes. Changing the fill
    // character would make files stored under short keys unreadable.
    EXPECT_EQ(DesTransform(plain, shortKey, true).substr(0, 8), StandardDes("abc?????", plain.substr(0, 8)));
    TDes eight(Utf8ToWide("abcdefgh")), longer(Utf8ToWide("abcdefghMORE"));
    EXPECT_EQ(DesTransform(plain, eight, true), DesTransform(plain, longer, true));
}

TEST(DesFile, EqualNamesAreRefusedWithoutReplace) {
    testkit::ScratchDir dir;
    std::string f = dir.write("a.cfg", "plain text here!");
    // EncryptFile has no replace argument and acts like EncryptFileEx with false.
    EXPECT_FALSE(EncryptFile(f, f, "k"));
    EXPECT_FALSE(EncryptFileEx(f, f, "k", false));
    EXPECT_EQ(testkit::ScratchDir::read(f), "plain text here!");
}

TEST(DesFile, ReplaceEnciphersInPlaceAndLeavesNoTemporaryFile) {
    testkit::ScratchDir dir;
    // Nineteen bytes: two enciphered blocks and the three letters "xyz", which stay as they are.
    std::string f = dir.write("a.cfg", "plain text here!xyz");
    ASSERT_TRUE(EncryptFileEx(f, f, "k", true));
    EXPECT_NE(testkit::ScratchDir::read(f), "plain text here!xyz");
    ASSERT_TRUE(DecryptFileEx(f, f, "k", true));
    EXPECT_EQ(testkit::ScratchDir::read(f), "plain text here!xyz");
    // Counts the entries in the folder; one means that only the file itself is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// Other spellings of one file: the letter case the path mapping resolves,
// a doubled separator, a ".." step and Windows separators.
std::vector<std::string> OtherSpellingsOf(const testkit::ScratchDir& dir) {
    // The folder must exist, or the spelling that steps through "sub/.." would not resolve.
    fs::create_directories(dir.path() / "sub");
    std::string d = dir.str();
    std::string backslashed = d + "\\Same.CFG";
    return {d + "/SAME.cfg", d + "//same.cfg", d + "/sub/../same.cfg", backslashed};
}

TEST(DesFile, SameFileByAnotherSpellingIsEncipheredInPlaceNeverDeleted) {
    // Deciphering can start from plain text too, since DES maps any 8-byte block to another in
    // either direction.
    for (bool encrypt : {true, false}) {
        testkit::ScratchDir dir;
        const std::string plain = "plain text here!xyz";
        std::string f = dir.write("same.cfg", plain);
        TDes des(Utf8ToWide("k"));
        for (const std::string& other : OtherSpellingsOf(dir)) {
            // Read again for each spelling, because every successful pass transforms the file once
            // more and the expected bytes must follow from its current contents.
            std::string before = testkit::ScratchDir::read(f);
            std::string expected = DesTransform(before, des, encrypt);
            bool ok = encrypt ? EncryptFileEx(f, other, "k", true) : DecryptFileEx(f, other, "k", true);
            EXPECT_TRUE(ok) << other;
            // With the replace flag a different destination name leads to the source being
            // deleted. Comparing names as plain strings would take these spellings for different
            // files and lose the only copy.
            ASSERT_TRUE(fs::exists(f)) << "source deleted through " << other;
            EXPECT_EQ(testkit::ScratchDir::read(f), expected) << other;
            // Without the flag the same file is refused and untouched.
            bool refused = encrypt ? EncryptFileEx(other, f, "k", false) : DecryptFileEx(other, f, "k", false);
            // The variable holds the call's own result, so false is the refusal.
            EXPECT_FALSE(refused) << other;
            EXPECT_FALSE(encrypt ? EncryptFile(f, other, "k") : DecryptFile(f, other, "k")) << other;
            EXPECT_EQ(testkit::ScratchDir::read(f), expected) << other;
        }
    }
}

TEST(DesFile, ReplaceWithOtherNameDeletesTheSource) {
    testkit::ScratchDir dir;
    std::string src = dir.write("a.txt", "0123456789");
    std::string dst = dir.file("b.bin");
    ASSERT_TRUE(EncryptFileEx(src, dst, "k", true));
    // With two distinct files the flag turns enciphering into a move: only the destination
    // remains.
    EXPECT_FALSE(fs::exists(src));
    EXPECT_TRUE(fs::exists(dst));
}

TEST(DesFile, MissingSourceOrFolderMakesTheRunFailAndKeepsTheDestination) {
    testkit::ScratchDir dir;
    std::string dst = dir.write("old.bin", "old contents");
    EXPECT_FALSE(EncryptFile(dir.file("missing"), dst, "k"));
    EXPECT_EQ(testkit::ScratchDir::read(dst), "old contents");
    std::string src = dir.write("s", "abcdefgh");
    // Only the last folder level is made.
    EXPECT_TRUE(EncryptFile(src, dir.file("new/out.bin"), "k"));
    // Two levels, x and x/y, are missing here, so the run fails, unlike the single missing level
    // above.
    EXPECT_FALSE(EncryptFile(src, dir.file("x/y/out.bin"), "k"));
    // The direction is fixed when the object is built, and running the opposite one returns false.
    EXPECT_FALSE(TFileDES(src, TFileDES::kDecrypt, "k", dir.file("o")).RunEncrypt());  // other direction
}

TEST(DesFile, ResultTexts) {
    EXPECT_EQ(GetEncryptDecryptRetMsg(2), "解密源文件时校验码检查不一致。");
    // The sign matters: negative codes have texts of their own and are not variants of the
    // positive ones.
    EXPECT_EQ(GetEncryptDecryptRetMsg(-11), "加密源文件过程中出现错误。");
    EXPECT_EQ(GetEncryptDecryptRetMsg(-1), "解密源文件失败。");
    EXPECT_EQ(GetEncryptDecryptRetMsg(14), "加密源文件时失败，加密输出数据读取错误。");
    // Codes without a text give an empty string, and so does 0, so an empty text does not prove
    // success.
    EXPECT_EQ(GetEncryptDecryptRetMsg(6), "");
    EXPECT_EQ(GetEncryptDecryptRetMsg(0), "");
    EXPECT_EQ(GetEncryptDecryptRetMsg(99), "");
}
