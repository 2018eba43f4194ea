// The boot sequence, the app-wide objects and their survival across scene changes, the simple
// loader, the frame-rate lock and the settings file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/host/app_host.h"
#include "game/boot/ads_manager.h"
#include "game/boot/analytics_manager.h"
#include "game/boot/anti_destroyer.h"
#include "game/boot/app_objects.h"
#include "game/boot/app_services_init.h"
#include "game/boot/app_settings.h"
#include "game/boot/attribution_event_tracker.h"
#include "game/boot/splash_components.h"
#include "game/economy/currency_manager.h"
#include "game/economy/lives_system.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/splash_scene.h"
#include "platform/core/paths.h"
#include "platform/services/links.h"
#include "test_boot_fixture.h"

namespace offramp::game::testing {
namespace {

class Boot : public BootTest {
   protected:
    // AdsManager, AnalyticsManager, AppServicesInit, AntiDestroyer, AttributionEventTracker,
    // CurrencyManager, LivesSystem.
    static constexpr size_t kAppWideObjectCount = 7;

    // A menu stand-in that, like the real one, makes the app-wide objects first.
    void RegisterMenu() {
        // The builder runs again on each load of the menu, so EnsureAppWideObjects must tolerate
        // objects that already exist. MenuMarker stays in the menu scene, which keeps it out of
        // the persistent object count.
        RegisterScene(kMainMenuSceneIndex, "MainMenuScene", [](Scene& s) {
            EnsureAppWideObjects();
            s.CreateObject("MenuMarker");
        });
    }
    // A missing instance counts as not requested, so this can be asked before any AdsManager
    // exists.
    bool AdsStartRequested() {
        return AdsManager::Instance && AdsManager::Instance->startRequested();
    }
};

// Run turns seconds into whole frames of 1/60 s, and the checks sit just before and just after
// each expected moment. The first Frame plus Run(0.95) is 1 + 57 = 58 frames, about 0.97 s; six
// more make 64, about 1.07 s, so the ads request must fall between those two. Changing one Run
// shifts all the later checks.
TEST_F(Boot, SplashStartsEachServiceAtItsMomentAndOpensTheMenuAt8_5Seconds) {
    RegisterSplashScene();
    RegisterMenu();
    ASSERT_TRUE(engine->LoadSceneNow(kSplashSceneIndex));
    Frame();  // the boot sequence starts before this first frame's update
    EXPECT_EQ(Time::targetFrameRate(), 60);
    EXPECT_EQ(Time::vSyncCount(), 0);

    Run(0.95);
    EXPECT_FALSE(AdsStartRequested());
    Run(0.1);  // ~1.07 s
    EXPECT_TRUE(AdsStartRequested());
    // The start has two stages: the manager's request flag flips first, and the network reports
    // itself initialized only later, by the check at about 2.13 s.
    EXPECT_FALSE(network().IsInitialized()) << "the SDK itself starts a second later";
    EXPECT_TRUE(EventsNamed("gameStarted").empty());

    Run(0.15);  // ~1.22 s
    EXPECT_TRUE(EventsNamed("gameStarted").empty());
    // 0.07 s is 4.2 frames and rounds to 4, taking the total from 73 to 77 frames. The event must
    // therefore be sent between about 1.217 s and 1.283 s.
    Run(0.07);  // ~1.28 s
    EXPECT_EQ(EventsNamed("gameStarted").size(), 1u);
    EXPECT_TRUE(AnalyticsManager::Instance);
    EXPECT_EQ(services->appPlatform().ChecksStarted(), 0);

    Run(0.2);  // ~1.48 s
    EXPECT_EQ(services->appPlatform().ChecksStarted(), 0);
    // Three frames move the total from 89 to 92, a narrow window around 1.5 s in which the
    // dependency check has to start.
    Run(0.05);  // ~1.53 s
    EXPECT_EQ(services->appPlatform().ChecksStarted(), 1);
    EXPECT_TRUE(log.Has(LogLevel::Info, "App platform SDK initialized"));

    Run(0.6);  // ~2.13 s: the ad SDK is up and both formats are loading
    EXPECT_TRUE(network().IsInitialized());
    EXPECT_TRUE(network().HasSdkKey()) << "the key comes from content/settings.json";
    EXPECT_TRUE(log.Has(LogLevel::Info, "Ad SDK initialized"));

    // 378 frames bring the total to 506, about 8.43 s, and the next 7 bring it to 513, exactly
    // 8.55 s. The scene change has to happen inside those seven frames.
    Run(6.3);  // ~8.43 s
    EXPECT_EQ(SceneIndex(), kSplashSceneIndex);
    Run(0.12);  // ~8.55 s
    ASSERT_EQ(SceneIndex(), kMainMenuSceneIndex);

    // The app-wide objects made by the splash scene are the ones the menu finds; nothing new.
    for (auto* name : {"AdsManager", "AnalyticsManager", "AppServicesInit", "AntiDestroyer",
                       "AttributionEventTracker", "CurrencyManager", "LivesSystem"}) {
        // The lookup in the persistent scene proves that the object outlived the splash scene; the
        // lookup by name alone must then give the same object.
        GameObject* g = engine->persistentScene().Find(name);
        ASSERT_NE(g, nullptr) << name << " did not survive the change to the menu";
        EXPECT_EQ(FindObject(name), g);
    }
    // The exact count catches both a second copy made by the menu and an unrelated object that was
    // kept by mistake.
    EXPECT_EQ(engine->persistentScene().ObjectCount(), kAppWideObjectCount);
    // The menu's builder has called EnsureAppWideObjects by now, so these totals show that finding
    // the objects in place did not start their services a second time.
    EXPECT_EQ(EventsNamed("gameStarted").size(), 1u);
    EXPECT_EQ(services->appPlatform().ChecksStarted(), 1);
    EXPECT_EQ(log.Count("Interstitial loaded"), 1u);
    EXPECT_EQ(log.Count("Rewarded ad loaded"), 1u);
}

// The initializer is added with none of its references set. Each gap must be logged exactly once,
// and the timed change to the menu must not depend on any of them.
TEST_F(Boot, ABootSequenceWithoutItsReferencesSaysWhichIsMissingAndStillOpensTheMenu) {
    RegisterScene(kSplashSceneIndex, "SplashScene", [](Scene& s) {
        s.CreateObject("SplashScreen_SDKInitializer")->AddComponent<SplashScreen_SDKInitializer>();
    });
    // This menu has no builder of its own, so it makes no app-wide objects. Had it called
    // EnsureAppWideObjects, services would start and the last two checks would fail.
    RegisterScene(kMainMenuSceneIndex, "MainMenuScene");
    ASSERT_TRUE(engine->LoadSceneNow(kSplashSceneIndex));
    // 8.6 s is 516 frames, just past the 8.55 s at which the full boot sequence is known to have
    // reached the menu.
    Run(8.6);
    EXPECT_EQ(SceneIndex(), kMainMenuSceneIndex);
    for (const char* field : {"adsManager", "SdkManager", "servicesInit"})
        EXPECT_EQ(log.Count(std::string("SplashScreen_SDKInitializer: ") + field + " is not set"),
                  1u)
            << field;
    EXPECT_FALSE(network().IsInitialized());
    EXPECT_TRUE(events().empty());
}

// Without a splash there is no timed sequence, so the requests have to go out during the load
// itself: the checks up to the first Run pass before a single frame has been run.
TEST_F(Boot, LoadingTheMenuDirectlyMakesAndStartsTheAppWideObjectsOnce) {
    RegisterMenu();
    ASSERT_TRUE(engine->LoadSceneNow(kMainMenuSceneIndex));
    // Before any frame: the objects exist and are the instances, as after a splash scene.
    ASSERT_TRUE(AdsManager::Instance);
    ASSERT_TRUE(AnalyticsManager::Instance);
    ASSERT_TRUE(AntiDestroyer::instance);
    ASSERT_TRUE(AttributionEventTracker::instance);
    ASSERT_TRUE(CurrencyManager::instance);
    ASSERT_TRUE(LivesSystem::instance);
    // The raw pointer is kept to compare identity after the second load; a new manager in its
    // place would go unnoticed by a null check.
    AdsManager* ads = AdsManager::Instance.get();
    EXPECT_TRUE(ads->startRequested());
    EXPECT_EQ(EventsNamed("gameStarted").size(), 1u);
    EXPECT_EQ(services->appPlatform().ChecksStarted(), 1);

    Run(1.6);
    EXPECT_TRUE(network().IsInitialized());
    EXPECT_EQ(log.Count("Rewarded ad loaded"), 1u);

    // Further scene loads find everything in place.
    ASSERT_TRUE(engine->LoadSceneNow(kMainMenuSceneIndex));
    Run(0.5);
    EXPECT_EQ(AdsManager::Instance.get(), ads);
    EXPECT_EQ(engine->persistentScene().ObjectCount(), kAppWideObjectCount);
    EXPECT_EQ(EventsNamed("gameStarted").size(), 1u);
    EXPECT_EQ(services->appPlatform().ChecksStarted(), 1);
    EXPECT_EQ(log.Count("Ad SDK initialized"), 1u);
}

TEST_F(Boot, LeavingTheSplashEarlyStillStartsEveryServiceOnce) {
    RegisterSplashScene();
    RegisterMenu();
    ASSERT_TRUE(engine->LoadSceneNow(kSplashSceneIndex));
    // 30 frames end well before the first request at about one second, so whatever has started
    // after the next load was started by the menu.
    Run(0.5);  // before the boot sequence asked for anything
    AdsManager* splashAds = AdsManager::Instance.get();
    ASSERT_NE(splashAds, nullptr);
    ASSERT_TRUE(engine->LoadSceneNow(kMainMenuSceneIndex));
    EXPECT_EQ(AdsManager::Instance.get(), splashAds) << "the splash's ads manager was kept";
    EXPECT_TRUE(splashAds->startRequested());
    EXPECT_TRUE(AnalyticsManager::Instance);
    // Together with the first half second this reaches 2.5 s, past the moments at which the splash
    // would have sent its event and begun its check. Counts of one show that the abandoned
    // sequence did not also fire.
    Run(2);
    EXPECT_TRUE(network().IsInitialized());
    EXPECT_EQ(EventsNamed("gameStarted").size(), 1u);
    EXPECT_EQ(services->appPlatform().ChecksStarted(), 1);
    EXPECT_EQ(engine->persistentScene().ObjectCount(), kAppWideObjectCount);
}

// splashLoader is the plain alternative to the boot sequence: it waits and loads the menu. The
// menu registered here is empty too, so any service activity would have to come from the loader or
// FPSLock.
TEST_F(Boot, SplashLoaderAloneOpensTheMenuAfterThreeSecondsAndStartsNoService) {
    RegisterScene(kSplashSceneIndex, "SplashScene", [](Scene& s) {
        s.CreateObject("splashLoader")->AddComponent<splashLoader>();
        s.CreateObject("FPSLock")->AddComponent<FPSLock>();
    });
    RegisterScene(kMainMenuSceneIndex, "MainMenuScene");
    ASSERT_TRUE(engine->LoadSceneNow(kSplashSceneIndex));
    Frame();
    EXPECT_EQ(Time::targetFrameRate(), 60) << "FPSLock sets the frame rate before its first frame";
    EXPECT_EQ(Time::vSyncCount(), 0);
    // With the first frame this is 178 frames, about 2.97 s, so not even a pending load may exist
    // yet. Six more frames reach about 3.07 s, by when it must have been requested.
    Run(2.95);
    EXPECT_EQ(SceneIndex(), kSplashSceneIndex);
    EXPECT_FALSE(engine->HasPendingLoad());
    Run(0.1);
    // Either state is accepted because a background load may need several frames, and how many is
    // not what this test pins down.
    EXPECT_TRUE(engine->HasPendingLoad() || SceneIndex() == kMainMenuSceneIndex);
    ASSERT_NE(engine->pendingAsync(), nullptr) << "the menu loads in the background";
    Run(0.1);
    EXPECT_EQ(SceneIndex(), kMainMenuSceneIndex);
    EXPECT_FALSE(network().IsInitialized());
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(services->appPlatform().ChecksStarted(), 0);
}

TEST_F(Boot, ASecondAntiDestroyerLeavesTheFirstOnesFlagsInForce) {
    RegisterScene(kSplashSceneIndex, "SplashScene",
                  [](Scene& s) { s.CreateObject("AntiDestroyer")->AddComponent<AntiDestroyer>(); });
    RegisterScene(kMainMenuSceneIndex, "MainMenuScene",
                  [](Scene& s) { s.CreateObject("AntiDestroyer")->AddComponent<AntiDestroyer>(); });
    ASSERT_TRUE(engine->LoadSceneNow(kSplashSceneIndex));
    AntiDestroyer* first = AntiDestroyer::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->is1stTime);
    EXPECT_FALSE(first->powerUps);
    // Both flags are moved away from their initial values, so a later copy taking over as the
    // instance would show up as a reset.
    first->powerUps = true;
    first->is1stTime = false;

