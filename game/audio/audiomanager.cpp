// Audiomanager (audiomanager.h): the effects and the background loop, played through the
// platform's audio sources, and the sound, music and vibration switches kept in the store.
#include "game/audio/audiomanager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/audio/clips.h"
#include "platform/core/fmath.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace offramp::game {

namespace {

// Hiding runs second, so an icon listed on both sides ends up hidden. References that resolve to
// null are skipped, which lets a scene leave some icons out, and an empty list does nothing.
void ShowIcons(const std::vector<Ref<GameObject>>& show, const std::vector<Ref<GameObject>>& hide) {
    for (const auto& icon : show)
        if (GameObject* g = icon.get()) g->SetActive(true);
    for (const auto& icon : hide)
        if (GameObject* g = icon.get()) g->SetActive(false);
}

// Plays a source from its start (restarting it when already playing), or logs `warning`.
void PlayOrWarn(const Ref<AudioSource>& source, const char* warning) {
    if (AudioSource* s = source.get()) {
        s->Play();
        return;
    }
    Log::Warning(warning);
}

// The sources the scene must set; a missing one still must not crash the level.
void PlayRequired(const Ref<AudioSource>& source, const char* operation, const char* field) {
    if (AudioSource* s = source.get()) {
        s->Play();
        return;
    }
    Log::Warning(std::string("Audiomanager.") + operation + ": the audio source " + field +
                 " is not set in this scene; no sound played");
}

// The mixer's floor: 0 dB is full volume, -80 dB silence. 20 × log10 of a stored 0 (or less,
// as a damaged store might hold) would be -inf or NaN.
float Decibels(float value) {
    // Written as a negated test so that NaN is caught too: every comparison with NaN is false, so
    // `value <= 0` would let it through to the logarithm.
    if (!(value > 0)) return -80.0f;
    // Worked values: 1.0 gives 20 × 0 = 0 dB, 0.5 gives about -6 dB, and 0.0001 gives 20 × -4 =
    // -80 dB, exactly the floor. Only the low end is clamped, so a value above 1 would come out as
    // a positive gain.
    return std::max(-80.0f, 20.0f * fm::Log10(value));
}

// Appends without clearing, so a second call on the same field would list its icons twice.
void SetIcons(std::vector<Ref<GameObject>>& field, const std::vector<GameObject*>& icons) {
    for (GameObject* g : icons) field.push_back(Ref<GameObject>(g));
}

}  // namespace

void Audiomanager::Reflect(ClassBuilder<Audiomanager>& c) {
    c.Instance(&Audiomanager::Instance);
    c.Field("soundMixer", &Audiomanager::soundMixer);
    c.Field("musicdMixer", &Audiomanager::musicdMixer);
    c.Field("soundOn", &Audiomanager::soundOn);
    c.Field("soundOff", &Audiomanager::soundOff);
    c.Field("musicOn", &Audiomanager::musicOn);
    c.Field("musicOff", &Audiomanager::musicOff);
    c.Field("vibrationOn", &Audiomanager::vibrationOn);
    c.Field("VibrationOff", &Audiomanager::VibrationOff);
    c.Field("hitClip", &Audiomanager::hitClip);
    c.Field("ambulanceClip", &Audiomanager::ambulanceClip);
    c.Field("MoveClip", &Audiomanager::MoveClip);
    c.Field("runClip", &Audiomanager::runClip);
    c.Field("BtnClick", &Audiomanager::BtnClick);
    c.Field("FinishClip", &Audiomanager::FinishClip);
    c.Field("WinSound", &Audiomanager::WinSound);
    c.Field("Loosesound", &Audiomanager::Loosesound);
    c.Field("dailyRewardsound", &Audiomanager::dailyRewardsound);
    c.Field("padestrainHit", &Audiomanager::padestrainHit);
    c.Field("popUP", &Audiomanager::popUP);
    c.Field("starClip", &Audiomanager::starClip);
    c.Action("CheckSound", &Audiomanager::CheckSound);
    c.Action("CheckMusic", &Audiomanager::CheckMusic);
    c.Action("CheckVibration", &Audiomanager::CheckVibration);
    c.Action("MuteSounds", &Audiomanager::MuteSounds);
    c.Action("UnmuteSounds", &Audiomanager::UnmuteSounds);
    c.Action("MuteMusic", &Audiomanager::MuteMusic);
    c.Action("UnmuteMusic", &Audiomanager::UnmuteMusic);
    c.Action("MuteVibration", &Audiomanager::MuteVibration);
    c.Action("UnmuteVibration", &Audiomanager::UnmuteVibration);
    c.Action("PlayRunMusic", &Audiomanager::PlayRunMusic);
    c.Action("PlayHitSound", &Audiomanager::PlayHitSound);
    c.Action("PlayMoveSound", &Audiomanager::PlayMoveSound);
    c.Action("PlayFinishClip", &Audiomanager::PlayFinishClip);
    c.Action("PlayBtnClick", &Audiomanager::PlayBtnClick);
    c.Action("AmbulanceSound", &Audiomanager::AmbulanceSound);
    c.Action("PopUpSound", &Audiomanager::PopUpSound);
    c.Action("WinSounds", &Audiomanager::WinSounds);
    c.Action("LooseSounds", &Audiomanager::LooseSounds);
    c.Action("DailyRewardSound", &Audiomanager::DailyRewardSound);
    c.Action("PedHit", &Audiomanager::PedHit);
}

