// offramp-sim: the headless runner. Plays the real game with the headless backend from a
// scenario script and prints what the script asks for. See docs/scenarios.md.
//
//   offramp-sim [--data-dir DIR] [--culture NAME] [--seed N] [--dt SECONDS] [--levels DIR]
//               [--content DIR] [--clock "YYYY-MM-DD HH:MM:SS"] [--flush-journal FILE]
//               [--audio-out FILE.wav] [--kill-at-save N] [--screen WxH]
//               SCRIPT|-
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/host/app_host.h"
#include "app/sim/runner.h"
#include "app/sim/scenario.h"
#include "game/audio/clips.h"
#include "platform/audio/mix.h"
#include "platform/backends/headless/headless.h"
#include "platform/runtime/camera.h"

using namespace offramp;

namespace {
int Usage(const std::string& why) {
    std::cerr
        << "offramp-sim: " << why << "\n"
        << "usage: offramp-sim [--data-dir DIR] [--culture NAME] [--seed N] [--dt SECONDS]\n"
        << "                   [--levels DIR] [--content DIR] [--clock \"YYYY-MM-DD HH:MM:SS\"]\n"
        << "                   [--flush-journal FILE] [--audio-out FILE.wav] [--kill-at-save N]\n"
        << "                   [--screen WxH] SCRIPT|-\n";
    return kBadScript;
}

// "1080x2400": the screen in reference pixels. Sizes outside 100..10000 are refused rather than
// laid out into a screen no phone has.
bool ParseScreen(const std::string& s, int& w, int& h) {
    const size_t x = s.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= s.size()) return false;
    char* end = nullptr;
    const std::string ws = s.substr(0, x), hs = s.substr(x + 1);
    long wl = std::strtol(ws.c_str(), &end, 10);
    if (*end) return false;
    long hl = std::strtol(hs.c_str(), &end, 10);
    if (*end) return false;
    if (wl < 100 || wl > 10000 || hl < 100 || hl > 10000) return false;
    w = int(wl);
    h = int(hl);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    AppOptions options;
    options.manualClockStart = ManualWallClock::DefaultStart();
    double dt = kHeadlessFrameDelta;
    int screenWidth = Screen::kReferenceWidth, screenHeight = Screen::kReferenceHeight;
    std::string scriptPath;
    std::string audioOut;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* flag) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)flag;
            return argv[++i];
        };
        if (a == "--data-dir" || a == "--culture" || a == "--seed" || a == "--dt" ||
            a == "--levels" || a == "--content" || a == "--clock" || a == "--flush-journal" ||
            a == "--audio-out" || a == "--kill-at-save" || a == "--screen") {
            const char* v = value(a.c_str());
            if (!v) return Usage(a + " needs a value");
            std::string s = v;
            if (a == "--data-dir") {
                options.dataDir = s;
            } else if (a == "--culture") {
                options.culture = s;
            } else if (a == "--levels") {
                options.levelsDir = s;
            } else if (a == "--content") {
                options.contentDir = s;
            } else if (a == "--flush-journal") {
                options.flushJournal = s;
            } else if (a == "--audio-out") {
                audioOut = s;
            } else if (a == "--kill-at-save") {
                char* end = nullptr;
                long n = std::strtol(s.c_str(), &end, 10);
                if (*end || s.empty() || n < 1 || n > 1000000)
                    return Usage("--kill-at-save takes a save number from 1 to 1000000");
                options.killAtSave = int(n);
            } else if (a == "--seed") {
                // Digits only: strtoull would read "-1" as 2^64-1 and clamp 2^64 to it.
                const char* last = s.data() + s.size();
                auto [end, ec] = std::from_chars(s.data(), last, options.seed);
                if (s.empty() || ec != std::errc() || end != last)
                    return Usage("--seed takes a whole number from 0 to 18446744073709551615");
            } else if (a == "--dt") {
                char* end = nullptr;
                dt = std::strtod(s.c_str(), &end);
                // At least a microsecond: a step of 1e-9 s would make `run 1` a billion frames.
                if (*end || s.empty() || !(dt >= 1e-6 && dt <= 1))
                    return Usage("--dt takes seconds from 0.000001 to 1");
            } else if (a == "--screen") {
                if (!ParseScreen(s, screenWidth, screenHeight))
                    return Usage("--screen takes WIDTHxHEIGHT in reference pixels (1080x2400)");
            } else if (a == "--clock") {
                DateTime t;
                std::string error;
                if (!DateTime::TryParseIso(s, t, &error)) return Usage("--clock: " + error);
                options.manualClockStart = t;
            }
        } else if (a == "-h" || a == "--help") {
            Usage("runs a scenario script against the game");
            return 0;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return Usage("unknown option " + a);
        } else if (scriptPath.empty()) {
            scriptPath = a;
        } else {
            return Usage("one script only");
        }
    }
    if (scriptPath.empty()) return Usage("no script given");

    std::string source;
    if (scriptPath == "-") {
        std::stringstream ss;
        ss << std::cin.rdbuf();
        source = ss.str();
    } else {
        std::ifstream in(scriptPath, std::ios::binary);
        if (!in) return Usage("cannot read " + scriptPath);
        std::stringstream ss;
        ss << in.rdbuf();
        source = ss.str();
    }
    std::vector<ScenarioCommand> script;
    std::string error;
    if (!ParseScenario(source, script, error)) {
        std::cerr << scriptPath << ": " << error << "\n";
        return kBadScript;
    }

    // Without --data-dir the run gets a fresh folder of its own, removed at the end.
    std::string tempDir;
    if (options.dataDir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "offramp-sim-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) return Usage("cannot create a temporary data folder");
        tempDir = tmpl;
        options.dataDir = tempDir;
    }
    // A path that cannot be written fails now, not after the whole run.
    if (!audioOut.empty() && !std::ofstream(audioOut, std::ios::binary | std::ios::trunc))
        return Usage("--audio-out: cannot write " + audioOut);
    InstallHeadlessBackend();
    // With --audio-out the run is heard: the same mixer as the desktop and the web, rendered
    // for each frame's real time, at the clips' own rate.
    std::unique_ptr<AudioRecorder> recorder;
    if (!audioOut.empty()) {
        recorder = std::make_unique<AudioRecorder>(game::kClipSampleRate);
        AudioDevice::SetCurrent(recorder.get());
    }
    Screen::SetSize(screenWidth, screenHeight);
    int result;
    {
        AppHost host(std::move(options));
        if (!host.ok()) {
            std::cerr << "offramp-sim: " << host.error() << "\n";
            return kBadScript;
        }
        ScenarioRunner runner(host, dt, std::cout, std::cerr);
        if (recorder)
            runner.frame = [&host, &recorder](double d) {
                host.Frame(d);
                recorder->Advance(d);
            };
        result = runner.Run(script);
        // The recording ends with the script; the app's shutdown is not part of the run.
        AudioDevice::SetCurrent(nullptr);
    }
    if (recorder) {
        std::string why;
        if (!WriteWav(audioOut, recorder->sampleRate(), recorder->samples(), why)) {
            std::cerr << "offramp-sim: --audio-out: " << why << "\n";
            if (result == kRunOk) result = kBadScript;
        }
    }
    if (!tempDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir, ec);
    }
    return result;
}
