// The referee's ways out of a level and the settings panel: the time freeze, replay, home,
// the next level, the siren switch, the privacy-policy link and the click sound. Every way out
// loads a scene behind the loading screen; a level is never reset in place.
#include <string>

#include "game/audio/audiomanager.h"
#include "game/boot/anti_destroyer.h"
#include "game/cars/waypoint_manager.h"
#include "game/economy/lives_system.h"
#include "game/hazards/level_manager.h"
#include "game/play/game_manager.h"
#include "game/play/off_table_run.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {

constexpr float kLeaveDelay = 1.0f;

void ShowLoadingScreen(GameManager& gm) {
    if (LevelManager* lm = LevelManager::Instance.get())
        if (lm->loadingScreen) lm->loadingScreen->SetActive(true);
    if (gm.img) Tweens::FillAmount(gm.img.get(), 1.0f, kLeaveDelay).SetEase(Ease::Linear);
}

}  // namespace

void GameManager::AskToLeave() {
    // Leaving spends the life the level start took, for nothing; the player hears it first.
    const bool inPlay = !OffTableRun::Live() && !levelPassed_ &&
                        !(LevelManager::Instance && LevelManager::Instance->LevelLost());
    if (inPlay && leaveQuestion) {
        leaveQuestion->SetActive(true);
        return;
    }
    LeaveLevel();
}

void GameManager::LeaveLevel() {
    if (leaveQuestion) leaveQuestion->SetActive(false);
    OnSettingsClosed();
    GotoHome(1);
}

void GameManager::StayInLevel() {
    if (leaveQuestion) leaveQuestion->SetActive(false);
}

void GameManager::IsPauseAction() {
    isPuase = true;
}

void GameManager::OnSettingsClicked() {
    Time::SetTimeScale(0);
}

void GameManager::OnSettingsClosed() {
    Time::SetTimeScale(1);
}

void GameManager::Replaying() {
    LivesSystem* lives = LivesSystem::instance.get();
    // A daily's retry is free, as its start is: no life is needed.
    if (lives && lives->currentLives <= 0 && !OffTableRun::Live()) {
        // The offer's refill timer is kept current every frame by Update.
        if (getMoreLivePanel) getMoreLivePanel->SetActive(true);
        return;
    }
    ShowLoadingScreen(*this);
    // A replay asked without the pause action (a failure screen's button) reloads all the
    // same: a loading screen that never leaves would strand the player.
    if (!isPuase) Log::Info("GameManager: replay without the pause action; reloading the level");
    StartCoroutine(RestartLevels());
}

Task GameManager::RestartLevels() {
    if (AntiDestroyer* flags = AntiDestroyer::instance.get()) flags->isFirstTimePlayed = false;
    co_await WaitForSeconds(kLeaveDelay);
    if (Scene* active = SceneManager::GetActiveScene())
        SceneManager::LoadScene(active->buildIndex());
}

void GameManager::GotoHome(int sceneNum) {
    if (!SceneRegistry::Has(sceneNum)) {
        Log::Error("GameManager.GotoHome: there is no scene with build index " +
                   std::to_string(sceneNum) + " (the menu is 1); staying in the level");
        return;
    }
    PrefStore::Current().SetInt(LEVEL_GET, currentLeveltoSave);
    Log::Info("I am showing the home button value :: " + std::to_string(currentLeveltoSave));
    if (AntiDestroyer* flags = AntiDestroyer::instance.get()) flags->isFirstTimePlayed = true;
    ShowLoadingScreen(*this);
    StartCoroutine(ReplayLevel(sceneNum));
}

Task GameManager::ReplayLevel(int sceneNum) {
    co_await WaitForSeconds(kLeaveDelay);
    SceneManager::LoadSceneAsync(sceneNum);
}

void GameManager::NextLevel() {
    // The reloaded scene plays the index the pass stored; this count does not outlive the load.
    currentLevel += 1;
    if (Scene* active = SceneManager::GetActiveScene())
        SceneManager::LoadSceneAsync(active->buildIndex());
}

void GameManager::PlayNextLevel() {
    PassLevel();
}

void GameManager::MenuShow() {
    if (AntiDestroyer* flags = AntiDestroyer::instance.get()) flags->is1stTime = false;
}

void GameManager::UnMutemusic() {
    LevelInfo* e = CurrentEntry();
    if (!e || e->SpecialCars.empty() || noCarMove || e->ambulanceCountForSiren != 1) return;
    // The siren calls while the vehicle waits; one already sounding is not started over.
    if (VehicleOnItsWay()) return;
    Audiomanager* a = Audiomanager::Instance.get();
    if (!a || (a->ambulanceClip && a->ambulanceClip->isPlaying())) return;
    a->AmbulanceSound();
}

void GameManager::MusicOnBtn() {
    if (Audiomanager* a = Audiomanager::Instance.get()) a->PlayBtnClick();
}

void GameManager::PrivacyPolicy() {
    if (url.empty()) {
        Log::Error("URL is empty or invalid.");
        return;
    }
    // The opener takes only http and https addresses and never hands them to a shell.
    Services::Current().links->Open(url);
}

}  // namespace offramp::game
