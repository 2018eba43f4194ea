// GameManager (game_manager.h): the level start, the moves, a car's removal and the decision, the
// game's action entries and the crashes. Hints, power-ups and leaving are in hints.cpp,
// power_ups.cpp and pause_and_leave.cpp; docs/game_flow.md shows how they are reached.
#include "game/play/game_manager.h"

#include <algorithm>

#include "game/audio/audiomanager.h"
#include "game/audio/haptics.h"
#include "game/boot/ads_manager.h"
#include "game/boot/analytics_manager.h"
#include "game/boot/anti_destroyer.h"
#include "game/boot/app_settings.h"
#include "game/cars/coin_player.h"
#include "game/cars/waypoint_manager.h"
#include "game/economy/currency_manager.h"
#include "game/economy/lives_system.h"
#include "game/hazards/level_manager.h"
#include "game/hazards/patient_script.h"
#include "game/play/coin_flight.h"
#include "game/play/level_data.h"
#include "game/play/off_table_run.h"
#include "game/play/show.h"
#include "game/play/stars.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {

PrefStore& Prefs() {
    return PrefStore::Current();
}

// The way the game's log lines have always written flags.
const char* BoolText(bool b) {
    return b ? "True" : "False";
}

WaypointManager* ControllerOf(const Ref<GameObject>& car) {
    return car ? car->GetComponent<WaypointManager>() : nullptr;
}

// The siren is the audio manager's ambulance clip.
void PauseSiren() {
    if (Audiomanager* a = Audiomanager::Instance.get())
        if (a->ambulanceClip) a->ambulanceClip->Pause();
}

}  // namespace

GameManager::GameManager() {
    url = GameSettings().links.privacyPolicy;
}

