// The ad manager against the test ad network: start-up, interstitial pacing, load retries with
// their back-off, display failures, the rewarded request and the payout sequence.
#include <gtest/gtest.h>

#include "game/boot/ads_manager.h"
#include "game/boot/app_objects.h"
#include "game/boot/splash_components.h"
#include "game/economy/lives_system.h"
#include "test_boot_fixture.h"

namespace offramp::game::testing {
namespace {

// Tests steer the fake network, step time with Run or Frame, and then read the manager's public
// fields and the log. Changes made to the network are followed by a frame before the manager's
// reaction is checked.
class Ads : public BootTest {
   protected:
    // A gameplay stand-in holding only the app-wide objects; `before` runs on the ads manager
    // before the SDK starts. Runs until the first ads of both formats are loaded.
    AdsManager& Start(std::function<void(AdsManager&)> before = {}) {
        // The callback is captured by value because the scene can be built again after Start has
        // returned, as when a reward reloads the level. The app-wide objects must be made before
        // it runs, since they include the manager it receives.
        RegisterScene(kGameplaySceneIndex, "GameplayScene", [before](Scene&) {
            EnsureAppWideObjects();
            if (before) before(*AdsManager::Instance);
        });
        // Not an ASSERT, because those return without a value and this function has to return a
        // reference.
        EXPECT_TRUE(engine->LoadSceneNow(kGameplaySceneIndex));
        Run(1.6);  // SDK up at 1 s, loads done half a second later
        return *AdsManager::Instance;
    }
    // Empty while no ad is on the screen, so it can be tested directly as a condition.
    const std::optional<TestAdNetwork::ShownAd>& Showing() { return network().Showing(); }
};

TEST_F(Ads, StartsTheSdkOneSecondAfterTheRequestAndLoadsBothFormats) {
    // Start would already run past the moments checked here, so the scene is registered and
    // stepped by hand.
    RegisterScene(kGameplaySceneIndex, "GameplayScene", [](Scene&) {
        EnsureAppWideObjects();
        AdsManager::Instance->showMediationDebugger = true;
    });
    ASSERT_TRUE(engine->LoadSceneNow(kGameplaySceneIndex));
    // The two runs bracket the one-second delay: 0.95 s is still too early and 1.05 s is past it.
    Run(0.95);
    EXPECT_FALSE(network().IsInitialized());
    Run(0.1);
    Frame();
    EXPECT_TRUE(network().IsInitialized());
    EXPECT_TRUE(log.Has(LogLevel::Info, "Ad SDK initialized"));
    EXPECT_EQ(network().MediationDebuggerOpened(), 1);
    EXPECT_EQ(network().PendingLoads(AdFormat::Interstitial), 1);
    EXPECT_EQ(network().PendingLoads(AdFormat::Rewarded), 1);
    Run(0.6);
    AdsManager& ads = *AdsManager::Instance;
    EXPECT_TRUE(network().IsInterstitialReady(ads.InterstitialAdUnitId));
    EXPECT_TRUE(network().IsRewardedReady(ads.RewardedAdUnitId));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Interstitial loaded"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded ad loaded"));

    // A second start request changes nothing: no second SDK start, no doubled handlers.
    ads.InitializeAdDelay();
    Run(1.5);
    EXPECT_EQ(log.Count("Ad SDK initialized"), 1u);
    // Showing one ad is what exposes doubled handlers: each registered copy would log the display,
    // giving two lines instead of one.
    ads.ShowRewardedAd(4);
    Frame();
    EXPECT_EQ(log.Count("Rewarded ad displayed"), 1u);
}

TEST_F(Ads, EverySecondEligibleAdvanceShowsAnInterstitialWhenOneIsReady) {
    AdsManager& ads = Start();
    ads.ShowInterstitialAd();
    EXPECT_EQ(ads.adsCounter, 1);
    EXPECT_FALSE(Showing()) << "the first advance only counts";

    ads.ShowInterstitialAd();
    ASSERT_TRUE(Showing());
    EXPECT_EQ(Showing()->format, AdFormat::Interstitial);
    EXPECT_EQ(Showing()->placement, "");
    // Showing the ad sets the count back from 1 to 0, which is why the next advance below only
    // counts again.
    EXPECT_EQ(ads.adsCounter, 0);
    Frame();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Interstitial revenue paid=0.01"));
    network().Close();
    Frame();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Interstitial dismissed"));
    EXPECT_EQ(network().PendingLoads(AdFormat::Interstitial), 1) << "a dismissed ad reloads";
    // Lets the replacement finish loading, so that the next advance holds back because of the
    // count and not for want of an ad.
    Run(0.6);

    ads.ShowInterstitialAd();
    EXPECT_FALSE(Showing()) << "after a shown ad the pattern starts over";
    EXPECT_EQ(ads.adsCounter, 1);
}

