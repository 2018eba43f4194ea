// LivesSystem: the lives keeper, an app-wide service. Playing a level costs a life; lives come
// back one at a time on the device's wall clock, and through level passes, rewarded ads and
// purchases with coins. It also owns the small not-enough-coins notice that slides into view
// when a coin purchase fails.
//
// State is saved as "currentLives" and "nextLifeTime" after every change, and flushed at once.
// "nextLifeTime" is the device culture's general date-and-time text (short date, a space, long
// time), so it is written and read with Culture::Current(). The clock is WallClock::Current(),
// never the OS directly, so headless runs can move it.
//
// Refill rule: while lives are below `maxLives` and the deadline has passed, the check (one per
// frame) grants every life the clock has earned, one per `minutesPerLife` since the deadline, up
// to `maxLives`, and the next deadline counts from the last life due. A deadline further ahead
// than a full refill (the clock was set ahead, then put right) counts as now, with a warning.
//
// Reach it through `LivesSystem::instance`. Create it with CreateLivesSystem (boot code, once
// per app run); its object survives every scene change.
#pragma once

#include <string>

#include "platform/core/datetime.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"

namespace offramp {
class Text;
}

namespace offramp::game {

class LivesSystem : public Component {
    OFFRAMP_CLASS(LivesSystem)
   public:
    // The live lives keeper, or empty.
    static inline Ref<LivesSystem> instance;

    // Lives that count as full.
    int maxLives = 5;
    // Lives available; rewards and purchases may take it above maxLives.
    int currentLives = 0;
    // Minutes from a deadline's start to the next free life.
    int minutesPerLife = 30;
    // Kept for scene content; nothing reads it.
    bool splashLoaded = false;
    // When the next free life is due (local time).
    DateTime nextLifeTime;
    // The not-enough-coins notice of the current scene; handed over by the level and the menu.
    Ref<GameObject> notEnoughCoins;

    // Timer label texts.
    static constexpr const char* kFullText = "Full!";

    // Declares the fields (dump) and the actions (buttons, delayed calls, the runner's call).
    static void Reflect(ClassBuilder<LivesSystem>& c);

    // Claims the instance when none is live; every copy survives scene changes.
    void Awake() override;
    // Loads the saved state (unless an operation already needed it).
    void Start() override;
    // The refill check.
    void Update() override;

    // Spends a life at level start; does nothing at 0 lives.
    void LoseLife();
    // One life more (rewarded ad), saved at once.
    void AddLifeWithAd();
    // One life more (level passed), saved at once; the deadline is left alone.
    void LevelCompleted();
    // Buys a life for 200 coins and loads the gameplay scene; too few coins shows the notice.
    void GetOneLife();
    // Writes the lives count and the refill timer ("Full!", "MM:SS", or "H:MM:SS" for a wait of an
    // hour or more) to the labels given; either may be null.
    void UpdateUI(Text* livesText, Text* timerText);
    // Slides the not-enough-coins notice in, rests it half a second, drops it out of view.
    void NotEnoughCoinsToaster();

    // Price of one life in coins.
    static constexpr int kLifePriceCoins = 200;
    // Build index of the gameplay scene a bought life starts.
    static constexpr int kGameplaySceneIndex = 2;

   private:
    // Reads the saved state once. Operations call it first, so a level that spends a life in
    // its own before-first-frame hook (which may run before this keeper's, when the gameplay
    // scene is loaded directly) works on the saved count rather than an unloaded one.
    void EnsureLoaded();
    void SaveData();
    void GainLife();
    // The wait for one life (never zero).
    TimeSpan LifeWait() const;
    // Counts a deadline further ahead of `now` than a full refill as now, with a warning that
    // quotes `written` (the stored text it was read from; empty for the running deadline).
    void DistrustFarDeadline(DateTime now, const std::string& written);

    // Kept for scene content; nothing reads it.
    DateTime lastExitTime;
    bool loaded_ = false;
};

// Creates the root object "LivesSystem" carrying the lives keeper in `scene`. Its creation hook
// moves it to the objects that survive scene changes. Creates a new keeper every call; the first
// live one is the instance (a second one would run its own refill clock).
GameObject* CreateLivesSystem(Scene& scene);

}  // namespace offramp::game
