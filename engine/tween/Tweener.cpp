/*
 * Steps a single tween: Goto clamps the position, takes the start value when the delay is first
 * passed, and hands the eased fraction to Render before FinishStep runs the callbacks. Below it is
 * the math that rendering uses, a quaternion blend and the offset curve of a punch.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>

#include "engine/core/Trig.h"

namespace engine {

bool Tweener::Goto(double pos, bool jump) {
    if (!TargetsAlive()) return false;
    std::uint32_t stepEpoch = Root().epoch;
    position = std::clamp(pos, 0.0, FullDuration());
    if (position < delay && !started) return true;  // still waiting
    if (!started) {
        started = true;
        Startup();
    }
    CyclePoint p = Locate(std::max(position, delay));
    float fraction = duration > 0 ? static_cast<float>(p.local / duration) : 1.0f;
    // Two yoyo loops end in cycle 1 with fraction 1, flipped here to 0, so the tween finishes
    // where it began.
    if (loopType == LoopType::Yoyo && (p.cycle & 1)) fraction = 1.0f - fraction;
    Render(Eased(fraction));
    FinishStep(p.atEnd, jump, stepEpoch);
    return true;
}

namespace tweenmath {
Quat Lerp(Quat a, Quat b, float t) {
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    float d = Quat::Dot(a, b);
    Quat c = b;
    // q and -q are the same rotation; negating one when the dot product is negative takes the
    // shorter arc.
    if (d < 0) {
        c = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa, wb;
    // For nearly equal rotations the sine below approaches zero and the division loses precision,
    // so plain linear weights are used and Normalized restores the length.
    if (d > 0.9995f) {
        wa = 1.0f - t;
        wb = t;
    } else {
        float theta = math::Acos(std::min(d, 1.0f));
        float s = math::Sin(theta);
        wa = math::Sin((1.0f - t) * theta) / s;
        wb = math::Sin(t * theta) / s;
    }
    return Quat{a.x * wa + c.x * wb, a.y * wa + c.y * wb, a.z * wa + c.z * wb, a.w * wa + c.w * wb}.Normalized();
}
}  // namespace tweenmath

Vec3 PunchOffset(Vec3 punch, int swings, float elasticity, float e) {
    // Keys 0..swings+1: 0, the swings, 0; equal time between keys.
    e = std::clamp(e, 0.0f, 1.0f);
    if (e >= 1.0f) return Vec3{};
    int segments = swings + 1;
    float x = e * static_cast<float>(segments);
    int i = std::min(static_cast<int>(x), segments - 1);
    float s = x - static_cast<float>(i);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    // Four swings with elasticity 0.5 give the keys 1, -0.375, 0.5 and -0.125, with 0 on either
    // side.
    auto key = [&](int k) -> float {
        if (k <= 0 || k > swings) return 0.0f;
        float size = swings == 1 ? 1.0f : static_cast<float>(swings - k + 1) / static_cast<float>(swings);
        return (k & 1) ? size : -size * elasticity;
    };
    float a = key(i), b = key(i + 1);
    float smooth = s * s * (3.0f - 2.0f * s);
    return punch * (a + (b - a) * smooth);
}

}  // namespace engine
