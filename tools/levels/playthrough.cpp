// The playthrough (playthrough.h): the gameplay scene on a table index, introductions closed, and
// each car tapped in the given order as soon as its way is clear.
#include "tools/levels/playthrough.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "app/host/app_host.h"
#include "app/sim/runner.h"
#include "game/cars/waypoint_manager.h"
#include "game/hazards/level_manager.h"
#include "game/hazards/traffic.h"
#include "game/play/game_manager.h"
#include "game/play/level_data.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::tools {

using namespace game;
using namespace game::level;

namespace {

// A pedestrian this near a route stands in a car's way (the car's half width, its own, a
// margin); one walking toward a route from within kNearRoute is about to step onto it.
constexpr float kOnRoute = 0.6f;
constexpr float kNearRoute = 1.6f;
// A careful player goes on green only while the countdown promises this much more than the
// car needs to get over the stop line.
constexpr double kLightMargin = 0.3;

// The introduction and power-up pop-ups that hold the board until their OK is pressed.
const char* const kPopUps[] = {"pedestrainHnt",  "signalHnt",   "doubleRoad",
                               "emergencyPopUp", "taxiPopUp",   "ambulancePopUp",
                               "fireTruckPopUp", "flyingPopUp", "hintPopUp"};

// The points of a pedestrian's walk on the ground, as the hazard builder places them.
std::vector<Vec3> WalkStops(const LevelFile& f, const nlohmann::json& pedestrian) {
    std::vector<Vec3> stops;
    if (pedestrian.contains("path"))
        for (const auto& pt : pedestrian["path"])
            if (pt.is_array() && pt.size() == 2 && pt[0].is_number() && pt[1].is_number())
                stops.push_back(CellCenter(f, {0, 0}) +
                                Vec3{pt[0].get<float>(), 0, pt[1].get<float>()});
    return stops;
}

// How far a car drives along its route before it comes within reach of the walk (the whole
// route when it never does).
float DriveBeforeWalk(const PlannedRoute& route, const std::vector<Vec3>& stops) {
    const auto& wp = route.waypoints;
    float along = 0;
    for (size_t a = 0; a + 1 < wp.size(); ++a) {
        PlannedRoute leg;
        leg.waypoints = {wp[a], wp[a + 1]};
        for (size_t b = 0; b < stops.size() && stops.size() >= 2; ++b) {
            const Vec3 s0 = stops[b], s1 = stops[(b + 1) % stops.size()];
            for (int t = 0; t <= 8; ++t)
                if (RoutePasses(leg, s0 + (s1 - s0) * (float(t) / 8), 0.75f)) return along;
        }
        along += Vec3::Distance(wp[a], wp[a + 1]);
    }
    return std::numeric_limits<float>::infinity();
}

Heading HeadingOf(const nlohmann::json& v) {
    for (Heading x : {Heading::North, Heading::East, Heading::South, Heading::West})
        if (v == HeadingName(x)) return x;
    return Heading::North;
}

}  // namespace

double HazardCycle(const LevelFile& f, bool light, int k) {
    auto number = [](const nlohmann::json& o, const char* key, double fallback) {
        return o.contains(key) && o[key].is_number() ? o[key].get<double>() : fallback;
    };
    if (light)  // red 5 s, then green 4 s and the light's extra green
        return 9 + number(f.hazards.lights[size_t(k)], "greenTimer", 0);
    const auto& p = f.hazards.pedestrians[size_t(k)];
    const std::vector<Vec3> stops = WalkStops(f, p);
    const double speed = number(p, "moveSpeed", 5);
    double walk = 0;
    for (size_t b = 0; b < stops.size(); ++b)
        walk += Vec3::Distance(stops[b], stops[(b + 1) % stops.size()]);
    // A pause of a second at each point; a pedestrian that does not walk has no cycle.
    return speed > 0 ? walk / speed + double(stops.size()) : 0;
}

