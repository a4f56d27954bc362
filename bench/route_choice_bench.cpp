// Route choice: the pruned search against the full enumeration of simple paths it replaces,
// on a 6x6 grid (corner to corner, open and with blocking owners) and on a typical level of
// twelve buildings (every building to every other). Both must give identical answers; the
// ratios of their times are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/battle/MapGraph.h"
#include "game/battle/MapNode.h"
#include "game/battle/MapRoad.h"
#include "game/battle/RouteChoice.h"

namespace {

using Korvane::InGame::MapGraph;
using Korvane::InGame::MapNode;
using Korvane::InGame::MapRoad;
using Korvane::InGame::Path;
using Korvane::InGame::RouteChoice;

// Members initialise in declaration order: root is created in scene and graph is added to root, so
// these three must keep their order.
struct Level {
    engine::Scene scene;
    engine::GameObject* root = scene.CreateObject("Level");
    MapGraph* graph = root->AddComponent<MapGraph>();
    std::vector<MapNode*> nodes;
    std::map<const MapNode*, int> owners;
    std::vector<std::pair<int, int>> queries;

    // A node's index in nodes is how Link, the owner lists and the queries refer to it, so the
    // order of calls matters.
    MapNode* Node(float x, float z) {
        auto* object = scene.CreateObject("Node", &root->transform());
        object->transform().SetPosition({x, 0, z});
        auto* node = object->AddComponent<MapNode>();
        graph->AddNode(node);
        nodes.push_back(node);
        return node;
    }
    // Joins two nodes already added. The connection is recorded in both directions, while the one
    // road holds its points in order from a to b, with the optional bend between them. The bend's
    // y becomes the map's z, at height 0.
    void Link(int a, int b, std::optional<engine::Vec2> bend = std::nullopt) {
        MapNode* na = nodes[static_cast<std::size_t>(a)];
        MapNode* nb = nodes[static_cast<std::size_t>(b)];
        na->AddConnection(nb);
        nb->AddConnection(na);
        auto* road = scene.CreateObject("Road", &root->transform())->AddComponent<MapRoad>();
        road->SetNode1(na);
        road->SetNode2(nb);
        auto point = [&](engine::Vec3 p) {
            auto* object = scene.CreateObject("Point", &road->transform());
            object->transform().SetPosition(p);
            road->AddRoadPoint(object);
        };
        point(na->Position());
        if (bend) point({bend->x, 0, bend->y});
        point(nb->Position());
        graph->AddRoad(road);
    }
    // The returned callable looks owners up through this Level, so it must not outlive it. A node
    // without an entry gives nullopt, which is distinct from a recorded owner of 0.
    RouteChoice::OwnerOfNode Owners() const {
        return [this](const MapNode* node) -> std::optional<int> {
            auto it = owners.find(node);
            return it == owners.end() ? std::nullopt : std::optional<int>(it->second);
        };
    }
};

std::unique_ptr<Level> Grid(bool blocked) {
    auto level = std::make_unique<Level>();
    const int size = 6;
    for (int z = 0; z < size; ++z)
        for (int x = 0; x < size; ++x) level->Node(static_cast<float>(x), static_cast<float>(z));
    for (int z = 0; z < size; ++z)
        for (int x = 0; x < size; ++x) {
            // Nodes were added row by row, so (x, z) has index z * 6 + x. Linking only towards
            // higher x and z makes each road once, 60 in all.
            int i = z * size + x;
            if (x + 1 < size) level->Link(i, i + 1);
            if (z + 1 < size) level->Link(i, i + size);
        }
    // Indices 8 to 11 are x = 2..5 of row 1, and 20 to 23 the same columns of row 3, so only x = 0
    // and x = 1 stay unowned in those rows. Node 14 is x = 2 in row 2, between them.
    if (blocked) {
        // An opponent wall with two gaps and a neutral building on the shortest lines.
        for (int i : {8, 9, 10, 11, 20, 21, 22, 23}) level->owners[level->nodes[static_cast<std::size_t>(i)]] = 2;
        level->owners[level->nodes[14]] = 0;
        level->owners[level->nodes[0]] = 1;
    }
    level->graph->Initialize(nullptr);
    level->queries = {{0, size * size - 1}};
    return level;
}

// A level as designers make them: twelve buildings on a portrait field, a ring of roads with
// a few cross links and two bent roads, the human at the bottom, two opponents at the top.
std::unique_ptr<Level> TypicalLevel() {
    auto level = std::make_unique<Level>();
    const float spots[12][2] = {{0, -7},   {-3, -5}, {3, -5},       {-1.5f, -2.5f}, {1.5f, -2.5f}, {-3.5f, 0},
                                {3.5f, 0}, {0, 0},   {-1.5f, 2.5f}, {1.5f, 2.5f},   {-3, 5},       {3, 6}};
    for (const auto& s : spots) level->Node(s[0], s[1]);
    const int links[][2] = {{0, 1}, {0, 2}, {1, 3}, {2, 4}, {3, 4}, {1, 5},  {2, 6},  {3, 7},   {4, 7},
                            {5, 8}, {6, 9}, {7, 8}, {7, 9}, {8, 9}, {8, 10}, {9, 11}, {10, 11}, {5, 10}};
    for (const auto& l : links) level->Link(l[0], l[1]);
    level->Link(6, 11, engine::Vec2{4.0f, 3.5f});
    level->Link(0, 5, engine::Vec2{-3.8f, -4.0f});
    const int owner[12] = {1, 1, 0, 0, 0, 0, 3, 0, 0, 2, 2, 3};
    for (int i = 0; i < 12; ++i) level->owners[level->nodes[static_cast<std::size_t>(i)]] = owner[i];
    level->graph->Initialize(nullptr);
    // Both directions of each pair are asked: 12 * 11 = 132 queries.
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 12; ++b)
            if (a != b) level->queries.emplace_back(a, b);
    return level;
}

