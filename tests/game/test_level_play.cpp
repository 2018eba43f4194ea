// Level play through the real gameplay scene on level tables made for the case: level numbers
// and power-up buttons by stored progress, the pass at the end of the table, the wrapped and
// the test index, moves below zero, the speed profile, the single count of a removal and the
// crash push.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/host/app_host.h"
#include "app/sim/runner.h"
#include "game/cars/waypoint_manager.h"
#include "game/level/level_table.h"
#include "game/play/game_manager.h"
#include "game/play/stars.h"
#include "platform/core/paths.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/prefs_format.h"
#include "platform/runtime/scene.h"
#include "tests/game/run_until.h"

using namespace offramp;
using namespace offramp::game;
using offramp::testing::RunUntil;

namespace {

namespace fs = std::filesystem;

// One straight road north, `height` cells long, with a car at its foot: the car leaves at once.
std::string OneCarLevel(int height, int moves) {
    std::string rows;
    for (int i = 0; i < height; ++i) rows += std::string(i ? "," : "") + "\".#.\"";
    return R"({"format": 1, "board": {"width": 3, "height": )" + std::to_string(height) +
           R"(, "roads": [)" + rows + R"(]}, "moves": )" + std::to_string(moves) +
           R"(, "cars": [{"id": "a", "cell": [1, 0], "heading": "north", "route": "straight"}]})";
}

// Two cars nose to tail: "back" is blocked by "front".
std::string TwoCarLevel(int moves) {
    return R"({"format": 1, "board": {"width": 3, "height": 6, "roads":
        [".#.", ".#.", ".#.", ".#.", ".#.", ".#."]}, "moves": )" +
           std::to_string(moves) + R"(, "cars": [
        {"id": "front", "cell": [1, 3], "heading": "north", "route": "straight"},
        {"id": "back", "cell": [1, 0], "heading": "north", "route": "straight"}]})";
}

class LevelPlay : public ::testing::Test {
   protected:
    // Writes a table of `count` levels, each from `make(index)`.
    template <class F>
    std::string Table(const char* name, int count, F make) {
        // Tests run as parallel processes: each test writes its tables into its own folder.
        const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::path dir = fs::path(OFFRAMP_TEST_TMP) / "level_play" / test / name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (int i = 0; i < count; ++i) {
            char file[32];
            std::snprintf(file, sizeof file, "%02d.json", i);
            std::ofstream(dir / file) << make(i);
        }
        return dir.string();
    }

    AppOptions Options(const std::string& levels) { return HeadlessOptions(levels); }

    // Runs a scenario on the table in `levels`; returns the exit code, with the output in `out`.
    int Run(const std::string& levels, const std::string& script, std::string& out) {
        std::vector<ScenarioCommand> commands;
        std::string error;
        if (!ParseScenario(script, commands, error)) {
            out = error;
            return kBadScript;
        }
        AppHost host(Options(levels));
        std::ostringstream o, e;
        ScenarioRunner runner(host, 1.0 / 60.0, o, e);
        int code = runner.Run(commands);
        out = o.str() + e.str();
        return code;
    }

    void TearDown() override { ContentPaths::SetLevelsDir(""); }
};

}  // namespace

