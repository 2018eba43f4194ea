// The table check (table_check.h): the table's consistency rules, beyond the loader's.
#include "tools/levels/table_check.h"

#include <algorithm>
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

CheckedLevel CheckLevelFile(const std::string& path, int index) {
    CheckedLevel c;
    c.path = path;
    c.index = index;
    LevelLoadResult r = LoadLevelFile(path);
    c.problems = r.problems;
    if (!r.level) return c;
    c.level = std::move(*r.level);
    c.solution = Solve(*c.level);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    for (auto& p : CheckPlannedLevel(*c.level, index, c.solution, text.str()))
        c.problems.push_back(p);
    return c;
}

std::vector<LevelProblem> CheckedTable::AllProblems() const {
    std::vector<LevelProblem> all = problems;
    for (const CheckedLevel& l : levels)
        all.insert(all.end(), l.problems.begin(), l.problems.end());
    return all;
}

int IndexFromFileName(const std::string& path) {
    std::string name = fs::path(path).filename().string();
    size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits]))) ++digits;
    if (digits == 0 || digits > 4 ||
        (digits < name.size() && name[digits] != '_' && name[digits] != '.'))
        return -1;
    return std::stoi(name.substr(0, digits));
}

CheckedTable CheckTable(const std::string& dir, bool requireFullTable) {
    CheckedTable t;
    std::error_code ec;
    std::vector<std::string> files;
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
        if (requireFullTable && named != int(i))
            t.problems.push_back(
                {files[i], "",
                 named < 0 ? "file name must start with its table index (" + std::to_string(i) +
                                 "_name.json)"
                           : "file name gives index " + std::to_string(named) +
                                 " but the file is entry " + std::to_string(i) +
                                 " of the table (a gap or a duplicate index before it)"});
        t.levels.push_back(CheckLevelFile(files[i], int(i)));
        // The game's table rates every pass with stars against the stored minimum.
        const CheckedLevel& checked = t.levels.back();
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

}  // namespace offramp::tools
