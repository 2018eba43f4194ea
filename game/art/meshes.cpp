// The game's meshes, shape by shape, registered by name in the renderer's art catalogue
// (their names and conventions: game/art/names.h).
//
// [SECTION] Palette
// [SECTION] Ground, roads and city
// [SECTION] Vehicles
// [SECTION] Roof arrows
// [SECTION] Hazards and level pieces
// [SECTION] Distant versions
// [SECTION] Registration
#include <cmath>
#include <functional>
#include <string_view>

#include "game/art/art.h"
#include "game/art/names.h"
#include "platform/render/art.h"
#include "platform/render/mesh_builder.h"

namespace offramp::game::art {

using namespace offramp::render;

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

// [SECTION] Palette

namespace {
// Both flags stay off: for parts such as tyres and glass, whose colour belongs to the design.
Paint Fixed(float r, float g, float b) {
    return {{r, g, b, 1}, false, false, 0};
}
// Sets the first flag and carries a grey instead of a hue, so parts of one mesh differ in
// brightness alone: a roof ledge at 0.8 stays darker than walls at 1.0.
Paint Painted(float shade = 1.0f) {
    return {{shade, shade, shade, 1}, true, false, 0};
}
Paint Glow(float r, float g, float b) {
    return {{r, g, b, 1}, false, true, 0};
}

// These are filled in by function calls, which may run as late as program start-up, so no mesh may
// be built from another file's static initialiser: it could read them before they hold their
// colours.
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

// [SECTION] Ground, roads and city

namespace {
// Covers one cell, -0.5 to 0.5 on both axes at y = 0, so tiles placed one unit apart meet without
// a gap.
void Ground(MeshBuilder& b) {
    b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0},
           Painted());
}

// The shared base of the road tiles, also registered alone as the tile without markings. Mark
// relies on it lying at y = 0.
void Asphalt(MeshBuilder& b) {
    b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0},
           kAsphalt);
}

// Lifts the marking 0.004 above the asphalt; in the same plane the two surfaces would flicker
// through each other.
void Mark(MeshBuilder& b, float x0, float x1, float z0, float z1, const Paint& p = kMarking) {
    b.Quad({x0, 0.004f, z0}, {x1, 0.004f, z0}, {x1, 0.004f, z1}, {x0, 0.004f, z1}, {0, 1, 0}, p);
}

void Road(MeshBuilder& b) {
    Asphalt(b);
    // Two dashes per cell line up into a continuous dashed line across tiles.
    Mark(b, -0.018f, 0.018f, -0.4f, -0.15f);
    // Both dashes are 0.25 long, and so are the gap between them (-0.15 to 0.1) and the gap over
    // the tile's border (0.35 to 0.6, where the next tile's first dash begins), so the rhythm
    // holds across the seam.
    Mark(b, -0.018f, 0.018f, 0.1f, 0.35f);
}

void RoadEdge(MeshBuilder& b) {
    Asphalt(b);
    // The lines run the full length of the cell, so they join up over a row of tiles.
    Mark(b, -0.46f, -0.43f, -0.5f, 0.5f);
    Mark(b, 0.43f, 0.46f, -0.5f, 0.5f);
}

void RoadCrossing(MeshBuilder& b) {
    Asphalt(b);
    for (int i = 0; i < 5; ++i) {
        // Stripe centres run from -0.4 to 0.4. Stripes are 0.11 wide with gaps of 0.09, and the
        // outer ones end at 0.455, which leaves the same 0.09 to the first stripe of a
        // neighbouring tile.
        float x = -0.4f + 0.2f * float(i);
        Mark(b, x - 0.055f, x + 0.055f, -0.3f, 0.3f);
    }
}

void StopLine(MeshBuilder& b) {
    // Brings no asphalt of its own: it is laid over a road tile, at the same 0.004 as that tile's
    // other markings.
    Mark(b, -0.5f, 0.5f, -0.04f, 0.04f);
}

void Kerb(MeshBuilder& b) {
    b.Box({-0.04f, 0, -0.5f}, {0.04f, 0.05f, 0.5f}, kKerbStone);
}

void Sidewalk(MeshBuilder& b) {
    // The paving stops where the kerbs begin, at 0.46, so their tops don't overlap; the kerbs
    // stand 0.005 higher and show as an edge.
    b.Box({-0.46f, 0, -0.5f}, {0.46f, 0.03f, 0.5f}, kPaving);
    b.Box({-0.5f, 0, -0.5f}, {-0.46f, 0.035f, 0.5f}, kKerbStone);
    b.Box({0.46f, 0, -0.5f}, {0.5f, 0.035f, 0.5f}, kKerbStone);
}

// Four-sided, unlike the lots further down, so it can be seen from any side. The height leaves
// 0.11 of wall above the top windows whatever the floor count: four floors give 1.35, and the top
// row ends at 1.24.
void Building(MeshBuilder& b, int floors) {
    float h = 0.3f * float(floors) + 0.15f;
    b.Box({-0.45f, 0, -0.45f}, {0.45f, h, 0.45f}, Painted());
    b.Box({-0.48f, h, -0.48f}, {0.48f, h + 0.05f, 0.48f}, Painted(0.8f));  // roof ledge
    b.Box({-0.15f, h + 0.05f, -0.1f}, {0.12f, h + 0.15f, 0.15f}, kMetal);  // roof plant
    b.Box({0.2f, h + 0.05f, 0.2f}, {0.3f, h + 0.25f, 0.3f}, kDarkMetal);   // chimney
    // A hundredth wider than the walls on each side, so its faces don't share their plane. It ends
    // at 0.1, below the first windows at 0.18.
    b.Box({-0.46f, 0, -0.46f}, {0.46f, 0.1f, 0.46f}, Painted(0.7f));       // plinth
    const Paint win = Fixed(0.55f, 0.72f, 0.85f);
    for (int f = 0; f < floors; ++f) {
        float y0 = 0.18f + 0.3f * float(f), y1 = y0 + 0.16f;
        for (int i = 0; i < 3; ++i) {
            float a = -0.32f + 0.27f * float(i), c = a + 0.13f;
            // One window for each of the four walls, standing 0.015 out of it. A floor therefore
            // costs twelve boxes, which counts when adding floors or columns.
            b.Box({a, y0, 0.45f}, {c, y1, 0.465f}, win);
            b.Box({a, y0, -0.465f}, {c, y1, -0.45f}, win);
            b.Box({0.45f, y0, a}, {0.465f, y1, c}, win);
            b.Box({-0.465f, y0, a}, {-0.45f, y1, c}, win);
        }
    }
}

