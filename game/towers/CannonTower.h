#pragma once
// The cannon tower: a capturable building that lobs a shell at a point ahead of a passing
// soldier of another owner; the blast kills everyone inside its radius. Reach and blast
// radius come from the cannon upgrade table at the owner's level, the reload time is drawn
// from the match constants at every shot.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/Tween.h"
#include "game/battle/EnvironmentBase.h"
#include "game/towers/TurretVisualLevelData.h"

namespace Korvane::InGame {

class TestFollower;

class CannonTower : public EnvironmentBase {
public:
    // A range ring of scale 1 has a radius of 2.5 units.
    static constexpr float RangeIndicatorUnit = 2.5f;
    static constexpr float TurnDuration = 0.07f;
    // Soldiers this close to the tower are never aimed at, and an aim point this close falls
    // back to the soldier itself.
    static constexpr float MinimumDistance = 1.0f;

    void Initialize(int environmentId, int playersId, int capacityOnStart, const SkinInformation* mapSkinInfo) override;
    void ChangePlayersId(int playerId) override;

    ActPhase Phase() const override { return ActPhase::Cannons; }
    // Reload and targeting, once per frame.
    void Act(float deltaTime) override;
    // One shell at the point `target` (pulled back inside the reach when beyond it).
    void AttackEnemy(engine::Vec3 target);
    // The lead along the soldier's path for a blast radius: half of the aiming distance for
    // a radius of 1 or less, growing to all of it at 2 or more.
    static float LeadFactor(float aoeRange);

    TurretVisualLevelData* GetLevelInfo(int level) const;
    engine::GameObject* GetTurretTransform();
    engine::GameObject* GetFirePoint();
    engine::ParticleEffect* GetShootFx();

    float Range() const { return _range; }
    float AoeRange() const { return _aoeRange; }
    float FireTimer() const { return _fireTimer; }
    float AdditionDistance() const { return _additionDistance; }

    // Authoring.
    void SetProjectileTemplate(engine::Template t) { _projectileTemplate = std::move(t); }
    void SetAdditionDistance(float distance) { _additionDistance = distance; }
    void SetCastOffset(engine::Vec3 offset) { _castOffset = offset; }

protected:
    void Awake() override;

private:
    // The range indicator is the ring of every visual variant (the current one shows).
    void ScaleRangeIndicator();
    void Fire(engine::Vec3 target, engine::Ref<engine::GameObject> firePoint, engine::Vec3 direction);

    float _additionDistance = 1.0f;
    engine::Template _projectileTemplate;
    float _range = 1.0f;
    engine::Vec3 _castOffset{};
    float _fireTimer = 0.0f;
    float _aoeRange = 1.0f;
    engine::Tween _turnTween;
};

}  // namespace Korvane::InGame