void GameManager::Reflect(ClassBuilder<GameManager>& c) {
    c.Instance(&GameManager::Instance);
    c.Field("url", &GameManager::url);
    c.Field("Levels", &GameManager::Levels);
    c.Field("collisionParticles", &GameManager::collisionParticles);
    c.Field("Counter", &GameManager::Counter);
    c.Field("ambulanceCount", &GameManager::ambulanceCount);
    c.Field("levelCounting", &GameManager::levelCounting);
    c.Field("test", &GameManager::test);
    c.Field("pick", &GameManager::pick);
    c.Field("gameStopOnPowerUp", &GameManager::gameStopOnPowerUp);
    c.Field("isCarMoving", &GameManager::isCarMoving);
    c.Field("isPuase", &GameManager::isPuase);
    c.Field("noCarMove", &GameManager::noCarMove);
    c.Field("signalOcure", &GameManager::signalOcure);
    c.Field("isLevelCompleted", &GameManager::isLevelCompleted);
    c.Field("waitForHintDelay", &GameManager::waitForHintDelay);
    c.Field("Scoore", &GameManager::Scoore);
    c.Field("HomeCoin", &GameManager::HomeCoin);
    c.Field("levelGetCoins", &GameManager::levelGetCoins);
    c.Field("LevelNumber", &GameManager::LevelNumber);
    c.Field("gameUiNumberPre", &GameManager::gameUiNumberPre);
    c.Field("gameUiNumberCurr", &GameManager::gameUiNumberCurr);
    c.Field("levelCoins", &GameManager::levelCoins);
    c.Field("powerupText", &GameManager::powerupText);
    c.Field("flyAmountText", &GameManager::flyAmountText);
    c.Field("Count", &GameManager::Count);
    c.Field("currentLevel", &GameManager::currentLevel);
    c.Field("countGameCoins", &GameManager::countGameCoins);
    c.Field("currentLevelIndex", &GameManager::currentLevelIndex);
    c.Field("testlevel", &GameManager::testlevel);
    c.Field("LevelMoves", &GameManager::LevelMoves);
    c.Field("signalCount", &GameManager::signalCount);
    c.Field("Timer", &GameManager::Timer);
    c.Field("img", &GameManager::img);
    c.Field("tutorialUI", &GameManager::tutorialUI);
    c.Field("destroyingCar", &GameManager::destroyingCar);
    c.Field("tutorialCounter", &GameManager::tutorialCounter);
    c.Field("handAnimationUI", &GameManager::handAnimationUI);
    c.Field("currentLeveltoSave", &GameManager::currentLeveltoSave);
    c.Field("extraMovesButton", &GameManager::extraMovesButton);
    c.Field("extraMovesCounter", &GameManager::extraMovesCounter);
    c.Field("extraMovesBought", &GameManager::extraMovesBought);
    c.Field("movesUsed", &GameManager::movesUsed);
    c.Field("levelStars", &GameManager::levelStars);
    c.Field("multiplier", &GameManager::multiplier);
    c.Field("extraMovesCoins", &GameManager::extraMovesCoins);
    c.Field("purple", &GameManager::purple);
    c.Field("red", &GameManager::red);
    c.Field("seaGreen", &GameManager::seaGreen);
    c.Field("orange", &GameManager::orange);
    c.Field("randomNumberForCarColorSelection", &GameManager::randomNumberForCarColorSelection);
    c.Computed("previousNumber",
               [](const GameManager&) { return Json(GameManager::previousNumber); });
    c.Field("glowTemplate", &GameManager::glowTemplate);
    c.Field("settingButton", &GameManager::settingButton);
    c.Field("hintText", &GameManager::hintText);
    c.Field("flyingButton", &GameManager::flyingButton);
    c.Field("hintButton", &GameManager::hintButton);
    c.Field("canFly", &GameManager::canFly);
    c.Field("flyingBtnText", &GameManager::flyingBtnText);
    c.Field("hintBtnText", &GameManager::hintBtnText);
    c.Field("positionForHint", &GameManager::positionForHint);
    c.Field("flyingTutorial", &GameManager::flyingTutorial);
    c.Field("getMoreLivePanel", &GameManager::getMoreLivePanel);
    c.Field("toaster", &GameManager::toaster);
    c.Field("getMoreLivesTmerText", &GameManager::getMoreLivesTmerText);
    c.Field("skipNButton", &GameManager::skipNButton);
    c.Field("flyingPopUp", &GameManager::flyingPopUp);
    c.Field("HintPopUp", &GameManager::HintPopUp);
    c.Field("shineActivated", &GameManager::shineActivated);
    c.Field("amountForHint", &GameManager::amountForHint);
    c.Field("amountOfFly", &GameManager::amountOfFly);
    c.Field("levelSkipped", &GameManager::levelSkipped);
    c.Field("doubleCoinsButton", &GameManager::doubleCoinsButton);
    c.Field("leaveQuestion", &GameManager::leaveQuestion);
    c.Computed("extraMovesNeeded", [](const GameManager& g) { return Json(g.ExtraMovesNeeded()); });
    c.Computed("levelPassed", [](const GameManager& g) { return Json(g.LevelPassed()); });

    c.Action("LevelsManager", &GameManager::LevelsManager);
    c.Action("LevelNo", &GameManager::LevelNo);
    c.Action("UpdateMovesCount", &GameManager::UpdateMovesCount);
    c.Action("SetNumber", &GameManager::SetNumber);
    c.Action("CannotMove", &GameManager::CannotMove);
    c.Action("CanMove", &GameManager::CanMove);
    c.Action("CarCounting", &GameManager::CarCounting);
    c.Action("Temp", &GameManager::Temp);
    c.Action("AddScore", &GameManager::AddScore);
    c.Action("GameCoins", &GameManager::GameCoins);
    c.Action("DoubleCoins", &GameManager::DoubleCoins);
    c.Action("ToggleCollidersForAllCars", &GameManager::ToggleCollidersForAllCars);
    c.Action("Mutemusic", &GameManager::Mutemusic);
    c.Action("DisableFlying", &GameManager::DisableFlying);
    c.Action("UpdateTextForPowerUps", &GameManager::UpdateTextForPowerUps);
    c.Action("SpecialCarRemove", &GameManager::SpecialCarRemove);
    c.Action("UpdateAmbulanceCount", &GameManager::UpdateAmbulanceCount);
    c.Action("HintForMove", &GameManager::HintForMove);
    c.Action("HintPowerUp", &GameManager::HintPowerUp);
    c.Action("EnableFlying", &GameManager::EnableFlying);
    c.Action("GetPowerUpCoins", &GameManager::GetPowerUpCoins);
    c.Action("GetPowerUpWithAd", &GameManager::GetPowerUpWithAd);
    c.Action("GetExtraMoves", &GameManager::GetExtraMoves);
    c.Action("SkipButton", &GameManager::SkipButton);
    c.Action("SkipFunctionality", &GameManager::SkipFunctionality);
    c.Action("GetLifeWithCoins", &GameManager::GetLifeWithCoins);
    c.Action("GetLifeWithAd", &GameManager::GetLifeWithAd);
    c.Action("PickObject", &GameManager::PickObject);
    c.Action("NotPickObject", &GameManager::NotPickObject);
    c.Action("GameStopOnPowerUp", &GameManager::GameStopOnPowerUp);
    c.Action("IsPauseAction", &GameManager::IsPauseAction);
    c.Action("OnSettingsClicked", &GameManager::OnSettingsClicked);
    c.Action("OnSettingsClosed", &GameManager::OnSettingsClosed);
    c.Action("Replaying", &GameManager::Replaying);
    c.Action("GotoHome", &GameManager::GotoHome);
    c.Action("NextLevel", &GameManager::NextLevel);
    c.Action("PlayNextLevel", &GameManager::PlayNextLevel);
    c.Action("MenuShow", &GameManager::MenuShow);
    c.Action("UnMutemusic", &GameManager::UnMutemusic);
    c.Action("MusicOnBtn", &GameManager::MusicOnBtn);
    c.Action("PrivacyPolicy", &GameManager::PrivacyPolicy);
    c.Action("AskToLeave", &GameManager::AskToLeave);
    c.Action("LeaveLevel", &GameManager::LeaveLevel);
    c.Action("StayInLevel", &GameManager::StayInLevel);
    // Called by name after a delay; not controls of the screen.
    c.Action("PlaySpecialCarSound", &GameManager::PlaySpecialCarSound);
    c.Action("EndLevel", &GameManager::EndLevel);
    c.Action("LevelPassFunctionality", &GameManager::LevelPassFunctionality);
}

