// Hints, paint and the car's trigger volumes through the real gameplay scene, on tables made for
// the case: the glow's lowering from index 29 (with its ring kept on the road), the paint by level
// band and colour number, the red- and green-signal volumes, the coin burst left at its volume, and
// the privacy link.
#include <gtest/gtest.h>

#include "game/cars/coin_player.h"
#include "game/cars/replace_car.h"
#include "game/cars/waypoint_manager.h"
#include "game/play/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/scene.h"
#include "tests/game/test_power_ups_fixture.h"

using namespace offramp;
using namespace offramp::game;
using offramp::testing::Board;
using offramp::testing::GameplayTableTest;

namespace {

// A straight car at the foot of road 1 and a left-turning one at the foot of road 3, with a
// cross road to turn into.
std::string PaintBoard() {
    return R"({"format": 1, "board": {"width": 5, "height": 6, "roads":
        [".#.#.", ".#.#.", "#####", ".#.#.", ".#.#.", ".#.#."]}, "moves": 5, "cars": [
        {"id": "s", "cell": [1, 0], "heading": "north", "route": "straight"},
        {"id": "l", "cell": [3, 0], "heading": "north", "route": "left"},
        {"id": "amb", "cell": [1, 4], "heading": "north", "kind": "ambulance", "route": "straight"}],
        "movesForSpecialVehicle": 3})";
}

// The materials of the three painted parts of `car`'s body.
std::vector<std::string> PaintOf(const char* car) {
    std::vector<std::string> names;
    GameObject* g = FindObject(car);
    auto* paint = g ? g->GetComponentInChildren<ReplaceCar>() : nullptr;
    if (!paint || !paint->temp) return names;
    for (int i = 0; i < 3; ++i)
        if (Transform* part = paint->temp->transform()->GetChild(i))
            names.push_back(part->gameObject()->GetComponent<MeshRenderer>()->material.name);
    return names;
}

std::vector<std::string> Three(const std::string& m) {
    return {m, m, m};
}

}  // namespace

class PowerUpTable : public GameplayTableTest {};

TEST_F(PowerUpTable, TheHintGlowSitsOnTheCarAndFromIndex29ThreeTenthsLower) {
    std::string dir = Table("thirty", 30, [](int) {
        return Board(3, 5,
                     R"({"id": "a", "cell": [1, 0], "heading": "north", "route": "straight"})");
    });
    for (int index : {28, 29}) {
        Start(dir);
        std::string out;
        const std::string y = index == 28 ? "0.0" : "-0.3";
        // The lowered copy still draws its ring on the road, where the player sees it.
        const std::string ring = index == 28
                                     ? ""
                                     : "expect /objects/hintGlowRing/parent == \"hintGlow\"\n"
                                       "expect /objects/hintGlowRing/position/1 == 0.0\n";
        EXPECT_EQ(Script("load 2\npref-set _TutorialCompleted int 1\npref-set GotPowerUps int 1\n"
                         "pref-set Hint int 1\npref-set _ActiveLevel int " +
                             std::to_string(index) +
                             "\nrun 1.2\ncall GameManager GameManager.HintForMove\n"
                             "expect /objects/hintGlow/parent == \"a\"\n"
                             "expect /objects/hintGlow/position/1 == " +
                             y +
                             "\n"
                             "expect /objects/hintGlow/position/2 == -2.0\n" +
                             ring,
                         out),
                  kRunOk)
            << "index " << index << ": " << out;
        EXPECT_EQ(FindObject("hintGlowRing") != nullptr, index == 29) << "index " << index;
    }
}

