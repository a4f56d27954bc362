#pragma once
// An authored curve: keys of (time, value) with optional in/out tangents, evaluated by
// cubic Hermite interpolation between neighbouring keys and held flat outside them.
//
// Keys whose tangents are left out get smooth automatic ones: the slope through the two
// neighbours, flattened at a peak or a dip and limited so a rising run of keys never
// overshoots; the first and last key take the slope towards their only neighbour, so two
// keys make a straight line. Used for eases (jump height, pacing of the skin draw) and for
// projectile arcs; a plain value, cheap to copy when empty.
//
// Design data writes a curve as a list of keys, either form per key:
//   [[0, 0], [0.5, 1], [1, 0]]
//   [{"time": 0, "value": 0, "outTangent": 4}, {"time": 1, "value": 1, "inTangent": 0}]
#include <cmath>
#include <limits>
#include <vector>

namespace engine {

class JsonView;

struct Keyframe {
    // Marks a tangent to be computed from the neighbouring keys.
    static constexpr float kAuto = std::numeric_limits<float>::quiet_NaN();

    float time = 0;
    float value = 0;
    float inTangent = kAuto;   // slope arriving at the key (value per unit of time)
    float outTangent = kAuto;  // slope leaving the key

    Keyframe() = default;
    Keyframe(float time_, float value_, float in = kAuto, float out = kAuto)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys are sorted by time (equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: an S from (t0, v0) to (t1, v1).
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // Reads [[t, v], ...] or [{"time", "value", "inTangent", "outTangent"}, ...]; key times
    // must increase. Throws DataError naming the file, path and problem.
    static AnimationCurve FromJson(const JsonView& view);

    // Value at `time`; the first or last key's value outside the keys, 0 with no keys.
    float Evaluate(float time) const;

    void AddKey(Keyframe key);
    void AddKey(float time, float value) { AddKey(Keyframe(time, value)); }
    // The keys as authored (automatic tangents still marked kAuto).
    const std::vector<Keyframe>& keys() const { return _keys; }
    std::size_t length() const { return _keys.size(); }
    bool empty() const { return _keys.empty(); }
    float StartTime() const { return _keys.empty() ? 0.0f : _keys.front().time; }
    float EndTime() const { return _keys.empty() ? 0.0f : _keys.back().time; }

private:
    void Resolve();

    std::vector<Keyframe> _keys;      // authored
    std::vector<Keyframe> _resolved;  // same keys, every tangent a number
};

}  // namespace engine
