// WaypointManager: the controller of one car. A tap sends the car along its fixed route; a car
// whose route is free drives with a trigger collider and passes through everything solid, a
// blocked car drives solid and crashes into the first car in its way. The car that was hit
// handles the crash: it plays a reaction by the side that was hit, pushes the driver back 0.2
// units and, after the level's `Timer`, sends it back through the points it recorded to its
// parking place, where the level is decided again.
//
// The controller never counts moves, cars or score itself: it calls the level's GameManager at
// fixed moments and reads and writes a few of its flags.
//
// Section index: [Set-up] [Tap] [Drive] [Crash and drive back] [Special courses]
#pragma once

#include <vector>

#include "platform/anim/animator.h"
#include "platform/runtime/game_object.h"

namespace offramp {
class Text;
class BoxCollider;
struct Collision;
}  // namespace offramp

namespace offramp::game {

class GameManager;
class ReplaceCar;

class WaypointManager : public Component {
    OFFRAMP_CLASS(WaypointManager)
   public:
    // [SECTION] Fields, in the design's declaration order
    bool carCollected = false;
    Ref<Animator> anim;
    // The cars that stand in this car's way; empty means the route is free.
    std::vector<Ref<GameObject>> carsList;
    std::vector<Ref<GameObject>> carsList2;
    // The route in driving order; entry 0 is the parking place.
    std::vector<Ref<GameObject>> waypoints;
    std::vector<Vec3> visitedWaypoints;
    std::vector<Quat> visitedRotations;
    int currentWaypointIndex = 0;
    float speed = 6.5f;
    float speedMulti = 7.0f;
    float rotspeed = 100.0f;
    float threshold = 0;
    float initialSpeed = 0;
    bool isReturning = false;
    bool isMoving = false;
    bool canmove = false;
    bool ambulance = false;
    bool buldozer = false;
    bool canPick = false;
    bool hurdel1 = false, hurdel2 = false, hurdel3 = false;
    bool initialLevelCars = false;
    bool truck = false;
    bool hinttedCar = false;
    bool hinted = false;
    Vec3 initialPosition;
    Quat initialRotation;
    Ref<GameManager> gameManager;
    Ref<GameObject> Arrow;
    Ref<GameObject> CoinParticles;
    Ref<GameObject> shineHint;
    Ref<Text> ambulanceCount;
    Ref<GameObject> SimpleCar;
    Ref<GameObject> particles;
    Ref<GameObject> FlyingCar;
    bool specialCarMoved = false;
    Ref<Animator> flyAnimator;
    // The paint component in the car's children; its wing parts open in a flight.
    Ref<ReplaceCar> sedanCar;
    Ref<GameObject> leftWing, rightWing;
    bool openWings = false;
    Vec3 lastCollisionPosition;
    Vec3 offsetCollisionPoint;
    Vec3 contactPoint;
    Vec3 localRelativeVelocity;

    static void Reflect(ClassBuilder<WaypointManager>& c);

    // [Set-up] Copies the blocker list; then, before the first frame, takes the car's parts
    // and parks it on waypoint 0.
    void Awake() override;
    void Start() override;

    // [Tap] The player pressed on the car.
    void OnMouseDown() override;

    // [Drive] The every-frame step: forward drive, drive back, wings.
    void Update() override;
    // One frame of the forward drive.
    void MoveAlongPath();
    // One frame of turning toward a point.
    void RotateTowards(Vec3 targetPosition);
    // Sets `isMoving` (scene content may call it).
    void UpdateState();
    // Deactivates the car (scene content may call it).
    void CarDestroy();

    // [Crash and drive back] A solid contact with another collider.
    void OnCollisionEnter(const Collision& collision) override;
    // Plays the hit car's reaction by the side each contact normal shows.
    void DetermineCollisionSide(const Collision& collision);
    // Stops the car and starts its drive back `t` seconds later.
    Task StartReturnToStartCoRoutine(float t);
    // Starts StartReturnToStartCoRoutine(t) on this car.
    void CallingCorotine(float t);
    // One frame of the drive back.
    void ReturnToStart();
    // One frame of turning the car's back toward a point.
    void RotateAwayFrom(Vec3 targetPosition);

    // [Special courses] The emergency vehicle's service stop.
    Task CanMoveNowforAmbulance();
    // The flying car: wings out, lift off, gone after 2 s.
    Task FlyMyCar();
    // Takes the wing parts from the car's paint component.
    void SetWings();
    // Takes one use off the level's power-up counter.
    void SwapCar();
    // Signal volumes of the road.
    void OnTriggerEnter(BoxCollider* other) override;

    // The car has been sent and is not back or gone yet: driving, stopped by a crash before its
    // drive back, driving back, or flying. A car that is neither this nor collected is parked.
    bool UnderWay() const { return isMoving || isReturning || canmove || openWings; }

   private:
    // The level's GameManager: the one taken at set-up, or the scene's instance before that.
    GameManager* Manager() const;
    // Moves the car toward `target` by at most `step` without passing it.
    void StepToward(Vec3 target, float step);
};

}  // namespace offramp::game
