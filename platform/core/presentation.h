// How the player asked to see the game, for every part of the engine that draws or moves
// something: reduced motion (no shakes or camera nudges, smaller bursts, tweens that arrive
// sooner) and a text scale. Only what is drawn changes: tweens still call back after their
// full duration, so nothing the game times by them moves. The game sets these from its stored
// settings; the page reports what the browser's own setting asks for.
#pragma once

namespace offramp::Presentation {

// The larger text's scale, what every label is drawn at when the player asks for it.
inline constexpr float kLargerText = 1.3f;
// What a burst keeps of its particles (one in this many) and of its reach, and how much of a
// tween's time its motion takes, under reduced motion.
inline constexpr int kReducedBurstEvery = 3;
inline constexpr float kReducedBurstSpread = 0.6f;
inline constexpr float kReducedTweenShare = 0.4f;

bool reducedMotion();
void SetReducedMotion(bool on);
// What the device asks for before the player chooses (the page's prefers-reduced-motion).
bool systemPrefersReducedMotion();
void SetSystemPrefersReducedMotion(bool on);
// How far a motion of `duration` seconds is drawn after `elapsed` seconds, 0 .. 1: under
// reduced motion it arrives within kReducedTweenShare of its time. Whatever the motion times
// (a callback, a count) still waits for the whole duration; only what is drawn is quicker.
float MotionShown(float elapsed, float duration);
// Whether the `i`th particle or spark of a burst is drawn (every one, or one in
// kReducedBurstEvery under reduced motion), and the share of its reach it travels.
bool BurstKeeps(int i);
float BurstSpread();

// The scale every label is drawn at (1 normally).
float textScale();
void SetTextScale(float scale);

}  // namespace offramp::Presentation