LevelInfo* GameManager::CurrentEntry() {
    if (currentLevel < 0 || currentLevel >= int(Levels.size())) return nullptr;
    return &Levels[size_t(currentLevel)];
}

// [SECTION] Level start

void GameManager::Awake() {
    if (Instance) return;
    ClaimInstance(Instance, this);
    randomNumberForCarColorSelection = Random::Global().Range(0, 4);
    levelCounting = Prefs().GetInt("Random_Level");
}

void GameManager::Start() {
    // A daily costs no life: it is a puzzle beside the table, played as often as a player likes.
    if (OffTableRun::Live()) {
        if (LivesSystem* lives = LivesSystem::instance.get()) lives->notEnoughCoins = toaster;
    } else if (LivesSystem* lives = LivesSystem::instance.get()) {
        lives->LoseLife();
        lives->notEnoughCoins = toaster;
    } else {
        Log::Warning("GameManager: no lives keeper is running; the level start spends no life");
    }
    if (AdsManager* ads = AdsManager::Instance.get()) ads->rewardedAdShown = false;
    AntiDestroyer* flags = AntiDestroyer::instance.get();
    if (flags && !flags->is1stTime) {
        if (LevelManager* lm = LevelManager::Instance.get()) Show(lm->MainMenu, false);
        flags->is1stTime = true;
    }
    if (flags && !flags->powerUps && Prefs().GetInt("GotPowerUps") == 0) {
        Prefs().SetInt("Flying", 3);
        Prefs().SetInt("Hint", 3);
        Prefs().SetInt("GotPowerUps", 1);
        flags->powerUps = true;
    }
    // The badges show the stock the player has, the first-start grant included (they were
    // written before it and read 0).
    SetText(flyingBtnText, std::to_string(Prefs().GetInt("Flying")));
    SetText(hintBtnText, std::to_string(Prefs().GetInt("Hint")));
    currentLeveltoSave = Prefs().GetInt(LEVEL_GET);
    isLevelCompleted = false;
    LevelsManager();
    LevelNo();
    UpdateMovesCount();
    multiplier = 25;
}

void GameManager::Update() {
    // The lives offer's refill timer runs while the level is up.
    if (getMoreLivesTmerText)
        if (LivesSystem* lives = LivesSystem::instance.get())
            lives->UpdateUI(nullptr, getMoreLivesTmerText.get());
}

