// The frame a player sees in a crowded battle at 1080x2340: nine lanes of castles pouring the
// game's own soldiers into each other, seen through the battle camera. Each crowd is named by
// the soldiers actually on the map (counter "soldiers"; "drawn" renderers and "triangles"
// say what the frame held). Between two timed frames the match plays one untimed step, so
// soldiers walk, turn, fight and die as in a real frame.
//   DrawList/Build/N          the scene walked, culled, sorted and tessellated into a draw list
//   DrawList/Plain/N          the same through the renderer's plain path (every world matrix
//                             from its parent chain, every vertex projected, a comparison sort);
//                             checked before timing to give the same draw list
//   SoftwareRasterizer/N/S    the draw list filled by our rasterizer, S = smoothing off (0) / on (1)
//   SdlWindow/N/M             the draw list drawn and presented in the default window with SDL's
//                             best renderer (GL under Xvfb), vsync off; M = 0 smoothing off,
//                             1 smoothing on, 2 and 3 the same triangles filled as before
//                             (background cleared under the ground, all blended), 2 smoothed
//                             by 2x2 supersampling as before, 3 not smoothed; 4 smoothing
//                             switched off at run time on a window opened multisampled;
//                             skipped without a display
// "median_ms" is the median frame; the time columns are means.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/BenchBattleScene.h"

#include "engine/core/Assets.h"
#include "engine/core/JsonView.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/sdl/Window.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/GameplaySettings.h"
#include "game/battle/LevelBuilder.h"
#include "game/battle/LevelFile.h"
#include "game/battle/Map.h"
#include "game/battle/PlayersInformation.h"
#include "game/battle/PlayersManager.h"
#include "game/common/InGameEvents.h"
#include "game/common/LayersManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/MapSkinManager.h"
#include "game/interface/UIManager.h"
#include "game/progress/PlayerData.h"
#include "game/progress/TowerUpgradesManager.h"
#include "game/progress/TowerUpgradesSettings.h"

namespace {

using namespace Korvane;
using engine::DrawList;
using engine::SceneRenderer;

constexpr int kWidth = 1080, kHeight = 2340;
constexpr int kLanes = 9;

nlohmann::json LanesLevel() { return bench::LanesLevel(kLanes, -6.0, 1.5, 12.0); }

// A match kept at about the wanted number of soldiers.
struct Battle {
    std::unique_ptr<engine::Scene> scene;
    InGame::Map* map = nullptr;
    engine::Camera* camera = nullptr;
    std::string saveDir;
    std::size_t wanted = 0;

