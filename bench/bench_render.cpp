// Frame time of the desktop game: simulation (one engine frame) plus draw submission (the
// renderer's GL calls for the scene and the interface), per level, in a real window.
//
// Run under a display, on one core:
//   LP_NUM_THREADS=1 taskset -c 0 xvfb-run -a -s "-screen 0 1080x1920x24"
//   build/release/bench/bench_render
// Cases: level 0, the content level with the most cars, and a generated 200-car board. Each
// runs 2.5 s of game time to get past the intro, then times 600 frames and prints the median
// and 95th percentile of (simulation + submission) and, for reference, of the same plus
// glFinish (the whole frame rendered by the GPU, or by llvmpipe on the CPU here).
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/desktop/desktop_app.h"
#include "app/host/state_dump.h"
#include "platform/core/paths.h"
#include "platform/render/gl_api.h"

using namespace offramp;
using Clock = std::chrono::steady_clock;

constexpr int kFrames = 600;

// CPU time of the calling thread: what simulation and submission cost this thread, without the
// time the GL driver's own threads (llvmpipe rasterising on the same core) take from it.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

namespace {

struct Result {
    std::string name;
    int cars = 0;
    int draws = 0;
    int drawCalls = 0, stateChanges = 0, triangles = 0;
    double cpuMedianMs = 0, simMedianMs = 0, medianMs = 0, p95Ms = 0, finishMedianMs = 0,
           finishP95Ms = 0;
};

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[size_t(q * double(v.size() - 1))];
}

// A board of `columns` x `rows` parked cars in vertical lanes, all driving north: the most
// objects the renderer and the physics see at once.
std::string WriteStressLevel(const std::string& dir, int columns, int rows) {
    std::filesystem::create_directories(dir);
    int height = rows + 4;
    std::string json =
        "{\n  \"format\": 1,\n  \"name\": \"Stress\",\n  \"board\": {\n    \"width\": " +
        std::to_string(columns) + ",\n    \"height\": " + std::to_string(height) +
        ",\n    \"roads\": [\n";
    for (int y = 0; y < height; ++y)
        json +=
            "      \"" + std::string(size_t(columns), '#') + "\"" + (y + 1 < height ? ",\n" : "\n");
    json += "    ]\n  },\n  \"moves\": " + std::to_string(columns * rows) + ",\n  \"cars\": [\n";
    int n = 0;
    for (int x = 0; x < columns; ++x)
        for (int y = 0; y < rows; ++y) {
            json += "    { \"id\": \"c" + std::to_string(n++) + "\", \"cell\": [" +
                    std::to_string(x) + ", " + std::to_string(y + 1) +
                    "], \"heading\": \"north\", \"kind\": \"car\", \"route\": \"straight\" }";
            json += (x + 1 < columns || y + 1 < rows) ? ",\n" : "\n";
        }
    json += "  ]\n}\n";
    std::ofstream(dir + "/00_stress.json") << json;
    return dir;
}

bool Measure(const std::string& name, int level, const std::string& levelsDir, int frames,
             Result& out) {
    DesktopOptions o;
    o.dataDir = "/tmp/offramp-bench-render/" + name;
    std::filesystem::remove_all(o.dataDir);
    o.level = level;
    o.audio = false;
    if (!levelsDir.empty()) ContentPaths::SetLevelsDir(levelsDir);
    DesktopApp app(o);
    std::string error;
    if (!app.Start(error)) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return false;
    }
    const double dt = 1.0 / 60.0;
    for (int i = 0; i < 150; ++i) app.Frame(dt);
    Json dump = BuildStateDump(app.host());
    if (!dump.contains("level") || !dump["level"].contains("Cars")) {
        std::fprintf(stderr, "%s: the level did not start\n", name.c_str());
        return false;
    }
    out.name = name;
    out.cars = int(dump["level"]["Cars"].size());
    std::vector<double> submit, finish, sim, cpu;
    for (int i = 0; i < frames; ++i) {
        double c0 = ThreadMs();
        auto t0 = Clock::now();
        app.host().Frame(dt);
        auto ts = Clock::now();
        app.Draw();
        auto t1 = Clock::now();
        double c1 = ThreadMs();
        render::gl::glFinish();
        auto t2 = Clock::now();
        app.window().Swap();
        submit.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        sim.push_back(std::chrono::duration<double, std::milli>(ts - t0).count());
        cpu.push_back(c1 - c0);
        finish.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
    }
    const render::RenderStats& st = app.renderer().stats();
    out.draws = st.meshObjects;
    out.drawCalls = st.drawCalls;
    out.stateChanges = st.stateChanges;
    out.triangles = st.triangles;
    std::fprintf(
        stderr,
        "%s: %d draw calls, %d triangles, %d particles, %d interface elements, rebuilds %d\n",
        name.c_str(), app.renderer().stats().meshDraws, app.renderer().stats().triangles,
        app.renderer().stats().particles, app.renderer().stats().uiElements,
        app.renderer().stats().batchRebuilds);
    if (frames == 0) return true;
    out.medianMs = Percentile(submit, 0.5);
    out.p95Ms = Percentile(submit, 0.95);
    out.finishMedianMs = Percentile(finish, 0.5);
    out.finishP95Ms = Percentile(finish, 0.95);
    out.simMedianMs = Percentile(sim, 0.5);
    out.cpuMedianMs = Percentile(cpu, 0.5);
    return true;
}

}  // namespace

int main() {
    std::vector<Result> results;
    Result r;
    std::string content = ContentPaths::LevelsDir();
    if (Measure("level 0", 0, "", kFrames, r)) results.push_back(r);
    // The content level with the most cars.
    int best = -1, bestCars = -1;
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(content))
        if (e.path().extension() == ".json") ++count;
    for (int i = 0; i < count; ++i) {
        // Counting cars needs the level started; the start alone is enough.
        Result probe;
        if (Measure("probe", i, "", 0, probe) && probe.cars > bestCars) {
            bestCars = probe.cars;
            best = i;
        }
    }
    if (best >= 0 && Measure("largest level " + std::to_string(best), best, "", kFrames, r))
        results.push_back(r);
    std::string stress = WriteStressLevel("/tmp/offramp-bench-render/levels", 20, 10);
    if (Measure("200-car board", 0, stress, kFrames, r)) results.push_back(r);
    ContentPaths::SetLevelsDir(content);

    std::printf("\n%-22s %5s %6s %6s %7s %8s %8s %8s %9s %8s %15s %12s\n", "case", "cars", "meshes",
                "draws", "states", "tris", "sim ms", "cpu ms", "median ms", "p95 ms",
                "+finish median", "+finish p95");
    for (const Result& x : results)
        std::printf("%-22s %5d %6d %6d %7d %8d %8.3f %8.3f %9.3f %8.3f %15.3f %12.3f\n",
                    x.name.c_str(), x.cars, x.draws, x.drawCalls, x.stateChanges, x.triangles,
                    x.simMedianMs, x.cpuMedianMs, x.medianMs, x.p95Ms, x.finishMedianMs,
                    x.finishP95Ms);
    std::printf(
        "(median and p95 wall time of simulation + draw submission; 'sim' is the simulation alone; "
        "'cpu' is the\n"
        " main thread's CPU time for both, without the driver threads; '+finish' adds glFinish;\n"
        " draws, states and tris: GL draw calls, state changes and triangles of one frame)\n");
    return results.empty() ? 1 : 0;
}
