/*
 * The price and stat getters share one path: the kind picks a table, the level is resolved and
 * clamped to a row, and the row supplies the number. BuyLevel reads its price the same way, then
 * changes the shared PlayerData profile, saves it and informs listeners, audio and analytics. The
 * manager itself holds only the table pointer; coins and levels are read from the profile at each
 * call, so nothing needs refreshing after a purchase.
 */
#include "game/progress/TowerUpgradesManager.h"

#include "game/ads_analytics/AppMetricaEvents.h"

#include <algorithm>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/events/EventHub.h"
#include "engine/services/Services.h"
#include "game/common/InGameEvents.h"
#include "game/device/SoundNames.h"
#include "game/progress/PlayerData.h"

namespace Korvane::Managers {

using Data::PlayerData;
using InGame::EnvironmentType;

namespace {

// Stands in for a missing asset or an empty table, so a broken setup reads zeros instead
// of crashing; the error is logged once.
const Data::TowerUpgradesSettings& MissingSettings() {
    // Being static, it outlives the call, so the reference stays valid. Its tables have no rows
    // and keep the default unlock level of 2.
    static const Data::TowerUpgradesSettings none;
    return none;
}

const Data::UpgradeLevel& MissingRow() {
    static const Data::UpgradeLevel none;
    return none;
}

}  // namespace

// Passing null drops the tables set earlier, and lookups go back to the loaded asset. References
// obtained from the replaced tables last only as long as someone else owns them.
void TowerUpgradesManager::SetTowerUpgradesSettings(std::shared_ptr<const Data::TowerUpgradesSettings> settings) {
    _towerUpgradesSettings = std::move(settings);
}

// The source is chosen again on every call, so an asset loaded later is used even after the error
// was logged.
const Data::TowerUpgradesSettings& TowerUpgradesManager::GetTowerUpgradesSettings() const {
    if (_towerUpgradesSettings) return *_towerUpgradesSettings;
    if (const auto* loaded = engine::Assets::First<Data::TowerUpgradesSettings>()) return *loaded;
    static bool warned = false;
    if (!warned) {
        warned = true;
        engine::Log::Error(
            "TowerUpgradesManager: no TowerUpgradesSettings asset is loaded; every upgrade value reads as 0");
    }
    return MissingSettings();
}

const Data::TowerUpgrades& TowerUpgradesManager::GetTowerUpgrades(EnvironmentType environmentType) const {
    const Data::TowerUpgradesSettings& s = GetTowerUpgradesSettings();
    switch (environmentType) {
        case EnvironmentType::Turret: return s.TurretTowerUpgrades;
        case EnvironmentType::MagicTower: return s.MagicTowerUpgrades;
        case EnvironmentType::CannonTower: return s.CannonTowerUpgrades;
        case EnvironmentType::ShieldTower: return s.ShieldTowerUpgrades;
        default: return s.BarracksTowerUpgrades;
    }
}

// Returns a pointer into the profile so that BuyLevel can raise the level in place; use it at once
// and don't keep it.
std::int32_t* TowerUpgradesManager::SavedLevel(PlayerData& profile, EnvironmentType environmentType) {
    switch (environmentType) {
        case EnvironmentType::Castle: return &profile.BarracksTowerLevel;
        case EnvironmentType::Turret: return &profile.TurretTowerLevel;
        case EnvironmentType::MagicTower: return &profile.MagicTowerLevel;
        case EnvironmentType::CannonTower: return &profile.CannonTowerLevel;
        case EnvironmentType::ShieldTower: return &profile.ShieldTowerLevel;
        // No barracks fallback here, unlike GetTowerUpgrades: a CastleBoss reads the barracks
        // table, but at level 1 rather than at the human's castle level.
        default: return nullptr;
    }
}

std::int32_t TowerUpgradesManager::GetTowerLevel(EnvironmentType environmentType) const {
    const std::int32_t* level = SavedLevel(PlayerData::Instance(), environmentType);
    return level ? *level : 1;
}

std::int32_t TowerUpgradesManager::ClampedLevel(EnvironmentType environmentType, std::int32_t level) const {
    // This must come before the clamp, which would turn 0 into 1 and lose its meaning of "the
    // saved level".
    if (level == 0) level = GetTowerLevel(environmentType);
    const auto rows = static_cast<std::int32_t>(GetTowerUpgrades(environmentType).Levels().size());
    // A saved level may exceed the table: with 10 rows, 1000 becomes 10, and -3 becomes 1. An
    // empty table counts as one row because std::clamp needs its lower bound not to exceed the
    // upper.
    return std::clamp(level, 1, std::max(rows, 1));
}

const Data::UpgradeLevel& TowerUpgradesManager::Row(EnvironmentType environmentType, std::int32_t level) const {
    const auto& levels = GetTowerUpgrades(environmentType).Levels();
    // ClampedLevel answers 1 even for an empty table, so without this check index 0 would be read
    // from an empty vector.
    if (levels.empty()) return MissingRow();
    return levels[static_cast<std::size_t>(ClampedLevel(environmentType, level) - 1)];
}

std::int32_t TowerUpgradesManager::GetNextCost(EnvironmentType environmentType, std::int32_t level) const {
    return Row(environmentType, level).Cost;
}

float TowerUpgradesManager::GetCurrentValue1(EnvironmentType environmentType, std::int32_t level) const {
    return Row(environmentType, level).Value1;
}

float TowerUpgradesManager::GetCurrentValue2(EnvironmentType environmentType, std::int32_t level) const {
    return Row(environmentType, level).Value2;
}

float TowerUpgradesManager::GetCurrentValue3(EnvironmentType environmentType, std::int32_t level) const {
    return Row(environmentType, level).Value3;
}

std::int32_t TowerUpgradesManager::GetMaxLevel(EnvironmentType environmentType) const {
    return static_cast<std::int32_t>(GetTowerUpgrades(environmentType).Levels().size());
}

// With marks 0, 3 and 6, level 4 has index 3, and the marks 0 and 3 give look 2; level 3 still
// gives look 1. The result is 0 when no mark is at or below the index, as with an empty list.
std::int32_t TowerUpgradesManager::GetCurrentVisualLevel(EnvironmentType environmentType, std::int32_t level) const {
    const std::int32_t index = ClampedLevel(environmentType, level) - 1;
    const auto& marks = GetTowerUpgrades(environmentType).LevelIndexesForVisualUpgrade();
    // Counted rather than searched, so the list need not be sorted.
    return static_cast<std::int32_t>(
        std::count_if(marks.begin(), marks.end(), [&](std::int32_t v) { return v <= index; }));
}

void TowerUpgradesManager::BuyLevel(EnvironmentType environmentType) {
    PlayerData& profile = PlayerData::Instance();
    // Level 0 follows the saved level, so the price has to be read before that level is raised
    // below.
    const std::int32_t cost = GetNextCost(environmentType, 0);
    // A cost of 0 or less marks the last level: there is nothing to sell, and a negative
    // price must not hand out coins.
    if (cost <= 0) return;
    if (profile.Money < cost) return;

    auto& hub = engine::EventHub::Instance();
    // The coins go down before the event, so its listeners read the new balance; the tower level
    // is still the old one at that point. TowerUpdateBought comes after the raise and the save, so
    // its listeners see both changes.
    profile.Money -= cost;
    hub.Publish(InGame::InGameEvents::OnCoinsUIUpdated);
    if (std::int32_t* level = SavedLevel(profile, environmentType)) ++*level;
    profile.Save();
    engine::Services::Audio().Play(Scripts::Sounds::SoundNames::BuyUpgrade, 1.0f);
    hub.Publish(InGame::InGameEvents::TowerUpdateBought, environmentType);
    // GetTowerLevel now returns the raised level: buying level 3 for 150 reports 3 together with
    // 150.
    AppMetricas::AppMetricaEvents::SendUpgradeEvent(environmentType, GetTowerLevel(environmentType), cost);
}

bool TowerUpgradesManager::IsUnlocked(EnvironmentType environmentType) const {
    return PlayerData::Instance().LevelNumber >= GetTowerUpgrades(environmentType).LevelForShowingUpgradeUi();
}

// Equality matters: a kind unlocking at 5 is new at level number 5 only, not at 6. If the last
// presented number is 3, this is true at 5 until MarkUnlockPresented stores 5.
bool TowerUpgradesManager::IsNewlyUnlocked(EnvironmentType environmentType) const {
    const PlayerData& profile = PlayerData::Instance();
    return profile.LevelNumber == GetTowerUpgrades(environmentType).LevelForShowingUpgradeUi() &&
           profile.LastUpgradeUnlockedLevelNumber != profile.LevelNumber;
}

bool TowerUpgradesManager::HasNextLevel(EnvironmentType environmentType) const {
    return GetNextCost(environmentType, 0) > 0;
}

// HasNextLevel is needed besides the coin check, since any balance would cover a last level's cost
// of 0.
bool TowerUpgradesManager::CanBeUpgraded(EnvironmentType environmentType) const {
    return IsUnlocked(environmentType) && HasNextLevel(environmentType) &&
           PlayerData::Instance().Money >= GetNextCost(environmentType, 0);
}

// One call ends the "new" state of all kinds that unlock at this level number, so query
// IsNewlyUnlocked for each of them first.
void TowerUpgradesManager::MarkUnlockPresented() {
    PlayerData& profile = PlayerData::Instance();
    profile.LastUpgradeUnlockedLevelNumber = profile.LevelNumber;
    profile.Save();
}

}  // namespace Korvane::Managers
