// The first gameplay scene load of a process against a later level start. Each sample is a
// fresh child process (forked before the game is touched) that plays the player's order: the
// menu scene (which reads the level table: every file, every route planned), then the first
// gameplay scene load with its first frame (the referee's start builds the chosen board), then
// ten later starts of other levels. A second figure loads the gameplay scene directly, so that
// one load also reads the table (the runner's `load 2`, the desktop's --level).
//
//   build/release/bench/bench_scene_load [RUNS]
//
// Target: the first gameplay load within 3 x the median later start.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/host/app_host.h"
#include "game/audio/clips.h"
#include "game/level/level_routes.h"
#include "game/level/level_table.h"

using namespace offramp;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kLaterStarts = 10;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Milliseconds of one gameplay scene load and its first frame, at table index `level`.
double StartLevel(AppHost& host, int level) {
    host.prefs().SetInt("_ActiveLevel", level);
    auto t0 = Clock::now();
    host.engine().LoadSceneNow(2);
    host.Frame(1.0 / 60.0);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// What the first load no longer does: every board's blocker lists and every sound clip.
double DeferredWork() {
    auto t0 = Clock::now();
    for (const game::level::PlannedLevel& l : game::level::GameLevelTable().levels)
        (void)game::level::ComputeBlockers(l.file, l.routes);
    for (int k = 0; k < game::kClipKindCount; ++k) (void)game::SynthesiseClip(game::ClipKind(k));
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// In a child: the menu, the first start, the median of the later ones, and the work left out.
std::array<double, 4> Sample() {
    AppHost host(HeadlessOptions());
    host.prefs().SetInt("_TutorialCompleted", 1);
    host.engine().LoadSceneNow(1);
    host.Frame(1.0 / 60.0);
    double first = StartLevel(host, 0);
    std::vector<double> later;
    for (int i = 1; i <= kLaterStarts; ++i) later.push_back(StartLevel(host, i * 3));
    return {first, Median(later), DeferredWork(), 0};
}

// In a child: the gameplay scene loaded first thing, the table read in that load.
std::array<double, 4> SampleDirect() {
    AppHost host(HeadlessOptions());
    host.prefs().SetInt("_TutorialCompleted", 1);
    return {StartLevel(host, 0), 0, 0, 0};
}

template <typename F>
bool InChild(F sample, std::array<double, 4>& out) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::array<double, 4> s = sample();
        _exit(write(fds[1], s.data(), sizeof s) == sizeof s ? 0 : 1);
    }
    close(fds[1]);
    bool ok = read(fds[0], out.data(), sizeof out) == sizeof out;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    std::vector<double> first, later, deferred, direct;
    for (int i = 0; i < runs; ++i) {
        std::array<double, 4> s{}, d{};
        if (!InChild(Sample, s) || !InChild(SampleDirect, d)) {
            std::fprintf(stderr, "bench_scene_load: a sample failed\n");
            return 1;
        }
        first.push_back(s[0]);
        later.push_back(s[1]);
        deferred.push_back(s[2]);
        direct.push_back(d[0]);
    }
    double f = Median(first), l = Median(later);
    std::printf(
        "gameplay scene load with its first frame, median of %d processes: after the menu, "
        "the first %.1f ms, a later level start %.1f ms: %.1f x (target at most 3 x); loaded "
        "first thing, reading the table too: %.1f ms (%.1f x); planning every board's "
        "blockers and synthesising every clip, which the first load did before: %.1f ms\n",
        runs, f, l, f / l, Median(direct), Median(direct) / l, Median(deferred));
    return f <= 3 * l ? 0 : 1;
}
