// LevelManager (level_manager.h): the failure and level-complete screens, the latch that keeps a
// lost level lost, and the way on to the next level.
#include "game/hazards/level_manager.h"

#include "game/audio/audiomanager.h"
#include "game/audio/haptics.h"
#include "game/boot/ads_manager.h"
#include "game/boot/analytics_manager.h"
#include "game/cars/waypoint_manager.h"
#include "game/play/game_manager.h"
#include "game/play/off_table_run.h"
#include "game/play/show.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {
void PlayLoseSoundAndBuzz() {
    if (Audiomanager* a = Audiomanager::Instance.get())
        if (a->Loosesound) a->Loosesound->Play();
    Buzz(HapticCue::Failure);
}

void ReportFail(const char* kind) {
    // The progression events count the table's levels; a daily is none of them.
    if (OffTableRun::Live()) return;
    GameManager* gm = GameManager::Instance.get();
    AnalyticsManager* analytics = AnalyticsManager::Instance.get();
    if (gm && analytics)
        analytics->ReportLevelFail(gm->currentLevel, kind);
    else
        Log::Warning(std::string("LevelManager: no ") + (gm ? "analytics manager" : "GameManager") +
                     " is running; the " + kind + " failure is not reported");
}
}  // namespace

std::string ExtraMovesLine(int need, int charge, int balance) {
    if (need <= 0) return "No more moves to buy in this level.";
    if (need <= charge) return balance >= need ? kAskForMoves : kShortOfCoinsForMoves;
    const std::string takes = std::to_string(charge), needs = std::to_string(need);
    if (balance >= need) return "Five more moves for " + takes + " coins? (" + needs + " needed)";
    return "Five more moves take " + takes + " coins and need " + needs + ": you have " +
           std::to_string(balance) + ".";
}

// levelLost_ is not registered here, so other code reads it only through LevelLost().
void LevelManager::Reflect(ClassBuilder<LevelManager>& c) {
    c.Instance(&LevelManager::Instance);
    c.Field("levelCompleteCanvas", &LevelManager::levelCompleteCanvas);
    c.Field("PedestrainCanvas", &LevelManager::PedestrainCanvas);
    c.Field("MovesLooseCanvas", &LevelManager::MovesLooseCanvas);
    c.Field("movesLooseText", &LevelManager::movesLooseText);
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
    c.Action("CloseFailUI", &LevelManager::CloseFailUI);
    c.Action("DelayFailPadestrian", &LevelManager::DelayFailPadestrian);
    c.Action("LevelfailForPadestrain", &LevelManager::LevelfailForPadestrain);
    c.Action("LevelfailForSignal", &LevelManager::LevelfailForSignal);
    c.Action("LevelPopUp", &LevelManager::LevelPopUp);
    c.Action("carMove", &LevelManager::carMove);
}

void LevelManager::Awake() {
    ClaimInstance(Instance, this);
}

void LevelManager::Start() {
    isLevelFailed = false;
    // A missing key reads as 0, so the panel stays as the scene has it until a level index has
    // been stored.
    if (PrefStore::Current().GetInt(LEVEL_KEY, 0) == 17) Show(movesOnLevel, true);
}

void LevelManager::NextLevel() {
    // After a daily the way on is the map, with no interstitial: the daily is a puzzle of its
    // own, not a step of the table.
    if (OffTableRun* run = OffTableRun::Live()) {
        run->GoOn();
        return;
    }
    if (AdsManager* ads = AdsManager::Instance.get()) ads->ShowInterstitialAd();
    StartCoroutine(LoadNextLevel());
}

Task LevelManager::LoadNextLevel() {
    PrefStore& prefs = PrefStore::Current();
    // A missing key counts as 0, so the first pass stores 1, and a stored 7 becomes 8. The
    // saturating add covers a counter already at the integer limit.
    lvlno = SaturatingAdd(prefs.GetInt("LevelNumber", 0), 1);
    // Design-given: an ordinary event logged at error level, as written.
    Log::Error("LOAD ON DOUBLE");
    // Stored before the wait, so the advance is kept even if the scene goes away during the 1.2 s.
    prefs.SetInt("LevelNumber", lvlno);
    Show(levelCompleteCanvas, false);
    Show(LevelLogo, false);
    Show(loadingScreen, true);
    // The bar fills in 1 s, inside the 1.2 s wait below, so it is full before the scene reloads.
    if (GameManager* gm = GameManager::Instance.get())
        if (gm->img) Tweens::FillAmount(gm->img.get(), 1.0f, 1.0f).SetEase(Ease::Linear);
    co_await WaitForSeconds(1.2f);
    SceneManager::LoadScene(SceneManager::GetActiveScene()->buildIndex());
}