void GameManager::LevelsManager() {
    OffTableRun* daily = OffTableRun::Live();
    // The tutorial is played on the entry the scene starts with (0), before the choice below;
    // a daily or a shared board is never a tutorial.
    if (!daily && Prefs().GetInt(TUTORIAL) == 0) {
        Show(tutorialUI, true);
        if (LevelInfo* e = CurrentEntry()) e->PlaceContent();
        if (LevelInfo* e = CurrentEntry())
            for (size_t i = 1; i < e->Cars.size(); ++i)
                if (e->Cars[i])
                    if (auto* col = e->Cars[i]->GetComponent<BoxCollider>()) col->SetEnabled(false);
    }
    // A daily's scene holds its board alone, at entry 0; the table's index plays no part.
    int index = daily ? 0 : test ? testlevel : Prefs().GetInt(LEVEL_KEY);
    const int size = int(Levels.size());
    if (size == 0) {
        Log::Error(
            "GameManager: the level table is empty; there is no level to play (check the "
            "level folder)");
        currentLevel = index;
        return;
    }
    if (index < 0 || index >= size) {
        int wrapped = ((index % size) + size) % size;
        Log::Warning("GameManager: level index " + std::to_string(index) +
                     " is outside the level table (" + std::to_string(size) +
                     " levels); playing index " + std::to_string(wrapped) + " instead");
        index = wrapped;
    }
    // A refused table entry keeps its index but has no layout: the next playable index is
    // played, as if the refused board had been passed.
    for (int tries = 0; tries < size && !Levels[size_t(index)].LevelData; ++tries) {
        const int next = (index + 1) % size;
        Log::Warning("GameManager: level table entry " + std::to_string(index) +
                     " was refused (its \"Level refused\" lines say why); playing index " +
                     std::to_string(next) + " instead");
        index = next;
    }
    if (!Levels[size_t(index)].LevelData) {
        Log::Error(
            "GameManager: no entry of the level table can be played (check the level "
            "folder)");
        currentLevel = index;
        return;
    }
    currentLevel = index;
    Levels[size_t(index)].PlaceContent();
    Show(Levels[size_t(index)].LevelData, true);
    std::vector<GameObject*> tagged = FindObjectsWithTag("DestroyingCar");
    destroyingCar = tagged.empty() ? nullptr : tagged.front();
    for (int i = 0; i < size; ++i) {
        if (i == currentLevel)
            Show(Levels[size_t(i)].LevelData, true);
        else if (Levels[size_t(i)].LevelData)
            Destroy(Levels[size_t(i)].LevelData.get());
    }
    Count = Prefs().GetInt(PlayerScore, 0);
    currentLevelIndex = Prefs().GetInt(LEVEL_KEY);
    UpdateScoreUI();
    currentLevelIndex = SaturatingAdd(Prefs().GetInt(LEVEL_KEY), 1);
    Invoke("PlaySpecialCarSound", 0.2f);
}

void GameManager::LevelNo() {
    if (OffTableRun* daily = OffTableRun::Live()) {
        // The power-ups work as on any level past their introductions; the replay stage's
        // switch is the table's business.
        SetText(LevelNumber, daily->HudTitle());
        CannotMove();
        Show(flyingButton, true);
        Show(hintButton, true);
        return;
    }
    // Stored counters may come from a damaged store: a number past the 32-bit limit stays there.
    int n = SaturatingAdd(Prefs().GetInt(LEVEL_GET), 1);
    int t = n;
    const int stage = Prefs().GetInt("Anti_Destroyer");
    if (stage == 0) {
        SetText(LevelNumber, "Level " + std::to_string(n));
        if (n >= 49) Prefs().SetInt("Anti_Destroyer", 1);
    } else if (stage == 1) {
        int r = Prefs().GetInt("Random_Level");
        SetText(LevelNumber, "Level " + std::to_string(SaturatingAdd(r, 1)));
        t = r;
    }
    if (t >= 10) {
        CannotMove();
        Show(flyingButton, true);
        if (t >= 14) {
            CannotMove();
            Show(hintButton, true);
        }
    }
    LevelManager* lm = LevelManager::Instance.get();
    if (t == 14 && lm) Show(lm->hintPopUp, true);
    if (t == 10 && lm) Show(lm->flyingPopUp, true);
}

void GameManager::UpdateMovesCount() {
    LevelInfo* e = CurrentEntry();
    LevelManager* lm = LevelManager::Instance.get();
    if (!e || !lm) return;
    SetText(lm->MovesOnLevelsText, "Moves: " + std::to_string(std::max(e->currentMission, 0)));
}

