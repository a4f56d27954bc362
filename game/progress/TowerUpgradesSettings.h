#pragma once
// The upgrade tables of the five upgradable building kinds: read-only design data,
// data/settings/tower_upgrades.json.
#include <memory>
#include <optional>
#include <string>

#include "game/progress/TowerUpgrades.h"

namespace engine {
class JsonView;
}

namespace Korvane::Data {

struct TowerUpgradesSettings {
    TowerUpgrades BarracksTowerUpgrades;
    TowerUpgrades TurretTowerUpgrades;
    TowerUpgrades MagicTowerUpgrades;
    TowerUpgrades CannonTowerUpgrades;
    TowerUpgrades ShieldTowerUpgrades;

    // The file shipped with the game.
    static std::string DefaultFile();

    // All five tables are required; throws engine::DataError naming the file, the JSON path
    // and the problem.
    static TowerUpgradesSettings FromJson(const engine::JsonView& view);
    // Parses a whole file (throws engine::DataError).
    static TowerUpgradesSettings LoadFile(const std::string& file);
    // Loads a file and registers the result as a settings asset (throws engine::DataError).
    static std::shared_ptr<TowerUpgradesSettings> LoadAsset(const std::string& file);
    // As LoadAsset, without throwing: the one-line problem, or nothing when it loaded.
    static std::optional<std::string> TryLoadAsset(const std::string& file);
};

}  // namespace Korvane::Data
