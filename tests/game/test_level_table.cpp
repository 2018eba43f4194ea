// The shipped level table through the real game: every level played headless with taps in
// the solver's order must pass within its move limit (waiting for a safe moment where hazards
// keep time), and on every level with a blocked car, tapping that car first must end in a
// crash and the drive back. Each level is its own test case, so ctest spreads them over cores.
// The level tools' own checks (validate on broken fixtures) and the roof arrows of the route
// kinds are tested here too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "app/host/app_host.h"
#include "app/host/state_dump.h"
#include "app/sim/runner.h"
#include "game/cars/camera_pan.h"
#include "game/cars/waypoint_manager.h"
#include "game/hazards/level_manager.h"
#include "game/level/board_framing.h"
#include "game/level/car_paint.h"
#include "game/level/level_routes.h"
#include "game/play/game_manager.h"
#include "game/play/level_data.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"
#include "tools/levels/playthrough.h"
#include "tools/levels/table_check.h"

using namespace offramp;
using namespace offramp::game;
using namespace offramp::tools;
namespace fs = std::filesystem;

namespace {

const std::string kLevels = std::string(OFFRAMP_CONTENT_DIR) + "/levels";

// The table's files in name order: counted when the tests are listed, read when one runs.
std::vector<std::string> TableFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::directory_iterator it(kLevels, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ProblemText(const CheckedLevel& l) {
    std::string s;
    for (const auto& p : l.problems) s += p.Text() + "\n";
    return s;
}

// Each case plays its level in the game's own level folder, as a player would reach it.
class TableLevel : public ::testing::TestWithParam<int> {
   protected:
    void SetUp() override {
        files_ = TableFiles();
        ASSERT_LT(size_t(GetParam()), files_.size());
        level_ = CheckLevelFile(files_[size_t(GetParam())], GetParam());
        ASSERT_TRUE(level_.level && level_.problems.empty()) << ProblemText(level_);
    }
    std::vector<std::string> files_;
    const std::string levels_ = kLevels;
    CheckedLevel level_;
};

std::string LevelName(const ::testing::TestParamInfo<int>& info) {
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", info.param);
    return name;
}

// An app on the game's level folder, driven by the scenario runner, with one level of the
// table started past the tutorial.
struct StartedLevel {
    explicit StartedLevel(const std::string& levels = kLevels) : host(HeadlessOptions(levels)) {}
    AppHost host;
    std::ostringstream out, err;
    ScenarioRunner runner{host, 1.0 / 60.0, out, err};

    // Loads the gameplay scene on table index `index`, then runs `then` (scenario lines).
    ::testing::AssertionResult Start(size_t index, const std::string& then) {
        const std::string i = std::to_string(index);
        std::vector<ScenarioCommand> script;
        std::string error;
        if (!ParseScenario("load 2\npref-set _TutorialCompleted int 1\npref-set _ActiveLevel int " +
                               i + "\npref-set _CurrentUserLevel int " + i + "\n" + then,
                           script, error))
            return ::testing::AssertionFailure() << error;
        if (runner.Run(script) != kRunOk) return ::testing::AssertionFailure() << err.str();
        return ::testing::AssertionSuccess();
    }
};

}  // namespace

TEST_P(TableLevel, PassesWithTapsInTheSolversOrderWithinItsMoveLimit) {
    const game::level::LevelFile& f = level_.level->file;
    const Solution& s = level_.solution;
    ASSERT_TRUE(s.solvable);
    ASSERT_LE(s.minimumMoves, f.moves);
    PlayResult r = PlayWithSafeMoments(levels_, GetParam(), *level_.level, s);
    ASSERT_TRUE(r.passed) << f.source << ": " << r.detail << " (step " << r.failedStep << ")";
    // Every tap of the order is one move, and none is wasted on a crash.
    EXPECT_EQ(r.movesLeft, f.moves - s.minimumMoves);
    double waited = 0;
    for (double w : r.waits) waited += w;
    if (HasTimingHazards(f)) RecordProperty("waited", std::to_string(waited));
    RecordProperty("cars", int(f.cars.size()));
    RecordProperty("moves", f.moves);
    RecordProperty("minimum", s.minimumMoves);
    RecordProperty("frames", int(r.frames));
    std::printf(
        "level %02d: %2zu cars, %2d moves allowed, minimum %2d, %5ld frames%s\n", GetParam(),
        f.cars.size(), f.moves, s.minimumMoves, r.frames,
        waited > 0 ? (", waited " + std::to_string(waited) + " s for safe moments").c_str() : "");
}

// Every step of the solution that meets a pedestrian or a light never lies to a careful player
// and leaves a window of at least 1.5 s: every tap moment, 0.1 s apart over the hazard's whole
// cycle, at which the way looks clear gets the car through, and the longest run of them lasts
// 1.5 s. The sweep replays the level up to the step for every moment it tries.
TEST_P(TableLevel, EveryStepThatMeetsAHazardIsHonestAndLeavesACarefulPlayerASecondAndAHalf) {
    const game::level::LevelFile& f = level_.level->file;
    if (!HasTimingHazards(f)) GTEST_SKIP() << "no pedestrian or light on this board";
    WindowSweepOptions sweep;
    sweep.full = true;
    WindowSweep w =
        SweepHazardWindows(levels_, GetParam(), *level_.level, level_.solution, {}, sweep);
    ASSERT_TRUE(w.play.passed) << f.source << ": " << w.play.detail;
    for (const HazardWindow& h : w.windows) {
        const std::string step = f.source + ": step " + std::to_string(h.step + 1) + ", car '" +
                                 f.cars[size_t(h.car)].id + "' (" + h.hazards + ")";
        EXPECT_GE(h.width, 1.5 - 1e-9) << step << ": a window of " << h.width << " s";
        EXPECT_TRUE(h.falseClear.empty())
            << step << ": looks clear but fails when tapped "
            << (h.falseClear.empty() ? 0 : h.falseClear.front()) << " s after the car is free ("
            << h.falseClear.size() << " moments)";
    }
    if (w.narrowest >= 0) {
        RecordProperty("narrowestWindow", std::to_string(w.narrowest));
        std::printf("level %02d: narrowest hazard window %.1f s over %zu steps, %ld plays\n",
                    GetParam(), w.narrowest, w.windows.size(), w.samples);
    }
}

// A blocked car drives solid into the first car in its way, and the hit car sends it back to
// its parking place: the move is spent, nothing leaves the board.
TEST_P(TableLevel, ABlockedCarTappedFirstCrashesAndDrivesBack) {
    const game::level::PlannedLevel& l = *level_.level;
    // A car whose route crosses a hazard could meet it before the car in its way (a pedestrian
    // stops it, a red light fails the level), so the first blocked car clear of hazards is taken.
    auto crossesHazard = [&](size_t i) {
        const auto& f = l.file;
        const auto& route = l.routes[i];
        auto cellOf = [](const nlohmann::json& v) {
            return game::level::Cell{v[0].get<int>(), v[1].get<int>()};
        };
        auto headingOf = [](const nlohmann::json& v) {
            for (auto h : {game::level::Heading::North, game::level::Heading::East,
                           game::level::Heading::South, game::level::Heading::West})
                if (v == game::level::HeadingName(h)) return h;
            return game::level::Heading::North;
        };
        for (const auto& light : f.hazards.lights) {
            const auto c = cellOf(light["cell"]);
            const auto h = headingOf(light["heading"]);
            const Vec3 edge =
                (game::level::CellCenter(f, c) +
                 game::level::CellCenter(f, game::level::Step(c, game::level::Reverse(h)))) *
                0.5f;
            if (RoutePasses(route, edge, 0.75f)) return true;
        }
        for (const auto& walker : f.hazards.pedestrians) {
            const auto& path = walker["path"];
            for (size_t k = 0; k < path.size(); ++k) {
                const auto& a = path[k];
                const auto& b = path[(k + 1) % path.size()];
                for (int t = 0; t <= 8; ++t) {
                    const float u = float(t) / 8;
                    const Vec3 p = game::level::CellCenter(f, {0, 0}) +
                                   Vec3{a[0].get<float>() * (1 - u) + b[0].get<float>() * u, 0,
                                        a[1].get<float>() * (1 - u) + b[1].get<float>() * u};
                    if (RoutePasses(route, p, 0.75f)) return true;
                }
            }
        }
        for (const auto& hurdle : f.hazards.hurdles)
            if (DriveMeetsHurdle(f, f.cars[i], route, cellOf(hurdle["cell"]),
                                 hurdle.contains("heading") ? headingOf(hurdle["heading"])
                                                            : game::level::Heading::North))
                return true;
        return false;
    };
    int blocked = -1;
    for (size_t i = 0; i < l.file.cars.size() && blocked < 0; ++i)
        if (!l.Blockers()[i].empty() && !game::level::IsEmergency(l.file.cars[i].kind) &&
            !crossesHazard(i))
            blocked = int(i);
    if (blocked < 0)
        GTEST_SKIP() << "no car of this level is blocked at the start clear of hazards";
    const std::string& id = l.file.cars[size_t(blocked)].id;

    StartedLevel app;
    ASSERT_TRUE(app.Start(size_t(GetParam()), "run 1.2\n"));
    AppHost& host = app.host;
    ScenarioRunner& runner = app.runner;
    const std::ostringstream& err = app.err;
    GameManager* gm = GameManager::Instance.get();
    ASSERT_TRUE(gm);
    for (int i = 0; i < 120 && (CloseOpenPopUps(*host.engine().activeScene()) || gm->noCarMove);
         ++i)
        host.Frame(1.0 / 60.0);
    ASSERT_FALSE(gm->noCarMove) << "taps stay blocked after the introduction";
    LevelInfo* e = gm->CurrentEntry();
    ASSERT_TRUE(e);
    const int moves = e->currentMission;
    LevelData* layout = LevelData::Instance.get();
    ASSERT_TRUE(layout);
    GameObject* car = layout->levelCars[size_t(blocked)].get();
    auto* wm = car->GetComponent<WaypointManager>();
    const Vec3 home = car->transform()->position();

    ASSERT_EQ(runner.Execute({0, "tap", {id}, "tap " + id}), kRunOk) << err.str();
    ASSERT_TRUE(wm->isMoving) << "car '" << id
                              << "' did not set off (the tap reached something else)";
    EXPECT_FALSE(car->GetComponent<BoxCollider>()->isTrigger) << "a blocked car drives solid";
    bool crashed = false;
    for (int i = 0; i < 300 && !crashed; ++i) {
        host.Frame(1.0 / 60.0);
        crashed = wm->isReturning;
    }
    ASSERT_TRUE(crashed) << "car '" << id << "' never crashed into the cars in its way";
    for (int i = 0; i < 600 && wm->isReturning; ++i) host.Frame(1.0 / 60.0);
    EXPECT_FALSE(wm->isReturning) << "car '" << id << "' never got back";
    EXPECT_LT(Vec3::Distance(car->transform()->position(), home), 0.001f);
    EXPECT_TRUE(car->activeSelf());
    EXPECT_EQ(e->currentMission, moves - 1) << "the crash spends the move";
    EXPECT_EQ(e->CarCount, int(l.file.cars.size())) << "no car left the board";
    EXPECT_FALSE(gm->isCarMoving);
}

INSTANTIATE_TEST_SUITE_P(Table, TableLevel, ::testing::Range(0, int(TableFiles().size())),
                         LevelName);

// A refused entry (here a folder named like a level) keeps its index, so the boards after it
// keep theirs, and the referee moves on from it to the next index; validate reports it.
TEST(LevelTablePlay, ARefusedEntryKeepsItsIndexAndPlayMovesOnToTheNext) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(OFFRAMP_TEST_TMP) / "table-with-a-refused-entry";
    fs::remove_all(dir);
    fs::create_directories(dir / "01_folder.json");
    // Entries 0, 2 and 3 of the shipped table, under their own names; entry 1 is a folder.
    const std::vector<std::string> shipped = TableFiles();
    ASSERT_GE(shipped.size(), 4u);
    for (size_t i : {0, 2, 3}) fs::copy_file(shipped[i], dir / fs::path(shipped[i]).filename());
    CheckedTable checked = CheckTable(dir.string(), false);
    bool reported = false;
    for (const auto& p : checked.AllProblems())
        reported = reported || p.Text().find("01_folder.json: is a folder") != std::string::npos;
    EXPECT_TRUE(reported) << "validate reports the entry";

