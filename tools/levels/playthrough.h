// Plays a level through the real game, headless: the gameplay scene loaded on the table's
// index, the introduction pop-ups closed as a player would, and the cars tapped in a given
// order, each as soon as the cars in its way have left. This is how `solve` checks what the
// removal graph cannot see (timing: pedestrians, lights), how the table test plays every
// level, and what the table benchmark times.
//
// A step that ends the level in a failure is played again from the start with a longer wait
// before it (PlayWithSafeMoments), the way a player waits for a safe moment.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/level/level_table.h"
#include "tools/levels/solver.h"

namespace offramp {
class AppHost;
class Scene;
}  // namespace offramp

namespace offramp::tools {

struct PlayStep {
    int car = 0;            // index into the level's cars
    double waitBefore = 0;  // scaled seconds to wait once the car is free, before the tap
};

struct PlayOptions {
    double dt = 1.0 / 60.0;
    // Index 0 is played as a fresh install (the tutorial on); other indices as a player who
    // has done the tutorial.
    bool tutorialOnIndex0 = true;
    // Longest wait for one step (the car freeing up, the tap taking), in simulated seconds.
    double stepTimeout = 30;
    // Plays on the progress the store already holds (a long session), instead of setting the
    // level index, the level count and the tutorial flag for the one level.
    bool keepProgress = false;
    // Called after every frame with its wall-clock cost in seconds and the number of cars
    // driving (forward or back) during it; the benchmark times frames with it.
    std::function<void(double seconds, int carsDriving)> onFrame;
};

struct PlayResult {
    bool passed = false;  // the level-complete screen opened
    bool failed = false;  // a failure was declared (moves, pedestrian, signal)
    int failedStep = -1;  // the step after whose tap the failure came, -1 before any tap
    std::string detail;   // what went wrong, for messages
    long frames = 0;      // frames simulated, from the scene load to the outcome
    int movesLeft = 0;    // the level's moves left after the last tap
    int specialMovesLeft = 0;
    std::vector<double> waits;  // the waits the steps were played with
};

// The solver's order as steps without waits.
std::vector<PlayStep> StepsFromOrder(const std::vector<int>& order);

// Plays level `index` of the table in `levelsDir` (`level` must be that entry) with `steps`.
PlayResult PlayLevel(const std::string& levelsDir, int index,
                     const game::level::PlannedLevel& level, const std::vector<PlayStep>& steps,
                     const PlayOptions& options = {});

// The same, on a running app: the level is loaded in `host`, whose store and services carry
// over from the levels played before (the soak plays thousands in one session this way).
PlayResult PlayLevelOn(AppHost& host, int index, const game::level::PlannedLevel& level,
                       const std::vector<PlayStep>& steps, const PlayOptions& options = {});

// Plays the solver's order; when a step fails, plays again from the start waiting longer
// before that step (in half seconds, up to `maxWait` seconds per step).
PlayResult PlayWithSafeMoments(const std::string& levelsDir, int index,
                               const game::level::PlannedLevel& level, const Solution& solution,
                               const PlayOptions& options = {}, double maxWait = 8);

// Presses OK on every introduction or power-up pop-up that is up in `scene`; true when one was.
bool CloseOpenPopUps(Scene& scene);

// Whether the level has hazards whose timing matters (pedestrians, lights, signal volumes).
bool HasTimingHazards(const game::level::LevelFile& level);

}  // namespace offramp::tools