TEST_F(LevelPlay, LevelNumberAndPowerUpButtonsFollowTheStoredProgress) {
    std::string dir = Table("fifty", 50, [](int) { return OneCarLevel(4, 2); });
    struct Case {
        int passed;  // "_CurrentUserLevel"
        const char* expectations;
    } cases[] = {
        {0,
         "expect /objects/LevelNumber/text == \"Level 1\"\n"
         "expect /objects/flyingButton/active == false\n"
         "expect /instances/GameManager/noCarMove == false\n"},
        {9,
         "expect /objects/LevelNumber/text == \"Level 10\"\n"
         "expect /objects/flyingButton/active == true\n"
         "expect /objects/hintButton/active == false\n"
         "expect /objects/flyingPopUp/active == true\n"
         "expect /objects/hintPopUp/active == false\n"
         "expect /instances/GameManager/noCarMove == true\n"},
        {13,
         "expect /objects/LevelNumber/text == \"Level 14\"\n"
         "expect /objects/flyingButton/active == true\n"
         "expect /objects/hintButton/active == true\n"
         "expect /objects/hintPopUp/active == true\n"
         "expect /objects/flyingPopUp/active == false\n"
         "expect /instances/GameManager/noCarMove == true\n"},
        {48,
         "expect /objects/LevelNumber/text == \"Level 49\"\n"
         "expect /prefs/Anti_Destroyer == 1\n"},
    };
    for (const Case& c : cases) {
        // The index moves with the number, as it does in the fixed stage.
        std::string script =
            "load 2\npref-set _TutorialCompleted int 1\npref-set _CurrentUserLevel int " +
            std::to_string(c.passed) + "\npref-set _ActiveLevel int " + std::to_string(c.passed) +
            "\nrun 1.3\n" + c.expectations;
        std::string out;
        EXPECT_EQ(Run(dir, script, out), kRunOk) << "level " << c.passed << ": " << out;
    }
    // Without an introduction up the intro zoom releases the taps after its second on every
    // index, 9 and 13 (whose level numbers 10 and 14 normally bring one) included.
    for (int index : {3, 9, 13}) {
        std::string out;
        std::string script =
            "load 2\npref-set _TutorialCompleted int 1\npref-set _CurrentUserLevel int 2\n"
            "pref-set _ActiveLevel int " +
            std::to_string(index) +
            "\nrun 0.9\nexpect /instances/GameManager/noCarMove == true\nrun 0.2\n"
            "expect /instances/GameManager/noCarMove == false\n";
        EXPECT_EQ(Run(dir, script, out), kRunOk) << "index " << index << ": " << out;
    }
    // After the switch to the replay stage the number comes from "Random_Level".
    std::string out;
    EXPECT_EQ(Run(dir,
                  "load 2\npref-set _CurrentUserLevel int 48\npref-set Anti_Destroyer int 1\n"
                  "pref-set Random_Level int 60\nrun 0.1\n"
                  "expect /objects/LevelNumber/text == \"Level 61\"\n"
                  "expect /objects/hintButton/active == true\n",
                  out),
              kRunOk)
        << out;
}

TEST_F(LevelPlay, PassingIndex48Stores49AndPassing49LeavesTheTableOrder) {
    std::string dir = Table("fifty", 50, [](int) { return OneCarLevel(4, 2); });
    std::string out;
    EXPECT_EQ(Run(dir,
                  "load 2\npref-set _TutorialCompleted int 1\npref-set _ActiveLevel int 48\n"
                  "run 1.2\ntap a\nrun-until /prefs/_ActiveLevel == 49 2\n"
                  "expect /prefs contains \"_ActiveLevel\"\n"
                  "state /prefs/_AllLevelsCompleted\n"
                  "run 2.1\nexpect /events/1/name == \"LEVEL_PASSED_49\"\n"
                  // The reload plays index 49, whose pass draws from the middle of the table.
                  "click NextButton\nrun 1.4\nexpect /instances/GameManager/currentLevel == 49\n"
                  "run 1.2\ntap a\nrun 0.5\n"
                  "expect /prefs/_AllLevelsCompleted == 1\n"
                  "expect /prefs/_ActiveLevel >= 10\nexpect /prefs/_ActiveLevel <= 45\n",
                  out),
              kRunOk)
        << out;
    // The pass of 48 stored no completion mark.
    EXPECT_NE(out.find("null"), std::string::npos) << out;
}

TEST_F(LevelPlay, AnIndexOutsideTheTableWrapsWithAWarning) {
    std::string dir = Table("three", 3, [](int) { return OneCarLevel(4, 2); });
    std::string out;
    EXPECT_EQ(
        Run(dir,
            "load 2\npref-set _TutorialCompleted int 1\npref-set _ActiveLevel int 7\nframes 1\n"
            "log-expect level index 7 is outside the level table (3 levels); playing index 1\n"
            "expect /instances/GameManager/currentLevel == 1\n"
            "expect /level/layout == \"Level 01\"\n",
            out),
        kRunOk)
        << out;
}

