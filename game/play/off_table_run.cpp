// A run beside the level table (off_table_run.h): the daily or a shared board.
#include "game/play/off_table_run.h"

#include "game/daily/daily_play.h"
#include "game/sharing/shared_play.h"

namespace offramp::game {

OffTableRun* OffTableRun::Live() {
    if (DailyRun* daily = DailyRun::Live()) return daily;
    if (SharedRun* shared = SharedRun::Live()) return shared;
    return nullptr;
}

}  // namespace offramp::game
