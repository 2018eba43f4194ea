// Soak: one process plays thousands of levels in a row, the table in a loop through both stages
// (the fixed order, then the replay stage's random draws), as a long-lived app session would.
// Memory is sampled every so many levels and must stay flat once warm; live engine objects
// must come back to the same count at every sample after the warm-up (the templates of each
// vehicle body are made the first time a board with that vehicle is built, so the first
// samples may still be short of them).
//
//   soak [--levels N] [--sample-every K] [--data-dir DIR] [--memory-gate PERCENT]
//        [--leak-per-level BYTES]
//
// Warm means the bounded buffers are full, not just a while later: the in-memory log (about 45
// lines a level, kept between 20,000 and 40,000 lines) first lets lines go after some 900
// levels, and until then its filling is most of what the resident size does. Memory is judged
// after the later of that and the first fifth of the run, on two measures: the resident size
// (what the system sees) and the heap in use (what the program holds, whatever the allocator
// keeps in reserve). The log's trimming saws both up and down, so a peak against the first
// judged sample would count the saw as growth: the run compares the highest sample of the
// second half of the judged samples with the highest of the first half, which a bounded saw
// keeps level and any steady growth raises.
//
// The sanitizer build's allocator keeps freed memory in quarantine, so its resident size says
// little; there the run judges live objects and leaves leaks to the sanitizer (--memory-gate 0).
// --leak-per-level holds that many more bytes after every level, to see the gate catch growth.
//
// Prints each sample (levels played, resident memory, heap in use, live objects, log lines) and
// exits 1 when memory grew by more than the gate (5 %) after the warm-up, a run that asked for
// a gate ended before it was warm, objects were left behind, or a key the game does not know as
// its own was stored.
#include <malloc.h>
#include <unistd.h>
#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of live heap bytes (its allocator_interface.h, which GCC's
// packages do not ship).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/host/app_host.h"
#include "game/boot/own_pref_keys.h"
#include "game/economy/lives_system.h"
#include "game/level/level_table.h"
#include "game/levelgen/solver.h"
#include "platform/backends/headless/headless_backend.h"
#include "tools/levels/playthrough.h"

using namespace offramp;
namespace fs = std::filesystem;

namespace {
// Bytes the program holds on the heap right now: what it allocated and has not freed, whatever
// the allocator keeps in reserve or the sanitizer in quarantine.
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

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
    long leakPerLevel = 0;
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
        else if (a == "--leak-per-level")
            leakPerLevel = std::atol(v.c_str());
        else {
            std::cerr << "soak: unknown option " << a << "\n";
            return 2;
        }
    }
    if (levels <= 0 || every <= 0) {
        std::cerr << "usage: soak [--levels N] [--sample-every K] [--data-dir DIR] "
                     "[--memory-gate PERCENT] [--leak-per-level BYTES]\n";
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
        size_t heapKib;
        size_t objects;
        size_t templates;  // objects of the template library: built once per kind, at first use
        bool logFull;      // the in-memory log has let lines go: it is at its bound
    };
    std::vector<std::unique_ptr<char[]>> leaked;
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
        if (leakPerLevel > 0) {
            leaked.push_back(std::make_unique<char[]>(size_t(leakPerLevel)));
            std::memset(leaked.back().get(), 1, size_t(leakPerLevel));
        }
        if (played % every == 0 || played == levels) {
            // Sampled on the menu, the same scene every time, so object counts compare.
            host.engine().LoadSceneNow(1);
            host.Frame(kHeadlessFrameDelta);
            samples.push_back({played, ResidentKiB(), HeapInUse() / 1024, Object::LiveCount(),
                               host.engine().templates().AllObjects().size(),
                               host.log().dropped > 0});
            std::printf(
                "soak: %6d levels  %8ld KiB resident  %8zu KiB heap  %6zu live objects  %6zu log "
                "lines\n",
                played, samples.back().kib, samples.back().heapKib, samples.back().objects,
                host.log().lines.size());
            std::fflush(stdout);
        }
    }
    std::printf("soak: %d levels played (%d passed, %d failed, %d in the replay stage)\n", levels,
                passed, failed, replayStageLevels);
    bool ok = true;
    // Warm-up: the first fifth of the run (caches, allocator pools, the sanitizer's quarantine),
    // and until the in-memory log is at its bound.
    const size_t fifth = samples.size() / 5;
    size_t warm = fifth;
    while (warm < samples.size() && !samples[warm].logFull) ++warm;
    const size_t judged = samples.size() - warm;
    if (judged >= 4) {
        const size_t half = warm + judged / 2;
        auto growth = [&](auto measure, const char* what) {
            double first = 0, second = 0;
            for (size_t i = warm; i < half; ++i)
                first = std::max(first, double(measure(samples[i])));
            for (size_t i = half; i < samples.size(); ++i)
                second = std::max(second, double(measure(samples[i])));
            const double grew = first > 0 ? (second - first) / first * 100 : 0;
            std::printf(
                "soak: %s: highest %.0f KiB in levels %d-%d, %.0f KiB in levels %d-%d: "
                "growth %.1f %%\n",
                what, first, samples[warm].played, samples[half - 1].played, second,
                samples[half].played, samples.back().played, grew);
            return grew;
        };
        std::printf(
            "soak: warm after %d levels (the log at its bound from there); first sample "
            "%ld KiB resident\n",
            samples[warm].played, samples.front().kib);
        const double resident = growth([](const Sample& x) { return x.kib; }, "resident");
        const double heap = growth([](const Sample& x) { return x.heapKib; }, "heap in use");
        if (gate > 0 && (resident > gate || heap > gate)) {
            std::printf("soak: FAILED: memory grew more than %.1f %% after the warm-up\n", gate);
            ok = false;
        }
    } else if (gate > 0) {
        std::printf(
            "soak: FAILED: %zu samples after the warm-up, too few to judge memory (the log "
            "reaches its bound after about 900 levels; play more, or sample more often)\n",
            judged);
        ok = false;
    }
    // The template library fills as the session first meets each kind of object (the boards
    // late in the table bring kinds the early ones do not), a bounded cache: the count is
    // taken again after it grew, and must hold between such growths.
    // Objects need no full log: they are judged from the first fifth on.
    if (fifth < samples.size()) objectsAfterWarmUp = samples[fifth].objects;
    for (size_t i = fifth; i < samples.size(); ++i) {
        if (i > fifth && samples[i].templates > samples[i - 1].templates)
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
    // The store keeps room for the game's own keys only: one it does not know would compete
    // with other keys for it.
    for (const auto& [key, value] : host.prefs().Entries()) {
        if (game::IsOwnPrefKey(key)) continue;
        std::printf(
            "soak: FAILED: the game stored '%s', which it does not list as its own "
            "(game/boot/own_pref_keys.cpp)\n",
            key.c_str());
        ok = false;
    }
    return ok ? 0 : 1;
}
