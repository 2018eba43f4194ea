#include "tools/levels/playthrough.h"

#include <algorithm>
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
const char* const kPopUps[] = {"pedestrainHnt",  "signalHnt",   "doubleRoad",
                               "emergencyPopUp", "taxiPopUp",   "ambulancePopUp",
                               "fireTruckPopUp", "flyingPopUp", "hintPopUp"};

}  // namespace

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
    AppHost host(HeadlessOptions(levelsDir));
    if (!host.ok()) {
        PlayResult r;
        r.failed = true;
        r.detail = "the app could not be set up: " + host.error();
        return r;
    }
    return PlayLevelOn(host, index, level, steps, options);
}

PlayResult PlayLevelOn(AppHost& host, int index, const PlannedLevel& level,
                       const std::vector<PlayStep>& steps, const PlayOptions& options) {
    PlayResult r;
    for (const PlayStep& s : steps) r.waits.push_back(s.waitBefore);
    std::ostringstream out, err;
    ScenarioRunner runner(host, options.dt, out, err);
    const std::vector<std::vector<int>> waysToStop = RemovalGraph(level);
    // The traffic lights each route crosses: a player sends a car over a stop line just as its
    // light turns green.
    std::vector<std::vector<int>> lightsOnRoute(level.file.cars.size());
    for (size_t k = 0; k < level.file.hazards.lights.size(); ++k) {
        const auto& l = level.file.hazards.lights[k];
        if (!l.contains("cell") || !l.contains("heading")) continue;
        const Cell c{l["cell"][0].get<int>(), l["cell"][1].get<int>()};
        Heading h = Heading::North;
        for (Heading x : {Heading::North, Heading::East, Heading::South, Heading::West})
            if (l["heading"] == HeadingName(x)) h = x;
        const Vec3 edge =
            (CellCenter(level.file, c) + CellCenter(level.file, Step(c, Reverse(h)))) * 0.5f;
        for (size_t i = 0; i < level.file.cars.size(); ++i)
            if (RoutePasses(level.routes[i], edge, 0.45f)) lightsOnRoute[i].push_back(int(k));
    }
    std::vector<Ref<GameObject>> greenLamps;
    std::vector<long> greenSince;
    // Pedestrians that cross a route near its start: a player sends the car just as the
    // pedestrian reaches the verge and pauses there, which leaves a good second to pass.
    struct Walker {
        std::vector<Vec3> stops;
        Ref<GameObject> object;
        long stillSince = -1;
    };
    std::vector<Walker> walkers;
    std::vector<std::vector<int>> walkersOnRoute(level.file.cars.size());
    for (size_t k = 0; k < level.file.hazards.pedestrians.size(); ++k) {
        const auto& pj = level.file.hazards.pedestrians[k];
        Walker w;
        if (pj.contains("path"))
            for (const auto& pt : pj["path"])
                if (pt.is_array() && pt.size() == 2 && pt[0].is_number() && pt[1].is_number())
                    w.stops.push_back(CellCenter(level.file, {0, 0}) +
                                      Vec3{pt[0].get<float>(), 0, pt[1].get<float>()});
        walkers.push_back(w);
        for (size_t i = 0; i < level.file.cars.size() && w.stops.size() >= 2; ++i) {
            // How far the car drives before it reaches the walk.
            const auto& wp = level.routes[i].waypoints;
            float along = 0;
            bool near = false;
            for (size_t a = 0; a + 1 < wp.size() && !near; ++a) {
                for (size_t b = 0; b < w.stops.size() && !near; ++b) {
                    PlannedRoute leg;
                    leg.waypoints = {wp[a], wp[a + 1]};
                    const Vec3 s0 = w.stops[b], s1 = w.stops[(b + 1) % w.stops.size()];
                    for (int t = 0; t <= 8 && !near; ++t)
                        near = RoutePasses(leg, s0 + (s1 - s0) * (float(t) / 8), 0.75f);
                }
                if (!near) along += Vec3::Distance(wp[a], wp[a + 1]);
            }
            // Within the second of the pause: 6.5 units per second, gaining 7 per second.
            if (near && along <= 8.0f) walkersOnRoute[i].push_back(int(k));
        }
    }

    std::vector<Ref<GameObject>> cars;
    auto driving = [&] {
        int n = 0;
        for (const Ref<GameObject>& c : cars)
            if (c)
                if (auto* wm = c->GetComponent<WaypointManager>();
                    wm && (wm->isMoving || wm->isReturning))
                    ++n;
        return n;
    };
    auto trackWalkers = [&] {
        for (Walker& w : walkers) {
            bool still = false;
            if (w.object)
                for (const Vec3& stop : w.stops)
                    still =
                        still || Vec3::Distance(w.object->transform()->position(), stop) < 0.02f;
            if (!still)
                w.stillSince = -1;
            else if (w.stillSince < 0)
                w.stillSince = r.frames;
        }
    };
    auto trackLights = [&] {
        for (size_t k = 0; k < greenLamps.size(); ++k) {
            const bool green = greenLamps[k] && greenLamps[k]->activeInHierarchy();
            if (!green)
                greenSince[k] = -1;
            else if (greenSince[k] < 0)
                greenSince[k] = r.frames;
        }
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
        trackLights();
        trackWalkers();
    };
    auto exec = [&](const std::string& line) {
        std::vector<ScenarioCommand> cmds;
        std::string error;
        if (!ParseScenario(line, cmds, error)) return false;
        return runner.Run(cmds) == kRunOk;
    };
    const bool tutorial = index == 0 && options.tutorialOnIndex0;
    const std::string setUp =
        options.keepProgress
            ? std::string("load 2\n")
            : "load 2\npref-set _TutorialCompleted int " + std::string(tutorial ? "0" : "1") +
                  "\npref-set _ActiveLevel int " + std::to_string(index) +
                  "\npref-set _CurrentUserLevel int " + std::to_string(index) + "\n";
    if (!exec(setUp)) {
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
    for (size_t k = 0; k < level.file.hazards.lights.size(); ++k) {
        GameObject* lamp = nullptr;
        for (GameObject* g : scene->AllObjects())
            if (g->name == "TrafficLight" + std::to_string(k + 1) + ".greenLight") lamp = g;
        greenLamps.push_back(lamp);
        greenSince.push_back(-1);
    }
    for (size_t k = 0; k < walkers.size(); ++k)
        for (GameObject* g : scene->AllObjects())
            if (g->name == "Pedestrian" + std::to_string(k + 1)) walkers[k].object = g;
    if (cars.size() != level.file.cars.size()) {
        r.failed = true;
        r.detail = "the layout holds " + std::to_string(cars.size()) + " cars, the file " +
                   std::to_string(level.file.cars.size());
        return r;
    }

    int lastTapped = -1;
    std::vector<int> tappedCars;
    auto failedNow = [&]() -> bool {
        LevelManager* lm = LevelManager::Instance.get();
        if (!lm) return false;
        auto shown = [](const Ref<GameObject>& g) { return g && g->activeSelf(); };
        if (lm->isLevelFailed || shown(lm->PedestrainCanvas) || shown(lm->SignalCanvas) ||
            shown(lm->levelLooseCanvas) || shown(lm->MovesLooseCanvas)) {
            r.failed = true;
            r.failedStep = lastTapped;
            r.detail = lm->isLevelFailed             ? "the level failed for moves"
                       : shown(lm->PedestrainCanvas) ? "a car ran down a pedestrian"
                       : shown(lm->SignalCanvas)     ? "a car ran a red light"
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
            // A bulldozer drives alone: the hurdle it carries off crashes any car it meets.
            const bool dozer = level.file.cars[size_t(i)].kind == CarKind::Bulldozer;
            for (size_t j = 0; j < cars.size(); ++j) {
                if (int(j) == i || !cars[j] || !cars[j]->activeSelf()) continue;
                auto* o = cars[j]->GetComponent<WaypointManager>();
                const bool drivingNow = o && (o->isMoving || o->isReturning);
                if (drivingNow && (dozer || level.file.cars[j].kind == CarKind::Bulldozer))
                    return false;
            }
            for (int k : walkersOnRoute[size_t(i)]) {
                const Walker& w = walkers[size_t(k)];
                if (w.object &&
                    (w.stillSince < 0 || double(r.frames - w.stillSince) * options.dt > 0.1))
                    return false;
            }
            for (int k : lightsOnRoute[size_t(i)])
                if (greenSince[size_t(k)] < 0 ||
                    double(r.frames - greenSince[size_t(k)]) * options.dt > 1.0)
                    return false;
            return !gm->noCarMove && !(gm->isCarMoving && !wm->carsList.empty());
        };
        int waited = 0;
        while (!isFree()) {
            if (failedNow()) return r;
            if (++waited > stepFrames) {
                r.failed = true;
                r.failedStep = int(k);
                std::string still;
                for (int j : waysToStop[size_t(i)])
                    if (cars[size_t(j)] && cars[size_t(j)]->activeSelf()) {
                        still += " " + level.file.cars[size_t(j)].id;
                        auto* o = cars[size_t(j)]->GetComponent<WaypointManager>();
                        const bool tapped =
                            std::find(tappedCars.begin(), tappedCars.end(), j) != tappedCars.end();
                        if (tapped && o) {
                            const bool home = Vec3::Distance(o->transform()->position(),
                                                             o->initialPosition) < 0.01f;
                            still += o->isMoving || o->isReturning ? " (tapped, still driving)"
                                     : home ? " (tapped, but it crashed and drove back)"
                                            : " (tapped, but it stopped on the way)";
                        }
                    }
                r.detail = "car '" + id + "' was not free to go within " +
                           std::to_string(int(options.stepTimeout)) + " s" +
                           (still.empty() ? std::string(" (taps stayed blocked)")
                                          : "; still in its way:" + still);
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
            r.detail = "taps on car '" + id +
                       "' never reached it (something stands in front of "
                       "it from the camera, or taps are blocked)";
            return r;
        }
        lastTapped = int(k);
        tappedCars.push_back(i);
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
        if (s.waitBefore + 0.5 > maxWait) return r;
        s.waitBefore += 0.5;
    }
}

}  // namespace offramp::tools
