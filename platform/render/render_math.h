// Column-major 4x4 matrices for the renderer, built from the engine's vectors and rotations.
//
// The engine's world is left-handed (+x right, +y up, +z forward) and so is GL's clip space,
// so the projections below map camera-local +z straight to depth, exactly as Camera's
// WorldToScreenPoint does; taps and pixels agree.
#pragma once

#include <cmath>

#include "platform/core/math.h"

namespace offramp::render {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    // Translation * rotation * scale, the transform of one object relative to its parent.
    static Mat4 TRS(Vec3 t, Quat q, Vec3 s) {
        Vec3 x = q * Vec3{1, 0, 0}, y = q * Vec3{0, 1, 0}, z = q * Vec3{0, 0, 1};
        Mat4 r;
        r.m[0] = x.x * s.x;
        r.m[1] = x.y * s.x;
        r.m[2] = x.z * s.x;
        r.m[3] = 0;
        r.m[4] = y.x * s.y;
        r.m[5] = y.y * s.y;
        r.m[6] = y.z * s.y;
        r.m[7] = 0;
        r.m[8] = z.x * s.z;
        r.m[9] = z.y * s.z;
        r.m[10] = z.z * s.z;
        r.m[11] = 0;
        r.m[12] = t.x;
        r.m[13] = t.y;
        r.m[14] = t.z;
        r.m[15] = 1;
        return r;
    }
    static Mat4 Scale(Vec3 s) { return TRS({}, Quat::Identity(), s); }
    static Mat4 Translate(Vec3 t) { return TRS(t, Quat::Identity(), {1, 1, 1}); }

    Mat4 operator*(const Mat4& b) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += m[k * 4 + rr] * b.m[c * 4 + k];
                r.m[c * 4 + rr] = s;
            }
        return r;
    }
    Vec3 TransformPoint(Vec3 p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
                m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    Vec3 TransformDirection(Vec3 d) const {
        return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
                m[2] * d.x + m[6] * d.y + m[10] * d.z};
    }
    Vec3 Translation() const { return {m[12], m[13], m[14]}; }
    // Transformed point with the perspective divide; w is returned for clipping tests.
    Vec3 Project(Vec3 p, float& w) const {
        float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        float iw = std::fabs(w) > 1e-8f ? 1.0f / w : 0.0f;
        return {x * iw, y * iw, z * iw};
    }
};

// World to camera-local: the inverse of the camera's rigid pose.
inline Mat4 ViewMatrix(Vec3 position, Quat rotation) {
    Quat inv = Quat::Inverse(rotation);
    Vec3 t = inv * (-position);
    return Mat4::TRS(t, inv, {1, 1, 1});
}

// Camera-local (+z forward) to clip space, perspective with a vertical field of view.
inline Mat4 PerspectiveMatrix(float fovDeg, float aspect, float nearZ, float farZ) {
    float t = std::tan(fovDeg * kDeg2Rad * 0.5f);
    Mat4 r;
    for (float& v : r.m) v = 0;
    r.m[0] = 1.0f / (t * aspect);
    r.m[5] = 1.0f / t;
    r.m[10] = (farZ + nearZ) / (farZ - nearZ);
    r.m[11] = 1;
    r.m[14] = -2 * farZ * nearZ / (farZ - nearZ);
    return r;
}

// Camera-local to clip space, orthographic with half height `size`.
inline Mat4 OrthographicMatrix(float size, float aspect, float nearZ, float farZ) {
    Mat4 r;
    for (float& v : r.m) v = 0;
    r.m[0] = 1.0f / (size * aspect);
    r.m[5] = 1.0f / size;
    r.m[10] = 2.0f / (farZ - nearZ);
    r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    r.m[15] = 1;
    return r;
}

// Screen pixels (origin bottom left) to clip space, for the interface pass.
inline Mat4 ScreenMatrix(float width, float height) {
    Mat4 r;
    for (float& v : r.m) v = 0;
    r.m[0] = 2.0f / width;
    r.m[5] = 2.0f / height;
    r.m[10] = -1;
    r.m[12] = -1;
    r.m[13] = -1;
    r.m[15] = 1;
    return r;
}

}  // namespace offramp::render
