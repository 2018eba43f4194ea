// The game's sound clips, synthesised by our own code: no sound files ship with the game.
//
// Each clip is a few envelopes over sine, FM and noise voices, chosen so the sounds are short,
// pleasant and tell apart at once (a crash thumps, a coin dings, a win rises, a loss falls).
// Synthesis is deterministic: the same kind and sample rate always give the same samples, so
// tests and the state dump never depend on a random seed. Looping clips (the siren and the
// background loop) join their end to their start without a click.
//
// The level plan. Clips are scaled by loudness (LoudnessDb in platform/audio/measure.h: the RMS
// of a sound's 10 ms blocks within 20 dB of its loudest), as heard at 0 dB on both mixer
// parameters:
//
//   one-shot effects   -18 dBFS   every effect alike, so none drowns another
//   siren              -24 dBFS   6 dB under the effects: it runs for a whole level
//   music              -31.5 dBFS 13.5 dB under the effects (12-15 dB is usual for a game)
//
// The effects peak between -7 and -11 dBFS, so one of them over the music and the siren stays
// under -3 dBFS, clear of the mixer's limiter (platform/audio/mix.h, -1 dBFS); the limiter only
// has to catch two loud effects that land on the same instant.
#pragma once

#include <memory>

#include "platform/audio/audio.h"

namespace offramp::game {

enum class ClipKind {
    Hit,            // car crash: a crunch and a metal clank over a low thump
    Siren,          // emergency vehicle: a rising and falling round tone, loops
    Move,           // a car sets off: a short engine rev
    RunLoop,        // background music: sixteen bars (32 s), loops
    Click,          // button click: a short tick
    Finish,         // a car reaches its end point: a two-note coin ding
    Win,            // level complete: a rising major arpeggio
    Lose,           // level lost: a falling four-note phrase
    DailyReward,    // daily reward claimed: a sparkling arpeggio
    PedestrianHit,  // pedestrian hit: a slap and a falling squeak over a dull thud
    PopUp,          // a pop-up opens: a rising bubble pop
    Star,           // a star lands on the level-complete card: a bright two-bell chime
};

inline constexpr int kClipKindCount = 12;
inline constexpr int kClipSampleRate = 22050;

// The level plan above, in dBFS of loudness.
inline constexpr double kEffectLoudnessDb = -18.0;
inline constexpr double kSirenLoudnessDb = -24.0;
inline constexpr double kMusicLoudnessDb = -31.5;
// The siren's source volume (BuildAudiomanager); its clip is made louder by as much.
inline constexpr float kSirenVolume = 0.6f;

// The clip's name ("hit", "siren", ...), shown in the state dump.
const char* ClipName(ClipKind kind);
// Whether the clip is made to loop seamlessly.
bool ClipLoops(ClipKind kind);
// The clip's loudness as synthesised, dBFS: its place in the level plan, before its source's
// volume (only the siren's is below 1).
double ClipLoudnessDb(ClipKind kind);
// Synthesises the clip; equal inputs give equal samples.
AudioClip SynthesiseClip(ClipKind kind, int sampleRate = kClipSampleRate);
// The clip at the default rate, shared by every source: synthesised once per process, when it
// first plays (or its length is asked for), so building a scene makes no sound yet.
std::shared_ptr<const AudioClip> SharedClip(ClipKind kind);

}  // namespace offramp::game
