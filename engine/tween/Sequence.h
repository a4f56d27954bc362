#pragma once
// Handle to a sequence: nested tweens and callbacks on one timeline, played as one tween
// (delay, loops, OnComplete, Kill, ... as on engine::Tween).
//
//   engine::Sequence s = engine::tween::Sequence(building);
//   s.Append(engine::tween::Scale(visual, 1.1f, 0.1f).SetEase(engine::Ease::OutBack))
//    .Append(engine::tween::Scale(visual, 1.0f, 0.075f));
//
// Build it before its first frame: tweens are added fresh (not yet playing, not nested
// elsewhere, endless loops run once), with their own delay, loops and ease set already.
// A nested tween takes its start value when the sequence reaches it, so a tween appended
// after another on the same target continues from where that one ended.
// The sequence dies silently with its own target (if made with one) and with the target of
// any tween inside it. Its timeline runs linearly: eases belong to the tweens inside.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class SequenceCore;

class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<SequenceCore> core);

    // At the end of everything added so far (intervals included).
    Sequence& Append(const Tween& tween);
    // At the start of the tween added last, to run alongside it.
    Sequence& Join(const Tween& tween);
    // At `atTime` seconds into the sequence (which grows to hold it).
    Sequence& Insert(float atTime, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);

    // The settings of engine::Tween, returning the sequence for chaining.
    Sequence& SetDelay(float seconds) {
        Tween::SetDelay(seconds);
        return *this;
    }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) {
        Tween::SetLoops(loops, type);
        return *this;
    }
    Sequence& SetAutoKill(bool autoKill) {
        Tween::SetAutoKill(autoKill);
        return *this;
    }
    Sequence& SetUpdate(bool unscaled) {
        Tween::SetUpdate(unscaled);
        return *this;
    }
    Sequence& SetLink(const Object& other) {
        Tween::SetLink(other);
        return *this;
    }
    Sequence& OnComplete(std::function<void()> callback) {
        Tween::OnComplete(std::move(callback));
        return *this;
    }
    Sequence& OnUpdate(std::function<void()> callback) {
        Tween::OnUpdate(std::move(callback));
        return *this;
    }

private:
    SequenceCore* Editable(const char* operation) const;
    bool Accepts(const Tween& tween, const char* operation) const;
};

}  // namespace engine
