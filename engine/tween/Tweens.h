#pragma once
// Making tweens: the front door of the tween folder.
//
//   using namespace engine;
//   tween::Move(tf, {0, 0, 5}, 0.2f);                                  // world position
//   tween::Scale(marker, 0.0f, 0.35f);                                  // uniform local scale
//   tween::LocalMove(body, Vec3::Up() * h, 0.5f).SetEase(jumpCurve).OnComplete([this] { ... });
//   tween::Float(group, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, 1.0f, 0.5f);
//   tween::Sequence(building).Append(tween::Scale(v, 1.1f, 0.1f)).Append(tween::Scale(v, 1.0f, 0.075f));
//
// Every tween starts playing at once (moving from the next tween step of the scene, see
// TweenManager), runs on the game clock, uses kDefaultEase, plays once and is killed when it
// completes; change that with the Tween setters. It takes its start value from the target
// when it first gets past its delay. It dies silently, without callbacks, when its target is
// destroyed: for transforms the target is the transform's GameObject, otherwise the Object
// passed in (getters and setters must only touch what that object keeps alive).
// The scene is the target's (GameObject or Component); for a plain Object, Scene::Current().
#include <functional>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {

class Object;
class Scene;
class Transform;

namespace tween {

Tween Move(Transform& transform, Vec3 to, float duration);
Tween LocalMove(Transform& transform, Vec3 to, float duration);
// Shortest way round from the current orientation (slerp).
Tween Rotate(Transform& transform, Quat to, float duration);
Tween LocalRotate(Transform& transform, Quat to, float duration);
// Euler angles in degrees, interpolated as numbers from the current local angles (each in
// 0..360), so (0, 360, 0) from rest is a full turn and -360 a full turn the other way.
Tween LocalRotateEuler(Transform& transform, Vec3 toDegrees, float duration);
// Local scale.
Tween Scale(Transform& transform, Vec3 to, float duration);
Tween Scale(Transform& transform, float to, float duration);
// Shakes the local scale around its value at the start and ends exactly on it. `punch` is the
// first swing; `vibrato` swings per second (at least one); `elasticity` (0..1) how far each
// swing back goes past the start relative to the forward ones. Not retargetable.
Tween PunchScale(Transform& transform, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
// The same shake on any Vec3 value.
Tween Punch(const Object& target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
            float duration, int vibrato = 10, float elasticity = 1.0f);

// Any float, Vec2, Vec3, Quat (slerp) or Color value, read and written through the target.
template <class T>
Tween To(const Object& target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T to, float duration);
Tween Float(const Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
            float duration);
// A number running from `from` to `to`, handed to `onValue` every step; dies with `target`.
Tween Value(const Object& target, float from, float to, float duration, std::function<void(float)> onValue);
// The same bound to no object: `onValue` must stay safe to call until the tween ends.
Tween Value(Scene& scene, float from, float to, float duration, std::function<void(float)> onValue);

// An empty sequence to fill (see engine::Sequence); with a target it also dies with it.
engine::Sequence Sequence(Scene& scene);
engine::Sequence Sequence(const Object& target);

// Kills the tweens on an object (see TweenManager::Kill); returns how many.
int Kill(const Object& target, bool complete = false);
int Kill(Transform& transform, bool complete = false);

}  // namespace tween
}  // namespace engine
