// The generated meshes of the catalogue (meshes.h), shape by shape.
//
// [SECTION] Builder primitives
// [SECTION] Palette
// [SECTION] Ground, roads and city
// [SECTION] Vehicles
// [SECTION] Roof arrows
// [SECTION] Hazards and level pieces
// [SECTION] Catalogue
#include "platform/render/meshes.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "platform/render/mesh_builder.h"

namespace offramp::render {

// [SECTION] Builder primitives ------------------------------------------------------------------

namespace {
// Clamping first keeps the cast in range, since converting an out-of-range float to uint8_t is
// undefined. Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.0 gives 255.5, which
// truncates to 255.
uint8_t U8(float v) {
    return uint8_t(Clamp01(v) * 255.0f + 0.5f);
}
constexpr float kPi = 3.14159265f;
}  // namespace

// Packs position, normal and paint into one vertex and hands it to Push, which also keeps the
// bounds.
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
    // Swing is stored around a rest value of 128: -1 becomes 1, 0 becomes 128 and +1 becomes 255.
    // The clamp stops a larger value from wrapping round the byte.
    v.swing = uint8_t(128 + 127 * Clamp(p.swing, -1, 1));
    Push(v);
}

// Both Vertex and Append end here, so the bounds grow with the vertex list. Code that moves
// vertices afterwards, as GenerateMesh does, has to correct the bounds itself.
void MeshBuilder::Push(const MeshVertex& v) {
    const Vec3 pos{v.px, v.py, v.pz};
    // The first vertex seeds both corners. Starting from zero bounds instead would pull the origin
    // into the box of a mesh that lies away from it. This is also why the target mesh should be
    // empty when building starts.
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

// Adds three unshared vertices with one flat normal, so neighbouring faces keep hard edges. The
// normal follows the order of the corners, (b - a) x (c - a); callers that don't know their order
// go through Quad or TriangleFacing.
void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c, const Paint& p) {
    Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
    if (n.SqrMagnitude() == 0) return;  // degenerate: nothing to see
    Vertex(a, n, p);
    Vertex(b, n, p);
    Vertex(c, n, p);
}

// The corners must run round the perimeter, in either direction. `outward` needs only to lie on
// the visible side: its length is irrelevant, because just the sign of the dot product is used.
void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, const Paint& p) {
    Vec3 n = Vec3::Cross(b - a, c - a);
    // When a, b and c collapse onto a line, their cross product says nothing about the facing, so
    // the other half of the quad decides.
    if (n.SqrMagnitude() < 1e-14f) n = Vec3::Cross(c - a, d - a);
    if (Vec3::Dot(n, outward) < 0) {
        // Swapping b and d reverses the direction round the perimeter but keeps a-c as the shared
        // diagonal, so the two triangles below still cover the same quad.
        std::swap(b, d);
    }
    Triangle(a, b, c, p);
    Triangle(a, c, d, p);
}

// Each component of mn must not exceed that of mx. With swapped limits the faces would still be
// turned to their fixed outward directions and end up pointing into the box. Mirrored parts
// therefore write sx * c - half and sx * c + half, not sx * (c - half).
void MeshBuilder::Box(Vec3 mn, Vec3 mx, const Paint& p) {
    // No underside: the camera always looks down on the board, and a board holds hundreds of
    // boxes whose bottoms would only cost vertex work.
    Frustum(mn.x, mx.x, mn.z, mx.z, mn.y, mn.x, mx.x, mn.z, mx.z, mx.y, p, false);
}

// Joins a rectangle at y0 (x0..x1, z0..z1) to one at y1 (the t values). The sides may slope, yet a
// plain axis direction is enough of a facing hint for Quad. Pass false for bottomFace where the
// underside rests on another part or is out of view.
void MeshBuilder::Frustum(float x0, float x1, float z0, float z1, float y0, float tx0, float tx1,
                          float tz0, float tz1, float y1, const Paint& p, bool bottomFace) {
    Vec3 b00{x0, y0, z0}, b10{x1, y0, z0}, b11{x1, y0, z1}, b01{x0, y0, z1};
    Vec3 t00{tx0, y1, tz0}, t10{tx1, y1, tz0}, t11{tx1, y1, tz1}, t01{tx0, y1, tz1};
    Quad(t00, t10, t11, t01, {0, 1, 0}, p);                   // top
    if (bottomFace) Quad(b00, b01, b11, b10, {0, -1, 0}, p);  // bottom
    Quad(b00, b10, t10, t00, {0, 0, -1}, p);                  // back (-z)
    Quad(b01, t01, t11, b11, {0, 0, 1}, p);                   // front (+z)
    Quad(b00, t00, t01, b01, {-1, 0, 0}, p);                  // left
    Quad(b10, b11, t11, t10, {1, 0, 0}, p);                   // right
}

// Builds a prism with flat sides between two points in any direction. The radius reaches the
// corners, so the middle of each side lies closer to the axis: with 6 segments and radius 0.08 it
// is 0.08 * cos(30°), about 0.069.
void MeshBuilder::Cylinder(Vec3 from, Vec3 to, float radius, int segments, const Paint& p,
                           bool capFrom, bool capTo) {
    Vec3 axis = (to - from).Normalized();
    // The reference must not be parallel to the axis, or the cross product below would vanish. An
    // upright post, axis (0, 1, 0), therefore takes x as its reference instead of y.
    Vec3 ref = std::fabs(axis.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 u = Vec3::Cross(axis, ref).Normalized();
    // No normalising is needed here: axis and u are perpendicular unit vectors, so their cross
    // product already has length 1.
    Vec3 v = Vec3::Cross(axis, u);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * float(i) / float(segments),
              a1 = 2 * kPi * float(i + 1) / float(segments);
        Vec3 d0 = u * std::cos(a0) + v * std::sin(a0), d1 = u * std::cos(a1) + v * std::sin(a1);
        Vec3 p0 = from + d0 * radius, p1 = from + d1 * radius;
        Vec3 q0 = to + d0 * radius, q1 = to + d1 * radius;
        // d0 + d1 points through the middle of this side, which is all Quad needs to face it
        // outward. Each cap is a fan of triangles round its end point, facing away from the body.
        Quad(p0, p1, q1, q0, (d0 + d1), p);
        if (capFrom) TriangleFacing(from, p0, p1, -axis, p);
        if (capTo) TriangleFacing(to, q0, q1, axis, p);
    }
}

// An upright cone or tapered ring from radius r0 at the base to r1 at base.y + height. The base
// disc is always included, even where another part covers it.
void MeshBuilder::Cone(Vec3 base, float height, float r0, float r1, int segments, const Paint& p) {
    Vec3 top = base + Vec3{0, height, 0};
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * float(i) / float(segments),
              a1 = 2 * kPi * float(i + 1) / float(segments);
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        Vec3 p0 = base + d0 * r0, p1 = base + d1 * r0, q0 = top + d0 * r1, q1 = top + d1 * r1;
        // With a top radius near zero, q0 and q1 meet at the tip. One triangle per side then does
        // the job, and there is no lid to close.
        if (r1 > 1e-5f) {
            Quad(p0, p1, q1, q0, d0 + d1, p);
            TriangleFacing(top, q0, q1, {0, 1, 0}, p);
        } else {
            TriangleFacing(p0, p1, top, d0 + d1, p);
        }
        TriangleFacing(base, p0, p1, {0, -1, 0}, p);
    }
}

// The triangle counterpart of Quad's facing rule: exchanging b and c reverses the winding, and
// with it the normal that Triangle derives.
void MeshBuilder::TriangleFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, const Paint& p) {
    if (Vec3::Dot(Vec3::Cross(b - a, c - a), outward) >= 0)
        Triangle(a, b, c, p);
    else
        Triangle(a, c, b, p);
}

// Copies another mesh in, shifted but not turned, so normals, colours and swing carry over
// unchanged. `m` must not be the mesh being built, because Push grows that vertex list while this
// loop walks over `m`.
void MeshBuilder::Append(const MeshData& m, Vec3 offset) {
    for (MeshVertex v : m.vertices) {
        v.px += offset.x;
        v.py += offset.y;
        v.pz += offset.z;
        Push(v);
    }
}

