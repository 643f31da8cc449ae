// DES block cipher, its wide-text form and the string cipher: FIPS 46-3 /
// SP 800-17 known answers and agreement with OpenSSL's DES on random input.
#include <gtest/gtest.h>

#include <cstring>
#include <openssl/des.h>

#include "platform/ciphers/crypt_error.h"
#include "platform/ciphers/des_block.h"
#include "platform/ciphers/des_text.h"
#include "test_util.h"

using namespace ciphers;
using crypttest::FromHex;
using crypttest::ToHex;

namespace {

// Checks DES at three levels: the raw 64-bit block with its round keys, the wide form working on
// four UTF-16 units, and the text cipher that pads its input. The raw helper builds one key
// schedule, loads the block, runs it in the chosen direction and stores the result as hex; OpenSSL
// supplies independent answers. Key and block must each hold at least eight bytes, because that
// many are read. Short keys are filled differently by level, with question marks in the wide form
// and zero bytes in the text form, so the two are not interchangeable for a short key.
std::string Des(const std::string& keyHex, const std::string& plainHex, bool decrypt = false) {
    std::string key = FromHex(keyHex), plain = FromHex(plainHex);
    DesRoundKeys rk = DesKeySchedule(reinterpret_cast<const uint8_t*>(key.data()));
    uint8_t out[8];
    DesStore(out, DesCryptBlock(DesLoad(reinterpret_cast<const uint8_t*>(plain.data())), rk, decrypt));
    return ToHex(std::string(reinterpret_cast<char*>(out), 8));
}

std::string OpenSslDes(const std::string& key, const std::string& block, bool encrypt) {
    DES_cblock k, in, out;
    std::memcpy(k, key.data(), 8);
    std::memcpy(in, block.data(), 8);
    DES_key_schedule ks;
    // The unchecked call accepts keys without odd parity, which random keys rarely have; a checked
    // one would refuse them.
    DES_set_key_unchecked(&k, &ks);
    DES_ecb_encrypt(&in, &out, &ks, encrypt ? DES_ENCRYPT : DES_DECRYPT);
    return std::string(reinterpret_cast<char*>(out), 8);
}

// Eight bytes as four units, high byte first.
std::u16string Units(const std::string& bytes) {
    // The bytes AB CD become the unit 0xABCD. Going through uint8_t stops a byte of 0x80 or more
    // from being sign-extended and spoiling the high half.
    std::u16string u;
    for (size_t i = 0; i < 8; i += 2)
        u.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) << 8 | static_cast<uint8_t>(bytes[i + 1])));
    return u;
}

std::u16string KeyUnits(const std::string& bytes) {
    // One unit for each byte, unlike Units, which packs two, because the wide key takes one key
    // byte from each unit.
    std::u16string u;
    for (unsigned char c : bytes) u.push_back(static_cast<char16_t>(c));
    return u;
}

}  // namespace

