// Hash tables: the CRC hashes, bucket order, global numbering, repeated keys
// and the growth of the base table against the fixed portal table.
#include "portal/modules/infra/hash_table.h"

#include <gtest/gtest.h>

#include <set>

namespace portal {
namespace {

// CRC-32 as polynomial arithmetic over GF(2), independent of the tables:
// the register after the key is (0xFFFFFFFF * x^(8n) + key) mod P, and the
// four seed bytes shift in once more.
uint32_t PolyCrc32(const std::string& bytes, uint32_t seed) {
    uint64_t r = 0xFFFFFFFFu;
    auto feed = [&](unsigned char b) {
        for (int bit = 7; bit >= 0; --bit) {
            r = (r << 1) | ((b >> bit) & 1);
            if (r & (1ull << 32)) r ^= 0x104C11DB7ull;
        }
    };
    for (unsigned char b : bytes) feed(b);
    for (int s = 24; s >= 0; s -= 8) feed(static_cast<unsigned char>(seed >> s));
    return static_cast<uint32_t>(r);
}

TEST(Crc8Hash, IsTheCrc8OfPolynomial07) {
    EXPECT_EQ(Crc8Hash("123456789"), 0xF4);  // the published check value
    EXPECT_EQ(Crc8Hash(""), 0);
    EXPECT_EQ(Crc8Hash(std::string(1, '\x01')), 0x07);
}

TEST(Crc32Hash, MatchesPolynomialDivisionOfTheSampledBytes) {
    for (const char* k : {"", "a", "123456789", "AppCode|View", "中文键"})
        EXPECT_EQ(Crc32Hash(k, 0), PolyCrc32(k, 0)) << k;
    EXPECT_EQ(Crc32Hash("abc", 0x12345678u), PolyCrc32("abc", 0x12345678u));
}

TEST(KeySampling, LongKeysUseEveryStepthByteButTheLast) {
    // 64 bytes: step 3, positions 0, 3, ..., 60 (the last byte, 63, never).
    std::string key(64, 'a');
    std::string sample;
    for (size_t i = 0; i < key.size() - 1; i += 3) sample += key[i];
    EXPECT_EQ(Crc8Hash(key), Crc8Hash(sample));
    EXPECT_EQ(Crc32Hash(key, 0), PolyCrc32(sample, 0));
    std::string changed = key;
    changed[63] = 'z';  // not sampled
    changed[1] = 'z';   // not sampled
    EXPECT_EQ(Crc32Hash(changed, 0), Crc32Hash(key, 0));
    changed[3] = 'z';
    EXPECT_NE(Crc32Hash(changed, 0), Crc32Hash(key, 0));
    // Shorter than 32 bytes: every byte counts.
    EXPECT_NE(Crc8Hash("abcdefghij"), Crc8Hash("abcdefghiJ"));
}

TEST(TBucket, KeepsOrdinalOrderAndReplacesOnAdd) {
    TBucket b(4);
    b.Add("b", nullptr);
    b.Add("B", nullptr);
    b.Add("ab", nullptr);
    b.Add("a", nullptr);
    b.Add("\xE4", nullptr);  // a high byte sorts after ASCII
    ASSERT_EQ(b.Count(), 5u);
    const char* order[] = {"B", "a", "ab", "b", "\xE4"};
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(b.Key(i), order[i]);
    TObject o;
    b.Add("a", &o);
    EXPECT_EQ(b.Count(), 5u);
    EXPECT_EQ(b.Object(1), &o);
    b.Insert("a", nullptr);  // inserting repeats the key
    EXPECT_EQ(b.Count(), 6u);
}

TEST(THashTable, AddRepeatsKeysAndAddOrSetReplaces) {
    THashTable t;
    TObject o1, o2;
    t.Add("k", &o1);
    t.Add("k", &o2);
    EXPECT_EQ(t.GetCount(), 2);
    THashTable u;
    u.AddOrSetObject("k", &o1);
    u.AddOrSetObject("k", &o2);
    EXPECT_EQ(u.GetCount(), 1);
    EXPECT_EQ(u.GetObject("k"), &o2);
}

TEST(THashTable, KeysDifferingInCaseAreDifferent) {
    THashTable t;
    TObject lower, upper;
    t.AddOrSetObject("key", &lower);
    t.AddOrSetObject("KEY", &upper);
    EXPECT_EQ(t.GetCount(), 2);
    EXPECT_EQ(t.GetObject("key"), &lower);
    EXPECT_EQ(t.GetObject("KEY"), &upper);
    EXPECT_FALSE(t.ContainsKey("Key"));
}

TEST(THashTable, LookupsOfAbsentKeysAnswerNothing) {
    THashTable t;
    t.Add("present", nullptr);
    EXPECT_FALSE(t.ContainsKey("absent"));
    EXPECT_LT(t.IndexOfKey("absent"), 0);
    EXPECT_EQ(t.GetObject("absent"), nullptr);
    TObject o;
    EXPECT_LT(t.SetObject("absent", &o), 0);
    t.Remove("absent");
    EXPECT_EQ(t.GetCount(), 1);
    t.Remove("present");
    EXPECT_EQ(t.GetCount(), 0);
}

TEST(THashTable, GlobalNumberingVisitsEveryEntryOnceBucketByBucket) {
    THashTable t;
    std::multiset<std::string> added;
    for (int i = 0; i < 1000; ++i) {
        std::string k = "func" + std::to_string(i * 7919 % 1000);
        t.Add(k, nullptr);
        added.insert(k);
    }
    t.Add("func5", nullptr);
    added.insert("func5");
    ASSERT_EQ(t.GetCount(), 1001);
    std::multiset<std::string> seen;
    size_t lastBucket = 0;
    for (int i = 0; i < t.GetCount(); ++i) {
        std::string k = t.GetKey(i);
        size_t b = Crc8Hash(k);
        EXPECT_GE(b, lastBucket);  // bucket by bucket
        lastBucket = b;
        seen.insert(k);
        EXPECT_EQ(t.GetKey(t.IndexOfKey(k)), k);
    }
    EXPECT_EQ(seen, added);
    EXPECT_EQ(t.GetKey(-1), "");
    EXPECT_EQ(t.GetKey(t.GetCount()), "");
    TObject o;
    int at = t.SetObject("func3", &o);
    EXPECT_EQ(t.GetKey(at), "func3");
    EXPECT_EQ(t.GetObject("func3"), &o);
}

// Keys that all fall into one bucket of a table with `buckets` buckets.
std::vector<std::string> CollidingCrc32Keys(size_t count, size_t buckets) {
    std::vector<std::string> keys;
    uint32_t want = Crc32Hash("k0", 0) & (buckets - 1);
    for (int i = 0; keys.size() < count; ++i) {
        std::string k = "k" + std::to_string(i);
        if ((Crc32Hash(k, 0) & (buckets - 1)) == want) keys.push_back(k);
    }
    return keys;
}

std::vector<std::string> CollidingCrc8Keys(size_t count) {
    std::vector<std::string> keys;
    for (int i = 0; keys.size() < count; ++i) {
        std::string k = "k" + std::to_string(i);
        if (Crc8Hash(k) == Crc8Hash("k0")) keys.push_back(k);
    }
    return keys;
}

TEST(THashTable, NeverGrowsPast256Buckets) {
    THashTable t;
    for (const auto& k : CollidingCrc8Keys(300)) t.Add(k, nullptr);
    EXPECT_EQ(t.BucketCount(), 256u);
    EXPECT_EQ(t.BucketSize(Crc8Hash("k0")), 300u);
    EXPECT_EQ(t.RehashCount(), 0);
    EXPECT_EQ(t.GetCount(), 300);
}

TEST(TBaseHashTable, GrowsTo65536WhenABucketPasses128) {
    TBaseHashTable t;
    auto keys = CollidingCrc32Keys(129, 256);
    for (size_t i = 0; i < 128; ++i) t.Add(keys[i], nullptr);
    EXPECT_EQ(t.BucketCount(), 256u);
    t.Add(keys[128], nullptr);
    EXPECT_EQ(t.BucketCount(), 65536u);
    EXPECT_EQ(t.RehashCount(), 1);
    EXPECT_EQ(t.GetCount(), 129);
    for (const auto& k : keys) EXPECT_TRUE(t.ContainsKey(k)) << k;
    EXPECT_EQ(t.GetStats().rfind("Count:129; Buckets:65536; ", 0), 0u) << t.GetStats();
}

TEST(TBaseHashTable, AddOrSetGrowsOnTheSizeBeforeTheInsertion) {
    TBaseHashTable t;
    auto keys = CollidingCrc32Keys(130, 256);
    for (size_t i = 0; i < 129; ++i) t.AddOrSetObject(keys[i], nullptr);
    EXPECT_EQ(t.BucketCount(), 256u);  // 128 before the 129th insertion
    t.AddOrSetObject(keys[129], nullptr);
    EXPECT_EQ(t.BucketCount(), 65536u);
}

// Every key in bucket 0 whatever the bucket count: shows the growth steps
// without searching for CRC collisions in a million buckets.
class OneBucketTable : public TBaseHashTable {
public:
    size_t HashOf(std::string_view) const override { return 0; }
};

TEST(TBaseHashTable, GrowsTo1048576AndNeverBeyond) {
    OneBucketTable t;
    for (int i = 0; i < 129; ++i) t.Add("k" + std::to_string(i), nullptr);
    EXPECT_EQ(t.BucketCount(), 65536u);
    t.Add("k129", nullptr);
    EXPECT_EQ(t.BucketCount(), 1048576u);
    t.Add("k130", nullptr);
    EXPECT_EQ(t.BucketCount(), 1048576u);
    EXPECT_EQ(t.RehashCount(), 2);
    EXPECT_EQ(t.GetCount(), 131);
    EXPECT_EQ(t.GetStats(), "Count:131; Buckets:1048576; Max:131; Min:0; Spare:1048575; Rehash:2");
}

TEST(TBaseHashTable, RehashKeepsEntriesAndRefusesZeroBuckets) {
    TBaseHashTable t;
    TObject o;
    t.Add("a", &o);
    t.Add("b", nullptr);
    t.Rehash(1024, 4);
    EXPECT_EQ(t.BucketCount(), 1024u);
    EXPECT_EQ(t.GetObject("a"), &o);
    EXPECT_EQ(t.GetCount(), 2);
    t.Rehash(1024, 4);  // same count: nothing
    EXPECT_EQ(t.RehashCount(), 1);
    EXPECT_THROW(t.Rehash(0, 4), std::invalid_argument);
    t.Clear();
    EXPECT_EQ(t.GetCount(), 0);
}

TEST(TBaseHashTable, UnsortedBucketsStillFindTheirKeys) {
    THashTable t;
    t.SetBucketsUnsorted(true);
    t.Add("z", nullptr);
    t.Add("a", nullptr);
    EXPECT_TRUE(t.ContainsKey("a"));
    t.SetBucketsUnsorted(false);
    EXPECT_TRUE(t.ContainsKey("z"));
    EXPECT_EQ(t.GetCount(), 2);
}

}  // namespace
}  // namespace portal