void Audiomanager::Awake() {
    ClaimInstance(Instance, this);
}

// The loop is started even when music is switched off; CheckMusic then pulls the mixer parameter
// down, so the loop runs on unheard. Each check ends in a Mute or Unmute call, which brings mixer
// and icons in line with the store and writes the value back.
void Audiomanager::Start() {
    PlayRunMusic();
    CheckSound();
    CheckMusic();
    CheckVibration();
}

// [SECTION] Switches

void Audiomanager::CheckSound() {
    // Only an exact 1 is on: the game writes 1 or 0.0001, and anything else is not its own.
    if (PrefStore::Current().GetFloat(kSoundsKey, 1.0f) == 1.0f)
        UnmuteSounds();
    else
        MuteSounds();
}

void Audiomanager::CheckMusic() {
    if (PrefStore::Current().GetFloat(kMusicKey, 1.0f) == 1.0f)
        UnmuteMusic();
    else
        MuteMusic();
}

// Vibration is kept as an integer, not a float like the other two switches, and has no mixer
// behind it: here the switch amounts to the stored number and its icons.
void Audiomanager::CheckVibration() {
    if (PrefStore::Current().GetInt(kVibrationKey, 1) == 1)
        UnmuteVibration();
    else
        MuteVibration();
}

// Shared by the four sound and music methods. The store is written before the mixer is looked up,
// so a scene without a mixer still keeps the player's choice, and the next Start that finds a
// mixer applies it.
void Audiomanager::SetSwitch(const char* key, float value, Ref<AudioMixer>& mixer,
                             const char* parameter, const char* mixerField) {
    PrefStore& prefs = PrefStore::Current();
    // Must come before the read below, which takes the level from the stored value. That read's
    // fallback of 0 would map to -80 dB.
    prefs.SetFloat(key, value);
    // The volume follows what the store holds, so the mixer can never disagree with it.
    const float db = Decibels(prefs.GetFloat(key, 0.0f));
    AudioMixer* m = mixer.get();
    if (!m) {
        Log::Warning(std::string("Audiomanager: ") + mixerField +
                     " is not set in this scene; the \"" + parameter + "\" volume was not changed");
        return;
    }
    // A false result is only logged. The callers go on to ShowIcons either way, so the icons show
    // the stored choice even when the volume could not be changed.
    if (!m->SetFloat(parameter, db))
        Log::Warning(std::string("Audiomanager: the mixer '") + NameOfObject(m) +
                     "' does not expose \"" + parameter + "\"; expose it when the scene is built");
}

void Audiomanager::UnmuteSounds() {
    SetSwitch(kSoundsKey, 1.0f, soundMixer, kSoundParameter, "soundMixer");
    ShowIcons(soundOn, soundOff);
}

// The same key and parameter as UnmuteSounds, with the two icon lists swapped. The effect sources
// are not stopped; they keep playing into a lowered mixer parameter.
void Audiomanager::MuteSounds() {
    SetSwitch(kSoundsKey, kMutedValue, soundMixer, kSoundParameter, "soundMixer");
    ShowIcons(soundOff, soundOn);
}

void Audiomanager::UnmuteMusic() {
    SetSwitch(kMusicKey, 1.0f, musicdMixer, kMusicParameter, "musicdMixer");
    ShowIcons(musicOn, musicOff);
}

// Turns the level down and leaves runClip playing, so UnmuteMusic only has to raise the level
// again and the loop needs no restart.
void Audiomanager::MuteMusic() {
    SetSwitch(kMusicKey, kMutedValue, musicdMixer, kMusicParameter, "musicdMixer");
    ShowIcons(musicOff, musicOn);
}

void Audiomanager::UnmuteVibration() {
    PrefStore::Current().SetInt(kVibrationKey, 1);
    ShowIcons(vibrationOn, VibrationOff);
}

void Audiomanager::MuteVibration() {
    PrefStore::Current().SetInt(kVibrationKey, 0);
    ShowIcons(VibrationOff, vibrationOn);
}

// [SECTION] Playing

void Audiomanager::PlayRunMusic() {
    AudioSource* s = runClip.get();
    if (!s) {
        Log::Warning("Run clip is missing.");
        return;
    }
    // Set here as well as in BuildAudiomanager, so the music repeats even if the source was placed
    // without its loop flag.
    s->loop = true;
    s->Play();
}

