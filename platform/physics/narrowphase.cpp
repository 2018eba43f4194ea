// The exact box tests: separating axes, contact manifolds by face clipping, and ray entry.
//
// [SECTION] Separating axes
// [SECTION] Manifold
// [SECTION] Rays
#include "platform/physics/narrowphase.h"

#include <cmath>
#include <utility>

namespace offramp::physics::detail {

namespace {

// Added to |R| so that nearly parallel edges, whose cross product is close to zero, never
// produce a false separating axis (Gottschalk's remedy, as in Ericson's RTCD 4.4.1).
constexpr float kParallelEpsilon = 1e-6f;
// An edge-edge axis whose cross product is shorter than this has no reliable direction; the
// face axes cover that case.
constexpr float kDegenerateEdge = 1e-3f;
// A face of b replaces the best face of a only when clearly shallower, and an edge axis
// replaces the best face only when clearly shallower still. The bias keeps the normal stable
// when two axes give nearly the same depth (boxes aligned with each other, or rotated about
// one axis, where edge axes coincide with face axes).
constexpr float kFaceRelTolerance = 0.98f;
constexpr float kFaceAbsTolerance = 1e-4f;
constexpr float kEdgeRelTolerance = 0.95f;
constexpr float kEdgeAbsTolerance = 1e-3f;

}  // namespace

// [SECTION] Separating axes

namespace {

enum class AxisKind { FaceA, FaceB, Edge };

// The minimum-penetration axis: a face of a (i), a face of b (j) or the edge pair (i, j).
struct Penetration {
    AxisKind kind = AxisKind::FaceA;
    int i = 0, j = 0;
    float depth = 0;
};

// Tests the 15 axes. Returns false as soon as one separates (by more than -kContactSlop, so
// touching separates). With kFindAxis it goes on through all axes and fills `best`.
template <bool kFindAxis>
bool SeparatingAxes(const Box& a, const Box& b, Penetration* best) {
    float R[3][3], AR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Vec3::Dot(a.axis[i], b.axis[j]);
            AR[i][j] = std::fabs(R[i][j]) + kParallelEpsilon;
        }
    }
    Vec3 d = b.center - a.center;
    float t[3] = {Vec3::Dot(d, a.axis[0]), Vec3::Dot(d, a.axis[1]), Vec3::Dot(d, a.axis[2])};

    Penetration faceA, faceB, edge;
    faceA.depth = faceB.depth = edge.depth = INFINITY;

    // Faces of a.
    for (int i = 0; i < 3; ++i) {
        float ra = a.half[i];
        float rb = b.half[0] * AR[i][0] + b.half[1] * AR[i][1] + b.half[2] * AR[i][2];
        float depth = ra + rb - std::fabs(t[i]);
        if (!(depth > kContactSlop)) return false;  // NaN separates too
        if (kFindAxis && depth < faceA.depth) faceA = {AxisKind::FaceA, i, 0, depth};
    }
    // Faces of b.
    for (int j = 0; j < 3; ++j) {
        float ra = a.half[0] * AR[0][j] + a.half[1] * AR[1][j] + a.half[2] * AR[2][j];
        float rb = b.half[j];
        float tj = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        float depth = ra + rb - std::fabs(tj);
        if (!(depth > kContactSlop)) return false;  // NaN separates too
        if (kFindAxis && depth < faceB.depth) faceB = {AxisKind::FaceB, 0, j, depth};
    }
    // Edge pairs: axis a.axis[i] x b.axis[j], unnormalised, of length sqrt(1 - R[i][j]^2).
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = a.half[i1] * AR[i2][j] + a.half[i2] * AR[i1][j];
            float rb = b.half[j1] * AR[i][j2] + b.half[j2] * AR[i][j1];
            float tl = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            float gap = ra + rb - std::fabs(tl);  // depth times the axis length
            float lenSq = 1.0f - R[i][j] * R[i][j];
            if (lenSq < 0) lenSq = 0;
            // gap <= kContactSlop * len, squared so the overlap test needs no square root.
            if (!(gap > 0) || gap * gap <= kContactSlop * kContactSlop * lenSq) return false;
            if constexpr (kFindAxis) {
                float len = std::sqrt(lenSq);
                if (len > kDegenerateEdge && gap / len < edge.depth) {
                    edge = {AxisKind::Edge, i, j, gap / len};
                }
            }
        }
    }
    if constexpr (kFindAxis) {
        Penetration face = faceA;
        if (faceB.depth < faceA.depth * kFaceRelTolerance - kFaceAbsTolerance) face = faceB;
        *best = face;
        if (edge.depth < face.depth * kEdgeRelTolerance - kEdgeAbsTolerance) *best = edge;
    }
    return true;
}

}  // namespace

