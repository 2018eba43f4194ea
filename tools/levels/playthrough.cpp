#include "tools/levels/playthrough.h"

#include <chrono>
#include <sstream>

#include "app/host/app_host.h"
#include "app/sim/runner.h"
#include "game/cars/waypoint_manager.h"
#include "game/hazards/level_manager.h"
#include "game/play/game_manager.h"
#include "game/play/level_data.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::tools {

using namespace game;
using namespace game::level;

namespace {

// The introduction and power-up pop-ups that hold the board until their OK is pressed.
const char* const kPopUps[] = {"pedestrainHnt", "signalHnt",      "doubleRoad",
                               "emergencyPopUp", "taxiPopUp",     "ambulancePopUp",
                               "fireTruckPopUp", "flyingPopUp",   "hintPopUp"};

// Presses OK on every pop-up that is up; true when one was.
bool CloseOpenPopUps(Scene& scene) {
    bool any = false;
    for (GameObject* g : scene.AllObjects()) {
        if (!g->activeInHierarchy()) continue;
        bool isPopUp = false;
        for (const char* name : kPopUps) isPopUp = isPopUp || g->name == name;
        if (!isPopUp) continue;
        for (Button* b : g->GetComponentsInChildren<Button>())
            if (b->gameObject()->name.size() > 2 &&
                b->gameObject()->name.compare(b->gameObject()->name.size() - 2, 2, "Ok") == 0)
                any = b->Click() || any;
    }
    return any;
}

}  // namespace

std::vector<PlayStep> StepsFromOrder(const std::vector<int>& order) {
    std::vector<PlayStep> steps;
    for (int car : order) steps.push_back({car, 0});
    return steps;
}

bool HasTimingHazards(const LevelFile& f) {
    return !f.hazards.pedestrians.empty() || !f.hazards.lights.empty() ||
           !f.hazards.signalVolumes.empty();
}

