/*
 * Runs box and sphere overlap queries against a physics world and compares the names found with
 * expected lists, in creation order. Two table tests share one fixed scene; the others change
 * colliders between queries by moving, scaling, disabling, regrouping or destroying them, and
 * expect the next query to reflect the change. A deferred destroy is the exception and needs a
 * Tick first. The last test checks layer masks and the layer name table, with no scene at all.
 */
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"

using engine::LayerMask;
using engine::Vec3;
using physics_test::PhysicsScene;
using Names = std::vector<std::string>;

namespace {

constexpr int kA = 8;
constexpr int kB = 9;
constexpr int kGround = 10;

// A few colliders placed so that creation order differs from grid order, one of them far
// outside the grid and one (the ground) too large for it.
struct OverlapScene : PhysicsScene {
    // A, B and C sit at x = 5, -5 and 0, so collecting them by position would give B, C, A instead
    // of the creation order the expected lists use. D shares its x and z with C, and only a height
    // test can tell them apart.
    OverlapScene() {
        Box("A", {5, 0, 0}, {1, 1, 1}, kA);
        Box("B", {-5, 0, 0}, {1, 1, 1}, kB);
        Sphere("C", {0, 0, 0}, 0.5f, kA);
        Box("D", {0, 6, 0}, {1, 1, 1}, kA);
        Box("Far", {500, 0, -300}, {1, 1, 1}, kA);
        Box("Ground", {0, -0.025f, 0}, {20, 0.05f, 20}, kGround);
    }
};

// The query takes half-extents, while the helper that creates boxes takes full sizes: a half of
// 0.5 here matches a size of 1 there.
struct BoxCase {
    const char* what;
    Vec3 center;
    Vec3 half;
    LayerMask mask;
    Names expected;
};
struct SphereCase {
    const char* what;
    Vec3 center;
    float radius;
    LayerMask mask;
    Names expected;
};

}  // namespace

