// Hash class family: published vectors of all eight algorithms, block
// boundaries, split feeding, digest reading, burn/reset state, MD2 padding
// and refusals; random inputs are checked against OpenSSL.
#include <gtest/gtest.h>

#include <cstring>

#include "hash_test_util.h"
#include "platform/digests/hmac_utils.h"

using namespace digests;
using hashtest::Hex;

namespace {

// Takes the route of a real caller: look up the class, let create feed the message, finish without
// an output area and read the result from the object. The algorithm must be a known one, because
// HashClassOf answers null for others.
std::string DigestOf(THashAlgorithm a, const std::string& data) {
    std::unique_ptr<THash> h = HashClassOf(a)->create(data.data(), int64_t(data.size()));
    h->Final(nullptr);
    return h->Digest();
}

// Exposes the protected fields of a block hash for state checks.
template <class T>
struct Peek : T {
    using T::fBuffer;
    using T::fByteCount;
    using T::fState;
};

// Counts the compressions of one message.
template <class T>
struct Counting : T {
    int compressions = 0;
    // Sees a block only when it is compressed through this virtual call. The SHA classes'
    // CompressBlocks goes directly to OpenSSL and would not be counted, so the tests for 64- and
    // 128-byte blocks use messages shorter than one block.
    void Compress() override {
        ++compressions;
        T::Compress();
    }
};

// The number of compressions that digesting `len` bytes takes.
template <class T>
int CompressionsFor(int len, char fill = 'x') {
    // The temporary string lives until the end of this statement, so the message has to be
    // consumed inside Create; Final must not need the pointer again.
    auto h = THash::Create<Counting<T>>(std::string(size_t(len), fill).data(), len);
    h->Final(nullptr);
    return h->compressions;
}

// MD2 needs its own peek type because it derives from THash directly and keeps its state in other
// fields than the block hashes.
struct PeekMD2 : TMD2 {
    using TMD2::fChecksum;
    using TMD2::fPosition;
    using TMD2::fX;
};

bool AllZero(const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i] != 0) return false;
    return true;
}

// 448 bits are 56 bytes, the shortest message whose padding spills over in a 64-byte block: 56 + 1
// + 8 = 65.
const std::string kAbc448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
// The same limit for 128-byte blocks: 896 bits are 112 bytes, and 112 + 1 + 16 = 129.
const std::string kAbc896 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";
// Exactly 15625 blocks of 64 bytes, so the padding fills a block of its own.
const std::string kMillionA(1000000, 'a');
const std::string kAlnum = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// 80 bytes are one 64-byte block plus 16, and for MD2 five whole blocks, which therefore get a
// full block of padding.
const std::string kDigits80 =
    "12345678901234567890123456789012345678901234567890123456789012345678901234567890";

struct Vector {
    THashAlgorithm algorithm;
    // When set, this wins over text. A row must fill one of the two, since a std::string cannot be
    // built from a null text.
    const std::string* message;
    const char* text;  // used when message is null
    const char* hex;
};

