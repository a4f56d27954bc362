#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

struct CameraCase {
    const char* name;
    bool orthographic;
    Vec3 euler;
    Vec3 position;
};

// A battle-like tilted orthographic view, a straight-down one and a menu-like perspective.
const CameraCase kCameras[] = {
    {"TiltedOrthographic", true, {55, 0, 0}, {0, 40, -28}},
    {"TopDownOrthographic", true, {90, 0, 0}, {2, 30, 1}},
    {"Perspective", false, {20, 15, 0}, {-3, 6, -18}},
};

class CameraProjection : public ::testing::TestWithParam<CameraCase> {
protected:
    void SetUp() override {
        GameObject* go = scene.CreateObject("Camera");
        camera = go->AddComponent<Camera>();
        camera->orthographic = GetParam().orthographic;
        camera->orthographicSize = 14;
        camera->fieldOfView = 54;
        camera->SetPixelSize(1080, 2340);
        go->transform().SetPositionAndRotation(GetParam().position, Quat::Euler(GetParam().euler));
    }
    Scene scene;
    Camera* camera = nullptr;
};

TEST_P(CameraProjection, ScreenPointAndRayRoundTrip) {
    const Vec3 points[] = {{0, 0, 0}, {3.5f, 0, -6}, {-4, 2.5f, 7}, {1, 0.5f, 2}};
    for (Vec3 world : points) {
        Vec3 screen = camera->WorldToScreenPoint(world);
        ASSERT_GT(screen.z, camera->nearClipPlane) << "point behind the camera in the fixture";
        // Back from screen point and depth.
        Vec3 back = camera->ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, world.x, 1e-3f);
        EXPECT_NEAR(back.y, world.y, 1e-3f);
        EXPECT_NEAR(back.z, world.z, 1e-3f);
        // The ray through the screen point passes through the world point.
        Ray ray = camera->ScreenPointToRay(Vec2{screen.x, screen.y});
        Vec3 toPoint = world - ray.origin;
        float along = Vec3::Dot(toPoint, ray.direction);
        EXPECT_GT(along, 0);
        EXPECT_LT((toPoint - ray.direction * along).Length(), 1e-3f);
        EXPECT_NEAR(ray.direction.Length(), 1.0f, 1e-4f);
    }
}

TEST_P(CameraProjection, ScreenOriginIsTopLeftWithYDown) {
    // Straight ahead of the camera lands in the middle of the screen.
    Vec3 ahead = camera->transform().position() + camera->transform().forward() * 20.0f;
    Vec3 mid = camera->WorldToScreenPoint(ahead);
    EXPECT_NEAR(mid.x, 540, 0.05f);
    EXPECT_NEAR(mid.y, 1170, 0.05f);
    EXPECT_NEAR(mid.z, 20, 1e-3f);
    // Higher on the screen (up) means a smaller y; further right a larger x.
    Vec3 up = camera->WorldToScreenPoint(ahead + camera->transform().up());
    Vec3 right = camera->WorldToScreenPoint(ahead + camera->transform().right());
    EXPECT_LT(up.y, mid.y);
    EXPECT_GT(right.x, mid.x);
    Vec3 vp = camera->WorldToViewportPoint(ahead);
    EXPECT_NEAR(vp.x, 0.5f, 1e-4f);
    EXPECT_NEAR(vp.y, 0.5f, 1e-4f);
    Vec3 corner = camera->ViewportToWorldPoint({0, 0, 20});
    Vec3 cs = camera->WorldToScreenPoint(corner);
    EXPECT_NEAR(cs.x, 0, 0.05f);
    EXPECT_NEAR(cs.y, 0, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Render, CameraProjection, ::testing::ValuesIn(kCameras),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RenderCamera, OrthographicSizeIsHalfTheViewHeight) {
    Scene scene;
    auto* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->SetPixelSize(500, 1000);
    // Looking along +z from the origin: y = +5 is the top edge, y = -5 the bottom one.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 5, 10}).y, 0, 1e-3f);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, -5, 10}).y, 1000, 1e-3f);
    EXPECT_NEAR(camera->WorldToScreenPoint({2.5f, 0, 10}).x, 500, 1e-3f);  // half width = size * aspect
}

TEST(RenderCamera, MainIsTheEnabledCameraWithTheHighestPriority) {
    Scene scene;
    EXPECT_EQ(Camera::Main(scene), nullptr);
    auto* a = scene.CreateObject("A")->AddComponent<Camera>();
    auto* b = scene.CreateObject("B")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), a);  // a tie goes to the first made
    b->priority = 2;
    EXPECT_EQ(Camera::Main(scene), b);
    b->SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene), a);
    a->gameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(scene), nullptr);
}

}  // namespace