TEST(DesBlock, KnownAnswers) {
    struct {
        const char *key, *plain, *cipher;
    } cases[] = {
        {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
        {"0101010101010101", "8000000000000000", "95f8a5e5dd31d900"},  // SP 800-17 variable plaintext
        {"0101010101010101", "0000000000000001", "166b40b44aba4bd6"},
        {"8001010101010101", "0000000000000000", "95a8d72813daa94d"},  // SP 800-17 variable key
        {"0123456789abcdef", "4e6f772069732074", "3fa40e8a984d4815"},
        {"1c587f1c13924fef", "305532286d6f295a", "63fac0d034d9f793"},  // SP 800-17 S-box test
    };
    // Each row is run both ways, so a mistake in the order of the round keys for deciphering shows
    // up as well.
    for (const auto& c : cases) {
        EXPECT_EQ(Des(c.key, c.plain), c.cipher) << c.key;
        EXPECT_EQ(Des(c.key, c.cipher, true), c.plain) << c.key;
    }
}

TEST(DesBlock, AgreesWithOpenSslOnRandomBlocks) {
    std::mt19937 gen(46);
    for (int i = 0; i < 300; ++i) {
        std::string key = crypttest::RandomBytes(gen, 8), block = crypttest::RandomBytes(gen, 8);
        EXPECT_EQ(FromHex(Des(ToHex(key), ToHex(block))), OpenSslDes(key, block, true));
        // The block deciphered here was never enciphered first. That is valid because every 8-byte
        // value is a possible DES output.
        EXPECT_EQ(FromHex(Des(ToHex(key), ToHex(block), true)), OpenSslDes(key, block, false));
    }
}

TEST(DesWide, UnitsHighByteFirstAreTheStandardBlock) {
    // The eight key bytes become eight units, so no fill character enters the key and the
    // published answer applies unchanged.
    TDes des(KeyUnits(FromHex("133457799bbcdff1")));
    std::u16string out = des.EncryptWideBlock(Units(FromHex("0123456789abcdef")));
    EXPECT_EQ(out, Units(FromHex("85e813540f0ab405")));
    EXPECT_EQ(des.DecryptWideBlock(out), Units(FromHex("0123456789abcdef")));
}

TEST(DesWide, KeyTextPaddingAndIgnoredBits) {
    std::u16string block = u"\x1234\xABCD\x0000\xFFFF";
    auto enc = [&](std::u16string_view key) { return TDes(key).EncryptWideBlock(block); };
    EXPECT_EQ(TSubKey(u"abc").PaddedKeyText(), u"abc?????");
    EXPECT_EQ(enc(u"abc"), enc(u"abc?????"));
    EXPECT_EQ(enc(u"abcdefgh"), enc(u"abcdefghXYZ"));
    // High bytes of the units and the lowest (parity) bit of each key byte do not count.
    EXPECT_EQ(enc(u"abcdefgh"), enc(u"\x4161\x0062\x7763\x0064\x0065\x0066\x0067\x0068"));
    EXPECT_EQ(enc(u"abcdefgh"), enc(u"`bcdefgi"));  // 'a'^1 = '`', 'h'^1 = 'i'
    // 'a' is 0x61 and 'b' is 0x62, which differ above the parity bit, so this change does reach
    // the cipher.
    EXPECT_NE(enc(u"abcdefgh"), enc(u"bbcdefgh"));
}

TEST(DesWide, RoundTripsAnyUnits) {
    // One object serves both directions and all the blocks, so a call must not leave anything
    // behind that alters the next.
    TDes des(u"QmtrUV73HARBOR");
    for (std::u16string b : {std::u16string(4, u'\0'), std::u16string(4, u'\xFFFF'), std::u16string(u"\x0001\x8000\x7FFF\xFFFE")})
        EXPECT_EQ(des.DecryptWideBlock(des.EncryptWideBlock(b)), b);
    // Fewer units than four leave the remaining bits zero.
    EXPECT_EQ(des.EncryptWideBlock(u"ab", 2), des.EncryptWideBlock(std::u16string(u"ab") + u'\0' + u'\0'));
}

TEST(DesWide, PadWideTextCutsOrFills) {
    // Text that is too long keeps its first characters. For short text the last argument chooses
    // the side: true fills after it, false before it.
    EXPECT_EQ(PadWideText(u"abcdefghij", u"?", 8, true), u"abcdefgh");
    EXPECT_EQ(PadWideText(u"ab", u"?", 5, true), u"ab???");
    EXPECT_EQ(PadWideText(u"ab", u"?", 5, false), u"???ab");
    // An empty filler falls back to spaces, so the requested width is still reached.
    EXPECT_EQ(PadWideText(u"ab", u"", 4, true), u"ab  ");
}

TEST(DesText, PaddingLengths) {
    // Padding is always added: empty input becomes one full block of padding, 8 bytes grow to 16,
    // and 7 bytes need a single pad byte to make 8.
    EXPECT_EQ(DesEncryptText("", "key").size(), 8u);
    EXPECT_EQ(DesEncryptText("12345678", "key").size(), 16u);
    EXPECT_EQ(DesEncryptText("1234567", "key").size(), 8u);
}

TEST(DesText, MatchesOpenSslEcbWithPkcs5AndZeroFilledKey) {
    std::string plain = "user=张三&time=20261213";
    // The text is converted to GBK before enciphering. That gives 5 + 4 + 14 = 23 bytes, where
    // UTF-8 would give 25 and a different number of blocks.
    std::string gbk = "user=\xD5\xC5\xC8\xFD&time=20261213";
    std::string key = std::string("k3y") + std::string(5, '\0');
    // For 23 bytes the pad is 8 - 23 % 8 = 1, one byte of value 1, making 24. A length that is
    // already a multiple of 8 would get eight bytes of value 8.
    std::string padded = gbk + std::string(8 - gbk.size() % 8, static_cast<char>(8 - gbk.size() % 8));
    std::string expected;
    for (size_t i = 0; i < padded.size(); i += 8) expected += OpenSslDes(key, padded.substr(i, 8), true);
    EXPECT_EQ(DesEncryptText(plain, "k3y"), expected);
    // The hex is in lower case, as in the known answers above, while the AES string routines write
    // upper case.
    EXPECT_EQ(DesEncryptTextHex(plain, "k3y"), ToHex(expected));
}

TEST(DesText, KeyBeyondEightBytesDoesNotCount) {
    EXPECT_EQ(DesEncryptText("abc", "12345678"), DesEncryptText("abc", "123456789xyz"));
    // The explicit length keeps the four zero bytes in the key; without it the literal would end
    // at the first of them.
    EXPECT_EQ(DesEncryptText("abc", "1234"), DesEncryptTextBytes("abc", std::string("1234\0\0\0\0", 8)));
}

TEST(DesText, FinalZeroByteIsRefusedExceptByTheUncheckedCopy) {
    // Length 4 keeps the final zero byte, which is the very thing being tested.
    std::string withZero("abc\0", 4);
    try {
        DesEncryptText(withZero, "k");
        FAIL();
    } catch (const CryptError& e) {
        EXPECT_STREQ(e.what(), "Error: the last char is NULL char.");
    }
    // Four bytes, the zero included, plus four bytes of padding make one block.
    EXPECT_EQ(DesEncryptTextUnchecked(withZero, "k").size(), 8u);
}
