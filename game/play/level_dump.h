// The "/level" section of the state dump: the table entry in play (its LevelInfo values), its
// index, the layout on screen, and that layout's cars by name with what tests look at.
#pragma once

#include "platform/runtime/reflect.h"

namespace offramp::game {

// The section, or null when no level is loaded.
Json LevelDumpSection();

}  // namespace offramp::game
