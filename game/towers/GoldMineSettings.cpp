/*
 * Turns the gold mine JSON into checked settings and gives access to the shared copy. FromJson
 * reads the top level, calls ReadLevel for each mine level, and that calls ReadValues for each
 * soldier count. Bad data is reported through Fail, which throws, so a partly read object does not
 * reach the caller. The loading functions pass a file name on to the engine's generic loaders, and
 * Shared goes through the singleton asset.
 */
#include "game/towers/GoldMineSettings.h"

#include <cstdint>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/DataFile.h"
#include "engine/core/JsonView.h"
#include "engine/core/Log.h"
#include "game/common/SingletonAsset.h"

namespace Korvane::Data {

namespace {

constexpr engine::NumberRange kNotNegative = engine::NumberRange::AtLeast(0);

// Unknown keys are refused before reading, so a misspelt key is reported and not silently ignored.
ValuesPerCapacity ReadValues(const engine::JsonView& view) {
    if (!view.IsObject()) view.Fail("expected an object with GoldPerSecond, AnimationGoldPerTick, AnimationSpeed");
    view.RejectUnknownKeys({"GoldPerSecond", "AnimationGoldPerTick", "AnimationSpeed"});
    ValuesPerCapacity v;
    // 0 is allowed for the rates: the mine (or its animation) simply stands still.
    v.GoldPerSecond = view["GoldPerSecond"].Float(kNotNegative);
    v.AnimationGoldPerTick = view["AnimationGoldPerTick"].Int(kNotNegative);
    v.AnimationSpeed = view["AnimationSpeed"].Float(kNotNegative);
    return v;
}

GoldMineLevelInfo ReadLevel(const engine::JsonView& view) {
    if (!view.IsObject()) view.Fail("expected an object with Level, MaxGold, Values");
    view.RejectUnknownKeys({"Level", "MaxGold", "Values"});
    GoldMineLevelInfo info;
    info.Level = view["Level"].Int(engine::NumberRange::AtLeast(1));
    info.MaxGold = view["MaxGold"].Int(kNotNegative);
    const engine::JsonView values = view["Values"];
    if (!values.IsArray()) values.Fail("expected a list of values, one per soldier count from 1");
    // A mine always needs the row for one soldier: it is the fallback for every count.
    if (values.Size() == 0) values.Fail("the list is empty; it needs at least the row for 1 soldier");
    // The mine clamps its soldier count to MaxCapacityRow, so a row 21 could not be reached and is
    // refused instead of being ignored.
    if (values.Size() > static_cast<std::size_t>(GoldMineSettings::MaxCapacityRow))
        values.Fail(std::to_string(values.Size()) + " rows, but counts above " +
                    std::to_string(GoldMineSettings::MaxCapacityRow) + " use row " +
                    std::to_string(GoldMineSettings::MaxCapacityRow));
    // The order of the list carries the meaning: entry 0 is for one soldier, entry 1 for two.
    for (std::size_t i = 0; i < values.Size(); ++i) info.Values.push_back(ReadValues(values.At(i)));
    return info;
}

}  // namespace

std::string GoldMineSettings::DefaultFile() { return std::string(SIEGE_DATA_DIR) + "/settings/gold_mine.json"; }

GoldMineSettings GoldMineSettings::FromJson(const engine::JsonView& view) {
    if (!view.IsObject()) view.Fail("expected an object with MineCapacity and GoldMineLevels");
    view.RejectUnknownKeys({"MineCapacity", "GoldMineLevels"});
    GoldMineSettings s;
    s._mineCapacity = view["MineCapacity"].Int(engine::NumberRange::AtLeast(1));
    const engine::JsonView levels = view["GoldMineLevels"];
    if (!levels.IsArray()) levels.Fail("expected a list of mine levels");
    // Levels may come in any order and with gaps, as they are found by number and not by position.
    // An empty list passes here; a mine then finds no row for its level.
    for (std::size_t i = 0; i < levels.Size(); ++i) {
        GoldMineLevelInfo info = ReadLevel(levels.At(i));
        // Only the first row of a level is ever read; a second one is a slip in the data.
        for (const auto& earlier : s._goldMineLevels)
            if (earlier.Level == info.Level)
                levels.At(i)["Level"].Fail("level " + std::to_string(info.Level) + " is listed twice");
        // The row is moved only after the comparison above has used its level number.
        s._goldMineLevels.push_back(std::move(info));
    }
    return s;
}

GoldMineSettings GoldMineSettings::LoadFile(const std::string& file) {
    return engine::LoadDataFile<GoldMineSettings>(file);
}

std::shared_ptr<GoldMineSettings> GoldMineSettings::LoadAsset(const std::string& file) {
    return engine::LoadDataAsset<GoldMineSettings>(file);
}

std::optional<std::string> GoldMineSettings::TryLoadAsset(const std::string& file) {
    return engine::TryLoadDataAsset<GoldMineSettings>(file);
}

const GoldMineSettings* GoldMineSettings::Shared() {
    return Plumwick::Base::SingletonAsset<GoldMineSettings>::InstanceOrLoad();
}

}  // namespace Korvane::Data
