/*
 * Each setter stores its choice and then runs ApplyPlayerSettings, which reads both choices back
 * through the getters and hands them to the engine, so the store stays the one source of what is
 * shown.
 */
#include "game/access/player_settings.h"

#include "platform/core/presentation.h"
#include "platform/prefs/prefs.h"

namespace offramp::game {

bool ReducedMotionChosen() {
    PrefStore& p = PrefStore::Current();
    // A stored 0 is a choice too and overrides the device.
    if (!p.HasKey(kReducedMotionKey)) return Presentation::systemPrefersReducedMotion();
    return p.GetInt(kReducedMotionKey) == 1;
}

void ChooseReducedMotion(bool on) {
    PrefStore::Current().SetInt(kReducedMotionKey, on ? 1 : 0);
    ApplyPlayerSettings();
}

bool LargerTextChosen() {
    return PrefStore::Current().GetInt(kLargerTextKey, 0) == 1;
}

void ChooseLargerText(bool on) {
    PrefStore::Current().SetInt(kLargerTextKey, on ? 1 : 0);
    ApplyPlayerSettings();
}

void ApplyPlayerSettings() {
    Presentation::SetReducedMotion(ReducedMotionChosen());
    Presentation::SetTextScale(LargerTextChosen() ? Presentation::kLargerText : 1.0f);
}

}  // namespace offramp::game
