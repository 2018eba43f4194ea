// The menu's smaller pieces on scenes of their own: marker looks, the road-progress car, the
// leaderboard's rows and name rule, and the daily-reward calendar's day logic.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/boot/app_objects.h"
#include "game/menu/car_smooth_path_follow_2d.h"
#include "game/menu/daily_reward_calendar.h"
#include "game/menu/daily_rewards_for_menu.h"
#include "game/menu/leaderboard.h"
#include "game/menu/level_manager_for_menu.h"
#include "platform/anim/animator.h"
#include "platform/ui/ui.h"
#include "test_menu_fixture.h"

using namespace offramp;
using namespace offramp::game;
using offramp::game::testing::MenuTest;

namespace {

// [SECTION] Markers

class MenuMarkersTest : public MenuTest {
   protected:
    // `count` markers with the three looks all shown, so the layout's choices are visible;
    // `empty` leaves one entry of the list empty.
    void LoadMarkers(int count, int empty = -1) {
        LoadScene([this, count, empty](Scene& s) {
            GameObject* setObject = s.CreateObject("LevelManagerForMenu");
            set = setObject->AddComponent<LevelManagerForMenu>();
            for (int i = 0; i < count; ++i) {
                const std::string n = "M" + std::to_string(i);
                GameObject* m = s.CreateObject(n, setObject);
                // Each look is a child of its marker, made in the order open, done, current, so
                // they are children 0, 1 and 2. That order is the one the layout and the highlight
                // pick by; changing it here would swap the looks.
                for (const char* look : {"Open", "Done", "Current"})
                    s.CreateObject(n + look, m)->AddComponent<MeshRenderer>()->material.color =
                        kLockedGrey;
                // The marker object is made even when its list entry is null, so Looks can still
                // read it by name and show that nothing touched it.
                set->Levels.push_back(i == empty ? nullptr : m);
            }
        });
    }
    // The looks shown by marker i: "O" open, "D" done, "C" current.
    std::string Looks(int i) {
        // The letters are added in a fixed order, so a marker as LoadMarkers leaves it reads "ODC"
        // and each result can be compared as one string. Active reads a look's own flag, not that
        // of its parents.
        std::string out;
        const std::string n = "M" + std::to_string(i);
        if (Active(n + "Open")) out += "O";
        if (Active(n + "Done")) out += "D";
        if (Active(n + "Current")) out += "C";
        return out;
    }
    Color OpenColour(int i) {
        return Find("M" + std::to_string(i) + "Open")->GetComponent<MeshRenderer>()->material.color;
    }
    // Each look starts in this colour. A marker that no longer matches it must therefore have been
    // repainted after the scene was built.
    static constexpr Color kLockedGrey{0.52f, 0.56f, 0.62f, 1};
    // Points into the scene loaded last. LoadMarkers sets it anew, so a test that loads twice must
    // not keep the earlier pointer.
    LevelManagerForMenu* set = nullptr;
};

// The level is stored after the scene is loaded but before the first frame, so the layout has to
// read it in that frame. With level 3, markers 0 to 2 count as passed and 3 to 5 as open; the
// highlight then changes marker 3 alone.
TEST_F(MenuMarkersTest, PassedMarkersShowChildOneAndTheHighlightShowsOnlyChildTwo) {
    LoadMarkers(6);
    prefs().SetInt("_ActiveLevel", 3);
    Frames(1);
    EXPECT_EQ(set->currentlevel, 3);
    const std::vector<std::string> laidOut{"D", "D", "D", "O", "O", "O"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Looks(i), laidOut[size_t(i)]) << i;
    set->HighlatedLevel();
    EXPECT_EQ(Looks(3), "C");
    EXPECT_EQ(Looks(2), "D");
    EXPECT_EQ(Looks(4), "O");
}

// On the table the levels ahead are locked and look it; past the table (the replay stage)
// every level is cleared, so the markers ahead must not read as locked.
TEST_F(MenuMarkersTest, PastTheTableTheMarkersAheadAreNotLockedGrey) {
    // Both keys are written before each load because the prefs outlive the scene. Marker 3 lies
    // ahead of level 1 at either stage and shows the same open look, so only its colour can tell
    // the stages apart.
    for (int stage : {0, 1}) {
        prefs().SetInt("Anti_Destroyer", stage);
        prefs().SetInt("_ActiveLevel", 1);
        LoadMarkers(4);
        Frames(1);
        ASSERT_EQ(Looks(3), "O") << "stage " << stage;
        const Color c = OpenColour(3);
        // Alpha is left out of the comparison: only red, green and blue decide whether a marker
        // reads as locked.
        const bool grey = c.r == kLockedGrey.r && c.g == kLockedGrey.g && c.b == kLockedGrey.b;
        EXPECT_EQ(grey, stage == 0) << "stage " << stage;
    }
}

// With one marker the first frame leaves all three looks on, and the highlight still cuts them
// down to the current one. The highlight must therefore not depend on the layout having run.
TEST_F(MenuMarkersTest, ASingleMarkerGetsNoLayoutButStillItsHighlight) {
    LoadMarkers(1);
    Frames(1);
    EXPECT_EQ(Looks(0), "ODC") << "the scene's looks stand";
    set->HighlatedLevel();
    EXPECT_EQ(Looks(0), "C");
}

// Entry 1 is null and is also the current level, so both the layout and the highlight meet the
// gap. The markers on either side must still get their looks: 0 is passed and 2 is ahead.
TEST_F(MenuMarkersTest, EmptyEntriesAndPositionsPastTheListAreSkipped) {
    LoadMarkers(4, /*empty=*/1);
    prefs().SetInt("Anti_Destroyer", 1);
    prefs().SetInt("_ActiveLevel", 1);
    Frames(1);
    EXPECT_EQ(set->currentlevel, 1);
    EXPECT_EQ(Looks(0), "D");
    EXPECT_EQ(Looks(1), "ODC") << "an empty entry is not touched";
    EXPECT_EQ(Looks(2), "O");
    set->HighlatedLevel();  // the current entry is empty: nothing changes
    EXPECT_EQ(Looks(1), "ODC");

    // Index 40 is far past the four entries, so the highlight has to check the range before it
    // reads the list. Marker 1 is not in the loop below since the list does not hold it.
    set->currentlevel = 40;
    set->HighlatedLevel();
    for (int i : {0, 2, 3}) EXPECT_NE(Looks(i), "C");
}

// [SECTION] Road progress

class RoadProgressTest : public MenuTest {
   protected:
    // A road image and a car with waypoints at `points` (x, y) and the stop table `stops`; the
    // car is enabled once the scene is live.
    void LoadRoad(const std::vector<Vec2>& points, std::vector<int> stops, float fill = 0.6f) {
        // The lambda copies the points, stops and fill, so it does not depend on the caller's
        // arguments still being there when the scene is built.
        LoadScene([=, this](Scene& s) {
            road = s.CreateObject("RoadFill")->AddComponent<Image>();
            road->fillAmount = 0;
            std::vector<Ref<GameObject>> ws;
            for (size_t i = 0; i < points.size(); ++i) {
                GameObject* w = s.CreateObject("W" + std::to_string(i));
                // Waypoints lie at z 3 while the car starts at z 0. A car that took its depth from
                // the waypoints would show up in the z check of the drive test.
                w->transform()->SetPosition({points[i].x, points[i].y, 3});
                ws.push_back(w);
            }
            GameObject* carObject = s.CreateObject("Car");
            // The car object is off while its fields are filled, so its enable hook first runs at
            // the end of LoadRoad, with the road, waypoints and both tables in place.
            carObject->SetActive(false);
            car = carObject->AddComponent<CarSmoothPathFollow2D>();
            car->RoadFill = road;
            car->waypoints = ws;
            // Both tables are read at the level number. At level 1 the fill target is the second
            // entry, 0.6 by default, and the stop is the second entry of the stop table; the 0.1
            // would show a wrong index.
            car->fillValues = {0.1f, fill};
            car->CarStopValues = stops;
        });
        Find("Car")->SetActive(true);
    }
    Image* road = nullptr;
    CarSmoothPathFollow2D* car = nullptr;
};

// At t 0 only the 2 x P1 term is left, so x is 0.47 x 2 x 10 = 9.4 and y stays 20. At t 1 the same
// holds for P2: x is 28.2 and y is -4. Since a segment's P2 is the next one's P1, the scaled
// curves still meet without a jump.
TEST(CarCurve, StartsAtPointOneScaledByTheCurveFactors) {
    Vec2 a{1, 2}, b{10, 20}, c{30, -4}, d{7, 7};
    Vec2 p = CarSmoothPathFollow2D::CurvePoint(a, b, c, d, 0);
    EXPECT_FLOAT_EQ(p.x, 0.94f * b.x) << "x factor 0.47 of the spline's 2 x P1";
    EXPECT_FLOAT_EQ(p.y, b.y);
    Vec2 end = CarSmoothPathFollow2D::CurvePoint(a, b, c, d, 1);
    EXPECT_FLOAT_EQ(end.x, 0.94f * c.x);
    EXPECT_FLOAT_EQ(end.y, c.y);
}

TEST_F(RoadProgressTest, TheRoadFillsThenTheCarDrivesAndStopsAfterTheSegmentIntoItsStop) {
    // Waypoints along x, five units apart; stop at waypoint 3.
    LoadRoad({{0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}, {25, 0}}, {0, 3});
    // No frame has run yet, so the level and the stop must be set by the enable hook itself. The
    // four point indices are checked only after the first frame.
    EXPECT_EQ(car->levelNo, 1);
    EXPECT_EQ(car->carStopAt, 3);
    Frames(1);
    EXPECT_EQ(car->p0, 0);
    EXPECT_EQ(car->p1, 1);
    EXPECT_EQ(car->p2, 2);
    EXPECT_EQ(car->p3, 3);
    EXPECT_FALSE(car->startCar);
    EXPECT_EQ(Find("Car")->transform()->position(), Vec3{}) << "no motion while the road fills";
    // Together with the frame above this makes 32 frames, about 0.53 s, by which time the road
    // must be full and the car released.
    Frames(31);
    EXPECT_FLOAT_EQ(road->fillAmount, 0.6f);
    EXPECT_TRUE(car->startCar);

    // Notes each new value of p1, the waypoint a segment starts from. The first segment runs from
    // waypoint 1 to 2 and the next from 2 to 3; p1 is already 3, the stop, when the end is seen.
    std::vector<int> segmentsStarted{car->p1};
    // The limit of 600 frames, 10 s, makes a car that never ends fail the check after the loop
    // instead of hanging the test.
    for (int i = 0; i < 600 && !car->end; ++i) {
        Frames(1);
        if (car->p1 != segmentsStarted.back()) segmentsStarted.push_back(car->p1);
        EXPECT_EQ(Find("Car")->transform()->position().z, 0);
    }
    EXPECT_TRUE(car->end);
    EXPECT_EQ(segmentsStarted, (std::vector<int>{1, 2, 3}));
    Vec3 stopped = Find("Car")->transform()->position();
    Frames(30);
    EXPECT_EQ(Find("Car")->transform()->position(), stopped);
    // The car faces along its travel (+x): its up axis points along x.
    EXPECT_NEAR(Find("Car")->transform()->up().x, 1, 1e-3);

    // Enabling again restarts the fill and sets the stop; the drive's state is kept.
    road->fillAmount = 0;
    Find("Car")->SetActive(false);
    // The road was emptied by hand, so a fill of 0.6 after 31 frames can only come from a new run
    // of the fill. The end flag stays set, so the refilled road does not send the car off again.
    Find("Car")->SetActive(true);
    EXPECT_TRUE(car->end);
    Frames(31);
    EXPECT_FLOAT_EQ(road->fillAmount, 0.6f);
}

TEST_F(RoadProgressTest, AStopOfTwoOrLessEndsAfterTheFirstSegment) {
    LoadRoad({{0, 0}, {5, 0}, {10, 0}, {15, 0}}, {0, 1});
    Frames(32);
    for (int i = 0; i < 600 && !car->end; ++i) Frames(1);
    EXPECT_TRUE(car->end);
    // The first segment already runs from waypoint 1 to waypoint 2, so a stop at 1 lies behind the
    // car and the earliest place it can end is 2.
    EXPECT_EQ(car->p1, 2);
}

// The road still fills and startCar is still set; only the drive is refused. p1 stays 0, where a
// road with enough waypoints has it at 1 after the first frame.
TEST_F(RoadProgressTest, FewerThanFourWaypointsIsLoggedAndTheCarStays) {
    LoadRoad({{0, 0}, {5, 0}, {10, 0}}, {0, 3});
    Frames(40);
    EXPECT_TRUE(
        Logged(LogLevel::Error,
               "At least 4 waypoints are needed for a smooth path with Catmull-Rom splines."));
    EXPECT_TRUE(car->startCar);
    EXPECT_EQ(car->p1, 0);
    EXPECT_EQ(Find("Car")->transform()->position(), Vec3{});
}

// [SECTION] Leaderboard

class LeaderboardTest : public MenuTest {
   protected:
    // The panel with its container and row template; `withScore` adds the score label.
    void LoadBoard(bool withScore, bool withContainer = true) {
        LoadScene([=, this](Scene& s) {
            GameObject* panel = s.CreateObject("Board");
            // The panel stays off until the whole tree and all the fields are set. Its components
            // then first run enabled when LoadBoard turns it on, and the frame after that lets
            // them finish, so tests can read the rows at once.
            panel->SetActive(false);
            if (withContainer) s.CreateObject("highEntryContainer", panel)->AddComponent<UIRect>();
            GameObject* row = s.CreateObject("highEntryTemplate", panel);
            // An offset of 7, 7 is one that no row should have. A row found at x 0 shows that its
            // place was set and not kept from the template.
            row->AddComponent<UIRect>()->anchoredPosition = {7, 7};
            s.CreateObject("posText", row)->AddComponent<Text>();
            s.CreateObject("nameText", row)->AddComponent<Text>();
            if (withScore) s.CreateObject("scoreText", row)->AddComponent<Text>();
            race = panel->AddComponent<LevelRace>();
            names = panel->AddComponent<InputControllerForLeaderBoard>();
            names->input = s.CreateObject("input", panel)->AddComponent<InputField>();
            names->playerName = s.CreateObject("playerName", panel)->AddComponent<Text>();
            names->playerNum = s.CreateObject("playerNum", panel)->AddComponent<Text>();
            names->submitBtn = s.CreateObject("submitBtn", panel)->AddComponent<Button>();
        });
        Find("Board")->SetActive(true);
        Frames(1);
    }
    std::string RowText(size_t row, const char* label) {
        Transform* t = race->highEntryTransformList[row]->transform()->Find(label);
        return t ? t->gameObject()->GetComponent<Text>()->text : "<none>";
    }
    LevelRace* race = nullptr;
    InputControllerForLeaderBoard* names = nullptr;
};

TEST_F(LeaderboardTest, RowsStepDownByTheTemplateHeightAndAMissingLabelIsSkipped) {
    LoadBoard(/*withScore=*/false);
    // A new player (score 0) ranks below the five samples.
    ASSERT_EQ(race->highEntryTransformList.size(), 6u);
    EXPECT_FALSE(race->entryTemplate->activeSelf());
    const char* ranks[] = {"1st", "2nd", "3rd", "4th", "5th", "6th"};
    // The last name is read from the prefs because a new player's name is drawn, not fixed. ABB
    // appears twice, so rows are matched by place and not by name.
    const std::string entryNames[] = {"ABC", "AAC", "ACC",
                                      "ABB", "ABB", prefs().GetString("UserName")};
    for (size_t i = 0; i < 6; ++i) {
        GameObject* row = race->highEntryTransformList[i].get();
        EXPECT_TRUE(row->activeSelf());
        EXPECT_EQ(row->parent(), Find("highEntryContainer"));
        Vec2 at = row->GetComponent<UIRect>()->anchoredPosition;
        EXPECT_EQ(at.x, 0);
        // The first row sits at 0 and each later one 100 lower, so row 3 is at y -300.
        EXPECT_EQ(at.y, -100.0f * float(i));
        EXPECT_EQ(RowText(i, "posText"), ranks[i]);
        EXPECT_EQ(RowText(i, "nameText"), entryNames[i]);
        EXPECT_EQ(RowText(i, "scoreText"), "<none>");
    }
    EXPECT_EQ(race->playerRow, race->highEntryTransformList[5]);
}

TEST_F(LeaderboardTest, ThePlayerIsRankedByTheirScoreAndTheirNameFollowsASubmit) {
    struct Case {
        int score;
        int rank;
    };
    // Samples: 54321, 5432, 543, 54, 5. A tie ranks the player first.
    const Case cases[] = {{99999, 1}, {5432, 2}, {600, 3}, {54, 4}, {6, 5}, {0, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        // Score and name are stored before the board is loaded, since its rows are made while it
        // opens.
        prefs().SetInt("_PlayerScore", c.score);
        prefs().SetString("UserName", "Mia");
        LoadBoard(true);
        ASSERT_EQ(race->highEntryTransformList.size(), 6u);
        EXPECT_EQ(race->playerRank, c.rank);
        const size_t at = size_t(c.rank - 1);
        EXPECT_EQ(race->highEntryTransformList[at], race->playerRow);
        EXPECT_EQ(RowText(at, "nameText"), "Mia");
        EXPECT_EQ(RowText(at, "scoreText"), std::to_string(c.score));
    }
    // The last case left the player at score 0, so their row is index 5. The click must change
    // that row in place: no frame runs and the board is not opened again before the check.
    names->input->text = "Juno";
    ASSERT_TRUE(names->submitBtn->Click());
    EXPECT_EQ(RowText(5, "nameText"), "Juno");
}

TEST_F(LeaderboardTest, TypingStopsAtTheNameLimitAndEnterSubmits) {
    LoadBoard(true);
    UIInput::Focus(names->input.get());
    UIInput::TypeText("Roadrunner");
    UIInput::TypeText("s");  // an eleventh letter is not taken
    EXPECT_EQ(names->input->text, "Roadrunner");
    // The limit counts UTF-16 units. The emoji uses two of them, which leaves room for eight
    // letters, so "Roadrunner" loses its last two.
    EXPECT_EQ(UIInput::ReplaceText("\xF0\x9F\x9A\x97"
                                   "Roadrunner"),
              "\xF0\x9F\x9A\x97"
              "Roadrunn");  // a pasted car emoji takes two of the ten
    UIInput::Submit();
    EXPECT_EQ(prefs().GetString("UserName"),
              "\xF0\x9F\x9A\x97"
              "Roadrunn");
    EXPECT_EQ(names->input->text, "");
    EXPECT_EQ(UIInput::Focused(), nullptr);
}

// The last digit picks the ending, except that 11, 12 and 13 take "th". The exception goes by the
// last two digits, so 111 is "111th" while 101 is "101st".
TEST(LeaderboardRanks, AreEnglishOrdinalsThroughout) {
    const std::pair<int, const char*> cases[] = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},    {4, "4th"},   {11, "11th"},
        {12, "12th"},   {13, "13th"},   {21, "21st"},  {22, "22nd"}, {23, "23rd"},
        {101, "101st"}, {111, "111th"}, {112, "112th"}};
    for (const auto& [rank, text] : cases) EXPECT_EQ(LevelRace::RankText(rank), text) << rank;
}

