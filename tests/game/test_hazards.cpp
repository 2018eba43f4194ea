// Hazards through the real engine: the hazard entries a level file may hold and the problems
// that keep an entry off the board (each naming its field), a bad entry left out while the rest
// of the level is built, a hurdle that stays dangerous while the bulldozer carries it, and a
// pedestrian drawn tall enough to see however small its board is framed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/host/app_host.h"
#include "game/cars/waypoint_manager.h"
#include "game/hazards/hurdelz.h"
#include "game/level/board_framing.h"
#include "game/level/hazard_builder.h"
#include "game/level/level_table.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/scene.h"

using namespace offramp;
using namespace offramp::game;

namespace {

namespace fs = std::filesystem;

// Two north roads (x = 1 and 3) crossed by an east-west road at y = 4; car "a" parked at the
// foot of x = 1, a bulldozer at the east end of the crossing road heading west.
std::string Board(const std::string& hazards) {
    return R"({"format": 1, "board": {"width": 5, "height": 8, "roads":
        [".#.#.", ".#.#.", ".#.#.", "#####", ".#.#.", ".#.#.", ".#.#.", ".#.#."]}, "moves": 9,
        "cars": [{"id": "a", "cell": [1, 0], "heading": "north", "route": "straight"},
                 {"id": "dozer", "cell": [4, 4], "heading": "west", "kind": "bulldozer", "route": "straight"}],
        "hazards": )" +
           hazards + "}";
}

std::vector<level::LevelProblem> Problems(const std::string& hazards) {
    level::LevelLoadResult r = level::PlanLevel(Board(hazards), "t.json");
    EXPECT_TRUE(r.level) << (r.problems.empty() ? "" : r.problems[0].Text());
    if (!r.level) return {};
    return level::CheckHazards(*r.level);
}

AppOptions Options(const std::string& levels) {
    return HeadlessOptions(levels);
}

// A one-level table holding `text`.
std::string OneLevelTable(const char* name, const std::string& text) {
    fs::path dir = fs::path(OFFRAMP_TEST_TMP) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "00.json") << text;
    return dir.string();
}

template <class F>
bool RunUntil(AppHost& host, float seconds, F done) {
    for (int i = 0; i < int(seconds * 60); ++i) {
        if (done()) return true;
        host.Frame(1.0 / 60.0);
    }
    return done();
}

class Hazards : public ::testing::Test {
   protected:
    void TearDown() override { ContentPaths::SetLevelsDir(""); }
};

}  // namespace

TEST_F(Hazards, EveryKindOfEntryThatCanBeBuiltPassesTheCheck) {
    EXPECT_TRUE(Problems(R"({
        "pedestrians": [{"path": [[0, 1], [0, 3.5]], "moveSpeed": 1.5}],
        "lights": [{"cell": [3, 5], "heading": "north", "greenTimer": 0.3, "redSignal": true,
                    "detectors": [{"cell": [3, 2], "green": true}]}],
        "signalVolumes": [{"cell": [1, 2], "tag": "RedSignals", "heading": "north"}],
        "patients": [{"kind": "burning", "cell": [1, 6], "side": "west"}, {"kind": "patient", "cell": [3, 6]}],
        "hurdles": [{"cell": [2, 4], "heading": "east", "hurdles": [false, true]}],
        "coinVolumes": [{"cell": [3, 1]}, {"cell": [1, 3], "heading": "north"}]})")
                    .empty());
}

