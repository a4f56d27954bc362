// siegeroads demo --shots DIR, second part: the panels around the battles as the player sees
// them — the main menu's level strip and coin counter over the menu scenery of two biomes,
// the strength bar over a running battle, and a payout with the coins in flight.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Commands.h"
#include "app/LaunchOptions.h"
#include "app/ShotKit.h"
#include "engine/core/JsonView.h"
#include "engine/core/Scene.h"
#include "engine/events/EventHub.h"
#include "engine/render/Input.h"
#include "engine/sdl/App.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/SpriteTable.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/LevelBuilder.h"
#include "game/battle/LevelFile.h"
#include "game/battle/Map.h"
#include "game/common/InGameEvents.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSession.h"
#include "game/flow/MainMenuScenery.h"
#include "game/flow/MapSkinManager.h"
#include "game/interface/CoinsParticleSystem.h"
#include "game/interface/CoinsUI.h"
#include "game/interface/UiKit.h"
#include "game/progress/PlayerData.h"
#include "game/screens/LevelProgressionUI.h"
#include "game/screens/MapProgressionUI.h"
#include "game/sim/MatchSimulator.h"

namespace app {
namespace {

using namespace Korvane;
using InGame::UI::UiKit;

// The scene owns everything the raw pointers refer to, so they die with it and must be refilled
// after a rebuild. Open sets the four interface pointers; map stays null until the battle shot
// builds a level.
struct PanelScene {
    std::unique_ptr<engine::Scene> scene;
    InGame::UI::CoinsUI* coins = nullptr;
    InGame::UI::LevelProgressionUI* levels = nullptr;
    InGame::UI::MapProgressionUI* bar = nullptr;
    InGame::UI::CoinsParticleSystem* payout = nullptr;
    InGame::Map* map = nullptr;
};

// Replaces whatever scene is showing with a fresh menu scene and its interface, then hands it to
// the app. A DataError from the match data or the scenery file ends in false with its text in
// error, and by then the app has no scene attached.
bool Open(PanelScene& s, engine::sdl::App& app, const std::string& data, const LaunchOptions& opt, std::string& error) {
    // The app must let go of the scene and the overlay first: the overlay callback holds a raw
    // pointer to the old scene's UiSystem, which the reset of s below destroys.
    app.SetScene(nullptr);
    app.onOverlay = nullptr;
    s = PanelScene{};
    Managers::GameSession::ResetWorld(opt.seed);
    engine::Input::Instance().Reset();
    try {
        Managers::GameSession::LoadMatchData(data);
        s.scene = std::make_unique<engine::Scene>(opt.seed);
        // The managers come before the scenery, because Build receives a dereferenced
        // MapSkinManager::Instance() and that instance has to exist by then.
        Managers::GameSession::CreateManagers(*s.scene);
        Managers::CameraManager::CreateInScene(*s.scene);
        InGame::MainMenuScenery::Build(*s.scene, *Managers::MapSkinManager::Instance(),
                                       InGame::MainMenuScenery::LoadFile(data + "/settings/main_menu_scenery.json"));
    } catch (const engine::DataError& e) {
        error = e.what();
        return false;
    }
    auto& texts = engine::Services::Localization();
    texts.LoadFolder(data + "/localization");
    // Any language code other than "ru" falls back to English.
    texts.SetCurrentLanguage(opt.lang == "ru" ? "Russian" : "English");

    UiKit::RegisterIcons();
    // Until the game's icon set is in, a plain coin stands in for it.
    if (!engine::SpriteTable::Instance().Contains("HC_CoinIconShiny"))
        engine::SpriteTable::Instance().Register(
            "HC_CoinIconShiny", engine::Sprite::Coin({1.0f, 0.80f, 0.20f, 1}, {0.80f, 0.50f, 0.08f, 1}));
    engine::Canvas* canvas = UiKit::CreateCanvas(*s.scene, "Interface", 0);
    engine::RectTransform* root = canvas->rectTransform();
    s.levels = InGame::UI::LevelProgressionUI::Create(root);
    s.bar = InGame::UI::MapProgressionUI::Create(root);
    s.coins = InGame::UI::CoinsUI::Create(root);
    s.payout = InGame::UI::CoinsParticleSystem::Create(root);
    // The flying coins need a target, so the payout is wired up after the coin counter whose icon
    // they head for.
    s.payout->SetEndPoint(s.coins->CoinIcon());

    engine::UiSystem* ui = &s.scene->System<engine::UiSystem>();
    // The lambda keeps the bare pointer, so the callback must be cleared before this scene is
    // destroyed, as Open and the end of RunPanelShots do.
    app.onOverlay = [ui](engine::DrawList& list, engine::Vec2 size) { ui->Draw(list, size); };
    app.SetScene(s.scene.get());
    return true;
}

// The main menu of a profile at `level` (1-based) in the biome `skinId`.
bool MainMenu(PanelScene& s, engine::sdl::App& app, const std::string& data, const LaunchOptions& opt, int level,
              int skinId, int money, std::string& error) {
    // The profile is filled and saved before Open, so the managers created there start with this
    // level, money and skin already in place.
    Data::PlayerData& profile = Data::PlayerData::Instance();
    profile.LevelNumber = level;
    profile.Money = money;
    profile.CurrentMapSkinId = skinId;
    profile.Save();
    if (!Open(s, app, data, opt, error)) return false;
    Managers::CameraManager::Instance()->GoToMainMenuCamera();
    Managers::MapSkinManager::Instance()->ShowMainMenuObjects(skinId);
    s.levels->ShowUI();
    shots::Advance(app, 0.1f);
    // Sent after ShowUI and a tenth of a second of frames, so the strip is already up when the
    // event goes out.
    Managers::GameManager::Instance()->SendLevelChangedEvent();
    return true;
}

}  // namespace

// Takes the shots in sequence and stops at the first failure with exit code 1; 0 means that the
// five images were saved.
int RunPanelShots(const LaunchOptions& opt) {
    const std::string data = opt.dataDir.empty() ? Sim::MatchSimulator::DefaultDataDir() : opt.dataDir;
    // Comes ahead of MainMenu, whose Save() writes the demo's level and money to the profile.
    const std::string profileDir = shots::UseThrowawayProfile("siegeroads-panels");
    auto window = shots::OpenOffscreen(opt);
    if (!window) return 1;
    engine::sdl::App& app = *window;
    PanelScene s;
    std::string error;
    auto fail = [&] {
        std::fprintf(stderr, "siegeroads demo: %s\n", error.c_str());
        return 1;
    };

    // 1. The main menu: level 13 of the meadow, 1250 coins.
    if (!MainMenu(s, app, data, opt, 13, 1, 1250, error)) return fail();
    shots::Advance(app, 0.6f);
    if (!shots::Save(app, opt.shotsDir, "12_menu_meadow.png")) return 1;

    // 2. The desert, on the fifth level of a group (the boss point current).
    if (!MainMenu(s, app, data, opt, 15, 2, 80, error)) return fail();
    shots::Advance(app, 0.6f);
    if (!shots::Save(app, opt.shotsDir, "13_menu_desert.png")) return 1;

    // 3. A payout of 100 coins from the middle of the screen, the coins in flight.
    s.payout->SetStartCanvasPoint({540, 1170});
    s.payout->StartParticles(100);
    shots::Advance(app, 0.7f);
    if (!shots::Save(app, opt.shotsDir, "14_payout_in_flight.png")) return 1;
    shots::Advance(app, 0.9f);
    if (!shots::Save(app, opt.shotsDir, "15_payout_counting.png")) return 1;

    // 4. The strength bar over a battle: the showcase level with both sides sending.
    if (!Open(s, app, data, opt, error)) return fail();
    // Open builds the menu scenery whatever the shot, so it has to be hidden before a battle takes
    // its place.
    Managers::MapSkinManager::Instance()->DisableAllMenuObjects();
    try {
        const auto level = InGame::LevelFile::Load(data + "/showcase/showcase.json");
        s.map = InGame::LevelBuilder::Build(*s.scene, level);
    } catch (const engine::DataError& e) {
        error = e.what();
        return fail();
    }
    // The map must be running before orders are issued, and the bar is shown once there is a
    // battle to measure.
    Managers::GameplayManager::Instance()->StartMap(s.map, {}, 1, false, false);
    s.bar->ShowUI();
    shots::Advance(app, 1.0f);
    // Looks up who holds the source building at the moment of the call, so the order is issued in
    // that owner's name. Both arguments are positions in Environments().
    auto send = [&](int from, int to) {
        const int owner = s.map->Environments()[static_cast<std::size_t>(from)].EnvironmentBase->PlayerId();
        Managers::GameplayManager::Instance()->Issue(InGame::Order::Send(owner, {from}, to),
                                                     InGame::OrderStep::BeforeFrame);
    };
    send(0, 3);
    send(1, 4);
    shots::Advance(app, 2.0f);
    if (!shots::Save(app, opt.shotsDir, "16_match_bar.png")) return 1;

    // Same order as in Open: detach the app, drop the overlay, then destroy the scene they point
    // into.
    app.SetScene(nullptr);
    app.onOverlay = nullptr;
    s = PanelScene{};
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing, so the run still returns 0
    // once the images are written.
    if (!profileDir.empty()) std::filesystem::remove_all(profileDir, ec);
    return 0;
}

}  // namespace app
