// The catalogue of generated meshes: the names scene builders put in `MeshRenderer::mesh`.
//
// Every mesh is built by our own code (meshes.cpp) at start-up; nothing is loaded from files.
// Conventions shared by all of them, so builders can place objects without reading the code:
//   - Units: one world unit is one road cell. Vehicles are sized for a cell of that size
//     (a sedan is 0.9 long and 0.45 wide); scale them with the transform or `meshScale`.
//   - Axes: +z is the object's forward (the way a vehicle faces and drives), +x its right,
//     +y up. Vehicles, people and props stand on y = 0 with their origin at the footprint's
//     centre; flat pieces (ground, road tiles, markings) lie in y = 0 .. 0.02.
//   - Paint: the parts a material colours (a car's body, a building's walls) take
//     `MeshRenderer::material.color`; glass, tyres, lights and trim keep their own colours,
//     so one mesh reads right in every paint. Lamps and the hint glow are unlit (they glow).
//   - A mesh whose footprint is listed gets a soft shadow blob on the ground when
//     `castsShadow` is set.
// A name the catalogue does not hold draws as a grey placeholder box and is logged once.
#pragma once

#include <string_view>
#include <vector>

namespace offramp::render {

namespace mesh {
// [Primitives] unit-sized, centred on the origin (box and sphere span -0.5 .. 0.5).
inline constexpr const char* kBox = "box";            // 1 x 1 x 1 cube
inline constexpr const char* kCylinder = "cylinder";  // radius 0.5, y -0.5 .. 0.5
inline constexpr const char* kSphere = "sphere";      // radius 0.5
inline constexpr const char* kQuad = "quad";          // 1 x 1 in the x-z plane, facing up
inline constexpr const char* kCone = "cone";          // traffic cone, 0.25 high

// [Ground and city] flat pieces are 1 x 1 in x-z unless noted; scale them to the board.
inline constexpr const char* kGround = "ground";         // plain plane (grass, paving)
inline constexpr const char* kRoad = "road";             // asphalt, dashed centre line along z
inline constexpr const char* kRoadPlain = "road_plain";  // asphalt, no markings (junctions)
inline constexpr const char* kRoadEdge = "road_edge";    // asphalt, solid edge lines at x = +-0.45
inline constexpr const char* kRoadCrossing = "road_crossing";  // asphalt with zebra stripes along z
inline constexpr const char* kStopLine = "stop_line";          // white bar across x, 1 x 0.08
inline constexpr const char* kKerb = "kerb";  // kerb stone along z: 0.08 wide, 0.05 high, 1 long
inline constexpr const char* kSidewalk = "sidewalk";  // paved tile 0.03 high with kerb edges
inline constexpr const char* kBuilding = "building";  // city block 1 x 1 x 1.2 with windows, roof
inline constexpr const char* kBuildingTall = "building_tall";  // tower 1 x 1 x 2.4
inline constexpr const char* kTree = "tree";                   // low-poly tree, 0.7 high
inline constexpr const char* kStreetLamp = "street_lamp";      // lamp post, 0.8 high

// [Vehicles] on y = 0, facing +z. Full vehicles:
inline constexpr const char* kCar = "car";              // sedan, 0.9 long, 0.45 wide, 0.36 high
inline constexpr const char* kTaxi = "taxi";            // sedan with a roof sign (paint: body)
inline constexpr const char* kAmbulance = "ambulance";  // box van, white with red cross and beacons
inline constexpr const char* kFireTruck = "fire_truck";  // long red truck with ladder
inline constexpr const char* kBulldozer =
    "bulldozer";                                // tracks, cab and front blade (paint: yellow body)
inline constexpr const char* kTruck = "truck";  // cab and cargo box (paint: cargo box)
// Parts, for a car assembled from children (body = child 0, wings = children 1 and 2):
inline constexpr const char* kCarBody = "car_body";  // lower body with lights, no cabin, no wheels
inline constexpr const char* kCabin = "cabin";  // glasshouse and roof, y 0 .. 0.135: place it at
                                                // y 0.2 on a car_body (roof top at 0.335)
inline constexpr const char* kWheel = "wheel";  // tyre and hub, radius 0.08, axle along x, centred
inline constexpr const char* kWing = "wing";    // flat wing reaching from its origin to z = -0.4;
                                                // folded at 0 deg, spread by the wings' y +-90
// Roof arrows of the route kinds: flat, 0.3 long, pointing +z (or turning), lie on y 0 .. 0.02.
inline constexpr const char* kArrowStraight = "arrow_straight";
inline constexpr const char* kArrowLeft = "arrow_left";
inline constexpr const char* kArrowRight = "arrow_right";
inline constexpr const char* kArrowUTurnLeft = "arrow_uturn_left";
inline constexpr const char* kArrowUTurnRight = "arrow_uturn_right";

// [Hazards and level pieces]
inline constexpr const char* kPedestrian = "pedestrian";  // person, 0.4 high (paint: shirt)
inline constexpr const char* kTrafficLight =
    "traffic_light";                                // pole and housing, 0.9 high, faces +z
inline constexpr const char* kLamp = "lamp";        // unlit lamp disc, radius 0.05, faces +z
inline constexpr const char* kHurdle = "hurdle";    // striped barrier, 0.8 wide, 0.2 high
inline constexpr const char* kPatient = "patient";  // person lying on a stretcher
inline constexpr const char* kBurningSite =
    "burning_site";                           // charred house, 0.8 x 0.8 (add fire particles)
inline constexpr const char* kCoin = "coin";  // gold coin standing up, radius 0.12
inline constexpr const char* kHintGlow = "hint_glow";    // unlit ring on the ground, radius 0.6
inline constexpr const char* kMapMarker = "map_marker";  // level marker disc for the menu map
}  // namespace mesh

// What a mesh is for and how big it is, for tools, docs and the placeholder fallback.
struct MeshInfo {
    const char* name;
    const char* description;
    float footprintX, footprintZ;  // half extents of the shadow blob; 0 = no shadow
};

// Every mesh of the catalogue, in the order above.
const std::vector<MeshInfo>& MeshCatalogue();
// The entry of a name, or null when the catalogue has no such mesh.
const MeshInfo* FindMeshInfo(std::string_view name);

}  // namespace offramp::render