TEST_F(Ads, AnAdvanceThatFindsNoInterstitialReadyLoadsAndPassesTheTurnOn) {
    AdsManager& ads = Start();
    network().SetReady(AdFormat::Interstitial, false);
    ads.ShowInterstitialAd();
    ads.ShowInterstitialAd();
    EXPECT_FALSE(Showing());
    // The count stays at 1 instead of going back to 0, so the turn is not lost and the next
    // advance can show an ad straight away.
    EXPECT_EQ(ads.adsCounter, 1);
    EXPECT_EQ(network().PendingLoads(AdFormat::Interstitial), 1) << "a load starts";

    network().SetReady(AdFormat::Interstitial, true);
    Frame();
    ads.ShowInterstitialAd();
    ASSERT_TRUE(Showing()) << "the third advance shows the ad that became ready";
    EXPECT_EQ(ads.adsCounter, 0);
}

TEST_F(Ads, AfterARewardedPayoutNoInterstitialShowsAndTheCounterHolds) {
    AdsManager& ads = Start();
    ads.ShowInterstitialAd();  // counter 1: the next advance would show
    ads.ShowRewardedAd(4);
    network().Finish();
    Frame();
    EXPECT_TRUE(ads.rewardedAdShown);
    Run(0.6);  // the rewarded ad reloads; the interstitial is ready all along
    for (int i = 0; i < 3; ++i) ads.ShowInterstitialAd();
    EXPECT_FALSE(Showing());
    // Were these advances counted, the value would have moved from 1, so the block leaves the
    // pacing exactly where it was.
    EXPECT_EQ(ads.adsCounter, 1);

    ads.rewardedAdShown = false;  // what a new gameplay scene does
    // With the count still at 1, the very first advance after the flag is cleared shows the ad.
    ads.ShowInterstitialAd();
    EXPECT_TRUE(Showing());
}

TEST_F(Ads, SevenRewardedLoadFailuresWaitTwoToSixtyFourSecondsAndASuccessStartsOver) {
    // Set before Start, so that the very first load already fails and the series begins at attempt
    // 1.
    network().FailLoads(AdFormat::Rewarded, AdErrorCode::NoFill);
    AdsManager& ads = Start();
    const std::string line = "Rewarded ad failed to load with error code: NoFill";
    // The loop ends on the eighth failure, since eight failures give seven waits. They add up to
    // 190 s plus seven loads of 0.5 s, so the limit of 250 s serves only to stop a run that never
    // gets there.
    for (int i = 0; i < 250 * 60 && log.Count(line) < 8; ++i) Frame();
    auto failures = log.Matching(line);
    ASSERT_EQ(failures.size(), 8u);
    const double load = 0.5;  // the test network's load time
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    // The time between two failures is the wait plus the failing load itself, 2.5 s for the first
    // pair. The tolerance of one and a half frames is there because timers can only fire on a
    // frame.
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(failures[k + 1].time - failures[k].time, expected[k] + load, 1.5 * kDt)
            << "wait after failure " << k + 1;
    // The count goes on growing after the wait has reached its cap of 64 s.
    EXPECT_EQ(ads.rewardedRetryAttempt, 8);
    EXPECT_EQ(ads.interstitialRetryAttempt, 0) << "each format counts its own failures";

    // A success resets the count, so the next failure waits 2 s again.
    network().SetReady(AdFormat::Rewarded, true);
    Frame();
    EXPECT_EQ(ads.rewardedRetryAttempt, 0);
    // Affects loads from here on; the ad that is already loaded can still be shown and closed.
    network().FailLoads(AdFormat::Rewarded, AdErrorCode::NetworkError);
    ads.ShowRewardedAd(4);
    network().Close();  // dismissed: reloads at once, and that load fails
    // A different error code from the first series keeps its eight lines out of this count.
    const std::string again = "Rewarded ad failed to load with error code: NetworkError";
    for (int i = 0; i < 10 * 60 && log.Count(again) < 2; ++i) Frame();
    auto after = log.Matching(again);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NEAR(after[1].time - after[0].time, 2 + load, 1.5 * kDt);
}

