// The object arena: blocks of every size stay apart, freed ones serve later requests, and
// large ones still work.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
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

}  // namespace