namespace {

// True when the centre of `inner` lies inside `outer` and `inner` is thicker than
// kQuickAcceptThickness: then along every axis L the boxes' projections overlap by at least
// inner's radius on L, which is at least its smallest half extent, far above kContactSlop, so
// the full test could only agree. A car inside a road volume is the common case.
constexpr float kQuickAcceptThickness = 100 * kContactSlop;
bool CentreInside(const Box& inner, const Box& outer) {
    if (!(inner.half[0] > kQuickAcceptThickness && inner.half[1] > kQuickAcceptThickness &&
          inner.half[2] > kQuickAcceptThickness)) {
        return false;
    }
    Vec3 d = inner.center - outer.center;
    return std::fabs(Vec3::Dot(d, outer.axis[0])) < outer.half[0] &&
           std::fabs(Vec3::Dot(d, outer.axis[1])) < outer.half[1] &&
           std::fabs(Vec3::Dot(d, outer.axis[2])) < outer.half[2];
}

}  // namespace

bool BoxesOverlap(const Box& a, const Box& b) {
    if (CentreInside(b, a) || CentreInside(a, b)) return true;
    return SeparatingAxes<false>(a, b, nullptr);
}

// [SECTION] Manifold

namespace {

// A face polygon clipped by five planes has at most 4 + 5 corners.
constexpr int kMaxPolygon = 12;

// Sutherland-Hodgman: keeps the part of the convex polygon with dot(n, p) <= offset.
int ClipPolygon(const Vec3* in, int count, Vec3 n, float offset, Vec3* out) {
    int m = 0;
    for (int k = 0; k < count; ++k) {
        Vec3 p = in[k], q = in[(k + 1) % count];
        float dp = Vec3::Dot(n, p) - offset, dq = Vec3::Dot(n, q) - offset;
        if (dp <= 0) out[m++] = p;
        if ((dp < 0 && dq > 0) || (dp > 0 && dq < 0)) out[m++] = p + (q - p) * (dp / (dp - dq));
    }
    return m;
}

// Keeps 4 of `count` points that span the contact: the point farthest from the centroid, the
// point farthest from that, and the two points farthest on either side of the line through
// them. Survivors keep their polygon order, so the result is deterministic.
int ReducePoints(Vec3* points, int count, Vec3 normal) {
    Vec3 centroid;
    for (int k = 0; k < count; ++k) centroid += points[k];
    centroid = centroid / static_cast<float>(count);
    int p0 = 0;
    for (int k = 1; k < count; ++k) {
        if ((points[k] - centroid).SqrMagnitude() > (points[p0] - centroid).SqrMagnitude()) p0 = k;
    }
    int p1 = p0 == 0 ? 1 : 0;
    for (int k = 0; k < count; ++k) {
        if (k != p0 &&
            (points[k] - points[p0]).SqrMagnitude() > (points[p1] - points[p0]).SqrMagnitude()) {
            p1 = k;
        }
    }
    int p2 = -1, p3 = -1;
    float maxArea = 0, minArea = 0;
    Vec3 line = points[p1] - points[p0];
    for (int k = 0; k < count; ++k) {
        if (k == p0 || k == p1) continue;
        float area = Vec3::Dot(Vec3::Cross(line, points[k] - points[p0]), normal);
        if (area > maxArea) maxArea = area, p2 = k;
        if (area < minArea) minArea = area, p3 = k;
    }
    bool keep[kMaxPolygon] = {};
    keep[p0] = keep[p1] = true;
    if (p2 >= 0) keep[p2] = true;
    if (p3 >= 0) keep[p3] = true;
    int m = 0;
    for (int k = 0; k < count; ++k) {
        if (keep[k]) points[m++] = points[k];
    }
    return m;
}

// Closest points of two segments c1 + s u (|s| <= e1) and c2 + t v (|t| <= e2), u and v unit
// and not parallel; returns their midpoint (Ericson RTCD 5.1.9, centred parameters).
Vec3 EdgeMidpoint(Vec3 c1, Vec3 u, float e1, Vec3 c2, Vec3 v, float e2) {
    Vec3 r = c1 - c2;
    float b = Vec3::Dot(u, v), c = Vec3::Dot(u, r), f = Vec3::Dot(v, r);
    float denom = 1.0f - b * b;
    float s = denom > 1e-12f ? Clamp((b * f - c) / denom, -e1, e1) : 0.0f;
    float t = Clamp(b * s + f, -e2, e2);
    s = Clamp(b * t - c, -e1, e1);
    return ((c1 + u * s) + (c2 + v * t)) * 0.5f;
}

// Nearest point of the box to p.
Vec3 ClampToBox(const Box& box, Vec3 p) {
    Vec3 rel = p - box.center, out = box.center;
    for (int k = 0; k < 3; ++k) {
        out += box.axis[k] * Clamp(Vec3::Dot(rel, box.axis[k]), -box.half[k], box.half[k]);
    }
    return out;
}

// A point in the intersection of two overlapping boxes, by alternating projections from
// `start` (they converge into the intersection of two convex sets, and leave a point already
// in both where it is).
Vec3 PointInBoth(const Box& a, const Box& b, Vec3 start) {
    Vec3 p = start;
    for (int n = 0; n < 32; ++n) p = ClampToBox(b, ClampToBox(a, p));
    return p;
}

// Face contact: `ref` owns the face with outward normal refNormal (= +-ref.axis[k]) facing the
// incident box; the incident face is inc's face most opposed to it. Points are the incident
// face's corners, clipped to the reference face's sides, that lie beneath the reference face:
// on the incident box's surface and inside the reference box.
int FaceContact(const Box& ref, int k, Vec3 refNormal, const Box& inc, Vec3 normal,
                ContactPoint* out) {
    int m = 0;
    float best = -1;
    for (int q = 0; q < 3; ++q) {
        float d = std::fabs(Vec3::Dot(inc.axis[q], refNormal));
        if (d > best) best = d, m = q;
    }
    Vec3 incNormal = Vec3::Dot(inc.axis[m], refNormal) > 0 ? -inc.axis[m] : inc.axis[m];
    Vec3 c = inc.center + incNormal * inc.half[m];
    Vec3 u = inc.axis[(m + 1) % 3] * inc.half[(m + 1) % 3];
    Vec3 v = inc.axis[(m + 2) % 3] * inc.half[(m + 2) % 3];

    Vec3 bufA[kMaxPolygon], bufB[kMaxPolygon];
    bufA[0] = c + u + v;
    bufA[1] = c - u + v;
    bufA[2] = c - u - v;
    bufA[3] = c + u - v;
    int count = 4;
    Vec3* in = bufA;
    Vec3* tmp = bufB;
    for (int side = 1; side <= 2 && count > 0; ++side) {
        int s = (k + side) % 3;
        Vec3 n = ref.axis[s];
        float centre = Vec3::Dot(n, ref.center);
        count = ClipPolygon(in, count, n, centre + ref.half[s], tmp);
        std::swap(in, tmp);
        if (count == 0) break;
        count = ClipPolygon(in, count, -n, -centre + ref.half[s], tmp);
        std::swap(in, tmp);
    }

    Vec3 faceCentre = ref.center + refNormal * ref.half[k];
    float faceOffset = Vec3::Dot(faceCentre, refNormal);
    // Deep overlaps can carry the incident face past the reference box's back face: clip that
    // off too, so every point stays inside the reference box.
    if (count > 0) {
        count = ClipPolygon(in, count, -refNormal, 2 * ref.half[k] - faceOffset, tmp);
        std::swap(in, tmp);
    }
    int kept = 0;
    for (int q = 0; q < count; ++q) {
        if (faceOffset - Vec3::Dot(in[q], refNormal) >= 0) in[kept++] = in[q];
    }
    if (kept == 0) {
        // Nothing of the incident face lies in the reference box (a grazing contact at the
        // slop's edge, or a deep overlap along another face).
        out[0] = {PointInBoth(ref, inc, (ref.center + inc.center) * 0.5f), normal};
        return 1;
    }
    if (kept > kMaxContactPoints) kept = ReducePoints(in, kept, refNormal);
    for (int q = 0; q < kept; ++q) out[q] = {in[q], normal};
    return kept;
}

}  // namespace

