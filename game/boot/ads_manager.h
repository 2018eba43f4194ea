// AdsManager: the game's one advertisement object. It starts the ad-mediation SDK, keeps one
// interstitial and one rewarded ad loaded (retrying failed loads with a back-off), paces the
// interstitials between levels, and grants what a rewarded ad was asked for when it pays out.
//
// Pacing: `adsCounter` alternates between "skip this advance" and "show on this advance", so at
// most every second level advance shows an interstitial; after any rewarded payout
// (`rewardedAdShown`) no interstitial shows until the next gameplay scene clears the flag.
//
// Rewards are selected by the reward id the requesting button passes to ShowRewardedAd:
//   1 skip the level, 2 a life (map), 3 a life and replay (level), 4 a hint, 5 a flying car,
//   0 and anything else: double the level's coins and go to the next level.
// The id of the ad actually shown is what pays out, not that of a later request that found no
// ad ready.
//
// The state dump gains "/ads" ({"initialized", "showing": "interstitial" | "rewarded" | null})
// while the test ad network serves the ads.
//
// The ad units come from content/settings.json. Every SDK event arrives through the main-thread
// queue, so handlers may write preferences and load scenes.
#pragma once

#include <memory>
#include <string>

#include "platform/runtime/game_object.h"
#include "platform/services/ads.h"

namespace offramp::game {

class AdsManager : public Component {
    OFFRAMP_CLASS(AdsManager)
   public:
    static inline Ref<AdsManager> Instance;

    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;
    std::string MRecAdUnitId;
    // Whether the medium rectangle is meant to show; flipped by ToggleMRecVisibility.
    bool isMRecShowing = false;
    // Consecutive failed loads, per format; they set the retry delay.
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    // Opens the SDK's mediation debugger as soon as the SDK is initialised.
    bool showMediationDebugger = false;
    // Interstitial pacing: <= 0 means the next eligible advance only counts.
    int adsCounter = 0;
    // Set by every rewarded payout; while set no interstitial shows. Cleared at gameplay start.
    bool rewardedAdShown = false;
    // Reward id of the rewarded ad now being shown.
    int currentid = 0;

    // Longest retry delay exponent: delays run 2, 4, ..., 64 s and stay at 64 s.
    static constexpr int kMaxRetryExponent = 6;
    // Wait between the boot sequence's request and the SDK start, in scaled seconds.
    static constexpr float kSdkStartDelay = 1.0f;

    // Takes the ad units from the app settings.
    AdsManager();
    ~AdsManager() override;
    static void Reflect(ClassBuilder<AdsManager>& c);

    // The first object becomes `Instance`; every object survives scene changes.
    void Awake() override;
    // Unsubscribes from the SDK.
    void OnDestroy() override;

    // Boot sequence: starts the SDK one second later. Later calls change nothing.
    void InitializeAdDelay();
    // Subscribes the interstitial handlers and loads the first interstitial.
    void InitializeInterstitialAds();
    // Loads the next interstitial of InterstitialAdUnitId (also called by name after a failure).
    void LoadInterstitial();
    // Level advance: shows an interstitial when pacing allows and one is ready.
    void ShowInterstitialAd();
    // Subscribes the rewarded handlers and loads the first rewarded ad.
    void InitializeRewardedAds();
    // Loads the next rewarded ad of RewardedAdUnitId (also called by name after a failure).
    void LoadRewardedAd();
    // Shows a rewarded ad that grants what `id` selects on payout; with none ready, only loads.
    void ShowRewardedAd(int id);
    // Shows the banner of BannerAdUnitId (scene controls only; the banner is never set up).
    void ShowAd();
    // Hides the banner of BannerAdUnitId.
    void HideAd();
    // Hides the medium rectangle if isMRecShowing, else shows it; then flips isMRecShowing.
    void ToggleMRecVisibility();

    // Whether the boot sequence (or a direct scene load) has already asked for the SDK start.
    bool startRequested() const { return startRequested_; }
    // Seconds before the retry after `attempt` consecutive failures: 2^min(6, attempt).
    static float RetryDelay(int attempt);

   private:
    class FormatListener;

    Task initAdSdk();
    void OnSdkInitialized();
    AdMediation& Sdk();
    void Subscribe(std::unique_ptr<FormatListener>& listener, AdFormat format);

    // Interstitial handlers.
    void OnInterstitialLoadedEvent();
    void OnInterstitialLoadFailedEvent(AdErrorCode error);
    void OnInterstitialDisplayFailedEvent(AdErrorCode error);
    void OnInterstitialHiddenEvent();
    void OnInterstitialRevenuePaidEvent(double revenue);
    // Rewarded handlers.
    void OnRewardedAdLoadedEvent();
    void OnRewardedAdLoadFailedEvent(AdErrorCode error);
    void OnRewardedAdDisplayFailedEvent(AdErrorCode error);
    void OnRewardedAdDisplayedEvent();
    void OnRewardedAdClickedEvent();
    void OnRewardedAdHiddenEvent();
    void OnRewardedAdReceivedRewardEvent();
    void OnRewardedAdRevenuePaidEvent(double revenue);
    // The grant of the reward-id table for `id`.
    void GrantReward(int id);

    bool startRequested_ = false;
    // The SDK the listeners are subscribed to, so they are removed from that one.
    AdMediation* subscribedSdk_ = nullptr;
    std::unique_ptr<FormatListener> interstitialListener_;
    std::unique_ptr<FormatListener> rewardedListener_;
};

}  // namespace offramp::game
