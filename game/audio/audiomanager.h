// Audiomanager: the game's sound effects, the background loop, and the player's three
// switches (sound effects, music, vibration).
//
// Each switch is stored ("_Sounds" and "_Music" as floats, 1 = on and 0.0001 = off;
// "_Vibration" as an int, 1 = on and 0 = off), re-applied before the manager's first frame and
// shown by "on" and "off" icons. Volume goes through the mixers' exposed "Sound" and "Music"
// parameters, set to 20 × log10(stored value) dB: 0 dB on, -80 dB off. The music switch only
// sets the mixer; the background loop keeps playing underneath.
//
// The start-up check counts only an exact 1 as on, so a stored 0.5 (never written by the game)
// counts as off and the mute that follows rewrites it as 0.0001. The vibration switch only
// stores its value and shows its icons: the car crash reads "_Vibration" and plays the hit sound
// only at 1. The vibrations themselves are game/audio/haptics.h's, which read the same switch.
//
// One Audiomanager lives per scene load (it is not app-wide); `Audiomanager::Instance` is the
// first live one. Scene builders place it with BuildAudiomanager.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"

namespace offramp::game {

class Audiomanager : public Component {
    OFFRAMP_CLASS(Audiomanager)
   public:
    // The first live manager, or empty.
    static inline Ref<Audiomanager> Instance;

    // Effects mixer, exposing "Sound".
    Ref<AudioMixer> soundMixer;
    // Music mixer, exposing "Music".
    Ref<AudioMixer> musicdMixer;
    // Switch icons in their on and off state, one of each per place the switch is shown.
    std::vector<Ref<GameObject>> soundOn, soundOff;
    std::vector<Ref<GameObject>> musicOn, musicOff;
    std::vector<Ref<GameObject>> vibrationOn, VibrationOff;
    // The sources (other classes play and pause some of them directly).
    Ref<AudioSource> hitClip;           // car crash
    Ref<AudioSource> ambulanceClip;     // emergency-vehicle siren
    Ref<AudioSource> MoveClip;          // a car starts its move
    Ref<AudioSource> runClip;           // background loop
    Ref<AudioSource> BtnClick;          // button click
    Ref<AudioSource> FinishClip;        // a car reaches its end point
    Ref<AudioSource> WinSound;          // level complete
    Ref<AudioSource> Loosesound;        // level lost
    Ref<AudioSource> dailyRewardsound;  // daily reward claimed
    Ref<AudioSource> padestrainHit;     // pedestrian hit
    Ref<AudioSource> popUP;             // pop-up opens
    // Ours: a star lands on the level-complete card.
    Ref<AudioSource> starClip;

    // Stored keys and mixer parameters.
    static constexpr const char* kSoundsKey = "_Sounds";
    static constexpr const char* kMusicKey = "_Music";
    static constexpr const char* kVibrationKey = "_Vibration";
    static constexpr const char* kSoundParameter = "Sound";
    static constexpr const char* kMusicParameter = "Music";
    // Stored float of a muted switch: 20 × log10 of it is the mixer's -80 dB floor.
    static constexpr float kMutedValue = 0.0001f;

    // Declares the fields (dump) and the actions (buttons, delayed calls, the runner's call).
    static void Reflect(ClassBuilder<Audiomanager>& c);

    // Claims the instance when none is live.
    void Awake() override;
    // Starts the background loop, then applies the three stored switches.
    void Start() override;

    // Apply the stored switch: exactly 1 (absent reads as 1) is on, anything else off.
    void CheckSound();
    void CheckMusic();
    void CheckVibration();
    // Set a switch, store it, apply it to its mixer, show its icons.
    void MuteSounds();
    void UnmuteSounds();
    void MuteMusic();
    void UnmuteMusic();
    void MuteVibration();
    void UnmuteVibration();

    // Loops the background clip ("Run clip is missing." without one).
    void PlayRunMusic();
    // Plays the crash sound; the caller tests "_Vibration" first.
    void PlayHitSound();
    // Plays the move sound.
    void PlayMoveSound();
    // Plays the end-point sound.
    void PlayFinishClip();
    // Plays the button click.
    void PlayBtnClick();
    // Plays the siren.
    void AmbulanceSound();
    // Plays the pop-up sound.
    void PopUpSound();
    // Play the level-complete, level-lost, daily-reward and pedestrian-hit sounds.
    void WinSounds();
    void LooseSounds();
    void DailyRewardSound();
    void PedHit();
    // Ours: plays the chime of a star landing on the level-complete card.
    void PlayStarSound();

   private:
    void SetSwitch(const char* key, float value, Ref<AudioMixer>& mixer, const char* parameter,
                   const char* mixerField);
};

// Icons the settings panels show for the switches. Scene builders that make the panels after
// the manager may instead push onto the manager's fields of the same names before the scene
// goes live.
struct AudiomanagerIcons {
    std::vector<GameObject*> soundOn, soundOff;
    std::vector<GameObject*> musicOn, musicOff;
    std::vector<GameObject*> vibrationOn, VibrationOff;
};

// Places the audio of one scene: the root object "Audiomanager" (under `parent` when given)
// with the manager, a child "AudioMixer" exposing "Sound" and "Music" at 0 dB (both mixer fields
// point at it), and one child source per clip, named after its field ("hitClip", "runClip",
// ...) and holding its synthesised clip. Effects go through "Sound", the background loop
// through "Music"; the siren and the background loop are set to loop. Returns the manager's
// object.
GameObject* BuildAudiomanager(Scene& scene, const AudiomanagerIcons& icons = {},
                              GameObject* parent = nullptr);

}  // namespace offramp::game
