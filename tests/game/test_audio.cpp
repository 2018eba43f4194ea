// The audio manager's switches, mixer volumes, icons and play operations through the real
// engine, and the synthesised clips.
#include <cmath>
#include <set>
#include <string>

#include "game/audio/audiomanager.h"
#include "game/audio/clips.h"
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
        if (PrefStore::Current().GetInt("_Vibration", 1) == 1)
            Audiomanager::Instance->PlayHitSound();
    }
};

class AudioTest : public GameAppTest {
   protected:
    // A settings panel with one on and one off icon per switch, and the audio manager.
    void LoadAudioScene() {
        LoadScene([this](Scene& s) {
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

// --- Switches
// -------------------------------------------------------------------------------------

TEST_F(AudioTest, FreshStartTurnsEverythingOnAndStartsTheLoop) {
    StartApp();
    LoadAudioScene();
    Frames(1);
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

TEST_F(AudioTest, AStoredHalfCountsAsOffAndIsRewrittenAsTheMutedValue) {
    StartApp();
    LoadAudioScene();
    prefs().SetFloat("_Sounds", 0.5f);
    Frames(1);
    EXPECT_EQ(prefs().GetFloat("_Sounds"), 0.0001f);
    EXPECT_EQ(Db("Sound"), -80.0f);
    EXPECT_TRUE(Shown("soundOffIcon"));
    EXPECT_FALSE(Shown("soundOnIcon"));
    EXPECT_EQ(Db("Music"), 0.0f) << "the other switch is untouched";
}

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
        ASSERT_TRUE(audio()->classInfo().FindAction(action)->invoke(audio(), {}, error)) << error;
    }
    // The stored value as a number, whatever the key's kind.
    float StoredValue(const char* key) {
        return GetParam().parameter ? prefs().GetFloat(key, -1) : float(prefs().GetInt(key, -1));
    }
};

TEST_P(AudioSwitchTest, MutingTwiceLeavesOneStateAndUnmutingRestoresIt) {
    const SwitchCase c = GetParam();
    StartApp();
    LoadAudioScene();
    Frames(1);
    Call(c.mute);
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
                                                      "vibrationOffIcon"}));

TEST_F(AudioTest, MusicOffSilencesTheLoopThroughTheMixerWithoutStoppingIt) {
    StartApp();
    LoadAudioScene();
    prefs().SetFloat("_Music", 0.0001f);
    Frames(1);
    AudioSource* run = Source("runClip");
    EXPECT_TRUE(run->isPlaying());
    EXPECT_EQ(run->effectiveGain(), 0.0f);
    EXPECT_EQ(Source("hitClip")->effectiveGain(), 1.0f) << "effects go through \"Sound\"";
}

TEST_F(AudioTest, VibrationOffSilencesTheCrashWhileEffectsStayOn) {
    StartApp();
    LoadAudioScene();
    Frames(1);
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
    prefs().SetInt("_Vibration", 2);
    Frames(1);
    EXPECT_EQ(prefs().GetInt("_Vibration"), 0);
    EXPECT_TRUE(Shown("vibrationOffIcon"));
}

// --- Playing
// --------------------------------------------------------------------------------------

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
    EXPECT_FALSE(source->isPlaying());
    std::string error;
    const ActionInfo* op = audio()->classInfo().FindAction(c.operation);
    ASSERT_NE(op, nullptr);
    ASSERT_TRUE(op->invoke(audio(), {}, error));
    EXPECT_TRUE(source->isPlaying());
    Frames(3);
    const double before = source->playbackTime();
    ASSERT_TRUE(op->invoke(audio(), {}, error));
    EXPECT_LT(source->playbackTime(), before) << "a second play restarts the sound";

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
        PlayCase{"PedHit", "padestrainHit", "padestrainHit is not set"}));

