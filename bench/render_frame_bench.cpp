// One battle frame at 1080x2340: 1,000 soldier figures (four primitives each) and 30
// buildings (eight or so primitives each) on a ground with roads.
//   SceneRenderer/Build       the scene walked, culled, sorted and tessellated into a draw list
//   PlainPainter/Build        the obvious way for comparison: every renderer found by a scene
//                             search, every face of every shape transformed through the
//                             transform's world values, all triangles sorted by depth
//   SdlSoftware/Draw/S        that draw list drawn by SDL's software renderer on an off-screen
//                             surface, S = supersampling factor (1 or 2 per side)
//   SdlWindow/Draw            drawn and presented in a window with SDL's best renderer (GL
//                             under Xvfb); skipped without a display
// The ratio of the plain build to ours is printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/sdl/Window.h"

using namespace engine;

namespace {

constexpr int kWidth = 1080, kHeight = 2340;

struct Battle {
    Scene scene{5};
    Camera* camera = nullptr;
    std::vector<MaterialPtr> owners;

    void Part(GameObject* parent, PrimitiveShape shape, Vec3 pos, Vec3 scale, const MaterialPtr& m) {
        GameObject* go = scene.CreateObject("Part", &parent->transform());
        go->transform().SetLocalPosition(pos);
        go->transform().SetLocalScale(scale);
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->shape = shape;
        mr->SetSharedMaterial(m);
    }

