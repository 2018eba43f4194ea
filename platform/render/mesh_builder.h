// Vertex data of the generated meshes, built on the CPU before any GL exists (so tests and
// tools can inspect them) and uploaded once by the renderer. The recipes are the app's,
// registered in the art catalogue (art.h).
//
// Conventions shared by every mesh, so scene builders can place objects without reading
// the recipes: one world unit is one board cell; +z is the object's forward, +x its right,
// +y up; standing things have their origin at the footprint's centre on y = 0.
//
// Shapes are faceted on purpose: each face has its own vertices and normal, the low-poly look
// of the game. A vertex carries its colour, whether the material paints it, whether it glows
// (unlit) and a swing weight that the vertex shader uses to swing a walking person's limbs.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace offramp::render {

struct MeshVertex {
    float px, py, pz;
    float nx, ny, nz;
    uint8_t r, g, b, a;
    uint8_t paint;  // 255: colour is multiplied by the material colour
    uint8_t glow;   // 255: unlit
    uint8_t swing;  // 128 = none; 0 / 255 swing one way or the other when walking
    uint8_t pad;
};
static_assert(sizeof(MeshVertex) == 32, "the vertex layout is shared with the shaders");

struct MeshData {
    std::vector<MeshVertex> vertices;  // triangles, three vertices each
    Vec3 boundsMin{0, 0, 0}, boundsMax{0, 0, 0};
};

// A colour of a part and how the material and the light treat it.
struct Paint {
    Color color{1, 1, 1, 1};
    bool painted = false;  // takes the material colour
    bool glow = false;     // unlit
    int swing = 0;         // -1, 0, +1: which way the part swings when walking
};

// Appends faceted shapes to a mesh. Faces are wound so that culling keeps the outside.
class MeshBuilder {
   public:
    explicit MeshBuilder(MeshData& out) : out_(out) {}

    // A triangle; its normal is taken from the winding (outward = cross(b - a, c - a)).
    void Triangle(Vec3 a, Vec3 b, Vec3 c, const Paint& p);
    // A triangle wound so its normal faces `outward`.
    void TriangleFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 outward, const Paint& p);
    // Copies another mesh's triangles, moved by `offset`.
    void Append(const MeshData& m, Vec3 offset);
    // A quad a-b-c-d in order around its edge; flipped if needed so its normal faces `outward`.
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, const Paint& p);
    // Axis-aligned box.
    void Box(Vec3 min, Vec3 max, const Paint& p);
    // A box whose top face is a different rectangle (cabins, roofs, cones of light):
    // bottom x0..x1, z0..z1 at y0; top tx0..tx1, tz0..tz1 at y1.
    void Frustum(float x0, float x1, float z0, float z1, float y0, float tx0, float tx1, float tz0,
                 float tz1, float y1, const Paint& p, bool bottomFace = true);
    // Cylinder between two points, `segments` sides; each end capped unless told otherwise.
    void Cylinder(Vec3 from, Vec3 to, float radius, int segments, const Paint& p,
                  bool capFrom = true, bool capTo = true);
    // Cone or truncated cone from a base of `r0` to a top of `r1` (y axis).
    void Cone(Vec3 base, float height, float r0, float r1, int segments, const Paint& p);
    // Low-poly sphere.
    void Sphere(Vec3 centre, float radius, int slices, int stacks, const Paint& p);
    // A flat polygon (convex or star-shaped about its first point's centroid) at height y,
    // extruded to y + thickness, points in x-z.
    void Slab(const std::vector<Vec2>& outline, float y, float thickness, const Paint& p);
    // A ring in the x-z plane at height y.
    void Ring(Vec3 centre, float innerRadius, float outerRadius, int segments, float thickness,
              const Paint& p);

   private:
    void Vertex(Vec3 pos, Vec3 n, const Paint& p);
    // Adds a finished vertex and grows the bounds around it.
    void Push(const MeshVertex& v);
    MeshData& out_;
};

}  // namespace offramp::render
