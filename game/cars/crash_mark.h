// CrashMark: shows the player which car was in the way. When a car runs into another, the car
// it hit (the blocker) flashes red for a moment: a see-through red shell over its body pulses,
// and a red ring on the road under it swells and fades. Then both go, the car looks as before,
// and nothing of the mark moves any more. The body's own paint is never touched, so the car's
// colour (its route's, or the player's palette) is whatever it was.
//
// The shell and the ring are children of the car made by AttachCrashMark at build time,
// inactive until a crash. How long and how large the mark is lives in the constants below and
// nowhere else.
#pragma once

#include <string>

#include "platform/runtime/game_object.h"

namespace offramp {
class Scene;
}

namespace offramp::game {

// Seconds the mark shows (scaled time: a paused game holds it), pulses of the shell in that
// time, how much larger than the body the shell is drawn, its strongest opacity, and the ring's
// radius at its largest, in cells (a car is 0.7 of a cell wide).
inline constexpr float kCrashMarkSeconds = 1.0f;
inline constexpr int kCrashMarkPulses = 3;
inline constexpr float kCrashMarkShellGrowth = 1.12f;
inline constexpr float kCrashMarkShellOpacity = 0.6f;
inline constexpr float kCrashMarkRingRadius = 0.75f;

class CrashMark : public Component {
    OFFRAMP_CLASS(CrashMark)
   public:
    Ref<GameObject> shell;  // the body's mesh again, see-through red, a little larger
    Ref<GameObject> ring;   // the red ring on the road
    // Whether the mark shows now, and how many times this car was marked in this level.
    bool marked = false;
    int timesMarked = 0;
    static void Reflect(ClassBuilder<CrashMark>& c);
    // Starts (or restarts) the mark.
    void Mark();
    void Update() override;

   private:
    // Shows the mark `t` seconds in (0 .. kCrashMarkSeconds).
    void Pose(float t);
    void End();
    float elapsed_ = 0;
};

// Gives the car `car` its mark: the shell over `body` (drawn with `bodyMesh` at `bodyScale`),
// the ring under the car, and the CrashMark component on the car.
CrashMark* AttachCrashMark(Scene& scene, GameObject* car, GameObject* body,
                           const std::string& bodyMesh, Vec3 bodyScale);

}  // namespace offramp::game