TEST_F(AudioTest, WithoutALoopOrAMixerTheSwitchesStillApplyAndSayWhatIsMissing) {
    StartApp();
    LoadScene([](Scene& s) {
        GameObject* g = BuildAudiomanager(s);
        auto* m = g->GetComponent<Audiomanager>();
        m->runClip = nullptr;
        m->musicdMixer = nullptr;
    });
    prefs().SetFloat("_Music", 0.0001f);
    Frames(1);
    EXPECT_TRUE(Logged(LogLevel::Warning, "Run clip is missing."));
    EXPECT_TRUE(Logged(LogLevel::Warning, "musicdMixer is not set"));
    EXPECT_EQ(prefs().GetFloat("_Music"), 0.0001f);
    EXPECT_EQ(Db("Sound"), 0.0f);
}

TEST_F(AudioTest, TheFirstManagerOfASceneIsTheInstanceAndTheNextSceneGetsItsOwn) {
    StartApp();
    GameObject* first = nullptr;
    LoadScene([&](Scene& s) {
        first = BuildAudiomanager(s);
        BuildAudiomanager(s);
    });
    Frames(1);
    EXPECT_EQ(audio()->gameObject(), first);
    LoadAudioScene();
    Frames(1);
    ASSERT_NE(audio(), nullptr) << "the manager lives for one scene; the next claims anew";
    EXPECT_NE(audio()->gameObject()->scene(), &host->engine().persistentScene());
}

// --- Clips
// ----------------------------------------------------------------------------------------

constexpr ClipKind kAllClips[] = {ClipKind::Hit,           ClipKind::Siren, ClipKind::Move,
                                  ClipKind::RunLoop,       ClipKind::Click, ClipKind::Finish,
                                  ClipKind::Win,           ClipKind::Lose,  ClipKind::DailyReward,
                                  ClipKind::PedestrianHit, ClipKind::PopUp};

TEST(Clips, EveryClipIsAudibleBoundedAndFreeOfClicksAtItsEnds) {
    std::set<std::string> names;
    for (ClipKind kind : kAllClips) {
        const AudioClip clip = SynthesiseClip(kind);
        SCOPED_TRACE(clip.name);
        names.insert(clip.name);
        ASSERT_GT(clip.length(), 0.04f);
        ASSERT_LT(clip.length(), 10.0f);
        float peak = 0;
        double energy = 0;
        for (float v : clip.samples) {
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::fabs(v));
            energy += double(v) * v;
        }
        EXPECT_LE(peak, 0.81f);
        EXPECT_GE(peak, 0.79f);
        EXPECT_GT(std::sqrt(energy / clip.samples.size()), 0.02) << "audible, not a lone spike";
        const float first = clip.samples.front(), last = clip.samples.back();
        if (ClipLoops(kind)) {
            // The loop's end must run into its start as smoothly as any two neighbouring samples.
            float largestStep = 0;
            for (size_t i = 1; i < clip.samples.size(); ++i)
                largestStep =
                    std::max(largestStep, std::fabs(clip.samples[i] - clip.samples[i - 1]));
            EXPECT_LE(std::fabs(first - last), largestStep);
        } else {
            EXPECT_LT(std::fabs(first), 1e-3f);
            EXPECT_LT(std::fabs(last), 1e-3f);
        }
    }
    EXPECT_EQ(names.size(), std::size(kAllClips)) << "every clip has its own name";
}

TEST(Clips, SynthesisIsDeterministicAndEveryClipSoundsDifferent) {
    std::vector<AudioClip> clips;
    for (ClipKind kind : kAllClips) {
        clips.push_back(SynthesiseClip(kind));
        EXPECT_EQ(SynthesiseClip(kind).samples, clips.back().samples) << clips.back().name;
    }
    EXPECT_EQ(SharedClip(ClipKind::Hit).get(), SharedClip(ClipKind::Hit).get());
    // Distinct: no two clips share their length and their opening tenth of a second.
    for (size_t a = 0; a < clips.size(); ++a)
        for (size_t b = a + 1; b < clips.size(); ++b) {
            size_t n = std::min({clips[a].samples.size(), clips[b].samples.size(), size_t(2205)});
            double diff = 0;
            for (size_t i = 0; i < n; ++i)
                diff += std::fabs(clips[a].samples[i] - clips[b].samples[i]);
            EXPECT_TRUE(clips[a].samples.size() != clips[b].samples.size() || diff / n > 0.01)
                << clips[a].name << " vs " << clips[b].name;
        }
}

}  // namespace
