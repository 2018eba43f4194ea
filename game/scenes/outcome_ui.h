// The controls of the pedestrian and red-light failure screens and the art of the three
// failure screens, added to the cards the outcome keeper's screen builder made
// ("PedestrainCanvasCard", "SignalCanvasCard", "MovesLooseCanvasCard"). Both screens offer the
// two ways out a failed level has: play it again or go home to the menu. (The out-of-moves
// screen's own buttons, extra moves, replay and home, are the power-up controls'.)
#pragma once

namespace offramp {
class Scene;
}

namespace offramp::game {

class GameManager;
class LevelManager;

// Adds the failure screens' art and the replay and home buttons of the pedestrian and
// red-light screens, each bound to the referee's action.
void BuildFailureScreenControls(Scene& scene, LevelManager& lm, GameManager& gm);

}  // namespace offramp::game
