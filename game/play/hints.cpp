// The referee's hints: the hint power-up that marks a free car with a glow riding on it, and
// the shine hint that lights a free car's own marker three times per level. The level
// introductions that follow the intro zoom (HintsWithDelay) live with the level start.
//
// Both hints trust a car's blocker list: it is empty exactly when the car's route is free,
// because the layout takes every car that leaves out of the other cars' lists.
#include <string>

#include "game/cars/waypoint_manager.h"
#include "game/play/game_manager.h"
#include "game/play/gameplay_parts.h"
#include "game/play/hint_script.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {

// From this level index on the glow sits lower, under the taller bodies of the later boards.
constexpr int kLowGlowFromIndex = 29;
constexpr float kLowGlowDrop = 0.3f;
// The template itself is shown and hidden with the hint (the tap and the end point do it); it
// waits here, under the ground, so that showing it never draws a second ring on the board.
const Vec3 kTemplateRestingPlace{0, -100, 0};

// The lowered copy would draw its ring under the road: every body of this game stands on the
// road at every level, so the drop meant for taller bodies would hide the mark the player paid
// for. The copy keeps its lowered place; its ring is drawn by a child back at the road.
void KeepRingOnTheRoad(GameObject& copy) {
    auto* own = copy.GetComponent<MeshRenderer>();
    if (!own || !own->enabled()) return;
    GameObject* ring = copy.scene()->CreateObject("hintGlowRing", &copy);
    ring->transform()->SetLocalPosition({0, kLowGlowDrop, 0});
    auto* drawn = ring->AddComponent<MeshRenderer>();
    drawn->mesh = own->mesh;
    drawn->material = own->material;
    drawn->meshScale = own->meshScale;
    drawn->castsShadow = own->castsShadow;
    own->SetEnabled(false);
}

WaypointManager* ControllerOf(const Ref<GameObject>& car) {
    return car ? car->GetComponent<WaypointManager>() : nullptr;
}

}  // namespace

void GameManager::HintForMove() {
    PrefStore& prefs = PrefStore::Current();
    const int stock = prefs.GetInt("Hint");
    Log::Info("Hint " + std::to_string(stock));
    if (stock < 1) {
        noCarMove = true;
        if (HintPopUp) HintPopUp->SetActive(true);
        return;
    }
    LevelInfo* e = CurrentEntry();
    if (!e || e->currentMission < 1 || e->movesForSpecialVehicle < 1) return;

    // One mark at a time: while a marked car is still on the board no car qualifies.
    GameObject* chosen = nullptr;
    if (!waitForHintDelay)
        for (const Ref<GameObject>& car : e->Cars) {
            WaypointManager* c = ControllerOf(car);
            // Only a parked car: one already sent is on its way whatever the mark says.
            if (c && c->carsList.empty() && !c->hinttedCar && !c->UnderWay() && !c->carCollected) {
                chosen = car.get();
                break;
            }
        }
    if (!chosen) return;
    WaypointManager* c = chosen->GetComponent<WaypointManager>();
    c->hinted = true;

    if (GameObject* glow = glowTemplate.get()) {
        GameObject* copy = Instantiate(glow, chosen->transform()->position(),
                                       glow->transform()->rotation(), chosen->transform());
        copy->name = "hintGlow";
        // The copy is the mark the player sees; the template may be hidden when it is copied.
        copy->SetActive(true);
        if (currentLevel >= kLowGlowFromIndex) {
            copy->transform()->SetPosition(copy->transform()->position() -
                                           Vec3{0, kLowGlowDrop, 0});
            KeepRingOnTheRoad(*copy);
        }
        if (!glow->transform()->parent()) glow->transform()->SetPosition(kTemplateRestingPlace);
        glow->SetActive(true);
    } else {
        Log::Warning(
            "GameManager.HintForMove: no glowTemplate is set; the car is marked "
            "without a glow");
    }
    c->hinttedCar = true;
    waitForHintDelay = true;
    prefs.SetInt("Hint", stock - 1);
    UpdateTextForPowerUps();
}

void GameManager::HintPowerUp() {
    LevelInfo* e = CurrentEntry();
    if (!e) return;
    for (const Ref<GameObject>& car : e->Cars) {
        WaypointManager* c = ControllerOf(car);
        if (!c) continue;
        if (c->carsList.empty() && c->canPick && !shineActivated && amountForHint >= 1 &&
            !c->hurdel1 && !c->hurdel2 && !c->hurdel3) {
            if (c->shineHint) c->shineHint->SetActive(true);
            shineActivated = true;
            amountForHint -= 1;
            if (powerupText) powerupText->text = std::to_string(amountForHint);
        }
    }
}

// [SECTION] HintScript

void HintScript::OnEnable() {
    if (GamePlayManagement* g = GamePlayManagement::instance.get()) g->DisableLevels();
}

void HintScript::OnDisable() {
    if (GamePlayManagement* g = GamePlayManagement::instance.get()) g->EnableLevels();
}

}  // namespace offramp::game
