/*
 * Builds a playable world step by step: shared state is reset, design data is read into global
 * assets, managers are put on a scene, and the interface and start-up are connected to them. The
 * order carries the dependencies, since later steps fetch earlier ones through static instances
 * without checking for null. ResetWorld is not called by CreateGame, so a front end that wants a
 * clean world calls it first. CreateGame keeps the start-up object inactive until its callbacks
 * and settings are in place, then activates it as the last step.
 */
#include "game/flow/GameSession.h"

#include "engine/core/Assets.h"
#include "engine/core/JsonView.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/GameplaySettings.h"
#include "game/battle/PlayersInformation.h"
#include "game/battle/PlayersManager.h"
#include "game/common/InGameEvents.h"
#include "game/common/LayersManager.h"
#include "game/flow/BackKeyHandler.h"
#include "game/flow/Bootstrapper.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/MainMenuScenery.h"
#include "game/battle/BattleEffects.h"
#include "game/flow/StartupSettings.h"
#include "game/interface/RateController.h"
#include "game/ads_analytics/AppLovinManager.h"
#include "game/ads_analytics/DesktopAdsServices.h"
#include "game/ads_analytics/HouseAdView.h"
#include "game/battle/LevelFile.h"
#include "engine/services/Services.h"
#include "game/interface/GameInterface.h"
#include "game/interface/GdprView.h"
#include "game/interface/SettingsPanel.h"
#include "game/interface/UiKit.h"
#include "game/flow/MapSkinManager.h"
#include "game/flow/MapSkinsDatabase.h"
#include "game/interface/UIManager.h"
#include "game/opponents/SimpleAiSettings.h"
#include "game/opponents/TutorialAISettings.h"
#include "game/progress/HelmetSkinsCatalogue.h"
#include "game/towers/GoldMineSettings.h"
#include "game/progress/TowerUpgradesManager.h"
#include "game/progress/TowerUpgradesSettings.h"
#include "game/replay/MatchRecorder.h"
#include "game/tutorial/TutorialManager.h"
#include "game/progress/PlayerData.h"
#include "engine/core/Log.h"

namespace Korvane::Managers {

// Has to run before any data is loaded, because it empties the asset store. The hub is cleared
// before the events are declared, so the new declarations stay. The same seed gives the shared
// random source the same sequence of draws.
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
    // The helmet skins are added to the players asset loaded just above, so that file has to be
    // read first.
    Data::HelmetSkinsCatalogue::LoadInto(*players, settings + "/helmet_skins.json");
    Data::TowerUpgradesSettings::LoadAsset(settings + "/tower_upgrades.json");
    Data::MapSkinsDatabase::LoadAsset(settings + "/map_skins.json");
    Data::GoldMineSettings::LoadAsset(settings + "/gold_mine.json");
    Data::SimpleAiSettings::SetSettingsFolder(settings + "/ai");
    Data::TutorialAISettings::LoadAsset(settings + "/tutorial_ai.json");
}

engine::GameObject* GameSession::CreateManagers(engine::Scene& scene) {
    // Made current before the components are added, so that one looking up the current scene as it
    // is created finds this one.
    scene.MakeCurrent();
    engine::GameObject* managers = scene.CreateObject("Managers");
    managers->AddComponent<GameManager>();
    managers->AddComponent<LayersManager>();
    managers->AddComponent<PlayersManager>();
    managers->AddComponent<TowerUpgradesManager>();
    managers->AddComponent<MapSkinManager>();
    managers->AddComponent<InGame::UIManager>();
    managers->AddComponent<GameplayManager>();
    managers->AddComponent<Plumwick::AppLovin::AppLovinManager>();
    return managers;
}

void GameSession::LoadCatalogues(const std::string& dataDir) {
    // The game manager is used without a null check, so CreateManagers must have run.
    GameManager::Instance()->LoadLevelCatalogues(dataDir + "/levels");
}

