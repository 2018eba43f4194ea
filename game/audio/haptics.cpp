// The game's vibration cues (haptics.h): a pattern per cue, buzzed only with the switch on.
#include "game/audio/haptics.h"

#include "game/audio/audiomanager.h"
#include "platform/prefs/prefs.h"
#include "platform/services/services.h"

namespace offramp::game {

const char* HapticCueName(HapticCue cue) {
    switch (cue) {
        case HapticCue::Crash:
            return "crash";
        case HapticCue::Pass:
            return "pass";
        case HapticCue::Failure:
            return "failure";
    }
    // Reached only by a value outside the enum. HapticPattern falls back to the crash pattern too,
    // so the name and the pattern still agree.
    return "crash";
}

const std::vector<int>& HapticPattern(HapticCue cue) {
    // Function-local statics outlive the call, so the returned reference stays valid and no vector
    // is built per buzz. Counting the pauses, the totals are 110 ms for a crash, 240 ms for a pass
    // and 400 ms for a failure.
    static const std::vector<int> kCrash{35, 40, 35};
    static const std::vector<int> kPass{30, 50, 40, 50, 70};
    static const std::vector<int> kFailure{120, 80, 200};
    switch (cue) {
        case HapticCue::Crash:
            return kCrash;
        case HapticCue::Pass:
            return kPass;
        case HapticCue::Failure:
            return kFailure;
    }
    return kCrash;
}

void Buzz(HapticCue cue) {
    if (PrefStore::Current().GetInt(Audiomanager::kVibrationKey, 1) != 1) return;
    Services::Current().haptics->Vibrate(HapticCueName(cue), HapticPattern(cue));
}

}  // namespace offramp::game
