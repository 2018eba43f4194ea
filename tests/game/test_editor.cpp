// The board editor's draft and verdict: every edit keeps a board the loader takes or is refused
// with its reason, and the verdict spread over many small slices is the solver's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "game/editor/board_draft.h"
#include "game/editor/board_picture.h"
#include "game/editor/board_verdict.h"
#include "game/level/level_table.h"
#include "game/levelgen/generator.h"
#include "game/levelgen/solver.h"
#include "platform/runtime/scene.h"
#include "tests/game/test_economy_fixture.h"

using namespace offramp::game;
using namespace offramp::game::editor;
using offramp::game::level::Cell;

namespace {

// The crossroads template: a street along y = 2 and an avenue along x = 2.
BoardDraft Crossroads() {
    BoardDraft d(0);
    std::string why;
    EXPECT_TRUE(d.Place({0, 2}, Piece::Car, why)) << why;
    EXPECT_TRUE(d.Place({2, 0}, Piece::Car, why)) << why;
    EXPECT_TRUE(d.Place({4, 2}, Piece::Car, why)) << why;
    return d;
}

BoardVerdict Judge(const BoardDraft& d, double slice, int* steps = nullptr) {
    BoardVerdictJob job;
    job.Start(d.File());
    int n = 0;
    while (!job.Step(slice)) ++n;
    if (steps) *steps = n;
    return job.verdict();
}

}  // namespace

// Refused edits leave the board as it was, each with its reason; the board always loads.
TEST(BoardDraft, EditsThatCannotStandAreRefusedAndChangeNothing) {
    BoardDraft fresh = Crossroads();
    const std::string before = levelgen::WriteLevelJson(fresh.File(), nullptr);
    std::string why;
    EXPECT_FALSE(fresh.Place({0, 0}, Piece::Car, why));
    EXPECT_NE(why.find("Tap a road"), std::string::npos) << why;
    EXPECT_FALSE(fresh.Place({2, 0}, Piece::Hurdle, why));
    EXPECT_NE(why.find("already"), std::string::npos) << why;
    EXPECT_FALSE(fresh.Move(0, {2, 0}, why));
    EXPECT_EQ(levelgen::WriteLevelJson(fresh.File(), nullptr), before);
    for (int h = 0; h < kMaxHurdles; ++h)
        EXPECT_TRUE(fresh.Place({2, 3 + (h % 3)}, Piece::Hurdle, why)) << why;
    EXPECT_FALSE(fresh.Place({1, 2}, Piece::Hurdle, why));
    EXPECT_NE(why.find("three"), std::string::npos) << why;
}

// A turn goes to the next way off the board; a move keeps the way where it still leaves; a
// removal takes the vehicle out and renames the rest in order.
TEST(BoardDraft, TurnMoveAndRemoveKeepEveryVehicleOnAWayOffTheBoard) {
    BoardDraft d = Crossroads();
    std::string why;
    ASSERT_EQ(d.cars()[2].heading, level::Heading::East);
    ASSERT_TRUE(d.Turn(2, why)) << why;
    EXPECT_EQ(d.cars()[2].heading, level::Heading::West);
    EXPECT_EQ(d.cars()[2].route, level::RouteKind::Straight);
    ASSERT_TRUE(d.Move(1, {2, 4}, why)) << why;
    EXPECT_EQ(d.cars()[1].cell, (Cell{2, 4}));
    EXPECT_EQ(d.cars()[1].heading, level::Heading::North);
    d.RemoveCar(0);
    ASSERT_EQ(d.File().cars.size(), 2u);
    EXPECT_EQ(d.File().cars[0].id, "car01");
    EXPECT_EQ(d.File().cars[0].cell, (Cell{2, 4}));
    EXPECT_TRUE(level::PlanLevel(levelgen::WriteLevelJson(d.File(3), nullptr), "t").level);
}

// The verdict in slices far smaller than one sweep (one vehicle a step) is the solver's: the
// minimum of a board that clears, and the newest car of a cycle for one that does not.
TEST(BoardVerdict, SpreadOverSlicesItIsTheSolversVerdict) {
    BoardDraft d = Crossroads();
    int steps = 0;
    BoardVerdict v = Judge(d, 0, &steps);
    EXPECT_EQ(v.state, BoardVerdict::State::Clear) << v.line;
    EXPECT_EQ(v.minimumMoves, 3);
    EXPECT_GE(steps, 3) << "one sweep a step";

    std::string why;
    ASSERT_TRUE(d.Turn(2, why));  // car03 now faces car01 across the street
    v = Judge(d, 0);
    EXPECT_EQ(v.state, BoardVerdict::State::Impossible);
    EXPECT_EQ(v.culpritCar, 2);
    EXPECT_EQ(v.line, "This board cannot be cleared: car01, car03 block each other.");

    BoardDraft hurdle(0);
    ASSERT_TRUE(hurdle.Place({0, 2}, Piece::Car, why));
    ASSERT_TRUE(hurdle.Place({3, 2}, Piece::Hurdle, why));
    v = Judge(hurdle, 1.0);
    EXPECT_EQ(v.state, BoardVerdict::State::Impossible) << v.line;
    EXPECT_EQ(v.culpritHurdle, 0) << v.line;
}

