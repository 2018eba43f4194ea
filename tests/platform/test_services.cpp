// The main-thread queue, the test ad network, the recording analytics and attribution
// stand-ins, the link opener and the service bundle.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/links.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/services.h"

namespace offramp {
namespace {

// Collects the log lines written during one test.
class LogCapture {
   public:
    // The sink is registered by address. The destructor body runs before `sink_` is destroyed, so
    // the log is not left pointing at a dead sink. Create the capture before the call whose output
    // a test wants to see.
    LogCapture() { Log::AddSink(&sink_); }
    ~LogCapture() { Log::RemoveSink(&sink_); }
    // Level and text must match on the same line. `part` is a plain substring, so the quotes a
    // test puts into it count as ordinary characters.
    bool Contains(LogLevel level, const std::string& part) const {
        for (const LogLine& line : sink_.lines) {
            if (line.level == level && line.text.find(part) != std::string::npos) return true;
        }
        return false;
    }

   private:
    MemoryLogSink sink_;
};

// [SECTION] MainThreadQueue

TEST(MainThreadQueue, RunsInPostingOrderAndDefersWhatDrainingPosts) {
    MainThreadQueue queue;
    std::vector<std::string> ran;
    queue.Post([&] { ran.push_back("a"); });
    // Posting from inside a running callback is the case under test. The inner callback must
    // neither run in the same drain nor be lost.
    queue.Post([&] {
        ran.push_back("b");
        queue.Post([&] { ran.push_back("posted by b"); });
    });
    queue.Post([&] { ran.push_back("c"); });
    EXPECT_TRUE(ran.empty()) << "posting must never run the callback";
    EXPECT_EQ(queue.Pending(), 3u);

    // The count covers the callbacks that ran: a, b and c give 3. The one that b posted waits, so
    // `Pending()` is 1 afterwards and the next drain returns 1.
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(queue.Pending(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(ran.back(), "posted by b");
    EXPECT_EQ(queue.Drain(), 0u);

    // `Clear()` discards without running. The last entry in `ran` is therefore still the one from
    // the second drain.
    queue.Post([&] { ran.push_back("dropped"); });
    queue.Clear();
    EXPECT_EQ(queue.Drain(), 0u);
    EXPECT_EQ(ran.back(), "posted by b");
}

// Callbacks run on the thread that calls `Drain()`, here the test thread alone. That is why `seen`
// needs no lock although four threads post the callbacks that fill it.
TEST(MainThreadQueue, KeepsEachThreadsOrderWhenManyThreadsPost) {
    MainThreadQueue queue;
    constexpr int kThreads = 4, kPosts = 2000;
    std::vector<std::vector<int>> seen(kThreads);
    // Holds the workers in a spin until all four exist, so their posts overlap instead of one
    // thread finishing before the next starts.
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            // `t` and `i` are captured by value because the callback may run after both loops have
            // moved on. `seen` is captured by reference and outlives the threads and the queued
            // work.
            for (int i = 0; i < kPosts; ++i) queue.Post([&seen, t, i] { seen[t].push_back(i); });
        });
    }
    go = true;
    // The loop ends once 4 x 2000 = 8000 callbacks have been counted, so the sum of the `Drain()`
    // results has to be exact even while posts arrive.
    size_t ran = 0;
    // Drain while the threads post, as the frame loop would.
    while (ran < size_t(kThreads) * kPosts) {
        ran += queue.Drain();
        std::this_thread::yield();
    }
    // Joined before the last drain, so no post can still be on its way when that drain is expected
    // to find nothing. Destroying a joinable `std::thread` would also terminate the process.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(queue.Drain(), 0u);
    // Order is checked per thread only. How the four sequences interleave is up to the scheduler,
    // so the test makes no claim about it.
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), size_t(kPosts));
        for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

// [SECTION] Test ad network

