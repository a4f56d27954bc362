// The drag arrow: how it stretches between its two ends, and how a valid and a refused
// order close it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/interface/MeshArrow.h"

namespace {

using engine::Vec3;
using Korvane::InGame::UI::MeshArrow;

class ArrowDragTest : public ::testing::Test {
protected:
    void SetUp() override { scene.MakeCurrent(); }
    MeshArrow* MakeArrow() { return scene.Instantiate(MeshArrow::MakeTemplate())->GetComponent<MeshArrow>(); }
    // Advances in whole steps, so the time covered is rounded up: 0.15 s takes eight ticks, or
    // 0.16 s.
    void Run(float seconds) {
        for (float t = 0; t < seconds; t += kDt) scene.Tick(kDt);
    }
    static constexpr float kDt = 0.02f;
    engine::Scene scene{5};
};

// Width is 3 + 2 * min(length, 5) / 5: a length of 0.05 gives 3.02, 2.5 gives 4, and the target
// (6, 0, 8), at length 10, is held at 5.
TEST_F(ArrowDragTest, TheMeshStretchesFromOriginToTargetWithWidthAndArcFromTheDistance) {
    struct Case {
        const char* name;
        Vec3 target;
        float length, width;
        // Also the expected visibility of the shaft: the arrow that is too short to turn is also
        // the one not drawn.
        bool turned;
    };
    // Width runs 3 .. 5 over 0 .. 5 units of length and stays at 5 beyond.
    const Case cases[] = {
        {"on the building", {0.05f, 0, 0}, 0.05f, 3.02f, false},
        {"half way", {0, 0, 2.5f}, 2.5f, 4.0f, true},
        {"far", {6, 0, 8}, 10.0f, 5.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshArrow* arrow = MakeArrow();
        arrow->UpdateArrow({0, 0, 0}, c.target);
        engine::Transform* mesh = arrow->MeshTransform();
        // The mesh starts a quarter unit above the given origin, whatever the target.
        EXPECT_EQ(mesh->position(), Vec3(0, 0.25f, 0));
        EXPECT_NEAR(mesh->localScale().z, c.length, 1e-4f);
        EXPECT_NEAR(mesh->localScale().x, c.width, 1e-3f);
        if (c.turned) {
            const Vec3 forward = mesh->forward();
            EXPECT_NEAR(Vec3::Dot(forward, c.target.Normalized()), 1.0f, 1e-4f);
        } else {
            // With the target almost on the origin the mesh keeps its unrotated state.
            EXPECT_EQ(mesh->rotation(), engine::Quat::Identity());
        }
        // Drawn only once there is a length worth showing.
        EXPECT_EQ(arrow->Shaft()->enabled(), c.turned);
    }
}

TEST_F(ArrowDragTest, AValidOrderShrinksIntoTheTipWhileARefusedOneFlashesSwellsAndCollapses) {
    MeshArrow* valid = MakeArrow();
    MeshArrow* refused = MakeArrow();
    const Vec3 from{0, 0, 0}, to{0, 0, 4};
    for (MeshArrow* a : {valid, refused}) a->UpdateArrow(from, to);
    scene.Tick(kDt);
    // Measured before closing starts. Both arrows have the same ends, so this one scale is the
    // baseline for the valid arrow too.
    const Vec3 scale = refused->MeshTransform()->localScale();
    const engine::Color following = valid->CurrentColor();
    // The arrows are destroyed during the test, which leaves the raw pointers dangling. These
    // references test false once their object is gone, so only they may be used after the last
    // run.
    engine::Ref<MeshArrow> validRef = valid, refusedRef = refused;

    valid->DestroyArrow(true);
    refused->DestroyArrow(false);
    // Ends no longer follow once closing has begun.
    for (MeshArrow* a : {valid, refused}) a->UpdateArrow({5, 0, 5}, {9, 0, 9});
    // The original ends plus the quarter-unit lift, not the (5, 0, 5) and (9, 0, 9) just passed
    // in.
    EXPECT_EQ(valid->ArrowOrigin(), from + Vec3::Up() * 0.25f);
    EXPECT_EQ(refused->ArrowTarget(), to + Vec3::Up() * 0.25f);

    // About half way through the closing animation, when the two ways of closing differ clearly.
    Run(0.15f);
    // Valid: same colour, the start slides towards the tip and the arrow gets shorter.
    EXPECT_EQ(valid->CurrentColor(), following);
    EXPECT_GT(valid->MeshTransform()->position().z, 0.5f);
    EXPECT_LT(valid->MeshTransform()->localScale().z, scale.z * 0.75f);
    // Refused: warning colour, as long as before but wider.
    EXPECT_EQ(refused->CurrentColor(), refused->WrongPathColor());
    EXPECT_NE(refused->WrongPathColor(), following);
    EXPECT_EQ(refused->Shaft()->color, refused->WrongPathColor());
    EXPECT_EQ(refused->MeshTransform()->position(), from + Vec3::Up() * 0.25f);
    EXPECT_FLOAT_EQ(refused->MeshTransform()->localScale().z, scale.z);
    EXPECT_GT(refused->MeshTransform()->localScale().x, scale.x * 1.1f);

    Run(0.12f);  // 0.27 s: the refused arrow has collapsed sideways
    EXPECT_LT(refused->MeshTransform()->localScale().x, scale.x * 0.2f);

    // The three runs add up to at least 0.47 s, against the 0.35 s that animation and delay need
    // together.
    Run(0.2f);  // past the 0.3 s animations and the 0.05 s delay
    EXPECT_FALSE(validRef);
    EXPECT_FALSE(refusedRef);
}

TEST_F(ArrowDragTest, TheArrowIsDrawnOverTheBattleInItsColour) {
    engine::GameObject* go = scene.CreateObject("Camera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->orthographicSize = 8;
    const engine::Quat look = engine::Quat::Euler(55, 0, 0);
    // Backs the camera 40 units away along its own view direction from (0, 0, 2), the middle of
    // the arrow drawn below, so the arrow sits in the centre of the picture.
    go->transform().SetPositionAndRotation(Vec3{0, 0, 2} - look * Vec3::Forward() * 40.0f, look);
    MeshArrow* arrow = MakeArrow();
    arrow->UpdateArrow({0, 0, 0}, {0, 0, 4});
    scene.Tick(kDt);

    // Renders the scene afresh on each call and counts the vertices in the given colour. The
    // colour is converted to 8 bits per channel first, because that is how vertices store it. Only
    // a camera and one arrow were put in the scene, so the matches come from the arrow.
    auto drawnIn = [&](engine::Color color) {
        engine::SceneRenderer renderer;
        engine::DrawList list;
        renderer.Render(scene, 1080, 2340, list);
        int n = 0;
        for (const engine::DrawVertex& v : list.vertices()) n += v.color == engine::Color8::From(color);
        return n;
    };
    const engine::Color following = arrow->CurrentColor();
    EXPECT_GT(drawnIn(following), 20);
    arrow->DestroyArrow(false);
    // Lets the closing arrow update before it is drawn again.
    scene.Tick(kDt);
    // Zero, not merely fewer: no part of the arrow may keep the old colour once the order is
    // refused.
    EXPECT_EQ(drawnIn(following), 0);
    EXPECT_GT(drawnIn(arrow->WrongPathColor()), 20);
}

}  // namespace