// Every template is a board a phone shows: one car on it makes a board the shared-board rules
// take (a template past the phone's size would be refused with its size), and the verdict is in.
TEST(BoardDraft, EveryTemplateMakesABoardAPlayersGameOpens) {
    for (size_t t = 0; t < BoardTemplates().size(); ++t) {
        SCOPED_TRACE(BoardTemplates()[t].name);
        BoardDraft d(static_cast<int>(t));
        const level::LevelFile roads = d.File();
        std::string why;
        bool placed = false;
        for (int y = 0; y < roads.height && !placed; ++y)
            for (int x = 0; x < roads.width && !placed; ++x)
                placed = roads.IsRoad({x, y}) && d.Place({x, y}, Piece::Car, why);
        ASSERT_TRUE(placed) << why;
        const BoardVerdict v = Judge(d, 1.0);
        EXPECT_EQ(v.state, BoardVerdict::State::Clear) << v.line;
    }
}

namespace {

// Every part of a picture as "name at x, y, z" (its world position), sorted.
std::vector<std::string> PartsOf(offramp::GameObject* root) {
    std::vector<std::string> out;
    std::function<void(offramp::GameObject*)> walk = [&](offramp::GameObject* g) {
        for (int i = 0; i < g->transform()->childCount(); ++i) {
            offramp::GameObject* c = g->transform()->GetChild(i)->gameObject();
            const offramp::Vec3 p = c->transform()->position();
            char at[64];
            std::snprintf(at, sizeof at, " at %.3f, %.3f, %.3f", p.x, p.y, p.z);
            out.push_back(c->name + at);
            walk(c);
        }
    };
    walk(root);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

class BoardPictureTest : public offramp::testing::GameAppTest {
   protected:
    offramp::GameObject* kept = nullptr;   // the editor's picture, redrawn edit by edit
    offramp::GameObject* whole = nullptr;  // a fresh picture of the same board, drawn whole
    BoardPicture picture;

    void SetUp() override {
        StartApp();
        LoadScene([&](offramp::Scene& s) {
            kept = s.CreateObject("kept");
            whole = s.CreateObject("whole");
        });
    }
    // Shows the draft on the kept picture; the parts it built.
    int Show(const BoardDraft& d) {
        picture.Show(*kept->scene(), d.File(), kept);
        Frames(1);  // what it removed goes at the frame's end
        return picture.lastBuilt();
    }
    std::vector<std::string> Whole(const BoardDraft& d) {
        BoardPicture fresh;
        fresh.Show(*whole->scene(), d.File(), whole);
        Frames(1);
        std::vector<std::string> parts = PartsOf(whole);
        offramp::Destroy(whole->transform()->GetChild(0)->gameObject());
        Frames(1);
        return parts;
    }
};

// An edit builds only the vehicle it changed (and a run-out for a new way off the board); a
// removal builds nothing and renumbers the vehicles after it. After each edit the kept picture
// shows what a picture drawn whole shows: every part, named and placed the same.
TEST_F(BoardPictureTest, AnEditBuildsOnlyWhatItChangedAndShowsTheBoardAsAWholeDrawingDoes) {
    BoardDraft d = Crossroads();
    EXPECT_GT(Show(d), 4) << "the first drawing builds the roads and every vehicle";
    EXPECT_EQ(PartsOf(kept), Whole(d));
    offramp::GameObject* car01 = picture.Vehicle(0);
    offramp::GameObject* car02 = picture.Vehicle(1);

    std::string why;
    ASSERT_TRUE(d.Turn(2, why)) << why;  // car03 turns from east to west
    EXPECT_EQ(Show(d), 2) << "the turned vehicle and the road out west; east stays car01's";
    EXPECT_EQ(picture.Vehicle(0), car01);
    EXPECT_EQ(PartsOf(kept), Whole(d));

    ASSERT_TRUE(d.Place({2, 5}, Piece::Truck, why)) << why;
    EXPECT_LE(Show(d), 2) << "the truck and at most its way out";
    EXPECT_EQ(PartsOf(kept), Whole(d));

    d.RemoveCar(0);
    EXPECT_EQ(Show(d), 0) << "a removal builds nothing";
    EXPECT_EQ(picture.Vehicle(0), car02);
    EXPECT_EQ(car02->name, "car01");
    EXPECT_EQ(PartsOf(kept), Whole(d));

    ASSERT_TRUE(d.Place({3, 2}, Piece::Hurdle, why)) << why;
    EXPECT_EQ(Show(d), 1) << "the hurdle";
    ASSERT_TRUE(d.Move(0, {2, 1}, why)) << why;
    EXPECT_LE(Show(d), 2) << "the moved vehicle and at most its way out";
    EXPECT_EQ(PartsOf(kept), Whole(d));

    d.UseTemplate(2);
    ASSERT_TRUE(d.Place({2, 3}, Piece::Car, why)) << why;
    Show(d);
    EXPECT_EQ(PartsOf(kept), Whole(d)) << "a new template is drawn whole";
}
