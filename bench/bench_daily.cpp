// The daily puzzle's board maker: how long each weekday's board takes to make, and the pieces a
// phone's frames make it in (DailyBoardMaker::Step). The page gives the maker a slice of each
// frame (Time::workSliceSeconds); a piece runs to its end whatever the slice, so the longest
// piece is what a frame can overrun by.
//
//   build/release/bench/bench_daily
//
// Target: the longest piece under 1 ms here, so that on a phone's browser, several times slower,
// a frame still keeps within its 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "game/daily/daily_board.h"

namespace {

using namespace offramp;
using namespace offramp::game;
using Clock = std::chrono::steady_clock;

// Monday 2026-03-02 to Sunday 2026-03-08, and Sunday 2026-01-04, whose board is its fourth seed's.
DateTime DateOf(int64_t which) {
    return which == 7 ? *DateTime::FromParts(2026, 1, 4, 0, 0, 0)
                      : DateTime::FromParts(2026, 3, 2, 0, 0, 0)->AddDays(double(which));
}

void BM_DailyBoard(benchmark::State& state) {
    const DateTime date = DateOf(state.range(0));
    int seeds = 0;
    for (auto _ : state) {
        std::string error;
        std::optional<daily::DailyBoard> b = daily::MakeDailyBoard(date, error);
        if (!b) {
            state.SkipWithError(error.c_str());
            return;
        }
        seeds = b->attempt + 1;
    }
    state.SetLabel(daily::DateKey(date) + " " + daily::DailyKind(date));
    state.counters["seeds"] = seeds;
}
BENCHMARK(BM_DailyBoard)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

// Every piece of the board's making timed: how many, the longest and the median.
void BM_DailyPieces(benchmark::State& state) {
    const DateTime date = DateOf(state.range(0));
    std::vector<double> pieces;
    for (auto _ : state) {
        pieces.clear();
        daily::DailyBoardMaker maker(date);
        for (bool done = false; !done;) {
            const Clock::time_point t0 = Clock::now();
            done = maker.Step();
            pieces.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        }
    }
    std::sort(pieces.begin(), pieces.end());
    state.SetLabel(daily::DateKey(date) + " " + daily::DailyKind(date));
    state.counters["pieces"] = double(pieces.size());
    state.counters["longest_us"] = pieces.back();
    state.counters["median_us"] = pieces[pieces.size() / 2];
}
BENCHMARK(BM_DailyPieces)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
