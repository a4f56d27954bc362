/*
 * Switches the running game from the main menu to the demonstration battle in one call. The level
 * file is read first, then the menu is put away, the arrow and soldier templates are replaced, and
 * the map is built and started. The captive, her close-up camera and the orchestrator are added to
 * the finished map. The start event goes out last, and the caller gets the orchestrator to follow
 * the script's phases.
 */
#include "game/test_scenes/MarketingLevel.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/VirtualCamera.h"
#include "engine/events/EventHub.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/LevelBuilder.h"
#include "game/battle/LevelFile.h"
#include "game/battle/Map.h"
#include "game/common/InGameEvents.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/interface/UIManager.h"
#include "game/battle/SoldierTemplates.h"
#include "game/test_scenes/GhostUnit.h"
#include "game/test_scenes/MeshArrowLineRenderer.h"
#include "game/test_scenes/Princess.h"
#include "game/test_scenes/PrincessTestOrchestrator.h"

namespace Korvane::CPITests {

namespace {
// The captive's tower stands beside the opponent's castle, the close-up looks at her from the front.
constexpr engine::Vec3 kPrincessPosition{2.9f, 0.0f, 5.6f};
}  // namespace

std::string MarketingLevel::DefaultFile() { return std::string(SIEGE_DATA_DIR) + "/showcase/princess.json"; }

PrincessTestOrchestrator* MarketingLevel::Start(engine::Scene& scene, const std::string& file) {
    Managers::GameManager* game = Managers::GameManager::Instance();
    Managers::GameplayManager* gameplay = Managers::GameplayManager::Instance();
    // Without both managers, or with the menu already left, the call returns null and changes
    // nothing, so a second call during the battle does not build a second map.
    if (!game || !gameplay || !game->InMainMenu()) return nullptr;
    std::shared_ptr<const InGame::LevelFile> level;
    try {
        // Loading comes before any change to the game, so a bad file leaves the menu as it was and
        // the caller only has to handle null.
        level = std::make_shared<const InGame::LevelFile>(InGame::LevelFile::Load(file));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Cant load the demonstration level: ") + e.what());
        return nullptr;
    }
    game->SetInMainMenu(false);
    if (InGame::UIManager* ui = InGame::UIManager::Instance()) {
        ui->HideMainMenuUI();
        ui->HideLevelProgressionUI();
        ui->HideTowerUpgradeUI();
        ui->HideSettingsButtonUI();
        ui->HideHelmetShopOpenButton(true);
    }
    game->HideMainMenuVisuals();
    game->SetCurrentLevel(Data::MapsList::EntryFor(file, level));

    // The footage shows the straight drag arrow and soldiers that hop along the roads.
    gameplay->Input().SetArrowTemplate(MeshArrowLineRenderer::MakeTemplate());
    // The default helmet look is kept; the callback decides which component drives each soldier,
    // and GhostUnit is the one that hops.
    gameplay->SetUnitTemplateOverride(InGame::SoldierTemplates::ForLook(
        Data::HelmetLook{}, "GhostSoldier",
        [](engine::GameObject& root) -> InGame::TestFollower* { return root.AddComponent<GhostUnit>(); }));
    // The map is built from the same loaded level that was registered as the current one above, so
    // the file is read only once.
    InGame::Map* map = InGame::LevelBuilder::Build(scene, *level);
    gameplay->StartMap(map, {}, 1, false, false);

    Princess::CreateInScene(scene, kPrincessPosition);
    engine::GameObject* rig = scene.CreateObject("PrincessCamera");
    // Low and close, a little from the side, so the tower and the castle behind it fill the frame.
    const engine::Quat rotation = engine::Quat::Euler(22.0f, -12.0f, 0.0f);
    // The aim point is (2.9, 2.8, 5.6), just above the tower's top at 2.65, where the captive
    // stands.
    const engine::Vec3 target = kPrincessPosition + engine::Vec3{0.0f, 2.8f, 0.0f};
    // The camera is set nine units back from the aim point along its own view direction, so she
    // stays in the middle of the picture if the angles or the distance change.
    rig->transform().SetPositionAndRotation(target - rotation * engine::Vec3::Forward() * 9.0f, rotation);
    auto* close = rig->AddComponent<engine::VirtualCamera>();
    close->Lens.OrthographicSize = 3.2f;
    close->Lens.FieldOfView = 40.0f;

    auto* orchestrator = scene.CreateObject("PrincessTestOrchestrator")->AddComponent<PrincessTestOrchestrator>();
    // The orchestrator gets its map and camera before the start event below is published.
    orchestrator->SetMap(map);
    orchestrator->SetPrincessStartCamera(close);
    if (Managers::CameraManager* cameras = Managers::CameraManager::Instance())
        cameras->ChangeCamera(cameras->BattleCamera());
    // Published once the map, the captive and the orchestrator all exist, so a listener can
    // already find them.
    engine::EventHub::Instance().Publish(InGame::InGameEvents::OnMapStarted);
    return orchestrator;
}

}  // namespace Korvane::CPITests
