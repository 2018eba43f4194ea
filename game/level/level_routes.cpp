// Route planning (level_routes.h): the world place of each car, its waypoints off the board, and
// the blocker lists the routes give.
#include "game/level/level_routes.h"

#include <algorithm>

namespace offramp::game::level {

namespace {

// The controller's defaults (WaypointManager): the sweep drives the way the game will.
constexpr float kStartSpeed = 6.5f;
constexpr float kAcceleration = 7.0f;
constexpr float kArrival = 0.1f;
constexpr float kSweepDelta = 1.0f / 60.0f;
// Ends a sweep after 3600 frames, one minute of driving, even if the last waypoint has not been
// reached.
constexpr int kMaxSweepFrames = 60 * 60;

std::string CellText(Cell c) {
    return "[" + std::to_string(c.x) + ", " + std::to_string(c.y) + "]";
}

// `position` is on the ground, so the box centre is raised by half the height.
physics::Obb CarBox(Vec3 position, Quat rotation, Vec3 size) {
    physics::Obb box;
    box.center = position + rotation * Vec3{0, size.y * 0.5f, 0};
    box.halfExtents = size * 0.5f;
    box.rotation = rotation;
    return box;
}

// Walks from `from` (exclusive) along `h` to the first cell off the board. False when a cell on
// the way is not road.
bool WalkToEdge(const LevelFile& level, Cell from, Heading h, Cell& exit, std::string& reason,
                const char* routeName) {
    Cell c = Step(from, h);
    while (level.OnBoard(c)) {
        if (!level.IsRoad(c)) {
            reason = std::string("route '") + routeName + "' runs off the road at cell " +
                     CellText(c) + " and leaves no board edge";
            return false;
        }
        c = Step(c, h);
    }
    // Set only on success. When `from` is already at the edge, the loop does not run and the exit
    // is the very next cell.
    exit = c;
    return true;
}

}  // namespace

Vec3 CellCenter(const LevelFile& level, Cell c) {
    // On a board 5 wide, x = 0 gives -2, x = 4 gives 2 and the exit cell x = 5 gives 3.
    return {float(c.x) + 0.5f - float(level.width) * 0.5f, 0,
            float(c.y) + 0.5f - float(level.height) * 0.5f};
}

Quat HeadingRotation(Heading h) {
    // Relies on the order of Heading: North 0, East 90, South 180, West 270 degrees. Reordering
    // the enum would turn the cars.
    return Quat::Euler(0, 90.0f * float(int(h)), 0);
}

bool IsWideVehicle(CarKind kind, int length) {
    return length > 1 || kind == CarKind::Bulldozer;
}

Vec3 CarColliderSize(CarKind kind, int length) {
    // A three-cell truck measures 0.76 by 0.4 by 2.86; a one-cell bulldozer is as wide but 0.86
    // long.
    float width = IsWideVehicle(kind, length) ? kLongCarWidth : kCarWidth;
    return {width, kCarHeight, float(length) - kCarLengthGap};
}

Vec3 ParkedPosition(const LevelFile& level, const CarSpec& car) {
    Vec3 back = CellCenter(level, car.cell);
    Vec3 front = CellCenter(level, Step(car.cell, car.heading, car.length - 1));
    return (back + front) * 0.5f;
}

bool PlanRoute(const LevelFile& level, const CarSpec& car, PlannedRoute& out, std::string& reason) {
    // A refused route can leave `out` partly filled, so use it only when the result is true.
    out = {};
    const char* name = RouteKindName(car.route);
    const Heading h = car.heading;
    const Cell front = Step(car.cell, h, car.length - 1);
    out.waypoints.push_back(ParkedPosition(level, car));

    if (car.route == RouteKind::Straight) {
        if (!WalkToEdge(level, front, h, out.exit, reason, name)) return false;
        out.exitHeading = h;
    } else {
        const bool left = car.route == RouteKind::Left || car.route == RouteKind::UTurnLeft;
        const Heading side = left ? TurnLeft(h) : TurnRight(h);
        // The turn: the cell given in the file, or the first cell ahead with road to that side.
        Cell turn = Step(front, h);
        bool found = false;
        // The search starts beyond the car's front, so a turnAt under the car, behind it or off
        // its line never matches.
        for (; level.OnBoard(turn); turn = Step(turn, h)) {
            if (!level.IsRoad(turn)) {
                reason = std::string("route '") + name + "' runs off the road at cell " +
                         CellText(turn) + " before it can turn";
                return false;
            }
            if (car.turnAt ? turn == *car.turnAt : level.IsRoad(Step(turn, side))) {
                found = true;
                break;
            }
        }
        if (!found) {
            reason = car.turnAt ? std::string("turnAt ") + CellText(*car.turnAt) +
                                      " is not on the road ahead of the car"
                                : std::string("route '") + name +
                                      "' finds no road to turn into before the board edge";
            return false;
        }
        // Matters for a turnAt from the file; the automatic search has already required road on
        // that side.
        if (!level.IsRoad(Step(turn, side))) {
            reason = std::string("route '") + name + "' turns at cell " + CellText(turn) +
                     " into cell " + CellText(Step(turn, side)) + ", which is not road";
            return false;
        }
        out.waypoints.push_back(CellCenter(level, turn));
        if (car.route == RouteKind::Left || car.route == RouteKind::Right) {
            if (!WalkToEdge(level, turn, side, out.exit, reason, name)) return false;
            out.exitHeading = side;
        } else {
            // A U-turn shifts one cell sideways and drives back. Heading north and turning left at
            // [3, 5], it crosses to [2, 5], leaves south at exit [2, -1] and ends at [2, -3].
            const Cell over = Step(turn, side);
            out.waypoints.push_back(CellCenter(level, over));
            if (!WalkToEdge(level, over, Reverse(h), out.exit, reason, name)) return false;
            out.exitHeading = Reverse(h);
        }
    }
    out.waypoints.push_back(CellCenter(level, Step(out.exit, out.exitHeading, kRunOutCells)));
    return true;
}

physics::Obb ParkedBox(const LevelFile& level, const CarSpec& car) {
    return CarBox(ParkedPosition(level, car), HeadingRotation(car.heading),
                  CarColliderSize(car.kind, car.length));
}

namespace {

// Colliders per run of RouteSweep: four frames of a drive, half a cell to a cell of its way.
constexpr size_t kSweepRun = 8;
// How much nearer than its reach a parked car must be to a run's bounds for the run's colliders
// to be tested one by one: a margin far above any rounding, so the runs never skip a collider
// that the test of each collider's own bounding sphere would have let through.
constexpr float kRunMargin = 0.01f;

}  // namespace

RouteSweep::RouteSweep(const CarSpec& car, const PlannedRoute& route) {
    const std::vector<Vec3>& wp = route.waypoints;
    const Vec3 size = CarColliderSize(car.kind, car.length);
    reach_ = size.Magnitude() * 0.5f;
    Vec3 pos = wp.empty() ? Vec3{} : wp[0];
    Quat rot = HeadingRotation(car.heading);
    float speed = kStartSpeed;
    size_t index = 0;
    for (int frame = 0; frame < kMaxSweepFrames && index < wp.size(); ++frame) {
        const Vec3 previous = pos;
        const Quat previousRot = rot;
        const Vec3 target = wp[index];
        speed += kAcceleration * kSweepDelta;
        pos = Vec3::MoveTowards(pos, target, speed * kSweepDelta);
        if (Vec3::Distance(pos, target) < kArrival) ++index;
        Vec3 d = target - pos;
        if (d.Magnitude() > 0.01f && !(d.Normalized() == Vec3{}))
            rot = Quat::LookRotation(Vec3{d.x, 0, d.z}, Vec3::Up());
        boxes_.push_back(CarBox((previous + pos) * 0.5f, previousRot, size));
        boxes_.push_back(CarBox(pos, rot, size));
    }
    for (size_t begin = 0; begin < boxes_.size(); begin += kSweepRun) {
        Run run{1e9f, 1e9f, -1e9f, -1e9f, begin, std::min(begin + kSweepRun, boxes_.size())};
        for (size_t k = run.begin; k < run.end; ++k) {
            const Vec3& c = boxes_[k].center;
            run.x0 = std::min(run.x0, c.x);
            run.z0 = std::min(run.z0, c.z);
            run.x1 = std::max(run.x1, c.x);
            run.z1 = std::max(run.z1, c.z);
        }
        runs_.push_back(run);
    }
}

bool RouteSweep::Meets(const physics::Obb& parked) const {
    // Boxes whose bounding spheres are apart cannot overlap: the exact test runs only for the
    // colliders near the parked car.
    const float r = reach_ + parked.halfExtents.Magnitude();
    const Vec3& p = parked.center;
    const float far = r + kRunMargin;
    for (const Run& run : runs_) {
        const float dx = std::max({run.x0 - p.x, p.x - run.x1, 0.0f});
        const float dz = std::max({run.z0 - p.z, p.z - run.z1, 0.0f});
        if (dx * dx + dz * dz > far * far) continue;
        for (size_t k = run.begin; k < run.end; ++k) {
            if ((p - boxes_[k].center).SqrMagnitude() > r * r) continue;
            if (physics::World::Overlap(boxes_[k], parked)) return true;
        }
    }
    return false;
}

bool DriveMeets(const LevelFile& level, const CarSpec& car, const PlannedRoute& route,
                const CarSpec& parked) {
    return RouteSweep(car, route).Meets(ParkedBox(level, parked));
}

namespace {

std::vector<int> SweepBlockers(const LevelFile& level, const std::vector<physics::Obb>& parked,
                               const PlannedRoute& route, size_t i) {
    const RouteSweep sweep(level.cars[i], route);
    std::vector<int> out;
    for (size_t j = 0; j < level.cars.size(); ++j)
        if (j != i && sweep.Meets(parked[j])) out.push_back(int(j));
    return out;
}

std::vector<physics::Obb> ParkedBoxes(const LevelFile& level) {
    std::vector<physics::Obb> parked;
    for (const CarSpec& c : level.cars) parked.push_back(ParkedBox(level, c));
    return parked;
}

}  // namespace

std::vector<std::vector<int>> ComputeBlockers(const LevelFile& level,
                                              const std::vector<PlannedRoute>& routes) {
    const std::vector<physics::Obb> parked = ParkedBoxes(level);
    std::vector<std::vector<int>> blockers(level.cars.size());
    for (size_t i = 0; i < level.cars.size() && i < routes.size(); ++i)
        blockers[i] = SweepBlockers(level, parked, routes[i], i);
    return blockers;
}

std::vector<int> ComputeCarBlockers(const LevelFile& level, const PlannedRoute& route, int car) {
    if (car < 0 || size_t(car) >= level.cars.size()) return {};
    return SweepBlockers(level, ParkedBoxes(level), route, size_t(car));
}

}  // namespace offramp::game::level
