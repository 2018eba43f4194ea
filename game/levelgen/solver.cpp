// The removal solver (solver.h): a cycle in the removal graph means no order clears the board;
// otherwise a topological order clears it, and the fewest moves are counted from it.
#include "game/levelgen/solver.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/level/level_routes.h"

namespace offramp::game::levelgen {

using namespace level;

// Turns a planned level's blocker lists into a removal graph and draws the level's figures from
// it. Solve is the entry point: RemovalGraph takes the level's lists, shortens those of emergency
// vehicles and adds hurdle waits, FindCycle rejects boards with no valid order, and BlockingDepths
// and a greedy ordering then give the depth and the moves. Each edge runs from a car to one that
// must leave before it, by index into the file's car list. The distance and hurdle helpers are
// plain geometry on waypoints and keep no state.
std::vector<int> ServiceStopBlockers(const PlannedLevel& level, int car) {
    const CarSpec& carFile = level.file.cars[size_t(car)];
    const std::vector<Vec3>& wp = level.routes[size_t(car)].waypoints;
    if (!IsEmergency(carFile.kind) || wp.size() < 2) return level.Blockers()[size_t(car)];
    // Sweep only this car, along its route cut after the stop.
    std::vector<int> out;
    PlannedRoute cut = level.routes[size_t(car)];
    // Dropping the last waypoint ends the sweep at the stop, so cars parked beyond it do not
    // count. The size check above guarantees that at least one waypoint is left.
    cut.waypoints.resize(wp.size() - 1);
    const RouteSweep sweep(carFile, cut);
    for (size_t j = 0; j < level.file.cars.size(); ++j)
        if (int(j) != car && sweep.Meets(ParkedBox(level.file, level.file.cars[j])))
            out.push_back(int(j));
    return out;
}

// Depth-first search with memory: each car's depth is worked out once and reused. Lists {}, {0},
// {0, 1} give depths 1, 2, 3; with {1}, {0}, {0} all three get -1, the last because it waits
// behind the cycle.
std::vector<int> BlockingDepths(const std::vector<std::vector<int>>& blockers) {
    const size_t n = blockers.size();
    std::vector<int> depth(n, 0);  // 0 unvisited, -2 on the stack, -1 cyclic
    std::function<int(size_t)> visit = [&](size_t i) -> int {
        // Meeting a car that is still on the stack closes a cycle; the -1 then passes up through
        // every car waiting on it.
        if (depth[i] == -2) return -1;
        if (depth[i] != 0) return depth[i];
        depth[i] = -2;
        int d = 1;
        for (int j : blockers[i]) {
            int dj = visit(size_t(j));
            if (dj < 0) {
                d = -1;
                break;
            }
            d = std::max(d, dj + 1);
        }
        depth[i] = d;
        return d;
    };
    for (size_t i = 0; i < n; ++i) visit(i);
    return depth;
}

float RouteDistance(const PlannedRoute& route, Vec3 point) {
    const auto& w = route.waypoints;
    // A route with no waypoints is treated as very far away, and a route of one waypoint is
    // measured to that point. Height is ignored throughout.
    float best = w.empty() ? 1e9f : std::hypot(w[0].x - point.x, w[0].z - point.z);
    for (size_t k = 0; k + 1 < w.size(); ++k) {
        const Vec3 a = w[k], b = w[k + 1];
        const float dx = b.x - a.x, dz = b.z - a.z;
        const float len2 = dx * dx + dz * dz;
        float t = len2 > 0 ? ((point.x - a.x) * dx + (point.z - a.z) * dz) / len2 : 0;
        // The clamp keeps the nearest point on the segment. From (0, 0) to (4, 0), a point at (6,
        // 0) gives t = 1.5, cut to 1, so the distance is 2 and not 0.
        t = std::clamp(t, 0.0f, 1.0f);
        best = std::min(best, std::hypot(a.x + dx * t - point.x, a.z + dz * t - point.z));
    }
    return best;
}

bool RoutePasses(const PlannedRoute& route, Vec3 point, float reach) {
    return RouteDistance(route, point) < reach;
}

bool DriveMeetsHurdle(const LevelFile& board, const CarSpec& car, const PlannedRoute& route,
                      Cell cell, Heading heading) {
    CarSpec bar;
    bar.id = "hurdle";
    bar.cell = cell;
    bar.heading = TurnRight(heading);
    return DriveMeets(board, car, route, bar);
}

std::vector<std::vector<int>> RemovalGraph(const PlannedLevel& level, std::string* unclearable) {
    const LevelFile& f = level.file;
    std::vector<std::vector<int>> g = level.Blockers();
    // The whole-route list of an emergency vehicle is replaced before the hurdles are handled, so
    // the bulldozer edges added below are kept.
    for (size_t i = 0; i < f.cars.size(); ++i)
        if (IsEmergency(f.cars[i].kind)) g[i] = ServiceStopBlockers(level, int(i));
    for (const auto& h : f.hazards.hurdles) {
        // A malformed hurdle entry is skipped before its cell is read, since converting a wrong
        // JSON type would throw.
        if (!h.is_object() || !h.contains("cell") || !h["cell"].is_array() ||
            h["cell"].size() != 2 || !h["cell"][0].is_number_integer() ||
            !h["cell"][1].is_number_integer())
            continue;
        const Cell cell{h["cell"][0].get<int>(), h["cell"][1].get<int>()};
        Heading heading = Heading::North;
        if (h.contains("heading"))
            for (Heading x : {Heading::North, Heading::East, Heading::South, Heading::West})
                if (h["heading"] == HeadingName(x)) heading = x;
        auto meets = [&](size_t i) {
            return DriveMeetsHurdle(f, f.cars[i], level.routes[i], cell, heading);
        };
        // The first bulldozer in file order whose drive meets the hurdle is the one the other cars
        // wait for; -1 means there is none.
        int dozer = -1;
        for (size_t i = 0; i < f.cars.size() && dozer < 0; ++i)
            if (f.cars[i].kind == CarKind::Bulldozer && meets(i)) dozer = int(i);
        for (size_t i = 0; i < f.cars.size(); ++i) {
            if (f.cars[i].kind == CarKind::Bulldozer || !meets(i)) continue;
            if (dozer < 0) {
                // Only the first uncleared hurdle is reported, so the caller must pass an empty
                // string to get a message.
                if (unclearable && unclearable->empty())
                    *unclearable = "the hurdle at [" + std::to_string(cell.x) + ", " +
                                   std::to_string(cell.y) + "] stands on the route of '" +
                                   f.cars[i].id + "' and no bulldozer's route carries it away";
                continue;
            }
            // The bulldozer may already block this car directly; the search keeps it from being
            // listed twice. The new edge can also close a cycle, when the bulldozer itself waits
            // for this car.
            if (std::find(g[i].begin(), g[i].end(), dozer) == g[i].end()) g[i].push_back(dozer);
        }
    }
    return g;
}

namespace {

// A cycle reachable from `start` in `graph`, as car indices in blocking order; empty if none.
std::vector<int> FindCycle(const std::vector<std::vector<int>>& graph, int start) {
    // Colours: 0 unseen, 1 on the current path, 2 finished without finding a cycle. The stack
    // holds the current path in order.
    std::vector<int> colour(graph.size(), 0), stack;
    std::vector<int> found;
    std::function<bool(int)> dfs = [&](int i) -> bool {
        colour[size_t(i)] = 1;
        stack.push_back(i);
        for (int j : graph[size_t(i)]) {
            if (colour[size_t(j)] == 1) {
                auto it = std::find(stack.begin(), stack.end(), j);
                // The cycle is the path from the repeated car onward: with path 4, 2, 7 and an
                // edge from 7 back to 2, the result is 2, 7. Car 4 only leads to it and is left
                // out.
                found.assign(it, stack.end());
                return true;
            }
            if (colour[size_t(j)] == 0 && dfs(j)) return true;
        }
        stack.pop_back();
        colour[size_t(i)] = 2;
        return false;
    };
    if (start >= 0) {
        dfs(start);
    } else {
        for (size_t i = 0; i < graph.size() && found.empty(); ++i)
            if (colour[i] == 0) dfs(int(i));
    }
    return found;
}

}  // namespace

Solution Solve(const PlannedLevel& level) {
    Solution s;
    const LevelFile& f = level.file;
    const size_t n = f.cars.size();
    for (size_t i = 0; i < n; ++i)
        if (IsEmergency(f.cars[i].kind)) {
            s.emergency = int(i);
            break;
        }
    // This counts the level's own lists, before hurdle waits are added, so a car held up only by a
    // hurdle still counts as free.
    for (const auto& b : level.Blockers()) s.freeAtStart += b.empty() ? 1 : 0;

    // The graph the player must clear: every car, or for an emergency level the vehicle's way to
    // its stop and, transitively, the ways of the cars that stand in it.
    std::vector<std::vector<int>> graph = RemovalGraph(level, &s.blockedBy);
    std::vector<bool> needed(n, s.emergency < 0);
    if (s.emergency >= 0) {
        std::vector<int> todo = {s.emergency};
        needed[size_t(s.emergency)] = true;
        while (!todo.empty()) {
            int i = todo.back();
            todo.pop_back();
            for (int j : graph[size_t(i)])
                if (!needed[size_t(j)]) {
                    needed[size_t(j)] = true;
                    todo.push_back(j);
                }
        }
    }
    // With an emergency vehicle only cycles reachable from it matter; with -1 the whole graph is
    // searched.
    std::vector<int> cycle = FindCycle(graph, s.emergency);
    if (!cycle.empty()) {
        for (int i : cycle) s.cycle.push_back(f.cars[size_t(i)].id);
        return s;
    }
    if (!s.blockedBy.empty()) return s;
    s.solvable = true;
    std::vector<int> depth = BlockingDepths(graph);
    if (s.emergency >= 0) {
        // Other cars may have depth -1 here, but not the vehicle, since no cycle is reachable from
        // it.
        s.blockingDepth = depth[size_t(s.emergency)];
    } else {
        for (int d : depth) s.blockingDepth = std::max(s.blockingDepth, d);
    }

    // Kahn's order, lowest file index first among the free cars, so a board written in a
    // valid order (the tutorial) is solved in that order. The emergency vehicle goes last.
    std::vector<bool> gone(n, false);
    size_t remaining = 0;
    for (size_t i = 0; i < n; ++i) remaining += needed[i] ? 1 : 0;
    while (s.order.size() < remaining) {
        bool progressed = false;
        for (size_t i = 0; i < n; ++i) {
            // Skipping cars that are not needed cannot stall the loop, because the flood above
            // marked every blocker of a needed car as needed.
            if (!needed[i] || gone[i]) continue;
            if (int(i) == s.emergency && s.order.size() + 1 < remaining) continue;
            bool free = std::all_of(graph[i].begin(), graph[i].end(),
                                    [&](int j) { return gone[size_t(j)]; });
            if (!free) continue;
            gone[i] = true;
            s.order.push_back(int(i));
            progressed = true;
            // The scan restarts at index 0 after each removal, so a car just freed goes before
            // later ones. If car 0 waits for 2 and car 1 is free, the order is 1, 2, 0.
            break;
        }
        if (!progressed) break;  // cannot happen without a cycle
    }
    // The level may ask for fewer cars than it holds. Any prefix of the order is itself valid, so
    // the first carCount cars are enough: 5 cars with a count of 3 need 3 moves.
    if (s.emergency < 0 && f.carCount < int(s.order.size()))
        s.order.resize(size_t(std::max(f.carCount, 0)));
    s.minimumMoves = int(s.order.size());
    // Negative when the level allows fewer moves than the minimum: 5 moves against a minimum of 6
    // gives -1.
    s.slack = f.moves - s.minimumMoves;
    s.specialSlack = s.emergency >= 0 ? f.movesForSpecialVehicle - s.minimumMoves : 0;
    return s;
}

}  // namespace offramp::game::levelgen
