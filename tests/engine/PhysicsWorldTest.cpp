/*
 * Compares the physics world's queries with a plain scan over the scene's colliders, then checks
 * refused grid settings and the link from a collider to its owner. The comparison runs once per
 * grid layout: random changes are applied to the scene, then the same random queries go to the
 * world and to the scan, and both must agree on the colliders found and on their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "PhysicsTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using engine::Collider;
using engine::ColliderShape;
using engine::LayerMask;
using engine::RaycastHit;
using engine::Vec3;
using physics_test::PhysicsScene;

namespace {

// The plain answer: every live collider of the scene tested one by one.
std::vector<Collider*> BruteOverlap(engine::Scene& scene, LayerMask mask,
                                    const std::function<bool(const ColliderShape&)>& test) {
    // The order is whatever FindObjectsOfType gives, and the test compares it with the world's
    // result element by element, so the two orders must match.
    std::vector<Collider*> out;
    for (Collider* c : scene.FindObjectsOfType<Collider>())
        if (c->isActiveAndEnabled() && mask.Contains(c->gameObject().layer()) && test(c->WorldShape()))
            out.push_back(c);
    return out;
}

std::vector<RaycastHit> BruteCast(engine::Scene& scene, Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                  LayerMask mask) {
    // The id is kept beside each hit to settle equal distances, as std::sort does not preserve the
    // order of equal elements.
    std::vector<std::pair<std::uint64_t, RaycastHit>> found;
    Vec3 d = direction.Normalized();
    if (d.SqrLength() == 0) return {};
    for (Collider* c : scene.FindObjectsOfType<Collider>()) {
        if (!c->isActiveAndEnabled() || !mask.Contains(c->gameObject().layer())) continue;
        RaycastHit hit;
        if (!c->WorldShape().Sweep(origin, d, radius, maxDistance, hit)) continue;
        hit.Collider = c;
        found.push_back({c->InstanceId(), hit});
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.second.Distance != b.second.Distance ? a.second.Distance < b.second.Distance : a.first < b.first;
    });
    std::vector<RaycastHit> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
}

void ExpectSameHits(const std::vector<RaycastHit>& grid, const std::vector<RaycastHit>& brute, const char* what) {
    // In a helper ASSERT only returns from the helper, not from the test. Here it keeps the loop
    // from indexing past the shorter list.
    ASSERT_EQ(grid.size(), brute.size()) << what;
    for (std::size_t i = 0; i < grid.size(); ++i) {
        EXPECT_EQ(grid[i].Collider, brute[i].Collider) << what << " #" << i;
        // Exact equality, with no tolerance: both sides must arrive at the same float.
        EXPECT_EQ(grid[i].Distance, brute[i].Distance) << what << " #" << i;
    }
}

struct GridCase {
    const char* name;
    engine::PhysicsWorld::Settings settings;
};

// GoogleTest finds this overload through the namespace of GridCase, so it has to stay beside that
// type; without it a failure would print raw bytes.
void PrintTo(const GridCase& c, std::ostream* os) { *os << c.name; }

class PhysicsAgainstBruteForce : public ::testing::TestWithParam<GridCase> {};

}  // namespace

// A busy, changing scene (moves, parents, shape and layer changes, enable and disable,
// activation, destruction and creation, colliders off the grid and larger than it): after
// every round of changes every kind of query must give exactly what a scan of all colliders
// gives, in the same order.
TEST_P(PhysicsAgainstBruteForce, EveryQueryMatchesAScanOfAllColliders) {
    PhysicsScene s;
    ASSERT_TRUE(s.world.Configure(GetParam().settings));
    // A fixed seed repeats the same scene and queries on each run, so a failing round and query
    // can be found again. Adding one draw shifts the values of those after it.
    engine::Random rng(1234);
    auto pos = [&](float spread) {
        return Vec3{rng.Range(-spread, spread), rng.Range(-1.0f, 3.0f), rng.Range(-spread, spread)};
    };
    std::vector<engine::GameObject*> parents;
    for (int i = 0; i < 8; ++i) {
        parents.push_back(s.scene.CreateObject("Parent" + std::to_string(i)));
        parents.back()->transform().SetPosition(pos(12));
    }
    // These are Refs because the rounds destroy some of the objects; a destroyed one reads as null
    // and is skipped.
    std::vector<engine::Ref<Collider>> colliders;
    auto spawn = [&](int i) {
        // One roll settles two things: below 0.04 the collider is 20 to 40 in size, above 0.96 it
        // lands far off, 70 to 200 out in x and z. The two therefore never meet in one collider.
        float roll = rng.Value();
        float size = roll < 0.04f ? rng.Range(20.0f, 40.0f) : rng.Range(0.1f, 2.5f);
        Vec3 at = roll > 0.96f ? Vec3{rng.Range(70.0f, 200.0f), 0, rng.Range(-200.0f, -70.0f)} : pos(15);
        engine::Transform* parent = rng.Value() < 0.2f ? &parents[static_cast<std::size_t>(rng.Index(8))]->transform()
                                                       : nullptr;
        int layer = rng.Index(4);
        Collider* c;
        if (rng.Value() < 0.7f)
            c = s.Box("C" + std::to_string(i), at, {size, rng.Range(0.1f, 2.0f), rng.Range(0.1f, 2.5f)}, layer, parent);
        else {
            c = s.Sphere("C" + std::to_string(i), at, size * 0.5f, layer);
            if (parent) c->transform().SetParent(parent);
        }
        colliders.emplace_back(c);
    };
    int next = 0;
    for (; next < 250; ++next) spawn(next);
    // Colliders use layers 0 to 3, hence the four low bits. The draw may give 0, a mask that
    // matches nothing.
    auto randomMask = [&] { return rng.Value() < 0.3f ? LayerMask::Everything() : LayerMask(rng.NextU32() & 0xFu); };
    auto randomDirection = [&] {
        Vec3 d{rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)};
        return d.SqrLength() < 1e-4f ? Vec3{1, 0, 0} : d;
    };

    for (int round = 0; round < 12; ++round) {
        for (auto& ref : colliders) {
            Collider* c = ref.get();
            if (!c) continue;
            // The bands below add up to 0.45, so on average a little over half of the colliders
            // are left alone in a round. A roll of 0.31, for example, passes the first two bands
            // and flips the enabled flag.
            float roll = rng.Value();
            if (roll < 0.25f) c->transform().Translate({rng.Range(-0.3f, 0.3f), 0, rng.Range(-0.3f, 0.3f)});
            else if (roll < 0.30f)
                c->transform().SetPosition(rng.Value() < 0.2f ? Vec3{rng.Range(-300.0f, 300.0f), 0, 90} : pos(15));
            else if (roll < 0.33f) c->SetEnabled(!c->enabled());
            else if (roll < 0.35f) c->gameObject().SetActive(!c->gameObject().activeSelf());
            else if (roll < 0.37f) c->gameObject().SetLayer(rng.Index(4));
            else if (roll < 0.39f) c->transform().SetLocalScale({rng.Range(0.5f, 2.0f), 1, rng.Range(0.5f, 2.0f)});
            else if (roll < 0.41f) {
                if (auto* box = dynamic_cast<engine::BoxCollider*>(c))
                    box->SetSize({rng.Range(0.1f, 3.0f), 1, rng.Range(0.1f, 3.0f)});
                if (auto* sphere = dynamic_cast<engine::SphereCollider*>(c)) sphere->SetRadius(rng.Range(0.05f, 1.5f));
            } else if (roll < 0.43f) s.scene.DestroyImmediate(&c->gameObject());
            else if (roll < 0.45f) s.scene.Destroy(&c->gameObject());
        }
        for (int i = 0; i < 6; ++i) spawn(next++);
        parents[static_cast<std::size_t>(rng.Index(8))]->transform().SetPosition(pos(12));
        // Ticks come only in rounds 2, 5, 8 and 11, so objects given to Destroy in other rounds
        // are still around during the queries, and both sides must treat them alike.
        if (round % 3 == 2) s.scene.Tick(0.02f);

        for (int q = 0; q < 30; ++q) {
            Vec3 c = rng.Value() < 0.1f ? Vec3{rng.Range(-250.0f, 250.0f), 0, rng.Range(-250.0f, 250.0f)} : pos(16);
            Vec3 half{rng.Range(0.05f, 3.0f), rng.Range(0.05f, 2.0f), rng.Range(0.05f, 3.0f)};
            LayerMask mask = randomMask();
            engine::Bounds box = engine::Bounds::FromCenterExtents(c, half);
            ASSERT_EQ(s.world.OverlapBox(c, half, mask),
                      BruteOverlap(s.scene, mask, [&](const ColliderShape& sh) { return sh.OverlapsBox(box); }))
                << "box round " << round << " query " << q;
            float r = rng.Range(0.05f, 4.0f);
            ASSERT_EQ(s.world.OverlapSphere(c, r, mask),
                      BruteOverlap(s.scene, mask, [&](const ColliderShape& sh) { return sh.OverlapsSphere(c, r); }))
                << "sphere round " << round << " query " << q;
        }
        for (int q = 0; q < 20; ++q) {
            bool fromAbove = rng.Value() < 0.5f;
            // About half of the casts start high up and to one side and aim into the crowd, like a
            // camera; the others start near or among the colliders and go in a random direction.
            Vec3 origin = fromAbove ? Vec3{rng.Range(-20.0f, 20.0f), rng.Range(20.0f, 60.0f), rng.Range(-50.0f, -20.0f)}
                                    : pos(30);
            Vec3 dir = fromAbove ? pos(12) - origin : randomDirection();
            float maxDistance = rng.Value() < 0.5f ? engine::kInfinity : rng.Range(1.0f, 80.0f);
            LayerMask mask = randomMask();
            ExpectSameHits(s.world.RaycastAll(origin, dir, maxDistance, mask),
                           BruteCast(s.scene, origin, 0, dir, maxDistance, mask), "ray");
            auto nearest = s.world.Raycast(origin, dir, maxDistance, mask);
            auto brute = BruteCast(s.scene, origin, 0, dir, maxDistance, mask);
            // The single cast has to agree with the first hit of the full list, including which
            // collider wins a tie.
            ASSERT_EQ(nearest.has_value(), !brute.empty());
            if (nearest) {
                EXPECT_EQ(nearest->Collider, brute.front().Collider);
            }
            // About one cast in ten uses a radius of 10 to 100, which can be wider than the whole
            // 16 by 16 area of the small grid.
            float radius = rng.Value() < 0.1f ? rng.Range(10.0f, 100.0f) : rng.Range(0.05f, 2.0f);
            ExpectSameHits(s.world.SphereCast(origin, radius, dir, maxDistance, mask),
                           BruteCast(s.scene, origin, radius, dir, maxDistance, mask), "sphere cast");
        }
    }
}

// The inner braces hold cell size, lower corner, upper corner and the cap on cells per collider.
// FineCells makes 128 / 0.5 = 256 cells a side. SmallGrid covers only -8 to 8 while objects are
// placed up to 15 out and beyond, so colliders past the edge are common there.
INSTANTIATE_TEST_SUITE_P(Grids, PhysicsAgainstBruteForce,
                         ::testing::Values(GridCase{"Default", {}},
                                           GridCase{"FineCells", {0.5f, {-64, -64}, {64, 64}, 64}},
                                           GridCase{"CoarseCells", {3.0f, {-64, -64}, {64, 64}, 64}},
                                           GridCase{"SmallGrid", {1.0f, {-8, -8}, {8, 8}, 16}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWorld, RefusesBadGridSettingsWithOneMessage) {
    PhysicsScene s;
    s.Box("A", {1, 0, 1}, {1, 1, 1});
    struct Bad {
        engine::PhysicsWorld::Settings settings;
        const char* message;
    };
    // In the second case Min and Max are both 5 on x, so equality is refused too. In the third,
    // 128 / 0.001 = 128000 cells a side, squared 16384000000, a count that does not fit in 32
    // bits.
    const Bad cases[] = {
        {{0.0f, {-64, -64}, {64, 64}, 64},
         "PhysicsWorld.Configure: cell size must be a positive number (got 0.000000); keeping the current grid"},
        {{1.0f, {5, -64}, {5, 64}, 64},
         "PhysicsWorld.Configure: the grid rectangle must have Min below Max on both axes; keeping the current grid"},
        {{0.001f, {-64, -64}, {64, 64}, 64},
         "PhysicsWorld.Configure: the grid would have 16384000000 cells (at most 4000000); keeping the current grid"},
        {{1.0f, {-64, -64}, {64, 64}, 0},
         "PhysicsWorld.Configure: MaxCellsPerCollider must be at least 1; keeping the current grid"},
    };
    for (const auto& c : cases) {
        engine::LogCapture log;
        EXPECT_FALSE(s.world.Configure(c.settings));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message, c.message);
    }
    EXPECT_EQ(s.world.settings().CellSize, 1.0f);
    EXPECT_EQ(PhysicsScene::Names(s.world.OverlapSphere({1, 0, 1}, 0.1f)), (std::vector<std::string>{"A"}));
    // A good change re-lists what is already there.
    ASSERT_TRUE(s.world.Configure({2.0f, {-4, -4}, {4, 4}, 4}));
    EXPECT_EQ(PhysicsScene::Names(s.world.OverlapSphere({1, 0, 1}, 0.1f)), (std::vector<std::string>{"A"}));
}

// A collider leads to the component it stands for while that component lives, and never to
// one that is gone, even when its object and the collider carry on.
TEST(PhysicsWorld, AColliderNamesItsOwnerOnlyWhileTheOwnerLives) {
    PhysicsScene s;
    engine::BoxCollider* box = s.Box("walker", {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(box->owner(), nullptr);
    // The owner sits on another object, 20 away in x and z, so it can die while the box lives, and
    // the probes at the origin never find its collider.
    engine::GameObject* holder = s.scene.CreateObject("holder");
    holder->transform().SetPosition({20, 0, 20});
    auto* owner = holder->AddComponent<engine::BoxCollider>();  // any component will do
    box->SetOwner(owner);
    ASSERT_EQ(s.world.OverlapBox({0, 0, 0}, {0.1f, 0.1f, 0.1f}).size(), 1u);
    EXPECT_EQ(s.world.OverlapBox({0, 0, 0}, {0.1f, 0.1f, 0.1f}).front()->owner(), owner);
    s.scene.Destroy(holder);
    EXPECT_EQ(box->owner(), owner) << "an object given to Destroy stays until the end of the frame";
    s.scene.Tick(0.02f);
    // Nothing was called on the box: the link reads as null once the owner is gone.
    EXPECT_EQ(box->owner(), nullptr) << "its object is gone";
    EXPECT_EQ(box->layer(), 0);
    box->gameObject().SetLayer(3);
    EXPECT_EQ(box->layer(), 3);
    // Bit 0 no longer matches now that the object is on layer 3.
    EXPECT_TRUE(s.world.OverlapBox({0, 0, 0}, {0.1f, 0.1f, 0.1f}, LayerMask(1u)).empty());
    EXPECT_EQ(s.world.OverlapBox({0, 0, 0}, {0.1f, 0.1f, 0.1f}, LayerMask(1u << 3)).size(), 1u);
}
