// Boards players share: reading a code into a board the gameplay scene can play, the rules such
// a board must keep, and the list of boards a player has opened.
//
// A shared board comes from outside the game, so it is held to the rules of a single board
// before anyone plays it: the level format and its limits (the loader's checks), a size a phone
// shows (level::PhoneSizeProblem: seven columns, eleven rows), cars the player can clear (the
// solver, whose minimum the code must state truly), at least two moves to spare, and none of the
// hazards only a play-through of the whole game can judge (pedestrians, traffic lights, signal
// volumes): a phone cannot run that proof before it offers the board. The table-wide curve of
// difficulty does not apply to one board.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/level/level_table.h"
#include "game/levelgen/solver.h"

namespace offramp::game::sharing {

// Moves a shared board must allow beyond its minimum: one mis-tap must not end it, nor two.
inline constexpr int kSharedSlack = 2;

struct SharedBoard {
    std::string code;      // as read (the link's or the paste's code, trimmed)
    std::string maker;     // the leaderboard name of the player who made it ("" unknown)
    std::string json;      // the level file the code gives
    int minimumMoves = 0;  // three stars
    std::shared_ptr<const level::PlannedLevel> level;
    bool fromEditor = false;  // a try of the editor's board, which the "Made" list does not keep
};

// "This board cannot be cleared: car03, car07 block each other.": why the solver found no way.
std::string UnsolvableLine(const levelgen::Solution& solution);

// Why `level` may not be offered as a shared board, each a line a player can read; empty when it
// may. `solution` is the solver's for it.
std::vector<std::string> SharedBoardProblems(const level::PlannedLevel& level,
                                             const levelgen::Solution& solution,
                                             const std::string& json);

// The board a pasted code or link carries, checked; nullopt with the line to show in `error`.
std::optional<SharedBoard> ReadSharedBoard(const std::string& codeOrLink, std::string& error);

// The shared board the gameplay scene is to play: set when a code is opened, kept across the
// scene's reloads (a retry plays it again) and cleared when the menu opens.
void SetActiveShared(std::shared_ptr<const SharedBoard> board);
std::shared_ptr<const SharedBoard> ActiveShared();

// [SECTION] The "Made" list

// One stored key per board in kMadeSlots fixed slots ("Made_1" ... "Made_20"), each holding
// "ORDER<TAB>MOVES<TAB>STARS<TAB>MAKER<TAB>CODE"; ORDER numbers the openings, so the newest
// opening takes the slot of the oldest once all are used. A board opened again keeps its slot
// and its best.
inline constexpr int kMadeSlots = 20;
inline constexpr const char* kMadeSlotPrefix = "Made_";
// Codes longer than this are not kept: a board a phone shows packs into far less.
inline constexpr size_t kMaxStoredCode = 2048;

struct MadeEntry {
    std::string code;
    std::string maker;
    int bestMoves = 0;  // 0: not passed yet
    int bestStars = 0;
    long long order = 0;
};

// The boards opened, newest first; a slot that does not read is skipped with a warning.
std::vector<MadeEntry> MadeList();
// Notes that `board` was opened (a new entry, or the old one moved to the front).
void RecordOpened(const SharedBoard& board);
// Stores a pass of the board of `code`: the fewer moves and the more stars are kept.
void RecordPassed(const std::string& code, int movesUsed, int stars);

}  // namespace offramp::game::sharing
