// AnalyticsManager: design and progression events for the game-analytics service: the game
// start, and every passed or failed level.
//
// Event names are what the analytics dashboards are built on ("gameStarted", "LEVEL_PASSED_12",
// "LEVEL_FAILED_7" with "OutOfMoves" or "PedistrainHit"), so they are written exactly so. The
// object becomes the instance when the boot sequence starts it; callers reach it through
// `Instance`. A red-light failure reports nothing.
#pragma once

#include <string>

#include "platform/runtime/game_object.h"

namespace offramp::game {

class AnalyticsManager : public Component {
    OFFRAMP_CLASS(AnalyticsManager)
   public:
    static inline Ref<AnalyticsManager> Instance;

    // Declares the operations; ReportLevelFail takes two arguments, more than a scene control
    // can pass, so it is called from code only.
    static void Reflect(ClassBuilder<AnalyticsManager>& c);

    // Boot sequence: claims the instance (surviving scene changes if it did), starts the SDK and
    // reports the game start.
    void InitiaizeWithDelay();
    // Design event "gameStarted".
    void ReportGameStarted();
    // Progression start "LEVEL_STARTED_<n>" (no game code calls it).
    void ReportLevelStart(int levelName);
    // Progression complete "LEVEL_PASSED_<n>", sent when a level is passed.
    void ReportLevelComplete(int levelName);
    // Progression fail "LEVEL_FAILED_<n>" with `Type` ("OutOfMoves", "PedistrainHit") second.
    void ReportLevelFail(int levelName, std::string Type);
    // Design event "firstTimeUser" (no game code calls it).
    void ReportFirstTimeUser();
    // Design event "scene:<sceneName>".
    void ReportSceneEvent(std::string sceneName);
    // Design event "scene:SplashScene" (no game code calls the three scene reports).
    void OnSplashSceneLoaded();
    // Design event "scene:MainMenuScene".
    void OnMainMenuSceneLoaded();
    // Design event "scene:GameplayScene".
    void OnGameplaySceneLoaded();
};

}  // namespace offramp::game
