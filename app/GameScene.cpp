// The game in the window (and off screen for the script driver), and the demo: the same
// game, played on a profile of its own by the autoplayer with the demo pilot on the menus.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/SceneSetup.h"
#include "engine/core/JsonView.h"
#include "engine/core/Scene.h"
#include "engine/sdl/App.h"
#include "engine/ui/UiSystem.h"
#include "game/common/Singleton.h"
#include "game/device/LanguageHandler.h"
#include "game/flow/Autoplayer.h"
#include "game/flow/BackKeyHandler.h"
#include "game/flow/Bootstrapper.h"
#include "game/flow/DemoPilot.h"
#include "game/flow/GameSession.h"
#include "game/progress/PlayerData.h"
#include "game/sim/MatchSimulator.h"
#include "game/test_scenes/MarketingPilot.h"

namespace app {
namespace {

using Korvane::Managers::GameSession;

// The demo never plays on the player's profile.
std::string DemoSaveFolder() {
    static std::string folder;
    if (folder.empty()) {
        char pattern[] = "/tmp/siegeroads-demo-XXXXXX";
        if (char* dir = mkdtemp(pattern)) folder = dir;
    }
    return folder;
}

}  // namespace

// The game as a player gets it: start-up, consent, menu, levels and their screens.
void BuildGame(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options) {
    const std::string data = options.dataDir.empty() ? Korvane::Sim::MatchSimulator::DefaultDataDir() : options.dataDir;
    GameSession::ResetWorld(options.seed);
    Plumwick::Base::Singleton<>::Quitting = false;
    Korvane::Data::PlayerData::ResetInstance();
    Korvane::Data::PlayerData::SetSaveFolder(options.demo ? DemoSaveFolder() : options.saveDir);
    const std::string language = Korvane::Localization::LanguageHandler::GetLanguageString(
        options.lang == "ru" ? Korvane::Localization::SupportedLanguage::Russian
                             : Korvane::Localization::SupportedLanguage::English);
    GameSession::Game game;
    try {
        game = GameSession::CreateGame(scene, data, language, options.seed);
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "siegeroads: %s\n", e.what());
        app.Quit();
        return;
    }
    engine::UiSystem* ui = &scene.System<engine::UiSystem>();
    app.onOverlay = [ui](engine::DrawList& list, engine::Vec2 size) { ui->Draw(list, size); };
    engine::Ref<Korvane::Managers::Bootstrapper> start = game.Start;
    app.onFocusChanged = [start](bool focused) {
        if (auto* b = start.get()) b->OnApplicationFocus(focused);
    };
    app.onPause = [start](bool paused) {
        if (auto* b = start.get()) b->OnApplicationPause(paused);
    };
    app.onQuit = [] { Plumwick::Base::Singleton<>::Quitting = true; };
    game.Back->Quit = [&app] { app.Quit(); };
    app.onFrame = [](float) {};  // the back key is the game's (BackKeyHandler)

    if (options.demo) {
        Korvane::Managers::Autoplayer::In(scene)->SetEnabled(true);
        auto* pilot = scene.CreateObject("DemoPilot")->AddComponent<Korvane::Managers::DemoPilot>();
        pilot->ScreenSize = app.screenSize();
        if (options.marketing) {
            // Only the consent dialog is the pilot's; the level starts from the menu and
            // never ends, the tutorial is skipped on the demo's own profile.
            pilot->Buttons = {"AcceptButton"};
            Korvane::Data::PlayerData::Instance().TutorialCompleted = true;
            scene.CreateObject("MarketingPilot")->AddComponent<Korvane::CPITests::MarketingPilot>();
        }
    }
}

void BuildPlayScene(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options) {
    BuildGame(scene, app, options);
}

void BuildDemoScene(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options) {
    SceneOptions demo = options;
    demo.demo = true;
    BuildGame(scene, app, demo);
}

}  // namespace app
