// The game's own trigonometry: right to the ulp against the C library's double precision, the
// special values of the standard, and the same bits on every device (the cross-check runs
// this suite on aarch64 too).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Trig.h"

namespace {

using engine::math::Acos;
using engine::math::Asin;
using engine::math::Atan2;
using engine::math::Cos;
using engine::math::Sin;
using engine::math::Tan;

// Goes through memcpy because reading a float through an integer pointer is undefined; 0.0f and
// -0.0f, equal as floats, give different words.
std::uint32_t Bits(float f) {
    std::uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Inputs spread over [lo, hi]: an even sweep plus the awkward ones near the ends.
std::vector<float> Sweep(float lo, float hi, int n) {
    std::vector<float> xs;
    for (int i = 0; i <= n; ++i) xs.push_back(lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(n));
    // Eight neighbouring floats inward from each end, stepping towards the midpoint, so a sweep of
    // [-1, 1] stays in the domain of Asin and Acos; n + 17 values in all.
    for (float end : {lo, hi})
        for (float x = end, k = 0; k < 8; ++k) xs.push_back(x = std::nextafter(x, 0.5f * (lo + hi)));
    return xs;
}

// Pairs a float function with its double counterpart over [lo, hi]; Atan2 fits by fixing one
// argument in a lambda.
struct OneArgument {
    std::string name;
    std::function<float(float)> ours;
    std::function<double(double)> reference;
    float lo, hi;
};

// Built once and shared by the accuracy and digest tests. The digest folds results in this order,
// so reordering entries or changing a range changes its value. Tan stops at 1.5, short of the pole
// near 1.5708, while 40 takes Sin and Cos through over six turns each way.
const std::vector<OneArgument>& Functions() {
    static const std::vector<OneArgument> all = {
        {"Sin", Sin, [](double x) { return std::sin(x); }, -40.0f, 40.0f},
        {"Cos", Cos, [](double x) { return std::cos(x); }, -40.0f, 40.0f},
        {"Tan", Tan, [](double x) { return std::tan(x); }, -1.5f, 1.5f},
        {"Asin", Asin, [](double x) { return std::asin(x); }, -1.0f, 1.0f},
        {"Acos", Acos, [](double x) { return std::acos(x); }, -1.0f, 1.0f},
        {"Atan2(x, 0.7)", [](float x) { return Atan2(x, 0.7f); }, [](double x) { return std::atan2(x, 0.7); }, -1e4f,
         1e4f},
        {"Atan2(1.3, x)", [](float x) { return Atan2(1.3f, x); }, [](double x) { return std::atan2(1.3, x); }, -1e4f,
         1e4f},
    };
    return all;
}

TEST(Trig, IsWithinAnUlpOfTheExactValueRoundedToFloat) {
    for (const auto& f : Functions()) {
        for (float x : Sweep(f.lo, f.hi, 200000)) {
            const float reference = static_cast<float>(f.reference(x));
            const float ours = f.ours(x);
            // Accepts the rounded reference or either adjacent float: for 1.0 that is 1 - 2^-24, 1
            // and 1 + 2^-23. The far bounds only give nextafter a direction.
            const bool close = ours == reference || ours == std::nextafter(reference, -1e9f) ||
                               ours == std::nextafter(reference, 1e9f);
            // ASSERT leaves the test at the first miss instead of reporting up to 200017 per
            // function.
            ASSERT_TRUE(close) << f.name << "(" << x << ") = " << ours << ", expected " << reference;
        }
    }
}

TEST(Trig, KeepsTheSpecialValuesOfTheStandard) {
    const float inf = std::numeric_limits<float>::infinity(), pi = 3.14159265358979f, half = pi / 2;
    struct Case {
        const char* what;
        float got, expected;
    };
    const Case cases[] = {
        {"Sin(-0)", Sin(-0.0f), -0.0f},
        {"Cos(0)", Cos(0.0f), 1.0f},
        {"Tan(-0)", Tan(-0.0f), -0.0f},
        {"Asin(-0)", Asin(-0.0f), -0.0f},
        {"Asin(1)", Asin(1.0f), half},
        {"Acos(1)", Acos(1.0f), 0.0f},
        {"Acos(-1)", Acos(-1.0f), pi},
        {"Atan2(+0, +0)", Atan2(0.0f, 0.0f), 0.0f},
        {"Atan2(-0, +0)", Atan2(-0.0f, 0.0f), -0.0f},
        {"Atan2(+0, -0)", Atan2(0.0f, -0.0f), pi},
        {"Atan2(-0, -1)", Atan2(-0.0f, -1.0f), -pi},
        {"Atan2(-2, 0)", Atan2(-2.0f, 0.0f), -half},
        {"Atan2(inf, inf)", Atan2(inf, inf), pi / 4},
        {"Atan2(-inf, -inf)", Atan2(-inf, -inf), -3 * pi / 4},
        {"Atan2(1, -inf)", Atan2(1.0f, -inf), pi},
        {"Atan2(-1, inf)", Atan2(-1.0f, inf), -0.0f},
        {"Atan2(inf, 3)", Atan2(inf, 3.0f), half},
        {"Atan2(1, 1)", Atan2(1.0f, 1.0f), pi / 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
        // -0.0f == 0.0f holds, so only the sign bit shows a lost minus.
        EXPECT_EQ(std::signbit(c.got), std::signbit(c.expected)) << c.what;
    }
    // NaN compares unequal even to itself, so these cases cannot go in the table above.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float bad : {Sin(inf), Cos(-inf), Tan(nan), Asin(1.0001f), Acos(-2.0f), Atan2(nan, 1.0f), Atan2(1.0f, nan)})
        EXPECT_TRUE(std::isnan(bad));
}

TEST(Trig, GivesTheSameBitsOnEveryDevice) {
    // A digest of every result over fixed sweeps, taken on x86-64; the aarch64 build must agree.
    std::uint64_t digest = 1469598103934665603ull;
    // Each step xors in a result and multiplies modulo 2^64, so position counts as well as value.
    // A single changed bit that passes the one-ulp test still shows here.
    for (const auto& f : Functions())
        for (float x : Sweep(f.lo, f.hi, 20000)) digest = (digest ^ Bits(f.ours(x))) * 1099511628211ull;
    EXPECT_EQ(digest, 17921951944966682998ull);
}

}  // namespace
