// offramp-levels: the level designer's tools for the table in content/levels.
//
//   validate [--play] PATH...
//                           check files or a table folder: schema, counts, slack, removal
//                           graph; --play plays each level and measures its hazard windows
//   solve [--play] [--script] [--difficulty] PATH...
//                           tap order, fewest moves, slack; --difficulty the simulated
//                           player's pass rates and lives; --play confirms it in the game
//                           and prints the narrowest hazard window; --script writes the
//                           play as an offramp-sim scenario on standard output (the rest
//                           goes to standard error)
//   generate --seed N --profile table:K|FILE.json [--out FILE] [--force]
//                           one board from a seed and a difficulty profile
//   table --out DIR [--from K] [--to K] [--seed N] [--force]
//                           the table's generated levels, one profile per index
//   daily --date YYYY-MM-DD [--days N] [--out FILE|DIR] [--force]
//                           the daily puzzle's board the game makes on that date (with
//                           --days, on N dates from it: one file each in DIR, or all on
//                           standard output)
//   preview PATH --out PNG|DIR [--cell PIXELS]
//                           top-down picture of a level (or of every level of a folder)
//   share FILE [--maker NAME]
//                           the board's share code on standard output (and whether a player
//                           could open it, on standard error)
//   unshare CODE|LINK --out FILE [--force]
//                           the level file a share code or link carries
//
// Exit codes: 0 success, 1 a level has problems (or could not be made), 2 bad usage.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "game/daily/daily_board.h"
#include "game/level/level_table.h"
#include "game/level/share_code.h"
#include "game/levelgen/difficulty.h"
#include "game/levelgen/generator.h"
#include "game/levelgen/solver.h"
#include "game/sharing/shared_board.h"
#include "tools/levels/playthrough.h"
#include "tools/levels/preview.h"
#include "tools/levels/table_check.h"

namespace fs = std::filesystem;
using namespace offramp;
using namespace offramp::tools;
using namespace offramp::game::level;

namespace {

const char* const kUsage =
    "usage: offramp-levels validate [--play] PATH...\n"
    "       offramp-levels solve [--play] [--script] [--difficulty] PATH...\n"
    "       offramp-levels generate --seed N --profile table:K|FILE.json [--out FILE] [--force]\n"
    "       offramp-levels table --out DIR [--from K] [--to K] [--seed N] [--force]\n"
    "       offramp-levels daily --date YYYY-MM-DD [--days N] [--out FILE|DIR] [--force]\n"
    "       offramp-levels preview PATH --out PNG|DIR [--cell PIXELS]\n"
    "       offramp-levels share FILE [--maker NAME]\n"
    "       offramp-levels unshare CODE|LINK --out FILE [--force]\n"
    "PATH is a level file or a folder of them (a folder is checked as the game's table).\n";

int Usage(const std::string& why) {
    std::cerr << "offramp-levels: " << why << "\n" << kUsage;
    return 2;
}

struct Args {
    std::vector<std::string> paths;
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
};

// Splits the words after the subcommand into flags, valued options and paths.
bool ParseArgs(int argc, char** argv, const std::set<std::string>& flags,
               const std::set<std::string>& valued, Args& out, std::string& error) {
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--", 0) == 0) {
            if (flags.count(a)) {
                out.flags.insert(a);
            } else if (valued.count(a)) {
                if (i + 1 >= argc) {
                    error = a + " needs a value";
                    return false;
                }
                out.values[a] = argv[++i];
            } else {
                error = "unknown option " + a;
                return false;
            }
        } else {
            out.paths.push_back(a);
        }
    }
    return true;
}

bool ParseCount(const std::string& text, long long lo, long long hi, long long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 18)
        return false;
    out = std::stoll(text);
    return out >= lo && out <= hi;
}

// Files and tables named on the command line, checked. A folder is a table; with `curve` its
// difficulty curve is checked too.
std::vector<CheckedLevel> CheckPaths(const std::vector<std::string>& paths,
                                     std::vector<LevelProblem>& folderProblems,
                                     std::vector<std::string>& tableDirs, bool curve = false) {
    std::vector<CheckedLevel> out;
    for (const std::string& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            CheckedTable t = CheckTable(p, true);
            folderProblems.insert(folderProblems.end(), t.problems.begin(), t.problems.end());
            if (curve)
                for (LevelProblem& c : TableCurveProblems(t, MeasureTable(t)))
                    folderProblems.push_back(std::move(c));
            for (auto& l : t.levels) {
                tableDirs.push_back(p);
                out.push_back(std::move(l));
            }
        } else {
            out.push_back(CheckLevelFile(p, IndexFromFileName(p)));
            tableDirs.push_back("");
        }
    }
    return out;
}