    AppHost host(HeadlessOptions(dir.string()));
    std::ostringstream out, err;
    ScenarioRunner runner(host, 1.0 / 60.0, out, err);
    std::vector<ScenarioCommand> script;
    std::string error;
    ASSERT_TRUE(
        ParseScenario("load 2\npref-set _TutorialCompleted int 1\n"
                      "pref-set _ActiveLevel int 1\nframes 2\n"
                      "expect /instances/GameManager/currentLevel == 2\n"
                      "expect /level/layout == \"Level 02\"\n"
                      "log-expect level table entry 1 was refused\n",
                      script, error))
        << error;
    EXPECT_EQ(runner.Run(script), kRunOk) << out.str() << err.str();
}

// What a player sees of a board, measured from the state dump's screen rectangles.
namespace {

// CSS pixels of a phone 412 CSS px wide (1080 reference pixels across).
constexpr float kCssPerReference = 412.0f / 1080.0f;
// On the 20:9 reference screen (1080 x 2400, a 412 or 360 px phone) a car's short side reaches
// 73 reference pixels (28 CSS px on a 412 px phone) and two cars' centres stand 105 apart (40
// CSS px): a fingertip lands on one car, not between two. A 9:16 screen fits a tall board whole
// at a smaller scale and keeps 85 % of both.
constexpr float kSmallestCar = 73.0f;
constexpr float kNearestCentres = 105.0f;
constexpr float kNineBySixteenShare = 0.85f;
// From index 10 a board spans this share of the height between the HUD bands on 20:9.
constexpr float kBoardHeightShare = 0.70f;

float ScreenShare(int screenHeight) {
    return screenHeight * 9 >= Screen::kReferenceWidth * 20 ? 1.0f : kNineBySixteenShare;
}

// Why a car `shortSide` reference pixels across is too small to tap on a screen
// `screenHeight` tall, or nothing.
std::string TooSmallToTap(float shortSide, int screenHeight) {
    const float needed = kSmallestCar * ScreenShare(screenHeight);
    if (shortSide >= needed) return "";
    char line[96];
    std::snprintf(line, sizeof line, "%.0f reference px (%.1f CSS px), %.0f needed", shortSide,
                  shortSide * kCssPerReference, needed);
    return line;
}

struct Rect {
    float x, y, w, h;
    bool Overlaps(const Rect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    float DistanceTo(Vec2 p) const {
        const float dx = std::max({x - p.x, 0.0f, p.x - (x + w)});
        const float dy = std::max({y - p.y, 0.0f, p.y - (y + h)});
        return std::sqrt(dx * dx + dy * dy);
    }
};

std::optional<Rect> ScreenRectOf(AppHost& host, const std::string& name) {
    const Json o = BuildStateDumpFor(host, "/objects/" + name);
    const Json* r = nullptr;
    if (o.contains("objects") && o["objects"].contains(name) &&
        o["objects"][name].contains("screenRect"))
        r = &o["objects"][name]["screenRect"];
    if (!r) return std::nullopt;
    return Rect{(*r)["x"].get<float>(), (*r)["y"].get<float>(), (*r)["w"].get<float>(),
                (*r)["h"].get<float>()};
}

// The layout's cars on screen, and the one whose short side is the shortest.
struct CarsOnScreen {
    std::vector<std::pair<GameObject*, Rect>> rects;
    std::vector<std::string> unmeasured;  // cars without a screen rectangle
    float smallest = 1e9f;                // reference pixels
    std::string smallestName;
};

CarsOnScreen MeasureCars(AppHost& host, const LevelData& layout) {
    CarsOnScreen m;
    for (const Ref<GameObject>& car : layout.levelCars) {
        auto r = ScreenRectOf(host, car->name);
        if (!r) {
            m.unmeasured.push_back(car->name);
            continue;
        }
        if (const float shortSide = std::min(r->w, r->h); shortSide < m.smallest) {
            m.smallest = shortSide;
            m.smallestName = car->name;
        }
        m.rects.emplace_back(car.get(), *r);
    }
    return m;
}

bool ActiveInHierarchy(AppHost& host, const std::string& name) {
    const Json o = BuildStateDumpFor(host, "/objects/" + name);
    return o["objects"].contains(name) && o["objects"][name]["activeInHierarchy"].get<bool>();
}

}  // namespace

// Each board brings its camera framing: the intro zoom eases out to it from half a unit inside.
// There, on a 9:16 and on a 20:9 phone, every car is on screen and clear of the HUD, a press
// just beside a car reaches the nearest car within the tap slop, and a level fails when its
// smallest car is too small to tap (TooSmallToTap), when two cars' drawn centres stand closer
// than a fingertip, or when the board does not fit between the HUD bands (from index 10, when
// it fills less than 70 % of their room on 20:9). The rectangles are measured as the level
// starts: the screen's shape changes only the framing, so no level is played twice.
TEST(LevelTableFraming, EveryBoardIsFramedBetweenTheHudBandsOnNineBySixteenAndTwentyByNine) {
    const size_t count = TableFiles().size();
    ASSERT_GT(count, 0u);
    const std::pair<int, int> screens[] = {{1080, 1920}, {1080, 2400}};
    const char* hud[] = {"TopBar",       "settingButton", "levelCoinsChip", "hintButton",
                         "flyingButton", "skipNButton",   "movesOnLevel",   "flyingTutorial"};
    std::vector<float> framing;
    std::vector<std::string> tooSmall;
    for (auto [sw, sh] : screens) {
        Screen::SetSize(sw, sh);
        for (size_t index = 0; index < count; ++index) {
            SCOPED_TRACE("level " + std::to_string(index) + " on " + std::to_string(sw) + "x" +
                         std::to_string(sh));
            StartedLevel app;
            ASSERT_TRUE(app.Start(index, "frames 1\n"));
            LevelData* layout = LevelData::Instance.get();
            ASSERT_TRUE(layout);
            auto* board = layout->GetComponent<BoardFraming>();
            ASSERT_TRUE(board);
            Camera* cam = Camera::main();
            ASSERT_TRUE(cam);
            auto* pan = cam->GetComponent<CameraPan>();
            ASSERT_TRUE(pan);
            EXPECT_FLOAT_EQ(pan->fromOrthoSize, board->orthographicSize - 0.5f);
            // One frame of the one-second linear zoom has passed.
            EXPECT_NEAR(cam->orthographicSize, board->orthographicSize - 0.5f + 0.5f / 60.0f,
                        1e-4f);
            for (int f = 0; f < 66; ++f) app.host.Frame(1.0 / 60.0);
            EXPECT_FLOAT_EQ(cam->orthographicSize, board->orthographicSize);
            if (sh == 1920) framing.push_back(board->orthographicSize);

            std::vector<std::pair<std::string, Rect>> hudRects;
            for (const char* h : hud)
                if (ActiveInHierarchy(app.host, h))
                    if (auto r = ScreenRectOf(app.host, h)) hudRects.emplace_back(h, *r);
            const CarsOnScreen measured = MeasureCars(app.host, *layout);
            for (const std::string& name : measured.unmeasured)
                ADD_FAILURE() << name << " has no screen rectangle";
            const auto& cars = measured.rects;
            const float smallest = measured.smallest;
            const std::string& smallestName = measured.smallestName;
            for (const auto& [car, r] : cars) {
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= float(sw) &&
                            r.y + r.h <= float(sh))
                    << car->name << " runs off the screen at " << r.x << ", " << r.y;
                for (const auto& [h, hr] : hudRects)
                    EXPECT_FALSE(r.Overlaps(hr)) << car->name << " lies under the HUD's " << h;
            }

            // Presses beside each car, half a slop and most of a slop below it: the engine's
            // pick must be the car whose rectangle is nearest (none when the press lies beyond
            // every car's slop). Taps are held, so no car drives off.
            GameManager::Instance->noCarMove = true;
            const float slop = game::level::kCarTapSlop;
            for (const auto& [car, r] : cars) {
                // An introduction that freezes the board switches the cars' colliders off.
                if (!car->GetComponent<BoxCollider>()->enabled()) continue;
                for (float reach : {0.5f * slop, 0.95f * slop, 1.6f * slop}) {
                    const Vec2 p{r.x + r.w * 0.5f, r.y - reach};
                    bool direct = false;
                    GameObject* nearest = nullptr;
                    float best = 1e9f;
                    for (const auto& [other, o] : cars) {
                        direct = direct || o.Contains(p);
                        const float d = o.DistanceTo(p);
                        if (d < best) {
                            best = d;
                            nearest = other;
                        }
                    }
                    // Something other than a car (a pedestrian, a hurdle) may stand there.
                    if (direct) continue;
                    GameObject* hit = Engine::Current().DispatchTap(p);
                    if (hit && hit->tag != "Car") continue;
                    if (best <= slop) {
                        EXPECT_EQ(hit, nearest) << "a press " << reach << " px below " << car->name
                                                << " should reach " << nearest->name;
                    } else {
                        EXPECT_EQ(hit, nullptr) << "a press " << reach << " px below " << car->name
                                                << " is beyond every car's slop";
                    }
                }
            }

            const std::string tooSmallToTap = TooSmallToTap(smallest, sh);
            if (!tooSmallToTap.empty())
                tooSmall.push_back(std::to_string(index) + "@" + std::to_string(sh));
            EXPECT_TRUE(tooSmallToTap.empty())
                << smallestName << " is too small to tap: " << tooSmallToTap;

            // The nearest two cars' drawn centres: a car one behind another in a lane is the
            // usual pair, foreshortened by the tilt.
            float nearest = 1e9f;
            std::string pair;
            for (size_t a = 0; a < cars.size(); ++a)
                for (size_t b = a + 1; b < cars.size(); ++b) {
                    const Rect &ra = cars[a].second, &rb = cars[b].second;
                    const float d = std::hypot(ra.x + ra.w / 2 - rb.x - rb.w / 2,
                                               ra.y + ra.h / 2 - rb.y - rb.h / 2);
                    if (d < nearest) {
                        nearest = d;
                        pair = cars[a].first->name + " and " + cars[b].first->name;
                    }
                }
            if (cars.size() > 1) {
                EXPECT_GE(nearest, kNearestCentres * ScreenShare(sh))
                    << pair << " are drawn " << nearest << " reference px apart";
            }

            // The board's near and far edges on screen, against the room between the bands.
            const float bandTop = std::min(game::level::kHudTopBand, sh * 0.3f);
            const float bandBottom = std::min(game::level::kHudBottomBand, sh * 0.3f);
            const Vec3 centre = layout->transform()->position();
            const float half = float(board->height) * 0.5f;
            const float nearY = cam->WorldToScreenPoint(centre + Vec3{0, 0, -half}).y;
            const float farY = cam->WorldToScreenPoint(centre + Vec3{0, 0, half}).y;
            const float span = std::fabs(farY - nearY);
            const float room = float(sh) - bandTop - bandBottom;
            EXPECT_LE(span, room + 1) << "the board does not fit between the HUD bands";
            if (sh == 2400 && index >= 10) {
                EXPECT_GE(span, kBoardHeightShare * room)
                    << "the board spans " << span << " of the " << room
                    << " reference px between the HUD bands";
            }
            std::printf(
                "level %02zu at %dx%d: smallest car %s %.0f px (%.1f CSS px), nearest centres "
                "%.0f px, board %.0f%% of the height between the bands\n",
                index, sw, sh, smallestName.c_str(), smallest, smallest * kCssPerReference, nearest,
                100 * span / room);
        }
    }
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    std::string list;
    for (const std::string& l : tooSmall) list += (list.empty() ? "" : " ") + l;
    std::printf("levels whose smallest car is too small to tap (index@height): %s\n",
                list.empty() ? "none" : list.c_str());
    RecordProperty("carsTooSmall", list);
    EXPECT_LT(framing.front(), framing.back())
        << "the tutorial board is shown larger than the last";
}

