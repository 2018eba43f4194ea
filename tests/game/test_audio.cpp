// The audio manager's switches, mixer volumes, icons and play operations through the real
// engine, and the synthesised clips.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/audio/audiomanager.h"
#include "game/audio/clips.h"
#include "platform/audio/measure.h"
#include "platform/audio/mix.h"
#include "test_economy_fixture.h"

using namespace offramp;
using namespace offramp::game;
using offramp::testing::GameAppTest;

namespace {

// The car crash's rule for the hit sound: play it only while "_Vibration" (default 1) is 1.
class CrashStandIn : public Component {
    OFFRAMP_CLASS(CrashStandIn)
   public:
    void Crash() {
        // The preference is read at the moment of the crash, so a change of the switch counts from
        // the next crash on without the car being told.
        if (PrefStore::Current().GetInt("_Vibration", 1) == 1)
            Audiomanager::Instance->PlayHitSound();
    }
};

class AudioTest : public GameAppTest {
   protected:
    // A settings panel with one on and one off icon per switch, and the audio manager.
    void LoadAudioScene() {
        LoadScene([](Scene& s) {
            GameObject* panel = s.CreateObject("SettingsPanel");
            AudiomanagerIcons icons;
            for (auto [list, name] : {std::pair{&icons.soundOn, "soundOnIcon"},
                                      {&icons.soundOff, "soundOffIcon"},
                                      {&icons.musicOn, "musicOnIcon"},
                                      {&icons.musicOff, "musicOffIcon"},
                                      {&icons.vibrationOn, "vibrationOnIcon"},
                                      {&icons.VibrationOff, "vibrationOffIcon"}})
                list->push_back(s.CreateObject(name, panel));
            BuildAudiomanager(s, icons);
            s.CreateObject("Car")->AddComponent<CrashStandIn>();
        });
    }
    Audiomanager* audio() { return Audiomanager::Instance.get(); }
    float Db(const char* parameter) {
        float v = 1234;
        EXPECT_TRUE(audio()->soundMixer->GetFloat(parameter, v));
        return v;
    }
    bool Shown(const char* name) { return host->engine().activeScene()->Find(name)->activeSelf(); }
    AudioSource* Source(const char* name) {
        return host->engine().activeScene()->Find(name)->GetComponent<AudioSource>();
    }
};

// [SECTION] Switches

TEST_F(AudioTest, FreshStartTurnsEverythingOnAndStartsTheLoop) {
    StartApp();
    LoadAudioScene();
    Frames(1);
    // The default of -1 tells a stored value from a missing key, so these lines prove that the
    // fresh start wrote the 1, not merely assumed it.
    EXPECT_EQ(prefs().GetFloat("_Sounds", -1), 1.0f);
    EXPECT_EQ(prefs().GetFloat("_Music", -1), 1.0f);
    EXPECT_EQ(prefs().GetInt("_Vibration", -1), 1);
    EXPECT_EQ(Db("Sound"), 0.0f);
    EXPECT_EQ(Db("Music"), 0.0f);
    for (const char* on : {"soundOnIcon", "musicOnIcon", "vibrationOnIcon"})
        EXPECT_TRUE(Shown(on)) << on;
    for (const char* off : {"soundOffIcon", "musicOffIcon", "vibrationOffIcon"})
        EXPECT_FALSE(Shown(off)) << off;
    AudioSource* run = Source("runClip");
    EXPECT_TRUE(run->loop);
    EXPECT_TRUE(run->isPlaying());
    Frames(60 * 10);  // longer than the loop's clip
    EXPECT_TRUE(run->isPlaying());
}

// Building the scene wires every clip to its source but synthesises only what plays: the first
// scene load no longer pays for every sound at once. A played clip is the one SynthesiseClip
// gives, and the next scene's sources share it.
TEST_F(AudioTest, ClipsAreSynthesisedWhenTheyFirstPlay) {
    StartApp();
    LoadAudioScene();
    AudioSource* win = Source("WinSound");
    ASSERT_TRUE(win->clip);
    EXPECT_EQ(win->clip->name, "win");
    EXPECT_FALSE(win->clip->made()) << "built, not yet played";
    EXPECT_FALSE(Source("popUP")->clip->made());
    Frames(1);
    audio()->WinSounds();
    EXPECT_TRUE(win->isPlaying());
    EXPECT_TRUE(win->clip->made()) << "playing it (here: how long it plays) made it";
    EXPECT_EQ(win->clip->Samples(), SynthesiseClip(ClipKind::Win).Samples());
    EXPECT_FALSE(Source("popUP")->clip->made()) << "a clip nobody played stays unmade";
    // Keeps the clip and not the source, because the next load replaces the scene that `win`
    // belongs to.
    std::shared_ptr<const AudioClip> played = win->clip;
    LoadAudioScene();
    EXPECT_EQ(Source("WinSound")->clip, played);
}

// A device that must not stall a frame (the windowed front ends') makes the music a little
// each frame: its first play makes none of it, the voice is silent until the loop is made, then
// it sounds, and it is the loop SynthesiseClip makes in one go. The recorder (no budget) makes
// it at once, as before.
TEST_F(AudioTest, TheMusicIsMadeOverFramesByADeviceThatMustNotStall) {
    StartApp();
    LoadAudioScene();
    AudioSource* run = Source("runClip");
    if (run->clip->made()) GTEST_SKIP() << "an earlier test in this process made the loop";
    AudioMix mix;
    mix.MakeClipsWithin(0.001);
    AudioDevice::SetCurrent(&mix);
    run->Play();
    EXPECT_FALSE(run->clip->made()) << "the play made the whole loop at once";
    std::vector<float> block(2048);
    mix.Render(block.data(), block.size());
    EXPECT_EQ(PeakAbs(block), 0.0f) << "a voice sounded before its clip was made";
    int frames = 0;
    for (; !run->clip->made() && frames < 100000; ++frames) mix.MakeWaitingClips();
    EXPECT_GT(frames, 20) << "the loop was made in a few large pieces";
    ASSERT_TRUE(run->clip->made());
    mix.Render(block.data(), block.size());
    EXPECT_GT(PeakAbs(block), 0.001f) << "the made loop does not sound";
    EXPECT_EQ(run->clip->Samples(), SynthesiseClip(ClipKind::RunLoop).Samples());
    AudioDevice::SetCurrent(nullptr);
}

TEST_F(AudioTest, AStoredHalfCountsAsOffAndIsRewrittenAsTheMutedValue) {
    StartApp();
    LoadAudioScene();
    prefs().SetFloat("_Sounds", 0.5f);
    // The value was put straight into the preferences, without a call to the manager, so this
    // frame is what lets the manager find and apply it.
    Frames(1);
    EXPECT_EQ(prefs().GetFloat("_Sounds"), 0.0001f);
    // As a gain in decibels the muted value gives 20 * log10(0.0001) = -80, and the full value 1
    // gives 0. A true zero would have no finite logarithm.
    EXPECT_EQ(Db("Sound"), -80.0f);
    EXPECT_TRUE(Shown("soundOffIcon"));
    EXPECT_FALSE(Shown("soundOnIcon"));
    EXPECT_EQ(Db("Music"), 0.0f) << "the other switch is untouched";
}

// One row per switch, with the operations given by name. `parameter` also decides how the key is
// stored: with one, a float that is 0.0001 when muted; without one, an int that is 0.
struct SwitchCase {
    const char* mute;
    const char* unmute;
    const char* key;
    const char* parameter;  // null for vibration
    const char* onIcon;
    const char* offIcon;
};

class AudioSwitchTest : public AudioTest, public ::testing::WithParamInterface<SwitchCase> {
   protected:
    void Call(const char* action) {
        std::string error;
        // Looks the operation up by name in the class information and runs it with no arguments. A
        // failing ASSERT leaves this helper only, and the calling test goes on.
        ASSERT_TRUE(audio()->classInfo().FindAction(action)->invoke(audio(), {}, error)) << error;
    }
    // The stored value as a number, whatever the key's kind.
    float StoredValue(const char* key) {
        // Reads the key by the kind it is stored as, with -1 for a missing key, which matches
        // neither the on nor the off value.
        return GetParam().parameter ? prefs().GetFloat(key, -1) : float(prefs().GetInt(key, -1));
    }
};

TEST_P(AudioSwitchTest, MutingTwiceLeavesOneStateAndUnmutingRestoresIt) {
    const SwitchCase c = GetParam();
    StartApp();
    LoadAudioScene();
    Frames(1);
    Call(c.mute);
    // The second call must change nothing. An operation that toggled would switch the sound back
    // on here and fail the checks below.
    Call(c.mute);
    EXPECT_EQ(StoredValue(c.key), c.parameter ? 0.0001f : 0.0f);
    if (c.parameter) {
        EXPECT_EQ(Db(c.parameter), -80.0f);
    }
    EXPECT_TRUE(Shown(c.offIcon));
    EXPECT_FALSE(Shown(c.onIcon));

    // A scene load re-applies what is stored.
    LoadAudioScene();
    Frames(1);
    if (c.parameter) {
        EXPECT_EQ(Db(c.parameter), -80.0f);
    }
    EXPECT_TRUE(Shown(c.offIcon));

    // Unmuting runs on the newly loaded manager, so it must work from the stored state and not
    // from what the earlier manager remembered.
    Call(c.unmute);
    EXPECT_EQ(StoredValue(c.key), 1.0f);
    if (c.parameter) {
        EXPECT_EQ(Db(c.parameter), 0.0f);
    }
    EXPECT_TRUE(Shown(c.onIcon));
    EXPECT_FALSE(Shown(c.offIcon));
}

INSTANTIATE_TEST_SUITE_P(SoundMusicVibration, AudioSwitchTest,
                         ::testing::Values(SwitchCase{"MuteSounds", "UnmuteSounds", "_Sounds",
                                                      "Sound", "soundOnIcon", "soundOffIcon"},
                                           SwitchCase{"MuteMusic", "UnmuteMusic", "_Music", "Music",
                                                      "musicOnIcon", "musicOffIcon"},
                                           SwitchCase{"MuteVibration", "UnmuteVibration",
                                                      "_Vibration", nullptr, "vibrationOnIcon",
                                                      "vibrationOffIcon"}),
                         [](const auto& testCase) { return std::string(testCase.param.mute); });

TEST_F(AudioTest, MusicOffSilencesTheLoopThroughTheMixerWithoutStoppingIt) {
    StartApp();
    LoadAudioScene();
    prefs().SetFloat("_Music", 0.0001f);
    Frames(1);
    AudioSource* run = Source("runClip");
    EXPECT_TRUE(run->isPlaying());
    // Exactly 0 is wanted, although -80 dB taken as a plain ratio would still be 0.0001. The muted
    // level therefore has to count as full silence.
    EXPECT_EQ(run->effectiveGain(), 0.0f);
    EXPECT_EQ(Source("hitClip")->effectiveGain(), 1.0f) << "effects go through \"Sound\"";
}

TEST_F(AudioTest, VibrationOffSilencesTheCrashWhileEffectsStayOn) {
    StartApp();
    LoadAudioScene();
    Frames(1);
    // Muting vibration leaves the "Sound" level at 0 dB. The crash stays silent because the car
    // checks the stored value before it asks for the sound.
    audio()->MuteVibration();
    EXPECT_EQ(prefs().GetInt("_Vibration", 1), 0);
    auto* car = host->engine().activeScene()->Find("Car")->GetComponent<CrashStandIn>();
    car->Crash();
    EXPECT_FALSE(Source("hitClip")->isPlaying());
    EXPECT_EQ(Db("Sound"), 0.0f);

    audio()->UnmuteVibration();
    car->Crash();
    EXPECT_TRUE(Source("hitClip")->isPlaying());
}

TEST_F(AudioTest, AnyStoredVibrationOtherThanOneCountsAsOff) {
    StartApp();
    LoadAudioScene();
    // A 2 is neither of the two values the switch writes. It has to be treated as off and stored
    // again as 0, so that later readers see a plain off.
    prefs().SetInt("_Vibration", 2);
    Frames(1);
    EXPECT_EQ(prefs().GetInt("_Vibration"), 0);
    EXPECT_TRUE(Shown("vibrationOffIcon"));
}

// [SECTION] Playing

struct PlayCase {
    const char* operation;
    const char* source;
    const char* warning;  // what a missing source logs
};

class AudioPlayTest : public AudioTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(AudioPlayTest, EachOperationPlaysItsSourceOrWarnsWhenItIsMissing) {
    const PlayCase c = GetParam();
    StartApp();
    LoadAudioScene();
    Frames(1);
    AudioSource* source = Source(c.source);
    // Checked before the operation runs, so that playing afterwards can only be put down to that
    // operation.
    EXPECT_FALSE(source->isPlaying());
    std::string error;
    const ActionInfo* op = audio()->classInfo().FindAction(c.operation);
    ASSERT_NE(op, nullptr);
    ASSERT_TRUE(op->invoke(audio(), {}, error));
    EXPECT_TRUE(source->isPlaying());
    // Moves the playback position past zero. Without these frames a restart at 0 could not be less
    // than the time noted before it.
    Frames(3);
    const double before = source->playbackTime();
    ASSERT_TRUE(op->invoke(audio(), {}, error));
    EXPECT_LT(source->playbackTime(), before) << "a second play restarts the sound";

