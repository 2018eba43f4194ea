// The gameplay scene's small scripts (gameplay_parts.h): the end point, the level-complete screen's
// flying coin and the switch that hides the boards.
#include "game/play/gameplay_parts.h"

#include "game/audio/audiomanager.h"
#include "game/boot/anti_destroyer.h"
#include "game/cars/waypoint_manager.h"
#include "game/play/game_manager.h"
#include "platform/runtime/scene.h"
#include "platform/tween/tween.h"

namespace offramp::game {

// Colliders not tagged "Car", and cars without a WaypointManager, leave without any effect. For
// the rest, the hint and special-vehicle state is settled first, because CarsRemove ends in the
// decision routine that may pass or fail the level.
void EndPointScript::OnTriggerEnter(BoxCollider* other) {
    if (!other || !other->gameObject()->CompareTag("Car")) return;
    GameObject* car = other->gameObject();
    WaypointManager* c = car->GetComponent<WaypointManager>();
    GameManager* gm = GameManager::Instance.get();
    if (!c || !gm) return;
    if (c->hinted && gm->glowTemplate) gm->glowTemplate->SetActive(true);
    if (Audiomanager* a = Audiomanager::Instance.get()) a->PlayFinishClip();
    if (c->ambulance) {
        gm->SpecialCarRemove();
        // Zeroed before CarsRemove below, so the special vehicle's exit ends the level's count
        // whatever else is still parked: with 5 cars left, the count goes from 5 to 0 here.
        if (LevelInfo* e = gm->CurrentEntry()) e->CarCount = 0;
        if (AntiDestroyer* flags = AntiDestroyer::instance.get()) flags->isFirstTimePlayed = false;
        gm->Mutemusic();
    }
    if (c->hinttedCar) gm->waitForHintDelay = false;
    gm->signalCount = 0;
    gm->CarsRemove(car);
    gm->shineActivated = false;
}

void StarMovement::Reflect(ClassBuilder<StarMovement>& c) {
    c.Field("finalPos", &StarMovement::finalPos);
    c.Field("startPos", &StarMovement::startPos);
    c.Field("timer", &StarMovement::timer);
    c.Action("DestroyObjectEnd", &StarMovement::DestroyObjectEnd);
}

void StarMovement::Start() {
    startPos = transform()->position();
    StartCoroutine(Fly());
}

// Waits `timer` seconds, then flies for 0.25 s and destroys the icon on arrival. Without
// `finalPos` the icon is shown but stays in place and is not destroyed here.
Task StarMovement::Fly() {
    co_await WaitForSeconds(timer);
    gameObject()->SetActive(true);
    if (!finalPos) co_return;
    GameObject* self = gameObject();
    // The callback captures the game object rather than this component, since it runs after the
    // coroutine has finished.
    Tweens::Move(self, finalPos->transform()->position(), 0.25f).OnComplete([self] {
        Destroy(self);
    });
}

void StarMovement::DestroyObjectEnd() {
    Destroy(gameObject());
}

void GamePlayManagement::Reflect(ClassBuilder<GamePlayManagement>& c) {
    c.Instance(&GamePlayManagement::instance);
    c.Field("GamePlay", &GamePlayManagement::GamePlay);
    c.Action("EnableLevels", &GamePlayManagement::EnableLevels);
    c.Action("DisableLevels", &GamePlayManagement::DisableLevels);
}

// An unset `GamePlay` makes this and DisableLevels do nothing.
void GamePlayManagement::EnableLevels() {
    if (GamePlay) GamePlay->SetActive(true);
}
void GamePlayManagement::DisableLevels() {
    if (GamePlay) GamePlay->SetActive(false);
}

}  // namespace offramp::game