void GameManager::SetNumber() {
    Log::Info(std::to_string(randomNumberForCarColorSelection));
    randomNumberForCarColorSelection = Random::Global().Range(0, 4);
}

void GameManager::CannotMove() {
    noCarMove = true;
    // Design-given log line: the new value of noCarMove, bare.
    Log::Info("True");
}

void GameManager::CanMove() {
    noCarMove = false;
    // Design-given log line: the new value of noCarMove, bare.
    Log::Info("False");
}

// [SECTION] Moves, removal, completion

void GameManager::UpdateMissions(GameObject* car) {
    LevelInfo* e = CurrentEntry();
    if (Log::Missing(e, "level entry in play")) return;
    const int m = e->currentMission;
    if (m < 0) {
        noCarMove = true;
        if (car)
            if (auto* c = car->GetComponent<WaypointManager>()) c->isMoving = false;
        PauseSiren();
        FailForMoves();
        return;
    }
    e->currentMission = m - 1;
    if (m == 1) noCarMove = true;
    if (!e->SpecialCars.empty()) {
        Show(Counter, true);
        e->movesForSpecialVehicle -= 1;
        if (PatientScript* p = PatientScript::Instance.get()) p->CarExplosion();
        StartCoroutine(DestroyCounter());
        return;
    }
    if (e->movesForSpecialVehicle == 0) noCarMove = true;
}

Task GameManager::DestroyCounter() {
    co_await WaitForSeconds(0.4f);
    Show(Counter, false);
}

void GameManager::CarsRemove(GameObject* car) {
    LevelInfo* e = CurrentEntry();
    WaypointManager* c = car ? car->GetComponent<WaypointManager>() : nullptr;
    if (c) {
        if (c->carCollected) return;
        // Design-given log line, kept as written.
        Log::Info("I am here");
        c->carCollected = true;
        auto& own = c->carsList;
        own.erase(std::remove(own.begin(), own.end(), Ref<GameObject>(car)), own.end());
        // However the marked car went (end point, flight, take-away), the next hint may mark
        // another one.
        if (c->hinttedCar) waitForHintDelay = false;
    }
    // This car's coin and the pass it may make reach the store in one write.
    PrefStore::Batch removal(Prefs());
    if (e)
        e->Cars.erase(std::remove(e->Cars.begin(), e->Cars.end(), Ref<GameObject>(car)),
                      e->Cars.end());
    isCarMoving = false;
    countGameCoins += 1;
    AddScore();
    // A car that leaves after the pass (which stored the score) is counted in what is stored.
    if (levelPassed_) Prefs().SetInt(PlayerScore, Count);
    // The coin the car just earned pops where it leaves and flies to the level's coin chip.
    if (c) PopCoinBurst(*c);
    if (car)
        if (CoinFlight* flight = CoinFlight::Instance.get())
            flight->Launch(car->transform()->position());
    if (car && !(c && c->ambulance)) car->SetActive(false);
    CarCounting();
    Temp();
}

void GameManager::CarCounting() {
    LevelInfo* e = CurrentEntry();
    if (Log::Missing(e, "level entry in play")) return;
    if (e->Cars.size() == 1) isLevelCompleted = true;
    e->CarCount -= 1;
}