TEST_F(PowerUpTable, CarsArePaintedByLevelBandAndFromIndex39ByTheLevelsColourNumber) {
    std::string dir = Table("paint", 41, [](int) { return PaintBoard(); });
    struct Case {
        int index;
        int number;  // the colour number drawn for the level
        const char* straight;
        const char* left;
    } cases[] = {
        {5, 0, "own Straight", "own Left"},
        {8, 2, "own Straight", "own Left"},
        {9, 0, "red Straight", "red Left"},
        {18, 1, "red Straight", "red Left"},
        {19, 3, "seaGreen Straight", "seaGreen Left"},
        {28, 0, "seaGreen Straight", "seaGreen Left"},
        {29, 2, "purple Straight", "purple Left"},
        {38, 1, "purple Straight", "purple Left"},
        {39, 0, "purple Straight", "purple Left"},
        {40, 1, "seaGreen Straight", "seaGreen Left"},
        {40, 2, "red Straight", "red Left"},
        {40, 3, "orange Straight", "orange Left"},
    };
    for (const Case& c : cases) {
        AppHost& h = Start(dir);
        h.prefs().SetInt("_TutorialCompleted", 1);
        h.prefs().SetInt("_ActiveLevel", c.index);
        ASSERT_TRUE(h.engine().LoadSceneNow(2));
        GameManager::Instance->randomNumberForCarColorSelection = c.number;
        Frames(1);
        EXPECT_EQ(PaintOf("s"), Three(c.straight)) << "index " << c.index << " number " << c.number;
        EXPECT_EQ(PaintOf("l"), Three(c.left)) << "index " << c.index << " number " << c.number;
        // The emergency vehicle keeps its own paint on its one-mesh body, and has no wings.
        auto* amb = FindObject("amb")->GetComponentInChildren<ReplaceCar>();
        ASSERT_TRUE(amb && amb->temp);
        EXPECT_EQ(amb->temp->GetComponent<MeshRenderer>()->material.name, "own Straight");
        EXPECT_FALSE(amb->leftWing);
        EXPECT_EQ(amb->temp->name, "Sedan Car Yellow");
        EXPECT_EQ(amb->temp->tag, "Car");
    }
    // A colour number outside 0 to 3 leaves the body as its template made it.
    AppHost& h = Start(dir);
    h.prefs().SetInt("_TutorialCompleted", 1);
    h.prefs().SetInt("_ActiveLevel", 40);
    ASSERT_TRUE(h.engine().LoadSceneNow(2));
    GameManager::Instance->randomNumberForCarColorSelection = 4;
    Frames(1);
    EXPECT_EQ(PaintOf("s"), (std::vector<std::string>{"car_body", "wing", "wing"}));
}

TEST_F(PowerUpTable, ThePaintedBodyTakesThePlaceholdersPlaceAndItsWings) {
    std::string dir = Table("one", 1, [](int) { return PaintBoard(); });
    AppHost& h = Start(dir);
    h.prefs().SetInt("_TutorialCompleted", 1);
    ASSERT_TRUE(h.engine().LoadSceneNow(2));
    Frames(1);
    GameObject* car = FindObject("s");
    auto* paint = car->GetComponentInChildren<ReplaceCar>();
    ASSERT_TRUE(paint && paint->temp && paint->thisCar);
    EXPECT_FALSE(paint->thisCar->activeSelf());
    EXPECT_EQ(paint->temp->transform()->parent(), paint->transform());
    EXPECT_EQ(paint->temp->transform()->position(), paint->oldPosition);
    EXPECT_EQ(paint->temp->transform()->localScale(), paint->oldScale);
    EXPECT_EQ(paint->turn, ReplaceCar::kStraight);
    EXPECT_EQ(paint->leftWing.get(), paint->temp->transform()->GetChild(1)->gameObject());
    EXPECT_EQ(paint->rightWing.get(), paint->temp->transform()->GetChild(2)->gameObject());
    // RandomColors paints from the set selected now and draws the next selection.
    GameManager::Instance->randomNumberForCarColorSelection = 3;
    paint->RandomColors();
    EXPECT_EQ(PaintOf("s"), Three("orange Straight"));
    EXPECT_TRUE(Logged("3"));
}

