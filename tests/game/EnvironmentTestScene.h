/*
 * Gives each test its own scene with managers that run on tables built in memory, so that expected
 * numbers can be read off here. SetUp first resets what the process shares (profile, component
 * factories, event hub), then creates the managers and hands them their data, and finally
 * subscribes the event log. Tests get buildings from MakeBuilding, which instantiates the
 * template, initialises it and empties the log, leaving only what the test itself causes.
 * Opponents come from AddAi and can be changed through the returned reference while the gameplay
 * manager owns them. TearDown takes the scene down before the shared state its objects may still
 * use.
 */
#pragma once
// A small battle scene for building tests: the managers with known upgrade tables, player
// looks and opponents, buildings made from the real templates, and a log of the events the
// buildings publish.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JsonView.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/EnvironmentTemplates.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/PlayersManager.h"
#include "game/common/InGameEvents.h"
#include "game/flow/SkinInformation.h"
#include "game/opponents/IGameAI.h"
#include "game/progress/PlayerData.h"
#include "game/progress/TowerUpgradesManager.h"

namespace environment_test {

using Korvane::InGame::EnvironmentBase;
using Korvane::InGame::EnvironmentTemplates;
using Korvane::InGame::EnvironmentType;
using Korvane::InGame::InGameEvents;

// An opponent whose answers are plain fields.
struct FakeAI : Korvane::InGame::IGameAI {
    int playerId = 2;
    int turretLevel = 1, magicLevel = 1, castleLevel = 1, cannonLevel = 1, shieldLevel = 1;
    float castleUnitsPerSecond = 1.0f, unitsPerSecondDiff = 0.0f, baseUnitsPerSecond = 0.0f;
    int capacityDiff = 0, castleMaxCapacity = 0;
    bool paused = false;

