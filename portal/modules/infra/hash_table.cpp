// Hash tables of the in-house control library: CRC-sampled keys, sorted
// buckets, a cached global numbering, and 256-fold growth.
#include "portal/modules/infra/hash_table.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <stdexcept>

namespace portal {
namespace {

constexpr std::array<uint8_t, 256> MakeCrc8Table() {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        uint8_t c = static_cast<uint8_t>(i);
        for (int k = 0; k < 8; ++k) c = static_cast<uint8_t>((c & 0x80) ? (c << 1) ^ 0x07 : c << 1);
        t[static_cast<size_t>(i)] = c;
    }
    return t;
}

constexpr std::array<uint32_t, 256> MakeCrc32Table() {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i << 24;
        for (int k = 0; k < 8; ++k) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
        t[i] = c;
    }
    return t;
}

constexpr auto kCrc8 = MakeCrc8Table();
constexpr auto kCrc32 = MakeCrc32Table();

// Calls f for each byte of the key's sample.
template <class F>
void ForSampledBytes(std::string_view key, F f) {
    size_t n = key.size();
    if (n < 32) {
        for (unsigned char b : key) f(b);
        return;
    }
    size_t step = n / 32 + 1;
    for (size_t i = 0; i < n - 1; i += step) f(static_cast<unsigned char>(key[i]));
}

int CompareOrdinal(std::string_view a, std::string_view b) {
    // std::string_view compares bytes as unsigned char through char_traits.
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

uint8_t Crc8Hash(std::string_view key) {
    uint8_t h = 0;
    ForSampledBytes(key, [&](unsigned char b) { h = kCrc8[h ^ b]; });
    return h;
}

uint32_t Crc32Hash(std::string_view key, uint32_t seed) {
    uint32_t r = 0xFFFFFFFFu;
    auto step = [&](unsigned char b) { r = kCrc32[r >> 24] ^ (r << 8) ^ b; };
    ForSampledBytes(key, step);
    for (int shift = 24; shift >= 0; shift -= 8) step(static_cast<unsigned char>(seed >> shift));
    return r;
}

// ---------------------------------------------------------------------------
// TBucket

TBucket::TBucket(size_t capacity, bool sorted) : capacity_(capacity), sorted_(sorted) {}

void TBucket::SetSorted(bool sorted) {
    if (sorted && !sorted_)
        std::stable_sort(items_.begin(), items_.end(),
                         [](const auto& a, const auto& b) { return CompareOrdinal(a.first, b.first) < 0; });
    sorted_ = sorted;
}

size_t TBucket::LowerBound(std::string_view key) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), key,
                               [](const auto& item, std::string_view k) { return CompareOrdinal(item.first, k) < 0; });
    return static_cast<size_t>(it - items_.begin());
}

long TBucket::IndexOf(std::string_view key) const {
    if (sorted_) {
        size_t i = LowerBound(key);
        return (i < items_.size() && items_[i].first == key) ? static_cast<long>(i) : -1;
    }
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].first == key) return static_cast<long>(i);
    return -1;
}

size_t TBucket::Add(std::string_view key, TObject* obj) {
    if (sorted_) {
        long i = IndexOf(key);
        if (i >= 0) {
            items_[static_cast<size_t>(i)].second = obj;
            return static_cast<size_t>(i);
        }
    }
    return Insert(key, obj);
}

size_t TBucket::Insert(std::string_view key, TObject* obj) {
    if (items_.empty()) items_.reserve(capacity_);
    size_t at = sorted_ ? LowerBound(key) : items_.size();
    items_.emplace(items_.begin() + static_cast<long>(at), std::string(key), obj);
    return at;
}

// ---------------------------------------------------------------------------
// TBaseHashTable

TBaseHashTable::TBaseHashTable(size_t bucketCount, size_t capacity) {
    size_t n = bucketCount < kMinBuckets ? kMinBuckets : (bucketCount > kMaxBuckets ? kMaxBuckets : bucketCount);
    buckets_.reserve(n);
    for (size_t i = 0; i < n; ++i) buckets_.emplace_back(capacity, true);
}

TBaseHashTable::~TBaseHashTable() = default;

void TBaseHashTable::Recount() {
    if (totalValid_) return;
    cumulative_.resize(buckets_.size());
    int sum = 0;
    for (size_t i = 0; i < buckets_.size(); ++i) {
        sum += static_cast<int>(buckets_[i].Count());
        cumulative_[i] = sum;
    }
    total_ = sum;
    totalValid_ = true;
}

int TBaseHashTable::GetCount() {
    Recount();
    return total_;
}

