// Rewards through the real gameplay scene: the double-coins payout (and the ids that count as
// it) adds twice the level's coins and advances without an interstitial; power-up rewards set
// the stock and refresh the level's labels.
#include <gtest/gtest.h>

#include "game/boot/ads_manager.h"
#include "game/hazards/level_manager.h"
#include "game/play/game_manager.h"
#include "game/scenes/gameplay_scene.h"
#include "platform/ui/ui.h"
#include "test_boot_fixture.h"

namespace offramp::game::testing {
namespace {

class Rewards : public BootTest {
   protected:
    Rewards() { RegisterGameplayScene(); }
    // A fresh load of the gameplay scene on a tutorial-free level, run until the ads are loaded.
    GameManager& PlayLevel() {
        prefs->SetInt("_TutorialCompleted", 1);
        prefs->SetInt("_ActiveLevel", 2);
        EXPECT_TRUE(engine->LoadSceneNow(kGameplayBuildIndex));
        Run(1.7);
        EXPECT_TRUE(network().IsRewardedReady(AdsManager::Instance->RewardedAdUnitId));
        return *GameManager::Instance;
    }
    void WatchRewarded(int id) {
        AdsManager::Instance->ShowRewardedAd(id);
        ASSERT_TRUE(network().Showing());
        network().Finish();
        Frame();
    }
};

TEST_F(Rewards, DoubleCoinsAddsTwiceTheLevelsCoinsAndAdvancesWithoutAnInterstitial) {
    for (int id : {0, 6, -1}) {
        SCOPED_TRACE("reward id " + std::to_string(id));
        GameManager& gm = PlayLevel();
        AdsManager& ads = *AdsManager::Instance;
        EXPECT_FALSE(ads.rewardedAdShown) << "a gameplay start clears the flag";
        ads.adsCounter = 1;  // an interstitial would be due at this advance
        prefs->SetInt("_Coins", 100);
        gm.countGameCoins = 25;
        const int advances = prefs->GetInt("LevelNumber", 0);

        WatchRewarded(id);
        EXPECT_EQ(prefs->GetInt("_Coins", 0), 150);
        EXPECT_TRUE(log.Has(LogLevel::Error, "OO ME DOUBLE HOGYA"));
        EXPECT_EQ(prefs->GetInt("LevelNumber", 0), advances + 1) << "the level advanced";
        EXPECT_EQ(ads.adsCounter, 1);
        EXPECT_FALSE(network().Showing()) << "no interstitial after a doubled-coins reward";
        EXPECT_EQ(EventsNamed("z3c6pk").size(), size_t(id == 0 ? 1 : id == 6 ? 2 : 3));
        // Compared by object id: a new referee may well be allocated where the old one was.
        const ObjectId before = gm.id();
        Run(1.3);
        ASSERT_TRUE(GameManager::Instance);
        EXPECT_NE(GameManager::Instance->id(), before) << "the gameplay scene was loaded again";
        EXPECT_FALSE(network().Showing());
    }
}

TEST_F(Rewards, PowerUpRewardsSetTheStockToOneAndRefreshTheLevelsLabels) {
    struct Case {
        int id;
        const char* key;
        const char* other;
    };
    for (Case c : {Case{4, "Hint", "Flying"}, Case{5, "Flying", "Hint"}}) {
        SCOPED_TRACE(c.key);
        GameManager& gm = PlayLevel();
        prefs->SetInt(c.key, 3);
        prefs->SetInt(c.other, 0);
        gm.noCarMove = true;  // the power-up offer blocks taps while it is open
        WatchRewarded(c.id);
        EXPECT_EQ(prefs->GetInt(c.key, 0), 1) << "set, not added";
        EXPECT_EQ(prefs->GetInt(c.other, -1), 0);
        EXPECT_FALSE(gm.noCarMove) << "the labels were refreshed, which allows taps again";
        Text* label = std::string(c.key) == "Hint" ? gm.hintBtnText.get() : gm.flyingBtnText.get();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, "1");
        EXPECT_FALSE(engine->HasPendingLoad());
    }
}

}  // namespace
}  // namespace offramp::game::testing