    int CurrentTurretLevel() const override { return turretLevel; }
    int CurrentMagicTowerLevel() const override { return magicLevel; }
    int CurrentCastleLevel() const override { return castleLevel; }
    int CurrentCannonTowerLevel() const override { return cannonLevel; }
    int CurrentShieldTowerLevel() const override { return shieldLevel; }
    float CastleUnitsPerSecond() const override { return castleUnitsPerSecond; }
    float UnitsPerSecondDiff() const override { return unitsPerSecondDiff; }
    int CapacityDiff() const override { return capacityDiff; }
    float BaseUnitsPerSecondForNonBarracks() const override { return baseUnitsPerSecond; }
    int CastleMaxCapacity() const override { return castleMaxCapacity; }
    int PlayerId() const override { return playerId; }
    bool OnPause() const override { return paused; }
    // Writes the same field OnPause reads, so a pause set by the game is visible to the test and
    // one set by the test is visible to the game.
    void SetOnPause(bool pause) override { paused = pause; }
    // Does nothing on purpose: ticking the scene never makes this opponent act, so changes come
    // from the test or from the buildings themselves.
    void UpdateAI(Korvane::InGame::Map&, const std::vector<EnvironmentBase*>&, float, int) override {}
};

// Upgrade tables: barracks looks change at level 3, every tower kind at level 2.
inline std::shared_ptr<Korvane::Data::TowerUpgradesSettings> TestUpgrades() {
    using Korvane::Data::TowerUpgrades;
    auto s = std::make_shared<Korvane::Data::TowerUpgradesSettings>();
    // The second list holds the row indices, counted from 0, at which a new look begins. {0, 2}
    // gives levels 1 and 2 look 1 and level 3 look 2; the towers' {0, 1} already changes at level
    // 2.
    s->BarracksTowerUpgrades =
        TowerUpgrades({{100, 20.5f, 1.0f, 0}, {200, 31.5f, 1.5f, 0}, {0, 40.0f, 2.0f, 0}}, {0, 2});
    s->TurretTowerUpgrades = TowerUpgrades({{100, 10.4f, 0.8f, 4}, {0, 14.6f, 1.0f, 5}}, {0, 1});
    s->MagicTowerUpgrades = TowerUpgrades({{100, 12.0f, 0.3f, 0}, {0, 16.0f, 0.4f, 0}}, {0, 1});
    s->CannonTowerUpgrades = TowerUpgrades({{100, 11.0f, 1.2f, 4}, {0, 13.0f, 1.4f, 5}}, {0, 1});
    s->ShieldTowerUpgrades = TowerUpgrades({{100, 15.0f, 0.7f, 8}, {0, 25.0f, 0.9f, 12}}, {0, 1});
    return s;
}

// Looks of ids 0, 1 and 2: one material per kind and visual level, named "<id>.<Kind>.<level>".
inline std::shared_ptr<Korvane::Data::PlayersInformation> TestPlayers() {
    // Each string is both the key of the list in the player's JSON and the middle of the material
    // names, as in "1.BarracksMaterials.3" for player 1's third castle look. The mixed singular
    // and plural forms are therefore part of the data format.
    const char* kinds[] = {"BarracksMaterials",  "TurretMaterial",    "MagicMaterials",      "CannonMaterials",
                           "BossTowerMaterials", "GoldMineMaterials", "ShieldTowerMaterials"};
    nlohmann::json players = nlohmann::json::array();
    // Id 0 is nobody, 1 the human and 2 the usual opponent. Only id 1 has a colour of its own, and
    // only id 0 goes without the door light.
    for (int id = 0; id <= 2; ++id) {
        nlohmann::json p = {{"PlayerId", id},
                            {"EnvironmentColor", id == 1 ? "#2f6fdb" : "#8e9399"},
                            {"EnableDoorLight", id != 0}};
        for (const char* kind : kinds) {
            nlohmann::json list = nlohmann::json::array();
            // Towers have two looks, castles three; the shield tower has none of its own.
            int looks = std::string(kind) == "ShieldTowerMaterials" ? 0
                        : std::string(kind) == "BarracksMaterials"  ? 3
                                                                    : 2;
            for (int level = 1; level <= looks; ++level)
                list.push_back(
                    {{"Name", std::to_string(id) + "." + kind + "." + std::to_string(level)}, {"Color", "#808080"}});
            // Stored even when the loop added nothing, so the shield tower's key is present with
            // an empty list instead of being absent.
            p[kind] = list;
        }
        players.push_back(p);
    }
    nlohmann::json root = {{"PlayersInfos", players}};
    return std::make_shared<Korvane::Data::PlayersInformation>(
        Korvane::Data::PlayersInformation::FromJson(engine::JsonView(root, "test players")));
}

// Test files can use this fixture under alias names, which puts their tests into separately named
// suites with the same set-up.
class EnvironmentScene : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's save
        // folder.
        saveDir = std::filesystem::temp_directory_path() / ("siege_buildings_" + std::to_string(::getpid()));
        std::filesystem::create_directories(saveDir);
        // The folder is set before the old profile is dropped and a new one fetched, so that the
        // new instance works with the temporary folder.
        Korvane::Data::PlayerData::SetSaveFolder(saveDir.string());
        Korvane::Data::PlayerData::ResetInstance();
        profile = &Korvane::Data::PlayerData::Instance();
        profile->BarracksTowerLevel = 2;
        profile->ShieldTowerLevel = 2;

        // These tests are about the plain building: a match run earlier in the process may have
        // given the kinds their tower classes.
        EnvironmentTemplates::ResetComponentFactories();
        // Handlers capture the fixture they were made in, so those of an earlier test must be gone
        // before events are published again. Declaring and subscribing follow on the emptied hub.
        engine::EventHub::Instance().Clear();
        InGameEvents::DeclareAll();
        scene.MakeCurrent();
        engine::GameObject* managers = scene.CreateObject("Managers");
        gameplay = managers->AddComponent<Korvane::Managers::GameplayManager>();
        gameplay->SetGameplaySettings(std::make_shared<Korvane::Data::GameplaySettings>());
        players = managers->AddComponent<Korvane::Managers::PlayersManager>();
        players->SetPlayersInformation(TestPlayers());
        upgrades = managers->AddComponent<Korvane::Managers::TowerUpgradesManager>();
        upgrades->SetTowerUpgradesSettings(TestUpgrades());

