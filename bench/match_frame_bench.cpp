// One frame of a busy match: 30 buildings in 15 facing pairs, both sides pouring soldiers
// into long lanes where they meet and fight. A frame is timed once the map holds the wanted
// number of soldiers; the cost should grow about linearly with that number. The second
// argument spreads the same level over a wider and longer field (0: the tight field; 1: twice
// as wide and 1.7 times as long), so the same crowd is half as dense.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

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

nlohmann::json LanesLevel(bool spread) {
    const double wide = spread ? 2.0 : 1.0, longer = spread ? 1.7 : 1.0;
    nlohmann::json nodes = nlohmann::json::array(), roads = nlohmann::json::array(), envs = nlohmann::json::array();
    for (int lane = 0; lane < kLanes; ++lane) {
        const double x = (-10.5 + 1.5 * lane) * wide;
        nodes.push_back({{"position", {x, -14.0 * longer}}, {"connections", {2 * lane + 1}}});
        nodes.push_back({{"position", {x, 14.0 * longer}}, {"connections", {2 * lane}}});
        roads.push_back({{"node1", 2 * lane}, {"node2", 2 * lane + 1}});
        envs.push_back({{"type", "Castle"}, {"node", 2 * lane}, {"playerIdOnStart", 1}, {"capacityOnStart", 1000000}});
        envs.push_back({{"type", "Castle"}, {"node", 2 * lane + 1}, {"playerIdOnStart", 2}, {"capacityOnStart", 1000000}});
    }
    return {{"format", 1}, {"levelNumber", 1}, {"mapName", "Lanes"}, {"nodes", nodes}, {"roads", roads},
            {"environments", envs}};
}

struct Battle {
    std::unique_ptr<engine::Scene> scene;
    InGame::Map* map = nullptr;
    std::string saveDir;

    explicit Battle(bool spread) {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        char pattern[] = "/tmp/siege-bench-XXXXXX";
        saveDir = mkdtemp(pattern);
        Data::PlayerData::ResetInstance();
        Data::PlayerData::SetSaveFolder(saveDir);
        engine::Assets::Clear();
        engine::EventHub::Instance().Clear();
        InGame::InGameEvents::DeclareAll();
        engine::Random::Shared().Seed(3);
        Data::PlayersInformation::LoadAsset(Data::PlayersInformation::DefaultFile());
        Data::TowerUpgradesSettings::LoadAsset(Data::TowerUpgradesSettings::DefaultFile());
        auto settings = std::make_shared<Data::GameplaySettings>();
        settings->UnitsCountInLine = 4;
        settings->DifBetweenUnitsInLine = 0.3f;
        settings->DelayBetweenUnitsLine = 0.05f;
        scene = std::make_unique<engine::Scene>();
        scene->MakeCurrent();
        engine::GameObject* managers = scene->CreateObject("Managers");
        managers->AddComponent<Managers::GameManager>()->UpdateAI = false;
        managers->AddComponent<Managers::LayersManager>();
        managers->AddComponent<Managers::PlayersManager>();
        managers->AddComponent<Managers::TowerUpgradesManager>();
        managers->AddComponent<Managers::MapSkinManager>();
        managers->AddComponent<InGame::UIManager>();
        auto* gameplay = managers->AddComponent<Managers::GameplayManager>();
        gameplay->SetGameplaySettings(settings);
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

void BM_MatchFrame(benchmark::State& state) {
    const auto wanted = static_cast<std::size_t>(state.range(0));
    Battle battle(state.range(1) != 0);
    double soldiers = 0;
    for (auto _ : state) {
        // Untimed: bring the map up to the wanted crowd (it thins out as the sides meet).
        for (int guard = 0; battle.Soldiers() < wanted && guard < 100000; ++guard) {
            battle.KeepSending();
            battle.Tick();
        }
        soldiers += static_cast<double>(battle.Soldiers());
        auto start = std::chrono::steady_clock::now();
        battle.Tick();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["soldiers"] = benchmark::Counter(soldiers / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_MatchFrame)
    ->ArgsProduct({{1000, 4000, 10000}, {0, 1}})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
