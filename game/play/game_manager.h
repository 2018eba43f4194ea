// GameManager: the referee of one level in play.
//
// One GameManager lives in each load of the gameplay scene, next to every layout of the level
// table. Before its first frame it spends a life, chooses the table entry to play from the
// stored progress, has that layout's board placed and shows it, destroys the others, and shows
// the level number, the power-up buttons and the moves. During play it is the rule book: what a
// move costs (UpdateMissions), what a car leaving the board pays (CarsRemove), and the one decision
// routine Temp() that passes the level, fails it for moves, or does nothing. Every other class
// reaches it through `Instance`; the game's actions (a move spent, a car taken away, a car home
// again, a pass, a failure for moves) each have one entry here, and docs/game_flow.md says who
// calls which and who reads and writes which field.
//
// Field and operation names are the game design's own, letter for letter (`isPuase`, `Scoore`).
#pragma once

#include <string>
#include <vector>

#include "game/play/level_info.h"
#include "platform/anim/animator.h"
#include "platform/runtime/game_object.h"

namespace offramp {
class Text;
class Image;
}  // namespace offramp

namespace offramp::game {

class WaypointManager;

class GameManager : public Component {
    OFFRAMP_CLASS(GameManager)
   public:
    static inline Ref<GameManager> Instance;

    // Stored keys.
    static inline const std::string LEVEL_KEY = "_ActiveLevel";
    static inline const std::string PlayerScore = "_PlayerScore";
    static inline const std::string GAME_COMPLETED = "_AllLevelsCompleted";
    static inline const std::string TUTORIAL = "_TutorialCompleted";
    static inline const std::string LEVEL_GET = "_CurrentUserLevel";
    static inline const std::string COINS = "_Coins";

    // [SECTION] Fields, in the design's declaration order
    std::string url;
    std::vector<LevelInfo> Levels;
    Ref<GameObject> collisionParticles;
    Ref<GameObject> Counter;
    Ref<Text> ambulanceCount;
    int levelCounting = 0;
    bool test = false;
    bool pick = false;
    bool gameStopOnPowerUp = false;
    bool isCarMoving = false;
    bool isPuase = false;
    bool noCarMove = false;
    bool signalOcure = false;
    bool isLevelCompleted = false;
    bool waitForHintDelay = false;
    Ref<Text> Scoore;
    Ref<Text> HomeCoin;
    Ref<Text> levelGetCoins;
    Ref<Text> LevelNumber;
    Ref<Text> gameUiNumberPre;
    Ref<Text> gameUiNumberCurr;
    Ref<Text> levelCoins;
    Ref<Text> powerupText;
    Ref<Text> flyAmountText;
    int Count = 0;
    int currentLevel = 0;
    int countGameCoins = 0;
    int currentLevelIndex = 0;
    int testlevel = 0;
    int LevelMoves = 0;
    int signalCount = 0;
    float Timer = 0;
    Ref<Image> img;
    Ref<GameObject> tutorialUI;
    Ref<GameObject> destroyingCar;
    int tutorialCounter = 0;
    std::vector<Ref<GameObject>> handAnimationUI;
    int currentLeveltoSave = 0;
    Ref<GameObject> extraMovesButton;
    int extraMovesCounter = 0;
    // Extra-move purchases that went through this level (the attempts above count refusals too).
    int extraMovesBought = 0;
    // The pass: moves used and the stars they earned (0 before a pass).
    int movesUsed = 0;
    int levelStars = 0;
    int multiplier = 0;
    Ref<Text> extraMovesCoins;
    std::vector<Material> purple, red, seaGreen, orange;
    int randomNumberForCarColorSelection = 0;
    static inline int previousNumber = 0;
    Ref<GameObject> glowTemplate;
    Ref<GameObject> settingButton;
    Ref<Text> hintText;
    Ref<GameObject> flyingButton;
    Ref<GameObject> hintButton;
    bool canFly = false;
    Ref<Text> flyingBtnText;
    Ref<Text> hintBtnText;
    Ref<GameObject> positionForHint;
    Ref<GameObject> flyingTutorial;
    Ref<GameObject> getMoreLivePanel;
    Ref<GameObject> toaster;
    Ref<Text> getMoreLivesTmerText;
    Ref<GameObject> skipNButton;
    Ref<GameObject> flyingPopUp;
    Ref<GameObject> HintPopUp;
    bool shineActivated = false;
    int amountForHint = 3;
    int amountOfFly = 3;