    // `source` must not be used after this. The frame that follows lets the removal take effect
    // before the operation runs without its source.
    Destroy(source->gameObject());
    Frames(1);
    ASSERT_TRUE(op->invoke(audio(), {}, error));
    EXPECT_TRUE(Logged(LogLevel::Warning, c.warning)) << c.warning;
}

INSTANTIATE_TEST_SUITE_P(
    EveryOperation, AudioPlayTest,
    ::testing::Values(
        PlayCase{"PlayHitSound", "hitClip", "Hit clip is missing."},
        PlayCase{"PlayMoveSound", "MoveClip", "Move clip is missing."},
        PlayCase{"PlayFinishClip", "FinishClip", "Win clip is missing."},
        PlayCase{"PlayBtnClick", "BtnClick", "BtnClick clip is missing."},
        PlayCase{"AmbulanceSound", "ambulanceClip", " ambulanceClip clip is missing."},
        PlayCase{"PopUpSound", "popUP", "popUP is not set"},
        PlayCase{"WinSounds", "WinSound", "WinSound is not set"},
        PlayCase{"LooseSounds", "Loosesound", "Loosesound is not set"},
        PlayCase{"DailyRewardSound", "dailyRewardsound", "dailyRewardsound is not set"},
        PlayCase{"PedHit", "padestrainHit", "padestrainHit is not set"}),
    [](const auto& testCase) { return std::string(testCase.param.operation); });

TEST_F(AudioTest, WithoutALoopOrAMixerTheSwitchesStillApplyAndSayWhatIsMissing) {
    StartApp();
    LoadScene([](Scene& s) {
        GameObject* g = BuildAudiomanager(s);
        auto* m = g->GetComponent<Audiomanager>();
        // Both fields are cleared inside the scene builder, before the frame below in which the
        // manager reports what it lacks.
        m->runClip = nullptr;
        m->musicdMixer = nullptr;
    });
    prefs().SetFloat("_Music", 0.0001f);
    Frames(1);
    EXPECT_TRUE(Logged(LogLevel::Warning, "Run clip is missing."));
    EXPECT_TRUE(Logged(LogLevel::Warning, "musicdMixer is not set"));
    EXPECT_EQ(prefs().GetFloat("_Music"), 0.0001f);
    // The missing music mixer must not stop the work halfway: the effects' level is still applied.
    EXPECT_EQ(Db("Sound"), 0.0f);
}

TEST_F(AudioTest, TheFirstManagerOfASceneIsTheInstanceAndTheNextSceneGetsItsOwn) {
    StartApp();
    GameObject* first = nullptr;
    LoadScene([&](Scene& s) {
        // Two managers in one scene compete for the instance, and the one built first has to win.
        first = BuildAudiomanager(s);
        BuildAudiomanager(s);
    });
    Frames(1);
    EXPECT_EQ(audio()->gameObject(), first);
    LoadAudioScene();
    Frames(1);
    ASSERT_NE(audio(), nullptr) << "the manager lives for one scene; the next claims anew";
    // A manager in the persistent scene would outlive the load and keep the instance, so it has to
    // belong to the scene just loaded.
    EXPECT_NE(audio()->gameObject()->scene(), &host->engine().persistentScene());
}

// [SECTION] Clips

// [SECTION] The mixer, heard through a recorder

// A loud, smooth tone: its own steps stay under 0.05 of full scale, so any larger jump in the
// mix is the mixer's doing, while a cut in one sample would jump by up to 0.8.
std::shared_ptr<const AudioClip> Tone(float amplitude = 0.8f, double hz = 200) {
    // One second of samples, so that a whole-number hz ends on a full cycle: 200 Hz gives 200 of
    // them. The largest step grows with both amplitude and hz, so raising either default can break
    // the 0.05 limit used below.
    std::vector<float> samples(size_t{kClipSampleRate});  // a whole number of cycles: loops
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            amplitude * float(std::sin(6.283185307179586 * hz * double(i) / kClipSampleRate));
    return std::make_shared<const AudioClip>("tone", kClipSampleRate, std::move(samples));
}

// Plays a looping tone through the app's audio source into a recorder, so that the tests can judge
// the mixed samples themselves. Time in the recording moves on when Hear() is called.
class MixTest : public GameAppTest {
   protected:
    void SetUp() override {
        // The recorder has to be the current device before the app starts and the source plays, or
        // the sound would go elsewhere.
        AudioDevice::SetCurrent(&mix);
        StartApp();
        LoadScene([this](Scene& s) {
            source = s.CreateObject("tone")->AddComponent<AudioSource>();
            source->clip = Tone();
            source->loop = true;
        });
    }
    void TearDown() override {
        // The app is shut down while the recorder is still the device. The pointer is cleared
        // after that, because `mix` is destroyed along with the fixture.
        GameAppTest::TearDown();
        AudioDevice::SetCurrent(nullptr);
    }
    // Renders `seconds`; returns where they start in the recording.
    size_t Hear(double seconds) {
        // The length before rendering is the index of the first new sample, which lets a test look
        // at one stretch of the recording.
        size_t from = mix.samples().size();
        mix.Advance(seconds);
        return from;
    }
    std::vector<float> Heard() const {
        std::vector<float> v;
        // Dividing by 32767 maps 16-bit full scale to 1.0, so the limits in the tests are
        // fractions of full scale.
        for (int16_t s : mix.samples()) v.push_back(float(s) / 32767.0f);
        return v;
    }
    AudioRecorder mix{kClipSampleRate};
    AudioSource* source = nullptr;
};

TEST_F(MixTest, StopPauseResumeRestartAndMuteGlideInsteadOfJumping) {
    source->mixer = nullptr;
    source->Play();
    // The odd durations make the changes fall inside a cycle. Here 0.1013 s at 200 Hz is 20.26
    // cycles, close to the crest of the wave, where a hard cut would jump by nearly 0.8.
    Hear(0.1013);
    source->Pause();
    Hear(0.0517);
    source->UnPause();
    Hear(0.0731);
    source->Play();  // a restart while it plays
    EXPECT_EQ(mix.voiceCount(), 2u) << "the first voice fades out under the second";
    // Long enough for the replaced voice to finish its fade, after which one voice is left.
    Hear(0.0293);
    EXPECT_EQ(mix.voiceCount(), 1u);
    source->mute = true;
    Hear(0.0411);
    source->mute = false;
    Hear(0.0377);
    source->Stop();
    Hear(0.05);
    const std::vector<float> heard = Heard();
    EXPECT_GT(PeakAbs(heard), 0.75f);
    EXPECT_LE(LargestStep(heard), 0.05f);
    // The stop is followed by 0.05 s of recording and the last 0.03 s must be exactly zero, which
    // leaves 0.02 s for the fade.
    EXPECT_EQ(PeakAbs(std::span(heard).last(size_t(0.03 * kClipSampleRate))), 0.0f)
        << "silent once the stop's fade is over";
    EXPECT_EQ(mix.voiceCount(), 0u);
}

TEST_F(MixTest, APausedSourceGoesOnFromWhereItPaused) {
    source->Play();
    Hear(0.2);
    source->Pause();
    // The pause covers 0.2 s to 0.7 s of the recording. The silence check starts at 0.25 s, which
    // gives the fade-out 50 ms to end.
    Hear(0.5);
    source->UnPause();
    const size_t resumed = Hear(0.2);
    const std::vector<float> heard = Heard();
    // Silent while paused, then the tone again at full level.
    EXPECT_LT(PeakAbs(std::span(heard).subspan(size_t(0.25 * kClipSampleRate), 4000)), 1e-4f);
    // Skips the first 400 samples after resuming, where the sound may still be fading in.
    EXPECT_GT(PeakAbs(std::span(heard).subspan(resumed + 400)), 0.75f);
}

TEST_F(MixTest, TheLimiterHoldsAPileOfLoudVoicesUnderFullScaleAndLeavesAQuietOneAlone) {
    // Eight voices of 0.8 could add up to 6.4 times full scale. Their pitches run from 200 to 459
    // Hz in steps of 37, so the crests drift in and out of line.
    for (int i = 0; i < 8; ++i) source->PlayOneShot(Tone(0.8f, 200 + 37 * i));
    Hear(0.5);
    const float piled = PeakAbs(Heard());
    // The small allowance covers rounding to 16 bits, where one step is about 0.00003.
    EXPECT_LE(piled, SoftLimiter::kThreshold + 1e-4f);
    EXPECT_GT(piled, 0.85f) << "the pile is limited, not silenced";

    // Alone and quiet, a sound comes through sample for sample, only delayed by the look-ahead.
    AudioRecorder quiet(kClipSampleRate);
    // A separate recorder keeps the eight loud voices out of this measurement.
    AudioDevice::SetCurrent(&quiet);
    auto clip = Tone(0.3f);
    source->PlayOneShot(clip);
    quiet.Advance(0.2);
    // Switches back before `quiet` goes out of scope, so that the current device never points at a
    // destroyed recorder.
    AudioDevice::SetCurrent(&mix);
    // Turns the look-ahead time into a whole number of samples, the offset at which the clip's
    // first sample appears in the recording.
    const size_t delay = size_t(std::lround(SoftLimiter::kLookAheadSeconds * kClipSampleRate));
    for (size_t i = 0; i < 2000; ++i)
        ASSERT_EQ(quiet.samples()[i + delay], int16_t(std::lround(clip->Samples()[i] * 32767.0f)))
            << "sample " << i;
}

TEST(Wav, WhatIsWrittenReadsBackAndAWrongFileIsNamed) {
    std::filesystem::create_directories(OFFRAMP_TEST_TMP);
    const std::string path = std::string(OFFRAMP_TEST_TMP) + "/roundtrip.wav";
    // Covers silence, the smallest steps either side of it and both ends of the scale, where a
    // wrong scale or rounding would show first.
    const std::vector<int16_t> pcm{0, 1, -1, 32767, -32767, 1234};
    std::string error;
    ASSERT_TRUE(WriteWav(path, 22050, pcm, error)) << error;
    int rate = 0;
    std::vector<float> back;
    ASSERT_TRUE(ReadWav(path, rate, back, error)) << error;
    EXPECT_EQ(rate, 22050);
    ASSERT_EQ(back.size(), pcm.size());
    // Scaling back by 32767 and rounding must give the very integers that were written, so the
    // float form may lose nothing.
    for (size_t i = 0; i < pcm.size(); ++i) EXPECT_EQ(std::lround(back[i] * 32767.0f), pcm[i]);
    { std::ofstream(path, std::ios::binary | std::ios::trunc) << "RIFF0000WAVEdata"; }
    // The broken text has replaced the good file at the same path. The read must fail, and its
    // message must name the file.
    EXPECT_FALSE(ReadWav(path, rate, back, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(WriteWav("/nonexistent-folder/x.wav", 22050, pcm, error));
    EXPECT_NE(error.find("cannot open /nonexistent-folder/x.wav"), std::string::npos) << error;
}

constexpr ClipKind kAllClips[] = {ClipKind::Hit,           ClipKind::Siren, ClipKind::Move,
                                  ClipKind::RunLoop,       ClipKind::Click, ClipKind::Finish,
                                  ClipKind::Win,           ClipKind::Lose,  ClipKind::DailyReward,
                                  ClipKind::PedestrianHit, ClipKind::PopUp, ClipKind::Star};

TEST(Clips, EveryClipIsAudibleBoundedAndFreeOfClicksAtItsEnds) {
    std::set<std::string> names;
    for (ClipKind kind : kAllClips) {
        const AudioClip clip = SynthesiseClip(kind);
        SCOPED_TRACE(clip.name);
        names.insert(clip.name);
        // The lower bound also ensures that there are samples, which front(), back() and the
        // division by the sample count below rely on.
        ASSERT_GT(clip.length(), 0.04f);
        ASSERT_LT(clip.length(), 40.0f);
        float peak = 0;
        double energy = 0;
        for (float v : clip.Samples()) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
            energy += double(v) * v;
        }
        // At its place in the level plan, with room for the rest of the mix above its peak.
        EXPECT_NEAR(LoudnessDb(clip.Samples(), clip.sampleRate), ClipLoudnessDb(kind), 0.05);
        EXPECT_LT(peak, 0.5f);
        // The root of the mean square measures the whole clip, so a single high sample in near
        // silence would not pass.
        EXPECT_GT(std::sqrt(energy / clip.Samples().size()), 0.01) << "audible, not a lone spike";
        const float first = clip.Samples().front(), last = clip.Samples().back();
        if (ClipLoops(kind)) {
            // The loop's end must run into its start as smoothly as any two neighbouring samples.
            float largestStep = 0;
            for (size_t i = 1; i < clip.Samples().size(); ++i)
                largestStep =
                    std::max(largestStep, std::fabs(clip.Samples()[i] - clip.Samples()[i - 1]));
            // Compares the jump from last sample to first with the largest jump inside the clip.
            // The seam may be as steep as the music itself, but no steeper.
            EXPECT_LE(std::fabs(first - last), largestStep);
        } else {
            // A sound that plays once starts from silence and ends in it, so both ends must lie
            // close to zero or they would be heard as a click.
            EXPECT_LT(std::fabs(first), 1e-3f);
            EXPECT_LT(std::fabs(last), 1e-3f);
        }
    }
    EXPECT_EQ(names.size(), std::size(kAllClips)) << "every clip has its own name";
}

TEST(Clips, TheMusicRunsHalfAMinuteBeforeItRepeats) {
    const AudioClip music = SynthesiseClip(ClipKind::RunLoop);
    ASSERT_GE(music.length(), 30.0f);
    // No shorter repeat inside it: every later bar-long stretch differs from the opening one
    // (a loop of a shorter loop would match one of them sample for sample).
    const size_t bar = size_t(2 * music.sampleRate);
    // Compares whole stretches of two seconds. With at least 30 s of music, that makes 14 or more
    // later stretches to hold against the first.
    for (size_t at = bar; at + bar <= music.Samples().size(); at += bar) {
        double diff = 0;
        for (size_t i = 0; i < bar; ++i)
            diff += std::fabs(music.Samples()[i] - music.Samples()[at + i]);
        // The sum is divided by the stretch's length, so the limit is an average difference per
        // sample.
        EXPECT_GT(diff / double(bar), 1e-3) << "bar at " << at / bar << " repeats the first";
    }
}

TEST(Clips, SynthesisIsDeterministicAndEveryClipSoundsDifferent) {
    std::vector<AudioClip> clips;
    for (ClipKind kind : kAllClips) {
        clips.push_back(SynthesiseClip(kind));
        // Synthesises the clip a second time and wants equal samples, not merely similar ones.
        EXPECT_EQ(SynthesiseClip(kind).Samples(), clips.back().Samples()) << clips.back().name;
    }
    // Two requests must return the same object, which is what lets sources share a clip already
    // made.
    EXPECT_EQ(SharedClip(ClipKind::Hit).get(), SharedClip(ClipKind::Hit).get());
    // Distinct: no two clips share their length and their opening tenth of a second.
    for (size_t a = 0; a < clips.size(); ++a)
        for (size_t b = a + 1; b < clips.size(); ++b) {
            // Limited by the shorter clip of the pair, so neither index runs past its end.
            size_t n =
                std::min({clips[a].Samples().size(), clips[b].Samples().size(), size_t(2205)});
            double diff = 0;
            for (size_t i = 0; i < n; ++i)
                diff += std::fabs(clips[a].Samples()[i] - clips[b].Samples()[i]);
            // Different lengths are enough to tell two clips apart. With equal lengths, the
            // openings must differ by more than 0.01 per sample on average.
            EXPECT_TRUE(clips[a].Samples().size() != clips[b].Samples().size() || diff / n > 0.01)
                << clips[a].name << " vs " << clips[b].name;
        }
}

}  // namespace