TEST_F(LevelPlay, MovesBelowZeroShowZeroAndTheNextMoveFails) {
    std::string dir = Table("minus", 1, [](int) { return OneCarLevel(4, -1); });
    std::string out;
    EXPECT_EQ(Run(dir,
                  "load 2\npref-set _TutorialCompleted int 1\nframes 1\n"
                  "expect /objects/MovesOnLevelsText/text == \"Moves: 0\"\n"
                  "run 1.2\ntap a\n"
                  "expect /instances/LevelManager/isLevelFailed == true\n"
                  "expect /instances/GameManager/noCarMove == true\n"
                  "expect /level/cars/a/isMoving == false\n"
                  "expect /level/currentMission == -1\n",
                  out),
              kRunOk)
        << out;
}

TEST_F(LevelPlay, TheSpeedAfterOneSecondOfDrivingIs13AndAHalf) {
    std::string dir = Table("long", 1, [](int) { return OneCarLevel(30, 2); });
    std::string out;
    EXPECT_EQ(Run(dir,
                  // The tap's own frame is the first of the 60 frames of driving.
                  "load 2\npref-set _TutorialCompleted int 1\nrun 1.2\ntap a\nframes 59\n"
                  "expect /level/cars/a/isMoving == true\n"
                  "expect /level/cars/a/speed ~= 13.5\n",
                  out),
              kRunOk)
        << out;
}

TEST_F(LevelPlay, TestModePlaysTheTestIndexWhateverIsStored) {
    std::string dir = Table("fifty", 50, [](int) { return OneCarLevel(4, 2); });
    AppHost host(Options(dir));
    host.prefs().SetInt("_ActiveLevel", 3);
    ASSERT_TRUE(host.engine().LoadSceneNow(2));
    GameManager* gm = GameManager::Instance.get();
    ASSERT_NE(gm, nullptr);
    gm->test = true;
    gm->testlevel = 7;
    host.Frame(1.0 / 60.0);
    EXPECT_EQ(gm->currentLevel, 7);
    EXPECT_NE(FindObject("Level 07"), nullptr);
    host.Frame(1.0 / 60.0);
    EXPECT_EQ(FindObject("Level 03"), nullptr);
}

TEST_F(LevelPlay, ARemovalIsCountedOnce) {
    std::string dir = Table("one", 1, [](int) { return TwoCarLevel(3); });
    AppHost host(Options(dir));
    host.prefs().SetInt("_TutorialCompleted", 1);
    ASSERT_TRUE(host.engine().LoadSceneNow(2));
    host.Frame(1.0 / 60.0);
    GameManager* gm = GameManager::Instance.get();
    GameObject* front = FindObject("front");
    ASSERT_TRUE(gm && front);
    gm->CarsRemove(front);
    gm->CarsRemove(front);
    EXPECT_EQ(gm->Count, 1);
    EXPECT_EQ(gm->countGameCoins, 1);
    EXPECT_EQ(host.prefs().GetInt("_Coins"), 1);
    EXPECT_EQ(gm->CurrentEntry()->CarCount, 1);
    EXPECT_FALSE(front->activeSelf());
    // The layout took it out of the other car's blocker list.
    EXPECT_TRUE(FindObject("back")->GetComponent<WaypointManager>()->carsList.empty());
}

TEST_F(LevelPlay, ATapWithNoGameManagerDoesNothingAndADebugBuildSaysWhy) {
    std::string dir = Table("one", 1, [](int) { return TwoCarLevel(3); });
    AppHost host(Options(dir));
    host.log().keepDebug = true;
    host.prefs().SetInt("_TutorialCompleted", 1);
    ASSERT_TRUE(host.engine().LoadSceneNow(2));
    host.Frame(1.0 / 60.0);
    ASSERT_TRUE(GameManager::Instance);
    Destroy(GameManager::Instance->gameObject());
    host.Frame(1.0 / 60.0);
    ASSERT_FALSE(GameManager::Instance);
    auto* front = FindObject("front")->GetComponent<WaypointManager>();
    front->OnMouseDown();
    host.Frame(1.0 / 60.0);
    EXPECT_FALSE(front->isMoving);
    EXPECT_FALSE(front->canmove);
    bool said = false;
    for (const LogLine& l : host.log().lines)
        said = said ||
               (l.level == LogLevel::Debug && l.text.find("no GameManager") != std::string::npos &&
                l.text.find("game/cars/waypoint_manager.cpp:") != std::string::npos);
#ifdef NDEBUG
    EXPECT_FALSE(said);
#else
    EXPECT_TRUE(said);
#endif
}

