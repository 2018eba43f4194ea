// Top-down preview of a level as a PNG, for designers who want to look at a board without the
// game: grass and roads (with the run-out where routes leave), every car in its route kind's
// colour with its roof arrow, emergency vehicles marked with a cross, and the hazards the file
// places.
#pragma once

#include <string>

#include "game/level/level_table.h"

namespace offramp::tools {

// Writes the preview of `level` to `path`, `cellPixels` per road cell. False, with the reason,
// when the image cannot be written.
bool WritePreview(const game::level::PlannedLevel& level, const std::string& path, int cellPixels,
                  std::string& error);

}  // namespace offramp::tools
