// Small content components that the level builder puts on hazard objects, standing in for the
// controls and animations a designer would attach in an editor.
//
// `RedLightStopLine` is how the red-light failure is reached: a thin trigger across the road at
// a traffic light's stop line, carried by the light's red lamp (so it is there only while the
// light shows red). A car that drives forward over it stops there and calls
// LevelManager.LevelfailForSignal. A car driving back after a crash is not running the light
// and is let through.
//
// `MoveCounterFlash` is the animation of a detector's move-counter indicator: shown, it stays
// up for `showSeconds` and then asks its detector to hide it (TrafficDetector.MoveCounteroff).
#pragma once

#include "platform/runtime/game_object.h"

namespace offramp {
class BoxCollider;
}

namespace offramp::game {

class TrafficManager;
class TrafficDetector;

class RedLightStopLine : public Component {
    OFFRAMP_CLASS(RedLightStopLine)
   public:
    // The light whose red lamp decides; the line counts only while that lamp is shown.
    Ref<TrafficManager> light;

    static void Reflect(ClassBuilder<RedLightStopLine>& c);

    // A car reached the line.
    void OnTriggerEnter(BoxCollider* other) override;
};

class MoveCounterFlash : public Component {
    OFFRAMP_CLASS(MoveCounterFlash)
   public:
    Ref<TrafficDetector> detector;
    float showSeconds = 0.8f;

    static void Reflect(ClassBuilder<MoveCounterFlash>& c);

    // The indicator was shown: it goes again after `showSeconds` and its detector's 0.2 s.
    void OnEnable() override;

   private:
    Task HideLater();
};

}  // namespace offramp::game
