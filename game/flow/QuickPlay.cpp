/*
 * Plays catalogue levels in a loop: build a level, wait for its result, show a banner, finish the
 * map, start the next. The completion listener set in Start() passes the result to Update()
 * through _reported and _bannerTimer. Update() runs the banner down, finishes the map and sets
 * _startNext, so the next build falls in a later update. DrawOverlay() only reads this state.
 */
#include "game/flow/QuickPlay.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/LevelBuilder.h"
#include "game/battle/Map.h"
#include "game/flow/Autoplayer.h"
#include "game/flow/GameManager.h"
#include "game/progress/PlayerData.h"

namespace Korvane::Managers {

QuickPlay::QuickPlay() = default;
QuickPlay::~QuickPlay() = default;

void QuickPlay::Start() {
    // Nothing here removes the listener, so it may be called after this component is gone. The
    // token lets it return before it touches `this`.
    auto life = LifeToken();
    GameManager::Instance()->AddCompletionListener([this, life](bool win, bool) {
        if (!life.alive()) return;
        _reported = true;
        _won = win;
        _bannerTimer = BannerSeconds;
        ++_levelsPlayed;
        _levelsWon += win ? 1 : 0;
    });
    if (Autoplay) Autoplayer::In(scene())->SetEnabled(true);
    StartNextLevel();
}

void QuickPlay::StartNextLevel() {
    GameManager* game = GameManager::Instance();
    GameplayManager* gameplay = GameplayManager::Instance();
    game->CheckLevelsToPlay();
    const Data::MapsList::LevelEntry* entry = game->GetNextLevel();
    // An entry made by hand can lack its parsed level, and then there is nothing to build from.
    // After this return no new attempt is made by Update() itself.
    if (!entry || !entry->Level) {
        engine::Log::Error("Cant load map at number " + std::to_string(game->GetNextLevelNumber()));
        return;
    }
    game->SetCurrentLevel(*entry);
    InGame::Map* map = InGame::LevelBuilder::Build(scene(), *entry->Level);
    gameplay->StartMap(map, game->EnvironmentTypesUpgraded(), game->GetMapSkinId(), false, false);
    // The number is the player's own from PlayerData and the name is the catalogue entry's, so the
    // number may differ from entry->LevelNumber.
    _caption = "Level " + std::to_string(Data::PlayerData::Instance().LevelNumber) + "  " + entry->MapName;
    _reported = false;
}

void QuickPlay::Update() {
    GameplayManager* gameplay = GameplayManager::Instance();
    if (_startNext) {
        // Cleared before the call, so a start that fails is logged once and not again on every
        // update.
        _startNext = false;
        StartNextLevel();
        return;
    }
    if (_reported) {
        // With BannerSeconds at 2.5 and steps of 0.1 seconds, the banner lasts about 25 updates.
        _bannerTimer -= scene().time().deltaTime;
        if (_bannerTimer <= 0) {
            _reported = false;
            gameplay->FinishMap();
            _startNext = true;  // the old level is gone by the next frame
        }
    }
}

void QuickPlay::DrawOverlay(engine::DrawList& list, engine::Vec2 size) const {
    // Text sizes and corner radii scale with the height alone: at 2340 pixels the unit is 1, at
    // 1170 it is 0.5 and the 52-pixel caption is drawn at 26.
    const float unit = size.y / 2340.0f;  // reference phone pixels
    // Caption strip at the top.
    list.AddRoundedRect({size.x * 0.08f, 60 * unit, size.x * 0.84f, 110 * unit}, 40 * unit, {20, 28, 40, 170});
    engine::TextItem caption;
    caption.text = _caption;
    caption.position = {size.x * 0.5f, 115 * unit};
    caption.pixelSize = 52 * unit;
    caption.color = {255, 255, 255, 255};
    caption.bold = true;
    list.AddText(caption);
    if (!_reported) return;
    // The result banner.
    const engine::Color8 tint = _won ? engine::Color8{46, 110, 210, 230} : engine::Color8{170, 48, 48, 230};
    // The dark band covers 0.40 to 0.56 of the height and the tinted panel 0.42 to 0.54, so a dim
    // edge shows above and below the panel.
    list.AddRect({0, size.y * 0.40f, size.x, size.y * 0.16f}, {0, 0, 0, 90});
    list.AddRoundedRect({size.x * 0.1f, size.y * 0.42f, size.x * 0.8f, size.y * 0.12f}, 50 * unit, tint);
    engine::TextItem banner;
    banner.text = _won ? "Victory!" : "Defeat";
    banner.position = {size.x * 0.5f, size.y * 0.465f};
    banner.pixelSize = 130 * unit;
    banner.color = {255, 255, 255, 255};
    banner.bold = true;
    banner.outlineWidth = 4 * unit;
    banner.outlineColor = {0, 0, 0, 160};
    list.AddText(banner);
    // Copied to keep the banner's colour and weight. The outline comes along too, so its width is
    // set back to 0 below.
    engine::TextItem next = banner;
    next.text = _won ? "On to the next level" : "Try again";
    next.position = {size.x * 0.5f, size.y * 0.515f};
    next.pixelSize = 50 * unit;
    next.outlineWidth = 0;
    list.AddText(next);
}

}  // namespace Korvane::Managers
