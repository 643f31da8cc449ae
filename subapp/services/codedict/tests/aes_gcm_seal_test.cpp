// The AES-256-GCM routine behind the data files and the sealed CA
// passwords: values sealed elsewhere open, and any change is refused.
#include <gtest/gtest.h>

#include <string>

#include "subapp/services/codedict/aes_gcm_seal.h"

namespace codedict {
namespace {

// Checks that sealing and opening agree with each other and with a value from outside, and that
// opening refuses changed data. Keys are 32 consecutive byte values from a chosen start, so two
// starts give two different keys. The known value, decoded from hex, serves both as proof of the
// byte layout and as the sample that the refusal cases damage.
std::string GcmTestKey(char first) {
    std::string key(32, '\0');
    for (int i = 0; i < 32; ++i) key[i] = static_cast<char>(first + i);
    return key;
}

std::string GcmFromHex(const std::string& hex) {
    std::string out;
    // Takes two digits at a time; a single digit left at the end is ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Sealed by another AES-GCM implementation: key bytes 0..31, nonce bytes
// 100..111, the plain text "Pin#7788 口令".
const char* const kGcmKnownSealed =
    "6465666768696a6b6c6d6e6f1872b0454ede6ea61e87d04b3edecee6c789d53fab747e47dff51e875fc311";

TEST(AesGcmSeal, ValueSealedByAnotherImplementationOpens) {
    std::string plain;
    // The 43 bytes are a 12-byte nonce, 15 bytes of cipher text for 15 bytes of UTF-8, and a
    // 16-byte tag.
    ASSERT_TRUE(OpenAesGcm(GcmTestKey(0), GcmFromHex(kGcmKnownSealed), plain));
    EXPECT_EQ(plain, "Pin#7788 口令");
}

TEST(AesGcmSeal, SealedValueOpensWithItsKeyAndHasAFreshNonce) {
    const std::string key = GcmTestKey(7);
    // The explicit length 9 carries the text past its zero byte: six bytes, the zero, then two
    // more.
    for (std::string text : {std::string(), std::string("x"), std::string(1000, 'z'), std::string("口令\0尾", 9)}) {
        std::string a = SealAesGcm(key, text), b = SealAesGcm(key, text);
        // GCM adds no padding, so an empty text still seals to nonce plus tag.
        EXPECT_EQ(a.size(), kGcmNonceSize + text.size() + kGcmTagSize);
        EXPECT_NE(a.substr(0, kGcmNonceSize), b.substr(0, kGcmNonceSize));
        std::string plain = "stale";
        ASSERT_TRUE(OpenAesGcm(key, a, plain));
        EXPECT_EQ(plain, text);
    }
}

TEST(AesGcmSeal, ChangedBytesWrongKeysAndShortInputAreRefused) {
    const std::string key = GcmTestKey(0);
    const std::string sealed = GcmFromHex(kGcmKnownSealed);
    // Works on a copy, so each case differs from the good value in one bit.
    auto flipped = [&](size_t at) {
        std::string s = sealed;
        s[at] ^= 1;
        return s;
    };
    struct Case {
        const char* what;
        std::string key, data;
    } cases[] = {
        {"a changed nonce byte", key, flipped(0)},
        {"a changed body byte", key, flipped(kGcmNonceSize + 2)},
        {"a changed tag byte", key, flipped(sealed.size() - 1)},
        {"another key", GcmTestKey(1), sealed},
        {"a key of the wrong size", key.substr(0, 16), sealed},
        {"the tag cut off", key, sealed.substr(0, sealed.size() - kGcmTagSize)},
        {"shorter than nonce and tag", key, sealed.substr(0, kGcmNonceSize + kGcmTagSize - 1)},
        {"nothing", key, ""},
    };
    for (const auto& c : cases) {
        std::string plain = "stale";
        EXPECT_FALSE(OpenAesGcm(c.key, c.data, plain)) << c.what;
        // The old content must be gone too, so that a caller who overlooks the false result reads
        // nothing.
        EXPECT_TRUE(plain.empty()) << c.what;
    }
    // Sealing throws on a key one byte short, whereas opening answers false for a wrong size.
    EXPECT_THROW(SealAesGcm(key.substr(0, 31), "x"), std::runtime_error);
}

}  // namespace
}  // namespace codedict
