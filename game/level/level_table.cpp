// The level table (level_table.h): the folder's level files in order, read, checked and planned;
// a refused file keeps its index with no layout.
#include "game/level/level_table.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/core/clock.h"
#include "platform/core/json_text.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace offramp::game::level {

namespace fs = std::filesystem;

LevelLoadResult PlanLevel(const std::string& text, const std::string& source) {
    LevelLoadResult result;
    LevelReadResult read = ParseLevel(text, source);
    result.problems = std::move(read.problems);
    if (!read.level) return result;
    PlannedLevel planned;
    planned.file = std::move(*read.level);
    for (size_t i = 0; i < planned.file.cars.size(); ++i) {
        PlannedRoute route;
        std::string reason;
        if (!PlanRoute(planned.file, planned.file.cars[i], route, reason))
            result.problems.push_back({source, "/cars/" + std::to_string(i) + "/route",
                                       "car '" + planned.file.cars[i].id + "': " + reason});
        // Pushed even when planning failed, so routes[i] stays the route of cars[i] and the loop
        // can report every failing car in one pass.
        planned.routes.push_back(std::move(route));
    }
    // Parse problems count here too: a level that came with any problem is withheld.
    if (!result.problems.empty()) return result;
    result.level = std::move(planned);
    return result;
}

// The reference points into this object and ends with it. Changes to file or routes after the
// first call do not reach the kept result.
const std::vector<std::vector<int>>& PlannedLevel::Blockers() const {
    // Game code and the tools run on one thread; the table is shared, never raced.
    if (!blockers_) blockers_ = ComputeBlockers(file, routes);
    return *blockers_;
}

LevelLoadResult LoadLevelFile(const std::string& path) {
    LevelLoadResult result;
    std::string text, error;
    // A regular file within the size limit only: a FIFO named *.json would hang the start.
    if (!ReadLimitedFile(path, kMaxFileBytes, text, error)) {
        result.problems.push_back({path, "", error});
        return result;
    }
    return PlanLevel(text, path);
}

bool ListLevelFiles(const std::string& dir, std::vector<std::string>& files, std::string& error) {
    files.clear();
    std::error_code ec;
    // The error_code overloads report failure through ec instead of throwing. The extension match
    // is exact, so "a.JSON" is skipped.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") files.push_back(it->path().string());
    if (ec) {
        error = "level folder cannot be read: " + ec.message();
        return false;
    }
    // Directory order is unspecified, so the sort fixes the indices. It compares characters, not
    // numbers: "10_a.json" comes before "2_a.json", hence the leading zeros in file names.
    std::sort(files.begin(), files.end());
    return true;
}

size_t LevelTable::PlayableCount() const {
    size_t n = 0;
    for (const PlannedLevel& l : levels) n += l.playable;
    return n;
}

namespace {

// One entry of a table: the file's level, or a refused entry kept in its place, so the boards
// after it keep their indices.
void AddEntry(LevelTable& table, const std::string& file) {
    LevelLoadResult r = LoadLevelFile(file);
    for (auto& p : r.problems) table.problems.push_back(std::move(p));
    if (r.level) {
        table.levels.push_back(std::move(*r.level));
        return;
    }
    PlannedLevel refused;
    refused.file.source = file;
    refused.playable = false;
    table.levels.push_back(std::move(refused));
}

void EndTable(LevelTable& table, const std::string& dir) {
    if (table.PlayableCount() == 0)
        table.problems.push_back({dir, "", "holds no playable level (*.json)"});
}

}  // namespace

LevelTable LoadLevelTable(const std::string& dir) {
    LevelTable table;
    std::vector<std::string> files;
    std::string error;
    if (!ListLevelFiles(dir, files, error)) {
        table.problems.push_back({dir, "", error});
        return table;
    }
    for (const std::string& f : files) AddEntry(table, f);
    EndTable(table, dir);
    return table;
}

namespace {
// The game's table, kept once read; and the one being read a few files at a time.
// A table being read a slice at a time. Outside Kept: a nested class with member initialisers
// is not yet default-constructible inside its enclosing class (clang refuses the emplace).
struct TableReading {
    std::string dir;
    std::vector<std::string> files;
    size_t next = 0;
    LevelTable table;
};
struct Kept {
    std::string dir;
    std::shared_ptr<const LevelTable> table;
    std::optional<TableReading> reading;
};
Kept& KeptTable() {
    static Kept kept;
    return kept;
}

void Keep(Kept& kept, LevelTable table, const std::string& dir) {
    kept.table = std::make_shared<const LevelTable>(std::move(table));
    kept.dir = dir;
    kept.reading.reset();
    for (const LevelProblem& p : kept.table->problems) Log::Error("Level refused: " + p.Text());
}
}  // namespace

std::shared_ptr<const LevelTable> SharedGameLevelTable() {
    Kept& kept = KeptTable();
    const std::string& dir = ContentPaths::LevelsDir();
    if (!kept.table || kept.dir != dir) {
        if (kept.reading && kept.reading->dir == dir)
            ReadGameLevelTableFor(0);
        else
            Keep(kept, LoadLevelTable(dir), dir);
    }
    return kept.table;
}

bool ReadGameLevelTableFor(double seconds) {
    Kept& kept = KeptTable();
    const std::string& dir = ContentPaths::LevelsDir();
    if (kept.table && kept.dir == dir) return true;
    if (!kept.reading || kept.reading->dir != dir) {
        kept.reading.emplace();
        kept.reading->dir = dir;
        std::string error;
        if (!ListLevelFiles(dir, kept.reading->files, error)) {
            LevelTable failed;
            failed.problems.push_back({dir, "", error});
            Keep(kept, std::move(failed), dir);
            return true;
        }
    }
    TableReading& r = *kept.reading;
    const double start = SteadyMs();
    do {
        if (r.next == r.files.size()) {
            EndTable(r.table, dir);
            Keep(kept, std::move(r.table), dir);
            return true;
        }
        AddEntry(r.table, r.files[r.next++]);
    } while (seconds <= 0 || SteadyMs() - start < seconds * 1000);
    return false;
}

const LevelTable& GameLevelTable() {
    // The temporary pointer ends here, but the kept one still owns the table. The reference holds
    // until a reload or a change of folder; hold the shared form to outlast that.
    return *SharedGameLevelTable();
}

size_t GameLevelCount() {
    const Kept& kept = KeptTable();
    const std::string& dir = ContentPaths::LevelsDir();
    if (kept.table && kept.dir == dir) return kept.table->levels.size();
    // Every entry is a table entry, read or refused (LoadLevelTable): its name is enough.
    std::vector<std::string> files;
    std::string error;
    return ListLevelFiles(dir, files, error) ? files.size() : 0;
}

void ReloadGameLevelTable() {
    KeptTable().table.reset();
    KeptTable().reading.reset();
}

}  // namespace offramp::game::level
