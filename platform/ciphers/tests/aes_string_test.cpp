// AES string routines: the two stored forms (padded, length-prefixed), key
// handling, hex reading and the errors raised for values that are not ours.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "platform/ciphers/aes_string.h"
#include "platform/ciphers/crypt_error.h"
#include "test_util.h"

using namespace ciphers;

namespace {

std::string OpenSslEcbPadded(const EVP_CIPHER* cipher, std::string key, const std::string& data) {
    key.resize(static_cast<size_t>(EVP_CIPHER_key_length(cipher)), '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr);
    std::string out(data.size() + 32, '\0');
    int n1 = 0, n2 = 0;
    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n1,
                      reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n1, &n2);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(n1 + n2);
    return out;
}

std::string Upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

TEST(AesString, LengthsOfBothForms) {
    EXPECT_EQ(EncryptString("abc", "key", true, kb128).size(), 32u);
    std::string clear = EncryptString("abc", "key", false, kb128);
    EXPECT_EQ(clear.size(), 48u);
    EXPECT_EQ(clear.substr(0, 16), "0300000000000000");
    EXPECT_EQ(EncryptString("", "key", true), "");
    EXPECT_EQ(EncryptString("", "key", false), "0000000000000000");
    EXPECT_EQ(DecryptString("", "key", true), "");
    EXPECT_EQ(DecryptString("0000000000000000", "key", false), "");
    EXPECT_EQ(EncryptString(std::string(16, 'x'), "key", true).size(), 64u);
}

TEST(AesString, RoundTripsForAllKeySizesAndBothForms) {
    std::mt19937 gen(7);
    for (int keyBit : {kb128, kb192, kb256}) {
        for (bool pad : {true, false}) {
            for (size_t len : {1u, 5u, 15u, 16u, 17u, 31u, 32u, 100u}) {
                std::string value = crypttest::RandomBytes(gen, len);
                if (pad) value.back() = 'v';  // a value ending in pad-like bytes loses them (tested below)
                std::string key = crypttest::RandomBytes(gen, 40);
                std::string hex = EncryptBytes(value, key, pad, keyBit);
                EXPECT_EQ(DecryptBytes(hex, key, pad, keyBit), value) << keyBit << pad << len;
            }
        }
    }
}

TEST(AesString, PaddedFormIsStandardEcbWithPkcs7) {
    std::mt19937 gen(11);
    const EVP_CIPHER* ciphers[] = {EVP_aes_128_ecb(), EVP_aes_192_ecb(), EVP_aes_256_ecb()};
    for (int keyBit = 0; keyBit < 3; ++keyBit) {
        for (int i = 0; i < 10; ++i) {
            std::string value = crypttest::RandomBytes(gen, gen() % 70 + 1);
            std::string key = crypttest::RandomBytes(gen, gen() % 40);  // short keys are zero-filled
            EXPECT_EQ(EncryptBytes(value, key, true, keyBit),
                      Upper(crypttest::ToHex(OpenSslEcbPadded(ciphers[keyBit], key, value))));
        }
    }
}

TEST(AesString, KeyTextIsCutOrZeroFilled) {
    EXPECT_EQ(EncryptString("v", "ab", true), EncryptString("v", std::string("ab\0\0", 4), true));
    EXPECT_EQ(EncryptString("v", "0123456789abcdefXYZ", true), EncryptString("v", "0123456789abcdef", true));
    EXPECT_NE(EncryptString("v", "0123456789abcdefXYZ", true, kb192),
              EncryptString("v", "0123456789abcdef", true, kb192));
}

TEST(AesString, LowercaseHexReadsLikeUppercase) {
    std::string hex = EncryptString("密码123", "{p/3m8x2+hd:_?|r", true);
    std::string lower = hex;
    for (auto& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(DecryptString(lower, "{p/3m8x2+hd:_?|r", true), "密码123");
}

TEST(AesString, ChineseTextIsEncipheredAsItsGbkBytes) {
    // "中" is D6 D0 in GBK: two bytes, padded with fourteen bytes of 14.
    EXPECT_EQ(EncryptString("中", "k", true), EncryptBytes("\xD6\xD0", "k", true));
}

TEST(AesString, PadIsRemovedOnlyWhenItIsAPad) {
    // Deciphering strips a trailing run that looks like a pad (values 1..16).
    std::string value = std::string("abc") + "\x02\x02";
    std::string hex = EncryptBytes(value, "k", false);  // zero-filled form keeps the value exact
    EXPECT_EQ(DecryptBytes(hex, "k", false), value);
    // One block that decipheres to only pad bytes stays as it is.
    std::string onlyPad = EncryptBytes(std::string(16, '\x10'), "k", false).substr(16, 32);
    EXPECT_EQ(DecryptBytes(onlyPad, "k", true), std::string(16, '\x10'));
    // A single block with its pad comes back without it, for every key size.
    for (int keyBit : {kb128, kb192, kb256}) EXPECT_EQ(DecryptBytes(EncryptBytes("x", "k", true, keyBit), "k", true, keyBit), "x");
}

TEST(AesString, BadStoredValuesRaise) {
    std::string padded = EncryptString("abc", "k", true);
    std::string clear = EncryptString("abc", "k", false);
    EXPECT_THROW(DecryptString("zz11", "k", true), EConvertError);
    EXPECT_THROW(DecryptString(padded.substr(0, 30), "k", true), EAESError);
    EXPECT_THROW(DecryptString(padded, "k", false), EAESError);  // 8 off a whole block
    EXPECT_THROW(DecryptString(clear, "k", true), EAESError);
    EXPECT_THROW(DecryptString("0102", "k", false), EStreamError);
    // A stored length the deciphered bytes cannot hold.
    EXPECT_THROW(DecryptString("FF" + clear.substr(2), "k", false), EAESError);
}

TEST(AesString, WrongKeyGivesOtherBytesWithoutError) {
    std::string hex = EncryptString("secret", "right", true);
    EXPECT_NO_THROW({
        std::string got = DecryptBytes(hex, "wrong", true);
        EXPECT_NE(got, "secret");
    });
}

TEST(AesString, OtherKeyBitEnciphersNothing) {
    EXPECT_EQ(EncryptString("abc", "k", true, 3), "");
    EXPECT_EQ(EncryptString("abc", "k", false, 7), "0300000000000000");
}
