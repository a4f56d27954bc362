#include "game/progress/TowerUpgrades.h"

#include "engine/core/JsonView.h"

namespace Korvane::Data {

namespace {

// Stats are sizes, rates and factors: a negative one is always a typo.
float NonNegative(const engine::JsonView& view) {
    const float v = view.Float();
    if (v < 0.0f) view.Fail("must not be negative");
    return v;
}

UpgradeLevel ReadRow(const engine::JsonView& view) {
    view.RejectUnknownKeys({"Cost", "Value1", "Value2", "Value3"});
    UpgradeLevel row;
    row.Cost = view["Cost"].Int();
    row.Value1 = NonNegative(view["Value1"]);
    row.Value2 = NonNegative(view["Value2"]);
    row.Value3 = view.Has("Value3") ? NonNegative(view["Value3"]) : 0.0f;
    return row;
}

}  // namespace

TowerUpgrades TowerUpgrades::FromJson(const engine::JsonView& view) {
    view.RejectUnknownKeys({"LevelForShowingUpgradeUi", "Levels", "LevelIndexesForVisualUpgrade"});
    std::int32_t unlock = DefaultLevelForShowingUpgradeUi;
    if (auto v = view.Optional("LevelForShowingUpgradeUi")) {
        unlock = v->Int();
        if (unlock < 1) v->Fail("must be a level number of 1 or more");
    }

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
            engine::JsonView entry = v->At(i);
            const std::int32_t index = entry.Int();
            if (index < 0) entry.Fail("a level index counts from 0");
            visual.push_back(index);
        }
    }
    return TowerUpgrades(std::move(levels), std::move(visual), unlock);
}

}  // namespace Korvane::Data