// The board gives up before it hides the template, which is why the template is still active here,
// while a board that works turns it off.
TEST_F(LeaderboardTest, AMissingContainerIsReportedAndNoRowsAreMade) {
    LoadBoard(true, /*withContainer=*/false);
    EXPECT_TRUE(
        Logged(LogLevel::Error, "Entry container or template not found! Check your hierarchy."));
    EXPECT_TRUE(race->highEntryTransformList.empty());
    EXPECT_TRUE(Active("highEntryTemplate"));
}

TEST_F(LeaderboardTest, NamesOfOneToTenUtf16UnitsAreAcceptedAndOthersShowError) {
    LoadBoard(true);
    const std::string drawn = prefs().GetString("UserName");
    // The name given to a new player is one of three, so the test accepts any of them and then
    // checks that the label shows the one that was stored.
    EXPECT_TRUE(drawn == "ABC" || drawn == "BCD" || drawn == "DEF") << drawn;
    EXPECT_EQ(names->playerName->text, drawn);
    EXPECT_EQ(names->playerNum->text, std::to_string(prefs().GetInt("UserNum")));

    struct Case {
        std::string typed;
        bool accepted;
    };
    // The emoji and the digits are separate literals because a hex escape takes in every hex digit
    // after it: \x97 followed directly by 1 would be read as one larger number.
    const Case cases[] = {
        {"", false},
        {"A", true},
        {"Ünïcödé10!", true},  // ten characters, more bytes
        {"\xF0\x9F\x9A\x97"
         "12345678",
         true},  // a car emoji is two units: 10
        {"\xF0\x9F\x9A\x97"
         "123456789",
         false},  // 11
        {"ElevenChars", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Storing "Kept" afresh gives each case the same start, so a refused name shows as no
        // change even after an accepted one.
        prefs().SetString("UserName", "Kept");
        // Assigning the text directly goes around the limit on typing, so a name of eleven units
        // can reach the submit check.
        names->input->text = c.typed;
        ASSERT_TRUE(names->submitBtn->Click());
        if (c.accepted) {
            EXPECT_EQ(prefs().GetString("UserName"), c.typed);
            EXPECT_EQ(names->playerName->text, c.typed);
            EXPECT_EQ(names->input->text, "");
        } else {
            EXPECT_EQ(names->input->text, "Error");
            EXPECT_EQ(prefs().GetString("UserName"), "Kept");
        }
    }
}

// [SECTION] Daily rewards

class DailyCalendarTest : public MenuTest {
   protected:
    void LoadCalendar(std::vector<DailyPrize> prizes) {
        LoadScene([=, this](Scene& s) {
            EnsureAppWideObjects();
            GameObject* panel = s.CreateObject("dailyRewards");
            // The panel starts off, so turning it on is the calendar's doing, and the enable hook
            // of the component on it can be seen in the prefs.
            panel->SetActive(false);
            panel->AddComponent<DailyRewardsForMenu>();
            calendar = s.CreateObject("Calendar")->AddComponent<DailyRewardCalendar>();
            calendar->prizes = prizes;
            calendar->panel = panel;
            calendar->prizeText = s.CreateObject("prizeText")->AddComponent<Text>();
            // Each load that initialises adds one entry and nothing here empties the list, so a
            // test that loads again clears it first.
            calendar->onInitialized = [this](bool showing) { initialized.push_back(showing); };
            // Claims go through the game's own reward handler, which is why the tests can read the
            // result from the coin count.
            calendar->onClaimed = [](const DailyPrize& p) { OnDailyRewardClaimed(p); };
        });
        Frames(1);
    }
    DailyRewardCalendar* calendar = nullptr;
    std::vector<bool> initialized;
};

TEST_F(DailyCalendarTest, AZeroPrizeShowsTheUnitAloneAndAddsNothing) {
    // The first prize has amount 0, so its message leaves the number out and the 10 coins stored
    // below stay 10. The second prize is never reached.
    LoadCalendar({{0, "Surprise", "gift"}, {50, "Coins", "coin"}});
    prefs().SetInt("_Coins", 10);
    ASSERT_EQ(initialized, std::vector<bool>{true});
    EXPECT_EQ(prefs().GetInt("DailyRewards"), 1) << "the panel's enable hook";
    calendar->ClaimPrize();
    EXPECT_EQ(calendar->prizeText->text, "You got Surprise!");
    EXPECT_EQ(prefs().GetInt("_Coins"), 10);
    EXPECT_EQ(DailyRewardCalendar::PrizeMessage({1, "Coin", ""}), "You got 1 Coin!");
    calendar->ClosePanel();
    EXPECT_EQ(prefs().GetInt("DailyRewards"), 0) << "the panel's disable hook";
}

// The coins trace the table: 5 on the first day, 5 + 7 = 12 on the second, then back to the first
// prize for 17. The first two claims are only 90 seconds apart, so the rule goes by date and not
// by 24 hours passed.
TEST_F(DailyCalendarTest, OneClaimPerLocalCalendarDayAndTheTableStartsOverAfterItsEnd) {
    // Claim just before midnight, then just after: two calendar days, two prizes.
    clock().Set(*DateTime::FromParts(2026, 1, 5, 23, 59, 0));
    LoadCalendar({{5, "Coins", ""}, {7, "Coins", ""}});
    calendar->ClaimPrize();
    calendar->ClaimPrize();
    EXPECT_EQ(prefs().GetInt("_Coins"), 5) << "the second claim of a day gives nothing";
    EXPECT_EQ(prefs().GetInt(DailyRewardCalendar::kLastIndexKey), 0);
    // Reads the store and not the live prefs, so the claim must have been written out. The first
    // 19 characters are the date and time down to the second; whatever follows is not compared.
    EXPECT_EQ(Stored()->GetString(DailyRewardCalendar::kLastClaimKey).substr(0, 19),
              "2026-01-05T23:59:00")
        << "the claim is flushed at once";

    clock().Set(*DateTime::FromParts(2026, 1, 6, 0, 0, 30));
    LoadCalendar({{5, "Coins", ""}, {7, "Coins", ""}});
    EXPECT_TRUE(calendar->prizeAvailable);
    calendar->ClaimPrize();
    EXPECT_EQ(prefs().GetInt("_Coins"), 12);

    clock().Set(*DateTime::FromParts(2026, 1, 9, 12, 0, 0));
    LoadCalendar({{5, "Coins", ""}, {7, "Coins", ""}});
    calendar->ClaimPrize();
    EXPECT_EQ(prefs().GetInt("_Coins"), 17) << "after the last prize the table starts over";

    // A clock set back before the last claim's day offers nothing, and the panel stays hidden.
    clock().Set(*DateTime::FromParts(2026, 1, 7, 12, 0, 0));
    // The three loads above each left an entry, so the list is emptied to make the one for this
    // load stand alone.
    initialized.clear();
    LoadCalendar({{5, "Coins", ""}, {7, "Coins", ""}});
    EXPECT_FALSE(calendar->prizeAvailable);
    EXPECT_EQ(initialized, std::vector<bool>{false});
    EXPECT_FALSE(Active("dailyRewards"));
}

// A record that cannot be read counts as no claim today, with a warning in the log. An empty table
// stops the set-up before its hook, so the list must stay empty.
TEST_F(DailyCalendarTest, ADamagedClaimRecordOffersTodaysPrizeAndAnEmptyTableIsAnError) {
    prefs().SetString(DailyRewardCalendar::kLastClaimKey, "yesterday-ish");
    LoadCalendar({{5, "Coins", ""}});
    EXPECT_TRUE(calendar->prizeAvailable);
    EXPECT_TRUE(Logged(LogLevel::Warning, "cannot be read"));

    initialized.clear();
    LoadCalendar({});
    EXPECT_TRUE(initialized.empty()) << "no initialised hook on an error";
    EXPECT_TRUE(Logged(LogLevel::Error, "the prize table is empty"));
    // With no prizes there is nothing to pick, and the call only has to return.
    calendar->ClaimPrize();
}

}  // namespace