void Tree(MeshBuilder& b) {
    // The trunk ends at 0.3, inside the lower crown, which starts at 0.22, so no gap shows between
    // them.
    b.Cylinder({0, 0, 0}, {0, 0.3f, 0}, 0.04f, 6, Fixed(0.45f, 0.30f, 0.18f));
    Paint leaf{{0.36f, 0.66f, 0.30f, 1}, false, false, 0};
    b.Sphere({0, 0.42f, 0}, 0.2f, 7, 5, leaf);
    b.Sphere({0.06f, 0.58f, 0.03f}, 0.13f, 6, 4, Fixed(0.42f, 0.74f, 0.34f));
}

void StreetLamp(MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, {0, 0.8f, 0}, 0.015f, 6, kDarkMetal);
    // The arm reaches toward +z with the glowing head hung under its end, so the object's turn
    // decides which side is lit.
    b.Box({-0.01f, 0.78f, 0}, {0.01f, 0.8f, 0.18f}, kDarkMetal);
    b.Box({-0.04f, 0.75f, 0.14f}, {0.04f, 0.78f, 0.22f}, Glow(1.0f, 0.93f, 0.7f));
}

// The city's lots. The board camera looks up +z with no turn, so of a box only the top, the
// front (-z) and the sides can ever show: those are all a lot is made of, which keeps a town of
// a few hundred lots to a few vertices each. Their tiles stop 0.02 short of the cell's back
// edge, so a lot never laps over the cell behind it.
const Paint kLawn = Painted(1.0f);
const Paint kHedge = Fixed(0.24f, 0.52f, 0.26f);
const Paint kSoil = Fixed(0.46f, 0.33f, 0.22f);
const Paint kWood = Fixed(0.62f, 0.42f, 0.24f);
const Paint kRoofTiles = Fixed(0.78f, 0.36f, 0.28f);
const Paint kRoofFlat = Fixed(0.56f, 0.57f, 0.6f);
const Paint kWindow = Fixed(0.50f, 0.70f, 0.86f);
const Paint kDoor = Fixed(0.42f, 0.28f, 0.2f);

// The visible faces of the box min..max.
void Block(MeshBuilder& b, Vec3 lo, Vec3 hi, const Paint& p) {
    // Top, front and two sides: four quads where a closed box has six. The back and underside are
    // open, so a lot that is turned round, or seen by a camera that turns, shows holes. The
    // normals are fixed, so lo must be the smaller corner on each axis.
    b.Quad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z},
           {0, 1, 0}, p);
    b.Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
           {0, 0, -1}, p);
    b.Quad({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z},
           {-1, 0, 0}, p);
    b.Quad({hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z},
           {1, 0, 0}, p);
}

// The lot's own ground, lawn or paving, just above the grass and the road's plane.
void LotTile(MeshBuilder& b, const Paint& p) {
    // The height of 0.002 also leaves room for details drawn on the tile, such as the plaza's
    // joints at 0.004.
    b.Quad({-0.5f, 0.002f, -0.5f}, {0.5f, 0.002f, -0.5f}, {0.5f, 0.002f, 0.48f},
           {-0.5f, 0.002f, 0.48f}, {0, 1, 0}, p);
}

// A pane on a front wall at z (facing -z).
void Pane(MeshBuilder& b, float x0, float x1, float y0, float y1, float z, const Paint& p) {
    // The caller keeps z about 0.003 in front of its wall, such as -0.223 for a wall at -0.22; at
    // the wall's own depth the pane would flicker.
    b.Quad({x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}, {0, 0, -1}, p);
}

// Made of Blocks, so it has no back faces. The backrest is on the +z side, which leaves the seat
// open to the camera.
void Bench(MeshBuilder& b, float x, float z) {
    Block(b, {x - 0.14f, 0.05f, z - 0.04f}, {x + 0.14f, 0.07f, z + 0.04f}, kWood);
    Block(b, {x - 0.14f, 0.07f, z + 0.03f}, {x + 0.14f, 0.11f, z + 0.05f}, kWood);
    Block(b, {x - 0.12f, 0, z - 0.03f}, {x - 0.1f, 0.05f, z + 0.03f}, kDarkMetal);
    Block(b, {x + 0.1f, 0, z - 0.03f}, {x + 0.12f, 0.05f, z + 0.03f}, kDarkMetal);
}

void LotGarden(MeshBuilder& b) {
    LotTile(b, Painted(0.86f));
    // The hedge stands at the front edge and is kept low, 0.1, so that the bed behind it can be
    // seen over it.
    Block(b, {-0.44f, 0, -0.46f}, {0.44f, 0.1f, -0.38f}, kHedge);
    Block(b, {-0.3f, 0, -0.28f}, {0.3f, 0.04f, 0.04f}, kSoil);
    const Paint flowers[] = {Fixed(0.95f, 0.35f, 0.45f), Fixed(0.99f, 0.83f, 0.25f),
                             Fixed(0.96f, 0.96f, 0.94f), Fixed(0.72f, 0.45f, 0.9f)};
    // The count must match the flowers array, which the loop indexes directly.
    for (int i = 0; i < 4; ++i) {
        // Centres run from -0.22 to 0.23, so the 0.08 wide clumps stay within the bed's 0.3 on
        // both sides. They start at 0.04, the top of the soil.
        const float x = -0.22f + 0.15f * float(i);
        Block(b, {x - 0.04f, 0.04f, -0.18f}, {x + 0.04f, 0.08f, -0.08f}, flowers[i]);
    }
    b.Sphere({0.36f, 0.07f, -0.22f}, 0.07f, 6, 3, Fixed(0.3f, 0.6f, 0.3f));
}

void LotPlaza(MeshBuilder& b) {
    LotTile(b, Painted(0.8f));
    // Paving joints.
    for (int i = -1; i <= 1; ++i)
        b.Quad({float(i) * 0.25f - 0.006f, 0.004f, -0.5f},
               {float(i) * 0.25f + 0.006f, 0.004f, -0.5f},
               {float(i) * 0.25f + 0.006f, 0.004f, 0.48f},
               {float(i) * 0.25f - 0.006f, 0.004f, 0.48f}, {0, 1, 0}, Fixed(0.6f, 0.58f, 0.55f));
    Bench(b, -0.18f, -0.3f);
    // A low planter; the shrub's sphere shares its centre and dips below its top at 0.08, so the
    // two look joined.
    Block(b, {0.14f, 0, -0.16f}, {0.34f, 0.08f, 0.04f}, Fixed(0.7f, 0.66f, 0.6f));
    b.Sphere({0.24f, 0.1f, -0.06f}, 0.07f, 6, 3, Fixed(0.36f, 0.66f, 0.32f));
}

