#include "game/flow/GameSession.h"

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
#include "game/flow/MapSkinsDatabase.h"
#include "game/interface/UIManager.h"
#include "game/opponents/SimpleAiSettings.h"
#include "game/progress/HelmetSkinsCatalogue.h"
#include "game/towers/GoldMineSettings.h"
#include "game/progress/TowerUpgradesManager.h"
#include "game/progress/TowerUpgradesSettings.h"

namespace Korvane::Managers {

void GameSession::ResetWorld(std::uint64_t seed) {
    engine::Assets::Clear();
    engine::EventHub::Instance().Clear();
    InGame::InGameEvents::DeclareAll();
    engine::Random::Shared().Seed(seed);
}

void GameSession::LoadMatchData(const std::string& dataDir, const std::string& gameplayFile) {
    const std::string settings = dataDir + "/settings";
    Data::GameplaySettings::LoadAsset(gameplayFile.empty() ? settings + "/gameplay.json" : gameplayFile);
    auto players = Data::PlayersInformation::LoadAsset(settings + "/players.json");
    Data::HelmetSkinsCatalogue::LoadInto(*players, settings + "/helmet_skins.json");
    Data::TowerUpgradesSettings::LoadAsset(settings + "/tower_upgrades.json");
    Data::MapSkinsDatabase::LoadAsset(settings + "/map_skins.json");
    Data::GoldMineSettings::LoadAsset(settings + "/gold_mine.json");
    Data::SimpleAiSettings::SetSettingsFolder(settings + "/ai");
}

engine::GameObject* GameSession::CreateManagers(engine::Scene& scene) {
    scene.MakeCurrent();
    engine::GameObject* managers = scene.CreateObject("Managers");
    managers->AddComponent<GameManager>();
    managers->AddComponent<LayersManager>();
    managers->AddComponent<PlayersManager>();
    managers->AddComponent<TowerUpgradesManager>();
    managers->AddComponent<MapSkinManager>();
    managers->AddComponent<InGame::UIManager>();
    managers->AddComponent<GameplayManager>();
    return managers;
}

void GameSession::LoadCatalogues(const std::string& dataDir) {
    GameManager::Instance()->LoadLevelCatalogues(dataDir + "/levels");
}

}  // namespace Korvane::Managers
