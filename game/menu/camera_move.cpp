// CameraMove (camera_move.h): the level map's camera and the menu's actions (coins, lives, links,
// level launch).
#include "game/menu/camera_move.h"

#include <string>

#include "game/boot/ads_manager.h"
#include "game/economy/currency_manager.h"
#include "game/economy/lives_system.h"
#include "game/menu/boss_levels.h"
#include "game/menu/level_manager_for_menu.h"
#include "game/play/show.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/scene.h"
#include "platform/services/services.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {

// Opens the level map at the current level, keeps the lives and coin labels up to date, and leads
// a play press to a scene load. Start picks the map index `temp` from the stored preferences, and
// the boss test later reads the same value. A press runs from moveBack through LoadScene, which
// may stop at the boss confirmation, to StartLaunch and the timed coroutine. Lives, coins and ads
// belong to shared keepers that are looked up at each use and may be absent.
constexpr const char* kDailyRewardsKey = "DailyRewards";
constexpr const char* kAntiDestroyerKey = "Anti_Destroyer";
constexpr const char* kActiveLevelKey = "_ActiveLevel";
// From this "_ActiveLevel" on the map switches the game to the replay stage.
constexpr int kReplayStageLevel = 49;

// The lives keeper, or null with an error naming the fix.
LivesSystem* Lives(const char* operation) {
    LivesSystem* lives = LivesSystem::instance.get();
    if (!lives)
        Log::Error(std::string("CameraMove.") + operation +
                   ": no lives keeper is live; the menu scene builder makes it through "
                   "EnsureAppWideObjects()");
    return lives;
}

}  // namespace

// Publishes the fields and actions under fixed names. The two private flags are left out, since
// they are only working state of one menu visit.
void CameraMove::Reflect(ClassBuilder<CameraMove>& c) {
    c.Instance(&CameraMove::CM);
    ReflectMotion(c);
    c.Field("ldScreen", &CameraMove::ldScreen);
    c.Field("dailyRewards", &CameraMove::dailyRewards);
    c.Field("img", &CameraMove::img);
    c.Field("livesText", &CameraMove::livesText);
    c.Field("timerText", &CameraMove::timerText);
    c.Field("getMoreLivestimerText", &CameraMove::getMoreLivestimerText);
    c.Field("toaster", &CameraMove::toaster);
    c.Field("bossLevelScreen", &CameraMove::bossLevelScreen);
    c.Field("getMoreLives", &CameraMove::getMoreLives);
    c.Field("privacyPolicyLink", &CameraMove::privacyPolicyLink);
    c.Field("termsAndCondition", &CameraMove::termsAndCondition);
    c.Field("totalCoins", &CameraMove::totalCoins);
    c.Field("playButton", &CameraMove::playButton);
    c.Action("moveBack", &CameraMove::moveBack);
    c.Action("CanDrag", &CameraMove::CanDrag);
    c.Action("CantDrag", &CameraMove::CantDrag);
    c.Action("CoinsUI", &CameraMove::CoinsUI);
    c.Action("AddCoins", &CameraMove::AddCoins);
    c.Action("RemoveCoins", &CameraMove::RemoveCoins);
    c.Action("GetLifeWithCoins", &CameraMove::GetLifeWithCoins);
    c.Action("GetLifeWithAd", &CameraMove::GetLifeWithAd);
    c.Action("PrivacyPolicy", &CameraMove::PrivacyPolicy);
    c.Action("TermsNConditions", &CameraMove::TermsNConditions);
    c.Action("LoadScene", &CameraMove::LoadScene);
    c.Action("BossLevelSelected", &CameraMove::BossLevelSelected);
}

void CameraMove::Awake() {
    ClaimInstance(CM, this);
}

