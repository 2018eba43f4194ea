// Ad mediation (ads.h): the SDK role and the test ad network with its steerable loads.
#include "platform/services/ads.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/log.h"

namespace offramp {

namespace {

// Plays an ad SDK without any network: loads, shows and steering calls change plain state at once,
// while listeners hear of the results later through events posted to the main thread queue. Loads
// need a finished start-up, and both start-up and loads count down only inside Tick, so the same
// sequence of calls and ticks gives the same results. A unit moves from loading to ready, is used
// up by Show, and needs another load after that. Steering is kept per format and decides whether
// its loads complete, wait or fail. Banners and medium rectangles are simple created-and-visible
// flags that raise no events.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// ParseAdErrorCode searches this list, so a code added to the enum can be parsed only once it is
// listed here as well.
constexpr AdErrorCode kAllCodes[] = {
    AdErrorCode::Unspecified,      AdErrorCode::NoFill,         AdErrorCode::AdLoadFailed,
    AdErrorCode::NetworkError,     AdErrorCode::NetworkTimeout, AdErrorCode::NoNetwork,
    AdErrorCode::NotInitialized,   AdErrorCode::InvalidAdUnit,  AdErrorCode::AdNotReady,
    AdErrorCode::AdAlreadyShowing, AdErrorCode::DisplayFailed,
};

// Completion is compared with a small tolerance: thirty frames of 1/60 s must finish a 0.5 s
// load even though their floating-point sum lands a hair short.
constexpr double kTimeEpsilon = 1e-9;

}  // namespace

// The names double as parse keys in ParseAdFormat and as key prefixes in the State dump, so
// changing one changes both. The return after the switch covers values outside the enumerators.
const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::MRec:
            return "mrec";
    }
    return "interstitial";
}

// Compares against AdFormatName so reading and writing cannot drift apart. On failure `out` keeps
// its previous value.
bool ParseAdFormat(std::string_view text, AdFormat& out) {
    for (AdFormat f :
         {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Banner, AdFormat::MRec}) {
        if (EqualsIgnoreCase(text, AdFormatName(f))) {
            out = f;
            return true;
        }
    }
    return false;
}

const char* AdErrorCodeName(AdErrorCode code) {
    switch (code) {
        case AdErrorCode::Unspecified:
            return "Unspecified";
        case AdErrorCode::NoFill:
            return "NoFill";
        case AdErrorCode::AdLoadFailed:
            return "AdLoadFailed";
        case AdErrorCode::NetworkError:
            return "NetworkError";
        case AdErrorCode::NetworkTimeout:
            return "NetworkTimeout";
        case AdErrorCode::NoNetwork:
            return "NoNetwork";
        case AdErrorCode::NotInitialized:
            return "NotInitialized";
        case AdErrorCode::InvalidAdUnit:
            return "InvalidAdUnit";
        case AdErrorCode::AdNotReady:
            return "AdNotReady";
        case AdErrorCode::AdAlreadyShowing:
            return "AdAlreadyShowing";
        case AdErrorCode::DisplayFailed:
            return "DisplayFailed";
    }
    return "Unspecified";
}

// Accepts the name or the exact decimal text of the number: "nofill" and "204" both give NoFill,
// while "0204" or " 204" match nothing. `out` is written only on success.
bool ParseAdErrorCode(std::string_view text, AdErrorCode& out) {
    for (AdErrorCode code : kAllCodes) {
        if (EqualsIgnoreCase(text, AdErrorCodeName(code)) ||
            text == std::to_string(static_cast<int>(code))) {
            out = code;
            return true;
        }
    }
    return false;
}

// [SECTION] Set-up and listeners

TestAdNetwork::TestAdNetwork(MainThreadQueue& queue) : TestAdNetwork(Settings{}, queue) {}

TestAdNetwork::TestAdNetwork(Settings settings, MainThreadQueue& queue)
    : settings_(std::move(settings)), queue_(queue), listeners_(std::make_shared<Listeners>()) {}

// Queued events hold only a weak reference to `listeners_`; releasing it here drops them.
TestAdNetwork::~TestAdNetwork() = default;

