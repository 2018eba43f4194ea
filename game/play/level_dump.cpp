// The "/level" section of the state dump (level_dump.h), read from the entry in play.
#include "game/play/level_dump.h"

#include "game/cars/waypoint_manager.h"
#include "game/play/game_manager.h"
#include "game/play/level_data.h"
#include "platform/runtime/collider.h"

namespace offramp::game {

// Builds one JSON snapshot from two sources: the referee supplies the index and the table entry,
// and LevelData::Instance supplies the layout and its cars. Without a referee the result is null;
// without an entry or a layout the rest is still written.
Json LevelDumpSection() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return nullptr;
    Json out = Json::object();
    out["index"] = gm->currentLevel;
    if (LevelInfo* e = gm->CurrentEntry()) {
        Json entry = ToJson(*e);
        // The entry's values sit beside "index" at the top level, so an equal key would replace
        // what is already there.
        for (auto it = entry.begin(); it != entry.end(); ++it) out[it.key()] = it.value();
    }
    LevelData* layout = LevelData::Instance.get();
    out["layout"] = layout ? Json(layout->gameObject()->name) : Json(nullptr);
    Json cars = Json::object();
    if (layout) {
        for (const Ref<GameObject>& car : layout->levelCars) {
            if (!car) continue;
            Json c = Json::object();
            c["active"] = car->activeSelf();
            c["position"] = ToJson(car->transform()->position());
            // A car without this component still appears, with its active flag and position only.
            if (auto* wm = car->GetComponent<WaypointManager>()) {
                c["carsList"] = ToJson(wm->carsList);
                c["isMoving"] = wm->isMoving;
                c["isReturning"] = wm->isReturning;
                c["canmove"] = wm->canmove;
                c["carCollected"] = wm->carCollected;
                c["speed"] = ToJson(wm->speed);
                c["visitedWaypoints"] = wm->visitedWaypoints.size();
            }
            if (auto* col = car->GetComponent<BoxCollider>())
                c["collider"] = Json{{"enabled", col->enabled()}, {"isTrigger", col->isTrigger}};
            // Names are the keys, so of two cars sharing a name only the later one remains.
            cars[car->name] = c;
        }
    }
    out["cars"] = cars;
    return out;
}

}  // namespace offramp::game
