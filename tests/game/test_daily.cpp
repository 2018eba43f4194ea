// The daily puzzle: a year of boards that keep the table's rules, and the stored results,
// streak and share text.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <thread>

#include "game/daily/daily_board.h"
#include "game/daily/daily_results.h"
#include "game/level/level_table.h"
#include "game/levelgen/difficulty.h"
#include "game/levelgen/solver.h"
#include "platform/prefs/prefs.h"

using namespace offramp;
using namespace offramp::game;

namespace {

DateTime Day(int y, int m, int d) {
    return *DateTime::FromParts(y, m, d, 0, 0, 0);
}

// The board without its name and generator record: what a player sees of it.
std::string BoardContent(const std::string& json) {
    std::string out;
    size_t at = 0;
    while (at < json.size()) {
        size_t end = json.find('\n', at);
        if (end == std::string::npos) end = json.size();
        std::string line = json.substr(at, end - at);
        if (line.find("\"generator\":") == std::string::npos &&
            line.find("\"name\":") == std::string::npos)
            out += line + "\n";
        at = end + 1;
    }
    return out;
}

}  // namespace

TEST(DailyBoard, DatesNumberThePuzzlesFromTheFirstDay) {
    EXPECT_EQ(daily::PuzzleNumber(daily::FirstDay()), 1);
    EXPECT_EQ(daily::PuzzleNumber(Day(2026, 2, 11)), 42);
    EXPECT_EQ(daily::PuzzleNumber(*DateTime::FromParts(2026, 2, 11, 23, 59, 0)), 42);
    EXPECT_EQ(daily::PuzzleNumber(Day(2025, 12, 31)), 0);
    std::string error;
    EXPECT_FALSE(daily::MakeDailyBoard(Day(2025, 12, 31), error));
    EXPECT_NE(error.find("no daily puzzle before 2026-01-01"), std::string::npos) << error;

    DateTime parsed;
    EXPECT_TRUE(daily::ParseDateKey("2026-03-09", parsed));
    EXPECT_EQ(daily::DateKey(parsed), "2026-03-09");
    for (const char* bad : {"2026-3-9", "2026-02-30", "2026-03-09T10:00", "", "tomorrow"})
        EXPECT_FALSE(daily::ParseDateKey(bad, parsed)) << bad;
}

// FNV-1a of the level files of 2026's dailies, one after the other.
constexpr uint64_t kYearOfBoards = 0xcbad8343e4b88b1bull;

// 366 consecutive dates: every board keeps the table's rules (read back through the game's
// loader and checked again), no two dates give the same board, and a date makes the same bytes
// every time. The dates are shared among a few threads: a board takes a while under the
// sanitizers, and each is made from its date alone.
TEST(DailyBoard, AYearOfDatesGivesBoardsThatKeepTheRulesAllDifferentAndRepeatable) {
    constexpr int kDates = 366;
    const DateTime first = Day(2026, 1, 1);
    struct Made {
        std::optional<daily::DailyBoard> board, again;
        std::string error;
    };
    std::vector<Made> made(kDates);
    std::atomic<int> next{0};
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back([&] {
            for (int i = next++; i < kDates; i = next++) {
                made[size_t(i)].board =
                    daily::MakeDailyBoard(first.AddDays(i), made[size_t(i)].error);
                // The same date again, for a sample of the year: a fresh generation.
                if (i % 30 == 0)
                    made[size_t(i)].again =
                        daily::MakeDailyBoard(first.AddDays(i), made[size_t(i)].error);
            }
        });
    for (std::thread& t : pool) t.join();

    std::map<std::string, std::string> seen;  // board content -> date
    std::map<int, std::vector<size_t>> carsByIndex;
    uint64_t bytes = 0xcbf29ce484222325ull;  // FNV-1a of the year's files, in date order
    for (int i = 0; i < kDates; ++i) {
        const DateTime date = first.AddDays(i);
        const std::string key = daily::DateKey(date);
        const Made& m = made[size_t(i)];
        ASSERT_TRUE(m.board) << key << ": " << m.error;
        const daily::DailyBoard& b = *m.board;
        EXPECT_EQ(b.number, i + 1) << key;
        EXPECT_EQ(b.seed, daily::DailySeed(date, b.attempt)) << key;
        level::LevelLoadResult read = level::PlanLevel(b.json, key);
        ASSERT_TRUE(read.level) << key << ": " << read.problems.front().Text();
        for (const level::LevelProblem& p :
             daily::BoardProblems(*read.level, daily::ProfileIndex(date), b.json))
            ADD_FAILURE() << key << ": " << p.Text();
        EXPECT_LE(b.minimumMoves, read.level->file.moves) << key;
        auto [it, fresh] = seen.emplace(BoardContent(b.json), key);
        EXPECT_TRUE(fresh) << key << " gives the board of " << it->second;
        if (m.again) {
            EXPECT_EQ(m.again->json, b.json) << key << " made twice differs";
        }
        carsByIndex[daily::ProfileIndex(date)].push_back(read.level->file.cars.size());
        for (unsigned char c : b.json) bytes = (bytes ^ c) * 0x100000001b3ull;
    }
    // The year's boards are the bytes they were: a phone that makes its board faster, or in
    // pieces over frames, makes the same one. A change of the generator that means to change
    // the boards pins the new figure (every date's board changes with it).
    EXPECT_EQ(bytes, kYearOfBoards) << std::hex << bytes;
    // The week rises: Monday's jam is the smallest, Sunday's the largest.
    const size_t monday = *std::max_element(carsByIndex[12].begin(), carsByIndex[12].end());
    const size_t sunday = *std::min_element(carsByIndex[29].begin(), carsByIndex[29].end());
    EXPECT_LT(monday, sunday);
}

