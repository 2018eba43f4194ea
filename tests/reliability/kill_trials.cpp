// Crash trials, two kinds.
//
// Random kills: plays levels through offramp-sim, kills it with SIGKILL at seeded random
// moments, and checks after each kill that the preference store opens undamaged and holds
// every value the process had flushed (the runner's flush journal says what that was).
//
//   kill_trials --sim PATH --script PATH [--trials N] [--seed S] [--work DIR]
//               [--min-ms A] [--max-ms B]   (kill moments after the start)
//
// Without a window the harness times whole runs (again every ten trials) and kills between the
// first flush and near the end, so the trials keep landing mid-run however fast the build
// plays (a sanitizer build takes about ten times as long as a release one).
//
// Operations: every script of a folder plays operations that change several stored values (a
// claimed daily reward and its coins, a bought life, a reward payout, a level pass). The script
// lists, in "#! state KEY=VALUE ..." lines, every state those keys may be in on disk: before,
// between and after its operations ("-" for an absent key, "*" for any value). The harness
// plays it once whole, then once per save the whole run made, killed by the runner itself at
// that save (--kill-at-save N: the new store written and synced, not yet renamed in). After
// each kill the store must read undamaged and its keys must be in one listed state; the whole
// run must end in the last one, so a script whose operation never happened cannot pass.
//
// A script may start on a store of its own: "#! store FILE" (a file beside the script, damaged
// on purpose, say) is the store at the start of every run, and after a kill the store may still
// be that file byte for byte, read as a restart reads it: only its readable entries count.
// "#! unreadable-store" starts every run with a folder where the store should be, a store that
// exists and cannot be read: it must still be there after every kill, and the keys are looked
// up in the fallback store played from meanwhile.
//
//   kill_trials --sim PATH --operations DIR [--work DIR] [--jobs J]
//
// Exits 0 when no trial lost a flushed value, broke an operation's invariant or left an
// unreadable store, and (random kills) at least a quarter of the runs were really killed: a
// window the runs outgrow would pass every trial untested.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/random.h"
#include "platform/prefs/prefs_format.h"

namespace fs = std::filesystem;
using namespace offramp;

namespace {

struct JournalLine {
    std::string event;
    unsigned crc = 0;
    size_t length = 0;
};

std::vector<JournalLine> ReadJournal(const fs::path& path) {
    std::vector<JournalLine> lines;
    std::ifstream in(path);
    std::string event;
    std::string crcText;
    size_t length;
    while (in >> event >> crcText >> length) {
        lines.push_back({event, unsigned(std::strtoul(crcText.c_str(), nullptr, 16)), length});
    }
    return lines;
}

std::string ReadFile(const fs::path& p, bool& exists) {
    std::ifstream in(p, std::ios::binary);
    exists = bool(in);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

enum class Outcome { Ok, Lost, Unreadable };

// What the store on disk may be after a kill: the last store written in full, or one whose
// write had begun after it (the rename may have landed before the journal line did).
Outcome Check(const fs::path& data, std::string& detail, int& flushes) {
    std::vector<JournalLine> journal = ReadJournal(data / "flush.journal");
    flushes = 0;
    for (const JournalLine& l : journal) flushes += l.event == "done";
    bool exists = false;
    std::string bytes = ReadFile(data / "prefs.store", exists);
    int lastDone = -1;
    for (int i = 0; i < int(journal.size()); ++i)
        if (journal[size_t(i)].event == "done") lastDone = i;
    if (!exists) {
        if (lastDone < 0) return Outcome::Ok;  // killed before the first flush finished
        detail = "store missing after a completed flush";
        return Outcome::Lost;
    }
    PrefParseResult parsed = ParsePrefs(bytes);
    if (parsed.Damaged()) {
        detail = "store damaged: " + parsed.Summary();
        return Outcome::Unreadable;
    }
    unsigned crc = Crc32(bytes);
    if (lastDone >= 0 && journal[size_t(lastDone)].crc == crc) return Outcome::Ok;
    for (size_t i = size_t(lastDone + 1); i < journal.size(); ++i)
        if (journal[i].event == "pending" && journal[i].crc == crc) return Outcome::Ok;
    char buf[128];
    std::snprintf(buf, sizeof buf, "store crc %08x is neither the last flushed one nor a later one",
                  crc);
    detail = buf;
    return Outcome::Lost;
}

// Starts the runner on `script` with its store and flush journal in `data`, output discarded.
pid_t Launch(const std::string& sim, const std::string& script, const fs::path& data) {
    pid_t pid = fork();
    if (pid == 0) {
        std::string d = data.string(), j = (data / "flush.journal").string();
        int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        execl(sim.c_str(), sim.c_str(), "--data-dir", d.c_str(), "--flush-journal", j.c_str(),
              script.c_str(), (char*)nullptr);
        _exit(127);
    }
    return pid;
}

struct RunTiming {
    int firstFlushMs = -1;  // when the journal first holds a flush
    int wholeMs = -1;       // when the run ended; -1 when it failed
};

// Times one uninterrupted run of the script, watching its flush journal.
RunTiming TimeWholeRun(const std::string& sim, const std::string& script, const fs::path& data) {
    RunTiming t;
    fs::remove_all(data);
    fs::create_directories(data);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return int(std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now() - start)
                       .count());
    };
    pid_t pid = Launch(sim, script, data);
    if (pid < 0) return t;
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (t.firstFlushMs < 0) {
            std::error_code ec;
            if (fs::file_size(data / "flush.journal", ec) > 0 && !ec) t.firstFlushMs = elapsed();
        }
        if (done == pid) break;
        if (done < 0) return t;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) t.wholeMs = elapsed();
    fs::remove_all(data);
    return t;
}