void Audiomanager::PlayHitSound() {
    PlayOrWarn(hitClip, "Hit clip is missing.");
}
void Audiomanager::PlayMoveSound() {
    PlayOrWarn(MoveClip, "Move clip is missing.");
}
void Audiomanager::PlayFinishClip() {
    PlayOrWarn(FinishClip, "Win clip is missing.");
}
void Audiomanager::PlayBtnClick() {
    PlayOrWarn(BtnClick, "BtnClick clip is missing.");
}
void Audiomanager::AmbulanceSound() {
    PlayOrWarn(ambulanceClip, " ambulanceClip clip is missing.");
}
// From here on the effects go through PlayRequired, whose warning names both the method and the
// empty field. Otherwise it behaves like PlayOrWarn.
void Audiomanager::PopUpSound() {
    PlayRequired(popUP, "PopUpSound", "popUP");
}

void Audiomanager::PlayStarSound() {
    PlayRequired(starClip, "PlayStarSound", "starClip");
}
void Audiomanager::WinSounds() {
    PlayRequired(WinSound, "WinSounds", "WinSound");
}
void Audiomanager::LooseSounds() {
    PlayRequired(Loosesound, "LooseSounds", "Loosesound");
}
void Audiomanager::DailyRewardSound() {
    PlayRequired(dailyRewardsound, "DailyRewardSound", "dailyRewardsound");
}
void Audiomanager::PedHit() {
    PlayRequired(padestrainHit, "PedHit", "padestrainHit");
}

// [SECTION] Scene placement

GameObject* BuildAudiomanager(Scene& scene, const AudiomanagerIcons& icons, GameObject* parent) {
    GameObject* object = scene.CreateObject("Audiomanager", parent);
    auto* manager = object->AddComponent<Audiomanager>();

    // One mixer serves both switches; each exposes its own parameter on it.
    GameObject* mixerObject = scene.CreateObject("AudioMixer", object);
    auto* mixer = mixerObject->AddComponent<AudioMixer>();
    // The names must be the constants that SetSwitch passes, or its SetFloat call finds no such
    // parameter. Both start at 0 dB, full volume, until Start applies the stored switches.
    mixer->Expose(Audiomanager::kSoundParameter, 0.0f);
    mixer->Expose(Audiomanager::kMusicParameter, 0.0f);
    manager->soundMixer = mixer;
    manager->musicdMixer = mixer;

    // Pairs a manager field, held as a pointer to member, with the object name and clip for it, so
    // one loop can build and assign every source. A new effect needs a row here as well as its
    // field.
    struct SourceSpec {
        Ref<AudioSource> Audiomanager::*field;
        const char* name;
        ClipKind clip;
    };
    const SourceSpec sources[] = {
        {&Audiomanager::hitClip, "hitClip", ClipKind::Hit},
        {&Audiomanager::ambulanceClip, "ambulanceClip", ClipKind::Siren},
        {&Audiomanager::MoveClip, "MoveClip", ClipKind::Move},
        {&Audiomanager::runClip, "runClip", ClipKind::RunLoop},
        {&Audiomanager::BtnClick, "BtnClick", ClipKind::Click},
        {&Audiomanager::FinishClip, "FinishClip", ClipKind::Finish},
        {&Audiomanager::WinSound, "WinSound", ClipKind::Win},
        {&Audiomanager::Loosesound, "Loosesound", ClipKind::Lose},
        {&Audiomanager::dailyRewardsound, "dailyRewardsound", ClipKind::DailyReward},
        {&Audiomanager::padestrainHit, "padestrainHit", ClipKind::PedestrianHit},
        {&Audiomanager::popUP, "popUP", ClipKind::PopUp},
        {&Audiomanager::starClip, "starClip", ClipKind::Star},
    };
    for (const SourceSpec& entry : sources) {
        GameObject* g = scene.CreateObject(entry.name, object);
        auto* source = g->AddComponent<AudioSource>();
        source->clip = SharedClip(entry.clip);
        source->loop = ClipLoops(entry.clip);
        source->mixer = mixer;
        // Only the run loop follows the music switch; every other source, the siren included,
        // follows the sound switch.
        source->mixerGroup = entry.clip == ClipKind::RunLoop ? Audiomanager::kMusicParameter
                                                             : Audiomanager::kSoundParameter;
        // The siren holds its full level for as long as it runs, so it sits lower than the
        // short effects, which it would otherwise drown (the level plan in clips.h).
        if (entry.clip == ClipKind::Siren) source->volume = kSirenVolume;
        // `.` binds tighter than `->*`, so this reads entry.field first and then assigns that
        // member of the manager.
        manager->*entry.field = source;
    }

    // The icons are made by the caller and only referenced here. Which of each pair is visible is
    // settled later, when Start runs the checks.
    SetIcons(manager->soundOn, icons.soundOn);
    SetIcons(manager->soundOff, icons.soundOff);
    SetIcons(manager->musicOn, icons.musicOn);
    SetIcons(manager->musicOff, icons.musicOff);
    SetIcons(manager->vibrationOn, icons.vibrationOn);
    SetIcons(manager->VibrationOff, icons.VibrationOff);
    return object;
}

}  // namespace offramp::game
