// BoardExitWatcher: the layout's part that keeps blocker lists true. It sits on every car of a
// layout and, when the car itself is hidden (it drove through an end point, flew, or was taken
// away), tells the layout's LevelData, which takes the car out of every other car's blocker
// list. So a car's list is empty exactly when its route is free, which the hint power-up relies
// on. Hiding a whole board (a hint panel over the level) hides no car itself and changes nothing.
#pragma once

#include "platform/runtime/game_object.h"

namespace offramp::game {

class LevelData;

class BoardExitWatcher : public Component {
    OFFRAMP_CLASS(BoardExitWatcher)
   public:
    Ref<LevelData> levelData;
    static void Reflect(ClassBuilder<BoardExitWatcher>& c);
    // The car was hidden: it left the board.
    void OnDisable() override;
};

}  // namespace offramp::game
