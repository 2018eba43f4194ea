// The daily board (daily_board.h): the date's seeds and the weekday's profile, and the first of the
// date's boards that passes the table's rules.
#include "game/daily/daily_board.h"

#include <cstdio>

#include "game/levelgen/board_check.h"
#include "game/levelgen/solver.h"
#include "platform/core/log.h"

namespace offramp::game::daily {

namespace {

// The weekday's table index, Sunday first (DateTime::DayOfWeek: 0 = Sunday): the middle of the
// table, rising from Monday's small jam to Sunday's boss board.
constexpr int kWeekdayIndex[7] = {29, 12, 14, 17, 23, 25, 28};
// Sunday's pass rate at the curve's misjudge rate, at least.
constexpr double kSundayPass = 0.5;

// SplitMix64's finaliser: every bit of the input reaches every bit of the seed, on every
// compiler and processor.
uint64_t Mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Main thread only, like every game state.
std::shared_ptr<const DailyBoard>& ActiveSlot() {
    static std::shared_ptr<const DailyBoard> board;
    return board;
}

}  // namespace

DateTime FirstDay() {
    return *DateTime::FromParts(2026, 1, 1, 0, 0, 0);
}

int PuzzleNumber(DateTime date) {
    const int64_t days = date.DayNumber() - FirstDay().DayNumber();
    return days < 0 ? 0 : int(days + 1);
}

std::string DateKey(DateTime date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year(), date.Month(), date.Day());
    return text;
}

bool ParseDateKey(const std::string& text, DateTime& out) {
    if (text.size() != 10) return false;
    DateTime parsed;
    if (!DateTime::TryParseIso(text, parsed)) return false;
    out = parsed;
    return true;
}

int ProfileIndex(DateTime date) {
    return kWeekdayIndex[date.DayOfWeek()];
}

const char* DailyKind(DateTime date) {
    static const char* const kKinds[7] = {"boss",      "warm-up",       "deep chains", "traps",
                                          "bulldozer", "long vehicles", "u-turns"};
    return kKinds[date.DayOfWeek()];
}

levelgen::Profile DailyProfile(DateTime date) {
    levelgen::Profile p = levelgen::TableProfile(ProfileIndex(date));
    p.name = "daily-" + DateKey(date);
    p.pedestrians = 0;
    p.lights = 0;
    // The table's introductions belong to the level they introduce.
    p.introduction = 0;
    // Each weekday its own kind of board, not only its own size.
    switch (date.DayOfWeek()) {
        case 2:  // Tuesday: long lanes of cars one behind another, few turns to read
            p.targetDepth += 2;
            p.turns = 0.15;
            p.uturns = 0;
            break;
        case 3:  // Wednesday: traps, cars whose way is clear up to a turn and blocked after it
            p.turns = 0.7;
            p.traps = 1.0;
            break;
        case 4:  // Thursday: a hurdle on the road, carried off by a bulldozer
            p.hurdles = 1;
            break;
        case 5:  // Friday: trucks, two cells long, that block two lanes' worth
            p.trucks = 0.45;
            break;
        case 6:  // Saturday: a double road each way, where cars turn back on themselves
            p.doubleRows = std::max(p.doubleRows, 1);
            p.rows = std::max(0, p.rows - 1);
            p.uturns = 0.4;
            break;
        default:  // Monday the table's own board; Sunday the boss's
            break;
    }
    return p;
}

uint64_t DailySeed(DateTime date, int attempt) {
    const uint64_t day =
        uint64_t(date.Year()) * 10000 + uint64_t(date.Month()) * 100 + uint64_t(date.Day());
    return Mix(Mix(day) ^ uint64_t(attempt)) >> 2;  // the level files keep seeds below 2^62
}

std::vector<level::LevelProblem> BoardProblems(const level::PlannedLevel& level, int index,
                                               const std::string& json) {
    levelgen::Solution s = levelgen::Solve(level);
    std::vector<level::LevelProblem> out = levelgen::CheckPlannedLevel(level, index, s, json);
    if (!s.solvable) return out;
    // The table's curve for the index whose difficulty the day plays, and Sunday's boss a
    // challenge a player meets again next week, not a wall: half the plays of a player who
    // misjudges one tap in ten pass it.
    const levelgen::Difficulty d = levelgen::MeasureDifficulty(level, s, levelgen::kDifficultyPlays,
                                                               levelgen::kDifficultySeed, true);
    for (level::LevelProblem& p : levelgen::CurveProblems(level, index, d)) out.push_back(p);
    if (index == kWeekdayIndex[0] && d.At(levelgen::kCurveRate).pass < kSundayPass)
        out.push_back({level.file.source, "/cars",
                       "Sunday's board passes " +
                           std::to_string(int(d.At(levelgen::kCurveRate).pass * 100)) +
                           " % at a 10 % misjudge rate; it must pass at least 50 %"});
    if (levelgen::HasTimingHazards(level.file))
        out.push_back({level.file.source, "/hazards",
                       "has pedestrians, lights or signal volumes, which only a play-through "
                       "can judge; a daily board must not"});
    return out;
}

std::optional<DailyBoard> MakeDailyBoard(DateTime date, std::string& error,
                                         const ExtraRule& extra) {
    date = date.Date();
    const int number = PuzzleNumber(date);
    if (number < 1) {
        error = "there is no daily puzzle before " + DateKey(FirstDay()) + " (asked for " +
                DateKey(date) + "); check the device's date";
        return std::nullopt;
    }
    const levelgen::Profile profile = DailyProfile(date);
    std::string last;
    for (int attempt = 0; attempt < kSeedsPerDate; ++attempt) {
        const uint64_t seed = DailySeed(date, attempt);
        std::optional<levelgen::Generated> g = levelgen::Generate(profile, seed, last);
        if (!g) continue;
        const std::string source = "daily " + DateKey(date);
        level::LevelLoadResult loaded = level::PlanLevel(g->json, source);
        if (!loaded.level) {
            last = loaded.problems.empty() ? "refused" : loaded.problems.front().Text();
            continue;
        }
        std::vector<level::LevelProblem> problems =
            BoardProblems(*loaded.level, ProfileIndex(date), g->json);
        if (!problems.empty()) {
            last = problems.front().Text();
            continue;
        }
        DailyBoard b;
        b.date = date;
        b.number = number;
        b.attempt = attempt;
        b.seed = seed;
        b.json = g->json;
        b.minimumMoves = g->minimumMoves;
        b.level = std::make_shared<const level::PlannedLevel>(std::move(*loaded.level));
        if (extra) {
            std::string why = extra(b);
            if (!why.empty()) {
                last = why;
                continue;
            }
        }
        return b;
    }
    error = "no seed of " + DateKey(date) + " gave a board that keeps the table's rules (" +
            std::to_string(kSeedsPerDate) + " tried; the last: " + last + ")";
    return std::nullopt;
}

std::shared_ptr<const DailyBoard> BoardForDay(DateTime now) {
    static std::shared_ptr<const DailyBoard> kept;
    if (kept && SameCalendarDay(kept->date, now)) return kept;
    std::string error;
    std::optional<DailyBoard> b = MakeDailyBoard(now, error);
    if (!b) {
        Log::Error("Daily: " + error);
        return nullptr;
    }
    kept = std::make_shared<const DailyBoard>(std::move(*b));
    return kept;
}

void SetActiveDaily(std::shared_ptr<const DailyBoard> board) {
    ActiveSlot() = std::move(board);
}

std::shared_ptr<const DailyBoard> ActiveDaily() {
    return ActiveSlot();
}

}  // namespace offramp::game::daily