GameSession::Game GameSession::CreateGame(engine::Scene& scene, const std::string& dataDir, const std::string& language,
                                          std::uint64_t seed) {
    // Loaded before the managers exist, so they find the settings ready whenever they first ask
    // for them.
    LoadMatchData(dataDir);
    // Install returns its problem as a value. Turning it into a DataError gives callers one kind
    // of exception to catch for the whole set-up.
    if (auto problem = Plumwick::AppLovin::DesktopAdsServices::Install(dataDir, seed))
        throw engine::DataError(*problem);
    const auto startup = Data::StartupSettings::LoadFile(dataDir + "/settings/startup.json");
    InGame::UI::UiKit::LoadTheme(dataDir + "/ui/theme.json");
    InGame::UI::UiKit::RegisterIcons();
    auto& texts = engine::Services::Localization();
    texts.LoadFolder(dataDir + "/localization");
    texts.SetCurrentLanguage(language);

    CreateManagers(scene);
    // Every decided match is kept as a replay in the save folder's replays/, the newest few.
    scene.System<Replays::MatchRecorder>().RecordGameFlow(dataDir, seed, [](const Replays::ReplayFile& replay) {
        // With storage in memory only, nothing may be written to disk, so the replay is dropped.
        if (Data::PlayerData::GetStorageMode() == Data::PlayerData::StorageMode::MemoryOnly) return;
        std::string error;
        // A replay that cannot be written costs only a warning in the log; the flow of the game
        // goes on.
        if (!Replays::MatchRecorder::KeepInFolder(replay, Data::PlayerData::SaveFolder() + "/replays",
                                                  Replays::MatchRecorder::KeptInSaveFolder, &error))
            engine::Log::Warning(error);
    });
    InGame::BattleEffects::Install();
    TutorialManager::Install(scene);
    LoadCatalogues(dataDir);
    // Read now and not when the tutorial begins, so a broken file stops the set-up with an error.
    // GameManager::StartTutorial plays this template.
    GameManager::Instance()->SetTutorialLevelTemplate(
        std::make_shared<const InGame::LevelFile>(InGame::LevelFile::Load(dataDir + "/levels/tutorial.json")));
    CameraManager::CreateInScene(scene);
    InGame::MainMenuScenery::Build(scene, *MapSkinManager::Instance(),
                                   InGame::MainMenuScenery::LoadFile(dataDir + "/settings/main_menu_scenery.json"));
    InGame::GameInterface ui = InGame::GameInterface::Build(scene);
    InGame::UI::HouseAdView::Create(scene);

    Game game;
    engine::GameObject* flow = scene.CreateObject("GameFlow");
    game.Back = flow->AddComponent<BackKeyHandler>();
    // Start-up wakes last, when everything it hands over to exists.
    engine::GameObject* start = scene.CreateObject("Bootstrapper");
    // An inactive object does not wake its components, so the Bootstrapper gets its view,
    // addresses and timeout below before it runs.
    start->SetActive(false);
    game.Start = start->AddComponent<Bootstrapper>();
    game.Start->GdprView = ui.Consent;
    game.Start->PrivacyPolicyUrl = startup.PrivacyPolicyUrl;
    ui.Settings->PrivacyPolicyUrl = startup.PrivacyPolicyUrl;
    // Only a RateController has a store address to set. If the interface holds another kind of
    // controller or none, the cast gives null and this step is skipped.
    if (auto* rate = dynamic_cast<InGame::UI::RateController*>(InGame::UIManager::Instance()->RateController.get()))
        rate->StoreUrl = startup.StoreUrl;
    game.Start->AdsAnswerTimeout = startup.AdsAnswerTimeoutSeconds;
    Bootstrapper* boot = game.Start;
    // The consent view keeps these callbacks and may outlive the Bootstrapper. The life token is
    // checked before the raw pointer is used, so a late press does nothing instead of reaching a
    // destroyed object.
    ui.Consent->OnAccept = [boot, life = boot->LifeToken()] {
        if (life.alive()) boot->PrivacyAndTermsAccepted(true);
    };
    ui.Consent->OnPrivacy = [boot, life = boot->LifeToken()] {
        if (life.alive()) boot->ShowPrivacy();
    };
    ui.Consent->OnTerms = [boot, life = boot->LifeToken()] {
        if (life.alive()) boot->ShowTerms();
    };
    start->SetActive(true);
    return game;
}

}  // namespace Korvane::Managers
