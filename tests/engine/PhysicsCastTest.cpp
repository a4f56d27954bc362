/*
 * Checks rays and swept spheres against small scenes whose answers can be worked out by hand. One
 * table drives single casts and compares distance, contact point and normal; the other tests cover
 * the order of hits, distance limits, layer masks, caller-owned result vectors and a camera
 * picking buildings on a ground plane. Colliders are created first and queried straight away, with
 * no frame step in between, through either the scene's world object or the static functions that
 * take the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "PhysicsTestScene.h"
#include "engine/core/Ray.h"

using engine::LayerMask;
using engine::RaycastHit;
using engine::Vec3;
using physics_test::PhysicsScene;
using Names = std::vector<std::string>;

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, const char* what, const char* field) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what << " " << field;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what << " " << field;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what << " " << field;
}

struct CastCase {
    const char* what;
    float radius;  // 0: a ray
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    const char* hit;  // nullptr: nothing
    float distance;
    Vec3 point;
    Vec3 normal;
};

}  // namespace

TEST(PhysicsCast, FirstContactDistancePointAndNormal) {
    PhysicsScene s;
    s.Box("Box", {0, 0, 0}, {2, 2, 2});
    s.Sphere("Sphere", {10, 0, 10}, 1.0f);
    // The sphere's centre runs 0.3 above and 0.3 beside the box corner, so at contact it is
    // sqrt(0.5² - 0.3² - 0.3²) = sqrt(0.07) short of x = -1. Starting from x = -5 that is a travel
    // of 4 - 0.265 = 3.735.
    const float corner = 4.0f - std::sqrt(0.07f);
    const float inf = engine::kInfinity;
    // The distance is how far the ray or the sphere's centre travels, in world units whatever the
    // length of the direction: (13, 0, 14) is 5 from the sphere's centre, less its radius 1 gives
    // 4. The point lies on the surface that was touched. A cast that begins in contact gives
    // distance 0, its own origin as the point and a normal facing back along the direction.
    const CastCase cases[] = {
        {"ray onto a side face", 0, {-5, 0, 0}, {1, 0, 0}, inf, "Box", 4, {-1, 0, 0}, {-1, 0, 0}},
        {"ray onto the top face", 0, {0.5f, 5, 0.5f}, {0, -1, 0}, inf, "Box", 4, {0.5f, 1, 0.5f}, {0, 1, 0}},
        {"ray stopping short", 0, {-5, 0, 0}, {1, 0, 0}, 3.9f, nullptr, 0, {}, {}},
        {"ray passing above", 0, {-5, 1.5f, 0}, {1, 0, 0}, inf, nullptr, 0, {}, {}},
        {"ray starting inside", 0, {0, 0, 0}, {1, 0, 0}, inf, "Box", 0, {0, 0, 0}, {-1, 0, 0}},
        {"ray onto a sphere", 0, {10, 0, 5}, {0, 0, 1}, inf, "Sphere", 4, {10, 0, 9}, {0, 0, -1}},
        {"unnormalised ray at an angle",
         0,
         {13, 0, 14},
         {-3, 0, -4},
         inf,
         "Sphere",
         4,
         {10.6f, 0, 10.8f},
         {0.6f, 0, 0.8f}},
        {"ray from far outside the grid", 0, {-500, 0, 0.5f}, {1, 0, 0}, inf, "Box", 499, {-1, 0, 0.5f}, {-1, 0, 0}},
        {"ray from far above", 0, {0.5f, 1000, -0.5f}, {0, -1, 0}, inf, "Box", 999, {0.5f, 1, -0.5f}, {0, 1, 0}},
        {"sphere onto a face", 0.5f, {-5, 0, 0}, {1, 0, 0}, inf, "Box", 3.5f, {-1, 0, 0}, {-1, 0, 0}},
        {"sphere onto an edge", 0.5f, {-5, 1.3f, 0}, {1, 0, 0}, inf, "Box", 3.6f, {-1, 1, 0}, {-0.8f, 0.6f, 0}},
        {"sphere onto a corner",
         0.5f,
         {-5, 1.3f, 1.3f},
         {1, 0, 0},
         inf,
         "Box",
         corner,
         {-1, 1, 1},
         {-std::sqrt(0.07f) / 0.5f, 0.6f, 0.6f}},
        {"sphere passing the corner", 0.5f, {-5, 1.6f, 0}, {1, 0, 0}, inf, nullptr, 0, {}, {}},
        {"sphere onto a sphere", 0.5f, {10, 0, 5}, {0, 0, 1}, inf, "Sphere", 3.5f, {10, 0, 9}, {0, 0, -1}},
        {"sphere starting in contact", 2.0f, {0, 2.5f, 0}, {0, 1, 0}, inf, "Box", 0, {0, 2.5f, 0}, {0, -1, 0}},
        {"zero direction", 0, {-5, 0, 0}, {0, 0, 0}, inf, nullptr, 0, {}, {}},
    };
    for (const auto& c : cases) {
        std::optional<RaycastHit> hit;
        if (c.radius == 0) {
            hit = s.world.Raycast(c.origin, c.direction, c.maxDistance);
        } else {
            auto hits = s.world.SphereCast(c.origin, c.radius, c.direction, c.maxDistance);
            // Taking the front relies on the hits being sorted nearest first. An empty result
            // leaves the optional unset, so a miss looks the same for both kinds of cast.
            if (!hits.empty()) hit = hits.front();
        }
        if (!c.hit) {
            EXPECT_FALSE(hit.has_value()) << c.what;
            continue;
        }
        // Stops the whole test here, since the lines below dereference the optional.
        ASSERT_TRUE(hit.has_value()) << c.what;
        EXPECT_EQ(hit->Collider->gameObject().name(), c.hit) << c.what;
        EXPECT_NEAR(hit->Distance, c.distance, 1e-4f) << c.what;
        ExpectNear(hit->Point, c.point, c.what, "point");
        ExpectNear(hit->Normal, c.normal, c.what, "normal");
    }
}

TEST(PhysicsCast, HitsComeByDistanceThenCreationOrderAndFollowTheMask) {
    PhysicsScene s;
    constexpr int kA = 8, kB = 9;
    // The farthest box is created first, so creation order alone would give C, Twin, A, B. Twin
    // and A share one place, which leaves creation order as the only way to rank them.
    s.Box("C", {6, 0, 0}, {1, 1, 1}, kA);
    s.Box("Twin", {2, 0, 0}, {1, 1, 1}, kA);
    s.Box("A", {2, 0, 0}, {1, 1, 1}, kA);
    s.Box("B", {4, 0, 0}, {1, 1, 1}, kB);
    const Vec3 origin{-10, 0, 0};
    const Vec3 right{1, 0, 0};

    auto all = s.world.RaycastAll(origin, right);
    ASSERT_EQ(PhysicsScene::Names(all), (Names{"Twin", "A", "B", "C"}));
    // From x = -10 to the near face at 2 - 0.5 = 1.5 is 11.5.
    EXPECT_FLOAT_EQ(all[0].Distance, 11.5f);
    EXPECT_FLOAT_EQ(all[1].Distance, 11.5f);
    EXPECT_FLOAT_EQ(all[2].Distance, 13.5f);
    EXPECT_FLOAT_EQ(all[3].Distance, 15.5f);
    EXPECT_EQ(PhysicsScene::Names(s.world.RaycastAll(origin, right, engine::kInfinity, LayerMask::GetMask({kA}))),
              (Names{"Twin", "A", "C"}));
    EXPECT_EQ(PhysicsScene::Names(s.world.RaycastAll(origin, right, 13.0f)), (Names{"Twin", "A"}));
    EXPECT_EQ(PhysicsScene::Names(s.world.RaycastAll(origin, right, 11.0f)), Names{});

    auto nearest = s.world.Raycast(origin, right);
    ASSERT_TRUE(nearest);
    EXPECT_EQ(nearest->Collider->gameObject().name(), "Twin");
    // Twin and A are nearer, but their layer is not in the mask, so they must not hide B.
    auto nearestB = engine::Physics::Raycast(s.scene, origin, right, engine::kInfinity, LayerMask::GetMask({kB}));
    ASSERT_TRUE(nearestB);
    EXPECT_EQ(nearestB->Collider->gameObject().name(), "B");
    EXPECT_FLOAT_EQ(nearestB->Distance, 13.5f);
    EXPECT_FALSE(s.world.Raycast(origin, right, engine::kInfinity, LayerMask::GetMask({12})));

    // A sphere skimming the tops: each box touched at its top edge, 0.15 before its face.
    auto swept = s.world.SphereCast({-10, 0.7f, 0}, 0.25f, right);
    ASSERT_EQ(PhysicsScene::Names(swept), (Names{"Twin", "A", "B", "C"}));
    // The centre passes 0.2 above the tops, so the touch comes sqrt(0.25² - 0.2²) = 0.15 before
    // the edge at x = 1.5: 11.5 - 0.15 = 11.35.
    EXPECT_NEAR(swept[0].Distance, 11.35f, 1e-4f);
    EXPECT_NEAR(swept[2].Distance, 13.35f, 1e-4f);
    EXPECT_EQ(PhysicsScene::Names(s.world.SphereCast({-10, 0.7f, 0}, 0.25f, right, 14.0f, LayerMask::GetMask({kB}))),
              (Names{"B"}));
    EXPECT_EQ(PhysicsScene::Names(s.world.SphereCast({-10, 0.8f, 0}, 0.25f, right)), Names{});

    std::vector<RaycastHit> results;
    results.reserve(8);
    const auto* storage = results.data();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.world.RaycastNonAlloc(origin, right, results), 4);
        // The limit of 12 lets in the pair at 11.35 and cuts off B at 13.35. Two entries after a
        // call that filled four show that old results are cleared.
        EXPECT_EQ(s.world.SphereCastNonAlloc({-10, 0.7f, 0}, 0.25f, right, results, 12.0f), 2);
        EXPECT_EQ(PhysicsScene::Names(results), (Names{"Twin", "A"}));
    }
    // The 8 reserved slots cover the largest result of 4, so an unchanged address means the calls
    // neither reallocated nor swapped the caller's buffer.
    EXPECT_EQ(results.data(), storage);
}

// Touch picking: an orthographic-style camera high above and behind the battlefield looks down
// at buildings standing on a 20 x 20 ground plane.
TEST(PhysicsCast, CameraRayFromHighAboveFindsBuildingsAndGround) {
    PhysicsScene s;
    constexpr int kGround = 8, kBuilding = 9;
    s.Box("Ground", {0, -0.025f, 0}, {20, 0.05f, 20}, kGround);
    s.Box("Building", {3, 0.75f, 4}, {1.5f, 1.5f, 1.5f}, kBuilding);
    s.Box("Other", {-6, 0.75f, -6}, {1.5f, 1.5f, 1.5f}, kBuilding);
    const Vec3 camera{0, 40, -30};
    const LayerMask buildings = LayerMask::GetMask({kBuilding});
    const LayerMask ground = LayerMask::GetMask({kGround});

    engine::Ray toBuilding(camera, Vec3{3, 0.75f, 4} - camera);
    auto hit = s.world.Raycast(toBuilding, 300.0f, buildings);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider->gameObject().name(), "Building");
    EXPECT_NEAR(hit->Point.y, 1.5f, 1e-4f);  // through the roof, the face the camera sees first
    EXPECT_NEAR(hit->Normal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(hit->Distance, engine::Vec3::Distance(camera, hit->Point), 1e-3f);
    EXPECT_EQ(PhysicsScene::Names(s.world.RaycastAll(toBuilding)), (Names{"Building", "Ground"}));
    // The roof is about 51 away along this ray: 38.5 of the 39.25 drop, over a full length of
    // about 52.
    EXPECT_FALSE(s.world.Raycast(toBuilding, 40.0f, buildings));  // too short to reach it
    EXPECT_FALSE(s.world.Raycast(camera, {0, 1, 0}));             // looking away

    // Beside the building the ray misses it, but the picking sphere of radius 1 still takes it.
    engine::Ray beside(camera, Vec3{4.6f, 0.75f, 4} - camera);
    // The aim point is 0.85 to the side of the building's face at x = 3.75, which a ray misses and
    // a sphere of radius 1 does not.
    EXPECT_FALSE(s.world.Raycast(beside, 300.0f, buildings));
    auto picked = engine::Physics::SphereCast(s.scene, beside, 1.0f, 300.0f, buildings);
    ASSERT_EQ(PhysicsScene::Names(picked), (Names{"Building"}));
    EXPECT_GT(picked[0].Distance, 40.0f);

    // Unlimited ray onto the ground: the hit point is where the finger points.
    auto onGround = s.world.Raycast(camera, Vec3{-6, 0, 7} - camera, engine::kInfinity, ground);
    ASSERT_TRUE(onGround);
    ExpectNear(onGround->Point, {-6, 0, 7}, "ground", "point");
    ExpectNear(onGround->Normal, {0, 1, 0}, "ground", "normal");
    // Past the edge of the ground plane nothing is hit.
    EXPECT_FALSE(s.world.Raycast(camera, Vec3{-12, 0, 7} - camera, engine::kInfinity, ground));
}
