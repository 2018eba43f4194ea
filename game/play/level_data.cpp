// LevelData (level_data.h): the layout root's actions and the blocker-list upkeep that
// BoardExitWatcher calls.
#include "game/play/level_data.h"

#include <algorithm>

#include "game/cars/waypoint_manager.h"
#include "game/hazards/level_manager.h"

namespace offramp::game {

// A car's departure has two independent parts here: Carcount counts down toward the level-complete
// screen, and CarsRemove edits the blocker lists. Neither calls the other, and neither takes the
// car out of levelCars.
void LevelData::Reflect(ClassBuilder<LevelData>& c) {
    c.Instance(&LevelData::Instance);
    c.Field("levelCars", &LevelData::levelCars);
    c.Field("carcounter", &LevelData::carcounter);
    c.Field("moves", &LevelData::moves);
    c.Field("levelMoves", &LevelData::levelMoves);
    c.Field("minimumMoves", &LevelData::minimumMoves);
    c.Field("Count", &LevelData::Count);
    c.Field("Moves", &LevelData::Moves);
    c.Action("Carcount", &LevelData::Carcount);
    c.Action("LevelPass", &LevelData::LevelPass);
}

void LevelData::Awake() {
    ClaimInstance(Instance, this);
    levelMoves = moves;
}

void LevelData::Carcount() {
    if (!Count) return;
    carcounter -= 1;
    // With carcounter at 2, the first call leaves 1 and the second reaches 0, which schedules
    // LevelPass.
    if (carcounter <= 0) Invoke("LevelPass", 2.0f);
}

void LevelData::LevelPass() {
    if (LevelManager* lm = LevelManager::Instance.get())
        if (lm->levelCompleteCanvas) lm->levelCompleteCanvas->SetActive(true);
}

void LevelData::CarsRemove(GameObject* car) {
    const Ref<GameObject> gone(car);
    for (const Ref<GameObject>& other : levelCars) {
        if (!other) continue;
        // Erasing every match means a car listed twice goes completely, while a list without it
        // stays as it was.
        if (auto* c = other->GetComponent<WaypointManager>())
            c->carsList.erase(std::remove(c->carsList.begin(), c->carsList.end(), gone),
                              c->carsList.end());
    }
}

}  // namespace offramp::game
