// Internal to platform/physics: the exact box tests the World and its static helpers share.
// Include physics.h from outside the module, never this.
#pragma once

#include <cmath>

#include "platform/physics/physics.h"

namespace offramp::physics::detail {

// Prepares an Obb for the exact tests. Inline: the world calls it for every moved body.
inline Box MakeBox(const Obb& obb) {
    Box box;
    box.center = obb.center;
    // The rotation matrix of q / |q| without normalising: s = 2 / |q|^2 scales the products.
    // Its columns are the box axes, the vectors Quat * Vec3 gives for the unit basis.
    const Quat& q = obb.rotation;
    float norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (norm < 1e-20f) {
        // A zero quaternion reads as no rotation, as Quat::Normalized() has it.
        box.axis[0] = {1, 0, 0};
        box.axis[1] = {0, 1, 0};
        box.axis[2] = {0, 0, 1};
    } else {
        float s = 2.0f / norm;
        float xs = q.x * s, ys = q.y * s, zs = q.z * s;
        float wx = q.w * xs, wy = q.w * ys, wz = q.w * zs;
        float xx = q.x * xs, xy = q.x * ys, xz = q.x * zs;
        float yy = q.y * ys, yz = q.y * zs, zz = q.z * zs;
        box.axis[0] = {1.0f - (yy + zz), xy + wz, xz - wy};
        box.axis[1] = {xy - wz, 1.0f - (xx + zz), yz + wx};
        box.axis[2] = {xz + wy, yz - wx, 1.0f - (xx + yy)};
    }
    box.half[0] = std::fabs(obb.halfExtents.x);
    box.half[1] = std::fabs(obb.halfExtents.y);
    box.half[2] = std::fabs(obb.halfExtents.z);
    return box;
}

// World-space bounds of a box.
inline void BoxBounds(const Box& box, Vec3& lo, Vec3& hi) {
    const Vec3* a = box.axis;
    const float* h = box.half;
    Vec3 e{std::fabs(a[0].x) * h[0] + std::fabs(a[1].x) * h[1] + std::fabs(a[2].x) * h[2],
           std::fabs(a[0].y) * h[0] + std::fabs(a[1].y) * h[1] + std::fabs(a[2].y) * h[2],
           std::fabs(a[0].z) * h[0] + std::fabs(a[1].z) * h[1] + std::fabs(a[2].z) * h[2]};
    lo = box.center - e;
    hi = box.center + e;
}

// Separating-axis test over the 15 axes; touching within kContactSlop does not overlap.
bool BoxesOverlap(const Box& a, const Box& b);
// Writes up to kMaxContactPoints points with normals from b toward a; returns how many (0 when
// the boxes do not overlap). Never allocates.
int BoxManifold(const Box& a, const Box& b, ContactPoint* out);
// Distance along a unit direction at which the ray enters the box, when it does so within
// [0, maxDistance]. A ray that starts inside the box does not enter it.
bool RayEntersBox(const Box& box, Vec3 origin, Vec3 unitDir, float maxDistance, float& t);

}  // namespace offramp::physics::detail
