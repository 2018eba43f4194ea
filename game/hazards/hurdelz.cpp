// Hurdelz (hurdelz.h): an ordinary car crashes into the block and drives back; a bulldozer carries
// it away.
#include "game/hazards/hurdelz.h"

#include "game/cars/waypoint_manager.h"
#include "game/play/game_manager.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/scene.h"

namespace offramp::game {

void Hurdelz::Reflect(ClassBuilder<Hurdelz>& c) {
    c.Field("hurdles", &Hurdelz::hurdles);
}

void Hurdelz::OnTriggerEnter(BoxCollider* other) {
    if (!other) return;
    GameObject* car = other->gameObject();
    if (!car->CompareTag("Car")) return;
    auto* controller = car->GetComponent<WaypointManager>();
    if (!controller) return;
    GameManager* gm = GameManager::Instance.get();
    if (!controller->buldozer) {
        if (gm && gm->collisionParticles)
            Instantiate(gm->collisionParticles.get(), car->transform()->position(),
                        Quat::Identity());
        controller->StartCoroutine(controller->StartReturnToStartCoRoutine(kReturnDelay));
        // A free car drove with a trigger collider; it goes home solid.
        if (other->isTrigger) other->isTrigger = false;
        return;
    }
    transform()->SetParent(car->transform(), true);
    // The hurdle is already attached by now, so with no GameManager or current entry it is still
    // carried off, but no car's flag changes.
    LevelInfo* e = gm ? gm->CurrentEntry() : nullptr;
    if (!e) return;
    // An index past the end of a short list reads as false.
    auto entry = [this](size_t i) { return i < hurdles.size() && hurdles[i]; };
    for (const Ref<GameObject>& c : e->Cars) {
        auto* wm = c ? c->GetComponent<WaypointManager>() : nullptr;
        if (!wm) continue;
        // With {true, true, false} only hurdel1 is cleared; hurdel2 stays as it was.
        if (entry(0))
            wm->hurdel1 = false;
        else if (entry(1))
            wm->hurdel2 = false;
        else if (entry(2))
            wm->hurdel3 = false;
    }
}

}  // namespace offramp::game