TEST_F(PowerUpTable, RedSignalVolumesSpendAMoveWhenTheCounterIsZeroAndGreenOnesFailAtNoMoves) {
    std::string dir = Table("signals", 1, [](int) {
        return Board(5, 8, R"({"id": "a", "cell": [1, 0], "heading": "north", "route": "straight"},
                              {"id": "b", "cell": [3, 0], "heading": "north", "route": "straight"},
                              {"id": "c", "cell": [3, 5], "heading": "north", "route": "straight"})",
                     4);
    });
    Start(dir);
    std::string out;
    ASSERT_EQ(Script("load 2\npref-set _TutorialCompleted int 1\nrun 1.2\n", out), kRunOk) << out;
    GameManager* gm = GameManager::Instance.get();
    ASSERT_TRUE(gm);
    // Volumes on the road ahead of car a, and one ahead of car b.
    auto volume = [&](const char* name, const char* tag, Vec3 at) {
        GameObject* v = SceneManager::GetActiveScene()->CreateObject(name);
        v->tag = tag;
        v->transform()->SetPosition(at);
        auto* box = v->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->acceptsTaps = false;
        box->size = {1, 1, 0.2f};
        box->center = {0, 0.5f, 0};
    };
    const Vec3 a = FindObject("a")->transform()->position();
    const Vec3 b = FindObject("b")->transform()->position();
    volume("red1", "RedSignals", a + Vec3{0, 0, 2});
    volume("red2", "RedSignals", a + Vec3{0, 0, 4});
    volume("green1", "GreenSignals", a + Vec3{0, 0, 6});
    volume("green2", "GreenSignals", b + Vec3{0, 0, 2});

    // Car a: its tap spends one move, each red volume one more (the counter is back at 0 after
    // each), and the green volume with moves left only counts.
    FindObject("a")->GetComponent<WaypointManager>()->OnMouseDown();
    EXPECT_EQ(gm->CurrentEntry()->currentMission, 3);
    ASSERT_EQ(Script("run-until /instances/GameManager/signalOcure == true 2\n", out), kRunOk)
        << out;
    EXPECT_EQ(gm->CurrentEntry()->currentMission, 2);
    EXPECT_EQ(gm->signalCount, 0);
    ASSERT_EQ(Script("run-until /level/currentMission == 1 2\n", out), kRunOk) << out;
    EXPECT_EQ(gm->signalCount, 0);
    ASSERT_EQ(Script("run-until /instances/GameManager/signalCount == 1 2\n", out), kRunOk) << out;
    EXPECT_FALSE(Logged("Level Failed"));
    ASSERT_EQ(Script("run-until /level/cars/a/active == false 3\n", out), kRunOk) << out;
    EXPECT_EQ(gm->signalCount, 0);

    // The last move: car b enters a green volume with no move left and fails the level.
    EXPECT_EQ(gm->CurrentEntry()->currentMission, 1);
    FindObject("b")->GetComponent<WaypointManager>()->OnMouseDown();
    EXPECT_EQ(gm->CurrentEntry()->currentMission, 0);
    ASSERT_EQ(Script("run-until /instances/LevelManager/isLevelFailed == true 2\n", out), kRunOk)
        << out;
    EXPECT_TRUE(Logged("Level Failed :: "));
}

TEST_F(PowerUpTable, ACarPassingACoinVolumeLeavesItsCoinBurstThere) {
    std::string dir = Table("coins", 1, [](int) {
        return Board(3, 8, R"({"id": "a", "cell": [1, 0], "heading": "north", "route": "straight"},
                              {"id": "z", "cell": [1, 7], "heading": "south", "route": "straight"})");
    });
    AppHost& h = Start(dir);
    std::string out;
    ASSERT_EQ(Script("load 2\npref-set _TutorialCompleted int 1\nrun 1.2\n", out), kRunOk) << out;
    (void)h;
    GameObject* v = SceneManager::GetActiveScene()->CreateObject("coinVolume");
    const Vec3 at = FindObject("a")->transform()->position() + Vec3{0, 0, 2};
    v->transform()->SetPosition(at);
    auto* box = v->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->acceptsTaps = false;
    box->size = {1, 1, 0.2f};
    auto* coin = v->AddComponent<CoinPlayer>();
    auto* a = FindObject("a")->GetComponent<WaypointManager>();
    GameObject* burst = a->CoinParticles.get();
    ASSERT_TRUE(burst);
    EXPECT_FALSE(burst->activeSelf());
    // The blocked car a drives solid toward z and passes the volume before the crash.
    a->OnMouseDown();
    ASSERT_EQ(Script("run-until /objects/a.CoinParticles/active == true 2\n", out), kRunOk) << out;
    EXPECT_EQ(coin->thisCar.get(), a);
    EXPECT_EQ(burst->transform()->parent(), nullptr);
    const Vec3 left = burst->transform()->position();
    EXPECT_NEAR(left.z, at.z, 0.6f);
    // The car drives on and back; the burst stays where the volume is.
    ASSERT_EQ(Script("run-until /level/cars/a/isReturning == true 3\n"
                     "run-until /level/cars/a/isReturning == false 3\n",
                     out),
              kRunOk)
        << out;
    EXPECT_EQ(burst->transform()->position(), left);
    EXPECT_TRUE(burst->activeInHierarchy());
    // Only cars release bursts: an untagged object passing through is ignored.
    coin->OnTriggerEnter(v->GetComponent<BoxCollider>());
    EXPECT_EQ(coin->thisCar.get(), a);
}

