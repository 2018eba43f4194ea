// The table check (table_check.h): the table's consistency rules, beyond the loader's.
#include "tools/levels/table_check.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace offramp::tools {

namespace fs = std::filesystem;
using namespace game::level;
using nlohmann::json;

namespace {

// The game passes its level table in order up to index 49 and then draws from 10 to 45.
constexpr int kMinimumTableSize = 50;

}  // namespace

// Runs in stages, and a file the loader refuses stops after the first: it comes back with the
// loader's problems, no level and a default solution. Callers must therefore test `level` before
// they read `solution`. `index` is taken as given and not compared with the file name here.
CheckedLevel CheckLevelFile(const std::string& path, int index) {
    CheckedLevel c;
    c.path = path;
    c.index = index;
    LevelLoadResult r = LoadLevelFile(path);
    c.problems = r.problems;
    if (!r.level) return c;
    c.level = std::move(*r.level);
    c.solution = Solve(*c.level);
    // The board rules take the raw text as well as the parsed level, so the file is read a second
    // time, in binary to keep its bytes as stored.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    for (auto& p : CheckPlannedLevel(*c.level, index, c.solution, text.str()))
        c.problems.push_back(p);
    return c;
}

// Folder problems come first, then each file's in table order. The result is a copy, so the table
// stays unchanged.
std::vector<LevelProblem> CheckedTable::AllProblems() const {
    std::vector<LevelProblem> all = problems;
    for (const CheckedLevel& l : levels)
        all.insert(all.end(), l.problems.begin(), l.problems.end());
    return all;
}

int IndexFromFileName(const std::string& path) {
    // Only the last path component counts, so digits in a folder's name cannot pass for an index.
    std::string name = fs::path(path).filename().string();
    size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
    // At most four digits keeps std::stoi within int range. The number must end the name or be
    // followed by '_' or '.': "00.json" gives 0, while "12b.json" and "jam.json" give -1.
    if (digits == 0 || digits > 4 ||
        (digits < name.size() && name[digits] != '_' && name[digits] != '.'))
        return -1;
    return std::stoi(name.substr(0, digits));
}

CheckedTable CheckTable(const std::string& dir, bool requireFullTable) {
    CheckedTable t;
    std::error_code ec;
    std::vector<std::string> files;
    // The error_code overload makes a missing or unreadable path a reported problem instead of an
    // exception.
    if (!fs::is_directory(dir, ec)) {
        t.problems.push_back({dir, "", "is not a folder of level files"});
        return t;
    }
    // The game's own listing: a folder or FIFO named *.json is an entry, refused when read.
    std::string error;
    if (!ListLevelFiles(dir, files, error)) {
        t.problems.push_back({dir, "", error});
        return t;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        int named = IndexFromFileName(files[i]);
        // The position in the listing is the true index, and the name must agree with it. With 00,
        // 01 and 03 present, 03 is entry 2 and is reported, and so is each later file that stays
        // shifted by the gap.
        if (requireFullTable && named != int(i))
            t.problems.push_back(
                {files[i], "",
                 named < 0 ? "file name must start with its table index (" + std::to_string(i) +
                                 "_name.json)"
                           : "file name gives index " + std::to_string(named) +
                                 " but the file is entry " + std::to_string(i) +
                                 " of the table (a gap or a duplicate index before it)"});
        // Checked under its position even when the name disagrees, so `levels[i]` is always entry
        // i.
        t.levels.push_back(CheckLevelFile(files[i], int(i)));
        // The game's table rates every pass with stars against the stored minimum.
        const CheckedLevel& checked = t.levels.back();
        // A negative value counts as missing. A refused file is skipped, as it has no level to
        // look at.
        if (requireFullTable && checked.level && checked.level->file.minimumMoves < 0)
            t.problems.push_back({files[i], "/minimumMoves",
                                  "is missing; the level-complete card rates the moves against "
                                  "it (scripts/stamp-minimum-moves sets it)"});
    }
    if (files.empty()) t.problems.push_back({dir, "", "holds no level file (*.json)"});
    if (requireFullTable && int(files.size()) < kMinimumTableSize)
        t.problems.push_back(
            {dir, "",
             "holds " + std::to_string(files.size()) + " levels; the table needs at least " +
                 std::to_string(kMinimumTableSize) + " (the game plays indices 0 to 49 in order)"});
    return t;
}

// The result has one entry per level, playable or not, so that index i means the same level here
// and in `table.levels`. Unplayable levels keep a default entry.
std::vector<Difficulty> MeasureTable(const CheckedTable& table) {
    std::vector<Difficulty> out(table.levels.size());
    for (size_t i = 0; i < table.levels.size(); ++i) {
        const CheckedLevel& l = table.levels[i];
        if (l.level && l.solution.solvable) out[i] = MeasureDifficulty(*l.level, l.solution);
    }
    return out;
}

