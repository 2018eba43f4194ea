// LevelTableReader: reads the level table over the menu's frames.
//
// The map needs only the number of levels (level::GameLevelCount), so the menu's first frame
// does not wait for every level file to be read and planned; this reads them a slice of each
// frame after it (Time::workSliceSeconds; all at once in the headless runner), so the first level
// a player opens finds the table read.
#pragma once

#include "platform/runtime/game_object.h"

namespace offramp::game {

class LevelTableReader : public Component {
    OFFRAMP_CLASS(LevelTableReader)
   public:
    bool done = false;  // the table is read

    static void Reflect(ClassBuilder<LevelTableReader>& c);
    // A slice of the reading, until it is done.
    void Update() override;
};

}  // namespace offramp::game
