// Route planning for a level file: where each car stands in the world, the waypoints of its
// route (entry 0 its parking place), the board edge where the route leaves, and which parked
// cars stand in the area the route sweeps (the car's blocker list).
//
// Geometry: one world unit is one road cell; the board is centred on the world origin with
// north along +z and east along +x; cars stand on y = 0. Car colliders are narrower than a
// lane and 0.14 shorter than the cells they cover, so parked cars never touch, while a car
// driving into a parked one always interpenetrates it well before it could pass.
#pragma once

#include <string>
#include <vector>

#include "game/level/level_file.h"
#include "platform/core/math.h"
#include "platform/physics/physics.h"

namespace offramp::game::level {

// Gap left between the collider of a car and the ends of the cells it covers, in total.
inline constexpr float kCarLengthGap = 0.14f;
inline constexpr float kCarHeight = 0.4f;
// Cars are drawn and collide this wide (of a cell): wide enough to read and to hit with a
// finger on a phone, narrow enough that cars in neighbouring lanes stay clear of each other.
inline constexpr float kCarWidth = 0.7f;
inline constexpr float kLongCarWidth = 0.76f;  // trucks, emergency vehicles, bulldozers
// A press within this many reference pixels of a car's box on screen, hitting nothing else,
// sends that car: 22 CSS px on a 412 px wide phone (1080 reference pixels), about half a
// fingertip.
inline constexpr float kCarTapSlop = 58.0f;
// The widths the vehicle meshes are modelled for; the builder stretches them to the above.
inline constexpr float kCarModelWidth = 0.5f;
inline constexpr float kLongCarModelWidth = 0.6f;
// How far past the exit cell the last waypoint lies, so a car drives on through its end point.
inline constexpr int kRunOutCells = 2;

// Centre of a cell on the ground (it may lie off the board: exit cells do).
Vec3 CellCenter(const LevelFile& level, Cell c);
// Rotation of a car facing `h`.
Quat HeadingRotation(Heading h);
// Trucks and other vehicles longer than a cell, and bulldozers: the wide body and its mesh.
bool IsWideVehicle(CarKind kind, int length);
// Size of a car's box collider (local x width, y height, z length).
Vec3 CarColliderSize(CarKind kind, int length);
// Where a car's object stands when parked: the middle of the cells it covers.
Vec3 ParkedPosition(const LevelFile& level, const CarSpec& car);

struct PlannedRoute {
    std::vector<Vec3> waypoints;  // car positions in driving order; entry 0 the parking place
    Cell exit;                    // the first cell off the board
    Heading exitHeading = Heading::North;
};

// Plans the route of `car` on the roads of `level`. False, with the reason, when the route runs
// off the road or turns nowhere before reaching a board edge.
bool PlanRoute(const LevelFile& level, const CarSpec& car, PlannedRoute& out, std::string& reason);

// A parked car's collider: where it stands (ParkedPosition), turned to its heading.
physics::Obb ParkedBox(const LevelFile& level, const CarSpec& car);

// The colliders a car's drive along a route passes through: the drive replayed frame by frame
// with the car controller's own rules (start speed, acceleration, arrival within 0.1, turning
// toward the next waypoint) at 60 frames per second, each frame's pose and the pose halfway to
// it. Replaying a drive is most of the cost of a blocker list, and the drive does not depend on
// the cars it is tested against, so it is replayed once and then met against any number of
// parked cars (the generator weighs every candidate against every car already placed).
class RouteSweep {
   public:
    RouteSweep(const CarSpec& car, const PlannedRoute& route);
    // Whether any collider of the drive overlaps `parked`.
    bool Meets(const physics::Obb& parked) const;

   private:
    // The drive's colliders in runs of a few, each run with the ground bounds of its centres:
    // a parked car far from a run's bounds skips the run's exact tests.
    struct Run {
        float x0, z0, x1, z1;
        size_t begin, end;
    };
    std::vector<physics::Obb> boxes_;
    std::vector<Run> runs_;
    float reach_ = 0;  // the half diagonal of the driving car's collider
};

// Whether the drive of `car` along `route` meets `parked` standing where it is parked: one entry
// of `car`'s blocker list.
bool DriveMeets(const LevelFile& level, const CarSpec& car, const PlannedRoute& route,
                const CarSpec& parked);

// For each car, the indices of the other cars whose parked collider the car's collider meets
// on its way out. The drive is replayed frame by frame with the car controller's own rules
// (start speed, acceleration, arrival within 0.1, turning toward the next waypoint) at 60
// frames per second, and the poses halfway between frames are tested too, so the list holds
// every car the drive can hit.
std::vector<std::vector<int>> ComputeBlockers(const LevelFile& level,
                                              const std::vector<PlannedRoute>& routes);
// The blocker list of one car, `car`, driving `route`: what ComputeBlockers gives it. For work
// spread over several frames (the editor checks a board while the player edits it).
std::vector<int> ComputeCarBlockers(const LevelFile& level, const PlannedRoute& route, int car);

}  // namespace offramp::game::level
