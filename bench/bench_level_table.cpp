// The whole level table played headless, the way the table test plays it: every level loaded
// in the gameplay scene and its cars tapped in the solver's order. Reports how much faster
// than real time the table plays (simulated seconds per second of wall clock, scene loads
// included), and the median cost of one frame of the largest level while its cars drive.
//
//   build/release/bench/bench_level_table
//
// Targets: the table at least 1000 times faster than real time; a frame of the largest level
// under 50 microseconds (a 60 Hz frame has 16,700).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "game/levelgen/solver.h"
#include "platform/core/log.h"
#include "tools/levels/playthrough.h"
#include "tools/levels/table_check.h"

namespace {

using namespace offramp;
using namespace offramp::tools;

const std::string kLevels = std::string(OFFRAMP_CONTENT_DIR) + "/levels";

const CheckedTable& Table() {
    static const CheckedTable table = CheckTable(kLevels, true);
    return table;
}

void BM_PlayWholeTable(benchmark::State& state) {
    const CheckedTable& table = Table();
    long frames = 0, failed = 0;
    double seconds = 0, startSeconds = 0, playSeconds = 0;
    for (auto _ : state) {
        frames = 0;
        failed = 0;
        startSeconds = playSeconds = 0;
        auto t0 = std::chrono::steady_clock::now();
        for (const CheckedLevel& l : table.levels) {
            if (!l.level || !l.solution.solvable) {
                ++failed;
                continue;
            }
            // The first frame of a level runs the referee's start, which destroys the other
            // layouts of the scene; it is told apart from the frames of play.
            PlayOptions opts;
            bool first = true;
            opts.onFrame = [&](double s, int) {
                (first ? startSeconds : playSeconds) += s;
                first = false;
            };
            PlayResult r = PlayWithSafeMoments(kLevels, l.index, *l.level, l.solution, opts);
            frames += r.frames;
            failed += r.passed ? 0 : 1;
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double simulated = double(frames) / 60.0;
    state.counters["levels"] = double(table.levels.size());
    state.counters["not_passed"] = double(failed);
    state.counters["frames"] = double(frames);
    state.counters["sim_frames_per_s"] = double(frames) / seconds;
    state.counters["x_real_time"] = simulated / seconds;
    // Without the scene loads and each level's first frame: the speed of play itself.
    state.counters["x_real_time_play"] = simulated / playSeconds;
    state.counters["level_start_ms"] = 1e3 * (seconds - playSeconds) / double(table.levels.size());
    if (failed) state.SkipWithError("a level of the table did not pass");
}
BENCHMARK(BM_PlayWholeTable)->Unit(benchmark::kMillisecond)->Iterations(1);

// The level with the most cars: every frame in which a car drives (forward or back) is timed.
void BM_LargestLevelFrame(benchmark::State& state) {
    const CheckedTable& table = Table();
    const CheckedLevel* largest = nullptr;
    for (const CheckedLevel& l : table.levels)
        if (l.level && (!largest || l.level->file.cars.size() > largest->level->file.cars.size()))
            largest = &l;
    if (!largest) {
        state.SkipWithError("the table holds no level");
        return;
    }
    std::vector<double> costs;
    int peakDriving = 0;
    PlayOptions opts;
    opts.onFrame = [&](double s, int driving) {
        if (driving > 0) costs.push_back(s);
        peakDriving = std::max(peakDriving, driving);
    };
    for (auto _ : state) {
        costs.clear();
        PlayResult r =
            PlayWithSafeMoments(kLevels, largest->index, *largest->level, largest->solution, opts);
        if (!r.passed) state.SkipWithError(("the largest level did not pass: " + r.detail).c_str());
    }
    std::sort(costs.begin(), costs.end());
    const double median = costs.empty() ? 0 : costs[costs.size() / 2];
    state.counters["index"] = largest->index;
    state.counters["cars"] = double(largest->level->file.cars.size());
    state.counters["driving_frames"] = double(costs.size());
    state.counters["peak_cars_driving"] = peakDriving;
    state.counters["median_frame_us"] = median * 1e6;
    state.counters["p90_frame_us"] = costs.empty() ? 0 : costs[costs.size() * 9 / 10] * 1e6;
}
BENCHMARK(BM_LargestLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
