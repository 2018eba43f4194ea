#include "game/hazards/level_manager.h"

#include "game/audio/audiomanager.h"
#include "game/boot/ads_manager.h"
#include "game/boot/analytics_manager.h"
#include "game/cars/waypoint_manager.h"
#include "game/play/game_manager.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {
void Show(const Ref<GameObject>& g, bool shown) {
    if (g) g->SetActive(shown);
}
}  // namespace

void LevelManager::Reflect(ClassBuilder<LevelManager>& c) {
    c.Instance(&LevelManager::Instance);
    c.Field("levelCompleteCanvas", &LevelManager::levelCompleteCanvas);
    c.Field("PedestrainCanvas", &LevelManager::PedestrainCanvas);
    c.Field("MovesLooseCanvas", &LevelManager::MovesLooseCanvas);
    c.Field("levelLooseCanvas", &LevelManager::levelLooseCanvas);
    c.Field("SignalCanvas", &LevelManager::SignalCanvas);
    c.Field("pedestrainHnt", &LevelManager::pedestrainHnt);
    c.Field("signalHnt", &LevelManager::signalHnt);
    c.Field("LevelLogo", &LevelManager::LevelLogo);
    c.Field("MainMenu", &LevelManager::MainMenu);
    c.Field("loadingScreen", &LevelManager::loadingScreen);
    c.Field("movesOnLevel", &LevelManager::movesOnLevel);
    c.Field("doubleRoad", &LevelManager::doubleRoad);
    c.Field("flyingBtnPanel", &LevelManager::flyingBtnPanel);
    c.Field("MovesOnLevelsText", &LevelManager::MovesOnLevelsText);
    c.Field("ambulancePopUp", &LevelManager::ambulancePopUp);
    c.Field("taxiPopUp", &LevelManager::taxiPopUp);
    c.Field("fireTruckPopUp", &LevelManager::fireTruckPopUp);
    c.Field("emergencyPopUp", &LevelManager::emergencyPopUp);
    c.Field("hintPopUp", &LevelManager::hintPopUp);
    c.Field("flyingPopUp", &LevelManager::flyingPopUp);
    c.Field("lvlno", &LevelManager::lvlno);
    c.Field("isLevelFailed", &LevelManager::isLevelFailed);
    c.Action("NextLevel", &LevelManager::NextLevel);
    c.Action("LevelfailForMoves", &LevelManager::LevelfailForMoves);
}

void LevelManager::Awake() { ClaimInstance(Instance, this); }

void LevelManager::Start() {
    isLevelFailed = false;
    if (PrefStore::Current().GetInt("_ActiveLevel", 0) == 17) Show(movesOnLevel, true);
}

void LevelManager::NextLevel() {
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowInterstitialAd();
    StartCoroutine(LoadNextLevel());
}

Task LevelManager::LoadNextLevel() {
    PrefStore& prefs = PrefStore::Current();
    lvlno = prefs.GetInt("LevelNumber", 0) + 1;
    Log::Error("LOAD ON DOUBLE");
    prefs.SetInt("LevelNumber", lvlno);
    Show(levelCompleteCanvas, false);
    Show(LevelLogo, false);
    Show(loadingScreen, true);
    if (GameManager* gm = GameManager::Instance.get())
        if (gm->img) Tweens::FillAmount(gm->img.get(), 1.0f, 1.0f).SetEase(Ease::Linear);
    co_await WaitForSeconds(1.2f);
    SceneManager::LoadScene(SceneManager::GetActiveScene()->buildIndex());
}

void LevelManager::LevelfailForMoves() {
    if (isLevelFailed) return;
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.get())
        analytics->ReportLevelFail(gm->currentLevel, "OutOfMoves");
    Log::Info(std::string("Level Failed :: ") + (gm->noCarMove ? "True" : "False"));
    if (gm->settingButton)
        if (auto* b = gm->settingButton->GetComponent<Button>()) b->SetEnabled(false);
    gm->noCarMove = true;
    isLevelFailed = true;
    Show(gm->extraMovesButton, PrefStore::Current().GetInt("_Coins") >= 25);
    if (LevelInfo* e = gm->CurrentEntry(); e && !e->SpecialCars.empty() && e->SpecialCars[0]) {
        auto* special = e->SpecialCars[0]->GetComponent<WaypointManager>();
        if (special && special->specialCarMoved) return;
    }
    StartCoroutine(LooseWithMoves());
}

Task LevelManager::LooseWithMoves() {
    co_await WaitForSeconds(2.0f);
    Show(levelLooseCanvas, true);
    if (Audiomanager* a = Audiomanager::Instance.get())
        if (a->Loosesound) a->Loosesound->Play();
    Show(levelLooseCanvas, false);
    Show(MovesLooseCanvas, true);
    Log::Info("Level Failed using LooseWithMoves");
}

}  // namespace offramp::game
