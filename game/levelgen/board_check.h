// The rules a board must meet before a player gets it, beyond what the game's loader refuses:
// counts that agree with the board, a removal graph without a cycle, move limits the solver can
// meet with spare moves, emergency vehicles whose stop the player can reach, a tutorial that
// opens its cars in file order, and the generator record. `offramp-levels validate` applies
// them to the table; the daily board is held to them before it is offered.
#pragma once

#include <string>
#include <vector>

#include "game/level/level_table.h"
#include "game/levelgen/solver.h"

namespace offramp::game::levelgen {

// Moves a level must allow beyond the fewest that pass it. Before the move counter shows
// (indices 0-7) a player cannot count, so one mis-tap must not be the end: two spare moves;
// from index 8 on, one, the boss boards included.
int RequiredSlack(int index);
// The first table index whose move counter is shown during play.
constexpr int kFirstCountedIndex = 8;

// The rules for one planned level; `index` is its table index (-1 unknown), `raw` its JSON.
std::vector<game::level::LevelProblem> CheckPlannedLevel(const game::level::PlannedLevel& level,
                                                         int index, const Solution& solution,
                                                         const std::string& rawText);

// Whether the level has hazards whose timing matters (pedestrians, lights, signal volumes): only
// a play-through tells whether a careful player gets past them.
bool HasTimingHazards(const game::level::LevelFile& level);

}  // namespace offramp::game::levelgen