    ASSERT_TRUE(engine->LoadSceneNow(kMainMenuSceneIndex));
    EXPECT_EQ(AntiDestroyer::instance.get(), first);
    // The search is limited to the active scene, so it finds the menu's own copy and not the first
    // object, which now lives in the persistent scene.
    GameObject* second = engine->activeScene()->Find("AntiDestroyer");
    ASSERT_NE(second, nullptr) << "the later copy is not destroyed";
    EXPECT_NE(second->GetComponent<AntiDestroyer>(), first);
    EXPECT_TRUE(second->GetComponent<AntiDestroyer>()->is1stTime);

    // The copy stays an object of its own scene; the first one lives on with its flags.
    ASSERT_TRUE(engine->LoadSceneNow(kMainMenuSceneIndex));
    EXPECT_EQ(AntiDestroyer::instance.get(), first);
    EXPECT_TRUE(first->powerUps);
    EXPECT_FALSE(first->is1stTime);
    // Three AntiDestroyer objects have been built by now, one per load, yet only the first was
    // moved to the persistent scene.
    EXPECT_EQ(engine->persistentScene().ObjectCount(), 1u);
}

TEST_F(Boot, EveryObjectWithKeepAcrossScenesSurvivesWithoutAnInstanceCheck) {
    // Two keepers share a name on purpose: a component that kept one instance and dropped the rest
    // would leave a single one.
    RegisterScene(kSplashSceneIndex, "SplashScene", [](Scene& s) {
        s.CreateObject("Keeper")->AddComponent<KeepAcrossScenes>();
        s.CreateObject("Keeper")->AddComponent<KeepAcrossScenes>();
        s.CreateObject("Plain");
    });
    RegisterScene(kMainMenuSceneIndex, "MainMenuScene");
    ASSERT_TRUE(engine->LoadSceneNow(kSplashSceneIndex));
    ASSERT_TRUE(engine->LoadSceneNow(kMainMenuSceneIndex));
    int keepers = 0;
    // The loop counts matches because a lookup by name returns one object and could not tell one
    // keeper from two. The comparison adds 1 or 0.
    for (GameObject* g : engine->persistentScene().AllObjects()) keepers += g->name == "Keeper";
    EXPECT_EQ(keepers, 2);
    EXPECT_EQ(FindObject("Plain"), nullptr);
}

TEST_F(Boot, ADependencyCheckThatIsNotAvailableLogsTheStatusAndLeavesAppUnset) {
    struct Case {
        DependencyStatus status;
        const char* line;
    };
    for (Case c : {Case{DependencyStatus::Missing, "Missing"},
                   Case{DependencyStatus::UpdateRequired, "UpdateRequired"}}) {
        services->appPlatform().SetDependencyStatus(c.status);
        // Each status gets a new component, so a null app cannot be left over from the case
        // before.
        GameObject* g = engine->persistentScene().CreateObject("AppServicesInit");
        auto* init = g->AddComponent<AppServicesInit>();
        init->InitiaizeWithDelay();
        EXPECT_EQ(init->app, nullptr) << "the result comes back on the main thread, not inline";
        Frame();
        EXPECT_TRUE(
            log.Has(LogLevel::Error,
                    std::string("Could not resolve all app platform dependencies: ") + c.line));
        EXPECT_EQ(init->app, nullptr);
        Destroy(g);
        Frame();
    }
    EXPECT_EQ(log.Count("App platform SDK initialized"), 0u);

    services->appPlatform().SetDependencyStatus(DependencyStatus::Available);
    auto* init =
        engine->persistentScene().CreateObject("AppServicesInit")->AddComponent<AppServicesInit>();
    // The same call now succeeds, with the same rule on timing: app is read only after a frame has
    // delivered the result.
    init->InitiaizeWithDelay();
    Frame();
    ASSERT_NE(init->app, nullptr);
    EXPECT_EQ(init->app, services->appPlatform().DefaultApp());
    EXPECT_TRUE(log.Has(LogLevel::Info, "App platform SDK initialized"));
}

// [SECTION] Settings

TEST(AppSettingsFile, TheShippedSettingsAreCompleteAndTheTokensAreTheServicesOnes) {
    AppSettings s = LoadAppSettings(ContentPaths::SettingsFile());
    EXPECT_TRUE(s.problems.empty()) << s.problems.front();
    EXPECT_FALSE(s.ads.sdkKey.empty());
    EXPECT_FALSE(s.ads.interstitialAdUnitId.empty());
    EXPECT_FALSE(s.ads.rewardedAdUnitId.empty());
    EXPECT_NE(s.ads.interstitialAdUnitId, s.ads.rewardedAdUnitId);
    EXPECT_EQ(s.attribution.tutorialCompleted, "q2m8vd");
    EXPECT_EQ(s.attribution.levelCompleted, "h7r2wn");
    EXPECT_EQ(s.attribution.rewardedAdPaidOut, "z3c6pk");
    EXPECT_EQ(s.links.privacyPolicy.rfind("https://", 0), 0u);
    EXPECT_EQ(s.links.terms.rfind("https://", 0), 0u);
    EXPECT_TRUE(IsOpenableUrl(s.links.game)) << s.links.game;
}

TEST(AppSettingsFile, BadInputNamesTheFileAndTheKeyAndKeepsTheRest) {
    struct Case {
        const char* text;
        const char* problem;  // part of the one expected problem
    };
    const std::string rest =
        R"("attribution":{"tutorialCompletedToken":"q2m8vd","levelCompletedToken":"h7r2wn",)"
        R"("rewardedAdToken":"z3c6pk"},"links":{"privacyPolicy":"https://a.example/p","terms":"https://a.example/t","game":"https://a.example/"})";
    const std::string ads =
        R"("ads":{"sdkKey":"k","interstitialAdUnitId":"i","rewardedAdUnitId":"r","bannerAdUnitId":"b","mrecAdUnitId":"m"},)";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{" + ads + rest + "}", ""},
        {"{" + ads + rest + ",\"levels\":{\"count\":50}}", ""},  // other sections are left alone
        {"{" +
             std::string(
                 R"("ads":{"sdkKey":"k","interstitialAdUnitId":"i","bannerAdUnitId":"b","mrecAdUnitId":"m"},)") +
             rest + "}",
         "\"ads.rewardedAdUnitId\" is missing"},
        {"{" +
             std::string(
                 R"("ads":{"sdkKey":7,"interstitialAdUnitId":"i","rewardedAdUnitId":"r","bannerAdUnitId":"b","mrecAdUnitId":"m"},)") +
             rest + "}",
         "\"ads.sdkKey\" must be a text"},
        {"{" + ads +
             R"("attribution":{"tutorialCompletedToken":"Q2M8VD","levelCompletedToken":"h7r2wn",)"
             R"("rewardedAdToken":"z3c6pk"},"links":{"privacyPolicy":"https://a.example/p","terms":"https://a.example/t","game":"https://a.example/"}})",
         "\"attribution.tutorialCompletedToken\" must be six lower-case letters and digits"},
        {"{\"ads\": [", "test.json: not valid JSON at line 1, column 10: syntax error"},
        {"{\n  \"ads\": {},\n  \"links\": {,}\n}", "not valid JSON at line 3, column 13"},
        {"[1, 2]", "must be a JSON object"},
        {"{" + ads + rest + ",\"ads\":{}}", "test.json: /ads: appears twice in one object"},
        {std::string(20, '[') + std::string(20, ']'), "nested deeper than 16 levels"},
        {"{\"links\": {\"terms\": 1e999999}}", "not valid JSON"},
    };
    for (const auto& [text, problem] : cases) {
        AppSettings s = ParseAppSettings(text, "test.json");
        if (problem.empty()) {
            EXPECT_TRUE(s.problems.empty()) << text << ": " << s.problems.front();
            EXPECT_EQ(s.ads.rewardedAdUnitId, "r");
            continue;
        }
        ASSERT_EQ(s.problems.size(), 1u) << text;
        EXPECT_NE(s.problems[0].find("test.json"), std::string::npos) << s.problems[0];
        EXPECT_NE(s.problems[0].find(problem), std::string::npos) << s.problems[0];
        // A file refused whole keeps nothing; a bad entry costs only itself.
        if (s.problems[0].find("stay unset") == std::string::npos &&
            problem.find("JSON object") == std::string::npos) {
            EXPECT_EQ(s.attribution.rewardedAdPaidOut, "z3c6pk") << "the good entries are kept";
        }
    }
    EXPECT_EQ(
        ParseAppSettings("{" + ads + R"("attribution":{"tutorialCompletedToken":"Q2M8VD"}})", "t")
            .attribution.tutorialCompleted,
        "")
        << "a refused token is not used";
    EXPECT_EQ(LoadAppSettings("/nonexistent/settings.json").problems.size(), 1u);
}

