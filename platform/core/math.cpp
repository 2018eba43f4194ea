// Vectors, rotations and scalar helpers (math.h).
#include "platform/core/math.h"

#include <algorithm>

#include "platform/core/fmath.h"

namespace offramp {

// Steps points and rotations toward targets, builds quaternions from axes, Euler angles or
// directions, and wraps angles. Callers pass and receive degrees; radians, halved where a
// quaternion is built, stay inside the functions. Inputs without a usable direction or length fall
// back to a fixed result, such as the identity, instead of dividing by zero. Slerp and
// RotateTowards share SlerpUnclamped and must bound the factor at 1 themselves. Here a negative
// maxDistance moves the point away from the target, which is why the landing test checks its sign
// before squaring it.
Vec2 Vec2::MoveTowards(Vec2 current, Vec2 target, float maxDistance) {
    Vec2 d = target - current;
    float sq = d.SqrMagnitude();
    if (sq == 0.0f || (maxDistance >= 0 && sq <= maxDistance * maxDistance)) return target;
    float dist = std::sqrt(sq);
    return current + d / dist * maxDistance;
}

Vec3 Vec3::MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 d = target - current;
    float sq = d.SqrMagnitude();
    // From (0,0,0) to (3,4,0) with maxDistance 2, sq is 25 against 4, so the step goes on to (1.2,
    // 1.6, 0). The zero test also keeps the division below from seeing a zero distance.
    if (sq == 0.0f || (maxDistance >= 0 && sq <= maxDistance * maxDistance)) return target;
    float dist = std::sqrt(sq);
    return current + d / dist * maxDistance;
}

float Vec3::Angle(Vec3 from, Vec3 to) {
    float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the ratio slightly past 1 for parallel vectors, outside the domain of the
    // arc cosine.
    float c = Clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return fm::Acos(c) * kRad2Deg;
}

Quat Quat::AngleAxis(float angleDeg, Vec3 axis) {
    Vec3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) return Identity();
    float half = angleDeg * kDeg2Rad * 0.5f;
    // A quaternion stores the half angle: 90 degrees about y gives roughly (0, 0.707, 0, 0.707).
    float s = fm::Sin(half);
    return {n.x * s, n.y * s, n.z * s, fm::Cos(half)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // z first, then x, then y: q = qy * qx * qz.
    float hx = xDeg * kDeg2Rad * 0.5f, hy = yDeg * kDeg2Rad * 0.5f, hz = zDeg * kDeg2Rad * 0.5f;
    Quat qx{fm::Sin(hx), 0, 0, fm::Cos(hx)};
    Quat qy{0, fm::Sin(hy), 0, fm::Cos(hy)};
    Quat qz{0, 0, fm::Sin(hz), fm::Cos(hz)};
    return qy * qx * qz;
}

Quat Quat::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-20f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Vec3 Quat::EulerAngles() const {
    Quat q = Normalized();
    // Sine of the x angle. For 30 degrees about x, q.x is 0.259 and q.w is 0.966, giving 0.5.
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    float ex, ey, ez;
    // Past about 89.7 degrees both arguments of each Atan2 below shrink toward zero, so heading
    // and roll can no longer be told apart.
    if (std::fabs(sinX) < 0.99999f) {
        ex = fm::Asin(sinX);
        ey = fm::Atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        ez = fm::Atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
    } else {
        // Looking straight up or down: fold the roll into the heading.
        ex = std::copysign(1.5707964f, sinX);
        ey = fm::Atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0.0f;
    }
    // Asin and Atan2 give signed angles, so an x angle of -30 comes back as 330.
    return {Repeat360(ex * kRad2Deg), Repeat360(ey * kRad2Deg), Repeat360(ez * kRad2Deg)};
}

// Expands q * v * conjugate(q) into two cross products. This holds for a unit quaternion; nothing
// here normalizes it.
Vec3 Quat::operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0.0f) return Identity();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0.0f) {
        // Forward is parallel to up: any right axis will do; take the one a turn about x gives.
        r = Vec3::Cross(Vec3::Forward(), f).Normalized();
        // Reached when forward lies along z and up gives no usable cross product with it.
        if (r.SqrMagnitude() == 0.0f) r = Vec3::Right();
    }
    // Already unit length, since f and r are perpendicular unit vectors.
    Vec3 u = Vec3::Cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch divides by four times a component known to be large, which keeps s away from
    // zero. Here s is 4w: the identity has trace 3, so s is 4 and w is 1. A half turn about y has
    // trace -1 and takes the m11 branch with y = 1.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

static Quat SlerpUnclamped(Quat a, Quat b, float t) {
    float cosom = Quat::Dot(a, b);
    // q and -q are the same rotation, so flipping b changes the path but not the destination.
    if (cosom < 0.0f) {  // take the shorter arc
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float s0, s1;
    // Nearly equal rotations make sinom almost zero, so plain linear weights are used and the
    // final Normalized restores unit length.
    if (cosom > 0.9995f) {
        s0 = 1.0f - t;
        s1 = t;
    } else {
        float omega = fm::Acos(cosom);
        float sinom = fm::Sin(omega);
        s0 = fm::Sin((1.0f - t) * omega) / sinom;
        s1 = fm::Sin(t * omega) / sinom;
    }
    return Quat{s0 * a.x + s1 * b.x, s0 * a.y + s1 * b.y, s0 * a.z + s1 * b.z, s0 * a.w + s1 * b.w}
        .Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Clamp01(t);
    // The ends skip the blend, so t = 1 gives b with its own sign even where the blend would have
    // negated it.
    if (t == 0.0f) return a.Normalized();
    if (t == 1.0f) return b.Normalized();
    return SlerpUnclamped(a, b, t);
}

float Quat::Angle(Quat a, Quat b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    // The cut-off treats rotations less than about 0.16 degrees apart as equal.
    return d > 0.999999f ? 0.0f : fm::Acos(d) * 2.0f * kRad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    // Lands on the target and avoids dividing by zero below.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and maxDegrees 30, the factor is 1/3. A negative maxDegrees turns away
    // from the target.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}

float Repeat360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which must stay out of the
    // range.
    if (r >= 360.0f) r = 0.0f;
    return r;
}

float DeltaAngle(float a, float b) {
    // Signed shortest turn from a to b, in (-180, 180]: 350 to 10 gives 20, and 10 to 350 gives
    // -20.
    float d = Repeat360(b - a);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

}  // namespace offramp
