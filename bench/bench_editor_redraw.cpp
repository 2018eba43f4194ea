// The board editor's redraw after an edit: the kept picture, which builds only what the edit
// changed (board_picture.h), against the picture drawn whole on every edit. A car is placed on
// every other road cell of the largest template, one edit at a time, as a player makes a full
// board; each edit's figure is the redraw and the frame that follows it (where the engine
// removes what the redraw let go). Both pictures are drawn in one process, edit by edit in
// turn, so the machine's load weighs on both alike.
//
//   build/release/bench/bench_editor_redraw [RUNS]
//
// Target: the kept picture's median edit at most a third of the whole drawing's. (The longest
// edits of both are the engine's occasional slow frames, not the redraw.)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/host/app_host.h"
#include "game/editor/board_draft.h"
#include "game/editor/board_picture.h"
#include "platform/runtime/scene.h"

using namespace offramp;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kBenchScene = 99;

// The value `share` of the way up the sorted samples (0.5 the median).
double Quantile(std::vector<double> v, double share) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(share * double(v.size())))];
}

struct Figures {
    std::vector<double> kept, whole;  // milliseconds per edit
};

void MakeABoard(AppHost& host, Figures& out) {
    Scene& scene = *SceneManager::GetActiveScene();
    game::editor::BoardDraft draft(int(game::editor::BoardTemplates().size()) - 1);
    game::editor::BoardPicture kept;
    GameObject* keptParent = scene.CreateObject("kept");
    GameObject* wholeParent = nullptr;
    const game::level::LevelFile roads = draft.File();
    // The template's empty roads are drawn when the player picks it, before any car.
    kept.Show(scene, roads, keptParent);
    auto time = [&](auto redraw) {
        const auto t0 = Clock::now();
        redraw();
        host.Frame(1.0 / 60.0);
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };
    for (int y = 0; y < roads.height; ++y)
        for (int x = 0; x < roads.width; ++x) {
            std::string why;
            if ((x + y) % 2 || !roads.IsRoad({x, y}) ||
                !draft.Place({x, y}, game::editor::Piece::Car, why))
                continue;
            const game::level::LevelFile board = draft.File();
            out.kept.push_back(time([&] { kept.Show(scene, board, keptParent); }));
            out.whole.push_back(time([&] {
                if (wholeParent) Destroy(wholeParent);
                wholeParent = scene.CreateObject("whole");
                game::editor::BoardPicture().Show(scene, board, wholeParent);
            }));
        }
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    SceneRegistry::Register(kBenchScene, "BenchScene", [](Scene&) {});
    Figures f;
    for (int r = 0; r < runs; ++r) {
        AppHost host(HeadlessOptions());
        host.engine().LoadSceneNow(kBenchScene);
        host.Frame(1.0 / 60.0);
        MakeABoard(host, f);
    }
    const double kept = Quantile(f.kept, 0.5), whole = Quantile(f.whole, 0.5);
    std::printf(
        "editor redraw after an edit, %zu edits (%d boards made a car at a time): kept picture "
        "median %.3f ms, 90th percentile %.3f ms; drawn whole median %.3f ms, 90th percentile "
        "%.3f ms (medians %.1f x apart; target at least 3 x)\n",
        f.kept.size(), runs, kept, Quantile(f.kept, 0.9), whole, Quantile(f.whole, 0.9),
        whole / kept);
    return kept * 3 <= whole ? 0 : 1;
}
