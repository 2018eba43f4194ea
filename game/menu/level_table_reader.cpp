// LevelTableReader (level_table_reader.h): a slice of the table's reading each frame.
#include "game/menu/level_table_reader.h"

#include "game/level/level_table.h"
#include "platform/runtime/time.h"

namespace offramp::game {

void LevelTableReader::Reflect(ClassBuilder<LevelTableReader>& c) {
    c.Field("done", &LevelTableReader::done);
}

void LevelTableReader::Update() {
    if (!done) done = level::ReadGameLevelTableFor(Time::workSliceSeconds());
}

}  // namespace offramp::game
