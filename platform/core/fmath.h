// Transcendental functions that give the same bits on every processor.
//
// The C library's sin, atan2 and friends are not required to be correctly rounded, and the
// x86-64 and 64-bit Arm libraries differ in the last bit of some results; a car's heading or a
// map road's angle would then differ between a desktop and a phone. These evaluate in double
// precision with only +, -, *, / and sqrt (exact in IEEE arithmetic, and the build forbids
// fused multiply-add), then round to float: the same input gives the same output everywhere,
// within an ulp of the true value.
#pragma once

namespace offramp::fm {

float Sin(float x);
float Cos(float x);
float Tan(float x);
// Angle of (x, y) in radians, in [-pi, pi].
float Atan2(float y, float x);
float Asin(float x);
float Acos(float x);
float Log10(float x);

}  // namespace offramp::fm
