#pragma once
// How hard a computer opponent plays: how long its buildings wait between decisions, how
// its production and capacity differ from the human's and how its tower levels follow the
// human's. One asset per difficulty (data/settings/ai/<name>.json), shared by reference by
// every opponent that plays with it. A key left out of a file keeps the value written here,
// which is the "normal" difficulty.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class JsonView;
}

namespace Korvane::Data {

struct SimpleAiSettings {
public:
    float DelayBeforeFirstUnitsCapturing() const { return _delayBeforeFirstUnitsCapturing; }
    engine::Vec2 MinMaxTimeForWaitingUntilCapturing() const { return _minMaxTimeForWaitingUntilCapturing; }
    float BaseUnitsPerSecondForNonBarracks() const { return _baseUnitsPerSecondForNonBarracks; }
    float UnitsPerSecondDiff() const { return _unitsPerSecondDiff; }
    int CapacityDiff() const { return _capacityDiff; }
    int BarracksLevelsDiff() const { return _barracksLevelsDiff; }
    int TurretLevelsDiff() const { return _turretLevelsDiff; }
    int MagicTowerLevelsDiff() const { return _magicTowerLevelsDiff; }
    int CannonTowerLevelsDiff() const { return _cannonTowerLevelsDiff; }
    int ShieldTowerLevel() const { return _shieldTowerLevel; }
    int CastleMaxCapacity() const { return _castleMaxCapacity; }
    float CastleUnitsPerSecond() const { return _castleUnitsPerSecond; }

    // The settings a level without a name of its own plays with.
    static constexpr const char* DefaultName = "normal";

    // Reads the members present in `view` over the defaults (keys are the property names:
    // "DelayBeforeFirstUnitsCapturing", "MinMaxTimeForWaitingUntilCapturing", ...); throws
    // engine::DataError naming the file, the JSON path and the problem.
    static SimpleAiSettings FromJson(const engine::JsonView& view);
    static SimpleAiSettings LoadFile(const std::string& file);
    // The named difficulty from the settings folder: <folder>/<name>.json (throws
    // engine::DataError, also for a name that is not a plain file name).
    static std::shared_ptr<const SimpleAiSettings> LoadNamed(const std::string& name);
    // As LoadNamed, without throwing: logs the one-line problem and gives none.
    static std::shared_ptr<const SimpleAiSettings> TryLoadNamed(const std::string& name, std::string* error = nullptr);
    // Where the named difficulties live; data/settings/ai of the game unless set.
    static const std::string& SettingsFolder();
    static void SetSettingsFolder(std::string folder);
    static std::string FileForName(const std::string& name);

private:
    // Wait before the opponent's very first move; 0 or less leaves it to the range below.
    float _delayBeforeFirstUnitsCapturing = 2.0f;
    // Range (x = min, y = max) of a building's random wait between two decisions, seconds.
    engine::Vec2 _minMaxTimeForWaitingUntilCapturing{3.5f, 6.5f};
    float _baseUnitsPerSecondForNonBarracks = 0.5f;
    float _unitsPerSecondDiff = 0.0f;
    int _capacityDiff = 0;
    // Added to the human's saved level of each kind to get the opponent's level.
    int _barracksLevelsDiff = 0;
    int _turretLevelsDiff = 0;
    int _magicTowerLevelsDiff = 0;
    int _cannonTowerLevelsDiff = 0;
    int _shieldTowerLevel = 0;  // a difference too, like the others
    // A boss castle of this opponent.
    int _castleMaxCapacity = 80;
    float _castleUnitsPerSecond = 1.5f;
};

}  // namespace Korvane::Data