void LotPark(MeshBuilder& b) {
    LotTile(b, Painted(0.9f));
    for (auto [x, z] : {std::pair{-0.2f, 0.12f}, std::pair{0.22f, -0.12f}}) {
        // Both end caps are left out: one end stands on the ground and the other, at 0.28, is
        // inside the crown, which begins at 0.23.
        b.Cylinder({x, 0, z}, {x, 0.28f, z}, 0.035f, 5, Fixed(0.45f, 0.30f, 0.18f), false, false);
        b.Sphere({x, 0.42f, z}, 0.19f, 6, 4, Fixed(0.34f, 0.64f, 0.3f));
        b.Sphere({x + 0.05f, 0.56f, z - 0.03f}, 0.12f, 5, 3, Fixed(0.42f, 0.74f, 0.34f));
    }
    Bench(b, 0.0f, -0.36f);
}

void LotHouse(MeshBuilder& b) {
    LotTile(b, kPaving);
    // The walls stop at 0.4, the height at which the roof's eaves begin, and the ridge at z = 0.03
    // lies halfway between the front and back walls.
    Block(b, {-0.34f, 0, -0.22f}, {0.34f, 0.4f, 0.28f}, Painted());
    // A pitched roof, its ridge along x, its eaves a little out.
    const float y0 = 0.4f, y1 = 0.64f, zf = -0.27f, zb = 0.32f, zr = 0.03f, x0 = -0.37f, x1 = 0.37f;
    // The normal is worked out by hand: the slope rises 0.24 over a run of 0.3, so its
    // perpendicular is close to 0.8 up and 0.6 forward. Changing the roof's heights or depth means
    // changing it too, or the light falls wrongly.
    b.Quad({x0, y0, zf}, {x1, y0, zf}, {x1, y1, zr}, {x0, y1, zr}, {0, 0.8f, -0.6f}, kRoofTiles);
    b.Quad({x0, y1, zr}, {x1, y1, zr}, {x1, y0, zb}, {x0, y0, zb}, {0, 0.8f, 0.6f}, kRoofTiles);
    // Closes the open end under the roof. Both gables list their corners in the same order; the
    // facing vector tells the left one from the right.
    b.TriangleFacing({x0, y0, zf}, {x0, y0, zb}, {x0, y1, zr}, {-1, 0, 0}, Painted(0.85f));
    b.TriangleFacing({x1, y0, zf}, {x1, y0, zb}, {x1, y1, zr}, {1, 0, 0}, Painted(0.85f));
    Pane(b, -0.06f, 0.06f, 0, 0.2f, -0.223f, kDoor);
    Pane(b, -0.26f, -0.14f, 0.16f, 0.3f, -0.223f, kWindow);
    Pane(b, 0.14f, 0.26f, 0.16f, 0.3f, -0.223f, kWindow);
    b.Sphere({-0.4f, 0.06f, -0.36f}, 0.07f, 6, 3, Fixed(0.3f, 0.6f, 0.3f));
}

void LotShop(MeshBuilder& b) {
    LotTile(b, kPaving);
    Block(b, {-0.4f, 0, -0.3f}, {0.4f, 0.5f, 0.38f}, Painted());
    Block(b, {-0.42f, 0.5f, -0.32f}, {0.42f, 0.54f, 0.4f}, Painted(0.8f));
    // The glass ends at 0.26, under the awning's lower edge at 0.3, so the stripes don't cut into
    // it.
    Pane(b, -0.3f, 0.3f, 0.04f, 0.26f, -0.303f, kWindow);
    // The striped awning over the window, leaning out.
    for (int i = 0; i < 6; ++i) {
        // Six stripes of 0.12 fill -0.36 to 0.36 exactly; another count needs another width.
        const float x0 = -0.36f + 0.12f * float(i), x1 = x0 + 0.12f;
        const Paint& p = i % 2 == 0 ? kWhite : kRed;
        // From 0.38 at the wall down to 0.3 at z = -0.4, still within the lot's own cell, which
        // ends at -0.5. As with the house roof, the normal is written out to suit this slope.
        b.Quad({x0, 0.3f, -0.4f}, {x1, 0.3f, -0.4f}, {x1, 0.38f, -0.3f}, {x0, 0.38f, -0.3f},
               {0, 0.8f, -0.6f}, p);
    }
    // The sign board fits between the awning's top at 0.38 and the wall's top at 0.5.
    Pane(b, -0.2f, 0.2f, 0.41f, 0.48f, -0.303f, kMarking);
}

// A block of `floors` floors, windows on its front, a flat roof with its plant.
void Tall(MeshBuilder& b, int floors) {
    LotTile(b, kPaving);
    // Leaves 0.02 of wall above the top windows for any number of floors: with four the wall ends
    // at 1.22 and the windows at 1.2. The constants here and in the window loop have to change
    // together.
    const float h = 0.28f * float(floors) + 0.1f;
    Block(b, {-0.42f, 0, -0.42f}, {0.42f, h, 0.42f}, Painted());
    Block(b, {-0.44f, h, -0.44f}, {0.44f, h + 0.04f, 0.44f}, Painted(0.78f));
    Block(b, {-0.2f, h + 0.04f, -0.05f}, {0.1f, h + 0.12f, 0.2f}, kRoofFlat);
    // The door ends at 0.18, under the first row of windows at 0.22, so the middle column needs no
    // exception for it.
    Pane(b, -0.08f, 0.08f, 0, 0.18f, -0.423f, kDoor);
    for (int f = 0; f < floors; ++f) {
        const float y0 = 0.22f + 0.28f * float(f), y1 = y0 + 0.14f;
        for (int i = 0; i < 3; ++i) {
            // Columns start at -0.32, -0.08 and 0.16 and are 0.16 wide, which makes the front
            // symmetrical.
            const float x0 = -0.32f + 0.24f * float(i);
            Pane(b, x0, x0 + 0.16f, y0, y1, -0.423f, kWindow);
        }
    }
}
}  // namespace

// [SECTION] Vehicles

