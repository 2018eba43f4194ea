// The table's consistency rules, beyond what the game's loader refuses: counts that agree with
// the board, a removal graph without a cycle, move limits the solver can meet, emergency
// vehicles whose stop the player can reach, a tutorial that opens its cars in file order, the
// generator record, and file names that give each level its table index.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/level/level_table.h"
#include "game/levelgen/board_check.h"
#include "game/levelgen/solver.h"

namespace offramp::tools {

// The generator, the solver and the board rules live in the game (the daily board is made at
// run time); the tools use them under their own names.
using namespace game::levelgen;

struct CheckedLevel {
    std::string path;
    int index = -1;  // table index from the file name, -1 when it has none
    std::optional<game::level::PlannedLevel> level;
    Solution solution;
    std::vector<game::level::LevelProblem> problems;
};

// Loads and checks one file.
CheckedLevel CheckLevelFile(const std::string& path, int index);

struct CheckedTable {
    std::vector<CheckedLevel> levels;                 // in table order
    std::vector<game::level::LevelProblem> problems;  // of the folder as a whole
    // Every problem of the folder and its files.
    std::vector<game::level::LevelProblem> AllProblems() const;
};

// The table index a file name gives ("07_jam.json" -> 7), or -1.
int IndexFromFileName(const std::string& path);

// The difficulty curve of a checked table, from the simulated player's figures of each level
// (`figures`, in table order: one per level, a refused level's left at zero): each level's
// own rules (CurveProblems), then the table's as a whole. At the curve's rate no ordinary level
// passes more than 12 points below the ordinary level before it; each boss is the hardest of
// its band; the median blocking depth of the bands 10-18, 20-28, 30-38 and 40-48 is at least
// 3, 4, 5 and 6; a run through the table costs at most 20 expected lives; and from index 10
// every band of ten holds an emergency level, none of them among its band's easiest quarter.
std::vector<game::level::LevelProblem> TableCurveProblems(const CheckedTable& table,
                                                          const std::vector<Difficulty>& figures);
// The figures of every playable level of a table, in table order.
std::vector<Difficulty> MeasureTable(const CheckedTable& table);

// Loads and checks every "*.json" of `dir` in name order. With `requireFullTable` the folder
// must hold the shipped table: indices 0, 1, 2, ... without gaps, at least 50 of them.
CheckedTable CheckTable(const std::string& dir, bool requireFullTable);

}  // namespace offramp::tools
