// The mesh builder's shapes (mesh_builder.h): faceted boxes, cylinders, cones, spheres, slabs
// and rings that the app's mesh recipes are made of.
#include "platform/render/mesh_builder.h"

#include <cmath>

namespace offramp::render {

namespace {
uint8_t U8(float v) {
    // Clamped first, because converting an out-of-range float to a byte is undefined; the added
    // half rounds to nearest, so 0.5 becomes 128.
    return uint8_t(Clamp01(v) * 255.0f + 0.5f);
}
constexpr float kPi = 3.14159265f;
}  // namespace

void MeshBuilder::Vertex(Vec3 pos, Vec3 n, const Paint& p) {
    MeshVertex v{};
    v.px = pos.x;
    v.py = pos.y;
    v.pz = pos.z;
    v.nx = n.x;
    v.ny = n.y;
    v.nz = n.z;
    v.r = U8(p.color.r);
    v.g = U8(p.color.g);
    v.b = U8(p.color.b);
    v.a = U8(p.color.a);
    v.paint = p.painted ? 255 : 0;
    v.glow = p.glow ? 255 : 0;
    // -1, 0 and +1 become 1, 128 and 255, equal steps either side of the rest value.
    v.swing = uint8_t(128 + 127 * Clamp(p.swing, -1, 1));
    Push(v);
}

void MeshBuilder::Push(const MeshVertex& v) {
    const Vec3 pos{v.px, v.py, v.pz};
    // The first vertex replaces the default bounds; growing them from zero would pull the origin
    // into the box of a mesh that lies away from it.
    if (out_.vertices.empty()) {
        out_.boundsMin = out_.boundsMax = pos;
    } else {
        for (int i = 0; i < 3; ++i) {
            out_.boundsMin[i] = std::min(out_.boundsMin[i], pos[i]);
            out_.boundsMax[i] = std::max(out_.boundsMax[i], pos[i]);
        }
    }
    out_.vertices.push_back(v);
}

void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, const Paint& p) {
    Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
    if (n.SqrMagnitude() == 0) return;  // degenerate: nothing to see
    Vertex(a, n, p);
    Vertex(b, n, p);
    Vertex(c, n, p);
}

// Splits along the diagonal a-c, and Triangle gives each half its own normal, so a bent quad shows
// two facets and a half without area is dropped.
void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, const Paint& p) {
    Vec3 n = Vec3::Cross(b - a, c - a);
    // When a, b and c span no area the other half decides the facing. Ring with an inner radius of
    // 0 does this: its a and b are both the centre.
    if (n.SqrMagnitude() < 1e-14f) n = Vec3::Cross(c - a, d - a);
    if (Vec3::Dot(n, outward) < 0) {
        // Swapping b and d turns a-b-c-d into a-d-c-b, which reverses the winding and keeps the
        // same diagonal.
        std::swap(b, d);
    }
    Triangle(a, b, c, p);
    Triangle(a, c, d, p);
}

void MeshBuilder::Box(Vec3 mn, Vec3 mx, const Paint& p) {
    // No underside: the camera always looks down on the board, and a board holds hundreds of
    // boxes whose bottoms would only cost vertex work.
    Frustum(mn.x, mx.x, mn.z, mx.z, mn.y, mn.x, mx.x, mn.z, mx.z, mx.y, p, false);
}

void MeshBuilder::Frustum(float x0, float x1, float z0, float z1, float y0, float tx0, float tx1,
                          float tz0, float tz1, float y1, const Paint& p, bool bottomFace) {
    // The first digit of a name picks the x side, the second the z side. The outward vectors below
    // need only the right sign, so the plain axes serve for slanted sides too.
    Vec3 b00{x0, y0, z0}, b10{x1, y0, z0}, b11{x1, y0, z1}, b01{x0, y0, z1};
    Vec3 t00{tx0, y1, tz0}, t10{tx1, y1, tz0}, t11{tx1, y1, tz1}, t01{tx0, y1, tz1};
    Quad(t00, t10, t11, t01, {0, 1, 0}, p);                   // top
    if (bottomFace) Quad(b00, b01, b11, b10, {0, -1, 0}, p);  // bottom
    Quad(b00, b10, t10, t00, {0, 0, -1}, p);                  // back (-z)
    Quad(b01, t01, t11, b11, {0, 0, 1}, p);                   // front (+z)
    Quad(b00, t00, t01, b01, {-1, 0, 0}, p);                  // left
    Quad(b10, b11, t11, t10, {1, 0, 0}, p);                   // right
}

void MeshBuilder::Cylinder(Vec3 from, Vec3 to, float radius, int segments, const Paint& p,
                           bool capFrom, bool capTo) {
    Vec3 axis = (to - from).Normalized();
    // The cross product with the up axis shrinks to nothing for a nearly vertical cylinder, so the
    // x axis stands in. Since axis and u are perpendicular unit vectors, v needs no normalising.
    Vec3 ref = std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 u = Vec3::Cross(axis, ref).Normalized();
    Vec3 v = Vec3::Cross(axis, u);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * float(i) / float(segments),
              a1 = 2 * kPi * float(i + 1) / float(segments);
        Vec3 d0 = u * std::cos(a0) + v * std::sin(a0), d1 = u * std::cos(a1) + v * std::sin(a1);
        Vec3 p0 = from + d0 * radius, p1 = from + d1 * radius;
        Vec3 q0 = to + d0 * radius, q1 = to + d1 * radius;
        // d0 + d1 points through the middle of the side. It vanishes when the two directions are
        // opposite, so a cylinder needs at least three segments.
        Quad(p0, p1, q1, q0, (d0 + d1), p);
        if (capFrom) TriangleFacing(from, p0, p1, -axis, p);
        if (capTo) TriangleFacing(to, q0, q1, axis, p);
    }
}