namespace {
// A tyre with its hub. Built into a vehicle, only the outer side is made (the inner one is never
// in view, and wheels are a large share of a board's triangles); the stand-alone wheel mesh,
// which may be placed on either side, gets both.
void Wheel(MeshBuilder& b, Vec3 c, float radius = 0.08f, float width = 0.06f,
           bool bothSides = false) {
    // The axle runs along x, so the two ends of the cylinder are the wheel's faces.
    Vec3 half{width * 0.5f, 0, 0};
    // The sign of c.x says which side of the vehicle the wheel is on, and so which face is the
    // outer one. Zero counts as the right side, which makes no difference to the stand-alone
    // wheel, as it asks for both.
    float side = c.x >= 0 ? 1.0f : -1.0f;
    // The two flags are the caps at the -x and the +x end. A wheel at x = 0.2 gets the +x cap
    // alone.
    b.Cylinder(c - half, c + half, radius, 6, kTyre, bothSides || side < 0, bothSides || side > 0);
    float h = radius * 0.5f;
    for (float s : {-1.0f, 1.0f}) {
        if (!bothSides && s != side) continue;
        // The hub sits 0.003 outside the tyre's face so that the two don't flicker: for a wheel at
        // 0.2 that is 0.2 + 0.03 + 0.003 = 0.233.
        float x = c.x + s * (width * 0.5f + 0.003f);
        b.Quad({x, c.y - h, c.z - h}, {x, c.y - h, c.z + h}, {x, c.y + h, c.z + h},
               {x, c.y + h, c.z - h}, {s, 0, 0}, kHub);
    }
}

// Places two axles, mirrored over x = 0. The centres are one radius up, so the tyres rest on y = 0
// whatever their size.
void Wheels(MeshBuilder& b, float x, float zf, float zr, float radius = 0.08f) {
    for (float sx : {-1.0f, 1.0f})
        for (float z : {zf, zr}) Wheel(b, {sx * x, radius, z}, radius);
}

// The lights of a vehicle's nose and tail, at the given half width and ends.
void Lights(MeshBuilder& b, float hw, float zf, float zr, float y) {
    // Vehicles face +z: white lamps go to zf and red ones to zr. Each lamp sinks 0.005 into the
    // body and stands 0.006 out, so zf and zr must be the body's real ends or the lamps float or
    // vanish.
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
    // Starts from the very outline the lower part ends with at 0.13, so the sides stay closed;
    // change the two together. It ends at 0.2, where Cabin takes over.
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
    // The heights below are written for a cabin on a car body, and d shifts them all. With y0 =
    // 0.2 it is 0; the separate cabin mesh passes 0, so d is -0.2 and the cabin spans 0 to 0.135.
    float d = y0 - 0.2f;
    b.Frustum(-0.195f, 0.195f, -0.28f, 0.18f, 0.2f + d, -0.165f, 0.165f, -0.2f, 0.07f, 0.315f + d,
              kGlass, false);
    // The roof continues from the glass's top outline, so these two calls share five numbers that
    // must stay equal.
    b.Frustum(-0.165f, 0.165f, -0.2f, 0.07f, 0.315f + d, -0.16f, 0.16f, -0.19f, 0.06f, 0.335f + d,
              Painted(), false);
    // Pillars between the windows.
    for (float sx : {-1.0f, 1.0f})
        b.Box({sx * 0.18f - 0.012f, 0.2f + d, -0.05f}, {sx * 0.18f + 0.012f, 0.315f + d, -0.03f},
              Painted(0.9f));
}

void Car(MeshBuilder& b) {
    // The body and cabin are also registered as meshes of their own, so a change to CarBody or
    // Cabin alters the sedan, the taxi and the loose parts alike.
    CarBody(b);
    Cabin(b, 0.2f);
    // The axles match the wheel arches at z = 0.28 and -0.28, and the tyres' outer faces at 0.2 +
    // 0.03 = 0.23 are level with the front of the arches. A narrower track would hide the tyres
    // behind them.
    Wheels(b, 0.2f, 0.28f, -0.28f);
}

void Taxi(MeshBuilder& b) {
    Car(b);
    // Roof sign and the chequered band that make a taxi a taxi.
    // The sign sits at the back of the roof, clear of the roof arrow.
    b.Frustum(-0.07f, 0.07f, -0.215f, -0.165f, 0.32f, -0.06f, 0.06f, -0.21f, -0.17f, 0.37f,
              Glow(1.0f, 0.92f, 0.45f));
    for (int i = 0; i < 4; ++i) {
        // Each step of 0.2 holds a dark square of 0.05, a white one of 0.05 and then 0.1 of bare
        // paint. The band lies at 0.135 and up, just clear of the arches, which end at 0.13.
        float z0 = -0.36f + 0.2f * float(i), z1 = z0 + 0.05f;
        for (float sx : {-1.0f, 1.0f}) {
            b.Box({sx * 0.227f - 0.003f, 0.135f, z0}, {sx * 0.227f + 0.003f, 0.16f, z1}, kTrim);
            b.Box({sx * 0.227f - 0.003f, 0.135f, z1}, {sx * 0.227f + 0.003f, 0.16f, z1 + 0.05f},
                  kWhite);
        }
    }
}

// Two lamps side by side with a gap of 0.02 in the middle, so hw must be more than 0.01. Left
// means -x, and y is the surface they stand on.
void Beacons(MeshBuilder& b, float y, float z, float hw, const Paint& left, const Paint& right) {
    b.Box({-hw, y, z - 0.03f}, {-0.01f, y + 0.045f, z + 0.03f}, left);
    b.Box({0.01f, y, z - 0.03f}, {hw, y + 0.045f, z + 0.03f}, right);
}

void Cross(MeshBuilder& b, Vec3 c, float s, Vec3 facing) {
    // A red cross on a white plate, on a side (facing x) or the back (facing z).
    if (std::fabs(facing.x) > 0.5f) {
        // The centre c lies on the vehicle's wall, and the plate grows outward from there. A
        // negative d puts the second corner below the first, so min and max restore the order of
        // the box's corners.
        float x = c.x;
        float d = facing.x > 0 ? 0.004f : -0.004f;
        b.Box({std::min(x, x + d), c.y - s, c.z - s}, {std::max(x, x + d), c.y + s, c.z + s},
              kWhite);
        // Twice the plate's thickness: the red bars end 0.008 from the wall and the plate at
        // 0.004, so the bars stand out in front of it.
        float e = d * 2;
        b.Box({std::min(x, x + e), c.y - s * 0.7f, c.z - s * 0.22f},
              {std::max(x, x + e), c.y + s * 0.7f, c.z + s * 0.22f}, kRed);
        b.Box({std::min(x, x + e), c.y - s * 0.22f, c.z - s * 0.7f},
              {std::max(x, x + e), c.y + s * 0.22f, c.z + s * 0.7f}, kRed);
    } else {
        float z = c.z;
        // A facing without a clear x part ends up here, and any z that isn't positive counts as
        // the back. The bars keep the proportions of the side version: with s = 0.08 they reach
        // 0.056 from the centre.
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
    // The faces of this box are the planes the crosses are set on, at x = 0.235 and z = -0.5, and
    // its top at 0.42 carries the beacons. Resizing it means moving those too.
    b.Box({-0.235f, 0.05f, -0.5f}, {0.235f, 0.42f, 0.2f}, Painted());
    b.Box({-0.24f, 0.05f, -0.5f}, {0.24f, 0.1f, 0.2f}, kRed);  // red skirt band
    b.Box({-0.22f, 0.04f, 0.47f}, {0.22f, 0.085f, 0.51f}, kTrim);
    Lights(b, 0.22f, 0.49f, -0.5f, 0.14f);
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
        // Lockers start at -0.65, -0.42, -0.19 and 0.04 and are 0.19 long, so 0.04 of paint shows
        // between them and the last ends at 0.23, before the cab.
        float z0 = -0.65f + 0.23f * float(i);
        for (float sx : {-1.0f, 1.0f})
            b.Box({sx * 0.252f - 0.004f, 0.12f, z0}, {sx * 0.252f + 0.004f, 0.26f, z0 + 0.19f},
                  kMetal);
    }
    // Ladder on top: two rails and rungs.
    for (float sx : {-0.1f, 0.1f})
        b.Box({sx - 0.015f, 0.33f, -0.75f}, {sx + 0.015f, 0.36f, 0.4f}, kHub);
    for (int i = 0; i < 9; ++i) {
        // The nine rungs run from -0.7 to 0.34, inside the rails' ends at -0.75 and 0.4, and are
        // thinner than the rails.
        float z = -0.7f + 0.13f * float(i);
        b.Box({-0.1f, 0.335f, z - 0.01f}, {0.1f, 0.355f, z + 0.01f}, kHub);
    }
    // Bridges the body's top at 0.3 and the ladder, whose underside is at 0.33, so the ladder
    // doesn't hover.
    b.Box({-0.08f, 0.3f, -0.15f}, {0.08f, 0.34f, 0.05f}, kDarkMetal);  // turntable
    b.Box({-0.24f, 0.05f, 0.68f}, {0.24f, 0.1f, 0.73f}, kMetal);       // bumper
    Lights(b, 0.24f, 0.7f, -0.7f, 0.14f);
    Beacons(b, 0.36f, 0.55f, 0.16f, Glow(1.0f, 0.2f, 0.2f), Glow(0.2f, 0.45f, 1.0f));
    Wheels(b, 0.215f, 0.5f, -0.45f, 0.09f);
    // A second rear axle, 0.2 ahead of the one at -0.45; tyres of radius 0.09 leave a gap of 0.02
    // between them. The sign of x matters, since Wheel picks the visible face from it.
    Wheel(b, {-0.215f, 0.09f, -0.25f}, 0.09f);
    Wheel(b, {0.215f, 0.09f, -0.25f}, 0.09f);
}

void Bulldozer(MeshBuilder& b) {
    // Tracks.
    for (float sx : {-1.0f, 1.0f}) {
        // The track is 0.04 longer at each end at the top than on the ground, which gives the
        // sloped ends. It rests on y = 0 and takes the place of wheels.
        b.Frustum(sx * 0.26f - 0.07f, sx * 0.26f + 0.07f, -0.38f, 0.38f, 0.0f, sx * 0.26f - 0.07f,
                  sx * 0.26f + 0.07f, -0.42f, 0.42f, 0.12f, kTyre);
        // Wider than the track by 0.002 on each side, so the metal shows as a strip on both faces
        // and not inside the rubber.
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
    // Half as wide again as the body: 0.36 to each side covers the tracks, which reach 0.33. The
    // top is 0.02 further forward than the foot, and the push arms end inside the blade at 0.5.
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
    // The cargo box keeps its own off-white; the cab and the stripe on the box are what carry the
    // vehicle's paint.
    b.Box({-0.25f, 0.12f, -0.72f}, {0.25f, 0.5f, 0.34f}, Fixed(0.9f, 0.9f, 0.88f));  // cargo box
    b.Box({-0.252f, 0.14f, -0.7f}, {0.252f, 0.2f, 0.32f}, Painted());  // painted stripe
    b.Box({-0.24f, 0.5f, -0.7f}, {0.24f, 0.52f, 0.32f}, kMetal);       // box roof edge
    Lights(b, 0.23f, 0.7f, -0.72f, 0.17f);
    Wheels(b, 0.21f, 0.52f, -0.5f, 0.09f);
    // The second rear axle, spaced 0.2 from the other as on the fire truck, so that the tyres
    // don't touch.
    Wheel(b, {-0.21f, 0.09f, -0.3f}, 0.09f);
    Wheel(b, {0.21f, 0.09f, -0.3f}, 0.09f);
}

void Wing(MeshBuilder& b) {
    // An outline in x and z: the root is at z = 0 and the wing reaches to -0.4, narrowing on the
    // way. The distant wing repeats these four points, so edit both.
    std::vector<Vec2> o{{-0.02f, 0.0f}, {0.06f, 0.0f}, {0.05f, -0.4f}, {-0.01f, -0.4f}};
    b.Slab(o, 0.0f, 0.015f, Painted());
    b.Box({-0.022f, 0.0f, -0.41f}, {0.052f, 0.02f, -0.385f}, kWhite);  // wing tip
}
}  // namespace

// [SECTION] Roof arrows

namespace {
// A flat arrow following `path` (x-z), its head at the end: a dark rim under a painted face.
void ArrowAlong(MeshBuilder& b, const std::vector<Vec2>& path, float halfWidth, float headHalf,
                float headLength) {
    // Draws the whole arrow once, shaft and head. It runs twice, for the rim and for the face, so
    // that both follow the same path.
    auto ribbon = [&](float hw, float y, float t, const Paint& p) {
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            Vec2 a = path[i], c = path[i + 1];
            Vec2 d = (c - a).Normalized();
            // The direction turned by a quarter, used to set the ribbon's two edges off to either
            // side of the path.
            Vec2 n{-d.y, d.x};
            // Extend each piece by the width so the joints of a bend overlap without gaps.
            Vec2 a2 = a - d * (i == 0 ? 0.0f : hw * 0.9f);
            std::vector<Vec2> q{a2 + n * hw, c + n * hw, c - n * hw, a2 - n * hw};
            b.Slab(q, y, t, p);
        }
        // The head takes its direction from the last two points, so a path needs at least two, and
        // those two must differ.
        Vec2 e = path.back(), f = path[path.size() - 2];
        Vec2 d = (e - f).Normalized(), n{-d.y, d.x};
        // 0.012 for the rim and 0 for the face.
        float grow = hw - halfWidth;
        // The tip grows 1.6 times as far as the corners (0.0192 against 0.012), because a slanted
        // edge moved outward pushes the point further; with equal growth the rim would look thin
        // at the tip.
        std::vector<Vec2> head{e + n * (headHalf + grow), e + d * (headLength + grow * 1.6f),
                               e - n * (headHalf + grow)};
        b.Slab(head, y, t, p);
    };
    // Flat layers: side walls a hundredth of a unit high are never seen from above.
    ribbon(halfWidth + 0.012f, 0.004f, 0.0f, Fixed(0.1f, 0.12f, 0.16f));
    // The face lies 0.008 above the rim, enough to cover its middle and leave the dark edge in
    // view.
    ribbon(halfWidth, 0.012f, 0.0f, Painted());
}

// Returns steps + 1 points with both ends included; steps must be above zero, as it divides. Angle
// 0 points to +x and a quarter turn to +z, and a1 may be smaller than a0 to run the other way
// round.
std::vector<Vec2> Arc(Vec2 centre, float r, float a0, float a1, int steps) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= steps; ++i) {
        float a = a0 + (a1 - a0) * float(i) / float(steps);
        pts.push_back(centre + Vec2{std::cos(a), std::sin(a)} * r);
    }
    return pts;
}

