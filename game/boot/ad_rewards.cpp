#include "game/boot/ad_rewards.h"

#include <string>

#include "game/boot/splash_components.h"
#include "game/economy/lives_system.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/scene.h"

namespace offramp::game::ad_rewards {

namespace {
void Missing(const char* reward, const char* what) {
    Log::Warning(std::string("AdsManager: the ") + reward + " reward needs " + what +
                 ", which is not in the running scenes; that step was skipped");
}
}  // namespace

void GrantSkip() {
    Log::Error("OO ME SKIP HOGYA");
    Missing("skip", "GameManager");  // WIRE: GameManager::Instance->SkipFunctionality()
}

void GrantLifeOnMap() {
    if (LivesSystem* lives = LivesSystem::instance.get())
        lives->AddLifeWithAd();
    else
        Missing("life", "LivesSystem");
}

void GrantLifeAndReplay() {
    if (LivesSystem* lives = LivesSystem::instance.get())
        lives->AddLifeWithAd();
    else
        Missing("life", "LivesSystem");
    SceneManager::LoadScene(kGameplaySceneIndex);
}

void GrantHint() {
    PrefStore::Current().SetInt("Hint", 1);
    Missing("hint", "GameManager");  // WIRE: GameManager::Instance->UpdateTextForPowerUps()
}

void GrantFlyingCar() {
    PrefStore::Current().SetInt("Flying", 1);
    Missing("flying-car", "GameManager");  // WIRE: GameManager::Instance->UpdateTextForPowerUps()
}

void GrantDoubleCoins() {
    Missing("double-coins", "GameManager and LevelManager");  // WIRE
}

}  // namespace offramp::game::ad_rewards
