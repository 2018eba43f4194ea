// The simulated player behind the difficulty figures: its pass rates against the closed form
// of a chain of cars, the emergency board's decoys and closure, and which blocked cars look
// free on a real board.
#include <gtest/gtest.h>

#include <cmath>

#include "game/level/level_table.h"
#include "game/levelgen/difficulty.h"

using namespace offramp::game::levelgen;

namespace {

// `cars` cars in one lane: each waits for the one in front of it.
DifficultyBoard Chain(int cars, int moves) {
    DifficultyBoard b;
    b.blockers.resize(size_t(cars));
    for (int i = 1; i < cars; ++i) b.blockers[size_t(i)] = {i - 1};
    b.beforeTurn = b.blockers;
    b.turns.assign(size_t(cars), false);
    b.closure.assign(size_t(cars), true);
    b.moves = moves;
    b.counted = cars;
    return b;
}

double Choose(int n, int k) {
    double c = 1;
    for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
    return c;
}

}  // namespace

// On a chain a blocked car remains until the last car is free, so the player passes when at
// most `slack` misjudged taps fall among the first cars - 1 taps that clear: a negative
// binomial sum.
TEST(Difficulty, AChainPassesAsOftenAsTheClosedFormSays) {
    const struct { int cars, slack; } cases[] = {{10, 1}, {25, 2}, {30, 3}};
    for (const auto& c : cases) {
        const Difficulty d = MeasureDifficulty(Chain(c.cars, c.cars + c.slack), 10000, 7);
        for (const RateFigures& r : d.rates) {
            SCOPED_TRACE(std::to_string(c.cars) + " cars, slack " + std::to_string(c.slack) +
                         ", e " + std::to_string(r.rate));
            const int clears = c.cars - 1;
            double expected = 0;
            for (int k = 0; k <= c.slack; ++k)
                expected +=
                    Choose(clears - 1 + k, k) * std::pow(1 - r.rate, clears) * std::pow(r.rate, k);
            const double sigma = std::sqrt(expected * (1 - expected) / 10000);
            EXPECT_NEAR(r.pass, expected, 4 * sigma + 1e-3);
            EXPECT_NEAR(r.lives, (1 - r.pass) / r.pass, 1e-9);
        }
        EXPECT_EQ(d.closureOnly, 1.0);
    }
}

TEST(Difficulty, FiguresRepeatForASeedAndFreeCarsAreNeverMisjudged) {
    const DifficultyBoard chain = Chain(20, 22);
    const Difficulty a = MeasureDifficulty(chain, 3000, 11), b = MeasureDifficulty(chain, 3000, 11);
    for (size_t k = 0; k < std::size(a.rates); ++k) EXPECT_EQ(a.rates[k].pass, b.rates[k].pass);
    // The curve's rate alone, as the daily measures it, gives the same figure.
    EXPECT_EQ(MeasureDifficulty(chain, 3000, 11, true).At(kCurveRate).pass, a.At(kCurveRate).pass);

    // Nothing is blocked, so no tap is a crash: even without a spare move every play passes.
    DifficultyBoard open = Chain(12, 12);
    for (auto& l : open.blockers) l.clear();
    open.beforeTurn = open.blockers;
    const Difficulty d = MeasureDifficulty(open, 3000);
    for (const RateFigures& r : d.rates) EXPECT_EQ(r.pass, 1.0);
    EXPECT_EQ(d.blockedAtStart, 0);
    EXPECT_NEAR(d.freePerStep, 6.5, 1e-9);  // 12 free, then 11, ... 1
}

// An ambulance behind two cars, one behind the other, and four free cars elsewhere: a move on
// a decoy is a move the ambulance lacks.
TEST(Difficulty, DecoysSpendTheVehiclesMovesAndTheClosureIsMeasured) {
    DifficultyBoard b;
    // 0 the ambulance, 1 and 2 its way (2 in front of 1), 3-6 decoys, 7 waits for a decoy.
    b.blockers = {{1}, {2}, {}, {}, {}, {}, {}, {3}};
    b.beforeTurn = b.blockers;
    b.turns.assign(8, false);
    b.emergency = 0;
    b.closure = {true, true, true, false, false, false, false, false};
    b.moves = 3;
    b.counted = 8;
    const Difficulty d = MeasureDifficulty(b, 10000);
    EXPECT_EQ(d.closure, 3);
    EXPECT_EQ(d.branching, 1);
    EXPECT_EQ(d.decoysAtStart, 4);
    EXPECT_EQ(d.closureOnly, 1.0);
    // A random clearer has to pick car 2 of five free cars, then car 1, then the ambulance, each
    // of five: 1/125.
    EXPECT_NEAR(d.randomClear, 1.0 / 125, 0.003);
    // Each of the three taps risks a crash (car 7 stays blocked) and a decoy, with no move to
    // spare.
    EXPECT_NEAR(d.At(0.10).pass, std::pow(0.9 * 0.9, 3), 0.015);
}

