/*
 * Plays nested tweens and callbacks by moving one head along the timeline. Goto turns a position
 * into a cycle and a place in it, Move brings the items along from the old head to the new one,
 * and Rewind takes them back to the start. A callback may change the sequence in the middle of a
 * step, so the code then asks Interrupted whether the root was killed or its epoch has moved on.
 * From Goto and Move, false means a dead target, while an interrupted step returns true.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

namespace engine {
namespace {
// A frame long enough to span more cycles than this skips the middle ones silently.
constexpr long long kMaxCyclesPerStep = 1000;
}  // namespace

bool SequenceCore::TargetsAlive() const {
    if (!TweenCore::TargetsAlive()) return false;
    for (const Item& it : _items)
        if (it.tween && !it.tween->killed && !it.tween->TargetsAlive()) return false;
    return true;
}

// Leaves _items in place, as a callback may kill the sequence while Move is walking them; Release
// empties the list.
void SequenceCore::Kill() {
    killed = true;
    for (Item& it : _items)
        if (it.tween) it.tween->Kill();
}

void SequenceCore::Release() {
    TweenCore::Release();
    for (Item& it : _items)
        if (it.tween) {
            it.tween->Release();
            // parent is a plain pointer, and a handle may keep the nested tween longer than this
            // sequence lives.
            it.tween->parent = nullptr;
        }
    _items.clear();
}

void SequenceCore::Insert(double at, std::shared_ptr<TweenCore> tween) {
    at = std::max(0.0, at);
    tween->parent = this;
    duration = std::max(duration, at + tween->FullDuration());
    lastInsertAt = at;
    auto pos = std::upper_bound(_items.begin(), _items.end(), at, [](double t, const Item& it) { return t < it.at; });
    _items.insert(pos, Item{at, std::move(tween), nullptr});
}

void SequenceCore::InsertCallback(double at, std::function<void()> callback) {
    at = std::max(0.0, at);
    duration = std::max(duration, at);
    auto pos = std::upper_bound(_items.begin(), _items.end(), at, [](double t, const Item& it) { return t < it.at; });
    _items.insert(pos, Item{at, nullptr, std::move(callback)});
}

double SequenceCore::HeadOf(long long cycle, double local) const {
    // With a duration of 1, local 0.2 in cycle 1 of a Yoyo puts the head at 0.8.
    return loopType == LoopType::Yoyo && (cycle & 1) ? duration - local : local;
}

bool SequenceCore::Move(double from, double to, bool fire, std::uint32_t stepEpoch) {
    bool inclusive = _atCycleStart;
    _atCycleStart = false;
    _head = to;
    if (to >= from) {
        for (std::size_t i = 0; i < _items.size(); ++i) {
            Item& it = _items[i];
            if (!it.tween) {
                // from is left out so that a callback at 0.5 fires in the step 0.4 to 0.5 and not
                // again in 0.5 to 0.6. After a Rewind it is let in once, or callbacks at 0 would
                // be missed.
                bool due = (it.at > from || (inclusive && it.at == from)) && it.at <= to;
                if (fire && due && it.callback) {
                    it.callback();
                    if (Interrupted(stepEpoch)) return true;
                }
                continue;
            }
            TweenCore& child = *it.tween;
            if (child.killed || to < it.at) continue;
            double local = std::min(to - it.at, child.FullDuration());
            // started is tested too, so that a tween reached exactly at its start still gets its
            // first Goto.
            if (child.started && local == child.position) continue;
            if (!child.Goto(local, !fire)) return false;
            if (Interrupted(stepEpoch)) return true;
        }
    } else {
        // Last to first, so that of two tweens on the same target the earlier one writes last and
        // its value stays.
        for (std::size_t i = _items.size(); i-- > 0;) {
            Item& it = _items[i];
            if (!it.tween) {
                // The mirror of the forward rule: to counts and from does not, so a callback at a
                // Yoyo turning point fires once.
                if (fire && it.callback && it.at >= to && it.at < from) {
                    it.callback();
                    if (Interrupted(stepEpoch)) return true;
                }
                continue;
            }
            TweenCore& child = *it.tween;
            if (child.killed || !child.started) continue;
            double local = std::clamp(to - it.at, 0.0, child.FullDuration());
            if (local == child.position) continue;
            if (!child.Goto(local, !fire)) return false;
            if (Interrupted(stepEpoch)) return true;
        }
    }
    return true;
}

bool SequenceCore::Rewind() {
    for (std::size_t i = _items.size(); i-- > 0;) {
        TweenCore* child = _items[i].tween.get();
        if (!child || child->killed || !child->started || child->position == 0) continue;
        if (!child->Goto(0, true)) return false;
    }
    _head = 0;
    _atCycleStart = true;
    return true;
}

bool SequenceCore::Goto(double pos, bool jump) {
    if (!TargetsAlive()) return false;
    std::uint32_t stepEpoch = Root().epoch;
    double previous = position;
    pos = std::clamp(pos, 0.0, FullDuration());
    position = pos;
    if (pos < delay && !started) return true;
    started = true;
    bool fire = !jump;
    CyclePoint p = Locate(std::max(pos, delay));

    if (pos < previous || p.cycle < _cycle) {
        // Backwards in time (a restart): everything back to the start, then silently forwards.
        if (!Rewind()) return false;
        _cycle = 0;
        position = 0;
        if (pos <= delay) {
            position = pos;
            complete = false;
            return true;
        }
        // Goes one level deep: _cycle and position are now 0, so the second call cannot run
        // backwards.
        return Goto(pos, true);
    }

    double target = HeadOf(p.cycle, p.local);
    if (p.cycle == _cycle) {
        if (!Move(_head, target, fire, stepEpoch)) return false;
    } else {
        // Finish the current cycle, then play the ones passed (the last one up to the target).
        if (!Move(_head, HeadOf(_cycle, duration), fire, stepEpoch)) return false;
        if (Interrupted(stepEpoch)) return true;
        long long first = _cycle + 1;
        for (long long c = first; c <= p.cycle; ++c) {
            // Going from cycle 0 to 5000 plays 1 to 1001, then 4999 and 5000. The one before the
            // last is kept so that a Yoyo head stands at the correct end for the last cycle.
            if (c - first > kMaxCyclesPerStep && c < p.cycle - 1) c = p.cycle - 1;
            _cycle = c;
            if (loopType == LoopType::Restart && !Rewind()) return false;
            double to = c == p.cycle ? target : HeadOf(c, duration);
            if (!Move(_head, to, fire, stepEpoch)) return false;
            if (Interrupted(stepEpoch)) return true;
        }
    }
    if (Interrupted(stepEpoch)) return true;
    FinishStep(p.atEnd, jump, stepEpoch);
    return true;
}

}  // namespace engine
