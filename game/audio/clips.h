// The game's sound clips, synthesised by our own code: no sound files ship with the game.
//
// Each clip is a few envelopes over sine, FM and noise voices, chosen so the sounds are short,
// pleasant and tell apart at once (a crash thumps, a coin dings, a win rises, a loss falls).
// Synthesis is deterministic: the same kind and sample rate always give the same samples, so
// tests and the state dump never depend on a random seed. Looping clips (the siren and the
// background loop) join their end to their start without a click.
#pragma once

#include <memory>

#include "platform/audio/audio.h"

namespace offramp::game {

enum class ClipKind {
    Hit,            // car crash: a low thump with a metallic clank
    Siren,          // emergency vehicle: a rising and falling wail, loops
    Move,           // a car sets off: a short engine rev
    RunLoop,        // background music: four bars, loops
    Click,          // button click: a short tick
    Finish,         // a car reaches its end point: a two-note coin ding
    Win,            // level complete: a rising major arpeggio
    Lose,           // level lost: a falling four-note phrase
    DailyReward,    // daily reward claimed: a sparkling arpeggio
    PedestrianHit,  // pedestrian hit: a dull thud with a falling squeak
    PopUp,          // a pop-up opens: a rising bubble pop
};

inline constexpr int kClipKindCount = 11;
inline constexpr int kClipSampleRate = 22050;

// The clip's name ("hit", "siren", ...), shown in the state dump.
const char* ClipName(ClipKind kind);
// Whether the clip is made to loop seamlessly.
bool ClipLoops(ClipKind kind);
// Synthesises the clip; equal inputs give equal samples.
AudioClip SynthesiseClip(ClipKind kind, int sampleRate = kClipSampleRate);
// The clip at the default rate, synthesised once per process and shared by every source.
std::shared_ptr<const AudioClip> SharedClip(ClipKind kind);

}  // namespace offramp::game
