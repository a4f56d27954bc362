// siegeroads demo --shots DIR: the screenshots we look at before calling a screen done,
// made the same way every time from the showcase level: every building kind at the start,
// a crowded battle with the towers firing, a drag over three buildings, a refused order
// and the freeze.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/AdsScreenshots.h"
#include "app/Commands.h"
#include "app/ContactSheet.h"
#include "app/LaunchOptions.h"
#include "app/ShotKit.h"
#include "engine/core/JsonView.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/sdl/App.h"
#include "game/battle/EnvironmentBase.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/GameplaySettings.h"
#include "game/battle/LevelBuilder.h"
#include "game/battle/LevelFile.h"
#include "game/battle/Map.h"
#include "game/common/PlayerIds.h"
#include "game/flow/CameraManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameSession.h"
#include "game/opponents/SimpleAI.h"
#include "game/progress/PlayerData.h"
#include "game/sim/MatchSimulator.h"

namespace app {
namespace {

using namespace Korvane;
using shots::kFrame;

struct Showcase {
    std::unique_ptr<engine::Scene> scene;
    InGame::Map* map = nullptr;
    std::unique_ptr<InGame::SimpleAI> autoplayer;

    InGame::EnvironmentBase* B(int id) const {
        return map->Environments()[static_cast<std::size_t>(id)].EnvironmentBase.get();
    }
    // One building's send, given ahead of the frame as the simulator gives its script's.
    void Send(int from, int to) const {
        Managers::GameplayManager::Instance()->Issue(InGame::Order::Send(B(from)->PlayerId(), {from}, to),
                                                     InGame::OrderStep::BeforeFrame);
    }
    engine::Vec2 ScreenOf(int id) const {
        auto* cam = Managers::CameraManager::Instance()->MainCamera();
        engine::Vec3 p = cam->WorldToScreenPoint(B(id)->transform().position() + engine::Vec3{0, 0.9f, 0});
        return {p.x, p.y};
    }
};

bool Open(Showcase& s, engine::sdl::App& app, const std::string& data, std::uint64_t seed, std::string& error) {
    app.SetScene(nullptr);
    s.autoplayer.reset();
    s.scene.reset();
    Managers::GameSession::ResetWorld(seed);
    engine::Input::Instance().Reset();
    try {
        Managers::GameSession::LoadMatchData(data);
        s.scene = std::make_unique<engine::Scene>(seed);
        Managers::GameSession::CreateManagers(*s.scene);
        Managers::CameraManager::CreateInScene(*s.scene);
        const auto level = InGame::LevelFile::Load(data + "/showcase/showcase.json");
        s.map = InGame::LevelBuilder::Build(*s.scene, level);
    } catch (const engine::DataError& e) {
        error = e.what();
        return false;
    }
    Managers::GameplayManager::Instance()->StartMap(s.map, {}, 1, false, false);
    app.SetScene(s.scene.get());
    return true;
}

void Run(engine::sdl::App& app, Showcase& s, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
        if (s.autoplayer) {
            const auto own = s.map->GetEnvironmentsForPlayerId(InGame::HumanPlayerId);
            s.autoplayer->UpdateAI(*s.map, own, kFrame, static_cast<int>(own.size()));
        }
        app.Advance(kFrame);
    }
}

}  // namespace

