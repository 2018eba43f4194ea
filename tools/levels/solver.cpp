#include "tools/levels/solver.h"

#include <algorithm>
#include <functional>

namespace offramp::tools {

using namespace game::level;

std::vector<int> ServiceStopBlockers(const PlannedLevel& level, int car) {
    const CarSpec& spec = level.file.cars[size_t(car)];
    const std::vector<Vec3>& wp = level.routes[size_t(car)].waypoints;
    if (!IsEmergency(spec.kind) || wp.size() < 2) return level.blockers[size_t(car)];
    // Sweep only this car, along its route cut after the stop: a two-car board per other car
    // keeps the sweep to the one route that matters.
    std::vector<int> out;
    PlannedRoute cut = level.routes[size_t(car)];
    cut.waypoints.resize(wp.size() - 1);
    for (size_t j = 0; j < level.file.cars.size(); ++j) {
        if (int(j) == car) continue;
        LevelFile pair = level.file;
        pair.cars = {spec, level.file.cars[j]};
        std::vector<std::vector<int>> b = ComputeBlockers(pair, {cut, level.routes[j]});
        if (!b[0].empty()) out.push_back(int(j));
    }
    return out;
}

std::vector<int> BlockingDepths(const std::vector<std::vector<int>>& blockers) {
    const size_t n = blockers.size();
    std::vector<int> depth(n, 0);  // 0 unvisited, -2 on the stack, -1 cyclic
    std::function<int(size_t)> visit = [&](size_t i) -> int {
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

namespace {

// A cycle reachable from `start` in `graph`, as car indices in blocking order; empty if none.
std::vector<int> FindCycle(const std::vector<std::vector<int>>& graph, int start) {
    std::vector<int> colour(graph.size(), 0), stack;
    std::vector<int> found;
    std::function<bool(int)> dfs = [&](int i) -> bool {
        colour[size_t(i)] = 1;
        stack.push_back(i);
        for (int j : graph[size_t(i)]) {
            if (colour[size_t(j)] == 1) {
                auto it = std::find(stack.begin(), stack.end(), j);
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
    for (const auto& b : level.blockers) s.freeAtStart += b.empty() ? 1 : 0;

    // The graph the player must clear: every car, or for an emergency level the vehicle's way to
    // its stop and, transitively, the ways of the cars that stand in it.
    std::vector<std::vector<int>> graph = level.blockers;
    std::vector<bool> needed(n, s.emergency < 0);
    if (s.emergency >= 0) {
        graph[size_t(s.emergency)] = ServiceStopBlockers(level, s.emergency);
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
    std::vector<int> cycle = FindCycle(graph, s.emergency);
    if (!cycle.empty()) {
        for (int i : cycle) s.cycle.push_back(f.cars[size_t(i)].id);
        return s;
    }
    s.solvable = true;
    std::vector<int> depth = BlockingDepths(graph);
    if (s.emergency >= 0) {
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
            if (!needed[i] || gone[i]) continue;
            if (int(i) == s.emergency && s.order.size() + 1 < remaining) continue;
            bool free = std::all_of(graph[i].begin(), graph[i].end(),
                                    [&](int j) { return gone[size_t(j)]; });
            if (!free) continue;
            gone[i] = true;
            s.order.push_back(int(i));
            progressed = true;
            break;
        }
        if (!progressed) break;  // cannot happen without a cycle
    }
    if (s.emergency < 0 && f.carCount < int(s.order.size())) s.order.resize(size_t(std::max(f.carCount, 0)));
    s.minimumMoves = int(s.order.size());
    s.slack = f.moves - s.minimumMoves;
    s.specialSlack = s.emergency >= 0 ? f.movesForSpecialVehicle - s.minimumMoves : 0;
    return s;
}

}  // namespace offramp::tools
