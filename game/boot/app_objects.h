// The app-wide objects: made once per app run, kept across every scene change.
//
// A launch makes them in the splash scene, whose boot sequence then starts the services in order.
// Loading the menu or the gameplay scene directly (the runner's `load`, the desktop `--level`,
// unit tests) must work on its own, so those scene builders call EnsureAppWideObjects() first:
// it makes whatever is missing right in the kept-objects scene and starts the services the boot
// sequence would have started, in the same order, without the splash pauses. Both paths share
// CreateAppWideObjects, so there is one list of what is app-wide.
#pragma once

#include "platform/runtime/game_object.h"

namespace offramp {
class Scene;
}

namespace offramp::game {

class AdsManager;
class AnalyticsManager;
class AppServicesInit;
class AntiDestroyer;
class AttributionEventTracker;
class CurrencyManager;
class LivesSystem;

// The app-wide objects that exist after CreateAppWideObjects, made now or found.
struct AppWideObjects {
    Ref<AdsManager> ads;
    Ref<AnalyticsManager> analytics;
    Ref<AppServicesInit> servicesInit;
    Ref<AntiDestroyer> antiDestroyer;
    Ref<AttributionEventTracker> attribution;
    Ref<CurrencyManager> currency;
    Ref<LivesSystem> lives;
    // Which of them this call made (the others were kept from earlier in the run).
    bool madeAnalytics = false;
    bool madeServicesInit = false;
};

// Makes, in `scene`, each app-wide object that is not already kept across scenes, and returns
// all of them. Objects are named after their class. In a scene that is not live yet (a builder)
// their hooks run when the scene goes live; in a live one, at once.
AppWideObjects CreateAppWideObjects(Scene& scene);

// Makes the missing app-wide objects in the kept-objects scene and starts the services a boot
// sequence would have started (ads, analytics with its "gameStarted", the dependency check).
// Safe to call any number of times: only the first call of an app run (or the first after the
// splash scene was left before its boot sequence finished) does anything. Scene builders of the
// menu and the gameplay scene call it before creating their own objects.
void EnsureAppWideObjects();

}  // namespace offramp::game
