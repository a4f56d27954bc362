/*
 * Forwards the handle's calls to the TweenCore that its copies share. Setters and controls first
 * ask Usable and leave an empty, killed or orphaned tween alone; setters return the handle either
 * way, so chains keep working. Settings go into the core's fields, new start and end values
 * through the typed templates. Pause, Play, Restart and Complete also refuse a nested tween, as
 * its sequence drives it.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/Tweener.h"

namespace engine {
namespace {
const char* KindName(TweenValueKind kind) {
    switch (kind) {
        case TweenValueKind::Float: return "a float";
        case TweenValueKind::Vec2: return "a Vec2";
        case TweenValueKind::Vec3: return "a Vec3";
        case TweenValueKind::Quat: return "a Quat";
        case TweenValueKind::Color: return "a Color";
        case TweenValueKind::None: break;
    }
    return "no retargetable value";
}
}  // namespace

bool Tween::IsActive() const { return _core && !_core->killed && _core->TargetsAlive(); }
// The pause is read from the root because Pause refuses nested tweens; the outermost sequence
// holds the flag for those inside.
bool Tween::IsPlaying() const { return IsActive() && !_core->Root().paused && !_core->complete; }
bool Tween::IsComplete() const { return _core && _core->complete; }

float Tween::Elapsed() const { return _core ? static_cast<float>(_core->position) : 0.0f; }

float Tween::Duration(bool includeLoops) const {
    if (!_core) return 0.0f;
    double d = includeLoops ? _core->FullDuration() : _core->CycleDuration();
    return d == std::numeric_limits<double>::infinity() ? std::numeric_limits<float>::infinity()
                                                        : static_cast<float>(d);
}

Tween& Tween::SetDelay(float seconds) {
    if (Usable()) _core->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (Usable()) {
        _core->ease = ease;
        _core->useCurve = false;
        // Drops a curve set earlier. extras is looked at directly, as a tween without any has no
        // curve to clear.
        if (_core->extras) _core->extras->curve = AnimationCurve();
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (Usable()) {
        _core->MutableExtras().curve = curve;
        _core->useCurve = true;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Usable()) {
        // -5 becomes -1 (endless), 0 becomes 1, and 3 stays 3.
        _core->loops = loops < 0 ? -1 : std::max(1, loops);
        _core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
    if (Usable()) _core->autoKill = autoKill;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (Usable()) _core->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetLink(const Object& other) {
    // There is one link: a second call replaces the first.
    if (Usable()) _core->link = other.LifeToken();
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (Usable()) _core->MutableExtras().onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (Usable()) _core->MutableExtras().onUpdate = std::move(callback);
    return *this;
}

// Defined here rather than in the header, so callers go through the ChangeEndValue overloads,
// which pick T. The kind check has to come before the static_cast: without it a Vec3 given to a
// float tween would be written through the wrong TypedTween.
template <class T>
void Tween::ChangeEnd(const T& value, bool restart) {
    if (!Usable()) return;
    if (_core->Kind() != tweenmath::KindOf<T>()) {
        Log::Warning(std::string("Tween.ChangeEndValue: the tween animates ") + KindName(_core->Kind()) + ", not " +
                     KindName(tweenmath::KindOf<T>()));
        return;
    }
    static_cast<TypedTween<T>&>(*_core).ChangeEnd(value, restart);
}

// Makes the same kind check as ChangeEnd, for the same cast.
template <class T>
void Tween::ChangeStart(const T& value) {
    if (!Usable()) return;
    if (_core->Kind() != tweenmath::KindOf<T>()) {
        Log::Warning(std::string("Tween.ChangeStartValue: the tween animates ") + KindName(_core->Kind()) + ", not " +
                     KindName(tweenmath::KindOf<T>()));
        return;
    }
    static_cast<TypedTween<T>&>(*_core).ChangeStart(value);
}

Tween& Tween::ChangeEndValue(float end, bool restart) {
    ChangeEnd(end, restart);
    return *this;
}
Tween& Tween::ChangeEndValue(Vec2 end, bool restart) {
    ChangeEnd(end, restart);
    return *this;
}
Tween& Tween::ChangeEndValue(Vec3 end, bool restart) {
    ChangeEnd(end, restart);
    return *this;
}
Tween& Tween::ChangeEndValue(Quat end, bool restart) {
    ChangeEnd(end, restart);
    return *this;
}
Tween& Tween::ChangeEndValue(Color end, bool restart) {
    ChangeEnd(end, restart);
    return *this;
}
Tween& Tween::ChangeStartValue(float start) {
    ChangeStart(start);
    return *this;
}
Tween& Tween::ChangeStartValue(Vec2 start) {
    ChangeStart(start);
    return *this;
}
Tween& Tween::ChangeStartValue(Vec3 start) {
    ChangeStart(start);
    return *this;
}
Tween& Tween::ChangeStartValue(Quat start) {
    ChangeStart(start);
    return *this;
}
Tween& Tween::ChangeStartValue(Color start) {
    ChangeStart(start);
    return *this;
}

void Tween::Pause() {
    if (Usable() && !IsNested()) _core->paused = true;
}

void Tween::Play() {
    if (Usable() && !IsNested()) _core->paused = false;
}

void Tween::Restart(bool includeDelay) {
    if (Usable() && !IsNested()) _core->RestartNow(includeDelay);
}

void Tween::Complete() {
    if (!Usable() || IsNested()) return;
    // autoKill is read after CompleteNow, so a SetAutoKill(false) made in OnComplete still keeps
    // the tween.
    if (_core->CompleteNow() && _core->autoKill) _core->Kill();
}

void Tween::Kill(bool complete) {
    // killed is tested apart from Usable, so that a tween whose target is gone still gets its core
    // killed, without the jump to the end.
    if (!_core || _core->killed) return;
    // A nested tween is stopped where it is, and its sequence passes over it from then on.
    if (complete && Usable() && !IsNested()) _core->CompleteNow();
    _core->Kill();
}

}  // namespace engine