void ArrowStraight(MeshBuilder& b) {
    // The shaft ends at 0.06 and the head adds 0.09, so the arrow spans -0.15 to 0.15 and is
    // centred on its origin.
    ArrowAlong(b, {{0, -0.15f}, {0, 0.06f}}, 0.03f, 0.075f, 0.09f);
}

// Turn toward `side` (-1 left, +1 right): up, a quarter circle, then sideways.
void ArrowTurn(MeshBuilder& b, float side) {
    // For a right turn (side = 1) the shaft runs up at x = -0.06 to z = -0.02. The arc round
    // (0.04, -0.02) starts there, at angle pi, and ends at (0.04, 0.08); the last point leads on
    // to x = 0.06. A left turn is the mirror image and starts its arc at angle 0.
    std::vector<Vec2> p{{-side * 0.06f, -0.15f}, {-side * 0.06f, -0.02f}};
    auto arc = Arc({side * 0.04f, -0.02f}, 0.1f, side < 0 ? 0.0f : kPi, kPi * 0.5f, 4);
    // The arc's first point repeats the shaft's last; kept, it would make a piece of no length,
    // which has no direction to draw along.
    p.insert(p.end(), arc.begin() + 1, arc.end());
    p.push_back({side * 0.06f, 0.08f});
    ArrowAlong(b, p, 0.03f, 0.07f, 0.08f);
}

