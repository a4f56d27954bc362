/*
 * Provides plain value types for points, rotations and colours, plus scalar helpers, with the
 * short arithmetic inline. Rotations are made from degrees or directions, chained with Quat * Quat
 * and applied with Quat * Vec3; radians stay inside the Quat functions. Applying or inverting a
 * rotation assumes unit length, so a long chain of products should be normalised to remove
 * rounding drift. The Lerp functions extrapolate when t is outside 0..1, while LerpClamped and
 * Slerp hold it inside.
 */
#pragma once
// Small vector, quaternion and colour types used everywhere in the engine and the game.
// Coordinates: y is up, the ground is the x-z plane, +z is forward, +x is right.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Trig.h"

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kMaxFloat = std::numeric_limits<float>::max();

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison of each component; for computed values compare a distance with a tolerance
    // instead.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // A length of 1e-12 or less gives the zero vector instead of a division by zero, so a caller
    // can test the result for "no direction".
    Vec2 Normalized() const {
        float l = Length();
        return l > 1e-12f ? *this / l : Vec2{};
    }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // With t = 1.5, going from 0 to 10 gives 15 in each component.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    // Index 0 is x and 1 is y; every other index selects z, so callers must keep to 0..2.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    // Like Vec2, a vanishing vector becomes zero; Quat::LookRotation tests for exactly that.
    Vec3 Normalized() const {
        float l = Length();
        return l > 1e-12f ? *this / l : Vec3{};
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Cross(Up, Forward) is Right, and Cross(Forward,
    // Up) is -Right.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static Vec3 LerpClamped(Vec3 a, Vec3 b, float t) { return Lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }
    // Works per component, so the result may be neither input: (1,5,0) and (3,2,0) give (1,2,0).
    // With Max this yields the corners of a bounding box.
    static Vec3 Min(Vec3 a, Vec3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
    static Vec3 Max(Vec3 a, Vec3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
    // Moves from current towards target by at most maxDelta, never overshooting.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        Vec3 d = target - current;
        float len = d.Length();
        // Returns the target itself, so a caller can detect arrival with ==. The second test keeps
        // the division below from a zero length when maxDelta is negative.
        if (len <= maxDelta || len < 1e-12f) return target;
        // From the origin towards (3,4,0) with maxDelta 2, len is 5 and the result is (1.2, 1.6,
        // 0).
        return current + d / len * maxDelta;
    }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

// For a unit quaternion, x, y and z hold the axis times the sine of half the angle, and w the
// cosine of that half. The default is no rotation.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    // Compares components, so q and -q differ here although they rotate alike; Angle() treats them
    // as equal.
    constexpr bool operator==(const Quat&) const = default;

    // The right-hand rotation acts first: (a * b) * v equals a * (b * v). Swapping the operands
    // generally changes the result.
    constexpr Quat operator*(Quat b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Needs a unit quaternion; gives the same result as q * v * inverse(q) with fewer
    // multiplications. For 90 degrees about Up applied to Forward, t is (1.414,0,0), t * w adds
    // (1,0,0) and the last cross adds (0,0,-1), leaving Right.
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    // Only flips the axis, which is the true inverse only at unit length.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    // A vanishing quaternion becomes the identity, not zero, so the result is still a usable
    // rotation.
    Quat Normalized() const {
        float l = std::sqrt(x * x + y * y + z * z + w * w);
        return l > 1e-12f ? Quat{x / l, y / l, z / l, w / l} : Identity();
    }
    static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // The axis may have any nonzero length. For 90 degrees h is 45 degrees, so w and the axis
    // factor are both about 0.707.
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.Normalized();
        float h = degrees * kDeg2Rad * 0.5f;
        float s = math::Sin(h);
        return {n.x * s, n.y * s, n.z * s, math::Cos(h)};
    }
    // Rotation about z, then x, then y, in degrees.
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        // The rightmost factor acts first, which gives the z, x, y order; EulerAngles() depends on
        // this same order.
        return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) * AngleAxis(zDeg, Vec3::Forward());
    }
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    // Euler angles in degrees in [0, 360), the inverse of Euler().
    Vec3 EulerAngles() const;
    // Rotation whose forward (+z) looks along `forward` with `up` as close to up as possible.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    static Quat Slerp(Quat a, Quat b, float t);
    static Quat FromToRotation(Vec3 from, Vec3 to);
    // Degrees from 0 to 180. The absolute value makes q and -q count as the same rotation, and the
    // cap keeps rounding from passing the arccosine more than 1.
    static float Angle(Quat a, Quat b) {
        float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
        // Near 1 the arccosine magnifies rounding errors, so angles below about 0.16 degrees are
        // reported as exactly 0.
        return d > 1.0f - 1e-6f ? 0.0f : 2.0f * math::Acos(d) * kRad2Deg;
    }
};

// Opaque white by default. Channels normally run from 0 to 1, but nothing here clamps them.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // "#rrggbb" or "#rrggbbaa"; returns false on anything else.
    static bool FromHex(const char* text, Color& out);
};

namespace math {
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of dividing by zero. The ends may run downwards: from 10 to 0, the
// value 7.5 gives 0.25.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Rounds to the nearest integer with halves going to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToInt(float v);
// v must fit in an int, because this cast does not saturate as RoundToInt does.
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
// Rounds towards negative infinity, so -0.5 gives -1 where a plain cast would give 0.
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
// The tolerance is 1e-5 up to a magnitude of 10 and grows with the larger value beyond that: about
// 0.001 at 1000.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}
}  // namespace math

}  // namespace engine