using Finder = std::optional<Path> (*)(const MapGraph&, const MapNode*, const MapNode*, int,
                                       const RouteChoice::OwnerOfNode&);

// One pass over a level's queries for the human and each opponent; counts routes found.
int RunQueries(const Level& level, Finder find) {
    int found = 0;
    auto owners = level.Owners();
    for (auto [a, b] : level.queries) {
        const MapNode* from = level.nodes[static_cast<std::size_t>(a)];
        const MapNode* to = level.nodes[static_cast<std::size_t>(b)];
        int player = 1;
        // The search runs for the owner of the starting node. A start with owner 0 or no entry
        // falls back to player 1: in the typical level node 9 asks as player 2, node 7 as player
        // 1.
        if (auto it = level.owners.find(from); it != level.owners.end() && it->second > 0) player = it->second;
        if (find(*level.graph, from, to, player, owners)) ++found;
    }
    return found;
}

// Asks both searches each query as players 1 and 2, whoever owns the start, and ends the process
// at the first mismatch.
void CheckIdentical(const char* name, const Level& level) {
    auto owners = level.Owners();
    for (auto [a, b] : level.queries) {
        const MapNode* from = level.nodes[static_cast<std::size_t>(a)];
        const MapNode* to = level.nodes[static_cast<std::size_t>(b)];
        for (int player : {1, 2}) {
            auto fast = RouteChoice::FindRoute(*level.graph, from, to, player, owners);
            auto reference = RouteChoice::FindRouteReference(*level.graph, from, to, player, owners);
            // Two failures to find a route count as agreement. When both find one, nodes and
            // length must match exactly, with no tolerance for rounding.
            bool same = fast.has_value() == reference.has_value() &&
                        (!fast || (fast->Nodes() == reference->Nodes() && fast->Length() == reference->Length()));
            if (!same) {
                std::fprintf(stderr, "%s: routes differ from %d to %d for player %d\n", name, a, b, player);
                std::exit(1);
            }
        }
    }
}

// The name is both the suffix of the benchmark names and the key for finding their times again.
// The level sits behind a pointer, so its address survives when the vector moves its scenarios.
struct Scenario {
    const char* name;
    std::unique_ptr<Level> level;
};

std::vector<Scenario>& Scenarios() {
    // Built on the first call and kept until the program exits, as the registered benchmarks hold
    // raw pointers to these levels.
    static std::vector<Scenario> all = [] {
        std::vector<Scenario> s;
        s.push_back({"Grid6x6", Grid(false)});
        s.push_back({"Grid6x6Blocked", Grid(true)});
        s.push_back({"TypicalLevel12", TypicalLevel()});
        return s;
    }();
    return all;
}

// One iteration is a whole pass over the queries, so a reported time covers 132 searches on the
// typical level and one on a grid.
void Run(benchmark::State& state, const Level& level, Finder find) {
    int found = 0;
    for (auto _ : state) {
        found = RunQueries(level, find);
        benchmark::DoNotOptimize(found);
    }
    state.counters["routes"] = found;
    state.counters["queries"] = static_cast<double>(level.queries.size());
}

// Collects the times to print the ratios after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Run here is the library's result type inherited from the reporter, not the function above.
    // Aggregate rows such as means are skipped, as they share the function name and would
    // overwrite the measured time.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;  // in nanoseconds, whatever the display unit
};

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleEnabled(false);
    for (auto& s : Scenarios()) {
        CheckIdentical(s.name, *s.level);
        const Level* level = s.level.get();
        bool bigReference = std::string(s.name).rfind("Grid", 0) == 0;
        benchmark::RegisterBenchmark((std::string("Pruned/") + s.name).c_str(), [level](benchmark::State& st) {
            Run(st, *level, &RouteChoice::FindRoute);
        })->Unit(benchmark::kMicrosecond);
        auto* reference = benchmark::RegisterBenchmark(
            (std::string("Reference/") + s.name).c_str(),
            [level](benchmark::State& st) { Run(st, *level, &RouteChoice::FindRouteReference); });
        reference->Unit(bigReference ? benchmark::kMillisecond : benchmark::kMicrosecond);
        // The full enumeration on a grid runs a fixed three passes; for the other benchmarks the
        // library picks the count.
        if (bigReference) reference->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nReference / pruned time (identical routes checked before timing):\n");
    for (auto& s : Scenarios()) {
        auto pruned = reporter.times.find(std::string("Pruned/") + s.name);
        auto reference = reporter.times.find(std::string("Reference/") + s.name);
        // A benchmark left out by a command-line filter has no recorded time, so its scenario gets
        // no ratio line.
        if (pruned == reporter.times.end() || reference == reporter.times.end()) continue;
        std::printf("  %-16s %10.0fx\n", s.name, reference->second / pruned->second);
    }
    benchmark::Shutdown();
    return 0;
}