// U-turn toward `side`: up, a half circle, then back down.
void ArrowUTurn(MeshBuilder& b, float side) {
    std::vector<Vec2> p{{-side * 0.075f, -0.14f}, {-side * 0.075f, 0.04f}};
    // The two sides run the half circle in opposite senses, but both pass a quarter turn, the top
    // of the bend at z = 0.115. Swapped angles would start the arc on the wrong side and draw a
    // line across the arrow.
    auto arc = Arc({0, 0.04f}, 0.075f, side < 0 ? 0.0f : kPi, side < 0 ? kPi : 0.0f, 6);
    p.insert(p.end(), arc.begin() + 1, arc.end());
    // This short way back down makes the last piece point to -z, which turns the head toward the
    // rear.
    p.push_back({side * 0.075f, -0.02f});
    ArrowAlong(b, p, 0.028f, 0.065f, 0.075f);
}
}  // namespace

// [SECTION] Hazards and level pieces

namespace {
void Person(MeshBuilder& b, bool lying) {
    const Paint trousers{{0.2f, 0.25f, 0.45f, 1}, false, false, 0};
    Paint legL = trousers, legR = trousers, armL = Painted(), armR = Painted();
    // Opposite signs make the limbs move against each other: an arm goes with the leg of the other
    // side, as in a walk. The shoes below take their leg's sign, or they would part from it.
    legL.swing = 1;
    legR.swing = -1;
    armL.swing = -1;
    armR.swing = 1;
    Paint shoeL = Fixed(0.15f, 0.12f, 0.1f), shoeR = shoeL;
    shoeL.swing = 1;
    shoeR.swing = -1;
    // The lying figure uses trousers and Painted() as they are, without swing, so its limbs stay
    // still.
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
    // The shoes reach further toward +z than toward -z, which makes +z the way the figure faces.
    b.Box({-0.045f, 0.0f, -0.02f}, {-0.005f, 0.02f, 0.035f}, shoeL);
    b.Box({0.005f, 0.0f, -0.02f}, {0.045f, 0.02f, 0.035f}, shoeR);
    b.Box({-0.04f, 0.02f, -0.02f}, {-0.005f, 0.17f, 0.02f}, legL);
    b.Box({0.005f, 0.02f, -0.02f}, {0.04f, 0.17f, 0.02f}, legR);
    b.Frustum(-0.05f, 0.05f, -0.03f, 0.03f, 0.16f, -0.065f, 0.065f, -0.035f, 0.035f, 0.3f,
              Painted());
    b.Box({-0.085f, 0.17f, -0.02f}, {-0.06f, 0.3f, 0.02f}, armL);
    b.Box({0.06f, 0.17f, -0.02f}, {0.085f, 0.3f, 0.02f}, armR);
    b.Box({-0.015f, 0.3f, -0.015f}, {0.015f, 0.32f, 0.015f}, kSkin);
    b.Sphere({0, 0.355f, 0}, 0.045f, 8, 6, kSkin);
    // The hair reaches 0.05 back but 0.035 forward, less than the head's radius of 0.045, so the
    // face stays free at the front.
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
    // Same order as ys, from the top: red, amber, green.
    const Paint off[3] = {Fixed(0.35f, 0.08f, 0.07f), Fixed(0.35f, 0.26f, 0.05f),
                          Fixed(0.06f, 0.3f, 0.12f)};
    for (int i = 0; i < 3; ++i) {
        // The faces end at z = 0.043, just behind the 0.045 at which the lit lamps are placed, so
        // a lit lamp covers its unlit face.
        b.Cylinder({0, ys[i], 0.04f}, {0, ys[i], 0.043f}, 0.032f, 10, off[i]);
        // A hood over each lamp, starting just above its rim of 0.032. The amber hood ends at
        // 0.785, below the red face's lower edge at 0.788, so the lamps' spacing leaves hardly any
        // room for larger hoods.
        b.Frustum(-0.045f, 0.045f, 0.04f, 0.09f, ys[i] + 0.035f, -0.045f, 0.045f, 0.04f, 0.09f,
                  ys[i] + 0.045f, Fixed(0.12f, 0.12f, 0.13f));
    }
}

void Lamp(MeshBuilder& b) {
    // White with both flags on, so it glows and leaves the hue to the paint; this lets one mesh
    // serve for all three lights. It is built from z = 0 toward +z, the way the traffic light
    // faces.
    b.Cylinder({0, 0, 0}, {0, 0, 0.012f}, 0.05f, 12, {{1, 1, 1, 1}, true, true, 0});
}

void Hurdle(MeshBuilder& b) {
    for (float sx : {-0.38f, 0.38f}) {
        b.Box({sx - 0.02f, 0, -0.02f}, {sx + 0.02f, 0.2f, 0.02f}, kMetal);
        b.Box({sx - 0.05f, 0, -0.06f}, {sx + 0.05f, 0.015f, 0.06f}, kDarkMetal);
    }
    for (float y : {0.09f, 0.16f})
        for (int i = 0; i < 8; ++i) {
            // Eight planks of 0.1 fill -0.4 to 0.4, the outer edges of the posts. Colours
            // alternate from red at the left, in the same order on both bars.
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
    // The person is built into a mesh of its own first, because Person draws at the origin and has
    // no offset to pass.
    MeshData person;
    MeshBuilder pb(person);
    Person(pb, true);
    // Raised by 0.13, the mattress's top, and moved 0.02 toward the head: the figure then spans
    // about -0.18 to 0.26 and stays on the mattress, which ends at 0.27.
    b.Append(person, {0, 0.13f, 0.02f});
}

void BurningSite(MeshBuilder& b) {
    const Paint charred = Fixed(0.22f, 0.19f, 0.17f), ash = Fixed(0.4f, 0.37f, 0.34f);
    b.Box({-0.4f, 0, -0.4f}, {0.4f, 0.02f, 0.4f}, ash);
    // Three walls broken off at different heights, 0.45, 0.5 and 0.3; the +z side is left open, so
    // the rubble inside can be seen.
    b.Box({-0.35f, 0, -0.35f}, {-0.29f, 0.45f, 0.35f}, charred);
    b.Box({-0.35f, 0, -0.35f}, {0.35f, 0.5f, -0.29f}, charred);
    b.Box({0.29f, 0, -0.35f}, {0.35f, 0.3f, 0.1f}, charred);
    b.Frustum(-0.35f, 0.2f, -0.35f, 0.2f, 0.45f, -0.3f, 0.1f, -0.3f, 0.0f, 0.6f,
              Fixed(0.3f, 0.16f, 0.12f));
    for (int i = 0; i < 6; ++i) {
        // The depth repeats every three pieces (0.1, 0.15, 0.2) while x moves on, which scatters
        // the rubble the same way on each build, without random numbers.
        float x = -0.25f + 0.1f * float(i), z = 0.1f + 0.05f * float(i % 3);
        b.Box({x, 0.02f, z}, {x + 0.08f, 0.06f + 0.02f * float(i % 2), z + 0.12f}, charred);
        b.Box({x + 0.02f, 0.06f, z + 0.03f}, {x + 0.05f, 0.07f, z + 0.06f},
              Glow(1.0f, 0.45f, 0.1f));
    }
}

void Coin(MeshBuilder& b) {
    // Stands on its edge: the centre is one radius, 0.12, above the ground. The smaller disc is
    // 0.005 thicker on each side, so its lighter face shows inside a darker rim.
    b.Cylinder({0, 0.12f, -0.015f}, {0, 0.12f, 0.015f}, 0.12f, 16, Fixed(0.95f, 0.72f, 0.15f));
    b.Cylinder({0, 0.12f, -0.02f}, {0, 0.12f, 0.02f}, 0.08f, 16, Fixed(1.0f, 0.84f, 0.3f));
}

void HintGlow(MeshBuilder& b) {
    // At 0.006 it lies above the road markings at 0.004, so the ring isn't cut where it crosses
    // them. Both flags are on, as for the lamp.
    b.Ring({0, 0.006f, 0}, 0.48f, 0.6f, 32, 0.0f, {{1, 1, 1, 1}, true, true, 0});
}

void MapMarker(MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, {0, 0.06f, 0}, 0.5f, 20, Fixed(0.98f, 0.98f, 0.96f));
    // Higher than the pale disc by 0.02 and narrower by 0.08, so the pale one remains as a border
    // round the painted top.
    b.Cylinder({0, 0, 0}, {0, 0.08f, 0}, 0.42f, 20, Painted());
}

void TrafficCone(MeshBuilder& b) {
    b.Box({-0.08f, 0, -0.08f}, {0.08f, 0.015f, 0.08f}, Fixed(0.95f, 0.45f, 0.1f));
    // Three stacked sections, each starting at the height and radius where the one below ends:
    // 0.015 + 0.09 = 0.105, then 0.155, with radii 0.06, 0.04, 0.03 and 0.008. Changing one
    // section means moving those above it.
    b.Cone({0, 0.015f, 0}, 0.09f, 0.06f, 0.04f, 10, Fixed(0.95f, 0.45f, 0.1f));
    b.Cone({0, 0.105f, 0}, 0.05f, 0.04f, 0.03f, 10, kWhite);
    b.Cone({0, 0.155f, 0}, 0.095f, 0.03f, 0.008f, 10, Fixed(0.95f, 0.45f, 0.1f));
}
}  // namespace

