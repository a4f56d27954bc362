/*
 * Builds a complete match without a window or files for its levels, and lets tests step it by
 * hand. SetUp resets the shared state, loads the tables, and creates a scene whose managers report
 * to the fixture. A test then describes buildings with LineLevel, passes the JSON to Start, and
 * advances the clock with Run or Tick. Screen calls collect in uiCalls and match results in
 * reported, where the test reads them. Start must come before B or Soldiers, because both go
 * through the map it sets.
 */
#pragma once
// A running match for tests of the level runtime and the match driver: the real managers,
// the shipped player looks and upgrade tables, match constants the test sets, and a level
// written as JSON in the test itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerDataTestSupport.h"
#include "engine/core/Assets.h"
#include "engine/core/JsonView.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "engine/services/RecordingAudioManager.h"
#include "engine/services/Services.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/LevelBuilder.h"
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

namespace match_test {

using Korvane::InGame::EnvironmentBase;
using Korvane::InGame::Map;
using Korvane::InGame::TestFollower;
using Korvane::Managers::GameManager;
using Korvane::Managers::GameplayManager;

// Buildings on a line, `spacing` units apart along z: "A-B-C" style levels are easy to read.
struct Building {
    // The tests use 0 for neutral, 1 for the human and 2 for the opponent.
    int owner;
    int capacity;
    const char* type = "Castle";
};

// Three buildings at the default spacing stand at z = -6, -2 and 2, with connections [1], [0, 2]
// and [1] and the roads 0-1 and 1-2. Connections are written from both ends, a road just once.
// Building i sits on node i, which is what lets tests address it as B(i). The result is plain
// JSON, so a test can add keys such as disableCompletion before calling Start.
inline nlohmann::json LineLevel(const std::vector<Building>& buildings, double spacing = 4.0) {
    nlohmann::json nodes = nlohmann::json::array(), roads = nlohmann::json::array(), envs = nlohmann::json::array();
    const int n = static_cast<int>(buildings.size());
    for (int i = 0; i < n; ++i) {
        nlohmann::json connections = nlohmann::json::array();
        if (i > 0) connections.push_back(i - 1);
        if (i + 1 < n) connections.push_back(i + 1);
        nodes.push_back({{"position", {0.0, -6.0 + spacing * i}}, {"connections", connections}});
        if (i + 1 < n) roads.push_back({{"node1", i}, {"node2", i + 1}});
        envs.push_back({{"type", buildings[i].type},
                        {"node", i},
                        {"playerIdOnStart", buildings[i].owner},
                        {"capacityOnStart", buildings[i].capacity},
                        {"notAllowToSendUnits", false}});
    }
    return {{"format", 1},    {"levelNumber", 1}, {"mapName", "Test Line"},
            {"nodes", nodes}, {"roads", roads},   {"environments", envs}};
}

class MatchTest : public SiegeTests::SaveFolderTest {
protected:
    void SetUp() override {
        SiegeTests::SaveFolderTest::SetUp();
        engine::Assets::Clear();
        // The hub is cleared before the events are declared, because clearing it afterwards would
        // drop the new declarations too.
        engine::EventHub::Instance().Clear();
        Korvane::InGame::InGameEvents::DeclareAll();
        // A fixed seed makes the random choices repeat, so two runs of the same level can be
        // compared number for number.
        engine::Random::Shared().Seed(7);
        auto audio = std::make_unique<engine::RecordingAudioManager>();
        // The pointer is taken before ownership moves to Services. It is valid until ResetAll in
        // TearDown.
        sounds = audio.get();
        engine::Services::SetAudio(std::move(audio));
        Korvane::Data::PlayersInformation::LoadAsset(Korvane::Data::PlayersInformation::DefaultFile());
        Korvane::Data::TowerUpgradesSettings::LoadAsset(Korvane::Data::TowerUpgradesSettings::DefaultFile());
        settings = std::make_shared<Korvane::Data::GameplaySettings>();
        scene = std::make_unique<engine::Scene>();
        scene->MakeCurrent();
        engine::GameObject* managers = scene->CreateObject("Managers");
        game = managers->AddComponent<GameManager>();
        managers->AddComponent<Korvane::Managers::LayersManager>();
        managers->AddComponent<Korvane::Managers::PlayersManager>();
        managers->AddComponent<Korvane::Managers::TowerUpgradesManager>();
        managers->AddComponent<Korvane::Managers::MapSkinManager>();
        ui = managers->AddComponent<Korvane::InGame::UIManager>();
        gameplay = managers->AddComponent<GameplayManager>();
        gameplay->SetGameplaySettings(settings);
        ui->Observer = [this](std::string_view op) { uiCalls.emplace_back(std::string(op) + "@" + Now()); };
        game->AddCompletionListener([this](bool win, bool) { reported.push_back(win); });
    }

    void TearDown() override {
        // The scene goes first, so that components being destroyed can still reach the services
        // and the event hub.
        scene.reset();
        engine::Services::ResetAll();
        engine::EventHub::Instance().Clear();
        SiegeTests::SaveFolderTest::TearDown();
    }

    // Builds the level and starts the match.
    Map* Start(const nlohmann::json& level) {
        // The level passes through the same LevelFile type the game uses. The file name here is a
        // label for the JSON view; nothing is opened.
        const auto file = Korvane::InGame::LevelFile::FromJson(engine::JsonView(level, "test-level.json"));
        map = Korvane::InGame::LevelBuilder::Build(*scene, file);
        gameplay->StartMap(map, {}, 1, false, false);
        return map;
    }

    EnvironmentBase* B(int id) const { return map->Environments()[static_cast<std::size_t>(id)].EnvironmentBase.get(); }
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene->Tick(dt);
    }
    // Adding 0.5 rounds to the nearest whole tick. Plain truncation could lose a tick when the
    // division lands just under a whole number.
    void Run(double seconds) { Tick(static_cast<int>(seconds / dt + 0.5)); }
    std::string Now() const {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", scene->time().time);
        return buf;
    }
    std::vector<TestFollower*> Soldiers() const { return map->CurrentFollowers(); }

    float dt = 0.02f;
    std::shared_ptr<Korvane::Data::GameplaySettings> settings;
    std::unique_ptr<engine::Scene> scene;
    // These component pointers belong to the scene and dangle after TearDown. A test that calls
    // TearDown and SetUp again must fetch its own pointers anew.
    GameManager* game = nullptr;
    GameplayManager* gameplay = nullptr;
    Korvane::InGame::UIManager* ui = nullptr;
    Map* map = nullptr;
    engine::RecordingAudioManager* sounds = nullptr;
    std::vector<std::string> uiCalls;
    // One entry per reported result. Comparing the whole vector with {true} therefore checks both
    // that the match was won and that it was reported once.
    std::vector<bool> reported;
};

}  // namespace match_test
