// Vaultra's block routines: agreement with OpenSSL's Triple-DES CBC, round
// trips, and the refusals (wrong key size, unknown algorithm, small buffer,
// damaged cipher text).
#include <gtest/gtest.h>
#include <openssl/des.h>

#include <random>
#include <string>
#include <vector>

#include "platform/vaultra/vaultra.h"

namespace {

// Checks the exported block routines from outside, by result code and output bytes. A seeded
// generator supplies key, vector and data; a reference path pads the data itself and enciphers it
// with OpenSSL's low-level DES calls, and the library's output must match it byte for byte before
// it is deciphered back. The refusal test shares one buffer and one length variable between its
// calls, so their order matters.
std::vector<uint8_t> Random(std::mt19937& gen, size_t n) {
    std::vector<uint8_t> v(n);
    for (auto& b : v) b = static_cast<uint8_t>(gen());
    return v;
}

std::vector<uint8_t> OpenSsl3DesCbc(const std::vector<uint8_t>& key, const std::vector<uint8_t>& iv,
                                    std::vector<uint8_t> data) {
    // One to eight bytes, never zero: 7 bytes gain a single 0x01, 8 bytes gain eight of 0x08.
    size_t pad = 8 - data.size() % 8;
    data.insert(data.end(), pad, static_cast<uint8_t>(pad));
    DES_cblock k1, k2, k3, ivec;
    std::memcpy(k1, key.data(), 8);
    std::memcpy(k2, key.data() + 8, 8);
    std::memcpy(k3, key.data() + 16, 8);
    std::memcpy(ivec, iv.data(), 8);
    DES_key_schedule s1, s2, s3;
    // The unchecked call skips the parity and weak-key tests, since random key bytes seldom have
    // the parity DES expects.
    DES_set_key_unchecked(&k1, &s1);
    DES_set_key_unchecked(&k2, &s2);
    DES_set_key_unchecked(&k3, &s3);
    std::vector<uint8_t> out(data.size());
    DES_ede3_cbc_encrypt(data.data(), out.data(), static_cast<long>(data.size()), &s1, &s2, &s3, &ivec,
                         DES_ENCRYPT);
    return out;
}

}  // namespace

TEST(Vaultra, MatchesOpenSslTripleDesCbcAndRoundTrips) {
    std::mt19937 gen(24);
    // Lengths sit on and beside block borders: 0 gives a block of pad alone, 1015 fills up to
    // 1016, and 1016 grows to 1024, still within the 1100-byte buffers.
    for (size_t len : {0u, 1u, 4u, 7u, 8u, 9u, 100u, 1015u, 1016u}) {
        auto key = Random(gen, 24), iv = Random(gen, 8), data = Random(gen, len);
        std::vector<uint8_t> out(1100);
        int outLen = static_cast<int>(out.size());
        ASSERT_EQ(Plova_EncryptBlock(key.data(), 24, iv.data(), 4, data.data(), static_cast<int>(len), out.data(),
                                     &outLen),
                  0);
        out.resize(static_cast<size_t>(outLen));
        EXPECT_EQ(out, OpenSsl3DesCbc(key, iv, data)) << len;
        std::vector<uint8_t> back(1100);
        int backLen = static_cast<int>(back.size());
        ASSERT_EQ(Plova_DecryptBlock(4, key.data(), 24, iv.data(), back.data(), &backLen, out.data(), outLen), 0);
        back.resize(static_cast<size_t>(backLen));
        EXPECT_EQ(back, data);
    }
}

TEST(Vaultra, Refusals) {
    std::vector<uint8_t> key(24, 0x37), iv(8, 0x6B), data(16, 'a'), out(64);
    int n = 64;
    EXPECT_EQ(Plova_EncryptBlock(key.data(), 16, iv.data(), 4, data.data(), 16, out.data(), &n), vaultra::kBadArgument);
    EXPECT_EQ(Plova_EncryptBlock(key.data(), 24, iv.data(), 3, data.data(), 16, out.data(), &n),
              vaultra::kUnknownAlgorithm);
    n = 16;  // 16 bytes need 24 with their pad block
    EXPECT_EQ(Plova_EncryptBlock(key.data(), 24, iv.data(), 4, data.data(), 16, out.data(), &n),
              vaultra::kOutputTooSmall);
    // The refused call left n at 16, so the room has to be restored before the call that must
    // succeed.
    n = 64;
    ASSERT_EQ(Plova_EncryptBlock(key.data(), 24, iv.data(), 4, data.data(), 16, out.data(), &n), 0);
    int m = 64;
    std::vector<uint8_t> back(64);
    EXPECT_EQ(Plova_DecryptBlock(4, key.data(), 24, iv.data(), back.data(), &m, out.data(), 20), vaultra::kBadCipherText);
    EXPECT_EQ(Plova_DecryptBlock(4, key.data(), 24, iv.data(), back.data(), &m, out.data(), 0), vaultra::kBadCipherText);
    // n is 24 here, so this alters the third block, which deciphers to nothing but pad.
    out[n - 1] ^= 0x55;  // the last block no longer ends in a pad
    m = 64;
    EXPECT_NE(Plova_DecryptBlock(4, key.data(), 24, iv.data(), back.data(), &m, out.data(), n), 0);
    // The null length is refused before the cipher text is looked at, so the damage above plays no
    // part.
    EXPECT_EQ(Plova_DecryptBlock(4, key.data(), 24, iv.data(), back.data(), nullptr, out.data(), n), vaultra::kBadArgument);
}
