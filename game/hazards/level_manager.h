// LevelManager: the gameplay scene's keeper of the result screens and pop-ups.
//
// It shows the three failure screens (out of moves, a pedestrian run down, a red light crossed),
// closes the out-of-moves screen again when extra moves are bought, and advances from the
// level-complete screen: loading screen, the "LevelNumber" counter, and a reload of the
// gameplay scene, which then plays the level the pass has stored as the active one. It also
// holds the scene's references to the introduction pop-ups other classes show.
//
// Every failure latches. The out-of-moves latch (`isLevelFailed`) holds while its screen is up
// or while the emergency vehicle already on its way may still pass the level; a failure that
// ends the level (any failure screen) also marks it lost (`LevelLost`): from then on the level
// is never passed, and a later hit, red light or lack of moves runs no second failure. Only
// the extra moves of the out-of-moves screen (CloseFailUI) open the level again.
//
// Field and operation names are the game design's own, letter for letter.
#pragma once

#include <string>

#include "platform/runtime/game_object.h"

namespace offramp {
class Text;
}

namespace offramp::game {

// The out-of-moves card's line: the question when the player can pay for five more moves, and
// what stands in the way when not (the card shows no button to answer then).
inline constexpr const char* kAskForMoves = "Five more moves?";
inline constexpr const char* kShortOfCoinsForMoves = "Not enough coins for five more moves.";
// The line for the ladder's step `need` (0: used up) with `balance` coins; each purchase takes
// `charge`. The first step asks and refuses as above; later ones say what they take and need.
std::string ExtraMovesLine(int need, int charge, int balance);

class LevelManager : public Component {
    OFFRAMP_CLASS(LevelManager)
   public:
    static inline Ref<LevelManager> Instance;

    // Stored keys this class reads.
    static inline const std::string LEVEL_KEY = "_ActiveLevel";
    static inline const std::string COINS = "_Coins";

    Ref<GameObject> levelCompleteCanvas;
    Ref<GameObject> PedestrainCanvas;
    Ref<GameObject> MovesLooseCanvas;
    // The out-of-moves card's line (kAskForMoves or kShortOfCoinsForMoves).
    Ref<Text> movesLooseText;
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

    // The out-of-moves failure (once until CloseFailUI); no screen, and the level not lost,
    // while the emergency vehicle is already on its way; a call after it came back without its
    // service shows the screen (no second report).
    void LevelfailForMoves();
    // Shows the out-of-moves screen 2 s (scaled) later.
    Task LooseWithMoves();
    // Closes the out-of-moves screen, re-opens taps and clears the latch (after extra moves).
    void CloseFailUI();

    // Latches the pedestrian failure at once, then after 0.1 s of real time shows it (started on
    // this object by the hit); nothing when a failure has latched already.
    Task DelayPadFailCaller();
    // Starts DelayPadFailCaller (a scene control).
    void DelayFailPadestrian();
    // The pedestrian failure: hit sound, generic overlay, report, screen 0.5 s later; once.
    void LevelfailForPadestrain();
    // Shows the pedestrian screen 0.5 s (scaled) later.
    Task LevelFailCanvasForPed();

    // The red-light failure: taps blocked and the generic overlay now, screen 2 s later (reached
    // from the stop line); once.
    void LevelfailForSignal();
    // Shows the red-light screen 2 s (scaled) later.
    Task LevelFailCanvasForSignal();

    // Shows the introduction pop-up of the level's special vehicle (1 ambulance, 2 taxi,
    // 3 fire truck; nothing otherwise).
    void LevelPopUp();
    // Blocks car taps (a scene control).
    void carMove();

    // A failure has ended the level: it shows (or is about to show) a failure screen.
    bool LevelLost() const { return levelLost_; }
    // An introduction pop-up is up; the board waits for its OK.
    bool IntroductionUp() const;

   private:
    // Latches a failure that ends the level and blocks taps; false when one had already.
    bool LatchFailure();
    // The pedestrian failure once latched: sound, overlay, report, screen.
    void ShowPedestrianFailure();

    bool levelLost_ = false;
};

}  // namespace offramp::game
