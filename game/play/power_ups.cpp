// The referee's shop inside a level: arming the flying car and the take-a-car-away power-up,
// restocking the flying and hint stocks with coins or a rewarded ad, five extra moves after
// running out, the skip, and a life. Every operation is a control of the gameplay screen; the
// rewarded-ad grants come back through the ad manager's reward dispatch.
#include <string>

#include "game/boot/ads_manager.h"
#include "game/economy/currency_manager.h"
#include "game/economy/lives_system.h"
#include "game/hazards/level_manager.h"
#include "game/play/game_manager.h"
#include "game/play/show.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {

// Reward ids of the requests made here.
constexpr int kSkipReward = 1;
constexpr int kLifeAndReplayReward = 3;
constexpr int kHintReward = 4;
constexpr int kFlyingReward = 5;
constexpr int kExtraMovesGiven = 5;

void AskRewardedAd(int id, const char* what) {
    if (AdsManager* ads = AdsManager::Instance.get())
        ads->ShowRewardedAd(id);
    else
        Log::Warning(std::string("GameManager: no ad manager is running; the ") + what +
                     " ad cannot show");
}

}  // namespace

void GameManager::EnableFlying() {
    PrefStore& prefs = PrefStore::Current();
    const int f = prefs.GetInt("Flying");
    Log::Info("flyingCount " + std::to_string(f));
    if (f <= 0) {
        noCarMove = true;
        Show(flyingPopUp, true);
        return;
    }
    LevelInfo* e = CurrentEntry();
    if (!e || e->currentMission <= 0 || e->movesForSpecialVehicle <= 0) return;
    canFly = true;
    if (LevelManager* lm = LevelManager::Instance.get()) Show(lm->flyingBtnPanel, true);
    // The tutorial's next step: "Now tap a car".
    if (prefs.GetInt("flyingTutorial") == 0) ShowFlyingTutorialLine(1);
}

Text* GameManager::ShowFlyingTutorialLine(int line) {
    GameObject* plate = flyingTutorial.get();
    if (!plate) return nullptr;
    Transform* t = plate->transform();
    for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(i == line);
    Transform* shown = line >= 0 ? t->GetChild(line) : nullptr;
    return shown ? shown->gameObject()->GetComponent<Text>() : nullptr;
}

void GameManager::RefuseFlight(const std::string& why) {
    GameObject* plate = flyingTutorial.get();
    if (!plate) return;
    // The plate's last line is the one for refusals (gameplay_ui.cpp).
    if (Text* line = ShowFlyingTutorialLine(plate->transform()->childCount() - 1)) line->text = why;
    plate->SetActive(true);
    StartCoroutine(HideFlightRefusal(++flightRefusals_));
}

Task GameManager::HideFlightRefusal(int refusal) {
    co_await WaitForSecondsRealtime(2.0f);
    // A later refusal keeps the plate up for its own two seconds.
    if (refusal == flightRefusals_) Show(flyingTutorial, false);
}

void GameManager::GetPowerUpCoins(int id) {
    const int balance = CurrencyManager::instance ? CurrencyManager::instance->GetCoins()
                                                  : PrefStore::Current().GetInt(COINS);
    if (balance < kPowerUpMinimumBalance) {
        if (LivesSystem* lives = LivesSystem::instance.get()) lives->NotEnoughCoinsToaster();
        return;
    }
    // The stock is set to one, not increased, and the balance is left as it was.
    if (id != 0) {
        PrefStore::Current().SetInt("Flying", 1);
        UpdateTextForPowerUps();
        Show(flyingPopUp, false);
    } else {
        PrefStore::Current().SetInt("Hint", 1);
        UpdateTextForPowerUps();
        Show(HintPopUp, false);
    }
}

void GameManager::GetPowerUpWithAd(int id) {
    // The offer closes whether or not an ad was ready; the stock changes only when it pays.
    if (id != 0) {
        AskRewardedAd(kFlyingReward, "flying-car");
        Show(flyingPopUp, false);
    } else {
        AskRewardedAd(kHintReward, "hint");
        Show(HintPopUp, false);
    }
}

void GameManager::GetExtraMoves() {
    // Every press counts as an attempt; the price follows the purchases made, so a refused
    // press does not raise it (it had, and the card went on offering a price it would not
    // take).
    extraMovesCounter += 1;
    const int need = ExtraMovesNeeded();
    if (need == 0) {
        Log::Info("GameManager.GetExtraMoves: this level's " +
                  std::to_string(kExtraMovesPurchases) + " purchases are used");
        return;
    }
    multiplier = need;
    if (PrefStore::Current().GetInt(COINS) < need) {
        if (LivesSystem* lives = LivesSystem::instance.get()) lives->NotEnoughCoinsToaster();
        return;
    }
    LevelInfo* e = CurrentEntry();
    if (e) e->currentMission = kExtraMovesGiven;
    if (settingButton)
        if (auto* b = settingButton->GetComponent<Button>()) b->SetEnabled(true);
    if (e) e->movesForSpecialVehicle += kExtraMovesGiven;
    UpdateMovesCount();
    UpdateAmbulanceCount();
    if (destroyingCar && !destroyingCar->activeSelf()) destroyingCar->SetActive(true);
    // The step rises, but each purchase takes the same 25 coins.
    ChangeCoinBalance(-kExtraMovesCharge);
    // The top bar shows the balance the purchase left (it had kept the one before).
    UpdateScoreUI();
    extraMovesBought += 1;
    if (LevelManager* lm = LevelManager::Instance.get()) lm->CloseFailUI();
    // Moves bought for a board with no counted car left would have nothing to end it: it is
    // decided now.
    if (e && e->CarCount <= 0 && e->SpecialCars.empty()) Temp();
}

void GameManager::SkipButton() {
    // A lost level is not passed any more, so a skip ad would be watched for nothing.
    if (LevelManager* lm = LevelManager::Instance.get(); lm && lm->LevelLost()) {
        Log::Info("GameManager.SkipButton: the level is lost; no skip is offered");
        return;
    }
    AskRewardedAd(kSkipReward, "skip");
}

void GameManager::SkipFunctionality() {
    // Design-given: an ordinary event logged at error level, as written.
    Log::Error("SKIPPING FUNCTIONALITY");
    Show(skipNButton, false);
    // A skipped level has no vehicle left to serve: the pass below must not wait for one.
    if (LevelInfo* e = CurrentEntry()) e->SpecialCars.clear();
    noCarMove = true;
    // Passed without being played out: rated no stars (RatePass), and the card says so.
    levelSkipped = !LevelPassed();
    PassLevel();
}

void GameManager::GetLifeWithCoins() {
    if (LivesSystem* lives = LivesSystem::instance.get())
        lives->GetOneLife();
    else
        Log::Warning("GameManager: no lives keeper is running; no life can be bought");
}

void GameManager::GetLifeWithAd() {
    AskRewardedAd(kLifeAndReplayReward, "life");
}

void GameManager::PickObject() {
    pick = true;
}

void GameManager::NotPickObject() {
    pick = false;
}

void GameManager::GameStopOnPowerUp() {
    gameStopOnPowerUp = true;
}

}  // namespace offramp::game
