/*
 * Tests shared helpers for shuffling and drawing from lists, appending missing values, searching a
 * scene hierarchy by name prefix, and the default layer masks. The random helpers take their
 * generator as an argument, so fixed seeds make each run repeatable. Their results are compared
 * with a second run on the same seed, then sorted and compared with the starting list to prove
 * that nothing was lost or duplicated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <map>
#include <numeric>
#include <vector>

#include "engine/core/Scene.h"
#include "game/common/ArrayExtensions.h"
#include "game/common/LayersManager.h"
#include "game/common/TransformExtension.h"

namespace {

using Plumwick::Base::ArrayExtensions;
using Plumwick::Base::TransformExtension;

// Gives 0 to n-1 in rising order, so Iota(4) is 0, 1, 2, 3. Sorting a permutation of it must give
// it back. n must not be negative, since the cast would turn it into a huge size.
std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

TEST(ArrayExtensions, ShuffleIsASeededPermutation) {
    for (std::uint64_t seed : {1ull, 7ull, 123456789ull}) {
        SCOPED_TRACE(seed);
        // Two generators with the same seed are needed: a single one would have advanced after the
        // first shuffle and give the second a different order.
        engine::Random a(seed), b(seed);
        std::vector<int> first = Iota(20), second = Iota(20);
        ArrayExtensions::Shuffle(first, a);
        ArrayExtensions::Shuffle(second, b);
        EXPECT_EQ(first, second);
        // A fair shuffle may return the starting order, but with fixed seeds the outcome is
        // settled, so this cannot fail now and then.
        EXPECT_NE(first, Iota(20));
        std::vector<int> sorted = first;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, Iota(20));
    }
    std::vector<int> empty, one{5};
    engine::Random r(3);
    ArrayExtensions::Shuffle(empty, r);
    ArrayExtensions::Shuffle(one, r);
    EXPECT_EQ(one, std::vector<int>{5});
}

TEST(ArrayExtensions, ShuffleDrawsEveryOrderEquallyOften) {
    // Swapping with any position (not only those at or below) favours some orders; this
    // catches that bias. Deterministic: the seed is fixed.
    engine::Random random(2024);
    std::map<std::vector<int>, int> counts;
    // Six orders over 24000 rounds means 4000 each, with 250 allowed either way. Swapping with any
    // position has 27 equally likely paths, which cannot split evenly over six orders: some would
    // get about 4444 and others about 3556, both outside the limit.
    const int rounds = 24000;
    for (int i = 0; i < rounds; ++i) {
        std::vector<int> v{0, 1, 2};
        ArrayExtensions::Shuffle(v, random);
        ++counts[v];
    }
    // An order that never came up would have no entry, and the loop below would not notice it.
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [order, n] : counts) EXPECT_NEAR(n, rounds / 6, rounds / 6 / 16);
}

TEST(ArrayExtensions, PopRandomElementEmptiesTheListInASeededOrder) {
    // Relies on the pop returning an empty result once the list is used up; that is what ends the
    // loop.
    auto drain = [](std::uint64_t seed) {
        engine::Random random(seed);
        std::vector<int> items = Iota(10), popped;
        while (auto item = ArrayExtensions::PopRandomElement(items, random)) popped.push_back(*item);
        EXPECT_TRUE(items.empty());
        return popped;
    };
    std::vector<int> popped = drain(42);
    EXPECT_EQ(popped, drain(42));
    EXPECT_NE(popped, Iota(10));
    std::vector<int> sorted = popped;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, Iota(10));

    // The rest keep their order.
    engine::Random random(5);
    std::vector<int> items = Iota(6);
    int taken = *ArrayExtensions::PopRandomElement(items, random);
    std::vector<int> expected = Iota(6);
    // The values are distinct, so the search finds the very element that was taken. Filling the
    // gap with the last element would fail the comparison unless the last one, or its neighbour,
    // was drawn.
    expected.erase(std::find(expected.begin(), expected.end(), taken));
    EXPECT_EQ(items, expected);

    EXPECT_FALSE(ArrayExtensions::GetRandomElement(std::vector<int>{}, random));
    std::vector<int> many = Iota(4);
    auto picked = ArrayExtensions::GetRandomElement(many, random);
    ASSERT_TRUE(picked);
    EXPECT_EQ(many, Iota(4));  // only looks
}

TEST(ArrayExtensions, AddIfNotExistAppendsOnlyWhatIsMissing) {
    std::vector<int> source{3, 1};
    ArrayExtensions::AddIfNotExist(source, 1);
    ArrayExtensions::AddIfNotExist(source, 4);
    // 4 and 3 are already present, 5 is added once and its repeat skipped, then 9 is added. Each
    // value must therefore be checked against the list as it grows.
    ArrayExtensions::AddIfNotExist(source, std::vector<int>{4, 5, 3, 5, 9});
    EXPECT_EQ(source, (std::vector<int>{3, 1, 4, 5, 9}));
}

TEST(TransformExtension, FindDeepChildIsBreadthFirstPrefixMatchFromTheParent) {
    engine::Scene scene;
    auto make = [&](const char* name, engine::GameObject* parent) {
        return scene.CreateObject(name, parent ? &parent->transform() : nullptr);
    };
    engine::GameObject* root = make("Tower", nullptr);
    engine::GameObject* body = make("Body", root);
    // Body is the first child of the root, so a depth-first search for "Muzzle" would reach this
    // object before Muzzle_2.
    engine::GameObject* deep = make("Muzzle_Deep", body);
    engine::GameObject* shallow = make("Muzzle_2", root);  // later child, but one level up
    engine::GameObject* hidden = make("Flag", body);
    // Inactive objects must still be found.
    hidden->SetActive(false);

    struct Case {
        const char* name;
        engine::GameObject* expected;
    };
    const Case cases[] = {
        {"Muzzle", shallow}, {"Muzzle_D", deep}, {"Tow", root},  // the parent itself is looked at first
        {"Flag", hidden},    {"uzzle", nullptr},                 // begins with, not contains
        {"Cannon", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Transform* found = TransformExtension::FindDeepChild(&root->transform(), c.name);
        EXPECT_EQ(found, c.expected ? &c.expected->transform() : nullptr);
    }
    EXPECT_EQ(TransformExtension::FindDeepChild(nullptr, "Tower"), nullptr);
}

TEST(LayersManager, DefaultMasksEachSelectOneOwnLayer) {
    Korvane::Managers::LayersManager layers;
    const Korvane::InGame::LayerMask masks[] = {layers.EnvironmentChoosingMask, layers.EnvironmentHitMask,
                                                layers.GroundMask, layers.UnitsMask, layers.ShieldMask};
    Korvane::InGame::LayerMask seen = 0;
    for (auto mask : masks) {
        // Exactly one bit rules out an empty mask as well as one that covers several layers.
        EXPECT_EQ(std::popcount(mask), 1);
        EXPECT_EQ(mask & seen, 0u);  // no two queries share a layer
        seen |= mask;
    }
    EXPECT_EQ(seen & Korvane::InGame::GameLayers::Mask(Korvane::InGame::GameLayers::Default), 0u);
}

}  // namespace
