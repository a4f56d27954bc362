/*
 * Builds tween states and hands them to the scene's TweenManager. The functions that animate a
 * value choose an accessor, wrap it in a ValueTween or PunchTween and go through Start, which sets
 * duration and life before registering the core. Sequences are registered directly and start out
 * empty. Without a scene, an error is logged and an empty handle returned. The life token ties a
 * tween to its target: it is checked before each step, ahead of any use of the accessor.
 */
#include "engine/tween/Tweens.h"

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectArena.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

namespace engine::tween {
namespace {

// Transform accessors: a raw pointer is enough, the tween dies with the object first.
struct PositionAccess {
    // The member name matters: ValueTween::TargetAddress looks for a member called t and returns
    // it for the manager to prefetch. Under another name the code would still compile, but without
    // that hint.
    Transform* t;
    Vec3 Get() const { return t->position(); }
    void Set(Vec3 v) const { t->SetPosition(v); }
};
struct LocalPositionAccess {
    Transform* t;
    Vec3 Get() const { return t->localPosition(); }
    void Set(Vec3 v) const { t->SetLocalPosition(v); }
};
struct RotationAccess {
    Transform* t;
    Quat Get() const { return t->rotation(); }
    void Set(Quat q) const { t->SetRotation(q); }
};
struct LocalRotationAccess {
    Transform* t;
    Quat Get() const { return t->localRotation(); }
    void Set(Quat q) const { t->SetLocalRotation(q); }
};
struct LocalEulerAccess {
    Transform* t;
    // The angles are read back from the rotation, so they come folded into one turn. A tween
    // retargeted with a restart while at 370 degrees about one axis starts again from about 10.
    // Between restarts the stored start and end are used, which is what allows full turns.
    Vec3 Get() const { return t->localRotation().EulerAngles(); }
    void Set(Vec3 e) const { t->SetLocalRotation(Quat::Euler(e)); }
};
struct LocalScaleAccess {
    Transform* t;
    Vec3 Get() const { return t->localScale(); }
    void Set(Vec3 s) const { t->SetLocalScale(s); }
};
// Both functions must be set, since calling an empty std::function throws std::bad_function_call.
template <class T>
struct FunctionAccess {
    std::function<T()> get;
    std::function<void(T)> set;
    T Get() const { return get(); }
    void Set(T v) const { set(v); }
};
// A free-standing number: "current" is the last value handed out.
struct NumberAccess {
    // Begins as the `from` value, which Startup then reads as the start. It is mutable because Set
    // is const in the accessor interface. Running linearly from 2 to 6, it holds 4 halfway, and a
    // restart towards 10 at that point continues from 4.
    mutable float last;
    std::function<void(float)> onValue;
    float Get() const { return last; }
    void Set(float v) const {
        // Stored before the call, so a callback that retargets this same tween reads the number it
        // was just given.
        last = v;
        onValue(v);
    }
};

// Tween states live in the object arena (see ObjectArena.h).
template <class Core, class... Args>
std::shared_ptr<Core> MakeCore(Args&&... args) {
    // allocate_shared places the reference counts and the core in a single arena block.
    return std::allocate_shared<Core>(ObjectArena::Allocator<Core>{}, std::forward<Args>(args)...);
}

// A plain Object knows no scene, so the current one stands in. The result can be null then, and
// callers have to check for it.
Scene* SceneOf(const Object& target) {
    if (auto* go = dynamic_cast<const GameObject*>(&target)) return &go->scene();
    if (auto* c = dynamic_cast<const Component*>(&target)) return &c->scene();
    return Scene::Current();
}

template <class Core>
Tween Start(Scene* scene, std::shared_ptr<Core> core, float duration, Life life) {
    if (!scene) {
        Log::Error("tween: no scene to run the tween in");
        return Tween();
    }
    // A negative duration becomes 0, which Tweener::Goto renders as fraction 1: the tween shows
    // its end value on the first step past the delay.
    core->duration = std::max(0.0f, duration);
    core->life = life;
    return scene->System<TweenManager>().Add(std::move(core));
}

// Sets only the end value. The start is left to Startup, so changes made to the target during the
// delay are still picked up.
template <class T, class Access>
Tween StartValue(Scene* scene, Access access, T to, float duration, Life life) {
    auto core = MakeCore<ValueTween<T, Access>>(std::move(access));
    core->end = to;
    return Start(scene, std::move(core), duration, life);
}

// The tween carries the life token of the GameObject, not of the transform. Kill by transform
// relies on this.
template <class T, class Access>
Tween OnTransform(Transform& t, T to, float duration) {
    GameObject& go = t.gameObject();
    return StartValue<T>(&go.scene(), Access{&t}, to, duration, go.LifeToken());
}

}  // namespace

Tween Move(Transform& t, Vec3 to, float duration) { return OnTransform<Vec3, PositionAccess>(t, to, duration); }
Tween LocalMove(Transform& t, Vec3 to, float duration) {
    return OnTransform<Vec3, LocalPositionAccess>(t, to, duration);
}
Tween Rotate(Transform& t, Quat to, float duration) { return OnTransform<Quat, RotationAccess>(t, to, duration); }
Tween LocalRotate(Transform& t, Quat to, float duration) {
    return OnTransform<Quat, LocalRotationAccess>(t, to, duration);
}
Tween LocalRotateEuler(Transform& t, Vec3 toDegrees, float duration) {
    return OnTransform<Vec3, LocalEulerAccess>(t, toDegrees, duration);
}
Tween Scale(Transform& t, Vec3 to, float duration) { return OnTransform<Vec3, LocalScaleAccess>(t, to, duration); }
Tween Scale(Transform& t, float to, float duration) { return Scale(t, Vec3{to, to, to}, duration); }

// The number of swings is worked out at render time from vibrato and duration: 10 per second over
// 0.25 seconds gives 2, and very short punches still get one.
Tween PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    GameObject& go = t.gameObject();
    auto core = MakeCore<PunchTween<LocalScaleAccess>>(LocalScaleAccess{&t}, punch, vibrato, elasticity);
    return Start(&go.scene(), std::move(core), duration, go.LifeToken());
}