    Battle() {
        GameObject* cam = scene.CreateObject("Camera");
        camera = cam->AddComponent<Camera>();
        camera->orthographicSize = 14.8f;
        Quat look = Quat::Euler(55, 0, 0);
        cam->transform().SetPositionAndRotation(look * Vec3::Forward() * -60.0f, look);
        for (Color c : {Color{0.64f, 0.64f, 0.66f, 1}, Color{0.24f, 0.5f, 0.96f, 1}, Color{0.9f, 0.26f, 0.24f, 1},
                        Color{0.6f, 0.34f, 0.88f, 1}})
            owners.push_back(MakeMaterial("owner", c));
        MaterialPtr stone = MakeMaterial("stone", {0.86f, 0.83f, 0.76f, 1});
        MaterialPtr skin = MakeMaterial("skin", {0.98f, 0.8f, 0.64f, 1});
        MaterialPtr steel = MakeMaterial("steel", {0.72f, 0.75f, 0.8f, 1});

        GameObject* ground = scene.CreateObject("Ground");
        ground->transform().SetLocalScale({70, 1, 100});
        auto* g = ground->AddComponent<MeshRenderer>();
        g->shape = PrimitiveShape::Plane;
        g->sortingLayer = SortingLayer::Ground;
        g->SetSharedMaterial(MakeMaterial("grass", {0.5f, 0.74f, 0.36f, 1}));

        Random rnd(11);
        for (int i = 0; i < 30; ++i) {
            GameObject* b = scene.CreateObject("Building");
            b->transform().SetPosition({-5.5f + 2.75f * static_cast<float>(i % 5), 0, -13.0f + 4.4f * static_cast<float>(i / 5)});
            const MaterialPtr& own = owners[static_cast<std::size_t>(i % 4)];
            Part(b, PrimitiveShape::Cylinder, {0, 0.2f, 0}, {1.9f, 0.4f, 1.9f}, stone);
            Part(b, PrimitiveShape::Cylinder, {0, 1.3f, 0}, {1.1f, 1.8f, 1.1f}, own);
            Part(b, PrimitiveShape::Cone, {0, 2.7f, 0}, {1.4f, 1.0f, 1.4f}, own);
            for (int k = 0; k < 4; ++k) {
                float a = kPi * 0.25f + kPi * 0.5f * static_cast<float>(k);
                Part(b, PrimitiveShape::Cylinder, {std::cos(a) * 0.75f, 0.8f, std::sin(a) * 0.75f}, {0.45f, 0.9f, 0.45f}, own);
            }
            Part(b, PrimitiveShape::Cube, {0, 0.7f, -0.56f}, {0.35f, 0.5f, 0.06f}, stone);
        }
        for (int r = 0; r < 12; ++r) {
            auto* line = scene.CreateObject("Road")->AddComponent<LineRenderer>();
            for (int k = 0; k <= 12; ++k)
                line->points.push_back({-6.0f + static_cast<float>(k), 0, -13.0f + 2.2f * static_cast<float>(r) + std::sin(static_cast<float>(k)) * 0.4f});
            line->width = 1.0f;
            line->softEdge = 0.15f;
            line->color = {0.95f, 0.87f, 0.66f, 1};
        }
        for (int i = 0; i < 1000; ++i) {
            GameObject* s = scene.CreateObject("Soldier");
            s->transform().SetPosition({rnd.Range(-6.5f, 6.5f), 0, rnd.Range(-14.0f, 14.0f)});
            s->transform().SetLocalEulerAngles({0, rnd.Range(0.0f, 360.0f), 0});
            GameObject* body = scene.CreateObject("Body", &s->transform());
            Part(body, PrimitiveShape::Capsule, {0, 0.26f, 0}, {0.5f, 0.52f, 0.5f}, owners[static_cast<std::size_t>(1 + i % 3)]);
            Part(body, PrimitiveShape::Sphere, {0, 0.62f, 0}, {0.25f, 0.25f, 0.25f}, skin);
            Part(body, PrimitiveShape::Sphere, {0, 0.7f, 0.01f}, {0.28f, 0.17f, 0.28f}, steel);
            Part(body, PrimitiveShape::Cube, {0.17f, 0.3f, 0.05f}, {0.06f, 0.26f, 0.22f}, steel);
        }
        scene.Tick(1.0f / 60.0f);
        camera->SetPixelSize(kWidth, kHeight);
    }
};

Battle& TheBattle() {
    static Battle battle;
    return battle;
}

std::map<std::string, double>& Times() {
    static std::map<std::string, double> times;
    return times;
}

void Record(benchmark::State& state, const std::string& name, double seconds) {
    if (state.iterations() > 0) Times()[name] = seconds / static_cast<double>(state.iterations());
}

void BM_SceneRendererBuild(benchmark::State& state) {
    Battle& b = TheBattle();
    SceneRenderer renderer;
    DrawList list;
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        list.Clear();
        renderer.Render(b.scene, kWidth, kHeight, list);
        benchmark::DoNotOptimize(list.vertices().data());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Record(state, "ours", total);
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
    state.counters["drawn"] = renderer.stats().drawn;
}
BENCHMARK(BM_SceneRendererBuild)->Name("SceneRenderer/Build")->Unit(benchmark::kMillisecond);

// The plain reference: search, transform every corner through the Transform, sort triangles.
void BM_PlainPainterBuild(benchmark::State& state) {
    Battle& b = TheBattle();
    const Camera& cam = *b.camera;
    Vec3 light = Vec3{0.38f, -1.0f, 0.62f}.Normalized();
    struct Tri {
        float depth;
        Vec2 p[3];
        Color8 c;
    };
    std::vector<Tri> tris;
    DrawList list;
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        tris.clear();
        list.Clear();
        for (MeshRenderer* mr : b.scene.FindObjectsOfType<MeshRenderer>()) {
            const PrimitiveMesh& mesh = PrimitiveMesh::Get(mr->shape, 1);
            const Transform& t = mr->transform();
            Color base = mr->sharedMaterial()->color;
            for (const auto& face : mesh.faces) {
                const std::uint16_t* fi = mesh.indices.data() + face.first;
                std::vector<Vec3> world(face.count);
                for (std::uint16_t k = 0; k < face.count; ++k) world[k] = t.TransformPoint(mesh.positions[fi[k]]);
                Vec3 n = Vec3::Cross(world[1] - world[0], world[2] - world[0]).Normalized();
                if (Vec3::Dot(n, cam.transform().forward()) >= 0 && !mesh.doubleSided) continue;
                float k = 0.48f + 0.52f * std::max(0.0f, -Vec3::Dot(n, light));
                Color8 c = Color8::From({base.r * k, base.g * k, base.b * k, 1});
                for (int j = 1; j + 1 < face.count; ++j) {
                    Vec3 a = cam.WorldToScreenPoint(world[0]), bb = cam.WorldToScreenPoint(world[static_cast<std::size_t>(j)]),
                         cc = cam.WorldToScreenPoint(world[static_cast<std::size_t>(j + 1)]);
                    tris.push_back({(a.z + bb.z + cc.z) / 3, {{a.x, a.y}, {bb.x, bb.y}, {cc.x, cc.y}}, c});
                }
            }
        }
        std::sort(tris.begin(), tris.end(), [](const Tri& x, const Tri& y) { return x.depth > y.depth; });
        for (const Tri& tri : tris) list.AddTriangle(tri.p[0], tri.p[1], tri.p[2], tri.c);
        benchmark::DoNotOptimize(list.vertices().data());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    Record(state, "plain", total);
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
}
BENCHMARK(BM_PlainPainterBuild)->Name("PlainPainter/Build")->Unit(benchmark::kMillisecond);

DrawList& FrameList() {
    static DrawList list = [] {
        DrawList l;
        SceneRenderer renderer;
        renderer.Render(TheBattle().scene, kWidth, kHeight, l);
        return l;
    }();
    return list;
}

void BM_SdlSoftwareDraw(benchmark::State& state) {
    sdl::WindowOptions options;
    options.offscreen = true;
    options.width = kWidth;
    options.height = kHeight;
    options.supersample = static_cast<int>(state.range(0));
    sdl::Window window(options);
    std::string error;
    if (!window.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const DrawList& list = FrameList();
    for (auto _ : state) window.Present(list);
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
}
BENCHMARK(BM_SdlSoftwareDraw)->Name("SdlSoftware/Draw")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SoftwareRasterizerDraw(benchmark::State& state) {
    const DrawList& list = FrameList();
    SoftwareRasterizer raster;
    raster.supersample = static_cast<int>(state.range(0));
    Image image(kWidth, kHeight);
    for (auto _ : state) raster.Draw(list, image);
}
BENCHMARK(BM_SoftwareRasterizerDraw)->Name("SoftwareRasterizer/Draw")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_SdlWindowDraw(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under Xvfb for the window renderer)");
        return;
    }
    sdl::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    options.supersample = static_cast<int>(state.range(0));
    sdl::Window window(options);
    std::string error;
    if (!window.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    DrawList list;
    SceneRenderer renderer;
    renderer.Render(TheBattle().scene, window.width(), window.height(), list);
    for (auto _ : state) window.Present(list);
    state.SetLabel(window.rendererName() + " " + std::to_string(window.width()) + "x" + std::to_string(window.height()));
}
BENCHMARK(BM_SdlWindowDraw)->Name("SdlWindow/Draw")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleLevel(LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& t = Times();
    if (t.count("ours") && t.count("plain"))
        std::printf("\nbuilding the frame: plain painter %.2f ms, SceneRenderer %.2f ms: %.1fx faster\n", t["plain"] * 1e3,
                    t["ours"] * 1e3, t["plain"] / t["ours"]);
    return 0;
}
