// Boss levels: every tenth level of the map (table indices 9, 19, 29, ...). The menu asks before
// it starts one, and the map's road-progress strip leads to the next one.
#pragma once

namespace offramp::game {

// Levels from one boss level to the next, the boss included.
inline constexpr int kBossLevelEvery = 10;

inline bool IsBossLevel(int index) {
    return index % kBossLevelEvery == kBossLevelEvery - 1;
}

}  // namespace offramp::game
