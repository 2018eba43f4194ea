// The headless backend: no window and no sound device. The screen keeps the 1080 x 1920
// portrait reference, so taps land where the scene layout says, and the caller drives frames
// with a fixed delta. The runner, tools, tests and benchmarks link this backend.
#pragma once

namespace offramp {

// The frame delta of headless runs unless a run asks for another.
inline constexpr double kHeadlessFrameDelta = 1.0 / 60.0;

// Puts the engine's screen at the reference size and sound on the silent device.
void InstallHeadlessBackend();

}  // namespace offramp