// Works in three passes: neighbours in table order, bosses against their bands, then each band as
// a group. Unplayable levels are left out of every comparison.
std::vector<LevelProblem> TableCurveProblems(const CheckedTable& table,
                                             const std::vector<Difficulty>& figures) {
    std::vector<LevelProblem> out;
    const size_t n = std::min(table.levels.size(), figures.size());
    auto pass = [&](size_t i) { return figures[i].At(kCurveRate).pass; };
    // Rounds for the messages only (0.876 reads "88"); the comparisons use the exact shares, so
    // two figures that print alike may still differ.
    auto points = [](double share) { return std::to_string(int(std::lround(share * 100))); };
    auto playable = [&](size_t i) {
        return table.levels[i].level && table.levels[i].solution.solvable;
    };
    auto source = [&](size_t i) { return table.levels[i].path; };
    double runLives = 0;
    int previousOrdinary = -1;
    for (size_t i = 0; i < n; ++i) {
        if (!playable(i)) continue;
        for (LevelProblem& p : CurveProblems(*table.levels[i].level, int(i), figures[i]))
            out.push_back(std::move(p));
        // Added before the boss test below, so bosses count towards the cost of the run.
        runLives += figures[i].At(kCurveRate).lives;
        // A boss is neither held to the cliff rule nor used as the baseline for the level after
        // it: with a boss at 9, level 10 is compared with level 8.
        if (IsBossIndex(int(i))) continue;
        // After a level passing 0.80, one at 0.69 is accepted and one at 0.67 is reported.
        if (previousOrdinary >= 0 && pass(i) < pass(size_t(previousOrdinary)) - 0.12)
            out.push_back({source(i), "/cars",
                           "passes " + points(pass(i)) +
                               " % at a 10 % misjudge rate, more than "
                               "12 points below level " +
                               std::to_string(previousOrdinary) + " (" +
                               points(pass(size_t(previousOrdinary))) +
                               " %): a cliff in the curve"});
        previousOrdinary = int(i);
    }
    // Boss 19 is compared with levels 10 to 18. A tie counts against the boss, and each level it
    // fails to beat gives its own problem.
    for (size_t boss = 9; boss < n; boss += 10) {
        if (!playable(boss)) continue;
        for (size_t i = boss - 9; i < boss; ++i)
            if (playable(i) && pass(i) <= pass(boss))
                out.push_back({source(boss), "/cars",
                               "boss passes " + points(pass(boss)) + " %, no harder than level " +
                                   std::to_string(i) + " of its band (" + points(pass(i)) +
                                   " %); a boss is the hardest of its band"});
    }
    // Indexed by band - 1: levels 10-18 need a median of 3, levels 40-48 need 6. Levels 0-8 have
    // no such rule.
    static const int kMedianDepth[] = {3, 4, 5, 6};
    for (int band = 1; band <= 4; ++band) {
        std::vector<int> depths;
        std::vector<std::pair<double, size_t>> byPass;
        bool emergency = false;
        // Stops before band * 10 + 9, so the boss affects neither the median nor the quarter, and
        // an emergency level there does not satisfy the band's need for one.
        for (size_t i = size_t(band * 10); i < size_t(band * 10 + 9) && i < n; ++i) {
            if (!playable(i)) continue;
            depths.push_back(table.levels[i].solution.blockingDepth);
            byPass.push_back({pass(i), i});
            emergency = emergency || table.levels[i].solution.emergency >= 0;
        }
        // Skips a band the table does not reach. Past this point at least one level of the band
        // exists, so `levels[band * 10]` below is in range.
        if (depths.empty()) continue;
        const std::string name = std::to_string(band * 10) + "-" + std::to_string(band * 10 + 8);
        std::sort(depths.begin(), depths.end());
        // With an even count this is the upper of the two middle values: depths 3, 3, 4, 4 give 4.
        const int median = depths[depths.size() / 2];
        if (median < kMedianDepth[band - 1])
            out.push_back({table.levels[size_t(band * 10)].path, "/cars",
                           "the median blocking depth of levels " + name + " is " +
                               std::to_string(median) + "; it must be at least " +
                               std::to_string(kMedianDepth[band - 1])});
        if (!emergency)
            out.push_back({table.levels[size_t(band * 10)].path, "/cars",
                           "levels " + name +
                               " hold no emergency level; every band of ten "
                               "from 10 needs one"});
        // Reverse iterators sort the highest pass rate first, which puts the easiest levels at the
        // front.
        std::sort(byPass.rbegin(), byPass.rend());
        // The division rounds down: nine playable levels give a quarter of two, and fewer than
        // four give none.
        for (size_t k = 0; k < byPass.size() / 4; ++k)
            if (table.levels[byPass[k].second].solution.emergency >= 0)
                out.push_back({source(byPass[k].second), "/movesForSpecialVehicle",
                               "an emergency level among the easiest quarter of levels " + name +
                                   " (" + points(byPass[k].first) + " %): its way must ask more"});
    }
    // The limit is for a run through a full table, so a shorter one is not judged. The size test
    // also guarantees that `levels[0]` exists.
    if (n >= 50 && runLives > 20)
        out.push_back({fs::path(table.levels[0].path).parent_path().string(), "",
                       "a run through the table costs " + std::to_string(runLives).substr(0, 5) +
                           " expected lives at a 10 % misjudge rate; at most 20"});
    return out;
}

}  // namespace offramp::tools