void GameManager::Temp() {
    // A passed level is decided: from the pass on `currentLevel` names the next level, which
    // this board must not pass or fail again. A level whose failure latched stays lost.
    if (levelPassed_) return;
    if (LevelManager* lm = LevelManager::Instance.get(); lm && lm->LevelLost()) return;
    LevelInfo* e = CurrentEntry();
    if (!e) {
        Log::Warning("GameManager: level index " + std::to_string(currentLevel) +
                     " has no entry in the level table; nothing to decide");
        return;
    }
    if (!e->SpecialCars.empty()) {
        // Design-given log lines (this one and the two below), kept as written.
        Log::Info("HEre ELSE");
        WaypointManager* special = ControllerOf(e->SpecialCars[0]);
        if ((e->movesForSpecialVehicle >= 1 && e->currentMission >= 1) ||
            (special && special->specialCarMoved))
            return;
        PauseSiren();
        noCarMove = true;
        Invoke("EndLevel", 1.0f);
        return;
    }
    Log::Info("HEre" + std::to_string(e->CarCount));
    OffTableRun* daily = OffTableRun::Live();
    if (!daily && Prefs().GetInt(TUTORIAL) == 0 && !e->Cars.empty()) {
        if (tutorialCounter >= 0 && tutorialCounter < int(handAnimationUI.size()))
            Show(handAnimationUI[size_t(tutorialCounter)], false);
        if (e->Cars[0])
            if (auto* col = e->Cars[0]->GetComponent<BoxCollider>()) col->SetEnabled(true);
        tutorialCounter += 1;
        if (tutorialCounter < int(handAnimationUI.size()))
            Show(handAnimationUI[size_t(tutorialCounter)], true);
        else
            Log::Warning("GameManager: the tutorial has no hand for step " +
                         std::to_string(tutorialCounter));
    }
    if (e->CarCount <= 0) {
        Log::Info("HEre to COmplete");
        RatePass(*e);
        if (daily) {
            // The daily's result is its own (daily_results.h); the table's progress stays as it
            // is.
            daily->Passed(movesUsed, levelStars);
        } else {
            currentLevelIndex += 1;
            if (Prefs().GetInt(TUTORIAL) == 0) Show(tutorialUI, false);
            const bool tableDone = currentLevel >= 49;
            const int next = tableDone ? Random::Global().Range(10, 46) : currentLevel + 1;
            StoreLevelPass(next, tableDone);
            currentLevel = next;
        }
        levelPassed_ = true;
        Invoke("LevelPassFunctionality", 2.0f);
        return;
    }
    // No move left: while any car is on its way its drive decides (it leaves and may pass the
    // level, or it comes back and this runs again); with every car parked nothing else could
    // end the level. Several cars sent with the last moves all get to leave first.
    if (e->currentMission <= 0 && !AnyCarUnderWay(*e)) FailForMoves();
}

// [SECTION] Game actions

void GameManager::SpendMove(GameObject* car) {
    UpdateMissions(car);
    UpdateMovesCount();
}

void GameManager::TakeCarAway(GameObject* car) {
    if (WaypointManager* c = car ? car->GetComponent<WaypointManager>() : nullptr) c->SwapCar();
    pick = false;
    // The removal counts the car and decides; counting it here as well took two cars off the
    // count for one.
    CarsRemove(car);
}

void GameManager::SentCarHome() {
    isCarMoving = false;
    signalOcure = false;
    signalCount = 0;
    Temp();
    LevelInfo* e = CurrentEntry();
    if (e && (e->movesForSpecialVehicle < 1 || e->currentMission <= 0)) noCarMove = true;
}

void GameManager::PassLevel() {
    if (LevelInfo* e = CurrentEntry()) e->CarCount = 0;
    Temp();
}

void GameManager::FailForMoves() {
    if (LevelManager* lm = LevelManager::Instance.get()) lm->LevelfailForMoves();
}

int GameManager::ExtraMovesNeeded() const {
    if (extraMovesBought >= kExtraMovesPurchases) return 0;
    int need = kExtraMovesCharge;
    for (int i = 0; i < extraMovesBought; ++i) need *= 3;
    return need;
}

bool GameManager::VehicleOnItsWay() {
    LevelInfo* e = CurrentEntry();
    if (!e || e->SpecialCars.empty()) return false;
    WaypointManager* vehicle = ControllerOf(e->SpecialCars[0]);
    return vehicle && vehicle->specialCarMoved;
}

bool GameManager::AnyCarUnderWay(const LevelInfo& e) const {
    for (const Ref<GameObject>& car : e.Cars)
        if (WaypointManager* c = ControllerOf(car); c && c->UnderWay()) return true;
    return false;
}

void GameManager::RatePass(const LevelInfo& e) {
    // A skipped level was not played to its end: no stars, no moves, and the stored best
    // stays as it was.
    if (levelSkipped) {
        movesUsed = 0;
        levelStars = 0;
        return;
    }
    // Rated against the solver's minimum, which the layout carries (a daily's too).
    const LevelData* data = e.LevelData ? e.LevelData->GetComponent<LevelData>() : nullptr;
    movesUsed = MovesUsed(data ? data->moves : e.totalMissions, e.currentMission, extraMovesBought);
    levelStars = LevelStars(movesUsed, data ? data->minimumMoves : -1);
}

