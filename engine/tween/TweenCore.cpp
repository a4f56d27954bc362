/*
 * Turns a tween's position into a cycle and a time inside it, and settles what happens when a step
 * reaches the end. A subclass's Goto asks Locate where it stands, renders, then calls FinishStep
 * for the callbacks. CompleteNow and RestartNow bump the epoch before their own Goto, so a step
 * whose onUpdate made such a jump notices it and leaves the new completion state alone.
 */
#include "engine/tween/TweenCore.h"

#include "engine/tween/SequenceCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

double TweenCore::FullDuration() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + CycleDuration() * loops;
}

bool TweenCore::TargetsAlive() const { return (life.empty() || life.alive()) && (link.empty() || link.alive()); }

const TweenCore& TweenCore::Root() const {
    const TweenCore* c = this;
    while (c->parent) c = c->parent;
    return *c;
}

void TweenCore::Kill() { killed = true; }

void TweenCore::Release() {
    if (!extras) return;
    extras->onComplete = nullptr;
    extras->onUpdate = nullptr;
}

float TweenCore::Eased(float fraction) const {
    if (!useCurve) return EaseValue(ease, fraction);
    const AnimationCurve& curve = extras->curve;
    float t0 = curve.StartTime(), t1 = curve.EndTime();
    return curve.Evaluate(t0 + (t1 - t0) * std::clamp(fraction, 0.0f, 1.0f));
}

TweenCore::CyclePoint TweenCore::Locate(double pos) const {
    double dur = CycleDuration();
    // With delay 1, duration 0.5 and 2 loops, positions from 2 (less the epsilon) on give cycle 1
    // at local 0.5: the end of the last loop, not the start of a third.
    if (loops >= 0 && pos >= delay + dur * loops - kTimeEpsilon) return {loops - 1, dur, true};
    double t = std::max(0.0, pos - delay);
    if (loops == 1) return {0, std::min(t, dur), false};  // the common case, without a division
    if (dur <= 0) return {0, 0, false};                   // endless loops of nothing
    double cycle = std::floor(t / dur);
    double local = std::clamp(t - cycle * dur, 0.0, dur);
    return {static_cast<long long>(cycle), local, false};
}

void TweenCore::FinishStep(bool atEnd, bool jump, std::uint32_t stepEpoch) {
    if (!jump && extras && extras->onUpdate) {
        extras->onUpdate();
        if (Root().killed || Root().epoch != stepEpoch) return;
    }
    if (!atEnd) {
        complete = false;
        return;
    }
    if (complete) return;
    complete = true;
    if (!jump && extras && extras->onComplete) extras->onComplete();
}

bool TweenCore::CompleteNow() {
    if (!TargetsAlive()) {
        Kill();
        return false;
    }
    if (loops < 0) {
        // An endless tween in its third cycle has index 2, so loops becomes 3 and FullDuration
        // finite. The new count stays, so a later restart also plays three loops.
        long long cycle = position < delay ? 0 : Locate(position).cycle;
        loops = static_cast<int>(std::min<long long>(cycle + 1, std::numeric_limits<int>::max()));
    }
    ++epoch;
    if (!Goto(FullDuration(), false)) {
        Kill();
        return false;
    }
    return true;
}

void TweenCore::RestartNow(bool includeDelay) {
    ++epoch;
    complete = false;
    paused = false;
    if (!Goto(includeDelay ? 0.0 : delay, true)) Kill();
    // A zero-length tween reaches its end inside the silent Goto and is marked complete there.
    // Clearing the flag again lets the next step run onComplete.
    complete = false;
}

}  // namespace engine
