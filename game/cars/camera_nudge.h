// CameraNudge: a brief shake of the gameplay camera when a car crashes, so the crash is felt
// from arm's length and not only seen. The camera swings a fraction of a unit sideways and
// back, fading out over a quarter of a second, and always ends exactly where it was framed.
#pragma once

#include "platform/core/math.h"
#include "platform/runtime/game_object.h"

namespace offramp::game {

class CameraNudge : public Component {
    OFFRAMP_CLASS(CameraNudge)
   public:
    float strength = 0.12f;  // units at the start of the shake
    float duration = 0.25f;  // seconds (scaled time: a paused game holds still)
    static void Reflect(ClassBuilder<CameraNudge>& c);
    // Starts (or restarts) the shake.
    void Nudge();
    void LateUpdate() override;

   private:
    float left_ = 0;
    Vec3 applied_;
};

}  // namespace offramp::game
