// The scenario parser (scenario.h): the whole script is read and every argument range-checked
// before anything runs, so a bad last line fails at once.
#include "app/sim/scenario.h"

#include <map>
#include <sstream>

namespace offramp {

namespace {

// How each command splits its arguments: the number of words before the rest of the line is
// taken as one argument (texts may contain spaces), and the argument count allowed.
struct Syntax {
    int minArgs;
    int maxArgs;
    // With 1, `type Name two words` gives "Name" and "two words". Such a command never yields more
    // than restFrom + 1 arguments, so only too few can fail the count.
    int restFrom;  // argument index from which the rest of the line is one argument; -1 = none
};

const std::map<std::string, Syntax>& Commands() {
    static const std::map<std::string, Syntax> commands = {
        {"boot", {0, 0, -1}},      {"load", {1, 1, -1}},      {"run", {1, 1, -1}},
        {"frames", {1, 1, -1}},    {"tap", {1, 1, -1}},       {"click", {1, 1, -1}},
        {"type", {2, 2, 1}},       {"call", {2, 3, 2}},       {"pref-set", {3, 3, 2}},
        {"clock", {1, 1, -1}},     {"timescale", {1, 1, -1}}, {"ads", {1, 3, -1}},
        {"state", {0, 1, -1}},     {"expect", {3, 3, 2}},     {"log-expect", {1, 1, 0}},
        {"log-absent", {1, 1, 0}}, {"run-until", {4, 4, -1}}, {"touch", {3, 3, -1}},
        {"drag", {5, 5, -1}},      {"echo", {0, 1, 0}},       {"flush", {0, 0, -1}},
        {"key", {1, 1, -1}},
    };
    return commands;
}

// Dropping '\r' lets scripts with CRLF line ends parse.
std::string Trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return std::string(s.substr(a, b - a));
}

// Splits off words; from word `restFrom` on, the remainder of the line is one argument.
std::vector<std::string> Split(const std::string& s, int restFrom) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) break;
        // Tested after the blanks are skipped, so an empty remainder adds no argument, while
        // spaces inside the remainder are kept.
        if (restFrom >= 0 && int(words.size()) == restFrom) {
            words.push_back(Trim(std::string_view(s).substr(i)));
            break;
        }
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        words.push_back(s.substr(i, j - i));
        i = j;
    }
    return words;
}

}  // namespace

bool ParseScenario(std::string_view source, std::vector<ScenarioCommand>& out, std::string& error) {
    out.clear();
    // Scripts are small; a huge input is a mistake (or a fuzzer), not a scenario.
    constexpr size_t kMaxScript = 4 * 1024 * 1024;
    constexpr size_t kMaxLine = 64 * 1024;
    if (source.size() > kMaxScript) {
        error = "line 1: script is larger than 4 MiB";
        return false;
    }
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= source.size()) {
        size_t nl = source.find('\n', pos);
        std::string_view raw =
            source.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Without a newline, pos goes one past the size, which ends the loop; "a\nb" moves it from
        // 0 to 2 to 4.
        pos = nl == std::string_view::npos ? source.size() + 1 : nl + 1;
        ++lineNo;
        if (raw.size() > kMaxLine) {
            error = "line " + std::to_string(lineNo) + ": line is longer than 64 KiB";
            return false;
        }
        std::string line = Trim(raw);
        // `#` counts only at the start of a line; later on it is ordinary argument text.
        if (line.empty() || line[0] == '#') continue;
        // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for negative values below 0x20.
        for (unsigned char ch : line) {
            if (ch < 0x20 && ch != '\t') {
                error = "line " + std::to_string(lineNo) + ": control character in the line";
                return false;
            }
        }
        size_t sp = line.find_first_of(" \t");
        std::string name = line.substr(0, sp);
        std::string rest = sp == std::string::npos ? "" : Trim(std::string_view(line).substr(sp));
        auto it = Commands().find(name);
        if (it == Commands().end()) {
            error = "line " + std::to_string(lineNo) + ": unknown command '" + name +
                    "' (see docs/scenarios.md for the language)";
            return false;
        }
        const Syntax& syn = it->second;
        std::vector<std::string> args = Split(rest, syn.restFrom);
        if (int(args.size()) < syn.minArgs || int(args.size()) > syn.maxArgs) {
            error = "line " + std::to_string(lineNo) + ": '" + name + "' takes " +
                    (syn.minArgs == syn.maxArgs
                         ? std::to_string(syn.minArgs)
                         : std::to_string(syn.minArgs) + " to " + std::to_string(syn.maxArgs)) +
                    " argument(s), got " + std::to_string(args.size());
            return false;
        }
        out.push_back({lineNo, name, std::move(args), line});
    }
    return true;
}

}  // namespace offramp