namespace {

// The middle of light `l`'s stop line: the edge where the traffic it faces enters its cell.
std::optional<Vec3> StopLine(const LevelFile& f, const nlohmann::json& l) {
    if (!l.contains("cell") || !l.contains("heading")) return std::nullopt;
    const Cell c{l["cell"][0].get<int>(), l["cell"][1].get<int>()};
    const Heading h = HeadingOf(l["heading"]);
    return (CellCenter(f, c) + CellCenter(f, Step(c, Reverse(h)))) * 0.5f;
}

// How far along its route a car drives from its parking place to the point nearest `p`.
float DistanceAlong(const PlannedRoute& route, Vec3 p) {
    const auto& w = route.waypoints;
    float along = 0, best = 1e9f, at = 0;
    for (size_t k = 0; k + 1 < w.size(); ++k) {
        const Vec3 a = w[k], b = w[k + 1];
        const float dx = b.x - a.x, dz = b.z - a.z, len = std::hypot(dx, dz);
        float t = len > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / (len * len) : 0;
        t = std::clamp(t, 0.0f, 1.0f);
        const float d = std::hypot(a.x + dx * t - p.x, a.z + dz * t - p.z);
        if (d < best) {
            best = d;
            at = along + t * len;
        }
        along += len;
    }
    return at;
}

}  // namespace

RouteHazards HazardsOnRoutes(const PlannedLevel& level) {
    const LevelFile& f = level.file;
    RouteHazards out;
    out.lights.resize(f.cars.size());
    out.pedestrians.resize(f.cars.size());
    for (size_t k = 0; k < f.hazards.lights.size(); ++k) {
        const std::optional<Vec3> edge = StopLine(f, f.hazards.lights[k]);
        if (!edge) continue;
        for (size_t i = 0; i < f.cars.size(); ++i)
            if (RoutePasses(level.routes[i], *edge, 0.45f)) out.lights[i].push_back(int(k));
    }
    for (size_t k = 0; k < f.hazards.pedestrians.size(); ++k) {
        const std::vector<Vec3> stops = WalkStops(f, f.hazards.pedestrians[k]);
        for (size_t i = 0; i < f.cars.size(); ++i)
            if (std::isfinite(DriveBeforeWalk(level.routes[i], stops)))
                out.pedestrians[i].push_back(int(k));
    }
    return out;
}

bool CloseOpenPopUps(Scene& scene, std::vector<std::string>* pressed) {
    bool any = false;
    for (GameObject* g : scene.AllObjects()) {
        if (!g->activeInHierarchy()) continue;
        bool isPopUp = false;
        for (const char* name : kPopUps) isPopUp = isPopUp || g->name == name;
        if (!isPopUp) continue;
        for (Button* b : g->GetComponentsInChildren<Button>())
            if (b->gameObject()->name.size() > 2 &&
                b->gameObject()->name.compare(b->gameObject()->name.size() - 2, 2, "Ok") == 0)
                if (b->Click()) {
                    any = true;
                    if (pressed) pressed->push_back(b->gameObject()->name);
                }
    }
    return any;
}

