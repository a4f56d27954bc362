// Transforms through parent chains, the rotation helpers, rounding and the seeded random source.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace {

using engine::GameObject;
using engine::Quat;
using engine::Scene;
using engine::Vec3;

void ExpectNear(Vec3 actual, Vec3 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

void ExpectSameRotation(Quat a, Quat b, const char* what = "") {
    EXPECT_NEAR(std::fabs(Quat::Dot(a, b)), 1.0f, 1e-5f) << what;
}

class TransformTest : public ::testing::Test {
protected:
    // root at (10, 0, 0), turned 90 degrees about y, scale 2; child at local (1, 0, 0); grandchild at local (0, 0, 1).
    void SetUp() override {
        root = scene.CreateObject("root");
        child = scene.CreateObject("child", &root->transform());
        grandchild = scene.CreateObject("grandchild", &child->transform());
        root->transform().SetLocalPosition({10, 0, 0});
        root->transform().SetLocalRotation(Quat::Euler(0, 90, 0));
        root->transform().SetLocalScale({2, 2, 2});
        child->transform().SetLocalPosition({1, 0, 0});
        grandchild->transform().SetLocalPosition({0, 0, 1});
    }
    Scene scene;
    GameObject* root = nullptr;
    GameObject* child = nullptr;
    GameObject* grandchild = nullptr;
};

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
    // Yaw 90 turns +x into -z and +z into +x; the root's scale doubles every offset below it.
    ExpectNear(child->transform().position(), {10, 0, -2}, "child");
    ExpectNear(grandchild->transform().position(), {12, 0, -2}, "grandchild");
    ExpectNear(grandchild->transform().lossyScale(), {2, 2, 2});
    ExpectNear(grandchild->transform().forward(), Vec3::Right());

    // Changing an ancestor moves everything below it (the cached world values are refreshed).
    root->transform().SetLocalRotation(Quat::Identity());
    ExpectNear(grandchild->transform().position(), {12, 0, 2}, "after root turned back");
    child->transform().SetLocalRotation(Quat::Euler(0, 180, 0));
    ExpectNear(grandchild->transform().position(), {12, 0, -2}, "after child turned");

    // Setting world values works through the chain too.
    grandchild->transform().SetPosition({0, 5, 0});
    ExpectNear(grandchild->transform().position(), {0, 5, 0}, "set world position");
    grandchild->transform().SetRotation(Quat::Euler(0, 45, 0));
    ExpectSameRotation(grandchild->transform().rotation(), Quat::Euler(0, 45, 0));
}

TEST_F(TransformTest, SetParentKeepsWorldValuesOnlyWhenAsked) {
    GameObject* other = scene.CreateObject("other");
    other->transform().SetLocalPosition({0, 0, 5});
    other->transform().SetLocalRotation(Quat::Euler(0, -90, 0));

    const Vec3 worldBefore = grandchild->transform().position();
    const Quat rotationBefore = grandchild->transform().rotation();
    grandchild->transform().SetParent(&other->transform(), true);
    ExpectNear(grandchild->transform().position(), worldBefore, "stays");
    ExpectSameRotation(grandchild->transform().rotation(), rotationBefore, "stays");
    ExpectNear(grandchild->transform().lossyScale(), {2, 2, 2}, "stays");
    EXPECT_EQ(child->transform().childCount(), 0);
    EXPECT_EQ(other->transform().GetChild(0), &grandchild->transform());

    const Vec3 local = grandchild->transform().localPosition();
    grandchild->transform().SetParent(&child->transform(), false);
    ExpectNear(grandchild->transform().localPosition(), local, "keeps local");
    ExpectNear(grandchild->transform().position(), child->transform().TransformPoint(local), "keeps local");

    // To the root and back; a cycle is refused.
    grandchild->transform().SetParent(nullptr);
    ExpectNear(grandchild->transform().localPosition(), grandchild->transform().position(), "root");
    root->transform().SetParent(&child->transform());
    EXPECT_EQ(root->transform().parent(), nullptr);
}