// Handles three situations: the first call starts the countdown, a call during the countdown only
// adds its callback without restarting it, and a call after start-up posts its callback straight
// away. The callback never runs inside this call. Only whether a key was given is remembered, not
// the key itself.
void TestAdNetwork::Initialize(const std::string& sdkKey, std::function<void()> onInitialized) {
    hasSdkKey_ = !sdkKey.empty();
    if (!hasSdkKey_) {
        Log::Warning(
            "Ad mediation: no SDK key is configured. The test ad network starts without "
            "one; a real network would refuse, so set the key in the app settings.");
    }
    if (initialized_) {
        // A second start reports again, as SDKs do, so a late subscriber still hears of it.
        if (onInitialized) {
            // The weak reference serves as a sign of life: if the network is destroyed before the
            // queue runs, the callback is skipped.
            std::weak_ptr<Listeners> alive = listeners_;
            queue_.Post([alive, cb = std::move(onInitialized)] {
                if (alive.lock()) cb();
            });
        }
        return;
    }
    if (onInitialized) initCallbacks_.push_back(std::move(onInitialized));
    if (!initPending_) {
        initPending_ = true;
        // With initSeconds at 0 the network is still not initialised on return; the next accepted
        // Tick finishes the start-up, even a Tick of 0 seconds.
        initRemaining_ = settings_.initSeconds;
    }
}

void TestAdNetwork::ShowMediationDebugger() {
    ++debuggerOpened_;
    Log::Info("Ad mediation: the test ad network has no mediated networks to debug.");
}

void TestAdNetwork::AddListener(AdListener* listener) {
    if (!listener) return;
    auto& list = listeners_->list;
    if (std::find(list.begin(), list.end(), listener) == list.end()) list.push_back(listener);
}

// Also takes effect for events already queued, because Emit checks the list again at delivery.
// Removing null or an unknown listener changes nothing.
void TestAdNetwork::RemoveListener(AdListener* listener) {
    auto& list = listeners_->list;
    list.erase(std::remove(list.begin(), list.end(), listener), list.end());
}

// `deliver` runs later, after the caller has returned and perhaps changed its state, so callers
// must capture copies of ids and infos, not references to units or to `showing_`.
void TestAdNetwork::Emit(std::function<void(AdListener&)> deliver) {
    std::weak_ptr<Listeners> weak = listeners_;
    queue_.Post([weak, deliver = std::move(deliver)] {
        // The strong reference keeps the list alive for the whole walk, even if a handler destroys
        // the network.
        const std::shared_ptr<Listeners> listeners = weak.lock();
        if (!listeners) return;
        // A handler may add or remove listeners: walk a snapshot and skip the removed ones.
        const std::vector<AdListener*> snapshot = listeners->list;
        for (AdListener* listener : snapshot) {
            const auto& now = listeners->list;
            // Checked again before each delivery, since an earlier handler may have removed this
            // listener and the pointer may no longer be valid. A listener added during the walk is
            // not in the snapshot and first hears the next event.
            if (std::find(now.begin(), now.end(), listener) != now.end()) deliver(*listener);
        }
    });
}

// Leaves revenue at 0; Show fills it in for the revenue-paid event alone.
AdInfo TestAdNetwork::InfoFor(AdFormat format, const std::string& adUnitId,
                              const std::string& placement) const {
    AdInfo info;
    info.format = format;
    info.adUnitId = adUnitId;
    info.networkName = settings_.networkName;
    info.placement = placement;
    return info;
}

bool TestAdNetwork::IsFullscreen(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded;
}

// [SECTION] Loading

void TestAdNetwork::LoadInterstitial(const std::string& id) {
    Load(AdFormat::Interstitial, id);
}
void TestAdNetwork::LoadRewarded(const std::string& id) {
    Load(AdFormat::Rewarded, id);
}
bool TestAdNetwork::IsInterstitialReady(const std::string& id) const {
    return IsReady(AdFormat::Interstitial, id);
}
bool TestAdNetwork::IsRewardedReady(const std::string& id) const {
    return IsReady(AdFormat::Rewarded, id);
}

