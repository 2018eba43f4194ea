// The coin keeper and the lives keeper through the real engine: a test scene holds them (they
// move to the kept objects as on boot), frames run at 1/60 s on the manual wall clock, and the
// store is checked both in memory and as written to storage.
#include <climits>
#include <map>
#include <string>

#include "game/economy/currency_manager.h"
#include "game/economy/lives_system.h"
#include "platform/prefs/prefs_format.h"
#include "platform/ui/ui.h"
#include "test_economy_fixture.h"

using namespace offramp;
using namespace offramp::game;
using offramp::testing::GameAppTest;

namespace {

// A level start as the gameplay scene makes it: spends a life before its first frame.
class LevelStartStandIn : public Component {
    OFFRAMP_CLASS(LevelStartStandIn)
   public:
    void Start() override { LivesSystem::instance->LoseLife(); }
};

class EconomyTest : public GameAppTest {
   protected:
    // The app-wide keepers, a canvas with the not-enough-coins notice parked below the screen,
    // and the two labels the menu refreshes.
    void LoadEconomyScene(bool withLevelStart = false) {
        LoadScene([this, withLevelStart](Scene& s) {
            CreateCurrencyManager(s);
            CreateLivesSystem(s);
            GameObject* canvas = s.CreateObject("Canvas");
            notice = s.CreateObject("toaster", canvas);
            notice->transform()->SetLocalPosition({0, -1400, 0});
            livesLabel = s.CreateObject("livesText", canvas)->AddComponent<Text>();
            timerLabel = s.CreateObject("timerText", canvas)->AddComponent<Text>();
            if (withLevelStart) s.CreateObject("GameManager")->AddComponent<LevelStartStandIn>();
        });
        lives()->notEnoughCoins = notice;
    }
    LivesSystem* lives() { return LivesSystem::instance.get(); }
    CurrencyManager* coins() { return CurrencyManager::instance.get(); }
    // The deadline text as the keeper writes it under the current culture.
    std::string DeadlineText(DateTime t) { return Culture::Current().Format(t); }
    std::string Timer() {
        lives()->UpdateUI(livesLabel, timerLabel);
        return timerLabel->text;
    }