    explicit Battle(std::size_t crowd) : wanted(crowd) {
        bench::BattleScene made = bench::StartBattleScene("/tmp/siege-render-bench-XXXXXX");
        saveDir = made.saveDir;
        scene = std::move(made.scene);
        auto* gameplay = made.gameplay;
        const nlohmann::json level = LanesLevel();
        map = InGame::LevelBuilder::Build(*scene, InGame::LevelFile::FromJson(engine::JsonView(level, "lanes.json")));
        gameplay->StartMap(map, {}, 1, false, false);
        engine::GameObject* cam = scene->CreateObject("Camera");
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 14.8f;
        camera->backgroundColor = {0.36f, 0.58f, 0.30f, 1.0f};
        engine::Quat look = engine::Quat::Euler(55, 0, 0);
        cam->transform().SetPositionAndRotation(look * engine::Vec3::Forward() * -60.0f, look);
        for (int guard = 0; Soldiers() < wanted && guard < 100000; ++guard) Step();
    }
    ~Battle() {
        scene.reset();
        Data::PlayerData::ResetInstance();
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }
    std::size_t Soldiers() const { return map->CurrentFollowers().size(); }
    // One step of the match, sending more soldiers while the crowd is short.
    void Step() {
        const auto& envs = map->Environments();
        for (std::size_t i = 0; i < envs.size() && Soldiers() < wanted; ++i) {
            if (map->UnitsInfo()[i].TotalUnits() > 0) continue;
            InGame::EnvironmentBase* from = envs[i].EnvironmentBase.get();
            from->ChangeCapacity(33, false);  // 16 leave: four lines
            map->StartFollowers(from, envs[i ^ 1].EnvironmentBase.get());
        }
        scene->Tick(1.0f / 60.0f);
    }
};

// One battle at a time: the game's singletons belong to the latest scene.
Battle& BattleOf(std::size_t crowd) {
    static std::unique_ptr<Battle> battle;
    if (!battle || battle->wanted != crowd) {
        battle.reset();
        battle = std::make_unique<Battle>(crowd);
    }
    return *battle;
}

// How far two draw lists of the same frame part: corners in pixels, colours in steps of 255.
struct Difference {
    std::string why;  // empty when they hold the same commands and triangles
    float corner = 0;
    int colour = 0;
};
Difference Compare(const DrawList& a, const DrawList& b) {
    Difference d;
    if (a.commands().size() != b.commands().size()) d.why = "command counts differ";
    else if (a.indices().size() != b.indices().size()) d.why = "triangle counts differ";
    if (!d.why.empty()) return d;
    auto step = [](std::uint8_t x, std::uint8_t y) { return std::abs(int(x) - int(y)); };
    for (std::size_t c = 0; c < a.commands().size() && d.why.empty(); ++c) {
        const engine::DrawCommand &ca = a.commands()[c], &cb = b.commands()[c];
        if (ca.kind != cb.kind || ca.count != cb.count || ca.opaque != cb.opaque) d.why = "commands differ";
        if (ca.kind != engine::DrawCommand::Kind::Triangles || !d.why.empty()) continue;
        for (std::size_t i = 0; i < ca.count; ++i) {
            const engine::DrawVertex& va = a.Corner(ca, i);
            const engine::DrawVertex& vb = b.Corner(cb, i);
            d.corner = std::max(
                {d.corner, std::fabs(va.position.x - vb.position.x), std::fabs(va.position.y - vb.position.y)});
            d.colour = std::max({d.colour, step(va.color.r, vb.color.r), step(va.color.g, vb.color.g),
                                 step(va.color.b, vb.color.b), step(va.color.a, vb.color.a)});
        }
    }
    if (!d.why.empty()) return d;
    // Same up to float rounding: corners within a thousandth of a pixel, colours within a step.
    if (d.corner > 1e-3f) d.why = "corners differ by " + std::to_string(d.corner) + " px";
    else if (d.colour > 1) d.why = "colours differ by " + std::to_string(d.colour) + " steps";
    return d;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Report(benchmark::State& state, const Battle& b, std::vector<double>& times, double soldiers,
            std::size_t triangles, int drawn) {
    const double n = static_cast<double>(std::max<std::size_t>(1, times.size()));
    state.counters["soldiers"] = soldiers / n;
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["drawn"] = drawn;
    state.counters["median_ms"] = Median(times) * 1e3;
    (void)b;
}

void BuildBench(benchmark::State& state, bool plain) {
    Battle& b = BattleOf(static_cast<std::size_t>(state.range(0)));
    SceneRenderer fast, reference;
    reference.plain = true;
    DrawList list, check;
    // Checked before timing: the plain path draws exactly this frame's work.
    fast.Render(*b.scene, kWidth, kHeight, list);
    fast.Render(*b.scene, kWidth, kHeight, list);  // a second frame reads what the first kept
    list.Clear();
    fast.Render(*b.scene, kWidth, kHeight, list);
    reference.Render(*b.scene, kWidth, kHeight, check);
    const Difference diff = Compare(list, check);
    if (!diff.why.empty()) {
        state.SkipWithError(("the plain path draws another frame: " + diff.why).c_str());
        return;
    }
    state.counters["vs_plain_px"] = diff.corner;
    state.counters["vs_plain_colour"] = diff.colour;
    SceneRenderer& renderer = plain ? reference : fast;
    std::vector<double> times;
    double soldiers = 0;
    for (auto _ : state) {
        b.Step();
        soldiers += static_cast<double>(b.Soldiers());
        auto t0 = std::chrono::steady_clock::now();
        list.Clear();
        renderer.Render(*b.scene, kWidth, kHeight, list);
        benchmark::DoNotOptimize(list.vertices().data());
        auto t1 = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double>(t1 - t0).count());
        state.SetIterationTime(times.back());
    }
    Report(state, b, times, soldiers, list.TriangleCount(), renderer.stats().drawn);
}

void BM_Build(benchmark::State& state) { BuildBench(state, false); }
void BM_Plain(benchmark::State& state) { BuildBench(state, true); }
BENCHMARK(BM_Build)
    ->Name("DrawList/Build")
    ->Arg(560)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(120)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Plain)
    ->Name("DrawList/Plain")
    ->Arg(560)
    ->Arg(2000)
    ->Arg(5000)
    ->Iterations(120)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One frame's draw list of the crowd, drawn over and over.
