// The start-up components of the splash scene: the boot sequence that starts the services in a
// fixed order and then opens the menu, the simple loader that only opens the menu, the frame
// rate lock, and the generic keep-across-scenes marker.
//
// The order and the pauses of the boot sequence matter to the services: the ad SDK must be
// asked to start before analytics reports the game start, and the dependency check runs last;
// the menu loads about 8.5 s after launch, which is what the splash visuals are timed for.
#pragma once

#include "platform/runtime/game_object.h"
#include "platform/ui/ui.h"

namespace offramp::game {

class AdsManager;
class AnalyticsManager;
class AppServicesInit;

// Build indices of the app's scenes.
inline constexpr int kSplashSceneIndex = 0;
inline constexpr int kMainMenuSceneIndex = 1;
inline constexpr int kGameplaySceneIndex = 2;

class SplashScreen_SDKInitializer : public Component {
    OFFRAMP_CLASS(SplashScreen_SDKInitializer)
   public:
    Ref<AdsManager> adsManager;
    Ref<AppServicesInit> servicesInit;
    Ref<AnalyticsManager> SdkManager;

    // The waits of the boot sequence, in scaled seconds.
    static constexpr float kBeforeAds = 1.0f;
    static constexpr float kBeforeAnalytics = 0.25f;
    static constexpr float kBeforeDependencyCheck = 0.25f;
    static constexpr float kBeforeMenu = 7.0f;

    static void Reflect(ClassBuilder<SplashScreen_SDKInitializer>& c);
    // Starts the boot sequence.
    void Start() override;

   private:
    Task BootSequence();
};

// The simple alternative start-up: opens the menu in the background after 3 s, starting no SDK.
class splashLoader : public Component {
    OFFRAMP_CLASS(splashLoader)
   public:
    static constexpr float kBeforeMenu = 3.0f;
    static void Reflect(ClassBuilder<splashLoader>&) {}
    // Starts the wait that ends in the menu load.
    void Start() override;

   private:
    Task LoadMenu();
};

// Fixes 60 frames per second with vertical sync off, before its first frame.
class FPSLock : public Component {
    OFFRAMP_CLASS(FPSLock)
   public:
    static void Reflect(ClassBuilder<FPSLock>&) {}
    // Sets the target frame rate to 60 and the vertical-sync count to 0.
    void Start() override;
    // Nothing per frame: the lock is set once.
    void Update() override {}
};

// Marks its (root) object to survive scene changes when created: no static instance and no
// check for copies, so every object carrying it is kept.
class KeepAcrossScenes : public Component {
    OFFRAMP_CLASS(KeepAcrossScenes)
   public:
    static void Reflect(ClassBuilder<KeepAcrossScenes>&) {}
    // Marks the object to survive scene changes.
    void Awake() override;
};

}  // namespace offramp::game

namespace offramp::game {

// Our own splash visual: fills the loading bar over the boot sequence's length, so the bar is
// full when the menu loads.
class SplashLoadingBar : public Component {
    OFFRAMP_CLASS(SplashLoadingBar)
   public:
    Ref<Image> fill;
    float duration = SplashScreen_SDKInitializer::kBeforeAds +
                     SplashScreen_SDKInitializer::kBeforeAnalytics +
                     SplashScreen_SDKInitializer::kBeforeDependencyCheck +
                     SplashScreen_SDKInitializer::kBeforeMenu;
    float elapsed = 0;

    static void Reflect(ClassBuilder<SplashLoadingBar>& c) {
        c.Field("fill", &SplashLoadingBar::fill);
        c.Field("duration", &SplashLoadingBar::duration);
        c.Field("elapsed", &SplashLoadingBar::elapsed);
    }
    // Advances the fill with scaled time.
    void Update() override;
};

}  // namespace offramp::game
