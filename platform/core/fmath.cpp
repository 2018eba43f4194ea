// The portable transcendental functions (fmath.h): evaluated in double precision with only +, -,
// *, / and sqrt, then rounded to float, so every processor gives the same bits.
#include "platform/core/fmath.h"

#include <cmath>

namespace offramp::fm {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kPiO2 = 1.57079632679489661923;
constexpr double kPiO4 = 0.78539816339744830962;
// pi/2 split so that k * kPiO2Hi is exact for the k a float argument can need.
constexpr double kPiO2Hi = 1.57079632673412561417e+00;
constexpr double kPiO2Lo = 6.07710050650619224932e-11;

// Taylor series around 0, for |r| <= pi/4: the terms fall below 1e-17 well before the last.
double SinSeries(double r) {
    double r2 = r * r, term = r, sum = r;
    for (int n = 1; n <= 11; ++n) {
        term *= -r2 / double((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}
double CosSeries(double r) {
    double r2 = r * r, term = 1, sum = 1;
    for (int n = 1; n <= 11; ++n) {
        term *= -r2 / double((2 * n - 1) * (2 * n));
        sum += term;
    }
    return sum;
}

// Reduces x to r in [-pi/4, pi/4] with x = r + q * pi/2; returns q mod 4.
int Reduce(double x, double& r) {
    double k = std::nearbyint(x / kPiO2);
    r = (x - k * kPiO2Hi) - k * kPiO2Lo;
    double q = std::fmod(k, 4.0);  // exact, and safe for any k a float can produce
    return int(q < 0 ? q + 4 : q);
}

double SinD(double x) {
    double r;
    switch (Reduce(x, r)) {
        case 0:
            return SinSeries(r);
        case 1:
            return CosSeries(r);
        case 2:
            return -SinSeries(r);
        default:
            return -CosSeries(r);
    }
}
double CosD(double x) {
    double r;
    switch (Reduce(x, r)) {
        case 0:
            return CosSeries(r);
        case 1:
            return -SinSeries(r);
        case 2:
            return -CosSeries(r);
        default:
            return SinSeries(r);
    }
}

// atan for 0 <= t <= tan(pi/8): the series' ratio is t^2 <= 0.172.
double AtanSmall(double t) {
    double t2 = t * t, power = t, sum = t;
    for (int n = 1; n <= 24; ++n) {
        power *= -t2;
        sum += power / double(2 * n + 1);
    }
    return sum;
}
double AtanD(double x) {
    bool negative = x < 0;
    double a = negative ? -x : x;
    double result;
    if (a > 1) {
        result = kPiO2 - AtanD(1 / a);
    } else if (a > 0.41421356237309503) {
        result = kPiO4 + AtanSmall((a - 1) / (a + 1));
    } else {
        result = AtanSmall(a);
    }
    return negative ? -result : result;
}
}  // namespace

float Sin(float x) {
    if (!std::isfinite(x)) return std::nanf("");
    return float(SinD(double(x)));
}

float Cos(float x) {
    if (!std::isfinite(x)) return std::nanf("");
    return float(CosD(double(x)));
}

float Tan(float x) {
    if (!std::isfinite(x)) return std::nanf("");
    return float(SinD(double(x)) / CosD(double(x)));
}

float Atan2(float y, float x) {
    if (std::isnan(x) || std::isnan(y)) return std::nanf("");
    double dy = y, dx = x;
    if (dx == 0) {
        if (dy == 0) return std::signbit(x) ? float(std::signbit(y) ? -kPi : kPi) : y;
        return float(dy > 0 ? kPiO2 : -kPiO2);
    }
    double base = AtanD(dy / dx);
    if (dx > 0) return float(base);
    return float(dy >= 0 ? base + kPi : base - kPi);
}

float Asin(float x) {
    if (std::isnan(x) || x > 1 || x < -1) return std::nanf("");
    double d = x;
    return Atan2(float(d), float(std::sqrt(1 - d * d)));
}

float Acos(float x) {
    if (std::isnan(x) || x > 1 || x < -1) return std::nanf("");
    double d = x;
    return Atan2(float(std::sqrt(1 - d * d)), float(d));
}

float Log10(float x) {
    if (std::isnan(x) || x < 0) return std::nanf("");
    if (x == 0) return -HUGE_VALF;
    if (std::isinf(x)) return x;
    int e;
    double m = std::frexp(double(x), &e);  // x = m * 2^e, m in [0.5, 1)
    if (m < 0.70710678118654752) {
        m *= 2;
        --e;
    }
    // log(m) = 2 atanh(s), s = (m - 1) / (m + 1), |s| <= 0.1716.
    double s = (m - 1) / (m + 1), s2 = s * s, power = s, sum = s;
    for (int n = 1; n <= 14; ++n) {
        power *= s2;
        sum += power / double(2 * n + 1);
    }
    constexpr double kLn2 = 0.69314718055994530942;
    constexpr double kLn10 = 2.30258509299404568402;
    double result = (2 * sum + double(e) * kLn2) / kLn10;
    // Exact powers of ten come out exact, as a mixer's 0.0001 must read -80 dB.
    double rounded = std::nearbyint(result);
    if (std::fabs(result - rounded) < 1e-12) result = rounded;
    return float(result);
}

}  // namespace offramp::fm