        skin.LevelMaterial = engine::MakeMaterial("skin ground", {0.3f, 0.6f, 0.3f});
        skin.RangeUIColor = {0.9f, 0.8f, 0.1f, 0.5f};

        auto& hub = engine::EventHub::Instance();
        // Entries are plain text so that tests can compare whole sequences: building 0 going to
        // player 1 reads "owner 0 1 changed", and a capacity of 5 out of 20 reads "capacity 0
        // 5/20".
        hub.Subscribe(InGameEvents::OnEnvironmentPlayerIdChanged, [this](int id, int owner, bool changed) {
            events.push_back("owner " + std::to_string(id) + " " + std::to_string(owner) +
                             (changed ? " changed" : " same"));
        });
        hub.Subscribe(InGameEvents::OnCapacityUpdated, [this](int id, int capacity, int max) {
            events.push_back("capacity " + std::to_string(id) + " " + std::to_string(capacity) + "/" +
                             std::to_string(max));
        });
    }

    void TearDown() override {
        // Comes first because buildings hold the address of `skin` and may use the hub or the
        // profile while they go away. The hub follows, as its handlers point to this fixture.
        scene.Clear();
        engine::EventHub::Instance().Clear();
        Korvane::Data::PlayerData::ResetInstance();
        Korvane::Data::PlayerData::SetSaveFolder("");
        std::filesystem::remove_all(saveDir);
    }

    FakeAI& AddAi(int playerId) {
        auto ai = std::make_unique<FakeAI>();
        ai->playerId = playerId;
        // Taken before the move. Moving the unique_ptr leaves the object where it is, so the
        // reference stays good when the list grows, for as long as the gameplay manager keeps the
        // opponent.
        FakeAI& ref = *ai;
        gameplay->MutableAis().push_back(std::move(ai));
        return ref;
    }

    // A building of the real template, initialised like a level start does.
    EnvironmentBase* MakeBuilding(EnvironmentType type, int owner, int capacity, int id = 0) {
        engine::GameObject* root = scene.Instantiate(EnvironmentTemplates::Make(type));
        auto* building = root->GetComponent<EnvironmentBase>();
        building->Initialize(id, owner, capacity, &skin);
        // Drops the events of Initialize, but also everything logged before. Make all buildings of
        // a test first and act afterwards. With several buildings pass different ids, since the
        // log tells them apart by id alone.
        events.clear();
        return building;
    }

    // Name of the material the variant's owner-coloured renderers wear.
    static std::string MaterialOf(const EnvironmentBase& b, std::size_t variant) {
        // `variant` counts from 0, so 1 means visual level 2, and at() throws beyond the last
        // variant. Only the first renderer is read; an empty name means there is no renderer or it
        // has no material.
        const auto& meshes = b.LevelsInformation().at(variant)->MeshesForPlayerMaterialChange;
        return meshes.empty() || !meshes.front()->sharedMaterial() ? "" : meshes.front()->sharedMaterial()->name;
    }

    std::filesystem::path saveDir;
    engine::Scene scene{7};
    Korvane::Data::PlayerData* profile = nullptr;
    // Borrowed pointers: the managers belong to the "Managers" object and are gone once TearDown
    // clears the scene.
    Korvane::Managers::GameplayManager* gameplay = nullptr;
    Korvane::Managers::PlayersManager* players = nullptr;
    Korvane::Managers::TowerUpgradesManager* upgrades = nullptr;
    Korvane::InGame::SkinInformation skin;
    std::vector<std::string> events;
};

}  // namespace environment_test
