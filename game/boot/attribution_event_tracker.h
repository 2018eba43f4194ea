// AttributionEventTracker: events with fixed tokens for the attribution service; the game sends
// one after every rewarded-ad payout.
//
// The tokens come from the attribution service's dashboard and are settings
// (content/settings.json, section "attribution"), not code. The tracker keeps no state of its
// own, so its operations work through `instance` from any scene; the object that carries it is
// kept across scenes (KeepAcrossScenes) so `instance` stays set for the app run.
#pragma once

#include <string>

#include "platform/runtime/game_object.h"

namespace offramp::game {

class AttributionEventTracker : public Component {
    OFFRAMP_CLASS(AttributionEventTracker)
   public:
    static inline Ref<AttributionEventTracker> instance;

    // The event tokens, from the settings at construction.
    std::string tutorialCompletedToken;
    std::string levelCompletedToken;
    std::string rewardedEventToken;

    AttributionEventTracker();
    static void Reflect(ClassBuilder<AttributionEventTracker>& c);
    // Claims `instance` when none is set (or its object is gone).
    void Awake() override;

    // The tutorial-completed event (no game code calls it).
    void TrackTutorialComplete();
    // The level-completed event with the callback parameter "level" (no game code calls it).
    void TrackLevelComplete(int level);
    // The rewarded-ad-paid-out event, sent after every payout.
    void TrackRewardedEvent();
};

}  // namespace offramp::game
