// The splash scene's components (splash_components.h), one section each: the SDK start-up sequence,
// the loader of the menu, and the frame-rate lock with the keep-across-scenes marker.
#include "game/boot/splash_components.h"

#include <algorithm>

#include "game/boot/ads_manager.h"
#include "game/boot/analytics_manager.h"
#include "game/boot/app_services_init.h"
#include "platform/core/log.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {
void LockFrameRate() {
    Time::SetTargetFrameRate(60);
    Time::SetVSyncCount(0);
}
}  // namespace

// [SECTION] SplashScreen_SDKInitializer

void SplashScreen_SDKInitializer::Reflect(ClassBuilder<SplashScreen_SDKInitializer>& c) {
    c.Field("adsManager", &SplashScreen_SDKInitializer::adsManager);
    c.Field("servicesInit", &SplashScreen_SDKInitializer::servicesInit);
    c.Field("SdkManager", &SplashScreen_SDKInitializer::SdkManager);
}

void SplashScreen_SDKInitializer::Start() {
    StartCoroutine(BootSequence());
}

Task SplashScreen_SDKInitializer::BootSequence() {
    LockFrameRate();
    co_await WaitForSeconds(kBeforeAds);
    // The references are scene content; a missing one skips that service (the rest of the app
    // still runs) and says which reference to set.
    if (AdsManager* ads = adsManager.get())
        ads->InitializeAdDelay();
    else
        Log::Error("SplashScreen_SDKInitializer: adsManager is not set; ads will not start");
    co_await WaitForSeconds(kBeforeAnalytics);
    if (AnalyticsManager* analytics = SdkManager.get())
        analytics->InitiaizeWithDelay();
    else
        Log::Error("SplashScreen_SDKInitializer: SdkManager is not set; analytics will not start");
    co_await WaitForSeconds(kBeforeDependencyCheck);
    if (AppServicesInit* init = servicesInit.get())
        init->InitiaizeWithDelay();
    else
        Log::Error(
            "SplashScreen_SDKInitializer: servicesInit is not set; the dependency check will not "
            "run");
    // The check answers through a callback, so this wait begins without its result.
    co_await WaitForSeconds(kBeforeMenu);
    SceneManager::LoadScene(kMainMenuSceneIndex);
}

// [SECTION] splashLoader

void splashLoader::Start() {
    StartCoroutine(LoadMenu());
}

Task splashLoader::LoadMenu() {
    co_await WaitForSeconds(kBeforeMenu);
    SceneManager::LoadSceneAsync(kMainMenuSceneIndex);
}

// [SECTION] FPSLock, KeepAcrossScenes

void FPSLock::Start() {
    LockFrameRate();
}

void KeepAcrossScenes::Awake() {
    DontDestroyOnLoad(gameObject());
}

// [SECTION] SplashLoadingBar

void SplashLoadingBar::Update() {
    // With the default 8.5 s, 4.25 s elapsed fills half the bar. The minimum stops the fill at 1,
    // and a duration of zero or less shows a full bar instead of dividing.
    elapsed += Time::deltaTime();
    if (Image* image = fill.get())
        image->fillAmount = duration > 0 ? std::min(1.0f, elapsed / duration) : 1.0f;
}

}  // namespace offramp::game