TEST_F(TransformTest, TransformPointAndInverseTransformPointRoundTrip) {
    child->transform().SetLocalRotation(Quat::Euler(30, -20, 10));
    child->transform().SetLocalScale({1, 3, 0.5f});
    const Vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 7}};
    for (Vec3 p : points) {
        const engine::Transform& t = grandchild->transform();
        ExpectNear(t.InverseTransformPoint(t.TransformPoint(p)), p, "local -> world -> local");
        ExpectNear(t.TransformPoint(t.InverseTransformPoint(p)), p, "world -> local -> world");
    }
    ExpectNear(grandchild->transform().TransformPoint({}), grandchild->transform().position());
}

TEST(RotationTest, EulerAndLookRotationAgreeOnTheAxes) {
    // forward +z, right +x, up +y
    ExpectNear(Quat::Identity() * Vec3::Forward(), {0, 0, 1});
    ExpectNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), {1, 0, 0}, "yaw right");
    ExpectNear(Quat::Euler(-90, 0, 0) * Vec3::Forward(), {0, 1, 0}, "pitch up");
    ExpectNear(Quat::Euler(0, 0, 90) * Vec3::Right(), {0, 1, 0}, "roll");

    struct Case {
        Vec3 forward;
        Vec3 right;
    };
    const Case cases[] = {{{0, 0, 1}, {1, 0, 0}},
                          {{1, 0, 0}, {0, 0, -1}},
                          {{0, 0, -1}, {-1, 0, 0}},
                          {{-1, 0, 0}, {0, 0, 1}}};
    for (const Case& c : cases) {
        Quat q = Quat::LookRotation(c.forward);
        ExpectNear(q * Vec3::Forward(), c.forward, "forward");
        ExpectNear(q * Vec3::Right(), c.right, "right");
        ExpectNear(q * Vec3::Up(), Vec3::Up(), "up");
    }
    ExpectSameRotation(Quat::LookRotation({1, 0, 0}), Quat::Euler(0, 90, 0));
    // Straight up still gives a valid rotation that looks up.
    ExpectNear(Quat::LookRotation({0, 1, 0}) * Vec3::Forward(), {0, 1, 0}, "looking up");
}

TEST(RoundingTest, RoundToIntSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int expected;
    };
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {-2.5f, -2}, {-3.5f, -4}, {0.5f, 0},  {1.5f, 2},
                          {2.4f, 2}, {2.6f, 3}, {-0.4f, 0},  {7.0f, 7},   {-1.5f, -2}};
    for (const Case& c : cases) EXPECT_EQ(engine::math::RoundToInt(c.value), c.expected) << c.value;
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHoldTheirEnds) {
    engine::Random a(42), b(42), c(43);
    std::vector<std::uint32_t> sa, sb, sc;
    for (int i = 0; i < 16; ++i) {
        sa.push_back(a.NextU32());
        sb.push_back(b.NextU32());
        sc.push_back(c.NextU32());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    a.Seed(42);
    EXPECT_EQ(a.NextU32(), sa[0]);

    // A range one float step wide: both ends come up, nothing else does.
    const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    std::set<float> seen;
    for (int i = 0; i < 200; ++i) seen.insert(a.Range(lo, hi));
    EXPECT_EQ(seen, (std::set<float>{lo, hi}));

    // Integer ranges exclude their maximum and cover every other value.
    std::set<int> ints;
    for (int i = 0; i < 500; ++i) {
        int v = a.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ints.insert(v);
    }
    EXPECT_EQ(ints.size(), 5u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.Range(5, 6), 5);
    EXPECT_EQ(a.Range(4, 4), 4);
    EXPECT_EQ(a.Index(0), 0);
}

}  // namespace