// Stacks run from the top pole (j = 0) to the bottom one, and slices run round the y axis. It
// needs at least 2 stacks: with one, the first row would have to reach from pole to pole and its
// triangles would collapse.
void MeshBuilder::Sphere(Vec3 c, float r, int slices, int stacks, const Paint& p) {
    auto at = [&](int i, int j) {
        float th = kPi * float(j) / float(stacks), ph = 2 * kPi * float(i) / float(slices);
        return c + Vec3{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)} * r;
    };
    for (int j = 0; j < stacks; ++j)
        for (int i = 0; i < slices; ++i) {
            Vec3 a = at(i, j), b = at(i + 1, j), cc = at(i + 1, j + 1), d = at(i, j + 1);
            // The average of the four corners, relative to the centre, serves as the outward
            // direction. It also holds in the pole rows, where two of the corners coincide.
            Vec3 mid = (a + b + cc + d) * 0.25f - c;
            // In the top row a and b are both the pole, so one triangle a-cc-d fills the patch. In
            // the bottom row cc and d coincide and a-b-d does the same.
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

// Extrudes an outline in the x-z plane (Vec2 y becomes world z) from height y to y + t. The top is
// a fan round the average of the corners, which suits convex outlines; a strongly concave one
// could be covered wrongly. No underside is made, and fewer than three corners add nothing.
void MeshBuilder::Slab(const std::vector<Vec2>& o, float y, float t, const Paint& p) {
    if (o.size() < 3) return;
    Vec2 c{};
    for (Vec2 v : o) c += v;
    c = c / float(o.size());
    size_t n = o.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = o[i], b = o[(i + 1) % n];
        Vec3 ta{a.x, y + t, a.y}, tb{b.x, y + t, b.y}, tc{c.x, y + t, c.y};
        if (Vec3::Dot(Vec3::Cross(tb - tc, ta - tc), {0, 1, 0}) >= 0)
            Triangle(tc, tb, ta, p);
        else
            Triangle(tc, ta, tb, p);
        Vec3 ba{a.x, y, a.y}, bb{b.x, y, b.y};
        Vec2 e = b - a;
        // This is perpendicular to the edge but may point either way. Comparing it with the
        // direction from the centre to the edge's midpoint settles the sign, so the outline may be
        // given clockwise or anticlockwise.
        Vec3 out{e.y, 0, -e.x};
        Vec2 mid = (a + b) * 0.5f - c;
        if (out.x * mid.x + out.z * mid.y < 0) out = -out;
        // Zero thickness leaves a flat sheet at height y, without walls of no height.
        if (t > 0) Quad(ba, bb, tb, ta, out, p);
    }
}

// A flat band between radii ri and ro, its top at c.y + t. With a thickness it also gets an outer
// wall facing away from the centre and an inner wall facing toward it; at t = 0 the top face is
// all there is.
void MeshBuilder::Ring(Vec3 c, float ri, float ro, int segments, float t, const Paint& p) {
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * float(i) / float(segments),
              a1 = 2 * kPi * float(i + 1) / float(segments);
        Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
        Vec3 up{0, t, 0};
        Quad(c + d0 * ri + up, c + d1 * ri + up, c + d1 * ro + up, c + d0 * ro + up, {0, 1, 0}, p);
        if (t > 0) {
            Quad(c + d0 * ro, c + d1 * ro, c + d1 * ro + up, c + d0 * ro + up, d0 + d1, p);
            Quad(c + d0 * ri, c + d1 * ri, c + d1 * ri + up, c + d0 * ri + up, -(d0 + d1), p);
        }
    }
}

// [SECTION] Palette -----------------------------------------------------------------------------

namespace {
// The palette helpers fill Paint in the order colour, painted, glow, swing. Fixed sets neither
// flag.
Paint Fixed(float r, float g, float b) {
    return {{r, g, b, 1}, false, false, 0};
}
// Sets the painted flag and stores a grey shade as the colour, so one mesh can hold lighter and
// darker painted parts. Painted(0.8f), for example, stores 204 in r, g and b.
Paint Painted(float shade = 1.0f) {
    return {{shade, shade, shade, 1}, true, false, 0};
}
Paint Glow(float r, float g, float b) {
    return {{r, g, b, 1}, false, true, 0};
}

// These constants are set up by function calls during static initialisation, so meshes should not
// be generated from another source file's static initialiser, which may run earlier.
const Paint kAsphalt = Fixed(0.30f, 0.32f, 0.36f);
const Paint kMarking = Fixed(0.96f, 0.96f, 0.92f);
const Paint kKerbStone = Fixed(0.66f, 0.66f, 0.68f);
const Paint kPaving = Fixed(0.74f, 0.71f, 0.66f);
const Paint kGlass = Fixed(0.22f, 0.32f, 0.42f);
const Paint kTyre = Fixed(0.12f, 0.12f, 0.13f);
const Paint kHub = Fixed(0.78f, 0.79f, 0.82f);
const Paint kTrim = Fixed(0.20f, 0.21f, 0.23f);
const Paint kHeadlight = Glow(1.0f, 0.97f, 0.82f);
const Paint kTaillight = Glow(0.95f, 0.15f, 0.12f);
const Paint kWhite = Fixed(0.95f, 0.95f, 0.95f);
const Paint kRed = Fixed(0.86f, 0.16f, 0.14f);
const Paint kSkin = Fixed(0.96f, 0.78f, 0.62f);
const Paint kHair = Fixed(0.25f, 0.17f, 0.10f);
const Paint kMetal = Fixed(0.62f, 0.64f, 0.68f);
const Paint kDarkMetal = Fixed(0.28f, 0.29f, 0.31f);
}  // namespace

// [SECTION] Ground, roads and city --------------------------------------------------------------

namespace {
// Tiles cover one cell, 1 x 1, centred on the origin with the surface at y = 0, so copies placed
// one unit apart meet edge to edge.
void Ground(MeshBuilder& b) {
    b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0},
           Painted());
}

void Asphalt(MeshBuilder& b) {
    b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0},
           kAsphalt);
}

// Markings float 0.004 above the asphalt. At the same height the two surfaces would flicker
// against each other in the depth buffer.
void Mark(MeshBuilder& b, float x0, float x1, float z0, float z1, const Paint& p = kMarking) {
    b.Quad({x0, 0.004f, z0}, {x1, 0.004f, z0}, {x1, 0.004f, z1}, {x0, 0.004f, z1}, {0, 1, 0}, p);
}

void Road(MeshBuilder& b) {
    Asphalt(b);
    // Two dashes per cell line up into a continuous dashed line across tiles.
    Mark(b, -0.018f, 0.018f, -0.4f, -0.15f);
    // Dashes and gaps are both 0.25 long, also across the seam: this dash ends at 0.35 and the
    // next tile's first one starts at 1 - 0.4 = 0.6. Moving one dash alone breaks the rhythm.
    Mark(b, -0.018f, 0.018f, 0.1f, 0.35f);
}

// The edge lines run the full length of the cell in z, so they join up without a gap when tiles
// follow one another in that direction.
void RoadEdge(MeshBuilder& b) {
    Asphalt(b);
    Mark(b, -0.46f, -0.43f, -0.5f, 0.5f);
    Mark(b, 0.43f, 0.46f, -0.5f, 0.5f);
}

void RoadCrossing(MeshBuilder& b) {
    Asphalt(b);
    for (int i = 0; i < 5; ++i) {
        // Bars sit at x = -0.4, -0.2, 0, 0.2 and 0.4, each 0.11 wide. The next tile's first bar
        // falls at 0.6, so the spacing of 0.2 continues across a wider road.
        float x = -0.4f + 0.2f * float(i);
        Mark(b, x - 0.055f, x + 0.055f, -0.3f, 0.3f);
    }
}

// Has no asphalt of its own and is meant to lie on a road tile. Its catalogue footprint is zero,
// so GenerateMesh does not pull it down and the 0.004 lift survives.
void StopLine(MeshBuilder& b) {
    Mark(b, -0.5f, 0.5f, -0.04f, 0.04f);
}

void Kerb(MeshBuilder& b) {
    b.Box({-0.04f, 0, -0.5f}, {0.04f, 0.05f, 0.5f}, kKerbStone);
}

