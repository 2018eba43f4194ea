// CoinPlayer: a trigger volume of the road that releases a passing car's coin burst. The burst
// is detached from the car, so it stays where the volume is while the car drives on or leaves.
#pragma once

#include "platform/runtime/game_object.h"

namespace offramp {
class BoxCollider;
}

namespace offramp::game {

class WaypointManager;

// Releases `car`'s coin burst where the car is, once: the burst leaves the car and plays out
// there. A car that already released it (through a coin volume) releases nothing more.
void PopCoinBurst(WaypointManager& car);

class CoinPlayer : public Component {
    OFFRAMP_CLASS(CoinPlayer)
   public:
    // The last car that entered the volume.
    Ref<WaypointManager> thisCar;

    static void Reflect(ClassBuilder<CoinPlayer>& c);
    // A car (tag "Car") entered: its coin burst shows and stays here.
    void OnTriggerEnter(BoxCollider* other) override;
};

}  // namespace offramp::game
