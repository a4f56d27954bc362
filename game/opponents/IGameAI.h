#pragma once
// A computer opponent: it plays one player id (2 or more) and answers the match driver's
// questions about its strength (upgrade levels and production/capacity adjustments).
#include <vector>

namespace Korvane::InGame {

class Map;
class EnvironmentBase;

class IGameAI {
public:
    virtual ~IGameAI() = default;

    virtual int CurrentTurretLevel() const = 0;
    virtual int CurrentMagicTowerLevel() const = 0;
    virtual int CurrentCastleLevel() const = 0;
    virtual int CurrentCannonTowerLevel() const = 0;
    virtual int CurrentShieldTowerLevel() const = 0;
    // Production rate of a boss castle this opponent owns.
    virtual float CastleUnitsPerSecond() const = 0;
    // Added to the production of its buildings while they grow.
    virtual float UnitsPerSecondDiff() const = 0;
    // Added to the maximum capacity of its buildings.
    virtual int CapacityDiff() const = 0;
    // Production rate of its buildings that are not barracks.
    virtual float BaseUnitsPerSecondForNonBarracks() const = 0;
    // Maximum capacity of a boss castle this opponent owns.
    virtual int CastleMaxCapacity() const = 0;
    virtual int PlayerId() const = 0;
    // While paused the opponent does nothing.
    virtual bool OnPause() const = 0;
    virtual void SetOnPause(bool pause) = 0;
    // One step of play: `environments` are the buildings it owns now, `realPlayerEnvCount`
    // the number of buildings the human owns now.
    virtual void UpdateAI(Map& map, const std::vector<EnvironmentBase*>& environments, float deltaTime,
                          int realPlayerEnvCount) = 0;
};

}  // namespace Korvane::InGame
