// ObjectController: a small tap-to-drive mover for objects of the level content, apart from the
// cars' own controller. A tap sends the object along its waypoints: at each one it first turns
// on the spot to face the next, then drives straight to it. Run into another mover on the way
// and it reverses along the points it passed, turning back to the heading it had on each leg,
// and ends with the rotation it had when tapped. One mover in the whole scene may be on its way
// at a time; the flag that says so is shared by all of them.
#pragma once

#include <vector>

#include "platform/runtime/game_object.h"

namespace offramp {
struct Collision;
}

namespace offramp::game {

class ObjectController : public Component {
    OFFRAMP_CLASS(ObjectController)
   public:
    // A turn stops within this many degrees of its target; smaller turns are skipped.
    static constexpr float kTurnDoneDegrees = 1.0f;
    // The slerp factor of a turn, per second.
    static constexpr float kTurnRate = 5.0f;
    // A point counts as reached within this distance.
    static constexpr float kReached = 0.1f;

    // [SECTION] Fields, in the design's declaration order
    std::vector<Ref<GameObject>> waypoints;
    std::vector<Quat> rotations;
    float speed = 5.0f;
    int currentWaypointIndex = 0;
    bool isMoving = false;
    std::vector<Vec3> pathPoints;
    // Some mover of the scene is on its way (forward or back).
    static inline bool isAnyObjectMoving = false;
    bool isCurrentObjectMoving = false;
    Quat initialRotation;

    static void Reflect(ClassBuilder<ObjectController>& c);

    // Remembers the rotation to come back to.
    void Start() override;
    // The player tapped the object: it sets off, unless a mover is already on its way.
    void OnMouseDown() override;
    // A mover that goes while on its way (a scene load) no longer holds the shared flag.
    void OnDestroy() override;
    // A contact with another mover while on its way: the drive back starts.
    void OnCollisionEnter(const Collision& collision) override;
    // Clears the shared flag with this mover's own (scene controls may call it).
    void ResetMovementFlags();

    // The forward drive: turn, then drive, per waypoint.
    Task MoveAlongWaypoints();
    // The drive back along the passed points.
    Task ReturnAlongPath();

   private:
    // Frames of turning toward `target` until within kTurnDoneDegrees.
    Task TurnTo(Quat target);
    // Frames of driving toward `point` until within kReached.
    Task DriveTo(Vec3 point);
    void StopMoving();
};

}  // namespace offramp::game
