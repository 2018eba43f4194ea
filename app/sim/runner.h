// Runs scenario scripts against the real game through an AppHost, one command at a time.
// Shared by offramp-sim and the desktop build's --script flag.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/host/app_host.h"
#include "app/sim/scenario.h"

namespace offramp {

// Exit codes of a script run.
enum RunResult { kRunOk = 0, kExpectFailed = 1, kBadScript = 2 };

// Longest stretch one command may play, and the farthest the wall clock moves at once: far
// beyond any test, and short of what overflows a frame count or a date.
inline constexpr double kMaxScriptSeconds = 7 * 24 * 3600.0;
inline constexpr long long kMaxScriptFrames = 7LL * 24 * 3600 * 60;
inline constexpr double kMaxClockStepSeconds = 100 * 366 * 24 * 3600.0;

// What is wrong with the arguments of `cmd` (a number out of its range, an unknown kind or
// operator, a malformed pointer), or "" when they are fine. What depends on the game's state
// (an object's name, a registered scene) is found only when the command runs.
std::string CheckScenarioArguments(const ScenarioCommand& cmd);

class ScenarioRunner {
   public:
    // `frame` advances one frame of `dt` seconds; the desktop build passes its own (which
    // also draws), the runner the host's Frame.
    ScenarioRunner(AppHost& host, double dt, std::ostream& out, std::ostream& err);

    // Checks every command's arguments (numbers and their ranges, kinds, operators, pointers)
    // before any of them runs, then runs every command; stops at the first failure.
    RunResult Run(const std::vector<ScenarioCommand>& script);
    // Checks and runs one command.
    RunResult Execute(const ScenarioCommand& cmd);

    // Overrides how one frame is advanced (the window draws as it goes).
    std::function<void(double)> frame;

   private:
    RunResult Bad(const ScenarioCommand& cmd, const std::string& why);
    void Frames(long long n);
    RunResult RunSeconds(const ScenarioCommand& cmd, double seconds);
    RunResult Tap(const ScenarioCommand& cmd);
    RunResult Click(const ScenarioCommand& cmd);
    RunResult Type(const ScenarioCommand& cmd);
    RunResult Call(const ScenarioCommand& cmd);
    RunResult PrefSet(const ScenarioCommand& cmd);
    RunResult Ads(const ScenarioCommand& cmd);
    RunResult State(const ScenarioCommand& cmd);
    RunResult Expect(const ScenarioCommand& cmd);
    RunResult RunUntil(const ScenarioCommand& cmd);
    RunResult LogExpect(const ScenarioCommand& cmd, bool wantPresent);
    RunResult Touch(const ScenarioCommand& cmd);
    RunResult Drag(const ScenarioCommand& cmd);
    // Evaluates `POINTER OP VALUE` on a fresh dump; `detail` tells the actual value.
    RunResult Evaluate(const ScenarioCommand& cmd, const std::string& pointer,
                       const std::string& op, const std::string& value, bool& holds,
                       std::string& detail);

    AppHost& host_;
    double dt_;
    std::ostream& out_;
    std::ostream& err_;
    size_t logCursor_ = 0;
};

}  // namespace offramp