// A refused load creates no unit but still reports a failure event, so a caller waiting for an
// answer gets one. The empty id is tested first, so it yields InvalidAdUnit even before
// initialisation.
void TestAdNetwork::Load(AdFormat format, const std::string& adUnitId) {
    AdErrorCode refusal = AdErrorCode::Unspecified;
    if (adUnitId.empty()) {
        Log::Warning(std::string("Ad mediation: ") + AdFormatName(format) +
                     " load without an ad unit id; set the unit in the app settings.");
        refusal = AdErrorCode::InvalidAdUnit;
    } else if (!initialized_) {
        Log::Warning(std::string("Ad mediation: ") + AdFormatName(format) + " load of \"" +
                     adUnitId +
                     "\" before the SDK finished initialising; load from the "
                     "initialised callback.");
        refusal = AdErrorCode::NotInitialized;
    }
    // Unspecified stands for "no refusal" here, so it cannot be used as a refusal reason of its
    // own.
    if (refusal != AdErrorCode::Unspecified) {
        Emit([format, adUnitId, refusal](AdListener& l) {
            l.OnAdLoadFailed(format, adUnitId, refusal);
        });
        return;
    }
    // Creates the unit on its first load. It then stays in the map, which is how SetReady knows
    // which units were asked for.
    Unit& unit = units_[{format, adUnitId}];
    // Keeps a repeated load from restarting the countdown or causing a second loaded event.
    if (unit.ready || unit.loading) return;
    unit.loading = true;
    // Even an instant load waits for the next Tick, so its event is never raised from within Load.
    // Hold and Fail loads get the normal wait; their mode matters in Tick.
    unit.remaining = steering_[format].mode == Mode::Instant ? 0.0 : settings_.loadSeconds;
}

// Looks up with find so that asking about an unknown unit does not create one.
bool TestAdNetwork::IsReady(AdFormat format, const std::string& adUnitId) const {
    const auto it = units_.find({format, adUnitId});
    return it != units_.end() && it->second.ready;
}

int TestAdNetwork::PendingLoads(AdFormat format) const {
    int count = 0;
    // Adds 1 for each match. Loads frozen by Hold still count as pending.
    for (const auto& [key, unit] : units_) count += key.first == format && unit.loading;
    return count;
}

void TestAdNetwork::Tick(double realSeconds) {
    // Written as a negated comparison so that NaN is rejected along with negative values. Infinity
    // is refused too, and a rejected tick changes nothing.
    if (!(realSeconds >= 0.0) || !std::isfinite(realSeconds)) return;
    if (initPending_) {
        initRemaining_ -= realSeconds;
        if (initRemaining_ <= kTimeEpsilon) {
            initPending_ = false;
            // Set before the callbacks are posted, so a load started from one of them is accepted.
            initialized_ = true;
            std::weak_ptr<Listeners> alive = listeners_;
            for (auto& cb : initCallbacks_) {
                queue_.Post([alive, cb = std::move(cb)] {
                    if (alive.lock()) cb();
                });
            }
            initCallbacks_.clear();
        }
    }
    // The map is ordered by format and unit id, so completions queue in a fixed order.
    for (auto& [key, unit] : units_) {
        if (!unit.loading) continue;
        const Steering& steer = steering_[key.first];
        // Hold freezes the countdown: a load with 0.3 s left still has 0.3 s left when FailLoads
        // later changes the mode.
        if (steer.mode == Mode::Hold) continue;
        unit.remaining -= realSeconds;
        // With the default 0.5 s, two ticks of 0.25 complete the load on the second. A single long
        // tick completes it just once, and the excess time is dropped.
        if (unit.remaining > kTimeEpsilon) continue;
        unit.loading = false;
        const AdFormat format = key.first;
        const std::string id = key.second;
        // The mode is read at completion, not at the start of the load, so FailLoads also catches
        // loads already under way. A failed unit is neither loading nor ready and can be loaded
        // again.
        if (steer.mode == Mode::Fail) {
            const AdErrorCode code = steer.loadError;
            Emit([format, id, code](AdListener& l) { l.OnAdLoadFailed(format, id, code); });
        } else {
            unit.ready = true;
            Emit([info = InfoFor(format, id)](AdListener& l) { l.OnAdLoaded(info); });
        }
    }
}

// [SECTION] Showing

void TestAdNetwork::ShowInterstitial(const std::string& id, const std::string& placement,
                                     const std::string& customData) {
    Show(AdFormat::Interstitial, id, placement);
}

void TestAdNetwork::ShowRewarded(const std::string& id, const std::string& placement,
                                 const std::string& customData) {
    Show(AdFormat::Rewarded, id, placement);
}