// [SECTION] Operations killed at every save

// One allowed state of an operation's keys: key -> value text, "-" absent, "*" any.
using KeyState = std::map<std::string, std::string>;

struct OperationScript {
    fs::path path;
    std::vector<KeyState> states;
    std::string startStore;  // "#! store": the bytes every run starts on; empty for none
    bool unreadableStore = false;
};

bool ReadStates(const fs::path& path, OperationScript& out, std::string& error) {
    out.path = path;
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line == "#! unreadable-store") {
            out.unreadableStore = true;
            continue;
        }
        if (line.rfind("#! store ", 0) == 0) {
            bool exists = false;
            const fs::path fixture = path.parent_path() / line.substr(9);
            out.startStore = ReadFile(fixture, exists);
            if (!exists || out.startStore.empty()) {
                error = path.string() + ": the start store " + fixture.string() + " is missing";
                return false;
            }
            continue;
        }
        if (line.rfind("#! state", 0) != 0) continue;
        std::istringstream words(line.substr(8));
        KeyState state;
        std::string word;
        while (words >> word) {
            size_t eq = word.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = path.string() + ": '" + word + "' is not KEY=VALUE";
                return false;
            }
            state[word.substr(0, eq)] = word.substr(eq + 1);
        }
        if (!out.states.empty() && state.size() != out.states.front().size()) {
            error = path.string() + ": every state must name the same keys";
            return false;
        }
        out.states.push_back(std::move(state));
    }
    if (out.states.size() < 2) {
        error = path.string() + ": needs at least two '#! state' lines (before and after)";
        return false;
    }
    return true;
}

std::string ValueText(const PrefValue& v) {
    switch (v.kind) {
        case PrefKind::Int:
            return std::to_string(v.i);
        case PrefKind::Float: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", double(v.f));
            return buf;
        }
        case PrefKind::Text:
            return v.s;
    }
    return "";
}

bool Matches(const KeyState& state, const std::map<std::string, PrefValue>& entries) {
    for (const auto& [key, want] : state) {
        auto it = entries.find(key);
        if (want == "-") {
            if (it != entries.end()) return false;
        } else if (it == entries.end() || (want != "*" && ValueText(it->second) != want)) {
            return false;
        }
    }
    return true;
}

std::string Describe(const KeyState& keys, const std::map<std::string, PrefValue>& entries) {
    std::string out;
    for (const auto& [key, unused] : keys) {
        auto it = entries.find(key);
        out += " " + key + "=" + (it == entries.end() ? "-" : ValueText(it->second));
    }
    return out;
}

// Plays `script` with its store in `data`, output discarded; killAt 0 plays it whole.
pid_t LaunchOperation(const std::string& sim, const OperationScript& op, const fs::path& data,
                      int killAt) {
    fs::remove_all(data);
    fs::create_directories(data);
    if (op.unreadableStore) fs::create_directories(data / "prefs.store" / "kept");
    if (!op.startStore.empty()) {
        std::ofstream out(data / "prefs.store", std::ios::binary);
        out << op.startStore;
    }
    const fs::path& script = op.path;
    pid_t pid = fork();
    if (pid == 0) {
        std::string d = data.string(), j = (data / "flush.journal").string();
        std::string k = std::to_string(killAt);
        int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
        if (killAt > 0)
            execl(sim.c_str(), sim.c_str(), "--data-dir", d.c_str(), "--kill-at-save", k.c_str(),
                  script.c_str(), (char*)nullptr);
        else
            execl(sim.c_str(), sim.c_str(), "--data-dir", d.c_str(), "--flush-journal", j.c_str(),
                  script.c_str(), (char*)nullptr);
        _exit(127);
    }
    return pid;
}

