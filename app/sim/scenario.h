// The scenario language of the headless runner: one command per line, `#` starts a comment.
// Parsing is separate from running so a bad script is refused, with its line number, before
// any of it runs. The language is documented in docs/scenarios.md.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace offramp {

struct ScenarioCommand {
    int line = 0;
    std::string name;               // "run", "tap", "expect", ...
    std::vector<std::string> args;  // split by the command's own rules
    std::string text;               // the line as written, for messages
};

// Parses a whole script. On error returns false and sets `error` to "line N: reason".
bool ParseScenario(std::string_view source, std::vector<ScenarioCommand>& out, std::string& error);

}  // namespace offramp