Tween Punch(const Object& target, std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch,
            float duration, int vibrato, float elasticity) {
    using Access = FunctionAccess<Vec3>;
    auto core = MakeCore<PunchTween<Access>>(Access{std::move(getter), std::move(setter)}, punch, vibrato, elasticity);
    return Start(SceneOf(target), std::move(core), duration, target.LifeToken());
}

template <class T>
Tween To(const Object& target, std::type_identity_t<std::function<T()>> getter,
         std::type_identity_t<std::function<void(T)>> setter, T to, float duration) {
    return StartValue<T>(SceneOf(target), FunctionAccess<T>{std::move(getter), std::move(setter)}, to, duration,
                         target.LifeToken());
}
// The template body is visible only here, so other files can link just the types instantiated
// below. A further type also needs a tweenmath::Lerp overload and a KindOf specialization.
template Tween To<float>(const Object&, std::function<float()>, std::function<void(float)>, float, float);
template Tween To<Vec2>(const Object&, std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween To<Vec3>(const Object&, std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween To<Quat>(const Object&, std::function<Quat()>, std::function<void(Quat)>, Quat, float);
template Tween To<Color>(const Object&, std::function<Color()>, std::function<void(Color)>, Color, float);

Tween Float(const Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
            float duration) {
    return To<float>(target, std::move(getter), std::move(setter), to, duration);
}

Tween Value(const Object& target, float from, float to, float duration, std::function<void(float)> onValue) {
    return StartValue<float>(SceneOf(target), NumberAccess{from, std::move(onValue)}, to, duration, target.LifeToken());
}

Tween Value(Scene& scene, float from, float to, float duration, std::function<void(float)> onValue) {
    // TargetsAlive treats an empty life as alive, so no object's destruction ends this tween
    // unless one is linked to it later.
    return StartValue<float>(&scene, NumberAccess{from, std::move(onValue)}, to, duration, Life{});
}

engine::Sequence Sequence(Scene& scene) {
    auto core = MakeCore<SequenceCore>();
    // Passes a copy of the pointer, so that the manager and the returned handle share one core.
    scene.System<TweenManager>().Add(core);
    return engine::Sequence(std::move(core));
}

engine::Sequence Sequence(const Object& target) {
    Scene* scene = SceneOf(target);
    if (!scene) {
        Log::Error("tween: no scene to run the sequence in");
        return engine::Sequence();
    }
    auto core = MakeCore<SequenceCore>();
    core->life = target.LifeToken();
    scene->System<TweenManager>().Add(core);
    return engine::Sequence(std::move(core));
}

// For a plain Object this searches the current scene, so tweens started while another scene was
// current are not found. A scene without a manager has nothing to kill and gives 0.
int Kill(const Object& target, bool complete) {
    Scene* scene = SceneOf(target);
    if (!scene) return 0;
    TweenManager* manager = scene->FindSystem<TweenManager>();
    return manager ? manager->Kill(target, complete) : 0;
}

// Must go through the GameObject, whose token the transform tweens were given in OnTransform.
int Kill(Transform& t, bool complete) { return Kill(t.gameObject(), complete); }

}  // namespace engine::tween