struct OperationTally {
    int trials = 0, kills = 0, violations = 0, unreadable = 0, failures = 0;
};

// Checks the store a run left in `data`. `killedAt` is the save the run died at (0: whole).
void CheckOperationStore(const OperationScript& op, const fs::path& data, int killedAt,
                         OperationTally& tally) {
    const std::string name =
        op.path.filename().string() +
        (killedAt > 0 ? " killed at save " + std::to_string(killedAt) : " played whole");
    if (op.unreadableStore && !fs::exists(data / "prefs.store" / "kept")) {
        ++tally.violations;
        std::cout << name << ": the store that could not be read is gone\n";
        return;
    }
    const fs::path store = data / (op.unreadableStore ? "prefs.store.fallback" : "prefs.store");
    bool exists = false;
    std::string bytes = ReadFile(store, exists);
    if (!exists) {
        // Killed at the first save: nothing has reached the disk yet, which is all of nothing.
        if (killedAt == 1 && op.startStore.empty()) return;
        ++tally.violations;
        std::cout << name << ": no store on disk\n";
        return;
    }
    PrefParseResult parsed = ParsePrefs(bytes);
    // Still the damaged store the run started on: a restart reads its readable entries again.
    const bool startStoreUntouched = !op.startStore.empty() && bytes == op.startStore;
    if (parsed.Damaged() && !startStoreUntouched) {
        ++tally.unreadable;
        std::cout << name << ": store damaged: " << parsed.Summary() << "\n";
        return;
    }
    bool ok = false;
    if (killedAt == 0) {
        ok = Matches(op.states.back(), parsed.entries);
    } else {
        for (const KeyState& state : op.states) ok = ok || Matches(state, parsed.entries);
    }
    if (!ok) {
        ++tally.violations;
        std::cout << name << ": the store holds" << Describe(op.states.front(), parsed.entries)
                  << (killedAt == 0 ? ", not the last listed state\n"
                                    : ", which is none of the listed states\n");
    }
}

