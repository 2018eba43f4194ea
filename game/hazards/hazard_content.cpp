// The hazard content components (hazard_content.h) the level builder attaches to hazard objects.
#include "game/hazards/hazard_content.h"

#include "game/cars/waypoint_manager.h"
#include "game/hazards/level_manager.h"
#include "game/hazards/traffic.h"
#include "platform/core/log.h"
#include "platform/runtime/collider.h"

namespace offramp::game {

void RedLightStopLine::Reflect(ClassBuilder<RedLightStopLine>& c) {
    c.Field("light", &RedLightStopLine::light);
}

void RedLightStopLine::OnTriggerEnter(BoxCollider* other) {
    if (!other || !other->gameObject()->CompareTag("Car")) return;
    auto* car = other->gameObject()->GetComponent<WaypointManager>();
    if (!car || !car->isMoving || car->isReturning) return;
    TrafficManager* tm = light.get();
    if (!tm || !tm->redlight || !tm->redlight->activeInHierarchy()) return;
    // Looked up before the car is touched: with no live manager the car keeps isMoving, so it
    // isn't left stopped in a level that never fails.
    LevelManager* lm = LevelManager::Instance.get();
    if (!lm) {
        Log::Warning("RedLightStopLine: '" + other->gameObject()->name +
                     "' crossed a red light but no LevelManager is running to fail the level");
        return;
    }
    // The car that ran the light stops on the line and stays on the board: the level is lost,
    // and driving on would pass it.
    car->isMoving = false;
    lm->LevelfailForSignal();
}

void MoveCounterFlash::Reflect(ClassBuilder<MoveCounterFlash>& c) {
    c.Field("detector", &MoveCounterFlash::detector);
    c.Field("showSeconds", &MoveCounterFlash::showSeconds);
}

void MoveCounterFlash::OnEnable() {
    StartCoroutine(HideLater());
}

Task MoveCounterFlash::HideLater() {
    co_await WaitForSeconds(showSeconds);
    // The reference is resolved after the wait, so a detector gone by then is skipped.
    if (TrafficDetector* d = detector.get()) d->StartCoroutine(d->MoveCounteroff());
}

}  // namespace offramp::game