int BoxManifold(const Box& a, const Box& b, ContactPoint* out) {
    Penetration pen;
    if (!SeparatingAxes<true>(a, b, &pen)) return 0;

    Vec3 axis;
    switch (pen.kind) {
        case AxisKind::FaceA:
            axis = a.axis[pen.i];
            break;
        case AxisKind::FaceB:
            axis = b.axis[pen.j];
            break;
        case AxisKind::Edge:
            axis = Vec3::Cross(a.axis[pen.i], b.axis[pen.j]).Normalized();
            break;
    }
    // From b toward a. Concentric boxes keep the axis as it is, which is arbitrary but fixed.
    Vec3 normal = Vec3::Dot(axis, a.center - b.center) < 0 ? -axis : axis;

    switch (pen.kind) {
        case AxisKind::FaceA:
            return FaceContact(a, pen.i, -normal, b, normal, out);
        case AxisKind::FaceB:
            return FaceContact(b, pen.j, normal, a, normal, out);
        case AxisKind::Edge:
            break;
    }
    // Edge-edge: the edge of a nearest b (along -normal) against the edge of b nearest a.
    Vec3 ca = a.center, cb = b.center;
    for (int k = 0; k < 3; ++k) {
        float sa = Vec3::Dot(a.axis[k], normal) > 0 ? -1.0f : 1.0f;  // toward b
        float sb = Vec3::Dot(b.axis[k], normal) < 0 ? -1.0f : 1.0f;  // toward a
        if (k != pen.i) ca += a.axis[k] * (sa * a.half[k]);
        if (k != pen.j) cb += b.axis[k] * (sb * b.half[k]);
    }
    Vec3 mid = EdgeMidpoint(ca, a.axis[pen.i], a.half[pen.i], cb, b.axis[pen.j], b.half[pen.j]);
    // A shallow crossing leaves the midpoint in both boxes; a deep one is pulled back inside.
    out[0] = {PointInBoth(a, b, mid), normal};
    return 1;
}

// [SECTION] Rays

bool RayEntersBox(const Box& box, Vec3 origin, Vec3 unitDir, float maxDistance, float& t) {
    Vec3 rel = origin - box.center;
    float enter = -INFINITY, exit = INFINITY;
    for (int k = 0; k < 3; ++k) {
        float o = Vec3::Dot(rel, box.axis[k]);
        float d = Vec3::Dot(unitDir, box.axis[k]);
        float h = box.half[k];
        if (std::fabs(d) < 1e-12f) {
            if (std::fabs(o) > h) return false;  // parallel to this slab and outside it
            continue;
        }
        float t1 = (-h - o) / d, t2 = (h - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        enter = std::fmax(enter, t1);
        exit = std::fmin(exit, t2);
        if (enter > exit) return false;
    }
    if (enter < 0 || enter > maxDistance) return false;
    t = enter;
    return true;
}

}  // namespace offramp::physics::detail
