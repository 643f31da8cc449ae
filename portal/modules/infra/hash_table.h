// String-keyed hash tables: entries spread over buckets by a CRC of the key,
// each bucket a sorted list searched by binary search. TBaseHashTable grows
// its bucket array 256-fold when a bucket gets long; THashTable keeps a
// fixed 256 buckets chosen by an 8-bit CRC.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contracts/values/object.h"

namespace portal {

// CRC-8 (polynomial 0x07) and CRC-32 (polynomial 0x04C11DB7, most
// significant bit first) over a sample of the key's bytes: every byte of a
// key shorter than 32 bytes, else about 32 evenly spaced ones.
uint8_t Crc8Hash(std::string_view key);
uint32_t Crc32Hash(std::string_view key, uint32_t seed);

// A list of keys with one object each, kept in ordinal byte order while
// sorted. Adding a present key to a sorted bucket replaces its object.
class TBucket {
public:
    explicit TBucket(size_t capacity, bool sorted = true);

    size_t Count() const { return items_.size(); }
    bool Sorted() const { return sorted_; }
    // Turning sorting on sorts the entries (equal keys keep their order).
    void SetSorted(bool sorted);
    const std::string& Key(size_t i) const { return items_[i].first; }
    TObject* Object(size_t i) const { return items_[i].second; }
    void SetObject(size_t i, TObject* obj) { items_[i].second = obj; }

    // Index of the key; -1 when absent.
    long IndexOf(std::string_view key) const;
    // Replaces the object of a present key (sorted) or inserts; the index.
    size_t Add(std::string_view key, TObject* obj);
    // Inserts at the sorted position (or the end when unsorted), even when
    // the key is present.
    size_t Insert(std::string_view key, TObject* obj);
    void Delete(size_t i) { items_.erase(items_.begin() + static_cast<long>(i)); }
    void Clear() { items_.clear(); }

private:
    size_t LowerBound(std::string_view key) const;
    std::vector<std::pair<std::string, TObject*>> items_;
    size_t capacity_;  // room taken on the first insertion, so empty buckets cost nothing
    bool sorted_;
};

class TBaseHashTable : public TObject {
public:
    static constexpr size_t kMinBuckets = 256;
    static constexpr size_t kMaxBuckets = 1048576;
    static constexpr size_t kGrowThreshold = 128;

    // bucketCount is clamped to 256..1,048,576; each bucket starts with room
    // for capacity entries.
    explicit TBaseHashTable(size_t bucketCount = kMinBuckets, size_t capacity = 0);
    ~TBaseHashTable() override;
    TBaseHashTable(const TBaseHashTable&) = delete;
    TBaseHashTable& operator=(const TBaseHashTable&) = delete;

    virtual int GetCount();
    // Entries numbered bucket by bucket, each bucket in its order; empty
    // outside 0..count-1.
    virtual std::string GetKey(int index);
    virtual size_t NextBucketCount(size_t n) const { return n * 256; }
    virtual size_t HashOf(std::string_view key) const;
    virtual size_t ClampBucketCount(size_t n) const;
    // Moves every entry into newCount buckets; throws std::invalid_argument
    // for a count below 1.
    virtual void Rehash(size_t newCount, size_t bucketCapacity);
    virtual void SetBucketsUnsorted(bool unsorted);
    virtual bool ContainsKey(std::string_view key);
    // Global index of the key; negative when absent.
    virtual int IndexOfKey(std::string_view key);
    virtual TObject* GetObject(std::string_view key);
    // Replaces the object of a present key; the key's global index, negative
    // (and nothing changed) when absent.
    virtual int SetObject(std::string_view key, TObject* obj);
    // "Count:%d; Buckets:%d; Max:%d; Min:%d; Spare:%d; Rehash:%d".
    virtual std::string GetStats();
    // Inserts even when the key is present (keys may then repeat).
    virtual void Add(std::string_view key, TObject* obj);
    virtual void Clear();
    virtual void Remove(std::string_view key);
    // Replaces the object of a present key, else inserts.
    virtual void AddOrSetObject(std::string_view key, TObject* obj);

    size_t BucketCount() const { return buckets_.size(); }
    size_t BucketSize(size_t i) const { return buckets_[i].Count(); }
    int RehashCount() const { return rehashCount_; }

protected:
    TBucket& BucketOf(std::string_view key) { return buckets_[HashOf(key) % buckets_.size()]; }
    void Invalidate() { totalValid_ = false; }
    void CheckGrowth(size_t bucketSize);

    std::vector<TBucket> buckets_;
    int updateCount_ = 0;

private:
    void Recount();

    bool totalValid_ = false;
    int total_ = 0;
    std::vector<int> cumulative_;
    int rehashCount_ = 0;
    bool growing_ = false;
};

// The table the portal uses: 256 buckets by Crc8Hash; it never rehashes.
class THashTable : public TBaseHashTable {
public:
    explicit THashTable(size_t capacity = 255) : TBaseHashTable(256, capacity) {}
    size_t HashOf(std::string_view key) const override { return Crc8Hash(key); }
    void Rehash(size_t, size_t) override {}
};

}  // namespace portal