// Writes each SDK event as a short line, so sequences compare as lists.
class RecordingAdListener : public AdListener {
   public:
    std::vector<std::string> events;
    void OnAdLoaded(const AdInfo& i) override { Add("loaded", i); }
    // A failed load brings no `AdInfo`, so the line is built by hand with the code last:
    // "loadFailed rewarded reward NoFill". A failed display goes through `Add` and has the code
    // first: "displayFailed AdNotReady interstitial other-unit".
    void OnAdLoadFailed(AdFormat f, const std::string& unit, AdErrorCode e) override {
        events.push_back(std::string("loadFailed ") + AdFormatName(f) + " " + unit + " " +
                         AdErrorCodeName(e));
    }
    void OnAdDisplayed(const AdInfo& i) override { Add("displayed", i); }
    void OnAdDisplayFailed(const AdInfo& i, AdErrorCode e) override {
        Add(std::string("displayFailed ") + AdErrorCodeName(e), i);
    }
    void OnAdClicked(const AdInfo& i) override { Add("clicked", i); }
    void OnAdHidden(const AdInfo& i) override { Add("hidden", i); }
    void OnAdReceivedReward(const AdInfo& i, const AdReward& r) override {
        Add("reward " + r.label + " " + std::to_string(r.amount), i);
    }
    void OnAdRevenuePaid(const AdInfo& i) override {
        // `%g` drops trailing zeros, so a revenue of 0.01 prints as "0.01" and can be compared as
        // text. `snprintf` cuts off whatever would not fit in the 32 bytes.
        char revenue[32];
        std::snprintf(revenue, sizeof revenue, "revenue %g", i.revenue);
        Add(revenue, i);
    }
    // Hands over the list and leaves an empty one, so each comparison covers just the events since
    // the previous `Take()`.
    std::vector<std::string> Take() { return std::exchange(events, {}); }

   private:
    void Add(const std::string& what, const AdInfo& i) {
        events.push_back(what + " " + AdFormatName(i.format) + " " + i.adUnitId);
    }
};

using Events = std::vector<std::string>;

// The tests drive two separate steps. Calls and `Tick()` change the network's state at once, while
// events sit in `queue` until it is drained. Calling one without the other lets a test look at the
// moment in between.
class TestAdNetworkTest : public ::testing::Test {
   protected:
    // The body runs after all members are constructed, so `listener` already exists here although
    // it is declared after `network`.
    TestAdNetworkTest() : network(queue) { network.AddListener(&listener); }

    // Starts the SDK and loads one unit of each full-screen format to ready.
    void StartAndLoad() {
        // Initialisation completes in a tick, and loads asked for before that are refused. The
        // single frame therefore has to come before the two load calls.
        network.Initialize("key", [] {});
        Frames(1);
        network.LoadInterstitial("inter");
        network.LoadRewarded("reward");
        Frames(30);  // 0.5 s at 60 frames per second
        ASSERT_TRUE(network.IsInterstitialReady("inter"));
        ASSERT_TRUE(network.IsRewardedReady("reward"));
        // Throws away the two "loaded" events, so a test that starts with this helper sees just
        // the events it causes itself.
        listener.Take();
    }
    // What the runtime does every frame: deliver queued events, then tick the SDK.
    void Frames(int n) {
        // `Frames(1)` is drain, tick, drain. The drain after the loop delivers what the last tick
        // queued; without it those events would show up only in a later call.
        for (int i = 0; i < n; ++i) {
            queue.Drain();
            network.Tick(1.0 / 60.0);
        }
        queue.Drain();
    }

    // Declared before `network`, which is constructed with it. Members are destroyed in reverse
    // order, so the queue also outlives the network.
    MainThreadQueue queue;
    TestAdNetwork network;
    RecordingAdListener listener;
};

TEST_F(TestAdNetworkTest, StartsAndLoadsOnlyAsTheEngineTicksIt) {
    bool initialised = false;
    network.LoadRewarded("reward");  // too early: refused with a reason
    network.Initialize("key", [&] { initialised = true; });
    EXPECT_FALSE(network.IsInitialized());
    // Delivers the refusal of the early load. Even an immediate refusal goes through the queue,
    // and it arrives although the SDK has not started yet.
    queue.Drain();
    EXPECT_EQ(listener.Take(), (Events{"loadFailed rewarded reward NotInitialized"}));

    network.Tick(1.0 / 60.0);
    EXPECT_TRUE(network.IsInitialized());
    EXPECT_FALSE(initialised) << "the callback waits for the main-thread drain";
    queue.Drain();
    EXPECT_TRUE(initialised);

    network.LoadRewarded("reward");
    network.LoadRewarded("reward");  // a second load of a loading unit changes nothing
    // Two calls for the same unit still count as one pending load. Further down, a single "loaded"
    // event confirms it.
    EXPECT_EQ(network.PendingLoads(AdFormat::Rewarded), 1);
    // Checks the edge of the load time: after 29 of the 30 ticks that make half a second the ad is
    // not ready, and the thirtieth completes it.
    Frames(29);
    EXPECT_FALSE(network.IsRewardedReady("reward"));
    EXPECT_TRUE(listener.events.empty());
    // A bare tick instead of `Frames(1)`, whose closing drain would deliver the event and hide the
    // gap between being ready and being told so.
    network.Tick(1.0 / 60.0);
    EXPECT_TRUE(network.IsRewardedReady("reward"));
    EXPECT_FALSE(network.IsInterstitialReady("reward")) << "readiness is per format";
    EXPECT_TRUE(listener.events.empty()) << "events arrive only when the queue drains";
    queue.Drain();
    EXPECT_EQ(listener.Take(), (Events{"loaded rewarded reward"}));
}

