// The "/access" section of the state dump: the player's own settings as the game applies them
// and where the keyboard's focus is, so scripts and the page's mirror read one account.
#pragma once

#include "platform/runtime/reflect.h"

namespace offramp::game {

Json AccessDumpSection();

}  // namespace offramp::game