// The car-size check tells the widest board a phone can take from one a column wider: a car
// parked along a road of a board nine columns wide reaches 73 reference px on a 20:9 screen, on
// ten it does not; a 9:16 screen, held to 85 % of that, takes eleven columns but not twelve
// (the width limits both).
TEST(LevelTableFraming, TheCarSizeCheckFailsACarOnABoardTooWideForAPhone) {
    const struct {
        int width, screenHeight;
        bool fits;
    } cases[] = {{9, 2400, true}, {10, 2400, false}, {11, 1920, true}, {12, 1920, false}};
    for (const auto& c : cases) {
        const int sh = c.screenHeight;
        SCOPED_TRACE(std::to_string(c.width) + " columns at 1080x" + std::to_string(sh));
        const fs::path dir =
            fs::path(OFFRAMP_TEST_TMP) / ("car-size-" + std::to_string(c.width) + "-columns");
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string roads;
        for (int y = 0; y < 6; ++y)
            roads += std::string(y ? "," : "") + "\"" + std::string(size_t(c.width / 2), '.') +
                     "#" + std::string(size_t(c.width - c.width / 2 - 1), '.') + "\"";
        std::ofstream(dir / "00_one_car.json")
            << "{\"format\": 1, \"board\": {\"width\": " << c.width
            << ", \"height\": 6, \"roads\": [" << roads << "]}, \"moves\": 3, \"cars\": "
            << "[{\"id\": \"a\", \"cell\": [" << c.width / 2
            << ", 1], \"heading\": \"north\", \"route\": \"straight\"}]}";
        Screen::SetSize(1080, sh);
        StartedLevel app(dir.string());
        ASSERT_TRUE(app.Start(0, "run 1.2\n"));
        ASSERT_TRUE(LevelData::Instance.get());
        const CarsOnScreen m = MeasureCars(app.host, *LevelData::Instance);
        ASSERT_EQ(m.smallestName, "a");
        EXPECT_EQ(TooSmallToTap(m.smallest, sh).empty(), c.fits) << m.smallest << " px";
    }
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
}

