// AnalyticsManager (analytics_manager.h): the progression and design events the game reports to
// the analytics service.
#include "game/boot/analytics_manager.h"

#include "platform/core/log.h"
#include "platform/runtime/scene.h"
#include "platform/services/services.h"

namespace offramp::game {

// Turns game moments into named events for the analytics service and logs a line after each one.
// InitiaizeWithDelay comes first, because it starts the service and then sends the opening event
// through ReportGameStarted. The level reports join a fixed prefix and the level number into a
// progression event; the other reports send design events, with the scene handlers going through
// ReportSceneEvent. The reports use no member state and look the service up anew through
// Services::Current().
void AnalyticsManager::Reflect(ClassBuilder<AnalyticsManager>& c) {
    c.Instance(&AnalyticsManager::Instance);
    c.Action("InitiaizeWithDelay", &AnalyticsManager::InitiaizeWithDelay);
    c.Action("ReportGameStarted", &AnalyticsManager::ReportGameStarted);
    c.Action("ReportLevelStart", &AnalyticsManager::ReportLevelStart);
    c.Action("ReportLevelComplete", &AnalyticsManager::ReportLevelComplete);
    c.Action("ReportFirstTimeUser", &AnalyticsManager::ReportFirstTimeUser);
    c.Action("ReportSceneEvent", &AnalyticsManager::ReportSceneEvent);
    c.Action("OnSplashSceneLoaded", &AnalyticsManager::OnSplashSceneLoaded);
    c.Action("OnMainMenuSceneLoaded", &AnalyticsManager::OnMainMenuSceneLoaded);
    c.Action("OnGameplaySceneLoaded", &AnalyticsManager::OnGameplaySceneLoaded);
}

// Only the claim is guarded: a further call would start the service and send "gameStarted" again,
// so EnsureAppWideObjects calls this only for a manager it has just made.
void AnalyticsManager::InitiaizeWithDelay() {
    if (!Instance) {
        ClaimInstance(Instance, this);
        DontDestroyOnLoad(gameObject());
    }
    Services::Current().analytics->Initialize();
    ReportGameStarted();
}

void AnalyticsManager::ReportGameStarted() {
    Services::Current().analytics->DesignEvent("gameStarted");
    Log::Info("Design Event: Game Started");
}

void AnalyticsManager::ReportLevelStart(int levelName) {
    // Plain decimal without padding, so level 7 gives "LEVEL_STARTED_7".
    const std::string n = std::to_string(levelName);
    Services::Current().analytics->ProgressionEvent(ProgressionStatus::Start, "LEVEL_STARTED_" + n);
    Log::Info("Progression Event: Level Start - " + n);
}

void AnalyticsManager::ReportLevelComplete(int levelName) {
    const std::string n = std::to_string(levelName);
    Services::Current().analytics->ProgressionEvent(ProgressionStatus::Complete,
                                                    "LEVEL_PASSED_" + n);
    Log::Info("Progression Event: Level Complete - " + n);
}

void AnalyticsManager::ReportLevelFail(int levelName, std::string Type) {
    const std::string n = std::to_string(levelName);
    // The reason travels as its own argument, so failures of one level share one event name
    // whatever ended it; the log line leaves the reason out.
    Services::Current().analytics->ProgressionEvent(ProgressionStatus::Fail, "LEVEL_FAILED_" + n,
                                                    Type);
    Log::Info("Progression Event: Level Fail - " + n);
}

void AnalyticsManager::ReportFirstTimeUser() {
    Services::Current().analytics->DesignEvent("firstTimeUser");
    Log::Info("Design Event: First Time User");
}

void AnalyticsManager::ReportSceneEvent(std::string sceneName) {
    // The name is joined on as given, so an empty one would send just "scene:".
    Services::Current().analytics->DesignEvent("scene:" + sceneName);
    Log::Info("Design Event: Scene - " + sceneName);
}

void AnalyticsManager::OnSplashSceneLoaded() {
    ReportSceneEvent("SplashScene");
}
void AnalyticsManager::OnMainMenuSceneLoaded() {
    ReportSceneEvent("MainMenuScene");
}
void AnalyticsManager::OnGameplaySceneLoaded() {
    ReportSceneEvent("GameplayScene");
}

}  // namespace offramp::game
