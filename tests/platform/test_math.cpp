// The shared vector and rotation helpers, whose thresholds are part of the game's behaviour.
#include <gtest/gtest.h>

#include "platform/core/core.h"

using namespace offramp;

// Each pair of lengths brackets the cutoff: 9e-6 must collapse to exactly zero, while 2e-5 must
// still scale up to length 1.
TEST(Math, UnitVectorBelowTheThresholdIsZero) {
    EXPECT_EQ(Vec3(0.000009f, 0, 0).Normalized().SqrMagnitude(), 0.0f);
    Vec3 n = Vec3(0.00002f, 0, 0).Normalized();
    EXPECT_FLOAT_EQ(n.x, 1.0f);
}

TEST(Math, VectorsAreEqualBelowTheSquaredDistanceThreshold) {
    // The tolerance is an absolute distance, so it behaves the same here as beside the origin two
    // lines down.
    EXPECT_TRUE(Vec3(1, 2, 3) == Vec3(1 + 9e-6f, 2, 3));   // 8.1e-11 squared
    EXPECT_FALSE(Vec3(1, 2, 3) == Vec3(1 + 2e-5f, 2, 3));  // 4e-10 squared
    EXPECT_TRUE(Vec3{} == Vec3(0.000009f, 0, 0));
}

TEST(Math, MoveTowardLandsExactlyOnACloserTarget) {
    Vec3 target{1.0f, 0.3f, -2.0f};
    // The target is 0.05 away and the step allows 0.1, so the result must be the target itself;
    // exact comparison would expose rounding from adding a scaled direction.
    Vec3 r = Vec3::MoveTowards({1.0f, 0.3f, -1.95f}, target, 0.1f);
    EXPECT_EQ(r.x, target.x);
    EXPECT_EQ(r.y, target.y);
    EXPECT_EQ(r.z, target.z);
    Vec3 step = Vec3::MoveTowards({0, 0, 0}, {10, 0, 0}, 0.25f);
    EXPECT_FLOAT_EQ(step.x, 0.25f);
    // Zero distance leaves no direction to divide by; a NaN result would fail this comparison.
    EXPECT_EQ(Vec3::MoveTowards(target, target, 1.0f).z, target.z);
}

TEST(Math, LookRotationTurnsForwardAlongTheVectorWithWorldUp) {
    struct Case {
        Vec3 dir;
    };
    // Inputs need not be unit length, hence the comparison with the normalized vector. All are
    // horizontal, so up must stay vertical.
    for (Vec3 d : {Vec3{1, 0, 0}, Vec3{0, 0, -1}, Vec3{-1, 0, 1}, Vec3{0.3f, 0, -0.7f}}) {
        Quat q = Quat::LookRotation(d);
        Vec3 f = q * Vec3::Forward();
        Vec3 u = d.Normalized();
        EXPECT_NEAR(f.x, u.x, 1e-5f);
        EXPECT_NEAR(f.z, u.z, 1e-5f);
        Vec3 up = q * Vec3::Up();
        EXPECT_NEAR(up.y, 1.0f, 1e-5f);
    }
}