void GameManager::StoreLevelPass(int next, bool tableDone) {
    // One write at the moment the last counted car leaves (the caller's batch holds that car's
    // coin too): a game closed before the level-complete screen opens, or killed at any point,
    // finds the whole pass stored or none of it, never a level number behind its index.
    PrefStore& prefs = Prefs();
    PrefStore::Batch pass(prefs);
    prefs.SetInt(PlayerScore, Count);
    // The rating of this pass (RatePass); the best one per table index is kept.
    const std::string key = StarsKey(currentLevel);
    if (levelStars > prefs.GetInt(key)) prefs.SetInt(key, levelStars);
    if (prefs.GetInt(TUTORIAL) == 0) prefs.SetInt(TUTORIAL, 1);
    if (tableDone) prefs.SetInt(GAME_COMPLETED, 1);
    prefs.SetInt(LEVEL_KEY, next);
    currentLeveltoSave = SaturatingAdd(currentLeveltoSave, 1);
    prefs.SetInt(LEVEL_GET, currentLeveltoSave);
    // The pass count that numbers the levels of the replay stage moves with the index it names.
    const int passes = prefs.GetInt("Random_Level", levelCounting);
    levelCounting = SaturatingAdd(passes, 1);
    prefs.SetInt("Random_Level", levelCounting);
    // The life the level start spent comes back with the pass.
    if (LivesSystem* lives = LivesSystem::instance.get()) lives->LevelCompleted();
}

void GameManager::EndLevel() {
    LevelInfo* e = CurrentEntry();
    if (!e || e->SpecialCars.empty()) return;
    WaypointManager* special = ControllerOf(e->SpecialCars[0]);
    if (special && !special->specialCarMoved) FailForMoves();
}

void GameManager::LevelPassFunctionality() {
    // What the pass stores (progress, level number, score, the life given back) was written
    // when the last car left (StoreLevelPass); the screen only shows it.
    Log::Info("Level_Completed ");
    // The balance as stored (the design's read showed 1 for a balance never stored).
    SetText(Scoore, std::to_string(Prefs().GetInt(COINS)));
    SetText(levelCoins, " " + std::to_string(countGameCoins));
    if (AntiDestroyer* flags = AntiDestroyer::instance.get()) flags->isFirstTimePlayed = false;
    Mutemusic();
    // Doubling a level's coins pays nothing when it earned none (a skip).
    if (countGameCoins <= 0) Show(doubleCoinsButton, false);
    LevelManager* lm = LevelManager::Instance.get();
    if (lm) Show(lm->levelCompleteCanvas, true);
    if (Transform* first = transform()->GetChild(0)) first->gameObject()->SetActive(false);
    if (lm) Show(lm->LevelLogo, false);
    if (Audiomanager* a = Audiomanager::Instance.get()) a->WinSounds();
    Buzz(HapticCue::Pass);
    // The progression events count the table's levels; a daily is none of them.
    if (OffTableRun::Live()) return;
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.get())
        analytics->ReportLevelComplete(currentLevel);
    else
        Log::Warning(
            "GameManager: no analytics manager is running; the level pass is not reported");
}

void GameManager::AddScore() {
    Count = SaturatingAdd(Count, 1);
    // The coin first, so the labels show the balance with it (they lagged one car behind).
    ChangeCoinBalance(1);
    UpdateScoreUI();
}

void GameManager::UpdateScoreUI() {
    // The true numbers: the design's reads showed 1 for a balance never stored and one more
    // than the level's coins.
    SetText(Scoore, std::to_string(Prefs().GetInt(COINS)));
    SetText(HomeCoin, " " + std::to_string(Count));
    SetText(levelGetCoins, " " + std::to_string(countGameCoins));
}

void GameManager::GameCoins() {
    countGameCoins += 1;
}

void GameManager::DoubleCoins() {
    if (AdsManager* ads = AdsManager::Instance.get())
        ads->ShowRewardedAd(0);
    else
        Log::Warning("GameManager: no ad manager is running; the double-coins ad cannot show");
}

// [SECTION] Crashes

void GameManager::HandleCollision(WaypointManager* objectA, WaypointManager* objectB) {
    if (!objectA || !objectB) return;
    Vec3 u = (objectB->transform()->position() - objectA->transform()->position()).Normalized();
    objectB->transform()->Translate(u / 5.0f);
    objectB->StartCoroutine(objectB->StartReturnToStartCoRoutine(Timer));
}

