#include "game/scenes/register.h"

namespace offramp::game {

// Each scene module adds its registration call here.
void RegisterGameScenes() {}

}  // namespace offramp::game
