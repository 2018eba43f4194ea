// BoardExitWatcher (board_exit_watcher.h): a car's own deactivation takes it out of every other
// car's blocker list.
#include "game/level/board_exit_watcher.h"

#include "game/play/level_data.h"

namespace offramp::game {

void BoardExitWatcher::Reflect(ClassBuilder<BoardExitWatcher>& c) {
    c.Field("levelData", &BoardExitWatcher::levelData);
}

void BoardExitWatcher::OnDisable() {
    // Only the car's own flag counts: a hidden parent (or the scene going) is not a departure.
    if (gameObject()->activeSelf() || gameObject()->IsPendingDestroy()) return;
    if (LevelData* data = levelData.get()) data->CarsRemove(gameObject());
}

}  // namespace offramp::game
