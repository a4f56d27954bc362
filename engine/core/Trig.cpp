#include "engine/core/Trig.h"

#include <cmath>

namespace engine::math {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
constexpr double kTwoOverPi = 0.636619772367581343076;
// pi/2 in three parts: the first two have 33 significant bits, so k * part is exact for the
// quadrant counts k a float argument below kReduceLimit gives.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050630396597660e-11;
constexpr double kHalfPi3 = 2.02226624879595063154e-21;
constexpr double kReduceLimit = 1048576.0;

// sin and cos on [-pi/4, pi/4]: Taylor series to the 17th and 18th power, whose first left-out
// term is below 1e-19 there.
double SinKernel(double r) {
    const double s = r * r;
    double p = 1.0 / 355687428096000.0;
    p = -1.0 / 1307674368000.0 + s * p;
    p = 1.0 / 6227020800.0 + s * p;
    p = -1.0 / 39916800.0 + s * p;
    p = 1.0 / 362880.0 + s * p;
    p = -1.0 / 5040.0 + s * p;
    p = 1.0 / 120.0 + s * p;
    p = -1.0 / 6.0 + s * p;
    return r + r * s * p;
}

double CosKernel(double r) {
    const double s = r * r;
    double p = -1.0 / 6402373705728000.0;
    p = 1.0 / 20922789888000.0 + s * p;
    p = -1.0 / 87178291200.0 + s * p;
    p = 1.0 / 479001600.0 + s * p;
    p = -1.0 / 3628800.0 + s * p;
    p = 1.0 / 40320.0 + s * p;
    p = -1.0 / 720.0 + s * p;
    p = 1.0 / 24.0 + s * p;
    p = -0.5 + s * p;
    return 1.0 + s * p;
}

// x = quadrant * pi/2 + r with |r| <= pi/4 (a hair more from rounding).
double Reduce(double x, int& quadrant) {
    // Far out nothing in the game goes; fmod is exact, so this stays the same everywhere too.
    if (std::fabs(x) > kReduceLimit) x = std::fmod(x, 4.0 * kHalfPi);
    const double k = std::floor(x * kTwoOverPi + 0.5);
    quadrant = static_cast<int>(static_cast<long long>(k) & 3);
    return ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
}

// atan on [0, inf): two halvings of the angle, atan(t) = 2 atan(t / (1 + sqrt(1 + t*t))),
// bring t below tan(pi/16) ~ 0.199, where the series to t^23 leaves out less than 1e-19.
double AtanOfPositive(double t) {
    const bool inverted = t > 1.0;
    if (inverted) t = 1.0 / t;
    for (int i = 0; i < 2; ++i) t = t / (1.0 + std::sqrt(1.0 + t * t));
    const double s = t * t;
    double p = 1.0 / 23.0;
    for (int n = 21; n >= 1; n -= 2) p = 1.0 / n - s * p;
    const double a = 4.0 * t * p;
    return inverted ? kHalfPi - a : a;
}

double Atan2Double(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    if (y == 0.0) return std::signbit(x) ? std::copysign(kPi, y) : y;
    if (x == 0.0) return std::copysign(kHalfPi, y);
    if (std::isinf(x)) {
        if (std::isinf(y)) return std::copysign(x > 0 ? kHalfPi * 0.5 : kHalfPi * 1.5, y);
        return x > 0 ? std::copysign(0.0, y) : std::copysign(kPi, y);
    }
    if (std::isinf(y)) return std::copysign(kHalfPi, y);
    const double a = AtanOfPositive(std::fabs(y) / std::fabs(x));
    return std::copysign(x > 0 ? a : kPi - a, y);
}

}  // namespace

float Sin(float radians) {
    if (!std::isfinite(radians)) return radians - radians;
    if (radians == 0.0f) return radians;  // keeps the sign of zero
    int q = 0;
    const double r = Reduce(radians, q);
    const double v = (q & 1) ? CosKernel(r) : SinKernel(r);
    return static_cast<float>(q & 2 ? -v : v);
}

float Cos(float radians) {
    if (!std::isfinite(radians)) return radians - radians;
    int q = 0;
    const double r = Reduce(radians, q);
    const double v = (q & 1) ? -SinKernel(r) : CosKernel(r);
    return static_cast<float>(q & 2 ? -v : v);
}

float Tan(float radians) {
    if (!std::isfinite(radians)) return radians - radians;
    if (radians == 0.0f) return radians;
    int q = 0;
    const double r = Reduce(radians, q);
    const double s = SinKernel(r), c = CosKernel(r);
    return static_cast<float>((q & 1) ? -c / s : s / c);
}

float Asin(float x) {
    const double d = x;
    if (!(std::fabs(d) <= 1.0)) return std::nanf("");
    return static_cast<float>(Atan2Double(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float Acos(float x) {
    const double d = x;
    if (!(std::fabs(d) <= 1.0)) return std::nanf("");
    return static_cast<float>(Atan2Double(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float Atan2(float y, float x) { return static_cast<float>(Atan2Double(y, x)); }

double Atan2(double y, double x) { return Atan2Double(y, x); }

}  // namespace engine::math
