// The flying car's wings: a flight takes the wing parts of the painted body, which the
// every-frame step then holds open. The flight sequence itself lives with the car controller.
#include "game/cars/replace_car.h"
#include "game/cars/waypoint_manager.h"
#include "platform/core/log.h"

namespace offramp::game {

void WaypointManager::SetWings() {
    sedanCar = GetComponentInChildren<ReplaceCar>();
    if (!sedanCar) {
        // A car without a paint component still flies; it simply has no wings to open.
        Log::Warning("WaypointManager on '" + gameObject()->name +
                     "': no ReplaceCar in the car's children; the car flies without wings");
        leftWing = nullptr;
        rightWing = nullptr;
        return;
    }
    leftWing = sedanCar->leftWing;
    rightWing = sedanCar->rightWing;
}

}  // namespace offramp::game