    // [SECTION] Ours: prices and the pass
    // The restock asks that the balance reach this (it takes nothing).
    static constexpr int kPowerUpMinimumBalance = 220;
    // Five extra moves take 25 coins each time, but the balance must reach the step of the
    // ladder for the purchase: 25, 75, then 225; there is no fourth.
    static constexpr int kExtraMovesCharge = 25;
    static constexpr int kExtraMovesPurchases = 3;
    // The level was passed by the skip: no stars, and the card says so.
    bool levelSkipped = false;
    // The level-complete card's double-coins offer, hidden when the level earned no coin.
    Ref<GameObject> doubleCoinsButton;
    // The balance the next extra-moves purchase needs (the ladder's step), or 0 when the
    // ladder is used up.
    int ExtraMovesNeeded() const;
    // The board on screen has been passed: nothing may fail, report or pass it again.
    bool LevelPassed() const { return levelPassed_; }

    // Says on the flying tutorial's plate, for a moment, why the tapped vehicle did not fly.
    void RefuseFlight(const std::string& why);
    // The flying tutorial's plate on one line: child `line` shown, the others hidden (the steps
    // in order, then the line that says why a vehicle did not fly); kNoFlyingLine hides them
    // all. Whether the plate itself shows is the caller's. Returns the line's label, if any.
    static constexpr int kNoFlyingLine = -1;
    Text* ShowFlyingTutorialLine(int line);

    // [SECTION] Ours: leaving a level in play
    // "Leave the level?": the life its start spent is not given back.
    Ref<GameObject> leaveQuestion;
    // The pause panel's Home: asks first while a table level is in play (a daily costs no life
    // and leaves at once).
    void AskToLeave();
    // The question's answers: home (time runs again), or back to the pause panel.
    void LeaveLevel();
    void StayInLevel();

    // Takes the privacy-policy address from the app settings.
    GameManager();
    static void Reflect(ClassBuilder<GameManager>& c);

    // Claims the instance; the claimer draws the paint set and loads "Random_Level".
    void Awake() override;
    // The start-up sequence: life, level choice, labels, moves.
    void Start() override;
    // Keeps the lives offer's refill timer current.
    void Update() override;

    // [SECTION] Level start
    // Chooses the table entry, keeps its layout, destroys the others, restores the score.
    void LevelsManager();
    // Shows the level number and unlocks the power-up buttons by it.
    void LevelNo();
    // Writes "Moves: " and the moves left (never below 0) into the outcome keeper's label.
    void UpdateMovesCount();
    // Logs the paint selection and draws a new one.
    void SetNumber();
    // Blocks car taps ("True" to the log) / allows them again ("False").
    void CannotMove();
    void CanMove();

    // [SECTION] Moves, removal, completion
    // Spends one move for `car`; fails the level when none was left.
    void UpdateMissions(GameObject* car);
    // Takes `car` off the board once: coin, score, count, then the decision routine.
    void CarsRemove(GameObject* car);
    // Counts one car as gone.
    void CarCounting();
    // The decision routine: pass, fail for moves, or nothing.
    void Temp();
    // One point and one coin.
    void AddScore();
    // One more coin earned in this level.
    void GameCoins();
    // Hides `Counter` 0.4 s later.
    Task DestroyCounter();
    // Design-given accessors of `isCarMoving`, kept as part of the referee's interface although
    // nothing calls them (the car controller reads and writes the field itself).
    bool IsCarMoving() { return isCarMoving; }
    void SetCarMoving(bool state) { isCarMoving = state; }
    // Rewarded ad with reward id 0 (double coins, then the next level).
    void DoubleCoins();

    // [SECTION] Crashes
    // Pushes `objectB` 0.2 away from `objectA` and starts its drive back.
    void HandleCollision(WaypointManager* objectA, WaypointManager* objectB);
    // Enables or disables the collider of every car of the level in play.
    void ToggleCollidersForAllCars(bool toggle);

    // [SECTION] Called by the level's other parts
    // The level introductions after the intro zoom.
    Task HintsWithDelay();
    // Pauses the siren.
    void Mutemusic();
    // Clears `canFly`.
    void DisableFlying();
    // Refreshes the two power-up stock labels and allows taps again.
    void UpdateTextForPowerUps();
    // Removes the first special vehicle of the level in play.
    void SpecialCarRemove();
    // Shows the special vehicle's moves left; blocks taps when none are left.
    void UpdateAmbulanceCount();
    // Starts the siren a second later when the level wants it.
    void PlaySpecialCarSound();
    Task PlaySpecialCarSoundWithDelay();

    // [SECTION] Hints (hints.cpp)
    // The hint power-up: spends one "Hint" to put the glow on the first free, unmarked car.
    void HintForMove();
    // The shine hint: lights the shine marker of one free car, three times per level.
    void HintPowerUp();