TEST_F(Hazards, AnEntryThatCannotBeBuiltNamesItsFieldAndTheReason) {
    struct Case {
        const char* hazards;
        const char* field;
        const char* reason;
    } cases[] = {
        {R"({"lights": [{"cell": [1, 0], "heading": "north"}]})", "/hazards/lights/0/cell",
         "holds car 'a'"},
        {R"({"lights": [{"cell": [0, 0], "heading": "north"}]})", "/hazards/lights/0/cell",
         "is not road"},
        {R"({"lights": [{"cell": [1, 5]}]})", "/hazards/lights/0/heading", "is missing"},
        {R"({"lights": [{"cell": [1, 5], "heading": "up"}]})", "/hazards/lights/0/heading",
         "must be one of"},
        {R"({"lights": [{"cell": [1, 5], "heading": "north", "greenTimer": -1}]})",
         "/hazards/lights/0/greenTimer", "must be a number from 0 to 600"},
        {R"({"lights": [{"cell": [1, 5], "heading": "north", "detectors": [{"cell": [9, 9]}]}]})",
         "/hazards/lights/0/detectors/0/cell", "off the board"},
        {R"({"pedestrians": [{"path": [[0, 0], [2, 0]]}]})", "/hazards/pedestrians/0/path/0",
         "runs into car 'a'"},
        // The closing leg counts too, and so does brushing the car's nose from the next cell.
        {R"({"pedestrians": [{"path": [[0, 0.55], [0, 2], [2, 0.55]]}]})",
         "/hazards/pedestrians/0/path/2", "runs into car 'a'"},
        {R"({"pedestrians": [{"path": []}]})", "/hazards/pedestrians/0/path", "1 to 64 points"},
        {R"({"pedestrians": [{"path": [[0, "x"]]}]})", "/hazards/pedestrians/0/path/0",
         "must be a point"},
        {R"({"signalVolumes": [{"cell": [1, 2], "tag": "Red"}]})", "/hazards/signalVolumes/0/tag",
         "\"RedSignals\" or \"GreenSignals\""},
        {R"({"patients": [{"kind": "fire", "cell": [1, 2]}]})", "/hazards/patients/0/kind",
         "\"patient\" or \"burning\""},
        {R"({"hurdles": [{"cell": [1, 2], "size": 2}]})", "/hazards/hurdles/0/size",
         "is not a field"},
        {R"({"hurdles": [{"cell": [1, 2], "hurdles": [true, 1]}]})", "/hazards/hurdles/0/hurdles",
         "up to three"},
        {R"({"hurdles": [{"cell": [4, 4]}]})", "/hazards/hurdles/0/cell", "holds car 'dozer'"},
        {R"({"coinVolumes": [{"cell": [1, 9]}]})", "/hazards/coinVolumes/0/cell", "off the board"},
    };
    for (const Case& c : cases) {
        std::vector<level::LevelProblem> problems = Problems(c.hazards);
        ASSERT_EQ(problems.size(), 1u) << c.hazards;
        EXPECT_EQ(problems[0].file, "t.json");
        EXPECT_EQ(problems[0].field, c.field) << c.hazards;
        EXPECT_NE(problems[0].reason.find(c.reason), std::string::npos)
            << c.hazards << ": " << problems[0].reason;
    }
}

