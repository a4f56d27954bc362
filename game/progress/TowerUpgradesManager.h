#pragma once
// The one place that turns a building kind and an upgrade level into the kind's stats,
// sells the human the next level, and maps levels to the tower's look. Levels live in the
// profile; the tables in the TowerUpgradesSettings asset.
//
// A `level` argument of 0 stands for the human's saved level of the kind; any other value
// is the level itself (computer players pass their own). Levels are clamped to the table:
// 0 or less reads the first row, above the table the last.
#include <cstdint>
#include <memory>

#include "game/common/EnvironmentType.h"
#include "game/common/Singleton.h"
#include "game/progress/TowerUpgradesSettings.h"

namespace Korvane::Data {
class PlayerData;
}

namespace Korvane::Managers {

class TowerUpgradesManager : public Plumwick::Base::Singleton<TowerUpgradesManager> {
public:
    using EnvironmentType = InGame::EnvironmentType;

    // The tables in use. Without one set here, the first loaded TowerUpgradesSettings asset.
    void SetTowerUpgradesSettings(std::shared_ptr<const Data::TowerUpgradesSettings> settings);
    const Data::TowerUpgradesSettings& GetTowerUpgradesSettings() const;

    // Turret, MagicTower, CannonTower and ShieldTower have their own tables; every other
    // kind (Castle, CastleBoss, GoldMine) reads the barracks table.
    const Data::TowerUpgrades& GetTowerUpgrades(EnvironmentType environmentType) const;
    // The human's saved level of the kind; 1 for kinds without a saved level.
    std::int32_t GetTowerLevel(EnvironmentType environmentType) const;
    // The price of the level after `level`; 0 or less at the last level.
    std::int32_t GetNextCost(EnvironmentType environmentType, std::int32_t level) const;
    float GetCurrentValue1(EnvironmentType environmentType, std::int32_t level) const;
    float GetCurrentValue2(EnvironmentType environmentType, std::int32_t level) const;
    float GetCurrentValue3(EnvironmentType environmentType, std::int32_t level) const;
    // The number of rows of the kind's table.
    std::int32_t GetMaxLevel(EnvironmentType environmentType) const;
    // Which look (counted from 1) the level selects: the number of visual indexes at or
    // below the level's zero-based index.
    std::int32_t GetCurrentVisualLevel(EnvironmentType environmentType, std::int32_t level) const;
    // Sells the human the next level of the kind when the coins suffice; otherwise nothing.
    void BuyLevel(EnvironmentType environmentType);

    // When the upgrade screen may offer a kind, judged against the profile.
    // The card is unlocked: the level number has reached the kind's unlock level.
    bool IsUnlocked(EnvironmentType environmentType) const;
    // The unlock is reached right now and has not been presented yet at this level number.
    bool IsNewlyUnlocked(EnvironmentType environmentType) const;
    // There is a further level to buy.
    bool HasNextLevel(EnvironmentType environmentType) const;
    // Unlocked, a further level exists and the coins cover it.
    bool CanBeUpgraded(EnvironmentType environmentType) const;
    // The screen presented an unlock: remembers the level number (shared by every kind) and saves.
    void MarkUnlockPresented();

private:
    // The row of the clamped level (level 0: the human's saved level).
    const Data::UpgradeLevel& Row(EnvironmentType environmentType, std::int32_t level) const;
    std::int32_t ClampedLevel(EnvironmentType environmentType, std::int32_t level) const;
    // The profile field holding the kind's saved level, or null for kinds without one.
    static std::int32_t* SavedLevel(Data::PlayerData& profile, EnvironmentType environmentType);

    std::shared_ptr<const Data::TowerUpgradesSettings> _towerUpgradesSettings;
};

}  // namespace Korvane::Managers
