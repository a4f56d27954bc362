#pragma once
// Match constants: one read-only asset of design data shared by every match. A field left
// out of the file keeps the value written here, so a new asset starts playable.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

namespace engine {
class JsonView;
}

namespace Korvane::Data {

struct GameplaySettings {
    int TutorialReward = 50;                        // coins for the tutorial level
    int BaseRewardForMap = 250;                     // coins when no level is current
    float DecreasingPlayerUnitsPerSecond = 2.0f;    // drain rate of an overloaded building
    float DelayBetweenUnitsLine = 0.15f;            // seconds between two lines from one building
    float DifBetweenUnitsInLine = 0.5f;             // sideways spacing of soldiers in a line
    float PlayerUnitsSpeed = 3.0f;                  // the human's soldiers, units per second
    float EnemiesUnitsSpeed = 3.0f;                 // everyone else's soldiers
    int UnitsCountInLine = 3;                       // soldiers per line
    engine::Vec2 CannonTowerFireRate{1.5f, 2.5f};   // reload time bounds of the cannon tower: x = min, y = max
    float BaseUnitsPerSecondForNonBarracks = 0.1f;  // the human's rate source for non-barracks buildings
    float BoostUnitsPerSecondMultiplier = 1.2f;     // production of a boosted building
    int BoostMaxCapacityMultiplier = 2;             // maximum of a boosted building
    // The in-match offers of the boost and the freeze videos, each once a normal level: the
    // boost this many seconds in, the freeze once this many seconds have passed and the
    // human's soldiers (in buildings and on roads) are below FreezeOfferBelowShare of the
    // opponents'. A negative time switches that offer off.
    float BoostOfferAfter = 8.0f;
    float FreezeOfferAfter = 15.0f;
    float FreezeOfferBelowShare = 0.6f;
    // A soldier's cosmetic jump over its duration (time 0..1): height as a hump that lands
    // again, and the progress of its full turn.
    engine::AnimationCurve JumpEase{{{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}}};
    engine::AnimationCurve JumpEaseRotation = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    // Reads the members present in `view` over the defaults; throws engine::DataError naming
    // the file, the JSON path and the problem.
    static GameplaySettings FromJson(const engine::JsonView& view);
    // Parses a whole file (throws engine::DataError).
    static GameplaySettings LoadFile(const std::string& file);
    // Loads a file and registers the result as a settings asset (throws engine::DataError).
    static std::shared_ptr<GameplaySettings> LoadAsset(const std::string& file);
    // As LoadAsset, without throwing: the one-line problem, or nothing when it loaded.
    static std::optional<std::string> TryLoadAsset(const std::string& file);
    // The file shipped with the game.
    static std::string DefaultFile();
};

}  // namespace Korvane::Data
