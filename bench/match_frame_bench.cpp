// One frame of a busy match: 30 buildings in 15 facing pairs, both sides pouring soldiers
// into long lanes where they meet and fight. Before each timed frame the map is topped up to
// a crowd; the cost should grow about linearly with the soldiers present. "spread" plays the
// same level over a field twice as wide and 1.7 times as long, so the same crowd is half as
// dense. Each crowd is named by the soldiers present on average in its timed frames, and
// before timing its scene is played once untimed and must end in the recorded state.
//   build/rel/bench/match_frame_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// On a shared host the speed drifts from minute to minute; to compare two crowds (the cost per
// soldier at 10k against 4.3k), interleave their repetitions so both meet the same spells:
//   ... --benchmark_filter=tight --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true
// tools/crowd_ratio.sh does that over several rounds, for one build or several side by side.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "bench/BenchBattleScene.h"

#include "engine/core/Assets.h"
#include "engine/core/JsonView.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/BattleEffects.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/GameplaySettings.h"
#include "game/battle/LevelBuilder.h"
#include "game/battle/MatchStory.h"
#include "game/battle/LevelFile.h"
#include "game/battle/Map.h"
#include "game/battle/PlayersInformation.h"
#include "game/battle/PlayersManager.h"
#include "game/battle/TestFollower.h"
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

constexpr int kLanes = 15;

// The spread crowd's lanes lie twice as far apart and 1.7 times as long.
nlohmann::json LanesLevel(bool spread) {
    const double wide = spread ? 2.0 : 1.0, longer = spread ? 1.7 : 1.0;
    return bench::LanesLevel(kLanes, -10.5 * wide, 1.5 * wide, 14.0 * longer);
}

struct Battle {
    std::unique_ptr<engine::Scene> scene;
    InGame::Map* map = nullptr;
    std::string saveDir;

    explicit Battle(bool spread) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        bench::BattleScene made = bench::StartBattleScene("/tmp/siege-bench-XXXXXX");
        saveDir = made.saveDir;
        scene = std::move(made.scene);
        auto* gameplay = made.gameplay;
        // SIEGE_BENCH_EFFECTS=1: with the played game's capture flags, fight sparks and match story.
        if (std::getenv("SIEGE_BENCH_EFFECTS")) {
            InGame::BattleEffects::Install();
            scene->CreateObject("MatchStory")->AddComponent<InGame::MatchStory>();
        }
        const nlohmann::json level = LanesLevel(spread);
        map = InGame::LevelBuilder::Build(*scene, InGame::LevelFile::FromJson(engine::JsonView(level, "lanes.json")));
        gameplay->StartMap(map, {}, 1, false, false);
        if (const char* cell = std::getenv("SIEGE_BENCH_CELL")) {
            engine::PhysicsWorld::Settings grid;
            grid.CellSize = static_cast<float>(std::atof(cell));
            scene->System<engine::PhysicsWorld>().Configure(grid);
        }
    }
    ~Battle() {
        scene.reset();
        Data::PlayerData::ResetInstance();
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }
    // Keeps every building sending a few lines towards the one facing it.
    void KeepSending() {
        const auto& envs = map->Environments();
        for (std::size_t i = 0; i < envs.size(); ++i) {
            if (map->UnitsInfo()[i].TotalUnits() > 0) continue;
            InGame::EnvironmentBase* from = envs[i].EnvironmentBase.get();
            from->ChangeCapacity(33, false);  // 16 leave: four lines
            map->StartFollowers(from, envs[i ^ 1].EnvironmentBase.get());
        }
    }
    std::size_t Soldiers() { return map->CurrentFollowers().size(); }
    void Tick() { scene->Tick(1.0f / 60.0f); }
};

// The frames a run times, each after bringing the map up to its crowd again.
constexpr int kFrames = 200;

// What a played scene leaves behind: the soldiers counted before each timed frame and a
// checksum of the end state (every soldier's number, side and exact position, every
// building's owner and count, soldiers made so far).
struct Outcome {
    long long soldierFrames = 0;  // soldiers present, summed over the timed frames
    std::uint64_t checksum = 0;
};

// FNV-1a over the bytes of plain values.
struct Digest {
    std::uint64_t value = 1469598103934665603ull;
    template <class T>
    void Add(const T& v) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &v, sizeof(T));
        for (unsigned char b : bytes) value = (value ^ b) * 1099511628211ull;
    }
};

std::uint64_t StateChecksum(Battle& battle) {
    Digest d;
    for (InGame::TestFollower* f : battle.map->CurrentFollowers()) {
        const engine::Vec3 p = f->transform().position();
        d.Add(f->SpawnNumber());
        d.Add(f->PlayerId());
        d.Add(p.x);
        d.Add(p.y);
        d.Add(p.z);
    }
    for (const auto& entry : battle.map->Environments()) {
        const InGame::EnvironmentBase* b = entry.EnvironmentBase.get();
        d.Add(b->PlayerId());
        d.Add(b->CurrentCapacity());
    }
    d.Add(battle.scene->time().frameCount);
    return d.value;
}

