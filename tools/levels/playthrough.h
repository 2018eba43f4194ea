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
#include "game/levelgen/board_check.h"
#include "game/levelgen/solver.h"

namespace offramp {
class AppHost;
class Scene;
}  // namespace offramp

namespace offramp::tools {

using namespace game::levelgen;

struct PlayStep {
    int car = 0;            // index into the level's cars
    double waitBefore = 0;  // scaled seconds to wait once the car is free, before the tap
    // Tap `waitBefore` after the cars in the way have gone, whatever the pedestrians and lights
    // show (the window sweep); otherwise the play waits for a safe moment first.
    bool ignoreHazards = false;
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
    // Plays up to this step only (-1: all of them) and stops once its car is through: off the
    // board, or, for an emergency vehicle, the level passed. `passed` then tells that step.
    int lastStep = -1;
    // Keeps the play as an offramp-sim scenario in PlayResult::script.
    bool recordScript = false;
    // When set: whether the way looks clear for the last played step's car, before its wait
    // and after every frame of it (entry n: after n frames), as LookedClear judges at a tap.
    std::vector<char>* clearDuringWait = nullptr;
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
    // At the last tap the way looked clear, as a careful player judges it: every light on the
    // car's route green, no pedestrian whose walk crosses it on the route or walking onto it.
    bool lookedClear = false;
    // With PlayOptions::recordScript: the play as offramp-sim lines (the set-up, each pop-up's
    // OK, each tap after the frames that came before it), which replays it frame for frame.
    std::vector<std::string> script;
};

// One step of a solution whose route meets a pedestrian or a light, and the widest window of
// tap moments in which a player who taps while the way looks clear gets the car through.
struct HazardWindow {
    int step = 0;         // index in the solver's order
    int car = 0;          // index into the level's cars
    double width = 0;     // seconds: passing, clear-looking samples in a row times the sample step
    bool capped = false;  // the sweep stopped there: the window is at least `width`
    std::string hazards;  // what the route meets ("pedestrian 1, light 2")
    // With a full sweep: the tap moments (seconds after the car was free) at which the way
    // looked clear and the car did not get through. A careful player is never to meet one.
    std::vector<double> falseClear;
};

struct WindowSweepOptions {
    double sample = 0.1;  // seconds between the tap moments tried
    double coarse = 0.5;  // the first pass tries every this many seconds, then refines
    double horizon = 10;  // at most this many seconds of tap moments (a light's cycle is 10)
    double cap = 2;       // a window this wide is wide enough; the sweep of its step stops
    // Tries every moment of the cycle (no coarse pass, no cap) and records the moments that
    // look clear and fail (HazardWindow::falseClear).
    bool full = false;
};

struct WindowSweep {
    PlayResult play;  // the careful player's play-through the sweep starts from
    std::vector<HazardWindow> windows;
    // The narrowest of the steps' windows (the level's figure); -1 when no step meets a hazard.
    double narrowest = -1;
    int narrowestStep = -1;  // index in `windows`
    long samples = 0;        // plays the sweep took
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

// Plays the solver's order as a careful player (PlayWithSafeMoments), then, for every step whose
// route meets a pedestrian or a light, replays the level up to that step with the tap moved in
// `sample` steps over `horizon` seconds after the car is free, and measures the widest run of
// moments at which the way looks clear and the tap gets the car through.
WindowSweep SweepHazardWindows(const std::string& levelsDir, int index,
                               const game::level::PlannedLevel& level, const Solution& solution,
                               const PlayOptions& options = {},
                               const WindowSweepOptions& sweep = {});

// The hazards the route of each car meets: traffic lights whose stop line it crosses and
// pedestrians whose walk comes within a car's reach of it (anywhere along it).
struct RouteHazards {
    std::vector<std::vector<int>> lights;       // per car: light indices (file order)
    std::vector<std::vector<int>> pedestrians;  // per car: pedestrian indices (file order)
};
RouteHazards HazardsOnRoutes(const game::level::PlannedLevel& level);

// Seconds after which a hazard repeats itself: light `k` (red, green) or pedestrian `k` (its
// walk round the loop with the pauses).
double HazardCycle(const game::level::LevelFile& level, bool light, int k);

// Presses OK on every introduction or power-up pop-up that is up in `scene`; true when one was.
// The buttons pressed are added to `pressed` when given.
bool CloseOpenPopUps(Scene& scene, std::vector<std::string>* pressed = nullptr);

}  // namespace offramp::tools
