#include "game/economy/lives_system.h"

#include <climits>
#include <cstdio>
#include <string>

#include "game/economy/currency_manager.h"
#include "platform/core/clock.h"
#include "platform/core/culture.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {
constexpr const char* kLivesKey = "currentLives";
constexpr const char* kNextLifeKey = "nextLifeTime";
// The same deadline in the zone-less ISO form, which no culture reads differently: the culture
// text above swaps day and month once the phone's language changes, and is kept only because
// stores written before this key existed rely on it.
constexpr const char* kNextLifeIsoKey = "nextLifeTimeIso";
// No wait of ours is longer; a culture text that reads further ahead was read in the wrong
// day/month order.
constexpr double kLongestPlausibleWaitDays = 1.0;

DateTime Now() {
    return WallClock::Current().Now();
}
}  // namespace

void LivesSystem::Reflect(ClassBuilder<LivesSystem>& c) {
    c.Instance(&LivesSystem::instance);
    c.Field("maxLives", &LivesSystem::maxLives);
    c.Field("currentLives", &LivesSystem::currentLives);
    c.Field("minutesPerLife", &LivesSystem::minutesPerLife);
    c.Field("splashLoaded", &LivesSystem::splashLoaded);
    // Instants print the same under every culture, so dumps compare across machines.
    c.Computed("nextLifeTime",
               [](const LivesSystem& s) { return Json(s.nextLifeTime.ToIsoString()); });
    c.Computed("lastExitTime",
               [](const LivesSystem& s) { return Json(s.lastExitTime.ToIsoString()); });
    c.Field("notEnoughCoins", &LivesSystem::notEnoughCoins);
    c.Action("LoseLife", &LivesSystem::LoseLife);
    c.Action("AddLifeWithAd", &LivesSystem::AddLifeWithAd);
    c.Action("LevelCompleted", &LivesSystem::LevelCompleted);
    c.Action("GetOneLife", &LivesSystem::GetOneLife);
    c.Action("NotEnoughCoinsToaster", &LivesSystem::NotEnoughCoinsToaster);
}

void LivesSystem::Awake() {
    ClaimInstance(instance, this);
    DontDestroyOnLoad(gameObject());
}

void LivesSystem::Start() {
    EnsureLoaded();
}

void LivesSystem::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    PrefStore& prefs = PrefStore::Current();
    currentLives = prefs.GetInt(kLivesKey, maxLives);
    if (currentLives < 0) {
        // The game never stores a negative count; a damaged or hand-edited store would
        // otherwise refill from below zero, one life per wait.
        Log::Warning("Saved \"currentLives\" is " + std::to_string(currentLives) +
                     "; counting it as 0 lives");
        currentLives = 0;
    }

    const std::string iso = prefs.GetString(kNextLifeIsoKey, "");
    if (!iso.empty()) {
        std::string error;
        // Read as written, however far ahead: a clock set back still delays the life.
        if (DateTime::TryParseIso(iso, nextLifeTime, &error)) return;
        Log::Warning("Saved \"" + std::string(kNextLifeIsoKey) + "\" '" + iso +
                     "' cannot be read (" + error + "); reading \"" + kNextLifeKey + "\" instead");
    }
    const std::string text = prefs.GetString(kNextLifeKey, "");
    if (text.empty()) {
        nextLifeTime = Now();  // the empty text stands for the present moment
        return;
    }
    const Culture& culture = Culture::Current();
    std::string error;
    if (!culture.TryParse(text, nextLifeTime, &error)) {
        // A deadline we cannot read (written under another device language, or damaged) counts
        // as now: the player then gets the pending life at the first check instead of waiting
        // on a time nobody can tell, and the next save rewrites the text in this culture.
        Log::Warning("Saved \"nextLifeTime\" '" + text + "' does not read as a " + culture.Name() +
                     " date and time (" + error + "); counting it as now");
        nextLifeTime = Now();
        return;
    }
    if (nextLifeTime - Now() > TimeSpan::FromDays(kLongestPlausibleWaitDays)) {
        // Only a store from before the ISO key gets here: "05/01" written as 5 January reads
        // as 1 May under another culture, months of waiting behind a label that shows minutes.
        Log::Warning("Saved \"nextLifeTime\" '" + text + "' reads as " +
                     nextLifeTime.ToIsoString() + " under " + culture.Name() +
                     ", more than a day ahead (written under another culture?); counting it "
                     "as now");
        nextLifeTime = Now();
    }
}

