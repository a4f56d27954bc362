#include "game/battle/RoadCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Trig.h"

namespace Korvane::InGame {

namespace {

struct P2 {
    double x = 0, z = 0;
};

P2 Flat(engine::Vec3 v) { return {v.x, v.z}; }
P2 Add(P2 a, P2 b) { return {a.x + b.x, a.z + b.z}; }
P2 Sub(P2 a, P2 b) { return {a.x - b.x, a.z - b.z}; }
P2 Mul(P2 a, double s) { return {a.x * s, a.z * s}; }
double Len(P2 a) { return std::sqrt(a.x * a.x + a.z * a.z); }

// Unsigned angle between two ground directions, in degrees.
double AngleDeg(P2 a, P2 b) {
    double cross = a.x * b.z - a.z * b.x;
    double dot = a.x * b.x + a.z * b.z;
    return engine::math::Atan2(std::fabs(cross), dot) * 180.0 / 3.14159265358979323846;
}

double FlatDistance(engine::Vec3 a, engine::Vec3 b) { return Len(Sub(Flat(a), Flat(b))); }

// Barry-Goldman evaluation of the centripetal Catmull-Rom span from p1 to p2.
P2 CatmullRom(P2 p0, P2 p1, P2 p2, P2 p3, double u) {
    auto knot = [](double t, P2 a, P2 b) { return t + std::sqrt(std::max(Len(Sub(b, a)), 1e-12)); };
    double t0 = 0.0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
    double t = t1 + (t2 - t1) * u;
    auto lerp = [t](P2 a, P2 b, double ta, double tb) {
        return Add(Mul(a, (tb - t) / (tb - ta)), Mul(b, (t - ta) / (tb - ta)));
    };
    P2 a1 = lerp(p0, p1, t0, t1), a2 = lerp(p1, p2, t1, t2), a3 = lerp(p2, p3, t2, t3);
    P2 b1 = lerp(a1, a2, t0, t2), b2 = lerp(a2, a3, t1, t3);
    return lerp(b1, b2, t1, t2);
}

// The points without repeats, which would give the curve no direction there.
std::vector<engine::Vec3> WithoutRepeats(const std::vector<engine::Vec3>& points) {
    std::vector<engine::Vec3> out;
    for (const auto& p : points)
        if (out.empty() || FlatDistance(out.back(), p) > 1e-6) out.push_back(p);
    return out;
}

}  // namespace

std::vector<engine::Vec3> RoadCurve::Dense(const std::vector<engine::Vec3>& input, float step) {
    std::vector<engine::Vec3> points = WithoutRepeats(input);
    if (points.size() < 2) return points;
    const double h = std::max(static_cast<double>(step), 1e-4);
    const std::size_t n = points.size();
    std::vector<P2> flat;
    flat.reserve(n + 2);
    flat.push_back(Sub(Mul(Flat(points[0]), 2.0), Flat(points[1])));
    for (const auto& p : points) flat.push_back(Flat(p));
    flat.push_back(Sub(Mul(Flat(points[n - 1]), 2.0), Flat(points[n - 2])));

    std::vector<engine::Vec3> out;
    out.push_back(points[0]);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        double chord = Len(Sub(flat[i + 2], flat[i + 1]));
        int steps = static_cast<int>(std::clamp(std::ceil(chord / h), 8.0, 20000.0));
        for (int s = 1; s <= steps; ++s) {
            double u = static_cast<double>(s) / steps;
            if (s == steps) {
                out.push_back(points[i + 1]);  // the authored points are passed exactly
                continue;
            }
            P2 c = CatmullRom(flat[i], flat[i + 1], flat[i + 2], flat[i + 3], u);
            float y = points[i].y + (points[i + 1].y - points[i].y) * static_cast<float>(u);
            out.push_back({static_cast<float>(c.x), y, static_cast<float>(c.z)});
        }
    }
    return out;
}

std::vector<engine::Vec3> RoadCurve::Sample(const std::vector<engine::Vec3>& points, float maxAngleErrorDegrees,
                                            float minVertexDistance) {
    if (points.size() < 2) return points;
    const double minDist = std::max(static_cast<double>(minVertexDistance), 0.0);
    const double maxAngle = std::max(static_cast<double>(maxAngleErrorDegrees), 0.0);
    const float step = static_cast<float>(std::clamp(minDist / 16.0, 1e-4, 0.01));
    std::vector<engine::Vec3> dense = Dense(points, step);
    if (dense.size() < 2) return {points.front(), points.back()};

    const std::size_t last = dense.size() - 1;
    auto dir = [&](std::size_t a, std::size_t b) { return Sub(Flat(dense[b]), Flat(dense[a])); };
    auto dist = [&](std::size_t a, std::size_t b) { return FlatDistance(dense[a], dense[b]); };

    std::vector<engine::Vec3> out{dense[0]};
    std::size_t from = 0;
    P2 incoming = dir(0, 1);  // the curve's own direction at the start
    while (true) {
        // How far a straight segment from here can go within the allowed turn. Stopping at
        // the first point beyond the turn keeps every skipped point inside that narrow cone,
        // so the segment never cuts a bend off.
        std::size_t reach = from;
        while (reach < last && AngleDeg(incoming, dir(from, reach + 1)) <= maxAngle) ++reach;
        if (reach == last) {
            out.push_back(dense[last]);
            break;
        }
        // The furthest vertex within that reach that keeps the spacing on both sides, best one
        // where the curve runs on within half the allowed turn, which leaves the next segment
        // room to turn as well (taking the furthest point alone makes long and stubby segments
        // alternate)...
        auto spaced = [&](std::size_t k) { return dist(from, k) >= minDist && dist(k, last) >= minDist; };
        std::size_t next = 0, fallback = 0;
        for (std::size_t k = reach; k > from; --k) {
            if (!spaced(k)) continue;
            if (fallback == 0) fallback = k;
            if (AngleDeg(dir(from, k), dir(k, k + 1)) <= maxAngle * 0.5) {
                next = k;
                break;
            }
        }
        if (next == 0) next = fallback;
        // ...or, where the curve bends too tightly for that, the nearest one that does.
        if (next == 0)
            for (std::size_t k = from + 1; k < last; ++k)
                if (dist(from, k) >= minDist && dist(k, last) >= minDist) {
                    next = k;
                    break;
                }
        if (next == 0) {
            out.push_back(dense[last]);
            break;
        }
        incoming = dir(from, next);
        out.push_back(dense[next]);
        from = next;
    }
    return out;
}

}  // namespace Korvane::InGame
