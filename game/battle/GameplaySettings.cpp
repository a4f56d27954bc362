#include "game/battle/GameplaySettings.h"

#include <cstdio>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/JsonView.h"

namespace Korvane::Data {

namespace {

std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// A value below `min` would stall or break the match (no lines leave, soldiers never walk).
template <class T>
T AtLeast(const engine::JsonView& view, T value, T min) {
    if (value < min) view.Fail(Number(value) + " is below the minimum " + Number(min));
    return value;
}

template <class T>
T Above(const engine::JsonView& view, T value, T min) {
    if (!(value > min)) view.Fail(Number(value) + " must be above " + Number(min));
    return value;
}

void ReadInt(const engine::JsonView& view, std::string_view key, int& field, int min) {
    if (auto v = view.Optional(key)) field = AtLeast(*v, v->Int(), min);
}

void ReadFloatAtLeast(const engine::JsonView& view, std::string_view key, float& field, float min) {
    if (auto v = view.Optional(key)) field = AtLeast(*v, v->Float(), min);
}

void ReadFloatAbove(const engine::JsonView& view, std::string_view key, float& field, float min) {
    if (auto v = view.Optional(key)) field = Above(*v, v->Float(), min);
}

}  // namespace

GameplaySettings GameplaySettings::FromJson(const engine::JsonView& view) {
    view.RejectUnknownKeys({"TutorialReward", "BaseRewardForMap", "DecreasingPlayerUnitsPerSecond",
                            "DelayBetweenUnitsLine", "DifBetweenUnitsInLine", "PlayerUnitsSpeed",
                            "EnemiesUnitsSpeed", "UnitsCountInLine", "CannonTowerFireRate",
                            "BaseUnitsPerSecondForNonBarracks", "BoostUnitsPerSecondMultiplier",
                            "BoostMaxCapacityMultiplier", "JumpEase", "JumpEaseRotation", "BoostOfferAfter",
                            "FreezeOfferAfter", "FreezeOfferBelowShare"});
    GameplaySettings s;
    ReadInt(view, "TutorialReward", s.TutorialReward, 0);
    ReadInt(view, "BaseRewardForMap", s.BaseRewardForMap, 0);
    ReadFloatAtLeast(view, "DecreasingPlayerUnitsPerSecond", s.DecreasingPlayerUnitsPerSecond, 0.0f);
    ReadFloatAtLeast(view, "DelayBetweenUnitsLine", s.DelayBetweenUnitsLine, 0.0f);
    ReadFloatAtLeast(view, "DifBetweenUnitsInLine", s.DifBetweenUnitsInLine, 0.0f);
    ReadFloatAbove(view, "PlayerUnitsSpeed", s.PlayerUnitsSpeed, 0.0f);
    ReadFloatAbove(view, "EnemiesUnitsSpeed", s.EnemiesUnitsSpeed, 0.0f);
    ReadInt(view, "UnitsCountInLine", s.UnitsCountInLine, 1);
    if (auto rate = view.Optional("CannonTowerFireRate")) {
        if (!rate->IsArray() || rate->Size() != 2) rate->Fail("expected [min, max] in seconds");
        float lo = AtLeast(rate->At(0), rate->At(0).Float(), 0.0f);
        float hi = AtLeast(rate->At(1), rate->At(1).Float(), 0.0f);
        if (lo > hi) rate->Fail("min " + Number(lo) + " is above max " + Number(hi));
        s.CannonTowerFireRate = {lo, hi};
    }
    ReadFloatAtLeast(view, "BaseUnitsPerSecondForNonBarracks", s.BaseUnitsPerSecondForNonBarracks, 0.0f);
    ReadFloatAbove(view, "BoostUnitsPerSecondMultiplier", s.BoostUnitsPerSecondMultiplier, 0.0f);
    ReadInt(view, "BoostMaxCapacityMultiplier", s.BoostMaxCapacityMultiplier, 1);
    if (auto v = view.Optional("BoostOfferAfter")) s.BoostOfferAfter = v->Float();
    if (auto v = view.Optional("FreezeOfferAfter")) s.FreezeOfferAfter = v->Float();
    ReadFloatAtLeast(view, "FreezeOfferBelowShare", s.FreezeOfferBelowShare, 0.0f);
    if (auto curve = view.Optional("JumpEase")) s.JumpEase = engine::AnimationCurve::FromJson(*curve);
    if (auto curve = view.Optional("JumpEaseRotation")) s.JumpEaseRotation = engine::AnimationCurve::FromJson(*curve);
    return s;
}

GameplaySettings GameplaySettings::LoadFile(const std::string& file) { return engine::LoadDataFile<GameplaySettings>(file); }

std::shared_ptr<GameplaySettings> GameplaySettings::LoadAsset(const std::string& file) { return engine::LoadDataAsset<GameplaySettings>(file); }

std::optional<std::string> GameplaySettings::TryLoadAsset(const std::string& file) { return engine::TryLoadDataAsset<GameplaySettings>(file); }

std::string GameplaySettings::DefaultFile() { return std::string(SIEGE_DATA_DIR) + "/settings/gameplay.json"; }

}  // namespace Korvane::Data
