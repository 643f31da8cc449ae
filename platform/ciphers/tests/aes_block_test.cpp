// AES block cipher and ECB streams: FIPS-197 known answers, agreement with
// OpenSSL on random keys and data, and the count and padding rules.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <sstream>

#include "platform/ciphers/aes_block.h"
#include "test_util.h"

using namespace ciphers;
using crypttest::FromHex;
using crypttest::ToHex;

namespace {

template <class Key>
Key KeyFrom(const std::string& bytes) {
    Key k{};
    std::copy(bytes.begin(), bytes.end(), k.begin());
    return k;
}

TAESBuffer Block(const std::string& bytes) { return KeyFrom<TAESBuffer>(bytes); }
std::string Str(const TAESBuffer& b) { return std::string(b.begin(), b.end()); }

template <class Key, class Exp, class Dec>
void CheckVector(const std::string& keyHex, const std::string& plainHex, const std::string& cipherHex) {
    Key key = KeyFrom<Key>(FromHex(keyHex));
    Exp e;
    Dec d;
    ExpandEncryptKey(key, e);
    ExpandDecryptKey(key, d);
    TAESBuffer out, back;
    EncryptBlock(Block(FromHex(plainHex)), e, out);
    EXPECT_EQ(ToHex(Str(out)), cipherHex);
    DecryptBlock(out, d, back);
    EXPECT_EQ(ToHex(Str(back)), plainHex);
}

std::string OpenSslEcb(const EVP_CIPHER* cipher, const std::string& key, const std::string& data, bool pad,
                       bool encrypt) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()), nullptr,
                      encrypt ? 1 : 0);
    EVP_CIPHER_CTX_set_padding(ctx, pad ? 1 : 0);
    std::string out(data.size() + 32, '\0');
    int n1 = 0, n2 = 0;
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n1,
                     reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n1, &n2);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(n1 + n2);
    return out;
}

std::string Enc128(const std::string& data, bool pad, const std::string& keyBytes = std::string(16, 'k')) {
    std::istringstream in(data);
    std::ostringstream out;
    EncryptStreamECB(in, 0, KeyFrom<TAESKey128>(keyBytes), pad, out);
    return out.str();
}

}  // namespace

TEST(AesBlock, Fips197KnownAnswers) {
    CheckVector<TAESKey128, TAESExpandedKey128, TAESDecryptKey128>(
        "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32");
    CheckVector<TAESKey128, TAESExpandedKey128, TAESDecryptKey128>(
        "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a");
    CheckVector<TAESKey192, TAESExpandedKey192, TAESDecryptKey192>(
        "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
        "dda97ca4864cdfe06eaf70a0ec0d7191");
    CheckVector<TAESKey256, TAESExpandedKey256, TAESDecryptKey256>(
        "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
        "8ea2b7ca516745bfeafc49904b496089");
}

TEST(AesBlock, ExpandedKeyMatchesFips197Schedule) {
    TAESExpandedKey128 e;
    ExpandEncryptKey(KeyFrom<TAESKey128>(FromHex("2b7e151628aed2a6abf7158809cf4f3c")), e);
    // w[43] of FIPS-197 Appendix A.1 is b6630ca6, bytes b6 63 0c a6 loaded little-endian.
    EXPECT_EQ(e.w[43], 0xa60c63b6u);
}

TEST(AesBlock, StreamsAgreeWithOpenSslOnRandomInput) {
    std::mt19937 gen(20261213);
    for (int i = 0; i < 60; ++i) {
        size_t len = static_cast<size_t>(gen() % 200);
        std::string data = crypttest::RandomBytes(gen, len);
        bool pad = (i % 2) == 0;
        std::string key16 = crypttest::RandomBytes(gen, 16), key24 = crypttest::RandomBytes(gen, 24),
                    key32 = crypttest::RandomBytes(gen, 32);
        // Without padding OpenSSL wants whole blocks: zero-fill as our stream does.
        std::string filled = data;
        if (!pad && filled.size() % 16) filled.resize((filled.size() / 16 + 1) * 16, '\0');
        std::istringstream in1(data), in2(data), in3(data);
        std::ostringstream o1, o2, o3;
        EncryptStreamECB(in1, 0, KeyFrom<TAESKey128>(key16), pad, o1);
        EncryptStreamECB(in2, 0, KeyFrom<TAESKey192>(key24), pad, o2);
        EncryptStreamECB(in3, 0, KeyFrom<TAESKey256>(key32), pad, o3);
        if (data.empty()) {
            EXPECT_TRUE(o1.str().empty());
            continue;
        }
        EXPECT_EQ(ToHex(o1.str()), ToHex(OpenSslEcb(EVP_aes_128_ecb(), key16, filled, pad, true)));
        EXPECT_EQ(ToHex(o2.str()), ToHex(OpenSslEcb(EVP_aes_192_ecb(), key24, filled, pad, true)));
        EXPECT_EQ(ToHex(o3.str()), ToHex(OpenSslEcb(EVP_aes_256_ecb(), key32, filled, pad, true)));

        std::istringstream c3(o3.str());
        std::ostringstream p3;
        DecryptStreamECB(c3, 0, KeyFrom<TAESKey256>(key32), p3);
        EXPECT_EQ(ToHex(p3.str()), ToHex(OpenSslEcb(EVP_aes_256_ecb(), key32, o3.str(), false, false)));
    }
}

