#pragma once
// An arrow in flight: it flies an arc from where it was shot to a soldier, following the
// soldier as it walks, and kills it on arrival. It vanishes without effect when the soldier
// is gone first, or when the soldier is the human's while the human has frozen the
// opponents; it stands still while the game is paused or the soldiers are held.
#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace Korvane::InGame {

class TestFollower;

class BalisticProjectile : public engine::Component {
public:
    // An arrow: a thin shaft with a head, pointing along its forward axis.
    static const engine::Template& DefaultTemplate();
    // The arc of the default template: 1 at launch, over the launch height mid-flight, 0 on arrival.
    static engine::AnimationCurve DefaultYCurve();

    void Shoot(TestFollower* target);

    bool Started() const { return _started; }
    TestFollower* Target() const { return _target.get(); }
    float MoveTime() const { return _moveTime; }

    // Authoring.
    void SetMoveTime(float seconds) { _moveTime = seconds; }
    void SetYCurve(engine::AnimationCurve curve) { _yCurve = std::move(curve); }

protected:
    void Update() override;

private:
    float _moveTime = 1.0f;
    engine::AnimationCurve _yCurve;
    bool _started = false;
    engine::Ref<TestFollower> _target;
    engine::Vec3 _startPosition{};
    float _moveTimer = 0.0f;
    float _startYOffset = 0.0f;
    engine::Ref<engine::GameObject> _targetTransform;
    engine::Vec3 _lastTargetPosition{};
};

}  // namespace Korvane::InGame