void GameManager::ToggleCollidersForAllCars(bool toggle) {
    LevelInfo* e = CurrentEntry();
    if (Log::Missing(e, "level entry in play")) return;
    for (const Ref<GameObject>& car : e->Cars)
        if (car)
            if (auto* col = car->GetComponent<BoxCollider>()) col->SetEnabled(toggle);
}

// [SECTION] Called by the level's other parts

Task GameManager::HintsWithDelay() {
    co_await WaitForSeconds(0.1f);
    Log::Info("HintWithDelay Working ");
    Log::Info("Current Level     " + std::to_string(currentLevel));
    LevelManager* lm = LevelManager::Instance.get();
    Audiomanager* audio = Audiomanager::Instance.get();
    auto freeze = [this] {
        noCarMove = true;
        ToggleCollidersForAllCars(false);
    };
    auto popUpSound = [audio] {
        if (audio) audio->PopUpSound();
    };
    if (lm) {
        // Every level can be lost to moves, so every level shows how many are left (the
        // counter had first shown on index 8, and indices 0-7 were lost to a count no one saw).
        Show(lm->movesOnLevel, true);
        switch (currentLevel) {
            case 5:
                freeze();
                Show(lm->pedestrainHnt, true);
                popUpSound();
                break;
            case 8:
                Log::Info(std::string("noCarMove  ") + BoolText(noCarMove));
                freeze();
                Log::Info(std::string("noCarMove  ") + BoolText(noCarMove));
                Show(lm->emergencyPopUp, true);
                popUpSound();
                break;
            case 11:
                freeze();
                Show(lm->doubleRoad, true);
                popUpSound();
                break;
            case 15:
                freeze();
                Show(lm->taxiPopUp, true);
                popUpSound();
                break;
            case 18:
                freeze();
                Show(lm->signalHnt, true);
                popUpSound();
                break;
            default:
                break;
        }
    }
    LevelInfo* e = CurrentEntry();
    const size_t specials = e ? e->SpecialCars.size() : 0;
    const int siren = e ? e->ambulanceCountForSiren : 0;
    Log::Info("Special Car Count  " + std::to_string(specials));
    Log::Info("Siren  " + std::to_string(siren));
    // Index 8's introduction holds the siren back; its OK starts it (UnMutemusic).
    if (specials > 0 && siren == 1 && currentLevel != 8 && audio) audio->AmbulanceSound();
}

void GameManager::Mutemusic() {
    PauseSiren();
}

void GameManager::DisableFlying() {
    canFly = false;
}

void GameManager::UpdateTextForPowerUps() {
    int f = Prefs().GetInt("Flying"), h = Prefs().GetInt("Hint");
    Log::Info("FLYING :: " + std::to_string(f) + " :: HINT :: " + std::to_string(h));
    SetText(flyingBtnText, f < 1 ? "0" : std::to_string(f));
    SetText(hintBtnText, h < 1 ? "0" : std::to_string(h));
    noCarMove = false;
}

void GameManager::SpecialCarRemove() {
    LevelInfo* e = CurrentEntry();
    if (!e || e->SpecialCars.empty()) return;
    e->SpecialCars.erase(e->SpecialCars.begin());
    Log::Info("Removed Special Car");
}

void GameManager::UpdateAmbulanceCount() {
    LevelInfo* e = CurrentEntry();
    if (Log::Missing(e, "level entry in play")) return;
    const int n = e->movesForSpecialVehicle;
    if (n < 1) {
        noCarMove = true;
        Log::Info("True");
        if (settingButton)
            if (auto* b = settingButton->GetComponent<Button>()) b->SetEnabled(false);
    }
    SetText(ambulanceCount, std::to_string(n));
}

void GameManager::PlaySpecialCarSound() {
    LevelInfo* e = CurrentEntry();
    if (e && !e->SpecialCars.empty() && !noCarMove && e->ambulanceCountForSiren == 1)
        StartCoroutine(PlaySpecialCarSoundWithDelay());
}

Task GameManager::PlaySpecialCarSoundWithDelay() {
    co_await WaitForSeconds(1.0f);
    if (Audiomanager* a = Audiomanager::Instance.get()) a->AmbulanceSound();
}

}  // namespace offramp::game