void CameraMove::Start() {
    if (LivesSystem* lives = Lives("Start")) lives->notEnoughCoins = toaster;
    CoinsUI();
    // Must be read before ChooseOpeningLevel, which may move the camera; the opening position is
    // also the target for indices below 2.
    initialZ = CameraZ();

    PrefStore& prefs = PrefStore::Current();
    // The first opening shows the reward panel and leaves `startDrag` alone; later openings find
    // the stored 1, hide the panel and allow dragging at once.
    if (prefs.GetInt(kDailyRewardsKey, 0) != 0) {
        Show(dailyRewards, false);
        startDrag = true;
    } else {
        Show(dailyRewards, true);
        prefs.SetInt(kDailyRewardsKey, 1);
    }

    ChooseOpeningLevel();
}

void CameraMove::ChooseOpeningLevel() {
    PrefStore& prefs = PrefStore::Current();
    int stage = prefs.GetInt(kAntiDestroyerKey, 0);
    if (stage == 0) {
        temp = prefs.GetInt(kActiveLevelKey, 0);
        // Stored at the end of the frame, once the marker set has read the stage too.
        if (temp >= kReplayStageLevel) switchStage_ = true;
    } else if (stage == 1) {
        // A camera placed at or beyond the far limit opens where it stands.
        if (!(CameraZ() < maxZ)) return;
        temp = prefs.GetInt(kActiveLevelKey, 0);
    }
    // Any other stored stage selects neither branch and leaves `temp` at 0.

    if (temp < 2) {
        HighlightAfter(0.5f, "CameraMove");
        // The camera is not moved here; the target only tells moveBack where to glide to.
        targetZ = initialZ;
        return;
    }
    float z = 0;
    // Index 5 uses anchor 6. The saturating sum keeps a huge stored index from overflowing, so it
    // simply finds no anchor.
    if (!AnchorZ(SaturatingAdd(temp, 1), z)) return;  // past the last anchor: stay, no highlight
    targetZ = z;
    // The camera jumps there at once; the same `targetZ` later serves as the end of the glide in
    // moveBack.
    SetCameraZ(targetZ);
    HighlightAfter(0.1f, "CameraMove");
}

void CameraMove::Update() {
    DragInput();
    Glide();
    // Looked up directly and not through Lives(), which would log an error every frame while no
    // keeper is live.
    LivesSystem* lives = LivesSystem::instance.get();
    if (!lives) return;
    lives->UpdateUI(livesText.get(), timerText.get());
    // Copied after UpdateUI has refreshed the timer, so both labels show the same text in the same
    // frame.
    if (Text* copy = getMoreLivestimerText.get())
        if (Text* timer = timerText.get()) copy->text = timer->text;
}

void CameraMove::LateUpdate() {
    if (!switchStage_) return;
    // Cleared first so the stage is stored once. An opening in stage 0 with level 49 stores 1
    // here, and the next opening takes the stage 1 branch.
    switchStage_ = false;
    PrefStore::Current().SetInt(kAntiDestroyerKey, 1);
}

void CameraMove::moveBack() {
    // A second press during the glide does not wait for it to end. The tween still completes and
    // calls LoadScene again, which the launch guard absorbs.
    if (isMovingBack) {
        LoadScene(kGameplayScene);
        return;
    }
    // Design-given log line, kept as written.
    Log::Info("Here");
    isMovingBack = true;
    Vec3 p = transform()->position();
    // The tween may finish after the camera is gone, so the callback holds a reference and checks
    // it instead of using `this`.
    Ref<CameraMove> self(this);
    Tweens::Move(gameObject(), {p.x, p.y, targetZ}, kGlideBackSeconds)
        .SetEase(Ease::Linear)
        .OnComplete([self] {
            if (CameraMove* camera = self.get()) camera->LoadScene(kGameplayScene);
        });
}

void CameraMove::CanDrag() {
    startDrag = true;
}

void CameraMove::CantDrag() {
    startDrag = false;
}

void CameraMove::CoinsUI() {
    Text* label = totalCoins.get();
    if (Log::Missing(label, "totalCoins (the coin label)")) return;
    // Read from the store and not from the keeper, so a change must reach the store before this
    // runs. A stored -3 shows as "0" but stays -3.
    int coins = PrefStore::Current().GetInt(CurrencyManager::COINS, 0);
    label->text = coins <= 0 ? "0" : std::to_string(coins);
}

