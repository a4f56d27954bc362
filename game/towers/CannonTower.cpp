#include "game/towers/CannonTower.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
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
    const float size = 1.0f + 0.1f * static_cast<float>(variant.Level - 1);
    const float top = TowerParts::BodyTop(variant) + TowerParts::RoofHeight(variant);
    engine::GameObject* turret = TowerParts::Child(variant.gameObject(), "Turret", {0, top, 0}, engine::Vec3::One());
    engine::GameObject* mount = TowerParts::Child(*turret, "Mount", {0, 0.12f * size, 0}, {0.5f * size, 0.24f * size, 0.5f * size});
    TowerParts::Mesh(*mount, engine::PrimitiveShape::Cube, wood);
    const engine::Quat alongZ = engine::Quat::FromToRotation(engine::Vec3::Up(), engine::Vec3::Forward());
    engine::GameObject* barrel =
        TowerParts::Child(*turret, "Barrel", {0, 0.32f * size, -0.3f * size}, {0.26f * size, 0.85f * size, 0.26f * size}, alongZ);
    TowerParts::Mesh(*barrel, engine::PrimitiveShape::Cylinder, iron);
    engine::GameObject* muzzle =
        TowerParts::Child(*turret, "Muzzle", {0, 0.32f * size, -0.72f * size}, {0.34f * size, 0.08f * size, 0.34f * size}, alongZ);
    TowerParts::Mesh(*muzzle, engine::PrimitiveShape::Cylinder, iron);
    engine::GameObject* firePoint = TowerParts::Child(*turret, "FirePoint", {0, 0.32f * size, -0.8f * size}, engine::Vec3::One());

    auto* fx = firePoint->AddComponent<engine::ParticleEffect>();
    fx->playOnAwake = false;
    engine::ParticleSettings s = engine::ParticleEffect::Burst({0.75f, 0.72f, 0.68f, 0.9f});
    s.burstCount = 12;
    s.lifetime = {0.25f, 0.5f};
    s.speed = {0.8f, 2.0f};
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

void CannonTower::Awake() {
    for (TurretVisualLevelData* variant : TurretVisualLevelData::AdoptVariants(*this))
        if (!variant->TurretTransform) BuildCannon(*variant);
}

void CannonTower::Initialize(int environmentId, int playersId, int capacityOnStart, const SkinInformation* mapSkinInfo) {
    EnvironmentBase::Initialize(environmentId, playersId, capacityOnStart, mapSkinInfo);
    _fireTimer = 0.0f;
}

void CannonTower::ChangePlayersId(int playerId) {
    EnvironmentBase::ChangePlayersId(playerId);
    if (TowerUpgradesManager* upgrades = TowerUpgradesManager::Instance()) {
        const int level = TowerRules::LevelForOwner(playerId, EnvironmentType::CannonTower);
        _aoeRange = upgrades->GetCurrentValue2(EnvironmentType::CannonTower, level);
        _range = upgrades->GetCurrentValue3(EnvironmentType::CannonTower, level);
    }
    ScaleRangeIndicator();
}

void CannonTower::ScaleRangeIndicator() {
    const float scale = _range / RangeIndicatorUnit;
    for (const auto& ref : _levelsInformation)
        if (VisualLevelData* variant = ref.get())
            if (engine::SpriteRenderer* ring = variant->RangeUI.get())
                ring->transform().SetLocalScale(engine::Vec3::One() * scale);
}

void CannonTower::Act(float deltaTime) {
    if (_fireTimer > 0.0f) {
        _fireTimer -= deltaTime;
        if (_fireTimer > 0.0f) return;
    }
    const engine::Vec3 here = transform().position();
    const auto& hits = TowerRules::SoldiersInSphere(*this, here + _castOffset, _range);
    if (hits.empty()) return;
    TestFollower* enemy = nullptr;
    for (engine::Collider* hit : hits) {
        TestFollower* soldier = TowerRules::SoldierOf(hit);
        if (soldier && soldier->PlayerId() != _playerId && !soldier->IsTargetedByProjectile &&
            engine::Vec3::Distance(soldier->transform().position(), here) > MinimumDistance)
            enemy = soldier;
    }
    if (!enemy) return;
    engine::Vec3 aim = enemy->GetPosition(_additionDistance * LeadFactor(_aoeRange));
    if (engine::Vec3::Distance(aim, here) < MinimumDistance) aim = enemy->GetPosition(0.0f);
    AttackEnemy(aim);
}

void CannonTower::AttackEnemy(engine::Vec3 target) {
    const engine::Vec3 here = transform().position();
    if (engine::Vec3::Distance(here, target) > _range)
        target = here + (target - here).Normalized() * (_range - _aoeRange);

    const Data::GameplaySettings defaults{};
    Managers::GameplayManager* gm = Managers::GameplayManager::Instance();
    const engine::Vec2 rate = (gm ? gm->GameplaySettings() : defaults).CannonTowerFireRate;
    _fireTimer = engine::Random::Shared().Range(rate.x, rate.y);

    engine::Ref<engine::GameObject> firePoint = GetFirePoint();
    engine::GameObject* turret = GetTurretTransform();
    const engine::Vec3 from = turret ? turret->transform().position() : here;
    const engine::Vec3 direction = (target - from).Normalized();

    _turnTween.Kill(true);
    if (turret) {
        engine::Transform& t = turret->transform();
        _turnTween = engine::tween::Rotate(t, TowerRules::TurnTowards(t.rotation(), direction), TurnDuration);
    } else {
        _turnTween = engine::tween::Value(*this, 0.0f, 1.0f, TurnDuration, [](float) {});
    }
    // The shell goes off once turned, whether or not the soldier is still there.
    _turnTween.OnComplete([this, target, firePoint, direction] { Fire(target, firePoint, direction); });
}

void CannonTower::Fire(engine::Vec3 target, engine::Ref<engine::GameObject> firePoint, engine::Vec3 direction) {
    if (engine::ParticleEffect* fx = GetShootFx()) fx->Play();
    if (!_projectileTemplate) return;
    const engine::Vec3 at = firePoint ? firePoint->transform().position() : transform().position();
    engine::GameObject* shot = scene().Instantiate(_projectileTemplate, at, engine::Quat::LookRotation(direction),
                                                   TowerRules::ShotsParent(*this));
    if (auto* shell = shot->GetComponent<CannonProjectile>()) shell->Shoot(target, _aoeRange, _playerId);
}

TurretVisualLevelData* CannonTower::GetLevelInfo(int level) const { return TowerRules::TurretLevel(*this, level); }

engine::GameObject* CannonTower::GetTurretTransform() {
    TurretVisualLevelData* info = GetLevelInfo(GetVisualLevel());
    return info ? info->TurretTransform.get() : nullptr;
}

engine::GameObject* CannonTower::GetFirePoint() {
    TurretVisualLevelData* info = GetLevelInfo(GetVisualLevel());
    return info ? info->FirePointTransform.get() : nullptr;
}

engine::ParticleEffect* CannonTower::GetShootFx() {
    TurretVisualLevelData* info = GetLevelInfo(GetVisualLevel());
    return info ? info->ShootFx.get() : nullptr;
}

}  // namespace Korvane::InGame