TEST_F(TestAdNetworkTest, RewardedAdWatchedToTheEndPaysOutBeforeItHides) {
    StartAndLoad();
    network.ShowRewarded("reward");
    ASSERT_TRUE(network.Showing());
    // The show takes effect at once: `State()` and `Showing()` report it before any event has been
    // delivered.
    EXPECT_EQ(nlohmann::json(network.State())["showing"]["format"], "rewarded");
    EXPECT_EQ(network.Showing()->format, AdFormat::Rewarded);
    EXPECT_EQ(network.Showing()->adUnitId, "reward");
    EXPECT_FALSE(network.IsRewardedReady("reward")) << "a shown ad is used up";
    EXPECT_TRUE(listener.events.empty());
    queue.Drain();
    EXPECT_EQ(listener.Take(),
              (Events{"displayed rewarded reward", "revenue 0.01 rewarded reward"}));

    // A click does not close the ad, so `Finish()` still finds it on screen.
    EXPECT_TRUE(network.Click());
    EXPECT_TRUE(network.Finish());
    EXPECT_FALSE(network.Showing());
    EXPECT_TRUE(listener.events.empty());
    queue.Drain();
    // The reward must come before "hidden", so a listener that resumes the game on "hidden"
    // already knows whether the player earned something.
    EXPECT_EQ(listener.Take(), (Events{"clicked rewarded reward", "reward coins 1 rewarded reward",
                                       "hidden rewarded reward"}));
    EXPECT_FALSE(network.Finish()) << "nothing is showing any more";
}

TEST_F(TestAdNetworkTest, ClosingEarlyOrAnInterstitialGivesNoReward) {
    StartAndLoad();
    network.ShowRewarded("reward");
    // Frees the screen at once, so the interstitial can be shown without a drain in between. The
    // one drain at the end then proves that the events of both ads keep their order.
    EXPECT_TRUE(network.Close());
    network.ShowInterstitial("inter");
    EXPECT_TRUE(network.Finish());
    queue.Drain();
    EXPECT_EQ(listener.Take(),
              (Events{"displayed rewarded reward", "revenue 0.01 rewarded reward",
                      "hidden rewarded reward", "displayed interstitial inter",
                      "revenue 0.01 interstitial inter", "hidden interstitial inter"}));
}

TEST_F(TestAdNetworkTest, ShowingWithoutAReadyAdFailsToDisplay) {
    StartAndLoad();
    // This unit was never loaded. Readiness belongs to the unit as well as the format, so a ready
    // "inter" does not help it.
    network.ShowInterstitial("other-unit");
    network.ShowRewarded("reward");
    // "inter" is ready, so the ad on screen is the sole reason for refusal, and the code is
    // AdAlreadyShowing rather than AdNotReady.
    network.ShowInterstitial("inter");  // a rewarded ad is on screen already
    EXPECT_EQ(network.Showing()->format, AdFormat::Rewarded);
    EXPECT_TRUE(network.IsInterstitialReady("inter")) << "a refused show keeps the ad";
    queue.Drain();
    EXPECT_EQ(listener.Take(), (Events{"displayFailed AdNotReady interstitial other-unit",
                                       "displayed rewarded reward", "revenue 0.01 rewarded reward",
                                       "displayFailed AdAlreadyShowing interstitial inter"}));
}

