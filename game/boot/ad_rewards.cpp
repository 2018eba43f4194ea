// The reward grants (ad_rewards.h), one per reward id, run by AdsManager when a rewarded ad pays.
#include "game/boot/ad_rewards.h"

#include <string>

#include "game/boot/splash_components.h"
#include "game/economy/currency_manager.h"
#include "game/economy/lives_system.h"
#include "game/hazards/level_manager.h"
#include "game/play/game_manager.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/scene.h"

namespace offramp::game::ad_rewards {

namespace {

void Missing(const char* reward, const char* what) {
    Log::Warning(std::string("AdsManager: the ") + reward + " reward needs " + what +
                 ", which is not in the running scenes; that step was skipped");
}

void AddLifeWithAd(const char* reward) {
    if (LivesSystem* lives = LivesSystem::instance.get())
        lives->AddLifeWithAd();
    else
        Missing(reward, "LivesSystem");
}

void RefreshPowerUpLabels(const char* reward) {
    if (GameManager* gm = GameManager::Instance.get())
        gm->UpdateTextForPowerUps();
    else
        Missing(reward, "GameManager");
}

}  // namespace

void GrantSkip() {
    // Design-given: an ordinary event logged at error level, as written.
    Log::Error("OO ME SKIP HOGYA");
    if (GameManager* gm = GameManager::Instance.get())
        gm->SkipFunctionality();
    else
        Missing("skip", "GameManager");
}

void GrantLifeOnMap() {
    AddLifeWithAd("life");
}

void GrantLifeAndReplay() {
    AddLifeWithAd("life");
    SceneManager::LoadScene(kGameplaySceneIndex);
}

void GrantHint() {
    PrefStore::Current().SetInt("Hint", 1);
    RefreshPowerUpLabels("hint");
}

void GrantFlyingCar() {
    PrefStore::Current().SetInt("Flying", 1);
    RefreshPowerUpLabels("flying-car");
}

void GrantDoubleCoins() {
    // The coins earned are the level's; without its referee there is nothing to double, and
    // advancing would skip a level the player has not passed here.
    GameManager* gm = GameManager::Instance.get();
    if (!gm) {
        Missing("double-coins", "GameManager");
        return;
    }
    ChangeCoinBalance(2 * int64_t(gm->countGameCoins));
    // Design-given: an ordinary event logged at error level, as written.
    Log::Error("OO ME DOUBLE HOGYA");
    if (LevelManager* lm = LevelManager::Instance.get())
        lm->NextLevel();
    else
        Missing("double-coins", "LevelManager");
}

}  // namespace offramp::game::ad_rewards