// Where a checked level is played: a table folder at its index, or, for a loose file, its own
// folder when the file is the entry its name gives (so the game plays it at that index, with
// that index's introductions); otherwise a folder of its own as index 0.
struct PlayPlace {
    std::string dir;
    int index = 0;
    PlayOptions options;
    fs::path tmp;  // removed by the destructor
    PlayPlace() = default;
    PlayPlace(const PlayPlace&) = delete;
    ~PlayPlace() {
        std::error_code ec;
        if (!tmp.empty()) fs::remove_all(tmp, ec);
    }
};

// `file` is entry `index` of the table in `dir`, as the game lists the table.
bool IsTableEntry(const fs::path& dir, int index, const fs::path& file) {
    std::vector<std::string> files;
    std::string error;
    std::error_code ec;
    return index >= 0 && ListLevelFiles(dir.string(), files, error) &&
           size_t(index) < files.size() && fs::equivalent(files[size_t(index)], file, ec);
}

void PlaceLevel(const CheckedLevel& l, const std::string& tableDir, size_t k, PlayPlace& at) {
    at.dir = tableDir;
    at.index = l.index;
    if (!at.dir.empty()) return;
    const fs::path parent = fs::path(l.path).parent_path();
    const fs::path folder = parent.empty() ? fs::path(".") : parent;
    if (IsTableEntry(folder, l.index, l.path)) {
        at.dir = folder.string();
        return;
    }
    // A folder of its own per file: the game keeps the table it read per folder.
    at.tmp = fs::temp_directory_path() /
             ("offramp-levels-" + std::to_string(::getpid()) + "-" + std::to_string(k));
    fs::create_directories(at.tmp);
    fs::copy_file(l.path, at.tmp / "00.json", fs::copy_options::overwrite_existing);
    at.dir = at.tmp.string();
    at.index = 0;
    at.options.tutorialOnIndex0 = false;
}

// The narrowest hazard window a careful player must be given, in seconds.
constexpr double kNarrowestWindow = 1.5;

// Every tap moment of every hazard step, 0.1 s apart over the hazard's whole cycle: what
// validate and table hold a level to.
WindowSweepOptions FullSweep() {
    WindowSweepOptions o;
    o.full = true;
    return o;
}

// A step at which the way looked clear and the car did not get through: the hazard lied.
std::string FalseClearText(const LevelFile& f, const HazardWindow& h) {
    char first[16];
    std::snprintf(first, sizeof first, "%.1f", h.falseClear.front());
    return "step " + std::to_string(h.step + 1) + " (car '" + f.cars[size_t(h.car)].id + "', " +
           h.hazards + ") fails when tapped " + first +
           " s after the car is free, while the way "
           "looks clear to a careful player (" +
           std::to_string(h.falseClear.size()) + " such moment" +
           (h.falseClear.size() == 1 ? "" : "s") + "): move the hazard, or the car";
}

std::string WindowText(const LevelFile& f, const HazardWindow& w) {
    std::ostringstream o;
    o << (w.capped ? "at least " : "") << w.width << " s at step " << w.step + 1 << " (car '"
      << f.cars[size_t(w.car)].id << "', " << w.hazards << ")";
    return o.str();
}

std::string Percent(double share) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f %%", share * 100);
    return text;
}

std::string Lives(double lives) {
    if (lives >= 1e8) return "no pass";
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", lives);
    return text;
}

void PrintDifficulty(std::ostream& out, const Difficulty& d) {
    out << "  difficulty:";
    for (const RateFigures& r : d.rates)
        out << " e=" << int(r.rate * 100 + 0.5) << "% pass " << Percent(r.pass) << " lives "
            << Lives(r.lives) << (&r == &d.rates[std::size(d.rates) - 1] ? "" : ";");
    char free[16];
    std::snprintf(free, sizeof free, "%.2f", d.freePerStep);
    out << "\n  free cars per step " << free << ", blocked at the start " << d.blockedAtStart
        << ", of them looking free " << d.lookFreeAtStart << " (" << Percent(d.LookFreeShare())
        << ")\n";
    if (d.closure > 0)
        out << "  closure " << d.closure << " cars (the vehicle included), branching "
            << d.branching << ", decoys at the start " << d.decoysAtStart
            << "; a random clearer passes " << Percent(d.randomClear) << ", a closure-only clearer "
            << Percent(d.closureOnly) << "\n";
}

