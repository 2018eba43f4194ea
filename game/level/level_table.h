// The level table on disk: every level file of a folder, read, checked and planned, in the
// order of their file names (00_tutorial.json, 01_jam.json, ...). The position of a level in
// that order is its table index.
//
// A file that is refused (bad JSON, a missing field, an unknown kind, a route that leaves no
// board edge, overlapping cars) is left out of the table with an error line per problem naming
// the file, the field and the reason; the levels after it move up one index. Tools call
// LoadLevelFile directly to check a single board.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/level/level_file.h"
#include "game/level/level_routes.h"

namespace offramp::game::level {

// A level ready to be built: the file, each car's route, and each car's blockers (indices into
// `file.cars`).
struct PlannedLevel {
    LevelFile file;
    std::vector<PlannedRoute> routes;
    std::vector<std::vector<int>> blockers;
};

struct LevelLoadResult {
    std::optional<PlannedLevel> level;
    std::vector<LevelProblem> problems;
};

// Reads, checks and plans one level from JSON text (`source` names it in problems).
LevelLoadResult PlanLevel(const std::string& text, const std::string& source);
// The same for a file on disk (refused when unreadable or larger than kMaxFileBytes).
LevelLoadResult LoadLevelFile(const std::string& path);

struct LevelTable {
    std::vector<PlannedLevel> levels;
    std::vector<LevelProblem> problems;  // of every refused file, and of the folder itself
};

// Loads every "*.json" file of `dir`, sorted by file name. Problems are returned, not logged.
LevelTable LoadLevelTable(const std::string& dir);

// The table of the game's level folder (ContentPaths::LevelsDir()), loaded once per folder and
// kept; its problems are logged as errors when it is loaded. The shared form keeps a table
// alive for a scene that places its layouts later, even if the folder is read again meanwhile.
std::shared_ptr<const LevelTable> SharedGameLevelTable();
const LevelTable& GameLevelTable();
// Forgets the kept table, so the next GameLevelTable() reads the folder again (tests, tools).
void ReloadGameLevelTable();

}  // namespace offramp::game::level
