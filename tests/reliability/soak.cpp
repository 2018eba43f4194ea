// Soak: one process plays thousands of levels in a row, the table in a loop through both stages
// (the fixed order, then the replay stage's random draws), as a long-lived app session would.
// Memory is sampled every so many levels and must stay flat once warm; live engine objects
// must come back to the same count at every sample after the warm-up (the templates of each
// vehicle body are made the first time a board with that vehicle is built, so the first
// samples may still be short of them).
//
//   soak [--levels N] [--sample-every K] [--data-dir DIR] [--memory-gate PERCENT]
//
// The sanitizer build's allocator keeps freed memory in quarantine, so its resident size says
// little; there the run judges live objects and leaves leaks to the sanitizer (--memory-gate 0).
//
// Prints each sample (levels played, resident memory, live objects) and exits 1 when memory
// grew by more than 5 % after the warm-up or objects were left behind.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "app/host/app_host.h"
#include "game/economy/lives_system.h"
#include "game/level/level_table.h"
#include "game/levelgen/solver.h"
#include "platform/backends/headless/headless_backend.h"
#include "tools/levels/playthrough.h"

using namespace offramp;
namespace fs = std::filesystem;

namespace {
long ResidentKiB() {
    std::ifstream in("/proc/self/statm");
    long size = 0, resident = 0;
    in >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
}  // namespace

int main(int argc, char** argv) {
    int levels = 500, every = 100;
    double gate = 5;  // percent of growth allowed after the warm-up; 0 reports without judging
    std::string data = (fs::temp_directory_path() / "offramp-soak").string();
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--levels")
            levels = std::atoi(v.c_str());
        else if (a == "--sample-every")
            every = std::atoi(v.c_str());
        else if (a == "--data-dir")
            data = v;
        else if (a == "--memory-gate")
            gate = std::atof(v.c_str());
        else {
            std::cerr << "soak: unknown option " << a << "\n";
            return 2;
        }
    }
    if (levels <= 0 || every <= 0) {
        std::cerr << "usage: soak [--levels N] [--sample-every K] [--data-dir DIR]\n";
        return 2;
    }
    fs::remove_all(data);
    InstallHeadlessBackend();
    AppOptions o;
    o.dataDir = data;
    o.manualClockStart = ManualWallClock::DefaultStart();
    o.logToConsole = false;
    AppHost host(std::move(o));
    if (!host.ok()) {
        std::cerr << "soak: " << host.error() << "\n";
        return 2;
    }
    const game::level::LevelTable& table = game::level::GameLevelTable();
    if (table.levels.empty()) {
        std::cerr << "soak: the level table is empty\n";
        return 2;
    }
    if (table.PlayableCount() != table.levels.size()) {
        std::cerr << "soak: the level table has refused entries (offramp-levels validate says "
                     "why); the soak plays a whole table\n";
        return 2;
    }
    std::map<int, tools::Solution> solutions;
    int passed = 0, failed = 0, replayStageLevels = 0, sameIndexInARow = 0, lastIndex = -1;
    struct Sample {
        int played;
        long kib;
        size_t objects;
        size_t templates;  // objects of the template library: built once per kind, at first use
    };
    std::vector<Sample> samples;
    size_t objectsAfterWarmUp = 0;
    tools::PlayOptions options;
    options.keepProgress = true;
    for (int played = 1; played <= levels; ++played) {
        int index = host.prefs().GetInt("_ActiveLevel", 0) % int(table.levels.size());
        // A level a hazard keeps failing is skipped after three tries, as a player would ask
        // for help; the soak is about the session, not one board.
        sameIndexInARow = index == lastIndex ? sameIndexInARow + 1 : 0;
        lastIndex = index;
        if (sameIndexInARow >= 3) {
            index = (index + 1) % int(table.levels.size());
            host.prefs().SetInt("_ActiveLevel", index);
            sameIndexInARow = 0;
        }
        // Lives are not what is soaked: keep them full so every start plays.
        host.prefs().SetInt("currentLives", 5);
        if (auto* lives = game::LivesSystem::instance.get()) lives->currentLives = 5;
        const game::level::PlannedLevel& level = table.levels[size_t(index)];
        auto it = solutions.find(index);
        if (it == solutions.end()) it = solutions.emplace(index, tools::Solve(level)).first;
        if (host.prefs().GetInt("Anti_Destroyer", 0) == 1) ++replayStageLevels;
        tools::PlayResult r = tools::PlayLevelOn(host, index, level,
                                                 tools::StepsFromOrder(it->second.order), options);
        (r.passed ? passed : failed) += 1;
        if (played % every == 0 || played == levels) {
            // Sampled on the menu, the same scene every time, so object counts compare.
            host.engine().LoadSceneNow(1);
            host.Frame(kHeadlessFrameDelta);
            samples.push_back({played, ResidentKiB(), Object::LiveCount(),
                               host.engine().templates().AllObjects().size()});
            std::printf("soak: %6d levels  %8ld KiB resident  %6zu live objects\n", played,
                        samples.back().kib, samples.back().objects);
            std::fflush(stdout);
        }
    }
    std::printf("soak: %d levels played (%d passed, %d failed, %d in the replay stage)\n", levels,
                passed, failed, replayStageLevels);
    bool ok = true;
    // Warm-up: the first fifth of the run (caches, allocator pools, the sanitizer's quarantine).
    size_t warm = samples.size() / 5;
    if (samples.size() >= 2) {
        long base = samples[warm].kib;
        long peak = 0;
        for (size_t i = warm; i < samples.size(); ++i) peak = std::max(peak, samples[i].kib);
        double growth = base > 0 ? double(peak - base) / double(base) : 0;
        std::printf(
            "soak: memory first %ld KiB, after warm-up %ld KiB, last %ld KiB, growth %.1f %%\n",
            samples.front().kib, base, samples.back().kib, growth * 100);
        if (gate > 0 && growth * 100 > gate) {
            std::printf("soak: FAILED: memory grew more than %.1f %% after the warm-up\n", gate);
            ok = false;
        }
    }
    // The template library fills as the session first meets each kind of object (the boards
    // late in the table bring kinds the early ones do not), a bounded cache: the count is
    // taken again after it grew, and must hold between such growths.
    if (warm < samples.size()) objectsAfterWarmUp = samples[warm].objects;
    for (size_t i = warm; i < samples.size(); ++i) {
        if (i > warm && samples[i].templates > samples[i - 1].templates)
            objectsAfterWarmUp = samples[i].objects;
        if (samples[i].objects != objectsAfterWarmUp) {
            std::printf(
                "soak: FAILED: %zu live objects on the menu after %d levels, %zu after "
                "the warm-up\n",
                samples[i].objects, samples[i].played, objectsAfterWarmUp);
            ok = false;
            break;
        }
    }
    if (passed == 0) {
        std::printf("soak: FAILED: no level passed\n");
        ok = false;
    }
    return ok ? 0 : 1;
}