// The figures of many levels by band of ten (bosses apart), and the whole run at the curve's
// rate: what a player meets going through them in order.
struct DifficultySummary {
    struct Band {
        int levels = 0;
        double pass[std::size(kMisjudgeRates)] = {};
        double lives = 0;
    };
    std::map<std::string, Band> bands;
    double runLives = 0;
    int levels = 0;

    void Add(int index, const Difficulty& d) {
        std::string name = "other";
        if (index >= 0) {
            const int from = index / 10 * 10;
            name =
                index % 10 == 9 ? "bosses" : std::to_string(from) + "-" + std::to_string(from + 8);
            if (index < 10 && index % 10 != 9) name = "0-8";
        }
        Band& b = bands[name];
        ++b.levels;
        for (size_t k = 0; k < std::size(kMisjudgeRates); ++k) b.pass[k] += d.rates[k].pass;
        b.lives += d.At(kCurveRate).lives;
        runLives += d.At(kCurveRate).lives;
        ++levels;
    }
    void Print(std::ostream& out) const {
        if (levels < 2) return;
        out << "difficulty by band (mean pass at e=5/10/20 %, expected lives at 10 %):\n";
        for (const auto& [name, b] : bands) {
            out << "  " << name << " (" << b.levels << "):";
            for (size_t k = 0; k < std::size(kMisjudgeRates); ++k)
                out << " " << Percent(b.pass[k] / b.levels);
            out << "; lives " << Lives(b.lives) << "\n";
        }
        out << "  all " << levels << " levels in order: " << Lives(runLives)
            << " expected lives at e=10 %\n";
    }
};

int Validate(const Args& a) {
    if (a.paths.empty()) return Usage("validate needs a level file or folder");
    const bool play = a.flags.count("--play") > 0;
    std::vector<LevelProblem> problems;
    std::vector<std::string> dirs;
    std::vector<CheckedLevel> levels = CheckPaths(a.paths, problems, dirs, true);
    for (size_t k = 0; k < levels.size(); ++k) {
        const CheckedLevel& l = levels[k];
        problems.insert(problems.end(), l.problems.begin(), l.problems.end());
        if (!play || !l.level || !l.problems.empty()) continue;
        PlayPlace at;
        PlaceLevel(l, dirs[k], k, at);
        std::cerr << "playing " << l.level->file.source << "...\n";
        WindowSweep w =
            SweepHazardWindows(at.dir, at.index, *l.level, l.solution, at.options, FullSweep());
        const std::string& src = l.level->file.source;
        if (!w.play.passed) {
            problems.push_back({src, "", "a careful player does not pass it: " + w.play.detail});
            continue;
        }
        for (const HazardWindow& h : w.windows)
            if (!h.falseClear.empty())
                problems.push_back({src, "/hazards", FalseClearText(l.level->file, h)});
        for (const HazardWindow& h : w.windows)
            if (h.width + 1e-9 < kNarrowestWindow)
                problems.push_back(
                    {src, "/hazards",
                     "step " + std::to_string(h.step + 1) + " (car '" +
                         l.level->file.cars[size_t(h.car)].id + "', " + h.hazards +
                         ") leaves a careful player " +
                         (h.width > 0 ? "a window of " : "no window") +
                         (h.width > 0 ? std::to_string(h.width).substr(0, 3) + " s" : "") +
                         " to tap while the way looks clear and get through; it needs at least " +
                         "1.5 s: move the hazard, or the car"});
    }
    for (const LevelProblem& p : problems) std::cout << p.Text() << "\n";
    std::cout << levels.size() << " level file" << (levels.size() == 1 ? "" : "s") << " checked"
              << (play ? " and played" : "") << ", " << problems.size() << " problem"
              << (problems.size() == 1 ? "" : "s") << "\n";
    return problems.empty() ? 0 : 1;
}