TEST_F(TestAdNetworkTest, FailedLoadsReportTheirCodeUntilReadyAgain) {
    StartAndLoad();
    network.FailLoads(AdFormat::Rewarded, AdErrorCode::NoFill);
    EXPECT_TRUE(network.IsRewardedReady("reward")) << "an ad already loaded stays";
    // Showing and closing uses up the ad that was loaded before the steering. The loads below then
    // have to start afresh and meet the failure.
    network.ShowRewarded("reward");
    network.Close();
    queue.Drain();
    listener.Take();

    // Repeated to show that the steered failure lasts. Unlike `FailNextDisplay`, it is not spent
    // by the first load it hits.
    for (int attempt = 0; attempt < 3; ++attempt) {
        network.LoadRewarded("reward");
        Frames(30);
        EXPECT_FALSE(network.IsRewardedReady("reward"));
        EXPECT_EQ(listener.Take(), (Events{"loadFailed rewarded reward NoFill"}));
    }
    network.LoadInterstitial("inter");  // the interstitial is not steered
    // One frame is enough because "inter" was never shown and is still ready from `StartAndLoad`.
    // This checks that steering one format leaves the other alone.
    Frames(1);
    EXPECT_TRUE(network.IsInterstitialReady("inter"));

    network.LoadRewarded("reward");
    // Completes the waiting load at once, without a tick, and replaces the steered failure. The
    // event still waits for the drain.
    network.SetReady(AdFormat::Rewarded, true);
    EXPECT_TRUE(network.IsRewardedReady("reward"));
    queue.Drain();
    EXPECT_EQ(listener.Take(), (Events{"loaded rewarded reward"}));
    // Sixty frames are one second, twice the normal load time. A load that was still counting down
    // would report a second "loaded" event here.
    Frames(60);
    EXPECT_TRUE(listener.events.empty()) << "the load that was pending completed exactly once";
}

TEST_F(TestAdNetworkTest, UnreadyWithdrawsTheAdAndHoldsLoadsUntilReady) {
    StartAndLoad();
    network.SetReady(AdFormat::Interstitial, false);
    EXPECT_FALSE(network.IsInterstitialReady("inter"));
    network.LoadInterstitial("inter");
    // 600 frames are ten seconds, twenty times the normal load time, so the load is being held and
    // is not merely slow.
    Frames(600);
    EXPECT_FALSE(network.IsInterstitialReady("inter"));
    EXPECT_EQ(network.PendingLoads(AdFormat::Interstitial), 1);
    EXPECT_TRUE(listener.Take().empty()) << "no fill yet is silence, not a failure";
    EXPECT_TRUE(network.IsRewardedReady("reward"));
    // Units are keyed as "format/unit" in the state, so the same unit name under two formats would
    // give two entries. `showing` is null while no ad is on screen.
    const nlohmann::json state = network.State();
    EXPECT_EQ(state["units"]["interstitial/inter"],
              (nlohmann::json{{"ready", false}, {"loading", true}}));
    EXPECT_EQ(state["units"]["rewarded/reward"]["ready"], true);
    EXPECT_TRUE(state["showing"].is_null());

    network.SetReady(AdFormat::Interstitial, true);
    EXPECT_TRUE(network.IsInterstitialReady("inter"));
    EXPECT_EQ(network.PendingLoads(AdFormat::Interstitial), 0);
    queue.Drain();
    EXPECT_EQ(listener.Take(), (Events{"loaded interstitial inter"}));

    // While steered ready, a reload after a show completes at the next tick.
    network.ShowInterstitial("inter");
    network.Finish();
    network.LoadInterstitial("inter");
    // A tick of zero seconds adds no load time, so readiness here can come only from the steering.
    network.Tick(0.0);
    EXPECT_TRUE(network.IsInterstitialReady("inter"));
}

TEST_F(TestAdNetworkTest, ADisplayFailureUsesUpTheAdOnce) {
    StartAndLoad();
    network.FailNextDisplay(AdFormat::Rewarded, AdErrorCode::DisplayFailed);
    network.ShowRewarded("reward");
    EXPECT_FALSE(network.Showing());
    EXPECT_FALSE(network.IsRewardedReady("reward"));
    queue.Drain();
    // The list is exact: a failed display sends neither "displayed" nor "revenue".
    EXPECT_EQ(listener.Take(), (Events{"displayFailed DisplayFailed rewarded reward"}));

    // The failed display consumed the ad, so a fresh load of 30 frames is needed before the unit
    // can be shown again.
    network.LoadRewarded("reward");
    Frames(30);
    network.ShowRewarded("reward");
    EXPECT_TRUE(network.Showing()) << "only the next display fails";
}