void Sidewalk(MeshBuilder& b) {
    b.Box({-0.46f, 0, -0.5f}, {0.46f, 0.03f, 0.5f}, kPaving);
    // The kerb strips flank the paving without overlapping it and stand 0.005 higher.
    b.Box({-0.5f, 0, -0.5f}, {-0.46f, 0.035f, 0.5f}, kKerbStone);
    b.Box({0.46f, 0, -0.5f}, {0.5f, 0.035f, 0.5f}, kKerbStone);
}

void Building(MeshBuilder& b, int floors) {
    // Wall height: four floors give 0.3 * 4 + 0.15 = 1.35, eight give 2.55. Roof parts are placed
    // relative to h, so they follow the floor count.
    float h = 0.3f * float(floors) + 0.15f;
    b.Box({-0.45f, 0, -0.45f}, {0.45f, h, 0.45f}, Painted());
    b.Box({-0.48f, h, -0.48f}, {0.48f, h + 0.05f, 0.48f}, Painted(0.8f));  // roof ledge
    b.Box({-0.15f, h + 0.05f, -0.1f}, {0.12f, h + 0.15f, 0.15f}, kMetal);  // roof plant
    b.Box({0.2f, h + 0.05f, 0.2f}, {0.3f, h + 0.25f, 0.3f}, kDarkMetal);   // chimney
    // Reaches 0.01 further out than the walls, so it covers their foot instead of sharing a plane
    // with it.
    b.Box({-0.46f, 0, -0.46f}, {0.46f, 0.1f, 0.46f}, Painted(0.7f));       // plinth
    const Paint win = Fixed(0.55f, 0.72f, 0.85f);
    for (int f = 0; f < floors; ++f) {
        // On a four-floor block the top row spans 1.08 to 1.24, below the wall top at 1.35, and
        // the lowest row starts at 0.18, above the plinth. Changing the 0.3 floor pitch here means
        // changing it in h too.
        float y0 = 0.18f + 0.3f * float(f), y1 = y0 + 0.16f;
        for (int i = 0; i < 3; ++i) {
            float a = -0.32f + 0.27f * float(i), c = a + 0.13f;
            // Panes stand 0.015 proud of each wall, with the same three columns on all four sides.
            b.Box({a, y0, 0.45f}, {c, y1, 0.465f}, win);
            b.Box({a, y0, -0.465f}, {c, y1, -0.45f}, win);
            b.Box({0.45f, y0, a}, {0.465f, y1, c}, win);
            b.Box({-0.465f, y0, a}, {-0.45f, y1, c}, win);
        }
    }
}

void Tree(MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, {0, 0.3f, 0}, 0.04f, 6, Fixed(0.45f, 0.30f, 0.18f));
    Paint leaf{{0.36f, 0.66f, 0.30f, 1}, false, false, 0};
    // The crown starts at 0.42 - 0.2 = 0.22, below the trunk's top at 0.3, so the end of the trunk
    // is buried in the leaves.
    b.Sphere({0, 0.42f, 0}, 0.2f, 7, 5, leaf);
    b.Sphere({0.06f, 0.58f, 0.03f}, 0.13f, 6, 4, Fixed(0.42f, 0.74f, 0.34f));
}

void StreetLamp(MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, {0, 0.8f, 0}, 0.015f, 6, kDarkMetal);
    // The arm reaches toward +z, so the rotation given to a placed lamp decides which way it
    // leans. The glowing head hangs directly below the arm.
    b.Box({-0.01f, 0.78f, 0}, {0.01f, 0.8f, 0.18f}, kDarkMetal);
    b.Box({-0.04f, 0.75f, 0.14f}, {0.04f, 0.78f, 0.22f}, Glow(1.0f, 0.93f, 0.7f));
}
}  // namespace

// [SECTION] Vehicles ----------------------------------------------------------------------------

