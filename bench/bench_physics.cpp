// One physics frame on a game-like board: every car moves a little and is pushed into the world
// with Update(), then Step() finds the pairs that started to overlap. The default broadphase
// (a uniform grid) runs side by side with the all-pairs reference.
//
// The board keeps the density of a 200-car level: cars of 1x1x2 on a 60x60 area (the area
// scales with the car count), placed apart, most heading along a grid direction and some
// turned, each driving back and forth along its lane so that neighbours now and then run into
// each other; plus four large trigger volumes at the board's edges (end points) and two road
// detectors across it, which overlap many cars of a row or column.
//
//   build/release/bench/bench_physics
//   build/release/bench/bench_physics --benchmark_filter=Step
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"

namespace {

using offramp::Quat;
using offramp::Random;
using offramp::Vec3;
using namespace offramp::physics;

struct Car {
    BodyId id = 0;
    BodyDesc desc;
    Vec3 base, dir;
    float speed = 0, range = 0, offset = 0;
};

struct Board {
    World world;
    std::vector<Car> cars;
    std::vector<ContactEvent> events;

    Board(int count, Broadphase broadphase, uint64_t seed = 42) : world(broadphase) {
        Random rng(seed);
        float half = 30.0f * std::sqrt(static_cast<float>(count) / 200.0f);
        for (int k = 0; k < count; ++k) {
            Car c;
            Quat q;
            // Place apart from the cars already there (a parked jam is mostly separated).
            for (int attempt = 0; attempt < 100; ++attempt) {
                c.base = {rng.Range(-half, half), 0, rng.Range(-half, half)};
                float heading = static_cast<float>(rng.Range(0, 4) * 90);
                if (rng.Range(0, 5) == 0) heading = rng.Range(0.0f, 360.0f);
                q = Quat::AngleAxis(heading, Vec3::Up());
                c.desc.box = {c.base, {0.5f, 0.5f, 1.0f}, q};
                bool clear = true;
                for (const Car& other : cars) {
                    if (World::Overlap(c.desc.box, other.desc.box)) clear = false;
                }
                if (clear) break;
            }
            c.dir = q * Vec3::Forward();
            c.speed = rng.Range(0.02f, 0.1f);  // 1.2 to 6 units per second at 60 frames
            c.range = rng.Range(0.5f, 3.0f);
            c.desc.user = static_cast<uint64_t>(k + 1);
            cars.push_back(c);
        }
        auto addVolume = [this](Vec3 centre, Vec3 halfExtents, uint64_t user) {
            Car v;
            v.base = centre;
            v.dir = {1, 0, 0};
            v.desc.box = {centre, halfExtents, Quat::Identity()};
            v.desc.isTrigger = true;
            v.desc.acceptsTaps = false;
            v.desc.user = user;
            cars.push_back(v);
        };
        uint64_t user = 1000000;
        addVolume({-half - 1, 0, 0}, {1, 2, half}, user++);
        addVolume({half + 1, 0, 0}, {1, 2, half}, user++);
        addVolume({0, 0, -half - 1}, {half, 2, 1}, user++);
        addVolume({0, 0, half + 1}, {half, 2, 1}, user++);
        addVolume({0, 0, -half * 0.3f}, {half, 1, 0.5f}, user++);
        addVolume({half * 0.3f, 0, 0}, {0.5f, 1, half}, user++);
        for (Car& c : cars) c.id = world.Add(c.desc);
        events.reserve(64);
        // Warm up: fill the scratch buffers.
        for (int n = 0; n < 10; ++n) Frame();
    }

    // Moves every car one frame and updates its body (the runtime updates every body).
    void Move() {
        for (Car& c : cars) {
            c.offset += c.speed;
            if (std::fabs(c.offset) > c.range) c.speed = -c.speed;
            c.desc.box.center = c.base + c.dir * c.offset;
            c.desc.velocity = c.dir * (c.speed * 60.0f);
            world.Update(c.id, c.desc);
        }
    }

    void Frame() {
        Move();
        events.clear();
        world.Step(events);
    }
};

// Move + Update every body + Step: the physics share of one game frame.
void BM_Frame(benchmark::State& state, Broadphase broadphase) {
    Board board(static_cast<int>(state.range(0)), broadphase);
    size_t events = 0;
    for (auto _ : state) {
        board.Frame();
        events += board.events.size();
        benchmark::DoNotOptimize(board.events.data());
    }
    state.counters["bodies"] = static_cast<double>(board.cars.size());
    state.counters["starts/frame"] =
        benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
}

// Step alone: the broadphase, the exact tests and the contact-start bookkeeping. Moving the
// cars happens with the clock paused (which adds a fraction of a microsecond of timer noise).
void BM_Step(benchmark::State& state, Broadphase broadphase) {
    Board board(static_cast<int>(state.range(0)), broadphase);
    for (auto _ : state) {
        state.PauseTiming();
        board.Move();
        board.events.clear();
        state.ResumeTiming();
        board.world.Step(board.events);
        benchmark::DoNotOptimize(board.events.data());
    }
}

// Move + Update only, to tell the fixed per-body cost from the broadphase's.
void BM_UpdateOnly(benchmark::State& state) {
    Board board(static_cast<int>(state.range(0)), Broadphase::Grid);
    for (auto _ : state) {
        board.Move();
        benchmark::ClobberMemory();
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_Frame, Grid, Broadphase::Grid)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Frame, AllPairs, Broadphase::AllPairs)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Step, Grid, Broadphase::Grid)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_Step, AllPairs, Broadphase::AllPairs)->Apply(Sizes);
BENCHMARK(BM_UpdateOnly)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
