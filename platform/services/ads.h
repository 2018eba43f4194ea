// Ad mediation: the SDK role the game's ad manager talks to, and the test ad network that plays
// it on desktop, web and in the headless runner.
//
// The game keeps one interstitial and one rewarded ad loaded, shows them when its pacing allows
// and grants rewards when a rewarded ad pays out. It needs from the SDK: start-up with a
// completion callback, load / ready / show per ad unit of the two full-screen formats, banner and
// medium-rectangle show / hide, and the events below. Every event reaches listeners through the
// MainThreadQueue, never inline from Load() or Show(): the reward handler writes preferences and
// loads scenes, which must happen on the main thread between engine calls.
//
// TestAdNetwork is deterministic: loads complete when the engine ticks it with real time, after
// Settings::loadSeconds (0.5 s), and the headless runner steers readiness, load failures and
// display failures. A shown ad stays "showing" (the renderer draws a full-screen test overlay
// from Showing()) until Finish() (watched to the end) or Close() (closed early).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/main_thread_queue.h"

namespace offramp {

enum class AdFormat { Interstitial, Rewarded, Banner, MRec };

// "interstitial", "rewarded", "banner", "mrec".
const char* AdFormatName(AdFormat format);
// Reads a format name as written by AdFormatName (any letter case); false if unknown.
bool ParseAdFormat(std::string_view text, AdFormat& out);

// Why a load or a display failed. The game logs the name, so names are stable API.
enum class AdErrorCode {
    Unspecified = 0,
    NoFill = 204,  // no ad available for the unit right now
    AdLoadFailed = 1,
    NetworkError = 2,
    NetworkTimeout = 3,
    NoNetwork = 4,
    NotInitialized = 5,    // load or show before the SDK finished initialising
    InvalidAdUnit = 6,     // empty or unknown unit id
    AdNotReady = 7,        // show without a loaded ad
    AdAlreadyShowing = 8,  // show while another full-screen ad is on screen
    DisplayFailed = 9,     // the ad could not be presented
};

// "NoFill", "NetworkError", ...: the SDK's name for the code.
const char* AdErrorCodeName(AdErrorCode code);
// Reads a code by name (any letter case) or by its number; false if neither matches.
bool ParseAdErrorCode(std::string_view text, AdErrorCode& out);

// What the SDK tells about an ad in its events.
struct AdInfo {
    AdFormat format = AdFormat::Interstitial;
    std::string adUnitId;
    std::string networkName;  // which network of the mediation served it
    std::string placement;    // as passed to Show; empty when none
    double revenue = 0.0;     // in the account's currency; set on revenue-paid events
};

// The payout of a rewarded ad, as configured on the ad unit.
struct AdReward {
    std::string label;
    int amount = 0;
};

// SDK events, delivered on the main thread. Override the ones you need; the defaults ignore.
class AdListener {
   public:
    virtual ~AdListener() = default;
    // An ad of `info.adUnitId` is loaded and ready to show.
    virtual void OnAdLoaded(const AdInfo& info) {}
    // A load of `adUnitId` failed; load again later.
    virtual void OnAdLoadFailed(AdFormat format, const std::string& adUnitId, AdErrorCode error) {}
    // A full-screen ad is on screen.
    virtual void OnAdDisplayed(const AdInfo& info) {}
    // Show() could not put the ad on screen; the ad is used up, so load again.
    virtual void OnAdDisplayFailed(const AdInfo& info, AdErrorCode error) {}
    // The player tapped the ad.
    virtual void OnAdClicked(const AdInfo& info) {}
    // The full-screen ad left the screen (watched or closed).
    virtual void OnAdHidden(const AdInfo& info) {}
    // A rewarded ad was watched far enough to pay out. Arrives before OnAdHidden.
    virtual void OnAdReceivedReward(const AdInfo& info, const AdReward& reward) {}
    // An impression earned revenue (`info.revenue`).
    virtual void OnAdRevenuePaid(const AdInfo& info) {}
};

// The ad-mediation SDK role. Main thread only; events go to listeners via the queue.
class AdMediation {
   public:
    virtual ~AdMediation() = default;

    // Starts the SDK with the account key from the app's settings; `onInitialized` runs on the
    // main thread once the SDK is ready to load ads. The key is never logged.
    virtual void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) = 0;
    virtual bool IsInitialized() const = 0;
    // Opens the SDK's diagnostics screen for the mediated networks.
    virtual void ShowMediationDebugger() = 0;

    // Subscribes a listener to every event; it must stay alive until removed. Adding twice has
    // no further effect. Events already queued for a listener that is removed are dropped.
    virtual void AddListener(AdListener* listener) = 0;
    virtual void RemoveListener(AdListener* listener) = 0;

    // Full-screen formats. Load() of a unit that is loading or ready does nothing.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                                  const std::string& customData = "") = 0;
    virtual void LoadRewarded(const std::string& adUnitId) = 0;
    virtual bool IsRewardedReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewarded(const std::string& adUnitId, const std::string& placement = "",
                              const std::string& customData = "") = 0;

    // Banner and medium rectangle: created once, then shown and hidden.
    virtual void CreateBanner(const std::string& adUnitId) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void CreateMRec(const std::string& adUnitId) = 0;
    virtual void ShowMRec(const std::string& adUnitId) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;

