#pragma once
// Handle to a running tween (or sequence). Cheap to copy; every copy names the same tween.
// Safe to keep and call after the tween completed, was killed or lost its target: calls then
// do nothing and the queries read false / 0.
//
//   engine::Tween t = engine::tween::Scale(tf, 1.1f, 0.1f).SetEase(engine::Ease::OutBack);
//   t.OnComplete([this] { ... });
//   ...
//   if (t.IsActive()) t.Kill();
//
// Settings (delay, loops, ease, clock) are meant to be made right after creation, before the
// tween's first frame; a tween made during a frame first moves at the end of that frame's
// routines (TweenManager), by that frame's time.
#include <functional>
#include <memory>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    // Running or waiting: not killed, not completed-and-removed, its targets still exist.
    bool IsActive() const;
    // Active, not paused and not complete.
    bool IsPlaying() const;
    bool IsComplete() const;
    explicit operator bool() const { return IsActive(); }
    // Time played (delay and loops included), and the length of one loop or of everything
    // (delay and loops included; infinite for endless loops).
    float Elapsed() const;
    float Duration(bool includeLoops = false) const;
    // Forgets the tween (it keeps running).
    void Reset() { _core.reset(); }

    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    // An authored curve as ease: its key span is stretched over the tween's time and its
    // value is the progress (a curve ending at 0 brings the value back to the start).
    Tween& SetEase(const AnimationCurve& curve);
    // `loops` times (-1 forever); Yoyo plays every other loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // false keeps the tween after it completes, for Restart and retargeting (default true).
    Tween& SetAutoKill(bool autoKill);
    // true runs on the unscaled clock (keeps moving at time scale 0); default the game clock.
    Tween& SetUpdate(bool unscaled);
    // Also dies with `other` (besides its own target).
    Tween& SetLink(const Object& other);
    // Runs once when the tween reaches its end (also on Complete / Kill(true)); never when it
    // dies with its target.
    Tween& OnComplete(std::function<void()> callback);
    // Runs after every frame's update of the value.
    Tween& OnUpdate(std::function<void()> callback);

    // Retargeting. With `restart` the tween runs again from the target's current value to the
    // new end over its whole duration, without the delay, and plays if it had completed;
    // without it only the end changes and the time runs on (the value may jump). A tween
    // nested in a sequence only takes the new end. The value type must be the tween's
    // (a mismatch logs a warning and does nothing).
    Tween& ChangeEndValue(float end, bool restart = true);
    Tween& ChangeEndValue(Vec2 end, bool restart = true);
    Tween& ChangeEndValue(Vec3 end, bool restart = true);
    Tween& ChangeEndValue(Quat end, bool restart = true);
    Tween& ChangeEndValue(Color end, bool restart = true);
    // A new start value; the time runs on.
    Tween& ChangeStartValue(float start);
    Tween& ChangeStartValue(Vec2 start);
    Tween& ChangeStartValue(Vec3 start);
    Tween& ChangeStartValue(Quat start);
    Tween& ChangeStartValue(Color start);

    void Pause();
    void Play();
    // Back to the start values and playing again (also after it completed, with auto-kill off).
    void Restart(bool includeDelay = true);
    // Jumps to the end now: end values, remaining callbacks, OnComplete. Endless loops end
    // with the current loop. Killed afterwards unless auto-kill is off.
    void Complete();
    // Stops it for good; with `complete` it first jumps to the end as Complete does.
    void Kill(bool complete = false);

    // Tweens nested in a sequence follow it: Pause, Play, Restart and Complete do nothing on them.
    bool IsNested() const { return _core && _core->parent; }
    const std::shared_ptr<TweenCore>& core() const { return _core; }

protected:
    template <class T>
    void ChangeEnd(const T& value, bool restart);
    template <class T>
    void ChangeStart(const T& value);
    bool Usable() const { return IsActive(); }

    std::shared_ptr<TweenCore> _core;
};

}  // namespace engine
