// AdsManager (ads_manager.h): the SDK's start, the interstitial and rewarded loads with their
// retries, the pacing of interstitials and the hand-over of a paid reward to its grant.
#include "game/boot/ads_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/boot/ad_notice.h"
#include "game/boot/ad_rewards.h"
#include "game/boot/app_settings.h"
#include "game/boot/attribution_event_tracker.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/scene.h"
#include "platform/services/services.h"

namespace offramp::game {

namespace {

// The revenue as its shortest round-trip decimal text ("0.01", "1", "1e-05"). Built on
// snprintf because the web toolchain's library has no floating-point to_chars.
std::string RevenueText(double revenue) {
    char buf[64];
    // Tries one more significant digit until the text parses back to the same double. For 0.25,
    // one digit gives "0.2", which differs, and two give "0.25", so the loop stops there.
    // Seventeen digits are enough for any finite double; a NaN equals nothing, so it runs the loop
    // out and is returned as printed.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, revenue);
        if (std::strtod(buf, nullptr) == revenue) break;
    }
    return buf;
}

// Ad unit ids go into the state dump shortened, as they would into a log line.
Json MaskedUnit(const std::string& id) {
    return MaskedForLog(id);
}

}  // namespace

// The SDK reports every event to every listener; this one passes on the events of one format
// to the handlers of that format.
class AdsManager::FormatListener : public AdListener {
   public:
    // Each instance serves one format and holds a plain reference to its manager, so it must be
    // off the SDK's listener list before the manager goes away; OnDestroy sees to that.
    FormatListener(AdsManager& owner, AdFormat format) : owner_(owner), format_(format) {}

    void OnAdLoaded(const AdInfo& info) override {
        if (info.format != format_) return;
        Interstitial() ? owner_.OnInterstitialLoadedEvent() : owner_.OnRewardedAdLoadedEvent();
    }
    // A failed load brings no AdInfo, so the format comes as its own argument. The ad unit id goes
    // unused, since the manager keeps one unit per format.
    void OnAdLoadFailed(AdFormat format, const std::string&, AdErrorCode error) override {
        if (format != format_) return;
        Interstitial() ? owner_.OnInterstitialLoadFailedEvent(error)
                       : owner_.OnRewardedAdLoadFailedEvent(error);
    }
    void OnAdDisplayed(const AdInfo& info) override {
        // Interstitials have no displayed, clicked or reward handler in the manager, so those
        // events are dropped here for that format.
        if (info.format == format_ && !Interstitial()) owner_.OnRewardedAdDisplayedEvent();
    }
    void OnAdDisplayFailed(const AdInfo& info, AdErrorCode error) override {
        if (info.format != format_) return;
        Interstitial() ? owner_.OnInterstitialDisplayFailedEvent(error)
                       : owner_.OnRewardedAdDisplayFailedEvent(error);
    }
    void OnAdClicked(const AdInfo& info) override {
        if (info.format == format_ && !Interstitial()) owner_.OnRewardedAdClickedEvent();
    }
    void OnAdHidden(const AdInfo& info) override {
        if (info.format != format_) return;
        Interstitial() ? owner_.OnInterstitialHiddenEvent() : owner_.OnRewardedAdHiddenEvent();
    }
    void OnAdReceivedReward(const AdInfo& info, const AdReward&) override {
        // The AdReward the network sends is ignored: what the player gets depends only on the id
        // stored by ShowRewardedAd.
        if (info.format == format_ && !Interstitial()) owner_.OnRewardedAdReceivedRewardEvent();
    }
    void OnAdRevenuePaid(const AdInfo& info) override {
        if (info.format != format_) return;
        Interstitial() ? owner_.OnInterstitialRevenuePaidEvent(info.revenue)
                       : owner_.OnRewardedAdRevenuePaidEvent(info.revenue);
    }

   private:
    bool Interstitial() const { return format_ == AdFormat::Interstitial; }
    AdsManager& owner_;
    AdFormat format_;
};

// [SECTION] Set-up

AdsManager::AdsManager() {
    const AdSettings& ads = GameSettings().ads;
    InterstitialAdUnitId = ads.interstitialAdUnitId;
    RewardedAdUnitId = ads.rewardedAdUnitId;
    BannerAdUnitId = ads.bannerAdUnitId;
    MRecAdUnitId = ads.mrecAdUnitId;
}

