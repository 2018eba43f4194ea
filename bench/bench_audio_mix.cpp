// What the mix costs: one second of the game's loudest sound (the music, the siren and two
// effects restarted every 150 ms, the limiter at work) rendered by the mixer every device and
// the runner's --audio-out share. The phone spends this on every second of play; it must stay
// a small fraction of one core.
#include <benchmark/benchmark.h>

#include "app/host/app_host.h"
#include "game/audio/clips.h"
#include "platform/audio/mix.h"
#include "platform/backends/headless/headless_backend.h"
#include "platform/runtime/scene.h"

using namespace offramp;

namespace {

void BM_MixOneSecondOfEverythingAtOnce(benchmark::State& state) {
    InstallHeadlessBackend();
    AudioMix mix(game::kClipSampleRate);
    std::vector<float> slice(size_t(game::kClipSampleRate / 20));  // 50 ms
    AudioDevice::SetCurrent(&mix);
    {
        AppHost host(HeadlessOptions());
        constexpr int kScene = 91;
        SceneRegistry::Register(kScene, "MixBench", [](Scene&) {});
        host.engine().LoadSceneNow(kScene);
        Scene& scene = *host.engine().activeScene();
        auto source = [&](game::ClipKind kind, bool loop) {
            auto* s = scene.CreateObject(game::ClipName(kind))->AddComponent<AudioSource>();
            s->clip = game::SharedClip(kind);
            s->loop = loop;
            return s;
        };
        AudioSource* music = source(game::ClipKind::RunLoop, true);
        AudioSource* siren = source(game::ClipKind::Siren, true);
        AudioSource* hit = source(game::ClipKind::Hit, false);
        AudioSource* lose = source(game::ClipKind::Lose, false);
        siren->volume = game::kSirenVolume;
        music->Play();
        siren->Play();
        for (auto _ : state) {
            for (int n = 0; n < 20; ++n) {
                if (n % 3 == 0) {
                    hit->Play();
                    lose->Play();
                }
                mix.Render(slice.data(), slice.size());
                benchmark::DoNotOptimize(slice.data());
            }
        }
        state.counters["voices"] = double(mix.voiceCount());
        state.SetItemsProcessed(int64_t(state.iterations()) * game::kClipSampleRate);
        AudioDevice::SetCurrent(nullptr);
    }
}
BENCHMARK(BM_MixOneSecondOfEverythingAtOnce)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
