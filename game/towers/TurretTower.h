#pragma once
// What the arrow tower and the cannon tower share: a turret on top that turns towards its aim
// before each shot, a reload counted down in the building's act, a reach shown by the range
// ring of every visual variant, and the shooting parts of each visual level. A kind builds its
// own turret model, says how it picks an aim once loaded, and what it fires.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/Tween.h"
#include "game/battle/EnvironmentBase.h"
#include "game/towers/TurretVisualLevelData.h"

namespace Korvane::InGame {

class TurretTower : public EnvironmentBase {
public:
    // A range ring of scale 1 has a radius of 2.5 units.
    static constexpr float RangeIndicatorUnit = 2.5f;
    // Seconds the turret takes to turn before each shot.
    static constexpr float TurnDuration = 0.07f;

    void Initialize(int environmentId, int playersId, int capacityOnStart, const SkinInformation* mapSkinInfo) override;
    // Counts the reload down; once it is over, looks for an aim.
    void Act(float deltaTime) final;

    // The look of a visual level (1-based), and the parts of the current one.
    TurretVisualLevelData* GetLevelInfo(int level) const;
    engine::GameObject* GetTurretTransform();
    engine::GameObject* GetFirePoint();
    engine::ParticleEffect* GetShootFx();

    float Range() const { return _range; }
    float FireTimer() const { return _fireTimer; }
    engine::Vec3 CastOffset() const { return _castOffset; }

    // Authoring.
    void SetCastOffset(engine::Vec3 offset) { _castOffset = offset; }

protected:
    // Builds the turret of every visual variant that comes without one.
    void Awake() override;
    // The kind's own turret model on one visual variant (its turret, fire point and shot effect).
    virtual void BuildTurret(TurretVisualLevelData& variant) = 0;
    // Called once loaded: picks an aim and shoots, or waits for the next frame.
    virtual void TakeAim() = 0;

    // Turns the turret towards `aim`, then calls `fire` with the fire point (none if it went)
    // and the direction. A turn still running belongs to the previous shot: it goes off first.
    void TurnAndFire(engine::Vec3 aim, std::function<void(engine::GameObject* firePoint, engine::Vec3 direction)> fire);
    // Plays the shot effect and puts a shot made from `shot` at the fire point (the tower
    // itself without one), facing along `direction`, under the level. None without a template.
    engine::GameObject* LaunchShot(const engine::Template& shot, engine::GameObject* firePoint, engine::Vec3 direction);
    // Scales the range ring of every visual variant (the current one shows) to the reach,
    // drawn `margin` times as wide.
    void ScaleRangeIndicator(float margin);

    float _range = 1.0f;
    engine::Vec3 _castOffset{};
    float _fireTimer = 0.0f;

private:
    engine::Tween _turnTween;
};

}  // namespace Korvane::InGame