struct Frame {
    DrawList list;
    double soldiers = 0;
    int drawn = 0;
};
Frame FrameOf(std::size_t crowd, int width, int height) {
    Battle& b = BattleOf(crowd);
    Frame f;
    SceneRenderer renderer;
    renderer.Render(*b.scene, width, height, f.list);
    f.soldiers = static_cast<double>(b.Soldiers());
    f.drawn = renderer.stats().drawn;
    return f;
}

template <typename Draw>
void TimeDraws(benchmark::State& state, const Frame& f, Draw draw) {
    std::vector<double> times;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        draw();
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.SetIterationTime(times.back());
    }
    state.counters["soldiers"] = f.soldiers;
    state.counters["triangles"] = static_cast<double>(f.list.TriangleCount());
    state.counters["commands"] = static_cast<double>(f.list.commands().size());
    state.counters["median_ms"] = Median(times) * 1e3;
}

void BM_SoftwareRasterizer(benchmark::State& state) {
    Frame f = FrameOf(static_cast<std::size_t>(state.range(0)), kWidth, kHeight);
    engine::SoftwareRasterizer raster;
    raster.supersample = state.range(1) != 0 ? 2 : 1;
    engine::Image image(kWidth, kHeight);
    TimeDraws(state, f, [&] { raster.Draw(f.list, image); });
}
BENCHMARK(BM_SoftwareRasterizer)
    ->Name("SoftwareRasterizer")
    ->ArgsProduct({{560, 2000}, {0, 1}})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The frame as it used to be filled: the background cleared under the ground plane, every
// triangle blended, smoothing by 2x2 supersampling. The same triangles as `list`.
DrawList AsBefore(const DrawList& list, engine::Color8 background, int width, int height) {
    DrawList old;
    old.AddRect({0, 0, static_cast<float>(width), static_cast<float>(height)}, background);
    for (const engine::DrawCommand& cmd : list.commands()) {
        if (cmd.kind != engine::DrawCommand::Kind::Triangles || cmd.count == 0) continue;
        const int first = old.NextVertex();
        engine::DrawVertex* v = old.AppendVertices(cmd.vertexCount);
        for (std::uint32_t k = 0; k < cmd.vertexCount; ++k) *v++ = list.vertices()[cmd.baseVertex + k];
        const DrawList::IndexRoom room = old.AppendIndices(cmd.count, first);
        for (std::uint32_t i = 0; i < cmd.count; ++i)
            room.at[i] = static_cast<engine::DrawIndex>(list.indices()[cmd.first + i] + first - room.base);
    }
    return old;
}

// Mode 0: smoothing off; 1: smoothing on (multisampling on OpenGL); 2: the frame as before,
// smoothed; 3: the frame as before, not smoothed; 4: smoothing switched off at run time on a
// window opened with it (what the quality switch does).
void BM_SdlWindow(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under Xvfb for the window renderer)");
        return;
    }
    const int mode = static_cast<int>(state.range(1));
    engine::sdl::WindowOptions options;
    // The default window, as `play` opens it.
    options.vsync = false;
    options.smoothing = mode == 1 || mode == 2 || mode == 4;
    options.multisample = mode == 1 || mode == 4;
    engine::sdl::Window window(options);
    std::string error;
    if (!window.Open(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Frame f = FrameOf(static_cast<std::size_t>(state.range(0)), window.width(), window.height());
    if (mode == 4) window.SetSmoothing(false);
    if (mode == 2 || mode == 3) {
        const engine::Camera* cam = BattleOf(static_cast<std::size_t>(state.range(0))).camera;
        f.list =
            AsBefore(f.list, engine::Color8::From(cam->backgroundColor.WithAlpha(1)), window.width(), window.height());
    }
    window.Present(f.list);
    TimeDraws(state, f, [&] { window.Present(f.list); });
    state.SetLabel(window.rendererName() + " " + std::to_string(window.width()) + "x" +
                   std::to_string(window.height()) + " " +
                   (mode == 2 || mode == 3 ? "as before: "
                    : mode == 4            ? "switched: "
                                           : "") +
                   window.smoothingName());
}
BENCHMARK(BM_SdlWindow)
    ->Name("SdlWindow")
    ->ArgsProduct({{560, 2000}, {0, 1, 2, 3, 4}})
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