TEST_F(LevelPlay, TheCrashPushesTheDriverAFifthOfAUnitAwayFromTheHitCar) {
    std::string dir = Table("one", 1, [](int) { return TwoCarLevel(3); });
    AppHost host(Options(dir));
    host.prefs().SetInt("_TutorialCompleted", 1);
    ASSERT_TRUE(host.engine().LoadSceneNow(2));
    ASSERT_TRUE(RunUntil(host, 2, [] { return !GameManager::Instance->noCarMove; }));
    GameObject* back = FindObject("back");
    GameObject* front = FindObject("front");
    auto* driver = back->GetComponent<WaypointManager>();
    driver->OnMouseDown();
    ASSERT_TRUE(driver->isMoving);
    Vec3 before = back->transform()->position();
    float lastStep = 0;
    bool crashed = RunUntil(host, 2, [&] {
        if (!driver->isMoving) return true;
        Vec3 now = back->transform()->position();
        lastStep = Vec3::Distance(before, now);
        before = now;
        return false;
    });
    ASSERT_TRUE(crashed);
    // The frame of the crash: no drive, only the push straight back (south, away from front).
    Vec3 after = back->transform()->position();
    EXPECT_NEAR(Vec3::Distance(before, after), 0.2f, 1e-4f);
    EXPECT_LT(after.z, before.z);
    EXPECT_GT(lastStep, 0.1f);
    // The hit car recorded where the driver stood when they met, before the push.
    EXPECT_EQ(front->GetComponent<WaypointManager>()->lastCollisionPosition, before);
    EXPECT_FALSE(driver->isReturning);
    EXPECT_TRUE(driver->canmove);
}

namespace {

// A store in memory that keeps every state it was written in, in order.
class RecordingStorage : public MemoryPrefStorage {
   public:
    explicit RecordingStorage(std::vector<std::map<std::string, PrefValue>>& states)
        : states_(states) {}
    bool Write(const std::string& in, std::string& error) override {
        if (!MemoryPrefStorage::Write(in, error)) return false;
        states_.push_back(ParsePrefs(in).entries);
        return true;
    }

   private:
    std::vector<std::map<std::string, PrefValue>>& states_;
};

int StoredInt(const std::map<std::string, PrefValue>& state, const char* key) {
    auto it = state.find(key);
    return it == state.end() ? -1 : it->second.i;
}

}  // namespace

TEST_F(LevelPlay, APassReachesTheStoreInOneWriteWithTheLastCarsCoinAndPoints) {
    std::string dir = Table("two", 2, [](int) { return OneCarLevel(4, 2); });
    struct Case {
        const char* how;
        const char* send;  // the script lines that send the car off
        int points;        // a flown car pays two
    } cases[] = {
        {"driven", "tap a\n", 1},
        {"flown", "call GameManager GameManager.EnableFlying\ntap a\n", 2},
    };
    for (const Case& c : cases) {
        std::vector<std::map<std::string, PrefValue>> states;
        AppOptions options = Options(dir);
        options.storage = std::make_unique<RecordingStorage>(states);
        AppHost host(std::move(options));
        std::ostringstream out, err;
        ScenarioRunner runner(host, 1.0 / 60.0, out, err);
        std::vector<ScenarioCommand> commands;
        std::string error;
        // Less than the 2 s to the level-complete screen pass after the car leaves: a player who
        // closes the game there must find the whole pass stored.
        ASSERT_TRUE(ParseScenario(std::string("load 2\npref-set _TutorialCompleted int 1\nflush\n"
                                              "run 1.2\n") +
                                      c.send +
                                      "run-until /level/cars/a/carCollected == true 3\n"
                                      "run 1.5\nexpect /objects/levelCompleteCanvas/active == "
                                      "false\nflush\n",
                                  commands, error))
            << error;
        ASSERT_EQ(runner.Run(commands), kRunOk) << c.how << ": " << out.str() << err.str();
        bool passStored = false;
        for (const auto& state : states) {
            const bool passed = StoredInt(state, "_ActiveLevel") == 1;
            // No state on the disk holds part of the pass: its coin without the progress, or
            // the progress without the level number, the score or the life given back.
            EXPECT_EQ(StoredInt(state, "_Coins") >= 1, passed) << c.how;
            if (!passed) continue;
            passStored = true;
            EXPECT_EQ(StoredInt(state, "_CurrentUserLevel"), 1) << c.how;
            EXPECT_EQ(StoredInt(state, "Random_Level"), 1) << c.how;
            EXPECT_EQ(StoredInt(state, "_PlayerScore"), c.points) << c.how;
            EXPECT_EQ(StoredInt(state, "_Coins"), c.points) << c.how;
            EXPECT_EQ(StoredInt(state, "currentLives"), 5) << c.how;
        }
        EXPECT_TRUE(passStored) << c.how;
    }
}

