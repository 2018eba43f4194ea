// PadestrainScript: a pedestrian walking an endless loop across the roads.
//
// The pedestrian walks from waypoint to waypoint, pausing 1 s at each (turning to face the next
// one in the first third of the pause), and starts on the first one. A car that runs into it as the
// first hazard contact of its move knocks it aside (1/1.2 of a unit straight away from the car, at
// unchanged height), stops, blocks every tap, and the pedestrian failure follows 0.1 s of real time
// later. A car whose move already counted a hazard (it crashed first) passes through. The
// pedestrian object carries the trigger volume and the animator (bool "Walk", trigger "Hit").
#pragma once

#include <vector>

#include "platform/anim/animator.h"
#include "platform/runtime/game_object.h"

namespace offramp {
class BoxCollider;
}

namespace offramp::game {

class PadestrainScript : public Component {
    OFFRAMP_CLASS(PadestrainScript)
   public:
    std::vector<Ref<GameObject>> waypoints;
    float moveSpeed = 5;
    float rotationSpeed = 5;
    Ref<Animator> anim;
    Ref<ParticleSystem> stars;
    Ref<GameObject> arrow;

    static void Reflect(ClassBuilder<PadestrainScript>& c);

    // Takes the animator, stands on the first waypoint and starts walking.
    void Start() override;
    // The hit rule.
    void OnTriggerEnter(BoxCollider* other) override;
    // The walking loop, one step per frame.
    Task MoveToWaypoints();
    // During a pause: turns to face the next point (`target`), so the pedestrian shows where
    // it goes before it sets off.
    Task TurnToward(Vec3 target);
    static constexpr float kTurnTime = 0.3f;

    int currentWaypointIndexState() const { return currentWaypointIndex; }

   private:
    int currentWaypointIndex = 0;
};

}  // namespace offramp::game
