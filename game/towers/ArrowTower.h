#pragma once
// The arrow tower: a capturable building that shoots one arrow per reload at a soldier of
// another owner inside the sphere around it (a tower of nobody shoots at everyone). Reload
// and reach come from the turret upgrade table at the owner's level. The level runtime
// drives every arrow tower once per frame.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/Tween.h"
#include "game/battle/EnvironmentBase.h"
#include "game/towers/TurretVisualLevelData.h"

namespace Korvane::InGame {

class TestFollower;

class ArrowTower : public EnvironmentBase {
public:
    // A range ring of scale 1 has a radius of 2.5 units; the arrow tower's ring is drawn a
    // tenth wider than its reach.
    static constexpr float RangeIndicatorUnit = 2.5f;
    static constexpr float RangeIndicatorMargin = 1.1f;
    // Seconds the turret takes to turn before each shot.
    static constexpr float TurnDuration = 0.07f;

    void Initialize(int environmentId, int playersId, int capacityOnStart, const SkinInformation* mapSkinInfo) override;
    void ChangePlayersId(int playerId) override;

    ActPhase Phase() const override { return ActPhase::Arrows; }
    // Reload and targeting, once per frame.
    void Act(float deltaTime) override;
    // One shot at `enemy`: reloads, turns the turret, marks the soldier and fires once turned.
    void AttackEnemy(TestFollower* enemy);

    // The look of a visual level (1-based), and the parts of the current one.
    TurretVisualLevelData* GetLevelInfo(int level) const;
    engine::GameObject* GetTurretTransform();
    engine::GameObject* GetFirePoint();
    engine::ParticleEffect* GetShootFx();

    float Range() const { return _range; }
    float FireTimer() const { return _fireTimer; }
    engine::Vec3 CastOffset() const { return _castOffset; }

    // Authoring.
    void SetBalisticProjectileTemplate(engine::Template t) { _balisticProjectileTemplate = std::move(t); }
    void SetCastOffset(engine::Vec3 offset) { _castOffset = offset; }

protected:
    void Awake() override;

private:
    // The range indicator is the ring of every visual variant (the current one shows).
    void ScaleRangeIndicator();
    void Fire(engine::Ref<TestFollower> enemy, engine::Ref<engine::GameObject> firePoint, engine::Vec3 direction);

    engine::Template _balisticProjectileTemplate;
    float _range = 1.0f;
    engine::Vec3 _castOffset{};
    float _fireTimer = 0.0f;
    engine::Tween _turnTween;
};

}  // namespace Korvane::InGame
