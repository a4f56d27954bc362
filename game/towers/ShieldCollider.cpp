/*
 * Finds the shield tower among the dome's parents on waking and passes soldiers on to it, ignoring
 * a null soldier or missing tower.
 */
#include "game/towers/ShieldCollider.h"

#include "engine/core/GameObject.h"
#include "game/battle/TestFollower.h"
#include "game/towers/ShieldTower.h"

namespace Korvane::InGame {

void ShieldCollider::Awake() { _shieldTower = gameObject().GetComponentInParent<ShieldTower>(); }

void ShieldCollider::OnUnitInShield(TestFollower* follower) {
    if (!follower) return;
    if (ShieldTower* tower = _shieldTower.get()) tower->OnUnitInShield(follower);
}

}  // namespace Korvane::InGame
