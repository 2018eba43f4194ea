// The daily puzzle's board: one new board a calendar day, the same on every device.
//
// The local date (year, month, day) gives the seeds and the weekday the difficulty: Monday a
// small jam from the easy middle of the table, rising day by day to a boss-sized board on
// Sunday. The board is generated at run time by the level tools' own generator
// (game/levelgen), whose random source is portable, so a date gives a byte-identical board on
// every build of the same version. Before it is offered the board must pass the rules the
// table is held to (BoardProblems); a seed whose board fails is passed over for the date's next
// seed, in a fixed order, so every device lands on the same one.
//
// The daily's profiles carry no pedestrians and no traffic lights: whether a careful player
// gets past those is measured by a play-through of the whole game (`validate --play`), which a
// phone cannot run before it offers the board. Hurdles, coins and emergency vehicles are judged
// by the solver and stay.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/level/level_table.h"
#include "game/levelgen/generator.h"
#include "platform/core/datetime.h"

namespace offramp::game::daily {

// The first day with a daily puzzle: puzzle #1.
DateTime FirstDay();
// The puzzle's number: days since the day before FirstDay() (#1 on the first day), or 0 for
// a date before it, which has no daily.
int PuzzleNumber(DateTime date);
// "2026-01-05": the date as the stored keys, the HUD and the tools write it.
std::string DateKey(DateTime date);
// Reads a DateKey back ("YYYY-MM-DD" exactly); false on anything else.
bool ParseDateKey(const std::string& text, DateTime& out);

// The table index whose difficulty the weekday plays: Monday 12, Tuesday 14, Wednesday 17,
// Thursday 23, Friday 25, Saturday 28 and Sunday 29, a boss: 14 cars rising to 28.
int ProfileIndex(DateTime date);
// The generator's profile for the date: the table's profile at ProfileIndex without the
// hazards only a play-through can judge and without introduction pop-ups, turned to the
// weekday's kind of board (DailyKind).
levelgen::Profile DailyProfile(DateTime date);
// The weekday's kind of board: "warm-up" (Monday, the table's own), "deep chains", "traps",
// "bulldozer", "long vehicles", "u-turns" and "boss" (Sunday).
const char* DailyKind(DateTime date);
// Seed `attempt` (0, 1, ...) of the date: a fixed mix of the date's parts and the attempt.
uint64_t DailySeed(DateTime date, int attempt);
// Seeds tried for one date before it is given up (no date of 2026 needs more than 14).
inline constexpr int kSeedsPerDate = 32;

struct DailyBoard {
    DateTime date;    // midnight of the day
    int number = 0;   // PuzzleNumber(date)
    int attempt = 0;  // which of the date's seeds gave the board
    uint64_t seed = 0;
    std::string json;      // the level file, as `offramp-levels daily` writes it
    int minimumMoves = 0;  // the fewest moves that pass it (three stars)
    std::shared_ptr<const level::PlannedLevel> level;
};

// The rules `offramp-levels validate` holds a board at table index `index` to, its difficulty
// curve included (CurveProblems), plus the daily's own: no hazard only a play-through could
// judge, and Sunday's boss passes half the plays at the curve's misjudge rate. Empty when the
// board may be offered.
std::vector<level::LevelProblem> BoardProblems(const level::PlannedLevel& level, int index,
                                               const std::string& json);

// A rule a board must keep besides BoardProblems: empty when it holds, else why not.
using ExtraRule = std::function<std::string(const DailyBoard&)>;

// Makes the date's board: the first of the date's seeds whose board keeps BoardProblems (and
// `extra`, when given: tests that a failing seed is passed over in order); nullopt with the
// reason when the date has none (before FirstDay()) or every seed failed.
std::optional<DailyBoard> MakeDailyBoard(DateTime date, std::string& error,
                                         const ExtraRule& extra = nullptr);

// MakeDailyBoard in pieces, so that a phone's frame never waits for a whole board (a Sunday's
// takes several boards' tries, a tenth of a second on a desktop and many times that on a slow
// phone): a piece places one car of a board, plans and checks a board, plays a few hundred of
// its difficulty plays, or judges it. The work and its order are MakeDailyBoard's, so the board
// is the same, byte for byte.
class DailyBoardMaker {
   public:
    explicit DailyBoardMaker(DateTime date, ExtraRule extra = nullptr);
    ~DailyBoardMaker();
    DailyBoardMaker(const DailyBoardMaker&) = delete;
    DailyBoardMaker& operator=(const DailyBoardMaker&) = delete;

    // One piece; true once done.
    bool Step();
    // Pieces until `seconds` of the wall clock are spent (one at least; 0: until done); true once
    // done.
    bool StepFor(double seconds);
    bool done() const;
    // How far it has got, 0 to 1, for a progress bar: it never runs back.
    double progress() const;
    // The seeds whose boards were tried, the one in hand included.
    int seedsTried() const;
    // Once done: the board, or nullopt with the reason (what MakeDailyBoard returns).
    std::optional<DailyBoard> Take(std::string& error);

   private:
    struct State;
    std::unique_ptr<State> s_;
};

// The board kept for the day `now` falls on (making one takes a moment on a phone, so it is
// made once a day), or null when there is none yet.
std::shared_ptr<const DailyBoard> KeptBoard(DateTime now);
// Keeps `board` as its day's board, and returns it.
std::shared_ptr<const DailyBoard> KeepBoard(DailyBoard board);

// The daily the gameplay scene is to play: set by the map's Daily button, kept across the
// scene's reloads (a retry plays the same board) and cleared when the menu opens again.
void SetActiveDaily(std::shared_ptr<const DailyBoard> board);
std::shared_ptr<const DailyBoard> ActiveDaily();

}  // namespace offramp::game::daily
