#pragma once
// A single tween: renders one value from a start to an end over its duration. Internal to the
// tween folder (see TweenCore.h).
#include <cmath>

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine {

// Timing of a single tween; what it renders is up to the subclass.
class Tweener : public TweenCore {
public:
    double duration = 0;

    double CycleDuration() const override { return duration; }
    bool Goto(double pos, bool jump) override;

protected:
    // Takes the start value from the target (first time past the delay).
    virtual void Startup() = 0;
    // Shows the value for eased progress `e` (may leave 0..1 with overshooting eases).
    virtual void Render(float e) = 0;
};

namespace tweenmath {
// Exact at both ends: t = 0 gives a, t = 1 gives b.
inline float Lerp(float a, float b, float t) { return a * (1.0f - t) + b * t; }
inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }
inline Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// Shortest-arc slerp that keeps going past the ends (for overshooting eases).
Quat Lerp(Quat a, Quat b, float t);

template <class T>
constexpr TweenValueKind KindOf();
template <>
constexpr TweenValueKind KindOf<float>() {
    return TweenValueKind::Float;
}
template <>
constexpr TweenValueKind KindOf<Vec2>() {
    return TweenValueKind::Vec2;
}
template <>
constexpr TweenValueKind KindOf<Vec3>() {
    return TweenValueKind::Vec3;
}
template <>
constexpr TweenValueKind KindOf<Quat>() {
    return TweenValueKind::Quat;
}
template <>
constexpr TweenValueKind KindOf<Color>() {
    return TweenValueKind::Color;
}
}  // namespace tweenmath

// A tween of one value of type T, with retargeting.
template <class T>
class TypedTween : public Tweener {
public:
    T start{};
    T end{};

    TweenValueKind Kind() const override { return tweenmath::KindOf<T>(); }
    virtual T Current() const = 0;

    // New end value. With `restart` the tween runs again from the target's current value over
    // its whole duration (without the delay); otherwise start and time stay as they are.
    void ChangeEnd(const T& value, bool restart) {
        end = value;
        if (!restart || parent) return;
        start = Current();
        started = true;
        complete = false;
        position = delay;
        ++epoch;
    }
    // New start value; time stays as it is.
    void ChangeStart(const T& value) {
        start = value;
        started = true;
    }

protected:
    void Startup() override { start = Current(); }
};

// Reads and writes the value through a small accessor: { T Get() const; void Set(T) const; }.
template <class T, class Access>
class ValueTween final : public TypedTween<T> {
public:
    explicit ValueTween(Access a) : access(std::move(a)) {}
    Access access;

    T Current() const override { return access.Get(); }
    const void* TargetAddress() const override {
        if constexpr (requires { access.t; }) return access.t;
        else return nullptr;
    }

protected:
    void Render(float e) override { access.Set(tweenmath::Lerp(this->start, this->end, e)); }
};

// Shakes a Vec3 around its start value and comes back to it exactly.
template <class Access>
class PunchTween final : public Tweener {
public:
    PunchTween(Access a, Vec3 punch_, int vibrato_, float elasticity_)
        : access(std::move(a)), punch(punch_), vibrato(vibrato_), elasticity(elasticity_) {}
    Access access;
    Vec3 start{};
    Vec3 punch{};
    int vibrato = 10;
    float elasticity = 1;

protected:
    void Startup() override { start = access.Get(); }
    void Render(float e) override;
};

// Offset of a punch at progress e (0..1): `swings` extremes, the first at the full punch,
// then alternately back past the start (scaled by elasticity) and forward, shrinking
// linearly, eased between extremes, and back to 0 at e = 1.
Vec3 PunchOffset(Vec3 punch, int swings, float elasticity, float e);

template <class Access>
void PunchTween<Access>::Render(float e) {
    int swings = std::max(1, static_cast<int>(static_cast<double>(vibrato) * duration));
    access.Set(start + PunchOffset(punch, swings, elasticity, e));
}

}  // namespace engine