TEST_F(Hazards, ABadEntryIsLeftOutAndTheRestOfTheLevelIsBuilt) {
    std::string dir = OneLevelTable("hazards-bad-entry", Board(R"({
        "hurdles": [{"cell": [1, 0]}, {"cell": [1, 2], "hurdles": [true]}]})"));
    AppHost host(Options(dir));
    host.prefs().SetInt("_TutorialCompleted", 1);
    ASSERT_TRUE(host.engine().LoadSceneNow(2));
    host.Frame(1.0 / 60.0);
    bool logged = false;
    for (const LogLine& l : host.log().lines)
        logged = logged || (l.level == LogLevel::Error &&
                            l.text.find("/hazards/hurdles/0/cell") != std::string::npos &&
                            l.text.find("left out") != std::string::npos);
    EXPECT_TRUE(logged);
    // The good hurdle is the only one placed, and it marks the car whose route it blocks.
    GameObject* hurdle = FindObject("Hurdle1");
    ASSERT_NE(hurdle, nullptr);
    EXPECT_EQ(FindObject("Hurdle2"), nullptr);
    EXPECT_EQ(hurdle->GetComponent<Hurdelz>()->hurdles, (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(FindObject("a")->GetComponent<WaypointManager>()->hurdel1);
    EXPECT_FALSE(FindObject("dozer")->GetComponent<WaypointManager>()->hurdel1);
}

TEST_F(Hazards, AHurdleCarriedByTheBulldozerStillCrashesAnOrdinaryCar) {
    std::string dir = OneLevelTable("hazards-carried", Board(R"({"hurdles": [{"cell": [3, 4]}]})"));
    AppHost host(Options(dir));
    host.prefs().SetInt("_TutorialCompleted", 1);
    ASSERT_TRUE(host.engine().LoadSceneNow(2));
    // Past the intro zoom, which blocks taps for its first second.
    for (int i = 0; i < 78; ++i) host.Frame(1.0 / 60.0);
    GameObject* dozer = FindObject("dozer");
    GameObject* hurdle = FindObject("Hurdle1");
    ASSERT_TRUE(dozer && hurdle);
    dozer->GetComponent<WaypointManager>()->OnMouseDown();
    ASSERT_TRUE(
        RunUntil(host, 2, [&] { return hurdle->transform()->parent() == dozer->transform(); }));

    // Car "a" stands where the carried hurdle is about to pass.
    GameObject* a = FindObject("a");
    auto* car = a->GetComponent<WaypointManager>();
    const Vec3 ahead = hurdle->transform()->position() + Vec3{-0.6f, 0, 0};
    a->transform()->SetPosition(ahead);
    car->initialPosition = ahead;
    // Nothing has crashed yet: no crash effect exists.
    EXPECT_EQ(FindObject("collisionParticles"), nullptr);
    ASSERT_TRUE(RunUntil(host, 1, [&] { return car->isReturning; }));
    EXPECT_NE(FindObject("collisionParticles"), nullptr);
    EXPECT_EQ(hurdle->transform()->parent(), dozer->transform());
}

// A pedestrian is drawn 2.2 times its model (0.4 high) where that shows it 24 CSS px tall on a
// 412 px phone (63 reference pixels, soles to crown); on a board framed smaller it is drawn just
// that tall, up to 3.5 times its model, and it follows the framing when the screen changes
// shape. Its star stays above its head, and its trigger keeps its size throughout.
TEST_F(Hazards, APedestrianStandsTallEnoughToSeeHoweverSmallItsBoardIsFramed) {
    constexpr float kMinimum = 63.0f;  // 24 CSS px on a 412 px phone, rounded up
    struct Case {
        int width;
        const char* expect;  // "base", "minimum" or "cap"
    };
    const Case cases[] = {{5, "base"}, {12, "minimum"}, {32, "cap"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " columns");
        std::string row(size_t(c.width), '.');
        row[1] = '#';
        std::string rows;
        for (int y = 0; y < 8; ++y) rows += (y ? ", \"" : "\"") + row + "\"";
        const std::string text = R"({"format": 1, "board": {"width": )" + std::to_string(c.width) +
                                 R"(, "height": 8, "roads": [)" + rows + R"(]}, "moves": 3,
            "cars": [{"id": "a", "cell": [1, 0], "heading": "north", "route": "straight"}],
            "hazards": {"pedestrians": [{"path": [[3, 4]]}]}})";
        std::string dir =
            OneLevelTable(("hazards-pedestrian-" + std::to_string(c.width)).c_str(), text);
        Screen::SetSize(1080, 1920);
        AppHost host(Options(dir));
        host.prefs().SetInt("_TutorialCompleted", 1);
        ASSERT_TRUE(host.engine().LoadSceneNow(2));
        host.Frame(1.0 / 60.0);
        GameObject* ped = FindObject("Pedestrian1");
        std::string errors;
        for (const LogLine& l : host.log().lines)
            if (l.level == LogLevel::Error) errors += l.text + "\n";
        ASSERT_NE(ped, nullptr) << errors;
        auto* mesh = ped->GetComponent<MeshRenderer>();
        GameObject* star = FindObject("Pedestrian1.arrow");
        ASSERT_TRUE(mesh && star);
        // Soles to crown up the screen, through the gameplay camera once the intro zoom is over.
        auto onScreen = [&] {
            for (int i = 0; i < 70; ++i) host.Frame(1.0 / 60.0);
            const Camera* cam = Camera::main();
            const Vec3 feet = ped->transform()->position();
            const Vec3 crown = feet + Vec3{0, 0.4f * mesh->meshScale.y, 0};
            return cam->WorldToScreenPoint(crown).y - cam->WorldToScreenPoint(feet).y;
        };
        const float tall = onScreen();
        const float scale = mesh->meshScale.y;
        EXPECT_EQ(mesh->meshScale, (Vec3{scale, scale, scale}));
        if (std::string(c.expect) == "base") {
            EXPECT_FLOAT_EQ(scale, 2.2f);
            EXPECT_GE(tall, kMinimum);
        } else if (std::string(c.expect) == "minimum") {
            EXPECT_GT(scale, 2.2f);
            EXPECT_LT(scale, 3.5f);
            EXPECT_NEAR(tall, kMinimum, 0.5f);
        } else {
            EXPECT_FLOAT_EQ(scale, 3.5f);
            EXPECT_LT(tall, kMinimum);
        }
        EXPECT_NEAR(star->transform()->localPosition().y, 0.4f * scale + 0.25f, 1e-4f);

        // A wider screen (a turned tablet) shows the board larger: the figure needs less help.
        Screen::SetSize(1440, 1920);
        const float wider = onScreen();
        if (std::string(c.expect) == "minimum") {
            EXPECT_LT(mesh->meshScale.y, scale);
            EXPECT_NEAR(wider, kMinimum, 0.5f);
        } else {
            EXPECT_GE(mesh->meshScale.y, 2.2f);
            EXPECT_LE(mesh->meshScale.y, 3.5f);
        }
        EXPECT_NEAR(star->transform()->localPosition().y, 0.4f * mesh->meshScale.y + 0.25f, 1e-4f);
        EXPECT_EQ(ped->GetComponent<BoxCollider>()->size, (Vec3{0.3f, 0.5f, 0.3f}));
        Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    }
}

