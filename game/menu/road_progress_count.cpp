// RoadProgressCount (road_progress_count.h): the road-progress strip's count and caption from
// the stored progress.
#include "game/menu/road_progress_count.h"

#include <algorithm>

#include "game/menu/boss_levels.h"
#include "game/menu/car_smooth_path_follow_2d.h"
#include "game/menu/level_manager_for_menu.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"

namespace offramp::game {

// Turns the stored level progress into one count of cleared levels, from which the caption, the
// road's fill and the car's stop all follow. Awake does the work once: it reads the store, then
// writes the caption, then the car's tables, while the two static helpers do the arithmetic from
// their arguments alone.
void RoadProgressCount::Reflect(ClassBuilder<RoadProgressCount>& c) {
    c.Field("car", &RoadProgressCount::car);
    c.Field("caption", &RoadProgressCount::caption);
    c.Field("fillPerCleared", &RoadProgressCount::fillPerCleared);
    c.Field("firstStop", &RoadProgressCount::firstStop);
    c.Field("levelCount", &RoadProgressCount::levelCount);
    c.Field("cleared", &RoadProgressCount::cleared);
}

// A negative level counts as 0, and the remainder starts over at each multiple: 13 gives 3, 20
// gives 0.
int RoadProgressCount::ClearedOnStretch(int currentLevel) {
    return std::max(currentLevel, 0) % kBossLevelEvery;
}

std::string RoadProgressCount::Caption(int currentLevel, bool replayStage, int levelCount) {
    if (replayStage) return "All " + std::to_string(levelCount) + " levels cleared";
    // Integer division drops the part stretch: 13 gives 10 + 10 = 20, and 10 already names 20.
    const int boss =
        std::max(currentLevel, 0) / kBossLevelEvery * kBossLevelEvery + kBossLevelEvery;
    return "Boss Level " + std::to_string(boss) + ": " +
           std::to_string(ClearedOnStretch(currentLevel)) + "/" + std::to_string(kBossLevelEvery) +
           " cleared";
}

void RoadProgressCount::Awake() {
    const PrefStore& prefs = PrefStore::Current();
    const bool replay = LevelManagerForMenu::InReplayStage(prefs);
    const int current = LevelManagerForMenu::StoredCurrentLevel(prefs);
    // The remainder never reaches kBossLevelEvery, so only the replay stage shows a full road.
    cleared = replay ? kBossLevelEvery : ClearedOnStretch(current);
    if (Text* text = caption.get()) text->text = Caption(current, replay, levelCount);

    CarSmoothPathFollow2D* driver = car.get();
    if (Log::Missing(driver, "road-progress car")) return;
    // The count is never negative, so the upper bound is enough; both car tables stay untouched
    // here.
    if (cleared >= int(fillPerCleared.size())) {
        Log::Error("RoadProgressCount: fillPerCleared has no entry for " + std::to_string(cleared) +
                   " cleared levels; the road keeps the scene's mark");
        return;
    }
    // Index 1 is the one the car reads; index 0 stays as the scene set it.
    driver->fillValues.resize(2, 0.0f);
    driver->CarStopValues.resize(2, 0);
    driver->fillValues[1] = fillPerCleared[size_t(cleared)];
    // With firstStop 2 and 3 cleared, the car stops at waypoint 5.
    driver->CarStopValues[1] = firstStop + cleared;
}

}  // namespace offramp::game
