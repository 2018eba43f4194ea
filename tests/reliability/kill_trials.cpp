// Crash trials: plays levels through offramp-sim, kills it with SIGKILL at seeded random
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
// Exits 0 when no trial lost a flushed value or left an unreadable store, and at least a quarter
// of the runs were really killed: a window the runs outgrow would pass every trial untested.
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

}  // namespace

int main(int argc, char** argv) {
    std::string sim, script, work = (fs::temp_directory_path() / "offramp-kill-trials").string();
    int trials = 50;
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
        else if (a == "--min-ms")
            minMs = std::atoi(v.c_str());
        else if (a == "--max-ms")
            maxMs = std::atoi(v.c_str());
        else {
            std::cerr << "kill_trials: unknown option " << a << "\n";
            return 2;
        }
    }
    if (sim.empty() || script.empty() || trials <= 0 ||
        (minMs >= 0 && maxMs >= 0 && maxMs < minMs)) {
        std::cerr
            << "usage: kill_trials --sim PATH --script PATH [--trials N] [--seed S] [--work DIR]"
               " [--min-ms A] [--max-ms B]\n";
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
