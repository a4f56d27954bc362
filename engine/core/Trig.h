#pragma once
// Trigonometry of our own for everything that feeds the match. The C library's float functions
// differ between libraries and architectures by an ulp on some inputs (and x86-64's picks an
// FMA variant at run time on some processors); these work in double precision with the four
// basic operations and sqrt alone, which IEEE arithmetic rounds the same everywhere, and round
// once to float, so a match comes out the same on every device.
namespace engine::math {

float Sin(float radians);
float Cos(float radians);
float Tan(float radians);
float Asin(float x);  // NaN outside [-1, 1]
float Acos(float x);  // NaN outside [-1, 1]
float Atan2(float y, float x);
// The same in double for geometry worked out in double (a few ulps of double off at most).
double Atan2(double y, double x);

}  // namespace engine::math
