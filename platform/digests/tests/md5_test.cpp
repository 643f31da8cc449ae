// MD5 unit: the RFC 1321 suite, split feeding, files (empty, missing, stored
// paths), wiping of the context and the UTF-8 text form; random inputs are
// checked against OpenSSL.
#include <gtest/gtest.h>

#include <random>

#include "hash_test_util.h"
#include "platform/testkit/scratch.h"
#include "platform/winsys/text.h"
#include "platform/digests/md5.h"

using namespace digests;

namespace {

// The digests are checked against fixed values, against OpenSSL as an independent implementation,
// and against each other across the one-shot, incremental, file and UTF-8 entry points. Nearly all
// comparisons go through MD5Print, so a mismatch shows as readable hex. The incremental path needs
// MD5Init first, then any number of MD5Update calls, then MD5Final, which also clears the context.
std::string OpenSslMd5Hex(const std::string& data) {
    return hashtest::Hex(hashtest::OpenSslDigest("MD5", data));
}

const char* const kEmptyMd5 = "d41d8cd98f00b204e9800998ecf8427e";

}  // namespace

TEST(Md5, Rfc1321Suite) {
    struct Case { const char* text; const char* hex; };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        MD5Digest d = MD5String(c.text);
        EXPECT_EQ(MD5Print(d), c.hex) << c.text;
        EXPECT_EQ(MD5PrintUpper(d), winsys::AsciiUpper(c.hex)) << c.text;
    }
}

TEST(Md5, DigestBytesAreStateWordsLittleEndian) {
    // The known hex of the empty text starts with d4 and ends with 7e, so these two checks catch
    // words stored in the wrong byte order without going through the printing code.
    MD5Digest d = MD5String("");
    EXPECT_EQ(d[0], 0xd4);
    EXPECT_EQ(d[15], 0x7e);
}

TEST(Md5, AnySplitGivesTheSameDigest) {
    // The fixed seed gives the same data and splits on every run, so a reported round can be
    // repeated.
    std::mt19937 rng(7);
    std::string data(1000, '\0');
    for (char& c : data) c = char(rng());
    const std::string expected = MD5Print(MD5String(data));
    for (int round = 0; round < 50; ++round) {
        MD5Context ctx;
        MD5Init(ctx);
        size_t pos = 0;
        while (pos < data.size()) {
            // Pieces run from 0 to 149 bytes: empty updates, pieces inside one 64-byte block and
            // pieces spanning several. The minimum keeps the last one within the data.
            size_t n = std::min<size_t>(rng() % 150, data.size() - pos);
            MD5Update(ctx, data.data() + pos, uint32_t(n));
            pos += n;
        }
        MD5Digest d;
        MD5Final(ctx, d);
        ASSERT_EQ(MD5Print(d), expected) << "round " << round;
    }
}

TEST(Md5, RandomInputsMatchOpenSsl) {
    std::mt19937 rng(12345);
    // The lengths sit around the padding limits. 55 bytes plus the marker byte and the 8-byte
    // length fill exactly one 64-byte block, while 56 need a second; 119 and 120 repeat this one
    // block later.
    for (size_t len : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u, 65537u}) {
        std::string data(len, '\0');
        for (char& c : data) c = char(rng());
        EXPECT_EQ(MD5Print(MD5String(data)), OpenSslMd5Hex(data)) << len;
    }
}

TEST(Md5, FinalWipesTheContext) {
    MD5Context ctx;
    MD5Init(ctx);
    // Fifteen bytes do not fill a block, so the text is still buffered in the context when
    // MD5Final runs.
    MD5Update(ctx, "secret password", 15);
    MD5Digest d;
    MD5Final(ctx, d);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(&ctx);
    for (size_t i = 0; i < sizeof ctx; ++i) ASSERT_EQ(p[i], 0) << "byte " << i;
}

TEST(Md5, FileDigestEqualsStringDigest) {
    testkit::ScratchDir dir;
    std::string bytes;
    for (int i = 0; i < 200000; ++i) bytes += char(i * 31);
    std::string file = dir.write("data.bin", bytes);
    EXPECT_EQ(MD5Print(MD5File(file)), MD5Print(MD5String(bytes)));
    // Comparing with OpenSSL as well catches an error that MD5File and MD5String have in common.
    EXPECT_EQ(MD5Print(MD5File(file)), OpenSslMd5Hex(bytes));
}

TEST(Md5, EmptyMissingOrFolderGivesEmptyDigest) {
    testkit::ScratchDir dir;
    std::string empty = dir.write("empty.txt", "");
    EXPECT_EQ(MD5Print(MD5File(empty)), kEmptyMd5);
    // The digest alone does not tell a missing file from an empty one; a caller who cares must
    // check for the file itself.
    EXPECT_EQ(MD5Print(MD5File(dir.file("missing.txt"))), kEmptyMd5);
    EXPECT_EQ(MD5Print(MD5File(dir.str())), kEmptyMd5);
    EXPECT_EQ(MD5Print(MD5File("")), kEmptyMd5);
}

TEST(Md5, Utf8HexIsTheDigestOfTheUtf8Text) {
    EXPECT_EQ(MD5Utf8Hex("abc"), MD5Print(MD5String("abc")));
    // Three characters make nine bytes in UTF-8 but six in GBK, so the digest depends on the
    // encoding chosen.
    const std::string chinese = "纳税人";
    EXPECT_EQ(MD5Utf8Hex(chinese), MD5Print(MD5String(chinese)));
    // The GBK form of the same text hashes differently.
    EXPECT_NE(MD5Utf8Hex(chinese), MD5Print(MD5String(winsys::Utf8ToGbk(chinese))));
    EXPECT_EQ(MD5Utf8Hex(chinese), OpenSslMd5Hex(chinese));
}