AdsManager::~AdsManager() {
    // Covers a manager destroyed without an earlier OnDestroy: the listeners must leave the SDK
    // before the unique_ptr members free them. After an earlier OnDestroy this call does nothing.
    OnDestroy();
}

void AdsManager::Reflect(ClassBuilder<AdsManager>& c) {
    c.Instance(&AdsManager::Instance);
    c.Computed("InterstitialAdUnitId",
               [](const AdsManager& m) { return MaskedUnit(m.InterstitialAdUnitId); });
    c.Computed("RewardedAdUnitId",
               [](const AdsManager& m) { return MaskedUnit(m.RewardedAdUnitId); });
    c.Computed("BannerAdUnitId", [](const AdsManager& m) { return MaskedUnit(m.BannerAdUnitId); });
    c.Computed("MRecAdUnitId", [](const AdsManager& m) { return MaskedUnit(m.MRecAdUnitId); });
    c.Field("isMRecShowing", &AdsManager::isMRecShowing);
    c.Field("interstitialRetryAttempt", &AdsManager::interstitialRetryAttempt);
    c.Field("rewardedRetryAttempt", &AdsManager::rewardedRetryAttempt);
    c.Field("showMediationDebugger", &AdsManager::showMediationDebugger);
    c.Field("adsCounter", &AdsManager::adsCounter);
    c.Field("rewardedAdShown", &AdsManager::rewardedAdShown);
    c.Field("currentid", &AdsManager::currentid);
    c.Action("InitializeAdDelay", &AdsManager::InitializeAdDelay);
    c.Action("InitializeInterstitialAds", &AdsManager::InitializeInterstitialAds);
    c.Action("LoadInterstitial", &AdsManager::LoadInterstitial);
    c.Action("ShowInterstitialAd", &AdsManager::ShowInterstitialAd);
    c.Action("InitializeRewardedAds", &AdsManager::InitializeRewardedAds);
    c.Action("LoadRewardedAd", &AdsManager::LoadRewardedAd);
    c.Action("ShowRewardedAd", &AdsManager::ShowRewardedAd);
    c.Action("ShowAd", &AdsManager::ShowAd);
    c.Action("HideAd", &AdsManager::HideAd);
    c.Action("ToggleMRecVisibility", &AdsManager::ToggleMRecVisibility);
}

void AdsManager::Awake() {
    ClaimInstance(Instance, this);
    DontDestroyOnLoad(gameObject());
    // Scenarios need to see whether a test ad is on screen; a real SDK shows no such section.
    DumpSections::Set("ads", [] {
        // Looked up again at each dump, so swapped services are noticed. The cast gives null for
        // any network other than the test one, and the section is then null.
        auto* net = dynamic_cast<TestAdNetwork*>(Services::Current().ads);
        if (!net) return Json(nullptr);
        const auto& shown = net->Showing();
        return Json{{"initialized", net->IsInitialized()},
                    {"showing", shown ? Json(AdFormatName(shown->format)) : Json(nullptr)}};
    });
}

// Also called by Subscribe to detach from a replaced SDK. It removes the registrations but keeps
// the listener objects for reuse, and clearing subscribedSdk_ makes a second call harmless.
void AdsManager::OnDestroy() {
    if (!subscribedSdk_) return;
    if (interstitialListener_) subscribedSdk_->RemoveListener(interstitialListener_.get());
    if (rewardedListener_) subscribedSdk_->RemoveListener(rewardedListener_.get());
    subscribedSdk_ = nullptr;
}

AdMediation& AdsManager::Sdk() {
    return *Services::Current().ads;
}

void AdsManager::Subscribe(std::unique_ptr<FormatListener>& listener, AdFormat format) {
    AdMediation& sdk = Sdk();
    // Both formats share subscribedSdk_, so a swap takes both listeners off the old SDK at once.
    // Only the format being subscribed joins the new one here; the other joins when its own
    // Initialize method runs.
    if (subscribedSdk_ && subscribedSdk_ != &sdk) OnDestroy();  // the app swapped its services
    if (!listener) listener = std::make_unique<FormatListener>(*this, format);
    sdk.AddListener(listener.get());
    subscribedSdk_ = &sdk;
}