// A pedestrian shows where it goes next: as it pauses on a point it turns to face the next one,
// so one about to step off the verge stands facing the road through its pause, and one that has
// just crossed turns away from it. The pause keeps its second.
TEST_F(Hazards, APedestrianTurnsToItsNextPointAsItPauses) {
    const std::string text = R"({"format": 1, "board": {"width": 5, "height": 5, "roads": [
        "..#..", "..#..", "..#..", "..#..", "..#.."]}, "moves": 3,
        "cars": [{"id": "a", "cell": [2, 0], "heading": "north", "route": "straight"}],
        "hazards": {"pedestrians": [{"path": [[1, 3], [3, 3], [3.35, 3]], "moveSpeed": 2.5}]}})";
    const std::string dir = OneLevelTable("hazards-pedestrian-turns", text);
    AppHost host(Options(dir));
    host.prefs().SetInt("_TutorialCompleted", 1);
    ASSERT_TRUE(host.engine().LoadSceneNow(2));
    host.Frame(1.0 / 60.0);  // the referee shows the layout and builds its hazards
    GameObject* ped = FindObject("Pedestrian1");
    std::string errors;
    for (const LogLine& l : host.log().lines)
        if (l.level == LogLevel::Error) errors += l.text + "\n";
    ASSERT_NE(ped, nullptr) << errors;
    auto facing = [&] { return ped->transform()->rotation() * Vec3::Forward(); };
    auto frames = [&](double seconds) {
        for (int i = 0; i < int(seconds * 60 + 0.5); ++i) host.Frame(1.0 / 60.0);
    };
    // On its first point (west of the road) it pauses a second: within a third of it, it faces
    // east, across the road, where it goes next.
    frames(0.5 - 1.0 / 60);
    EXPECT_GT(facing().x, 0.95f) << "faces " << facing().x << ", " << facing().z;
    const Vec3 start = ped->transform()->position();
    frames(0.4);
    EXPECT_LT(Vec3::Distance(ped->transform()->position(), start), 1e-3f) << "still pausing";
    // Across (2 units at 2.5 per second) and at the far verge, it turns to its next point, a
    // step further east: away from the road, the same way. Then, paused on that point, it turns
    // back west toward the road for the loop's way home.
    frames(0.3 + 0.8 + 1.0 + 0.2 + 0.5);
    EXPECT_LT(facing().x, -0.95f) << "faces " << facing().x << ", " << facing().z;
}
