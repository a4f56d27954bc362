/*
 * Shoots homing arrows at single soldiers. TakeAim picks one from the sphere around the tower,
 * AttackEnemy starts the reload, turns the turret and marks the soldier, and Fire launches the
 * arrow when the turn is done. The mark lives on the soldier and is read by the cannon tower too,
 * so both kinds pass over one already taken. Reach is stored when the owner changes, while the
 * reload time is looked up afresh for each shot.
 */
#include "game/towers/ArrowTower.h"

#include "engine/core/GameObject.h"
#include "game/battle/TestFollower.h"
#include "game/progress/TowerUpgradesManager.h"
#include "game/towers/BalisticProjectile.h"
#include "game/towers/TowerRules.h"

namespace Korvane::InGame {

using Managers::TowerUpgradesManager;

namespace {

// A crossbow on top of the body, under the roof's rim, its stock sticking out backwards
// (the turret faces its target with its back axis).
void BuildCrossbow(TurretVisualLevelData& variant) {
    static const engine::MaterialPtr wood = engine::MakeMaterial("CrossbowWood", {0.45f, 0.3f, 0.17f});
    static const engine::MaterialPtr string = engine::MakeMaterial("CrossbowString", {0.88f, 0.84f, 0.72f});
    // Level 1 gives a width of 0.9 and level 3 gives 1.06. The lengths and offsets along the stock
    // follow it, while the thicknesses stay fixed.
    const float width = 0.9f + 0.08f * static_cast<float>(variant.Level - 1);
    engine::GameObject* turret = TowerParts::Child(variant.gameObject(), "Turret",
                                                   {0, TowerParts::BodyTop(variant) + 0.08f, 0}, engine::Vec3::One());
    engine::GameObject* stock =
        TowerParts::Child(*turret, "Stock", {0, 0, -width * 0.45f}, {0.14f, 0.12f, width * 0.9f});
    TowerParts::Mesh(*stock, engine::PrimitiveShape::Cube, wood);
    engine::GameObject* arms =
        TowerParts::Child(*turret, "Arms", {0, 0.02f, -width * 0.8f}, {width * 0.9f, 0.06f, 0.1f});
    TowerParts::Mesh(*arms, engine::PrimitiveShape::Cube, wood);
    engine::GameObject* bowString =
        TowerParts::Child(*turret, "String", {0, 0.02f, -width * 0.7f}, {width * 0.85f, 0.02f, 0.02f});
    TowerParts::Mesh(*bowString, engine::PrimitiveShape::Cube, string);
    // Just past the end of the stock, which reaches back to 0.9 of the width, so the arrow starts
    // clear of the bow.
    engine::GameObject* firePoint =
        TowerParts::Child(*turret, "FirePoint", {0, 0.05f, -width * 0.95f}, engine::Vec3::One());

    auto* fx = firePoint->AddComponent<engine::ParticleEffect>();
    fx->playOnAwake = false;
    engine::ParticleSettings s = engine::ParticleEffect::Burst({0.95f, 0.9f, 0.75f, 1.0f});
    s.burstCount = 6;
    s.lifetime = {0.12f, 0.25f};
    s.speed = {1.0f, 2.0f};
    s.startSize = {0.08f, 0.14f};
    // The effect has to outlive its burst, because the variant keeps a pointer to it for later
    // shots.
    s.destroyWhenDone = false;
    fx->settings = s;

    variant.TurretTransform = turret;
    variant.FirePointTransform = firePoint;
    variant.ShootFx = fx;
}

}  // namespace

void ArrowTower::BuildTurret(TurretVisualLevelData& variant) { BuildCrossbow(variant); }

// The new reach must be in place before the ring is scaled from it: a reach of 5 is drawn as 5.5.
// Without an upgrades manager the former reach stays.
void ArrowTower::ChangePlayersId(int playerId) {
    EnvironmentBase::ChangePlayersId(playerId);
    if (TowerUpgradesManager* upgrades = TowerUpgradesManager::Instance())
        _range = upgrades->GetCurrentValue3(EnvironmentType::Turret,
                                            TowerRules::LevelForOwner(playerId, EnvironmentType::Turret));
    ScaleRangeIndicator(RangeIndicatorMargin);
}

void ArrowTower::TakeAim() {
    // The loop below only reads the list, so it is not copied here, unlike in
    // CannonProjectile::Explode, where soldiers end during the walk.
    const auto& hits = TowerRules::SoldiersInSphere(*this, transform().position() + _castOffset, _range);
    if (hits.empty()) return;
    // The last one the query lists wins, not the nearest.
    TestFollower* enemy = nullptr;
    for (engine::Collider* hit : hits) {
        TestFollower* soldier = TowerRules::SoldierOf(hit);
        if (soldier && soldier->PlayerId() != _playerId && !soldier->IsTargetedByProjectile) enemy = soldier;
    }
    if (enemy) AttackEnemy(enemy);
}

void ArrowTower::AttackEnemy(TestFollower* enemy) {
    if (!enemy) return;
    // The table holds shots per second, so 0.5 means a reload of 2 seconds. The time counts from
    // the moment of aiming, not from the launch.
    if (TowerUpgradesManager* upgrades = TowerUpgradesManager::Instance())
        _fireTimer = 1.0f / upgrades->GetCurrentValue2(EnvironmentType::Turret,
                                                       TowerRules::LevelForOwner(_playerId, EnvironmentType::Turret));
    // The turret takes time to turn and the soldier may be destroyed meanwhile; the Ref then
    // yields null where a bare pointer would dangle.
    engine::Ref<TestFollower> target = enemy;
    // The turret turns to where the soldier stands now. That is enough, since the arrow follows
    // him once it is in the air.
    TurnAndFire(enemy->transform().position(), [this, target](engine::GameObject* firePoint, engine::Vec3 direction) {
        Fire(target, firePoint, direction);
    });
    // Marked at once, so no other tower picks it meanwhile.
    enemy->IsTargetedByProjectile = true;
}

void ArrowTower::Fire(engine::Ref<TestFollower> enemy, engine::GameObject* firePoint, engine::Vec3 direction) {
    TestFollower* target = enemy.get();
    if (!TowerRules::IsOnMap(target)) return;  // gone while the turret turned: the reload is spent all the same
    if (engine::GameObject* shot = LaunchShot(_balisticProjectileTemplate, firePoint, direction))
        if (auto* projectile = shot->GetComponent<BalisticProjectile>()) projectile->Shoot(target);
}

}  // namespace Korvane::InGame
