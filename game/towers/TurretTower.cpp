/*
 * Runs the cycle of a shooting tower: wait for the fire timer, aim, turn, then fire. Act calls
 * TakeAim once the timer has run out, TurnAndFire turns the turret and calls back when the turn
 * ends, and LaunchShot creates the projectile. The code here only clears the timer or counts it
 * down, so whoever fires has to start it again, or TakeAim runs on every Act.
 */
#include "game/towers/TurretTower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/towers/TowerRules.h"

namespace Korvane::InGame {

void TurretTower::Awake() {
    for (TurretVisualLevelData* variant : TurretVisualLevelData::AdoptVariants(*this))
        if (!variant->TurretTransform) BuildTurret(*variant);
}

void TurretTower::Initialize(int environmentId, int playersId, int capacityOnStart,
                             const SkinInformation* mapSkinInfo) {
    EnvironmentBase::Initialize(environmentId, playersId, capacityOnStart, mapSkinInfo);
    _fireTimer = 0.0f;
}

void TurretTower::Act(float deltaTime) {
    // With 0.1 s left and a step of 0.25 s the timer drops to -0.15 and the tower aims in this
    // same call.
    if (_fireTimer > 0.0f) {
        _fireTimer -= deltaTime;
        if (_fireTimer > 0.0f) return;
    }
    TakeAim();
}

void TurretTower::TurnAndFire(engine::Vec3 aim,
                              std::function<void(engine::GameObject* firePoint, engine::Vec3 direction)> fire) {
    // Held as a Ref and looked up only when the turn ends, so `fire` must cope with a null fire
    // point.
    engine::Ref<engine::GameObject> firePoint = GetFirePoint();
    engine::GameObject* turret = GetTurretTransform();
    const engine::Vec3 from = turret ? turret->transform().position() : transform().position();
    // Fixed before the turn starts; a target that moves meanwhile does not change the shot's
    // direction.
    const engine::Vec3 direction = (aim - from).Normalized();

    _turnTween.Kill(true);
    if (turret) {
        engine::Transform& t = turret->transform();
        _turnTween = engine::tween::Rotate(t, TowerRules::TurnTowards(t.rotation(), direction), TurnDuration);
    } else {
        // Without a turret an empty tween stands for the turn, so the shot still comes
        // TurnDuration later.
        _turnTween = engine::tween::Value(*this, 0.0f, 1.0f, TurnDuration, [](float) {});
    }
    _turnTween.OnComplete([firePoint, direction, fire = std::move(fire)] { fire(firePoint.get(), direction); });
}

engine::GameObject* TurretTower::LaunchShot(const engine::Template& shot, engine::GameObject* firePoint,
                                            engine::Vec3 direction) {
    if (engine::ParticleEffect* fx = GetShootFx()) fx->Play();
    if (!shot) return nullptr;
    const engine::Vec3 at = firePoint ? firePoint->transform().position() : transform().position();
    return scene().Instantiate(shot, at, engine::Quat::LookRotation(direction), TowerRules::ShotsParent(*this));
}

void TurretTower::ScaleRangeIndicator(float margin) {
    // A range of twice RangeIndicatorUnit with a margin of 1 gives scale 2. All variants are
    // scaled, so the ring also fits after a change of level.
    const float scale = _range / RangeIndicatorUnit * margin;
    for (const auto& ref : _levelsInformation)
        if (VisualLevelData* variant = ref.get())
            if (engine::SpriteRenderer* ring = variant->RangeUI.get())
                ring->transform().SetLocalScale(engine::Vec3::One() * scale);
}

TurretVisualLevelData* TurretTower::GetLevelInfo(int level) const { return TowerRules::TurretLevel(*this, level); }

engine::GameObject* TurretTower::GetTurretTransform() {
    TurretVisualLevelData* info = GetLevelInfo(GetVisualLevel());
    return info ? info->TurretTransform.get() : nullptr;
}

engine::GameObject* TurretTower::GetFirePoint() {
    TurretVisualLevelData* info = GetLevelInfo(GetVisualLevel());
    return info ? info->FirePointTransform.get() : nullptr;
}

engine::ParticleEffect* TurretTower::GetShootFx() {
    TurretVisualLevelData* info = GetLevelInfo(GetVisualLevel());
    return info ? info->ShootFx.get() : nullptr;
}

}  // namespace Korvane::InGame
