// How hard a board is for a person: a simulated player who sometimes misjudges a car.
//
// In a board where every car leaves by tapping it, any free car is a right move, so a board is
// hard only where a player misjudges which cars are free. The model plays a board many times on
// its removal graph (solver.h), one tap at a time, until it is passed or out of moves:
//
//  - while a blocked car remains, with probability e (the misjudge rate) the player taps a
//    blocked car: a crash, one move spent, the board unchanged. A blocked car that looks free
//    (its way clear up to its turn, blocked after it) is the likelier to be tapped, three times
//    as likely as another, but as the board stays as it was, the figures need not know which;
//  - on an emergency board, with probability e the player also taps a free decoy (a car outside
//    the vehicle's blocker closure): it leaves, but the move helps the vehicle nothing;
//  - otherwise the player taps a free car that helps, chosen uniformly: any free car, or on an
//    emergency board a free car of the closure (or the vehicle once its way is open).
//
// A level's expected lives are the failures before the first pass of a player who retries until
// it is passed: (1 - p) / p for a pass rate p. The plays are seeded, so the figures repeat.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/level/level_table.h"
#include "game/levelgen/solver.h"

namespace offramp::game::levelgen {

// The misjudge rates every figure is given at.
inline constexpr double kMisjudgeRates[] = {0.05, 0.10, 0.20};
// The rate the table's curve is held to.
inline constexpr double kCurveRate = 0.10;
inline constexpr int kDifficultyPlays = 10000;
inline constexpr uint64_t kDifficultySeed = 2029;

// A board's shape as the model sees it: the removal graph, which cars look free when blocked,
// and on an emergency board the vehicle's closure.
struct DifficultyBoard {
    std::vector<std::vector<int>> blockers;  // the removal graph (car -> cars in its way)
    // Per car, the blockers it meets before its first turn: a blocked car whose remaining
    // blockers all lie past its turn looks free. Straight routes never look free.
    std::vector<std::vector<int>> beforeTurn;
    std::vector<bool> turns;
    int moves = 0;              // the move budget: the level's moves, or the vehicle's
    int emergency = -1;         // the emergency vehicle, or -1
    std::vector<bool> closure;  // the cars the vehicle needs gone, itself included
    int counted = 0;            // cars to clear on an ordinary board (carCount)
};

DifficultyBoard DifficultyBoardOf(const game::level::PlannedLevel& level, const Solution& s);

struct RateFigures {
    double rate = 0;
    double pass = 0;   // share of plays passed
    double lives = 0;  // (1 - pass) / pass; a large number (1e9) when nothing passes
};

struct Difficulty {
    RateFigures rates[std::size(kMisjudgeRates)];
    double freePerStep = 0;  // mean free cars that help, per tap of a play without misjudging
    int blockedAtStart = 0;
    int lookFreeAtStart = 0;  // blocked cars at the start that look free
    // Emergency boards only.
    int closure = 0;         // cars of the closure, the vehicle included
    int branching = 0;       // the most closure cars free at once in a play without misjudging
    int decoysAtStart = 0;   // free cars outside the closure at the start
    double randomClear = 0;  // pass rate of a player tapping any free car, e = 0
    double closureOnly = 0;  // pass rate of a player tapping only closure cars, e = 0

    const RateFigures& At(double rate) const;
    double LookFreeShare() const {
        return blockedAtStart ? double(lookFreeAtStart) / blockedAtStart : 0;
    }
};

// MeasureDifficulty in pieces, for a caller that must not hold a frame for the whole of it (the
// daily puzzle on a phone): each Step plays a number of the plays, in the order MeasureDifficulty
// plays them, so the figures are the same.
class DifficultyMeasure {
   public:
    DifficultyMeasure(DifficultyBoard board, int plays = kDifficultyPlays,
                      uint64_t seed = kDifficultySeed, bool curveOnly = false);
    ~DifficultyMeasure();
    DifficultyMeasure(const DifficultyMeasure&) = delete;
    DifficultyMeasure& operator=(const DifficultyMeasure&) = delete;

    // Plays up to `plays` more (at least one); true once every figure is in.
    bool Step(int plays);
    bool done() const;
    // The share of the plays played, 0 to 1.
    double progress() const;
    // The figures, once done.
    const Difficulty& result() const;

   private:
    struct State;
    std::unique_ptr<State> s_;
};

// The figures of a board, with `plays` plays per rate from `seed`. With `curveOnly` only what
// the curve's rules read: the curve's rate (the other rates stay unmeasured, pass -1), the
// start figures and, on an emergency board, its closure figures.
Difficulty MeasureDifficulty(const DifficultyBoard& b, int plays = kDifficultyPlays,
                             uint64_t seed = kDifficultySeed, bool curveOnly = false);
Difficulty MeasureDifficulty(const game::level::PlannedLevel& level, const Solution& s,
                             int plays = kDifficultyPlays, uint64_t seed = kDifficultySeed,
                             bool curveOnly = false);

}  // namespace offramp::game::levelgen