TEST_F(Ads, InterstitialLoadFailuresBackOffTheSameWay) {
    network().FailLoads(AdFormat::Interstitial, AdErrorCode::NetworkTimeout);
    AdsManager& ads = Start();
    const std::string line = "Interstitial failed to load with error code: NetworkTimeout";
    for (int i = 0; i < 20 * 60 && log.Count(line) < 3; ++i) Frame();
    auto failures = log.Matching(line);
    ASSERT_EQ(failures.size(), 3u);
    // The waits of 2 s and 4 s each have the 0.5 s load added.
    EXPECT_NEAR(failures[1].time - failures[0].time, 2.5, 1.5 * kDt);
    EXPECT_NEAR(failures[2].time - failures[1].time, 4.5, 1.5 * kDt);
    EXPECT_EQ(ads.interstitialRetryAttempt, 3);
    EXPECT_EQ(ads.rewardedRetryAttempt, 0);
}

TEST_F(Ads, RetryDelaysAreCappedAtSixtyFourSeconds) {
    // The wait is 2 to the power of the attempt, with the exponent held at 6: attempt 5 gives 32,
    // and 6 and 7 both give 64. Attempt 1000 checks that a huge count still gives the cap instead
    // of overflowing.
    const std::pair<int, float> cases[] = {{1, 2}, {2, 4}, {5, 32}, {6, 64}, {7, 64}, {1000, 64}};
    for (auto [attempt, seconds] : cases) EXPECT_EQ(AdsManager::RetryDelay(attempt), seconds);
}

TEST_F(Ads, ADisplayFailureReloadsAtOnceWithoutCountingARetry) {
    AdsManager& ads = Start();
    network().FailNextDisplay(AdFormat::Rewarded, AdErrorCode::DisplayFailed);
    ads.ShowRewardedAd(2);
    Frame();
    EXPECT_TRUE(
        log.Has(LogLevel::Info, "Rewarded ad failed to display with error code: DisplayFailed"));
    // Found after a single frame, so the new load did not sit through the 2 s wait that a load
    // failure brings.
    EXPECT_EQ(network().PendingLoads(AdFormat::Rewarded), 1);
    EXPECT_EQ(ads.rewardedRetryAttempt, 0);
    EXPECT_FALSE(ads.rewardedAdShown) << "a failed display pays nothing";

    // This first advance only counts; the second one is what tries to display and meets the
    // failure.
    ads.ShowInterstitialAd();
    network().FailNextDisplay(AdFormat::Interstitial, AdErrorCode::AdAlreadyShowing);
    ads.ShowInterstitialAd();
    Frame();
    EXPECT_TRUE(log.Has(LogLevel::Info,
                        "Interstitial failed to display with error code: AdAlreadyShowing"));
    EXPECT_EQ(network().PendingLoads(AdFormat::Interstitial), 1);
    EXPECT_EQ(ads.interstitialRetryAttempt, 0);
}

TEST_F(Ads, ARewardedRequestWithNoAdReadyOnlyLoadsAndKeepsTheEarlierId) {
    AdsManager& ads = Start();
    network().SetReady(AdFormat::Rewarded, false);
    // Kept for the end of the test, where a changed number would mean that the unanswered request
    // for reward 3 had been paid after all.
    const int lives = LivesSystem::instance->currentLives;
    ads.ShowRewardedAd(3);
    Frame();
    EXPECT_FALSE(Showing());
    EXPECT_EQ(ads.currentid, 0) << "the id is written only when an ad is shown";
    EXPECT_EQ(network().PendingLoads(AdFormat::Rewarded), 1);

    network().SetReady(AdFormat::Rewarded, true);
    Frame();
    ads.ShowRewardedAd(5);
    EXPECT_EQ(ads.currentid, 5);
    network().Finish();
    Frame();
    EXPECT_EQ(prefs->GetInt("Flying", 0), 1) << "the shown ad's reward, the flying car, is paid";
    EXPECT_EQ(LivesSystem::instance->currentLives, lives)
        << "not the life of the unanswered request";
    EXPECT_EQ(SceneIndex(), kGameplaySceneIndex);
    EXPECT_FALSE(engine->HasPendingLoad()) << "reward 3 would have reloaded the level";
}

