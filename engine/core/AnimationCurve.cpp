/*
 * Keeps two parallel key lists, the authored one and a copy whose automatic tangents have been
 * replaced by numbers, and evaluates only the copy. The constructor and AddKey both keep the
 * authored list in time order and then rebuild the copy through Resolve, so Evaluate can
 * binary-search it directly. FromJson checks design data key by key and hands the finished list to
 * the same constructor.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/JsonView.h"

namespace engine {
namespace {

float Slope(const Keyframe& a, const Keyframe& b) {
    float dt = b.time - a.time;
    // Keys that share a time have no slope between them; zero avoids the division.
    return dt > 0 ? (b.value - a.value) / dt : 0.0f;
}

// Smooth tangent at key i (same on both sides): see the header.
float AutoTangent(const std::vector<Keyframe>& k, std::size_t i) {
    std::size_t n = k.size();
    if (n < 2) return 0.0f;
    if (i == 0) return Slope(k[0], k[1]);
    if (i == n - 1) return Slope(k[n - 2], k[n - 1]);
    float left = Slope(k[i - 1], k[i]);
    float right = Slope(k[i], k[i + 1]);
    if (left * right <= 0) return 0.0f;  // a peak, a dip or a flat stretch
    float m = Slope(k[i - 1], k[i + 1]);
    // A tangent above three times the gentler neighbouring slope could make the cubic overshoot.
    // For keys (0,0), (1,1), (2,10) the slopes are 1 and 9, the slope across both is 5, and the
    // limit of 3 wins.
    float limit = 3.0f * std::min(std::fabs(left), std::fabs(right));
    return std::clamp(m, -limit, limit);
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    Resolve();
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    // Zero counts as an authored tangent, unlike kAuto, so Resolve leaves it alone.
    return AnimationCurve({Keyframe(t0, v0, 0, 0), Keyframe(t1, v1, 0, 0)});
}

void AnimationCurve::AddKey(Keyframe key) {
    // upper_bound puts the new key after existing ones of the same time, the same tie order the
    // constructor's stable sort gives.
    auto at =
        std::upper_bound(_keys.begin(), _keys.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
    _keys.insert(at, key);
    Resolve();
}

void AnimationCurve::Resolve() {
    // Starts again from the authored keys because an inserted key also changes the automatic
    // tangents of its neighbours.
    _resolved = _keys;
    for (std::size_t i = 0; i < _resolved.size(); ++i) {
        if (std::isnan(_keys[i].inTangent) || std::isnan(_keys[i].outTangent)) {
            float t = AutoTangent(_keys, i);
            if (std::isnan(_keys[i].inTangent)) _resolved[i].inTangent = t;
            if (std::isnan(_keys[i].outTangent)) _resolved[i].outTangent = t;
        }
    }
}

float AnimationCurve::Evaluate(float time) const {
    const auto& k = _resolved;
    if (k.empty()) return 0.0f;
    if (!(time > k.front().time)) return k.front().value;  // also catches NaN
    if (time >= k.back().time) return k.back().value;
    // The two returns above leave time strictly between the first and last key, so next is neither
    // begin nor end and next - 1 exists.
    auto next = std::upper_bound(k.begin(), k.end(), time, [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // An infinite tangent holds the value until the next key (a step).
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    // Hermite weights over s from 0 to 1. Tangents are per unit of time, so dt rescales them to s.
    // A line from (0,0) to (2,4) at time 1 has s = 0.5 and tangents of 2: 0 + 0.5 + 2 - 0.5 = 2.
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::FromJson(const JsonView& view) {
    if (!view.IsArray()) view.Fail("expected a curve: a list of keys like [[0, 0], [1, 1]]");
    std::size_t n = view.Size();
    if (n == 0) view.Fail("a curve needs at least one key");
    std::vector<Keyframe> keys;
    keys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        JsonView key = view.At(i);
        Keyframe k;
        if (key.IsArray()) {
            if (key.Size() != 2) key.Fail("expected a key [time, value]");
            k.time = key.At(0).Float();
            k.value = key.At(1).Float();
        } else if (key.IsObject()) {
            key.RejectUnknownKeys({"time", "value", "inTangent", "outTangent"});
            k.time = key["time"].Float();
            k.value = key["value"].Float();
            // A tangent left out stays kAuto for Resolve to fill in. Float refuses non-finite
            // numbers, so a step cannot be written in JSON.
            if (auto in = key.Optional("inTangent")) k.inTangent = in->Float();
            if (auto out = key.Optional("outTangent")) k.outTangent = out->Float();
        } else {
            key.Fail("expected a key [time, value] or {\"time\": ..., \"value\": ...}");
        }
        // Times are compared as floats, so two that differ in the file but round to the same float
        // are refused too.
        if (!keys.empty() && !(k.time > keys.back().time))
            key.Fail("key time " + Number(k.time) + " does not come after the previous key's " +
                     Number(keys.back().time));
        keys.push_back(k);
    }
    return AnimationCurve(std::move(keys));
}

}  // namespace engine