TEST(AesBlock, AnyStreamKindGivesTheSameBlocksAcrossLongRuns) {
    // String streams are read in place, other streams piece by piece: both
    // from a position, over more than one piece, ending at the stream's end.
    std::mt19937 gen(7);
    const std::string data = crypttest::RandomBytes(gen, 40000 + 9);
    const std::string key = crypttest::RandomBytes(gen, 16);
    struct OtherBuf : std::stringbuf {
        using std::stringbuf::stringbuf;
    };
    for (bool pad : {true, false}) {
        std::istringstream text(data);
        OtherBuf otherBuf(data);
        std::istream other(&otherBuf);
        std::ostringstream fromText, fromOther;
        text.seekg(5);
        other.seekg(5);
        EncryptStreamECB(text, 1 << 20, KeyFrom<TAESKey128>(key), pad, fromText);
        EncryptStreamECB(other, 1 << 20, KeyFrom<TAESKey128>(key), pad, fromOther);
        std::string filled = data.substr(5);
        if (!pad) filled.resize((filled.size() + 15) / 16 * 16, '\0');
        EXPECT_EQ(ToHex(fromText.str()), ToHex(OpenSslEcb(EVP_aes_128_ecb(), key, filled, pad, true))) << pad;
        EXPECT_EQ(fromOther.str(), fromText.str()) << pad;
        EXPECT_EQ(static_cast<size_t>(text.tellg()), data.size());
        EXPECT_EQ(static_cast<size_t>(other.tellg()), data.size());

        std::istringstream back(fromText.str());
        OtherBuf backOtherBuf(fromText.str());
        std::istream backOther(&backOtherBuf);
        std::ostringstream plain, plainOther;
        DecryptStreamECB(back, 0, KeyFrom<TAESKey128>(key), plain);
        DecryptStreamECB(backOther, 0, KeyFrom<TAESKey128>(key), plainOther);
        EXPECT_EQ(plain.str().substr(0, data.size() - 5), data.substr(5));
        EXPECT_EQ(plainOther.str(), plain.str());
    }
}

TEST(AesBlock, TheBlocksAreTheSameWhateverRoomTheDestinationHas) {
    // Blocks go straight into the destination's buffer where it has room,
    // through a piece of their own where it has not: a buffer larger than
    // the text, one of 40 bytes that takes two blocks at a time and passes
    // the rest on, a string stream, and a stream without a buffer.
    std::mt19937 gen(11);
    const std::string data = crypttest::RandomBytes(gen, 70000 + 3);
    const std::string key = crypttest::RandomBytes(gen, 16);
    struct SmallArea : std::streambuf {
        explicit SmallArea(size_t room) : area(room, '\0') { setp(area.data(), area.data() + area.size()); }
        int overflow(int c) override {
            sync();
            if (c != EOF) sent.push_back(static_cast<char>(c));
            return c == EOF ? 0 : c;
        }
        int sync() override {
            sent.append(pbase(), static_cast<size_t>(pptr() - pbase()));
            setp(area.data(), area.data() + area.size());
            return 0;
        }
        std::string area, sent;
    };
    struct Unbuffered : std::streambuf {
        int overflow(int c) override {
            if (c != EOF) sent.push_back(static_cast<char>(c));
            return c == EOF ? 0 : c;
        }
        std::string sent;
    };
    const std::string want = ToHex(OpenSslEcb(EVP_aes_128_ecb(), key, data, true, true));
    for (size_t room : {size_t(200000), size_t(40)}) {
        SmallArea area(room);
        std::ostream out(&area);
        std::istringstream in(data);
        EncryptStreamECB(in, 0, KeyFrom<TAESKey128>(key), true, out);
        out.flush();
        EXPECT_EQ(ToHex(area.sent), want) << room;
    }
    std::istringstream in(data);
    std::ostringstream text("prefix", std::ios::ate);
    EncryptStreamECB(in, 0, KeyFrom<TAESKey128>(key), true, text);
    EXPECT_EQ(ToHex(text.str().substr(6)), want);
    EXPECT_EQ(text.str().substr(0, 6), "prefix");
    Unbuffered none;
    std::ostream bare(&none);
    std::istringstream again(data);
    EncryptStreamECB(again, 0, KeyFrom<TAESKey128>(key), true, bare);
    EXPECT_EQ(ToHex(none.sent), want);
}

