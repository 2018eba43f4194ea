// The user interface of the gameplay scene, laid out on the 1080 x 1920 portrait reference
// screen: the in-level HUD (a child of the GameManager's object, hidden at a pass), the outcome
// keeper's screens and pop-ups, the tutorial overlay with its hands, and the referee's own
// panels. Objects are named by the fields that hold them; every button is bound to the action
// it stands for.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace offramp {
class Scene;
class GameObject;
}  // namespace offramp

namespace offramp::game {

class GameManager;
class LevelManager;
namespace daily {
struct DailyBoard;
}
namespace sharing {
struct SharedBoard;
}

// The HUD under the GameManager's object (its first child): labels and power-up buttons.
void BuildHud(Scene& scene, GameManager& gm);
// The outcome keeper's screens and pop-ups under its object.
void BuildOutcomeScreens(Scene& scene, LevelManager& lm, GameManager& gm);
// The tutorial overlay with one hand per screen point (the tutorial cars, in order).
void BuildTutorial(Scene& scene, GameManager& gm, const std::vector<Vec2>& handPoints);
// The referee's own panels: lives offer, coin notice, flying tutorial, restock offers.
void BuildRefereePanels(Scene& scene, GameManager& gm);
// The daily mode of a scene that plays `board` (after the rest is built): its DailyRun, the
// level-complete card's daily lines (stars, moves against the minimum, streak) and Share
// button in place of the doubled coins, Home in place of Next, and no skip offer.
void BuildDailyRun(Scene& scene, const daily::DailyBoard& board, GameManager& gm);
// The shared mode of a scene that plays a shared board: its SharedRun and the card's lines.
void BuildSharedRun(Scene& scene, const sharing::SharedBoard& board, GameManager& gm);

}  // namespace offramp::game