namespace {
// A tyre with its hub. Built into a vehicle, only the outer side is made (the inner one is never
// in view, and wheels are a large share of a board's triangles); the stand-alone wheel mesh,
// which may be placed on either side, gets both.
void Wheel(MeshBuilder& b, Vec3 c, float radius = 0.08f, float width = 0.06f,
           bool bothSides = false) {
    Vec3 half{width * 0.5f, 0, 0};
    // The sign of x tells the outer side. A wheel at exactly x = 0 counts as right-hand unless
    // bothSides is set.
    float side = c.x >= 0 ? 1.0f : -1.0f;
    // The cylinder runs from -x to +x, so capFrom is the outer face of a left wheel and capTo that
    // of a right one.
    b.Cylinder(c - half, c + half, radius, 6, kTyre, bothSides || side < 0, bothSides || side > 0);
    float h = radius * 0.5f;
    for (float s : {-1.0f, 1.0f}) {
        if (!bothSides && s != side) continue;
        // The hub is a square 0.003 outside the tyre's face. With half a side of radius / 2 its
        // corners lie at about 0.71 of the radius, inside the six-sided tyre, whose flats are at
        // about 0.87.
        float x = c.x + s * (width * 0.5f + 0.003f);
        b.Quad({x, c.y - h, c.z - h}, {x, c.y - h, c.z + h}, {x, c.y + h, c.z + h},
               {x, c.y + h, c.z - h}, {s, 0, 0}, kHub);
    }
}

// Centres are placed one radius above y = 0. The six-sided tyres do not quite reach the ground
// from there; GenerateMesh takes up the difference.
void Wheels(MeshBuilder& b, float x, float zf, float zr, float radius = 0.08f) {
    for (float sx : {-1.0f, 1.0f})
        for (float z : {zf, zr}) Wheel(b, {sx * x, radius, z}, radius);
}

// The lights of a vehicle's nose and tail, at the given half width and ends.
void Lights(MeshBuilder& b, float hw, float zf, float zr, float y) {
    // zf and zr are the planes of nose and tail. Each lamp starts 0.005 inside its plane and
    // stands 0.006 out, so it stays attached and is not hidden by the body.
    for (float sx : {-1.0f, 1.0f}) {
        b.Box({sx * hw * 0.72f - 0.035f, y - 0.02f, zf - 0.005f},
              {sx * hw * 0.72f + 0.035f, y + 0.02f, zf + 0.006f}, kHeadlight);
        b.Box({sx * hw * 0.75f - 0.03f, y - 0.018f, zr - 0.006f},
              {sx * hw * 0.75f + 0.03f, y + 0.018f, zr + 0.005f}, kTaillight);
    }
}

void CarBody(MeshBuilder& b) {
    // Lower body with a sloped nose and tail; bumpers in trim.
    b.Frustum(-0.215f, 0.215f, -0.44f, 0.44f, 0.05f, -0.225f, 0.225f, -0.45f, 0.45f, 0.13f,
              Painted());
    // Continues from the top rectangle of the lower half at 0.13, the widest point of the body,
    // and narrows upward. The two calls must keep sharing that rectangle, or a step or gap
    // appears.
    b.Frustum(-0.225f, 0.225f, -0.45f, 0.45f, 0.13f, -0.215f, 0.215f, -0.42f, 0.4f, 0.2f, Painted(),
              false);
    b.Box({-0.22f, 0.04f, 0.43f}, {0.22f, 0.085f, 0.465f}, kTrim);
    b.Box({-0.22f, 0.04f, -0.465f}, {0.22f, 0.085f, -0.43f}, kTrim);
    Lights(b, 0.215f, 0.44f, -0.44f, 0.15f);
    // Wheel arches read as dark cut-outs.
    for (float sx : {-1.0f, 1.0f})
        for (float z : {0.28f, -0.28f})
            b.Box({sx * 0.226f - 0.004f, 0.05f, z - 0.1f}, {sx * 0.226f + 0.004f, 0.13f, z + 0.1f},
                  kTrim);
}

// The glasshouse and roof, from y0 up (0.135 tall): at 0.2 on a car body.
void Cabin(MeshBuilder& b, float y0) {
    // The heights below are written for a cabin sitting at 0.2, and d shifts them together. The
    // stand-alone cabin passes y0 = 0, which gives d = -0.2 and a mesh from 0 to 0.135.
    float d = y0 - 0.2f;
    b.Frustum(-0.195f, 0.195f, -0.28f, 0.18f, 0.2f + d, -0.165f, 0.165f, -0.2f, 0.07f, 0.315f + d,
              kGlass, false);
    // Starts from exactly the rectangle on which the glass ends, closing the cabin without a seam.
    b.Frustum(-0.165f, 0.165f, -0.2f, 0.07f, 0.315f + d, -0.16f, 0.16f, -0.19f, 0.06f, 0.335f + d,
              Painted(), false);
    // Pillars between the windows.
    for (float sx : {-1.0f, 1.0f})
        b.Box({sx * 0.18f - 0.012f, 0.2f + d, -0.05f}, {sx * 0.18f + 0.012f, 0.315f + d, -0.03f},
              Painted(0.9f));
}

void Car(MeshBuilder& b) {
    CarBody(b);
    Cabin(b, 0.2f);
    // The axles at z = 0.28 and -0.28 match the dark arches drawn in CarBody; move both together.
    Wheels(b, 0.2f, 0.28f, -0.28f);
}

void Taxi(MeshBuilder& b) {
    Car(b);
    // Roof sign and the chequered band that make a taxi a taxi.
    // The sign sits at the back of the roof, clear of the roof arrow.
    b.Frustum(-0.07f, 0.07f, -0.215f, -0.165f, 0.32f, -0.06f, 0.06f, -0.21f, -0.17f, 0.37f,
              Glow(1.0f, 0.92f, 0.45f));
    for (int i = 0; i < 4; ++i) {
        // Each step lays a dark piece and a white one of 0.05, then leaves 0.1 free: the first
        // pair covers -0.36 to -0.26 and the next starts at -0.16. The pieces sit at 0.227, just
        // outside the body's widest 0.225.
        float z0 = -0.36f + 0.2f * float(i), z1 = z0 + 0.05f;
        for (float sx : {-1.0f, 1.0f}) {
            b.Box({sx * 0.227f - 0.003f, 0.135f, z0}, {sx * 0.227f + 0.003f, 0.16f, z1}, kTrim);
            b.Box({sx * 0.227f - 0.003f, 0.135f, z1}, {sx * 0.227f + 0.003f, 0.16f, z1 + 0.05f},
                  kWhite);
        }
    }
}

// Two lamps side by side, from hw outward on each side to a 0.02 gap in the middle. `left` is the
// one at negative x.
void Beacons(MeshBuilder& b, float y, float z, float hw, const Paint& left, const Paint& right) {
    b.Box({-hw, y, z - 0.03f}, {-0.01f, y + 0.045f, z + 0.03f}, left);
    b.Box({0.01f, y, z - 0.03f}, {hw, y + 0.045f, z + 0.03f}, right);
}

void Cross(MeshBuilder& b, Vec3 c, float s, Vec3 facing) {
    // A red cross on a white plate, on a side (facing x) or the back (facing z).
    if (std::fabs(facing.x) > 0.5f) {
        float x = c.x;
        // Only the sign of `facing` matters: it decides on which side of c the plate grows. Toward
        // -x the offset is negative, so min and max put the limits back in the order Box requires.
        float d = facing.x > 0 ? 0.004f : -0.004f;
        b.Box({std::min(x, x + d), c.y - s, c.z - s}, {std::max(x, x + d), c.y + s, c.z + s},
              kWhite);
        // The red bars go twice as deep as the plate, 0.008 against 0.004, and so stand in front
        // of the white.
        float e = d * 2;
        b.Box({std::min(x, x + e), c.y - s * 0.7f, c.z - s * 0.22f},
              {std::max(x, x + e), c.y + s * 0.7f, c.z + s * 0.22f}, kRed);
        b.Box({std::min(x, x + e), c.y - s * 0.22f, c.z - s * 0.7f},
              {std::max(x, x + e), c.y + s * 0.22f, c.z + s * 0.7f}, kRed);
    } else {
        float z = c.z;
        float d = facing.z > 0 ? 0.004f : -0.004f, e = d * 2;
        b.Box({c.x - s, c.y - s, std::min(z, z + d)}, {c.x + s, c.y + s, std::max(z, z + d)},
              kWhite);
        b.Box({c.x - s * 0.7f, c.y - s * 0.22f, std::min(z, z + e)},
              {c.x + s * 0.7f, c.y + s * 0.22f, std::max(z, z + e)}, kRed);
        b.Box({c.x - s * 0.22f, c.y - s * 0.7f, std::min(z, z + e)},
              {c.x + s * 0.22f, c.y + s * 0.7f, std::max(z, z + e)}, kRed);
    }
}

void Ambulance(MeshBuilder& b) {
    // Box van: low bonnet, tall rear box.
    b.Frustum(-0.22f, 0.22f, 0.2f, 0.5f, 0.05f, -0.22f, 0.22f, 0.2f, 0.48f, 0.2f, Painted());
    b.Frustum(-0.21f, 0.21f, 0.2f, 0.4f, 0.2f, -0.2f, 0.2f, 0.2f, 0.3f, 0.34f, kGlass, false);
    b.Box({-0.235f, 0.05f, -0.5f}, {0.235f, 0.42f, 0.2f}, Painted());
    // Wider than the van body by 0.005 on each side, so the band shows on the flanks.
    b.Box({-0.24f, 0.05f, -0.5f}, {0.24f, 0.1f, 0.2f}, kRed);  // red skirt band
    b.Box({-0.22f, 0.04f, 0.47f}, {0.22f, 0.085f, 0.51f}, kTrim);
    Lights(b, 0.22f, 0.49f, -0.5f, 0.14f);
    // The crosses are placed on the faces of the rear box: x = 0.235 and -0.235 for the sides, z =
    // -0.5 for the back. Resizing that box means moving them as well.
    Cross(b, {0.235f, 0.27f, -0.15f}, 0.09f, {1, 0, 0});
    Cross(b, {-0.235f, 0.27f, -0.15f}, 0.09f, {-1, 0, 0});
    Cross(b, {0, 0.27f, -0.5f}, 0.08f, {0, 0, -1});
    Beacons(b, 0.42f, 0.15f, 0.14f, Glow(0.2f, 0.45f, 1.0f), Glow(1.0f, 0.2f, 0.2f));
    Wheels(b, 0.205f, 0.33f, -0.32f);
}

void FireTruck(MeshBuilder& b) {
    b.Box({-0.24f, 0.06f, 0.3f}, {0.24f, 0.36f, 0.7f}, Painted());  // cab
    b.Frustum(-0.235f, 0.235f, 0.45f, 0.7f, 0.22f, -0.23f, 0.23f, 0.45f, 0.66f, 0.35f, kGlass,
              false);
    b.Box({-0.25f, 0.06f, -0.7f}, {0.25f, 0.3f, 0.3f}, Painted());  // body with lockers
    for (int i = 0; i < 4; ++i) {
        // Locker doors are 0.19 long at a pitch of 0.23, leaving 0.04 between them: the last runs
        // from 0.04 to 0.23, short of the cab at 0.3.
        float z0 = -0.65f + 0.23f * float(i);
        for (float sx : {-1.0f, 1.0f})
            b.Box({sx * 0.252f - 0.004f, 0.12f, z0}, {sx * 0.252f + 0.004f, 0.26f, z0 + 0.19f},
                  kMetal);
    }
    // Ladder on top: two rails and rungs.
    for (float sx : {-0.1f, 0.1f})
        b.Box({sx - 0.015f, 0.33f, -0.75f}, {sx + 0.015f, 0.36f, 0.4f}, kHub);
    for (int i = 0; i < 9; ++i) {
        // The nine rungs run from -0.7 to -0.7 + 8 * 0.13 = 0.34, inside the rails' span of -0.75
        // to 0.4.
        float z = -0.7f + 0.13f * float(i);
        b.Box({-0.1f, 0.335f, z - 0.01f}, {0.1f, 0.355f, z + 0.01f}, kHub);
    }
    // Fills the space between the body's top at 0.3 and the ladder, which starts at 0.33.
    b.Box({-0.08f, 0.3f, -0.15f}, {0.08f, 0.34f, 0.05f}, kDarkMetal);  // turntable
    b.Box({-0.24f, 0.05f, 0.68f}, {0.24f, 0.1f, 0.73f}, kMetal);       // bumper
    Lights(b, 0.24f, 0.7f, -0.7f, 0.14f);
    Beacons(b, 0.36f, 0.55f, 0.16f, Glow(1.0f, 0.2f, 0.2f), Glow(0.2f, 0.45f, 1.0f));
    Wheels(b, 0.215f, 0.5f, -0.45f, 0.09f);
    // Wheels makes one front and one rear pair; these two add a second rear axle. It is 0.2 from
    // the other, a little more than the 0.18 tyre diameter, so the tyres do not touch.
    Wheel(b, {-0.215f, 0.09f, -0.25f}, 0.09f);
    Wheel(b, {0.215f, 0.09f, -0.25f}, 0.09f);
}

void Bulldozer(MeshBuilder& b) {
    // Tracks.
    for (float sx : {-1.0f, 1.0f}) {
        // The tracks are longer at the top than on the ground, which slopes their ends. They rest
        // on y = 0 exactly, so GenerateMesh has nothing to settle here.
        b.Frustum(sx * 0.26f - 0.07f, sx * 0.26f + 0.07f, -0.38f, 0.38f, 0.0f, sx * 0.26f - 0.07f,
                  sx * 0.26f + 0.07f, -0.42f, 0.42f, 0.12f, kTyre);
        b.Box({sx * 0.26f - 0.072f, 0.03f, -0.36f}, {sx * 0.26f + 0.072f, 0.09f, 0.36f},
              kDarkMetal);
    }
    b.Box({-0.2f, 0.1f, -0.4f}, {0.2f, 0.28f, 0.25f}, Painted());    // engine body
    b.Box({-0.19f, 0.28f, -0.35f}, {0.19f, 0.5f, -0.02f}, kGlass);   // cab glass
    b.Box({-0.21f, 0.5f, -0.37f}, {0.21f, 0.53f, 0.0f}, Painted());  // cab roof
    for (float sx : {-1.0f, 1.0f})
        for (float z : {-0.35f, -0.04f})
            b.Box({sx * 0.19f - 0.015f, 0.28f, z - 0.015f}, {sx * 0.19f + 0.015f, 0.5f, z + 0.015f},
                  Painted(0.85f));
    b.Cylinder({0.12f, 0.28f, 0.15f}, {0.12f, 0.45f, 0.15f}, 0.02f, 6, kTrim);  // exhaust
    // Push arms and the blade.
    for (float sx : {-1.0f, 1.0f})
        b.Box({sx * 0.2f - 0.02f, 0.08f, 0.2f}, {sx * 0.2f + 0.02f, 0.13f, 0.5f}, kDarkMetal);
    // Top and bottom have the same depth, but the top is shifted 0.02 forward, so the blade leans
    // forward. The push arms end at z = 0.5, inside it.
    b.Frustum(-0.36f, 0.36f, 0.48f, 0.56f, 0.0f, -0.36f, 0.36f, 0.5f, 0.58f, 0.26f, Painted(0.85f));
    b.Box({-0.36f, 0.0f, 0.56f}, {0.36f, 0.03f, 0.6f}, kMetal);                     // cutting edge
    b.Box({-0.06f, 0.53f, -0.2f}, {0.06f, 0.57f, -0.12f}, Glow(1.0f, 0.6f, 0.1f));  // beacon
}

void Truck(MeshBuilder& b) {
    b.Box({-0.23f, 0.08f, 0.38f}, {0.23f, 0.4f, 0.7f}, Painted());  // cab
    b.Frustum(-0.232f, 0.232f, 0.5f, 0.7f, 0.25f, -0.232f, 0.232f, 0.5f, 0.68f, 0.38f, kGlass,
              false);
    b.Box({-0.24f, 0.06f, 0.66f}, {0.24f, 0.12f, 0.72f}, kMetal);                    // bumper
    b.Box({-0.2f, 0.05f, -0.7f}, {0.2f, 0.1f, 0.4f}, kDarkMetal);                    // chassis
    b.Box({-0.25f, 0.12f, -0.72f}, {0.25f, 0.5f, 0.34f}, Fixed(0.9f, 0.9f, 0.88f));  // cargo box
    // Shows on the flanks, where it is 0.002 wider than the cargo box; its ends stop inside the
    // box. The box itself has a fixed colour, so this stripe and the cab carry the vehicle's
    // paint.
    b.Box({-0.252f, 0.14f, -0.7f}, {0.252f, 0.2f, 0.32f}, Painted());  // painted stripe
    b.Box({-0.24f, 0.5f, -0.7f}, {0.24f, 0.52f, 0.32f}, kMetal);       // box roof edge
    Lights(b, 0.23f, 0.7f, -0.72f, 0.17f);
    Wheels(b, 0.21f, 0.52f, -0.5f, 0.09f);
    Wheel(b, {-0.21f, 0.09f, -0.3f}, 0.09f);
    Wheel(b, {0.21f, 0.09f, -0.3f}, 0.09f);
}

// The root edge lies at z = 0 and the wing extends to z = -0.4, so the origin is at the root and
// not in the middle. GenerateFarMesh repeats this outline; keep the two in step.
void Wing(MeshBuilder& b) {
    std::vector<Vec2> o{{-0.02f, 0.0f}, {0.06f, 0.0f}, {0.05f, -0.4f}, {-0.01f, -0.4f}};
    b.Slab(o, 0.0f, 0.015f, Painted());
    b.Box({-0.022f, 0.0f, -0.41f}, {0.052f, 0.02f, -0.385f}, kWhite);  // wing tip
}
}  // namespace