// A seed whose board breaks a rule is passed over for the date's next seed, in order, so every
// device lands on the same one; a date whose seeds all fail has no daily, with the last reason.
TEST(DailyBoard, ASeedWhoseBoardBreaksARuleGivesWayToTheDatesNextSeed) {
    const DateTime date = Day(2026, 1, 5);
    std::vector<int> tried;
    auto refuseFirstTwo = [&](const daily::DailyBoard& b) -> std::string {
        tried.push_back(b.attempt);
        return b.attempt < 2 ? "refused by the test" : "";
    };
    std::string error;
    std::optional<daily::DailyBoard> b = daily::MakeDailyBoard(date, error, refuseFirstTwo);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(tried, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(b->attempt, 2);
    EXPECT_EQ(b->seed, daily::DailySeed(date, 2));
    std::optional<daily::DailyBoard> plain = daily::MakeDailyBoard(date, error);
    ASSERT_TRUE(plain) << error;
    EXPECT_NE(plain->json, b->json);

    EXPECT_FALSE(daily::MakeDailyBoard(
        date, error, [](const daily::DailyBoard&) { return std::string("never good enough"); }));
    EXPECT_NE(error.find("no seed of 2026-01-05"), std::string::npos) << error;
    EXPECT_NE(error.find("never good enough"), std::string::npos) << error;
}

// The maker in pieces: a Sunday's board (its fourth seed's) takes many small pieces, the bar
// only goes forward and is full once the board is made; the board is the date's. A date with
// no daily ends at once with the reason.
TEST(DailyBoard, TheMakerWorksInSmallPiecesTowardTheSameBoard) {
    const DateTime sunday = Day(2026, 1, 4);
    std::string error;
    const std::optional<daily::DailyBoard> whole = daily::MakeDailyBoard(sunday, error);
    ASSERT_TRUE(whole) << error;
    ASSERT_EQ(whole->attempt, 3);

    daily::DailyBoardMaker maker(sunday);
    EXPECT_FALSE(maker.Take(error));
    EXPECT_NE(error.find("still being made"), std::string::npos) << error;
    int pieces = 0;
    double progress = maker.progress();
    EXPECT_EQ(progress, 0.0);
    while (!maker.Step()) {
        ++pieces;
        EXPECT_GE(maker.progress(), progress);
        EXPECT_LT(maker.progress(), 1.0);
        progress = maker.progress();
    }
    EXPECT_EQ(maker.progress(), 1.0);
    EXPECT_EQ(maker.seedsTried(), 4);
    // Four boards of 24 cars, each car a piece, and 20 pieces of plays for each board that
    // got that far.
    EXPECT_GT(pieces, 4 * 24);
    std::optional<daily::DailyBoard> made = maker.Take(error);
    ASSERT_TRUE(made) << error;
    EXPECT_EQ(made->json, whole->json);
    EXPECT_EQ(made->minimumMoves, whole->minimumMoves);

    // Slices of the wall clock: the same board.
    daily::DailyBoardMaker sliced(sunday);
    int slices = 1;
    while (!sliced.StepFor(0.0005)) ++slices;
    EXPECT_GT(slices, 1);
    made = sliced.Take(error);
    ASSERT_TRUE(made) << error;
    EXPECT_EQ(made->json, whole->json);

    daily::DailyBoardMaker none(Day(2025, 12, 31));
    EXPECT_TRUE(none.done());
    EXPECT_FALSE(none.Take(error));
    EXPECT_NE(error.find("no daily puzzle before 2026-01-01"), std::string::npos) << error;
}

class DailyResults : public ::testing::Test {
   protected:
    void SetUp() override { PrefStore::SetCurrent(&store); }
    void TearDown() override { PrefStore::SetCurrent(nullptr); }
    PrefStore store{std::make_unique<MemoryPrefStorage>()};
};

TEST_F(DailyResults, TheBestOfADateIsKeptAndTheStreakCountsDaysInARow) {
    const DateTime mon = Day(2026, 1, 5), tue = Day(2026, 1, 6), thu = Day(2026, 1, 8);
    EXPECT_FALSE(daily::BestResult(mon).solved());
    EXPECT_EQ(daily::CurrentStreak(mon), 0);

    EXPECT_EQ(daily::RecordPass(mon, 17, 1), 1);
    EXPECT_EQ(daily::BestResult(mon).movesUsed, 17);
    EXPECT_EQ(daily::BestResult(mon).stars, 1);
    // Better, then worse: the best moves and stars stay; the same day does not grow the streak.
    EXPECT_EQ(daily::RecordPass(mon, 14, 3), 1);
    EXPECT_EQ(daily::RecordPass(mon, 20, 1), 1);
    EXPECT_EQ(daily::BestResult(mon).movesUsed, 14);
    EXPECT_EQ(daily::BestResult(mon).stars, 3);
    EXPECT_EQ(store.GetString(daily::kBestKey), "2026-01-05 14 3");

    EXPECT_EQ(daily::RecordPass(tue, 16, 2), 2);
    EXPECT_EQ(daily::CurrentStreak(tue), 2);
    EXPECT_EQ(daily::CurrentStreak(tue.AddDays(1)), 2);  // today's may still be solved
    EXPECT_EQ(daily::CurrentStreak(thu), 0);             // a day was missed
    EXPECT_EQ(daily::RecordPass(thu, 16, 3), 1);
    // A pass of an earlier date (the clock set back) keeps the run, and the later day, stored
    // while the clock ran ahead, counts as this one: the next day's pass grows the run again.
    EXPECT_EQ(daily::RecordPass(tue, 15, 3), 1);
    EXPECT_EQ(store.GetString(daily::kLastSolvedKey), "2026-01-06");
    EXPECT_EQ(daily::BestResult(tue).stars, 3);
    EXPECT_EQ(store.GetString(daily::kBestKey), "2026-01-08 16 3;2026-01-06 15 3;2026-01-05 14 3");
}

TEST_F(DailyResults, AClockOnceAheadNeitherFreezesNorOverflowsTheStreak) {
    // Solved a year ahead, with a run of 4; the clock is then put right.
    const DateTime ahead = Day(2027, 1, 10), today = Day(2026, 1, 10);
    store.SetInt(daily::kStreakKey, 3);
    store.SetString(daily::kLastSolvedKey, daily::DateKey(ahead.AddDays(-1)));
    EXPECT_EQ(daily::RecordPass(ahead, 12, 3), 4);
    EXPECT_EQ(daily::CurrentStreak(today), 4) << "a run stored ahead is not yet broken";
    // Six real days of dailies grow the run day by day instead of leaving it where it was.
    for (int day = 0; day < 6; ++day)
        EXPECT_EQ(daily::RecordPass(today.AddDays(day), 12, 3), 4 + (day == 0 ? 0 : day));
    EXPECT_EQ(store.GetString(daily::kLastSolvedKey), daily::DateKey(today.AddDays(5)));

    // A run at the 32-bit limit stays there.
    store.SetInt(daily::kStreakKey, INT32_MAX);
    EXPECT_EQ(daily::RecordPass(today.AddDays(6), 12, 3), INT32_MAX);
    EXPECT_EQ(store.GetInt(daily::kStreakKey), INT32_MAX);
}

TEST_F(DailyResults, OnlyTheLatestDatesAreKeptAndADamagedEntryIsDropped) {
    const DateTime first = Day(2026, 1, 1);
    for (int i = 0; i < daily::kKeptResults + 20; ++i) daily::RecordPass(first.AddDays(i), 10, 3);
    EXPECT_EQ(daily::CurrentStreak(first.AddDays(daily::kKeptResults + 19)),
              daily::kKeptResults + 20);
    EXPECT_TRUE(daily::BestResult(first.AddDays(daily::kKeptResults + 19)).solved());
    EXPECT_TRUE(daily::BestResult(first.AddDays(20)).solved());
    EXPECT_FALSE(daily::BestResult(first.AddDays(19)).solved());
    EXPECT_LE(store.GetString(daily::kBestKey).size(), kMaxPrefTextBytes);

    // Damage of every kind: a stray word, a number that is not one or overflows, a field too
    // many or too few, an impossible star count.
    store.SetString(daily::kBestKey,
                    "2026-01-05 14 3;garbage;2026-01-04 x 2;2026-01-03 9 2;2026-01-06 9 2 7;"
                    "2026-01-07 9;2026-01-08 99999999999 3;2026-01-09 9 4;;");
    EXPECT_EQ(daily::BestResult(Day(2026, 1, 5)).movesUsed, 14);
    EXPECT_EQ(daily::BestResult(Day(2026, 1, 3)).stars, 2);
    for (int day = 4; day <= 9; ++day) {
        if (day == 5) continue;
        EXPECT_FALSE(daily::BestResult(Day(2026, 1, day)).solved()) << day;
    }
}

TEST_F(DailyResults, TheShareTextNamesThePuzzleStarsMovesAndStreak) {
    EXPECT_EQ(daily::ShareText(42, 3, 14, 14, 5), "Offramp Daily #42 ★★★ 14/14 moves, streak 5");
    EXPECT_EQ(daily::ShareText(7, 1, 20, 15, 1), "Offramp Daily #7 ★☆☆ 20/15 moves, streak 1");
}

// Each weekday has its own kind of board: one week's boards show the kind their day names
// (a deeper chain on Tuesday than on Monday, a hurdle and its bulldozer on Thursday, more
// trucks on Friday, a double road each way on Saturday), and Sunday's boss passes half the
// plays of a player who misjudges one tap in ten.
TEST(DailyBoard, EachWeekdayHasItsOwnKindOfBoard) {
    std::map<int, levelgen::Solution> solved;
    std::map<int, level::LevelFile> files;
    std::map<int, std::optional<daily::DailyBoard>> boards;
    for (int d = 0; d < 7; ++d) {
        const DateTime date = Day(2026, 3, 2).AddDays(d);  // Monday to Sunday
        std::string error;
        std::optional<daily::DailyBoard> b = daily::MakeDailyBoard(date, error);
        ASSERT_TRUE(b) << error;
        solved[date.DayOfWeek()] = levelgen::Solve(*b->level);
        files[date.DayOfWeek()] = b->level->file;
        boards[date.DayOfWeek()] = std::move(b);
    }
    auto trucks = [](const level::LevelFile& f) {
        return std::count_if(f.cars.begin(), f.cars.end(), [](const level::CarSpec& c) {
            return c.kind == level::CarKind::Truck;
        });
    };
    EXPECT_GT(solved[2].blockingDepth, solved[1].blockingDepth);
    EXPECT_EQ(files[4].hazards.hurdles.size(), 1u);
    EXPECT_TRUE(std::any_of(files[4].cars.begin(), files[4].cars.end(),
                            [](const auto& c) { return c.kind == level::CarKind::Bulldozer; }));
    EXPECT_GT(trucks(files[5]), trucks(files[6]));
    EXPECT_GE(trucks(files[5]), 4);
    // Saturday's rows: a double road is two neighbouring rows that are road all across.
    int fullRows = 0, pairs = 0;
    for (size_t y = 0; y < files[6].roads.size(); ++y) {
        const bool full = files[6].roads[y].find('.') == std::string::npos;
        pairs += full && fullRows > 0 ? 1 : 0;
        fullRows = full ? fullRows + 1 : 0;
    }
    EXPECT_GE(pairs, 1);
    EXPECT_GE(
        levelgen::MeasureDifficulty(*boards[0]->level, solved[0]).At(levelgen::kCurveRate).pass,
        0.5);
}