TEST(LevelTableRules, TheShippedTablePassesEveryRule) {
    CheckedTable t = CheckTable(kLevels, true);
    EXPECT_GE(t.levels.size(), 50u);
    for (const auto& p : t.AllProblems()) ADD_FAILURE() << p.Text();
}

// A pedestrian that walks straight across and back with a second's pause steps into the lane
// just as a car tapped in the clear arrives: the sweep finds the window under a second, on the
// step that meets it, though a player who waits for the pedestrian passes.
TEST(LevelTableRules, TheSweepFindsACrossingTooTightForACarefulPlayer) {
    const std::string dir = std::string(OFFRAMP_CONTENT_DIR) + "/../tests/levels/hazard_windows";
    CheckedLevel l = CheckLevelFile(dir + "/tight_crossing.json", -1);
    ASSERT_TRUE(l.level && l.problems.empty()) << ProblemText(l);
    PlayOptions o;
    o.tutorialOnIndex0 = false;
    game::level::ReloadGameLevelTable();
    WindowSweep w = SweepHazardWindows(dir, 0, *l.level, l.solution, o);
    ASSERT_TRUE(w.play.passed) << "a player who waits for the pedestrian passes: " << w.play.detail;
    ASSERT_GE(w.narrowestStep, 0) << "steps meet the pedestrian";
    const HazardWindow& h = w.windows[size_t(w.narrowestStep)];
    EXPECT_LT(h.width, 1.0);
    EXPECT_FALSE(h.capped);
    EXPECT_EQ(h.hazards, "pedestrian 1");
    EXPECT_FALSE(HazardsOnRoutes(*l.level).pedestrians[size_t(h.car)].empty());
}

