// What a player hears: scenarios of tests/scenarios/audio played by offramp-sim with
// --audio-out, and the recording measured. Each scenario marks the moments it cares about
// with `echo NAME` and `state /time/realtime`, which the test reads back from its output.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "game/audio/clips.h"
#include "platform/audio/measure.h"
#include "platform/audio/mix.h"

using namespace offramp;

namespace {

struct Recording {
    int sampleRate = 0;
    std::vector<float> samples;
    // Each mark's name and the sample it falls on, in order.
    std::vector<std::pair<std::string, size_t>> marks;

    std::span<const float> Between(size_t from, size_t to) const {
        from = std::min(from, samples.size());
        to = std::clamp(to, from, samples.size());
        return std::span<const float>(samples).subspan(from, to - from);
    }
    size_t At(double seconds) const { return size_t(std::lround(seconds * sampleRate)); }
    // From the mark to the next one.
    std::span<const float> Part(const std::string& name) const {
        for (size_t i = 0; i + 1 < marks.size(); ++i)
            if (marks[i].first == name) return Between(marks[i].second, marks[i + 1].second);
        ADD_FAILURE() << "no mark '" << name << "' followed by another";
        return {};
    }
};

Recording RenderNow(const std::string& scenario) {
    namespace fs = std::filesystem;
    fs::create_directories(OFFRAMP_TEST_TMP);
    // ctest runs each case in a process of its own, side by side: one file per process.
    const std::string wav = std::string(OFFRAMP_TEST_TMP) + "/audio-" + scenario + "-" +
                            std::to_string(::getpid()) + ".wav";
    const std::string command = std::string("'") + OFFRAMP_SIM + "' --audio-out '" + wav + "' '" +
                                OFFRAMP_AUDIO_SCENARIOS + "/" + scenario + ".ofs' 2>/dev/null";
    Recording r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return r;
    }
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << command << "\n" << out;
    std::string error;
    EXPECT_TRUE(ReadWav(wav, r.sampleRate, r.samples, error)) << error;
    EXPECT_EQ(r.sampleRate, game::kClipSampleRate);
    fs::remove(wav);
    std::istringstream lines(out);
    for (std::string name, time; std::getline(lines, name) && std::getline(lines, time);)
        r.marks.emplace_back(name, r.At(std::stod(time)));
    return r;
}

// Each scenario is played once for all the tests that measure it.
const Recording& Render(const std::string& scenario) {
    static std::map<std::string, Recording> played;
    auto it = played.find(scenario);
    if (it == played.end()) it = played.emplace(scenario, RenderNow(scenario)).first;
    return it->second;
}

// The mix is behind the game by the limiter's look-ahead; windows around a moment allow it.
const size_t kLookAhead =
    size_t(std::lround(SoftLimiter::kLookAheadSeconds * game::kClipSampleRate)) + 1;

TEST(AudioRender, MusicSirenAndTwoEffectsAtOnceNeverReachFullScale) {
    const Recording& r = Render("everything_at_once");
    ASSERT_GT(r.samples.size(), size_t(r.sampleRate * 4));
    const float peak = PeakAbs(r.samples);
    EXPECT_LT(peak, 1.0f);
    EXPECT_LE(peak, SoftLimiter::kThreshold + 1e-4f);
    // The fixture is loud enough to matter: its sum would have gone past the limiter's
    // threshold, so this is the limiter at work and not just quiet clips.
    EXPECT_GT(peak, 0.8f);
}

TEST(AudioRender, EffectsShareOneLoudnessWellAboveTheMusicAndTheSiren) {
    const Recording& r = Render("levels");
    ASSERT_GE(r.marks.size(), 12u);
    std::map<std::string, double> effect;
    for (size_t i = 0; i + 1 < r.marks.size(); ++i) {
        const std::string& name = r.marks[i].first;
        if (name == "music" || name == "siren") continue;
        effect[name] = LoudnessDb(r.Part(name), r.sampleRate);
    }
    ASSERT_EQ(effect.size(), 9u);
    auto [quietest, loudest] = std::minmax_element(
        effect.begin(), effect.end(), [](auto& a, auto& b) { return a.second < b.second; });
    EXPECT_LE(loudest->second - quietest->second, 3.0)
        << loudest->first << " " << loudest->second << " dBFS, " << quietest->first << " "
        << quietest->second << " dBFS";
    double mean = 0;
    for (auto& [name, db] : effect) mean += db / double(effect.size());
    const double music = LoudnessDb(r.Part("music"), r.sampleRate);
    const double siren = LoudnessDb(r.Part("siren"), r.sampleRate);
    EXPECT_GE(mean - music, 12.0) << "music " << music << " dBFS, effects " << mean;
    EXPECT_LE(mean - music, 15.0) << "music " << music << " dBFS, effects " << mean;
    EXPECT_LT(siren, quietest->second) << "the siren runs a whole level under the effects";
    EXPECT_GT(siren, music) << "yet it is heard over the music";
}

TEST(AudioRender, CrashesAndACarSettingOffCarryOnASmallSpeakerOverAThinnedMusicBass) {
    const Recording& r = Render("levels");
    // The crashes, and the rev of a car setting off: the answer to every tap on a car.
    for (const char* sound : {"hit", "pedestrian-hit", "move"}) {
        const double share = BandEnergyShare(r.Part(sound), r.sampleRate, 300, 4000);
        EXPECT_GE(share, 0.5) << sound << ": energy a phone speaker plays";
    }
    EXPECT_LT(BandEnergyShare(r.Part("music"), r.sampleRate, 0, 250), 0.5)
        << "the music's lowest band would mask the crashes";
}

TEST(AudioRender, NoClickWhereASoundIsStoppedPausedRestartedOrMuted) {
    const Recording& r = Render("cuts");
    ASSERT_GE(r.marks.size(), 8u);
    float loudestCut = 0;
    for (const auto& [name, at] : r.marks) {
        SCOPED_TRACE("cut at sample " + std::to_string(at));
        // From just before the moment to past the fade (and the limiter's delay).
        const auto around = r.Between(at - 2, at + kLookAhead + r.At(AudioMix::kFadeSeconds * 3));
        EXPECT_LE(LargestStep(around), 0.05f);
        loudestCut = std::max(loudestCut, std::fabs(r.samples[at + kLookAhead - 1]));
    }
    // What was playing at the cuts was loud enough that a cut in one sample would show here.
    EXPECT_GT(loudestCut, 0.05f);
}

TEST(AudioRender, ABadOutputPathFailsBeforeTheRun) {
    const std::string command = std::string("'") + OFFRAMP_SIM +
                                "' --audio-out /nonexistent-folder/x.wav - </dev/null 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buffer[1024];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    const int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(out.find("--audio-out: cannot write /nonexistent-folder/x.wav"), std::string::npos)
        << out;
}

}  // namespace
