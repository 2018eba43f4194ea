// The traffic lights (traffic.h), one section each: the light's red/green cycle and the detector
// that decides after a crossing.
#include "game/hazards/traffic.h"

#include "game/play/game_manager.h"
#include "game/play/show.h"
#include "platform/core/log.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui.h"

namespace offramp::game {

// [SECTION] TrafficManager

void TrafficManager::Reflect(ClassBuilder<TrafficManager>& c) {
    c.Field("greenTimer", &TrafficManager::greenTimer);
    c.Field("redlight", &TrafficManager::redlight);
    c.Field("greenLight", &TrafficManager::greenLight);
    c.Field("timerImage", &TrafficManager::timerImage);
    c.Field("t4", &TrafficManager::t4);
    c.Field("t3", &TrafficManager::t3);
    c.Field("t2", &TrafficManager::t2);
    c.Field("t1", &TrafficManager::t1);
    c.Field("Go", &TrafficManager::Go);
    c.Field("Stop", &TrafficManager::Stop);
}

void TrafficManager::Start() {
    StartCoroutine(RedLightsManagement());
}

void TrafficManager::ShowTimer(float scale, const std::string& sprite) {
    Image* image = timerImage.get();
    // A light without a countdown image still cycles its lamps.
    if (!image) return;
    image->transform()->SetLocalScale({scale, scale, scale});
    image->sprite = sprite;
}

// Red lasts 1 s of symbol plus four digits, 5 s. Green lasts 1 s of symbol, three digits and
// greenTimer, so a greenTimer of 2 gives 4 + 2 = 6 s and a full cycle of 11 s.
Task TrafficManager::RedLightsManagement() {
    for (;;) {
        // Red: 5 s.
        Show(greenLight, false);
        Show(redlight, true);
        // Noted before the stop symbol appears, so DestroySprite can tell whether a new red phase
        // has already taken over the image.
        redBeganAt_ = Time::time();
        // Needed on each round, because DestroySprite switched the image off near the end of the
        // last green.
        if (timerImage) timerImage->gameObject()->SetActive(true);
        ShowTimer(kSymbolScale, Stop);
        co_await WaitForSeconds(1);
        // Plain arrays rather than braced lists: their storage must outlive the waits.
        const std::string* redDigits[] = {&t4, &t3, &t2, &t1};
        for (const std::string* digit : redDigits) {
            ShowTimer(kDigitScale, *digit);
            co_await WaitForSeconds(1);
        }
        // Green: 4 s plus the extra green time after the last digit.
        Show(redlight, false);
        Show(greenLight, true);
        ShowTimer(kSymbolScale, Go);
        co_await WaitForSeconds(1);
        const std::string* greenDigits[] = {&t4, &t3, &t2};
        for (const std::string* digit : greenDigits) {
            ShowTimer(kDigitScale, *digit);
            co_await WaitForSeconds(1);
        }
        // Started without being awaited: the hide counts its 0.3 s while this loop waits out
        // greenTimer.
        StartCoroutine(DestroySprite());
        ShowTimer(kDigitScale, t1);
        co_await WaitForSeconds(greenTimer);
    }
}

Task TrafficManager::DestroySprite() {
    // Fixed before the wait, since the coroutine may resume a little later than due. With red
    // begun at 0, the last digit comes at 9 and due is 9.3: a greenTimer of 0.3 starts the next
    // red at 9.3 and the hide is skipped, while a greenTimer of 2 leaves redBeganAt_ at 0 and the
    // image goes.
    const float due = Time::time() + kHideDelay;
    co_await WaitForSeconds(kHideDelay);
    // With `greenTimer` at 0.3 s the hide and the next red phase fall on the same instant; the
    // hide counts as the earlier of the two, so red still begins with its stop symbol.
    if (redBeganAt_ >= due - kSameInstant) co_return;
    if (timerImage) timerImage->gameObject()->SetActive(false);
}

// [SECTION] TrafficDetector

void TrafficDetector::Reflect(ClassBuilder<TrafficDetector>& c) {
    c.Field("moveCOunter", &TrafficDetector::moveCOunter);
    c.Field("Green", &TrafficDetector::Green);
    // Exposed through a read-only getter, so the alternation can be inspected but not set from
    // outside.
    c.Computed("passThrough", [](const TrafficDetector& d) { return Json(d.passThroughState()); });
    c.Action("MoveCounteroff", &TrafficDetector::MoveCounteroffAction);
    c.Action("CounterOFF", &TrafficDetector::CounterOFF);
}

void TrafficDetector::OnTriggerEnter(BoxCollider* other) {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !other) return;
    Log::Info("The signal count is :: " + std::to_string(gm->signalCount));
    GameObject* car = other->gameObject();
    // A car arriving after a hazard has counted leaves the alternation as it was and does not
    // reach Temp.
    if (!car->CompareTag("Car") || gm->signalCount != 0) return;
    Log::Info("gameobject enter" + car->name + gameObject()->tag + std::to_string(gm->signalCount));
    // With Green false, the first car sets the flag and shows the indicator, the second clears it,
    // and the third shows it again. With Green true, the flag is cleared each time, so the next
    // car after Green is switched off shows the indicator.
    if (Green || passThrough) {
        passThrough = false;
    } else {
        passThrough = true;
        Log::Info("The car should pass? :: True ");
        Show(moveCOunter, true);
    }
    // Runs on both branches, after the flag and the indicator have been updated.
    gm->Temp();
}

Task TrafficDetector::MoveCounteroff() {
    co_await WaitForSeconds(0.2f);
    Show(moveCOunter, false);
}

void TrafficDetector::MoveCounteroffAction() {
    StartCoroutine(MoveCounteroff());
}

// Needs no coroutine, and a MoveCounteroff still waiting will simply hide the indicator again.
void TrafficDetector::CounterOFF() {
    Show(moveCOunter, false);
}

}  // namespace offramp::game