// Measured a few plays at a time (the daily on a phone), every figure is the one measured at
// once, on an ordinary board and on an emergency board, whose runs are more.
TEST(Difficulty, MeasuredInPiecesTheFiguresAreTheSame) {
    DifficultyBoard ambulance = Chain(9, 10);
    ambulance.emergency = 8;
    ambulance.blockers.push_back({});  // a decoy outside the closure
    ambulance.beforeTurn = ambulance.blockers;
    ambulance.turns.push_back(false);
    ambulance.closure.push_back(false);
    for (const DifficultyBoard& board : {Chain(15, 17), ambulance})
        for (bool curveOnly : {false, true}) {
            SCOPED_TRACE(std::string(board.emergency >= 0 ? "emergency" : "chain") +
                         (curveOnly ? ", the curve's rate" : ", every rate"));
            const Difficulty whole = MeasureDifficulty(board, 1000, 5, curveOnly);
            DifficultyMeasure pieces(board, 1000, 5, curveOnly);
            int steps = 1;
            double progress = 0;
            while (!pieces.Step(7)) {
                ++steps;
                EXPECT_GE(pieces.progress(), progress);
                progress = pieces.progress();
            }
            EXPECT_GE(steps, (1000 + 6) / 7);
            EXPECT_EQ(pieces.progress(), 1.0);
            const Difficulty& d = pieces.result();
            for (size_t k = 0; k < std::size(d.rates); ++k) {
                EXPECT_EQ(d.rates[k].pass, whole.rates[k].pass) << k;
                EXPECT_EQ(d.rates[k].lives, whole.rates[k].lives) << k;
            }
            EXPECT_EQ(d.closureOnly, whole.closureOnly);
            EXPECT_EQ(d.randomClear, whole.randomClear);
            EXPECT_EQ(d.freePerStep, whole.freePerStep);
            EXPECT_EQ(d.branching, whole.branching);
            EXPECT_EQ(d.closure, whole.closure);
            EXPECT_EQ(d.blockedAtStart, whole.blockedAtStart);
            EXPECT_EQ(d.decoysAtStart, whole.decoysAtStart);
        }
}

// A car that turns right meets a parked car only after its turn: it looks free. A car driving
// straight at the same parked car does not.
TEST(Difficulty, ABlockedCarLooksFreeWhenItsWayIsClearUpToItsTurn) {
    const char* json = R"({"format": 1, "board": {"width": 5, "height": 5, "roads": [
        ".#...", "#####", ".#...", ".#...", ".#..."]}, "moves": 5, "cars": [
        {"id": "turner", "cell": [1, 0], "heading": "north", "route": "right"},
        {"id": "parked", "cell": [3, 3], "heading": "east", "route": "straight"},
        {"id": "straight", "cell": [0, 3], "heading": "east", "route": "straight"}]})";
    offramp::game::level::LevelLoadResult r = offramp::game::level::PlanLevel(json, "look-free");
    ASSERT_TRUE(r.level);
    const Solution s = Solve(*r.level);
    ASSERT_TRUE(s.solvable);
    const DifficultyBoard b = DifficultyBoardOf(*r.level, s);
    ASSERT_EQ(b.blockers[0], std::vector<int>{1});
    ASSERT_EQ(b.blockers[2], std::vector<int>{1});
    EXPECT_TRUE(b.beforeTurn[0].empty());
    EXPECT_EQ(b.beforeTurn[2], std::vector<int>{1});
    const Difficulty d = MeasureDifficulty(b, 100);
    EXPECT_EQ(d.blockedAtStart, 2);
    EXPECT_EQ(d.lookFreeAtStart, 1);
}
