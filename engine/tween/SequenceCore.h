#pragma once
// A timeline of nested tweens and callbacks played as one tween. Internal to the tween folder;
// game code builds it through engine::Sequence.
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

class SequenceCore final : public TweenCore {
public:
    struct Item {
        double at = 0;
        std::shared_ptr<TweenCore> tween;  // either a tween...
        std::function<void()> callback;    // ...or a callback
    };

    double duration = 0;      // one cycle
    double lastInsertAt = 0;  // where Join puts the next tween

    double CycleDuration() const override { return duration; }
    bool TargetsAlive() const override;
    bool Goto(double pos, bool jump) override;
    void Kill() override;
    void Release() override;

    // Adds a nested tween starting at `at` (seconds into a cycle).
    void Insert(double at, std::shared_ptr<TweenCore> tween);
    void InsertCallback(double at, std::function<void()> callback);
    const std::vector<Item>& items() const { return _items; }

private:
    // Plays the head from `from` to `to` inside the current cycle. Returns false on a dead target.
    bool Move(double from, double to, bool fire, std::uint32_t stepEpoch);
    // Puts every started nested tween back to its start, last first, without callbacks.
    bool Rewind();
    double HeadOf(long long cycle, double local) const;
    bool Interrupted(std::uint32_t stepEpoch) const { return Root().killed || Root().epoch != stepEpoch; }

    std::vector<Item> _items;  // by start time, equal times in insertion order
    long long _cycle = 0;
    double _head = 0;
    bool _atCycleStart = true;  // callbacks at the cycle's very start are still due
};

}  // namespace engine
