// LivesSystem (lives_system.h): spending and giving back lives, the 30-minute refill counted from
// the stored clock, and the timer text the offers show.
#include "game/economy/lives_system.h"

#include <climits>
#include <cstdint>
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
        if (DateTime::TryParseIso(iso, nextLifeTime, &error)) {
            DistrustFarDeadline(Now(), iso);
            return;
        }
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
    // Only a store from before the ISO key reads this text: "05/01" written as 5 January reads
    // as 1 May under another culture, which the far-deadline rule catches like a wrong clock.
    DistrustFarDeadline(Now(), text);
}

TimeSpan LivesSystem::LifeWait() const {
    // A scene that sets no wait (or a negative one) still refills, a minute per life, rather
    // than granting every life at once or dividing by zero.
    return TimeSpan::FromMinutes(minutesPerLife > 0 ? minutesPerLife : 1);
}

void LivesSystem::DistrustFarDeadline(DateTime now, const std::string& written) {
    // No deadline of ours lies further ahead than a full refill from nothing. One that does was
    // written while the clock ran ahead (set wrong, a trip west, a phone booted with a bad
    // date), or read in the wrong day/month order: waiting it out would lock the lives for as
    // long as the clock was wrong, so it counts as now.
    const int fullRefillLives = maxLives > 1 ? maxLives : 1;
    const TimeSpan fullRefill =
        TimeSpan::FromMilliseconds(LifeWait().TotalMilliseconds() * fullRefillLives);
    if (nextLifeTime - now <= fullRefill) return;
    Log::Warning("The next free life is due at '" +
                 (written.empty() ? nextLifeTime.ToIsoString() : written) + "' (" +
                 nextLifeTime.ToIsoString() + "), more than a full refill ahead of the clock (" +
                 now.ToIsoString() +
                 "): the clock ran ahead when it was written, or it was written under another "
                 "culture; counting it as now");
    nextLifeTime = now;
}

void LivesSystem::Update() {
    EnsureLoaded();
    if (currentLives >= maxLives) return;
    const DateTime now = Now();
    DistrustFarDeadline(now, "");
    if (now < nextLifeTime) return;
    // Every life the clock has earned since the deadline, up to the full count: a player back
    // after hours away finds them all, not one. The next wait counts from the last life due,
    // so time already waited towards it is not thrown away either.
    const int64_t waitMs = LifeWait().TotalMilliseconds();
    const int64_t due = 1 + (now - nextLifeTime).TotalMilliseconds() / waitMs;
    const int64_t missing = static_cast<int64_t>(maxLives) - currentLives;
    const int64_t granted = due < missing ? due : missing;
    for (int64_t i = 0; i < granted; ++i) GainLife();
    if (currentLives < maxLives)
        nextLifeTime = nextLifeTime + TimeSpan::FromMilliseconds(due * waitMs);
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
    const DateTime now = Now();
    DistrustFarDeadline(now, "");
    TimeSpan left = nextLifeTime - now;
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