void LivesSystem::Update() {
    EnsureLoaded();
    if (currentLives >= maxLives) return;
    const DateTime now = Now();
    if (now < nextLifeTime) return;
    GainLife();
    // The next wait counts from this grant, not from the deadline just reached, so a long
    // absence gives one life now and the next a full wait later.
    if (currentLives < maxLives) nextLifeTime = now.AddMinutes(minutesPerLife);
    SaveData();
}

void LivesSystem::LoseLife() {
    EnsureLoaded();
    if (currentLives < 1) return;
    const int before = currentLives;
    --currentLives;
    // Every life spent restarts the wait, even one already under way; lives above the full
    // count (rewards) are spent without touching it.
    if (before <= maxLives) nextLifeTime = Now().AddMinutes(minutesPerLife);
    Log::Info("Lives Left :: " + std::to_string(currentLives));
    SaveData();
}

void LivesSystem::AddLifeWithAd() {
    EnsureLoaded();
    GainLife();
    SaveData();
}

void LivesSystem::LevelCompleted() {
    EnsureLoaded();
    GainLife();
    SaveData();
}

void LivesSystem::GetOneLife() {
    EnsureLoaded();
    CurrencyManager* coins = CurrencyManager::instance.get();
    if (!coins) {
        Log::Error(
            "LivesSystem.GetOneLife: no coin keeper is live; create it with "
            "CreateCurrencyManager at boot. No life was bought.");
        return;
    }
    if (coins->GetCoins() < kLifePriceCoins) {
        NotEnoughCoinsToaster();
        return;
    }
    {
        // The price and the life reach the disk together, or a kill between them takes the
        // coins and gives nothing.
        PrefStore::Batch batch(PrefStore::Current());
        coins->RemoveCoins(kLifePriceCoins);
        GainLife();
        SaveData();
    }
    // The bought life is spent at once by the level start.
    SceneManager::LoadSceneAsync(kGameplaySceneIndex);
}

void LivesSystem::UpdateUI(Text* livesText, Text* timerText) {
    EnsureLoaded();
    if (livesText) livesText->text = std::to_string(currentLives);
    if (!timerText) return;
    if (currentLives >= maxLives) {
        timerText->text = kFullText;
        return;
    }
    TimeSpan left = nextLifeTime - Now();
    if (left < TimeSpan()) left = TimeSpan();
    // "mm:ss"; a wait of an hour or more (the clock was set back) shows its hours in front,
    // "2:29:58", rather than a remainder that reads like a short wait.
    char buffer[32];
    const long long hours = left.TotalMilliseconds() / (60LL * 60 * 1000);
    if (hours > 0)
        std::snprintf(buffer, sizeof buffer, "%lld:%02d:%02d", hours, left.Minutes(),
                      left.Seconds());
    else
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", left.Minutes(), left.Seconds());
    timerText->text = buffer;
}

void LivesSystem::NotEnoughCoinsToaster() {
    GameObject* notice = notEnoughCoins.get();
    if (!notice) {
        Log::Warning(
            "LivesSystem.NotEnoughCoinsToaster: no notice is set for this scene; the level and "
            "the menu hand theirs over in LivesSystem.notEnoughCoins when they start");
        return;
    }
    // A second failed purchase while the notice is still moving restarts the slide rather than
    // letting two slides fight over the position.
    Tweens::Cancel(notice);
    Ref<GameObject> ref(notice);
    Tweens::MoveLocal(notice, Vec3{0, 0, 0}, 0.25f).SetEase(Ease::OutBack).OnComplete([ref] {
        if (GameObject* n = ref.get())
            Tweens::MoveLocal(n, Vec3{0, -1400, 0}, 0.25f).SetEase(Ease::InBack).SetDelay(0.5f);
    });
}

void LivesSystem::SaveData() {
    PrefStore& prefs = PrefStore::Current();
    prefs.SetInt(kLivesKey, currentLives);
    prefs.SetString(kNextLifeKey, Culture::Current().Format(nextLifeTime));
    prefs.SetString(kNextLifeIsoKey, nextLifeTime.ToIsoString());
    prefs.Save();
}

void LivesSystem::GainLife() {
    if (currentLives < INT_MAX) ++currentLives;
}

GameObject* CreateLivesSystem(Scene& scene) {
    GameObject* object = scene.CreateObject("LivesSystem");
    object->AddComponent<LivesSystem>();
    return object;
}

}  // namespace offramp::game
