#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRasterizer.h"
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
        for (const DrawCommand& cmd : list.commands())
            if (cmd.kind == DrawCommand::Kind::Triangles)
                for (std::size_t i = 0; i < cmd.count; i += 3) out.push_back(list.Corner(cmd, i).color);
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

// Where two draw lists part: empty when they hold the same commands and triangles, corners
// within a thousandth of a pixel and colours within one step.
std::string Difference(const DrawList& a, const DrawList& b) {
    if (a.commands().size() != b.commands().size())
        return "commands " + std::to_string(a.commands().size()) + " vs " + std::to_string(b.commands().size());
    for (std::size_t i = 0; i < a.commands().size(); ++i) {
        const DrawCommand &x = a.commands()[i], &y = b.commands()[i];
        if (x.kind != y.kind || x.first != y.first || x.count != y.count || x.opaque != y.opaque)
            return "command " + std::to_string(i);
        if (x.kind != DrawCommand::Kind::Triangles) continue;
        for (std::size_t k = 0; k < x.count; ++k) {
            const DrawVertex& va = a.Corner(x, k);
            const DrawVertex& vb = b.Corner(y, k);
            const std::string at = std::to_string(x.first + k);
            if (std::fabs(va.position.x - vb.position.x) > 1e-3f || std::fabs(va.position.y - vb.position.y) > 1e-3f)
                return "corner " + at;
            auto off = [](std::uint8_t p, std::uint8_t q) { return std::abs(int(p) - int(q)) > 1; };
            if (off(va.color.r, vb.color.r) || off(va.color.g, vb.color.g) || off(va.color.b, vb.color.b) ||
                off(va.color.a, vb.color.a))
                return "colour at " + at;
        }
    }
    return {};
}

// Draws the scene through the fast renderer (which keeps its state between frames) and a fresh
// plain one; empty when both draw at least `atLeast` triangles and the same list.
std::string FastAgainstPlain(SceneRenderer& fast, Scene& scene, std::size_t atLeast) {
    SceneRenderer plain;
    plain.plain = true;
    DrawList a, b;
    if (!fast.Render(scene, 400, 800, a) || !plain.Render(scene, 400, 800, b)) return "nothing drawn";
    if (a.TriangleCount() <= atLeast) return std::to_string(a.TriangleCount()) + " triangles";
    return Difference(a, b);
}

// A crowd of every shape in parent chains, turned, scaled (mirrored too), tinted, glowing,
// see-through, with sprites and roads, played for frames of moves, turns, recolours, switched
// off objects, a camera that pans and turns and a light that changes: the fast path, which
// keeps looks and world maps between frames, draws what the plain path draws every frame.
class FastPathAgreesWithPlain : public ::testing::TestWithParam<bool> {};