TEST_F(TestAdNetworkTest, EventsForARemovedListenerOrADestroyedNetworkAreDropped) {
    StartAndLoad();
    network.ShowRewarded("reward");
    // "displayed" and "revenue" are already queued at this point. The listener therefore has to be
    // checked when an event is delivered, not just when it is queued.
    network.RemoveListener(&listener);
    queue.Drain();
    EXPECT_TRUE(listener.events.empty());

    // `other` and `called` live outside the inner scope, so they are still valid when the queue is
    // drained after `shortLived` is gone.
    RecordingAdListener other;
    bool called = false;
    {
        TestAdNetwork shortLived(queue);
        shortLived.AddListener(&other);
        shortLived.Initialize("key", [&] { called = true; });
        shortLived.Tick(0.1);  // queues the initialised callback
        shortLived.LoadRewarded("x");
        shortLived.Tick(1.0);  // queues the loaded event
    }
    // Both were queued by a network that is gone: neither may reach game code.
    EXPECT_EQ(queue.Pending(), 2u);
    queue.Drain();
    EXPECT_FALSE(called);
    EXPECT_TRUE(other.events.empty());
}

TEST_F(TestAdNetworkTest, BannersShowOnlyOnceCreated) {
    // Has to exist before `Initialize`, whose warning is checked right after the call.
    LogCapture log;
    network.Initialize("", [] {});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no SDK key"));
    EXPECT_FALSE(network.HasSdkKey());
    Frames(1);
    network.ShowBanner("banner");
    EXPECT_FALSE(network.IsBannerShowing("banner"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "banner \"banner\" was never created"));
    network.CreateBanner("banner");
    network.ShowBanner("banner");
    EXPECT_TRUE(network.IsBannerShowing("banner"));
    // Banners and MRecs are tracked apart, so showing a banner under this name does not make an
    // MRec of the same name count as showing.
    EXPECT_FALSE(network.IsMRecShowing("banner"));
    network.HideBanner("banner");
    EXPECT_FALSE(network.IsBannerShowing("banner"));
    network.CreateMRec("mrec");
    network.ShowMRec("mrec");
    EXPECT_TRUE(network.IsMRecShowing("mrec"));
}

TEST(AdNames, ErrorCodesAndFormatsReadBackByNameOrNumber) {
    AdErrorCode code{};
    // Names are matched without regard to case, and the numeric form gives the same code: "204"
    // and "nofill" both read as NoFill. The whole text has to match, so "204x" is refused.
    EXPECT_TRUE(ParseAdErrorCode("nofill", code));
    EXPECT_EQ(code, AdErrorCode::NoFill);
    EXPECT_TRUE(ParseAdErrorCode("204", code));
    EXPECT_EQ(code, AdErrorCode::NoFill);
    EXPECT_TRUE(ParseAdErrorCode("NetworkTimeout", code));
    EXPECT_EQ(code, AdErrorCode::NetworkTimeout);
    EXPECT_FALSE(ParseAdErrorCode("", code));
    EXPECT_FALSE(ParseAdErrorCode("204x", code));
    AdFormat format{};
    EXPECT_TRUE(ParseAdFormat("Rewarded", format));
    EXPECT_EQ(format, AdFormat::Rewarded);
    EXPECT_FALSE(ParseAdFormat("video", format));
}

// [SECTION] Analytics, attribution, app platform

