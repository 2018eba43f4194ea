// The daily puzzle's results: the best per date, the streak of days solved in a row, the stars
// and the text a player shares. Stored under keys of our own (docs/settings.md, "Daily
// puzzle"), beside the table's progress, which a daily never touches.
#pragma once

#include <string>

#include "platform/core/datetime.h"

namespace offramp::game::daily {

// Stored keys. The best results sit in one text, newest date first, as "DATE MOVES STARS"
// entries separated by ';' ("2026-01-05 14 3;2026-01-04 20 2"), and only the latest
// kKeptResults dates are kept: a key per date would fill the store's entry bound within a
// few years of daily play.
inline constexpr const char* kBestKey = "Daily_Best";              // text, "" none
inline constexpr const char* kStreakKey = "Daily_Streak";          // int: days solved in a row
inline constexpr const char* kLastSolvedKey = "Daily_LastSolved";  // text: DateKey, "" none
inline constexpr int kKeptResults = 100;

struct DailyResult {
    int movesUsed = 0;  // 0: not solved
    int stars = 0;
    bool solved() const { return movesUsed > 0 || stars > 0; }
};

// The best result stored for `date` (not solved when it is older than the kept dates or the
// stored text cannot be read).
DailyResult BestResult(DateTime date);
// Stores a pass of `date`'s board in `movesUsed` moves for `stars` (LevelStars, the game's one
// rating rule) in one write: the best moves and stars (each kept when the new pass is not better)
// and the streak, counted by puzzle number: it grows by one (stopping at the 32-bit limit) when
// the puzzle before was the last solved, stays when this one or a later one was (a later one
// stored while the clock ran ahead counts as this one), and starts again at 1 otherwise.
// Returns the streak after the pass.
int RecordPass(DateTime date, int movesUsed, int stars);
// The puzzle number of the last solved daily, 0 for none. One after `today` (a puzzle number)
// was stored while the clock ran ahead and counts as `today`, with a warning when `warn`.
int LastSolvedNumber(int today, bool warn);
// The streak as it stands on `today`: the stored one while its last day is today or
// yesterday, else 0 (a day was missed).
int CurrentStreak(DateTime today);

// "Offramp Daily #42 ★★★ 14/14 moves, streak 5": three stars, filled or hollow.
std::string ShareText(int number, int stars, int movesUsed, int minimumMoves, int streak);

}  // namespace offramp::game::daily
