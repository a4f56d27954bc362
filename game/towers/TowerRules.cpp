/*
 * Answers the shared questions of towers and shots from the managers, the physics world and the
 * scene tree. Where a manager is asked for, there is also an answer for when none exists. A
 * typical search runs SoldiersInSphere and passes each collider to SoldierOf, which drops those
 * that no longer count.
 */
#include "game/towers/TowerRules.h"

#include "game/battle/EnvironmentBase.h"
#include "game/common/PlayerIds.h"
#include "game/towers/TurretVisualLevelData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/Map.h"
#include "game/battle/TestFollower.h"
#include "game/common/GameLayers.h"
#include "game/common/LayersManager.h"
#include "game/flow/GameManager.h"

namespace Korvane::InGame {

int TowerRules::LevelForOwner(int playerId, EnvironmentType kind) {
    if (!IsOpponentPlayerId(playerId)) return 0;
    Managers::GameplayManager* gm = Managers::GameplayManager::Instance();
    // Without a manager an opponent's tower counts as level 1, not 0, because 0 means the human's
    // saved level.
    return gm ? gm->GetEnvironmentLevelByPlayerId(playerId, kind) : 1;
}

bool TowerRules::FlightsHeld() {
    Managers::GameManager* game = Managers::GameManager::Instance();
    return game && (game->FlowState() == Managers::GameFlowState::Pause || !game->UpdateFollowers);
}

bool TowerRules::Frozen() {
    Managers::GameplayManager* gm = Managers::GameplayManager::Instance();
    return gm && gm->Frozen();
}

bool TowerRules::IsOnMap(const TestFollower* soldier) { return soldier && soldier->IsAlive() && !soldier->Destroyed(); }

TestFollower* TowerRules::SoldierOf(engine::Collider* collider) {
    if (!collider) return nullptr;
    // The search goes up through the parents, so the collider may sit on a child of the soldier's
    // object.
    TestFollower* soldier = collider->gameObject().GetComponentInParent<TestFollower>();
    return IsOnMap(soldier) ? soldier : nullptr;
}

// The returned reference is to the shared buffer, which the next call overwrites; copy the hits if
// they are needed beyond that.
const std::vector<engine::Collider*>& TowerRules::SoldiersInSphere(const engine::Component& asker, engine::Vec3 center,
                                                                   float radius) {
    // One buffer serves every tower: the queries never nest, and callers read it at once.
    static std::vector<engine::Collider*> hits;
    auto* layers = Managers::LayersManager::Instance();
    const LayerMask mask = layers ? layers->UnitsMask : GameLayers::Mask(GameLayers::Units);
    asker.scene().System<engine::PhysicsWorld>().OverlapSphereNonAlloc(center, radius, hits, mask);
    return hits;
}

engine::Transform* TowerRules::ShotsParent(const engine::Component& building) {
    // The map above the building wins over the current one. With neither, the result is null.
    if (Map* map = building.gameObject().GetComponentInParent<Map>()) return &map->transform();
    if (Managers::GameplayManager* gm = Managers::GameplayManager::Instance())
        if (Map* map = gm->CurrentMap()) return &map->transform();
    return nullptr;
}

engine::Quat TowerRules::TurnTowards(engine::Quat current, engine::Vec3 direction) {
    const engine::Vec3 euler = current.EulerAngles();
    const engine::Vec3 heading{-direction.x, 0.0f, -direction.z};
    // A target straight above or below has no horizontal heading to turn to, so the part keeps its
    // rotation. Otherwise height is dropped: direction (3, 5, 4) gives heading (-3, 0, -4).
    if (heading.SqrLength() < 1e-12f) return current;
    const float yaw = engine::Quat::LookRotation(heading).EulerAngles().y;
    return engine::Quat::Euler(euler.x, yaw, euler.z);
}

TurretVisualLevelData* TowerRules::TurretLevel(const EnvironmentBase& tower, int level) {
    const auto& levels = tower.LevelsInformation();
    // Level 1 reads index 0; with two variants, level 3 gives none. A variant of another type also
    // gives none, through the cast.
    if (level < 1 || level > static_cast<int>(levels.size())) return nullptr;
    return dynamic_cast<TurretVisualLevelData*>(levels[static_cast<std::size_t>(level - 1)].get());
}

}  // namespace Korvane::InGame
