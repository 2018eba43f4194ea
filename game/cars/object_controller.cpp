// ObjectController (object_controller.h): the tap-to-drive mover of level content that is not a
// car.
#include "game/cars/object_controller.h"

#include "platform/core/log.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/time.h"

namespace offramp::game {

void ObjectController::Reflect(ClassBuilder<ObjectController>& c) {
    c.Field("waypoints", &ObjectController::waypoints);
    c.Field("rotations", &ObjectController::rotations);
    c.Field("speed", &ObjectController::speed);
    c.Field("currentWaypointIndex", &ObjectController::currentWaypointIndex);
    c.Field("isMoving", &ObjectController::isMoving);
    c.Field("pathPoints", &ObjectController::pathPoints);
    // A static member belongs to no single object, so it is exposed through a computed reader.
    c.Computed("isAnyObjectMoving",
               [](const ObjectController&) { return Json(isAnyObjectMoving); });
    c.Field("isCurrentObjectMoving", &ObjectController::isCurrentObjectMoving);
    c.Field("initialRotation", &ObjectController::initialRotation);
    c.Action("ResetMovementFlags", &ObjectController::ResetMovementFlags);
}

void ObjectController::Start() {
    initialRotation = transform()->rotation();
}

void ObjectController::OnDestroy() {
    // Otherwise a scene reloaded mid-drive would keep every mover of the next one from moving.
    if (isCurrentObjectMoving) isAnyObjectMoving = false;
}

void ObjectController::OnMouseDown() {
    if (isAnyObjectMoving || waypoints.empty()) return;
    // Taken again at each tap, so a drive back restores the heading at the tap and not the one
    // from Start.
    initialRotation = transform()->rotation();
    isMoving = true;
    isCurrentObjectMoving = true;
    isAnyObjectMoving = true;
    pathPoints.clear();
    // The tap position is entry 0: pathPoints[i] is where leg i began and rotations[i] the heading
    // it was driven with.
    pathPoints.push_back(transform()->position());
    StartCoroutine(MoveAlongWaypoints());
}

Task ObjectController::TurnTo(Quat target) {
    // The turn eases out, because each frame closes a share of the angle left. At 60 frames per
    // second the share is 5/60, so 90 degrees becomes 82.5 after one frame and falls under 1 after
    // about 52.
    while (Quat::Angle(transform()->rotation(), target) > kTurnDoneDegrees) {
        transform()->SetRotation(
            Quat::Slerp(transform()->rotation(), target, Time::deltaTime() * kTurnRate));
        co_await NextFrame{};
    }
}

Task ObjectController::DriveTo(Vec3 point) {
    while (Vec3::Distance(transform()->position(), point) > kReached) {
        transform()->SetPosition(
            Vec3::MoveTowards(transform()->position(), point, speed * Time::deltaTime()));
        co_await NextFrame{};
    }
}

Task ObjectController::MoveAlongWaypoints() {
    while (isMoving && currentWaypointIndex < int(waypoints.size())) {
        const Ref<GameObject>& wp = waypoints[size_t(currentWaypointIndex)];
        if (!wp) {
            Log::Warning("ObjectController on '" + gameObject()->name + "': waypoint " +
                         std::to_string(currentWaypointIndex) + " is missing; skipping it");
            currentWaypointIndex += 1;
            continue;
        }
        // The heading of a leg is fixed when the leg starts.
        const Vec3 direction = (wp->transform()->position() - transform()->position()).Normalized();
        co_await TurnTo(Quat::LookRotation(direction, Vec3::Up()));
        rotations.push_back(transform()->rotation());
        // A waypoint destroyed mid-leg ends the drive where the mover stands.
        if (!wp) break;
        co_await DriveTo(wp->transform()->position());
        if (!wp) break;
        pathPoints.push_back(wp->transform()->position());
        currentWaypointIndex += 1;
    }
    // Ended by the route's end, or by a waypoint that went away: either way this mover no
    // longer holds the shared flag. (A crash stops this sequence before it gets here.)
    StopMoving();
}

void ObjectController::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->GetComponent<ObjectController>()) return;
    if (!isCurrentObjectMoving) return;
    // The forward drive must end first, or two coroutines would steer the same transform. Stopping
    // it also skips its StopMoving, so the shared flag keeps blocking taps until the way back is
    // done.
    StopAllCoroutines();
    isMoving = false;
    StartCoroutine(ReturnAlongPath());
}

Task ObjectController::ReturnAlongPath() {
    for (int i = int(pathPoints.size()) - 1; i >= 0; --i) {
        const Vec3 point = pathPoints[size_t(i)];
        // A crash during the turn of leg 2 leaves points 0 to 2 but rotations 0 and 1, so point 2
        // is driven to without a turn.
        if (i < int(rotations.size()))
            co_await TurnTo(rotations[size_t(i)]);
        else
            Log::Warning("Rotation list is out of sync with path points.");
        co_await DriveTo(point);
    }
    pathPoints.clear();
    rotations.clear();
    transform()->SetRotation(initialRotation);
    currentWaypointIndex = 0;
    StopMoving();
}

void ObjectController::ResetMovementFlags() {
    currentWaypointIndex = 0;
    StopMoving();
}

void ObjectController::StopMoving() {
    isMoving = false;
    isCurrentObjectMoving = false;
    isAnyObjectMoving = false;
}

}  // namespace offramp::game
