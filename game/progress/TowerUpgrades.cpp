#include "game/progress/TowerUpgrades.h"

#include "engine/core/JsonView.h"

namespace Korvane::Data {

namespace {

// Stats are sizes, rates and factors: a negative one is always a typo.
constexpr engine::NumberRange kStat = engine::NumberRange::AtLeast(0);

UpgradeLevel ReadRow(const engine::JsonView& view) {
    view.RejectUnknownKeys({"Cost", "Value1", "Value2", "Value3"});
    UpgradeLevel row;
    row.Cost = view["Cost"].Int();
    row.Value1 = view["Value1"].Float(kStat);
    row.Value2 = view["Value2"].Float(kStat);
    row.Value3 = view.Float("Value3", 0.0f, kStat);
    return row;
}

}  // namespace

TowerUpgrades TowerUpgrades::FromJson(const engine::JsonView& view) {
    view.RejectUnknownKeys({"LevelForShowingUpgradeUi", "Levels", "LevelIndexesForVisualUpgrade"});
    const std::int32_t unlock =
        view.Int("LevelForShowingUpgradeUi", DefaultLevelForShowingUpgradeUi, engine::NumberRange::AtLeast(1));

    engine::JsonView levelsView = view["Levels"];
    const std::size_t count = levelsView.Size();
    // Every lookup reads a row, so a kind without rows would have no stats at all.
    if (count == 0) levelsView.Fail("needs at least one level");
    std::vector<UpgradeLevel> levels;
    levels.reserve(count);
    for (std::size_t i = 0; i < count; ++i) levels.push_back(ReadRow(levelsView.At(i)));

    std::vector<std::int32_t> visual;
    if (auto v = view.Optional("LevelIndexesForVisualUpgrade")) {
        for (std::size_t i = 0; i < v->Size(); ++i) {
            // A level index counts from 0.
            visual.push_back(v->At(i).Int(engine::NumberRange::AtLeast(0)));
        }
    }
    return TowerUpgrades(std::move(levels), std::move(visual), unlock);
}

}  // namespace Korvane::Data