int RunScreenshotTour(const LaunchOptions& opt) {
    std::error_code ec;
    std::filesystem::create_directories(opt.shotsDir, ec);
    if (ec || !std::filesystem::is_directory(opt.shotsDir)) {
        std::fprintf(stderr, "siegeroads demo: %s: cannot create the folder for the screenshots\n",
                     opt.shotsDir.c_str());
        return 1;
    }
    const std::string data = opt.dataDir.empty() ? Sim::MatchSimulator::DefaultDataDir() : opt.dataDir;
    const std::string profile = shots::UseThrowawayProfile("siegeroads-shots");
    auto window = shots::OpenOffscreen(opt);
    if (!window) return 1;
    engine::sdl::App& app = *window;
    Showcase s;
    std::string error;
    auto open = [&] {
        if (Open(s, app, data, opt.seed, error)) return true;
        std::fprintf(stderr, "siegeroads demo: %s\n", error.c_str());
        return false;
    };
    auto& input = engine::Input::Instance();
    auto game = [] { return Managers::GameManager::Instance(); };

    // 1. Every building kind at the start of the level.
    if (!open()) return 1;
    game()->UpdateAI = false;
    Run(app, s, 1.0f);
    if (!shots::Save(app, opt.shotsDir, "01_every_kind.png")) return 1;

    // 2. A crowded battle: both sides attack, the towers fire.
    if (!open()) return 1;
    s.autoplayer = std::make_unique<InGame::SimpleAI>(
        InGame::HumanPlayerId, Managers::GameplayManager::Instance()->DefaultAiSettings(), 1, 1, 1, 1, 1);
    s.autoplayer->PlayAsHuman([](const InGame::Order& order) {
        Managers::GameplayManager::Instance()->Issue(order, InGame::OrderStep::BeforeFrame);
    });
    // Full buildings on both sides pour into the three neutral ones in the middle, in wide lines.
    auto wide = std::make_shared<Data::GameplaySettings>(Managers::GameplayManager::Instance()->GameplaySettings());
    wide->UnitsCountInLine = 6;
    Managers::GameplayManager::Instance()->SetGameplaySettings(wide);
    const int pairs[][2] = {{0, 3}, {6, 3}, {1, 4}, {7, 4}, {2, 5}, {8, 5}};
    for (int round = 0; round < 3; ++round) {
        for (const auto& p : pairs) {
            s.B(p[0])->ChangeCapacity(160, false);
            s.Send(p[0], p[1]);
        }
        Run(app, s, 1.0f);
    }
    for (int i = 0; i < 6 * 30 && s.map->CurrentFollowers().size() < 320; ++i) Run(app, s, kFrame);
    std::printf("siegeroads demo: %zu soldiers on the map\n", s.map->CurrentFollowers().size());
    if (!shots::Save(app, opt.shotsDir, "02_battle.png")) return 1;

    // 3. A drag over the three own buildings, the finger held towards the centre.
    if (!open()) return 1;
    game()->UpdateAI = false;
    Run(app, s, 0.5f);
    input.PointerDown(s.ScreenOf(0));
    Run(app, s, 0.1f);
    input.PointerMove(s.ScreenOf(1));
    Run(app, s, 0.1f);
    input.PointerMove(s.ScreenOf(2));
    Run(app, s, 0.1f);
    input.PointerMove(s.ScreenOf(4) + engine::Vec2{0, 80});
    Run(app, s, 0.3f);
    if (!shots::Save(app, opt.shotsDir, "03_drag.png")) return 1;

    // 4. The release over the boss castle, which no open road reaches: refused arrows.
    input.PointerMove(s.ScreenOf(9));
    Run(app, s, 0.1f);
    input.PointerUp(s.ScreenOf(9));
    Run(app, s, 0.15f);
    if (!shots::Save(app, opt.shotsDir, "04_refused.png")) return 1;

    // 5. The freeze, with both sides on the roads.
    if (!open()) return 1;
    game()->UpdateAI = false;
    s.Send(0, 3);
    s.Send(2, 5);
    s.Send(6, 3);
    s.Send(8, 5);
    Run(app, s, 1.6f);
    Managers::GameplayManager::Instance()->Issue(InGame::Order::Freeze(), InGame::OrderStep::BeforeFrame);
    Run(app, s, 0.6f);
    if (!shots::Save(app, opt.shotsDir, "05_freeze.png")) return 1;
    if (!WriteContactSheet(opt.shotsDir, data)) return 1;

    app.SetScene(nullptr);
    s.scene.reset();
    if (!WriteAdsScreenshots(app, opt.shotsDir, data, opt.seed)) return 1;
    if (!profile.empty()) std::filesystem::remove_all(profile, ec);
    return 0;
}

}  // namespace app