// Each broken fixture is refused with the field and the reason that name its fault.
TEST(LevelTableRules, BrokenFilesAreRefusedWithTheFieldAndTheReason) {
    struct Case {
        const char* file;
        const char* field;
        const char* reason;
    };
    const Case cases[] = {
        {"cars_in_a_cycle", "/cars", "up -> down -> up block each other in a cycle"},
        {"moves_below_minimum", "/moves", "allows 2 moves but clearing the board takes 3"},
        {"car_count_short", "/carCount", "with cars left on the board"},
        {"emergency_on_a_straight_route", "/cars/0/route", "stops where it is parked"},
        {"special_moves_too_few", "/movesForSpecialVehicle", "1 moves but its way takes 2"},
        {"special_moves_zero_without_vehicle", "/movesForSpecialVehicle", "blocks every tap"},
        {"siren_without_vehicle", "/siren", "no emergency vehicle"},
        {"introduction_without_fire_truck", "/introduction", "fire truck but the board has none"},
        {"not_json", "", "not valid JSON at line 2, column 1: syntax error"},
        {"unknown_route_kind", "/cars/0/route", "unknown route kind 'diagonal'"},
        {"overlapping_cars", "/cars/1/cell", "overlaps car 'a'"},
        {"generator_without_seed", "/generator/seed", "whole number"},
        {"00_tutorial_out_of_order", "/cars/0", "the tutorial opens cars in file order"},
        {"pedestrian_on_a_parked_car", "/hazards/pedestrians/0/path/0", "car 'a'"},
        {"moves_past_64_bits", "/moves", "number 18446744073709551615 is out of range"},
        {"moves_past_every_integer", "/moves", "number 99999999999999999999 is out of range"},
        {"cell_past_64_bits", "/cars/0/cell/0", "is out of range"},
        {"duplicate_key", "/cars/0/route", "appears twice in one object"},
        {"detectors_past_the_list_limit", "/hazards/lights/0/detectors", "more than 256 entries"},
        {"detectors_past_the_light_limit", "/hazards/lights/0/detectors",
         "a light watches at most 16"},
        // One column past the largest board a phone shows.
        {"too_wide_for_a_phone", "/board", "is 8 x 11 cells; a phone shows at most 7 x 11"},
    };
    const std::string dir = std::string(OFFRAMP_CONTENT_DIR) + "/../tests/levels/broken/";
    size_t fixtures = 0;
    for (const auto& e : fs::directory_iterator(dir)) fixtures += e.path().extension() == ".json";
    EXPECT_EQ(fixtures, std::size(cases)) << "every fixture in " << dir << " has its case here";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir + c.file + ".json";
        CheckedLevel l = CheckLevelFile(path, IndexFromFileName(path));
        bool found = false;
        for (const auto& p : l.problems)
            found = found || (p.file == path && p.field == c.field &&
                              p.reason.find(c.reason) != std::string::npos);
        EXPECT_TRUE(found) << "expected " << c.field << ": ..." << c.reason << "..., got:\n"
                           << ProblemText(l);
    }
}