// [SECTION] Roof arrows -------------------------------------------------------------------------

namespace {
// A flat arrow following `path` (x-z), its head at the end: a dark rim under a painted face.
void ArrowAlong(MeshBuilder& b, const std::vector<Vec2>& path, float halfWidth, float headHalf,
                float headLength) {
    // Draws the whole arrow as one flat layer, so rim and face come from the same path. The path
    // needs at least two points, and neighbouring points must differ, because each piece takes its
    // direction from the step between them.
    auto ribbon = [&](float hw, float y, float t, const Paint& p) {
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            Vec2 a = path[i], c = path[i + 1];
            Vec2 d = (c - a).Normalized();
            Vec2 n{-d.y, d.x};
            // Extend each piece by the width so the joints of a bend overlap without gaps.
            Vec2 a2 = a - d * (i == 0 ? 0.0f : hw * 0.9f);
            std::vector<Vec2> q{a2 + n * hw, c + n * hw, c - n * hw, a2 - n * hw};
            b.Slab(q, y, t, p);
        }
        // The last piece gives the head its direction. The head's base is centred on the final
        // path point, so the tip lies headLength beyond the path.
        Vec2 e = path.back(), f = path[path.size() - 2];
        Vec2 d = (e - f).Normalized(), n{-d.y, d.x};
        // How much wider this layer is than the face: 0 for the face and 0.012 for the rim. The
        // rim's head grows by 0.012 on each side and 0.0192 at the tip, where a slanted edge needs
        // more to show an even border.
        float grow = hw - halfWidth;
        std::vector<Vec2> head{e + n * (headHalf + grow), e + d * (headLength + grow * 1.6f),
                               e - n * (headHalf + grow)};
        b.Slab(head, y, t, p);
    };
    // Flat layers: side walls a hundredth of a unit high are never seen from above.
    ribbon(halfWidth + 0.012f, 0.004f, 0.0f, Fixed(0.1f, 0.12f, 0.16f));
    // Higher than the rim, so it covers the middle and leaves the dark border showing. Reversing
    // the two heights would hide the face.
    ribbon(halfWidth, 0.012f, 0.0f, Painted());
}

// Returns steps + 1 points including both ends, so steps must be at least 1. Angle 0 is +x and pi
// / 2 is +z; an a1 below a0 runs the arc the other way.
std::vector<Vec2> Arc(Vec2 centre, float r, float a0, float a1, int steps) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= steps; ++i) {
        float a = a0 + (a1 - a0) * float(i) / float(steps);
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return pts;
}

void ArrowStraight(MeshBuilder& b) {
    // The path ends at 0.06 and the head adds 0.09, so the arrow spans -0.15 to 0.15, centred on
    // the origin.
    ArrowAlong(b, {{0, -0.15f}, {0, 0.06f}}, 0.03f, 0.075f, 0.09f);
}