    // [SECTION] Power-ups, extra moves and skip (power_ups.cpp)
    // Arms the flying car, or opens its restock offer when the stock is empty.
    void EnableFlying();
    // Restock with coins (a balance of 220 is needed, nothing is taken); 0 hint, else flying.
    void GetPowerUpCoins(int id);
    // Restock with a rewarded ad (reward id 4 hint, 5 flying); the offer closes at once.
    void GetPowerUpWithAd(int id);
    // Five moves for 25, 75, then 225 coins in one level load; 25 coins are taken each time.
    void GetExtraMoves();
    // Asks for the skip ad (reward id 1).
    void SkipButton();
    // The skip itself: the level counts as passed.
    void SkipFunctionality();
    // One life for coins, through the lives keeper.
    void GetLifeWithCoins();
    // One life for a rewarded ad (reward id 3).
    void GetLifeWithAd();
    // Arms / disarms the take-a-car-away power-up.
    void PickObject();
    void NotPickObject();
    // Sets `gameStopOnPowerUp` (scene controls may call it; no rule reads it).
    void GameStopOnPowerUp();

    // [SECTION] Pause, replay and leaving (pause_and_leave.cpp)
    // Marks that the pause action happened in this level.
    void IsPauseAction();
    // The settings panel opened: time stands still. / It closed: time runs again.
    void OnSettingsClicked();
    void OnSettingsClosed();
    // Replays the level, or offers lives when none is left.
    void Replaying();
    // Reloads the active scene 1 s (scaled) later.
    Task RestartLevels();
    // Stores the level count and leaves for scene `sceneNum` behind the loading screen.
    void GotoHome(int sceneNum);
    // Loads scene `sceneNum` in the background 1 s (scaled) later.
    Task ReplayLevel(int sceneNum);
    // Reloads the gameplay scene, which plays the index stored at the pass.
    void NextLevel();
    // Treats the level as finished at once.
    void PlayNextLevel();
    // Clears the app-wide first-time flag so the next level start hides the main-menu panel.
    void MenuShow();
    // Resumes the siren where the level has one, taps are allowed and the vehicle still waits;
    // a siren already sounding is left alone. Also the introductions' OK.
    void UnMutemusic();
    // The button click sound.
    void MusicOnBtn();
    // Opens `url` (http and https only); an empty address is logged and opens nothing.
    void PrivacyPolicy();

    // [SECTION] Game actions (ours)
    // One entry for each thing that happens in play, so no caller writes a rule out again and
    // docs/game_flow.md can name the one place each happens.
    //
    // A move is spent for `car` (UpdateMissions) and the move counter redrawn in the same frame.
    void SpendMove(GameObject* car);
    // The take-away power-up spends itself on `car`: one use off the level's counter, disarmed,
    // and the car removed as if it had driven off (CarsRemove decides the level).
    void TakeCarAway(GameObject* car);
    // A car sent by a tap is parked again after its drive back: the drive's flags clear, the
    // level is decided (Temp), and taps stay blocked when no move is left to spend.
    void SentCarHome();
    // Counts every car as gone and decides: the level passes unless it has already ended.
    void PassLevel();
    // The out-of-moves failure, through the outcome keeper.
    void FailForMoves();

    // The entry of `Levels` at `currentLevel`, or null when the table has none there.
    LevelInfo* CurrentEntry();
    // The emergency vehicle of the level in play has set off and not come back.
    bool VehicleOnItsWay();

   private:
    Task HideFlightRefusal(int refusal);
    // movesUsed and levelStars for the pass of `e`.
    void RatePass(const LevelInfo& e);
    // Stores a pass in one write of the preference store: score, tutorial and table flags,
    // the next index `next` ("_ActiveLevel"), the level number ("_CurrentUserLevel"), the pass
    // count ("Random_Level") and the life given back. `tableDone`: the table's last level was
    // passed. Everything a pass keeps goes here, so it lands whole or not at all.
    void StoreLevelPass(int next, bool tableDone);
    // A car of `e` is driving, driving back, waiting to drive back after a crash, or flying.
    bool AnyCarUnderWay(const LevelInfo& e) const;
    // Delayed failure check of special-vehicle levels.
    void EndLevel();
    // The level-complete sequence, 2 s after a pass.
    void LevelPassFunctionality();
    // Refreshes the coin and score labels.
    void UpdateScoreUI();

    // Set by the pass: the board on screen is decided, `currentLevel` names the next level.
    bool levelPassed_ = false;
    // Refusals of a flight so far; the latest one's timer hides the plate.
    int flightRefusals_ = 0;
};

}  // namespace offramp::game
