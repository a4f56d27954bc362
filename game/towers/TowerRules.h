#pragma once
// Rules every attacking or slowing tower and its projectiles share: which upgrade level an
// owner builds on, when flights stand still, which soldiers still count, and where shots and
// their effects are parented.
#include <vector>

#include "engine/core/Math.h"
#include "game/common/EnvironmentType.h"

namespace engine {
class Collider;
class Component;
class Transform;
}  // namespace engine

namespace Korvane::InGame {

class EnvironmentBase;
class TestFollower;
class TurretVisualLevelData;

struct TowerRules {
    // The upgrade level a tower of `kind` owned by `playerId` uses: 0 (the human's saved
    // level) for the human and for nobody, the opponent's own level otherwise.
    static int LevelForOwner(int playerId, EnvironmentType kind);
    // Projectiles stand still while the game is paused or the soldiers are held.
    static bool FlightsHeld();
    // The human has frozen the opponents.
    static bool Frozen();
    // A soldier that is still on the map: its object lives and it has not ended yet (an ended
    // soldier lingers a moment before its object goes, and must not be hit or aimed at again).
    static bool IsOnMap(const TestFollower* soldier);
    // The soldier a collider on the units layer belongs to, if it is still on the map.
    static TestFollower* SoldierOf(engine::Collider* collider);
    // Every collider of the soldiers' layer inside the sphere, in the physics query's order.
    static const std::vector<engine::Collider*>& SoldiersInSphere(const engine::Component& asker, engine::Vec3 center,
                                                                  float radius);
    // Where shots of a building live: under the level, so they go with it.
    static engine::Transform* ShotsParent(const engine::Component& building);
    // The rotation of a turning part aimed along `direction`: its yaw follows the heading of
    // the horizontal reverse direction (the models face their target with their back axis),
    // its pitch and roll stay as they are.
    static engine::Quat TurnTowards(engine::Quat current, engine::Vec3 direction);
    // The shooting parts of a tower's visual variant for a visual level (1-based), or none.
    static TurretVisualLevelData* TurretLevel(const EnvironmentBase& tower, int level);
};

}  // namespace Korvane::InGame