void MeshBuilder::Cone(Vec3 base, float height, float r0, float r1, int segments, const Paint& p) {
    Vec3 top = base + Vec3{0, height, 0};
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * float(i) / float(segments),
              a1 = 2 * kPi * float(i + 1) / float(segments);
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        Vec3 p0 = base + d0 * r0, p1 = base + d1 * r0, q0 = top + d0 * r1, q1 = top + d1 * r1;
        // With a top radius near zero q0 and q1 meet in the apex, so the side is a single triangle
        // and there is no top cap to draw.
        if (r1 > 1e-5f) {
            Quad(p0, p1, q1, q0, d0 + d1, p);
            TriangleFacing(top, q0, q1, {0, 1, 0}, p);
        } else {
            TriangleFacing(p0, p1, top, d0 + d1, p);
        }
        TriangleFacing(base, p0, p1, {0, -1, 0}, p);
    }
}

void MeshBuilder::TriangleFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, const Paint& p) {
    if (Vec3::Dot(Vec3::Cross(b - a, c - a), outward) >= 0)
        Triangle(a, b, c, p);
    else
        Triangle(a, c, b, p);
}

// Only the positions change, as a move leaves normals alone, and Push grows the bounds. `m` must
// not be the mesh being built: adding vertices could reallocate the array this loop walks.
void MeshBuilder::Append(const MeshData& m, Vec3 offset) {
    for (MeshVertex v : m.vertices) {
        v.px += offset.x;
        v.py += offset.y;
        v.pz += offset.z;
        Push(v);
    }
}

void MeshBuilder::Sphere(Vec3 c, float r, int slices, int stacks, const Paint& p) {
    // j runs from the top pole (0) to the bottom pole (stacks), i around the y axis.
    auto at = [&](int i, int j) {
        float th = kPi * float(j) / float(stacks), ph = 2 * kPi * float(i) / float(slices);
        return c + Vec3{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)} * r;
    };
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            Vec3 a = at(i, j), b = at(i + 1, j), cc = at(i + 1, j + 1), d = at(i, j + 1);
            // The direction from the centre to the middle of the patch serves as its outward side.
            Vec3 mid = (a + b + cc + d) * 0.25f - c;
            // At the top pole a and b coincide, and at the bottom pole cc and d do, so those rows
            // take one triangle per slice and the others two: 8 slices by 4 stacks give 8 + 16 +
            // 16 + 8 = 48 triangles.
            if (j == 0) {
                Vec3 n = Vec3::Cross(cc - a, d - a);
                if (Vec3::Dot(n, mid) >= 0)
                    Triangle(a, cc, d, p);
                else
                    Triangle(a, d, cc, p);
            } else if (j == stacks - 1) {
                Vec3 n = Vec3::Cross(b - a, d - a);
                if (Vec3::Dot(n, mid) >= 0)
                    Triangle(a, b, d, p);
                else
                    Triangle(a, d, b, p);
            } else {
                Quad(a, b, cc, d, mid, p);
            }
        }
}

void MeshBuilder::Slab(const std::vector<Vec2>& o, float y, float t, const Paint& p) {
    if (o.size() < 3) return;
    Vec2 c{};
    // The average of the corners is the hub of the top face's fan, so it must see every edge from
    // inside the outline.
    for (Vec2 v : o) c += v;
    c = c / float(o.size());
    size_t n = o.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = o[i], b = o[(i + 1) % n];
        Vec3 ta{a.x, y + t, a.y}, tb{b.x, y + t, b.y}, tc{c.x, y + t, c.y};
        // The test lets the outline run either way round; the top faces up regardless.
        if (Vec3::Dot(Vec3::Cross(tb - tc, ta - tc), {0, 1, 0}) >= 0)
            Triangle(tc, tb, ta, p);
        else
            Triangle(tc, ta, tb, p);
        Vec3 ba{a.x, y, a.y}, bb{b.x, y, b.y};
        Vec2 e = b - a;
        // The edge turned by a right angle, then flipped if it points towards the centre. For the
        // unit square's edge (0,0) to (1,0) it is (0, 0, -1) and the edge's middle lies at (0,
        // -0.5) from the centre, so it stays.
        Vec3 out{e.y, 0, -e.x};
        Vec2 mid = (a + b) * 0.5f - c;
        if (out.x * mid.x + out.z * mid.y < 0) out = -out;
        // Zero thickness leaves just the top sheet; no underside is built at any thickness.
        if (t > 0) Quad(ba, bb, tb, ta, out, p);
    }
}

void MeshBuilder::Ring(Vec3 c, float ri, float ro, int segments, float t, const Paint& p) {
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * float(i) / float(segments),
              a1 = 2 * kPi * float(i + 1) / float(segments);
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        Vec3 up{0, t, 0};
        // The flat face lies at c.y + t, with the walls reaching down to c.y and no underside.
        Quad(c + d0 * ri + up, c + d1 * ri + up, c + d1 * ro + up, c + d0 * ro + up, {0, 1, 0}, p);
        if (t > 0) {
            Quad(c + d0 * ro, c + d1 * ro, c + d1 * ro + up, c + d0 * ro + up, d0 + d1, p);
            // The inner wall faces the axis, hence the negated direction.
            Quad(c + d0 * ri, c + d1 * ri, c + d1 * ri + up, c + d0 * ri + up, -(d0 + d1), p);
        }
    }
}

}  // namespace offramp::render
