// The power-up, pause and leaving controls (power_up_ui.h): the HUD buttons, their restock offers
// and the settings panel.
#include "game/scenes/power_up_ui.h"

#include <functional>
#include <string>
#include <vector>

#include "game/art/names.h"
#include "game/cars/replace_car.h"
#include "game/economy/lives_system.h"
#include "game/economy/price_tag.h"
#include "game/play/game_manager.h"
#include "game/play/hint_script.h"
#include "game/play/level_skip_for_camera_pos.h"
#include "game/play/off_table_run.h"
#include "game/scenes/setting_rows.h"
#include "game/scenes/ui_parts.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::game {

using namespace ui;

namespace {

// Shows the flying tutorial's first step when the flying button first appears, until the
// player's first flight has been made. Not on a daily, which teaches nothing: its flying
// button is there for players who already know it (a first flight there still counts).
class FlyingTutorialOpener : public Component {
    OFFRAMP_CLASS(FlyingTutorialOpener)
   public:
    static void Reflect(ClassBuilder<FlyingTutorialOpener>&) {}
    void Start() override {
        GameManager* gm = GameManager::Instance.get();
        if (!gm || !gm->flyingTutorial) return;
        const bool firstTime =
            PrefStore::Current().GetInt("flyingTutorial") == 0 && !OffTableRun::Live();
        gm->ShowFlyingTutorialLine(firstTime ? 0 : GameManager::kNoFlyingLine);
        gm->flyingTutorial->SetActive(firstTime);
    }
};

// The skip is not offered on the tutorial board, which teaches the first taps.
class SkipOffer : public Component {
    OFFRAMP_CLASS(SkipOffer)
   public:
    static void Reflect(ClassBuilder<SkipOffer>&) {}
    void Start() override {
        if (PrefStore::Current().GetInt("_TutorialCompleted") == 0) gameObject()->SetActive(false);
    }
};

// A small round icon button.
Button* IconButton(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
                   const char* icon) {
    Button* b =
        MakeButton(scene, name, parent, anchor, pos, {120, 120}, art::sprite::kButtonRound, "", 44);
    auto* img = Element(scene, name + "Icon", b->gameObject(), {0.5f, 0.5f}, {0, 0}, {72, 72})
                    ->AddComponent<Image>();
    img->sprite = icon;
    return b;
}

void Hide(Button* b, GameObject* what) {
    Ref<GameObject> target(what);
    b->AddListener(
        [target] {
            if (target) target->SetActive(false);
        },
        "hide " + what->name);
}

void Show(Button* b, GameObject* what) {
    Ref<GameObject> target(what);
    b->AddListener(
        [target] {
            if (target) target->SetActive(true);
        },
        "show " + what->name);
}

GameObject* CardOf(const Ref<GameObject>& popup) {
    if (!popup) return nullptr;
    Transform* t = popup->transform()->GetChild(0);
    return t ? t->gameObject() : nullptr;
}

// "Leave the level?" over the pause panel: leaving spends the level's life for nothing, so the
// panel's Home asks first. Stay goes back to the pause panel.
void BuildLeaveQuestion(Scene& scene, GameManager& gm, GameObject* root, GameObject* pausePanel) {
    GameObject* question = FullScreen(scene, "leaveQuestion", root);
    question->AddComponent<Image>()->sprite = art::sprite::kDim;
    GameObject* card =
        Element(scene, "leaveQuestionCard", question, {0.5f, 0.5f}, {0, 0}, {900, 700});
    auto* cardImage = card->AddComponent<Image>();
    cardImage->sprite = art::sprite::kPanel;
    cardImage->cornerRadius = 40;
    Label(scene, "leaveQuestionTitle", card, {0.5f, 1}, {0, -100}, {820, 110}, "Leave the level?",
          68, kInk)
        ->bold = true;
    Label(scene, "leaveQuestionText", card, {0.5f, 0.5f}, {0, 40}, {800, 200},
          "The life this level took is not given back.", 46, kInk);
    Button* leave = MakeButton(scene, "leaveButton", card, {0.5f, 0}, {-200, 120}, {340, 140},
                               art::sprite::kButtonRed, "Leave", 52);
    leave->BindAction(&gm, "MusicOnBtn");
    leave->BindAction(&gm, "LeaveLevel");
    Hide(leave, pausePanel);
    Button* stay = MakeButton(scene, "stayButton", card, {0.5f, 0}, {200, 120}, {340, 140},
                              art::sprite::kButtonGreen, "Stay", 52);
    stay->cancel = true;  // Escape stays
    stay->BindAction(&gm, "MusicOnBtn");
    stay->BindAction(&gm, "StayInLevel");
    question->SetActive(false);
    gm.leaveQuestion = question;
}

void BuildSettingsPanel(Scene& scene, GameManager& gm, GameObject* root) {
    GameObject* panel = FullScreen(scene, "settingsPanel", root);
    panel->AddComponent<Image>()->sprite = art::sprite::kDim;
    GameObject* card =
        Element(scene, "settingsPanelCard", panel, {0.5f, 0.5f}, {0, 0}, {900, 1560});
    auto* cardImage = card->AddComponent<Image>();
    cardImage->sprite = art::sprite::kPanel;
    cardImage->cornerRadius = 40;
    Label(scene, "settingsPanelTitle", card, {0.5f, 0.5f}, {0, 680}, {820, 110}, "Paused", 72, kInk)
        ->bold = true;

    std::vector<std::function<void()>> refreshes = BuildSettingRows(scene, card, 550);

    // Resume: time runs again and the siren comes back where the level has one.
    Button* resume = MakeButton(scene, "resumeButton", card, {0.5f, 0.5f}, {0, -200}, {560, 130},
                                art::sprite::kButtonGreen, "Resume", 44);
    resume->cancel = true;
    resume->BindAction(&gm, "MusicOnBtn");
    resume->BindAction(&gm, "OnSettingsClosed");
    resume->BindAction(&gm, "UnMutemusic");
    Hide(resume, panel);

    // Replay: the reload waits on scaled time, so time is let run again at once.
    Button* replay = MakeButton(scene, "replayButton", card, {0.5f, 0.5f}, {-150, -370}, {260, 130},
                                art::sprite::kButtonYellow, "Replay", 44);
    replay->BindAction(&gm, "MusicOnBtn");
    replay->BindAction(&gm, "IsPauseAction");
    replay->BindAction(&gm, "Replaying");
    replay->BindAction(&gm, "OnSettingsClosed");
    Hide(replay, panel);

    // Home asks first: the life the level took is not given back.
    Button* home = MakeButton(scene, "homeButton", card, {0.5f, 0.5f}, {150, -370}, {260, 130},
                              art::sprite::kButtonRed, "Home", 44);
    home->BindAction(&gm, "MusicOnBtn");
    home->BindAction(&gm, "AskToLeave");
    BuildLeaveQuestion(scene, gm, root, panel);

    Button* privacy = MakeButton(scene, "privacyButton", card, {0.5f, 0.5f}, {0, -540}, {560, 110},
                                 art::sprite::kButtonGrey, "Privacy Policy", 44);
    privacy->BindAction(&gm, "MusicOnBtn");
    privacy->BindAction(&gm, "PrivacyPolicy");
    panel->SetActive(false);

    if (gm.settingButton)
        if (auto* open = gm.settingButton->GetComponent<Button>()) {
            open->BindAction(&gm, "MusicOnBtn");
            open->BindAction(&gm, "Mutemusic");
            open->BindAction(&gm, "OnSettingsClicked");
            open->AddListener(
                [refreshes] {
                    for (const auto& refresh : refreshes) refresh();
                },
                "refresh the switch labels");
            Show(open, panel);
        }
}

// Coin and ad buttons on a restock offer; `id` 0 is the hint, 1 the flying car.
void RestockButtons(Scene& scene, GameManager& gm, const Ref<GameObject>& offer, const char* prefix,
                    int id) {
    GameObject* card = CardOf(offer);
    if (Log::Missing(card, "card of the restock offer")) return;
    const std::string arg = std::to_string(id);
    Button* coins = MakeButton(scene, std::string(prefix) + "CoinsButton", card, {0.5f, 0},
                               {-200, 300}, {360, 130}, art::sprite::kButtonYellow,
                               std::to_string(GameManager::kPowerUpMinimumBalance) + " Coins", 44);
    coins->BindAction(&gm, "GetPowerUpCoins", arg);
    TagPrice(coins->gameObject(), GameManager::kPowerUpMinimumBalance);
    Button* ad = MakeButton(scene, std::string(prefix) + "AdButton", card, {0.5f, 0}, {200, 300},
                            {360, 130}, art::sprite::kButtonBlue, "Watch Ad", 44);
    ad->BindAction(&gm, "GetPowerUpWithAd", arg);
    // The offer goes at once, paid or not; taps must not stay blocked behind it. While the ad
    // shows, its overlay takes the touches.
    ad->BindAction(&gm, "CanMove");
}

}  // namespace

