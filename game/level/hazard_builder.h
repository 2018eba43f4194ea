// The hazard builder: turns the hazard lists of a level file (pedestrians, traffic lights,
// signal volumes, patients and burning sites, hurdles, coin volumes) into objects of the
// level's layout.
//
// Entries are checked first (CheckHazards): a field of the wrong kind, a cell off the board or
// off the road, or a volume or walk that touches a parked car (it would go off the moment the
// level starts) is a problem naming the file, the field and the reason. The builder logs each
// problem as an error and leaves that entry out; the rest of the level is built. Entry formats
// are documented in docs/levels.md ("Hazards").
#pragma once

#include <vector>

#include "game/level/level_table.h"
#include "game/play/level_info.h"

namespace offramp {
class Scene;
class GameObject;
}  // namespace offramp

namespace offramp::game::level {

// Every problem of the hazard entries of `level` (empty when all of them can be built).
std::vector<LevelProblem> CheckHazards(const PlannedLevel& level);

// Builds the hazards of `level` under the layout `root`; `info` is the level's table entry
// (its cars are marked with the hurdles on their routes). Entries with problems are logged and
// skipped.
void BuildHazards(Scene& scene, const PlannedLevel& level, LevelInfo& info, GameObject* root);

}  // namespace offramp::game::level