int Solve(const Args& a) {
    if (a.paths.empty()) return Usage("solve needs a level file or folder");
    const bool play = a.flags.count("--play") > 0;
    const bool script = a.flags.count("--script") > 0;
    const bool difficulty = a.flags.count("--difficulty") > 0;
    DifficultySummary summary;
    // With --script the standard output is the scenario alone, ready for offramp-sim.
    std::ostream& out = script ? std::cerr : std::cout;
    std::vector<LevelProblem> folderProblems;
    std::vector<std::string> dirs;
    std::vector<CheckedLevel> levels = CheckPaths(a.paths, folderProblems, dirs);
    int bad = 0;
    for (size_t k = 0; k < levels.size(); ++k) {
        const CheckedLevel& l = levels[k];
        if (!l.level) {
            for (const auto& p : l.problems) out << p.Text() << "\n";
            ++bad;
            continue;
        }
        const LevelFile& f = l.level->file;
        const Solution& s = l.solution;
        out << f.source << " (" << (f.name.empty() ? "untitled" : f.name) << ")\n";
        if (!s.solvable && !s.blockedBy.empty()) {
            out << "  unsolvable: " << s.blockedBy << "\n";
            ++bad;
            continue;
        }
        if (!s.solvable) {
            out << "  unsolvable: cars";
            for (const auto& id : s.cycle) out << " " << id;
            out << " block each other in a cycle\n";
            ++bad;
            continue;
        }
        out << "  cars " << f.cars.size() << ", free at start " << s.freeAtStart
            << ", blocking depth " << s.blockingDepth << "\n";
        out << "  moves " << f.moves << ", minimum " << s.minimumMoves << ", slack " << s.slack;
        if (s.emergency >= 0)
            out << "; " << CarKindName(f.cars[size_t(s.emergency)].kind) << " '"
                << f.cars[size_t(s.emergency)].id << "' moves " << f.movesForSpecialVehicle
                << ", slack " << s.specialSlack;
        out << "\n  order:";
        for (int i : s.order) out << " " << f.cars[size_t(i)].id;
        out << "\n";
        if (s.slack < 0 || s.specialSlack < 0) ++bad;
        if (difficulty) {
            const Difficulty d = MeasureDifficulty(*l.level, s);
            PrintDifficulty(out, d);
            summary.Add(l.index, d);
        }
        if (!play && !script) continue;
        PlayPlace at;
        PlaceLevel(l, dirs[k], k, at);
        std::cerr << "playing " << f.source << " in the game...\n";
        if (script) {
            // The careful player's play, frame for frame, as the runner replays it.
            PlayOptions o = at.options;
            o.recordScript = true;
            PlayResult r = PlayWithSafeMoments(at.dir, at.index, *l.level, s, o);
            if (!r.passed) {
                out << "  played: NOT passed, no script: " << r.detail << "\n";
                ++bad;
                continue;
            }
            std::cout << "# " << f.source << " (table index " << at.index
                      << "): the solver's order, " << s.minimumMoves << " moves of " << f.moves
                      << ", tapped as a careful player would\n";
            for (const std::string& line : r.script) std::cout << line << "\n";
        }
        if (!play) continue;
        WindowSweep w = SweepHazardWindows(at.dir, at.index, *l.level, s, at.options, FullSweep());
        const PlayResult& r = w.play;
        if (!r.passed) {
            out << "  played: NOT passed: " << r.detail << "\n";
            ++bad;
            continue;
        }
        out << "  played: passed in " << r.frames << " frames (" << r.frames / 60.0 << " s), "
            << r.movesLeft << " moves left";
        double waited = 0;
        for (double x : r.waits) waited += x;
        if (waited > 0) out << ", waiting " << waited << " s for safe moments";
        out << "\n  hazard windows: ";
        if (w.narrowestStep < 0)
            out << "no step meets a pedestrian or a light\n";
        else
            out << w.windows.size() << " step" << (w.windows.size() == 1 ? "" : "s")
                << " meet hazards; narrowest " << WindowText(f, w.windows[size_t(w.narrowestStep)])
                << ", " << w.samples << " plays\n";
        for (const HazardWindow& h : w.windows)
            if (!h.falseClear.empty()) {
                out << "  " << FalseClearText(f, h) << "\n";
                ++bad;
            }
        if (w.narrowest >= 0 && w.narrowest + 1e-9 < kNarrowestWindow) ++bad;
    }
    if (difficulty) summary.Print(out);
    for (const auto& p : folderProblems) out << p.Text() << "\n";
    return bad == 0 ? 0 : 1;
}

bool ReadProfile(const std::string& profileArg, Profile& p, std::string& error) {
    if (profileArg.rfind("table:", 0) == 0) {
        long long k;
        if (!ParseCount(profileArg.substr(6), 0, 999, k)) {
            error = "profile " + profileArg + ": table:K takes a table index K from 0 to 999";
            return false;
        }
        p = TableProfile(int(k));
        return true;
    }
    std::ifstream in(profileArg);
    if (!in) {
        error = "profile file " + profileArg + " cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded()) {
        error = "profile file " + profileArg + " is not valid JSON";
        return false;
    }
    if (!ProfileFromJson(j, p, error)) {
        error = profileArg + ": " + error;
        return false;
    }
    if (p.name.empty()) p.name = fs::path(profileArg).stem().string();
    return true;
}

