#include "game/level/level_table.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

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
        planned.routes.push_back(std::move(route));
    }
    if (!result.problems.empty()) return result;
    planned.blockers = ComputeBlockers(planned.file, planned.routes);
    result.level = std::move(planned);
    return result;
}

LevelLoadResult LoadLevelFile(const std::string& path) {
    LevelLoadResult result;
    std::error_code ec;
    auto size = fs::file_size(path, ec);
    if (ec) {
        result.problems.push_back({path, "", "cannot be read: " + ec.message()});
        return result;
    }
    if (size > kMaxFileBytes) {
        result.problems.push_back({path, "",
                                   "file is " + std::to_string(size) +
                                       " bytes; a level may be at most " +
                                       std::to_string(kMaxFileBytes)});
        return result;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.problems.push_back({path, "", "cannot be opened"});
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return PlanLevel(text.str(), path);
}

LevelTable LoadLevelTable(const std::string& dir) {
    LevelTable table;
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file(ec))
            files.push_back(it->path().string());
    }
    if (ec) {
        table.problems.push_back({dir, "", "level folder cannot be read: " + ec.message()});
        return table;
    }
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        LevelLoadResult r = LoadLevelFile(f);
        for (auto& p : r.problems) table.problems.push_back(std::move(p));
        if (r.level) table.levels.push_back(std::move(*r.level));
    }
    if (table.levels.empty())
        table.problems.push_back({dir, "", "holds no playable level (*.json)"});
    return table;
}

namespace {
struct Kept {
    std::string dir;
    std::shared_ptr<const LevelTable> table;
};
Kept& KeptTable() {
    static Kept kept;
    return kept;
}
}  // namespace

std::shared_ptr<const LevelTable> SharedGameLevelTable() {
    Kept& kept = KeptTable();
    const std::string& dir = ContentPaths::LevelsDir();
    if (!kept.table || kept.dir != dir) {
        kept.table = std::make_shared<const LevelTable>(LoadLevelTable(dir));
        kept.dir = dir;
        for (const LevelProblem& p : kept.table->problems) Log::Error("Level refused: " + p.Text());
    }
    return kept.table;
}

const LevelTable& GameLevelTable() {
    return *SharedGameLevelTable();
}

void ReloadGameLevelTable() {
    KeptTable().table.reset();
}

}  // namespace offramp::game::level