// A store that other keys filled to its limit (another build's, a hand-edited file's), or other
// keys and a full Made list, still takes a first pass whole: the level, its coin, its stars.
// Before the game kept room for its own keys, the pass was refused and the player stayed on
// level 1 with no coin.
TEST_F(LevelPlay, APassOnAStoreFullOfOtherKeysIsStoredWhole) {
    std::string dir = Table("two", 2, [](int) { return OneCarLevel(4, 2); });
    for (int made : {0, 20}) {
        std::map<std::string, PrefValue> full;
        for (size_t i = 0; i + size_t(made) < kMaxPrefEntries; ++i)
            full["other" + std::to_string(i)] = PrefValue{PrefKind::Int, 1, 0, ""};
        for (int slot = 1; slot <= made; ++slot)
            full["Made_" + std::to_string(slot)] = PrefValue{PrefKind::Text, 0, 0, "a made board"};
        AppOptions options = Options(dir);
        options.storage = std::make_unique<MemoryPrefStorage>(SerializePrefs(full));
        AppHost host(std::move(options));
        std::ostringstream out, err;
        ScenarioRunner runner(host, 1.0 / 60.0, out, err);
        std::vector<ScenarioCommand> commands;
        std::string error;
        ASSERT_TRUE(
            ParseScenario("load 2\npref-set _TutorialCompleted int 1\nrun 1.2\ntap a\n"
                          "run-until /level/cars/a/carCollected == true 3\nrun 1.5\n"
                          "flush\n",
                          commands, error))
            << error;
        ASSERT_EQ(runner.Run(commands), kRunOk) << made << ": " << out.str() << err.str();
        const PrefParseResult stored =
            ParsePrefs(static_cast<MemoryPrefStorage&>(host.prefs().Storage()).bytes);
        ASSERT_FALSE(stored.Damaged()) << stored.Summary();
        auto storedInt = [&](const char* key) {
            auto it = stored.entries.find(key);
            return it == stored.entries.end() ? -1 : it->second.i;
        };
        EXPECT_EQ(storedInt("_ActiveLevel"), 1) << made;
        EXPECT_EQ(storedInt("_CurrentUserLevel"), 1) << made;
        EXPECT_EQ(storedInt("_Coins"), 1) << made;
        EXPECT_GE(storedInt(StarsKey(0).c_str()), 1) << made;
        EXPECT_EQ(storedInt("other0"), 1) << made << ": the other keys stay";
        if (made) {
            EXPECT_EQ(stored.entries.count("Made_20"), 1u);
        }
    }
}

// The one star rule: 3 at the minimum (or under it, which a flight makes possible), 2 up to
// two moves over, 1 beyond; extra moves bought count as moves used.
TEST(LevelStars, ThreeAtTheMinimumTwoUpToTwoOverOneBeyond) {
    struct Case {
        int used, minimum, stars;
    };
    const Case cases[] = {{5, 5, 3},  {4, 5, 3}, {6, 5, 2}, {7, 5, 2}, {8, 5, 1},
                          {30, 5, 1}, {1, 0, 3}, {3, 0, 2}, {4, -1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(game::LevelStars(c.used, c.minimum), c.stars)
            << c.used << " moves on a board of " << c.minimum;
    // 7 moves allowed, 1 left, one purchase of five: 7 - 1 + 5.
    EXPECT_EQ(game::MovesUsed(7, 1, 1), 11);
    EXPECT_EQ(game::MovesUsed(7, 0, 0), 7);
    EXPECT_EQ(game::MovesUsed(7, -1, 0), 7) << "a count below zero is no move left";
    EXPECT_EQ(game::StarsKey(12), "Stars_12");
}