// What is not a small regular file is refused at once, with the file's name and the reason:
// nothing hangs on a FIFO, reads /dev/zero without end, or reads a huge file whole.
TEST(AppSettingsFile, OnlyASmallRegularFileIsRead) {
    const std::string dir = std::string(OFFRAMP_TEST_TMP) + "/settings-files";
    // mkfifo fails if the path already exists, so leftovers of an earlier run have to go first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir + "/folder.json");
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // does here. A loader that opened it plainly would hang the test.
    ASSERT_EQ(::mkfifo((dir + "/fifo.json").c_str(), 0644), 0);
    {
        // The block closes the stream, so the whole file is on disk before it is loaded. Its size
        // is 9 + 1048576 + 2 = 1048587 bytes, 11 over the limit.
        std::ofstream big(dir + "/big.json", std::ios::binary);
        big << "{\"ads\": \"" << std::string(1024 * 1024, 'x') << "\"}";
    }
    const std::pair<std::string, const char*> cases[] = {
        {dir + "/fifo.json", "is not a regular file"},
        {dir + "/folder.json", "is a folder"},
        {"/dev/zero", "is not a regular file"},
        {dir + "/big.json", "at most 1048576 are read"},
        {dir + "/missing.json", "cannot be read"},
    };
    for (const auto& [path, reason] : cases) {
        SCOPED_TRACE(path);
        AppSettings s = LoadAppSettings(path);
        ASSERT_EQ(s.problems.size(), 1u);
        EXPECT_EQ(s.problems[0].rfind(path + ": ", 0), 0u) << s.problems[0];
        EXPECT_NE(s.problems[0].find(reason), std::string::npos) << s.problems[0];
        EXPECT_TRUE(s.ads.rewardedAdUnitId.empty());
    }
}

