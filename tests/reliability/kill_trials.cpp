// Crash trials: plays levels through offramp-sim, kills it with SIGKILL at seeded random
// moments, and checks after each kill that the preference store opens undamaged and holds
// every value the process had flushed (the runner's flush journal says what that was).
//
//   kill_trials --sim PATH --script PATH [--trials N] [--seed S] [--work DIR]
//               [--min-ms A] [--max-ms B]   (kill moments, default 200-5000 ms after start)
//
// Exits 0 when no trial lost a flushed value or left an unreadable store.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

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
    std::snprintf(buf, sizeof buf, "store crc %08x is neither the last flushed one nor a later one", crc);
    detail = buf;
    return Outcome::Lost;
}

}  // namespace

int main(int argc, char** argv) {
    std::string sim, script, work = (fs::temp_directory_path() / "offramp-kill-trials").string();
    int trials = 50;
    int minMs = 200, maxMs = 5000;  // the kill lands this long after the start
    uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--sim") sim = v;
        else if (a == "--script") script = v;
        else if (a == "--trials") trials = std::atoi(v.c_str());
        else if (a == "--seed") seed = std::strtoull(v.c_str(), nullptr, 10);
        else if (a == "--work") work = v;
        else if (a == "--min-ms") minMs = std::atoi(v.c_str());
        else if (a == "--max-ms") maxMs = std::atoi(v.c_str());
        else {
            std::cerr << "kill_trials: unknown option " << a << "\n";
            return 2;
        }
    }
    if (sim.empty() || script.empty() || trials <= 0 || minMs < 0 || maxMs < minMs) {
        std::cerr << "usage: kill_trials --sim PATH --script PATH [--trials N] [--seed S] [--work DIR]\n";
        return 2;
    }
    Random rng(seed);
    int lost = 0, unreadable = 0, finishedEarly = 0, withFlushes = 0;
    long totalFlushes = 0;
    for (int t = 0; t < trials; ++t) {
        fs::path data = fs::path(work) / ("trial-" + std::to_string(t));
        fs::remove_all(data);
        fs::create_directories(data);
        // Kill somewhere between start-up and well into play.
        int delayMs = rng.Range(minMs, maxMs + 1);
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
        if (o != Outcome::Ok) std::cout << "trial " << t << " (kill at " << delayMs << " ms): " << detail << "\n";
        else fs::remove_all(data);
    }
    std::cout << "kill trials: " << trials << " trials, " << lost << " lost flushed values, "
              << unreadable << " unreadable stores, " << finishedEarly
              << " runs finished before their kill; " << withFlushes
              << " trials were killed after at least one flush (" << totalFlushes
              << " flushes in all)\n";
    return (lost == 0 && unreadable == 0) ? 0 : 1;
}