// The checks run from the ad on screen to initialisation to readiness, and the first that fails
// names the error. These refusals leave a ready ad ready and an armed display error armed; only a
// show that passes all three uses them up.
void TestAdNetwork::Show(AdFormat format, const std::string& adUnitId,
                         const std::string& placement) {
    const AdInfo info = InfoFor(format, adUnitId, placement);
    auto failDisplay = [&](AdErrorCode code) {
        Emit([info, code](AdListener& l) { l.OnAdDisplayFailed(info, code); });
    };
    if (showing_) return failDisplay(AdErrorCode::AdAlreadyShowing);
    if (!initialized_) return failDisplay(AdErrorCode::NotInitialized);
    const auto it = units_.find({format, adUnitId});
    if (it == units_.end() || !it->second.ready) return failDisplay(AdErrorCode::AdNotReady);
    it->second.ready = false;  // an ad is shown once; the game loads the next one
    Steering& steer = steering_[format];
    if (steer.nextDisplayError) {
        const AdErrorCode code = *steer.nextDisplayError;
        // Cleared so that exactly one show fails. The ad was already marked as used above, so the
        // game has to load again before its next attempt.
        steer.nextDisplayError.reset();
        return failDisplay(code);
    }
    // Set at once, before listeners hear of it, so a second Show in the same frame is refused with
    // AdAlreadyShowing.
    showing_ = ShownAd{format, adUnitId, placement};
    Emit([info](AdListener& l) { l.OnAdDisplayed(info); });
    // A separate copy keeps revenue out of the displayed event, which carries 0.
    AdInfo paid = info;
    paid.revenue = settings_.revenue;
    Emit([paid](AdListener& l) { l.OnAdRevenuePaid(paid); });
}

// Shared by Finish and Close; `watched` decides whether a reward is due. An interstitial earns
// none either way.
bool TestAdNetwork::EndShow(bool watched) {
    if (!showing_) {
        Log::Warning(
            "Ad mediation: no test ad is showing, so there is nothing to finish or "
            "close; show an interstitial or rewarded ad first.");
        return false;
    }
    // Copied before `showing_` is reset, because the queued events outlive it.
    const AdInfo info = InfoFor(showing_->format, showing_->adUnitId, showing_->placement);
    // Queued ahead of the hidden event, since listeners are promised the reward first.
    if (watched && showing_->format == AdFormat::Rewarded) {
        Emit([info, reward = settings_.reward](AdListener& l) {
            l.OnAdReceivedReward(info, reward);
        });
    }
    Emit([info](AdListener& l) { l.OnAdHidden(info); });
    // The screen is free from here on, so another ready ad can be shown even before the hidden
    // event is delivered.
    showing_.reset();
    return true;
}

bool TestAdNetwork::Finish() {
    return EndShow(true);
}
bool TestAdNetwork::Close() {
    return EndShow(false);
}

// Leaves the ad on screen, so each further click reports another event.
bool TestAdNetwork::Click() {
    if (!showing_) {
        Log::Warning("Ad mediation: no test ad is showing, so there is nothing to click.");
        return false;
    }
    Emit([info = InfoFor(showing_->format, showing_->adUnitId, showing_->placement)](
             AdListener& l) { l.OnAdClicked(info); });
    return true;
}

// [SECTION] Steering

void TestAdNetwork::SetReady(AdFormat format, bool ready) {
    if (!IsFullscreen(format)) {
        Log::Warning(std::string("Ad mediation: readiness applies to interstitial and rewarded "
                                 "ads, not ") +
                     AdFormatName(format) + ".");
        return;
    }
    steering_[format].mode = ready ? Mode::Instant : Mode::Hold;
    for (auto& [key, unit] : units_) {
        if (key.first != format) continue;
        if (!ready) {
            // The `loading` flag is left alone: a pending load stays pending under Hold, while a
            // withdrawn ad is simply not ready. Both become ready on SetReady(true) without a new
            // load.
            unit.ready = false;  // expired; SDKs drop stale ads without an event
            continue;
        }
        // Skipped so that a unit which is already ready does not report being loaded twice.
        if (unit.ready) continue;
        unit.ready = true;
        // Ends the pending load here; otherwise the next Tick would complete it again and send a
        // second loaded event.
        unit.loading = false;
        Emit([info = InfoFor(format, key.second)](AdListener& l) { l.OnAdLoaded(info); });
    }
}

// Sends no event itself. Pending loads keep their remaining time and fail when Tick finishes them.
void TestAdNetwork::FailLoads(AdFormat format, AdErrorCode code) {
    if (!IsFullscreen(format)) {
        Log::Warning(std::string("Ad mediation: load failures apply to interstitial and "
                                 "rewarded ads, not ") +
                     AdFormatName(format) + ".");
        return;
    }
    steering_[format].mode = Mode::Fail;
    steering_[format].loadError = code;
}

