#include "engine/physics/ColliderShape.h"

namespace engine {
namespace {

constexpr float kParallel = 1e-12f;

// Entry distance of a ray into a box (slab test), with the axis it entered through.
// The caller has already ruled out an origin inside the box.
bool RayBox(Vec3 o, Vec3 d, const Bounds& b, float& tOut, int& axisOut) {
    float tmin = -kInfinity;
    float tmax = kInfinity;
    int axis = 0;
    for (int a = 0; a < 3; ++a) {
        if (std::fabs(d[a]) < kParallel) {
            if (o[a] < b.Min[a] || o[a] > b.Max[a]) return false;
            continue;
        }
        float inv = 1.0f / d[a];
        float t1 = (b.Min[a] - o[a]) * inv;
        float t2 = (b.Max[a] - o[a]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > tmin) {
            tmin = t1;
            axis = a;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (tmax < 0.0f) return false;
    tOut = std::max(tmin, 0.0f);
    axisOut = axis;
    return true;
}

// Smallest non-negative distance at which a ray meets a sphere.
bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, float& tOut) {
    Vec3 m = o - c;
    float b = Vec3::Dot(m, d);
    float cc = Vec3::Dot(m, m) - r * r;
    if (cc > 0.0f && b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    tOut = std::max(-b - std::sqrt(disc), 0.0f);
    return true;
}

// Entry through the curved side of an axis-aligned cylinder (axis `a` through point p, radius r,
// spanning lo..hi along the axis). Entries through the end caps are left to the corner spheres,
// which contain the caps.
bool RayCylinder(Vec3 o, Vec3 d, int a, Vec3 p, float r, float lo, float hi, float& tOut) {
    int u = (a + 1) % 3;
    int v = (a + 2) % 3;
    float mu = o[u] - p[u];
    float mv = o[v] - p[v];
    float du = d[u];
    float dv = d[v];
    float A = du * du + dv * dv;
    if (A < kParallel) return false;
    float B = mu * du + mv * dv;
    float C = mu * mu + mv * mv - r * r;
    if (C > 0.0f && B > 0.0f) return false;
    float disc = B * B - A * C;
    if (disc < 0.0f) return false;
    float t = (-B - std::sqrt(disc)) / A;
    if (t < 0.0f) return false;
    float along = o[a] + d[a] * t;
    if (along < lo || along > hi) return false;
    tOut = t;
    return true;
}

// First contact of a sphere of radius r moving along the ray with the box: the ray against the
// box grown by r with rounded edges and corners, taken as the union of the box grown along
// each axis alone, a cylinder on each edge and a sphere on each corner.
bool SweepRoundedBox(Vec3 o, Vec3 d, const Bounds& b, float r, float& tBest) {
    float t;
    int axis;
    if (!RayBox(o, d, b.Expanded(r), t, axis)) return false;
    tBest = kInfinity;
    for (int a = 0; a < 3; ++a) {
        Bounds grown = b;
        grown.Min[a] -= r;
        grown.Max[a] += r;
        if (RayBox(o, d, grown, t, axis)) tBest = std::min(tBest, t);
    }
    for (int a = 0; a < 3; ++a) {
        int u = (a + 1) % 3;
        int v = (a + 2) % 3;
        for (int cu = 0; cu < 2; ++cu)
            for (int cv = 0; cv < 2; ++cv) {
                Vec3 p;
                p[u] = cu ? b.Max[u] : b.Min[u];
                p[v] = cv ? b.Max[v] : b.Min[v];
                if (RayCylinder(o, d, a, p, r, b.Min[a], b.Max[a], t)) tBest = std::min(tBest, t);
            }
    }
    for (int corner = 0; corner < 8; ++corner) {
        Vec3 c{(corner & 1) ? b.Max.x : b.Min.x, (corner & 2) ? b.Max.y : b.Min.y, (corner & 4) ? b.Max.z : b.Min.z};
        if (RaySphere(o, d, c, r, t)) tBest = std::min(tBest, t);
    }
    return tBest < kInfinity;
}

}  // namespace

bool ColliderShape::Sweep(Vec3 origin, Vec3 direction, float radius, float maxDistance, RaycastHit& hit) const {
    if (!(maxDistance >= 0.0f)) return false;
    radius = std::fabs(radius);
    if (OverlapsSphere(origin, radius)) {
        hit.Point = origin;
        hit.Normal = -direction;
        hit.Distance = 0.0f;
        return true;
    }
    float t;
    if (Kind == ShapeKind::Sphere) {
        if (!RaySphere(origin, direction, Center, Radius + radius, t) || t > maxDistance) return false;
        Vec3 c = origin + direction * t;
        Vec3 n = (c - Center).Normalized();
        if (n.SqrLength() == 0.0f) n = -direction;
        hit.Point = Center + n * Radius;
        hit.Normal = n;
        hit.Distance = t;
        return true;
    }
    if (radius == 0.0f) {
        int axis;
        if (!RayBox(origin, direction, Box, t, axis) || t > maxDistance) return false;
        Vec3 n{};
        n[axis] = direction[axis] > 0.0f ? -1.0f : 1.0f;
        hit.Point = Box.ClosestPoint(origin + direction * t);
        hit.Normal = n;
        hit.Distance = t;
        return true;
    }
    if (!SweepRoundedBox(origin, direction, Box, radius, t) || t > maxDistance) return false;
    Vec3 c = origin + direction * t;
    Vec3 contact = Box.ClosestPoint(c);
    Vec3 n = (c - contact).Normalized();
    if (n.SqrLength() == 0.0f) n = -direction;
    hit.Point = contact;
    hit.Normal = n;
    hit.Distance = t;
    return true;
}

}  // namespace engine
