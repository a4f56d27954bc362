#pragma once
// The state behind a tween handle: timing, ease, loops, callbacks and the lifetime of what it
// animates. Internal to the tween folder; game code holds engine::Tween / engine::Sequence
// handles and makes tweens with the functions of engine/tween/Tweens.h.
//
// Time model: `position` is the time played so far, the start delay and all loops included,
// from 0 to FullDuration(). Rendering a position is a pure function of it (plus the start
// values taken when the tween first got past its delay), so a tween is a function of the
// clock it runs on.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType {
    Restart,  // every loop plays from the start again
    Yoyo,     // every other loop plays backwards
};

// The kind of value a tween animates, for retargeting through the untyped handle.
enum class TweenValueKind : std::uint8_t { None, Float, Vec2, Vec3, Quat, Color };

class SequenceCore;

class TweenCore {
public:
    // Positions this close to the end count as the end, so sums of frame times that land a
    // hair short of it do not cost an extra frame.
    static constexpr double kTimeEpsilon = 1e-6;

    TweenCore() = default;
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Everything a frame's step reads sits together at the front (and what a subclass adds
    // right after it), so a step of one of thousands of tweens touches few cache lines.
    // --- state ---
    bool started = false;  // got past its delay once (start values taken)
    bool complete = false;
    bool killed = false;
    bool paused = false;
    // --- settings ---
    bool autoKill = true;   // killed when complete; otherwise kept for Restart / retargeting
    bool unscaled = false;  // runs on the unscaled clock
    bool useCurve = false;  // eased by extras->curve instead of `ease`
    LoopType loopType = LoopType::Restart;
    std::uint32_t epoch = 0;  // bumped by outside jumps, so a running step can tell
    int loops = 1;            // -1 plays forever
    Ease ease = kDefaultEase;
    double position = 0;
    double delay = 0;
    SequenceCore* parent = nullptr;  // the sequence it is nested in, if any
    Life life;                       // what it animates; empty for a tween bound to nothing
    Life link;                       // a second object it dies with

    // What few tweens have: callbacks and an authored ease curve, made on first use.
    struct Extras {
        AnimationCurve curve;
        std::function<void()> onComplete;
        std::function<void()> onUpdate;
    };
    std::unique_ptr<Extras> extras;
    Extras& MutableExtras() {
        if (!extras) extras = std::make_unique<Extras>();
        return *extras;
    }

    virtual TweenValueKind Kind() const { return TweenValueKind::None; }
    // Where the value it writes lives (a transform), for the manager to fetch ahead; or null.
    virtual const void* TargetAddress() const { return nullptr; }
    virtual double CycleDuration() const = 0;
    double FullDuration() const;
    virtual bool TargetsAlive() const;
    const TweenCore& Root() const;
    bool RootKilled() const { return Root().killed; }

    // Moves to `pos` (clamped to 0..FullDuration) and renders it. With `jump` no callbacks run
    // (rewinds, silent restarts). Returns false when a target turned out to be destroyed;
    // nothing of that target was touched and the caller kills the tween silently.
    virtual bool Goto(double pos, bool jump) = 0;
    // Marks it (and everything nested) dead; callbacks are dropped later by the manager.
    virtual void Kill();
    // Drops callbacks and nested tweens so nothing captured outlives a killed tween.
    virtual void Release();
    // Jumps to the end running the remaining callbacks; infinite loops end with the current
    // cycle. Returns false (and kills silently) when a target is gone.
    bool CompleteNow();
    // Back to the start (or just past the delay), playing.
    void RestartNow(bool includeDelay);

    float Eased(float fraction) const;

protected:
    struct CyclePoint {
        long long cycle = 0;
        double local = 0;  // time inside the cycle, 0..CycleDuration()
        bool atEnd = false;
    };
    // Where a position at or past the delay falls.
    CyclePoint Locate(double pos) const;
    void FinishStep(bool atEnd, bool jump, std::uint32_t stepEpoch);
};

}  // namespace engine
