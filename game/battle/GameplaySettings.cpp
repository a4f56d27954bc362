/*
 * Turns the match constants in a JSON view into a GameplaySettings value. Parsing starts from a
 * default-built object and overwrites the members the JSON carries, checking nearly all plain
 * numbers against a range on the way, so a partial file still gives a complete set. The three
 * loading functions differ only in the engine helper they pick: a plain value, a registered asset,
 * or a registered asset with the problem returned as text instead of thrown.
 */
#include "game/battle/GameplaySettings.h"

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/JsonView.h"

namespace Korvane::Data {

// Each number is read with the field's present value as its fallback, so the defaults live in the
// header alone: without "UnitsCountInLine" a line stays at 3 soldiers. A new member needs its name
// in the key list too, or a file that uses it is refused.
GameplaySettings GameplaySettings::FromJson(const engine::JsonView& view) {
    view.RejectUnknownKeys({"TutorialReward", "BaseRewardForMap", "DecreasingPlayerUnitsPerSecond",
                            "DelayBetweenUnitsLine", "DifBetweenUnitsInLine", "PlayerUnitsSpeed", "EnemiesUnitsSpeed",
                            "UnitsCountInLine", "CannonTowerFireRate", "BaseUnitsPerSecondForNonBarracks",
                            "BoostUnitsPerSecondMultiplier", "BoostMaxCapacityMultiplier", "JumpEase",
                            "JumpEaseRotation", "BoostOfferAfter", "FreezeOfferAfter", "FreezeOfferBelowShare"});
    // A value out of range would stall or break the match (no lines leave, soldiers never walk).
    constexpr auto notNegative = engine::NumberRange::AtLeast(0);
    // Leaves out zero itself, which the range above lets through: a walking speed of 0 is refused,
    // while a delay of 0 between lines is accepted.
    constexpr auto positive = engine::NumberRange::Above(0);
    GameplaySettings s;
    s.TutorialReward = view.Int("TutorialReward", s.TutorialReward, notNegative);
    s.BaseRewardForMap = view.Int("BaseRewardForMap", s.BaseRewardForMap, notNegative);
    s.DecreasingPlayerUnitsPerSecond =
        view.Float("DecreasingPlayerUnitsPerSecond", s.DecreasingPlayerUnitsPerSecond, notNegative);
    s.DelayBetweenUnitsLine = view.Float("DelayBetweenUnitsLine", s.DelayBetweenUnitsLine, notNegative);
    s.DifBetweenUnitsInLine = view.Float("DifBetweenUnitsInLine", s.DifBetweenUnitsInLine, notNegative);
    s.PlayerUnitsSpeed = view.Float("PlayerUnitsSpeed", s.PlayerUnitsSpeed, positive);
    s.EnemiesUnitsSpeed = view.Float("EnemiesUnitsSpeed", s.EnemiesUnitsSpeed, positive);
    s.UnitsCountInLine = view.Int("UnitsCountInLine", s.UnitsCountInLine, engine::NumberRange::AtLeast(1));
    if (auto rate = view.Optional("CannonTowerFireRate")) {
        const auto [lo, hi] = rate->FloatMinMax(notNegative, "seconds");
        s.CannonTowerFireRate = {lo, hi};
    }
    s.BaseUnitsPerSecondForNonBarracks =
        view.Float("BaseUnitsPerSecondForNonBarracks", s.BaseUnitsPerSecondForNonBarracks, notNegative);
    s.BoostUnitsPerSecondMultiplier =
        view.Float("BoostUnitsPerSecondMultiplier", s.BoostUnitsPerSecondMultiplier, positive);
    s.BoostMaxCapacityMultiplier =
        view.Int("BoostMaxCapacityMultiplier", s.BoostMaxCapacityMultiplier, engine::NumberRange::AtLeast(1));
    // The two offer times are read without a range because a negative one has a meaning: it
    // switches that offer off.
    s.BoostOfferAfter = view.Float("BoostOfferAfter", s.BoostOfferAfter);
    s.FreezeOfferAfter = view.Float("FreezeOfferAfter", s.FreezeOfferAfter);
    s.FreezeOfferBelowShare = view.Float("FreezeOfferBelowShare", s.FreezeOfferBelowShare, notNegative);
    // A curve in the file replaces the whole default curve; the two are not merged.
    if (auto curve = view.Optional("JumpEase")) s.JumpEase = engine::AnimationCurve::FromJson(*curve);
    if (auto curve = view.Optional("JumpEaseRotation")) s.JumpEaseRotation = engine::AnimationCurve::FromJson(*curve);
    return s;
}

GameplaySettings GameplaySettings::LoadFile(const std::string& file) {
    return engine::LoadDataFile<GameplaySettings>(file);
}

std::shared_ptr<GameplaySettings> GameplaySettings::LoadAsset(const std::string& file) {
    return engine::LoadDataAsset<GameplaySettings>(file);
}

std::optional<std::string> GameplaySettings::TryLoadAsset(const std::string& file) {
    return engine::TryLoadDataAsset<GameplaySettings>(file);
}

std::string GameplaySettings::DefaultFile() { return std::string(SIEGE_DATA_DIR) + "/settings/gameplay.json"; }

}  // namespace Korvane::Data
