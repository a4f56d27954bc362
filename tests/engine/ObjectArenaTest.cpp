// The object arena: blocks of every size stay apart, freed ones serve later requests in
// address order, churn does not grow it, and large ones still work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "engine/core/ObjectArena.h"

namespace {

struct Block {
    unsigned char* data;
    std::size_t size;
    unsigned char mark;
};

void Fill(const Block& b) { std::memset(b.data, b.mark, b.size); }
bool Intact(const Block& b) {
    for (std::size_t i = 0; i < b.size; ++i)
        if (b.data[i] != b.mark) return false;
    return true;
}

// Under the sanitizer every block is a plain heap block and the arena holds nothing itself.
bool ArenaKeepsBlocks() {
    void* probe = engine::ObjectArena::Allocate(16);
    const bool keeps = engine::ObjectArena::ReservedBytes() > 0;
    engine::ObjectArena::Free(probe, 16);
    return keeps;
}

TEST(ObjectArenaTest, BlocksOfEverySizeStayApartThroughFreesAndReuse) {
    const std::size_t sizes[] = {1, 8, 16, 24, 40, 100, 240, 616, 2048, 5000};
    std::vector<Block> live;
    unsigned char mark = 1;
    auto take = [&](std::size_t size) {
        Block b{static_cast<unsigned char*>(engine::ObjectArena::Allocate(size)), size, mark++};
        ASSERT_NE(b.data, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.data) % 16, 0u) << "size " << size;
        Fill(b);
        live.push_back(b);
    };
    for (int round = 0; round < 40; ++round)
        for (std::size_t size : sizes) take(size);
    // Free every other block, then ask again: reused blocks must not overlap living ones.
    std::vector<Block> kept;
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (i % 2 == 0) engine::ObjectArena::Free(live[i].data, live[i].size);
        else kept.push_back(live[i]);
    }
    live = kept;
    for (int round = 0; round < 40; ++round)
        for (std::size_t size : sizes) take(size);
    for (const Block& b : live) EXPECT_TRUE(Intact(b)) << "a block of " << b.size << " bytes was overwritten";
    for (const Block& b : live) engine::ObjectArena::Free(b.data, b.size);
}

// A crowd comes and goes: the blocks of those who left serve those who come, lowest address
// first from where the last one came, so what is made one after another lies in address order.
TEST(ObjectArenaTest, FreedBlocksComeBackInAddressOrder) {
    if (!ArenaKeepsBlocks()) GTEST_SKIP() << "plain heap blocks (sanitizer build)";
    constexpr std::size_t kSize = 1968;  // a size nothing else here uses: these blocks fill their own pages
    std::vector<void*> blocks;
    for (int i = 0; i < 300; ++i) blocks.push_back(engine::ObjectArena::Allocate(kSize));
    // Every third one leaves, in a shuffled order.
    std::vector<void*> gone;
    for (std::size_t i = 0; i < blocks.size(); i += 3) gone.push_back(blocks[i]);
    std::shuffle(gone.begin(), gone.end(), std::mt19937(5));
    for (void* b : gone) engine::ObjectArena::Free(b, kSize);
    std::sort(gone.begin(), gone.end(), std::less<>());
    std::erase_if(blocks, [&gone](void* b) { return std::binary_search(gone.begin(), gone.end(), b, std::less<>()); });
    // The newest page first goes on where it stopped (at most a page of fresh blocks), then
    // the older pages each from its lowest free block up.
    const std::size_t perPage = (64 * 1024) / kSize;
    std::vector<void*> again;
    for (std::size_t i = 0; i < gone.size() + perPage && again.size() < gone.size(); ++i) {
        void* b = engine::ObjectArena::Allocate(kSize);
        if (std::binary_search(gone.begin(), gone.end(), b, std::less<>())) again.push_back(b);
        blocks.push_back(b);
    }
    EXPECT_EQ(again.size(), gone.size()) << "every freed block serves again before the arena grows";
    auto pageOf = [](void* b) { return reinterpret_cast<std::uintptr_t>(b) >> 16; };
    for (std::size_t i = 1; i < again.size(); ++i) {
        if (pageOf(again[i]) != pageOf(again[i - 1])) continue;
        EXPECT_TRUE(std::less<>()(again[i - 1], again[i])) << "block " << i << " came back out of address order";
    }
    for (void* b : blocks) engine::ObjectArena::Free(b, kSize);
}

// Soldiers of every size dying at random and replaced by new ones, with a few that live much
// longer (buildings' pieces, a straggler) among them: once the crowd has formed, the arena
// takes no more memory from the system however long it goes on.
TEST(ObjectArenaTest, ChurnAtASteadyCrowdTakesNoMoreMemory) {
    if (!ArenaKeepsBlocks()) GTEST_SKIP() << "plain heap blocks (sanitizer build)";
    const std::size_t sizes[] = {24, 144, 272, 336, 336, 336, 640, 1500};
    struct Live {
        void* block;
        std::size_t size;
    };
    std::vector<Live> crowd, longLived;
    std::mt19937 random(11);
    auto make = [&sizes](std::vector<Live>& into, int count) {
        for (int i = 0; i < count; ++i) {
            const std::size_t size = sizes[i % std::size(sizes)];
            into.push_back({engine::ObjectArena::Allocate(size), size});
        }
    };
    make(crowd, 6000);
    make(longLived, 200);
    auto replace = [&random](std::vector<Live>& from) {
        Live& one = from[random() % from.size()];
        engine::ObjectArena::Free(one.block, one.size);
        one.block = engine::ObjectArena::Allocate(one.size);
    };
    auto churn = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            replace(crowd);
            if (i % 64 == 0) replace(longLived);
        }
    };
    churn(20000);
    const std::size_t formed = engine::ObjectArena::ReservedBytes();
    churn(300000);
    EXPECT_EQ(engine::ObjectArena::ReservedBytes(), formed);
    for (const Live& l : crowd) engine::ObjectArena::Free(l.block, l.size);
    for (const Live& l : longLived) engine::ObjectArena::Free(l.block, l.size);
}

}  // namespace