    GameObject* notice = nullptr;
    offramp::Text* livesLabel = nullptr;
    offramp::Text* timerLabel = nullptr;
};

// [SECTION] Coins

TEST_F(EconomyTest, CoinChangesReachStorageAtOnceAndHaveNoFloor) {
    StartApp();
    LoadEconomyScene();
    Frames(1);
    ASSERT_NE(coins(), nullptr);
    EXPECT_EQ(coins()->GetCoins(), 0);  // absent key

    coins()->AddCoins(200);
    EXPECT_EQ(Stored()->GetInt("_Coins"), 200) << "add must flush, not wait for the store's tick";
    coins()->RemoveCoins(300);
    EXPECT_EQ(Stored()->GetInt("_Coins"), -100) << "the caller tests the balance, not the keeper";
    EXPECT_EQ(coins()->GetCoins(), -100);

    // Other classes write the key directly; the keeper has no copy to go stale.
    prefs().SetInt("_Coins", 24);
    EXPECT_EQ(coins()->GetCoins(), 24);
}

TEST_F(EconomyTest, CoinBalanceSaturatesInsteadOfWrapping) {
    StartApp();
    LoadEconomyScene();
    prefs().SetInt("_Coins", INT_MAX - 5);
    coins()->AddCoins(10);
    EXPECT_EQ(coins()->GetCoins(), INT_MAX);
    prefs().SetInt("_Coins", INT_MIN + 5);
    coins()->RemoveCoins(INT_MAX);
    EXPECT_EQ(coins()->GetCoins(), INT_MIN);
}

TEST_F(EconomyTest, KeepersSurviveSceneChangesAndALaterCopyDoesNotTakeOver) {
    StartApp();
    LoadEconomyScene();
    Frames(1);
    CurrencyManager* first = coins();
    LivesSystem* firstLives = lives();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(firstLives, nullptr);
    EXPECT_EQ(first->gameObject()->scene(), &host->engine().persistentScene());

    LoadScene([](Scene& s) {
        CreateCurrencyManager(s);
        CreateLivesSystem(s);
    });
    Frames(1);
    EXPECT_EQ(coins(), first);
    EXPECT_EQ(lives(), firstLives);
    // The copies are kept too (each runs on its own), but the game reaches only the first.
    int keepers = 0;
    for (GameObject* g : host->engine().persistentScene().AllObjects())
        if (g->GetComponent<CurrencyManager>()) ++keepers;
    EXPECT_EQ(keepers, 2);
}

// [SECTION] Lives: loading and the refill clock

TEST_F(EconomyTest, FirstStartHasFiveFullLivesAndSavesNothing) {
    StartApp();
    LoadEconomyScene();
    Frames(3);
    EXPECT_EQ(lives()->currentLives, 5);
    EXPECT_EQ(lives()->nextLifeTime, ManualWallClock::DefaultStart());
    EXPECT_EQ(Timer(), "Full!");
    EXPECT_EQ(livesLabel->text, "5");
    EXPECT_FALSE(prefs().HasKey("currentLives")) << "no grant happens while full";
}

TEST_F(EconomyTest, LevelStartAtFiveSpendsALifeAndStartsTheWait) {
    StartApp();
    LoadEconomyScene(/*withLevelStart=*/true);
    Frames(1);
    const DateTime deadline = ManualWallClock::DefaultStart().AddMinutes(30);
    EXPECT_EQ(lives()->currentLives, 4);
    EXPECT_EQ(lives()->nextLifeTime, deadline);
    EXPECT_TRUE(Logged(LogLevel::Info, "Lives Left :: 4"));
    auto stored = Stored();
    EXPECT_EQ(stored->GetInt("currentLives"), 4);
    EXPECT_EQ(stored->GetString("nextLifeTime"), "1/5/2026 9:30:00 AM");
    // A frame (1/60 s) has passed since: the label truncates 29:59.98 to whole seconds.
    EXPECT_EQ(Timer(), "29:59");
}

TEST_F(EconomyTest, LevelStartWithARefillUnderWayRestartsTheWait) {
    StartApp();
    LoadEconomyScene(/*withLevelStart=*/true);
    prefs().SetInt("currentLives", 3);
    prefs().SetString("nextLifeTime", DeadlineText(now().AddMinutes(10)));
    const DateTime levelStart = now();
    Frames(1);
    EXPECT_EQ(lives()->currentLives, 2);
    EXPECT_EQ(lives()->nextLifeTime, levelStart.AddMinutes(30));
    EXPECT_EQ(Timer(), "29:59");
    EXPECT_EQ(Stored()->GetString("nextLifeTime"), DeadlineText(levelStart.AddMinutes(30)));
}

TEST_F(EconomyTest, LevelStartSpendsTheSavedCountWhenItRunsBeforeTheKeeperLoads) {
    // Loading the gameplay scene directly runs the level's first-frame hook before the kept
    // keeper's own; the life spent must come off the saved count, not off an unloaded one.
    StartApp();
    LoadEconomyScene(/*withLevelStart=*/true);
    prefs().SetInt("currentLives", 2);
    prefs().SetString("nextLifeTime", DeadlineText(now().AddMinutes(12)));
    Frames(1);
    EXPECT_EQ(lives()->currentLives, 1);
    EXPECT_EQ(Stored()->GetInt("currentLives"), 1);
}

struct AwayCase {
    int livesBefore;
    int minutesPastDeadline;  // how long ago the saved deadline passed
    int livesAfter;
    int nextWaitMinutes;  // left of the next wait after the grant; 0 when full
};

class LivesAwayTest : public EconomyTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(LivesAwayTest, EveryLifeEarnedAwayIsGrantedAndTheNextWaitKeepsItsStart) {
    const AwayCase c = GetParam();
    StartApp();
    LoadEconomyScene();
    prefs().SetInt("currentLives", c.livesBefore);
    const DateTime deadline = now().AddMinutes(-c.minutesPastDeadline);
    prefs().SetString("nextLifeTime", DeadlineText(deadline));
    Frames(1);
    EXPECT_EQ(lives()->currentLives, c.livesAfter) << "one life per 30 minutes away";
    EXPECT_EQ(Stored()->GetInt("currentLives"), c.livesAfter);
    if (c.nextWaitMinutes == 0) {
        EXPECT_EQ(Timer(), "Full!");
        return;
    }
    // The next wait counts from the last life due, not from the frame that granted it.
    EXPECT_EQ(lives()->nextLifeTime, deadline.AddMinutes(30.0 * (c.livesAfter - c.livesBefore)));
    EXPECT_EQ(Stored()->GetString("nextLifeTimeIso"), lives()->nextLifeTime.ToIsoString());
    Frames(60 * 60 * c.nextWaitMinutes - 2);
    EXPECT_EQ(lives()->currentLives, c.livesAfter);
    Frames(2);
    EXPECT_EQ(lives()->currentLives, c.livesAfter + 1);
}

// A night away from 0 lives, an hour and a half, exactly on the deadline, long enough to fill.
INSTANTIATE_TEST_SUITE_P(Absences, LivesAwayTest,
                         ::testing::Values(AwayCase{0, 10 * 60, 5, 0}, AwayCase{1, 89, 4, 1},
                                           AwayCase{0, 50, 2, 10}, AwayCase{4, 0, 5, 0},
                                           AwayCase{2, 150, 5, 0}));

TEST_F(EconomyTest, TimerShowsMinutesAndSecondsZeroPadded) {
    StartApp();
    LoadEconomyScene();
    prefs().SetInt("currentLives", 1);
    prefs().SetString("nextLifeTime", DeadlineText(now().AddMinutes(29).AddSeconds(5)));
    // Before any frame: the labels load the saved state themselves, at the saved instant.
    EXPECT_EQ(Timer(), "29:05");
    EXPECT_EQ(livesLabel->text, "1");
    clock().Advance(29 * 60);
    EXPECT_EQ(Timer(), "00:05");
    // Either label may be missing.
    lives()->UpdateUI(nullptr, nullptr);
    lives()->UpdateUI(livesLabel, nullptr);
    EXPECT_EQ(livesLabel->text, "1");
}

TEST_F(EconomyTest, AClockSetBackDelaysTheLifeOnlyUpToAFullRefill) {
    StartApp();
    LoadEconomyScene();
    prefs().SetInt("currentLives", 3);
    prefs().SetString("nextLifeTime", DeadlineText(now().AddMinutes(10)));
    Frames(1);

    clock().Advance(-2 * 3600);  // two hours back: the deadline is local time, 2:10 away now
    Frames(60 * 11);
    EXPECT_EQ(lives()->currentLives, 3);
    EXPECT_EQ(Timer(), "2:09:48");
    EXPECT_FALSE(Logged(LogLevel::Warning, "full refill"));

    // A day back puts the deadline further ahead than five lives take to refill: no wait of
    // ours is that long, so it counts as now rather than locking the lives for a day.
    clock().Advance(-24 * 3600);
    const DateTime putBack = now();
    Frames(1);
    EXPECT_TRUE(Logged(LogLevel::Warning, "more than a full refill ahead"));
    EXPECT_EQ(lives()->currentLives, 4);
    EXPECT_EQ(lives()->nextLifeTime, putBack.AddMinutes(30));
    EXPECT_EQ(Timer(), "29:59");
}

// [SECTION] Lives: gains, spends and limits

TEST_F(EconomyTest, ASixthLifeShowsFullAndIsSpentWithoutTouchingTheDeadline) {
    StartApp();
    LoadEconomyScene();
    Frames(1);
    const DateTime deadline = lives()->nextLifeTime;
    lives()->AddLifeWithAd();
    EXPECT_EQ(lives()->currentLives, 6);
    EXPECT_EQ(Stored()->GetInt("currentLives"), 6);
    EXPECT_EQ(Timer(), "Full!");
    clock().Advance(90);
    lives()->LoseLife();
    EXPECT_EQ(lives()->currentLives, 5);
    EXPECT_EQ(lives()->nextLifeTime, deadline);
    EXPECT_EQ(Timer(), "Full!");
}

TEST_F(EconomyTest, LevelCompletedSavesTheGivenBackLifeAtOnceAndKeepsTheDeadline) {
    StartApp();
    LoadEconomyScene(/*withLevelStart=*/true);
    Frames(1);
    const DateTime deadline = lives()->nextLifeTime;
    const std::string deadlineText = Stored()->GetString("nextLifeTime");
    clock().Advance(60);
    lives()->LevelCompleted();
    EXPECT_EQ(lives()->currentLives, 5);
    EXPECT_EQ(lives()->nextLifeTime, deadline);
    auto stored = Stored();
    EXPECT_EQ(stored->GetInt("currentLives"), 5) << "saved and flushed at once";
    EXPECT_EQ(stored->GetString("nextLifeTime"), deadlineText);
}

TEST_F(EconomyTest, NoLifeIsSpentBelowOneAndNothingIsSaved) {
    StartApp();
    LoadEconomyScene();
    prefs().SetInt("currentLives", 0);
    const DateTime deadline = now().AddMinutes(20);
    prefs().SetString("nextLifeTime", DeadlineText(deadline));
    Frames(1);
    prefs().Save();
    const int writes = storage->writes;
    lives()->LoseLife();
    EXPECT_EQ(lives()->currentLives, 0);
    EXPECT_EQ(lives()->nextLifeTime, deadline);
    EXPECT_EQ(storage->writes, writes);
    EXPECT_EQ(CountLogged("Lives Left"), 0);
}

TEST_F(EconomyTest, ASavedNegativeCountReadsAsNoLivesWithAWarning) {
    StartApp();
    LoadEconomyScene();
    prefs().SetInt("currentLives", -3);
    prefs().SetString("nextLifeTime", DeadlineText(now().AddMinutes(5)));
    Frames(1);
    EXPECT_EQ(lives()->currentLives, 0);
    EXPECT_TRUE(Logged(LogLevel::Warning, "\"currentLives\" is -3"));
    lives()->LoseLife();
    EXPECT_EQ(lives()->currentLives, 0);
}

// [SECTION] Lives: the culture of the saved deadline

struct CultureChange {
    const char* before;
    const char* after;
};

class DeadlineCultureTest : public EconomyTest,
                            public ::testing::WithParamInterface<CultureChange> {
   protected:
    // A first session under `before`: a level start leaves 4 lives and a 30-minute wait.
    std::string FirstSession() {
        StartApp(GetParam().before);
        LoadEconomyScene(/*withLevelStart=*/true);
        Frames(1);
        EXPECT_EQ(Stored()->GetString("nextLifeTimeIso"), "2026-01-05T09:30:00.000");
        host->Flush();
        return storage->bytes;
    }
};

TEST_P(DeadlineCultureTest, TheWaitSurvivesALanguageChangeToTheMinute) {
    const std::string bytes = FirstSession();
    // The phone's language changes before the next launch.
    StartApp(GetParam().after, bytes);
    LoadEconomyScene();
    Frames(1);
    EXPECT_EQ(lives()->currentLives, 4);
    EXPECT_EQ(lives()->nextLifeTime, ManualWallClock::DefaultStart().AddMinutes(30));
    EXPECT_FALSE(Logged(LogLevel::Warning, "nextLifeTime")) << "nothing to warn about";
    clock().Advance(30 * 60);
    Frames(1);
    EXPECT_EQ(lives()->currentLives, 5) << "the life comes after the 30 minutes, not months";
}

TEST_P(DeadlineCultureTest, AnOlderStoreWithOnlyTheCultureTextNeverWaitsMoreThanADay) {
    // A store written before the ISO key existed holds only the culture's text.
    auto old = std::make_unique<PrefStore>(std::make_unique<MemoryPrefStorage>(FirstSession()));
    const std::string written = old->GetString("nextLifeTime");
    std::map<std::string, PrefValue> entries = old->Entries();
    entries.erase("nextLifeTimeIso");

    StartApp(GetParam().after, SerializePrefs(entries));
    LoadEconomyScene();
    Frames(1);
    // Day and month swap (or do not read at all) under the new culture: counted as now, so the
    // pending life comes at once instead of in four months, and the deadline is rewritten.
    EXPECT_TRUE(Logged(LogLevel::Warning, "'" + written + "'")) << written;
    EXPECT_TRUE(Logged(LogLevel::Warning, "counting it as now"));
    EXPECT_EQ(lives()->currentLives, 5);
    EXPECT_LE(lives()->nextLifeTime - now(), TimeSpan::FromMinutes(30));
}

INSTANTIATE_TEST_SUITE_P(Changes, DeadlineCultureTest,
                         ::testing::Values(CultureChange{"invariant", "en-GB"},
                                           CultureChange{"en-GB", "invariant"},
                                           CultureChange{"invariant", "fr-FR"},
                                           CultureChange{"en-US", "de-DE"},
                                           CultureChange{"en-US", "ja-JP"}));

TEST_F(EconomyTest, ADeadlineWrittenWhileTheClockRanAheadLocksNothingAfterARestart) {
    StartApp("en-GB");
    LoadEconomyScene(/*withLevelStart=*/true);
    Frames(1);
    host->Flush();
    const std::string bytes = storage->bytes;
    StartApp("en-GB", bytes);
    clock().Advance(-3 * 24 * 3600);  // the clock ran three days ahead; now it is put right
    LoadEconomyScene();
    Frames(1);
    EXPECT_TRUE(Logged(LogLevel::Warning, "'2026-01-05T09:30:00.000'"));
    EXPECT_EQ(lives()->currentLives, 5) << "counted as now: the pending life comes at once";
    EXPECT_EQ(Stored()->GetInt("currentLives"), 5);
}

TEST_F(EconomyTest, DeadlineReadsBackUnderTheCultureItWasWrittenIn) {
    StartApp("de-DE");
    LoadEconomyScene(/*withLevelStart=*/true);
    Frames(1);
    EXPECT_EQ(Stored()->GetString("nextLifeTime"), "05.01.2026 09:30:00");
    host->Flush();
    const std::string bytes = storage->bytes;
    StartApp("de-DE", bytes);
    LoadEconomyScene();
    Frames(1);
    EXPECT_EQ(lives()->currentLives, 4);
    EXPECT_EQ(lives()->nextLifeTime, ManualWallClock::DefaultStart().AddMinutes(30));
    EXPECT_FALSE(Logged(LogLevel::Warning, "nextLifeTime"));
}

TEST_F(EconomyTest, DamagedDeadlineTextCountsAsNow) {
    StartApp();
    LoadEconomyScene();
    prefs().SetInt("currentLives", 2);
    prefs().SetString("nextLifeTime", std::string("13/45/20\0xx", 11));
    Frames(1);
    EXPECT_EQ(lives()->currentLives, 3);
    EXPECT_TRUE(Logged(LogLevel::Warning, "counting it as now"));
}

// [SECTION] Buying a life

struct PurchaseCase {
    int coinsBefore;
    bool buys;
};

class LifePurchaseTest : public EconomyTest, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(LifePurchaseTest, ALifeCostsTwoHundredCoinsAndStartsTheLevel) {
    const PurchaseCase c = GetParam();
    StartApp();
    bool gameplayLoaded = false;
    SceneRegistry::Register(LivesSystem::kGameplaySceneIndex, "GameplayScene",
                            [&](Scene&) { gameplayLoaded = true; });
    LoadEconomyScene();
    prefs().SetInt("_Coins", c.coinsBefore);
    prefs().SetInt("currentLives", 0);
    prefs().SetString("nextLifeTime", DeadlineText(now().AddMinutes(25)));
    Frames(1);

