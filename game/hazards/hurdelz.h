// Hurdelz: a road block with a trigger volume.
//
// An ordinary car that drives into it crashes: a crash effect appears at the car, the car
// stops and drives back to its start 0.3 s later, with a solid collider from then on. A
// bulldozer picks the hurdle up instead and carries it away as its child, which frees every
// car of the level marked as blocked by this hurdle (the first true entry of `hurdles` says
// whether it is hurdle 1, 2 or 3). The carried hurdle keeps its volume, so it stays dangerous
// to any ordinary car that touches it later.
#pragma once

#include <vector>

#include "platform/runtime/game_object.h"

namespace offramp {
class BoxCollider;
}

namespace offramp::game {

class Hurdelz : public Component {
    OFFRAMP_CLASS(Hurdelz)
   public:
    // Which hurdle this is: entry 0 true = hurdle 1, entry 1 = hurdle 2, entry 2 = hurdle 3.
    std::vector<bool> hurdles{false, false, false};

    // Seconds an ordinary car stands after hitting a hurdle before it drives back.
    static constexpr float kReturnDelay = 0.3f;

    static void Reflect(ClassBuilder<Hurdelz>& c);

    // A car drove into the hurdle.
    void OnTriggerEnter(BoxCollider* other) override;
};

}  // namespace offramp::game
