// The game's vibrations: which moments of play buzz, and how each feels.
//
// A crash knocks twice, short; a pass swells in three pulses; a failure is one long and one
// longer buzz. All stay under half a second, so a buzz never outlasts the moment it marks. The
// player's vibration switch ("_Vibration", the settings panel's) decides: only an exact 1 is on,
// and a store that never held it counts as on, as the switch itself reads it.
#pragma once

#include <vector>

namespace offramp::game {

enum class HapticCue { Crash, Pass, Failure };

// The cue's name in the record ("crash", "pass", "failure").
const char* HapticCueName(HapticCue cue);
// Its pattern: milliseconds on, off, on, ... (the Vibration API's form).
const std::vector<int>& HapticPattern(HapticCue cue);
// Vibrates `cue` through the installed haptics when the player's switch is on.
void Buzz(HapticCue cue);

}  // namespace offramp::game
