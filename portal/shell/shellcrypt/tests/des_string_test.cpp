// The shell's DES string cipher: padding lengths, key handling, the round
// trip with its pad-like tail rule, and agreement with OpenSSL's DES.
#include <gtest/gtest.h>
#include <openssl/des.h>

#include <cstring>

#include "platform/ciphers/crypt_error.h"
#include "portal/shell/shellcrypt/des_string.h"

using namespace harrowport;

namespace {

std::string OpenSslEcb(const std::string& key8, const std::string& data, bool encrypt) {
    DES_cblock k;
    std::memcpy(k, key8.data(), 8);
    DES_key_schedule ks;
    DES_set_key_unchecked(&k, &ks);
    std::string out;
    for (size_t i = 0; i + 8 <= data.size(); i += 8) {
        DES_cblock in, o;
        std::memcpy(in, data.data() + i, 8);
        DES_ecb_encrypt(&in, &o, &ks, encrypt ? DES_ENCRYPT : DES_DECRYPT);
        out.append(reinterpret_cast<char*>(o), 8);
    }
    return out;
}

}  // namespace

TEST(ShellDesString, LengthsOfThePaddedCipher) {
    EXPECT_EQ(DesEncryptText("", "key").size(), 8u);
    EXPECT_EQ(DesEncryptText("12345678", "key").size(), 16u);
    EXPECT_EQ(DesDecryptText(DesEncryptText("", "key"), "key"), "");
}

TEST(ShellDesString, RoundTripAndStandardCipher) {
    std::string cipher = DesEncryptText("login=张三;time=1", "secret-key");
    std::string gbk = "login=\xD5\xC5\xC8\xFD;time=1";
    std::string padded = gbk + std::string(8 - gbk.size() % 8, static_cast<char>(8 - gbk.size() % 8));
    EXPECT_EQ(cipher, OpenSslEcb("secret-k", padded, true));
    EXPECT_EQ(DesDecryptText(cipher, "secret-key"), "login=张三;time=1");
    EXPECT_EQ(DesEncryptStr("x", "k"), DesEncryptText("x", "k"));
}

TEST(ShellDesString, KeyIsCutOrZeroFilled) {
    EXPECT_EQ(DesEncryptText("abc", "12345678"), DesEncryptText("abc", "12345678tail"));
    EXPECT_EQ(DesEncryptText("abc", "ab"), OpenSslEcb(std::string("ab\0\0\0\0\0\0", 8), "abc\5\5\5\5\5", true));
}

TEST(ShellDesString, ShortCipherAndPadLikeTail) {
    EXPECT_EQ(DesDecryptText("1234567", "k"), "");
    std::string withTail = std::string("value") + "\x01\x08";
    EXPECT_EQ(DesDecryptTextBytes(DesEncryptText(withTail, "k"), "k"), "value");
    // A final incomplete block is ignored.
    std::string c = DesEncryptText("abcdefghij", "k");
    EXPECT_EQ(DesDecryptText(c + "xyz", "k"), "abcdefghij");
}

TEST(ShellDesString, FinalZeroByteIsRefused) {
    EXPECT_THROW(DesEncryptText(std::string("abc\0", 4), "k"), ciphers::CryptError);
}