// [SECTION] Distant versions

namespace {
// A vehicle seen from afar: painted lower body, glass band and painted roof, dark wheel strips.
void FarVehicle(MeshBuilder& b, const MeshData& full, float roofFraction, const Paint& upper) {
    // Everything is sized from the full mesh's bounds, so the full mesh must be built first. With
    // a height of 0.4 from the ground, the body ends at 0.22 and a roofFraction of 0.95 puts the
    // roof at 0.38.
    Vec3 mn = full.boundsMin, mx = full.boundsMax;
    float h = mx.y - mn.y, y1 = mn.y + h * 0.55f, y2 = mn.y + h * roofFraction;
    // Takes the narrower side, so a part that sticks out on one side doesn't widen the body. The
    // result is used on both sides, which suits a mesh centred on x = 0.
    float hw = std::min(std::fabs(mn.x), std::fabs(mx.x)) * 0.95f;
    b.Box({-hw, mn.y + h * 0.12f, mn.z}, {hw, y1, mx.z}, Painted());
    // Scaling the z ends shortens the upper part because the origin lies within the vehicle: mn.z
    // is negative and mx.z positive. The front is pulled in more, which leaves room for a bonnet.
    b.Frustum(-hw * 0.92f, hw * 0.92f, mn.z * 0.6f, mx.z * 0.45f, y1, -hw * 0.8f, hw * 0.8f,
              mn.z * 0.45f, mx.z * 0.2f, y2, upper, false);
    for (float sx : {-1.0f, 1.0f})
        b.Box({sx * hw - 0.01f, mn.y, mn.z * 0.8f}, {sx * hw + 0.01f, mn.y + h * 0.3f, mx.z * 0.8f},
              kTyre);
}

// The meshes with a distant version: vehicles, their parts and people, of which a board holds
// hundreds. The rest are cheap already.
constexpr const char* kWithFarVersion[] = {
    mesh::kCar,       mesh::kTaxi,    mesh::kAmbulance, mesh::kFireTruck, mesh::kTruck,
    mesh::kBulldozer, mesh::kCarBody, mesh::kWheel,     mesh::kWing,      mesh::kPedestrian};

// The distant version of one of them, built from the full mesh.
void FarVersion(std::string_view n, MeshBuilder& b, const MeshData& full) {
    using namespace mesh;
    // A name listed in kWithFarVersion needs a branch in this chain; without one its distant
    // version would be built empty.
    if (n == kCar || n == kTaxi || n == kAmbulance || n == kFireTruck) {
        FarVehicle(b, full, 0.95f, kGlass);
        // The details that tell these vehicles apart survive at a distance: the taxi's sign, the
        // ambulance's beacons merged into one blue box, and the fire truck's ladder as a single
        // slab. Their positions are fixed numbers taken from the full meshes and must follow them.
        if (n == kTaxi)
            b.Box({-0.06f, 0.33f, -0.2f}, {0.06f, 0.37f, -0.16f}, Glow(1.0f, 0.92f, 0.45f));
        if (n == kAmbulance)
            b.Box({-0.14f, 0.42f, 0.12f}, {0.14f, 0.465f, 0.18f}, Glow(0.2f, 0.45f, 1.0f));
        if (n == kFireTruck) b.Box({-0.11f, 0.33f, -0.75f}, {0.11f, 0.36f, 0.4f}, kHub);
    } else if (n == kTruck) {
        // The cab, cargo box and stripe repeat Truck's own boxes; keep them equal, or the truck
        // changes shape when the versions are swapped.
        b.Box({-0.23f, 0.08f, 0.38f}, {0.23f, 0.4f, 0.7f}, Painted());
        b.Box({-0.25f, 0.12f, -0.72f}, {0.25f, 0.5f, 0.34f}, Fixed(0.9f, 0.9f, 0.88f));
        b.Box({-0.252f, 0.14f, -0.7f}, {0.252f, 0.2f, 0.32f}, Painted());
        for (float sx : {-1.0f, 1.0f})
            b.Box({sx * 0.21f - 0.03f, 0, -0.6f}, {sx * 0.21f + 0.03f, 0.15f, 0.62f}, kTyre);
    } else if (n == kBulldozer) {
        for (float sx : {-1.0f, 1.0f})
            b.Box({sx * 0.26f - 0.07f, 0, -0.42f}, {sx * 0.26f + 0.07f, 0.12f, 0.42f}, kTyre);
        b.Box({-0.2f, 0.1f, -0.4f}, {0.2f, 0.28f, 0.25f}, Painted());
        // Glass and cab roof in one box, up to the roof's 0.53.
        b.Box({-0.21f, 0.28f, -0.37f}, {0.21f, 0.53f, 0.0f}, kGlass);
        b.Box({-0.36f, 0.0f, 0.48f}, {0.36f, 0.26f, 0.58f}, Painted(0.85f));
    } else if (n == kCarBody) {
        // Goes straight from the full body's bottom outline to its top one and drops the slight
        // bulge at 0.13 between them.
        b.Frustum(-0.215f, 0.215f, -0.44f, 0.44f, 0.05f, -0.215f, 0.215f, -0.42f, 0.4f, 0.2f,
                  Painted(), false);
    } else if (n == kWheel) {
        // As wide and as tall as the default wheel and centred on the same origin, so it can take
        // its place on either side.
        b.Box({-0.03f, -0.08f, -0.08f}, {0.03f, 0.08f, 0.08f}, kTyre);
    } else if (n == kWing) {
        // The full wing's outline with no thickness and no white tip.
        b.Slab({{-0.02f, 0.0f}, {0.06f, 0.0f}, {0.05f, -0.4f}, {-0.01f, -0.4f}}, 0.0f, 0.0f,
               Painted());
    } else if (n == kPedestrian) {
        const Paint trousers = Fixed(0.2f, 0.25f, 0.45f);
        Paint legs = trousers;
        // Both legs in one box, without the swing that Person sets, so a distant walker's legs
        // don't move.
        b.Box({-0.04f, 0.0f, -0.02f}, {0.04f, 0.17f, 0.02f}, legs);
        b.Box({-0.065f, 0.16f, -0.035f}, {0.065f, 0.3f, 0.035f}, Painted());
        b.Box({-0.045f, 0.3f, -0.045f}, {0.045f, 0.4f, 0.045f}, kSkin);
    }
}
}  // namespace

