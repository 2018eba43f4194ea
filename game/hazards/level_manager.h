// LevelManager: the gameplay scene's keeper of the result screens and pop-ups.
//
// This is the part of the outcome keeper that level play needs: the screens and pop-ups other
// classes show and hide, the moves label, the out-of-moves failure with its screen, and the
// advance from the level-complete screen. The pedestrian and red-light failures, the
// introduction pop-up action and the extra-moves close belong to the hazards work and join this
// class there.
#pragma once

#include "platform/runtime/game_object.h"

namespace offramp {
class Text;
}

namespace offramp::game {

class LevelManager : public Component {
    OFFRAMP_CLASS(LevelManager)
public:
    static inline Ref<LevelManager> Instance;

    Ref<GameObject> levelCompleteCanvas;
    Ref<GameObject> PedestrainCanvas;
    Ref<GameObject> MovesLooseCanvas;
    Ref<GameObject> levelLooseCanvas;
    Ref<GameObject> SignalCanvas;
    Ref<GameObject> pedestrainHnt;
    Ref<GameObject> signalHnt;
    Ref<GameObject> LevelLogo;
    Ref<GameObject> MainMenu;
    Ref<GameObject> loadingScreen;
    Ref<GameObject> movesOnLevel;
    Ref<GameObject> doubleRoad;
    Ref<GameObject> flyingBtnPanel;
    Ref<Text> MovesOnLevelsText;
    Ref<GameObject> ambulancePopUp;
    Ref<GameObject> taxiPopUp;
    Ref<GameObject> fireTruckPopUp;
    Ref<GameObject> emergencyPopUp;
    Ref<GameObject> hintPopUp;
    Ref<GameObject> flyingPopUp;
    int lvlno = 0;
    bool isLevelFailed = false;

    static void Reflect(ClassBuilder<LevelManager>& c);

    // Claims the instance.
    void Awake() override;
    // Clears the failure latch; shows the moves panel on stored index 17.
    void Start() override;

    // Level-complete screen's next button: interstitial request, then the reload.
    void NextLevel();
    // Loading screen, advance counter, reload of the gameplay scene 1.2 s later.
    Task LoadNextLevel();
    // The out-of-moves failure (once until the screen is closed again).
    void LevelfailForMoves();
    // Shows the out-of-moves screen 2 s later.
    Task LooseWithMoves();
};

}  // namespace offramp::game