TEST(Math, SlerpClampsItsFactor) {
    Quat a = Quat::Identity(), b = Quat::Euler(0, 90, 0);
    EXPECT_TRUE(Quat::Slerp(a, b, 5.0f) == b);
    EXPECT_TRUE(Quat::Slerp(a, b, -1.0f) == a);
    EXPECT_NEAR(Quat::Angle(a, Quat::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
}

TEST(Math, AngleBetweenRotationsUsesTheDotRule) {
    // Half of 0.1 degrees has cosine 0.9999996, over the cutoff. Angles up to about 0.16 degrees
    // therefore read as zero.
    EXPECT_EQ(Quat::Angle(Quat::Identity(), Quat::Euler(0, 0.1f, 0)), 0.0f);  // dot > 0.999999
    EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90.0f, 1e-3f);
    // Opposite quaternions are the same rotation.
    Quat q = Quat::Euler(0, 30, 0);
    // The raw dot here is -1, so its sign must be ignored; otherwise the angle would come out as
    // 360.
    EXPECT_EQ(Quat::Angle(q, Quat{-q.x, -q.y, -q.z, -q.w}), 0.0f);
}

TEST(Math, EulerAnglesRoundTrip) {
    Random rng(7);
    for (int i = 0; i < 200; ++i) {
        // Pitch stops at 80 degrees, short of the poles at 90 where yaw and roll can't be told
        // apart.
        Vec3 e{rng.Range(-80.0f, 80.0f), rng.Range(0.0f, 360.0f), rng.Range(-170.0f, 170.0f)};
        Quat q = Quat::Euler(e);
        Quat back = Quat::Euler(q.EulerAngles());
        // Compares rotations because the same one may come back as different angles, such as roll
        // -170 as 190.
        EXPECT_LT(Quat::Angle(q, back), 0.01f) << e.x << " " << e.y << " " << e.z;
    }
    EXPECT_NEAR(Quat::Euler(0, -90, 0).EulerAngles().y, 270.0f, 1e-3f);
}

TEST(Random, IntegerRangesExcludeTheUpperBoundAndAreSeeded) {
    Random a(42), b(42);
    bool seen[4] = {};
    for (int i = 0; i < 400; ++i) {
        int v = a.Range(0, 4);
        // These must be ASSERTs: they end the test before a bad value can index outside seen.
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen[v] = true;
        // Both generators must draw once per pass to stay in step.
        EXPECT_EQ(v, b.Range(0, 4));
    }
    for (bool s : seen) EXPECT_TRUE(s);
    EXPECT_EQ(a.Range(5, 5), 5);
    float f = a.Range(10.0f, 45.0f);
    EXPECT_GE(f, 10.0f);
    EXPECT_LE(f, 45.0f);
}

TEST(PortableMath, AgreesWithTheLibraryWithinAnUlpAcrossTheRangesTheGameUses) {
    Random rng(3);
    auto close = [](float a, double b) {
        // The tolerance is absolute up to 1 and relative above it: a result of 3 may differ by
        // 6e-7.
        return std::fabs(double(a) - b) <= 2e-7 * std::max(1.0, std::fabs(b));
    };
    for (int i = 0; i < 20000; ++i) {
        // Spans over three full turns each way, so angle reduction is tested too.
        float x = rng.Range(-20.0f, 20.0f);
        ASSERT_TRUE(close(fm::Sin(x), std::sin(double(x)))) << x;
        ASSERT_TRUE(close(fm::Cos(x), std::cos(double(x)))) << x;
        float y = rng.Range(-5.0f, 5.0f), z = rng.Range(-5.0f, 5.0f);
        ASSERT_TRUE(close(fm::Atan2(y, z), std::atan2(double(y), double(z)))) << y << " " << z;
        float u = rng.Range(-1.0f, 1.0f);
        ASSERT_TRUE(close(fm::Asin(u), std::asin(double(u)))) << u;
        ASSERT_TRUE(close(fm::Acos(u), std::acos(double(u)))) << u;
        float p = rng.Range(0.00001f, 1000.0f);
        ASSERT_TRUE(close(fm::Log10(p), std::log10(double(p)))) << p;
    }
    float t = fm::Tan(0.5f);
    EXPECT_TRUE(close(t, std::tan(0.5)));
}

TEST(PortableMath, EdgeValuesAreExact) {
    EXPECT_EQ(fm::Sin(0.0f), 0.0f);
    EXPECT_EQ(fm::Cos(0.0f), 1.0f);
    EXPECT_EQ(fm::Atan2(0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(fm::Atan2(1.0f, 0.0f), 1.5707964f);
    EXPECT_FLOAT_EQ(fm::Atan2(0.0f, -1.0f), 3.1415927f);
    EXPECT_EQ(fm::Log10(1.0f), 0.0f);
    EXPECT_EQ(fm::Log10(0.0001f), -4.0f);  // the muted mixer reads exactly -80 dB
    EXPECT_EQ(fm::Asin(1.0f), 1.5707964f);
    // Input outside -1 to 1 must give NaN, not be clamped.
    EXPECT_TRUE(std::isnan(fm::Asin(1.5f)));
}
