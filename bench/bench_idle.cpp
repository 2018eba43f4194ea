// What a still board costs the machine: the CPU seconds per second of the `offramp` window's
// own loop on level 0 standing still (the process's every thread, the GL driver's included),
// against three programs measured in the same run: the same loop drawing and presenting every
// frame (as it did before frames were left out when unchanged), a bare SDL2 + GL program
// clearing its window at 60 Hz, and one that waits for events. Each runs in a fresh child
// process; the four alternate, several rounds, and each is measured for a few seconds after
// it settled.
//
// Run under a display, on one core so the figures compare:
//   LP_NUM_THREADS=1 taskset -c 0 xvfb-run -a -s "-screen 0 1080x1920x24"
//   build/release/bench/bench_idle [ROUNDS]
//
// Target: the still board at most a tenth of the board drawn every frame.
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/desktop/desktop_app.h"

using namespace offramp;

namespace {

constexpr double kSettleSeconds = 3.0;  // past the intro zoom
constexpr double kMeasureSeconds = 3.0;

// CPU seconds (user + system) the process has used, all its threads.
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    size_t at = close + 2;
    while (at < stat.size()) {
        size_t end = stat.find(' ', at);
        fields.push_back(stat.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (fields.size() < 13) return -1;
    return (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) /
           double(sysconf(_SC_CLK_TCK));
}

// The game's window on level 0, run by DesktopApp::Run (`everyFrame`: a loop of the same
// frames, each drawn and presented, as before).
int Game(bool everyFrame) {
    DesktopOptions o;
    o.dataDir = (std::filesystem::temp_directory_path() / "offramp_bench_idle").string();
    std::filesystem::remove_all(o.dataDir);
    o.level = 0;
    o.audio = false;
    DesktopApp app(o);
    std::string error;
    if (!app.Start(error)) {
        std::fprintf(stderr, "bench_idle: %s\n", error.c_str());
        return 1;
    }
    if (!everyFrame) return app.Run();
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (;;) {
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (!app.window().PumpEvents()) return 0;
        app.host().Frame(std::min(dt, 0.1));
        app.Draw();
        app.window().Swap();
        std::this_thread::sleep_until(now + std::chrono::duration<double>(1.0 / 60.0));
    }
}

// The floors: a window cleared and presented at 60 Hz, or one that waits for events.
int Floor(bool clearing) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                     960, SDL_WINDOW_OPENGL);
    SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
    if (!c) return 1;
    auto clear = reinterpret_cast<void (*)(float, float, float, float)>(
        SDL_GL_GetProcAddress("glClearColor"));
    auto clearBits = reinterpret_cast<void (*)(unsigned)>(SDL_GL_GetProcAddress("glClear"));
    for (;;) {
        SDL_Event e;
        if (clearing) {
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT) return 0;
            clear(0.1f, 0.15f, 0.2f, 1);
            clearBits(0x00004000);  // GL_COLOR_BUFFER_BIT
            SDL_GL_SwapWindow(w);
            SDL_Delay(16);
        } else if (SDL_WaitEvent(&e) && e.type == SDL_QUIT) {
            return 0;
        }
    }
}

// Runs `what` in a child process and returns its CPU seconds per second over the measured
// window (negative on failure). The child is ended with SIGTERM, which SDL turns into a quit.
template <typename F>
double CpuPerSecond(F what) {
    pid_t pid = fork();
    if (pid == 0) {
        if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
        if (FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
        _exit(what());
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    double c0 = ProcessCpuSeconds(pid);
    auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
    double c1 = ProcessCpuSeconds(pid);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    if (c0 < 0 || c1 < 0) return -1;
    return (c1 - c0) / wall;
}

std::string Spread(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    char text[96];
    std::snprintf(text, sizeof text, "%.3f / %.3f / %.3f", v.front(), v[v.size() / 2], v.back());
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    struct Case {
        const char* name;
        std::function<int()> run;
        std::vector<double> cpu;
    } cases[] = {
        {"level 0 standing still", [] { return Game(false); }, {}},
        {"the same, every frame drawn", [] { return Game(true); }, {}},
        {"bare window cleared at 60 Hz", [] { return Floor(true); }, {}},
        {"bare window waiting for events", [] { return Floor(false); }, {}},
    };
    for (int r = 0; r < rounds; ++r)
        for (Case& c : cases) {
            double v = CpuPerSecond(c.run);
            if (v < 0) {
                std::fprintf(stderr, "bench_idle: '%s' did not run (is a display available?)\n",
                             c.name);
                return 1;
            }
            c.cpu.push_back(v);
        }
    std::printf(
        "CPU seconds per second, %d rounds alternating, %.0f s each after %.0f s "
        "(min / median / max):\n",
        rounds, kMeasureSeconds, kSettleSeconds);
    for (const Case& c : cases) std::printf("  %-32s %s\n", c.name, Spread(c.cpu).c_str());
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    double still = median(cases[0].cpu), drawn = median(cases[1].cpu);
    std::printf("still board / every frame drawn: %.3f (target at most 0.1)\n",
                drawn > 0 ? still / drawn : 0.0);
    return drawn > 0 && still <= 0.1 * drawn ? 0 : 1;
}
