// Traffic lights: the light's endless red/green cycle with its countdown, and the detector
// volume on the road at the light.
//
// `TrafficManager` switches the red and the green lamp objects and steps a small world-space
// countdown image through stop, 4, 3, 2, 1 during red (5 s) and go, 4, 3, 2, 1 during green
// (4 s plus `greenTimer`). Anything the lamp objects carry (signal volumes, the red-light stop
// line) is switched with them. `TrafficDetector` reacts to cars entering it while no other
// hazard has counted on the move in progress: every other such car shows the move-counter
// indicator (unless the detector is marked `Green`), and every one makes the level re-check
// its state.
#pragma once

#include <string>

#include "platform/runtime/game_object.h"

namespace offramp {
class BoxCollider;
class Image;
}  // namespace offramp

namespace offramp::game {

class TrafficManager : public Component {
    OFFRAMP_CLASS(TrafficManager)
   public:
    float greenTimer = 0;
    Ref<GameObject> redlight;
    Ref<GameObject> greenLight;
    Ref<Image> timerImage;
    // Sprite names of the countdown.
    std::string t4, t3, t2, t1;
    std::string Go;
    std::string Stop;

    // Scales of the countdown image: the symbols a little larger than the digits.
    static constexpr float kSymbolScale = 0.015f;
    static constexpr float kDigitScale = 0.01f;
    // The countdown goes this long after the last green digit.
    static constexpr float kHideDelay = 0.3f;

    static void Reflect(ClassBuilder<TrafficManager>& c);

    // Starts the cycle; it runs as long as the light does.
    void Start() override;
    // The red/green cycle (scaled time, so a paused game freezes the light).
    Task RedLightsManagement();
    // Hides the countdown 0.3 s after the last green digit.
    Task DestroySprite();

   private:
    // Sets the countdown's scale and sprite.
    void ShowTimer(float scale, const std::string& sprite);
    // Waits closer together than a frame fall on the same instant.
    static constexpr float kSameInstant = 0.001f;
    // Scaled time at which the latest red phase began.
    float redBeganAt_ = -1;
};

class TrafficDetector : public Component {
    OFFRAMP_CLASS(TrafficDetector)
   public:
    Ref<GameObject> moveCOunter;
    bool Green = false;

    static void Reflect(ClassBuilder<TrafficDetector>& c);

    // A car drove into the volume.
    void OnTriggerEnter(BoxCollider* other) override;
    // Hides the indicator 0.2 s (scaled) later (a scene control, e.g. the indicator itself).
    Task MoveCounteroff();
    // Hides the indicator at once.
    void CounterOFF();
    // The alternation flag, for the state dump.
    bool passThroughState() const { return passThrough; }

   private:
    // Starts MoveCounteroff: the form in which scene controls call it by name.
    void MoveCounteroffAction();
    // Alternates for cars entering while `Green` is false; lives as long as the detector.
    bool passThrough = false;
};

}  // namespace offramp::game
