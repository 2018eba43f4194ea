// LevelData: the script on a level layout's root. It knows the layout's cars and keeps their
// blocker lists true: CarsRemove(car) takes a car that left the board out of every other car's
// list, so a list is empty exactly when the route is free. The layout calls it for every car
// that leaves (see BoardExitWatcher); the referee never does.
#pragma once

#include <vector>

#include "platform/runtime/game_object.h"

namespace offramp::game {

class LevelData : public Component {
    OFFRAMP_CLASS(LevelData)
   public:
    static inline Ref<LevelData> Instance;

    std::vector<Ref<GameObject>> levelCars;
    int carcounter = 0;
    int moves = 0;
    int levelMoves = 0;
    // The board's minimum move count from its file (-1 unknown): the pass's stars use it.
    int minimumMoves = -1;
    bool Count = false;
    bool Moves = false;

    static void Reflect(ClassBuilder<LevelData>& c);

    // Claims the instance and copies `moves` into `levelMoves`.
    void Awake() override;
    // Counts a car down (when `Count` is set) and shows the level-complete screen 2 s after
    // the last.
    void Carcount();
    // Shows the outcome keeper's level-complete screen.
    void LevelPass();
    // Takes `car` out of the blocker list of every car of the layout.
    void CarsRemove(GameObject* car);
};

}  // namespace offramp::game
