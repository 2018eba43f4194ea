// AttributionEventTracker (attribution_event_tracker.h): each event sends its fixed token to the
// attribution service.
#include "game/boot/attribution_event_tracker.h"

#include "game/boot/app_settings.h"
#include "platform/core/log.h"
#include "platform/services/services.h"

namespace offramp::game {

// Sends attribution events whose tokens are copied out of the cached settings when the object is
// constructed. Each Track method wraps its token in an event, hands it to the service and then
// logs a line. Because the tokens are copies, an existing tracker keeps its old ones after
// ReloadGameSettings. A token that was missing or malformed in the settings arrives here as an
// empty string.
AttributionEventTracker::AttributionEventTracker() {
    const AttributionTokens& tokens = GameSettings().attribution;
    tutorialCompletedToken = tokens.tutorialCompleted;
    levelCompletedToken = tokens.levelCompleted;
    rewardedEventToken = tokens.rewardedAdPaidOut;
}

void AttributionEventTracker::Reflect(ClassBuilder<AttributionEventTracker>& c) {
    c.Instance(&AttributionEventTracker::instance);
    c.Field("tutorialCompletedToken", &AttributionEventTracker::tutorialCompletedToken);
    c.Field("levelCompletedToken", &AttributionEventTracker::levelCompletedToken);
    c.Field("rewardedEventToken", &AttributionEventTracker::rewardedEventToken);
    c.Action("TrackTutorialComplete", &AttributionEventTracker::TrackTutorialComplete);
    c.Action("TrackLevelComplete", &AttributionEventTracker::TrackLevelComplete);
    c.Action("TrackRewardedEvent", &AttributionEventTracker::TrackRewardedEvent);
}

// Claiming does not keep the object across scenes; CreateAppWideObjects adds KeepAcrossScenes to
// it for that.
void AttributionEventTracker::Awake() {
    ClaimInstance(instance, this);
}

void AttributionEventTracker::TrackTutorialComplete() {
    Services::Current().attribution->TrackEvent(AttributionEvent(tutorialCompletedToken));
    Log::Info("Tracked Tutorial Complete");
}

void AttributionEventTracker::TrackLevelComplete(int level) {
    // One token covers every level, so the number travels as a parameter, added before the event
    // is handed over: level 12 sends "level" with "12".
    AttributionEvent event(levelCompletedToken);
    event.AddCallbackParameter("level", std::to_string(level));
    Services::Current().attribution->TrackEvent(event);
    Log::Info("Tracked Level Complete: Level " + std::to_string(level));
}

void AttributionEventTracker::TrackRewardedEvent() {
    Services::Current().attribution->TrackEvent(AttributionEvent(rewardedEventToken));
    Log::Info("Tracked Rewarded Event");
}

}  // namespace offramp::game
