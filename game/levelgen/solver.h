// The removal solver: from a planned level's blocker lists, the order of taps that clears the
// board and the fewest moves it takes.
//
// A car can leave once every car in its blocker list has left, so the lists form a removal
// graph (car -> the cars in its way). A cycle in it means no order of taps clears those cars,
// and the level cannot be passed without a power-up. Without a cycle every topological order
// clears the board, one move per car, and no order does better, because every counted car
// costs a move and a crash costs one more.
//
// On a board with an emergency vehicle the level is passed by the vehicle's service stop, not
// by the last car: the fewest moves are the cars that must leave before the vehicle reaches its
// stop, plus the vehicle's own move. The vehicle stops at the second-to-last waypoint of its
// route, so only the cars in its way up to there count (ServiceStopBlockers).
#pragma once

#include <string>
#include <vector>

#include "game/level/level_table.h"

namespace offramp::game::levelgen {

struct Solution {
    bool solvable = false;
    // The cars of a cycle in the removal graph (ids, in blocking order) when not solvable.
    std::vector<std::string> cycle;
    // Why the level cannot be passed when there is no cycle (a hurdle no bulldozer clears).
    std::string blockedBy;
    // Car indices in tap order; each car is free when its turn comes.
    std::vector<int> order;
    // order.size(): the fewest moves that pass the level.
    int minimumMoves = 0;
    // The longest chain of cars that must leave, one after the other, before a car is free
    // (1 = every car is free at the start). For an emergency level, the chain to the vehicle.
    int blockingDepth = 0;
    // Cars free at the start (their blocker list is empty).
    int freeAtStart = 0;
    // Index of the emergency vehicle that passes the level (the first in file order), or -1.
    int emergency = -1;
    // The moves the level allows and the special-vehicle moves, less the minimum.
    int slack = 0;
    int specialSlack = 0;
};

// The blocker list of `car` up to its service stop (the second-to-last waypoint, where an
// emergency vehicle halts and passes the level); for other cars, its whole list.
std::vector<int> ServiceStopBlockers(const game::level::PlannedLevel& level, int car);

// The removal graph the player must clear: each car's blocker list (cut at the service stop for
// an emergency vehicle) and, for a car whose route runs through a hurdle, the bulldozer whose
// route carries that hurdle away. A hurdle that no bulldozer clears is named in `unclearable`.
std::vector<std::vector<int>> RemovalGraph(const game::level::PlannedLevel& level,
                                           std::string* unclearable = nullptr);

// Whether a route passes within `reach` of a point on the ground.
bool RoutePasses(const game::level::PlannedRoute& route, Vec3 point, float reach);

// The ground distance from a point to the nearest point of a route (its waypoint polyline).
float RouteDistance(const game::level::PlannedRoute& route, Vec3 point);

// Whether the drive of `car` along `route` meets a hurdle standing at `cell` and facing
// `heading` (its bar across that way). The bar is swept as a parked car turned across the
// road, a little larger than the bar itself, so a long truck swinging its nose through the
// cell counts as well.
bool DriveMeetsHurdle(const game::level::LevelFile& board, const game::level::CarSpec& car,
                      const game::level::PlannedRoute& route, game::level::Cell cell,
                      game::level::Heading heading);

// Solves a planned level.
Solution Solve(const game::level::PlannedLevel& level);

// Depth of every car: 1 for a free car, else 1 + the deepest of its blockers. -1 for cars on
// or behind a cycle. `blockers` are the level's lists.
std::vector<int> BlockingDepths(const std::vector<std::vector<int>>& blockers);

}  // namespace offramp::game::levelgen
