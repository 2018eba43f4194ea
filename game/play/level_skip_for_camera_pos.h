// LevelSkipForCameraPos: a flag of the gameplay scene's content that scene controls may set;
// no rule of the game reads it.
#pragma once

#include "platform/runtime/game_object.h"

namespace offramp::game {

class LevelSkipForCameraPos : public Component {
    OFFRAMP_CLASS(LevelSkipForCameraPos)
   public:
    bool shouldSkip = false;
    static void Reflect(ClassBuilder<LevelSkipForCameraPos>& c) {
        c.Field("shouldSkip", &LevelSkipForCameraPos::shouldSkip);
    }
};

}  // namespace offramp::game