TEST(AesBlock, PaddingAndLengthRules) {
    struct Case {
        size_t len;
        bool pad;
        size_t outLen;
    } cases[] = {{16, true, 32}, {16, false, 16}, {17, true, 32}, {17, false, 32}, {0, true, 0}, {0, false, 0},
                 {15, true, 16}, {1, false, 16}};
    for (const Case& c : cases) EXPECT_EQ(Enc128(std::string(c.len, 'a'), c.pad).size(), c.outLen) << c.len;

    // The pad block of aligned data is sixteen bytes of value 16.
    std::string two = Enc128(std::string(16, 'a'), true);
    std::istringstream in(two);
    std::ostringstream out;
    DecryptStreamECB(in, 0, KeyFrom<TAESKey128>(std::string(16, 'k')), out);
    EXPECT_EQ(out.str().substr(16), std::string(16, '\x10'));

    // 17 bytes: fifteen bytes of 15, or fifteen zero bytes.
    for (bool pad : {true, false}) {
        std::istringstream c(Enc128(std::string(17, 'a'), pad));
        std::ostringstream p;
        DecryptStreamECB(c, 0, KeyFrom<TAESKey128>(std::string(16, 'k')), p);
        EXPECT_EQ(p.str().substr(17), std::string(15, pad ? '\x0f' : '\0'));
    }
}

TEST(AesBlock, DecryptRefusesPartialBlocksBeforeReading) {
    std::istringstream in(std::string(20, 'x'));
    std::ostringstream out;
    EXPECT_THROW(DecryptStreamECB(in, 0, TAESKey128{}, out), EAESError);
    EXPECT_TRUE(out.str().empty());
    try {
        std::istringstream again(std::string(20, 'x'));
        DecryptStreamECB(again, 0, TAESKey128{}, out);
    } catch (const EAESError& e) {
        EXPECT_STREQ(e.what(), "Invalid buffer size for decryption");
    }
    std::istringstream empty;
    DecryptStreamECB(empty, 0, TAESKey128{}, out);
    EXPECT_TRUE(out.str().empty());
}

TEST(AesBlock, CountIsCutToWhatRemainsFromThePosition) {
    std::string data(40, 'z');
    std::istringstream in(data);
    in.seekg(8);
    std::ostringstream out;
    EncryptStreamECB(in, 1000, TAESKey128{}, false, out);  // 32 bytes remain
    EXPECT_EQ(out.str().size(), 32u);

    std::istringstream from0(data);
    from0.seekg(30);
    std::ostringstream whole;
    EncryptStreamECB(from0, 0, TAESKey128{}, false, whole);  // 0 rewinds and takes all 40
    EXPECT_EQ(whole.str().size(), 48u);
}

TEST(AesBlock, ShortWriteIsAStreamError) {
    std::istringstream in(std::string(32, 'a'));
    std::ostringstream out;
    out.setstate(std::ios::badbit);
    EXPECT_THROW(EncryptStreamECB(in, 0, TAESKey128{}, true, out), EStreamError);
}

TEST(AesBlock, ShellBlockRoutineUsesTheZeroFilledKeyText) {
    TAESBuffer in = Block(FromHex("00112233445566778899aabbccddeeff"));
    TAESExpandedKey128 e;
    ExpandEncryptKey(KeyFrom<TAESKey128>(std::string("abc")), e);
    TAESBuffer expected;
    EncryptBlock(in, e, expected);
    EXPECT_EQ(AESEncryptBlock(in, "abc"), expected);
    std::string longKey(20, '\0');
    longKey.replace(0, 3, "abc");
    longKey.replace(16, 4, "tail");
    EXPECT_EQ(AESEncryptBlock(in, longKey), expected);
}