TEST(PhysicsOverlap, BoxQueriesFilterByLayerAndShapeInCreationOrder) {
    OverlapScene s;
    const LayerMask ab = LayerMask::GetMask({kA, kB});
    // The small box at 0.45 lies within the sphere's bounds of 0.5, but its nearest point, (0.4,
    // 0, 0.4), is 0.57 from the centre, so a bounds test alone would report C wrongly. The box at
    // x = 6 starts at 5.5, just where A ends, and sharing that plane counts as an overlap.
    const BoxCase cases[] = {
        {"wide box, two layers", {0, 0, 0}, {10, 1, 10}, ab, {"A", "B", "C"}},
        {"wide box, one layer", {0, 0, 0}, {10, 1, 10}, LayerMask::GetMask({kA}), {"A", "C"}},
        {"wide box, other layer", {0, 0, 0}, {10, 1, 10}, LayerMask::GetMask({kB}), {"B"}},
        {"every layer", {0, 0, 0}, {0.2f, 0.2f, 0.2f}, LayerMask::Everything(), {"C", "Ground"}},
        {"no layer", {0, 0, 0}, {10, 10, 10}, LayerMask::Nothing(), {}},
        {"inside the sphere's bounds but outside the sphere", {0.45f, 0, 0.45f}, {0.05f, 0.05f, 0.05f}, ab, {}},
        {"touching a face counts", {6, 0, 0}, {0.5f, 0.5f, 0.5f}, ab, {"A"}},
        {"height is tested", {0, 6, 0}, {0.1f, 0.1f, 0.1f}, ab, {"D"}},
        {"above everything", {0, 9, 0}, {10, 1, 10}, LayerMask::Everything(), {}},
        {"far outside the grid", {500, 0, -300}, {1, 1, 1}, ab, {"Far"}},
        {"the whole world",
         {0, 0, 0},
         {1000, 1000, 1000},
         LayerMask::Everything(),
         {"A", "B", "C", "D", "Far", "Ground"}},
        {"negative half-extents", {5, 0, 0}, {-0.1f, -0.1f, -0.1f}, ab, {"A"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhysicsScene::Names(s.world.OverlapBox(c.center, c.half, c.mask)), c.expected) << c.what;
        EXPECT_EQ(PhysicsScene::Names(engine::Physics::OverlapBox(s.scene, c.center, c.half, c.mask)), c.expected)
            << c.what;
    }
}

TEST(PhysicsOverlap, SphereQueriesFilterByLayerAndShape) {
    OverlapScene s;
    const LayerMask ab = LayerMask::GetMask({kA, kB});
    // A radius of 4.6 passes the side faces at 4.5 and one of 4.4 doesn't. The probe at (5.6, 0,
    // 0.6) is 0.141 from A's edge, between 0.1 and 0.15. Against C the centres are 0.9 apart, so
    // radii adding up to 0.91 touch and 0.89 do not.
    const SphereCase cases[] = {
        {"reaches both side boxes", {0, 0, 0}, 4.6f, ab, {"A", "B", "C"}},
        {"falls short of them", {0, 0, 0}, 4.4f, ab, {"C"}},
        {"near a box corner, outside", {5.6f, 0, 0.6f}, 0.1f, ab, {}},
        {"near a box corner, touching", {5.6f, 0, 0.6f}, 0.15f, ab, {"A"}},
        {"sphere against sphere", {0.9f, 0, 0}, 0.41f, ab, {"C"}},
        {"sphere against sphere, apart", {0.9f, 0, 0}, 0.39f, ab, {}},
        {"mask leaves out the ground", {0, -1, 0}, 1.5f, ab, {"C"}},
        {"the ground alone", {0, -1, 0}, 1.5f, LayerMask::GetMask({kGround}), {"Ground"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhysicsScene::Names(s.world.OverlapSphere(c.center, c.radius, c.mask)), c.expected) << c.what;
}

TEST(PhysicsOverlap, DisabledCollidersAndInactiveObjectsAreIgnoredUntilBack) {
    PhysicsScene s;
    auto* a = s.Box("A", {0, 0, 0}, {1, 1, 1});
    auto* b = s.Box("B", {0.2f, 0, 0}, {1, 1, 1});
    auto* c = s.Box("C", {0.4f, 0, 0}, {1, 1, 1});
    engine::GameObject* parent = s.scene.CreateObject("Parent");
    s.Box("Child", {0.1f, 0, 0}, {1, 1, 1}, 0, &parent->transform());
    auto query = [&] { return PhysicsScene::Names(s.world.OverlapBox({0, 0, 0}, {1, 1, 1})); };
    ASSERT_EQ(query(), (Names{"A", "B", "C", "Child"}));

    // Three ways of leaving the world: the collider's own switch, its object's, and a parent's,
    // which also takes out Child though nothing on Child itself was changed.
    b->SetEnabled(false);
    c->gameObject().SetActive(false);
    parent->SetActive(false);
    EXPECT_EQ(query(), (Names{"A"}));
    EXPECT_EQ(s.world.ColliderCount(), 1);

    // Back in creation order, not in the order they came back.
    parent->SetActive(true);
    c->gameObject().SetActive(true);
    b->SetEnabled(true);
    EXPECT_EQ(query(), (Names{"A", "B", "C", "Child"}));

    // A disabled collider on an object that gets activated stays out.
    a->SetEnabled(false);
    a->gameObject().SetActive(false);
    a->gameObject().SetActive(true);
    EXPECT_EQ(query(), (Names{"B", "C", "Child"}));
}

TEST(PhysicsOverlap, MovedCollidersAreFoundAtTheirNewPlaceRightAway) {
    PhysicsScene s;
    auto* box = s.Box("Box", {0, 0, 0}, {0.3f, 0.6f, 0.3f}, kA);
    auto* sphere = s.Sphere("Sphere", {3, 0, 3}, 0.5f, kA);
    engine::GameObject* parent = s.scene.CreateObject("Parent");
    s.Box("Child", {-3, 0, 0}, {0.5f, 0.5f, 0.5f}, kA, &parent->transform());
    auto at = [&](Vec3 p, float half = 0.05f) {
        return PhysicsScene::Names(s.world.OverlapBox(p, {half, half, half}));
    };
    ASSERT_EQ(at({0, 0, 0}), (Names{"Box"}));

    // No Tick and no explicit sync in between: each query sees the latest transforms.
    box->transform().SetPosition({7.3f, 0, -4.2f});
    EXPECT_EQ(at({0, 0, 0}), Names{});
    EXPECT_EQ(at({7.3f, 0, -4.2f}), (Names{"Box"}));

    box->transform().SetPosition({0.4f, 0, 0});  // a short step within the same cell
    // The box is 0.3 wide and now covers x from 0.25 to 0.55, so the probe at 0 ends at 0.05 and
    // misses it.
    EXPECT_EQ(at({0.5f, 0, 0}), (Names{"Box"}));
    EXPECT_EQ(at({0, 0, 0}), Names{});

    box->transform().SetPosition({250, 0, 40});  // off the grid and back
    EXPECT_EQ(at({250, 0, 40}), (Names{"Box"}));
    box->transform().SetPosition({-9.5f, 0, 9.5f});
    EXPECT_EQ(at({250, 0, 40}), Names{});
    EXPECT_EQ(at({-9.5f, 0, 9.5f}), (Names{"Box"}));

    // A parent's move carries the child's collider; a parent's scale scales it.
    parent->transform().SetPosition({0, 0, 6});
    EXPECT_EQ(at({-3, 0, 0}), Names{});
    EXPECT_EQ(at({-3, 0, 6}), (Names{"Child"}));
    parent->transform().SetLocalScale({4, 1, 1});  // child now at x = -12, 2 wide
    // The child spans -13 to -11. Had only its position been scaled, it would span -12.25 to
    // -11.75 and this probe would miss.
    EXPECT_EQ(at({-12.9f, 0, 6}), (Names{"Child"}));

    // Shape and layer changes count too.
    box->SetSize({4, 1, 4});
    EXPECT_EQ(at({-8, 0, 8}), (Names{"Box"}));
    sphere->transform().SetLocalScale({1, 3, 1});  // radius 0.5 x the largest axis
    // Radius 0.5 x 3 = 1.5 carries the sphere from z = 3 to 4.5, although the z scale itself is 1.
    EXPECT_EQ(at({3, 0, 4.4f}), (Names{"Sphere"}));
    sphere->SetCenter({0, 0, -1});  // the offset is scaled too (by 1 along z)
    // The centre is now at z = 2, so the sphere ends at 3.5: the probe at 3.4 touches it and the
    // one at 4.4 does not.
    EXPECT_EQ(at({3, 0, 3.4f}), (Names{"Sphere"}));
    EXPECT_EQ(at({3, 0, 4.4f}), Names{});
    sphere->gameObject().SetLayer(kB);
    EXPECT_EQ(PhysicsScene::Names(s.world.OverlapSphere({3, 0, 2}, 0.1f, LayerMask::GetMask({kA}))), Names{});
    EXPECT_EQ(PhysicsScene::Names(s.world.OverlapSphere({3, 0, 2}, 0.1f, LayerMask::GetMask({kB}))), (Names{"Sphere"}));
}

TEST(PhysicsOverlap, DestroyedCollidersAreNeverReturned) {
    PhysicsScene s;
    // The boxes share one centre, so a collider missing from the small probe's result can only
    // have left the world.
    auto* later = s.Box("Later", {0, 0, 0}, {1, 1, 1});
    auto* now = s.Box("Now", {0, 0, 0}, {1, 1, 1});
    auto* component = s.Box("ComponentOnly", {0, 0, 0}, {1, 1, 1});
    engine::GameObject* parent = s.scene.CreateObject("Parent");
    s.Box("Child", {0, 0, 0}, {1, 1, 1}, 0, &parent->transform());
    auto query = [&] { return PhysicsScene::Names(s.world.OverlapBox({0, 0, 0}, {0.1f, 0.1f, 0.1f})); };
    ASSERT_EQ(query(), (Names{"Later", "Now", "ComponentOnly", "Child"}));

    s.scene.DestroyImmediate(&now->gameObject());
    EXPECT_EQ(query(), (Names{"Later", "ComponentOnly", "Child"}));

    // Destroy is deferred to the Tick below. It is given an object, a lone component and a parent,
    // whose child's collider has to go with it.
    s.scene.Destroy(&later->gameObject());
    s.scene.Destroy(component);
    s.scene.Destroy(parent);
    s.scene.Tick(0.016f);
    EXPECT_EQ(query(), Names{});
    EXPECT_EQ(s.world.ColliderCount(), 0);

    // Freed slots are reused without carrying anything over.
    s.Box("New", {0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(query(), (Names{"New"}));
    EXPECT_EQ(PhysicsScene::Names(s.world.RaycastAll({0, 5, 0}, {0, -1, 0})), (Names{"New"}));
}

TEST(PhysicsOverlap, NonAllocVariantsRefillTheCallersVector) {
    PhysicsScene s;
    s.Box("A", {0, 0, 0}, {1, 1, 1});
    s.Sphere("B", {0.5f, 0, 0}, 0.5f);
    std::vector<engine::Collider*> results;
    results.reserve(8);
    const auto* storage = results.data();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.world.OverlapBoxNonAlloc({0, 0, 0}, {1, 1, 1}, results), 2);
        EXPECT_EQ(PhysicsScene::Names(results), (Names{"A", "B"}));
        // The sphere reaches x = -0.4, past A's face at -0.5 but short of B, which begins at 0.
        // Going from 2 results to 1 to 0 shows that each call replaces the contents instead of
        // adding to them.
        EXPECT_EQ(s.world.OverlapSphereNonAlloc({-0.6f, 0, 0}, 0.2f, results), 1);
        EXPECT_EQ(PhysicsScene::Names(results), (Names{"A"}));
        EXPECT_EQ(s.world.OverlapSphereNonAlloc({40, 0, 0}, 0.2f, results), 0);
        EXPECT_TRUE(results.empty());
    }
    EXPECT_EQ(results.data(), storage);
}

TEST(PhysicsOverlap, ABoxQueryLeavesOutOneGroupAndKeepsTheOthersInOrder) {
    // Two sides packed into one cell, an ungrouped box among them, one side's box outside
    // the grid; a side changed after registering is left out at once.
    PhysicsScene s;
    s.Box("Red1", {0, 0, 0}, {1, 1, 1})->SetGroup(1);
    s.Box("Blue1", {0.1f, 0, 0}, {1, 1, 1})->SetGroup(2);
    s.Box("Plain", {0.2f, 0, 0}, {1, 1, 1});
    engine::BoxCollider* turncoat = s.Box("Red2", {0.3f, 0, 0}, {1, 1, 1});
    turncoat->SetGroup(1);
    s.Box("BlueFar", {300, 0, 0}, {1, 1, 1})->SetGroup(2);
    const Vec3 half{400, 1, 1};
    // Group 0 as the skip value leaves nobody out, not even Plain, which was never given a group;
    // 7 belongs to no collider and changes nothing.
    const struct {
        std::uint32_t skip;
        Names expected;
    } cases[] = {
        {0, {"Red1", "Blue1", "Plain", "Red2", "BlueFar"}},
        {1, {"Blue1", "Plain", "BlueFar"}},
        {2, {"Red1", "Plain", "Red2"}},
        {7, {"Red1", "Blue1", "Plain", "Red2", "BlueFar"}},
    };
    std::vector<engine::Collider*> hits;
    for (const auto& c : cases) {
        s.world.OverlapBoxNonAlloc({0, 0, 0}, half, hits, LayerMask::Everything(), c.skip);
        EXPECT_EQ(PhysicsScene::Names(hits), c.expected) << "leaving out group " << c.skip;
    }
    turncoat->SetGroup(2);
    s.world.OverlapBoxNonAlloc({0, 0, 0}, half, hits, LayerMask::Everything(), 2);
    EXPECT_EQ(PhysicsScene::Names(hits), (Names{"Red1", "Plain"}));
    turncoat->SetEnabled(false);
    turncoat->SetEnabled(true);  // registered again, it keeps its group
    s.world.OverlapBoxNonAlloc({0, 0, 0}, half, hits, LayerMask::Everything(), 2);
    EXPECT_EQ(PhysicsScene::Names(hits), (Names{"Red1", "Plain"}));
}

TEST(PhysicsLayerMask, BitsMasksAndNames) {
    // Bits 0, 3 and 31 give 1 + 8 + 0x80000000.
    EXPECT_EQ(LayerMask::GetMask({0, 3, 31}).Value, 0x80000009u);
    // Layers outside 0 to 31 add no bit; shifting a 32-bit value by them would be undefined in
    // C++.
    EXPECT_EQ(LayerMask::GetMask({-1, 32}).Value, 0u);
    EXPECT_TRUE(LayerMask(0x10u).Contains(4));
    EXPECT_FALSE(LayerMask::Everything().Contains(32));
    EXPECT_FALSE(LayerMask::Everything().Contains(-1));

    // The name table is shared by the whole process, so it is reset before use and again at the
    // end to keep these names from leaking into other tests.
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_TRUE(LayerMask::SetLayerName(8, "Ground"));
    EXPECT_TRUE(LayerMask::SetLayerName(10, "Units"));
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Nowhere"));
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(10), "Units");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    {
        engine::LogCapture log;
        // The unknown name adds no bit and logs a warning, and the known names still count.
        EXPECT_EQ(LayerMask::GetMask({"Ground", "Units", "Typo"}).Value, (1u << 8) | (1u << 10));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "LayerMask.GetMask: no layer is named 'Typo'"));
    }
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), -1);
}
