// The game in the window, and the demo: the catalogue's levels one after another, played by
// the opponent logic on both sides.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/SceneSetup.h"
#include "engine/core/JsonView.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Input.h"
#include "engine/sdl/App.h"
#include "engine/services/Services.h"
#include "game/device/LanguageHandler.h"
#include "engine/ui/UiSystem.h"
#include "game/common/Singleton.h"
#include "game/flow/BackKeyHandler.h"
#include "game/flow/Bootstrapper.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameSession.h"
#include "game/flow/QuickPlay.h"
#include "game/progress/PlayerData.h"
#include "game/sim/MatchSimulator.h"

namespace app {
namespace {

using Korvane::Managers::GameSession;
using Korvane::Managers::QuickPlay;

// Fills a scene and hooks it to the app in one of two forms: a battle run by QuickPlay for the
// demo, or the whole game made by GameSession::CreateGame. Both reset the world and the player
// data and choose the save folder before anything is loaded or created. Data that cannot be loaded
// is reported and the app told to quit, with the callbacks left unset. Callbacks that reach
// QuickPlay or the Bootstrapper hold an engine::Ref and test it on each call.
void BuildBattle(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options) {
    const std::string data = options.dataDir.empty() ? Korvane::Sim::MatchSimulator::DefaultDataDir() : options.dataDir;
    GameSession::ResetWorld(options.seed);
    Korvane::Data::PlayerData::ResetInstance();
    if (options.demo) {
        // The demo plays on a profile of its own, never the player's.
        static std::string demoFolder;
        // The folder is static, so every demo scene of one process shares a profile. mkdtemp
        // writes the real name over the X's, which is why the pattern is a local array and not a
        // string literal.
        if (demoFolder.empty()) {
            char pattern[] = "/tmp/siegeroads-demo-XXXXXX";
            if (char* dir = mkdtemp(pattern)) demoFolder = dir;
        }
        Korvane::Data::PlayerData::SetSaveFolder(demoFolder);
    } else {
        Korvane::Data::PlayerData::SetSaveFolder(options.saveDir);
    }
    try {
        GameSession::LoadMatchData(data);
        GameSession::CreateManagers(scene);
        GameSession::LoadCatalogues(data);
    } catch (const engine::DataError& e) {
        std::fprintf(stderr, "siegeroads: %s\n", e.what());
        app.Quit();
        return;
    }
    auto& texts = engine::Services::Localization();
    texts.LoadFolder(data + "/localization");
    // Any value but "ru", an empty one included, gives English.
    texts.SetCurrentLanguage(Korvane::Localization::LanguageHandler::GetLanguageString(
        options.lang == "ru" ? Korvane::Localization::SupportedLanguage::Russian
                             : Korvane::Localization::SupportedLanguage::English));

    Korvane::Managers::CameraManager::CreateInScene(scene);
    auto* quickPlay = scene.CreateObject("QuickPlay")->AddComponent<QuickPlay>();
    quickPlay->Autoplay = options.demo;
    engine::Ref<QuickPlay> flow = quickPlay;
    app.onOverlay = [flow](engine::DrawList& list, engine::Vec2 size) {
        if (QuickPlay* q = flow.get()) q->DrawOverlay(list, size);
    };
    // This form has no BackKeyHandler wired up, so the app itself watches the back key and closes.
    app.onFrame = [&app](float) {
        if (engine::Input::Instance().backPressed()) app.Quit();
    };
}

}  // namespace

// The game as a player gets it: start-up, consent, menu, levels and their screens.
void BuildGame(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options) {
    const std::string data = options.dataDir.empty() ? Korvane::Sim::MatchSimulator::DefaultDataDir() : options.dataDir;
    GameSession::ResetWorld(options.seed);
    // The flag is static and onQuit below sets it, so it has to be cleared before another game is
    // built in the same process.
    Plumwick::Base::Singleton<>::Quitting = false;
    Korvane::Data::PlayerData::ResetInstance();
    Korvane::Data::PlayerData::SetSaveFolder(options.saveDir);
    const std::string language = Korvane::Localization::LanguageHandler::GetLanguageString(
        options.lang == "ru" ? Korvane::Localization::SupportedLanguage::Russian
                             : Korvane::Localization::SupportedLanguage::English);
    // Declared outside the try block because the callbacks below are wired to its parts.
    GameSession::Game game;
    try {
        game = GameSession::CreateGame(scene, data, language);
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
    // An empty function rather than an unset one: a caller that puts in its own back-key handler
    // when onFrame is unset, the way RunDemo does, then leaves the key to the game.
    app.onFrame = [](float) {};  // the back key is the game's (BackKeyHandler)
}

void BuildPlayScene(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options) {
    BuildGame(scene, app, options);
}

void BuildDemoScene(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options) {
    // Works on a copy because the caller's options are const. The flag has to be on whatever the
    // caller set, since it picks both the throwaway profile and Autoplay.
    SceneOptions demo = options;
    demo.demo = true;
    BuildBattle(scene, app, demo);
}

}  // namespace app
