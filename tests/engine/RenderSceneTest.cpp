#include <gtest/gtest.h>

#include <set>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

// A small battle view: orthographic, tilted 55 degrees down, looking at the origin.
class RenderScene : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* cam = scene.CreateObject("Camera");
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 6;
        camera->backgroundColor = {0, 0, 0, 1};
        Quat look = Quat::Euler(55, 0, 0);
        cam->transform().SetPositionAndRotation(look * Vec3::Forward() * -30.0f, look);
        renderer.clearBackground = false;
        renderer.shadows = false;
    }

    MeshRenderer* Shape(PrimitiveShape shape, Vec3 at, Color color, Vec3 scale = {1, 1, 1}) {
        GameObject* go = scene.CreateObject("Shape");
        go->transform().SetPosition(at);
        go->transform().SetLocalScale(scale);
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->shape = shape;
        mr->SetSharedMaterial(MakeMaterial("m", color));
        return mr;
    }

    // Colours of the triangles in drawing order.
    std::vector<Color8> TriangleColors() const {
        std::vector<Color8> out;
        for (std::size_t i = 0; i < list.indices().size(); i += 3)
            out.push_back(list.vertices()[static_cast<std::size_t>(list.indices()[i])].color);
        return out;
    }

    Scene scene;
    Camera* camera = nullptr;
    SceneRenderer renderer;
    DrawList list;
};

TEST_F(RenderScene, CubeShowsThreeFacesShadedByTheirLight) {
    Shape(PrimitiveShape::Cube, {0, 0.5f, 0}, {1, 1, 1, 1})->transform().SetLocalEulerAngles({0, 30, 0});
    ASSERT_TRUE(renderer.Render(scene, 400, 800, list));
    // Seen from above and in front, turned a little: top, front and one side face the camera.
    ASSERT_EQ(list.TriangleCount(), 6u);
    std::vector<Color8> colors = TriangleColors();
    std::set<int> distinct;
    for (std::size_t f = 0; f < 3; ++f) {
        EXPECT_EQ(colors[2 * f], colors[2 * f + 1]) << "both triangles of a face share its flat colour";
        distinct.insert(colors[2 * f].r);
    }
    EXPECT_EQ(distinct.size(), 3u) << "every face gets its own shade";
    // The light comes from above: the brightest face is the top one, and it is near full colour.
    EXPECT_GE(*distinct.rbegin(), 220);
    EXPECT_LT(*distinct.begin(), *distinct.rbegin());
    // White material: shades are greys.
    for (const Color8& c : colors) {
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.g, c.b);
        EXPECT_EQ(c.a, 255);
    }
}

TEST_F(RenderScene, FarObjectsAreDrawnBeforeNearOnes) {
    // Made near first so creation order cannot pass for depth order.
    Shape(PrimitiveShape::Cube, {0, 0.5f, -3}, {1, 0, 0, 1});  // nearer the camera (it looks towards +z)
    Shape(PrimitiveShape::Cube, {0, 0.5f, 4}, {0, 0, 1, 1});
    ASSERT_TRUE(renderer.Render(scene, 400, 800, list));
    std::vector<Color8> colors = TriangleColors();
    ASSERT_FALSE(colors.empty());
    std::size_t lastBlue = 0, firstRed = colors.size();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        if (colors[i].b > 0) lastBlue = i;
        if (colors[i].r > 0 && i < firstRed) firstRed = i;
    }
    EXPECT_LT(lastBlue, firstRed);
}

TEST_F(RenderScene, SoldierInFrontOfATallTowerIsDrawnAfterIt) {
    // The tower's middle is high up, nearer the camera than the soldier's middle; their feet
    // tell the truth.
    Shape(PrimitiveShape::Cube, {0, 0.2f, -1.4f}, {1, 0, 0, 1}, {0.4f, 0.4f, 0.4f});
    Shape(PrimitiveShape::Cylinder, {0, 2.5f, 0}, {0, 0, 1, 1}, {1.5f, 5, 1.5f});
    ASSERT_TRUE(renderer.Render(scene, 400, 800, list));
    std::vector<Color8> colors = TriangleColors();
    ASSERT_FALSE(colors.empty());
    EXPECT_GT(colors.back().r, 0) << "the soldier comes last";
    EXPECT_GT(colors.front().b, 0);
}

TEST_F(RenderScene, SortingLayersComeBeforeDepth) {
    // A ground plane under everything, even though its centre is nearer than the cube.
    MeshRenderer* ground = Shape(PrimitiveShape::Plane, {0, 0, -5}, {0, 1, 0, 1}, {30, 1, 30});
    ground->sortingLayer = SortingLayer::Ground;
    Shape(PrimitiveShape::Cube, {0, 0.5f, 5}, {1, 0, 0, 1});
    auto* road = scene.CreateObject("Road")->AddComponent<LineRenderer>();
    road->points = {{-5, 0, 2}, {5, 0, 2}};
    road->color = {0, 0, 1, 1};
    ASSERT_TRUE(renderer.Render(scene, 400, 800, list));
    std::vector<Color8> colors = TriangleColors();
    ASSERT_GE(colors.size(), 4u);
    EXPECT_GT(colors.front().g, 0) << "ground first";
    EXPECT_GT(colors.back().r, 0) << "the cube last";
    bool roadSeen = false;
    for (const Color8& c : colors) {
        if (c.b > 0) roadSeen = true;
        if (c.r > 0) {
            EXPECT_TRUE(roadSeen) << "the road is drawn before the objects";
        }
    }
}

TEST_F(RenderScene, OnlyEnabledRenderersInViewAreDrawn) {
    MeshRenderer* visible = Shape(PrimitiveShape::Sphere, {0, 0.5f, 0}, {1, 1, 1, 1});
    MeshRenderer* disabled = Shape(PrimitiveShape::Cube, {1, 0.5f, 0}, {1, 1, 1, 1});
    MeshRenderer* inactive = Shape(PrimitiveShape::Cube, {-1, 0.5f, 0}, {1, 1, 1, 1});
    Shape(PrimitiveShape::Cube, {200, 0.5f, 0}, {1, 1, 1, 1});  // far off to the side
    disabled->SetEnabled(false);
    inactive->gameObject().SetActive(false);
    ASSERT_TRUE(renderer.Render(scene, 400, 800, list));
    EXPECT_EQ(renderer.stats().drawn, 1);
    std::size_t sphereOnly = list.TriangleCount();
    EXPECT_GT(sphereOnly, 0u);

    // Destroyed objects leave the registry with them.
    scene.Destroy(&visible->gameObject());
    scene.Tick(0.02f);
    list.Clear();
    renderer.Render(scene, 400, 800, list);
    EXPECT_EQ(list.TriangleCount(), 0u);
}

TEST_F(RenderScene, SpritesLieFlatAndLinesBecomeBands) {
    auto* ring = scene.CreateObject("Ring")->AddComponent<SpriteRenderer>();
    ring->shape = SpriteShape::Ring;
    ring->size = {4, 4};
    ring->color = {1, 1, 0, 1};
    ASSERT_TRUE(renderer.Render(scene, 400, 800, list));
    // On a camera tilted 55 degrees a ground circle is an ellipse squashed vertically by sin(55).
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const DrawVertex& v : list.vertices()) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    EXPECT_NEAR((maxY - minY) / (maxX - minX), std::sin(55 * kDeg2Rad), 0.03f);
    EXPECT_NEAR((minX + maxX) * 0.5f, 200, 1.0f);
}

}  // namespace
