// The record pool: blocks are distinct, aligned and whole while held, and a
// second round after everything came back (in any order) makes no slab.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "subapp/services/payerforge/nsr_slab_pool.h"

namespace {

using payerforge::NsrSlabPool;

// Small slabs (cut from the pools' shared regions) and slabs too large for
// a region (from the heap).
class NsrSlabPoolSizes : public ::testing::TestWithParam<size_t> {};

TEST_P(NsrSlabPoolSizes, BlocksComeBackForTheNextRoundWithoutNewSlabs) {
    constexpr size_t kSize = 200, kBlocks = 1000;
    const size_t kPerSlab = GetParam();
    NsrSlabPool pool(kSize, kPerSlab);
    std::mt19937 shuffle(7);
    size_t slabsAfterFirst = 0;
    for (int round = 0; round < 3; ++round) {
        std::vector<unsigned char*> blocks;
        for (size_t i = 0; i < kBlocks; ++i) {
            auto* b = static_cast<unsigned char*>(pool.Allocate());
            ASSERT_EQ(reinterpret_cast<uintptr_t>(b) % alignof(std::max_align_t), 0u);
            std::memset(b, static_cast<int>(i & 0xff), kSize);
            blocks.push_back(b);
        }
        EXPECT_EQ(std::set<unsigned char*>(blocks.begin(), blocks.end()).size(), kBlocks);
        // Every block still holds what was written into it: none overlaps another.
        for (size_t i = 0; i < kBlocks; ++i)
            ASSERT_TRUE(std::all_of(blocks[i], blocks[i] + kSize, [&](unsigned char c) { return c == (i & 0xff); }))
                << i;
        if (round == 0) slabsAfterFirst = pool.SlabCount();
        EXPECT_EQ(pool.SlabCount(), slabsAfterFirst);
        EXPECT_GE(slabsAfterFirst * kPerSlab, kBlocks);
        std::shuffle(blocks.begin(), blocks.end(), shuffle);
        // Half back, half again, then the rest back.
        for (size_t i = 0; i < kBlocks / 2; ++i) pool.Free(blocks[i]);
        for (size_t i = 0; i < kBlocks / 2; ++i) blocks[i] = static_cast<unsigned char*>(pool.Allocate());
        EXPECT_EQ(pool.SlabCount(), slabsAfterFirst);
        for (auto* b : blocks) pool.Free(b);
    }
    pool.Free(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Slabs, NsrSlabPoolSizes, ::testing::Values(size_t(16), size_t(4096)));

}  // namespace