// [SECTION] Registration

void RegisterMeshes(ArtCatalogue& catalogue) {
    using namespace mesh;
    // The footprints are half sizes: the sedan's 0.27 by 0.5 goes round a body that reaches 0.225
    // and 0.465. Ground tiles, city lots and roof arrows leave them at 0.
    struct Info {
        const char* name;
        const char* description;
        float footprintX, footprintZ;
    };
    // Holds a plain function where the mesh needs no arguments, or a lambda that fixes them, such
    // as Tall with 7 floors.
    struct Entry {
        Info info;
        std::function<void(MeshBuilder&)> build;
    };
    // After the engine's primitives (box, cylinder, sphere, quad), in the order of names.h.
    const Entry entries[] = {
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
        {{kLotGarden, "city lot: garden", 0, 0}, LotGarden},
        {{kLotPlaza, "city lot: plaza", 0, 0}, LotPlaza},
        {{kLotPark, "city lot: park", 0, 0}, LotPark},
        {{kLotHouse, "city lot: house", 0, 0}, LotHouse},
        {{kLotShop, "city lot: shop", 0, 0}, LotShop},
        {{kLotFlats, "city lot: block of flats", 0, 0}, [](MeshBuilder& b) { Tall(b, 4); }},
        {{kLotTower, "city lot: office tower", 0, 0}, [](MeshBuilder& b) { Tall(b, 7); }},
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
    for (const Entry& e : entries) {
        // The last member, the builder of the distant version, starts empty and is set below for
        // the listed names.
        MeshArt art{e.info.name, e.info.description, e.info.footprintX, e.info.footprintZ, e.build,
                    {}};
        // A view, so that the comparison below is by text and not by pointer. The characters
        // belong to constants in names.h, which live as long as the program, so the lambda can
        // keep the view after entries is gone.
        std::string_view name = e.info.name;
        for (const char* f : kWithFarVersion)
            if (name == f)
                art.buildFar = [name](MeshBuilder& b, const MeshData& full) {
                    // Runs when the distant mesh is wanted, with the finished full mesh as input,
                    // and not during registration.
                    FarVersion(name, b, full);
                };
        // Hands the entry over; art must be complete by now, since it isn't to be read after the
        // move.
        catalogue.AddMesh(std::move(art));
    }
}

}  // namespace offramp::game::art