std::vector<PlayStep> StepsFromOrder(const std::vector<int>& order) {
    std::vector<PlayStep> steps;
    for (int car : order) steps.push_back({car, 0});
    return steps;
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

// [SECTION] One play of a level

namespace {

// A pedestrian of the level as the play sees it: its walk, its object, and since which frame it
// stands still on a point of its walk (a player sends the car just as it reaches the verge and
// pauses there, which leaves a good second to pass).
struct Walker {
    std::vector<Vec3> stops;
    Ref<GameObject> object;
    long stillSince = -1;
    Vec3 last{}, before{};  // its place at the last two frames: is it walking, and where
};

// Plays the steps on a loaded app as a player would: load the level, let the introduction
// pass, then per step wait until the car is free to go (its blockers gone, no bulldozer on the
// move and, for a careful step, its pedestrians paused and its lights freshly green), wait the
// step's extra time and tap it; then wait for the outcome. Every way it can end sets the
// result; with `recordScript` the play is written down as a scenario script as it goes.
class Playthrough {
   public:
    Playthrough(AppHost& host, int index, const PlannedLevel& level,
                const std::vector<PlayStep>& steps, const PlayOptions& options)
        : host_(host),
          index_(index),
          level_(level),
          steps_(steps),
          options_(options),
          runner_(host, options.dt, out_, err_),
          waysToStop_(RemovalGraph(level)),
          met_(HazardsOnRoutes(level)),
          walkersOnRoute_(level.file.cars.size()),
          stepFrames_(int(options.stepTimeout / options.dt)) {
        for (const PlayStep& s : steps) r_.waits.push_back(s.waitBefore);
        for (const auto& pedestrian : level.file.hazards.pedestrians) {
            walkers_.emplace_back();
            walkers_.back().stops = WalkStops(level.file, pedestrian);
        }
        // The seconds each car needs from its tap to its lights' stop lines: 6.5 units per
        // second, gaining 7 per second, the whole car's length past the line.
        reachLight_.resize(level.file.cars.size());
        for (size_t i = 0; i < level.file.cars.size(); ++i)
            for (int k : met_.lights[i]) {
                const float d =
                    DistanceAlong(level.routes[i],
                                  *StopLine(level.file, level.file.hazards.lights[size_t(k)])) +
                    0.5f * float(level.file.cars[i].length);
                reachLight_[i].push_back((-6.5 + std::sqrt(6.5 * 6.5 + 14.0 * d)) / 7.0);
            }
        for (size_t i = 0; i < level.file.cars.size(); ++i)
            for (int k : met_.pedestrians[i])
                // Within the second of the pause: 6.5 units per second, gaining 7 per second.
                if (DriveBeforeWalk(level.routes[i], walkers_[size_t(k)].stops) <= 8.0f)
                    walkersOnRoute_[i].push_back(k);
        runner_.frame = [this](double d) { Frame(d); };
    }

    PlayResult Run() {
        if (!Start() || !SettleIntroduction()) return r_;
        const size_t played = options_.lastStep >= 0
                                  ? std::min(steps_.size(), size_t(options_.lastStep) + 1)
                                  : steps_.size();
        for (size_t k = 0; k < played; ++k)
            if (!PlayStepAt(k)) return r_;
        if (played < steps_.size() || options_.lastStep >= 0)
            AwaitLastCarThrough(played);
        else
            AwaitCompletion();
        return r_;
    }

   private:
    // Ends the play as failed with `detail`; false, for `return Fail(...)`.
    bool Fail(std::string detail) {
        r_.failed = true;
        r_.detail = std::move(detail);
        return false;
    }
    bool FailAt(int step, std::string detail) {
        r_.failedStep = step;
        return Fail(std::move(detail));
    }

    void Frame(double d) {
        if (options_.onFrame) {
            const int n = Driving();
            auto t0 = std::chrono::steady_clock::now();
            host_.Frame(d);
            auto t1 = std::chrono::steady_clock::now();
            options_.onFrame(std::chrono::duration<double>(t1 - t0).count(), n);
        } else {
            host_.Frame(d);
        }
        ++r_.frames;
        TrackLights();
        TrackWalkers();
    }
    void Frames(double seconds) {
        for (int i = 0; i < int(seconds / options_.dt + 0.5); ++i) runner_.frame(options_.dt);
    }

    // Cars on their way (out or back), for the frame-time callback.
    int Driving() const {
        int n = 0;
        for (const Ref<GameObject>& c : cars_)
            if (c)
                if (auto* wm = c->GetComponent<WaypointManager>();
                    wm && (wm->isMoving || wm->isReturning))
                    ++n;
        return n;
    }
    void TrackWalkers() {
        for (Walker& w : walkers_) {
            if (w.object) {
                w.before = w.last;
                w.last = w.object->transform()->position();
            }
            bool still = false;
            if (w.object)
                for (const Vec3& stop : w.stops)
                    still =
                        still || Vec3::Distance(w.object->transform()->position(), stop) < 0.02f;
            if (!still)
                w.stillSince = -1;
            else if (w.stillSince < 0)
                w.stillSince = r_.frames;
        }
    }
    void TrackLights() {
        for (size_t k = 0; k < greenLamps_.size(); ++k) {
            const bool green = greenLamps_[k] && greenLamps_[k]->activeInHierarchy();
            if (!green)
                greenSince_[k] = -1;
            else if (greenSince_[k] < 0)
                greenSince_[k] = r_.frames;
        }
    }

    bool Exec(const std::string& line) {
        std::vector<ScenarioCommand> cmds;
        std::string error;
        if (!ParseScenario(line, cmds, error)) return false;
        return runner_.Run(cmds) == kRunOk;
    }
    // Writes a line of the scenario script, after the frames run since the last one.
    void Record(const std::string& line) {
        if (!options_.recordScript) return;
        if (r_.frames > marked_)
            r_.script.push_back("frames " + std::to_string(r_.frames - marked_));
        r_.script.push_back(line);
        marked_ = r_.frames;
    }

    // Loads the gameplay scene on the level and finds its cars, lamps and pedestrians.
    bool Start() {
        const bool tutorial = index_ == 0 && options_.tutorialOnIndex0;
        const std::string setUp =
            options_.keepProgress
                ? std::string("load 2\n")
                : "load 2\npref-set _TutorialCompleted int " + std::string(tutorial ? "0" : "1") +
                      "\npref-set _ActiveLevel int " + std::to_string(index_) +
                      "\npref-set _CurrentUserLevel int " + std::to_string(index_) + "\n";
        if (options_.recordScript) {
            std::istringstream lines(setUp);
            for (std::string line; std::getline(lines, line);) r_.script.push_back(line);
        }
        if (!Exec(setUp))
            return Fail("the gameplay scene did not load: " + out_.str() + err_.str());
        scene_ = host_.engine().activeScene();
        gm_ = GameManager::Instance.get();
        if (!scene_ || !gm_) return Fail("the gameplay scene has no GameManager");
        // The first frame runs the referee's start, which picks the layout.
        runner_.frame(options_.dt);
        LevelData* layout = LevelData::Instance.get();
        entry_ = gm_->CurrentEntry();
        if (!layout || !entry_ || gm_->currentLevel != index_)
            return Fail("the gameplay scene did not start level " + std::to_string(index_));
        for (const Ref<GameObject>& c : layout->levelCars) cars_.push_back(c);
        for (size_t k = 0; k < level_.file.hazards.lights.size(); ++k) {
            GameObject* lamp = nullptr;
            TrafficManager* manager = nullptr;
            for (GameObject* g : scene_->AllObjects()) {
                if (g->name == "TrafficLight" + std::to_string(k + 1) + ".greenLight") lamp = g;
                if (g->name == "TrafficLight" + std::to_string(k + 1))
                    manager = g->GetComponent<TrafficManager>();
            }
            greenLamps_.push_back(lamp);
            lights_.push_back(manager);
            greenSince_.push_back(-1);
        }
        for (size_t k = 0; k < walkers_.size(); ++k)
            for (GameObject* g : scene_->AllObjects())
                if (g->name == "Pedestrian" + std::to_string(k + 1)) walkers_[k].object = g;
        if (cars_.size() != level_.file.cars.size())
            return Fail("the layout holds " + std::to_string(cars_.size()) + " cars, the file " +
                        std::to_string(level_.file.cars.size()));
        return true;
    }

    // The intro zoom holds taps for a second; then the pop-ups that froze the board go.
    bool SettleIntroduction() {
        Frames(1.2);
        for (int i = 0; i < int(2.0 / options_.dt); ++i) {
            std::vector<std::string> pressed;
            const bool closed = CloseOpenPopUps(*scene_, &pressed);
            for (const std::string& b : pressed) Record("click " + b);
            if (!closed && !gm_->noCarMove) break;
            runner_.frame(options_.dt);
        }
        if (gm_->noCarMove) return Fail("taps stay blocked after the introduction");
        return true;
    }

    // Whether a failure screen is up; sets the result when it is.
    bool FailedNow() {
        LevelManager* lm = LevelManager::Instance.get();
        if (!lm) return false;
        auto shown = [](const Ref<GameObject>& g) { return g && g->activeSelf(); };
        if (lm->isLevelFailed || shown(lm->PedestrainCanvas) || shown(lm->SignalCanvas) ||
            shown(lm->levelLooseCanvas) || shown(lm->MovesLooseCanvas)) {
            FailAt(lastTapped_, lm->isLevelFailed             ? "the level failed for moves"
                                : shown(lm->PedestrainCanvas) ? "a car ran down a pedestrian"
                                : shown(lm->SignalCanvas)     ? "a car ran a red light"
                                                              : "the level failed");
            return true;
        }
        return false;
    }

    // The way looks clear to a careful player, from what the board shows: every light on the
    // route green, with its countdown promising the green for longer than the car needs to
    // reach the stop line; and no pedestrian on the route (within a car's half width and its
    // own), walking toward it from nearby, or standing nearby facing it (a pedestrian turns to
    // where it goes next as it pauses, so one about to step off the verge faces the road).
    bool LookedClear(int car) const {
        for (size_t n = 0; n < met_.lights[size_t(car)].size(); ++n) {
            const int k = met_.lights[size_t(car)][n];
            if (!greenLamps_[size_t(k)] || !greenLamps_[size_t(k)]->activeInHierarchy())
                return false;
            if (GreenPromised(k) < reachLight_[size_t(car)][n] + kLightMargin) return false;
        }
        for (int k : met_.pedestrians[size_t(car)]) {
            const Walker& w = walkers_[size_t(k)];
            if (!w.object) continue;
            const PlannedRoute& route = level_.routes[size_t(car)];
            const float now = RouteDistance(route, w.last);
            const float was = RouteDistance(route, w.before);
            if (now < kOnRoute) return false;
            if (now < kNearRoute && now < was - 1e-4f) return false;
            const Vec3 ahead = w.last + w.object->transform()->rotation() * Vec3::Forward() * 0.3f;
            if (now < kNearRoute && RouteDistance(route, ahead) < now - 0.05f) return false;
        }
        return true;
    }

    // The green time light `k`'s countdown promises from now at least: "go" shows for the
    // first second, then 4, 3 and 2 a second each, then 1 for the extra green time.
    double GreenPromised(int k) const {
        const TrafficManager* tm = lights_[size_t(k)].get();
        if (!tm || !tm->timerImage || !tm->timerImage->gameObject()->activeInHierarchy()) return 0;
        const std::string& shown = tm->timerImage->sprite;
        const double extra = tm->greenTimer;
        if (shown == tm->Go) return 3 + extra;
        if (shown == tm->t4) return 2 + extra;
        if (shown == tm->t3) return 1 + extra;
        if (shown == tm->t2) return extra;
        return 0;
    }

    // Whether car `i` may go now; a `careful` step also waits for its hazards' safe moment.
    bool IsFree(int i, const WaypointManager& wm, bool careful) const {
        for (int j : waysToStop_[size_t(i)])
            if (cars_[size_t(j)] && cars_[size_t(j)]->activeSelf()) return false;
        // A bulldozer drives alone: the hurdle it carries off crashes any car it meets.
        const bool dozer = level_.file.cars[size_t(i)].kind == CarKind::Bulldozer;
        for (size_t j = 0; j < cars_.size(); ++j) {
            if (int(j) == i || !cars_[j] || !cars_[j]->activeSelf()) continue;
            auto* o = cars_[j]->GetComponent<WaypointManager>();
            const bool drivingNow = o && (o->isMoving || o->isReturning);
            if (drivingNow && (dozer || level_.file.cars[j].kind == CarKind::Bulldozer))
                return false;
        }
        for (int walker : walkersOnRoute_[size_t(i)]) {
            const Walker& w = walkers_[size_t(walker)];
            if (careful && w.object &&
                (w.stillSince < 0 || double(r_.frames - w.stillSince) * options_.dt > 0.1))
                return false;
        }
        for (int light : met_.lights[size_t(i)])
            if (careful && (greenSince_[size_t(light)] < 0 ||
                            double(r_.frames - greenSince_[size_t(light)]) * options_.dt > 1.0))
                return false;
        return !gm_->noCarMove && !(gm_->isCarMoving && !wm.carsList.empty());
    }

    // The blockers of car `i` still on the board, with what became of the tapped ones.
    std::string StillInTheWay(int i) const {
        std::string still;
        for (int j : waysToStop_[size_t(i)])
            if (cars_[size_t(j)] && cars_[size_t(j)]->activeSelf()) {
                still += " " + level_.file.cars[size_t(j)].id;
                auto* o = cars_[size_t(j)]->GetComponent<WaypointManager>();
                const bool tapped =
                    std::find(tappedCars_.begin(), tappedCars_.end(), j) != tappedCars_.end();
                if (tapped && o) {
                    const bool home =
                        Vec3::Distance(o->transform()->position(), o->initialPosition) < 0.01f;
                    still += o->isMoving || o->isReturning ? " (tapped, still driving)"
                             : home ? " (tapped, but it crashed and drove back)"
                                    : " (tapped, but it stopped on the way)";
                }
            }
        return still;
    }

    // Step `k`: wait until its car is free, wait its extra time, tap it until it sets off.
    bool PlayStepAt(size_t k) {
        const int i = steps_[k].car;
        GameObject* car = cars_[size_t(i)].get();
        auto* wm = car ? car->GetComponent<WaypointManager>() : nullptr;
        const std::string& id = level_.file.cars[size_t(i)].id;
        if (!wm) return Fail("car '" + id + "' is gone before its turn");
        const bool careful = !steps_[k].ignoreHazards;
        int waited = 0;
        while (!IsFree(i, *wm, careful)) {
            if (FailedNow()) return false;
            if (++waited > stepFrames_) {
                std::string still = StillInTheWay(i);
                return FailAt(int(k), "car '" + id + "' was not free to go within " +
                                          std::to_string(int(options_.stepTimeout)) + " s" +
                                          (still.empty() ? std::string(" (taps stayed blocked)")
                                                         : "; still in its way:" + still));
            }
            runner_.frame(options_.dt);
        }
        const bool lastPlayed =
            options_.lastStep < 0 ? k + 1 == steps_.size() : int(k) == options_.lastStep;
        if (options_.clearDuringWait && lastPlayed) {
            std::vector<char>& clear = *options_.clearDuringWait;
            clear.assign(1, LookedClear(i));
            for (int f = 0; f < int(steps_[k].waitBefore / options_.dt + 0.5); ++f) {
                runner_.frame(options_.dt);
                clear.push_back(LookedClear(i));
            }
        } else {
            Frames(steps_[k].waitBefore);
        }
        r_.lookedClear = LookedClear(i);
        // A tap may land on a car driving past in front of it; press again as a player would.
        bool started = false;
        for (int tries = 0; tries < 60 && !started; ++tries) {
            if (FailedNow()) return false;
            const int movesBefore = entry_->currentMission;
            ScenarioCommand tap{0, "tap", {id}, "tap " + id};
            Record("tap " + id);
            const bool tapped = runner_.Execute(tap) == kRunOk;
            marked_ = r_.frames;  // the tap runs its own frame, as the script's tap line does
            if (!tapped) return Fail("car '" + id + "' cannot be tapped: " + err_.str());
            started = wm->isMoving || wm->canmove || wm->specialCarMoved || !car->activeSelf();
            if (!started && entry_->currentMission != movesBefore)
                return FailAt(int(k),
                              "the tap on car '" + id + "' reached another car in front of it");
        }
        if (!started)
            return FailAt(int(k), "taps on car '" + id +
                                      "' never reached it (something stands in front of "
                                      "it from the camera, or taps are blocked)");
        lastTapped_ = int(k);
        tappedCars_.push_back(i);
        r_.movesLeft = entry_->currentMission;
        r_.specialMovesLeft = entry_->movesForSpecialVehicle;
        return true;
    }

    // A play cut short (lastStep): only the last step played is judged, its car gets off the
    // board (an emergency vehicle: the level passes at its stop) before anything fails.
    void AwaitLastCarThrough(size_t played) {
        LevelManager* lm = LevelManager::Instance.get();
        GameObject* car = played ? cars_[size_t(steps_[played - 1].car)].get() : nullptr;
        for (int i = 0; i < stepFrames_; ++i) {
            if (FailedNow()) return;
            if (!car || !car->activeSelf() ||
                (lm && lm->levelCompleteCanvas && lm->levelCompleteCanvas->activeSelf())) {
                r_.passed = true;
                return;
            }
            runner_.frame(options_.dt);
        }
        FailAt(int(played) - 1, "the last car played did not get through within " +
                                    std::to_string(int(options_.stepTimeout)) + " s");
    }

    // After the last tap: the level-complete screen must open in time.
    void AwaitCompletion() {
        LevelManager* lm = LevelManager::Instance.get();
        for (int i = 0; i < stepFrames_; ++i) {
            if (FailedNow()) return;
            if (lm && lm->levelCompleteCanvas && lm->levelCompleteCanvas->activeSelf()) {
                r_.passed = true;
                if (options_.recordScript)
                    r_.script.push_back("run-until /objects/levelCompleteCanvas/active == true " +
                                        std::to_string(int(options_.stepTimeout)));
                return;
            }
            runner_.frame(options_.dt);
        }
        Fail("the level-complete screen did not open within " +
             std::to_string(int(options_.stepTimeout)) + " s of the last tap");
    }

    AppHost& host_;
    const int index_;
    const PlannedLevel& level_;
    const std::vector<PlayStep>& steps_;
    const PlayOptions& options_;
    PlayResult r_;
    std::ostringstream out_, err_;
    ScenarioRunner runner_;
    const std::vector<std::vector<int>> waysToStop_;
    const RouteHazards met_;
    // Per car, the pedestrians whose walk its route meets near its start.
    std::vector<std::vector<int>> walkersOnRoute_;
    std::vector<Walker> walkers_;
    const int stepFrames_;
    Scene* scene_ = nullptr;
    GameManager* gm_ = nullptr;
    LevelInfo* entry_ = nullptr;
    std::vector<Ref<GameObject>> cars_;
    std::vector<Ref<GameObject>> greenLamps_;
    std::vector<Ref<TrafficManager>> lights_;      // per light, its cycle (and countdown)
    std::vector<std::vector<double>> reachLight_;  // per car, per light of met_.lights
    std::vector<long> greenSince_;
    long marked_ = 0;  // frames already written to the script
    int lastTapped_ = -1;
    std::vector<int> tappedCars_;
};

}  // namespace

PlayResult PlayLevelOn(AppHost& host, int index, const PlannedLevel& level,
                       const std::vector<PlayStep>& steps, const PlayOptions& options) {
    return Playthrough(host, index, level, steps, options).Run();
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

WindowSweep SweepHazardWindows(const std::string& levelsDir, int index, const PlannedLevel& level,
                               const Solution& solution, const PlayOptions& options,
                               const WindowSweepOptions& sweep) {
    WindowSweep out;
    out.play = PlayWithSafeMoments(levelsDir, index, level, solution, options);
    if (!out.play.passed) return out;
    // The careful player's steps: the same taps with the waits that got the level through.
    std::vector<PlayStep> careful = StepsFromOrder(solution.order);
    for (size_t k = 0; k < careful.size() && k < out.play.waits.size(); ++k)
        careful[k].waitBefore = out.play.waits[k];
    const RouteHazards met = HazardsOnRoutes(level);
    AppHost host(HeadlessOptions(levelsDir));
    if (!host.ok()) {
        out.play.passed = false;
        out.play.detail = "the app could not be set up: " + host.error();
        return out;
    }
    const int coarse = std::max(1, int(std::lround(sweep.coarse / sweep.sample)));
    const int cap = int(std::lround(sweep.cap / sweep.sample));
    for (size_t k = 0; k < careful.size(); ++k) {
        const int car = careful[k].car;
        const auto& lights = met.lights[size_t(car)];
        const auto& walkers = met.pedestrians[size_t(car)];
        if (lights.empty() && walkers.empty()) continue;
        HazardWindow w;
        w.step = int(k);
        w.car = car;
        // One cycle of the slowest hazard on the route holds every moment its hazards can
        // offer together (up to the horizon); half a second more catches a window at the seam.
        double cycle = 0;
        for (int p : walkers) cycle = std::max(cycle, HazardCycle(level.file, false, p));
        for (int l : lights) cycle = std::max(cycle, HazardCycle(level.file, true, l));
        const int last = int(std::lround(std::min(sweep.horizon, cycle + 0.5) / sweep.sample));
        for (int p : walkers)
            w.hazards += (w.hazards.empty() ? "" : ", ") + std::string("pedestrian ") +
                         std::to_string(p + 1);
        for (int l : lights)
            w.hazards +=
                (w.hazards.empty() ? "" : ", ") + std::string("light ") + std::to_string(l + 1);
        // A full sweep first waits through the whole cycle once, noting at every frame whether
        // the way looks clear: the hazards keep their own time whatever the player taps, so a
        // moment that does not look clear needs no play of its own (one next to a clear one is
        // played all the same, for the frame on the edge).
        // The level replayed up to this step, its tap `wait` seconds after the car is free.
        auto replay = [&](double wait, std::vector<char>* clearDuringWait) {
            std::vector<PlayStep> steps(careful.begin(), careful.begin() + long(k) + 1);
            steps[k].waitBefore = wait;
            steps[k].ignoreHazards = true;
            PlayOptions o = options;
            o.lastStep = int(k);
            o.onFrame = nullptr;
            o.clearDuringWait = clearDuringWait;
            ++out.samples;
            return PlayLevelOn(host, index, level, steps, o);
        };
        std::vector<char> clearAt;
        if (sweep.full) replay(last * sweep.sample, &clearAt);
        auto surelyUnclear = [&](int j) {
            for (int n : {j - 1, j, j + 1}) {
                const size_t frame =
                    size_t(std::lround(std::max(n, 0) * sweep.sample / options.dt));
                if (frame >= clearAt.size() || clearAt[frame]) return false;
            }
            return true;
        };
        // Sample j taps j * sample seconds after the car is free; it counts when the way looked
        // clear at the tap and the car got through.
        std::map<int, bool> tried;
        auto good = [&](int j) {
            if (auto it = tried.find(j); it != tried.end()) return it->second;
            if (sweep.full && surelyUnclear(j)) return tried[j] = false;
            const PlayResult r = replay(j * sweep.sample, nullptr);
            if (r.lookedClear && !r.passed) w.falseClear.push_back(j * sweep.sample);
            return tried[j] = r.passed && r.lookedClear;
        };
        int best = 0;
        if (sweep.full) {
            for (int j = 0, run = 0; j <= last; ++j) {
                run = good(j) ? run + 1 : 0;
                best = std::max(best, run);
            }
        }
        for (int j = 0; !sweep.full && j <= last && best < cap; j += coarse) {
            if (!good(j)) continue;
            int lo = j, hi = j;
            while (lo > 0 && hi - lo + 1 < cap && good(lo - 1)) --lo;
            while (hi - lo + 1 < cap && good(hi + 1)) ++hi;
            best = std::max(best, hi - lo + 1);
            j = hi - hi % coarse;  // on past the run
        }
        w.width = best * sweep.sample;
        w.capped = !sweep.full && best >= cap;
        out.windows.push_back(w);
        if (out.narrowest < 0 || w.width < out.narrowest) {
            out.narrowest = w.width;
            out.narrowestStep = int(out.windows.size()) - 1;
        }
    }
    return out;
}

}  // namespace offramp::tools