std::filesystem::path FreshDir(const std::string& name) {
    // Deletes the whole directory first, because `EventLog` appends and lines from an earlier run
    // would spoil the counts. Give each test its own name and keep it relative: joining an
    // absolute path would replace the temporary root.
    const std::filesystem::path dir = std::filesystem::path(OFFRAMP_TEST_TMP) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// `parse` throws on a line that is not valid JSON, which fails the calling test. A file that
// cannot be opened yields an empty list.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(EventLog, RecordsEventsInOrderInMemoryAndAsJsonLines) {
    const auto path = FreshDir("events") / "events.jsonl";
    ManualWallClock clock;
    // The clock is installed by address for the whole process. It has to be taken out again before
    // this local variable goes out of scope, which the `SetCurrent(nullptr)` below does.
    WallClock::SetCurrent(&clock);
    EventLog log;
    ASSERT_TRUE(log.SetFilePath(path.string()));
    TestAnalytics analytics(log);
    TestAttribution attribution(log);

    analytics.Initialize();
    analytics.DesignEvent("gameStarted");
    // Moves the later timestamps from 09:00:00.000 to 09:00:01.250. Time stands still otherwise,
    // so the events after this share one timestamp and their order comes from the log alone.
    clock.Advance(1.25);
    analytics.ProgressionEvent(ProgressionStatus::Complete, "LEVEL_PASSED_12");
    analytics.ProgressionEvent(ProgressionStatus::Fail, "LEVEL_FAILED_7", "OutOfMoves", "", 40);
    attribution.TrackEvent(AttributionEvent("z3c6pk"));
    AttributionEvent level("h7r2wn");
    level.AddCallbackParameter("level", "3");
    level.AddCallbackParameter("level", "12");  // replaces, does not duplicate
    attribution.TrackEvent(level);
    analytics.DesignEvent("scene:MainMenuScene", 2.5);
    WallClock::SetCurrent(nullptr);

    // Optional fields are left out when they were not given: the first progression event has no
    // `name2` or `score`, and the empty third name of the second one adds no key.
    const std::vector<nlohmann::json> expected = {
        {{"service", "analytics"},
         {"kind", "design"},
         {"name", "gameStarted"},
         {"time", "2026-01-05T09:00:00.000"}},
        {{"service", "analytics"},
         {"kind", "progression"},
         {"status", "complete"},
         {"name", "LEVEL_PASSED_12"},
         {"time", "2026-01-05T09:00:01.250"}},
        {{"service", "analytics"},
         {"kind", "progression"},
         {"status", "fail"},
         {"name", "LEVEL_FAILED_7"},
         {"name2", "OutOfMoves"},
         {"score", 40},
         {"time", "2026-01-05T09:00:01.250"}},
        {{"service", "attribution"},
         {"kind", "track"},
         {"name", "z3c6pk"},
         {"time", "2026-01-05T09:00:01.250"}},
        {{"service", "attribution"},
         {"kind", "track"},
         {"name", "h7r2wn"},
         {"params", {{"level", "12"}}},
         {"time", "2026-01-05T09:00:01.250"}},
        {{"service", "analytics"},
         {"kind", "design"},
         {"name", "scene:MainMenuScene"},
         {"value", 2.5},
         {"time", "2026-01-05T09:00:01.250"}},
    };
    ASSERT_EQ(log.Events().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(nlohmann::json(log.Events()[i]), expected[i]) << i;
    }
    // `log` is still alive here, so each event must have reached the file when it was recorded,
    // not when the log is destroyed.
    EXPECT_EQ(ReadLines(path), expected);

    // A second log on the same file appends after the first run's lines.
    EventLog again;
    ASSERT_TRUE(again.SetFilePath(path.string()));
    TestAttribution(again).TrackEvent(AttributionEvent("q2m8vd"));
    EXPECT_EQ(ReadLines(path).size(), expected.size() + 1);
    // The file has seven lines now, but memory holds one event: opening an existing file does not
    // load its earlier lines.
    EXPECT_EQ(again.Events().size(), 1u);
}

TEST(EventLog, RefusesMalformedEventsAndKeepsOddBytes) {
    LogCapture capture;
    const auto path = FreshDir("events-odd") / "events.jsonl";
    EventLog log;
    ASSERT_TRUE(log.SetFilePath(path.string()));
    TestAnalytics analytics(log);
    TestAttribution attribution(log);

    analytics.DesignEvent("early");  // before Initialize: kept, with a warning about the order
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "before the SDK was initialised"));
    analytics.Initialize();
    // This call and the next three are each refused with a warning. Of the seven events sent in
    // this test, "early", "nan" and the one with odd bytes remain, hence the three lines expected
    // below.
    analytics.DesignEvent("");
    analytics.ProgressionEvent(ProgressionStatus::Start, "");
    analytics.ProgressionEvent(ProgressionStatus::Start, "a", "", "c");
    attribution.TrackEvent(AttributionEvent(""));
    // JSON has no number for NaN, so the event is kept and its value left out.
    analytics.DesignEvent("nan", std::nan(""));
    // The lone byte 0xFF is not valid UTF-8 and comes back as the replacement character U+FFFD,
    // bytes EF BF BD. The newline is escaped in the file, so the event still takes up one line.
    analytics.DesignEvent("bad \xFF utf8 \"quoted\"\n");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "needs a name"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "third name but no second"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "needs its token"));

    const auto lines = ReadLines(path);  // every line parses as JSON
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["name"], "early");
    EXPECT_EQ(lines[1]["name"], "nan");
    EXPECT_FALSE(lines[1].contains("value"));
    EXPECT_EQ(lines[2]["name"], "bad \xEF\xBF\xBD utf8 \"quoted\"\n");
    EXPECT_EQ(log.Events().size(), 3u);
}

