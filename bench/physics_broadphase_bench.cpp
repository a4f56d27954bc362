// One battle frame of soldier contact checks: every soldier takes a step of a random walk and
// then asks for the colliders overlapping its own box. The grid broadphase is measured against
// a plain scan over every collider in the same run, and the ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"

// Counts heap allocations, to show the query path allocates nothing once warmed up.
namespace {
std::atomic<long long> g_allocations{0};
}
[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using engine::BoxCollider;
using engine::Collider;
using engine::LayerMask;
using engine::Vec3;

namespace {

constexpr float kHalfGround = 10.0f;  // a 20 x 20 battlefield
constexpr Vec3 kSoldierSize{0.3f, 0.6f, 0.3f};
constexpr Vec3 kSoldierCenter{0, 0.3f, 0};
constexpr float kStep = 0.05f;  // a brisk walk at 60 frames a second, 3 units a second at most
constexpr int kGroundLayer = 8;
constexpr int kUnitsLayer = 10;
const LayerMask kUnitsMask = LayerMask::GetMask({kUnitsLayer});

struct Battlefield {
    engine::Scene scene{1};
    engine::Random walk{20240611};
    engine::PhysicsWorld& world = scene.System<engine::PhysicsWorld>();
    std::vector<BoxCollider*> soldiers;
    std::vector<Collider*> everything;  // every collider in creation order, for the plain scan
    std::vector<Collider*> results;

    Battlefield(int count, float cellSize) {
        engine::PhysicsWorld::Settings settings;
        settings.CellSize = cellSize;
        world.Configure(settings);
        engine::GameObject* ground = scene.CreateObject("GroundPlane");
        ground->SetLayer(kGroundLayer);
        auto* groundBox = ground->AddComponent<BoxCollider>();
        groundBox->SetSize({20, 0.05f, 20});
        groundBox->SetCenter({0, -0.025f, 0});
        everything.push_back(groundBox);
        engine::Random place(7);
        for (int i = 0; i < count; ++i) {
            engine::GameObject* o = scene.CreateObject("Soldier");
            o->SetLayer(kUnitsLayer);
            o->transform().SetPosition(
                {place.Range(-kHalfGround, kHalfGround), 0, place.Range(-kHalfGround, kHalfGround)});
            auto* box = o->AddComponent<BoxCollider>();
            box->SetSize(kSoldierSize);
            box->SetCenter(kSoldierCenter);
            soldiers.push_back(box);
            everything.push_back(box);
        }
        results.reserve(64);
    }

    // One step of the random walk, kept on the ground; returns the soldier's new position.
    Vec3 Step(BoxCollider* soldier) {
        engine::Transform& t = soldier->transform();
        Vec3 p = t.position();
        p.x = std::clamp(p.x + walk.Range(-kStep, kStep), -kHalfGround, kHalfGround);
        p.z = std::clamp(p.z + walk.Range(-kStep, kStep), -kHalfGround, kHalfGround);
        t.SetPosition(p);
        return p;
    }
};

// The reference: no broadphase, every collider is looked at for every query.
int BruteForceOverlapBox(const std::vector<Collider*>& colliders, Vec3 center, Vec3 halfExtents, LayerMask mask,
                         std::vector<Collider*>& results) {
    results.clear();
    engine::Bounds query = engine::Bounds::FromCenterExtents(center, halfExtents);
    for (Collider* c : colliders) {
        if (!c->isActiveAndEnabled() || !mask.Contains(c->gameObject().layer())) continue;
        if (c->WorldShape().OverlapsBox(query)) results.push_back(c);
    }
    return static_cast<int>(results.size());
}

// One frame: every soldier moves, then checks its own box. Returns the overlaps found.
template <bool UseGrid>
long long Frame(Battlefield& b, std::vector<std::vector<Collider*>>* record = nullptr) {
    long long found = 0;
    const Vec3 half = kSoldierSize * 0.5f;
    for (BoxCollider* soldier : b.soldiers) {
        Vec3 center = b.Step(soldier) + kSoldierCenter;
        int n = UseGrid ? b.world.OverlapBoxNonAlloc(center, half, b.results, kUnitsMask)
                        : BruteForceOverlapBox(b.everything, center, half, kUnitsMask, b.results);
        found += n;
        if (record) record->push_back(b.results);
    }
    return found;
}

void BM_FrameGrid(benchmark::State& state) {
    Battlefield b(static_cast<int>(state.range(0)), static_cast<float>(state.range(1)) / 10.0f);
    long long found = 0;
    Frame<true>(b);  // grows the cells and the result vector to their working sizes
    for (auto _ : state) found = Frame<true>(b);
    state.counters["overlaps_per_frame"] = static_cast<double>(found);
    state.counters["queries"] = benchmark::Counter(
        static_cast<double>(b.soldiers.size()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_FrameBruteForce(benchmark::State& state) {
    Battlefield b(static_cast<int>(state.range(0)), 1.0f);
    long long found = 0;
    for (auto _ : state) found = Frame<false>(b);
    state.counters["overlaps_per_frame"] = static_cast<double>(found);
    state.counters["queries"] = benchmark::Counter(
        static_cast<double>(b.soldiers.size()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// The walk alone, to show what the queries add to a frame.
void BM_FrameWalkOnly(benchmark::State& state) {
    Battlefield b(static_cast<int>(state.range(0)), 1.0f);
    for (auto _ : state)
        for (BoxCollider* soldier : b.soldiers) benchmark::DoNotOptimize(b.Step(soldier));
}

// Touch picking over a full battlefield: a picking sphere along a camera ray from high above
// against the buildings, then a ray to the ground.
void BM_TouchPick(benchmark::State& state) {
    Battlefield b(5000, 1.0f);
    engine::Random place(3);
    for (int i = 0; i < 12; ++i) {
        engine::GameObject* o = b.scene.CreateObject("Building");
        o->SetLayer(9);
        o->transform().SetPosition({place.Range(-8.0f, 8.0f), 0, place.Range(-8.0f, 8.0f)});
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize({1.5f, 1.5f, 1.5f});
        box->SetCenter({0, 0.75f, 0});
    }
    const Vec3 camera{0, 40, -30};
    std::vector<engine::RaycastHit> hits;
    hits.reserve(16);
    engine::Random aim(5);
    long long picked = 0;
    for (auto _ : state) {
        Vec3 target{aim.Range(-10.0f, 10.0f), 0, aim.Range(-10.0f, 10.0f)};
        picked += b.world.SphereCastNonAlloc(camera, 1.0f, target - camera, hits, 300.0f, LayerMask::GetMask({9}));
        auto ground = b.world.Raycast(camera, target - camera, engine::kInfinity, LayerMask::GetMask({kGroundLayer}));
        benchmark::DoNotOptimize(ground);
    }
    state.counters["picked"] = static_cast<double>(picked);
}

BENCHMARK(BM_FrameGrid)
    ->Args({5000, 5})
    ->Args({5000, 10})
    ->Args({5000, 20})
    ->Args({10000, 10})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameBruteForce)->Args({5000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWalkOnly)->Args({5000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TouchPick)->Unit(benchmark::kMicrosecond);

// Keeps the per-frame times so the ratio can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                times[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// Both ways must find exactly the same colliders in the same order before timing means anything.
bool SameAnswers() {
    Battlefield grid(5000, 1.0f);
    Battlefield plain(5000, 1.0f);
    auto indexer = [](const Battlefield& b) {
        std::map<const Collider*, std::size_t> index;
        for (std::size_t i = 0; i < b.everything.size(); ++i) index[b.everything[i]] = i;
        return index;
    };
    auto gridIndex = indexer(grid);
    auto plainIndex = indexer(plain);
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<std::vector<Collider*>> a, b;
        Frame<true>(grid, &a);
        Frame<false>(plain, &b);
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i].size() != b[i].size()) return false;
            for (std::size_t k = 0; k < a[i].size(); ++k)
                if (gridIndex.at(a[i][k]) != plainIndex.at(b[i][k])) return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!SameAnswers()) {
        std::fprintf(stderr, "physics_broadphase_bench: the grid and the plain scan disagree\n");
        return 1;
    }
    {
        // Steady state: the queries themselves never touch the heap; moves only do when a cell
        // holds more colliders than it ever has before.
        Battlefield b(5000, 1.0f);
        for (int i = 0; i < 300; ++i) Frame<true>(b);
        long long before = g_allocations.load();
        for (int i = 0; i < 10; ++i)
            for (BoxCollider* soldier : b.soldiers)
                b.world.OverlapBoxNonAlloc(soldier->transform().position() + kSoldierCenter, kSoldierSize * 0.5f,
                                           b.results, kUnitsMask);
        long long queries = g_allocations.load() - before;
        before = g_allocations.load();
        for (int i = 0; i < 100; ++i) Frame<true>(b);
        std::printf(
            "heap allocations: %lld in 50,000 queries; %lld in 100 frames of moves and queries after 300 "
            "warm-up frames (cells reaching a new peak)\n",
            queries, g_allocations.load() - before);
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto grid = reporter.times.find("BM_FrameGrid/5000/10");
    auto plain = reporter.times.find("BM_FrameBruteForce/5000");
    if (grid != reporter.times.end() && plain != reporter.times.end() && grid->second > 0) {
        std::printf(
            "\n5,000 soldiers, one step and one box overlap each: grid (cell 1.0) %.3f ms a frame, "
            "plain scan %.3f ms a frame, grid %.0fx faster\n",
            grid->second, plain->second, plain->second / grid->second);
    }
    benchmark::Shutdown();
    return 0;
}
