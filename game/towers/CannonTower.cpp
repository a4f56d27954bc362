/*
 * Fires shells at a point on the ground ahead of a soldier. TakeAim chooses the soldier and the
 * point, AttackEnemy pulls the point into reach, sets the reload and turns the turret, and Fire
 * launches the shell with the tower's blast radius and owner. Soldiers marked by another tower are
 * passed over, but the cannon sets no mark itself, so several cannons may aim at the same one.
 * Targets closer than MinimumDistance are left alone.
 */
#include "game/towers/CannonTower.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/battle/GameplayManager.h"
#include "game/battle/TestFollower.h"
#include "game/progress/TowerUpgradesManager.h"
#include "game/towers/CannonProjectile.h"
#include "game/towers/TowerRules.h"

namespace Korvane::InGame {

using Managers::TowerUpgradesManager;

namespace {

// A short barrel on a mount on top of the roof, the muzzle towards the back axis.
void BuildCannon(TurretVisualLevelData& variant) {
    static const engine::MaterialPtr iron = engine::MakeMaterial("CannonIron", {0.22f, 0.22f, 0.25f});
    static const engine::MaterialPtr wood = engine::MakeMaterial("CannonMount", {0.42f, 0.29f, 0.18f});
    // Level 1 builds at size 1 and level 4 at 1.3; the mount, barrel, muzzle and fire point all
    // scale together.
    const float size = 1.0f + 0.1f * static_cast<float>(variant.Level - 1);
    // The cannon stands on the roof, so its height is added to the body's; the crossbow of the
    // arrow tower sits below the roof.
    const float top = TowerParts::BodyTop(variant) + TowerParts::RoofHeight(variant);
    engine::GameObject* turret = TowerParts::Child(variant.gameObject(), "Turret", {0, top, 0}, engine::Vec3::One());
    engine::GameObject* mount =
        TowerParts::Child(*turret, "Mount", {0, 0.12f * size, 0}, {0.5f * size, 0.24f * size, 0.5f * size});
    TowerParts::Mesh(*mount, engine::PrimitiveShape::Cube, wood);
    const engine::Quat alongZ = engine::Quat::FromToRotation(engine::Vec3::Up(), engine::Vec3::Forward());
    engine::GameObject* barrel = TowerParts::Child(*turret, "Barrel", {0, 0.32f * size, -0.3f * size},
                                                   {0.26f * size, 0.85f * size, 0.26f * size}, alongZ);
    TowerParts::Mesh(*barrel, engine::PrimitiveShape::Cylinder, iron);
    engine::GameObject* muzzle = TowerParts::Child(*turret, "Muzzle", {0, 0.32f * size, -0.72f * size},
                                                   {0.34f * size, 0.08f * size, 0.34f * size}, alongZ);
    TowerParts::Mesh(*muzzle, engine::PrimitiveShape::Cylinder, iron);
    engine::GameObject* firePoint =
        TowerParts::Child(*turret, "FirePoint", {0, 0.32f * size, -0.8f * size}, engine::Vec3::One());

    auto* fx = firePoint->AddComponent<engine::ParticleEffect>();
    fx->playOnAwake = false;
    engine::ParticleSettings s = engine::ParticleEffect::Burst({0.75f, 0.72f, 0.68f, 0.9f});
    s.burstCount = 12;
    s.lifetime = {0.25f, 0.5f};
    s.speed = {0.8f, 2.0f};
    // Gravity points upwards and the particles grow to 1.6 times their size, so the burst drifts
    // off like smoke.
    s.gravity = {0, 1.0f, 0};
    s.startSize = {0.18f, 0.3f};
    s.endSizeFactor = 1.6f;
    s.destroyWhenDone = false;
    fx->settings = s;

    variant.TurretTransform = turret;
    variant.FirePointTransform = firePoint;
    variant.ShootFx = fx;
}

}  // namespace

float CannonTower::LeadFactor(float aoeRange) { return 0.5f + 0.5f * std::clamp(aoeRange - 1.0f, 0.0f, 1.0f); }

void CannonTower::BuildTurret(TurretVisualLevelData& variant) { BuildCannon(variant); }

void CannonTower::ChangePlayersId(int playerId) {
    EnvironmentBase::ChangePlayersId(playerId);
    if (TowerUpgradesManager* upgrades = TowerUpgradesManager::Instance()) {
        const int level = TowerRules::LevelForOwner(playerId, EnvironmentType::CannonTower);
        _aoeRange = upgrades->GetCurrentValue2(EnvironmentType::CannonTower, level);
        _range = upgrades->GetCurrentValue3(EnvironmentType::CannonTower, level);
    }
    // A margin of 1 draws the ring at the true reach, so the new range has to be set first.
    ScaleRangeIndicator(1.0f);
}

void CannonTower::TakeAim() {
    const engine::Vec3 here = transform().position();
    const auto& hits = TowerRules::SoldiersInSphere(*this, here + _castOffset, _range);
    if (hits.empty()) return;
    TestFollower* enemy = nullptr;
    for (engine::Collider* hit : hits) {
        TestFollower* soldier = TowerRules::SoldierOf(hit);
        // Nearness is measured from the tower's own position, while the sphere is centred at the
        // cast offset. As in the arrow tower, the last match in the list wins.
        if (soldier && soldier->PlayerId() != _playerId && !soldier->IsTargetedByProjectile &&
            engine::Vec3::Distance(soldier->transform().position(), here) > MinimumDistance)
            enemy = soldier;
    }
    if (!enemy) return;
    engine::Vec3 aim = enemy->GetPosition(_additionDistance * LeadFactor(_aoeRange));
    // A soldier walking towards the tower can have his lead point inside the minimum distance; the
    // aim then falls back to no lead at all.
    if (engine::Vec3::Distance(aim, here) < MinimumDistance) aim = enemy->GetPosition(0.0f);
    AttackEnemy(aim);
}

void CannonTower::AttackEnemy(engine::Vec3 target) {
    const engine::Vec3 here = transform().position();
    // A point out of reach is drawn in along the same line until the blast's edge just touches the
    // range: with range 6 and radius 1.5, a point 7 away becomes one 4.5 away.
    if (engine::Vec3::Distance(here, target) > _range)
        target = here + (target - here).Normalized() * (_range - _aoeRange);

    const Data::GameplaySettings defaults{};
    Managers::GameplayManager* gm = Managers::GameplayManager::Instance();
    // The two numbers bound the reload time itself, so {2, 3} gives a wait between 2 and 3, unlike
    // the arrow tower's shots per second. Without a gameplay manager the default settings supply
    // them.
    const engine::Vec2 rate = (gm ? gm->GameplaySettings() : defaults).CannonTowerFireRate;
    _fireTimer = engine::Random::Shared().Range(rate.x, rate.y);

    // The shell goes off once turned, whether or not the soldier is still there.
    TurnAndFire(target, [this, target](engine::GameObject* firePoint, engine::Vec3 direction) {
        Fire(target, firePoint, direction);
    });
}

void CannonTower::Fire(engine::Vec3 target, engine::GameObject* firePoint, engine::Vec3 direction) {
    // Radius and owner are read at launch, not when the aim was taken, so the shell carries what
    // the tower holds at that moment.
    if (engine::GameObject* shot = LaunchShot(_projectileTemplate, firePoint, direction))
        if (auto* shell = shot->GetComponent<CannonProjectile>()) shell->Shoot(target, _aoeRange, _playerId);
}

}  // namespace Korvane::InGame