    lives()->GetOneLife();
    Frames(10);
    auto stored = Stored();
    if (c.buys) {
        EXPECT_EQ(stored->GetInt("_Coins"), c.coinsBefore - 200);
        EXPECT_EQ(stored->GetInt("currentLives"), 1);
        EXPECT_TRUE(gameplayLoaded);
        EXPECT_EQ(host->engine().activeScene()->buildIndex(), 2);
        return;
    }
    EXPECT_EQ(prefs().GetInt("_Coins"), c.coinsBefore);
    EXPECT_EQ(lives()->currentLives, 0);
    EXPECT_FALSE(prefs().HasKey("currentLives") && prefs().GetInt("currentLives") != 0);
    EXPECT_FALSE(gameplayLoaded);
    EXPECT_TRUE(host->engine().tweens().IsTweening(notice)) << "the notice slides in instead";
}

INSTANTIATE_TEST_SUITE_P(AroundThePrice, LifePurchaseTest,
                         ::testing::Values(PurchaseCase{199, false}, PurchaseCase{200, true},
                                           PurchaseCase{201, true}, PurchaseCase{-5, false}));

TEST_F(EconomyTest, NoticeSlidesInOvershootingRestsHalfASecondAndDropsOut) {
    StartApp();
    LoadEconomyScene();
    Frames(1);
    lives()->NotEnoughCoinsToaster();
    auto y = [&] { return notice->transform()->localPosition().y; };

    float highest = -2000;
    for (int i = 0; i < 15; ++i) {  // 0.25 s, out-back
        Frames(1);
        highest = std::max(highest, y());
    }
    EXPECT_GT(highest, 0.0f) << "out-back overshoots the rest position";
    EXPECT_NEAR(y(), 0.0f, 1e-3f);
    Frames(29);  // resting
    EXPECT_NEAR(y(), 0.0f, 1e-3f);
    float pulled = y();
    for (int i = 0; i < 8; ++i) {  // in-back first pulls back, upward
        Frames(1);
        pulled = std::max(pulled, y());
    }
    EXPECT_GT(pulled, 0.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(y(), -1400.0f);
    EXPECT_FALSE(host->engine().tweens().IsTweening(notice));
}

TEST_F(EconomyTest, NoticeWithoutAnObjectOrAKeeperWithoutCoinsIsReportedNotCrashed) {
    StartApp();
    LoadScene([](Scene& s) { CreateLivesSystem(s); });
    Frames(1);
    lives()->NotEnoughCoinsToaster();
    EXPECT_TRUE(Logged(LogLevel::Warning, "NotEnoughCoinsToaster: no notice is set"));
    prefs().SetInt("_Coins", 500);
    lives()->GetOneLife();
    EXPECT_TRUE(Logged(LogLevel::Error, "no coin keeper is live"));
    EXPECT_EQ(prefs().GetInt("_Coins"), 500);
    EXPECT_EQ(lives()->currentLives, 5);
}

TEST_F(EconomyTest, ActionsAreReachableByName) {
    StartApp();
    LoadEconomyScene();
    Frames(1);
    const ActionInfo* add = coins()->classInfo().FindAction("AddCoins");
    ASSERT_NE(add, nullptr);
    std::string error;
    ASSERT_TRUE(add->invoke(coins(), {"25"}, error)) << error;
    EXPECT_EQ(coins()->GetCoins(), 25);
    for (const char* name :
         {"LoseLife", "AddLifeWithAd", "LevelCompleted", "GetOneLife", "NotEnoughCoinsToaster"})
        EXPECT_NE(lives()->classInfo().FindAction(name), nullptr) << name;
    Json dump = lives()->classInfo().Dump(lives());
    EXPECT_EQ(dump["nextLifeTime"], "2026-01-05T09:00:00.000");
    EXPECT_EQ(dump["notEnoughCoins"], "toaster");
}

}  // namespace