// Writes through a temporary file and a rename, so a failed write never leaves half a level.
bool WriteFileAtomically(const fs::path& path, const std::string& text, std::string& error) {
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) {
            error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        error = "cannot write " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

int Generate(const Args& a) {
    if (!a.paths.empty()) return Usage("generate takes no paths; write the board with --out FILE");
    long long seed;
    if (!a.values.count("--seed") || !ParseCount(a.values.at("--seed"), 0, (1ll << 62), seed))
        return Usage("generate needs --seed N (a whole number)");
    if (!a.values.count("--profile"))
        return Usage("generate needs --profile table:K or a profile file");
    Profile p;
    std::string error;
    if (!ReadProfile(a.values.at("--profile"), p, error)) return Usage(error);
    if (a.values.count("--out") && fs::exists(a.values.at("--out")) && !a.flags.count("--force")) {
        std::cerr << "offramp-levels: " << a.values.at("--out")
                  << " exists; add --force to replace it\n";
        return 1;
    }
    std::optional<Generated> g = Generate(p, uint64_t(seed), error);
    if (!g) {
        std::cerr << "offramp-levels: " << error << "\n";
        return 1;
    }
    std::cerr << "generated '" << g->level.name << "': " << g->level.cars.size() << " cars, depth "
              << g->blockingDepth << ", minimum " << g->minimumMoves << " moves of "
              << g->level.moves << " (attempt " << g->attempts << ")\n";
    if (!a.values.count("--out")) {
        std::cout << g->json;
        return 0;
    }
    fs::path out = a.values.at("--out");
    if (!WriteFileAtomically(out, g->json, error)) {
        std::cerr << "offramp-levels: " << error << "\n";
        return 1;
    }
    return 0;
}

std::string Slug(const std::string& name) {
    std::string s;
    for (char ch : name) {
        if (std::isalnum(static_cast<unsigned char>(ch)))
            s += char(std::tolower(static_cast<unsigned char>(ch)));
        else if (!s.empty() && s.back() != '_')
            s += '_';
    }
    while (!s.empty() && s.back() == '_') s.pop_back();
    return s.empty() ? "level" : s;
}

// Whether a board just written to `file`, at index `index` of the table in `dir`, keeps the
// table's rules and lets a careful player through: the play-through passes and every hazard
// leaves a window of a second. A folder that is not a table at that index is only checked.
bool TableBoardHolds(const fs::path& dir, int index, const fs::path& file, std::string& why) {
    CheckedLevel l = CheckLevelFile(file.string(), index);
    if (!l.level || !l.problems.empty()) {
        why = l.problems.empty() ? "refused" : l.problems.front().Text();
        return false;
    }
    if (!IsTableEntry(dir, index, file)) return true;
    // The game keeps the table it read; this board is new.
    ReloadGameLevelTable();
    WindowSweep w = SweepHazardWindows(dir.string(), index, *l.level, l.solution, {}, FullSweep());
    if (!w.play.passed) {
        why = "a careful player does not pass it: " + w.play.detail;
        return false;
    }
    for (const HazardWindow& h : w.windows)
        if (!h.falseClear.empty()) {
            why = FalseClearText(l.level->file, h);
            return false;
        }
    if (w.narrowest >= 0 && w.narrowest + 1e-9 < kNarrowestWindow) {
        why = "hazard window of " + WindowText(l.level->file, w.windows[size_t(w.narrowestStep)]);
        return false;
    }
    return true;
}

// Seeds tried per index before `table` gives it up.
constexpr int kTableSeeds = 2000;

// Whether a generated board keeps the curve at `index` beside the levels of `passOf` (index ->
// pass rate at the curve's rate): its own rules, no cliff below the ordinary level before it, a
// boss harder than its band, and an emergency level harder than the first two of its band (so
// it never falls among its band's easiest quarter). `pass` is its pass rate.
bool CurveHolds(const Generated& g, int index, const std::map<int, double>& passOf, double& pass,
                std::string& why) {
    LevelLoadResult loaded = PlanLevel(g.json, "generated");
    if (!loaded.level) return false;
    const Solution s = game::levelgen::Solve(*loaded.level);
    const Difficulty d = MeasureDifficulty(*loaded.level, s);
    pass = d.At(kCurveRate).pass;
    if (auto problems = CurveProblems(*loaded.level, index, d); !problems.empty()) {
        why = problems.front().reason;
        return false;
    }
    auto before = [&](int i) -> std::optional<double> {
        for (int k = i - 1; k >= 0; --k)
            if (!IsBossIndex(k) && passOf.count(k)) return passOf.at(k);
        return std::nullopt;
    };
    if (IsBossIndex(index)) {
        for (int k = index - 9; k < index; ++k)
            if (passOf.count(k) && passOf.at(k) <= pass) {
                why = "boss no harder than level " + std::to_string(k);
                return false;
            }
        return true;
    }
    if (auto last = before(index); last && pass < *last - 0.12) {
        why = "a cliff of more than 12 points below the level before";
        return false;
    }
    // The first two levels of a band are its easiest by design (the curve descends through it):
    // an emergency level harder than both is not among the band's easiest quarter.
    const int first = index / 10 * 10;
    if (s.emergency >= 0 && index >= 10)
        for (int k = first; k < first + 2 && k < index; ++k)
            if (passOf.count(k) && pass >= passOf.at(k)) {
                why = "an emergency level as easy as level " + std::to_string(k);
                return false;
            }
    return true;
}

int Table(const Args& a) {
    if (!a.values.count("--out")) return Usage("table needs --out DIR");
    long long from = 4, to = 49, base = 7000;
    if (a.values.count("--from") && !ParseCount(a.values.at("--from"), 0, 999, from))
        return Usage("--from takes a table index");
    if (a.values.count("--to") && !ParseCount(a.values.at("--to"), 0, 999, to))
        return Usage("--to takes a table index");
    if (a.values.count("--seed") && !ParseCount(a.values.at("--seed"), 0, (1ll << 40), base))
        return Usage("--seed takes a whole number");
    if (from > to) return Usage("--from must not be after --to");
    fs::path dir = a.values.at("--out");
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return Usage(dir.string() + " is not a folder");
    const bool force = a.flags.count("--force") > 0;
    // Which files hold which index now.
    std::map<int, std::vector<fs::path>> existing;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json")
            existing[IndexFromFileName(e.path().string())].push_back(e.path());
    for (long long k = from; k <= to; ++k)
        if (existing.count(int(k)) && !force) {
            std::cerr << "offramp-levels: " << existing[int(k)].front().string()
                      << " already holds index " << k << "; add --force to replace it\n";
            return 1;
        }
    int failed = 0;
    std::set<std::string> usedNames;
    // The simulated player's pass rate of every index written or kept, for the curve's rules
    // between neighbours.
    std::map<int, double> passOf;
    for (const auto& [index, files] : existing)
        if (index < from || index > to)
            if (CheckedLevel l = CheckLevelFile(files.front().string(), index);
                l.level && l.solution.solvable)
                passOf[index] = MeasureDifficulty(*l.level, l.solution).At(kCurveRate).pass;
    for (const auto& [index, files] : existing)
        if (index < from || index > to)
            for (const fs::path& f : files)
                if (auto l = LoadLevelFile(f.string()); l.level)
                    usedNames.insert(l.level->file.name);
    for (long long k = from; k <= to; ++k) {
        Profile p = TableProfile(int(k));
        std::string error;
        // The files that hold the index now make way; they come back if no board is found.
        std::vector<std::pair<fs::path, std::string>> replaced;
        for (const fs::path& old : existing[int(k)]) {
            std::ifstream in(old, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            replaced.push_back({old, text.str()});
            fs::remove(old, ec);
        }
        // Each index has its own seed; a profile the seed cannot meet moves on to the next one,
        // and so does a board the table's rules or a careful player's play refuse. Street
        // names stay unique across the table, so file names tell levels apart.
        std::optional<Generated> g;
        fs::path file;
        uint64_t seed = uint64_t(base + k * 100);
        double pass = 0;
        for (int t = 0; t < kTableSeeds && !g; ++t, ++seed) {
            g = Generate(p, seed, error);
            if (!g) continue;
            if (t < kTableSeeds - 1 && usedNames.count(g->level.name)) {
                g.reset();
                continue;
            }
            if (!CurveHolds(*g, int(k), passOf, pass, error)) {
                g.reset();
                continue;
            }
            char prefix[16];
            std::snprintf(prefix, sizeof prefix, "%02lld_", k);
            file = dir / (prefix + Slug(g->level.name) + ".json");
            if (!WriteFileAtomically(file, g->json, error)) {
                std::cerr << "offramp-levels: " << error << "\n";
                return 1;
            }
            if (!TableBoardHolds(dir, int(k), file, error)) {
                std::cerr << "index " << k << ", seed " << seed << ": " << error << "\n";
                fs::remove(file, ec);
                g.reset();
            }
        }
        if (!g) {
            std::cerr << "index " << k << ": " << error << "\n";
            for (const auto& [old, text] : replaced) WriteFileAtomically(old, text, error);
            ++failed;
            continue;
        }
        usedNames.insert(g->level.name);
        passOf[int(k)] = pass;
        std::cerr << "[" << (k - from + 1) << "/" << (to - from + 1) << "] "
                  << file.filename().string() << ": " << g->level.cars.size() << " cars, depth "
                  << g->blockingDepth << ", moves " << g->level.moves << " (minimum "
                  << g->minimumMoves << "), passes " << Percent(pass) << " at e=10 %, seed "
                  << seed - 1 << "\n";
    }
    return failed ? 1 : 0;
}

int Preview(const Args& a) {
    if (a.paths.size() != 1) return Usage("preview takes one level file or folder");
    if (!a.values.count("--out"))
        return Usage("preview needs --out FILE.png (or a folder for a folder)");
    long long cell = 32;
    if (a.values.count("--cell") && !ParseCount(a.values.at("--cell"), 8, 128, cell))
        return Usage("--cell takes 8 to 128 pixels");
    std::vector<LevelProblem> folderProblems;
    std::vector<std::string> dirs;
    std::error_code ec;
    const bool folder = fs::is_directory(a.paths[0], ec);
    std::vector<CheckedLevel> levels = CheckPaths(a.paths, folderProblems, dirs);
    fs::path out = a.values.at("--out");
    if (folder) fs::create_directories(out, ec);
    int bad = 0;
    for (const CheckedLevel& l : levels) {
        if (!l.level) {
            for (const auto& p : l.problems) std::cerr << p.Text() << "\n";
            ++bad;
            continue;
        }
        fs::path png = folder ? out / (fs::path(l.path).stem().string() + ".png") : out;
        std::string error;
        if (!WritePreview(*l.level, png.string(), int(cell), error)) {
            std::cerr << "offramp-levels: " << error << "\n";
            return 1;
        }
        std::cerr << "wrote " << png.string() << "\n";
    }
    return bad ? 1 : 0;
}

// The daily boards of `--days` dates from `--date`, as the game makes them.
int Daily(const Args& a) {
    if (!a.paths.empty()) return Usage("daily takes no paths; name the day with --date");
    if (!a.values.count("--date")) return Usage("daily needs --date YYYY-MM-DD");
    DateTime date;
    if (!game::daily::ParseDateKey(a.values.at("--date"), date))
        return Usage("--date takes a date as YYYY-MM-DD, e.g. 2026-01-05");
    long long days = 1;
    if (a.values.count("--days") && !ParseCount(a.values.at("--days"), 1, 3660, days))
        return Usage("--days takes a count from 1 to 3660");
    const bool toFolder = days > 1 && a.values.count("--out");
    if (toFolder) {
        std::error_code ec;
        if (!fs::is_directory(a.values.at("--out"), ec))
            return Usage("with --days, --out names a folder (" + a.values.at("--out") +
                         " is none)");
    }
    bool bad = false;
    for (long long d = 0; d < days; ++d) {
        const DateTime day = date.AddDays(double(d));
        std::string error;
        std::optional<game::daily::DailyBoard> b = game::daily::MakeDailyBoard(day, error);
        if (!b) {
            std::cerr << "offramp-levels: " << error << "\n";
            bad = true;
            continue;
        }
        std::cerr << "daily #" << b->number << " " << game::daily::DateKey(day) << " ("
                  << game::daily::DailyKind(day) << "): " << b->level->file.cars.size()
                  << " cars, minimum " << b->minimumMoves << " moves of " << b->level->file.moves
                  << " (seed " << b->attempt + 1 << " of " << game::daily::kSeedsPerDate << ")\n";
        if (!a.values.count("--out")) {
            std::cout << b->json;
            continue;
        }
        fs::path out = toFolder ? fs::path(a.values.at("--out")) /
                                      ("daily_" + game::daily::DateKey(day) + ".json")
                                : fs::path(a.values.at("--out"));
        if (fs::exists(out) && !a.flags.count("--force")) {
            std::cerr << "offramp-levels: " << out.string()
                      << " exists; add --force to replace it\n";
            bad = true;
            continue;
        }
        if (!WriteFileAtomically(out, b->json, error)) {
            std::cerr << "offramp-levels: " << error << "\n";
            bad = true;
        }
    }
    return bad ? 1 : 0;
}

// Whether a player's game would open the board, on standard error.
void ReportOpenable(const PlannedLevel& level, const std::string& json) {
    const std::vector<std::string> problems =
        game::sharing::SharedBoardProblems(level, game::levelgen::Solve(level), json);
    if (problems.empty()) {
        std::cerr << "a player's game opens it\n";
        return;
    }
    std::cerr << "a player's game would refuse it:\n";
    for (const std::string& p : problems) std::cerr << "  " << p << "\n";
}

int Share(const Args& a) {
    if (a.paths.size() != 1) return Usage("share takes one level file");
    LevelLoadResult loaded = LoadLevelFile(a.paths[0]);
    if (!loaded.level) {
        for (const LevelProblem& p : loaded.problems) std::cerr << p.Text() << "\n";
        return 1;
    }
    std::string error;
    const std::string maker = a.values.count("--maker") ? a.values.at("--maker") : "";
    std::optional<std::string> code = EncodeShareCode(loaded.level->file, maker, error);
    if (!code) {
        std::cerr << a.paths[0] << ": no share code: " << error << "\n";
        return 1;
    }
    std::cout << *code << "\n";
    std::cerr << code->size() << " characters; ";
    std::ifstream in(a.paths[0], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    ReportOpenable(*loaded.level, text.str());
    return 0;
}

int Unshare(const Args& a) {
    if (a.paths.size() != 1) return Usage("unshare takes one code or link");
    if (!a.values.count("--out")) return Usage("unshare needs --out FILE");
    std::string error;
    std::optional<SharedCode> read = DecodeShareCode(CodeFromLink(a.paths[0]), error);
    if (!read) {
        std::cerr << "offramp-levels: " << error << "\n";
        return 1;
    }
    const fs::path out = a.values.at("--out");
    if (fs::exists(out) && !a.flags.count("--force")) {
        std::cerr << "offramp-levels: " << out.string() << " exists; add --force to replace it\n";
        return 1;
    }
    const std::string json = game::levelgen::WriteLevelJson(read->level, nullptr);
    if (!WriteFileAtomically(out, json, error)) {
        std::cerr << "offramp-levels: " << error << "\n";
        return 1;
    }
    std::cerr << "wrote " << out.string() << " (made by "
              << (read->maker.empty() ? "nobody named" : read->maker) << "); ";
    LevelLoadResult loaded = PlanLevel(json, out.string());
    if (!loaded.level) {
        std::cerr << "the loader refuses it:\n";
        for (const LevelProblem& p : loaded.problems) std::cerr << "  " << p.Text() << "\n";
        return 1;
    }
    ReportOpenable(*loaded.level, json);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("name a subcommand");
    const std::string cmd = argv[1];
    Args a;
    std::string error;
    bool ok = true;
    if (cmd == "validate")
        ok = ParseArgs(argc, argv, {"--play"}, {}, a, error);
    else if (cmd == "solve")
        ok = ParseArgs(argc, argv, {"--play", "--script", "--difficulty"}, {}, a, error);
    else if (cmd == "generate")
        ok = ParseArgs(argc, argv, {"--force"}, {"--seed", "--profile", "--out"}, a, error);
    else if (cmd == "table")
        ok = ParseArgs(argc, argv, {"--force"}, {"--out", "--from", "--to", "--seed"}, a, error);
    else if (cmd == "daily")
        ok = ParseArgs(argc, argv, {"--force"}, {"--date", "--days", "--out"}, a, error);
    else if (cmd == "preview")
        ok = ParseArgs(argc, argv, {}, {"--out", "--cell"}, a, error);
    else if (cmd == "share")
        ok = ParseArgs(argc, argv, {}, {"--maker"}, a, error);
    else if (cmd == "unshare")
        ok = ParseArgs(argc, argv, {"--force"}, {"--out"}, a, error);
    else if (cmd == "--help" || cmd == "-h" || cmd == "help") {
        std::cout << kUsage;
        return 0;
    } else {
        return Usage("unknown subcommand '" + cmd + "'");
    }
    if (!ok) return Usage(error);
    if (cmd == "validate") return Validate(a);
    if (cmd == "solve") return Solve(a);
    if (cmd == "generate") return Generate(a);
    if (cmd == "table") return Table(a);
    if (cmd == "daily") return Daily(a);
    if (cmd == "share") return Share(a);
    if (cmd == "unshare") return Unshare(a);
    return Preview(a);
}