TEST(EventLog, AnUnwritableFileLeavesEventsInMemory) {
    LogCapture capture;
    EventLog log;
    // The folders "no/such" are never created, so the file cannot be opened. The log reports that
    // and goes on recording in memory.
    EXPECT_FALSE(log.SetFilePath((FreshDir("events-missing") / "no" / "such" / "x").string()));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "stay in memory only"));
    TestAttribution(log).TrackEvent(AttributionEvent("z3c6pk"));
    EXPECT_EQ(log.Events().size(), 1u);
}

TEST(TestAppPlatform, ReportsTheSteeredStatusOnTheMainThread) {
    MainThreadQueue queue;
    TestAppPlatform platform(queue);
    std::vector<DependencyStatus> results;
    platform.SetDependencyStatus(DependencyStatus::UpdateRequired);
    platform.CheckDependencies([&](DependencyStatus s) { results.push_back(s); });
    EXPECT_TRUE(results.empty());
    queue.Drain();
    EXPECT_EQ(results, (std::vector<DependencyStatus>{DependencyStatus::UpdateRequired}));
    EXPECT_EQ(platform.DefaultApp(), nullptr);

    platform.SetDependencyStatus(DependencyStatus::Available);
    // Together with the check after this call, the assertion inside the callback pins down when
    // the app appears: not when the check starts, but by the time the queue delivers its result.
    platform.CheckDependencies([&](DependencyStatus s) {
        results.push_back(s);
        EXPECT_NE(platform.DefaultApp(), nullptr) << "the app exists when the result arrives";
    });
    EXPECT_EQ(platform.DefaultApp(), nullptr);
    queue.Drain();
    EXPECT_EQ(results.back(), DependencyStatus::Available);
    // Counts checks started whatever their result, so the one that ended in UpdateRequired is
    // included.
    EXPECT_EQ(platform.ChecksStarted(), 2);

    DependencyStatus parsed{};
    EXPECT_TRUE(ParseDependencyStatus("updaterequired", parsed));
    EXPECT_EQ(parsed, DependencyStatus::UpdateRequired);
    EXPECT_STREQ(DependencyStatusName(DependencyStatus::Missing), "Missing");
    EXPECT_FALSE(ParseDependencyStatus("fine", parsed));
}

// [SECTION] Link opener

TEST(LinkOpener, OpensOnlyHttpAndHttpsAddressesVerbatim) {
    struct Case {
        std::string url;
        bool opens;
    };
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/privacy?lang=de#top", true},
        {"HTTP://x", true},
        {"HtTpS://user@host:8443/p", true},
        {"https://[::1]:8080/", true},
        {"https://x/;rm${IFS}-rf${IFS}~|$(reboot)&`id`", true},  // shell syntax is inert here
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user@/path", false},
        {"https://:443", false},
        {"https://[]/", false},
        {"https://a b", false},
        {"https://x/;rm -rf ~", false},  // the spaces, not the shell syntax
        {"https://x/\n", false},
        {std::string("https://x/\0y", 12), false},
        {"https://x/\x7F", false},
        {" https://x", false},
        {"ftp://x", false},
        {"httpx://x", false},
        {"//x", false},
        {"-https://x", false},
    };
    LogCapture capture;
    RecordingLinkOpener opener;
    std::vector<std::string> expectedOpened;
    for (const Case& c : cases) {
        // `Open` and `IsOpenableUrl` must agree on each case, so code that asks first gets the
        // same answer as code that just opens.
        EXPECT_EQ(opener.Open(c.url), c.opens) << c.url;
        EXPECT_EQ(IsOpenableUrl(c.url), c.opens) << c.url;
        if (c.opens) expectedOpened.push_back(c.url);
    }
    EXPECT_EQ(opener.Opened(), expectedOpened);
    EXPECT_TRUE(
        capture.Contains(LogLevel::Warning, "Link opener: not opening \"javascript:alert(1)\""));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"https://x/?\""))
        << "control characters are masked in the log";

    // The reason is an optional output; the calls in the loop above leave it out.
    std::string why;
    EXPECT_FALSE(IsOpenableUrl("https://", &why));
    EXPECT_EQ(why, "the address has no host");
}

