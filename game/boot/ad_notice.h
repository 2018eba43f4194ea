// AdNotice: the short line a scene shows when the player asks for a rewarded video and none is
// ready ("No video right now..."): before it, the press did nothing anyone could see. Each scene
// that offers rewarded videos builds one (a plate with a label, hidden); the ad manager shows
// it. It hides itself after a couple of seconds of real time, so a paused game still clears it.
#pragma once

#include "platform/runtime/coroutine.h"
#include "platform/runtime/game_object.h"

namespace offramp::game {

inline constexpr const char* kNoAdReadyNotice = "No video right now. Try again in a moment.";

class AdNotice : public Component {
    OFFRAMP_CLASS(AdNotice)
   public:
    static inline Ref<AdNotice> Instance;
    Ref<GameObject> plate;  // shown while the notice is up
    float seconds = 2.0f;   // how long it stays
    static void Reflect(ClassBuilder<AdNotice>& c);
    void Awake() override;
    // Shows the plate (again, from the start, when it is up already).
    void Show();

   private:
    Task HideLater();
};

}  // namespace offramp::game
