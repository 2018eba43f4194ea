// The rules a board must meet before a player gets it, beyond what the game's loader refuses:
// a size a phone shows (board_framing.h), counts that agree with the board, a removal graph
// without a cycle, move limits the solver can meet with spare moves, emergency vehicles whose stop
// the player can reach, a tutorial that opens its cars in file order, and the generator record.
// `offramp-levels validate` applies them to the table; the daily board is held to them before it is
// offered.
#pragma once

#include <string>
#include <vector>

#include "game/level/level_table.h"
#include "game/levelgen/difficulty.h"
#include "game/levelgen/solver.h"

namespace offramp::game::levelgen {

// Moves a level must allow beyond the fewest that pass it: two everywhere, the bosses included.
// One mis-tap must never be the end of a level, and before the move counter shows (indices
// 0-7) a player cannot count at all.
inline constexpr int kRequiredSlack = 2;

// The rules for one planned level; `index` is its table index (-1 unknown), `raw` its JSON.
std::vector<game::level::LevelProblem> CheckPlannedLevel(const game::level::PlannedLevel& level,
                                                         int index, const Solution& solution,
                                                         const std::string& rawText);

// Whether a table index is a boss level (9, 19, ... 49: the last of each band of ten).
inline bool IsBossIndex(int index) {
    return index >= 0 && index % 10 == 9;
}

// The rules of the difficulty curve one board keeps at table `index` (none for -1), from the
// simulated player's figures at the curve's rate (kCurveRate): the first boards (0-8) pass
// almost always; an ordinary level costs at most 1.5 expected lives and a boss at most 2,
// passing at least 35 %; from index 20 a quarter of the blocked cars at the start look free;
// from index 10 an emergency vehicle's way is a puzzle (a closure of 4 cars at least that
// branches, 3 free decoys at the start, a budget a random clearer misses at least half the
// time and a closure-only clearer always meets).
std::vector<game::level::LevelProblem> CurveProblems(const game::level::PlannedLevel& level,
                                                     int index, const Difficulty& d);

// Whether the level has hazards whose timing matters (pedestrians, lights, signal volumes): only
// a play-through tells whether a careful player gets past them.
bool HasTimingHazards(const game::level::LevelFile& level);

}  // namespace offramp::game::levelgen