    // Gives the SDK a slice of real time; the runtime calls it every frame. SDKs with threads of
    // their own ignore it; the test network completes its loads here, so runs are repeatable.
    virtual void Tick(double realSeconds) {}
};

// The stand-in network: test ads, no network traffic, steered by tests and the runner.
class TestAdNetwork : public AdMediation {
   public:
    struct Settings {
        double initSeconds = 0.0;  // from Initialize() to ready; 0 = at the next Tick()
        double loadSeconds = 0.5;  // from Load() to loaded (or failed)
        double revenue = 0.01;     // reported by the revenue-paid event of each impression
        AdReward reward{"coins", 1};
        std::string networkName = "Test Ad Network";
    };
    // What a full-screen ad on screen is, for the renderer's overlay and the state dump.
    struct ShownAd {
        AdFormat format;
        std::string adUnitId;
        std::string placement;
    };

    explicit TestAdNetwork(MainThreadQueue& queue = MainThreadQueue::Instance());
    TestAdNetwork(Settings settings, MainThreadQueue& queue = MainThreadQueue::Instance());
    ~TestAdNetwork() override;

    void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) override;
    bool IsInitialized() const override { return initialized_; }
    void ShowMediationDebugger() override;
    void AddListener(AdListener* listener) override;
    void RemoveListener(AdListener* listener) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "",
                          const std::string& customData = "") override;
    void LoadRewarded(const std::string& adUnitId) override;
    bool IsRewardedReady(const std::string& adUnitId) const override;
    void ShowRewarded(const std::string& adUnitId, const std::string& placement = "",
                      const std::string& customData = "") override;
    void CreateBanner(const std::string& adUnitId) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void CreateMRec(const std::string& adUnitId) override;
    void ShowMRec(const std::string& adUnitId) override;
    void HideMRec(const std::string& adUnitId) override;
    void Tick(double realSeconds) override;

    // [Steering] Full-screen formats only; other formats are ignored with a warning.
    // ready = true: every unit of the format that was asked for becomes ready now (a loaded
    // event for each that was not), and later loads complete at the next Tick(). Clears
    // FailLoads. ready = false: ready ads are withdrawn silently and loads stay pending (no
    // fill) until ready again or FailLoads.
    void SetReady(AdFormat format, bool ready);
    // Loads of the format that complete from now on fail with `code`, until SetReady(true).
    // An ad that is already ready stays ready.
    void FailLoads(AdFormat format, AdErrorCode code);
    // The next Show() of the format fails with `code` (the ad is used up).
    void FailNextDisplay(AdFormat format, AdErrorCode code);
    // The shown ad was watched to the end: rewarded pays out, then hides. False when no ad shows.
    bool Finish();
    // The shown ad was closed early: hidden, no reward. False when no ad shows.
    bool Close();
    // The player tapped the shown ad. False when no ad shows.
    bool Click();

    // [Observation]
    const std::optional<ShownAd>& Showing() const { return showing_; }
    bool HasSdkKey() const { return hasSdkKey_; }
    int MediationDebuggerOpened() const { return debuggerOpened_; }
    bool IsBannerShowing(const std::string& adUnitId) const;
    bool IsMRecShowing(const std::string& adUnitId) const;
    // Loads started and not yet completed, for the format.
    int PendingLoads(AdFormat format) const;
    // Everything above as one object for the runner's state dump:
    // {"initialized":B,"showing":{"format":..,"adUnitId":..,"placement":..}|null,
    //  "units":{"rewarded/ID":{"ready":B,"loading":B},...},"banners":{"banner/ID":B,...}}
    nlohmann::ordered_json State() const;

   private:
    enum class Mode { Normal, Instant, Hold, Fail };
    struct Unit {
        bool ready = false;
        bool loading = false;
        double remaining = 0.0;
    };
    struct Steering {
        Mode mode = Mode::Normal;
        AdErrorCode loadError = AdErrorCode::Unspecified;
        std::optional<AdErrorCode> nextDisplayError;
    };
    // Listeners live in a shared block so queued events can tell whether the network (and the
    // listener) still exist when they are delivered.
    struct Listeners {
        std::vector<AdListener*> list;
    };

    static bool IsFullscreen(AdFormat format);
    void Load(AdFormat format, const std::string& adUnitId);
    bool IsReady(AdFormat format, const std::string& adUnitId) const;
    void Show(AdFormat format, const std::string& adUnitId, const std::string& placement);
    AdInfo InfoFor(AdFormat format, const std::string& adUnitId,
                   const std::string& placement = "") const;
    // Queues `deliver` for each listener subscribed at delivery time.
    void Emit(std::function<void(AdListener&)> deliver);
    bool EndShow(bool rewarded);
    void SetVisible(AdFormat format, const std::string& adUnitId, bool visible);

    Settings settings_;
    MainThreadQueue& queue_;
    std::shared_ptr<Listeners> listeners_;
    bool initialized_ = false;
    bool initPending_ = false;
    bool hasSdkKey_ = false;
    double initRemaining_ = 0.0;
    std::vector<std::function<void()>> initCallbacks_;
    int debuggerOpened_ = 0;
    std::map<std::pair<AdFormat, std::string>, Unit> units_;
    std::map<AdFormat, Steering> steering_;
    std::optional<ShownAd> showing_;
    std::map<std::pair<AdFormat, std::string>, bool> viewAds_;  // banner / mrec: created, shown
};

}  // namespace offramp