std::string TBaseHashTable::GetKey(int index) {
    Recount();
    if (index < 0 || index >= total_) return {};
    // The first bucket whose cumulative count passes the index.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), index);
    size_t b = static_cast<size_t>(it - cumulative_.begin());
    int before = b == 0 ? 0 : cumulative_[b - 1];
    return buckets_[b].Key(static_cast<size_t>(index - before));
}

size_t TBaseHashTable::HashOf(std::string_view key) const {
    return Crc32Hash(key, 0) & (buckets_.size() - 1);
}

size_t TBaseHashTable::ClampBucketCount(size_t n) const {
    return n < kMinBuckets ? kMinBuckets : (n > kMaxBuckets ? kMaxBuckets : n);
}

void TBaseHashTable::Rehash(size_t newCount, size_t bucketCapacity) {
    if (newCount < 1) throw std::invalid_argument("TBaseHashTable.Rehash: bucket count below 1");
    if (newCount == buckets_.size()) return;
    std::vector<TBucket> old;
    old.swap(buckets_);
    buckets_.reserve(newCount);
    for (size_t i = 0; i < newCount; ++i) buckets_.emplace_back(bucketCapacity, updateCount_ <= 0);
    Invalidate();
    bool wasGrowing = growing_;
    growing_ = true;  // no growth while the entries move
    for (const TBucket& b : old)
        for (size_t i = 0; i < b.Count(); ++i) Add(b.Key(i), b.Object(i));
    growing_ = wasGrowing;
    ++rehashCount_;
}

void TBaseHashTable::SetBucketsUnsorted(bool unsorted) {
    for (auto& b : buckets_) b.SetSorted(!unsorted);
    Invalidate();
}

bool TBaseHashTable::ContainsKey(std::string_view key) { return BucketOf(key).IndexOf(key) >= 0; }

int TBaseHashTable::IndexOfKey(std::string_view key) {
    size_t b = HashOf(key) % buckets_.size();
    long i = buckets_[b].IndexOf(key);
    if (i < 0) return -1;
    Recount();
    return (b == 0 ? 0 : cumulative_[b - 1]) + static_cast<int>(i);
}

TObject* TBaseHashTable::GetObject(std::string_view key) {
    TBucket& b = BucketOf(key);
    long i = b.IndexOf(key);
    return i < 0 ? nullptr : b.Object(static_cast<size_t>(i));
}

int TBaseHashTable::SetObject(std::string_view key, TObject* obj) {
    TBucket& b = BucketOf(key);
    long i = b.IndexOf(key);
    if (i < 0) return -1;
    b.SetObject(static_cast<size_t>(i), obj);
    return IndexOfKey(key);
}

std::string TBaseHashTable::GetStats() {
    size_t maxSize = 0, minSize = SIZE_MAX, empty = 0;
    for (const auto& b : buckets_) {
        maxSize = std::max(maxSize, b.Count());
        minSize = std::min(minSize, b.Count());
        if (b.Count() == 0) ++empty;
    }
    if (buckets_.empty()) minSize = 0;
    char buf[160];
    std::snprintf(buf, sizeof buf, "Count:%d; Buckets:%d; Max:%d; Min:%d; Spare:%d; Rehash:%d", GetCount(),
                  static_cast<int>(buckets_.size()), static_cast<int>(maxSize), static_cast<int>(minSize),
                  static_cast<int>(empty), rehashCount_);
    return buf;
}

void TBaseHashTable::CheckGrowth(size_t bucketSize) {
    if (growing_ || bucketSize <= kGrowThreshold) return;
    growing_ = true;
    if (buckets_.size() < kMaxBuckets) Rehash(ClampBucketCount(NextBucketCount(buckets_.size())), 2);
    growing_ = false;
}

void TBaseHashTable::Add(std::string_view key, TObject* obj) {
    TBucket& b = BucketOf(key);
    b.Insert(key, obj);
    Invalidate();
    CheckGrowth(b.Count());
}

void TBaseHashTable::Clear() {
    for (auto& b : buckets_) b.Clear();
    Invalidate();
}

void TBaseHashTable::Remove(std::string_view key) {
    TBucket& b = BucketOf(key);
    long i = b.IndexOf(key);
    if (i < 0) return;
    b.Delete(static_cast<size_t>(i));
    Invalidate();
}

void TBaseHashTable::AddOrSetObject(std::string_view key, TObject* obj) {
    TBucket& b = BucketOf(key);
    size_t before = b.Count();
    b.Add(key, obj);
    if (b.Count() != before) {
        Invalidate();
        CheckGrowth(before);
    }
}

}  // namespace portal
