// CameraMove: the level map's camera and the main menu's actions.
//
// When the menu opens the camera centres on the level about to be played, its table index
// "_ActiveLevel", in both stages ("Anti_Destroyer"): in the replay stage the pass count
// ("Random_Level") numbers the level but names no place on the map, and the boss confirmation
// must follow the layout that will load. It then asks the marker set to highlight it. Afterwards
// one finger drags the map, a glide follows the lift, and both stay between the opening position
// and `maxZ`. The play action glides back to the current level and then launches it.
//
// The switch to the replay stage that an opening decides on is stored at the end of the opening
// frame rather than at once: the marker set starts in the same frame and must read the stage the
// opening began in, whichever of the two starts first.
//
// Anchor `temp` + 1 is the camera target of map index `temp`: anchor 0 is the opening spot,
// which also serves indices 0 and 1.
//
// The same object carries the menu's actions: the coin label, buying or earning a life, the
// legal links, and the level launch with its loading screen and the boss-level confirmation
// (map indices 9, 19, 29, ...). A launch runs once: a repeated request while one runs (a second
// play press during the glide, whose completion asks again) is ignored.
//
// Reach it through `CameraMove::CM` (the daily-reward hooks do).
#pragma once

#include <string>

#include "game/menu/map_drag_camera.h"
#include "platform/runtime/coroutine.h"

namespace offramp {
class Button;
class Image;
class Text;
}  // namespace offramp

namespace offramp::game {

class CameraMove : public MapDragCamera {
    OFFRAMP_CLASS(CameraMove)
   public:
    // The current instance: claimed by each new menu's camera once the previous one is gone.
    static inline Ref<CameraMove> CM;

    // Loading screen, shown by the launch.
    Ref<GameObject> ldScreen;
    // The daily-reward panel.
    Ref<GameObject> dailyRewards;
    // Loading bar on the loading screen, filled by amount.
    Ref<Image> img;
    // Number of lives.
    Ref<Text> livesText;
    // Time to the next life.
    Ref<Text> timerText;
    // Copy of the refill timer on the out-of-lives panel.
    Ref<Text> getMoreLivestimerText;
    // The notice that coins are too few, handed to the lives keeper.
    Ref<GameObject> toaster;
    // Boss-level confirmation panel.
    Ref<GameObject> bossLevelScreen;
    // Out-of-lives panel.
    Ref<GameObject> getMoreLives;
    // The legal links (settings).
    std::string privacyPolicyLink;
    std::string termsAndCondition;
    // Coin balance.
    Ref<Text> totalCoins;
    // The play button.
    Ref<Button> playButton;

    // Build index of the gameplay scene the play action launches.
    static constexpr int kGameplayScene = 2;
    // Reward id of the rewarded ad that grants a life on the map.
    static constexpr int kLifeRewardId = 2;
    // Glide back to the current level before a launch, in seconds.
    static constexpr float kGlideBackSeconds = 0.5f;

    static void Reflect(ClassBuilder<CameraMove>& c);

    // Claims `CM` when no live instance is set.
    void Awake() override;
    // Opening: hands over the notice, shows the coins, the daily-reward panel, and centres.
    void Start() override;
    // Touch drag, glide, then the lives labels.
    void Update() override;
    // Stores the switch to the replay stage that the opening decided on.
    void LateUpdate() override;

    // The play action: glide back to the current level, then launch it.
    void moveBack();
    // Allow or stop map dragging.
    void CanDrag();
    void CantDrag();

    // Shows the stored coin balance ("0" for a balance of 0 or less).
    void CoinsUI();
    // Changes the stored balance (no lower limit), then refreshes the label.
    void AddCoins(int value);
    void RemoveCoins(int value);
    // Buys a life with coins (the lives keeper loads the level when it succeeds).
    void GetLifeWithCoins();
    // Asks for a rewarded ad that grants a life.
    void GetLifeWithAd();
    // Open the legal links in the browser.
    void PrivacyPolicy();
    void TermsNConditions();
    // Launches the current level, or asks for the boss-level confirmation.
    void LoadScene(int sceneNum);
    // Launches after the boss-level confirmation.
    void BossLevelSelected();
    // The launch sequence: out-of-lives panel with no lives; otherwise play button off, loading
    // screen after 1 s, background load of `sceneNum` after 2 s. Ignored while one runs.
    Task LoadSceneWithDelay(int sceneNum);

   private:
    void ChooseOpeningLevel();
    void StartLaunch(int sceneNum);

    bool launching_ = false;
    bool switchStage_ = false;
};

}  // namespace offramp::game
