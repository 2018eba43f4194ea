// Level tables made for a case and the real gameplay scene played on them, for the power-up,
// hint and paint tests: a test writes a table of boards into its own folder, starts the app on
// it and drives it with scenario lines or frame by frame.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/host/app_host.h"
#include "app/sim/runner.h"
#include "platform/core/paths.h"

namespace offramp::testing {

class GameplayTableTest : public ::testing::Test {
   protected:
    // Writes `count` boards, each from `make(index)`, into this test's own folder.
    template <class F>
    std::string Table(const char* name, int count, F make) {
        // Tests run as parallel processes: each test writes into a folder of its own.
        const char* test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::path dir =
            std::filesystem::path(OFFRAMP_TEST_TMP) / "power_ups" / test / name;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        for (int i = 0; i < count; ++i) {
            char file[32];
            std::snprintf(file, sizeof file, "%02d.json", i);
            std::ofstream(dir / file) << make(i);
        }
        return dir.string();
    }

    // Starts the app on the table in `levels` (memory store, manual clock, quiet log).
    AppHost& Start(const std::string& levels) {
        host.reset();  // one engine at a time
        host = std::make_unique<AppHost>(HeadlessOptions(levels));
        return *host;
    }

    // Runs scenario lines on the started app; the exit code, with the output in `out`.
    int Script(const std::string& script, std::string& out) {
        std::vector<ScenarioCommand> commands;
        std::string error;
        if (!ParseScenario(script, commands, error)) {
            out = error;
            return kBadScript;
        }
        std::ostringstream o, e;
        ScenarioRunner runner(*host, 1.0 / 60.0, o, e);
        int code = runner.Run(commands);
        out = o.str() + e.str();
        return code;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) host->Frame(1.0 / 60.0);
    }

    bool Logged(const std::string& text) const {
        for (const auto& l : host->log().lines)
            if (l.text.find(text) != std::string::npos) return true;
        return false;
    }

    void TearDown() override {
        host.reset();
        ContentPaths::SetLevelsDir("");
    }

    std::unique_ptr<AppHost> host;
};

// A board of one north road `height` cells long with the given cars (JSON objects).
inline std::string Board(int width, int height, const std::string& cars, int moves = 5) {
    std::string rows;
    std::string row(size_t(width), '.');
    for (int x = 1; x < width; x += 2) row[size_t(x)] = '#';
    for (int i = 0; i < height; ++i) rows += std::string(i ? "," : "") + "\"" + row + "\"";
    return R"({"format": 1, "board": {"width": )" + std::to_string(width) + R"(, "height": )" +
           std::to_string(height) + R"(, "roads": [)" + rows + R"(]}, "moves": )" +
           std::to_string(moves) + R"(, "cars": [)" + cars + "]}";
}

}  // namespace offramp::testing