TEST_F(Ads, APayoutLogsGrantsAndReportsInItsOrderWithOneAttributionEvent) {
    AdsManager& ads = Start();
    // Starting from 3 separates the two possible outcomes: setting gives 1, adding would give 4.
    prefs->SetInt("Hint", 3);
    ads.ShowRewardedAd(4);
    Frame();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded ad displayed"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded ad revenue paid=0.01"));
    network().Click();
    Frame();
    EXPECT_TRUE(log.Has(LogLevel::Info, "Rewarded ad clicked"));
    // Searching from here on limits the order check to the lines of the payout and passes over
    // those from the display and the click.
    const int start = int(log.entries.size());
    network().Finish();
    Frame();

    EXPECT_EQ(prefs->GetInt("Hint", 0), 1) << "set to 1, not added";
    EXPECT_TRUE(ads.rewardedAdShown);
    const int reward = log.IndexOf("Reward milgyaaa", start);
    const int tracked = log.IndexOf("Tracked Rewarded Event", start);
    const int received = log.IndexOf("Rewarded ad received reward", start);
    const int dismissed = log.IndexOf("Rewarded ad dismissed", start);
    // Checking the first index is enough for all four: each later one must be larger than the one
    // before, so none of them can be a negative not-found result.
    ASSERT_GE(reward, 0);
    EXPECT_EQ(log.entries[size_t(reward)].level, LogLevel::Error);
    EXPECT_LT(reward, tracked);
    EXPECT_LT(tracked, received);
    EXPECT_LT(received, dismissed);
    auto attribution = EventsNamed("z3c6pk");
    ASSERT_EQ(attribution.size(), 1u);
    EXPECT_EQ(attribution[0]["service"], "attribution");
    EXPECT_EQ(network().PendingLoads(AdFormat::Rewarded), 1) << "the used ad is replaced";

    // A closed (not watched) ad pays nothing and reports nothing.
    Run(0.6);
    // Reward 5 would set "Flying" to 1, as another test shows, so a value of 0 proves that closing
    // paid nothing.
    ads.ShowRewardedAd(5);
    network().Close();
    Frame();
    EXPECT_EQ(prefs->GetInt("Flying", 0), 0);
    EXPECT_EQ(EventsNamed("z3c6pk").size(), 1u);
}

TEST_F(Ads, LifeRewardsAddALifeAndTheLevelOneReplaysTheLevel) {
    AdsManager& ads = Start();
    LivesSystem& lives = *LivesSystem::instance;
    // Two lives are taken first so that both rewards can be granted without going above the
    // starting number.
    lives.LoseLife();
    lives.LoseLife();
    const int before = lives.currentLives;

    ads.ShowRewardedAd(2);  // from the level map
    network().Finish();
    Frame();
    EXPECT_EQ(lives.currentLives, before + 1);
    // The default of -1 cannot pass for a real count, so a value that was never saved fails the
    // check.
    EXPECT_EQ(prefs->GetInt("currentLives", -1), before + 1) << "saved at once";
    EXPECT_FALSE(engine->HasPendingLoad());

    Run(0.6);
    ads.ShowRewardedAd(3);  // from the out-of-lives offer in a level
    network().Finish();
    Frame();
    EXPECT_EQ(lives.currentLives, before + 2);
    // Rewards 2 and 3 both add a life; the pending scene load is what sets them apart.
    EXPECT_TRUE(engine->HasPendingLoad()) << "the gameplay scene reloads";
    EXPECT_EQ(engine->pendingAsync(), nullptr) << "synchronously, not in the background";
    // The load is only pending until the next frame carries it out.
    Frame();
    EXPECT_EQ(SceneIndex(), kGameplaySceneIndex);
}

TEST_F(Ads, TheDumpShowsAdUnitsOnlyShortenedAndTheMediumRectangleToggles) {
    AdsManager& ads = Start();
    Json dump = ClassOf<AdsManager>().Dump(&ads);
    EXPECT_EQ(dump["InterstitialAdUnitId"], ads.InterstitialAdUnitId.substr(0, 4) + "...");
    EXPECT_EQ(dump["RewardedAdUnitId"], ads.RewardedAdUnitId.substr(0, 4) + "...");
    // Compared as a list, so the names and their order both count. A field added to the manager's
    // dump has to be added here too.
    std::vector<std::string> keys;
    for (auto& [k, v] : dump.items()) keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{
                  "InterstitialAdUnitId", "RewardedAdUnitId", "BannerAdUnitId", "MRecAdUnitId",
                  "isMRecShowing", "interstitialRetryAttempt", "rewardedRetryAttempt",
                  "showMediationDebugger", "adsCounter", "rewardedAdShown", "currentid"}));
    // Goes through everything logged since the start, the load messages included, to see that the
    // full id appears in none of it.
    for (const auto& e : log.entries)
        EXPECT_EQ(e.text.find(ads.RewardedAdUnitId), std::string::npos) << e.text;

    ads.ToggleMRecVisibility();
    EXPECT_TRUE(ads.isMRecShowing);
    ads.ToggleMRecVisibility();
    EXPECT_FALSE(ads.isMRecShowing);
}

}  // namespace
}  // namespace offramp::game::testing