// The route is told by a roof arrow as well as by colour: on every car, in every band of
// level paint and in each colour set the late levels draw, the arrow of its route kind stays
// shown, white, above the painted body.
TEST(LevelTableRules, EveryCarShowsTheRoofArrowOfItsRouteInEveryPaintBand) {
    std::vector<std::string> files = TableFiles();
    ASSERT_GE(files.size(), 50u);
    const char* const kArrow[] = {"arrow_straight", "arrow_left", "arrow_right", "arrow_uturn_left",
                                  "arrow_uturn_right"};
    std::set<int> colourSets;
    // One level per paint band (own colours, red, sea green, purple, the drawn sets), and the
    // last band under several seeds so every colour set comes up.
    for (auto [index, seed] : std::vector<std::pair<int, uint64_t>>{{4, 1},
                                                                    {12, 1},
                                                                    {23, 1},
                                                                    {33, 1},
                                                                    {45, 1},
                                                                    {45, 2},
                                                                    {45, 3},
                                                                    {45, 4},
                                                                    {45, 5},
                                                                    {45, 6},
                                                                    {45, 7},
                                                                    {45, 8}}) {
        SCOPED_TRACE("level " + std::to_string(index) + ", seed " + std::to_string(seed));
        CheckedLevel l = CheckLevelFile(files[size_t(index)], index);
        ASSERT_TRUE(l.level);
        AppOptions o = HeadlessOptions(kLevels);
        o.seed = seed;
        AppHost host(std::move(o));
        std::ostringstream out, err;
        ScenarioRunner runner(host, 1.0 / 60.0, out, err);
        std::vector<ScenarioCommand> setup;
        std::string error;
        ASSERT_TRUE(
            ParseScenario("load 2\npref-set _TutorialCompleted int 1\npref-set _ActiveLevel int " +
                              std::to_string(index) + "\nframes 2\n",
                          setup, error));
        ASSERT_EQ(runner.Run(setup), kRunOk) << err.str();
        if (index >= 39) colourSets.insert(GameManager::Instance->randomNumberForCarColorSelection);
        LevelData* layout = LevelData::Instance.get();
        ASSERT_TRUE(layout);
        for (size_t i = 0; i < l.level->file.cars.size(); ++i) {
            const auto& carFile = l.level->file.cars[i];
            GameObject* car = layout->levelCars[i].get();
            auto* wm = car->GetComponent<WaypointManager>();
            ASSERT_TRUE(wm->Arrow) << carFile.id;
            GameObject* arrow = wm->Arrow.get();
            EXPECT_TRUE(arrow->activeInHierarchy()) << carFile.id;
            auto* mesh = arrow->GetComponent<MeshRenderer>();
            ASSERT_TRUE(mesh) << carFile.id;
            EXPECT_EQ(mesh->mesh, kArrow[int(carFile.route)]) << carFile.id;
            EXPECT_TRUE(mesh->enabled()) << carFile.id;
            // The paint sets recolour the body, never the arrow: it keeps its own dark ink.
            EXPECT_EQ(mesh->material.color.r, game::level::kRouteArrowColor.r) << carFile.id;
            EXPECT_EQ(mesh->material.color.g, game::level::kRouteArrowColor.g) << carFile.id;
            EXPECT_EQ(mesh->material.color.b, game::level::kRouteArrowColor.b) << carFile.id;
            EXPECT_GE(arrow->transform()->position().y, game::level::kCarHeight)
                << carFile.id << ": on the roof";
        }
    }
    EXPECT_EQ(colourSets.size(), 4u) << "the seeds drew every colour set of the late levels";
}
