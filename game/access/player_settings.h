// The player's own settings for how the game looks and moves, kept in the preference store and
// handed to the engine (platform/core/presentation.h): reduced motion ("_ReducedMotion": 1 on,
// 0 off; while never chosen it follows what the device asks for, the page's
// prefers-reduced-motion) and the larger text ("_LargerText": 1 on, 0 off, off by default). The
// paint palette lives with the paint (game/cars/palettes.h).
#pragma once

namespace offramp::game {

inline constexpr const char* kReducedMotionKey = "_ReducedMotion";
inline constexpr const char* kLargerTextKey = "_LargerText";

bool ReducedMotionChosen();
void ChooseReducedMotion(bool on);
bool LargerTextChosen();
void ChooseLargerText(bool on);

// Hands the stored choices to the engine; every scene build runs it, so a choice made on one
// device survives a relaunch.
void ApplyPlayerSettings();

}  // namespace offramp::game
