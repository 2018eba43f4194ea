// Cold start of the desktop game to its first frame on screen, against a floor: a bare SDL2 +
// GL program that opens the same window, clears it and shows that one frame. Each start runs
// in a fresh child process (forked before anything is loaded), alternating game and floor, and
// the minimum, median and maximum of each are printed with the medians' ratio. For reference it
// also times the font bake that the start no longer pays (the build bakes the font file beside the
// program).
//
// Run under a display:
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/release/bench/bench_cold_start [RUNS]
//
// Target: the game's first frame within 1.5 x the floor measured in the same run.
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop/desktop_app.h"
#include "platform/render/font.h"
#include "platform/render/gl_api.h"

using namespace offramp;
using Clock = std::chrono::steady_clock;

namespace {

double Since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The floor: what any windowed GL program pays before its first picture.
double FloorStart() {
    auto t0 = Clock::now();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return -1;
    SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                     960, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext c = w ? SDL_GL_CreateContext(w) : nullptr;
    if (!c) return -1;
    auto clear = reinterpret_cast<void (*)(float, float, float, float)>(
        SDL_GL_GetProcAddress("glClearColor"));
    auto clearBits = reinterpret_cast<void (*)(unsigned)>(SDL_GL_GetProcAddress("glClear"));
    auto finish = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
    clear(0.1f, 0.15f, 0.2f, 1);
    clearBits(0x00004000);  // GL_COLOR_BUFFER_BIT
    SDL_GL_SwapWindow(w);
    finish();
    double ms = Since(t0);
    SDL_GL_DeleteContext(c);
    SDL_DestroyWindow(w);
    SDL_Quit();
    return ms;
}

// The game: the app, the window, the renderer with its art and font, the sound, the splash
// scene, and its first frame drawn and shown.
double GameStart(const std::string& dataDir) {
    auto t0 = Clock::now();
    DesktopOptions o;
    o.dataDir = dataDir;
    o.hidden = true;
    DesktopApp app(o);
    std::string error;
    if (!app.Start(error)) {
        std::fprintf(stderr, "bench_cold_start: %s\n", error.c_str());
        return -1;
    }
    app.Frame(1.0 / 60.0);
    render::gl::glFinish();
    return Since(t0);
}

// Runs `what` in a child process and returns its milliseconds (negative on failure).
template <typename F>
double InChild(F what) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The game's start-up log and the sound library's complaints about a missing device
        // would bury the figures.
        if (FILE* quiet = std::freopen("/dev/null", "w", stderr)) (void)quiet;
        double ms = what();
        ssize_t n = write(fds[1], &ms, sizeof ms);
        _exit(n == sizeof ms ? 0 : 1);
    }
    close(fds[1]);
    double ms = -1;
    if (read(fds[0], &ms, sizeof ms) != sizeof ms) ms = -1;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// "min / median / max" of the runs.
std::string Spread(const std::vector<double>& v) {
    char text[96];
    std::snprintf(text, sizeof text, "%.0f / %.0f / %.0f", *std::min_element(v.begin(), v.end()),
                  Median(v), *std::max_element(v.begin(), v.end()));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::string dataDir =
        (std::filesystem::temp_directory_path() / "offramp_bench_cold_start").string();
    std::filesystem::create_directories(dataDir);
    std::vector<double> game, floor;
    for (int i = 0; i < runs; ++i) {
        double f = InChild(FloorStart);
        double g = InChild([&] { return GameStart(dataDir); });
        if (f < 0 || g < 0) {
            std::fprintf(stderr, "bench_cold_start: a start failed (is a display available?)\n");
            return 1;
        }
        floor.push_back(f);
        game.push_back(g);
    }
    double bake = InChild([] {
        auto t0 = Clock::now();
        render::Font font;
        std::string error;
        return font.Load(OFFRAMP_FONT_DIR, error) ? Since(t0) : -1.0;
    });
    double mf = Median(floor), mg = Median(game);
    std::printf(
        "cold start to the first frame, %d runs each, alternating (min / median / max ms): game "
        "%s, bare SDL2 + GL floor %s: %.2f x of the medians (target at most 1.5 x); the font "
        "bake it no longer pays: %.0f ms\n",
        runs, Spread(game).c_str(), Spread(floor).c_str(), mg / mf, bake);
    return mg <= 1.5 * mf ? 0 : 1;
}
