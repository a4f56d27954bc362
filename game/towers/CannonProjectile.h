#pragma once
// A cannon shell in flight: an arc to a fixed point on the ground, then a blast that kills
// every soldier inside its radius, whoever owns it. A marker on the ground shows where it
// will land. An opponent's shell vanishes with its marker when the human freezes the
// opponents; shells stand still while the game is paused or the soldiers are held.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace Korvane::InGame {

class CannonProjectile : public engine::Component {
public:
    // A dark iron ball, with the blast and the landing marker.
    static const engine::Template& DefaultTemplate();
    static engine::AnimationCurve DefaultYCurve();
    static const engine::Template& DefaultExplosionEffect();
    // A ring lying in the marker's x-y plane, so the marker's quarter turn about x lays it flat.
    static const engine::Template& DefaultExplosionMarker();

    void Shoot(engine::Vec3 target, float aoeRange, int ownerPlayerId);

    bool Started() const { return _started; }
    engine::Vec3 TargetPosition() const { return _targetPosition; }
    float ExplosionRange() const { return _explosionRange; }
    int OwnerPlayerId() const { return _ownerPlayerId; }
    engine::GameObject* ExplosionMarker() const { return _currentExplosionUI.get(); }

    // Authoring.
    void SetMoveTime(float seconds) { _moveTime = seconds; }
    void SetYCurve(engine::AnimationCurve curve) { _yCurve = std::move(curve); }
    void SetExplosionEffect(engine::Template t) { _explosionEffect = std::move(t); }
    void SetExplosionUI(engine::Template t) { _explosionUI = std::move(t); }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Explode();
    void RemoveMarker();

    float _explosionRange = 1.0f;
    float _moveTime = 1.0f;
    engine::AnimationCurve _yCurve;
    engine::Template _explosionEffect;
    engine::Template _explosionUI;
    bool _started = false;
    engine::Vec3 _startPosition{};
    float _moveTimer = 0.0f;
    float _startYOffset = 0.0f;
    engine::Vec3 _targetPosition{};
    engine::Ref<engine::GameObject> _currentExplosionUI;
    int _ownerPlayerId = 0;
};

}  // namespace Korvane::InGame