void LevelManager::LevelfailForMoves() {
    GameManager* gm = GameManager::Instance.get();
    // A passed board is decided: no failure of any kind follows the pass.
    if (gm && gm->LevelPassed()) return;
    if (isLevelFailed) {
        // Latched while the emergency vehicle was on its way, whose service was to end the
        // level. Back at its start without it nothing else can: the screen comes now, with the
        // one report already sent.
        if (gm && !levelLost_ && !gm->VehicleOnItsWay()) {
            levelLost_ = true;
            StartCoroutine(LooseWithMoves());
        }
        return;
    }
    if (Log::Missing(gm, "GameManager::Instance")) return;
    ReportFail("OutOfMoves");
    Log::Info(std::string("Level Failed :: ") + (gm->noCarMove ? "True" : "False"));
    if (gm->settingButton)
        if (auto* b = gm->settingButton->GetComponent<Button>()) b->SetEnabled(false);
    gm->noCarMove = true;
    isLevelFailed = true;
    // The offer stands only when the balance meets the ladder's current step.
    const int need = gm->ExtraMovesNeeded(), balance = PrefStore::Current().GetInt(COINS);
    Show(gm->extraMovesButton, need > 0 && balance >= need);
    if (Text* line = movesLooseText.get())
        line->text = ExtraMovesLine(need, GameManager::kExtraMovesCharge, balance);
    if (gm->VehicleOnItsWay()) return;
    levelLost_ = true;
    StartCoroutine(LooseWithMoves());
}

Task LevelManager::LooseWithMoves() {
    co_await WaitForSeconds(2.0f);
    Show(levelLooseCanvas, true);
    PlayLoseSoundAndBuzz();
    Show(levelLooseCanvas, false);
    Show(MovesLooseCanvas, true);
    Log::Info("Level Failed using LooseWithMoves");
}

// Both flags must fall together: with levelLost_ left set, LatchFailure would refuse every later
// hit or red light.
void LevelManager::CloseFailUI() {
    if (GameManager* gm = GameManager::Instance.get()) gm->noCarMove = false;
    isLevelFailed = false;
    levelLost_ = false;
    Show(MovesLooseCanvas, false);
}

bool LevelManager::LatchFailure() {
    if (levelLost_) return false;
    // A pass is final (a car hitting a pedestrian after the skip, or driving on after the
    // emergency vehicle's service passed the level): no failure, report or second screen.
    if (GameManager* gm = GameManager::Instance.get(); gm && gm->LevelPassed()) return false;
    levelLost_ = true;
    isLevelFailed = true;
    if (GameManager* gm = GameManager::Instance.get()) gm->noCarMove = true;
    return true;
}

// A pop-up under a hidden parent does not count as up, and unset references are skipped.
bool LevelManager::IntroductionUp() const {
    for (const Ref<GameObject>* popUp :
         {&pedestrainHnt, &signalHnt, &doubleRoad, &ambulancePopUp, &taxiPopUp, &fireTruckPopUp,
          &emergencyPopUp, &hintPopUp, &flyingPopUp})
        if (*popUp && (*popUp)->activeInHierarchy()) return true;
    return false;
}

// The hit's own frame still belongs to play; the failure starts a tenth of a second of real
// time later, so even a game paused at that moment shows the overlay.
Task LevelManager::DelayPadFailCaller() {
    // Latches before the wait, so a second hit within the 0.1 s ends here and no other failure can
    // slip in between.
    if (!LatchFailure()) co_return;
    co_await WaitForSecondsRealtime(0.1f);
    ShowPedestrianFailure();
}

void LevelManager::DelayFailPadestrian() {
    StartCoroutine(DelayPadFailCaller());
}

// The same failure without the 0.1 s delay. The shared latch lets only one of the two routes show
// it.
void LevelManager::LevelfailForPadestrain() {
    if (LatchFailure()) ShowPedestrianFailure();
}

// Expects the latch to be taken already and checks nothing itself, so a direct second call would
// repeat the sound and the report.
void LevelManager::ShowPedestrianFailure() {
    Log::Info("Level Failed using LevelfailForPadestrain");
    if (Audiomanager* a = Audiomanager::Instance.get())
        if (a->padestrainHit) a->padestrainHit->Play();
    Show(levelLooseCanvas, true);
    ReportFail("PedistrainHit");
    StartCoroutine(LevelFailCanvasForPed());
}

Task LevelManager::LevelFailCanvasForPed() {
    co_await WaitForSeconds(0.5f);
    PlayLoseSoundAndBuzz();
    Show(levelLooseCanvas, false);
    Show(PedestrainCanvas, true);
    Log::Info("Level Failed using LevelFailCanvasForPed");
}

void LevelManager::LevelfailForSignal() {
    // Without the latch, a second crossing during the 2 s wait would start another timer and play
    // the sound twice.
    if (!LatchFailure()) return;
    Show(levelLooseCanvas, true);
    StartCoroutine(LevelFailCanvasForSignal());
}

Task LevelManager::LevelFailCanvasForSignal() {
    co_await WaitForSeconds(2.0f);
    PlayLoseSoundAndBuzz();
    Show(levelLooseCanvas, false);
    Show(SignalCanvas, true);
    Log::Info("Level Failed using LevelFailCanvasForSignal");
}

void LevelManager::LevelPopUp() {
    GameManager* gm = GameManager::Instance.get();
    LevelInfo* e = gm ? gm->CurrentEntry() : nullptr;
    if (Log::Missing(e, "level entry in play")) return;
    switch (e->specialCarLevel) {
        case 1:
            Show(ambulancePopUp, true);
            break;
        case 2:
            Show(taxiPopUp, true);
            break;
        case 3:
            Show(fireTruckPopUp, true);
            break;
        default:
            break;
    }
}

void LevelManager::carMove() {
    // Raises the same flag as the failures but latches nothing, so the level can still be passed
    // or lost.
    if (GameManager* gm = GameManager::Instance.get()) gm->noCarMove = true;
}

}  // namespace offramp::game