// Turn toward `side` (-1 left, +1 right): up, a quarter circle, then sideways.
void ArrowTurn(MeshBuilder& b, float side) {
    std::vector<Vec2> p{{-side * 0.06f, -0.15f}, {-side * 0.06f, -0.02f}};
    // For a right turn (side = 1) the shaft climbs to (-0.06, -0.02); the arc round (0.04, -0.02)
    // starts at angle pi on that same point and ends at pi / 2, at (0.04, 0.08). A left turn
    // starts at angle 0 and mirrors this.
    auto arc = Arc({side * 0.04f, -0.02f}, 0.1f, side < 0 ? 0.0f : kPi, kPi * 0.5f, 4);
    // Skips the arc's first point, which repeats the end of the shaft; a step of zero length would
    // have no direction for ArrowAlong.
    p.insert(p.end(), arc.begin() + 1, arc.end());
    p.push_back({side * 0.06f, 0.08f});
    ArrowAlong(b, p, 0.03f, 0.07f, 0.08f);
}

// U-turn toward `side`: up, a half circle, then back down.
void ArrowUTurn(MeshBuilder& b, float side) {
    std::vector<Vec2> p{{-side * 0.075f, -0.14f}, {-side * 0.075f, 0.04f}};
    // Going right, the angle falls from pi to 0 through pi / 2, so the arc passes over the top at
    // z = 0.115. Either way the start coincides with the shaft's end and is dropped below.
    auto arc = Arc({0, 0.04f}, 0.075f, side < 0 ? 0.0f : kPi, side < 0 ? kPi : 0.0f, 6);
    p.insert(p.end(), arc.begin() + 1, arc.end());
    // A last step toward -z turns the head downward; its tip lands at -0.02 - 0.075 = -0.095.
    p.push_back({side * 0.075f, -0.02f});
    ArrowAlong(b, p, 0.028f, 0.065f, 0.075f);
}
}  // namespace

// [SECTION] Hazards and level pieces ------------------------------------------------------------

namespace {
void Person(MeshBuilder& b, bool lying) {
    const Paint trousers{{0.2f, 0.25f, 0.45f, 1}, false, false, 0};
    Paint legL = trousers, legR = trousers, armL = Painted(), armR = Painted();
    // Left leg and right arm share one sign, right leg and left arm the other, so arm and leg on
    // the same side move in opposition as in a walk.
    legL.swing = 1;
    legR.swing = -1;
    armL.swing = -1;
    armR.swing = 1;
    Paint shoeL = Fixed(0.15f, 0.12f, 0.1f), shoeR = shoeL;
    // Shoes must carry the same swing as their leg, or the two would come apart when the leg
    // moves.
    shoeL.swing = 1;
    shoeR.swing = -1;
    // The lying figure uses the paints without swing, so its vertices stay at the rest value of
    // 128.
    if (lying) {
        // Lying along z on its back, head at +z, on top of y = 0.
        b.Box({-0.07f, 0.0f, -0.2f}, {-0.01f, 0.06f, 0.0f}, trousers);
        b.Box({0.01f, 0.0f, -0.2f}, {0.07f, 0.06f, 0.0f}, trousers);
        b.Box({-0.08f, 0.0f, 0.0f}, {0.08f, 0.07f, 0.14f}, Painted());
        b.Box({-0.11f, 0.0f, 0.02f}, {-0.08f, 0.05f, 0.13f}, Painted(0.9f));
        b.Box({0.08f, 0.0f, 0.02f}, {0.11f, 0.05f, 0.13f}, Painted(0.9f));
        b.Sphere({0, 0.045f, 0.19f}, 0.05f, 8, 5, kSkin);
        return;
    }
    b.Box({-0.045f, 0.0f, -0.02f}, {-0.005f, 0.02f, 0.035f}, shoeL);
    b.Box({0.005f, 0.0f, -0.02f}, {0.045f, 0.02f, 0.035f}, shoeR);
    b.Box({-0.04f, 0.02f, -0.02f}, {-0.005f, 0.17f, 0.02f}, legL);
    b.Box({0.005f, 0.02f, -0.02f}, {0.04f, 0.17f, 0.02f}, legR);
    // The torso starts at 0.16, just below the tops of the legs at 0.17, so no gap opens at the
    // hip.
    b.Frustum(-0.05f, 0.05f, -0.03f, 0.03f, 0.16f, -0.065f, 0.065f, -0.035f, 0.035f, 0.3f,
              Painted());
    b.Box({-0.085f, 0.17f, -0.02f}, {-0.06f, 0.3f, 0.02f}, armL);
    b.Box({0.06f, 0.17f, -0.02f}, {0.085f, 0.3f, 0.02f}, armR);
    b.Box({-0.015f, 0.3f, -0.015f}, {0.015f, 0.32f, 0.015f}, kSkin);
    b.Sphere({0, 0.355f, 0}, 0.045f, 8, 6, kSkin);
    // Covers the crown, which reaches 0.355 + 0.045 = 0.4. It is shifted toward -z and leaves the
    // lower head free, so the figure looks toward +z.
    b.Frustum(-0.047f, 0.047f, -0.05f, 0.035f, 0.36f, -0.035f, 0.035f, -0.04f, 0.02f, 0.405f,
              kHair);
}

void TrafficLight(MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, {0, 0.6f, 0}, 0.02f, 8, kDarkMetal);
    b.Box({-0.05f, 0, -0.05f}, {0.05f, 0.03f, 0.05f}, kDarkMetal);
    b.Box({-0.065f, 0.58f, -0.04f}, {0.065f, 0.9f, 0.04f}, Fixed(0.15f, 0.16f, 0.17f));
    // Unlit lamp faces; the lit lamps are separate "lamp" objects shown over them at
    // (0, 0.82, 0.045) red, (0, 0.74, 0.045) amber and (0, 0.66, 0.045) green.
    const float ys[3] = {0.82f, 0.74f, 0.66f};
    const Paint off[3] = {Fixed(0.35f, 0.08f, 0.07f), Fixed(0.35f, 0.26f, 0.05f),
                          Fixed(0.06f, 0.3f, 0.12f)};
    for (int i = 0; i < 3; ++i) {
        b.Cylinder({0, ys[i], 0.04f}, {0, ys[i], 0.043f}, 0.032f, 10, off[i]);
        // A small visor above each lamp, reaching out toward +z. It starts 0.035 above the centre
        // and so clears the lamp's radius of 0.032.
        b.Frustum(-0.045f, 0.045f, 0.04f, 0.09f, ys[i] + 0.035f, -0.045f, 0.045f, 0.04f, 0.09f,
                  ys[i] + 0.045f, Fixed(0.12f, 0.12f, 0.13f));
    }
}

// Faces +z from its own origin and is larger than the unlit face, 0.05 against 0.032, so it hides
// that face completely. Both flags are set: the lamp is painted and glows.
void Lamp(MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, {0, 0, 0.012f}, 0.05f, 12, {{1, 1, 1, 1}, true, true, 0});
}

void Hurdle(MeshBuilder& b) {
    for (float sx : {-0.38f, 0.38f}) {
        b.Box({sx - 0.02f, 0, -0.02f}, {sx + 0.02f, 0.2f, 0.02f}, kMetal);
        b.Box({sx - 0.05f, 0, -0.06f}, {sx + 0.05f, 0.015f, 0.06f}, kDarkMetal);
    }
    for (float y : {0.09f, 0.16f})
        for (int i = 0; i < 8; ++i) {
            // Eight pieces of 0.1 fill the bar from -0.4 to 0.4, red first and then alternating.
            float x0 = -0.4f + 0.1f * float(i);
            b.Box({x0, y - 0.025f, -0.012f}, {x0 + 0.1f, y + 0.025f, 0.012f},
                  (i % 2) ? kWhite : kRed);
        }
}

void Patient(MeshBuilder& b) {
    b.Box({-0.13f, 0.08f, -0.28f}, {0.13f, 0.11f, 0.28f}, kMetal);  // stretcher frame
    b.Box({-0.12f, 0.11f, -0.27f}, {0.12f, 0.13f, 0.27f}, kWhite);  // mattress
    for (float sx : {-0.11f, 0.11f})
        for (float z : {-0.25f, 0.25f})
            b.Box({sx - 0.01f, 0, z - 0.01f}, {sx + 0.01f, 0.08f, z + 0.01f}, kDarkMetal);
    // Person builds at the origin, so the figure goes into a mesh of its own and is then appended
    // at the mattress top, y = 0.13. With the 0.02 shift it spans z = -0.18 to 0.26, inside the
    // mattress.
    MeshData person;
    MeshBuilder pb(person);
    Person(pb, true);
    b.Append(person, {0, 0.13f, 0.02f});
}