void BuildPowerUpControls(Scene& scene, GameManager& gm) {
    SetCarPaintSets(gm);
    gm.gameObject()->AddComponent<LevelSkipForCameraPos>();
    GameObject* root = scene.Find("GamePanels");

    if (gm.flyingButton) {
        if (auto* b = gm.flyingButton->GetComponent<Button>()) {
            b->BindAction(&gm, "MusicOnBtn");
            b->BindAction(&gm, "EnableFlying");
        }
        gm.flyingButton->AddComponent<FlyingTutorialOpener>();
    }
    if (gm.hintButton)
        if (auto* b = gm.hintButton->GetComponent<Button>()) {
            b->BindAction(&gm, "MusicOnBtn");
            b->BindAction(&gm, "HintForMove");
        }
    // The skip is on offer in every level after the tutorial until it is used. It sits under
    // the top bar, by the coin count, clear of the level's ribbon and its tails: the bottom of
    // the screen is where the cars of a board's first row stand.
    if (gm.skipNButton) {
        if (auto* b = gm.skipNButton->GetComponent<Button>()) b->BindAction(&gm, "SkipButton");
        if (auto* r = gm.skipNButton->GetComponent<UIRect>())
            r->Place({1, 1}, {-170, -380}, {300, 110});
        gm.skipNButton->AddComponent<SkipOffer>();
        gm.skipNButton->SetActive(true);
    }
    if (gm.extraMovesButton)
        if (auto* b = gm.extraMovesButton->GetComponent<Button>())
            b->BindAction(&gm, "GetExtraMoves");

    RestockButtons(scene, gm, gm.flyingPopUp, "flying", 1);
    RestockButtons(scene, gm, gm.HintPopUp, "hint", 0);
    // The hint offer is read without the board behind it.
    if (gm.HintPopUp) gm.HintPopUp->AddComponent<HintScript>();

    // The lives offer: a life for coins (which reloads the level) or for an ad, or back.
    if (GameObject* card = CardOf(gm.getMoreLivePanel)) {
        Button* coins = MakeButton(scene, "livesCoinsButton", card, {0.5f, 0}, {-200, 120},
                                   {360, 130}, art::sprite::kButtonYellow,
                                   std::to_string(LivesSystem::kLifePriceCoins) + " Coins", 44);
        coins->BindAction(&gm, "GetLifeWithCoins");
        TagPrice(coins->gameObject(), LivesSystem::kLifePriceCoins);
        MakeButton(scene, "livesAdButton", card, {0.5f, 0}, {200, 120}, {360, 130},
                   art::sprite::kButtonBlue, "Watch Ad", 44)
            ->BindAction(&gm, "GetLifeWithAd");
        Button* close = IconButton(scene, "getMoreLivePanelClose", card, {1, 1}, {-80, -80},
                                   art::sprite::kClose);
        close->cancel = true;
        Hide(close, gm.getMoreLivePanel.get());
    }

    if (root) BuildSettingsPanel(scene, gm, root);

    // The result screens' own ways home and back in (the settings button is off by then). They
    // sit on the card's top corners, half outside it, clear of the title.
    if (GameObject* complete = scene.Find("levelCompleteCanvasCard"))
        IconButton(scene, "completeHomeButton", complete, {0, 1}, {70, 20}, art::sprite::kHome)
            ->BindAction(&gm, "GotoHome", "1");
    if (GameObject* failed = scene.Find("MovesLooseCanvasCard")) {
        IconButton(scene, "failHomeButton", failed, {0, 1}, {70, 20}, art::sprite::kHome)
            ->BindAction(&gm, "GotoHome", "1");
        IconButton(scene, "failReplayButton", failed, {1, 1}, {-70, 20}, art::sprite::kReplay)
            ->BindAction(&gm, "Replaying");
    }

    // While a car is to be chosen for a flight, the player may change their mind.
    if (GameObject* panel = scene.Find("flyingBtnPanel")) {
        Button* cancel = IconButton(scene, "flyingCancelButton", panel, {1, 0.5f}, {-60, 0},
                                    art::sprite::kClose);
        cancel->cancel = true;
        cancel->BindAction(&gm, "DisableFlying");
        Hide(cancel, panel);
    }
}

}  // namespace offramp::game