// Puts a fake xdg-open first on PATH that writes its arguments to a file, so the real
// launcher runs end to end without opening a browser.
class FakeXdgOpen : public ::testing::Test {
   protected:
    void SetUp() override {
        dir_ = FreshDir("fake-xdg");
        output_ = dir_ / "args";
        const auto script = dir_ / "xdg-open";
        // The fake writes to a temporary name and then renames it, so the output file appears
        // complete and a waiting reader cannot catch it half written. The stream is a temporary
        // that closes at the end of this statement, before the script is started.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" << output_.string()
                              << ".tmp\"\nmv \"" << output_.string() << ".tmp\" \""
                              << output_.string() << "\"\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Copied into a string because the `setenv` below may invalidate the pointer that `getenv`
        // returned.
        savedPath_ = path ? path : "";
        // The fake's directory goes first so it wins the lookup. The old entries stay, since the
        // script itself needs `mv`.
        setenv("PATH", (dir_.string() + ":" + savedPath_).c_str(), 1);
    }
    // GoogleTest also calls this after a failed assertion, so later tests get the real PATH back
    // even though the test changes it a second time.
    void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }

    // The fake's "argc|arg|" line, once the child has written it.
    std::string WaitForArguments() {
        // `Open` may return before the child has written its file, so this polls up to 500 times
        // at 10 ms, about five seconds. If the file never appears the result is empty and the
        // caller's comparison fails.
        for (int i = 0; i < 500 && !std::filesystem::exists(output_); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::ifstream in(output_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path dir_, output_;
    std::string savedPath_;
};

TEST_F(FakeXdgOpen, TheSystemOpenerPassesTheAddressAsOneArgumentWithoutAShell) {
    const std::string marker = (dir_ / "pwned").string();
    // A shell that parsed this address would create the marker file. `${IFS}` takes the place of
    // spaces, which the address check would refuse before anything was started.
    const std::string url = "https://x/;touch${IFS}" + marker + "|$(touch${IFS}" + marker +
                            ")&`touch${IFS}" + marker + "`'\"";
    auto opener = CreateSystemLinkOpener();
    ASSERT_TRUE(opener->Open(url));
    // The leading 1 is the argument count. It is needed because the address contains "|" itself,
    // so the separators alone would not show that it arrived in one piece.
    EXPECT_EQ(WaitForArguments(), "1|" + url + "|");
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the address reached a shell";

    LogCapture capture;
    EXPECT_FALSE(opener->Open("javascript:alert(1)"));
    // This directory is never created, so the lookup finds no xdg-open. The failure has to come
    // back from `Open` itself, not just from the child.
    setenv("PATH", (dir_ / "empty").string().c_str(), 1);
    EXPECT_FALSE(opener->Open("https://example.com"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "could not start xdg-open"));
}

// [SECTION] Service bundle

TEST(Services, CurrentFollowsTheInstalledBundleAndAbortsWithTheFixWhenNoneIs) {
    // No quiet stand-ins: a front end that forgot to install would ship test ads.
    Services::Uninstall();
    // A death test runs its statement in a child process and matches the pattern against what that
    // child writes to stderr. The abort leaves this process running.
    EXPECT_DEATH(Services::Current(), "no services are installed.*StandInServices");
    EXPECT_FALSE(Services::IsInstalled());

    MainThreadQueue queue;
    StandInServices standIns(queue);
    Services partial = standIns.Bundle();
    // Changes the local copy only; the complete bundle is fetched again from `standIns` below.
    partial.links = nullptr;
    EXPECT_DEATH(Services::Install(partial), "lacks a service.*StandInServices::Bundle");

    // The bundle points at objects inside `standIns`, so `standIns` has to stay alive while it is
    // installed. The `Uninstall` at the end comes before both locals are destroyed.
    Services::Install(standIns.Bundle());
    EXPECT_TRUE(Services::IsInstalled());
    EXPECT_EQ(Services::Current().ads, &standIns.network());
    EXPECT_EQ(Services::Current().events, &standIns.events());

    Services::Current().ads->Initialize("key", [] {});
    // Zero seconds are enough: starting the SDK takes one tick, not a span of time.
    Services::Tick(0.0);
    EXPECT_TRUE(standIns.network().IsInitialized()) << "Tick reaches the installed network";
    Services::Current().analytics->DesignEvent("gameStarted");
    AttributionEvent rewarded("z3c6pk");
    Services::Current().attribution->TrackEvent(rewarded);
    // Two entries although analytics was never initialised here: an early event is recorded all
    // the same, and the attribution event follows it in the same log.
    ASSERT_EQ(standIns.events().Events().size(), 2u) << "both services share one ordered log";
    EXPECT_EQ(standIns.events().Events()[1]["service"], "attribution");
    Services::Current().links->Open("https://example.com");
    EXPECT_EQ(standIns.links().Opened().size(), 1u);

    Services::Uninstall();
    EXPECT_DEATH(Services::Current(), "no services are installed");
}

}  // namespace
}  // namespace offramp
