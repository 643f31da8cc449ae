// HMAC over the hash family: RFC 2202, 2286 and 4231 test cases, key
// lengths at the block-size limits, output cut or zero-filled, empty key and
// message, unknown algorithms; random inputs are checked against OpenSSL.
#include <gtest/gtest.h>

#include "hash_test_util.h"
#include "platform/digests/hmac_utils.h"

using namespace digests;
using hashtest::Hex;

namespace {

const std::string kKey0b20(20, '\x0b');
const std::string kKey0b16(16, '\x0b');
const std::string kKey0c20(20, '\x0c');
// Longer than both block sizes, 64 and 128, so SHA-256 and SHA-512 alike must hash this key first.
const std::string kKeyAa131(131, '\xaa');
// Longer than a 64-byte block, which is enough for MD5 and SHA-1.
const std::string kKeyAa80(80, '\xaa');
const std::string kJefe = "Jefe";
const std::string kJefeMsg = "what do ya want for nothing?";
const std::string kLargeKeyMsg = "Test Using Larger Than Block-Size Key - Hash Key First";
const std::string kLargeDataMsg =
    "This is a test using a larger than block-size key and a larger than block-size data. The key needs "
    "to be hashed before being used by the HMAC algorithm.";

// Reference HMAC built directly on the family's own digests (RFC 2104),
// for MD2, which OpenSSL does not offer.
std::string ReferenceHmac(THashAlgorithm a, int block, std::string key, const std::string& msg) {
    auto digest = [a](const std::string& data) {
        auto h = HashClassOf(a)->create(data.data(), int64_t(data.size()));
        h->Final(nullptr);
        return h->Digest();
    };
    // A key of exactly one block is used as it stands; one byte more and its digest takes its
    // place.
    if (int(key.size()) > block) key = digest(key);
    // Only lengthens the key, filling with zero bytes: after the step above it is no longer than a
    // block. An empty key becomes a block of zeros.
    key.resize(size_t(block), '\0');
    std::string ipad = key, opad = key;
    for (char& c : ipad) c ^= 0x36;
    for (char& c : opad) c ^= 0x5c;
    // The inner digest covers the ipad block and the message, the outer one the opad block and the
    // inner result. Since this uses the family's own digests, it checks the HMAC construction and
    // not MD2 itself.
    return digest(opad + digest(ipad + msg));
}

}  // namespace

