// Level play on a 40-car board: the game code of one frame (every car controller's step and
// the referee's), with the cars parked and with every car driving, and the whole engine frame
// around it (physics, hooks, sequences).
//
// The board: 10 x 32 cells of road, four rows of ten cars at its foot facing north, so ten are
// free and thirty stand behind another car.
//
//   build/release/bench/bench_level_play
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/host/app_host.h"
#include "game/cars/waypoint_manager.h"
#include "game/play/game_manager.h"
#include "platform/core/paths.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/scene.h"

namespace {

using namespace offramp;
namespace fs = std::filesystem;

std::string FortyCarLevel() {
    std::string rows, cars;
    for (int y = 0; y < 32; ++y) rows += std::string(y ? "," : "") + "\"##########\"";
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 10; ++x)
            cars += std::string(cars.empty() ? "" : ",") + "{\"id\": \"c" + std::to_string(y) +
                    std::to_string(x) + "\", \"cell\": [" + std::to_string(x) + ", " +
                    std::to_string(y) + "], \"heading\": \"north\", \"route\": \"straight\"}";
    return "{\"format\": 1, \"board\": {\"width\": 10, \"height\": 32, \"roads\": [" + rows +
           "]}, \"moves\": 99, \"cars\": [" + cars + "]}";
}

// A host on the 40-car board, past the intro zoom.
struct Board {
    std::unique_ptr<AppHost> host;
    std::vector<game::WaypointManager*> cars;
    std::vector<Component*> gameComponents;

    Board() {
        fs::path dir = fs::temp_directory_path() / "offramp_bench_level_play";
        fs::create_directories(dir);
        std::ofstream(dir / "00.json") << FortyCarLevel();
        host = std::make_unique<AppHost>(HeadlessOptions(dir.string()));
        host->prefs().SetInt("_TutorialCompleted", 1);
        host->engine().LoadSceneNow(2);
        for (int i = 0; i < 90; ++i) host->Frame(1.0 / 60.0);
        for (GameObject* g : host->engine().activeScene()->AllObjects())
            for (const auto& c : g->components())
                if (auto* wm = dynamic_cast<game::WaypointManager*>(c.get())) cars.push_back(wm);
        gameComponents.push_back(game::GameManager::Instance.get());
        for (auto* c : cars) gameComponents.push_back(c);
    }

    // Every car drives on (as a trigger, so nothing crashes) toward a point far ahead.
    void DriveAll() {
        GameObject* far = host->engine().activeScene()->CreateObject("far");
        far->transform()->SetPosition({0, 0, 1e6f});
        for (auto* c : cars) {
            c->waypoints = {Ref<GameObject>(far)};
            c->currentWaypointIndex = 0;
            c->isMoving = true;
            c->canmove = true;
            c->GetComponent<BoxCollider>()->isTrigger = true;
        }
    }
};

void GameCodeParked(benchmark::State& state) {
    Board b;
    for (auto _ : state)
        for (Component* c : b.gameComponents) c->Update();
    state.counters["cars"] = double(b.cars.size());
}
BENCHMARK(GameCodeParked)->Unit(benchmark::kMicrosecond);

void GameCodeAllDriving(benchmark::State& state) {
    Board b;
    b.DriveAll();
    for (auto _ : state)
        for (Component* c : b.gameComponents) c->Update();
    state.counters["cars"] = double(b.cars.size());
}
BENCHMARK(GameCodeAllDriving)->Unit(benchmark::kMicrosecond);

void EngineFrameAllDriving(benchmark::State& state) {
    Board b;
    b.DriveAll();
    for (auto _ : state) b.host->Frame(1.0 / 60.0);
}
BENCHMARK(EngineFrameAllDriving)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