// --content points the app at another content folder: its settings are read (here a FIFO, which
// is refused without hanging the start) and the shipped content is back for the next app.
TEST(AppSettingsFile, TheContentFolderCanBeChosenAndAFifoThereDoesNotHangTheStart) {
    const std::string dir = std::string(OFFRAMP_TEST_TMP) + "/content-with-fifo";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir + "/settings.json").c_str(), 0644), 0);
    // The chosen folder replaces the shipped one as a whole, so the levels are linked in and
    // settings.json is the part that differs.
    std::filesystem::create_directory_symlink(std::string(OFFRAMP_CONTENT_DIR) + "/levels",
                                              dir + "/levels");
    // The folder is noted before the host exists, to compare once the host has been destroyed at
    // the end of the block. Moving those last checks inside the block would make them see the
    // chosen folder.
    const std::string shipped = ContentPaths::ContentDir();
    {
        offramp::AppOptions o = offramp::HeadlessOptions();
        o.contentDir = dir;
        offramp::AppHost host(std::move(o));
        ASSERT_TRUE(host.ok()) << host.error();
        ASSERT_TRUE(host.engine().LoadSceneNow(kMenuBuildIndex));
        host.Frame(1.0 / 60);
        bool refused = false;
        for (const auto& line : host.log().lines)
            refused = refused ||
                      line.text.find("Settings: " + dir +
                                     "/settings.json: is not a regular file") != std::string::npos;
        EXPECT_TRUE(refused);
        // This must be read while the host is alive: a refused file leaves the values empty and
        // does not fall back to the shipped ones.
        EXPECT_TRUE(GameSettings().ads.rewardedAdUnitId.empty());
    }
    EXPECT_EQ(ContentPaths::ContentDir(), shipped);
    EXPECT_FALSE(GameSettings().ads.rewardedAdUnitId.empty()) << "the shipped settings again";
}

// A long value keeps its first four characters, a very short one is hidden completely because its
// start would give it all away, and an empty one stays empty, so an unset key can still be told
// apart in the log.
TEST(AppSettingsFile, LogLinesShowOnlyTheStartOfAKeyOrUnit) {
    EXPECT_EQ(MaskedForLog("offramp-test-rewarded-0001"), "offr...");
    EXPECT_EQ(MaskedForLog("abc"), "***");
    EXPECT_EQ(MaskedForLog(""), "");
}

}  // namespace
}  // namespace offramp::game::testing