TEST_F(PowerUpTable, LevelIntroductionsFollowTheLevelIndexAndTheSirenWaitsForIndex8sOk) {
    // Every board has an emergency vehicle and wants the siren.
    std::string board = PaintBoard();
    board.insert(board.rfind('}'), R"(, "siren": 1)");
    std::string dir = Table("intros", 20, [&](int) { return board; });
    struct Case {
        int index;
        const char* panel;  // the introduction shown, or "" for none
        bool moves;         // the moves panel (on every level: each can be lost to moves)
        bool freeze;
        bool siren;
    } cases[] = {
        {3, "", true, false, true},
        {5, "pedestrainHnt", true, true, true},
        {8, "emergencyPopUp", true, true, false},
        {10, "", true, false, true},
        {11, "doubleRoad", true, true, true},
        {15, "taxiPopUp", true, true, true},
        {18, "signalHnt", true, true, true},
    };
    const char* panels[] = {"pedestrainHnt", "emergencyPopUp", "doubleRoad", "taxiPopUp",
                            "signalHnt"};
    for (const Case& c : cases) {
        Start(dir);
        const std::string on = c.freeze ? "true" : "false";
        std::string script =
            "load 2\npref-set _TutorialCompleted int 1\npref-set _ActiveLevel int " +
            std::to_string(c.index) + "\nrun 1.25\nlog-expect HintWithDelay Working\n" +
            "expect /objects/movesOnLevel/active == " + (c.moves ? "true" : "false") + "\n" +
            "expect /instances/GameManager/noCarMove == " + on + "\n" +
            "expect /level/cars/s/collider/enabled == " + (c.freeze ? "false" : "true") + "\n" +
            "expect /sounds/popUP/playing == " + on + "\n" +
            "expect /sounds/ambulanceClip/playing == " + (c.siren ? "true" : "false") + "\n";
        for (const char* p : panels)
            script += std::string("expect /objects/") + p +
                      "/active == " + (c.panel == std::string(p) ? "true" : "false") + "\n";
        // The introduction's OK opens the board and, with the vehicle still waiting, starts the
        // siren it held back.
        if (c.index == 8)
            script +=
                "log-expect noCarMove  False\nlog-expect noCarMove  True\n"
                "click emergencyPopUpOk\nexpect /instances/GameManager/noCarMove == false\n"
                "expect /sounds/ambulanceClip/playing == true\n";
        std::string out;
        EXPECT_EQ(Script(script, out), kRunOk) << "index " << c.index << ": " << out;
    }
}

TEST_F(PowerUpTable, ThePrivacyLinkOpensOnlyAWebAddressAndAnEmptyOneIsLogged) {
    std::string dir = Table("one", 1, [](int) {
        return Board(3, 4,
                     R"({"id": "a", "cell": [1, 0], "heading": "north", "route": "straight"})");
    });
    AppHost& h = Start(dir);
    ASSERT_TRUE(h.engine().LoadSceneNow(2));
    Frames(1);
    GameManager* gm = GameManager::Instance.get();
    auto& opened = h.services().links().Opened();
    // The address comes from the settings.
    EXPECT_EQ(gm->url.rfind("https://", 0), 0u) << gm->url;
    gm->url = "";
    gm->PrivacyPolicy();
    EXPECT_TRUE(Logged("URL is empty or invalid."));
    EXPECT_TRUE(opened.empty());
    gm->url = "file:///etc/passwd";
    gm->PrivacyPolicy();
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(Logged("only http:// and https:// addresses are opened"));
    gm->url = "https://example.org/privacy";
    gm->PrivacyPolicy();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.org/privacy");
}
