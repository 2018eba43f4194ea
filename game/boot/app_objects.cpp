// The app-wide objects (app_objects.h): created once per run, before the first scene's own objects.
#include "game/boot/app_objects.h"

#include "game/boot/ads_manager.h"
#include "game/boot/analytics_manager.h"
#include "game/boot/anti_destroyer.h"
#include "game/boot/app_services_init.h"
#include "game/boot/attribution_event_tracker.h"
#include "game/boot/splash_components.h"
#include "game/economy/currency_manager.h"
#include "game/economy/lives_system.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"

namespace offramp::game {

namespace {

// The first T on a kept object, or null. Objects that survive scene changes all live in the
// persistent scene, so that is where an earlier scene's app-wide objects are.
template <class T>
T* Kept() {
    for (GameObject* g : Engine::Current().persistentScene().AllObjects())
        if (!g->IsPendingDestroy())
            if (T* t = g->GetComponent<T>()) return t;
    return nullptr;
}

// A kept T, or a new object named after T in `scene`.
template <class T>
T* KeptOrMade(Scene& scene, bool* made = nullptr) {
    if (T* kept = Kept<T>()) return kept;
    if (made) *made = true;
    return scene.CreateObject(T::kClassName)->template AddComponent<T>();
}

}  // namespace

AppWideObjects CreateAppWideObjects(Scene& scene) {
    AppWideObjects o;
    o.ads = KeptOrMade<AdsManager>(scene);
    o.analytics = KeptOrMade<AnalyticsManager>(scene, &o.madeAnalytics);
    o.servicesInit = KeptOrMade<AppServicesInit>(scene, &o.madeServicesInit);
    o.antiDestroyer = KeptOrMade<AntiDestroyer>(scene);
    if (AttributionEventTracker* kept = Kept<AttributionEventTracker>()) {
        o.attribution = kept;
    } else {
        // The tracker keeps no state, but the payout reaches it through `instance`, which must
        // not read empty after a scene change; the generic keeper holds its object.
        GameObject* tracker = scene.CreateObject(AttributionEventTracker::kClassName);
        o.attribution = tracker->AddComponent<AttributionEventTracker>();
        tracker->AddComponent<KeepAcrossScenes>();
    }
    if (CurrencyManager* kept = Kept<CurrencyManager>())
        o.currency = kept;
    else
        o.currency = CreateCurrencyManager(scene)->GetComponent<CurrencyManager>();
    if (LivesSystem* kept = Kept<LivesSystem>())
        o.lives = kept;
    else
        o.lives = CreateLivesSystem(scene)->GetComponent<LivesSystem>();
    return o;
}

void EnsureAppWideObjects() {
    AppWideObjects o = CreateAppWideObjects(Engine::Current().persistentScene());
    // What the boot sequence would have done, in its order. An ads manager kept from a splash
    // scene that was left before its boot sequence reached the ads start still needs starting.
    if (AdsManager* ads = o.ads.get(); ads && !ads->startRequested()) ads->InitializeAdDelay();
    if (o.madeAnalytics) o.analytics->InitiaizeWithDelay();
    if (o.madeServicesInit) o.servicesInit->InitiaizeWithDelay();
}

}  // namespace offramp::game