TEST(Hmac, PublishedTestCases) {
    // outLen is the length asked of HMAC, and hex must hold twice as many digits. The truncation
    // rows ask for 16 bytes and so expect the front part of a longer code.
    struct Case { THashAlgorithm a; const std::string* key; const std::string msg; int outLen; const char* hex; };
    const Case cases[] = {
        // RFC 4231
        {haSHA224, &kKey0b20, "Hi There", 28, "896fb1128abbdf196832107cd49df33f47b4b1169912ba4f53684b22"},
        {haSHA256, &kKey0b20, "Hi There", 32, "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {haSHA384, &kKey0b20, "Hi There", 48,
         "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6"},
        {haSHA512, &kKey0b20, "Hi There", 64,
         "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4"
         "be9d914eeb61f1702e696c203a126854"},
        {haSHA224, &kJefe, kJefeMsg, 28, "a30e01098bc6dbbf45690f3a7e9e6d0f8bbea2a39e6148008fd05e44"},
        {haSHA256, &kJefe, kJefeMsg, 32, "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {haSHA384, &kJefe, kJefeMsg, 48,
         "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649"},
        {haSHA512, &kJefe, kJefeMsg, 64,
         "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fd"
         "caeab1a34d4a6b4b636e070a38bce737"},
        {haSHA224, &kKey0c20, "Test With Truncation", 16, "0e2aea68a90c8d37c988bcdb9fca6fa8"},
        {haSHA256, &kKey0c20, "Test With Truncation", 16, "a3b6167473100ee06e0c796c2955552b"},
        {haSHA384, &kKey0c20, "Test With Truncation", 16, "3abf34c3503b2a23a46efc619baef897"},
        {haSHA512, &kKey0c20, "Test With Truncation", 16, "415fad6271580a531d4179bc891d87a6"},
        {haSHA256, &kKeyAa131, kLargeKeyMsg, 32, "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {haSHA512, &kKeyAa131, kLargeKeyMsg, 64,
         "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e52"
         "95e64f73f63f0aec8b915a985d786598"},
        {haSHA256, &kKeyAa131, kLargeDataMsg, 32, "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
        // RFC 2202
        {haMD5, &kKey0b16, "Hi There", 16, "9294727a3638bb1c13f48ef8158bfc9d"},
        {haMD5, &kJefe, kJefeMsg, 16, "750c783e6ab0b503eaa86e310a5db738"},
        {haMD5, &kKeyAa80, kLargeKeyMsg, 16, "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {haSHA1, &kKey0b20, "Hi There", 20, "b617318655057264e28bc0b6fb378c8ef146be00"},
        {haSHA1, &kJefe, kJefeMsg, 20, "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {haSHA1, &kKeyAa80, kLargeKeyMsg, 20, "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        // RFC 2286
        {haRipeMD160, &kKey0b20, "Hi There", 20, "24cb4bd67d20fc1a5d2ed7732dcc39377f0a5668"},
        {haRipeMD160, &kJefe, kJefeMsg, 20, "dda6c0213a485a9e24f4742064a7f033b43c4069"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Hex(HMAC(c.a, *c.key, c.outLen, c.msg)), c.hex) << int(c.a) << " " << c.msg;
}

TEST(Hmac, RandomKeysAndMessagesMatchOpenSsl) {
    struct Alg { THashAlgorithm a; const char* name; int block; };
    // The block size, not the digest size, decides when a key is hashed: SHA-384 gives 48 bytes
    // but takes keys of up to 128 unchanged.
    const Alg algs[] = {{haSHA1, "SHA1", 64}, {haMD5, "MD5", 64}, {haRipeMD160, "RIPEMD160", 64},
                        {haSHA256, "SHA256", 64}, {haSHA384, "SHA384", 128}, {haSHA512, "SHA512", 128},
                        {haSHA224, "SHA224", 64}};
    std::mt19937 rng(4231);
    for (const Alg& alg : algs) {
        // Keys around the block size: B is copied, B + 1 is hashed first.
        std::vector<int> keyLengths = {0, 1, alg.block - 1, alg.block, alg.block + 1, 2 * alg.block + 3};
        for (int keyLen : keyLengths) {
            for (int msgLen : {0, 1, 63, 64, 200, 1500}) {
                std::string key = hashtest::RandomBytes(rng, size_t(keyLen));
                std::string msg = hashtest::RandomBytes(rng, size_t(msgLen));
                std::string expected = hashtest::OpenSslHmac(alg.name, key, msg);
                // Ends the message loop alone. The remaining key lengths are tried and skipped in
                // the same way.
                if (expected.empty()) break;  // algorithm missing from this OpenSSL
                // Asking for the size OpenSSL returned means the full digest length, so neither
                // cutting nor zero filling plays a part here.
                ASSERT_EQ(Hex(HMAC(alg.a, key, int32_t(expected.size()), msg)), Hex(expected))
                    << alg.name << " key " << keyLen << " message " << msgLen;
            }
        }
    }
}

TEST(Hmac, Md2UsesSixteenByteBlocks) {
    std::mt19937 rng(1319);
    // Around the 16-byte block: 15 is padded, 16 fills the block, 17 and 40 are hashed first.
    for (int keyLen : {0, 5, 15, 16, 17, 40}) {
        std::string key = hashtest::RandomBytes(rng, size_t(keyLen));
        std::string msg = hashtest::RandomBytes(rng, 45);
        EXPECT_EQ(Hex(HMAC(haMD2, key, 16, msg)), Hex(ReferenceHmac(haMD2, 16, key, msg))) << keyLen;
    }
    // A 17-byte key is hashed first, so it differs from its 16-byte prefix
    // only through the digest, and a 16-byte key is used as it stands.
    std::string key16 = hashtest::RandomBytes(rng, 16);
    // Would fail if a long key were cut to 16 bytes instead of hashed, since both keys would then
    // be the same.
    EXPECT_NE(HMAC(haMD2, key16 + "x", 16, "m"), HMAC(haMD2, key16, 16, "m"));
}

TEST(Hmac, EmptyKeyIsAnAllZeroPad) {
    // A key of zero bytes and a key of B zero bytes fill the pad the same way.
    EXPECT_EQ(HMAC(haSHA256, "", 32, "message"), HMAC(haSHA256, std::string(64, '\0'), 32, "message"));
    // The line above compares the function with itself, so the empty key is also checked against
    // OpenSSL, here with an empty message.
    EXPECT_EQ(Hex(HMAC(haSHA256, "", 32, "")), Hex(hashtest::OpenSslHmac("SHA256", "", "")));
}

TEST(Hmac, OutputIsCutOrZeroFilled) {
    const std::string full = HMAC(haSHA256, "key", 32, "text");
    // A shorter request gives the leading bytes of the full code, not a different code.
    EXPECT_EQ(HMAC(haSHA256, "key", 10, "text"), full.substr(0, 10));
    // 40 bytes are asked of a 32-byte digest, so the last 8 are zeros and add no strength to the
    // code.
    const std::string longer = HMAC(haSHA256, "key", 40, "text");
    EXPECT_EQ(longer, full + std::string(8, '\0'));
    EXPECT_EQ(HMAC(haSHA256, "key", 0, "text"), "");
    // A negative length gives an empty string, just like zero, and no exception.
    EXPECT_EQ(HMAC(haSHA256, "key", -3, "text"), "");
}

TEST(Hmac, ZeroBytesInsideKeyAndMessageCount) {
    // The explicit length 3 is needed: built from the literal alone, each string would end at its
    // zero byte.
    std::string key("a\0b", 3), msg("x\0y", 3);
    EXPECT_EQ(Hex(HMAC(haSHA1, key, 20, msg)), Hex(hashtest::OpenSslHmac("SHA1", key, msg)));
    // Would be equal if the key and message were read as C strings, ending at the first zero byte.
    EXPECT_NE(HMAC(haSHA1, key, 20, msg), HMAC(haSHA1, "a", 20, "x"));
}

TEST(Hmac, UnknownAlgorithmIsRefusedWithoutTouchingTheOutput) {
    try {
        HMAC(THashAlgorithm(8), "key", 32, "text");
        // Reached only if no exception came; the message of the expected one is checked in the
        // handler.
        FAIL() << "value 8 was accepted";
    } catch (const EHashError& e) {
        EXPECT_STREQ(e.what(), "Algorithm not supported");
    }
    // Known values in the caller's area show whether the buffer form writes, or clears, anything
    // before it refuses the algorithm.
    uint8_t out[4] = {1, 2, 3, 4};
    EXPECT_THROW(HMACBuffer("k", 1, "m", 1, THashAlgorithm(200), out, 4), EHashError);
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[3], 4);
}
