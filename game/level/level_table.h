// The level table on disk: every level file of a folder, read, checked and planned, in the
// order of their file names (00_tutorial.json, 01_jam.json, ...). The position of a level in
// that order is its table index.
//
// Every "*.json" entry of the folder is a table entry and keeps its index, whatever happens to
// it: stored progress names boards by index, so a refused entry must not shift the boards after
// it. A file that is refused (not a regular file, unreadable, bad JSON, a missing field, an
// unknown kind, a route that leaves no board edge, overlapping cars) is an entry that cannot be
// played, with an error line per problem naming the file, the field and the reason; play moves
// on to the next index. Tools call LoadLevelFile directly to check a single board.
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
    // False for an entry whose file was refused: it holds only file.source, keeps its index,
    // and play moves on past it.
    bool playable = true;
    // Each car's blockers, worked out from the routes' swept areas the first time they are
    // asked for and kept: the game asks when it builds a board, so loading the whole table
    // (every file read and every route planned, refusals logged) leaves out the costliest step
    // for the boards a scene does not build.
    const std::vector<std::vector<int>>& Blockers() const;
    // Sets the lists worked out elsewhere (ComputeCarBlockers, a car at a time).
    void SetBlockers(std::vector<std::vector<int>> blockers) { blockers_ = std::move(blockers); }

   private:
    mutable std::optional<std::vector<std::vector<int>>> blockers_;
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
    std::vector<PlannedLevel> levels;    // one per "*.json" entry, playable or not, by index
    std::vector<LevelProblem> problems;  // of every refused file, and of the folder itself
    // The number of entries that can be played.
    size_t PlayableCount() const;
};

// Every "*.json" entry of `dir`, whatever its kind (a folder, a FIFO or a broken link named so
// is an entry too, refused when read), sorted by name: the level table's entries in index
// order. False with the reason in `error` when the folder cannot be listed.
bool ListLevelFiles(const std::string& dir, std::vector<std::string>& files, std::string& error);

// Loads every "*.json" entry of `dir`, sorted by file name. Problems are returned, not logged.
LevelTable LoadLevelTable(const std::string& dir);

// The table of the game's level folder (ContentPaths::LevelsDir()), loaded once per folder and
// kept; its problems are logged as errors when it is loaded. The shared form keeps a table
// alive for a scene that places its layouts later, even if the folder is read again meanwhile.
std::shared_ptr<const LevelTable> SharedGameLevelTable();
const LevelTable& GameLevelTable();
// Reads the game's table a file at a time for as long as `seconds` of the wall clock allow (one
// file at least; 0: to the end), for the menu to read it over its frames: the first level then
// opens with the table read, and no frame waited for all of it. True once the table is kept
// (GameLevelTable then returns it at once; asked for earlier, it reads the rest at once).
bool ReadGameLevelTableFor(double seconds);
// The number of entries of the game's level folder (GameLevelTable().levels.size()) without
// reading them, for the menu's map: reading and planning every file was most of the start-up's
// work (ReadGameLevelTableFor spreads it over the menu's frames). 0 when the folder cannot be
// listed.
size_t GameLevelCount();
// Forgets the kept table, so the next GameLevelTable() reads the folder again (tests, tools).
void ReloadGameLevelTable();

}  // namespace offramp::game::level