void CameraMove::AddCoins(int value) {
    // The coin keeper does the sum without overflow and flushes it.
    CurrencyManager* keeper = CurrencyManager::instance.get();
    if (!keeper) {
        Log::Error("CameraMove.AddCoins: no coin keeper is live; no coins were added");
        return;
    }
    keeper->AddCoins(value);
    CoinsUI();
}

void CameraMove::RemoveCoins(int value) {
    CurrencyManager* keeper = CurrencyManager::instance.get();
    if (!keeper) {
        Log::Error("CameraMove.RemoveCoins: no coin keeper is live; no coins were removed");
        return;
    }
    keeper->RemoveCoins(value);
    CoinsUI();
}

void CameraMove::GetLifeWithCoins() {
    if (LivesSystem* lives = Lives("GetLifeWithCoins")) lives->GetOneLife();
}

void CameraMove::GetLifeWithAd() {
    AdsManager* ads = AdsManager::Instance.get();
    if (!ads) {
        Log::Error("CameraMove.GetLifeWithAd: no ads manager is live; no ad was asked for");
        return;
    }
    // This only asks for the ad; no life is added here. The reward id and the gameplay scene index
    // are both 2 but mean different things.
    ads->ShowRewardedAd(kLifeRewardId);
}

void CameraMove::PrivacyPolicy() {
    Services::Current().links->Open(privacyPolicyLink);
}

void CameraMove::TermsNConditions() {
    Services::Current().links->Open(termsAndCondition);
}

void CameraMove::LoadScene(int sceneNum) {
    Log::Info("Level No in menu ----------------------" + std::to_string(temp));
    // Index 9 stops for confirmation, while 10 goes straight to the launch.
    if (IsBossLevel(temp)) {
        // Design-given log line, kept as written.
        Log::Info("Then Here");
        LivesSystem* lives = Lives("LoadScene");
        if (!lives) return;
        // Checked before the confirmation panel, so the player is not asked to confirm a level
        // that cannot start.
        if (lives->currentLives <= 0) {
            Show(getMoreLives, true);
            return;
        }
        // Reset so that a play press after the panel glides back again; dragging is turned off so
        // the map stays still behind the panel.
        isMovingBack = false;
        startDrag = false;
        Show(bossLevelScreen, true);
        return;
    }
    // Design-given log line, kept as written (two spaces).
    Log::Info("maybe  Here");
    StartLaunch(sceneNum);
}

void CameraMove::BossLevelSelected() {
    // Goes past LoadScene on purpose: its boss test would only open the confirmation again.
    StartLaunch(kGameplayScene);
}

void CameraMove::StartLaunch(int sceneNum) {
    if (launching_) {
        Log::Info("CameraMove: a level launch is already running; this request is ignored");
        return;
    }
    StartCoroutine(LoadSceneWithDelay(sceneNum));
}

Task CameraMove::LoadSceneWithDelay(int sceneNum) {
    // Checked again here because the flag is set inside the coroutine, and this method can also be
    // started without StartLaunch.
    if (launching_) co_return;
    LivesSystem* lives = Lives("LoadSceneWithDelay");
    if (!lives) co_return;
    // Tested before the flag is set, so a refused launch leaves the play button working and a
    // later request can still run.
    if (lives->currentLives <= 0) {
        Show(getMoreLives, true);
        co_return;
    }
    // Not cleared afterwards, so one camera launches one level; the next menu's camera starts with
    // it false.
    launching_ = true;
    if (Button* play = playButton.get()) play->interactable = false;
    co_await WaitForSeconds(1);

    Show(bossLevelScreen, false);
    Show(ldScreen, true);
    // The bar is a fixed 0.4 s animation and does not measure loading; it is full before the
    // one-second wait ends and the load begins.
    if (Image* bar = img.get()) Tweens::FillAmount(bar, 1, 0.4f).SetEase(Ease::Linear);
    co_await WaitForSeconds(1);

    SceneManager::LoadSceneAsync(sceneNum);
}

}  // namespace offramp::game
