// The battle camera the finger is read through: the aspect rule that keeps the whole field
// across a tall phone, and the switches between the rigs.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/VirtualCamera.h"
#include "game/flow/CameraManager.h"

namespace {

using Korvane::Managers::CameraManager;

struct ScreenCase {
    int width, height;
    float expectedSize;
};

class CameraAspectTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(CameraAspectTest, TheBattleLensWidensOnTallScreensAndTheWholeFieldStaysInView) {
    const ScreenCase c = GetParam();
    engine::Scene scene;
    scene.MakeCurrent();
    engine::GameObject* go = scene.CreateObject("Main Camera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetPixelSize(c.width, c.height);
    CameraManager* cameras = CameraManager::CreateInScene(scene);
    const float expected = c.expectedSize * CameraManager::BattleOrtographicSize / 14.0f;
    EXPECT_NEAR(CameraManager::OrtographicSizeFor(14.0f, camera->aspect()), c.expectedSize, 0.01f);

    EXPECT_NEAR(cameras->OrtographicSize(), expected, 0.01f);
    EXPECT_TRUE(camera->orthographic);
    EXPECT_NEAR(camera->orthographicSize, expected, 0.01f);
    scene.Tick(0.02f);  // the brain keeps the lens of the live rig
    EXPECT_NEAR(camera->orthographicSize, expected, 0.01f);
    // Looking down at about 55 degrees.
    EXPECT_NEAR(std::asin(-camera->transform().forward().y) * engine::kRad2Deg, 55.0f, 0.5f);

    // The 8 x 16 field, and the tops of buildings standing on its corners, inside the screen.
    for (float x : {-4.0f, 4.0f})
        for (float z : {-8.0f, 8.0f})
            for (float y : {0.0f, 3.0f}) {
                const engine::Vec3 p = camera->WorldToViewportPoint({x, y, z});
                EXPECT_GT(p.x, 0.03f);
                EXPECT_LT(p.x, 0.97f);
                EXPECT_GT(p.y, 0.05f);
                EXPECT_LT(p.y, 0.95f);
            }
}

// For a base size of 14: 14 at the reference shape and wider, 14 x 0.4864 / aspect on
// taller phones (the battle's own base size scales the same way).
INSTANTIATE_TEST_SUITE_P(Screens, CameraAspectTest,
                         ::testing::Values(ScreenCase{1080, 2400, 15.13f},   // 0.45
                                           ScreenCase{1080, 2340, 14.75f},   // 0.4615
                                           ScreenCase{1080, 1920, 14.0f},    // 0.5625
                                           ScreenCase{1080, 2220, 14.0f}));  // 0.4865

TEST(CameraManagerTest, SwitchingRigsLeavesOneLiveAndSetsTheLookOfThePlace) {
    engine::Scene scene;
    scene.MakeCurrent();
    CameraManager* cameras = CameraManager::CreateInScene(scene);
    engine::Camera* camera = cameras->MainCamera();
    ASSERT_NE(camera, nullptr);
    const engine::Color battleBackground = camera->backgroundColor;

    auto live = [&] {
        int n = 0;
        for (engine::VirtualCamera* rig : {cameras->MainMenuCamera(), cameras->BattleCamera(), cameras->ShopCamera()})
            n += rig->Priority == 2;
        return n;
    };
    cameras->GoToMainMenuCamera();
    EXPECT_FALSE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 54.0f);
    EXPECT_NE(camera->backgroundColor, battleBackground);
    EXPECT_EQ(engine::VirtualCamera::Live(scene), cameras->MainMenuCamera());

    cameras->ChangeCamera(cameras->ShopCamera());  // the shop keeps the menu's look
    EXPECT_FALSE(camera->orthographic);
    EXPECT_EQ(live(), 1);

    cameras->ChangeCamera(cameras->BattleCamera());
    cameras->ChangeCamera(cameras->BattleCamera());
    EXPECT_EQ(live(), 1);
    EXPECT_EQ(engine::VirtualCamera::Live(scene), cameras->BattleCamera());
    EXPECT_TRUE(camera->orthographic);
    EXPECT_EQ(camera->backgroundColor, battleBackground);
    scene.Tick(0.02f);
    EXPECT_EQ(camera->transform().position(), cameras->BattleCamera()->transform().position());
}

}  // namespace