float AdsManager::RetryDelay(int attempt) {
    // Attempts 1, 2 and 3 give 2, 4 and 8 s; attempt 6 gives 64 s, and so does attempt 7 or 20
    // because the exponent is capped. The failure handlers count up before asking, so the first
    // retry waits 2 s, not 1.
    return static_cast<float>(std::pow(2.0, std::min(kMaxRetryExponent, attempt)));
}

// [SECTION] Start-up

void AdsManager::InitializeAdDelay() {
    DontDestroyOnLoad(gameObject());
    // Starting twice would subscribe every handler twice and load twice; the first start holds.
    if (startRequested_) return;
    // Set before the coroutine starts, so a second call during the one-second wait is already
    // turned away.
    startRequested_ = true;
    StartCoroutine(initAdSdk());
}

Task AdsManager::initAdSdk() {
    co_await WaitForSeconds(kSdkStartDelay);
    // The SDK may answer long after this coroutine has ended. The callback therefore holds a Ref
    // and checks it, where a raw this could point to a destroyed manager.
    Ref<AdsManager> self(this);
    Sdk().Initialize(GameSettings().ads.sdkKey, [self] {
        if (AdsManager* m = self.get()) m->OnSdkInitialized();
    });
}

void AdsManager::OnSdkInitialized() {
    if (showMediationDebugger) Sdk().ShowMediationDebugger();
    Log::Info("Ad SDK initialized");
    // Runs from the SDK's own completion callback, so the start-up loads are not requested before
    // it has initialised.
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

// [SECTION] Interstitial

void AdsManager::InitializeInterstitialAds() {
    // Subscribing comes before loading so that the outcome of the first load, including a failure
    // that must schedule a retry, has a handler.
    Subscribe(interstitialListener_, AdFormat::Interstitial);
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    Sdk().LoadInterstitial(InterstitialAdUnitId);
}

void AdsManager::ShowInterstitialAd() {
    // Tested before the counter, so an advance blocked by a rewarded payout leaves the pacing
    // where it was.
    if (rewardedAdShown) return;
    // From 0, the first advance only raises the counter to 1 and returns; the second finds 1 and
    // may show an ad, which sets it back to 0. If no ad is ready, the counter stays at 1, so the
    // next advance tries again instead of being skipped.
    if (adsCounter <= 0) {
        adsCounter += 1;
        return;
    }
    if (Sdk().IsInterstitialReady(InterstitialAdUnitId)) {
        Sdk().ShowInterstitial(InterstitialAdUnitId);
        adsCounter = 0;
    } else {
        LoadInterstitial();
    }
}

void AdsManager::OnInterstitialLoadedEvent() {
    Log::Info("Interstitial loaded");
    // A success ends the run of failures, so the next failure starts again from the 2 s delay.
    interstitialRetryAttempt = 0;
}

void AdsManager::OnInterstitialLoadFailedEvent(AdErrorCode error) {
    interstitialRetryAttempt += 1;
    const float delay = RetryDelay(interstitialRetryAttempt);
    Log::Info(std::string("Interstitial failed to load with error code: ") +
              AdErrorCodeName(error));
    // The method is named by a string, so renaming LoadInterstitial means changing this text as
    // well; the compiler will not catch a mismatch.
    Invoke("LoadInterstitial", delay);
}

void AdsManager::OnInterstitialDisplayFailedEvent(AdErrorCode error) {
    Log::Info(std::string("Interstitial failed to display with error code: ") +
              AdErrorCodeName(error));
    // A display failure is not a failed load: it asks for another ad at once and leaves the retry
    // count alone.
    LoadInterstitial();
}

void AdsManager::OnInterstitialHiddenEvent() {
    Log::Info("Interstitial dismissed");
    // The next ad is requested as soon as this one closes, to give it the time until a later
    // advance to load.
    LoadInterstitial();
}

void AdsManager::OnInterstitialRevenuePaidEvent(double revenue) {
    Log::Info("Interstitial revenue paid=" + RevenueText(revenue));
}

// [SECTION] Rewarded

void AdsManager::InitializeRewardedAds() {
    Subscribe(rewardedListener_, AdFormat::Rewarded);
    LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() {
    Sdk().LoadRewarded(RewardedAdUnitId);
}

void AdsManager::ShowRewardedAd(int id) {
    if (Sdk().IsRewardedReady(RewardedAdUnitId)) {
        // Stored before the ad is shown, because the payout handler reads it later to choose the
        // grant. A request that finds no ad leaves it untouched.
        currentid = id;
        Sdk().ShowRewarded(RewardedAdUnitId);
    } else {
        // This only prepares a later request: the id is not kept, so the player has to press again
        // once a video has loaded.
        LoadRewardedAd();
        // The press must show something: the scene's notice says no video is ready.
        Log::Info("Rewarded ad not ready; the notice is shown");
        // A scene without a notice leaves only the log line.
        if (AdNotice* notice = AdNotice::Instance.get()) notice->Show();
    }
}

void AdsManager::OnRewardedAdLoadedEvent() {
    Log::Info("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}

void AdsManager::OnRewardedAdLoadFailedEvent(AdErrorCode error) {
    rewardedRetryAttempt += 1;
    const float delay = RetryDelay(rewardedRetryAttempt);
    Log::Info(std::string("Rewarded ad failed to load with error code: ") + AdErrorCodeName(error));
    // Named by string as in the interstitial retry, so it must follow any renaming of
    // LoadRewardedAd.
    Invoke("LoadRewardedAd", delay);
}

void AdsManager::OnRewardedAdDisplayFailedEvent(AdErrorCode error) {
    Log::Info(std::string("Rewarded ad failed to display with error code: ") +
              AdErrorCodeName(error));
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdDisplayedEvent() {
    Log::Info("Rewarded ad displayed");
}

void AdsManager::OnRewardedAdClickedEvent() {
    Log::Info("Rewarded ad clicked");
}

void AdsManager::OnRewardedAdHiddenEvent() {
    Log::Info("Rewarded ad dismissed");
    // Closing the ad grants nothing; it only fetches the next one. The grant depends on the
    // separate reward event.
    LoadRewardedAd();
}

void AdsManager::OnRewardedAdReceivedRewardEvent() {
    // Design-given: an ordinary event logged at error level, as written.
    Log::Error("Reward milgyaaa");
    // Set before the grant because a grant can itself move to the next level, as double coins
    // does. Any interstitial requested during that step then finds the flag up and is held back.
    rewardedAdShown = true;
    GrantReward(currentid);
    if (AttributionEventTracker* tracker = AttributionEventTracker::instance.get())
        tracker->TrackRewardedEvent();
    else
        Log::Warning(
            "AdsManager: no AttributionEventTracker in this run, so the payout was not sent to "
            "attribution; create the app-wide objects (EnsureAppWideObjects) first");
    Log::Info("Rewarded ad received reward");
}

void AdsManager::OnRewardedAdRevenuePaidEvent(double revenue) {
    Log::Info("Rewarded ad revenue paid=" + RevenueText(revenue));
}

void AdsManager::GrantReward(int id) {
    // A payout changes several stored values (coins and the level count, lives and their
    // deadline, a skipped level's progress): they reach the disk in one write or not at all.
    PrefStore::Batch batch(PrefStore::Current());
    // These numbers are a contract with the callers of ShowRewardedAd: a new reward needs its own
    // case here, or its id falls through to double coins.
    switch (id) {
        case 1:
            ad_rewards::GrantSkip();
            break;
        case 2:
            ad_rewards::GrantLifeOnMap();
            break;
        case 3:
            ad_rewards::GrantLifeAndReplay();
            break;
        case 4:
            ad_rewards::GrantHint();
            break;
        case 5:
            ad_rewards::GrantFlyingCar();
            break;
        // 0 and every id the table does not list: the level-complete screen's double coins.
        default:
            // Zero is also the starting value of currentid, so a payout with no id stored
            // beforehand lands here too.
            ad_rewards::GrantDoubleCoins();
            break;
    }
}

// [SECTION] Banner and medium rectangle

void AdsManager::ShowAd() {
    // The manager creates listeners for the interstitial and rewarded formats only, so banner and
    // medium-rectangle events reach no handler here, and no retry follows a failed load.
    Sdk().ShowBanner(BannerAdUnitId);
}

void AdsManager::HideAd() {
    Sdk().HideBanner(BannerAdUnitId);
}

void AdsManager::ToggleMRecVisibility() {
    if (isMRecShowing)
        Sdk().HideMRec(MRecAdUnitId);
    else
        Sdk().ShowMRec(MRecAdUnitId);
    // Flipped after each request whatever the SDK did with it, so the flag records what was last
    // asked for, not what is on screen. It starts false, so the first toggle shows the rectangle.
    isMRecShowing = !isMRecShowing;
}

}  // namespace offramp::game