const Vector kVectors[] = {
    // FIPS 180-4 examples.
    {haSHA1, nullptr, "", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {haSHA1, nullptr, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {haSHA1, &kAbc448, nullptr, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {haSHA1, &kMillionA, nullptr, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {haSHA224, nullptr, "", "d14a028c2a3a2bc9476102bb288234c415a2b01f828ea62ac5b3e42f"},
    {haSHA224, nullptr, "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
    {haSHA224, &kAbc448, nullptr, "75388b16512776cc5dba5da1fd890150b0c6455cb4f58b1952522525"},
    {haSHA256, nullptr, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {haSHA256, nullptr, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {haSHA256, &kAbc448, nullptr, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {haSHA256, &kMillionA, nullptr, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    {haSHA384, nullptr, "",
     "38b060a751ac96384cd9327eb1b1e36a21fdb71114be07434c0cc7bf63f6e1da274edebfe76f65fbd51ad2f14898b95b"},
    {haSHA384, nullptr, "abc",
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    {haSHA384, &kAbc896, nullptr,
     "09330c33f71147e83d192fc782cd1b4753111b173b3b05d22fa08086e3b0f712fcc7c71a557e2db966c3e9fa91746039"},
    {haSHA512, nullptr, "",
     "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0ff8318d2877eec2f"
     "63b931bd47417a81a538327af927da3e"},
    {haSHA512, nullptr, "abc",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd"
     "454d4423643ce80e2a9ac94fa54ca49f"},
    {haSHA512, &kAbc896, nullptr,
     "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018501d289e4900f7e4331b99dec4b5433a"
     "c7d329eeb6dd26545e96e55b874be909"},
    // RFC 1321.
    {haMD5, nullptr, "", "d41d8cd98f00b204e9800998ecf8427e"},
    {haMD5, nullptr, "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {haMD5, nullptr, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {haMD5, &kAlnum, nullptr, "d174ab98d277d9f5a5611c2c9f419d9f"},
    {haMD5, &kDigits80, nullptr, "57edf4a22be3c955ac49da2e2107b67a"},
    // RIPEMD-160 reference vectors.
    {haRipeMD160, nullptr, "", "9c1185a5c5e9fc54612808977ee8f548b2258d31"},
    {haRipeMD160, nullptr, "a", "0bdc9d2d256b3ee9daae347be6f4dc835a467ffe"},
    {haRipeMD160, nullptr, "abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
    {haRipeMD160, nullptr, "message digest", "5d0689ef49d2fae572b881b123a85ffa21595f36"},
    {haRipeMD160, nullptr, "abcdefghijklmnopqrstuvwxyz", "f71c27109c692c1b56bbdceb5b9d2865b3708dbc"},
    {haRipeMD160, &kAbc448, nullptr, "12a053384a9c0c88e405a06c27dcf49ada62eb2b"},
    {haRipeMD160, &kAlnum, nullptr, "b0e20b6e3116640286ed3a87a5713079b21f5189"},
    {haRipeMD160, &kDigits80, nullptr, "9b752e45573d4b39f4dbd3323cab82bf63326bfb"},
    {haRipeMD160, &kMillionA, nullptr, "52783243c1697bdbe16d37f97f68f08325dc1528"},
    // RFC 1319.
    {haMD2, nullptr, "", "8350e5a3e24c153df2275c9f80692773"},
    {haMD2, nullptr, "a", "32ec01ec4a6dac72c0ab96fb34c0b5d1"},
    {haMD2, nullptr, "abc", "da853b0d3f88d99b30283a69e6ded6bb"},
    {haMD2, nullptr, "message digest", "ab4f496bfb2a530b219ff33031fe06b0"},
    {haMD2, nullptr, "abcdefghijklmnopqrstuvwxyz", "4e8ddff3650292ab5a4108c3aa47940b"},
    {haMD2, &kAlnum, nullptr, "da33def2a42df13975352846c30338cd"},
    {haMD2, &kDigits80, nullptr, "d5976f79d83d3a0dc9806c3c66f3efd8"},
};

const THashAlgorithm kAll[] = {haSHA1, haMD5, haRipeMD160, haSHA256, haSHA384, haSHA512, haMD2, haSHA224};

// Null means there is no reference to compare with; callers check for it and skip the algorithm
// before asking OpenSSL.
const char* OpenSslName(THashAlgorithm a) {
    switch (a) {
    case haSHA1: return "SHA1";
    case haMD5: return "MD5";
    case haRipeMD160: return "RIPEMD160";
    case haSHA256: return "SHA256";
    case haSHA384: return "SHA384";
    case haSHA512: return "SHA512";
    case haSHA224: return "SHA224";
    default: return nullptr;  // MD2 is not in OpenSSL's default provider
    }
}

}  // namespace

TEST(HashFamily, PublishedVectors) {
    for (const Vector& v : kVectors) {
        std::string msg = v.message ? *v.message : std::string(v.text);
        EXPECT_EQ(Hex(DigestOf(v.algorithm, msg)), v.hex)
            << "algorithm " << int(v.algorithm) << ", length " << msg.size();
    }
}

TEST(HashFamily, ClassTableAndPrefixes) {
    struct Row { THashAlgorithm a; int digest; int prefix; };
    const Row rows[] = {{haSHA1, 20, 15}, {haMD5, 16, 18}, {haRipeMD160, 20, 15}, {haSHA256, 32, 19},
                        {haSHA384, 48, 19}, {haSHA512, 64, 19}, {haMD2, 16, 18}, {haSHA224, 28, 0}};
    for (const Row& r : rows) {
        const THashClass* cls = HashClassOf(r.a);
        ASSERT_NE(cls, nullptr);
        // A null pointer with size 0 is a valid empty message for create.
        std::unique_ptr<THash> h = cls->create(nullptr, 0);
        EXPECT_EQ(h->Algorithm(), r.a);
        EXPECT_EQ(h->DigestSize(), r.digest);
        EXPECT_EQ(h->DigestInfoSize(), r.prefix);
        EXPECT_EQ(h->DigestInfo() == nullptr, r.prefix == 0);
        // Each DER prefix ends with OCTET STRING of the digest length.
        if (r.prefix > 0) {
            EXPECT_EQ(h->DigestInfo()[r.prefix - 2], 0x04);
            EXPECT_EQ(h->DigestInfo()[r.prefix - 1], r.digest);
            // Byte 1 is the length of the outer DER sequence, which counts what follows its own
            // two header bytes, the digest included. For SHA-256 that is 19 + 32 - 2 = 49, or
            // 0x31.
            EXPECT_EQ(h->DigestInfo()[1], r.prefix + r.digest - 2);
        }
    }
    // An unknown value is answered with null, not with an exception.
    EXPECT_EQ(HashClassOf(THashAlgorithm(8)), nullptr);
}

TEST(HashFamily, RandomLengthsMatchOpenSsl) {
    // The fixed seed repeats the same lengths and data on each run, so a failure can be
    // reproduced.
    std::mt19937 rng(2024);
    // One below, at and one above the block sizes 16, 64 and 128, and around 56 and 112, where the
    // padding starts to need a second block.
    std::vector<size_t> lengths = {0, 1, 15, 16, 17, 55, 56, 57, 63, 64, 65, 111, 112, 113, 127, 128, 129, 1000};
    for (int i = 0; i < 20; ++i) lengths.push_back(rng() % 5000);
    for (THashAlgorithm a : kAll) {
        const char* name = OpenSslName(a);
        if (name == nullptr) continue;
        for (size_t len : lengths) {
            std::string data = hashtest::RandomBytes(rng, len);
            std::string expected = hashtest::OpenSslDigest(name, data);
            // Leaves just the loop over lengths; the next algorithm is still tested.
            if (expected.empty()) break;  // algorithm missing from this OpenSSL
            ASSERT_EQ(Hex(DigestOf(a, data)), Hex(expected)) << name << " length " << len;
        }
    }
}

TEST(HashFamily, OneOrTwoFinalBlocksAtTheLengthLimits) {
    // 55/56 bytes for 64-byte blocks, 111/112 for 128-byte blocks: the
    // compression count shows whether a second padding block was needed.
    for (auto [len, expected] : {std::pair{55, 1}, std::pair{56, 2}}) {
        // Padding takes one marker byte and an 8-byte bit count: 55 + 1 + 8 = 64 fills one block
        // exactly, while 56 bytes need 65 and so a second block.
        EXPECT_EQ(CompressionsFor<TSHA256>(len), expected) << "SHA-256 " << len;
        // The MD finalisation has the same limits with its little-endian count.
        EXPECT_EQ(CompressionsFor<TMD5>(len), expected) << "MD5 " << len;
        EXPECT_EQ(CompressionsFor<TRipeMD160>(len), expected) << "RIPEMD-160 " << len;
    }
    // With a 16-byte bit count the limit moves: 111 + 1 + 16 = 128 fits, and 112 bytes need 129.
    for (auto [len, expected] : {std::pair{111, 1}, std::pair{112, 2}})
        EXPECT_EQ(CompressionsFor<TSHA512>(len), expected) << "SHA-512 " << len;
    // And the digests at those limits are right for every algorithm.
    for (THashAlgorithm a : kAll) {
        const char* name = OpenSslName(a);
        if (name == nullptr) continue;
        for (int len : {55, 56, 111, 112}) {
            std::string data(size_t(len), 'q');
            std::string expected = hashtest::OpenSslDigest(name, data);
            if (!expected.empty()) {
                EXPECT_EQ(Hex(DigestOf(a, data)), Hex(expected)) << name << " " << len;
            }
        }
    }
}

TEST(HashFamily, AnySplitGivesTheSameDigest) {
    std::mt19937 rng(99);
    std::string data = hashtest::RandomBytes(rng, 777);
    for (THashAlgorithm a : kAll) {
        const std::string whole = DigestOf(a, data);
        // One object serves all twelve rounds, so the test also shows that Reset after Final
        // leaves nothing of the previous message behind.
        std::unique_ptr<THash> h = HashClassOf(a)->create(nullptr, 0);
        // Pieces that end exactly on 16-, 64- and 128-byte boundaries, then random ones.
        for (int round = 0; round < 12; ++round) {
            h->Reset();
            size_t pos = 0;
            while (pos < data.size()) {
                // 777 bytes leave a last piece of 9 in each of the three fixed rounds, for example
                // 12 * 64 + 9. In the random rounds a piece can be 0 bytes long, which simply
                // repeats the loop.
                size_t n = round == 0 ? 16 : round == 1 ? 64 : round == 2 ? 128 : rng() % 200;
                n = std::min(n, data.size() - pos);
                h->Update(data.data() + pos, int64_t(n));
                pos += n;
            }
            // An update of size 0 must change nothing, even with a partly filled block and a valid
            // pointer.
            h->Update(data.data(), 0);
            h->Final(nullptr);
            ASSERT_EQ(Hex(h->Digest()), Hex(whole)) << int(a) << " round " << round;
        }
    }
}

TEST(HashFamily, FinalWithOrWithoutOutputAreaAgree) {
    for (THashAlgorithm a : kAll) {
        std::unique_ptr<THash> h = HashClassOf(a)->create("hello", 5);
        // 64 bytes hold the longest digest of the family, SHA-512. DigestSize tells how many of
        // them count for the algorithm at hand.
        uint8_t out[64] = {};
        h->Final(out);
        std::string viaArea(reinterpret_cast<char*>(out), size_t(h->DigestSize()));
        EXPECT_EQ(viaArea, DigestOf(a, "hello")) << int(a);
        // Writing to the caller's area does not use up the result: it can still be read from the
        // object afterwards.
        EXPECT_EQ(h->Digest(), viaArea) << int(a);
        // MD2 is left out because its GetDigest throws.
        if (a != haMD2) {
            uint8_t again[64] = {};
            h->GetDigest(again);
            EXPECT_EQ(std::string(reinterpret_cast<char*>(again), viaArea.size()), viaArea);
        }
    }
}

TEST(HashFamily, TruncatedDigestsAreTheLeadingStateBytes) {
    Peek<TSHA224> s224;
    // The object is built directly and not through a class's create, so the test itself calls
    // Reset to load the initial values.
    s224.Reset();
    s224.Update("abc", 3);
    s224.Final(nullptr);
    // The state is kept in digest order, so the digest can be read from its bytes without
    // conversion. The last 4 of SHA-224's 32 state bytes are simply not part of it.
    EXPECT_EQ(Hex(std::string(reinterpret_cast<char*>(s224.fState), 28)),
              "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7");
    Peek<TSHA384> s384;
    s384.Reset();
    s384.Update("abc", 3);
    s384.Final(nullptr);
    EXPECT_EQ(Hex(std::string(reinterpret_cast<char*>(s384.fState), 48)), Hex(DigestOf(haSHA384, "abc")));
    // Final also returns the byte count to zero.
    EXPECT_EQ(s384.fByteCount, 0);
}

TEST(HashFamily, SetDigestReplacesTheLeadingState) {
    TSHA1 h;
    h.Reset();
    const std::string d = DigestOf(haSHA1, "abc");
    // No Final follows: the bytes go into the state as they are, and Digest reads the same bytes
    // back.
    h.SetDigest(d.data());
    EXPECT_EQ(h.Digest(), d);
}

TEST(HashFamily, BurnZeroesAndResetLoadsInitialValues) {
    Peek<TSHA1> h;
    h.Reset();
    h.Update("some secret", 11);
    // Burn wipes the chaining state as well, initial values included, so the object needs a Reset
    // before it can compute a proper digest again.
    h.Burn();
    EXPECT_EQ(h.fByteCount, 0);
    EXPECT_TRUE(AllZero(h.fState, sizeof h.fState));
    EXPECT_TRUE(AllZero(h.fBuffer, sizeof h.fBuffer));

    // Leaves bytes in the buffer and a nonzero count on top of the burnt state, so that the Reset
    // below has something to clear.
    h.Update("more", 4);
    h.Reset();
    const uint8_t sha1Start[] = {0x67, 0x45, 0x23, 0x01, 0xef, 0xcd, 0xab, 0x89};
    EXPECT_EQ(std::memcmp(h.fState, sha1Start, sizeof sha1Start), 0);
    // Init writes just the 20 bytes SHA-1 uses. The rest of the state area, sized for longer
    // states, has to be zeroed by Reset itself.
    EXPECT_TRUE(AllZero(h.fState + 20, sizeof h.fState - 20));
    EXPECT_TRUE(AllZero(h.fBuffer, sizeof h.fBuffer));
    EXPECT_EQ(h.fByteCount, 0);

    Peek<TMD5> m;
    m.Reset();
    // The MD members store their words little-endian: 0x67452301 is kept as 01 23 45 67, whereas
    // SHA-1 above begins with 0x67.
    EXPECT_EQ(m.fState[0], 0x01);
    EXPECT_EQ(m.fState[3], 0x67);
    Peek<TRipeMD160> r;
    r.Reset();
    EXPECT_EQ(r.fState[0], 0x01);
    EXPECT_EQ(r.fState[3], 0x67);
}

TEST(HashFamily, BurnMemoryLeavesZerosAndIgnoresNonPositiveLengths) {
    uint8_t area[8];
    std::memset(area, 0x77, sizeof area);
    BurnMemory(area, 0);
    // Taken as an unsigned size, -5 would be an enormous length, so it must be turned away before
    // the memory is written.
    BurnMemory(area, -5);
    EXPECT_EQ(area[0], 0x77);
    BurnMemory(area, 6);
    EXPECT_TRUE(AllZero(area, 6));
    // Six of the eight bytes were asked for, so the seventh must keep its old value.
    EXPECT_EQ(area[6], 0x77);
}

// MD2 always pads, then compresses a checksum block. 15 bytes take one pad byte, giving 1 + 1 = 2
// compressions; 32 bytes give two message blocks, one of padding and one of checksum, so 4.
TEST(HashFamily, Md2PadsAWholeBlockForAlignedMessages) {
    // 16 bytes of value 16 after an aligned message: one more compression
    // than the message blocks, then the checksum block.
    for (auto [len, expected] : {std::pair{0, 2}, std::pair{15, 2}, std::pair{16, 3}, std::pair{32, 4}})
        EXPECT_EQ(CompressionsFor<TMD2>(len, 'z'), expected) << len;
}

TEST(HashFamily, Md2ResetClearsEverythingAndRefusesDigestAccess) {
    PeekMD2 h;
    h.Reset();
    h.Update("abcdefghijklmnopqrs", 19);
    // 19 bytes are one compressed block of 16 and 3 held back.
    EXPECT_EQ(h.fPosition, 3);
    h.Reset();
    EXPECT_EQ(h.fPosition, 0);
    EXPECT_TRUE(AllZero(h.fChecksum, sizeof h.fChecksum));
    EXPECT_TRUE(AllZero(h.fX, sizeof h.fX));

    uint8_t area[16];
    std::memset(area, 0x5a, sizeof area);
    EXPECT_THROW(h.GetDigest(area), EHashAssertion);
    EXPECT_EQ(area[0], 0x5a);
    // A try block rather than EXPECT_THROW, because the message text is checked too.
    try {
        h.SetDigest(area);
        FAIL() << "SetDigest was accepted";
    } catch (const EHashAssertion& e) {
        EXPECT_STREQ(e.what(), "Not supported");
    }
    // The area is filled with 0x5a and the state was zero after Reset, so zeros here prove that
    // the refused SetDigest copied nothing.
    EXPECT_TRUE(AllZero(h.fX, sizeof h.fX));
}