PlayResult PlayLevel(const std::string& levelsDir, int index, const PlannedLevel& level,
                     const std::vector<PlayStep>& steps, const PlayOptions& options) {
    PlayResult r;
    for (const PlayStep& s : steps) r.waits.push_back(s.waitBefore);
    AppOptions o;
    o.manualClockStart = ManualWallClock::DefaultStart();
    o.storage = std::make_unique<MemoryPrefStorage>();
    o.logToConsole = false;
    o.levelsDir = levelsDir;
    AppHost host(std::move(o));
    if (!host.ok()) {
        r.failed = true;
        r.detail = "the app could not be set up: " + host.error();
        return r;
    }
    std::ostringstream out, err;
    ScenarioRunner runner(host, options.dt, out, err);
    const std::vector<std::vector<int>> waysToStop = [&] {
        std::vector<std::vector<int>> w = level.blockers;
        for (size_t i = 0; i < w.size(); ++i)
            if (IsEmergency(level.file.cars[i].kind)) w[i] = ServiceStopBlockers(level, int(i));
        return w;
    }();

    std::vector<Ref<GameObject>> cars;
    auto driving = [&] {
        int n = 0;
        for (const Ref<GameObject>& c : cars)
            if (c)
                if (auto* wm = c->GetComponent<WaypointManager>(); wm && (wm->isMoving || wm->isReturning)) ++n;
        return n;
    };
    runner.frame = [&](double d) {
        if (options.onFrame) {
            const int n = driving();
            auto t0 = std::chrono::steady_clock::now();
            host.Frame(d);
            auto t1 = std::chrono::steady_clock::now();
            options.onFrame(std::chrono::duration<double>(t1 - t0).count(), n);
        } else {
            host.Frame(d);
        }
        ++r.frames;
    };
    auto exec = [&](const std::string& line) {
        std::vector<ScenarioCommand> cmds;
        std::string error;
        if (!ParseScenario(line, cmds, error)) return false;
        return runner.Run(cmds) == kRunOk;
    };
    const bool tutorial = index == 0 && options.tutorialOnIndex0;
    if (!exec("load 2\npref-set _TutorialCompleted int " + std::string(tutorial ? "0" : "1") +
              "\npref-set _ActiveLevel int " + std::to_string(index) +
              "\npref-set _CurrentUserLevel int " + std::to_string(index) + "\n")) {
        r.failed = true;
        r.detail = "the gameplay scene did not load: " + out.str() + err.str();
        return r;
    }
    Scene* scene = host.engine().activeScene();
    GameManager* gm = GameManager::Instance.get();
    if (!scene || !gm) {
        r.failed = true;
        r.detail = "the gameplay scene has no GameManager";
        return r;
    }
    // The first frame runs the referee's start, which picks the layout.
    runner.frame(options.dt);
    LevelData* layout = LevelData::Instance.get();
    LevelInfo* entry = gm->CurrentEntry();
    if (!layout || !entry || gm->currentLevel != index) {
        r.failed = true;
        r.detail = "the gameplay scene did not start level " + std::to_string(index);
        return r;
    }
    for (const Ref<GameObject>& c : layout->levelCars) cars.push_back(c);
    if (cars.size() != level.file.cars.size()) {
        r.failed = true;
        r.detail = "the layout holds " + std::to_string(cars.size()) + " cars, the file " +
                   std::to_string(level.file.cars.size());
        return r;
    }

    int lastTapped = -1;
    auto failedNow = [&]() -> bool {
        LevelManager* lm = LevelManager::Instance.get();
        if (!lm) return false;
        auto shown = [](const Ref<GameObject>& g) { return g && g->activeSelf(); };
        if (lm->isLevelFailed || shown(lm->PedestrainCanvas) || shown(lm->SignalCanvas) ||
            shown(lm->levelLooseCanvas) || shown(lm->MovesLooseCanvas)) {
            r.failed = true;
            r.failedStep = lastTapped;
            r.detail = lm->isLevelFailed ? "the level failed for moves"
                       : shown(lm->PedestrainCanvas) ? "a car ran down a pedestrian"
                       : shown(lm->SignalCanvas) ? "a car ran a red light"
                                                 : "the level failed";
            return true;
        }
        return false;
    };
    auto frames = [&](double seconds) {
        for (int i = 0; i < int(seconds / options.dt + 0.5); ++i) runner.frame(options.dt);
    };

    // The intro zoom holds taps for a second; then the pop-ups that froze the board go.
    frames(1.2);
    for (int i = 0; i < int(2.0 / options.dt) && (CloseOpenPopUps(*scene) || gm->noCarMove); ++i)
        runner.frame(options.dt);
    if (gm->noCarMove) {
        r.failed = true;
        r.detail = "taps stay blocked after the introduction";
        return r;
    }

    const int stepFrames = int(options.stepTimeout / options.dt);
    for (size_t k = 0; k < steps.size(); ++k) {
        const int i = steps[k].car;
        GameObject* car = cars[size_t(i)].get();
        auto* wm = car ? car->GetComponent<WaypointManager>() : nullptr;
        const std::string& id = level.file.cars[size_t(i)].id;
        if (!wm) {
            r.failed = true;
            r.detail = "car '" + id + "' is gone before its turn";
            return r;
        }
        auto isFree = [&] {
            for (int j : waysToStop[size_t(i)])
                if (cars[size_t(j)] && cars[size_t(j)]->activeSelf()) return false;
            return !gm->noCarMove && !(gm->isCarMoving && !wm->carsList.empty());
        };
        int waited = 0;
        while (!isFree()) {
            if (failedNow()) return r;
            if (++waited > stepFrames) {
                r.failed = true;
                r.failedStep = int(k);
                r.detail = "car '" + id + "' was not free to go within " +
                           std::to_string(int(options.stepTimeout)) + " s";
                return r;
            }
            runner.frame(options.dt);
        }
        frames(steps[k].waitBefore);
        // A tap may land on a car driving past in front of it; press again as a player would.
        bool started = false;
        for (int tries = 0; tries < 60 && !started; ++tries) {
            if (failedNow()) return r;
            const int movesBefore = entry->currentMission;
            ScenarioCommand tap{0, "tap", {id}, "tap " + id};
            if (runner.Execute(tap) != kRunOk) {
                r.failed = true;
                r.detail = "car '" + id + "' cannot be tapped: " + err.str();
                return r;
            }
            started = wm->isMoving || wm->canmove || wm->specialCarMoved || !car->activeSelf();
            if (!started && entry->currentMission != movesBefore) {
                r.failed = true;
                r.failedStep = int(k);
                r.detail = "the tap on car '" + id + "' reached another car in front of it";
                return r;
            }
        }
        if (!started) {
            r.failed = true;
            r.failedStep = int(k);
            r.detail = "taps on car '" + id + "' never reached it (something stands in front of "
                       "it from the camera, or taps are blocked)";
            return r;
        }
        lastTapped = int(k);
        r.movesLeft = entry->currentMission;
        r.specialMovesLeft = entry->movesForSpecialVehicle;
    }
    LevelManager* lm = LevelManager::Instance.get();
    for (int i = 0; i < stepFrames; ++i) {
        if (failedNow()) return r;
        if (lm && lm->levelCompleteCanvas && lm->levelCompleteCanvas->activeSelf()) {
            r.passed = true;
            return r;
        }
        runner.frame(options.dt);
    }
    r.failed = true;
    r.detail = "the level-complete screen did not open within " +
               std::to_string(int(options.stepTimeout)) + " s of the last tap";
    return r;
}

PlayResult PlayWithSafeMoments(const std::string& levelsDir, int index, const PlannedLevel& level,
                               const Solution& solution, const PlayOptions& options,
                               double maxWait) {
    std::vector<PlayStep> steps = StepsFromOrder(solution.order);
    for (;;) {
        PlayResult r = PlayLevel(levelsDir, index, level, steps, options);
        if (r.passed || !HasTimingHazards(level.file) || r.failedStep < 0) return r;
        PlayStep& s = steps[size_t(r.failedStep)];
        if (s.waitBefore + 0.25 > maxWait) return r;
        s.waitBefore += 0.25;
    }
}

}  // namespace offramp::tools
