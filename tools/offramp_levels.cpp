// offramp-levels: the level designer's tools for the table in content/levels.
//
//   validate PATH...        check files or a table folder: schema, counts, removal graph
//   solve [--play] [--script] PATH...
//                           tap order, fewest moves, slack; --play confirms it in the game
//   generate --seed N --profile table:K|FILE.json [--out FILE] [--force]
//                           one board from a seed and a difficulty profile
//   table --out DIR [--from K] [--to K] [--seed N] [--force]
//                           the table's generated levels, one profile per index
//   preview PATH --out PNG|DIR [--cell PIXELS]
//                           top-down picture of a level (or of every level of a folder)
//
// Exit codes: 0 success, 1 a level has problems (or could not be made), 2 bad usage.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "game/level/level_table.h"
#include "tools/levels/generator.h"
#include "tools/levels/playthrough.h"
#include "tools/levels/preview.h"
#include "tools/levels/solver.h"
#include "tools/levels/table_check.h"

namespace fs = std::filesystem;
using namespace offramp;
using namespace offramp::tools;
using namespace offramp::game::level;

namespace {

const char* const kUsage =
    "usage: offramp-levels validate PATH...\n"
    "       offramp-levels solve [--play] [--script] PATH...\n"
    "       offramp-levels generate --seed N --profile table:K|FILE.json [--out FILE] [--force]\n"
    "       offramp-levels table --out DIR [--from K] [--to K] [--seed N] [--force]\n"
    "       offramp-levels preview PATH --out PNG|DIR [--cell PIXELS]\n"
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

// Files and tables named on the command line, checked. A folder is a table.
std::vector<CheckedLevel> CheckPaths(const std::vector<std::string>& paths,
                                     std::vector<LevelProblem>& folderProblems,
                                     std::vector<std::string>& tableDirs) {
    std::vector<CheckedLevel> out;
    for (const std::string& p : paths) {
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            CheckedTable t = CheckTable(p, true);
            folderProblems.insert(folderProblems.end(), t.problems.begin(), t.problems.end());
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

int Validate(const Args& a) {
    if (a.paths.empty()) return Usage("validate needs a level file or folder");
    std::vector<LevelProblem> problems;
    std::vector<std::string> dirs;
    std::vector<CheckedLevel> levels = CheckPaths(a.paths, problems, dirs);
    for (const CheckedLevel& l : levels)
        problems.insert(problems.end(), l.problems.begin(), l.problems.end());
    for (const LevelProblem& p : problems) std::cout << p.Text() << "\n";
    std::cout << levels.size() << " level file" << (levels.size() == 1 ? "" : "s") << " checked, "
              << problems.size() << " problem" << (problems.size() == 1 ? "" : "s") << "\n";
    return problems.empty() ? 0 : 1;
}

// A scenario for offramp-sim that plays the solver's order, one car after the other.
std::string Script(const CheckedLevel& l) {
    std::ostringstream o;
    const LevelFile& f = l.level->file;
    o << "# " << f.source << ": the solver's order, " << l.solution.minimumMoves << " moves of "
      << f.moves << "\nload 2\npref-set _TutorialCompleted int 1\npref-set _ActiveLevel int "
      << std::max(l.index, 0) << "\npref-set _CurrentUserLevel int " << std::max(l.index, 0)
      << "\nrun 1.2\n";
    for (int i : l.solution.order) {
        const std::string& id = f.cars[size_t(i)].id;
        o << "tap " << id << "\n";
        if (IsEmergency(f.cars[size_t(i)].kind))
            o << "run-until /prefs/_ActiveLevel != " << std::max(l.index, 0) << " 10\n";
        else
            o << "run-until /level/cars/" << id << "/active == false 10\n";
    }
    o << "run 2.1\nexpect /objects/levelCompleteCanvas/active == true\n";
    return o.str();
}

int Solve(const Args& a) {
    if (a.paths.empty()) return Usage("solve needs a level file or folder");
    const bool play = a.flags.count("--play") > 0;
    std::vector<LevelProblem> folderProblems;
    std::vector<std::string> dirs;
    std::vector<CheckedLevel> levels = CheckPaths(a.paths, folderProblems, dirs);
    int bad = 0;
    for (size_t k = 0; k < levels.size(); ++k) {
        const CheckedLevel& l = levels[k];
        if (!l.level) {
            for (const auto& p : l.problems) std::cout << p.Text() << "\n";
            ++bad;
            continue;
        }
        const LevelFile& f = l.level->file;
        const Solution& s = l.solution;
        std::cout << f.source << " (" << (f.name.empty() ? "untitled" : f.name) << ")\n";
        if (!s.solvable && !s.blockedBy.empty()) {
            std::cout << "  unsolvable: " << s.blockedBy << "\n";
            ++bad;
            continue;
        }
        if (!s.solvable) {
            std::cout << "  unsolvable: cars";
            for (const auto& id : s.cycle) std::cout << " " << id;
            std::cout << " block each other in a cycle\n";
            ++bad;
            continue;
        }
        std::cout << "  cars " << f.cars.size() << ", free at start " << s.freeAtStart
                  << ", blocking depth " << s.blockingDepth << "\n";
        std::cout << "  moves " << f.moves << ", minimum " << s.minimumMoves << ", slack "
                  << s.slack;
        if (s.emergency >= 0)
            std::cout << "; " << CarKindName(f.cars[size_t(s.emergency)].kind) << " '"
                      << f.cars[size_t(s.emergency)].id << "' moves " << f.movesForSpecialVehicle
                      << ", slack " << s.specialSlack;
        std::cout << "\n  order:";
        for (int i : s.order) std::cout << " " << f.cars[size_t(i)].id;
        std::cout << "\n";
        if (s.slack < 0 || s.specialSlack < 0) ++bad;
        if (a.flags.count("--script")) std::cout << Script(l);
        if (play) {
            // The game plays tables; a loose file is played as the only level of a table.
            std::string dir = dirs[k];
            int index = l.index;
            fs::path tmp;
            PlayOptions opts;
            if (dir.empty()) {
                // A folder of its own per file: the game keeps the table it read per folder.
                tmp = fs::temp_directory_path() /
                      ("offramp-levels-" + std::to_string(::getpid()) + "-" + std::to_string(k));
                fs::create_directories(tmp);
                fs::copy_file(l.path, tmp / "00.json", fs::copy_options::overwrite_existing);
                dir = tmp.string();
                index = 0;
                opts.tutorialOnIndex0 = false;
            }
            std::cerr << "playing " << f.source << " in the game...\n";
            PlayResult r = PlayWithSafeMoments(dir, index, *l.level, s, opts);
            if (!tmp.empty()) fs::remove_all(tmp);
            if (r.passed) {
                std::cout << "  played: passed in " << r.frames << " frames (" << r.frames / 60.0
                          << " s), " << r.movesLeft << " moves left";
                double waited = 0;
                for (double w : r.waits) waited += w;
                if (waited > 0) std::cout << ", waiting " << waited << " s for safe moments";
                std::cout << "\n";
            } else {
                std::cout << "  played: NOT passed: " << r.detail << "\n";
                ++bad;
            }
        }
    }
    for (const auto& p : folderProblems) std::cout << p.Text() << "\n";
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

int Table(const Args& a) {
    if (!a.values.count("--out")) return Usage("table needs --out DIR");
    long long from = 4, to = 59, base = 7000;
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
    for (const auto& [index, files] : existing)
        if (index < from || index > to)
            for (const fs::path& f : files)
                if (auto l = LoadLevelFile(f.string()); l.level)
                    usedNames.insert(l.level->file.name);
    for (long long k = from; k <= to; ++k) {
        Profile p = TableProfile(int(k));
        std::string error;
        // Each index has its own seed; a profile the seed cannot meet moves on to the next one.
        // Street names stay unique across the table, so file names tell levels apart.
        std::optional<Generated> g;
        uint64_t seed = uint64_t(base + k * 100);
        for (int t = 0; t < 40 && !g; ++t, ++seed) {
            g = Generate(p, seed, error);
            if (g && t < 39 && usedNames.count(g->level.name)) g.reset();
        }
        if (!g) {
            std::cerr << "index " << k << ": " << error << "\n";
            ++failed;
            continue;
        }
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%02lld_", k);
        fs::path file = dir / (prefix + Slug(g->level.name) + ".json");
        if (!WriteFileAtomically(file, g->json, error)) {
            std::cerr << "offramp-levels: " << error << "\n";
            return 1;
        }
        usedNames.insert(g->level.name);
        for (const fs::path& old : existing[int(k)])
            if (old != file) fs::remove(old, ec);
        std::cerr << "[" << (k - from + 1) << "/" << (to - from + 1) << "] "
                  << file.filename().string() << ": " << g->level.cars.size() << " cars, depth "
                  << g->blockingDepth << ", moves " << g->level.moves << " (minimum "
                  << g->minimumMoves << "), seed " << seed - 1 << "\n";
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage("name a subcommand");
    const std::string cmd = argv[1];
    Args a;
    std::string error;
    bool ok = true;
    if (cmd == "validate")
        ok = ParseArgs(argc, argv, {}, {}, a, error);
    else if (cmd == "solve")
        ok = ParseArgs(argc, argv, {"--play", "--script"}, {}, a, error);
    else if (cmd == "generate")
        ok = ParseArgs(argc, argv, {"--force"}, {"--seed", "--profile", "--out"}, a, error);
    else if (cmd == "table")
        ok = ParseArgs(argc, argv, {"--force"}, {"--out", "--from", "--to", "--seed"}, a, error);
    else if (cmd == "preview")
        ok = ParseArgs(argc, argv, {}, {"--out", "--cell"}, a, error);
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
    return Preview(a);
}