// Under a parent at the origin, unturned and unscaled, children take their local values as
// they are; as soon as the parent moves, turns or scales, and again when it comes back, every
// child below it follows, however many changes happen between two reads.
TEST(TransformIdentityParentTest, ChildrenFollowAParentLeavingAndReturningToTheIdentity) {
    Scene scene;
    GameObject* level = scene.CreateObject("level");
    GameObject* walker = scene.CreateObject("walker", &level->transform());
    GameObject* body = scene.CreateObject("body", &walker->transform());
    walker->transform().SetLocalPosition({1, 2, 3});
    walker->transform().SetLocalRotation(Quat::Euler(0, 30, 0));
    body->transform().SetLocalPosition({0, 0, 1});
    ExpectNear(walker->transform().position(), {1, 2, 3}, "under the identity");
    ExpectSameRotation(walker->transform().rotation(), Quat::Euler(0, 30, 0));

    walker->transform().SetPosition({4, 0, 4});
    ExpectNear(walker->transform().localPosition(), {4, 0, 4}, "world set under the identity");

    // Two changes of the parent with no read between them; the grandchild was never read.
    level->transform().SetLocalPosition({10, 0, 0});
    level->transform().SetLocalRotation(Quat::Euler(0, 90, 0));
    ExpectNear(walker->transform().position(), {14, 0, -4}, "after the parent moved and turned");
    const Vec3 bodyWorld = body->transform().position();
    ExpectNear(bodyWorld, walker->transform().TransformPoint({0, 0, 1}), "grandchild");

    // The walker was read, the body was not; the parent changes again.
    level->transform().SetLocalScale({2, 2, 2});
    ExpectNear(walker->transform().position(), {18, 0, -8}, "after the parent grew");
    ExpectNear(body->transform().position(), walker->transform().TransformPoint({0, 0, 1}), "grandchild after growth");

    level->transform().SetLocalPosition({0, 0, 0});
    level->transform().SetLocalRotation(Quat::Identity());
    level->transform().SetLocalScale({1, 1, 1});
    ExpectNear(walker->transform().position(), {4, 0, 4}, "back under the identity");
    walker->transform().SetPosition({-2, 0, 7});
    ExpectNear(walker->transform().localPosition(), {-2, 0, 7});
}

// The cached world map is only refreshed after a move: whichever of the chain moves, and
// whatever was read in between (the map, the world values, nothing), it maps points as the
// chain of local positions, turns and scales does.
TEST(TransformWorldMatrixTest, FollowsEveryMoveAboveItWhateverWasReadBetween) {
    Scene scene;
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b", &a->transform());
    GameObject* c = scene.CreateObject("c", &b->transform());
    GameObject* other = scene.CreateObject("other");
    engine::Random rnd(7);
    GameObject* chain[] = {a, b, c};
    auto mapped = [](const engine::Transform& t, Vec3 p) {
        const engine::Transform::Matrix& m = t.worldMatrix();
        return m.c0 * p.x + m.c1 * p.y + m.c2 * p.z + m.t;
    };
    for (int step = 0; step < 300; ++step) {
        engine::Transform& t = chain[rnd.Range(0, 3)]->transform();
        switch (rnd.Range(0, 5)) {
            case 0: t.SetLocalPosition({rnd.Range(-5.0f, 5.0f), rnd.Range(-1.0f, 1.0f), rnd.Range(-5.0f, 5.0f)}); break;
            case 1: t.SetLocalRotation(Quat::Euler(rnd.Range(-90.0f, 90.0f), rnd.Range(0.0f, 360.0f), 0)); break;
            case 2: t.SetLocalScale({rnd.Range(0.5f, 2.0f), rnd.Range(0.5f, 2.0f), rnd.Range(0.5f, 2.0f)}); break;
            case 3: c->transform().SetParent(rnd.Range(0, 2) == 0 ? &other->transform() : &b->transform()); break;
            case 4: other->transform().SetLocalPosition({rnd.Range(-3.0f, 3.0f), 0, 0}); break;
        }
        // Reads of some kind, or none, before the next move.
        switch (rnd.Range(0, 4)) {
            case 0: (void)chain[rnd.Range(0, 3)]->transform().worldMatrix(); break;
            case 1: (void)chain[rnd.Range(0, 3)]->transform().position(); break;
            default: break;
        }
        if (step % 3 != 0) continue;
        const Vec3 p{0.3f, -0.7f, 1.1f};
        for (GameObject* g : chain) {
            Vec3 expected = p;
            for (const engine::Transform* t = &g->transform(); t; t = t->parent())
                expected = t->localPosition() + t->localRotation() * Vec3::Scale(t->localScale(), expected);
            const Vec3 got = mapped(g->transform(), p);
            ASSERT_NEAR(got.x, expected.x, 1e-3f) << g->name() << " at step " << step;
            ASSERT_NEAR(got.y, expected.y, 1e-3f) << g->name() << " at step " << step;
            ASSERT_NEAR(got.z, expected.z, 1e-3f) << g->name() << " at step " << step;
        }
    }
}
