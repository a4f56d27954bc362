#pragma once
// A collider's shape in world space (an axis-aligned box or a sphere) and the exact tests the
// physics queries run against it once the grid has picked it as a candidate.
#include <cmath>
#include <cstdint>

#include "engine/physics/Bounds.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

enum class ShapeKind : std::uint8_t { Box, Sphere };

struct ColliderShape {
    ShapeKind Kind = ShapeKind::Box;
    Bounds Box;        // the box itself, or the sphere's bounding box
    Vec3 Center;       // centre of the box or sphere
    float Radius = 0;  // sphere radius (0 for a box)

    static ColliderShape MakeBox(Vec3 center, Vec3 halfExtents);
    static ColliderShape MakeSphere(Vec3 center, float radius);

    // Touching counts as overlapping.
    bool OverlapsBox(const Bounds& box) const {
        if (Kind == ShapeKind::Box) return Box.Intersects(box);
        return box.SqrDistance(Center) <= Radius * Radius;
    }
    bool OverlapsSphere(Vec3 center, float radius) const {
        if (Kind == ShapeKind::Box) return Box.SqrDistance(center) <= radius * radius;
        float r = radius + Radius;
        return (center - Center).SqrLength() <= r * r;
    }
    // First contact of a sphere of `radius` (0 for a ray) whose centre moves from `origin` along
    // the unit `direction` for at most `maxDistance`. Fills Point, Normal and Distance of `hit`
    // (not its Collider). A sphere that already touches the shape at the origin hits at 0.
    bool Sweep(Vec3 origin, Vec3 direction, float radius, float maxDistance, RaycastHit& hit) const;
};

inline ColliderShape ColliderShape::MakeBox(Vec3 center, Vec3 halfExtents) {
    ColliderShape s;
    s.Kind = ShapeKind::Box;
    s.Box = Bounds::FromCenterExtents(center, halfExtents);
    s.Center = center;
    return s;
}

inline ColliderShape ColliderShape::MakeSphere(Vec3 center, float radius) {
    ColliderShape s;
    s.Kind = ShapeKind::Sphere;
    s.Radius = std::fabs(radius);
    s.Box = Bounds::FromCenterExtents(center, {s.Radius, s.Radius, s.Radius});
    s.Center = center;
    return s;
}

}  // namespace engine