void BurningSite(MeshBuilder& b) {
    const Paint charred = Fixed(0.22f, 0.19f, 0.17f), ash = Fixed(0.4f, 0.37f, 0.34f);
    b.Box({-0.4f, 0, -0.4f}, {0.4f, 0.02f, 0.4f}, ash);
    // The three walls have different heights, 0.45, 0.5 and 0.3, and the +z side stays open.
    b.Box({-0.35f, 0, -0.35f}, {-0.29f, 0.45f, 0.35f}, charred);
    b.Box({-0.35f, 0, -0.35f}, {0.35f, 0.5f, -0.29f}, charred);
    b.Box({0.29f, 0, -0.35f}, {0.35f, 0.3f, 0.1f}, charred);
    b.Frustum(-0.35f, 0.2f, -0.35f, 0.2f, 0.45f, -0.3f, 0.1f, -0.3f, 0.0f, 0.6f,
              Fixed(0.3f, 0.16f, 0.12f));
    for (int i = 0; i < 6; ++i) {
        float x = -0.25f + 0.1f * float(i), z = 0.1f + 0.05f * float(i % 3);
        b.Box({x, 0.02f, z}, {x + 0.08f, 0.06f + 0.02f * float(i % 2), z + 0.12f}, charred);
        b.Box({x + 0.02f, 0.06f, z + 0.03f}, {x + 0.05f, 0.07f, z + 0.06f},
              Glow(1.0f, 0.45f, 0.1f));
    }
}

// The coin stands on its edge: the centre is one radius, 0.12, above the ground and the axis runs
// along z.
void Coin(MeshBuilder& b) {
    b.Cylinder({0, 0.12f, -0.015f}, {0, 0.12f, 0.015f}, 0.12f, 16, Fixed(0.95f, 0.72f, 0.15f));
    // Thicker than the outer disc by 0.005 on each face, which makes the middle stand out.
    b.Cylinder({0, 0.12f, -0.02f}, {0, 0.12f, 0.02f}, 0.08f, 16, Fixed(1.0f, 0.84f, 0.3f));
}

void HintGlow(MeshBuilder& b) {
    b.Ring({0, 0.006f, 0}, 0.48f, 0.6f, 32, 0.0f, {{1, 1, 1, 1}, true, true, 0});
}

void MapMarker(MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, {0, 0.06f, 0}, 0.5f, 20, Fixed(0.98f, 0.98f, 0.96f));
    // Higher than the white disc by 0.02 and narrower by 0.08, so a white border stays visible
    // round the painted face.
    b.Cylinder({0, 0, 0}, {0, 0.08f, 0}, 0.42f, 20, Painted());
}

void TrafficCone(MeshBuilder& b) {
    b.Box({-0.08f, 0, -0.08f}, {0.08f, 0.015f, 0.08f}, Fixed(0.95f, 0.45f, 0.1f));
    // Each section starts at the height and radius where the previous one ends: 0.015 + 0.09 =
    // 0.105, then 0.155, then a top at 0.25. Changing one means moving those above it.
    b.Cone({0, 0.015f, 0}, 0.09f, 0.06f, 0.04f, 10, Fixed(0.95f, 0.45f, 0.1f));
    b.Cone({0, 0.105f, 0}, 0.05f, 0.04f, 0.03f, 10, kWhite);
    b.Cone({0, 0.155f, 0}, 0.095f, 0.03f, 0.008f, 10, Fixed(0.95f, 0.45f, 0.1f));
}
}  // namespace

// [SECTION] Catalogue ---------------------------------------------------------------------------

namespace {
// One catalogue row: the data handed out by MeshCatalogue, and the function that builds the shape.
// Builders taking extra arguments are wrapped in lambdas to fit the single-parameter signature.
struct Entry {
    MeshInfo info;
    std::function<void(MeshBuilder&)> build;
};

// The table is created on the first call and kept for the rest of the program; C++ makes that
// first call thread-safe. Lookups take the first matching name, so names must be unique.
const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = [] {
        using namespace mesh;
        std::vector<Entry> e{
            {{kBox, "unit cube", 0.5f, 0.5f},
             [](MeshBuilder& b) {
                 b.Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Painted());
             }},
            {{kCylinder, "cylinder, radius 0.5, height 1", 0.5f, 0.5f},
             [](MeshBuilder& b) {
                 b.Cylinder({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, 16, Painted());
             }},
            {{kSphere, "sphere, radius 0.5", 0.5f, 0.5f},
             [](MeshBuilder& b) {
                 b.Sphere({0, 0, 0}, 0.5f, 12, 8, Painted());
             }},
            {{kQuad, "1 x 1 quad facing up", 0, 0},
             [](MeshBuilder& b) {
                 b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f},
                        {0, 1, 0}, Painted());
             }},
            {{kCone, "traffic cone", 0.09f, 0.09f}, TrafficCone},
            {{kGround, "ground plane", 0, 0}, Ground},
            {{kRoad, "road tile with a dashed centre line", 0, 0}, Road},
            {{kRoadPlain, "road tile without markings", 0, 0}, [](MeshBuilder& b) { Asphalt(b); }},
            {{kRoadEdge, "road tile with edge lines", 0, 0}, RoadEdge},
            {{kRoadCrossing, "road tile with a zebra crossing", 0, 0}, RoadCrossing},
            {{kStopLine, "stop line", 0, 0}, StopLine},
            {{kKerb, "kerb stone", 0, 0}, Kerb},
            {{kSidewalk, "sidewalk tile", 0, 0}, Sidewalk},
            {{kBuilding, "city block, four floors", 0, 0}, [](MeshBuilder& b) { Building(b, 4); }},
            {{kBuildingTall, "tower, eight floors", 0, 0}, [](MeshBuilder& b) { Building(b, 8); }},
            {{kTree, "tree", 0.2f, 0.2f}, Tree},
            {{kStreetLamp, "street lamp", 0, 0}, StreetLamp},
            {{kCar, "sedan", 0.27f, 0.5f}, Car},
            {{kTaxi, "taxi", 0.27f, 0.5f}, Taxi},
            {{kAmbulance, "ambulance", 0.28f, 0.55f}, Ambulance},
            {{kFireTruck, "fire truck", 0.3f, 0.77f}, FireTruck},
            {{kBulldozer, "bulldozer", 0.38f, 0.6f}, Bulldozer},
            {{kTruck, "truck", 0.3f, 0.77f}, Truck},
            {{kCarBody, "car body", 0.27f, 0.5f}, CarBody},
            {{kCabin, "car cabin", 0, 0}, [](MeshBuilder& b) { Cabin(b, 0.0f); }},
            {{kWheel, "wheel", 0, 0},
             [](MeshBuilder& b) {
                 // Stays centred on the origin: with a zero footprint it is exempt from the
                 // settling in GenerateMesh, so it can turn about its own axle.
                 Wheel(b, {0, 0, 0}, 0.08f, 0.06f, true);
             }},
            {{kWing, "wing of the flying car", 0, 0}, Wing},
            {{kArrowStraight, "roof arrow: straight", 0, 0}, ArrowStraight},
            {{kArrowLeft, "roof arrow: left", 0, 0}, [](MeshBuilder& b) { ArrowTurn(b, -1); }},
            {{kArrowRight, "roof arrow: right", 0, 0}, [](MeshBuilder& b) { ArrowTurn(b, 1); }},
            {{kArrowUTurnLeft, "roof arrow: U-turn left", 0, 0},
             [](MeshBuilder& b) { ArrowUTurn(b, -1); }},
            {{kArrowUTurnRight, "roof arrow: U-turn right", 0, 0},
             [](MeshBuilder& b) { ArrowUTurn(b, 1); }},
            {{kPedestrian, "pedestrian", 0.09f, 0.07f}, [](MeshBuilder& b) { Person(b, false); }},
            {{kTrafficLight, "traffic light", 0.06f, 0.06f}, TrafficLight},
            {{kLamp, "lamp", 0, 0}, Lamp},
            {{kHurdle, "hurdle", 0.42f, 0.08f}, Hurdle},
            {{kPatient, "patient on a stretcher", 0.16f, 0.3f}, Patient},
            {{kBurningSite, "burning site", 0, 0}, BurningSite},
            {{kCoin, "coin", 0.1f, 0.05f}, Coin},
            {{kHintGlow, "hint glow ring", 0, 0}, HintGlow},
            {{kMapMarker, "level map marker", 0, 0}, MapMarker},
        };
        return e;
    }();
    return entries;
}
}  // namespace