// One crowd of the benchmark: the map is topped up to `atLeast` soldiers before every timed
// frame; it holds more on average (lines already queued keep coming), and the recorded
// outcome says how many, so the name tells what was timed.
struct Crowd {
    std::size_t atLeast;
    bool spread;
    Outcome recorded;
};

// Recorded with the shipped rules; a change of these numbers means the scene plays out
// differently and the times are not comparable with earlier ones.
// (The same with SIEGE_BENCH_EFFECTS or any SIEGE_BENCH_CELL: sparks and the grid change no result.)
const Crowd kCrowds[] = {
    {1000, false, {285840, 0xe969cd51fb566b10ull}},   {4000, false, {860050, 0x89788a9e155fde85ull}},
    {10000, false, {2024414, 0x4316836a9d01a5d1ull}}, {1000, true, {285840, 0xbb067c6f401604b5ull}},
    {4000, true, {862920, 0x89db3260a0f31e44ull}},    {10000, true, {2016000, 0x265b38e273769d5full}},
};

// One frame of the crowd's scene: the map is brought up to the crowd (it thins out as the
// sides meet), the soldiers present are counted, and `frame` runs the frame itself.
template <class Frame>
void PlayFrame(Battle& battle, const Crowd& crowd, Outcome& out, Frame&& frame) {
    for (int guard = 0; battle.Soldiers() < crowd.atLeast && guard < 100000; ++guard) {
        battle.KeepSending();
        battle.Tick();
    }
    out.soldierFrames += static_cast<long long>(battle.Soldiers());
    frame();
}

std::string Describe(const Outcome& o) {
    char text[96];
    std::snprintf(text, sizeof text, "%lld soldier-frames, checksum 0x%016llx", o.soldierFrames,
                  static_cast<unsigned long long>(o.checksum));
    return text;
}

bool SameOutcome(const Outcome& a, const Outcome& b) {
    return a.soldierFrames == b.soldierFrames && a.checksum == b.checksum;
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Its own frame on the stack, so a profile can pick out the timed frames (by call stack).
[[gnu::noinline]] void TimedTick(Battle& battle) {
    battle.Tick();
    benchmark::ClobberMemory();
}

void BM_MatchFrame(benchmark::State& state, const Crowd& crowd) {
    // Before timing: the scene, played untimed, must end as recorded (once per crowd).
    static std::map<const Crowd*, std::string> checked;
    if (!checked.count(&crowd)) {
        Battle check(crowd.spread);
        Outcome played;
        for (int i = 0; i < kFrames; ++i) PlayFrame(check, crowd, played, [&check] { check.Tick(); });
        played.checksum = StateChecksum(check);
        checked[&crowd] =
            SameOutcome(played, crowd.recorded)
                ? std::string()
                : "the scene played out differently: " + Describe(played) + ", recorded " + Describe(crowd.recorded);
        if (!checked[&crowd].empty()) std::fprintf(stderr, "%s\n", checked[&crowd].c_str());
    }
    if (!checked[&crowd].empty()) {
        state.SkipWithError(checked[&crowd].c_str());
        return;
    }
    Battle battle(crowd.spread);
    double seconds = 0, totalSeconds = 0, cpuSeconds = 0;
    auto frame = [&] {
        const double cpuStart = ThreadSeconds();
        auto start = std::chrono::steady_clock::now();
        TimedTick(battle);
        auto end = std::chrono::steady_clock::now();
        cpuSeconds += ThreadSeconds() - cpuStart;
        seconds = std::chrono::duration<double>(end - start).count();
    };
    Outcome timed;
    int frames = 0;
    for (auto _ : state) {
        // One timed frame per iteration; the scene is the checked one, frame for frame.
        PlayFrame(battle, crowd, timed, frame);
        ++frames;
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
    }
    timed.checksum = StateChecksum(battle);
    if (frames == kFrames && !SameOutcome(timed, crowd.recorded)) {
        state.SkipWithError(("the timed scene played out differently: " + Describe(timed)).c_str());
        return;
    }
    state.counters["soldiers"] = benchmark::Counter(static_cast<double>(timed.soldierFrames) / frames);
    // Microseconds per soldier and frame (the time column over the soldiers present).
    state.counters["us_per_soldier"] =
        benchmark::Counter(totalSeconds * 1e6 / static_cast<double>(timed.soldierFrames));
    // The same frames on this thread's processor clock: on a shared host the wall time also
    // holds the time the thread waited for a processor.
    state.counters["cpu_ms"] = benchmark::Counter(cpuSeconds * 1e3 / frames);
}

void RegisterCrowds() {
    for (const Crowd& crowd : kCrowds) {
        const long long soldiers = (crowd.recorded.soldierFrames + kFrames / 2) / kFrames;
        const std::string name =
            "BM_MatchFrame/soldiers:" + std::to_string(soldiers) + (crowd.spread ? "/spread" : "/tight");
        benchmark::RegisterBenchmark(name.c_str(), BM_MatchFrame, std::cref(crowd))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kFrames);
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterCrowds();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
