// How the player asked to see the game, for every part of the engine that draws or moves
// something: reduced motion (no shakes or camera nudges, smaller bursts, tweens that arrive
// sooner) and a text scale. Only what is drawn changes: tweens still call back after their
// full duration, so nothing the game times by them moves. The game sets these from its stored
// settings; the page reports what the browser's own setting asks for.
#pragma once

namespace offramp::Presentation {

// The larger text's scale, what every label is drawn at when the player asks for it.
inline constexpr float kLargerText = 1.3f;
// What a burst keeps of its particles, and how much of a tween's time its motion takes,
// under reduced motion.
inline constexpr int kReducedBurstEvery = 3;
inline constexpr float kReducedTweenShare = 0.4f;

bool reducedMotion();
void SetReducedMotion(bool on);
// What the device asks for before the player chooses (the page's prefers-reduced-motion).
bool systemPrefersReducedMotion();
void SetSystemPrefersReducedMotion(bool on);
// The scale every label is drawn at (1 normally).
float textScale();
void SetTextScale(float scale);

}  // namespace offramp::Presentation
