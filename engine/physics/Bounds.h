#pragma once
// An axis-aligned box in world space given by its lowest and highest corners.
#include "engine/core/Math.h"

namespace engine {

struct Bounds {
    Vec3 Min;
    Vec3 Max;

    constexpr Bounds() = default;
    constexpr Bounds(Vec3 min, Vec3 max) : Min(min), Max(max) {}
    // Negative half-extents are taken as their magnitude.
    static Bounds FromCenterExtents(Vec3 center, Vec3 halfExtents) {
        Vec3 h{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
        return {center - h, center + h};
    }

    constexpr Vec3 Center() const { return (Min + Max) * 0.5f; }
    constexpr Vec3 Extents() const { return (Max - Min) * 0.5f; }
    constexpr Vec3 Size() const { return Max - Min; }

    // Touching counts: boxes that share only a face, edge or corner intersect.
    constexpr bool Intersects(const Bounds& o) const {
        return Min.x <= o.Max.x && o.Min.x <= Max.x && Min.y <= o.Max.y && o.Min.y <= Max.y && Min.z <= o.Max.z &&
               o.Min.z <= Max.z;
    }
    constexpr bool Contains(Vec3 p) const {
        return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y && p.z >= Min.z && p.z <= Max.z;
    }
    Vec3 ClosestPoint(Vec3 p) const {
        return {std::clamp(p.x, Min.x, Max.x), std::clamp(p.y, Min.y, Max.y), std::clamp(p.z, Min.z, Max.z)};
    }
    // Squared distance from p to the box (0 inside).
    float SqrDistance(Vec3 p) const {
        auto axis = [](float v, float lo, float hi) {
            float d = v < lo ? lo - v : (v > hi ? v - hi : 0.0f);
            return d * d;
        };
        return axis(p.x, Min.x, Max.x) + axis(p.y, Min.y, Max.y) + axis(p.z, Min.z, Max.z);
    }
    Bounds Expanded(float amount) const {
        Vec3 a{amount, amount, amount};
        return {Min - a, Max + a};
    }
};

}  // namespace engine
