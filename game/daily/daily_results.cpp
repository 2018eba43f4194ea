// The daily results (daily_results.h), kept in one stored text: the best per date, the streak and
// the stars, read back field by field with range checks.
#include "game/daily/daily_results.h"

#include <algorithm>
#include <vector>

#include "game/daily/daily_board.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/text.h"
#include "platform/prefs/prefs.h"

namespace offramp::game::daily {

namespace {

struct Entry {
    std::string date;
    int moves = 0;
    int stars = 0;
};

// The stored entries, newest first; an entry that does not read is dropped with a warning
// (the others still count).
std::vector<Entry> ReadEntries(const std::string& text) {
    std::vector<Entry> out;
    for (std::string_view item : SplitText(text, ';')) {
        if (item.empty()) continue;
        const std::vector<std::string_view> fields = SplitText(item, ' ');
        DateTime parsed;
        int64_t moves = 0, stars = 0;
        if (fields.size() != 3 || !ParseDateKey(std::string(fields[0]), parsed) ||
            !ParseDecimal(fields[1], 1, INT32_MAX, moves) ||
            !ParseDecimal(fields[2], 1, 3, stars)) {
            Log::Warning("Daily: stored result '" + std::string(item) + "' in " + kBestKey +
                         " does not read as \"DATE MOVES STARS\"; it is dropped");
            continue;
        }
        out.push_back({std::string(fields[0]), int(moves), int(stars)});
    }
    return out;
}

std::string WriteEntries(const std::vector<Entry>& entries) {
    std::string s;
    for (const Entry& e : entries) {
        if (!s.empty()) s += ';';
        s += e.date + " " + std::to_string(e.moves) + " " + std::to_string(e.stars);
    }
    return s;
}

}  // namespace

DailyResult BestResult(DateTime date) {
    const std::string key = DateKey(date);
    for (const Entry& e : ReadEntries(PrefStore::Current().GetString(kBestKey)))
        if (e.date == key) return {e.moves, e.stars};
    return {};
}

int RecordPass(DateTime date, int movesUsed, int stars) {
    PrefStore& prefs = PrefStore::Current();
    PrefStore::Batch pass(prefs);
    const std::string key = DateKey(date);
    movesUsed = std::max(movesUsed, 1);
    stars = std::clamp(stars, 1, 3);

    std::vector<Entry> entries = ReadEntries(prefs.GetString(kBestKey));
    auto it =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.date == key; });
    if (it != entries.end()) {
        it->moves = std::min(it->moves, movesUsed);
        it->stars = std::max(it->stars, stars);
    } else {
        entries.push_back({key, movesUsed, stars});
    }
    // DateKey sorts as text in date order.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.date > b.date; });
    if (int(entries.size()) > kKeptResults) entries.resize(size_t(kKeptResults));
    prefs.SetString(kBestKey, WriteEntries(entries));

    const int solved = PuzzleNumber(date);
    const int last = LastSolvedNumber(solved, /*warn=*/true);
    int streak = std::max(prefs.GetInt(kStreakKey), 0);
    // By puzzle number, not by clock: the same puzzle again keeps the run (a later one, stored
    // while the clock ran ahead, counts as this one and is put right), the next one grows it,
    // and a gap starts again.
    if (last == solved) {
        streak = std::max(streak, 1);
    } else if (last == solved - 1) {
        streak = streak < 1 ? 1 : SaturatingAdd(streak, 1);
    } else {
        streak = 1;
    }
    prefs.SetInt(kStreakKey, streak);
    prefs.SetString(kLastSolvedKey, key);
    return streak;
}

int LastSolvedNumber(int today, bool warn) {
    PrefStore& prefs = PrefStore::Current();
    const std::string text = prefs.GetString(kLastSolvedKey);
    DateTime last;
    if (!ParseDateKey(text, last)) return 0;
    const int number = PuzzleNumber(last);
    if (number <= today) return number;
    // Solved "after today": the clock ran ahead when it was stored. Waiting for that day would
    // freeze the streak for as long, so the last solved counts as today's.
    if (warn)
        Log::Warning("Daily: the last solved puzzle (" + std::string(kLastSolvedKey) + " " + text +
                     ", #" + std::to_string(number) + ") is after today's #" +
                     std::to_string(today) +
                     "; the clock was set ahead when it was solved. Counting it as today's.");
    return today;
}

int CurrentStreak(DateTime today) {
    const int number = PuzzleNumber(today);
    const int last = LastSolvedNumber(number, /*warn=*/false);
    if (last == 0) return 0;
    // Today's or yesterday's run goes on.
    return number - last > 1 ? 0 : std::max(PrefStore::Current().GetInt(kStreakKey), 0);
}

std::string ShareText(int number, int stars, int movesUsed, int minimumMoves, int streak) {
    std::string s = "Offramp Daily #" + std::to_string(number) + " ";
    for (int i = 0; i < 3; ++i) s += i < stars ? "\u2605" : "\u2606";
    s += " " + std::to_string(movesUsed) + "/" + std::to_string(minimumMoves) + " moves, streak " +
         std::to_string(streak);
    return s;
}

}  // namespace offramp::game::daily
