// What the art and layout tests share: a scenario script played to its end on a headless app host,
// and the script that opens a table level past its intro zoom (the board at its framing).
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/host/app_host.h"
#include "app/sim/runner.h"
#include "app/sim/scenario.h"

namespace offramp::test {

// Plays `script` on `host` at 60 frames a second; fails with the parse error or the runner's
// error output.
inline ::testing::AssertionResult PlayScript(AppHost& host, const std::string& script) {
    std::ostringstream out, err;
    ScenarioRunner runner(host, 1.0 / 60.0, out, err);
    std::vector<ScenarioCommand> cmds;
    std::string error;
    if (!ParseScenario(script, cmds, error)) return ::testing::AssertionFailure() << error;
    if (runner.Run(cmds) != kRunOk) return ::testing::AssertionFailure() << err.str();
    return ::testing::AssertionSuccess();
}

// The gameplay scene on table level `index`, tutorial done, past the one-second intro zoom.
inline std::string TableLevelPastIntro(size_t index) {
    const std::string i = std::to_string(index);
    return "load 2\npref-set _TutorialCompleted int 1\npref-set _ActiveLevel int " + i +
           "\npref-set _CurrentUserLevel int " + i + "\nframes 80\n";
}

}  // namespace offramp::test