// Holds one error per format, so a second call before the next show replaces the first.
void TestAdNetwork::FailNextDisplay(AdFormat format, AdErrorCode code) {
    if (!IsFullscreen(format)) {
        Log::Warning(std::string("Ad mediation: display failures apply to interstitial and "
                                 "rewarded ads, not ") +
                     AdFormatName(format) + ".");
        return;
    }
    steering_[format].nextDisplayError = code;
}

// [SECTION] Banner and medium rectangle

void TestAdNetwork::CreateBanner(const std::string& id) {
    if (!initialized_) {
        Log::Warning("Ad mediation: banner \"" + id +
                     "\" created before the SDK finished "
                     "initialising; create it from the initialised callback.");
        return;
    }
    // Starts hidden. An existing entry is left as it is, so creating a visible banner again does
    // not hide it.
    viewAds_.try_emplace({AdFormat::Banner, id}, false);
}

void TestAdNetwork::CreateMRec(const std::string& id) {
    if (!initialized_) {
        Log::Warning("Ad mediation: medium rectangle \"" + id +
                     "\" created before the SDK "
                     "finished initialising; create it from the initialised callback.");
        return;
    }
    viewAds_.try_emplace({AdFormat::MRec, id}, false);
}

// Changes only views that were created; an unknown id gets a warning and no entry. The format is
// part of the key, so a banner and a medium rectangle may share an id.
void TestAdNetwork::SetVisible(AdFormat format, const std::string& id, bool visible) {
    const auto it = viewAds_.find({format, id});
    if (it == viewAds_.end()) {
        const char* what = format == AdFormat::Banner ? "banner" : "medium rectangle";
        Log::Warning(std::string("Ad mediation: ") + what + " \"" + id +
                     "\" was never created, so it cannot be " + (visible ? "shown" : "hidden") +
                     "; create it first.");
        return;
    }
    it->second = visible;
}

void TestAdNetwork::ShowBanner(const std::string& id) {
    SetVisible(AdFormat::Banner, id, true);
}
void TestAdNetwork::HideBanner(const std::string& id) {
    SetVisible(AdFormat::Banner, id, false);
}
void TestAdNetwork::ShowMRec(const std::string& id) {
    SetVisible(AdFormat::MRec, id, true);
}
void TestAdNetwork::HideMRec(const std::string& id) {
    SetVisible(AdFormat::MRec, id, false);
}

// False for a banner that was never created as well as for a hidden one.
bool TestAdNetwork::IsBannerShowing(const std::string& id) const {
    const auto it = viewAds_.find({AdFormat::Banner, id});
    return it != viewAds_.end() && it->second;
}

bool TestAdNetwork::IsMRecShowing(const std::string& id) const {
    const auto it = viewAds_.find({AdFormat::MRec, id});
    return it != viewAds_.end() && it->second;
}

// [SECTION] State

nlohmann::ordered_json TestAdNetwork::State() const {
    nlohmann::ordered_json state;
    state["initialized"] = initialized_;
    if (showing_) {
        state["showing"] = {{"format", AdFormatName(showing_->format)},
                            {"adUnitId", showing_->adUnitId},
                            {"placement", showing_->placement}};
    } else {
        // Written as an explicit null so the key is present whether or not an ad is showing.
        state["showing"] = nullptr;
    }
    // Starts as an explicit object so that having no units dumps as {} and not as null.
    nlohmann::ordered_json units = nlohmann::ordered_json::object();
    for (const auto& [key, unit] : units_) {
        // Joins format and id, as in "rewarded/ID", so the same id used for two formats keeps two
        // entries.
        units[std::string(AdFormatName(key.first)) + "/" + key.second] = {
            {"ready", unit.ready}, {"loading", unit.loading}};
    }
    state["units"] = std::move(units);
    nlohmann::ordered_json views = nlohmann::ordered_json::object();
    for (const auto& [key, visible] : viewAds_) {
        views[std::string(AdFormatName(key.first)) + "/" + key.second] = visible;
    }
    // Holds medium rectangles too, told apart by their "mrec/" prefix.
    state["banners"] = std::move(views);
    return state;
}

}  // namespace offramp
