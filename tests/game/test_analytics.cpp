// Analytics and attribution events: names, parameters and log lines, and who owns the static
// instances.
#include <gtest/gtest.h>

#include "game/boot/analytics_manager.h"
#include "game/boot/app_objects.h"
#include "game/boot/attribution_event_tracker.h"
#include "game/boot/splash_components.h"
#include "test_boot_fixture.h"

namespace offramp::game::testing {
namespace {

// Runs the analytics manager and the attribution tracker in a live engine, then reads back the
// recorded events and the log. Every test starts with Manager(), which loads a main menu scene
// that builds the app-wide objects, empties the event list and returns the static instance. Two
// tests then send reports and compare the recorded fields, and two load further scenes to see
// which object the static instances still point at. Manager() has to come first, since the
// instances are created by the scene it loads.
class Analytics : public BootTest {
   protected:
    AnalyticsManager& Manager() {
        RegisterScene(kMainMenuSceneIndex, "MainMenuScene", [](Scene&) { EnsureAppWideObjects(); });
        EXPECT_TRUE(engine->LoadSceneNow(kMainMenuSceneIndex));
        services->events().Clear();  // drop the start-up's "gameStarted"
        return *AnalyticsManager::Instance;
    }
};

TEST_F(Analytics, EachReportSendsItsEventWithTheExactNamesAndLogsItsLine) {
    AnalyticsManager& a = Manager();
    // The report is held as a closure so that it runs inside the loop, after the list has been
    // emptied, and not while the table is built.
    struct Case {
        std::function<void()> report;
        nlohmann::ordered_json event;  // the fields that must match
        const char* line;
    };
    const std::vector<Case> cases = {
        {[&] { a.ReportLevelComplete(12); },
         {{"kind", "progression"}, {"status", "complete"}, {"name", "LEVEL_PASSED_12"}},
         "Progression Event: Level Complete - 12"},
        {[&] { a.ReportLevelFail(7, "OutOfMoves"); },
         {{"kind", "progression"},
          {"status", "fail"},
          {"name", "LEVEL_FAILED_7"},
          {"name2", "OutOfMoves"}},
         "Progression Event: Level Fail - 7"},
        {[&] { a.ReportLevelFail(3, "PedistrainHit"); },
         {{"status", "fail"}, {"name", "LEVEL_FAILED_3"}, {"name2", "PedistrainHit"}},
         "Progression Event: Level Fail - 3"},
        {[&] { a.ReportLevelStart(5); },
         {{"status", "start"}, {"name", "LEVEL_STARTED_5"}},
         "Progression Event: Level Start - 5"},
        {[&] { a.ReportGameStarted(); },
         {{"kind", "design"}, {"name", "gameStarted"}},
         "Design Event: Game Started"},
        {[&] { a.ReportFirstTimeUser(); },
         {{"kind", "design"}, {"name", "firstTimeUser"}},
         "Design Event: First Time User"},
        {[&] { a.OnMainMenuSceneLoaded(); },
         {{"kind", "design"}, {"name", "scene:MainMenuScene"}},
         "Design Event: Scene - MainMenuScene"},
        {[&] { a.OnSplashSceneLoaded(); },
         {{"name", "scene:SplashScene"}},
         "Design Event: Scene - SplashScene"},
        {[&] { a.OnGameplaySceneLoaded(); },
         {{"name", "scene:GameplayScene"}},
         "Design Event: Scene - GameplayScene"},
    };
    for (const Case& c : cases) {
        // Emptying the list first makes events()[0] this row's event. The size check is an ASSERT
        // because the index below needs one entry.
        services->events().Clear();
        c.report();
        ASSERT_EQ(events().size(), 1u) << c.line;
        const auto& e = events()[0];
        EXPECT_EQ(e["service"], "analytics");
        // Walks the expected fields, so further fields in the event pass. A field the event lacks
        // reads as null, which differs from the text wanted.
        for (auto& [k, v] : c.event.items())
            EXPECT_EQ(e.value(k, nlohmann::ordered_json()), v) << c.line << ": " << k;
        // Rows without a "status", such as gameStarted, read as "" here and are checked too, so
        // name2 is accepted on the fail rows alone.
        if (c.event.value("status", "") != "fail") {
            EXPECT_FALSE(e.contains("name2")) << c.line;
        }
        EXPECT_TRUE(log.Has(LogLevel::Info, c.line)) << c.line;
    }
}

TEST_F(Analytics, AttributionEventsCarryTheirTokensAndTheLevelParameter) {
    Manager();
    AttributionEventTracker& t = *AttributionEventTracker::instance;
    t.TrackLevelComplete(12);
    t.TrackTutorialComplete();
    t.TrackRewardedEvent();
    ASSERT_EQ(events().size(), 3u);
    EXPECT_EQ(events()[0]["name"], "h7r2wn");
    // The level travels as the text "12", not as a number. Comparing the whole object also rejects
    // further parameters.
    EXPECT_EQ(events()[0]["params"], (nlohmann::ordered_json{{"level", "12"}}));
    EXPECT_EQ(events()[1]["name"], "q2m8vd");
    EXPECT_FALSE(events()[1].contains("params"));
    EXPECT_EQ(events()[2]["name"], "z3c6pk");
    for (const auto& e : events()) EXPECT_EQ(e["service"], "attribution");
    EXPECT_TRUE(log.Has(LogLevel::Info, "Tracked Level Complete: Level 12"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Tracked Tutorial Complete"));
    EXPECT_TRUE(log.Has(LogLevel::Info, "Tracked Rewarded Event"));
}

TEST_F(Analytics, TheFirstStartedManagerStaysTheInstanceAndALaterOneIsNotKept) {
    AnalyticsManager& first = Manager();
    RegisterScene(kGameplaySceneIndex, "GameplayScene", [](Scene& s) {
        s.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    });
    ASSERT_TRUE(engine->LoadSceneNow(kGameplaySceneIndex));
    auto* second =
        engine->activeScene()->Find("AnalyticsManager")->GetComponent<AnalyticsManager>();
    // Manager() has already dropped the first manager's "gameStarted", so the single one counted
    // below belongs to this second manager.
    second->InitiaizeWithDelay();
    EXPECT_EQ(AnalyticsManager::Instance.get(), &first);
    EXPECT_EQ(EventsNamed("gameStarted").size(), 1u) << "each start reports the game start";
    // Loading again replaces the scene that held the second manager and builds another. Neither
    // may turn up in the persistent scene counted below.
    ASSERT_TRUE(engine->LoadSceneNow(kGameplaySceneIndex));
    int managers = 0;
    for (GameObject* g : engine->persistentScene().AllObjects())
        managers += g->GetComponent<AnalyticsManager>() != nullptr;
    EXPECT_EQ(managers, 1) << "only the instance survives the scene change";
}

TEST_F(Analytics, TheTrackerInstanceStaysUsableAfterSceneChanges) {
    Manager();
    AttributionEventTracker* tracker = AttributionEventTracker::instance.get();
    // The main menu's builder calls EnsureAppWideObjects() on each load, so both loads would show
    // a tracker being replaced by a new one.
    ASSERT_TRUE(engine->LoadSceneNow(kMainMenuSceneIndex));
    ASSERT_TRUE(engine->LoadSceneNow(kMainMenuSceneIndex));
    EXPECT_EQ(AttributionEventTracker::instance.get(), tracker);
}

}  // namespace
}  // namespace offramp::game::testing
