// RoadProgressCount: what the map's road-progress strip counts, and the caption that says so.
// The strip is the road to the next boss level: its road fills, and its car stops, at the levels
// of this stretch of ten already cleared, and the caption reads "Boss Level 10: 3/10 cleared".
// In the replay stage the whole table is cleared: the road is full and the caption says "All 50
// levels cleared".
//
// The car reads index 1 of its tables whenever it is enabled; this component, on the strip
// (activated before the car under it), writes that entry from the stored progress when the
// menu opens. The scene lays out the road: a fill amount per count of cleared levels, and the
// car's waypoints one per count from `firstStop` on.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/game_object.h"

namespace offramp {
class PrefStore;
class Text;
}  // namespace offramp

namespace offramp::game {

class CarSmoothPathFollow2D;

class RoadProgressCount : public Component {
    OFFRAMP_CLASS(RoadProgressCount)
   public:
    Ref<CarSmoothPathFollow2D> car;
    Ref<Text> caption;
    // Fill amount of the road per count of cleared levels, 0 to kBossLevelEvery.
    std::vector<float> fillPerCleared;
    // The car's stop waypoint with no level of the stretch cleared; one further per level.
    int firstStop = 2;
    // Levels on the map, for the replay stage's caption.
    int levelCount = 0;
    // Levels of the stretch cleared, as the strip shows them.
    int cleared = 0;

    static void Reflect(ClassBuilder<RoadProgressCount>& c);
    // Reads the progress and sets the car's tables and the caption.
    void Awake() override;

    // Levels cleared on the road to the next boss level when `currentLevel` is to be played.
    static int ClearedOnStretch(int currentLevel);
    // The caption for `currentLevel` in the fixed stage, or for the replay stage.
    static std::string Caption(int currentLevel, bool replayStage, int levelCount);
};

}  // namespace offramp::game