int RunOperations(const std::string& sim, const std::string& dir, const fs::path& work, int jobs) {
    std::vector<fs::path> scripts;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".ofs") scripts.push_back(it->path());
    std::sort(scripts.begin(), scripts.end());
    if (scripts.empty()) {
        std::cerr << "kill_trials: no operation scripts (*.ofs) in " << dir << "\n";
        return 2;
    }
    OperationTally tally;
    for (const fs::path& path : scripts) {
        OperationScript op;
        std::string error;
        if (!ReadStates(path, op, error)) {
            std::cerr << "kill_trials: " << error << "\n";
            return 2;
        }
        // The whole run says how many saves there are to kill at.
        const fs::path whole = work / (path.stem().string() + "-whole");
        pid_t pid = LaunchOperation(sim, op, whole, 0);
        int status = 0;
        waitpid(pid, &status, 0);
        ++tally.trials;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ++tally.failures;
            std::cout << path.filename().string() << ": the whole run failed (status " << status
                      << "); run it with offramp-sim to see why\n";
            continue;
        }
        CheckOperationStore(op, whole, 0, tally);
        int saves = 0;
        for (const JournalLine& l : ReadJournal(whole / "flush.journal"))
            saves += l.event == "done";
        fs::remove_all(whole);

        // Every save gets its kill; the runs are independent, so they play side by side.
        std::vector<std::pair<pid_t, int>> running;
        auto reap = [&](std::pair<pid_t, int> run) {
            int st = 0;
            waitpid(run.first, &st, 0);
            const fs::path data = work / (path.stem().string() + "-" + std::to_string(run.second));
            ++tally.trials;
            if (WIFSIGNALED(st) && WTERMSIG(st) == SIGKILL) {
                ++tally.kills;
                CheckOperationStore(op, data, run.second, tally);
            } else {
                ++tally.failures;
                std::cout << path.filename().string() << ": the run to be killed at save "
                          << run.second << " was not killed (status " << st
                          << "); the saves of a run must not change from run to run\n";
            }
            fs::remove_all(data);
        };
        for (int k = 1; k <= saves; ++k) {
            if (int(running.size()) >= jobs) {
                reap(running.front());
                running.erase(running.begin());
            }
            const fs::path data = work / (path.stem().string() + "-" + std::to_string(k));
            running.push_back({LaunchOperation(sim, op, data, k), k});
        }
        for (auto& run : running) reap(run);
        std::cout << path.filename().string() << ": " << saves << " saves, each killed\n";
    }
    std::cout << "operation kill trials: " << scripts.size() << " scripts, " << tally.trials
              << " trials, " << tally.kills << " kills, " << tally.violations
              << " invariant violations, " << tally.unreadable << " unreadable stores, "
              << tally.failures << " failed runs\n";
    return tally.violations == 0 && tally.unreadable == 0 && tally.failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::string sim, script, operations,
        work = (fs::temp_directory_path() / "offramp-kill-trials").string();
    int trials = 50, jobs = 4;
    int minMs = -1, maxMs = -1;  // the kill lands this long after the start; -1 = from a timed run
    uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--sim")
            sim = v;
        else if (a == "--script")
            script = v;
        else if (a == "--trials")
            trials = std::atoi(v.c_str());
        else if (a == "--seed")
            seed = std::strtoull(v.c_str(), nullptr, 10);
        else if (a == "--work")
            work = v;
        else if (a == "--operations")
            operations = v;
        else if (a == "--jobs")
            jobs = std::max(1, std::atoi(v.c_str()));
        else if (a == "--min-ms")
            minMs = std::atoi(v.c_str());
        else if (a == "--max-ms")
            maxMs = std::atoi(v.c_str());
        else {
            std::cerr << "kill_trials: unknown option " << a << "\n";
            return 2;
        }
    }
    if (!sim.empty() && !operations.empty()) {
        fs::create_directories(work);
        return RunOperations(sim, operations, work, jobs);
    }
    if (sim.empty() || script.empty() || trials <= 0 ||
        (minMs >= 0 && maxMs >= 0 && maxMs < minMs)) {
        std::cerr
            << "usage: kill_trials --sim PATH --script PATH [--trials N] [--seed S] [--work DIR]"
               " [--min-ms A] [--max-ms B]\n"
               "       kill_trials --sim PATH --operations DIR [--work DIR] [--jobs J]\n";
        return 2;
    }
    // Without a window on the command line, the window follows timed runs, taken again every
    // ten trials: the machine may be busier or quieter later (ctest runs other tests beside it).
    const bool timed = minMs < 0 || maxMs < 0;
    const int fixedMin = minMs, fixedMax = maxMs;
    auto retime = [&]() -> bool {
        const RunTiming timing = TimeWholeRun(sim, script, fs::path(work) / "timing");
        if (timing.wholeMs < 0) {
            std::cerr << "kill_trials: the runner did not finish the script on its own\n";
            return false;
        }
        // From a little before the first flush (kills during start-up find no store to check)
        // to near the end.
        const int first = timing.firstFlushMs >= 0 ? timing.firstFlushMs : 0;
        minMs = fixedMin >= 0 ? fixedMin : std::max(1, first * 9 / 10);
        maxMs = fixedMax >= 0 ? fixedMax : std::max(minMs, timing.wholeMs * 95 / 100);
        return true;
    };
    if (timed) {
        if (!retime()) return 2;
        std::cout << "kill trials: kills land " << minMs << "-" << maxMs
                  << " ms after the start at first (from the first flush to near the end of a "
                     "timed run)\n";
    }
    Random rng(seed);
    int lost = 0, unreadable = 0, finishedEarly = 0, withFlushes = 0;
    long totalFlushes = 0;
    for (int t = 0; t < trials; ++t) {
        if (timed && t > 0 && t % 10 == 0 && !retime()) return 2;
        fs::path data = fs::path(work) / ("trial-" + std::to_string(t));
        fs::remove_all(data);
        fs::create_directories(data);
        // Kill somewhere between start-up and well into play.
        int delayMs = rng.Range(minMs, maxMs + 1);
        pid_t pid = Launch(sim, script, data);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ++finishedEarly;
        } else {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        std::string detail;
        int flushes = 0;
        Outcome o = Check(data, detail, flushes);
        totalFlushes += flushes;
        withFlushes += flushes > 0;
        if (o == Outcome::Lost) ++lost;
        if (o == Outcome::Unreadable) ++unreadable;
        if (o != Outcome::Ok)
            std::cout << "trial " << t << " (kill at " << delayMs << " ms): " << detail << "\n";
        else
            fs::remove_all(data);
    }
    std::cout << "kill trials: " << trials << " trials, " << lost << " lost flushed values, "
              << unreadable << " unreadable stores, " << finishedEarly
              << " runs finished before their kill; " << withFlushes
              << " trials were killed after at least one flush (" << totalFlushes
              << " flushes in all)\n";
    // A quarter of the runs escaping is load noise; most of them means the window is wrong.
    const bool killedEnough = finishedEarly * 4 <= trials * 3;
    if (!killedEnough)
        std::cout << "kill trials: FAILED: " << finishedEarly << " of " << trials
                  << " runs ended before their kill; the kill window no longer covers the run\n";
    return (lost == 0 && unreadable == 0 && killedEnough) ? 0 : 1;
}
