#pragma once
// The scene both battle benchmarks start from: a fresh profile in a temporary folder, the
// shipped owner and upgrade data, a seeded random source, the managers a match needs and
// soldiers released four abreast in quick lines, so crowds build up fast.
#include <stdlib.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/GameplaySettings.h"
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

namespace bench {

// A level of parallel lanes, one road each, with a player castle at one end and an opponent
// castle at the other, both deep enough never to run dry: lane i runs along x = firstX + i * gap
// from z = -halfLength to +halfLength.
inline nlohmann::json LanesLevel(int lanes, double firstX, double gap, double halfLength) {
    nlohmann::json nodes = nlohmann::json::array(), roads = nlohmann::json::array(), envs = nlohmann::json::array();
    for (int lane = 0; lane < lanes; ++lane) {
        const double x = firstX + gap * lane;
        nodes.push_back({{"position", {x, -halfLength}}, {"connections", {2 * lane + 1}}});
        nodes.push_back({{"position", {x, halfLength}}, {"connections", {2 * lane}}});
        roads.push_back({{"node1", 2 * lane}, {"node2", 2 * lane + 1}});
        envs.push_back({{"type", "Castle"}, {"node", 2 * lane}, {"playerIdOnStart", 1}, {"capacityOnStart", 1000000}});
        envs.push_back(
            {{"type", "Castle"}, {"node", 2 * lane + 1}, {"playerIdOnStart", 2}, {"capacityOnStart", 1000000}});
    }
    return {{"format", 1},    {"levelNumber", 1}, {"mapName", "Lanes"},
            {"nodes", nodes}, {"roads", roads},   {"environments", envs}};
}

struct BattleScene {
    std::unique_ptr<engine::Scene> scene;
    Korvane::Managers::GameplayManager* gameplay = nullptr;
    std::string saveDir;
};

// `tempPattern` names the profile folder, ending in XXXXXX (mkdtemp).
inline BattleScene StartBattleScene(std::string tempPattern) {
    using namespace Korvane;
    BattleScene b;
    b.saveDir = mkdtemp(tempPattern.data());
    Data::PlayerData::ResetInstance();
    Data::PlayerData::SetSaveFolder(b.saveDir);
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
    b.scene = std::make_unique<engine::Scene>();
    b.scene->MakeCurrent();
    engine::GameObject* managers = b.scene->CreateObject("Managers");
    managers->AddComponent<Managers::GameManager>()->UpdateAI = false;
    managers->AddComponent<Managers::LayersManager>();
    managers->AddComponent<Managers::PlayersManager>();
    managers->AddComponent<Managers::TowerUpgradesManager>();
    managers->AddComponent<Managers::MapSkinManager>();
    managers->AddComponent<InGame::UIManager>();
    b.gameplay = managers->AddComponent<Managers::GameplayManager>();
    b.gameplay->SetGameplaySettings(settings);
    return b;
}

}  // namespace bench
