// The daily board (daily_board.h): the date's seeds and the weekday's profile, and the first of the
// date's boards that passes the table's rules.
#include "game/daily/daily_board.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/levelgen/board_check.h"
#include "game/levelgen/difficulty.h"
#include "game/levelgen/solver.h"
#include "platform/core/clock.h"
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
    // The products wrap modulo 2^64, as unsigned types define. Each step is reversible, so
    // different inputs give different outputs; changing a constant or a shift would change the
    // seeds of past and future dates alike.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Main thread only, like every game state.
std::shared_ptr<const DailyBoard>& ActiveSlot() {
    static std::shared_ptr<const DailyBoard> board;
    return board;
}

// The day's board once made, for the rest of the day (main thread only too).
std::shared_ptr<const DailyBoard>& KeptSlot() {
    static std::shared_ptr<const DailyBoard> kept;
    return kept;
}

}  // namespace

DateTime FirstDay() {
    return *DateTime::FromParts(2026, 1, 1, 0, 0, 0);
}

int PuzzleNumber(DateTime date) {
    const int64_t days = date.DayNumber() - FirstDay().DayNumber();
    // Counts from 1: 2026-01-01 has a difference of 0 and gives 1, 2026-01-05 gives 5, and
    // 2025-12-31 has -1 and gives 0.
    return days < 0 ? 0 : int(days + 1);
}

std::string DateKey(DateTime date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.Year(), date.Month(), date.Day());
    return text;
}

bool ParseDateKey(const std::string& text, DateTime& out) {
    if (text.size() != 10) return false;
    // Parsing goes into a local, so the caller's `out` keeps its value when the text is refused.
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
    // The packed day is mixed before the attempt goes in. With a plain XOR, 20260105 with attempt
    // 1 would equal 20260104 with attempt 0, so neighbouring dates would share seeds.
    return Mix(Mix(day) ^ uint64_t(attempt)) >> 2;  // the level files keep seeds below 2^62
}

namespace {

// The rules that read the board's difficulty figures (the table's curve for the index whose
// difficulty the day plays, Sunday's boss) and the daily's own hazard rule; for a solvable board.
std::vector<level::LevelProblem> FigureProblems(const level::PlannedLevel& level, int index,
                                                const levelgen::Difficulty& d) {
    std::vector<level::LevelProblem> out = levelgen::CurveProblems(level, index, d);
    // Sunday's boss is a challenge a player meets again next week, not a wall: half the plays
    // of a player who misjudges one tap in ten pass it.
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

// The difficulty plays of one piece of DailyBoardMaker: about a tenth of a millisecond a
// thousand on a desktop, so a piece stays small on a slow phone.
constexpr int kPlaysPerPiece = 500;

}  // namespace

std::vector<level::LevelProblem> BoardProblems(const level::PlannedLevel& level, int index,
                                               const std::string& json) {
    levelgen::Solution s = levelgen::Solve(level);
    std::vector<level::LevelProblem> out = levelgen::CheckPlannedLevel(level, index, s, json);
    if (!s.solvable) return out;
    const levelgen::Difficulty d = levelgen::MeasureDifficulty(level, s, levelgen::kDifficultyPlays,
                                                               levelgen::kDifficultySeed, true);
    for (level::LevelProblem& p : FigureProblems(level, index, d)) out.push_back(p);
    return out;
}

// The date's seeds one after the other, each through its phases: the board generated a car at
// a time, then planned, solved and checked, then its difficulty played a few hundred plays at a
// time, then judged. The work and its order are MakeDailyBoard's.
struct DailyBoardMaker::State {
    enum class Phase { Generate, Check, Measure, Judge, Done };

    State(DateTime day, ExtraRule rule)
        : date(day.Date()), extra(std::move(rule)), profile(DailyProfile(date)) {}

    const DateTime date;
    const ExtraRule extra;
    const levelgen::Profile profile;
    Phase phase = Phase::Generate;
    int attempt = -1;  // the seed in hand
    std::string last;  // why the last seed's board was passed over
    std::unique_ptr<levelgen::Generation> generation;
    std::optional<levelgen::Generated> generated;
    std::optional<level::PlannedLevel> level;
    std::unique_ptr<levelgen::DifficultyMeasure> measure;
    std::optional<DailyBoard> board;
    std::string error;

    void Begin() {
        if (PuzzleNumber(date) < 1) {
            End("there is no daily puzzle before " + DateKey(FirstDay()) + " (asked for " +
                DateKey(date) + "); check the device's date");
            return;
        }
        NextSeed();
    }
    void End(std::string why) {
        error = std::move(why);
        phase = Phase::Done;
        generation.reset();
        measure.reset();
        level.reset();
        generated.reset();
    }
    // The seed in hand gave no board that may be offered, for `why`: the next one.
    void PassOver(std::string why) {
        last = std::move(why);
        NextSeed();
    }
    void NextSeed() {
        generated.reset();
        level.reset();
        measure.reset();
        if (++attempt == kSeedsPerDate) {
            End("no seed of " + DateKey(date) + " gave a board that keeps the table's rules (" +
                std::to_string(kSeedsPerDate) + " tried; the last: " + last + ")");
            return;
        }
        generation = std::make_unique<levelgen::Generation>(profile, DailySeed(date, attempt));
        phase = Phase::Generate;
    }

