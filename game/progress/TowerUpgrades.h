#pragma once
// The upgrade table of one building kind: a row per upgrade level, the level number from
// which the kind's upgrades are offered, and the levels at which the kind's look changes.
#include <cstdint>
#include <vector>

namespace engine {
class JsonView;
}

namespace Korvane::Data {

// One row: the price of the next level and the kind's three stats at this level.
struct UpgradeLevel {
    std::int32_t Cost = 0;  // 0 or less: the last level, nothing more to buy
    float Value1 = 0.0f;
    float Value2 = 0.0f;
    float Value3 = 0.0f;

    bool operator==(const UpgradeLevel&) const = default;
};

class TowerUpgrades {
public:
    static constexpr std::int32_t DefaultLevelForShowingUpgradeUi = 2;

    TowerUpgrades() = default;
    TowerUpgrades(std::vector<UpgradeLevel> levels, std::vector<std::int32_t> levelIndexesForVisualUpgrade,
                  std::int32_t levelForShowingUpgradeUi = DefaultLevelForShowingUpgradeUi)
        : _levelForShowingUpgradeUi(levelForShowingUpgradeUi),
          _levels(std::move(levels)),
          _levelIndexesForVisualUpgrade(std::move(levelIndexesForVisualUpgrade)) {}

    // Profile level number from which this kind's upgrade card is unlocked.
    std::int32_t LevelForShowingUpgradeUi() const { return _levelForShowingUpgradeUi; }
    // Entry i describes upgrade level i + 1.
    const std::vector<UpgradeLevel>& Levels() const { return _levels; }
    // Zero-based level indexes at which the look changes; need not be sorted.
    const std::vector<std::int32_t>& LevelIndexesForVisualUpgrade() const { return _levelIndexesForVisualUpgrade; }

    // { "LevelForShowingUpgradeUi": 2, "Levels": [ { "Cost": 150, "Value1": 40, ... } ],
    //   "LevelIndexesForVisualUpgrade": [0, 3, 6] }; throws engine::DataError.
    static TowerUpgrades FromJson(const engine::JsonView& view);

private:
    std::int32_t _levelForShowingUpgradeUi = DefaultLevelForShowingUpgradeUi;
    std::vector<UpgradeLevel> _levels;
    std::vector<std::int32_t> _levelIndexesForVisualUpgrade;
};

}  // namespace Korvane::Data
