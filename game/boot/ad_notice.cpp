// AdNotice (ad_notice.h): shows its line for a moment when a rewarded video was asked for and none
// was ready.
#include "game/boot/ad_notice.h"

namespace offramp::game {

void AdNotice::Reflect(ClassBuilder<AdNotice>& c) {
    c.Field("plate", &AdNotice::plate);
    c.Field("seconds", &AdNotice::seconds);
}

void AdNotice::Awake() {
    ClaimInstance(Instance, this);
}

void AdNotice::Show() {
    if (!plate) return;
    // A hide timer left from an earlier showing would cut this one short.
    StopAllCoroutines();
    plate->SetActive(true);
    StartCoroutine(HideLater());
}

Task AdNotice::HideLater() {
    co_await WaitForSecondsRealtime(seconds);
    if (plate) plate->SetActive(false);
}

}  // namespace offramp::game