    void Step() {
        switch (phase) {
            case Phase::Generate: {
                if (!generation->Step()) return;
                std::string why;
                generated = generation->Take(why);
                generation.reset();
                if (!generated) return PassOver(why);
                phase = Phase::Check;
                return;
            }
            case Phase::Check:
                return Check();
            case Phase::Measure:
                if (measure->Step(kPlaysPerPiece)) phase = Phase::Judge;
                return;
            case Phase::Judge:
                return Judge();
            case Phase::Done:
                return;
        }
    }
    // Through the game's loader, the solver and the table's rules that need no plays.
    void Check() {
        level::LevelLoadResult loaded = level::PlanLevel(generated->json, "daily " + DateKey(date));
        if (!loaded.level)
            return PassOver(loaded.problems.empty() ? "refused" : loaded.problems.front().Text());
        level = std::move(*loaded.level);
        const levelgen::Solution s = levelgen::Solve(*level);
        const std::vector<level::LevelProblem> problems =
            levelgen::CheckPlannedLevel(*level, ProfileIndex(date), s, generated->json);
        // A board that cannot be cleared is among those that break a rule here; the figures'
        // rules would only add to the list, whose first reason is the one given.
        if (!problems.empty()) return PassOver(problems.front().Text());
        measure = std::make_unique<levelgen::DifficultyMeasure>(
            levelgen::DifficultyBoardOf(*level, s), levelgen::kDifficultyPlays,
            levelgen::kDifficultySeed, true);
        phase = Phase::Measure;
    }
    void Judge() {
        const std::vector<level::LevelProblem> problems =
            FigureProblems(*level, ProfileIndex(date), measure->result());
        if (!problems.empty()) return PassOver(problems.front().Text());
        DailyBoard b;
        b.date = date;
        b.number = PuzzleNumber(date);
        b.attempt = attempt;
        b.seed = DailySeed(date, attempt);
        b.json = generated->json;
        b.minimumMoves = generated->minimumMoves;
        b.level = std::make_shared<const level::PlannedLevel>(std::move(*level));
        if (extra) {
            std::string why = extra(b);
            if (!why.empty()) return PassOver(why);
        }
        board = std::move(b);
        End("");
    }
    // How far the seed in hand has got: the generation, the check, the plays.
    double SeedProgress() const {
        switch (phase) {
            case Phase::Generate:
                return 0.35 * (generation ? generation->progress() : 0);
            case Phase::Check:
                return 0.35;
            case Phase::Measure:
                return 0.4 + 0.6 * measure->progress();
            default:
                return 1;
        }
    }
};

DailyBoardMaker::DailyBoardMaker(DateTime date, ExtraRule extra)
    : s_(std::make_unique<State>(date, std::move(extra))) {
    s_->Begin();
}

DailyBoardMaker::~DailyBoardMaker() = default;

bool DailyBoardMaker::Step() {
    s_->Step();
    return done();
}

bool DailyBoardMaker::StepFor(double seconds) {
    const double start = SteadyMs();
    do {
        if (Step()) return true;
    } while (seconds <= 0 || SteadyMs() - start < seconds * 1000);
    return false;
}

bool DailyBoardMaker::done() const {
    return s_->phase == State::Phase::Done;
}

double DailyBoardMaker::progress() const {
    if (done()) return 1;
    // Most dates keep their first seed's board, some need a few more: each seed fills half of
    // what is left of the bar, so it never runs back.
    const double left = std::pow(0.5, std::max(s_->attempt, 0));
    return 1 - left + left * 0.5 * s_->SeedProgress();
}

int DailyBoardMaker::seedsTried() const {
    return std::clamp(s_->attempt + 1, 0, kSeedsPerDate);
}

std::optional<DailyBoard> DailyBoardMaker::Take(std::string& error) {
    if (!done()) {
        error = "the daily's board is still being made";
        return std::nullopt;
    }
    if (!s_->board) error = s_->error;
    return std::move(s_->board);
}

std::optional<DailyBoard> MakeDailyBoard(DateTime date, std::string& error,
                                         const ExtraRule& extra) {
    DailyBoardMaker maker(date, extra);
    while (!maker.Step()) {
    }
    return maker.Take(error);
}

std::shared_ptr<const DailyBoard> KeptBoard(DateTime now) {
    const std::shared_ptr<const DailyBoard>& kept = KeptSlot();
    return kept && SameCalendarDay(kept->date, now) ? kept : nullptr;
}

std::shared_ptr<const DailyBoard> KeepBoard(DailyBoard board) {
    KeptSlot() = std::make_shared<const DailyBoard>(std::move(board));
    return KeptSlot();
}

void SetActiveDaily(std::shared_ptr<const DailyBoard> board) {
    ActiveSlot() = std::move(board);
}

std::shared_ptr<const DailyBoard> ActiveDaily() {
    return ActiveSlot();
}

}  // namespace offramp::game::daily