// Copies the descriptions out of the table once, in table order, so callers never see the
// builders.
const std::vector<MeshInfo>& MeshCatalogue() {
    static const std::vector<MeshInfo> infos = [] {
        std::vector<MeshInfo> v;
        for (const Entry& e : Entries()) v.push_back(e.info);
        return v;
    }();
    return infos;
}

// Returns null for an unknown name. Otherwise the pointer leads into the static list, which does
// not change once built, so it can be kept.
const MeshInfo* FindMeshInfo(std::string_view name) {
    for (const MeshInfo& m : MeshCatalogue())
        if (name == m.name) return &m;
    return nullptr;
}

bool GenerateMesh(std::string_view name, MeshData& out) {
    // Clears any earlier contents, so that Push seeds fresh bounds. It happens before the lookup,
    // so an unknown name returns false with an empty mesh.
    out = {};
    for (const Entry& e : Entries()) {
        if (name != e.info.name) continue;
        MeshBuilder b(out);
        e.build(b);
        // Faceted wheels leave a standing mesh a few millimetres up or down; settle things with
        // a shadow onto the ground so they neither float nor sink into the road.
        if (e.info.footprintX > 0 && std::fabs(out.boundsMin.y) < 0.02f && out.boundsMin.y != 0) {
            // For the car, the lowest tyre corner is 0.08 * 0.866 = 0.069 below an axle at 0.08,
            // so the mesh hovers at about 0.011 and is lowered by that much. The 0.02 limit leaves
            // shapes centred on the origin alone, such as the unit cube with its bottom at -0.5.
            float dy = out.boundsMin.y;
            for (MeshVertex& v : out.vertices) v.py -= dy;
            // The vertices were moved without going through Push, so the vertical bounds are
            // corrected by hand. The minimum is set to exactly 0 to avoid a rounding remainder.
            out.boundsMin.y = 0;
            out.boundsMax.y -= dy;
        }
        return true;
    }
    return false;
}

// Distant versions ------------------------------------------------------------------------------

namespace {
// A vehicle seen from afar: painted lower body, glass band and painted roof, dark wheel strips.
void FarVehicle(MeshBuilder& b, const MeshData& full, float roofFraction, const Paint& upper) {
    // Proportions come from the finished full mesh, so the distant shape follows changes to the
    // detailed one.
    Vec3 mn = full.boundsMin, mx = full.boundsMax;
    float h = mx.y - mn.y, y1 = mn.y + h * 0.55f, y2 = mn.y + h * roofFraction;
    // The narrower side, reduced by 5 percent, because the bounds include the protruding hubs: a
    // car reaching 0.233 gets a body of about 0.221.
    float hw = std::min(std::fabs(mn.x), std::fabs(mx.x)) * 0.95f;
    b.Box({-hw, mn.y + h * 0.12f, mn.z}, {hw, y1, mx.z}, Painted());
    // One tapered block stands for windows and roof together, in the single paint `upper`.
    b.Frustum(-hw * 0.92f, hw * 0.92f, mn.z * 0.6f, mx.z * 0.45f, y1, -hw * 0.8f, hw * 0.8f,
              mn.z * 0.45f, mx.z * 0.2f, y2, upper, false);
    // The strips start at the bottom of the bounds and straddle the body's side by 0.01 each way,
    // so they show as dark wheels.
    for (float sx : {-1.0f, 1.0f})
        b.Box({sx * hw - 0.01f, mn.y, mn.z * 0.8f}, {sx * hw + 0.01f, mn.y + h * 0.3f, mx.z * 0.8f},
              kTyre);
}
}  // namespace

// Builds a simplified version of the shapes named below. It returns false, with `out` empty, both
// for unknown names and for meshes that have no distant version, such as buildings.
bool GenerateFarMesh(std::string_view name, MeshData& out) {
    using namespace mesh;
    out = {};
    MeshData full;
    // Rejects unknown names and supplies the bounds FarVehicle works from. The branches with their
    // own boxes do not use those bounds.
    if (!GenerateMesh(name, full)) return false;
    MeshBuilder b(out);
    std::string_view n = name;
    if (n == kCar || n == kTaxi || n == kAmbulance || n == kFireTruck) {
        FarVehicle(b, full, 0.95f, kGlass);
        // The features that identify each vehicle are added at fixed coordinates. They do not
        // follow the bounds, so they need adjusting when the detailed model changes.
        if (n == kTaxi)
            b.Box({-0.06f, 0.33f, -0.2f}, {0.06f, 0.37f, -0.16f}, Glow(1.0f, 0.92f, 0.45f));
        if (n == kAmbulance)
            b.Box({-0.14f, 0.42f, 0.12f}, {0.14f, 0.465f, 0.18f}, Glow(0.2f, 0.45f, 1.0f));
        if (n == kFireTruck) b.Box({-0.11f, 0.33f, -0.75f}, {0.11f, 0.36f, 0.4f}, kHub);
    } else if (n == kTruck) {
        // Cab, cargo box and stripe repeat the numbers in Truck. No settling step follows here, so
        // the wheel strips start at y = 0 themselves.
        b.Box({-0.23f, 0.08f, 0.38f}, {0.23f, 0.4f, 0.7f}, Painted());
        b.Box({-0.25f, 0.12f, -0.72f}, {0.25f, 0.5f, 0.34f}, Fixed(0.9f, 0.9f, 0.88f));
        b.Box({-0.252f, 0.14f, -0.7f}, {0.252f, 0.2f, 0.32f}, Painted());
        for (float sx : {-1.0f, 1.0f})
            b.Box({sx * 0.21f - 0.03f, 0, -0.6f}, {sx * 0.21f + 0.03f, 0.15f, 0.62f}, kTyre);
    } else if (n == kBulldozer) {
        for (float sx : {-1.0f, 1.0f})
            b.Box({sx * 0.26f - 0.07f, 0, -0.42f}, {sx * 0.26f + 0.07f, 0.12f, 0.42f}, kTyre);
        b.Box({-0.2f, 0.1f, -0.4f}, {0.2f, 0.28f, 0.25f}, Painted());
        b.Box({-0.21f, 0.28f, -0.37f}, {0.21f, 0.53f, 0.0f}, kGlass);
        b.Box({-0.36f, 0.0f, 0.48f}, {0.36f, 0.26f, 0.58f}, Painted(0.85f));
    } else if (n == kCarBody) {
        // One tapered block from 0.05 to 0.2 replaces the two stacked halves of CarBody, keeping
        // its overall height.
        b.Frustum(-0.215f, 0.215f, -0.44f, 0.44f, 0.05f, -0.215f, 0.215f, -0.42f, 0.4f, 0.2f,
                  Painted(), false);
    } else if (n == kWheel) {
        // Centred on the origin like the full wheel, with the same radius and width, so both can
        // use the same placement.
        b.Box({-0.03f, -0.08f, -0.08f}, {0.03f, 0.08f, 0.08f}, kTyre);
    } else if (n == kWing) {
        // Zero thickness makes Slab add just the upper face, four triangles in all.
        b.Slab({{-0.02f, 0.0f}, {0.06f, 0.0f}, {0.05f, -0.4f}, {-0.01f, -0.4f}}, 0.0f, 0.0f,
               Painted());
    } else if (n == kPedestrian) {
        const Paint trousers = Fixed(0.2f, 0.25f, 0.45f);
        // A single block for both legs, with no swing, so the distant figure does not move its
        // limbs.
        Paint legs = trousers;
        b.Box({-0.04f, 0.0f, -0.02f}, {0.04f, 0.17f, 0.02f}, legs);
        b.Box({-0.065f, 0.16f, -0.035f}, {0.065f, 0.3f, 0.035f}, Painted());
        b.Box({-0.045f, 0.3f, -0.045f}, {0.045f, 0.4f, 0.045f}, kSkin);
    } else {
        out = {};
        return false;
    }
    return true;
}

}  // namespace offramp::render
