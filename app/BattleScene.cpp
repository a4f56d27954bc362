// The real battle in the window and in the demo: the catalogue's levels one after another.
// (Replaces the placeholder battlefield of PlaceholderBattle.cpp.)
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
#include "game/flow/CameraManager.h"
#include "game/flow/GameSession.h"
#include "game/flow/QuickPlay.h"
#include "game/progress/PlayerData.h"
#include "game/sim/MatchSimulator.h"

namespace app {
namespace {

using Korvane::Managers::GameSession;
using Korvane::Managers::QuickPlay;

void BuildBattle(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options) {
    const std::string data = options.dataDir.empty() ? Korvane::Sim::MatchSimulator::DefaultDataDir() : options.dataDir;
    GameSession::ResetWorld(options.seed);
    Korvane::Data::PlayerData::ResetInstance();
    if (options.demo) {
        // The demo plays on a profile of its own, never the player's.
        static std::string demoFolder;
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
    app.onFrame = [&app](float) {
        if (engine::Input::Instance().backPressed()) app.Quit();
    };
}

}  // namespace

void BuildPlayScene(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options) {
    BuildBattle(scene, app, options);
}

void BuildDemoScene(engine::Scene& scene, engine::sdl::App& app, const SceneOptions& options) {
    SceneOptions demo = options;
    demo.demo = true;
    BuildBattle(scene, app, demo);
}

}  // namespace app