TEST_P(FastPathAgreesWithPlain, OverFramesOfChanges) {
    Scene scene;
    Random rnd(5);
    GameObject* cam = scene.CreateObject("Camera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->orthographic = GetParam();
    camera->orthographicSize = 6;
    Quat look = Quat::Euler(55, 0, 0);
    cam->transform().SetPositionAndRotation(look * Vec3::Forward() * -20.0f, look);
    Light* light = scene.CreateObject("Light")->AddComponent<Light>();
    light->transform().SetLocalRotation(Quat::Euler(50, 30, 0));

    std::vector<MaterialPtr> materials;
    for (int i = 0; i < 6; ++i) {
        materials.push_back(MakeMaterial(
            "m", {rnd.Range(0.0f, 1.0f), rnd.Range(0.0f, 1.0f), rnd.Range(0.0f, 1.0f), i == 5 ? 0.6f : 1.0f}));
        if (i == 3) materials.back()->emission = {0.3f, 0.2f, 0.1f, 1};
        if (i == 4) materials.back()->unlit = true;
    }
    auto* ground = scene.CreateObject("Ground")->AddComponent<MeshRenderer>();
    ground->shape = PrimitiveShape::Plane;
    ground->sortingLayer = SortingLayer::Ground;
    ground->transform().SetLocalScale({60, 1, 60});
    ground->SetSharedMaterial(materials[0]);
    std::vector<GameObject*> roots, parts;
    for (int i = 0; i < 40; ++i) {
        GameObject* root = scene.CreateObject("Walker");
        root->transform().SetPosition({rnd.Range(-5.0f, 5.0f), 0, rnd.Range(-6.0f, 6.0f)});
        root->transform().SetLocalEulerAngles({0, rnd.Range(0.0f, 360.0f), 0});
        roots.push_back(root);
        GameObject* parent = root;
        for (int k = 0; k < 3; ++k) {
            GameObject* part = scene.CreateObject("Part", &parent->transform());
            part->transform().SetLocalPosition({rnd.Range(-0.3f, 0.3f), rnd.Range(0.0f, 0.8f), rnd.Range(-0.3f, 0.3f)});
            part->transform().SetLocalEulerAngles(
                {rnd.Range(-40.0f, 40.0f), rnd.Range(0.0f, 360.0f), rnd.Range(-40.0f, 40.0f)});
            Vec3 scale{rnd.Range(0.3f, 1.2f), rnd.Range(0.3f, 1.2f), rnd.Range(0.3f, 1.2f)};
            if (rnd.Range(0, 8) == 0) scale.x = -scale.x;
            part->transform().SetLocalScale(scale);
            auto* mr = part->AddComponent<MeshRenderer>();
            mr->shape = static_cast<PrimitiveShape>(rnd.Range(0, 8));
            mr->SetSharedMaterial(materials[static_cast<std::size_t>(rnd.Range(0, 6))]);
            parts.push_back(part);
            if (rnd.Range(0, 2) == 0) parent = part;
        }
    }
    for (int i = 0; i < 4; ++i) {
        auto* sprite = scene.CreateObject("Ring")->AddComponent<SpriteRenderer>();
        sprite->shape = static_cast<SpriteShape>(i);
        sprite->transform().SetPosition({rnd.Range(-4.0f, 4.0f), 0.01f, rnd.Range(-4.0f, 4.0f)});
        auto* road = scene.CreateObject("Road")->AddComponent<LineRenderer>();
        road->points = {{-5, 0, -4.0f + 2.5f * i}, {0, 0, -3.0f + 2.5f * i}, {5, 0, -4.0f + 2.5f * i}};
        road->softEdge = 0.1f;
    }

    SceneRenderer fast;
    for (int frame = 0; frame < 40; ++frame) {
        // Mostly walking, now and then something else.
        for (GameObject* root : roots)
            root->transform().Translate({rnd.Range(-0.05f, 0.05f), 0, rnd.Range(-0.05f, 0.05f)});
        switch (frame % 8) {
            case 1:
                roots[static_cast<std::size_t>(rnd.Range(0, 40))]->transform().SetLocalEulerAngles(
                    {0, rnd.Range(0.0f, 360.0f), 0});
                break;
            case 2:
                parts[static_cast<std::size_t>(rnd.Range(0, 120))]->transform().SetLocalScale({0.5f, 1.5f, 0.5f});
                break;
            case 3:
                parts[static_cast<std::size_t>(rnd.Range(0, 120))]->GetComponent<MeshRenderer>()->color = {1, 0.5f,
                                                                                                           0.5f, 1};
                break;
            case 4: materials[1]->color = {rnd.Range(0.0f, 1.0f), 0.5f, 0.5f, 1}; break;
            case 5: parts[static_cast<std::size_t>(rnd.Range(0, 120))]->SetActive(frame % 16 != 5); break;
            case 6: cam->transform().Translate({0.2f, 0, 0.1f}); break;
            case 7:
                if (frame % 16 == 7) cam->transform().SetRotation(Quat::Euler(50, 5, 0));
                else light->intensity = 0.8f;
                break;
            default: break;
        }
        scene.Tick(1.0f / 60.0f);
        ASSERT_EQ(FastAgainstPlain(fast, scene, 100), "") << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Render, FastPathAgreesWithPlain, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Orthographic" : "Perspective"; });

// Soldiers turning all the time make a new look every frame and drop old ones by the
// thousand: the kept looks outgrow their first table, are found again after others around
// them went, and a crowd that stops turning shares one look again. (Angles stay off exact
// quarter turns, where a side seen edge-on is a line the two paths may keep or drop.)
TEST(RenderLooks, OfACrowdThatKeepsTurningAreFoundAndDroppedRight) {
    Scene scene;
    Camera* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
    camera->orthographicSize = 8;
    Quat look = Quat::Euler(55, 0, 0);
    camera->transform().SetPositionAndRotation(look * Vec3::Forward() * -20.0f, look);
    MaterialPtr cloth = MakeMaterial("cloth", {0.8f, 0.3f, 0.2f, 1});
    std::vector<GameObject*> walkers;
    for (int i = 0; i < 700; ++i) {
        GameObject* walker = scene.CreateObject("Walker");
        walker->transform().SetPosition({-7.0f + 0.5f * static_cast<float>(i % 28), 0, -7.0f + 0.5f * (i / 28)});
        auto* mr = walker->AddComponent<MeshRenderer>();
        mr->shape = i % 2 ? PrimitiveShape::Capsule : PrimitiveShape::Cube;
        mr->SetSharedMaterial(cloth);
        walkers.push_back(walker);
    }
    SceneRenderer fast;
    for (int frame = 0; frame < 40; ++frame) {
        // Four in five keep turning, each its own way; from frame 30 on all face one way.
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const float yaw = frame < 30 ? 0.37f + static_cast<float>(i) * 7.3f + static_cast<float>(frame) * 3.1f
                                         : 33.3f;
            if (frame >= 30 || i % 5 != 0) walkers[i]->transform().SetLocalEulerAngles({0, yaw, 0});
        }
        scene.Tick(1.0f / 60.0f);
        ASSERT_EQ(FastAgainstPlain(fast, scene, 3000), "") << "frame " << frame;
    }
}

// The background is only filled where no opaque ground plane covers the whole output.
TEST(RenderBackground, ClearedOnlyWhereTheGroundLeavesItVisible) {
    struct Case {
        const char* what;
        float groundSize;
        float alpha;
        bool cleared;
    };
    const Case cases[] = {
        {"an opaque ground wider than the view", 80, 1.0f, false},
        {"a see-through ground", 80, 0.5f, true},
        {"a ground smaller than the view", 3, 1.0f, true},
    };
    for (const Case& c : cases) {
        Scene scene;
        Camera* camera = scene.CreateObject("Camera")->AddComponent<Camera>();
        camera->orthographicSize = 6;
        camera->backgroundColor = {0, 0, 1, 1};
        Quat look = Quat::Euler(55, 0, 0);
        camera->transform().SetPositionAndRotation(look * Vec3::Forward() * -30.0f, look);
        auto* ground = scene.CreateObject("Ground")->AddComponent<MeshRenderer>();
        ground->shape = PrimitiveShape::Plane;
        ground->sortingLayer = SortingLayer::Ground;
        ground->transform().SetLocalScale({c.groundSize, 1, c.groundSize});
        ground->SetSharedMaterial(MakeMaterial("grass", {0, 1, 0, c.alpha}));
        SceneRenderer renderer;
        DrawList list;
        ASSERT_TRUE(renderer.Render(scene, 400, 800, list));
        const Color8 first = list.Corner(list.commands().front(), 0).color;
        EXPECT_EQ(first == Color8(0, 0, 255, 255), c.cleared) << c.what;
        // Background and opaque ground replace what is under them; a see-through ground blends.
        EXPECT_TRUE(list.commands().front().opaque) << c.what;
        bool blended = false;
        for (const DrawCommand& cmd : list.commands()) blended = blended || !cmd.opaque;
        EXPECT_EQ(blended, c.alpha < 1.0f) << c.what;
    }
}

// Opaque triangles are copied instead of blended: the pixels come out the same.
TEST(SoftwareRasterizerTest, OpaqueTrianglesFillTheSamePixelsAsBlendedOnes) {
    DrawList blended, opaque;
    for (DrawList* list : {&blended, &opaque}) {
        list->AddRect({0, 0, 40, 40}, {10, 20, 30, 255});
        list->SetOpaque(list == &opaque);
        list->AddTriangle({3.3f, 2.1f}, {35.7f, 9.4f}, {12.2f, 37.9f}, {200, 120, 40, 255});
        list->AddRectGradient({20, 20, 15, 15}, {255, 0, 0, 255}, {0, 0, 255, 255});
        list->SetOpaque(false);
        list->AddCircle({20, 20}, 8, {255, 255, 255, 128});
    }
    ASSERT_GT(opaque.commands().size(), blended.commands().size()) << "opaque triangles get commands of their own";
    for (int supersample : {1, 2}) {
        SoftwareRasterizer raster;
        raster.supersample = supersample;
        Image a(40, 40), b(40, 40);
        raster.Draw(blended, a);
        raster.Draw(opaque, b);
        EXPECT_EQ(a.pixels, b.pixels) << "supersample " << supersample;
    }
}

}  // namespace
